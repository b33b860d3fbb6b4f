// Tool postures of 5-axis paths: every point of a cutting element gets the
// unit direction from the tool's touch point to its centre, taken from the
// scan lines around it (loaded through a small cache of scan lines) and,
// where none is found, from its neighbours.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "scan/posture_internal.h"
#include "store/nsplb.h"

namespace {

constexpr int kCacheMax = 20;
constexpr int kCacheUse = 10;
constexpr std::uint8_t kCutElt = 3;  // NSPLBCPTHCUT
constexpr std::uint8_t kPosed = 4;   // auxflg of a point with a posture

void normalise(double* v) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l > 0.0) {
    for (int k = 0; k < 3; ++k) v[k] /= l;
  }
}

// Direction of a line from its kind byte: 0, 1, or -1.
int lineDir(const NSscnfScnLin* l) {
  if (l->linAxs == 1 || l->linAxs == 2) return 0;
  if (l->linAxs == 3 || l->linAxs == 4) return 1;
  return -1;
}

// Line i of direction d, or null when it does not exist.
NSscnfScnLin* lineAt(NSscnfScnSet** pair, int d, int i) {
  const NSscnfScnSet* s = pair[d];
  if (s == nullptr || s->scnLinA == nullptr || i < 0 || i >= s->numScnLin) return nullptr;
  return &s->scnLinA[i];
}

int failMsg(const char* what, int status) {
  std::printf("[%s]%s\n", "NScmnSetNrm5D", what);
  return BdgFail(status);
}

// Loads the chosen lines and asks them for the posture.
int postureAt(NScmnfScnTbl* tbl, NSscnfScnSet** pair, NSscnfScnLin** lines, const double* prm,
              const double* pnt, double chktol2, double* vec, int* rc, bool* turned) {
  for (int k = 0; k < 4; ++k) {
    if (lines[k] != nullptr && NScmnIofTblPL(tbl, lines[k], pair) != 0) return -4;
  }
  *rc = cmnSetNrmVcTurn(prm, lines, pnt, vec, chktol2, turned);
  return 0;
}

constexpr int kDbgFlush = 4989;  // a debug path is written once it holds more

// The debug path of one cutting element: its tool centres, with a spike of
// the tool radius along the posture at every point that has one.
void dbgElt(NScmnfDbgPth* ent, const NSplbfEltPPts* e, double rad, double (*buf)[3]) {
  int m = 0;
  for (int i = 0; i < e->numPnt; ++i) {
    const NSplbfPlyLPnt& p = e->pntsSP[i];
    std::memcpy(buf[m++], p.cpntA, sizeof buf[0]);
    if (p.auxflg == kPosed) {
      for (int k = 0; k < 3; ++k) buf[m][k] = p.cpntA[k] - rad * p.tpntA[k];
      ++m;
      std::memcpy(buf[m++], p.cpntA, sizeof buf[0]);
    }
    if (m > kDbgFlush) {
      (void)NScmnDbgPthAdd(ent, m, buf);
      m = 0;
    }
  }
  if (m > 0) (void)NScmnDbgPthAdd(ent, m, buf);
}

}  // namespace

int cmnSetPrm2D(int* idxA, double* prmA, NSscnfScnSet** pair, const NSplbfPlyLPnt* pnt,
                double chktol) {
  BDG_TRACE(BDG_ID_cmnSetPrm2D, "cmnSetPrm2D");
  const NSscnfCtPnSet* cp = NSscnxCtPnSet;
  if (cp == nullptr || cp->pitch <= 0.0) return -1;
  for (int d = 0; d < 2; ++d) {
    idxA[d] = -1;
    prmA[d] = 0.0;
    if (pair[d] == nullptr) continue;
    // Direction 0 is indexed by y, direction 1 by x.
    const int c = d == 0 ? 1 : 0;
    const double t = (pnt->cpntA[c] - cp->basPosA[c]) / cp->pitch;
    if (!(std::fabs(t) < 2e9)) return -1;
    int i = static_cast<int>(std::trunc(t));
    const double f = t - i;
    double p = f;
    if (f < 0.5) {
      if (std::fabs(f) * cp->pitch <= chktol) p = 0.0;
    } else if ((1.0 - f) * cp->pitch <= chktol) {
      ++i;
      p = 0.0;
    }
    idxA[d] = i;
    prmA[d] = p;
    if (i < 0 || i >= cp->numCtPlA[d]) return -1;
  }
  return 0;
}

int cmnSetNrmVc(const double* prmA, NSscnfScnLin** lines, const double* pnt, double* vec,
                double chktol2) {
  bool turned = false;
  return cmnSetNrmVcTurn(prmA, lines, pnt, vec, chktol2, &turned);
}

int cmnSetNrmVcTurn(const double* prmA, NSscnfScnLin** lines, const double* pnt, double* vec,
                    double chktol2, bool* turned) {
  BDG_TRACE(BDG_ID_cmnSetNrmVc, "cmnSetNrmVc");
  *turned = false;
  if (lines[0] != nullptr && lines[1] != nullptr && lines[2] != nullptr && lines[3] != nullptr) {
    return cmnCreTchMsTurn(lines, prmA, pnt, vec, turned) != 0 ? -2 : 0;
  }
  int rc[2] = {-1, -1};
  bool bent[2] = {false, false};
  double dir[2][3] = {};
  for (int k = 0; k < 4; ++k) {
    if (lines[k] == nullptr) continue;
    double q[3] = {pnt[0], pnt[1], pnt[2]};
    rc[k / 2] = cmnCreTchLnTurn(k / 2, lines[k], q, dir[k / 2], &bent[k / 2]);
  }
  if (rc[0] == 0 && rc[1] == 0 && bent[0] != bent[1]) {
    // Only one direction was blended across a turn of the contact
    // direction: the other alone holds the posture.
    rc[bent[0] ? 0 : 1] = -1;
  }
  if (rc[0] == 0 && rc[1] == 0) {
    double s[3];
    for (int k = 0; k < 3; ++k) s[k] = dir[0][k] + dir[1][k];
    const double l = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    if (l < chktol2) {
      std::memcpy(vec, dir[0], sizeof s);
    } else {
      for (int k = 0; k < 3; ++k) vec[k] = s[k] / l;
    }
    *turned = bent[0] && bent[1];
    return 0;
  }
  if (rc[0] == 0 || rc[1] == 0) {
    const int u = rc[0] == 0 ? 0 : 1;
    std::memcpy(vec, dir[u], 3 * sizeof(double));
    *turned = bent[u];
    return 0;
  }
  return -1;
}

int cmnScnLinFree(int ent, NScmnfScnTbl* tbl, NSscnfScnSet** pair) {
  BDG_TRACE(BDG_ID_cmnScnLinFree, "cmnScnLinFree");
  // During the release (capacity below 1) any entry in use may go.
  if (tbl == nullptr || tbl->entA == nullptr || ent < 0 || ent >= kCacheMax ||
      (tbl->capacity > 0 && ent >= tbl->capacity)) {
    return -1;
  }
  const NScmnfScnTblEnt& e = tbl->entA[ent];
  if (e.dir != 0 && e.dir != 1) return -2;
  NSscnfScnLin* l = lineAt(pair, e.dir, e.linNo);
  if (l == nullptr) return -1;
  for (int i = 0; i < l->numPly && l->plyA != nullptr; ++i) {
    NSscnfScnPlyL& p = l->plyA[i];
    // Only points the store can give again are unloaded.
    if (p.PNTP != nullptr && static_cast<std::uint32_t>(p.adr.logicadr) >= 100u) {
      BmFreeArea(p.PNTP);
      p.PNTP = nullptr;
    }
  }
  return 0;
}

int NScmnIofTblPL(NScmnfScnTbl* tbl, NSscnfScnLin* line, NSscnfScnSet** pair) {
  BDG_TRACE(BDG_ID_NScmnIofTblPL, "NScmnIofTblPL");
  auto input = [] {
    std::printf("[%s]NScmnIofTblPL Input ERROR\n", "NScmnIofTblPL");
    return BdgFail(-1);
  };
  if (tbl == nullptr) return input();
  if (line == nullptr && tbl->capacity > 0) {
    if (tbl->capacity > kCacheMax || tbl->count != 0 || tbl->clock != 0 || tbl->entA != nullptr) {
      return input();
    }
    tbl->entA = static_cast<NScmnfScnTblEnt*>(
        BmCAllocAry(bdg_trc.id(), tbl->capacity, sizeof(NScmnfScnTblEnt)));
    if (tbl->entA == nullptr) {
      std::printf("[%s]メモリーを確保することができませんでした。\n", "NScmnIofTblPL");
      return BdgFail(-2);
    }
    for (int i = 0; i < tbl->capacity; ++i) tbl->entA[i] = {-1, -1, -1, 0};
    return 0;
  }
  if (line == nullptr) {
    int st = 0;
    for (int i = 0; i < tbl->count && tbl->entA != nullptr; ++i) {
      if (st == 0 && cmnScnLinFree(i, tbl, pair) != 0) {
        std::printf("cmnScnLinFree エラー!!\n");
        st = -3;
      }
    }
    if (tbl->entA != nullptr) BmFreeArea(tbl->entA);
    tbl->entA = nullptr;
    tbl->count = 0;
    tbl->clock = 0;
    return st != 0 ? BdgFail(st) : 0;
  }
  const int dir = lineDir(line);
  if (dir < 0 || pair == nullptr || pair[dir] == nullptr || tbl->entA == nullptr ||
      tbl->capacity < 1) {
    return input();
  }
  const NSscnfScnSet* set = pair[dir];
  const std::ptrdiff_t no = line - set->scnLinA;
  if (set->scnLinA == nullptr || no < 0 || no >= set->numScnLin) return input();
  int e = -1;
  for (int i = 0; i < tbl->count; ++i) {
    if (tbl->entA[i].dir == dir && tbl->entA[i].linNo == no) e = i;
  }
  const bool found = e >= 0;
  if (!found) {
    if (tbl->count < tbl->capacity) {
      e = tbl->count++;
    } else {
      e = 0;
      for (int i = 1; i < tbl->count; ++i) {
        if (tbl->entA[i].stamp < tbl->entA[e].stamp) e = i;
      }
      if (cmnScnLinFree(e, tbl, pair) != 0) {
        std::printf("cmnScnLinFree エラー!!\n");
        return BdgFail(-3);
      }
    }
    tbl->entA[e].dir = dir;
    tbl->entA[e].linNo = static_cast<std::int32_t>(no);
  }
  if (tbl->entA[e].stamp != tbl->clock) {
    tbl->entA[e].stamp = ++tbl->clock;
    if (tbl->clock > 9999) {
      for (int i = 0; i < tbl->count; ++i) {
        NScmnfScnTblEnt& x = tbl->entA[i];
        x.stamp = x.stamp - (10000 - tbl->capacity) < 0 ? 0 : x.stamp - (10000 - tbl->capacity);
      }
      tbl->clock = tbl->capacity;
    }
  }
  if (!found) {
    for (int i = 0; i < line->numPly && line->plyA != nullptr; ++i) {
      NSscnfScnPlyL& p = line->plyA[i];
      if (p.PNTP != nullptr) continue;  // already in memory
      NSplbfIofPly rec{};
      rec.iofAdr = p.adr;
      const int st = NSplbIofPlGtA(&rec);
      if (st != 0) {
        std::printf("NSplbIofPlGtA ERROR[%d]\n", st);
        return BdgFail(-4);
      }
      p.NPNT = rec.numPnt;
      p.PNTP = rec.pntsSP;
    }
  }
  return 0;
}

int NScmnChkNrmPt(NSplbfEltPPts* elt) {
  BDG_TRACE(BDG_ID_NScmnChkNrmPt, "NScmnChkNrmPt");
  if (elt == nullptr || elt->movtyp != kCutElt) {
    std::printf("Not NSPLBCPTHCUT");
    return BdgFail(-1);
  }
  NSplbfPlyLPnt* P = elt->pntsSP;
  const int n = P != nullptr ? elt->numPnt : 0;
  int first = -1, last = -1;
  for (int i = 0; i < n; ++i) {
    if (P[i].auxflg == kPosed) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) {
    std::printf("### WARNING NScmnChkNrmPt Don't Find Normal\n");
    return 1;
  }
  auto copy = [&](int to, int from) {
    std::memcpy(P[to].tpntA, P[from].tpntA, sizeof P[to].tpntA);
    P[to].auxflg = kPosed;
  };
  for (int i = 0; i < first; ++i) copy(i, first);
  for (int i = last + 1; i < n; ++i) copy(i, last);
  int left = first;
  while (left < last) {
    int right = left + 1;
    while (P[right].auxflg != kPosed) ++right;
    int lo = left + 1, hi = right - 1;
    while (lo < hi) {
      copy(lo++, left);
      copy(hi--, right);
    }
    if (lo == hi) {
      for (int k = 0; k < 3; ++k) P[lo].tpntA[k] = P[lo - 1].tpntA[k] + P[lo + 1].tpntA[k];
      normalise(P[lo].tpntA);
      P[lo].auxflg = kPosed;
    }
    left = right;
  }
  return 0;
}

int NScmnSetNrm5D(int flag, NSscnfScnSet** pair, NSplbfPthPts* path) {
  BDG_TRACE(BDG_ID_NScmnSetNrm5D, "NScmnSetNrm5D");
  if ((flag != 0 && flag != 1) || pair == nullptr || path == nullptr ||
      (flag == 1 && (pair[0] != nullptr || pair[1] != nullptr))) {
    return failMsg("NScmnSetNrm5D Input ERROR", -1);
  }
  NSscnfScnSet* own[2] = {nullptr, nullptr};
  if (flag == 1) {
    if (NScmnDelMesh() < 0) return failMsg("NScmnDelMesh ERROR !!", -5);
    if (NScmnCreSPly(own) != 0) return failMsg("NScmnCreSPly ERROR !!", -2);
    pair = own;
  }
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double chktol = cal != nullptr ? cal->dist : 0.01;
  const double chktol2 = chktol * chktol;
  NScmnfScnTbl tbl{0, kCacheUse, 0, nullptr};
  int st = NScmnIofTblPL(&tbl, nullptr, pair) != 0 ? -3 : 0;
  int found = 0;
  NScmnfDbgPth* dbg = nullptr;
  (void)NScmnDbgPthFind(bdg_trc.id(), &found, &dbg);
  double(*dbgBuf)[3] = nullptr;
  if (found == 1) {
    dbgBuf = static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), (kDbgFlush + 3), sizeof *dbgBuf));
  }
  NSplbfEltPPts* e = path->eltPPtsSP;
  const int num = path->numEltPPts;
  for (int ie = 1; ie <= num && e != nullptr && st == 0; ++ie, e = e->nextSP) {
    if (ie % 10 == 0 || ie == num) NScmnBatPrg("Set NrmVec 5D", 1, ie, num);
    NSplbfPlyLPnt* P = e->pntsSP;
    const int n = P != nullptr ? e->numPnt : 0;
    if (e->movtyp != kCutElt) {
      for (int i = 0; i < n; ++i) {
        P[i].auxflg = 0;
        P[i].tpntA[0] = P[i].tpntA[1] = 0.0;
        P[i].tpntA[2] = 1.0;
      }
      continue;
    }
    for (int i = 0; i < n && st == 0; ++i) {
      int idx[2];
      double prm[2];
      if (cmnSetPrm2D(idx, prm, pair, &P[i], chktol) != 0) {
        P[i].auxflg = 0;
        continue;
      }
      NSscnfScnLin* lines[4] = {nullptr, nullptr, nullptr, nullptr};
      const bool onX = std::fabs(prm[0]) < 1e-6, onY = std::fabs(prm[1]) < 1e-6;
      if (onX || onY) {
        if (onX) lines[0] = lineAt(pair, 0, idx[0]);
        if (onY) lines[2] = lineAt(pair, 1, idx[1]);
      } else {
        lines[0] = lineAt(pair, 0, idx[0]);
        lines[1] = lineAt(pair, 0, idx[0] + 1);
        lines[2] = lineAt(pair, 1, idx[1]);
        lines[3] = lineAt(pair, 1, idx[1] + 1);
      }
      double vec[3];
      int rc = -1;
      bool turned = false;
      if (postureAt(&tbl, pair, lines, prm, P[i].cpntA, chktol2, vec, &rc, &turned) != 0) {
        st = -4;
        break;
      }
      if (rc == -1) {
        NSscnfScnLin* all[4] = {lineAt(pair, 0, idx[0]), lineAt(pair, 0, idx[0] + 1),
                                lineAt(pair, 1, idx[1]), lineAt(pair, 1, idx[1] + 1)};
        if (postureAt(&tbl, pair, all, prm, P[i].cpntA, chktol2, vec, &rc, &turned) != 0) {
          st = -4;
          break;
        }
      }
      if (rc == 0) {
        std::memcpy(P[i].tpntA, vec, sizeof vec);
        P[i].auxflg = kPosed;
      } else {
        P[i].tpntA[0] = P[i].tpntA[1] = P[i].tpntA[2] = 0.0;
        P[i].auxflg = 0;
      }
    }
    if (st == 0 && NScmnChkNrmPt(e) < 0) st = -6;
    if (st == 0 && dbgBuf != nullptr && n > 0) dbgElt(dbg, e, cal != nullptr ? cal->toolRad : 0.0, dbgBuf);
  }
  if (dbgBuf != nullptr) BmFreeArea(dbgBuf);
  tbl.capacity = -1;
  const int rel = NScmnIofTblPL(&tbl, nullptr, pair);
  if (st == 0 && rel != 0) st = -5;
  if (flag == 1) {
    // The own model goes whatever happened above.
    if (NScmnDelMesh() < 0) {
      (void)NScmnDelSPly(own);
      return failMsg("NScmnDelMesh ERROR !!", -5);
    }
    if (NScmnDelSPly(own) != 0 && st == 0) return failMsg("NScmnDelSPly ERROR", -6);
    if (NSplbIofPlDel(2, 0) != 0 && st == 0) return failMsg("NSplbIofPlDel ERROR", -7);
  }
  if (st == -3 || st == -4) return failMsg("NScmnIofTblPL ERROR !!", st);
  if (st == -6) return failMsg("NScmnChkNrmPt ERROR !!", -6);
  if (st == -5) return failMsg("NScmnIofTblPL ERROR", -5);
  return 0;
}
