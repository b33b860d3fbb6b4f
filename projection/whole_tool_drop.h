// The whole-tool drops the machining stages lay their probes with: the
// tool drop of NSprjPlyLPnt with the whole calculation tool and DISTANCE
// cut to a tenth, the same beside a tool a hair thinner for flat and
// bull-nose ends or with the ball of the tool's radius, the probe points
// they drop, and the calculation tool changed for the drops of one call.
#pragma once

struct NSkvnfCalCnd;    // calculation conditions of the run (run/nskvn_run.h)
struct NSprjfCalTool;   // the calculation tool (projection/nsprj.h)
struct NScmnfTarShp;    // machining target shape (model/nsglb.h)
struct NSplbfPlyLPnt;   // point of a polyline (model/nsglb.h)

namespace prj {

// The calculation tool's radius and DISTANCE changed for the drops of one
// call: r1 (and r1r1) set to the radius given, DISTANCE cut to a tenth;
// both come back when the scope ends, on every way out. A radius below 0
// leaves the tool as it is.
class CalToolScope {
 public:
  CalToolScope(NSkvnfCalCnd* cal, double r1);
  ~CalToolScope();
  CalToolScope(const CalToolScope&) = delete;
  CalToolScope& operator=(const CalToolScope&) = delete;

 private:
  NSkvnfCalCnd* cal_;
  NSprjfCalTool* tool_ = nullptr;
  double dist_ = 0.0;
  double r1_ = 0.0;
  double r1r1_ = 0.0;
};

// Drops points pts[0 .. m - 1] with the whole calculation tool, DISTANCE
// cut to a tenth, each from the height it holds (set it very low to drop
// from above everything below it). The drop's status (0 for no points).
int DropWholeTool(NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, NSplbfPlyLPnt* pts);

// Drops points pts[0 .. m - 1] as DropWholeTool does, with the ball of
// the calculation tool's radius in place of its end (the tool a flat or
// bull-nose end's scan model and base lines are laid for): the reference
// point the ball's centre.
int DropBall(NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, NSplbfPlyLPnt* pts);

// A copy of point p at plan place (x, y) as a probe for DropWholeTool:
// held very low, so that it drops onto whatever lies under that place.
void ProbeAt(const NSplbfPlyLPnt& p, double x, double y, NSplbfPlyLPnt* q);

// Drops points pts[0 .. m - 1] as DropWholeTool does, where a flat or
// bull-nose end stands at its own point: a tool a hair nearer to a wall's
// top edge than its radius drops onto the edge it only touches, so where
// the tool thinner by `by` drops lower by more than TOLERANCE, the point
// takes that drop. thin: m points of work (not used when by is 0). The
// status of the drops (negative: one failed).
int DropTouchingTool(NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, NSplbfPlyLPnt* pts,
                     NSplbfPlyLPnt* thin, double by);

}  // namespace prj
