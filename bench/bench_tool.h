// The calculation conditions and tool of a benchmark, made as a run makes
// them: a tool record of the TOOL section (kind, diameter, corner radius)
// in a tool set, and its machining and interference cut-tool sets built by
// the run's own set-up (NSprjSetCalTl). DISTANCE gives the distance
// tolerance, its square and TOLERANCE alike; the other conditions keep the
// run's defaults, and a benchmark sets what it measures beside them. The
// memory manager must be started; the sets go back to it with the object.
#pragma once

#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"  // NSprjFreeTlSet
#include "run/nskvn_run.h"

class BenchTool {
 public:
  // kind NSPRJ_BALL, NSPRJ_FLAT or NSPRJ_RADIUS; corner: the RADIUS tool's
  // corner radius (ENDRADIUS).
  BenchTool(int kind, double diameter, double corner, double distance) {
    tool_.type = NSATR_TOOL;
    tool_.tltyp = static_cast<decltype(tool_.tltyp)>(kind);
    tool_.diamet = diameter;
    tool_.toprad = kind == NSPRJ_RADIUS ? corner : 0.0;
    set_.posKnd = 1;  // CENTER
    set_.vecKnd = 5;  // POSZ
    set_.vecA[2] = 1.0;
    set_.toolSP = &tool_;
    mdlTol_.chktol = 0.01;
    cal_.toolSetSP = &set_;
    cal_.mdlTolSP = &mdlTol_;
    cal_.thinFlg = 1;
    cal_.dist = distance;
    cal_.dist2 = distance * distance;
    cal_.tol = distance;
    cal_.ang = 0.015 * NSKVN_DEGRAD;  // the run's default ANGLE
    cal_.pinRRatio = 1.0;
    cal_.toolRad = diameter / 2.0;
    ok_ = NSprjSetCalTl(&cal_) == 0;
  }
  ~BenchTool() {
    NSprjFreeTlSet(cal_.ctTlSetSP);
    NSprjFreeTlSet(cal_.itfTlSetSP);
  }
  BenchTool(const BenchTool&) = delete;
  BenchTool& operator=(const BenchTool&) = delete;
  // false when the set-up refused the tool.
  bool Ok() const { return ok_; }
  NSkvnfCalCnd* Cal() { return &cal_; }

 private:
  NSatrTool tool_{};
  NSprmfTool set_{};
  NSglbMdlTol mdlTol_{};
  NSkvnfCalCnd cal_{};
  bool ok_ = false;
};
