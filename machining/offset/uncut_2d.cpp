// 2D uncut ranges: the uncut region of a 2D area, each scan line holding the
// stretches between consecutive transit points that lie inside the area's
// outline and outside its holes, touching stretches merged and stretches
// over several polylines of the scan line split at the polylines' ends.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/off2d_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "scan/inout_index.h"
#include "scan/nsscn.h"

namespace {

constexpr const char* kName = "NSkvnMakUcr2D";

// A closed point line in XY (z 0).
struct PntLst {
  int numpnt = 0;
  double (*pnts)[3] = nullptr;
};

// The outline and the holes of the area.
struct Loops {
  PntLst out;
  int numHol = 0;
  PntLst* hol = nullptr;
  // Their edges bucketed once for the in/out judgements of every range:
  // a judgement looks only at the edges near its point.
  // The holes' indexes live in one memory-manager area (numIdx of them
  // made so far).
  NSscnfJdgIdx outIdx;
  NSscnfJdgIdx* holIdx = nullptr;
  int numIdx = 0;
};

void freeLoops(Loops* l) {
  for (int i = 0; i < l->numIdx; ++i) l->holIdx[i].~NSscnfJdgIdx();
  off2d::FreeIf(l->holIdx);
  off2d::FreeIf(l->out.pnts);
  for (int i = 0; i < l->numHol; ++i) off2d::FreeIf(l->hol[i].pnts);
  off2d::FreeIf(l->hol);
  *l = Loops{};
}

double tolerance() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  return c != nullptr ? c->tol : 0.0;
}

const NSscnfTrsPntHed* line(const NSkvnfPrjLin* prj, int g, int l) {
  if (prj->linNumA[g] <= l || prj->trsHedSPA[g] == nullptr) return nullptr;
  return &prj->trsHedSPA[g][l];
}

// Copies the positions of the header's transit points into lst from *pos on,
// forwards (dir 0) or backwards (1). 0; -1 bad argument; -2 / -3 the list
// is full (forwards / backwards).
int kvnMU2Sub04(PntLst* lst, int* pos, const NSscnfTrsPntHed* hed, int dir) {
  BDG_TRACE(BDG_ID_kvnMU2Sub04, "kvnMU2Sub04");
  if (lst == nullptr || pos == nullptr || hed == nullptr || *pos < 0 || *pos > lst->numpnt)
    return -1;
  const bool snap = bdg_trc.snapping();
  if (snap)
    BdgSnpLinF("<%s>点の格納位置(入力)setPos = %d, 入力点数numPnt = %d, 登録方向setType = %d",
               "kvnMU2Sub04", *pos, hed->trsPos, dir);
  for (int k = 0; k < hed->trsPos; ++k) {
    if (*pos >= lst->numpnt) return dir == 0 ? -2 : -3;
    const NSscnfTrsPnt& t = hed->trsPntSP[dir == 0 ? k : hed->trsPos - 1 - k];
    std::memcpy(lst->pnts[(*pos)++], t.pntA, sizeof t.pntA);
  }
  if (snap) BdgSnpLinF("<%s>点の格納位置(出力)setPos = %d", "kvnMU2Sub04", *pos);
  return 0;
}

// A point list of n points. -3 on no memory.
int allocLst(PntLst* lst, int n) {
  lst->pnts = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_kvnMU2Sub03, n > 0 ? n : 1, 24));
  if (lst->pnts == nullptr) return -3;
  lst->numpnt = n;
  return 0;
}

// One line into its own list. 0, -3 or -4.
int lineLst(PntLst* lst, const NSscnfTrsPntHed* hed) {
  if (allocLst(lst, hed->trsPos) != 0) return -3;
  int pos = 0;
  return kvnMU2Sub04(lst, &pos, hed, 0) == 0 ? 0 : -4;
}

// z to 0, repeated points (within 1e-14 in XY) and a last point equal to
// the first removed.
void cleanLst(PntLst* l) {
  int n = l->numpnt;
  for (int i = 0; i < n; ++i) l->pnts[i][2] = 0.0;
  auto same = [](const double* a, const double* b) {
    return std::fabs(a[0] - b[0]) <= 1e-14 && std::fabs(a[1] - b[1]) <= 1e-14;
  };
  // One pass: a point is kept unless it repeats the last point kept.
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (kept > 0 && same(l->pnts[kept - 1], l->pnts[i])) continue;
    if (kept != i) std::memcpy(l->pnts[kept], l->pnts[i], 24);
    ++kept;
  }
  n = kept;
  if (n > 1 && same(l->pnts[0], l->pnts[n - 1])) --n;
  l->numpnt = n;
}

void xExtent(const NSscnfTrsPntHed* h, double* mn, double* mx) {
  *mn = 1.0e9;
  *mx = -1.0e9;
  for (int k = 0; k < h->trsPos; ++k) {
    *mn = std::fmin(*mn, h->trsPntSP[k].pntA[0]);
    *mx = std::fmax(*mx, h->trsPntSP[k].pntA[0]);
  }
}

// The RECT outline: the base line, then the other lines joined end to end,
// each the unused one whose first or last point is nearest to the last
// point written. 0 or a status of kvnMU2Sub03.
int rectOutline(const NSkvnfPrjLin* prj, PntLst* out) {
  auto twoSame = [](const NSscnfTrsPntHed* h) {
    if (h->trsPos != 2) return false;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(h->trsPntSP[0].pntA[k] - h->trsPntSP[1].pntA[k]) > 1e-14) return false;
    return true;
  };
  const NSscnfTrsPntHed* lin[4];
  for (int g = 0; g < 4; ++g) lin[g] = line(prj, g, 0);
  const int numJoin = twoSame(lin[2]) && twoSame(lin[3]) ? 2 : 4;
  int total = 0;
  for (int g = 0; g < numJoin; ++g) total += lin[g]->trsPos;
  if (total == 0) return -6;
  if (allocLst(out, total) != 0) return -3;
  int pos = 0;
  if (kvnMU2Sub04(out, &pos, lin[0], 0) != 0) return -4;
  bool used[4] = {true, false, false, false};
  for (int step = 1; step < numJoin; ++step) {
    if (pos == 0) return -7;
    const double* last = out->pnts[pos - 1];
    int best = -1, bestDir = -1;
    double bestD = 1.0e300;
    for (int g = 1; g < numJoin; ++g) {
      if (used[g] || lin[g]->trsPos == 0) continue;
      for (int e = 0; e < 2; ++e) {
        const double* p = lin[g]->trsPntSP[e == 0 ? 0 : lin[g]->trsPos - 1].pntA;
        const double d = std::hypot(p[0] - last[0], p[1] - last[1]);
        if (d < bestD) {
          bestD = d;
          best = g;
          bestDir = e;
        }
      }
    }
    if (best < 0) return -7;
    if (bestDir != 0 && bestDir != 1) return -8;
    used[best] = true;
    if (kvnMU2Sub04(out, &pos, lin[best], bestDir) != 0) return -4;
  }
  if (BdgCallerSnaps())
    BdgSnpLinF("<%s>outLinSP->numpnt = %d setPos = %d", "kvnMU2Sub03", out->numpnt, pos);
  return 0;
}

// The outline and the holes of the area from its projected lines. 0; -2
// CLOSE without base line; -12 GUIDE without assist line; -9 RING without
// both groups, -10 an unsupported count of RING loops; -5 RECT without its
// four lines, -6 no point, -7 / -8 the lines do not join; -13 another type;
// -3 memory; -4 a copy failed.
int kvnMU2Sub03(const NSkvnfPrjLin* prj, Loops* lp) {
  BDG_TRACE(BDG_ID_kvnMU2Sub03, "kvnMU2Sub03");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLinF("<%s>prjLinSP->arType = %d, CLOSE(%d), RECT(%d), RING(%d), GUIDE(%d)",
               "kvnMU2Sub03", prj->arType, 3, 1, 2, 4);
    BdgSnpLinF("<%s>prjLinSP->linNumA[0-3] = 基:%d, 補:%d, 領1:%d, 領2:%d", "kvnMU2Sub03",
               prj->linNumA[0], prj->linNumA[1], prj->linNumA[2], prj->linNumA[3]);
  }
  int st = 0;
  switch (prj->arType) {
    case 3:
      if (line(prj, 0, 0) == nullptr) return -2;
      st = lineLst(&lp->out, line(prj, 0, 0));
      break;
    case 4:
      if (line(prj, 1, 0) == nullptr) return -12;
      st = lineLst(&lp->out, line(prj, 1, 0));
      break;
    case 2: {
      if (line(prj, 0, 0) == nullptr || line(prj, 1, 0) == nullptr) return -9;
      const int nb = prj->linNumA[0], na = prj->linNumA[1];
      int outG = 0;
      if (nb == 1 && na >= 2) {
        outG = 0;
      } else if (nb >= 2 && na == 1) {
        outG = 1;
      } else if (nb == 1 && na == 1) {
        double bmn, bmx, amn, amx;
        xExtent(line(prj, 0, 0), &bmn, &bmx);
        xExtent(line(prj, 1, 0), &amn, &amx);
        if (snap) {
          BdgSnpLinF("<%s>基準線のx座標値のMIN/MAX = %lf, %lf", "kvnMU2Sub03", bmn, bmx);
          BdgSnpLinF("<%s>補助基準線のx座標値のMIN/MAX = %lf, %lf", "kvnMU2Sub03", amn, amx);
        }
        outG = (bmn <= amn || amx <= bmn) ? 0 : 1;
      } else {
        return -10;
      }
      const int holG = 1 - outG;
      if ((st = lineLst(&lp->out, line(prj, outG, 0))) != 0) return st;
      const int nh = prj->linNumA[holG];
      lp->hol = static_cast<PntLst*>(BmCAllocAry(BDG_ID_kvnMU2Sub03, nh, sizeof(PntLst)));
      if (lp->hol == nullptr) return -3;
      for (int h = 0; h < nh; ++h) {
        ++lp->numHol;
        if ((st = lineLst(&lp->hol[h], line(prj, holG, h))) != 0) return st;
      }
      break;
    }
    case 1:
      for (int g = 0; g < 4; ++g)
        if (line(prj, g, 0) == nullptr) return -5;
      st = rectOutline(prj, &lp->out);
      break;
    default:
      return -13;
  }
  if (st != 0) return st;
  if (snap) BdgSnpLinF("<%s>outLinSP->numpnt = %d", "kvnMU2Sub03", lp->out.numpnt);
  cleanLst(&lp->out);
  for (int h = 0; h < lp->numHol; ++h) cleanLst(&lp->hol[h]);
  const double tol = tolerance();
  lp->outIdx.Make(lp->out.numpnt, lp->out.pnts, tol);
  if (lp->numHol > 0) {
    lp->holIdx = static_cast<NSscnfJdgIdx*>(
        BmAllocAry(BDG_ID_kvnMU2Sub03, lp->numHol, sizeof(NSscnfJdgIdx)));
    if (lp->holIdx == nullptr) return -3;
  }
  for (int h = 0; h < lp->numHol; ++h) {
    new (&lp->holIdx[h]) NSscnfJdgIdx();
    ++lp->numIdx;
    lp->holIdx[h].Make(lp->hol[h].numpnt, lp->hol[h].pnts, tol);
  }
  return 0;
}

// In/out of every range of the scan path against the outline and the
// holes (three test points at a quarter, half and three quarters): a range
// over two polylines, with fewer than two points inside the outline, or
// with two or more in or on a hole gets type 5. 0; -1 input; -2 / -3 a
// judgement failed.
int kvnMU2Sub05(int dir, NSkvnfUnCutRng* scn, const Loops* lp) {
  BDG_TRACE(BDG_ID_kvnMU2Sub05, "kvnMU2Sub05");
  if (scn == nullptr || lp == nullptr || (dir != 0 && dir != 1)) return -1;
  for (int j = 0; j < scn->numRng; ++j) {
    NSkvnfScnRng& r = scn->rngSP[j];
    if (r.clpStS.scnBlk != r.clpEdS.scnBlk) {
      r.type = NSkvncRngDel;
      continue;
    }
    double pt[3][3];
    const double* s = r.clpStS.pntS;
    const double* e = r.clpEdS.pntS;
    for (int k = 0; k < 3; ++k) {
      const double f = 0.25 * (k + 1);
      pt[k][dir] = s[dir] + f * (e[dir] - s[dir]);
      pt[k][1 - dir] = s[1 - dir];
      pt[k][2] = 0.0;
    }
    int in = 0;
    for (auto& p : pt) {
      int io = 0;
      if (lp->outIdx.InOut(p, &io) != 0) return -2;
      if (io == 1) ++in;
    }
    if (in < 2) {
      r.type = NSkvncRngDel;
      continue;
    }
    for (int h = 0; h < lp->numHol && r.type != NSkvncRngDel; ++h) {
      int inHole = 0;
      for (auto& p : pt) {
        int io = 0;
        if (lp->holIdx[h].InOut(p, &io) != 0) return -3;
        if (io == 1 || io == 2) ++inHole;
      }
      if (inHole >= 2) r.type = NSkvncRngDel;
    }
  }
  return 0;
}

// Removes the deleted ranges; with none left the array is freed. The area
// keeps its length otherwise (only numRng counts), so that a scan line costs
// no new area. 0 or -2.
int kvnMU2Sub06(NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_kvnMU2Sub06, "kvnMU2Sub06");
  int keep = 0;
  for (int j = 0; j < scn->numRng; ++j) {
    if (scn->rngSP[j].type != NSkvncRngDel) scn->rngSP[keep++] = scn->rngSP[j];
  }
  if (bdg_trc.snapping()) BdgSnpLinF("<%s> delRngFlag = %d", "kvnMU2Sub06", keep != scn->numRng);
  if (keep == 0) {
    if (scn->rngSP != nullptr && BmFreeArea(scn->rngSP) != 0) return -2;
    scn->rngSP = nullptr;
    scn->numRng = 0;
    return 0;
  }
  scn->numRng = keep;
  return 0;
}

// Range j takes the end of range j + 1, which leaves the path. 0 or -2.
int kvnMU2Sub08(NSkvnfUnCutRng* scn, int j, int k) {
  BDG_TRACE(BDG_ID_kvnMU2Sub08, "kvnMU2Sub08");
  if (k != j + 1 || j < 0 || k >= scn->numRng) return -2;
  NSkvnfScnRng& r = scn->rngSP[j];
  r.rngEdS = scn->rngSP[k].rngEdS;
  r.clpEdS = scn->rngSP[k].clpEdS;
  for (int a = 0; a < 3; ++a) {
    r.boxA[a] = 1.0e9;
    r.boxA[a + 3] = -1.0e9;
  }
  off2d::BoxAdd(r.boxA, r.rngStS.pntS);
  off2d::BoxAdd(r.boxA, r.rngEdS.pntS);
  std::memmove(&scn->rngSP[k], &scn->rngSP[k + 1],
               static_cast<std::size_t>(scn->numRng - k - 1) * sizeof(NSkvnfScnRng));
  scn->numRng -= 1;
  return 0;
}

// Merges neighbouring ranges whose end and start lie within TOLERANCE. 0 or
// -2.
int kvnMU2Sub07(NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_kvnMU2Sub07, "kvnMU2Sub07");
  const double tol = tolerance();
  for (int j = 0; j < scn->numRng - 1; ++j) {
    const double* e = scn->rngSP[j].clpEdS.pntS;
    const double* s = scn->rngSP[j + 1].clpStS.pntS;
    const double d = std::sqrt((e[0] - s[0]) * (e[0] - s[0]) + (e[1] - s[1]) * (e[1] - s[1]) +
                               (e[2] - s[2]) * (e[2] - s[2]));
    if (d < tol && kvnMU2Sub08(scn, j, j + 1) != 0) return -2;
  }
  return 0;
}

// Splits every range over polylines s .. e of its scan line into one range
// per polyline, cut at the polylines' ends. 0; -2 memory; -3 the points of
// a polyline could not be fetched.
int kvnMU2Sub02(NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_kvnMU2Sub02, "kvnMU2Sub02");
  return NSkvnSplRngPL(scn, 0);
}

// The ranges of every scan path of direction dir of the region from its
// map. 0 or a status of kvnMU2Sub01.
int makeRanges(int dir, NSkvnfUnCutRegion* ucr, const NSscnfTrsPnt* map, int num,
               const Loops* lp, bool snap) {
  const int numScn = dir == 0 ? ucr->numScnX : ucr->numScnY;
  NSkvnfUnCutRng* paths = dir == 0 ? ucr->xScnSP : ucr->yScnSP;
  const int first = dir == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0];
  const char* dn = dir == 0 ? "x" : "y";
  int cur = 0;
  for (int k = 0; k < numScn; ++k) {
    NSkvnfUnCutRng* scn = &paths[k];
    int at = 0;
    const int len = off2d::RunOf(map, num, dir, first + k, &cur, &at);
    scn->numRng = len - 1 > 0 ? len - 1 : 0;
    scn->rngSP = nullptr;
    scn->linDatSP = nullptr;
    if (scn->numRng == 0) continue;
    scn->rngSP = static_cast<NSkvnfScnRng*>(
        BmAllocAry(BDG_ID_kvnMU2Sub01, scn->numRng, sizeof(NSkvnfScnRng)));
    if (scn->rngSP == nullptr) {
      scn->numRng = 0;
      return -3;
    }
    for (int j = 0; j < scn->numRng; ++j) {
      NSkvnfScnRng& r = scn->rngSP[j];
      off2d::RangeTemplate(&r);
      r.type = 3;
      const NSscnfTrsPnt& a = map[at + j];
      const NSscnfTrsPnt& b = map[at + j + 1];
      if (off2d::SetEnd(&r.clpStS, a.pntA, j, 1, scn->scnLinSP, a.plyNo, a.plyPara) != 0 ||
          off2d::SetEnd(&r.clpEdS, b.pntA, j, 2, scn->scnLinSP, b.plyNo, b.plyPara) != 0)
        return -4;
      r.rngStS = r.clpStS;
      r.rngEdS = r.clpEdS;
      if (snap) {
        BdgSnpLinF("<%s> Made %s-Range(%d)", "kvnMU2Sub01", dn, j);
        BdgSnpLinF("<%s> prj-Point = ", "kvnMU2Sub01");
        NSscnDmpTrsPt(2, &map[at + j], 1);
      }
    }
    if (snap) {
      BdgSnpLinF("<%s> Made %s-(%d)th Range = ", "kvnMU2Sub01", dn, k);
      NSkvnDspScnRg(k, scn);
    }
    if (kvnMU2Sub05(dir, scn, lp) != 0) return -6;
    if (kvnMU2Sub06(scn) != 0) return -7;
    if (kvnMU2Sub07(scn) != 0) return -8;
    if (kvnMU2Sub02(scn) != 0) return -5;
  }
  return 0;
}

// The region over the scan lines of the maps, with the inside ranges of
// every scan line. 0; -1 input; -2 region; -3 memory; -4 a range end; -5
// split; -6 in/out; -7 removal; -8 merge.
int kvnMU2Sub01(const int* counts, const NSscnfTrsPnt* xMap, const NSscnfTrsPnt* yMap,
                NSkvnfUnCutRegion** ucrP, const Loops* lp) {
  BDG_TRACE(BDG_ID_kvnMU2Sub01, "kvnMU2Sub01");
  const bool snap = bdg_trc.snapping();
  if (counts == nullptr || xMap == nullptr || yMap == nullptr || ucrP == nullptr) return -1;
  const std::int32_t xA[2] = {xMap[0].stY, xMap[counts[0] - 1].stY};
  const std::int32_t yA[2] = {yMap[0].stX, yMap[counts[1] - 1].stX};
  if (snap) {
    BdgSnpLinF("<%s> xAreaA[] = %d, %d", "kvnMU2Sub01", xA[0], xA[1]);
    BdgSnpLinF("<%s> yAreaA[] = %d, %d", "kvnMU2Sub01", yA[0], yA[1]);
  }
  if (NSkvnMakUcr00(1, xA, yA, ucrP) != 0) return -2;
  if (const int st = makeRanges(0, *ucrP, xMap, counts[0], lp, snap); st != 0) return st;
  return makeRanges(1, *ucrP, yMap, counts[1], lp, snap);
}

}  // namespace

int NSkvnMakUcr2D(NSkvnfPrjLin* prj, NSkvnfUnCutRegion** ucrP) {
  BDG_TRACE(BDG_ID_NSkvnMakUcr2D, "NSkvnMakUcr2D");
  if (prj == nullptr || ucrP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  Loops lp;
  NSscnfTrsPnt* xMap = nullptr;
  NSscnfTrsPnt* yMap = nullptr;
  int rc = 0;
  if (const int st = kvnMU2Sub03(prj, &lp); st < 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", kName, "kvnMU2Sub03", st);
    rc = -4;
  }
  int counts[2] = {0, 0};
  if (rc == 0) {
    NSkvnfDivTrsLn lines = mch::DivLinesOf(prj);
    int setPos[2];
    if (const int st = NSkvnDivRngPT(1, &lines, counts, &xMap, &yMap, setPos); st != 0) {
      std::printf("\n[%s ERROR] in NSkvnDivRngPT: %d\n", kName, st);
      rc = -2;
    } else if (bdg_trc.snapping()) {
      BdgSnpLinF("<%s> After NSkvnDivRngPT : xScanMapSP() = ", kName);
      NSscnDmpTrsPt(counts[0], xMap, 1);
      BdgSnpLinF("<%s> After NSkvnDivRngPT : yScanMapSP() = ", kName);
      NSscnDmpTrsPt(counts[1], yMap, 1);
    }
  }
  if (rc == 0) {
    if (const int st = kvnMU2Sub01(counts, xMap, yMap, ucrP, &lp); st < 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", kName, "kvnMU2Sub01", st);
      rc = -3;
    }
  }
  off2d::FreeIf(xMap);
  off2d::FreeIf(yMap);
  freeLoops(&lp);
  if (bdg_trc.snapping() && *ucrP != nullptr) {
    BdgSnpLinF("<%s> Make (*cutRngSPP) = ", kName);
    NSkvnDspStr00(*ucrP);
  }
  return rc;
}
