// Edits of the ranges of one scan line shared by the finishing checks of the
// clipping: the marks of divided ranges, the joining of two neighbours and
// the moving of a range end onto the line's scan polylines.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/range_check_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_index_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

void snapDiv(const char* pre, const char* tag, const NSkvnfUnCutRng* scn) {
  BdgSnpLinF("%s %s: xyScnSP = %lf", pre, tag, scn->scnInf.pthPos);
  for (int i = 0; i < scn->numRng; ++i)
    BdgSnpLinF("%s xyScnSP->rngSP[%d].divFlg = %d", pre, i, scn->rngSP[i].div);
}

}  // namespace

int NSkvnSetDivFg(NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_NSkvnSetDivFg, "NSkvnSetDivFg");
  static const char me[] = "NSkvnSetDivFg";
  if (scn == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  if (scn->numRng <= 0 || scn->rngSP == nullptr) return 0;
  const bool dbg = NSkvnxDbgMode == 0 && trs::DbgOn(bdg_trc);
  char pre[64] = "";
  if (dbg) trs::DbgPre(pre, me);
  if (dbg) snapDiv(pre, "GIVEN", scn);
  NSkvnfScnRng* r = scn->rngSP;
  for (int i = 0; i < scn->numRng; ++i) r[i].div = 0;
  if (dbg) BdgSnpLinF("%s RESET: xyScnSP = %lf", pre, scn->scnInf.pthPos);
  constexpr double kSame = 0.00001;
  for (int i = 0; i + 1 < scn->numRng; ++i) {
    const double* a = r[i].rngStS.pntS;
    const double* b = r[i + 1].rngStS.pntS;
    bool same = true;
    for (int k = 0; k < 3; ++k) {
      const double d = a[k] - b[k];
      if (!(d > -kSame && d < kSame)) same = false;
    }
    if (dbg) {
      BdgSnpLinF("%s rngSP[%d].orgRngStS = %lf, %lf, %lf", pre, i, a[0], a[1], a[2]);
      BdgSnpLinF("%s rngSP[%d].orgRngStS = %lf, %lf, %lf", pre, i + 1, b[0], b[1], b[2]);
      BdgSnpLinF("%s ---> sameChk = %d", pre, same ? 1 : 0);
    }
    if (same) r[i].div = r[i + 1].div = 1;
  }
  if (dbg) {
    snapDiv(pre, "RETURN", scn);
    BdgSnpLinF("%s  Return Status: %d", pre, 0);
  }
  return 0;
}

int NSkvnAddScnRG(NSkvnfUnCutRng* scn, int k) {
  BDG_TRACE(BDG_ID_NSkvnAddScnRG, "NSkvnAddScnRG");
  if (scn == nullptr || scn->rngSP == nullptr || k < 0 || k + 1 >= scn->numRng) {
    if (NSkvnxDbgMode == 0)
      std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", "NSkvnAddScnRG", NSkvnxCLNo);
    return -1;
  }
  trsix::Edited();
  NSkvnfScnRng* r = scn->rngSP;
  r[k].clpEdS = r[k + 1].clpEdS;
  r[k].wrkFlg = r[k + 1].wrkFlg == 1 ? 1 : 2;
  const int n = scn->numRng;
  std::memmove(&r[k + 1], &r[k + 2], static_cast<std::size_t>(n - k - 2) * sizeof *r);
  scn->numRng = n - 1;
  // A failed shrink keeps the larger array: the ranges in it stay valid.
  void* s = BmReallocAry(r, scn->numRng, sizeof *r);
  if (s != nullptr) scn->rngSP = r = static_cast<NSkvnfScnRng*>(s);
  for (int i = 0; i < scn->numRng; ++i) r[i].clpStS.no = r[i].clpEdS.no = i;
  return 0;
}

namespace {

struct ExpPnt {
  double pnt[3];
  double par;
};

// The point at running coordinate x between points i and i + 1 of ply.
ExpPnt between(const NSscnfScnPlyL& ply, int i, int ax, double x) {
  const double* a = ply.PNTP[i].cpntA;
  const double* b = ply.PNTP[i + 1].cpntA;
  const double t = (x - a[ax]) / (b[ax] - a[ax]);
  ExpPnt p{};
  for (int k = 0; k < 3; ++k) p.pnt[k] = a[k] + t * (b[k] - a[k]);
  p.par = i + t;
  return p;
}

// The start S and end E of the span v..w on the first polyline of the line
// that holds v; 0, or the error position 1..5.
int locate(const NSscnfScnLin* lin, int ax, double v, double w, ExpPnt* S, ExpPnt* E) {
  for (int j = 0; j < lin->numPly; ++j) {
    const NSscnfScnPlyL& ply = lin->plyA[j];
    if (ply.BOX[2 * ax] - 0.1 > w || ply.PNTP == nullptr) continue;
    const int n = ply.NPNT;
    auto c = [&](int i) { return ply.PNTP[i].cpntA[ax]; };
    int s = -1;
    bool onPnt = false;
    for (int i = 0; i < n; ++i) {
      if (c(i) < v - 0.1) continue;
      onPnt = std::fabs(c(i) - v) < 0.0001;
      if (onPnt || c(i) > v) {
        s = i;
        break;
      }
    }
    if (s < 0) continue;
    int e = s - 1;
    for (int i = s; i < n && c(i) + 0.0001 <= w; ++i) {
      if (i + 1 < n && zqDist2(3, ply.PNTP[i].cpntA, ply.PNTP[i + 1].cpntA) < 1.0e-8) continue;
      if (c(i) < w) e = i;
    }
    if (s >= n) return 1;
    if (e < 0 || e >= n) return 2;
    if (!onPnt && s == 0) return 3;
    if (e == n - 1) return 4;
    if (onPnt) {
      std::memcpy(S->pnt, ply.PNTP[s].cpntA, sizeof S->pnt);
      S->par = s;
    } else {
      *S = between(ply, s - 1, ax, v);
    }
    *E = between(ply, e, ax, w);
    return 0;
  }
  return 5;
}

}  // namespace

int NSkvnExpScnLN(NSscnfScnLin* lin, const double* clipPos, int kind, NSkvnfScnRng* rng) {
  BDG_TRACE(BDG_ID_NSkvnExpScnLN, "NSkvnExpScnLN");
  static const char me[] = "NSkvnExpScnLN";
  const bool say = NSkvnxDbgMode == 0;
  if (kind < 0 || kind > 2 || lin == nullptr || clipPos == nullptr || rng == nullptr) {
    if (say) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  const double dist = clp::Dist();
  const double v = clipPos[0], w = clipPos[1];
  if (std::fabs(v - w) < dist) {
    if (say) std::printf("\n[%s WARNING] Don't Expand for TATEKABE  [ CL No. %d ]\n", me, NSkvnxCLNo);
    return 2;
  }
  int sts = 0;
  for (int j = 0; j < lin->numPly && sts == 0; ++j) {
    NSscnfScnPlyL* ply = &lin->plyA[j];
    if (ply->NPNT <= 0 || ply->PNTP != nullptr) continue;
    const int st = NSplbIofPlGtA(ply);
    if (st != 0) {
      if (say) std::printf("\n[%s ERROR] NSplbIofPlGtA, status = %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
      sts = -2;
    }
  }
  if (sts == 0) {
    const int ax = lin->linAxs == 1 || lin->linAxs == 2 ? 0 : 1;
    ExpPnt S{}, E{};
    const int err = locate(lin, ax, v, w, &S, &E);
    if (err != 0) {
      if (say)
        std::printf("\n[%s WARNING] Not exsist Scan Line in clipPos errpos=%d[ CL No. %d ]\n", me,
                    err, NSkvnxCLNo);
      sts = 1;
    } else {
      const double* a = kind == 0 ? rng->clpEdS.pntS : kind == 1 ? rng->clpStS.pntS : S.pnt;
      const double* b = kind == 1 ? E.pnt : S.pnt;
      const double* bb = kind == 2 ? E.pnt : b;
      if (zqDist2(3, a, bb) < dist * dist) {
        if (say) std::printf("\n[%s WARNING] Don't Expand for Short  [ CL No. %d ]\n", me, NSkvnxCLNo);
        sts = 3;
      } else {
        if (kind != 1) {
          std::memcpy(rng->boxA, S.pnt, sizeof S.pnt);
          std::memcpy(rng->clpStS.pntS, S.pnt, sizeof S.pnt);
          rng->clpStS.par = S.par;
          rng->clpStS.koshi = 1;
        }
        if (kind != 0) {
          std::memcpy(rng->boxA + 3, E.pnt, sizeof E.pnt);
          std::memcpy(rng->clpEdS.pntS, E.pnt, sizeof E.pnt);
          rng->clpEdS.par = E.par;
          rng->clpEdS.koshi = 1;
        }
        if (kind == 2) {
          rng->clpStS.type = 1;
          rng->clpEdS.type = 2;
          rng->clpStS.clip = rng->clpEdS.clip = 6;
        }
      }
    }
  }
  if (rck::PlyIoOn()) {
    for (int j = 0; j < lin->numPly; ++j) {
      NSscnfScnPlyL* ply = &lin->plyA[j];
      if (ply->PNTP == nullptr) continue;
      if (BmFreeArea(ply->PNTP) != 0) return -3;
      ply->PNTP = nullptr;
    }
  }
  return sts;
}
