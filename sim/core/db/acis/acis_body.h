// Bodies of the solid modeller as drawing files store them (the modeller's
// save format, as text or binary): the topology from body down to vertex,
// and the geometry real bodies use most (planes, cones and cylinders,
// spheres, tori; straight and elliptical curves). What the reader does not
// model is named in the body, never guessed. Decoding, measuring and the
// wireframe stand in their own files; nothing here depends on the drawing
// database.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/hostapi.h"

namespace sim::db::acis {

// A point or a vector of the body's space.
struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
  Vec3() = default;
  Vec3(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  double length() const { return std::sqrt(dot(*this)); }
  // The unit vector; the zero vector stays zero.
  Vec3 unit() const {
    double l = length();
    return l > 0 ? *this * (1 / l) : Vec3();
  }
};

enum class SurfaceKind { kPlane, kCone, kSphere, kTorus, kOther };

// The surface under a face, as the save file gives it.
struct Surface {
  SurfaceKind kind = SurfaceKind::kOther;
  std::string type;  // the record's name ("spline-surface" ...)
  // Plane: a point of it, the normal and the u direction. Cone: the base
  // ellipse's centre, its normal (the axis) and major axis (its length the
  // major radius), the minor-to-major ratio, and the sine and cosine of the
  // major half-angle (sine 0: a cylinder; a negative cosine turns the
  // surface's normal towards the axis). Sphere: centre, radius (negative:
  // the normal points inward), the pole. Torus: centre, axis, major and
  // minor radius (a negative minor radius turns the normal inward), and
  // the direction of its parameters' origin.
  Vec3 origin;
  Vec3 axis;
  Vec3 major;
  double ratio = 1;
  double sine = 0;
  double cosine = 1;
  double radius = 0;
  double minor = 0;
};

enum class CurveKind { kStraight, kEllipse, kOther };

// The curve under an edge. Straight: a point of it and its direction.
// Ellipse: centre, normal, major axis (its length the major radius) and the
// minor-to-major ratio; it runs from the major axis towards normal x major.
struct Curve {
  CurveKind kind = CurveKind::kOther;
  std::string type;
  Vec3 origin;
  Vec3 direction;
  Vec3 major;
  double ratio = 1;
};

// An edge between two points (the same one for a closed curve), running
// along its curve or (reversed) against it. An edge without a curve is a
// point (a cone's apex, where a loop shrinks to nothing).
struct Edge {
  int start = -1;  // into Body::points
  int end = -1;
  int curve = -1;  // into Body::curves; -1 for a point
  bool reversed = false;
};

// One use of an edge by a loop, along the edge or against it.
struct Coedge {
  int edge = -1;
  bool reversed = false;
};

struct Loop {
  std::vector<Coedge> coedges;  // in the loop's order
};

// A face on a surface, its normal the surface's or (reversed) the opposite,
// bounded by its loops (none: the whole of a closed surface).
struct Face {
  int surface = -1;  // into Body::surfaces
  bool reversed = false;
  bool doubleSided = false;  // a sheet's face, as regions have
  std::vector<Loop> loops;
  int record = -1;  // the face's record in the save file, for reasons
};

struct Body {
  // Whether the records held a body whose topology could be followed.
  bool decoded = false;
  // Why the save file or a record of it could not be read or followed
  // ("a bad coedge record (record 12)"); empty when it could.
  std::string notRead;
  // The geometry the reader does not model ("spline-surface"); empty when
  // it models all. What depends on such a part cannot be measured.
  std::string notModelled;
  std::vector<Vec3> points;
  std::vector<Curve> curves;
  std::vector<Surface> surfaces;
  std::vector<Edge> edges;
  std::vector<Face> faces;
  std::vector<int> wireEdges;  // edges of wires, outside any face

  bool modelled() const { return decoded && notRead.empty() && notModelled.empty(); }
  // "body not read: ...", "body not modelled: ...", or empty for a body
  // that is read and modelled whole.
  std::string reason() const;
};

// ---- decoding ---------------------------------------------------------------

// The body of save-file text: the header (one line before release 2, then
// the product and the units each on a line of their own), then records
// each ending in '#', up to the end marker.
HOSTAPI Body readSat(std::string_view text);
// The body of a binary save file ("ACIS BinaryFile", or "ASM BinaryFile4"
// as the modeller's ASM variant writes it).
HOSTAPI Body readSab(const uint8_t* bytes, size_t size);
// The body of the text a DXF entity holds in its groups 1 (each starting a
// line) and 3 (continuing one), as the file has them: DXF R13 to R2010
// may store it with each character c but the space written as 159 - c,
// and every drawing file writes a caret as "^ ".
HOSTAPI Body readDxfSat(std::string_view groupText);
// The text of readDxfSat's input as the modeller wrote it.
HOSTAPI std::string plainDxfSat(std::string_view groupText);

// ---- measuring ----------------------------------------------------------------

// Mass properties at unit density, about the world axes.
struct MassProperties {
  double volume = 0;
  Vec3 centroid;
  double momentsOfInertia[3] = {0, 0, 0};   // about the X, Y and Z axes
  double productsOfInertia[3] = {0, 0, 0};  // xy, yz, zx
  double principalMoments[3] = {0, 0, 0};   // about the centroid
  Vec3 principalAxes[3];
  double radiiOfGyration[3] = {0, 0, 0};
};

// Each answers false when the body cannot be measured: a part not read or
// not modelled, or (for mass properties) a body that does not enclose a
// volume; `why`, when given, then gets the reason ("body not read: ...",
// "body not modelled: ...", "body not measured: ...").
HOSTAPI bool massProperties(const Body& body, MassProperties& out, std::string* why = nullptr);
// The total area of the faces of a solid.
HOSTAPI bool surfaceArea(const Body& body, double& area, std::string* why = nullptr);
// A region: the area of its planar faces, and the length of their boundary.
HOSTAPI bool regionArea(const Body& body, double& area, std::string* why = nullptr);
HOSTAPI bool regionPerimeter(const Body& body, double& perimeter, std::string* why = nullptr);
// Why a solid's volume and surface area, or a region's area and
// perimeter, cannot be given; empty when they can.
HOSTAPI std::string solidFactsMissing(const Body& body);
HOSTAPI std::string regionFactsMissing(const Body& body);
// The normal of a region's first planar face; false when it has none.
HOSTAPI bool regionNormal(const Body& body, Vec3& normal);

// ---- drawing ------------------------------------------------------------------

// The edges as chains of points, as the editor draws a body in wireframe;
// a face without edges (a whole sphere or torus) shows circles on it.
// Edges on curves the reader does not model show their end points only.
HOSTAPI std::vector<std::vector<Vec3>> wireframe(const Body& body);

}  // namespace sim::db::acis
