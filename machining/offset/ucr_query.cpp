// Queries of a point against the scan lines of an uncut region: whether it
// lies on a range of one scan line, and the scan lines that enclose it.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"

namespace {

// Position of line idx of direction d (0 x lines, 1 y lines). 0 or -1.
int kvnGRSSub02(const NSkvnfUnCutRegion* ucr, int d, int idx, double* pos) {
  const int n = d == 0 ? ucr->numScnX : ucr->numScnY;
  const NSkvnfUnCutRng* a = d == 0 ? ucr->xScnSP : ucr->yScnSP;
  if (a == nullptr || idx < 0 || idx >= n) return -1;
  *pos = a[idx].scnInf.pthPos;
  return 0;
}

// The index of the line of direction d at or below p. 0 or -1.
int kvnGRSSub00(const NSkvnfUnCutRegion* ucr, int d, double p, double tol, std::int32_t* idx) {
  double pos0 = 0.0;
  if (kvnGRSSub02(ucr, d, 0, &pos0) != 0 || !(NSkvnxScnPth > 0.0)) return -1;
  const double dd = p - pos0;
  const int last = (d == 0 ? ucr->numScnX : ucr->numScnY) - 1;
  double q = dd > 0.0 || -dd < tol ? std::trunc(dd / NSkvnxScnPth) : 0.0;
  if (q < 0.0) q = 0.0;
  if (q > last) q = last;
  *idx = static_cast<std::int32_t>(q);
  return 0;
}

// Widens the pair of direction d by one line on a side whose line the point
// lies on. 0 or -1.
int kvnGRSSub01(const NSkvnfUnCutRegion* ucr, int d, double p, double tol, std::int32_t* pair) {
  const int last = (d == 0 ? ucr->numScnX : ucr->numScnY) - 1;
  double pos = 0.0;
  if (kvnGRSSub02(ucr, d, pair[0], &pos) != 0) return -1;
  if (std::fabs(p - pos) < tol && pair[0] > 0) pair[0] -= 1;
  if (kvnGRSSub02(ucr, d, pair[1], &pos) != 0) return -1;
  if (std::fabs(p - pos) < tol && pair[1] < last) pair[1] += 1;
  return 0;
}

}  // namespace

int NSkvnChkOnUcr(const NSkvnfUnCutRegion* ucr, const double* jdgPntS, double jdgPntPar,
                  int scnDir, int chkPos, int* jdgFlagP, int* onRngP, int* onEndP) {
  BDG_TRACE(BDG_ID_NSkvnChkOnUcr, "NSkvnChkOnUcr");
  const char* me = "NSkvnChkOnUcr";
  if (jdgFlagP != nullptr) *jdgFlagP = 0;
  if (onRngP != nullptr) *onRngP = -1;
  if (onEndP != nullptr) *onEndP = 0;
  if (ucr == nullptr || jdgPntS == nullptr || jdgFlagP == nullptr || onRngP == nullptr ||
      onEndP == nullptr || (scnDir != 0 && scnDir != 1)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  const int n = scnDir == 0 ? ucr->numScnX : ucr->numScnY;
  const NSkvnfUnCutRng* arr = scnDir == 0 ? ucr->xScnSP : ucr->yScnSP;
  if (chkPos < 0 || chkPos >= n || arr == nullptr) {
    if (NSkvnxDbgOff == 0) std::printf("\n[%s ERROR] chkPos is out of range\n", me);
    return BdgFail(-2);
  }
  const bool snap = bdg_trc.snapping() && NSkvnxDbgFlg == 1;
  if (snap) {
    BdgSnpLinF("%s --- Given Judge Condition -------------------", me);
    BdgSnpLinF("%s    jdgPntS   = %lf, %lf, %lf", me, jdgPntS[0], jdgPntS[1], jdgPntS[2]);
    BdgSnpLinF("%s    jdgPntPar = %lf", me, jdgPntPar);
    BdgSnpLinF("%s    scnDir = %d, chkPos = %d", me, scnDir, chkPos);
  }
  const double tol = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
  const int c = scnDir == 0 ? 0 : 1;
  const NSkvnfUnCutRng* scn = &arr[chkPos];
  for (int i = 0; scn->rngSP != nullptr && i < scn->numRng; ++i) {
    const NSkvnfCLPtInf& st = scn->rngSP[i].rngStS;
    const NSkvnfCLPtInf& ed = scn->rngSP[i].rngEdS;
    if (!(st.pntS[c] - tol <= jdgPntS[c] && jdgPntS[c] <= ed.pntS[c] + tol)) continue;
    const double d2A[2] = {zqDist2(3, jdgPntS, st.pntS), zqDist2(3, jdgPntS, ed.pntS)};
    if (snap) {
      BdgSnpLinF("%s < Loop = %d > checked Range = ", me, i);
      BdgSnpLinF("%s dist2A[]  = %lf, %lf", me, d2A[0], d2A[1]);
      BdgSnpLinF("%s parAeaA[] = %lf, %lf", me, st.par, ed.par);
    }
    bool on = false;
    if (d2A[0] < tol * tol || d2A[1] < tol * tol) {
      on = true;
      *onEndP = 1;
    } else {
      if (st.par > ed.par) {
        std::printf("\n[%s ERROR] Given Area's Par NG = %lf, %lf\n", me, st.par, ed.par);
        return BdgFail(-3);
      }
      on = st.par - 1e-4 <= jdgPntPar && jdgPntPar <= ed.par + 1e-4;
    }
    if (on) {
      *jdgFlagP = 1;
      *onRngP = i;
      break;
    }
  }
  if (snap) BdgSnpLinF("\n%s (*jdgFlagP) = %d, (*onRngP) = %d", me, *jdgFlagP, *onRngP);
  return 0;
}

int NSkvnGetRefSA(const NSkvnfUnCutRegion* ucr, const double* jdgPntS, double tol,
                  std::int32_t* scnAreaA) {
  BDG_TRACE(BDG_ID_NSkvnGetRefSA, "NSkvnGetRefSA");
  const char* me = "NSkvnGetRefSA";
  if (ucr == nullptr || jdgPntS == nullptr || scnAreaA == nullptr || tol < 0.0) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  const bool snap = bdg_trc.snapping() && NSkvnxDbgFlg == 1;
  if (snap) BdgSnpLinF("<%s> jdgPntS = %lf, %lf, %lf", me, jdgPntS[0], jdgPntS[1], jdgPntS[2]);
  // x scan lines lie at a y position, y scan lines at an x position.
  const double p[2] = {jdgPntS[1], jdgPntS[0]};
  for (int d = 0; d < 2; ++d) {
    std::int32_t idx = 0;
    const int st = kvnGRSSub00(ucr, d, p[d], tol, &idx);
    if (st != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnGRSSub00", st);
      return BdgFail(-4);
    }
    const std::int32_t last = (d == 0 ? ucr->numScnX : ucr->numScnY) - 1;
    scnAreaA[2 * d] = idx;
    scnAreaA[2 * d + 1] = idx + 1 < last ? idx + 1 : last;
  }
  if (snap) {
    BdgSnpLinF("\n<%s> After %s(): scnAreaA[] = %d - %d / %d - %d", me, "kvnGRSSub00",
               scnAreaA[0], scnAreaA[1], scnAreaA[2], scnAreaA[3]);
  }
  for (int d = 0; d < 2; ++d) {
    const int st = kvnGRSSub01(ucr, d, p[d], tol, scnAreaA + 2 * d);
    if (st != 0) {
      if (NSkvnxDbgOff == 0) std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnGRSSub01", st);
      return BdgFail(-5);
    }
  }
  if (snap) {
    BdgSnpLinF("\n<%s> Final: scnAreaA[] = %d - %d / %d - %d", me, scnAreaA[0], scnAreaA[1],
               scnAreaA[2], scnAreaA[3]);
  }
  return 0;
}
