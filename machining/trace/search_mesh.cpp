// Search meshes of the scan grid: the grid test of a point, the mesh in
// which the next trace segment must lie, and the candidate range ends on its
// sides, found in tolerance passes and filtered by the guide line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "machining/trace/trs_index_internal.h"

NSkvnfCLPtInf* NSkvnxTrsStPtInf = nullptr;
std::int32_t NSkvnxTrsStExstFlg = 0;

namespace {

using namespace trsg;

constexpr std::int32_t kBndUid = 78034;  // candidate lists of a side
constexpr int kPasses = 4;

// Tolerance of pass p given that of pass p - 1.
double passTol(int p, double prev) {
  switch (p) {
    case 0: return 1.0e-5;
    case 1: return std::min(Dist(), Tol());
    case 2: return Dist();
    default: return 1.5 * prev;
  }
}

// 0 point p lies on the mesh with corners c (x0, y0, x1, y1); 1 outside in
// x, 2 outside in y.
int meshSide(const double* c, const double* p, double tol) {
  auto out = [tol](double v, double lo, double hi) {
    return std::fabs(v - lo) >= tol && std::fabs(v - hi) >= tol && (v < lo || v > hi);
  };
  if (out(p[0], c[0], c[2])) return 1;
  return out(p[1], c[1], c[3]) ? 2 : 0;
}

// meshSide of the end's point, traced.
int kvnChkMesh(int dbg, const double* c, const NSkvnfCLPtInf& end, double tol) {
  BDG_TRACE(BDG_ID_kvnChkMesh, "kvnChkMesh");
  const int r = meshSide(c, end.pntS, tol);
  if (dbg != 0 && bdg_trc.snapping())
    BdgSnpLinF("kvnChkMesh (%lf,%lf) tol=%g -> %d", end.pntS[0], end.pntS[1], tol, r);
  return r;
}

// Appends a copy of end to the list. 0; -1 first allocation; -2 growth.
int kvnStkScnBD(std::int32_t* num, NSkvnfCLPtInf** list, NSkvnfCLPtInf end) {
  BDG_TRACE(BDG_ID_kvnStkScnBD, "kvnStkScnBD");
  constexpr std::int32_t kSz = static_cast<std::int32_t>(sizeof(NSkvnfCLPtInf));
  if (*list == nullptr) {
    *list = static_cast<NSkvnfCLPtInf*>(BmAllocArea(kBndUid, kSz));
    if (*list == nullptr) return -1;
    *num = 0;
  } else {
    if (*num >= INT32_MAX / kSz - 1) return -2;
    void* g = BmReallocAry(*list, *num + 1, kSz);
    if (g == nullptr) return -2;
    *list = static_cast<NSkvnfCLPtInf*>(g);
  }
  (*list)[(*num)++] = end;
  return 0;
}

// Frees the lists of n sides and clears their counts; the first failing
// free's status, else 0.
int freeLists(int n, std::int32_t* num, NSkvnfCLPtInf** list) {
  int st = 0;
  for (int i = 0; i < n; ++i) {
    if (list[i] != nullptr) {
      const int f = BmFreeArea(list[i]);
      if (f != 0 && st == 0) st = f;
    }
    list[i] = nullptr;
    num[i] = 0;
  }
  return st;
}

// Writes side k of a mesh with line no: number, direction byte from the
// region (1 or 3 when it has no lines of that family; kept when the line
// lies outside the region's lines), position.
void setSide(const NSkvnfUnCutRegion* u, NSkvnfScnInf* s, int k, int no, bool keepOutside) {
  const int fam = k < 2 ? 0 : 1;
  s->pthNo = no;
  const Lines l = LinesOf(u, fam);
  if (l.ary == nullptr || l.num <= 0) {
    s->scnDir = static_cast<std::uint8_t>(fam == 0 ? 1 : 3);
  } else if (const NSkvnfUnCutRng* r = LineOf(u, fam, no)) {
    s->scnDir = r->scnInf.scnDir;
  } else if (!keepOutside) {
    s->scnDir = static_cast<std::uint8_t>(fam == 0 ? 1 : 3);
  }
  s->pthPos = Pos(fam, no);
}

// Most ends that one side of a mesh can hold when they are found by place,
// and fewest ranges of a line for which that is quicker than a pass.
constexpr int kNearEnds = 64;
constexpr int kFewRanges = 12;

// The ends of line no of family fam that may lie on the mesh with corners
// c (x0, y0, x1, y1) within tol, found by their place along the line through
// the region's index, as references 2 x range + side in the line's order
// into refA: their number; -1 when they are to be found by a pass over the
// line's ranges (no index, the line not as indexed, the mesh test writing
// trace lines, a corner without a place, or more than kNearEnds ends).
int endsOnSide(const NSkvnfUnCutRegion* ucr, int fam, int no, const double* c, double tol,
               std::int32_t* refA) {
  const NSkvnfTrsIx* ix = trsix::Held(ucr);
  const int li = no - LinesOf(ucr, fam).first;
  if (ix == nullptr || !trsix::LineOk(ix, ucr, fam, li) || !BdgTraceQuiet(BDG_ID_kvnChkMesh))
    return -1;
  // An end on the mesh lies between the corners along the line or within
  // tol of one; the window is widened by tol again against rounding.
  const double a = c[fam == 0 ? 0 : 1], b = c[fam == 0 ? 2 : 3];
  if (!std::isfinite(a) || !std::isfinite(b) || !(tol >= 0.0) || !std::isfinite(tol)) return -1;
  const trsix::Ends es =
      trsix::EndsIn(ix, ucr, fam, li, std::min(a, b) - 2.0 * tol, std::max(a, b) + 2.0 * tol);
  if (es.num > kNearEnds) return -1;
  std::copy(es.ref, es.ref + es.num, refA);
  std::sort(refA, refA + es.num);
  return es.num;
}

// An error line of the functions that print only while DBGMODE is ON.
bool quiet() { return NSkvnxDbgMode != 0; }

}  // namespace

int NSkvnJdgKosPT(NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* pnt, int mode, NSkvnfScnInf* brkA,
                  int* kosP, int* scnNoP) {
  BDG_TRACE(BDG_ID_NSkvnJdgKosPT, "NSkvnJdgKosPT");
  static const char me[] = "NSkvnJdgKosPT";
  if (scnNoP != nullptr) *scnNoP = -1;
  if (ucr == nullptr || pnt == nullptr || brkA == nullptr || kosP == nullptr || scnNoP == nullptr) {
    if (!quiet()) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  const int fam = Fam(pnt->scnInfS.scnDir);
  if (fam < 0) {
    if (!quiet()) {
      std::printf("\n[%s ERROR] jdgPntSP not on x/y-Scan Line [ CL No. %d ]\n", me, NSkvnxCLNo);
    }
    return -2;
  }
  const int cross = 1 - fam;  // family of the bracketing (crossing) lines
  const double v = pnt->clptS.pntS[fam == 0 ? 0 : 1];
  if (mode == 1) {
    const double pit = NSkvnxScnPth;
    const double d = std::fabs(NSkvnxScnBasS[fam == 0 ? 0 : 1] - v);
    int n = static_cast<int>(d / pit);
    const int first = LinesOf(ucr, cross).first;
    if (n < first) n = first;
    // A point right below the next line (within DISTANCE, and never more
    // than a quarter pitch) lies on it.
    if (std::fabs(std::fmod(d, pit) - pit) < std::min(Dist(), 0.25 * pit)) ++n;
    // The bracketing lines belong to the crossing family and carry its byte.
    for (int k = 0; k < 2; ++k) {
      brkA[k] = NSkvnfScnInf{n + k, static_cast<std::uint8_t>(cross == 0 ? 1 : 3), 0,
                             Pos(cross, n + k)};
    }
  }
  *kosP = 0;
  const double ktol = trs::GridTol();
  int on = -1;
  if (std::fabs(brkA[0].pthPos - v) < ktol) {
    on = brkA[0].pthNo;
  } else if (std::fabs(brkA[1].pthPos - v) < ktol) {
    on = brkA[1].pthNo;
  } else {
    return 0;
  }
  *kosP = 1;
  *scnNoP = on;
  const int unusable = fam == 0 ? 2 : 3;
  const NSkvnfUnCutRng* line = LineOf(ucr, cross, on);
  if (line == nullptr || line->rngSP == nullptr) {
    *kosP = unusable;
    return 0;
  }
  int valid = 0;
  for (int i = 0; i < line->numRng; ++i) valid += Deleted(line->rngSP[i]) ? 0 : 1;
  if (valid == 0) {
    if (line->scnLinSP == nullptr) {
      *kosP = unusable;
      return 0;
    }
    int lno = 0;
    double par = 0.0, pos[3] = {}, dist = 0.0;
    const int cs = NSkvnCalScnPt(line->scnLinSP, 3, 0, ktol, pnt->clptS.pntS, &lno, &par, pos, &dist);
    if (cs != 0) {
      if (!quiet()) std::printf("\n[%s ERROR] in NSkvnCalScnpt(): %d [ CL No. %d ]\n", me, cs, NSkvnxCLNo);
      return -4;
    }
    *kosP = dist >= ktol ? unusable : 1;
    return 0;
  }
  *kosP = unusable;
  const double* p = pnt->clptS.pntS;
  for (int i = 0; i < line->numRng; ++i) {
    const NSkvnfScnRng& r = line->rngSP[i];
    if (Deleted(r)) continue;
    for (const NSkvnfCLPtInf* e : {&r.clpStS, &r.clpEdS}) {
      if (std::fabs(e->pntS[0] - p[0]) < ktol && std::fabs(e->pntS[1] - p[1]) < ktol &&
          std::fabs(e->pntS[2] - p[2]) < 2.0 * ktol) {
        *kosP = 1;
        return 0;
      }
    }
  }
  return 0;
}

int NSkvnGetSrhMS(NSkvnfCLPoint* lastP, NSkvnfCLPoint* preP, NSkvnfUnCutRegion* ucr, char ngFlg,
                  NSkvnfSrhMesh* mesh, NSkvnfSrhMesh* srhMesh) {
  BDG_TRACE(BDG_ID_NSkvnGetSrhMS, "NSkvnGetSrhMS");
  static const char me[] = "NSkvnGetSrhMS";
  if (lastP == nullptr || ucr == nullptr || mesh == nullptr || srhMesh == nullptr) {
    if (!quiet()) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  const int fam = Fam(lastP->scnInfS.scnDir);
  if (fam < 0) {
    if (!quiet()) {
      std::printf("\n[%s ERROR] trsLastptSP not on x/y-Scan Line [ CL No. %d ]\n", me, NSkvnxCLNo);
    }
    return -2;
  }
  NSkvnfScnInf brk[2];
  int kos = 0, scnNo = -1;
  const int js = NSkvnJdgKosPT(ucr, lastP, 1, brk, &kos, &scnNo);
  if (js != 0) {
    if (!quiet()) std::printf("\n[%s ERROR] in NSkvnJdgKosPT: %d [ CL No. %d ]\n", me, js, NSkvnxCLNo);
    return -4;
  }
  // Numbers of the two meshes beside line b: [mesh][0..3] as in a mesh.
  const int own = fam == 0 ? 0 : 2, crs = fam == 0 ? 2 : 0;
  const int b = lastP->scnInfS.pthNo;
  int no[2][4];
  int t0 = 0;
  if (kos != 0) {
    t0 = mesh->scnInfA[crs].pthNo;
  } else {
    t0 = static_cast<int>(std::fabs(NSkvnxScnBasS[fam == 0 ? 0 : 1] - lastP->clptS.pntS[fam == 0 ? 0 : 1]) /
                          NSkvnxScnPth);
  }
  const int t1 = kos != 0 ? mesh->scnInfA[crs + 1].pthNo : t0 + 1;
  for (int m = 0; m < 2; ++m) {
    no[m][own] = b - 1 + m;
    no[m][own + 1] = b + m;
    no[m][crs] = t0;
    no[m][crs + 1] = t1;
    for (int k = 0; k < 4; k += 2) {
      const int cnt = PlnCnt(k == 0 ? 0 : 1);
      if (no[m][k] < 0) no[m][k] = 0;
      if (no[m][k + 1] > cnt) no[m][k + 1] = cnt;
      if (no[m][k + 1] < 0) no[m][k + 1] = no[m][k];
    }
  }
  auto same = [&](int m, int from, int to) {
    for (int k = from; k < to; ++k) {
      if (mesh->scnInfA[k].pthNo != no[m][k]) return false;
    }
    return true;
  };
  int pick = -1;
  if (lastP->no == 1 && preP == nullptr) {
    pick = 1;
  } else if (same(0, 0, 4)) {
    pick = 1;
  } else if (same(1, 0, 4)) {
    pick = 0;
  } else if (same(0, own, own + 2)) {
    pick = 1;
  } else if (same(1, own, own + 2)) {
    pick = 0;
  } else {
    if (!quiet()) std::printf("\n[%s ERROR] Get Neighbouring Mesh [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -3;
  }
  if (ngFlg == 1 && lastP->no == 1) pick = 1 - pick;
  for (int k = 0; k < 4; ++k) setSide(ucr, &srhMesh->scnInfA[k], k, no[pick][k], true);
  if (trs::DbgOn(bdg_trc)) {
    char pre[64];
    BdgSnpLinF("%s Neighbouring Mesh No = %d,%d / %d,%d (kos=%d, ng=%d)", trs::DbgPre(pre, me),
               no[pick][0], no[pick][1], no[pick][2], no[pick][3], kos, ngFlg);
  }
  return 0;
}

int NSkvnSrhKosMS(NSkvnfCLPoint* lastP, NSkvnfCLPoint* preP, NSkvnfUnCutRegion* ucr,
                  NSkvnfSrhMesh* mesh, const int* kosNoA, NSkvnfSrhMesh* srhMeshA) {
  BDG_TRACE(BDG_ID_NSkvnSrhKosMS, "NSkvnSrhKosMS");
  (void)preP;
  (void)mesh;
  if (lastP == nullptr || ucr == nullptr || kosNoA == nullptr || srhMeshA == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", "NSkvnSrhKosMS", NSkvnxCLNo);
    return -1;
  }
  const int X = kosNoA[0], Y = kosNoA[1];
  // Lower x, lower y of the four meshes in order.
  const int lo[4][2] = {{X - 1, Y - 1}, {X - 1, Y}, {X, Y}, {X, Y - 1}};
  for (int m = 0; m < 4; ++m) {
    for (int f = 0; f < 2; ++f) {
      const int last = PlnCnt(f) - 1;
      int a = lo[m][f], b = lo[m][f] + 1;
      if (a < 0) a = 0;
      if (b > last) b = last;
      setSide(ucr, &srhMeshA[m].scnInfA[2 * f], 2 * f, a, false);
      setSide(ucr, &srhMeshA[m].scnInfA[2 * f + 1], 2 * f + 1, b, false);
      srhMeshA[m].scnInfA[2 * f].mltFlg = srhMeshA[m].scnInfA[2 * f + 1].mltFlg = 0;
    }
  }
  return 0;
}

int NSkvnChkGidDv(NSkvnfOffAreaDat* oad, NSkvnfSrhMesh* mesh, std::int32_t* numBndA,
                  NSkvnfCLPtInf** scnBndSPA, NSkvnfCLPoint* lastP) {
  BDG_TRACE(BDG_ID_NSkvnChkGidDv, "NSkvnChkGidDv");
  static const char me[] = "NSkvnChkGidDv";
  auto fail = [](int st, int sub) {
    std::printf("%s ERROR(%d)(%d)\n", me, sub, st);
    return st;
  };
  if (oad == nullptr || mesh == nullptr || numBndA == nullptr || scnBndSPA == nullptr ||
      lastP == nullptr || oad->arType != kGuide || oad->gudCrsSP == nullptr ||
      oad->gudCrsSP->gudpassPP == nullptr) {
    return fail(-1, 0);
  }
  const NSkvnfGudCrs* gud = oad->gudCrsSP;
  const int xr = mesh->scnInfA[0].pthNo, yc = mesh->scnInfA[2].pthNo;
  if (xr < 0 || xr >= gud->row) return fail(-2, 0);
  if (yc < 0 || yc >= gud->column) return fail(-3, 0);
  if (gud->gudpassPP[xr] == nullptr || gud->gudpassPP[xr][yc] == 0) return 0;
  if (numBndA[0] + numBndA[1] + numBndA[2] + numBndA[3] == 0) return 0;
  for (int s = 0; s < 4; ++s) {
    for (int i = 0; i < numBndA[s]; ++i) {
      if (scnBndSPA[s][i].useFlg != 1) return fail(-4, 0);
    }
  }
  int usable = 0;
  const double* lp = lastP->clptS.pntS;
  for (int s = 0; s < 4; ++s) {
    for (int i = 0; i < numBndA[s]; ++i) {
      NSkvnfCLPtInf& c = scnBndSPA[s][i];
      if (Dxy2(lp, c.pntS) < Dist2()) {
        ++usable;
        continue;
      }
      const double seg[2][3] = {{lp[0], lp[1], lp[2]}, {c.pntS[0], c.pntS[1], c.pntS[2]}};
      int ncrs = 0;
      NSkvnfCrsPnt* crs = nullptr;
      const int cs = NSkvnPlyCrsPT(2, seg, gud->numGudPnt, gud->gudPntSP, 2, 0.01, 0.01, &ncrs, &crs);
      if (crs != nullptr) BmFreeArea(crs);
      if (cs != 0) return fail(-5, cs);
      if (ncrs > 0) {
        c.useFlg = 0;
      } else {
        ++usable;
      }
    }
  }
  if (trs::DbgOn(bdg_trc)) {
    char pre[64];
    BdgSnpLinF("%s ガイド線チェック: 有効候補 %d", trs::DbgPre(pre, me), usable);
  }
  return usable == 0 ? 1 : 0;
}

int NSkvnSrhMsedg(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfCLPoint* lastP,
                  NSkvnfSrhMesh* mesh, double tol, int lastPass, std::int32_t* numBndA,
                  NSkvnfCLPtInf** scnBndSPA) {
  BDG_TRACE(BDG_ID_NSkvnSrhMsedg, "NSkvnSrhMsedg");
  static const char me[] = "NSkvnSrhMsedg";
  const bool guide = AreTyp() == kGuide;
  if (ucr == nullptr || lastP == nullptr || mesh == nullptr || numBndA == nullptr ||
      scnBndSPA == nullptr || (guide && (oad == nullptr || (lastPass != 0 && lastPass != 1)))) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  auto callee = [](int st, const char* who, int sub) {
    std::printf("\n[%s ERROR] %s(): %d [ CL No. %d ]\n", me, who, sub, NSkvnxCLNo);
    return st;
  };
  NSkvnfScnInf* sd = mesh->scnInfA;
  for (int k = 0; k < 4; ++k) sd[k].mltFlg = 0;
  const double corner[4] = {sd[2].pthPos, sd[0].pthPos, sd[3].pthPos, sd[1].pthPos};
  const int dbg = trs::DbgOn(bdg_trc) ? 1 : 0;
  for (int k = 0; k < 4; ++k) {
    numBndA[k] = 0;
    scnBndSPA[k] = nullptr;
    const int fam = k < 2 ? 0 : 1;
    const NSkvnfUnCutRng* line = LineOf(ucr, fam, sd[k].pthNo);
    const int lastNo = fam == 0 ? ucr->xScnNoA[1] : ucr->yScnNoA[1];
    if (line == nullptr || sd[k].pthNo > lastNo || !HasRanges(line)) continue;
    const bool ownLine = sd[k].pthNo == lastP->scnInfS.pthNo && sd[k].scnDir == lastP->scnInfS.scnDir;
    // One end of range i: on the mesh, the start point, a side flag or a
    // candidate.
    // The check of an end goes untraced where its trace writes nothing.
    const bool quiet = BdgTraceQuiet(BDG_ID_kvnChkMesh);
    auto take = [&](const NSkvnfCLPtInf* e) {
      const int on = quiet ? meshSide(corner, e->pntS, tol) : kvnChkMesh(dbg, corner, *e, tol);
      if (on < 0) return callee(-2, "kvnChkMesh", on);
      if (on != 0) return 0;
      const bool isLast = ownLine && e->no == lastP->clptS.no && e->type == lastP->clptS.type;
      if (NSkvnxTrsStPtInf != nullptr && e->trcIdx == NSkvnxTrsStPtInf->trcIdx && e->trcFlg == 1) {
        NSkvnxTrsStExstFlg = 1;
        if (!isLast) sd[k].mltFlg = 1;
      } else if (!Cand(*e)) {
        if (!isLast) sd[k].mltFlg = 1;
      } else {
        const int st = kvnStkScnBD(&numBndA[k], &scnBndSPA[k], *e);
        if (st != 0) return callee(-3, "kvnStkScnBD", st);
      }
      return 0;
    };
    std::int32_t refA[kNearEnds];
    const int near =
        line->numRng < kFewRanges ? -1 : endsOnSide(ucr, fam, sd[k].pthNo, corner, tol, refA);
    for (int j = 0; near >= 0 && j < near; ++j) {
      const NSkvnfScnRng& r = line->rngSP[refA[j] >> 1];
      const int st = take((refA[j] & 1) == 0 ? &r.clpStS : &r.clpEdS);
      if (st != 0) return st;
    }
    for (int i = 0; near < 0 && i < line->numRng; ++i) {
      const NSkvnfScnRng& r = line->rngSP[i];
      if (Deleted(r)) continue;
      for (const NSkvnfCLPtInf* e : {&r.clpStS, &r.clpEdS}) {
        const int st = take(e);
        if (st != 0) return st;
      }
    }
  }
  if (oad != nullptr && oad->arType == kGuide) {
    const int g = NSkvnChkGidDv(oad, mesh, numBndA, scnBndSPA, lastP);
    if (g < 0) return callee(-4, "NSkvnChkGidDv", g);
    if (g == 1) {
      if (lastPass == 1) {
        for (int k = 0; k < 4; ++k) {
          for (int i = 0; i < numBndA[k]; ++i) scnBndSPA[k][i].useFlg = 1;
        }
      } else {
        freeLists(4, numBndA, scnBndSPA);
      }
    }
  }
  if (dbg != 0) {
    char pre[64];
    BdgSnpLinF("%s tol=%g counts %d %d %d %d", trs::DbgPre(pre, me), tol, numBndA[0], numBndA[1],
               numBndA[2], numBndA[3]);
  }
  return numBndA[0] + numBndA[1] + numBndA[2] + numBndA[3] == 0 ? 1 : 0;
}

int NSkvnGetScnBD(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfCLPoint* lastP,
                  NSkvnfSrhMesh* srhMeshA, std::int32_t* numBndA, NSkvnfCLPtInf** scnBndSPA) {
  BDG_TRACE(BDG_ID_NSkvnGetScnBD, "NSkvnGetScnBD");
  static const char me[] = "NSkvnGetScnBD";
  if (ucr == nullptr || lastP == nullptr || srhMeshA == nullptr || numBndA == nullptr ||
      scnBndSPA == nullptr || (AreTyp() == kGuide && oad == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  double tol = 0.0;
  for (int p = 0; p < kPasses; ++p) {
    tol = passTol(p, tol);
    int total = 0;
    for (int m = 0; m < 4; ++m) {
      const int st = NSkvnSrhMsedg(ucr, oad, lastP, &srhMeshA[m], tol, p == kPasses - 1 ? 1 : 0,
                                   numBndA + 4 * m, scnBndSPA + 4 * m);
      if (st < 0) {
        std::printf("\n[%s ERROR] in NSkvnSrhMsedg(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
        return -2;
      }
      for (int k = 0; k < 4; ++k) total += numBndA[4 * m + k];
    }
    if (total != 0) return 0;
  }
  return 1;
}

namespace {

// The tolerance passes over one mesh (its four entries of the arrays).
int meshPasses(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfCLPoint* lastP,
               NSkvnfSrhMesh* m, std::int32_t* num, NSkvnfCLPtInf** list) {
  double tol = 0.0;
  for (int p = 0; p < kPasses; ++p) {
    tol = passTol(p, tol);
    const int st = NSkvnSrhMsedg(ucr, oad, lastP, m, tol, p == kPasses - 1 ? 1 : 0, num, list);
    if (st <= 0) return st;
  }
  return 1;
}

}  // namespace

int NSkvnGetTrsDv(int mode, NSkvnfCLPoint* lastP, NSkvnfCLPoint* preP, NSkvnfUnCutRegion* ucr,
                  NSkvnfOffAreaDat* oad, NSkvnfSrhMesh* mesh, NSkvnfSrhMesh* srhMeshA,
                  std::int32_t* numBndA, NSkvnfCLPtInf** scnBndSPA) {
  BDG_TRACE(BDG_ID_NSkvnGetTrsDv, "NSkvnGetTrsDv");
  static const char me[] = "NSkvnGetTrsDv";
  if (numBndA != nullptr && scnBndSPA != nullptr) {
    for (int i = 0; i < 16; ++i) {
      numBndA[i] = 0;
      scnBndSPA[i] = nullptr;
    }
  }
  if (lastP == nullptr || ucr == nullptr || mesh == nullptr || srhMeshA == nullptr ||
      numBndA == nullptr || scnBndSPA == nullptr || (AreTyp() == kGuide && oad == nullptr)) {
    if (!quiet()) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  const int kos = lastP->clptS.koshi;
  auto meshFail = [&](int st) {
    if (!quiet()) {
      std::printf("\n[%s ERROR] in Get Search Mesh: %d [ koshiFlg = %d / CL No. %d ]\n", me, st,
                  kos, NSkvnxCLNo);
    }
    return -2;
  };
  auto srhFail = [&](int st) {
    if (!quiet()) {
      std::printf("\n[%s ERROR] in Get Scan Clip Point: %d [ koshiFlg = %d / CL No. %d ]\n", me,
                  st, kos, NSkvnxCLNo);
    }
    return -3;
  };
  for (int m = 0; m < 4; ++m) {
    for (int k = 0; k < 4; ++k) EmptyInf(&srhMeshA[m].scnInfA[k]);
  }
  if (kos != 0) {
    const bool onX = Fam(lastP->scnInfS.scnDir) == 0;
    const int noA[2] = {onX ? lastP->scnInfS.pthNo : lastP->scnInf2S.pthNo,
                        onX ? lastP->scnInf2S.pthNo : lastP->scnInfS.pthNo};
    const int st = NSkvnSrhKosMS(lastP, preP, ucr, mesh, noA, srhMeshA);
    if (st != 0) return meshFail(st);
    NSkvnxTrsStExstFlg = 0;
    const int r = NSkvnGetScnBD(ucr, oad, lastP, srhMeshA, numBndA, scnBndSPA);
    return r < 0 ? srhFail(r) : r;
  }
  int st = NSkvnGetSrhMS(lastP, preP, ucr, 0, mesh, &srhMeshA[0]);
  if (st != 0) return meshFail(st);
  NSkvnxTrsStExstFlg = 0;
  int r = meshPasses(ucr, oad, lastP, &srhMeshA[0], numBndA, scnBndSPA);
  if (r < 0) return srhFail(r);
  if (r == 0 && mode == 1) return 0;
  const int f = freeLists(4, numBndA, scnBndSPA);
  if (f != 0) {
    if (!quiet()) std::printf("\n[%s ERROR] in BmFreeArea(): %d [ CL No. %d ]\n", me, f, NSkvnxCLNo);
    return -4;
  }
  *mesh = srhMeshA[0];
  st = NSkvnGetSrhMS(lastP, preP, ucr, 1, mesh, &srhMeshA[0]);
  if (st != 0) return meshFail(st);
  NSkvnxTrsStExstFlg = 0;
  r = meshPasses(ucr, oad, lastP, &srhMeshA[0], numBndA, scnBndSPA);
  return r < 0 ? srhFail(r) : r;
}
