// The synthetic grid drawing, written as a DXF file.
#include "bench/synthetic_drawing.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace vistrel_bench {
namespace {

// Each cell is this many units wide; entities keep inside it.
constexpr double kCell = 10;

// Group code and value pairs, as a DXF file holds them.
class DxfOut {
 public:
  explicit DxfOut(std::FILE* f) : mFile(f) {}
  void text(int code, const char* value) { std::fprintf(mFile, "%3d\n%s\n", code, value); }
  void real(int code, double value) { std::fprintf(mFile, "%3d\n%.6f\n", code, value); }
  void integer(int code, long value) { std::fprintf(mFile, "%3d\n%ld\n", code, value); }
  void point(double x, double y, int base = 10) {
    real(base, x);
    real(base + 10, y);
    real(base + 20, 0);
  }
  void entity(const char* type, long& handle) {
    char h[32];
    std::snprintf(h, sizeof h, "%lX", handle++);
    text(0, type);
    text(5, h);
    text(8, "0");
  }

 private:
  std::FILE* mFile;
};

// The entity of cell `i`, its lower left corner at x, y.
void writeCell(DxfOut& out, long i, double x, double y, long& handle) {
  switch (i % 6) {
    case 0:
      out.entity("LINE", handle);
      out.point(x + 1, y + 1);
      out.point(x + 7, y + 4, 11);
      break;
    case 1:
      out.entity("CIRCLE", handle);
      out.point(x + 5, y + 5);
      out.real(40, 3);
      break;
    case 2:
      out.entity("ARC", handle);
      out.point(x + 5, y + 5);
      out.real(40, 3.5);
      out.real(50, 30);
      out.real(51, 240);
      break;
    case 3:
      out.entity("POLYLINE", handle);
      out.integer(66, 1);
      out.point(0, 0);
      out.integer(70, 0);
      for (int v = 0; v < 4; ++v) {
        out.entity("VERTEX", handle);
        out.point(x + 1 + 2.5 * v, y + (v % 2 ? 6 : 2));
        if (v == 1) out.real(42, 0.5);
      }
      out.entity("SEQEND", handle);
      break;
    case 4:
      out.entity("TEXT", handle);
      out.point(x + 1, y + 4);
      out.real(40, 2);
      out.text(1, "Cell");
      break;
    default:
      out.entity("POINT", handle);
      out.point(x + 5, y + 5);
      break;
  }
}

// A drawing of `count` entities that `write` writes, entity i at the cell
// it is given, after what `tables` writes before the ENTITIES section.
template <class Tables, class Write>
bool writeDrawing(const std::string& path, long count, const Tables& tables, const Write& write) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "w"), &std::fclose);
  if (!file) return false;
  DxfOut out(file.get());
  long side = long(std::ceil(std::sqrt(double(count))));
  long handle = 0x10000;  // clear of the handles of the default tables
  tables(out);
  out.text(0, "SECTION");
  out.text(2, "ENTITIES");
  for (long i = 0; i < count; ++i) write(out, i, double(i % side) * kCell, double(i / side) * kCell, handle);
  out.text(0, "ENDSEC");
  out.text(0, "EOF");
  return std::ferror(file.get()) == 0;
}

// No tables: the drawing has the editor's own.
void noTables(DxfOut&) {}

}  // namespace

bool writeSyntheticDrawing(const std::string& path, long entities) {
  // The text style up front: made on demand it would take a handle the
  // entities use.
  auto style = [](DxfOut& out) {
    out.text(0, "SECTION");
    out.text(2, "TABLES");
    out.text(0, "TABLE");
    out.text(2, "STYLE");
    out.integer(70, 1);
    out.text(0, "STYLE");
    out.text(5, "11");
    out.text(2, "STANDARD");
    out.integer(70, 0);
    out.real(40, 0);
    out.real(41, 1);
    out.text(3, "txt");
    out.text(0, "ENDTAB");
    out.text(0, "ENDSEC");
  };
  return writeDrawing(path, entities, style, writeCell);
}

bool writeSplineDrawing(const std::string& path, long splines) {
  return writeDrawing(path, splines, noTables, [](DxfOut& out, long i, double x, double y, long& handle) {
    // With its subclass markers, which readers of this entity of R2000 on
    // (ezdxf) look for.
    char h[32];
    std::snprintf(h, sizeof h, "%lX", handle++);
    out.text(0, "SPLINE");
    out.text(5, h);
    out.text(100, "AcDbEntity");
    out.text(8, "0");
    out.text(100, "AcDbSpline");
    out.integer(70, 8);  // planar
    out.integer(71, 3);
    out.integer(72, 12);
    out.integer(73, 8);
    out.integer(74, 0);
    const double knots[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5};
    for (double k : knots) out.real(40, k);
    // A wave across the cell, its height varying from cell to cell.
    for (int c = 0; c < 8; ++c) out.point(x + 1 + 8.0 * c / 7, y + 5 + (c % 2 ? 1 : -1) * (1 + double(i % 4) * 0.5));
  });
}

bool writeStackedDrawing(const std::string& path, long count, bool arcs) {
  return writeDrawing(path, count, noTables, [arcs](DxfOut& out, long, double, double, long& handle) {
    if (arcs) {
      out.entity("ARC", handle);
      out.point(0, 0);
      out.real(40, 5);
      out.real(50, 10);
      out.real(51, 120);
    } else {
      out.entity("LINE", handle);
      out.point(0, 0);
      out.point(10, 5, 11);
    }
  });
}

}  // namespace vistrel_bench
