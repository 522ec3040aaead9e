// What describe-all says of each hostile drawing of tests/fixtures/hostile,
// the same on every build to the digit (taken from the Linux editor).
#pragma once

namespace hostile_expectations {

struct Described {
  const char* drawing;   // in tests/fixtures/hostile/
  int status;            // the exit status
  const char* entities;  // the entities and their tips, as standard output has them
  const char* said;      // what the editor says of the drawing on standard error, after its name; or nothing
};

inline const Described kDescribed[] = {
    {"control-text.dxf", 0,
     R"(TEXT A1 at 2.2062500000000007,0.05312499999999998 [74,331]
    TEXT: Layer Wa?lls, ByLayer, Color ByLayer
      Text: ab?cd?ef?gh?ij?f600 °C \U+41 ??[7m ? end
      Style: STANDARD  Height: 1.0000  Width factor: 1.0000
)",
     ""},
    {"duplicate-handles.dxf", 0,
     R"(LINE A1 at -0.000500000000000056,-0.001000000000000112 [358,628]
    LINE: Layer 0, ByLayer, Color ByLayer
      Length: 1.0000  Angle: 0
LINE A2 at -0.000500000000000056,1 [358,320]
    LINE: Layer 0, ByLayer, Color ByLayer
      Length: 1.0000  Angle: 0
LINE A3 at -0.000500000000000056,2.0010000000000003 [358,12]
    LINE: Layer 0, ByLayer, Color ByLayer
      Length: 1.0000  Angle: 0
)",
     ": 2 records have the handle of an earlier one (the first: A1 at line 22): each was given a new handle"},
    {"far-coordinates.dxf", 0,
     R"(LINE C at 0,3.1250000000002296e+304 [512,172]
    LINE: Layer 0, ByLayer, Color ByLayer
      Length: 28284271247461900821708579550268078524769223922596457005051173203584894078488164290292907611931330109727180881232687232560260070549977043248056014632648704.0000  Angle: 45
LINE D at -4.996875000000001e+307,-3.003125e+307 [20,468]
    LINE: Layer 0, ByLayer, Color ByLayer
      Length: 1.0000E+308  Angle: 0
)",
     ""},
    {"hex-float.dxf", 2, R"()", ":14: bad value '0x1p4' for group code 40 (a number was expected)"},
    {"hex-number.dxf", 2, R"()", ":10: bad value '0x10' for group code 10 (a number was expected)"},
    {"huge-angles.dxf", 0,
     R"(ARC C at 1.7593749999999986,-9.83668369485891 [63,564]
    ARC: Layer 0, ByLayer, Color ByLayer
      Length: 29.6723  Area: 139.6872
      Radius: 10.0000  Inc. Angle: 170
ELLIPSE D at 37.509375000000006,-3.2960586948589112 [943,403]
    ELLIPSE: Layer 0, ByLayer, Color ByLayer
      Length: 8.6952  Area: 11.3631
)",
     ""},
    {"huge-bulge.dxf", 0,
     R"(LWPOLYLINE C at -8.125e+297,2.4999999999999778e+297 [511,12]
    LWPOLYLINE: Layer 0, ByLayer, Color ByLayer
      Length: 1.5708E+301
      Open, 1 Segments
)",
     ""},
    {"huge-minsert.dxf", 0,
     R"(INSERT E at -15.399900000003981,-15.399900000003981 [204,628]
    INSERT: Layer 0, ByLayer, Color ByLayer
      Block: C  Scale: 1.0000  Rotation: 0
)",
     ""},
    {"mutual-insert.dxf", 0,
     R"(INSERT 11 at 0,0 [512,320]
    (no tip)
)",
     ": block references nest deeper than 32 levels (or a block inserts itself): such blocks are drawn empty"},
    {"non-finite.dxf", 0,
     R"(LINE A1 at -6.671875e+307,0 [85,320]
    LINE: Layer 0, ByLayer, Color ByLayer
      Length: 0.0000  Angle: 0
LWPOLYLINE B1 at 7.984375e+307,2.0156249999999999e+307 [1023,191]
    LWPOLYLINE: Layer 0, ByLayer, Color ByLayer
      Length: 0.0000
      Closed, 3 Segments
CIRCLE C1
    (outside every view)
)",
     ""},
    {"self-insert.dxf", 0,
     R"(INSERT 10 at 0,0 [512,320]
    (no tip)
)",
     ": block references nest deeper than 32 levels (or a block inserts itself): such blocks are drawn empty"},
};

}  // namespace hostile_expectations
