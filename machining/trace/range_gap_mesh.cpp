// Merging of range gaps within one mesh cell: two ranges that a clip CL cut
// apart are joined again when the facing ends lie in one cell of the scan
// grid, close together and without a wall between them; a short range
// squeezed between two of its block on a steep ridge or trough is deleted.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/range_check_internal.h"
#include "machining/trace/trs_index_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

using Rng = NSkvnfScnRng;
using Inf = NSkvnfCLPtInf;

// Debug dump of the region before (0) or after (1) the check.
int kvnCU0Sub08(int when, NSkvnfUnCutRegion* ucr, const char* title) {
  BDG_TRACE(BDG_ID_kvnCU0Sub08, "kvnCU0Sub08");
  rck::DumpRegion(title, when == 0 ? 1 : 2, ucr, bdg_trc.snapping());
  return 0;
}

// Length along row `row` of the line (tool centres) from parameter p1 to p2;
// whole segments stop being added once the length exceeds limit.
int kvnCU0Sub09(int dbg, NSscnfScnLin* lin, int row, const double* parA, double limit,
                double* lenP) {
  BDG_TRACE(BDG_ID_kvnCU0Sub09, "kvnCU0Sub09");
  (void)dbg;
  if (lenP == nullptr) return -1;
  *lenP = 0.0;
  if (lin == nullptr || parA == nullptr) return -2;
  if (row < 0 || row >= lin->numPly) return -3;
  NSscnfScnPlyL* ply = &lin->plyA[row];
  const int n = ply->NPNT;
  const double p1 = parA[0], p2 = parA[1];
  if (p1 < 0.0 || p1 > n - 1) return -4;
  if (p2 < 0.0 || p2 > n - 1) return -5;
  if (p1 > p2) return 0;
  const bool fetched = ply->PNTP == nullptr;
  if (fetched && NSplbIofPlGtA(ply) != 0) return -6;
  const NSplbfPlyLPnt* P = ply->PNTP;
  auto at = [&](double p, double* out) {
    int i = static_cast<int>(std::floor(p));
    if (i >= n - 1) i = n - 2;
    const double t = p - i;
    for (int k = 0; k < 3; ++k) out[k] = P[i].cpntA[k] + t * (P[i + 1].cpntA[k] - P[i].cpntA[k]);
  };
  double len = 0.0;
  if (n >= 2) {
    double prev[3];
    at(p1, prev);
    int i = static_cast<int>(std::floor(p1)) + 1;
    for (; i < p2 && len <= limit; ++i) {
      len += std::sqrt(zqDist2(3, prev, P[i].cpntA));
      std::memcpy(prev, P[i].cpntA, sizeof prev);
    }
    if (len <= limit) {
      double last[3];
      at(p2, last);
      len += std::sqrt(zqDist2(3, prev, last));
    }
  }
  *lenP = len;
  if (rck::PlyIoOn() && ply->PNTP != nullptr) {
    BmFreeArea(ply->PNTP);
    ply->PNTP = nullptr;
  }
  return 0;
}

// The two crossing line numbers that bracket an end's coordinate c.
struct Bracket {
  int no[2];
  bool onLine = false;
};

// Whether ends A and B of a line lie in one mesh cell (*flgP 1); ordered[f]:
// the lines of family f lie in order of position, so that only the
// crossing lines near each end are looked at. 0; -1 no region or scan
// points; -2/-3 the distance to a crossing line's scan points failed for A/B; -4 B's parameter beyond the row; -5/-6 reading or
// freeing the row's points failed; -7 the length along the row failed.
int kvnChkEqvMS(int dbg, int runMode, NSkvnfUnCutRegion* ucr, NSkvnfScnInf inf,
                NSscnfScnLin* lin, Inf A, Inf B, const bool* ordered, int* flgP) {
  BDG_TRACE(BDG_ID_kvnChkEqvMS, "kvnChkEqvMS");
  (void)dbg;
  if (flgP != nullptr) *flgP = 0;
  if (ucr == nullptr || lin == nullptr || flgP == nullptr) return -1;
  const double dist = clp::Dist();
  const double dz = std::fabs(A.pntS[2] - B.pntS[2]);
  const double jdgZWall = 5.0 * dz;
  const bool flat = dz < 0.1 && runMode == 1;
  const bool alongX = inf.scnDir == 1 || inf.scnDir == 2;
  const int cf = alongX ? 1 : 0;  // crossing family
  NSkvnfUnCutRng* cl = rck::Lines(ucr, cf);
  const int num = rck::Count(ucr, cf);
  if (num <= 0) return 0;
  const std::int32_t* noA = cf == 0 ? ucr->xScnNoA : ucr->yScnNoA;
  const int first = noA[0], last = noA[1];
  const double firstPos = cl[0].scnInf.pthPos, lastPos = cl[num - 1].scnInf.pthPos;
  // Cut planes x = const are direction 1 of the scan settings.
  const int planes = NSscnxCtPnSet == nullptr ? 0 : NSscnxCtPnSet->numCtPlA[alongX ? 1 : 0];
  const double pitch = NSkvnxScnPth;

  Bracket br[2] = {{{-1, -1}}, {{-2, -2}}};
  const Inf* ends[2] = {&A, &B};
  for (int e = 0; e < 2; ++e) {
    const Inf& P = *ends[e];
    const double c = P.pntS[alongX ? 0 : 1];
    Bracket& b = br[e];
    if (c < firstPos) {
      if (first >= 1 && c > firstPos - pitch - dist) b.no[0] = first - 1, b.no[1] = first;
      continue;
    }
    if (c > lastPos) {
      if (last < planes - 1 && c < lastPos + pitch + dist) b.no[0] = last, b.no[1] = last + 1;
      continue;
    }
    int o = e == 0 ? 0 : br[0].no[0] - first;
    if (o < 0) o = 0;
    // Only the pairs of crossing lines near c can set the bracket.
    int to = num - 1;
    if (ordered[cf] && dist > 0.0) {
      int lo = 0;
      rck::PairsNear(cl, num, c, dist, &lo, &to);
      if (lo > o) o = lo;
    }
    for (; o < to; ++o) {
      bool computed = false;
      for (int side = 1; side >= 0; --side) {
        if (side == 0 && computed) break;
        const NSkvnfUnCutRng& L = cl[o + side];
        if (!(std::fabs(L.scnInf.pthPos - c) < dist) || flat) continue;
        int lno = 0;
        double par = 0.0, pos[3] = {0.0, 0.0, 0.0}, md = 1.0e9;
        const int st = NSkvnCalScnPt(L.scnLinSP, 3, 0, dist, P.pntS, &lno, &par, pos, &md);
        if (st < 0) return e == 0 ? -2 : -3;
        computed = true;
        if (st == 0 && md < dist) {
          b.no[0] = b.no[1] = first + o + side;
          b.onLine = true;
        }
      }
      if (cl[o].scnInf.pthPos < c && c < cl[o + 1].scnInf.pthPos) {
        b.no[0] = first + o;
        b.no[1] = first + o + 1;
      }
    }
  }
  int flg = br[0].no[0] == br[1].no[0] && br[0].no[1] == br[1].no[1] ? 1 : 0;
  if (runMode == 0) {
    *flgP = flg;
    return 0;
  }
  if ((br[0].onLine && (br[0].no[0] == br[1].no[0] || br[0].no[0] == br[1].no[1])) ||
      (br[1].onLine && (br[1].no[0] == br[0].no[0] || br[1].no[0] == br[0].no[1])))
    flg = 1;
  const bool oneRow = A.scnBlk == B.scnBlk;
  if (oneRow && NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->areTyp == 4) {
    const double limit = 2.0 * (NSkvnxPthPch - clp::Tol());
    const double parA[2] = {std::fmin(A.par, B.par), std::fmax(A.par, B.par)};
    double len = 0.0;
    if (kvnCU0Sub09(dbg, lin, A.scnBlk, parA, limit, &len) != 0) return -7;
    if (len > limit) flg = 0;
  }
  if (flg == 1 && oneRow && A.scnBlk >= 0 && A.scnBlk < lin->numPly) {
    NSscnfScnPlyL* ply = &lin->plyA[A.scnBlk];
    if (ply->NPNT < B.par) return -4;
    if (ply->PNTP == nullptr && ply->NPNT > 0 && NSplbIofPlGtA(ply) != 0) return -5;
    double zMin = 1.0e9, zMax = -1.0e9;
    const int to = static_cast<int>(B.par);
    for (int i = static_cast<int>(A.par); i < to && i < ply->NPNT; ++i) {
      zMin = std::fmin(zMin, ply->PNTP[i].cpntA[2]);
      zMax = std::fmax(zMax, ply->PNTP[i].cpntA[2]);
      if (zMax - zMin > jdgZWall) {
        flg = 0;
        break;
      }
    }
    if (rck::PlyIoOn() && ply->PNTP != nullptr) {
      if (BmFreeArea(ply->PNTP) != 0) return -6;
      ply->PNTP = nullptr;
    }
  }
  *flgP = flg;
  return 0;
}

// Deletes range a (1 .. count - 2) when it is a short range between two of
// its block whose two ends one CL segment cut on a slope steeper than 45
// degrees on both sides. 0; -2 the mesh test failed.
int kvnCU0Sub01(int dbg, NSkvnfUnCutRegion* ucr, NSkvnfUnCutRng* scn, int fam, int a,
                const bool* ordered) {
  BDG_TRACE(BDG_ID_kvnCU0Sub01, "kvnCU0Sub01");
  if (a < 1 || a > scn->numRng - 2) return 0;
  Rng* r = scn->rngSP;
  if (r[a - 1].clpStS.scnBlk != r[a].clpStS.scnBlk || r[a + 1].clpStS.scnBlk != r[a].clpStS.scnBlk)
    return 0;
  const Inf A = r[a].clpStS, B = r[a].clpEdS;
  const double dx = A.pntS[0] - B.pntS[0], dy = A.pntS[1] - B.pntS[1];
  if (dx * dx + dy * dy > NSkvnxScnPth2) return 0;
  int flg = 0;
  if (kvnChkEqvMS(dbg, 0, ucr, scn->scnInf, scn->scnLinSP, A, B, ordered, &flg) != 0) return -2;
  if (flg != 1 || std::floor(A.clippar) != std::floor(B.clippar)) return 0;
  rck::Pts pts;
  if (pts.Get(scn->scnLinSP, rck::Along(fam, A.pntS), rck::Along(fam, B.pntS)) != 0 ||
      pts.line.numPnt < 3)
    return 0;
  const int n = pts.line.numPnt;
  double u1[3], u2[3], l1 = 0.0, l2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    u1[k] = A.pntS[k] - pts.line.pntsSP[1][k];
    u2[k] = B.pntS[k] - pts.line.pntsSP[n - 2][k];
    l1 += u1[k] * u1[k];
    l2 += u2[k] * u2[k];
  }
  if (l1 <= 0.0 || l2 <= 0.0) return 0;
  const double dot = (u1[0] * u2[0] + u1[1] * u2[1] + u1[2] * u2[2]) / std::sqrt(l1 * l2);
  if (dot <= 0.0) return 0;
  if (bdg_trc.snapping() && NSkvnxDbgFlg == 1)
    BdgSnpLinF("kvnCU0Sub01 Delete Rng %d [CL No:%d]", a, NSkvnxCLNo);
  trsix::Edited();
  const int n0 = scn->numRng;
  std::memmove(&r[a], &r[a + 1], static_cast<std::size_t>(n0 - a - 1) * sizeof *r);
  for (int i = a; i < n0 - 1; ++i) --r[i].clpStS.no, --r[i].clpEdS.no;
  scn->numRng = n0 - 1;
  // A failed shrink keeps the larger array.
  if (void* s = BmReallocAry(r, scn->numRng, sizeof *r); s != nullptr)
    scn->rngSP = static_cast<Rng*>(s);
  return 0;
}

// Prints the line of a failed step and gives its status (no callee: the
// input was refused).
int fail(const char* callee, int st, int ret) {
  if (callee == nullptr)
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", "NSkvnChkUcr00", NSkvnxCLNo);
  else
    std::printf("\n[%s ERROR] in %s: %d [ CL No. %d ]\n", "NSkvnChkUcr00", callee, st, NSkvnxCLNo);
  return ret;
}

// Joins the ranges of one line whose gap lies within one mesh cell
// (ordered[f]: the lines of family f lie in order of position). 0 or the
// check's failure status.
int mergeLine(int dbg, NSkvnfUnCutRegion* ucr, NSkvnfUnCutRng* scn, int fam,
              const bool* ordered) {
  const double dist = clp::Dist();
  for (int k = 0; k < scn->numRng - 1;) {
    if (rck::Deleted(scn->rngSP[k]) || rck::Deleted(scn->rngSP[k + 1])) {
      ++k;
      continue;
    }
    const int before = scn->numRng;
    if (const int st = kvnCU0Sub01(dbg, ucr, scn, fam, k + 1, ordered); st != 0)
      return fail("kvnCU0Sub01", st, -5);
    if (scn->numRng != before) continue;  // range k + 1 went: look at its successor
    const Inf A = scn->rngSP[k].clpEdS;
    const Inf B = scn->rngSP[k + 1].clpStS;
    bool join = false;
    if (A.scnBlk == B.scnBlk && rck::ByClip(A) && rck::ByClip(B)) {
      const double dx = A.pntS[0] - B.pntS[0], dy = A.pntS[1] - B.pntS[1];
      const double dz = A.pntS[2] - B.pntS[2];
      if (dx * dx + dy * dy <= NSkvnxScnPth2) {
        int flg = 0;
        if (const int st =
                kvnChkEqvMS(dbg, 1, ucr, scn->scnInf, scn->scnLinSP, A, B, ordered, &flg);
            st != 0)
          return fail("kvnChkEqvMS", st, -2);
        rck::Pts pts;
        if (flg == 1 &&
            pts.Get(scn->scnLinSP, rck::Along(fam, A.pntS), rck::Along(fam, B.pntS)) == 0) {
          const double S = pts.Length();
          const double C = std::sqrt(dx * dx + dy * dy + dz * dz);
          const bool high = std::fabs(dz) > 4.0 * NSkvnxScnPth;
          const bool steepOk = (std::fabs(dx) >= dist || std::fabs(dy) >= dist) &&
                               10.0 * (std::fabs(dx) + std::fabs(dy)) >= std::fabs(dz);
          join = (!high || steepOk) && S <= 2.0 * C;
        }
      }
    }
    if (!join) {
      ++k;
      continue;
    }
    if (const int st = NSkvnAddScnRG(scn, k); st != 0) return fail("NSkvnAddScnRG", st, -3);
  }
  if (const int st = NSkvnSetDivFg(scn); st != 0) return fail("NSkvnSetDivFg()", st, -4);
  return 0;
}

}  // namespace

int NSkvnChkUcr00(NSkvnfOfsClpArg* arg) {
  BDG_TRACE(BDG_ID_NSkvnChkUcr00, "NSkvnChkUcr00");
  if (arg == nullptr || arg->ucrSP == nullptr) return fail(nullptr, 0, -1);
  NSkvnfUnCutRegion* ucr = arg->ucrSP;
  const bool dbg = rck::Debug(bdg_trc);
  if (dbg) {
    rck::StepLine("NSkvnChkUcr00", "Given Clipped Range");
    (void)kvnCU0Sub08(0, ucr, "Hsi00");
  }
  const bool ordered[2] = {rck::Ordered(rck::Lines(ucr, 0), rck::Count(ucr, 0)),
                           rck::Ordered(rck::Lines(ucr, 1), rck::Count(ucr, 1))};
  for (int fam = 0; fam < 2; ++fam) {
    NSkvnfUnCutRng* lines = rck::Lines(ucr, fam);
    for (int j = 0; j < rck::Count(ucr, fam); ++j) {
      if (lines[j].numRng < 2 || lines[j].rngSP == nullptr) continue;
      if (const int st = mergeLine(dbg ? 1 : 0, ucr, &lines[j], fam, ordered); st != 0) return st;
    }
  }
  if (dbg) {
    (void)kvnCU0Sub08(1, ucr, "Hsi00");
    rck::ReturnLines("NSkvnChkUcr00", 0);
  }
  return 0;
}
