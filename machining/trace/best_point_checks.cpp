// Checks around the best next trace point: the one-candidate shortcut with
// its duplicate and vertical-wall marks, the search at a crossing line
// without crossing data, the first-step choice, the mesh correction after a
// choice at a grid point, the grid test of the new point and the small
// operations of the choice.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_best_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "run/nskvn_run.h"

namespace trsb {

namespace {

using namespace trsg;

bool same3(const double* a, const double* b, double tol2) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz < tol2;
}

double lineMin() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->lineMin : 0.0; }

void take(NSkvnfCLPoint* newP, const NSkvnfScnInf& inf, const NSkvnfCLPtInf& c) {
  newP->scnInfS = inf;
  newP->clptS = c;
}

// How far (x, y) lies outside mesh m (sum over both directions).
double outside(const NSkvnfSrhMesh& m, const double* p) {
  auto out = [](double v, double lo, double hi) {
    return v < lo ? lo - v : (v > hi ? v - hi : 0.0);
  };
  return out(p[1], m.scnInfA[0].pthPos, m.scnInfA[1].pthPos) +
         out(p[0], m.scnInfA[2].pthPos, m.scnInfA[3].pthPos);
}

}  // namespace

int kvnChkTrsPT(NSkvnfUnCutRegion* ucr, NSkvnfSrhMesh* srh, std::int32_t* num, NSkvnfCLPtInf** list,
                NSkvnfCLPoint* newP, int* firstIdx, int* several) {
  BDG_TRACE(BDG_ID_kvnChkTrsPT, "kvnChkTrsPT");
  if (ucr == nullptr || srh == nullptr || num == nullptr || list == nullptr || newP == nullptr ||
      firstIdx == nullptr || several == nullptr) {
    return -1;
  }
  int total = 0, first = 16;
  for (int i = 0; i < 16; ++i) {
    if (list[i] == nullptr || num[i] <= 0) continue;
    total += num[i];
    if (first == 16) first = i;
  }
  *firstIdx = first;
  *several = 0;
  if (total == 0) return 0;
  if (total == 1) {
    take(newP, LineInf(srh, first), list[first][0]);
    return 1;
  }
  const double d2 = Dist2();
  if (num[first] == 1) {
    bool one = true;
    for (int i = first + 1; i < 16 && one; ++i) {
      if (list[i] == nullptr || num[i] <= 0) continue;
      one = num[i] == 1 && same3(list[i][0].pntS, list[first][0].pntS, d2);
    }
    if (one) {
      take(newP, LineInf(srh, first), list[first][0]);
      return 2;
    }
  }
  // The same range end gathered on a later entry of the same scan line.
  for (int i = 0; i < 16; ++i) {
    for (int a = 0; list[i] != nullptr && a < num[i]; ++a) {
      const NSkvnfScnInf& li = LineInf(srh, i);
      for (int k = i + 1; k < 16; ++k) {
        const NSkvnfScnInf& lk = LineInf(srh, k);
        if (list[k] == nullptr || lk.pthNo != li.pthNo || lk.scnDir != li.scnDir) continue;
        for (int b = 0; b < num[k]; ++b) {
          NSkvnfCLPtInf& c = list[k][b];
          if (c.trcFlg != 1 && same3(c.pntS, list[i][a].pntS, d2)) c.trcFlg = 1;
        }
      }
    }
  }
  *several = 1;
  if (total > 2) {
    // A vertical wall: the two ends of a line at one place along it and at
    // clearly different heights.
    const double near = std::fmax(0.3 * NSkvnxScnPth, lineMin());
    for (int i = 0; i < 16; ++i) {
      if (list[i] == nullptr || num[i] != 2) continue;
      NSkvnfCLPtInf* c = list[i];
      const NSkvnfScnInf& inf = LineInf(srh, i);
      const int along = Fam(inf.scnDir) == 0 ? 0 : 1;
      const double d = D3(c[0].pntS, c[1].pntS);
      const double a = std::fabs(c[0].pntS[along] - c[1].pntS[along]);
      const double h = std::fabs(c[0].pntS[2] - c[1].pntS[2]);
      if (d < near && h - a > Dist() && a < 0.25 * Dist()) {
        c[0].trcFlg = c[1].trcFlg = 1;
        const int rng[2] = {0, 1};
        NSkvnSetTrsFg(ucr, inf, 2, c, rng, kWallIdx);
      }
    }
  }
  return 0;
}

int kvnChkEstKs(int dbg, NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* last, NSkvnfCLPoint* pre,
                NSkvnfSrhMesh* srh, std::int32_t* num, NSkvnfCLPtInf** list,
                const std::int32_t* skip, double tol, int* final, int* exst, NSkvnfCLPoint* newP,
                int* lineIdx) {
  BDG_TRACE(BDG_ID_kvnChkEstKs, "kvnChkEstKs");
  (void)pre;
  if (ucr == nullptr || last == nullptr || srh == nullptr || num == nullptr || list == nullptr ||
      skip == nullptr || final == nullptr || exst == nullptr || newP == nullptr ||
      lineIdx == nullptr) {
    return -1;
  }
  *final = 0;
  *exst = 0;
  if (last->clptS.koshi != 2 && last->clptS.koshi != 3) return 0;
  const int ltype = last->clptS.type;
  if (ltype != 1 && ltype != 2) return -1;
  const NSkvnfScnInf cross = last->scnInf2S;
  const int fam = Fam(cross.scnDir);
  if (fam < 0) return -2;
  const NSkvnfUnCutRng* line = LineOf(ucr, fam, cross.pthNo);
  if (line == nullptr || line->rngSP == nullptr) return 0;
  // The range of the crossing line that holds the last point.
  const int along = fam == 0 ? 0 : 1;
  const double v = last->clptS.pntS[along];
  int rn = -1;
  for (int i = 0; i < line->numRng; ++i) {
    const NSkvnfScnRng& r = line->rngSP[i];
    const double lo = std::fmin(r.clpStS.pntS[along], r.clpEdS.pntS[along]);
    const double hi = std::fmax(r.clpStS.pntS[along], r.clpEdS.pntS[along]);
    if (v >= lo - tol && v <= hi + tol) rn = i;
  }
  if (rn < 0) return 0;
  const int across = 1 - along;
  int pairA = -1, pairAi = -1, pairB = -1, pairBi = -1;
  int found = 0;
  for (int i = 0; i < 16; ++i) {
    if (skip[i] == 1 || list[i] == nullptr) continue;
    const NSkvnfScnInf& inf = LineInf(srh, i);
    if (Fam(inf.scnDir) != fam) continue;
    for (int k = 0; k < num[i]; ++k) {
      const NSkvnfCLPtInf& c = list[i][k];
      if (c.useFlg == 0) continue;
      if (inf.pthNo == cross.pthNo && c.no == rn) {
        take(newP, inf, c);
        *lineIdx = i;
        found = 1;
        continue;
      }
      const double w = c.pntS[across], lw = last->clptS.pntS[across];
      if (!(ltype == 1 ? w < lw : w > lw)) continue;
      if (pairA < 0) {
        pairA = i;
        pairAi = k;
      } else {
        const NSkvnfScnInf& ai = LineInf(srh, pairA);
        const NSkvnfCLPtInf& a = list[pairA][pairAi];
        if (ai.pthNo == inf.pthNo && ai.scnDir == inf.scnDir && a.no == c.no && a.type != c.type) {
          pairB = i;
          pairBi = k;
        }
      }
    }
  }
  if (found != 0 && pairB >= 0) {
    const NSkvnfCLPtInf& a = list[pairA][pairAi];
    const NSkvnfCLPtInf& b = list[pairB][pairBi];
    const bool aIsP = a.type != newP->clptS.type;
    const NSkvnfCLPtInf& P = aIsP ? a : b;
    const NSkvnfCLPtInf& Q = aIsP ? b : a;
    const int pLine = aIsP ? pairA : pairB;
    bool qNearer = false;
    if (P.clippar == Q.clippar) {
      qNearer = D3(Q.pntS, newP->clptS.pntS) < D3(P.pntS, newP->clptS.pntS);
    } else {
      qNearer =
          std::fabs(Q.clippar - newP->clptS.clippar) < std::fabs(P.clippar - newP->clptS.clippar);
    }
    if (qNearer) {
      const NSkvnfCLPtInf pc = P;
      take(newP, LineInf(srh, pLine), pc);
      *lineIdx = pLine;
    }
    *final = 1;
  }
  *exst = found;
  if (dbg != 0) BdgSnpLinF("kvnChkEstKs range %d found %d final %d", rn, found, *final);
  return 0;
}

int kvnSBTSub05(NSkvnfCLPoint* last, NSkvnfSrhMesh* srh, std::int32_t* num, NSkvnfCLPtInf** list,
                NSkvnfCLPoint* newP, int* lineIdx, double* minD2) {
  BDG_TRACE(BDG_ID_kvnSBTSub05, "kvnSBTSub05");
  if (last == nullptr || srh == nullptr || num == nullptr || list == nullptr || newP == nullptr ||
      lineIdx == nullptr || minD2 == nullptr) {
    return -1;
  }
  *lineIdx = -1;
  *minD2 = 1.0e9;
  double bestXy = 1.0e9;
  const double* lp = last->clptS.pntS;
  for (int i = 0; i < 16; ++i) {
    for (int k = 0; list[i] != nullptr && k < num[i]; ++k) {
      const NSkvnfCLPtInf& c = list[i][k];
      if (c.useFlg == 0 || c.trcFlg == 1) continue;
      const double xy = Dxy2(lp, c.pntS);
      const double dz = lp[2] - c.pntS[2];
      const double d2 = xy + dz * dz;
      const bool better = std::fabs(d2 - *minD2) < 0.02 ? xy < bestXy : d2 < *minD2;
      if (better) {
        *minD2 = d2;
        bestXy = xy;
        *lineIdx = i;
        take(newP, LineInf(srh, i), c);
      }
    }
  }
  return 0;
}

int kvnMovMesh(NSkvnfCLPoint* last, NSkvnfCLPoint* newP, int* setPos, std::int32_t* num,
               NSkvnfCLPtInf** list, NSkvnfSrhMesh* srh) {
  BDG_TRACE(BDG_ID_kvnMovMesh, "kvnMovMesh");
  if (last == nullptr || newP == nullptr || setPos == nullptr || num == nullptr ||
      list == nullptr || srh == nullptr) {
    return -1;
  }
  const int lf = Fam(last->scnInfS.scnDir), nf = Fam(newP->scnInfS.scnDir);
  const int no = newP->scnInfS.pthNo;
  const bool ownLine = nf == lf && no == last->scnInfS.pthNo;
  const bool crossLine = nf == Fam(last->scnInf2S.scnDir) && no == last->scnInf2S.pthNo;
  if (!ownLine && !crossLine) return 0;
  const int lt = last->clptS.type;
  const bool newStart = newP->clptS.type == 1;
  // (from, to) moves of the table by last line, last type, new type.
  int mv[2][2] = {{-1, -1}, {-1, -1}};
  auto set = [&](int a, int b, int c, int d) {
    mv[0][0] = a;
    mv[0][1] = b;
    mv[1][0] = c;
    mv[1][1] = d;
  };
  if (lf == 0 && nf == 1) {
    if ((lt == 1) == newStart) {
      set(4, 0, 12, 8);
    } else {
      set(0, 4, 8, 12);
    }
    if (lt != 1 && lt != 2) set(-1, -1, -1, -1);
  } else if (lf == 1 && nf == 0) {
    if (lt == 1) {
      if (newStart) {
        set(12, 0, 4, 8);
      } else {
        set(0, 12, 8, 4);
      }
    } else if (lt == 2) {
      if (newStart) {
        set(12, 0, 8, 4);
      } else {
        set(12, 0, 4, 8);
      }
    }
  }
  bool moved = false;
  for (const auto& m : mv) {
    if (m[0] >= 0 && *setPos == m[0] && !moved) {
      *setPos = m[1];
      moved = true;
    }
  }
  int free = moved ? 1 : 0;
  for (int i = *setPos; i < *setPos + 4; ++i) {
    for (int k = 0; list[i] != nullptr && k < num[i]; ++k) free += list[i][k].trcFlg != 1 ? 1 : 0;
  }
  if (free < 3) return 0;
  const double* lp = last->clptS.pntS;
  const double own = outside(srh[*setPos / 4], lp);
  if (own <= 1.0e-4) return 0;
  int nb = -1;
  if (lf == 0 && nf == 1) {
    nb = *setPos == 0 ? 4 : *setPos == 4 ? 0 : *setPos == 12 ? 8 : *setPos == 8 ? 12 : -1;
  } else if (lf == 1 && nf == 0) {
    nb = *setPos == 0 ? 12 : *setPos == 12 ? 0 : *setPos == 4 ? 8 : *setPos == 8 ? 4 : -1;
  }
  if (nb >= 0 && outside(srh[nb / 4], lp) < own - 1.0e-4) *setPos = nb;
  return 0;
}

int kvnChkKosPT(NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* newP, NSkvnfSrhMesh* mesh) {
  BDG_TRACE(BDG_ID_kvnChkKosPT, "kvnChkKosPT");
  if (ucr == nullptr || newP == nullptr || mesh == nullptr) return -1;
  const int fam = Fam(newP->scnInfS.scnDir);
  if (fam < 0) return -2;
  const int cross = 1 - fam;
  NSkvnfScnInf pair[2] = {mesh->scnInfA[fam == 0 ? 2 : 0], mesh->scnInfA[fam == 0 ? 3 : 1]};
  int kos = 0, no = -1;
  if (NSkvnJdgKosPT(ucr, newP, 0, pair, &kos, &no) != 0) return -2;
  newP->clptS.koshi = kos;
  if (kos == 0) return 0;
  const Lines l = LinesOf(ucr, cross);
  if (l.ary == nullptr || l.num <= 0) {
    newP->clptS.koshi = cross == 0 ? 3 : 2;
    return 0;
  }
  const std::uint8_t dir = static_cast<std::uint8_t>(cross == 0 ? 1 : 3);
  const int last = l.first + l.num - 1;
  if (no < l.first) {
    newP->scnInf2S =
        NSkvnfScnInf{no, dir, 0, l.ary[0].scnInf.pthPos - NSkvnxScnPth * (l.first - no)};
  } else if (no > last) {
    newP->scnInf2S =
        NSkvnfScnInf{no, dir, 0, l.ary[l.num - 1].scnInf.pthPos + NSkvnxScnPth * (no - last)};
  } else {
    newP->scnInf2S = l.ary[no - l.first].scnInf;
  }
  return 0;
}

int kvnSBTSub01(NSkvnfCLPoint* last, NSkvnfCLPoint* pre, double* vec, int* noPre) {
  BDG_TRACE(BDG_ID_kvnSBTSub01, "kvnSBTSub01");
  if (last == nullptr || vec == nullptr || noPre == nullptr) return -1;
  if (pre != nullptr) {
    const double* a = pre->clptS.pntS;
    const double* b = last->clptS.pntS;
    const double d = D3(a, b);
    for (int k = 0; k < 3; ++k) vec[k] = d < 1.0e-14 ? 0.0 : (b[k] - a[k]) / d;
    *noPre = 0;
    return 0;
  }
  *noPre = 1;
  const bool onX = Fam(last->scnInfS.scnDir) == 0;
  vec[0] = onX ? 0.0 : 1.0;
  vec[1] = onX ? 1.0 : 0.0;
  vec[2] = 0.0;
  return 0;
}

int kvnSBTSub02(NSkvnfCLPoint* pnt, NSkvnfScnInf inf, int* sameDir, int* sameNo, int* kos) {
  BDG_TRACE(BDG_ID_kvnSBTSub02, "kvnSBTSub02");
  if (pnt == nullptr || sameDir == nullptr || sameNo == nullptr || kos == nullptr) return -1;
  *kos = pnt->clptS.koshi;
  const bool grid = *kos == 1;
  *sameDir = pnt->scnInfS.scnDir == inf.scnDir || (grid && pnt->scnInf2S.scnDir == inf.scnDir);
  *sameNo = pnt->scnInfS.pthNo == inf.pthNo || (grid && pnt->scnInf2S.pthNo == inf.pthNo);
  return 0;
}

int kvnSBTSub03(NSkvnfCLPoint* best, BestState* st, NSkvnfScnInf inf, const NSkvnfCLPtInf* c,
                double s, double d, int idx, int code) {
  BDG_TRACE(BDG_ID_kvnSBTSub03, "kvnSBTSub03");
  if (best == nullptr || st == nullptr || c == nullptr || st->trueMinDist == 0.0) return -1;
  st->minSclrA[0] = s;
  st->minDistA[0] = d;
  st->meshNo = idx;
  st->code = code;
  best->scnInfS = inf;
  best->clptS = *c;
  if (d < st->trueMinDist) st->trueMinDist = d;
  st->setFlgA[0] = 1;
  return 0;
}

int kvnSBTSub04(BestState* st) {
  BDG_TRACE(BDG_ID_kvnSBTSub04, "kvnSBTSub04");
  if (st == nullptr) return -1;
  st->minSclrA[0] = st->minSclrA[1] = -1.0e9;
  st->minDistA[0] = st->minDistA[1] = 1.0e9;
  st->trueMinDist = 1.0e9;
  st->setFlgA[0] = st->setFlgA[1] = 0;
  st->breakFlg = 0;
  return 0;
}

int kvnSBTSub06(NSkvnfCLPoint* last, NSkvnfCLPoint* newP, NSkvnfSrhMesh* srh, NSkvnfSrhMesh* mesh,
                int setPos) {
  BDG_TRACE(BDG_ID_kvnSBTSub06, "kvnSBTSub06");
  if (last == nullptr || newP == nullptr || srh == nullptr || mesh == nullptr || setPos < 0 ||
      setPos > 12) {
    return -1;
  }
  *mesh = srh[setPos / 4];
  newP->no = last->no + 1;
  newP->clptS.trcIdx = newP->no;
  newP->preSP = newP->nxtSP = nullptr;
  return 0;
}

int kvnSBTSub07(const double* a, const double* b, const double* c) {
  BDG_TRACE(BDG_ID_kvnSBTSub07, "kvnSBTSub07");
  const double lo = std::fmin(a[2], b[2]), hi = std::fmax(a[2], b[2]);
  return hi - lo >= Tol() && c[2] > lo && c[2] < hi ? 1 : 0;
}

void kvnSBTSub08(int no, int end, const char* pre) {
  BDG_TRACE(BDG_ID_kvnSBTSub08, "kvnSBTSub08");
  BdgSnpLinF("%s ===== STEP %02d %s =====", pre, no, end == 0 ? "START" : "END");
}

}  // namespace trsb
