// Geometry shared by the entity kinds of the substitute drawing database:
// object coordinate systems, pick tests in the XY projection, conic arcs,
// bulge segments, and planes through point sets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sim/core/db/database.h"

namespace sim::db::geom {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

AcGePoint3d apply(const AcGeMatrix3d* m, const AcGePoint3d& p);
AcGeVector3d applyVector(const AcGeMatrix3d* m, const AcGeVector3d& v);

// The X axis of the object coordinate system of a normal (the editor's
// arbitrary axis rule), and the full rotation from that system to world.
AcGeVector3d ocsXAxis(const AcGeVector3d& normal);
AcGeMatrix3d ocsToWorld(const AcGeVector3d& normal);
AcGePoint3d ocsPointToWorld(const AcGeVector3d& normal, const AcGePoint3d& p);
AcGePoint3d worldPointToOcs(const AcGeVector3d& normal, const AcGePoint3d& p);

// Pick tests: distance in the XY plane, false when the square is missed.
// Each adds to pickTests, the measure of a pick's work by which references
// bound it: one for a point, a segment, a box or a circular arc, and one a
// point for the polygon that stands for another conic.
uint64_t& pickTests();
bool pointHit(const PickQuery& q, const AcGePoint3d& p, double& distance);
bool segmentHit(const PickQuery& q, const AcGePoint3d& a, const AcGePoint3d& b, double& distance);
bool polylineHit(const PickQuery& q, const std::vector<AcGePoint3d>& points, bool closed, double& distance);
// The boxes of runs of a chain's segments, worked out once for a chain
// that is picked many times: hit() answers as polylineHit, passing over
// the runs whose box the pick square misses.
class ChainRuns {
 public:
  ChainRuns() = default;
  ChainRuns(const std::vector<AcGePoint3d>& points, bool closed);
  bool hit(const PickQuery& q, const std::vector<AcGePoint3d>& points, bool closed, double& distance) const;

 private:
  static constexpr size_t kRun = 16;  // segments a box covers
  std::vector<Extents> mRuns;
};
bool boxHit(const PickQuery& q, const Extents& box, double& distance);

// An arc of a circle or an ellipse: center + u cos t + v sin t for t from
// start to end (end > start, at most a full turn past it).
struct Conic {
  AcGePoint3d center;
  AcGeVector3d u;
  AcGeVector3d v;
  double start = 0;
  double end = kTwoPi;
  AcGePoint3d at(double t) const;
  Conic transformed(const AcGeMatrix3d* m) const;
};
// A circular arc about `normal` from angle a0 to a1 (a1 adjusted past a0).
Conic circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal, double a0, double a1);
bool conicHit(const PickQuery& q, const Conic& c, double& distance);
// The polygon that stands for an arc that is not circular in a pick (an
// ellipse's), kept for the pick square's size it was made for: a curve
// picked over and over with one square makes it once. Made in `kept` when
// a pick first needs one (a circle never does).
struct ConicPolygon {
  double half = -1;
  std::vector<AcGePoint3d> points;
  ChainRuns runs;
};
bool conicHit(const PickQuery& q, const Conic& c, double& distance, std::unique_ptr<ConicPolygon>* kept);
void conicExtents(const Conic& c, Extents& box);
double conicLength(const Conic& c, double from, double to);

// Whether an angle lies in the counter-clockwise range from s to e.
bool angleWithin(double a, double s, double e);
// End angle moved past the start angle: a full turn when they are equal.
double sweepEnd(double start, double end);
// An angle of more than a thousand turns brought into one turn; others as
// they are. Past that their sums lose the fraction of a turn.
double reducedAngle(double a);

// A bulge segment between two points of a plane (bulge = tan(angle / 4)).
struct BulgeArc {
  double cx, cy, radius, start, end;  // counter-clockwise from start to end
};
bool bulgeToArc(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge, BulgeArc& arc);
double bulgeLength(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge);
// Point at fraction f (0 to 1) along the segment.
AcGePoint2d bulgePoint(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge, double f);
// Area between the chord and the arc, positive for a counter-clockwise bulge.
double bulgeArea(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge);
// Signed area of a closed path of bulge segments (shoelace plus segments).
double bulgePathArea(const std::vector<AcGePoint2d>& points, const std::vector<double>& bulges);

// The plane through a set of points: linear when they lie on one line (or
// in one point), planar when in one plane, else not planar.
AcDb::Planarity planeOfPoints(const std::vector<AcGePoint3d>& points, AcGePlane& plane);
// Area of a closed planar polygon in space.
double polygonArea(const std::vector<AcGePoint3d>& points);

}  // namespace sim::db::geom
