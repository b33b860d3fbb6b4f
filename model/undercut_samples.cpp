// Normal samples of the undercut check: the unit normals of a surface with
// the largest and the smallest z over sample points, one point at a time
// or along the parameter range of a profile or generating curve.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/trim/ytrim.h"
#include "model/nsglb.h"
#include "model/surface_check_internal.h"

int NSglbChkSOPre(const YSrf* srf, const double* uv, double* MaxNV, double* MinNV,
                  const double* tolA, int mode) {
  BDG_TRACE(77709, "NSglbChkSOPre");
  const bool snap = bdg_trc.snapping();
  auto end = [&](int st) {
    if (snap) BdgSnpVal("rtnv of NSglbChkSOPre", "%d", st);
    return st;
  };
  if (mode == 1) {
    const int io = ykio10(srf, uv, tolA);
    if (snap) BdgSnpVal("rtnv of ykio10", "%d", io);
    if (io != 0) return end(io);
  }
  double val[9];
  double n[3] = {0.0, 0.0, 0.0};
  const int st = yvsf00(srf->bsrf_p, uv, 1, val, n);
  if (st < 0) return end(-7);
  if (st != 0 && st != 3) {
    if (snap) BdgSnpVal("TRUE rtnv of NSglbChkSOPre", "%d", st);
    return st;
  }
  if (n[2] > MaxNV[2]) std::memcpy(MaxNV, n, sizeof n);
  if (n[2] < MinNV[2]) std::memcpy(MinNV, n, sizeof n);
  if (snap) {
    BdgSnpLinF("MaxNV[2]=%f MinNV[2]=%f", MaxNV[2], MinNV[2]);
    // A script line pair that draws the sampled normal, for a CAD viewer.
    if (mode == 1) {
      if (FILE* fp = std::fopen("T_S.sc", "a"); fp != nullptr) {
        std::fprintf(fp, "P1=PNT(%f, %f, %f)\n", val[0], val[1], val[2]);
        std::fprintf(fp, "P2=PNT(%f, %f, %f)\n", val[0] + 2.0 * n[0], val[1] + 2.0 * n[1],
                     val[2] + 2.0 * n[2]);
        std::fprintf(fp, "L=LIN(P1,P2)\n");
        std::fprintf(fp, "PUT_GEO(L,$WODB)\n");
        std::fclose(fp);
      }
    }
  }
  return end(0);
}

int NSglbChkSOCbl(const YSrf* srf, const YCrv* crv, double* uv, double* MaxNV, double* MinNV,
                  int index, const double* tolA, int mode) {
  BDG_TRACE(77708, "NSglbChkSOCbl");
  const bool snap = bdg_trc.snapping();
  auto end = [&](int st) {
    if (snap) BdgSnpVal("rtnv of NSglbChkSOCbl", "%d", st);
    return st;
  };
  if (snap) BdgSnpVal("ycrvSP->ltyp", "%d", static_cast<int>(crv->ltyp));
  int st = 0;
  auto sample = [&](double t) {
    uv[index] = t;
    if (NSglbChkSOPre(srf, uv, MaxNV, MinNV, tolA, mode) < 0) st = -1;
  };
  double ts = 0.0, te = 0.0;
  const bool bounded = yicv03(crv, &ts, &te) == 0;
  switch (crv->ltyp) {
    case YCRCARC:
    case YELPARC: {
      if (!bounded) return end(-2);
      constexpr double kHalfDeg = 0.008726646259971648;
      constexpr double kStep = 0.2617993877991494;  // 15 degrees
      const double a = ts + kHalfDeg;
      const double b = te - kHalfDeg;
      const int n = static_cast<int>((b - a) * 3.8197186342054885);
      for (int i = 0; i <= n; ++i) sample(a + i * kStep);
      sample(b);
      break;
    }
    case YLSEG:
      if (!bounded) return end(-2);
      sample(0.5 * (ts + te));
      break;
    case YFREE: {
      const YCrvExp* exp = crv->bcrv_p->crv_exp_p;
      const double* brk = exp->bspl_ary_p->brk_p;
      if (snap) {
        BdgSnpVal("*YBSPLARYBRKP(ycrvSP)", "%f", brk[0]);
        BdgSnpVal("YCRVEXPNSGM(ycrvSP)", "%d", exp->nsgm);
      }
      // Three samples inside every segment, between its own two breaks.
      for (int i = 0; i < exp->nsgm; ++i) {
        if (snap) Bdgsnp("brk", "E", brk + i, 2, 2);
        for (double w : {0.1, 0.5, 0.9}) sample(w * brk[i + 1] + (1.0 - w) * brk[i]);
      }
      break;
    }
    default:
      return end(-2);
  }
  return end(st);
}
