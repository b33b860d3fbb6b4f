// Line projection with insertion checks: points inserted along the long
// segments of a point line are dropped onto the region with a needle-thin
// tool; the line is returned with them when one leaves its straight line.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kUid = BDG_ID_NSkvnPrjLin01;

int MemFail(int st) {
  BdgErrSts(st);
  std::printf("\n[%s ERROR](%d): memory allocation error\n", "NSkvnPrjLin01", st);
  return st;
}

}  // namespace

int NSkvnPrjLin01(int mode, double, int numPnt, const NSplbfPlyLPnt* pnts, int* outNumP,
                  NSplbfPlyLPnt** outPntsP) {
  BDG_TRACE(BDG_ID_NSkvnPrjLin01, "NSkvnPrjLin01");
  *outNumP = 0;
  *outPntsP = nullptr;
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (numPnt < 2 || cal == nullptr) return 1;
  prj::CalToolScope needle(cal, 0.001);  // a needle-thin tool
  const double h = 0.1 * cal->tol;
  const int nseg = numPnt - 1;
  auto* cnt = static_cast<std::int32_t*>(
      BmCAllocAry(kUid, nseg, sizeof(std::int32_t)));
  if (cnt == nullptr) return MemFail(-1);
  int total = 0;
  for (int i = 0; i < nseg; ++i) {
    const double* a = pnts[i].cpntA;
    const double* b = pnts[i + 1].cpntA;
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    if (d[0] * d[0] + d[1] * d[1] < 0.01 * cal->tol * cal->tol) continue;
    const double L2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double E = L2;
    bool need = false;
    if (mode == 0) {
      need = L2 > 0.01 * 2.25 * h * h;
    } else {
      const double* ta = pnts[i].tpntA;
      const double* tb = pnts[i + 1].tpntA;
      const double Dt2 = (tb[0] - ta[0]) * (tb[0] - ta[0]) + (tb[1] - ta[1]) * (tb[1] - ta[1]) +
                         (tb[2] - ta[2]) * (tb[2] - ta[2]);
      need = L2 > 2.25 * h * h || Dt2 > 6.001 * h * h;
      E = L2 > Dt2 ? L2 : Dt2;
    }
    if (!need) continue;
    int num = static_cast<int>(std::sqrt(E) / (0.8 * h));
    if (num > 8) num = 8;
    cnt[i] = num;
    total += num;
  }
  if (total == 0) {
    BmFreeArea(cnt);
    return 1;
  }
  auto* ins = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(kUid, total, sizeof(NSplbfPlyLPnt)));
  auto* kept =
      static_cast<double*>(BmAllocAry(kUid, total, sizeof(double)));
  if (ins == nullptr || kept == nullptr) {
    if (ins != nullptr) BmFreeArea(ins);
    if (kept != nullptr) BmFreeArea(kept);
    BmFreeArea(cnt);
    return MemFail(ins == nullptr ? -2 : -3);
  }
  int at = 0;
  for (int i = 0; i < nseg; ++i) {
    if (cnt[i] == 0) continue;
    const double* a = pnts[i].cpntA;
    const double* b = pnts[i + 1].cpntA;
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double step = L / (cnt[i] + 1);
    for (int j = 1; j <= cnt[i]; ++j, ++at) {
      ins[at] = pnts[i];
      ins[at].zchgflg = 2;
      for (int c = 0; c < 3; ++c) ins[at].cpntA[c] = a[c] + j * step * d[c] / L;
      kept[at] = ins[at].cpntA[2];
      ins[at].cpntA[2] = -1.0e9;
    }
  }
  int rc = NSprjPlyLPnt(NSkvnxPrmSet.tarShpSP, cal, 0, total, ins);
  if (rc != 0) {
    BdgErrSts(-5);
    std::printf("\n[%s ERROR](%d): NSprjPlyLPnt(%d)\n", "NSkvnPrjLin01", -5, rc);
    rc = -5;
  } else {
    int k = 0;
    while (k < total && std::fabs(ins[k].cpntA[2] - kept[k]) <= 1e-4) ++k;
    rc = k == total ? 2 : 0;
  }
  if (rc == 0) {
    const int n = numPnt + total;
    auto* out = static_cast<NSplbfPlyLPnt*>(
        BmAllocAry(kUid, n, sizeof(NSplbfPlyLPnt)));
    if (out == nullptr) {
      rc = MemFail(-6);
    } else {
      int o = 0;
      at = 0;
      for (int i = 0; i < nseg; ++i) {
        out[o++] = pnts[i];
        for (int j = 0; j < cnt[i]; ++j) out[o++] = ins[at++];
      }
      out[o++] = pnts[nseg];
      *outNumP = o;
      *outPntsP = out;
    }
  }
  BmFreeArea(kept);
  BmFreeArea(ins);
  BmFreeArea(cnt);
  return rc;
}
