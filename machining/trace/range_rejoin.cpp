// Re-joining of divided ranges: two fragments of one range that a clip CL
// cut apart only by grazing the surface are joined again, or the first is
// marked as joined (work flag 1) for the repair by the crossing lines.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgrid.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/range_check_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

using Rng = NSkvnfScnRng;
using Inf = NSkvnfCLPtInf;

// Material on the neighbouring lines j - 1 and j + 1 at along-position p: a
// range holds p strictly inside, or a joined range (work flag 1, not the
// last) reaches p before the next range's end. *flgP 1 when found. 0.
int kvnCU2Sub00(int dbg, NSkvnfUnCutRng* lines, int num, int fam, int j, double p, int* flgP) {
  BDG_TRACE(BDG_ID_kvnCU2Sub00, "kvnCU2Sub00");
  (void)dbg;
  *flgP = 0;
  for (int n : {j - 1, j + 1}) {
    if (n < 0 || n >= num) continue;
    const NSkvnfUnCutRng& s = lines[n];
    for (int i = 0; i < s.numRng && s.rngSP != nullptr; ++i) {
      const Rng& r = s.rngSP[i];
      const double st = rck::Along(fam, r.clpStS.pntS);
      if (st < p && p < rck::Along(fam, r.clpEdS.pntS)) *flgP = 1;
      if (i + 1 < s.numRng && r.wrkFlg == 1 && st < p &&
          p < rck::Along(fam, s.rngSP[i + 1].clpEdS.pntS))
        *flgP = 1;
    }
  }
  return 0;
}

// The two fragment ends' distance, 0 when one clip CL cut both at
// neighbouring CL parameters.
double endDist(const Inf& a, const Inf& b) {
  const double f = std::floor(a.clippar);
  if (a.clipCLNo == b.clipCLNo && b.clippar > f - 1.0 && b.clippar < f + 2.0) return 0.0;
  return std::sqrt(zqDist2(3, a.pntS, b.pntS));
}

struct Fam {
  NSkvnfUnCutRegion* ucr;
  int f;
  NSkvnfUnCutRng* lines;
  int num;
  NSkvnfUnCutRng* cross;
  int numCross;
  double base;
};

// Whether every crossing line strictly after along-position c1 up to c2 has
// ranges.
bool crossingCovered(const Fam& F, double c1, double c2) {
  const double pitch = NSkvnxScnPth;
  const int i0 = zqIdxIn(std::floor((c1 - F.base) / pitch), -2, F.numCross + 1) + 1;
  const int i1 = zqIdxIn(std::floor((c2 - F.base) / pitch), -2, F.numCross + 1);
  for (int i = i0; i <= i1; ++i)
    if (i < 0 || i >= F.numCross || F.cross[i].numRng <= 0) return false;
  return true;
}

// The pair k, k + 1 of line j: -1 left apart, 0 mark k as joined, 1 join.
int judgePair(int dbg, const Fam& F, int j, int k) {
  NSkvnfUnCutRng& s = F.lines[j];
  const Rng& r0 = s.rngSP[k];
  const Rng& r1 = s.rngSP[k + 1];
  if (rck::Deleted(r0) || rck::Deleted(r1) || r0.div != 1 || r1.div != 1) return -1;
  if (r1.clpStS.scnBlk != r0.clpStS.scnBlk || !rck::ByClip(r0.clpEdS) || !rck::ByClip(r1.clpStS))
    return -1;
  const double twoR = 2.0 * NSkvnxSwpRadA[NSkvnxClipStatus == -20 ? 1 : 0];
  const double pitch = NSkvnxScnPth;
  const bool stSide = endDist(r0.clpStS, r1.clpStS) < twoR;
  if (!stSide && !(endDist(r0.clpEdS, r1.clpEdS) < twoR)) return -1;
  const int f = F.f;

  // Neighbour lines: the outer end of the line against theirs.
  int N = 1;
  const bool outer = stSide ? k == 0 : k + 1 == s.numRng - 1;
  if (outer) {
    const double a = rck::Along(f, (stSide ? r0.clpStS : r1.clpEdS).pntS);
    for (int n : {j - 1, j + 1}) {
      if (n < 0 || n >= F.num || F.lines[n].numRng <= 0 || F.lines[n].rngSP == nullptr) continue;
      const NSkvnfUnCutRng& o = F.lines[n];
      const Inf& e = stSide ? o.rngSP[0].clpStS : o.rngSP[o.numRng - 1].clpEdS;
      if (std::fabs(a - rck::Along(f, e.pntS)) > pitch) N = 0;
    }
  }
  // The crossing line just inside the outer end.
  const Inf& endK = stSide ? r0.clpStS : r1.clpEdS;
  const double a = rck::Along(f, endK.pntS);
  int i = zqIdxIn(std::floor((a - F.base) / pitch), -2, F.numCross + 1);
  if (stSide) {
    ++i;
    if (F.base + i * pitch - a < trs::GridTol()) ++i;
  } else if (a - (F.base + i * pitch) < trs::GridTol()) {
    --i;
  }
  if (i < 0 || i >= F.numCross) return -1;
  const NSkvnfUnCutRng& ci = F.cross[i];
  int M = 0;
  const double q = rck::Across(f, endK.pntS);
  for (const double probe : {q - pitch, q, q + pitch}) {
    for (int m = 0; m < ci.numRng && ci.rngSP != nullptr && M == 0; ++m) {
      const Rng& cr = ci.rngSP[m];
      if (!rck::Deleted(cr) && rck::Across(f, cr.clpStS.pntS) <= probe &&
          probe <= rck::Across(f, cr.clpEdS.pntS))
        M = 1;
    }
  }
  const double iPos = ci.numRng > 0 && ci.rngSP != nullptr ? rck::Along(f, ci.rngSP[0].clpStS.pntS)
                                                           : F.base + i * pitch;
  int B = 0;
  (void)kvnCU2Sub00(dbg, F.lines, F.num, f, j, iPos, &B);
  if (N == 0 && B == 0) return -1;

  // Slopes at the outer ends: one fragment must rise where the other falls.
  NSscnfScnLin* lin = s.scnLinSP;
  rck::Pts p0, p1;
  if (p0.Get(lin, rck::Along(f, r0.clpStS.pntS), rck::Along(f, r0.clpEdS.pntS)) != 0 ||
      p1.Get(lin, rck::Along(f, r1.clpStS.pntS), rck::Along(f, r1.clpEdS.pntS)) != 0 ||
      p0.line.numPnt < 2 || p1.line.numPnt < 2)
    return -1;
  const int n0 = p0.line.numPnt, n1 = p1.line.numPnt;
  const double L = stSide ? p0.line.pntsSP[1][2] - r0.clpStS.pntS[2]
                          : p0.line.pntsSP[n0 - 2][2] - r0.clpEdS.pntS[2];
  const double K = stSide ? p1.line.pntsSP[1][2] - r1.clpStS.pntS[2]
                          : p1.line.pntsSP[n1 - 2][2] - r1.clpEdS.pntS[2];
  if (!(L * K < -1.0e-10)) return -1;

  const double c1 = rck::Along(f, r0.clpEdS.pntS), c2 = rck::Along(f, r1.clpStS.pntS);
  if (!crossingCovered(F, c1, c2)) return -1;
  rck::Pts cut;
  if (cut.Get(lin, c1, c2) != 0) return -1;
  if (2.0 * std::sqrt(zqDist2(3, r0.clpEdS.pntS, r1.clpStS.pntS)) < cut.Length()) return -1;
  return M;
}

int fail(const char* callee, int st, int ret, bool quiet) {
  if (quiet) return ret;
  if (callee == nullptr)
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", "NSkvnChkUcr02", NSkvnxCLNo);
  else
    std::printf("\n[%s ERROR] in %s: %d [ CL No. %d ]\n", "NSkvnChkUcr02", callee, st, NSkvnxCLNo);
  return ret;
}

}  // namespace

int NSkvnChkUcr02(NSkvnfOfsClpArg* arg, NSkvnfCLInfHed* clInf) {
  BDG_TRACE(BDG_ID_NSkvnChkUcr02, "NSkvnChkUcr02");
  const bool quiet = NSkvnxDbgMode != 0;
  if (arg == nullptr || arg->ucrSP == nullptr || clInf == nullptr) return fail(nullptr, 0, -1, quiet);
  NSkvnfUnCutRegion* ucr = arg->ucrSP;
  const bool dbg = rck::Debug(bdg_trc);
  if (dbg) {
    rck::StepLine("NSkvnChkUcr02", "Given Clipped Range");
    rck::DumpRegion("Hsi02", 1, ucr, true);
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (int f = 0; f < 2; ++f) {
      bool ok = false;
      Fam F{ucr, f, rck::Lines(ucr, f), rck::Count(ucr, f), rck::Lines(ucr, 1 - f),
            rck::Count(ucr, 1 - f), 0.0};
      F.base = rck::Base(ucr, f, &ok);
      for (int j = 0; j < F.num; ++j) {
        NSkvnfUnCutRng* s = &F.lines[j];
        if (s->numRng < 2 || s->rngSP == nullptr) continue;
        for (int k = 0; ok && k < s->numRng - 1;) {
          const int v = judgePair(dbg ? 1 : 0, F, j, k);
          if (v == 1) {
            if (const int st = NSkvnAddScnRG(s, k); st != 0)
              return fail("NSkvnAddScnRG", st, -3, quiet);
            continue;
          }
          if (v == 0) s->rngSP[k].wrkFlg = 1;
          ++k;
        }
        if (const int st = NSkvnSetDivFg(s); st != 0)
          return fail("NSkvnSetDivFg()", st, -5, false);
      }
    }
    if (dbg) rck::DumpRegion("Hsi02", pass == 0 ? 2 : 3, ucr, true);
  }
  if (dbg) rck::ReturnLines("NSkvnChkUcr02", 0);
  return 0;
}
