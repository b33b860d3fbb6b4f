// The calculation tool's radius and DISTANCE changed for the drops of one
// call: r1 (and r1r1) set to the radius given, DISTANCE cut to a tenth;
// both come back when the scope ends, on every way out.
#pragma once

#include "projection/nsprj.h"
#include "run/nskvn_run.h"

namespace kvntool {

class CalToolScope {
 public:
  // A radius below 0 leaves the tool as it is.
  CalToolScope(NSkvnfCalCnd* cal, double r1) : cal_(cal) {
    if (cal_ == nullptr) return;
    dist_ = cal_->dist;
    cal_->dist = dist_ / 10.0;
    tool_ = cal_->ctTlSetSP != nullptr ? cal_->ctTlSetSP->calToolSP : nullptr;
    if (tool_ == nullptr || r1 < 0.0) {
      tool_ = nullptr;
      return;
    }
    r1_ = tool_->r1;
    r1r1_ = tool_->r1r1;
    tool_->r1 = r1;
    tool_->r1r1 = r1 * r1;
  }
  ~CalToolScope() {
    if (cal_ == nullptr) return;
    cal_->dist = dist_;
    if (tool_ == nullptr) return;
    tool_->r1 = r1_;
    tool_->r1r1 = r1r1_;
  }
  CalToolScope(const CalToolScope&) = delete;
  CalToolScope& operator=(const CalToolScope&) = delete;

 private:
  NSkvnfCalCnd* cal_;
  NSprjfCalTool* tool_ = nullptr;
  double dist_ = 0.0;
  double r1_ = 0.0;
  double r1r1_ = 0.0;
};

}  // namespace kvntool
