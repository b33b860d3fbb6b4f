// The clip ranges of one scan block: the stretches of a record's ranges that
// lie in the volume swept along a clip CL (a cylinder about every segment and
// a sphere at each of its ends, of the swept radius of the clip status).
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/trs_common_internal.h"

namespace {

using Pnt = double[3];

// Foot parameter of q on segment s-e, clamped to [0, 1]: 0 inside, 1 clamped
// to 0, 2 clamped to 1; -1 a segment shorter than tol or tol below 1e-6.
int kvnCRCSub01(const double* s, const double* e, const double* q, double tol, double* t) {
  double d[3], w[3];
  for (int k = 0; k < 3; ++k) d[k] = e[k] - s[k], w[k] = q[k] - s[k];
  const double l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (tol < 1.0e-6 || std::sqrt(l2) < tol) return -1;
  const double u = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / l2;
  if (u <= 0.0) return *t = 0.0, 1;
  if (u >= 1.0) return *t = 1.0, 2;
  *t = u;
  return 0;
}

// Coarse test of a segment against the record's scan position: flag 1 when
// an end lies within 1.5 r of it in the check axis or the ends lie on both
// sides; any scan direction but 1 to 4 gives flag 1 and status 1.
int kvnCRCSub03(bool dbg, const NSkvnfUnCutRng* scn, NSkvnfCylFig cyl, int* crsP) {
  BDG_TRACE(BDG_ID_kvnCRCSub03, "kvnCRCSub03");
  if (scn == nullptr) return BdgFail(-1);
  *crsP = 1;
  const int dir = scn->scnInf.scnDir;
  if (dir < 1 || dir > 4) return 1;
  const int ax = dir <= 2 ? 1 : 0;
  const double d0 = cyl.spntS[ax] - scn->scnInf.pthPos;
  const double d1 = cyl.epntS[ax] - scn->scnInf.pthPos;
  const double lim = 1.5 * cyl.rad;
  *crsP = (std::fabs(d0) < lim || std::fabs(d1) < lim || d0 * d1 < 0.0) ? 1 : 0;
  if (dbg) {
    char pre[64];
    trs::DbgPre(pre, "kvnCRCSub03");
    BdgSnpLinF("%s cylFigS.spntS = %lf, %lf, %lf", pre, cyl.spntS[0], cyl.spntS[1], cyl.spntS[2]);
    BdgSnpLinF("%s cylFigS.epntS = %lf, %lf, %lf", pre, cyl.epntS[0], cyl.epntS[1], cyl.epntS[2]);
    BdgSnpLinF("%s scnPos = %lf", pre, scn->scnInf.pthPos);
    BdgSnpLinF("%s chkAxsA[] = %lf, %lf", pre, cyl.spntS[ax], cyl.epntS[ax]);
    BdgSnpLinF("%s deltaA[]  = %lf, %lf", pre, d0, d1);
    BdgSnpLinF("%s ---> (*crsFlagP) = %d", pre, *crsP);
  }
  return 0;
}

// Appends the m ranges found by a shape to the clip ranges, marked with the
// range index, clip field, clip CL number and CL parameter j + t. 0; -1 the
// first allocation; -2 a count without array; -3 growing; 1 or 2 the foot
// parameter of the start or end could not be made.
int kvnCRCSub00(int clNo, int* cnt, NSkvnfScnRng** ary, int rngNo, int seg, int clipVal,
                NSkvnfCylFig cyl, int m, const NSkvnfScnRng* add) {
  BDG_TRACE(BDG_ID_kvnCRCSub00, "kvnCRCSub00");
  if (*cnt > 0 && *ary == nullptr) return BdgFail(-2);
  const std::int64_t total = static_cast<std::int64_t>(*cnt) + m;
  const std::int64_t bytes = total * static_cast<std::int64_t>(sizeof(NSkvnfScnRng));
  auto* a = bytes <= INT32_MAX
                ? static_cast<NSkvnfScnRng*>(BmAllocAry(78155, bytes, 1))
                : nullptr;
  if (a == nullptr) return BdgFail(*cnt == 0 ? -1 : -3);
  for (int i = 0; i < *cnt; ++i) a[i] = (*ary)[i];
  if (*ary != nullptr) BmFreeArea(*ary);
  *ary = a;
  const double dist = clp::Dist();
  for (int i = 0; i < m; ++i) {
    NSkvnfScnRng& r = a[*cnt + i];
    clp::EmptyRange(&r);
    r.type = add[i].type;
    for (int k = 0; k < 6; ++k) r.boxA[k] = add[i].boxA[k];
    r.rngStS = add[i].rngStS;
    r.rngEdS = add[i].rngEdS;
    r.clpStS = add[i].clpStS;
    r.clpEdS = add[i].clpEdS;
    r.clip = clipVal;
    NSkvnfCLPtInf* ends[2] = {&r.clpStS, &r.clpEdS};
    for (int e = 0; e < 2; ++e) {
      double t = 0.0;
      if (kvnCRCSub01(cyl.spntS, cyl.epntS, ends[e]->pntS, dist, &t) < 0) {
        *cnt += i;
        return e + 1;
      }
      ends[e]->no = rngNo;
      ends[e]->clipCLNo = clNo;
      ends[e]->clippar = seg + t;
    }
  }
  *cnt += m;
  return 0;
}

// Swept radius and loop count of the clip status; false for another status.
bool sweepOf(int status, double* r, int* loops) {
  const int idx = status == -10 ? 0 : status == -20 ? 1 : status == -30 ? 2 : status == -40 ? 3 : -1;
  if (idx < 0) return false;
  *r = NSkvnxSwpRadA[idx];
  *loops = status == -30 ? 2 : 1;
  return true;
}

// Block count of the record's scan line (its point lines when it has none).
int blockCount(const NSkvnfUnCutRng* scn) {
  return scn->scnLinSP != nullptr ? scn->scnLinSP->numPly : scn->numLinDat;
}

}  // namespace

int NSkvnClpRngCL(NSplbfEltPPts* elt, NSkvnfUnCutRng* scn, int blk, int* numRngP,
                  NSkvnfScnRng** rngSPP) {
  BDG_TRACE(78155, "NSkvnClpRngCL");
  static const char me[] = "NSkvnClpRngCL";
  if (numRngP != nullptr) *numRngP = 0;
  if (rngSPP != nullptr) *rngSPP = nullptr;
  double rad = 0.0;
  int loops = 0;
  if (elt == nullptr || scn == nullptr || numRngP == nullptr || rngSPP == nullptr ||
      (elt->numPnt > 0 && elt->pntsSP == nullptr) || !sweepOf(NSkvnxClipStatus, &rad, &loops)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  if (scn->numRng <= 0 || scn->rngSP == nullptr) {
    if (blockCount(scn) == 1) {
      std::printf("\n[%s ERROR] Scan Area Error ( <= 0 ) [ CL No. %d ]\n", me, NSkvnxCLNo);
      return BdgFail(-9);
    }
    return 0;
  }
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64];
  trs::DbgPre(pre, me);
  if (dbg) BdgSnpLinF("%s Debug Point Start ----->", pre);
  const double dist = clp::Dist();
  int st = 0;
  for (int i = 0; i < scn->numRng && st == 0; ++i) {
    if (clp::Blk(scn->rngSP[i]) != blk) continue;
    for (int jR = 0; jR < loops && st == 0; ++jR) {
      int mode = 1, clipVal = 1;
      if (NSkvnxClipStatus == -30) {
        if (scn->rngSP[i].type == NSkvncRngDel && jR == 1) continue;
        const int jc = NSkvnJdgClpOP(scn, blk, i, jR, &mode);
        if (jc < 0) {
          std::printf("\n[%s ERROR] on NSkvnJdgClpOP(): %d [ CL No. %d ]\n", me, jc, NSkvnxCLNo);
          st = -4;
          break;
        }
        if (jc == 1) continue;
        clipVal = mode;
      } else {
        mode = scn->rngSP[i].clip != 0 ? 8 : 1;
      }
      if (dbg) BdgSnpLinF("\n%s Cut&Cut-Back Loop: jR = %d", pre, jR);
      const int first = mode == 7 && jR == 0 ? i - 1 : i;
      const int second = mode == 7 ? (jR == 0 ? i : i + 1) : -1;
      int np = 0;
      Pnt* pts = nullptr;
      double par[2] = {0.0, 0.0};
      if (NSkvnGetClpPT(mode, scn, first, second, &np, &pts, par) != 0) {
        if (pts != nullptr) BmFreeArea(pts);
        continue;
      }
      if (dbg) BdgSnpLinF("%s %d Ten Get", pre, np);
      NSkvnfScnRng& ri = scn->rngSP[i];
      for (int k = 0; k < 3; ++k) ri.boxA[k] = 1.0e9, ri.boxA[3 + k] = -1.0e9;
      for (int p = 0; p < np; ++p) {
        for (int k = 0; k < 3; ++k) {
          ri.boxA[k] = std::fmin(ri.boxA[k], pts[p][k]);
          ri.boxA[3 + k] = std::fmax(ri.boxA[3 + k], pts[p][k]);
        }
      }
      for (int k = 0; k < 3; ++k) {
        scn->boxA[k] = std::fmin(scn->boxA[k], ri.boxA[k]);
        scn->boxA[3 + k] = std::fmax(scn->boxA[3 + k], ri.boxA[3 + k]);
      }
      for (int j = 0; j + 1 < elt->numPnt && st == 0; ++j) {
        const double* s = elt->pntsSP[j].cpntA;
        const double* e = elt->pntsSP[j + 1].cpntA;
        bool shortSeg = true;
        for (int k = 0; k < 3; ++k) shortSeg = shortSeg && e[k] - s[k] > -dist && e[k] - s[k] < dist;
        if (shortSeg) continue;
        NSkvnfCylFig cyl{rad, {s[0], s[1], s[2]}, {e[0], e[1], e[2]}};
        int crs = 0;
        if (kvnCRCSub03(dbg, scn, cyl, &crs) < 0) {
          std::printf("\n[%s ERROR] on %s(): %d [ CL No. %d ]\n", me, "kvnCRCSub03", -1, NSkvnxCLNo);
          st = -10;
          break;
        }
        if (crs == 0) continue;
        const NSkvnfSphFig sph[2] = {{rad, {s[0], s[1], s[2]}}, {rad, {e[0], e[1], e[2]}}};
        int type = 0;
        if (const int rc = NSkvnChkCrsCS(scn, cyl, &type); rc != 0) {
          std::printf("\n[%s ERROR] on NSkvnChkCrsCS(): %d [ CL No. %d ]\n", me, rc, NSkvnxCLNo);
          st = -7;
          break;
        }
        if (dbg) {
          BdgSnpLinF("\n%s Loop = %d / %d / %d", pre, i, jR, j);
          BdgSnpLinF("%s crsType = %d", pre, type);
        }
        // Shapes by crossing type: cylinder for 1..4, start sphere for 1
        // and 2, end sphere for 1 and 3.
        const bool use[3] = {type >= 1 && type <= 4, type == 1 || type == 2, type == 1 || type == 3};
        for (int sh = 0; sh < 3 && st == 0; ++sh) {
          if (!use[sh]) continue;
          int m = 0;
          NSkvnfScnRng* found = nullptr;
          const int rc = sh == 0 ? NSkvnClpScnCS(np, pts, par, blk, NSkvncCylKind, &cyl, nullptr, &m, &found)
                                 : NSkvnClpScnCS(np, pts, par, blk, NSkvncSphKind, nullptr,
                                                 &sph[sh - 1], &m, &found);
          if (rc != 0) {
            std::printf("\n[%s ERROR] on NSkvnClpScnCS(): %d [ CL No. %d ]\n", me, rc, NSkvnxCLNo);
            st = -6;
          } else if (m > 0) {
            const int ac = kvnCRCSub00(elt->typnum, numRngP, rngSPP, i, j, clipVal, cyl, m, found);
            if (ac != 0) {
              std::printf("\n[%s ERROR] on %s(): %d [ CL No. %d ]\n", me, "kvnCRCSub00", ac,
                          NSkvnxCLNo);
              st = -8;
            }
          }
          if (found != nullptr) BmFreeArea(found);
        }
      }
      BmFreeArea(pts);
    }
  }
  if (dbg || st != 0) {
    BdgSnpLinF("%s numRngP = %d", pre, *numRngP);
    BdgSnpLinF("%s  Return Status: %d", pre, st);
  }
  return st == 0 ? 0 : BdgFail(st);
}
