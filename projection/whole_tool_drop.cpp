// The whole-tool drops of the machining stages
// (projection/whole_tool_drop.h), made with the tool drop NSprjPlyLPnt.
#include "projection/whole_tool_drop.h"

#include <cstddef>
#include <cstring>

#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"

namespace prj {

CalToolScope::CalToolScope(NSkvnfCalCnd* cal, double r1) : cal_(cal) {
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

CalToolScope::~CalToolScope() {
  if (cal_ == nullptr) return;
  cal_->dist = dist_;
  if (tool_ == nullptr) return;
  tool_->r1 = r1_;
  tool_->r1r1 = r1r1_;
}

void ProbeAt(const NSplbfPlyLPnt& p, double x, double y, NSplbfPlyLPnt* q) {
  *q = p;
  q->cpntA[0] = q->xyA[0] = x;
  q->cpntA[1] = q->xyA[1] = y;
  q->cpntA[2] = -1.0e9;
  q->zchgflg = 0;
}

int DropWholeTool(NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, NSplbfPlyLPnt* pts) {
  if (m <= 0) return 0;
  const CalToolScope fine(cal, -1.0);
  return NSprjPlyLPnt(tar, cal, 0, m, pts);
}

int DropBall(NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, NSplbfPlyLPnt* pts) {
  if (m <= 0) return 0;
  NSprjfCtTlSet* set = cal->ctTlSetSP;
  const std::uint8_t was = set->tltyp;
  set->tltyp = NSPRJ_BALL;  // a ball's drop reads the radius r1 alone
  const int st = DropWholeTool(tar, cal, m, pts);
  set->tltyp = was;
  return st;
}

int DropTouchingTool(NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, NSplbfPlyLPnt* pts,
                     NSplbfPlyLPnt* thin, double by) {
  if (m <= 0) return 0;
  if (by > 0.0) {
    std::memcpy(static_cast<void*>(thin), pts, static_cast<std::size_t>(m) * sizeof *pts);
  }
  const int st = DropWholeTool(tar, cal, m, pts);
  if (st < 0 || !(by > 0.0)) return st;
  int ts = 0;
  {
    const CalToolScope thinner(cal, cal->ctTlSetSP->calToolSP->r1 - by);
    ts = NSprjPlyLPnt(tar, cal, 0, m, thin);
  }
  if (ts < 0) return ts;
  for (int k = 0; k < m; ++k) {
    if (thin[k].zchgflg == 1 && thin[k].cpntA[2] < pts[k].cpntA[2] - cal->tol) pts[k] = thin[k];
  }
  return st;
}

}  // namespace prj
