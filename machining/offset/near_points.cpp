// Nearest points: the foot of a point on a segment, the nearest points of two
// segments and the nearest point of a point on a point line.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

void copy3(const double* a, double* b) {
  for (int k = 0; k < 3; ++k) b[k] = a[k];
}

// Length of v and its unit vector; lengths below 1e-14 count as 0 with a
// zero unit vector.
double unitOf(const double* a, const double* b, double* u) {
  double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (l < 1e-14) {
    u[0] = u[1] = u[2] = 0.0;
    return 0.0;
  }
  for (int k = 0; k < 3; ++k) u[k] = d[k] / l;
  return l;
}

const double* pointOf(int kind, const double (*p1)[3], const NSplbfPlyLPnt* p3,
                      const double (*p2)[3], int i) {
  if (kind == 1) return p1[i];
  if (kind == 2) return p2[i];
  return p3[i].cpntA;
}

// The foot of a point on a segment (NSkvnNptLinpt without its frame).
int nptBody(const double* linsptA, const double* lineptA, const double* pntptA, double tol,
            double* distance, double* nearptA, double* nearprm) {
  double ud[3], uv[3];
  const double len = unitOf(linsptA, lineptA, ud);
  if (len < tol || tol < 1e-6) return -1;
  const double g = unitOf(linsptA, pntptA, uv);
  double h = std::sqrt(zqDist2(3, pntptA, lineptA));
  if (h < 1e-14) h = 0.0;
  double c = uv[0] * ud[0] + uv[1] * ud[1] + uv[2] * ud[2];
  if (c >= 1.0) c = 1.0;
  if (c <= 0.0) {
    *distance = g;
    copy3(linsptA, nearptA);
    *nearprm = 0.0;
    return 1;
  }
  if (g * c >= len) {
    *distance = h;
    copy3(lineptA, nearptA);
    *nearprm = 1.0;
    return 2;
  }
  const double p = g * c;
  *distance = g * std::sqrt(1.0 - c * c);
  for (int k = 0; k < 3; ++k) nearptA[k] = linsptA[k] + p * ud[k];
  *nearprm = p / len;
  return 0;
}

}  // namespace

int NSkvnNptLinpt(const double* linsptA, const double* lineptA, const double* pntptA, double tol,
                  double* distance, double* nearptA, double* nearprm) {
  BDG_TRACE(BDG_ID_NSkvnNptLinpt, "NSkvnNptLinpt");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLinF("linsptA = %lf %lf %lf", linsptA[0], linsptA[1], linsptA[2]);
    BdgSnpLinF("lineptA = %lf %lf %lf", lineptA[0], lineptA[1], lineptA[2]);
    BdgSnpLinF("tol = %lf", tol);
    BdgSnpLinF("pntptA = %lf %lf %lf", pntptA[0], pntptA[1], pntptA[2]);
  }
  const int st = nptBody(linsptA, lineptA, pntptA, tol, distance, nearptA, nearprm);
  if (snap && st >= 0) {
    BdgSnpLinF("status = %d  distance = %lf", st, *distance);
    BdgSnpLinF("nearptA = %lf %lf %lf  nearprm = %lf", nearptA[0], nearptA[1], nearptA[2],
               *nearprm);
  }
  return st;
}

int NSkvnLLNerPnt(const double* tolA, double endAlw, const double* s1, const double* e1,
                  const double* s2, const double* e2, NSkvnfLLNerInf* inf) {
  const double told = tolA[0];
  if (zqDist2(3, s1, e1) < told * told || zqDist2(3, s2, e2) < told * told) return -2;
  double u1[3], u2[3];
  const double l1 = unitOf(s1, e1, u1);
  const double l2 = unitOf(s2, e2, u2);
  double nst[9];
  const int ks = znln00(3, 3, s1, u1, 3, s2, u2, told, tolA[1], nst);
  if (ks < 0) {
    std::printf("\n### %s ERROR(%d): znln00() status = %d\n", "NSkvnLLNerPnt", -1, ks);
    return -1;
  }
  if (ks > 0) return -2;
  double t1 = nst[3], t2 = nst[7];
  if (t1 < -told || t1 - l1 > told) return -2;
  int out = 0;
  if (t2 < -told) out = 1;
  if (t2 - l2 > told) out = 2;
  if (t2 < -endAlw || t2 - l2 > endAlw) return -2;
  double p1[3], p2[3];
  copy3(nst, p1);
  copy3(nst + 4, p2);
  if (t1 < 0.0) {
    copy3(s1, p1);
    t1 = 0.0;
  } else if (t1 > l1) {
    copy3(e1, p1);
    t1 = l1;
  }
  if (t2 <= told) {
    copy3(s2, p2);
    t2 = 0.0;
  } else if (t2 > l2 - told) {
    copy3(e2, p2);
    t2 = l2;
  }
  copy3(p1, inf->pnt1A);
  inf->par1 = t1 / l1;
  copy3(p2, inf->pnt2A);
  inf->par2 = t2 / l2;
  inf->dist2 = zqDist2(3, p1, p2);
  return out;
}

int NSkvnGetNerPt(const double* StPntA, int kind, const double (*pnts1)[3],
                  const NSplbfPlyLPnt* pnts3, const double (*pnts2)[3], int numpnt,
                  double* NrPntA, int* NearCntP, double* nearPrmP, double stopDist,
                  int* sameFlgP, double* minDistP) {
  BDG_TRACE(BDG_ID_NSkvnGetNerPt, "NSkvnGetNerPt");
  const bool snap = bdg_trc.snapping();
  const char* me = "NSkvnGetNerPt";
  const bool haveArr = (kind == 1 && pnts1 != nullptr) || (kind == 2 && pnts2 != nullptr) ||
                       (kind == 3 && pnts3 != nullptr);
  if (StPntA == nullptr || numpnt <= 0 || !haveArr) {
    if (NSkvnxDbgOff == 0) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  if (snap) {
    BdgSnpLinF("<%s> StPntA = %lf %lf %lf", me, StPntA[0], StPntA[1], StPntA[2]);
    BdgSnpLinF("<%s> stopDist = %lf", me, stopDist);
    BdgSnpLinF("<%s> numpnt = %d", me, numpnt);
  }
  const double tol = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
  const double tol2 = tol * tol;
  *minDistP = DBL_MAX;
  *NearCntP = -1;
  const bool quiet = BdgTraceQuiet(BDG_ID_NSkvnNptLinpt);
  for (int i = 0; i + 1 < numpnt; ++i) {
    const double* s = pointOf(kind, pnts1, pnts3, pnts2, i);
    const double* e = pointOf(kind, pnts1, pnts3, pnts2, i + 1);
    if (zqDist2(3, s, e) < tol2) {
      if (numpnt != 2) continue;
      // The only segment is shorter than the tolerance: the nearer end. Its
      // end is reported as the end of segment 0, the one segment there is.
      const bool atStart = zqDist2(3, StPntA, s) < zqDist2(3, StPntA, e);
      copy3(atStart ? s : e, NrPntA);
      *sameFlgP = atStart ? 1 : 2;
      *NearCntP = 0;
      *nearPrmP = atStart ? 0.0 : 1.0;
      *minDistP = std::sqrt(zqDist2(3, StPntA, NrPntA));
      break;
    }
    double d = 0.0, q[3], prm = 0.0;
    // An untraced segment call skips the frame: this loop runs for every
    // point of long lines.
    const int st = quiet ? nptBody(s, e, StPntA, tol, &d, q, &prm)
                         : NSkvnNptLinpt(s, e, StPntA, tol, &d, q, &prm);
    if (st < 0) {
      if (NSkvnxDbgOff == 0) {
        std::printf("\n[%s ERROR] in NSkvnNptLinpt(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
      }
      return -2;
    }
    if (snap && st > 0) {
      BdgSnpLinF("<%s> NSkvnNptLinpt Status 1 or 2", me);
      BdgSnpLinF("<%s> linSptA = %d %lf,%lf,%lf", me, i, s[0], s[1], s[2]);
      BdgSnpLinF("<%s> linEptA = %d %lf,%lf,%lf", me, i + 1, e[0], e[1], e[2]);
      BdgSnpLinF("<%s> StPntA = %d %lf,%lf,%lf", me, i, StPntA[0], StPntA[1], StPntA[2]);
    }
    if (d < *minDistP) {
      *NearCntP = i;
      *minDistP = d;
      copy3(q, NrPntA);
      *nearPrmP = prm;
      if (snap) BdgSnpLinF("<%s> iR=%d::dist=%f", me, i, d);
      if (stopDist > 0.0 && d - stopDist < tol) break;
    }
  }
  if (*NearCntP < 0) return 0;
  if (kind == 2) {
    *sameFlgP = 0;
  } else {
    const int n = *NearCntP;
    *sameFlgP = 0;
    if (zqDist2(3, pointOf(kind, pnts1, pnts3, pnts2, n), NrPntA) < tol2) *sameFlgP = 1;
    if (n + 1 < numpnt && zqDist2(3, pointOf(kind, pnts1, pnts3, pnts2, n + 1), NrPntA) < tol2) {
      *sameFlgP = 2;
    }
    if (*sameFlgP == 1) *nearPrmP = 0.0;
    if (*sameFlgP == 2) *nearPrmP = 1.0;
  }
  if (snap) {
    BdgSnpLinF("<%s> NearCntP:%d nearPrmP:%lf sameFlgP:%d minDistP:%lf", me, *NearCntP,
               *nearPrmP, *sameFlgP, *minDistP);
    BdgSnpLinF("<%s> NrPntA:%lf,%lf,%lf", me, NrPntA[0], NrPntA[1], NrPntA[2]);
  }
  return 0;
}
