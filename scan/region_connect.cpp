// Connection of the temporary polylines (pieces) of one cut plane into its
// scan polylines: chains by entity ids, then by distance; chains joined,
// vertical chains dropped, gaps bridged, loops closed, vertices rounded.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "run/nskvn_run.h"
#include "scan/dbg_path_internal.h"
#include "scan/nsscn.h"
#include "scan/region_internal.h"
#include "scan/scan_arrays_internal.h"
#include "store/nsplb.h"

namespace {

int axisOf(int tmpAxs) { return tmpAxs <= 2 ? 0 : 1; }


const NSplbfPlyLPnt& firstPt(const NSscnfTmpPlyL* p) { return p->PNTP[0]; }
const NSplbfPlyLPnt& lastPt(const NSscnfTmpPlyL* p) { return p->PNTP[p->NPNT - 1]; }

bool constraintMode(const NSkvnfCalCnd* c) { return c->rgnInfSP != nullptr && c->rgnInfSP->ofsFlg == 1; }

// A new entry for piece p (number lst->num after the call). The list grows
// when full, since a piece may enter more than one chain. -1 no memory.
int newEntry(NSscnfTmpLstTbl* lst, NSscnfTmpPlyL* p) {
  if (lst->num >= lst->max) {
    const std::int32_t nmax = lst->max + (lst->max > 16 ? lst->max / 2 : 16);
    auto* a = static_cast<NSscnfTmpLst*>(BmReallocAry(lst->lstA, nmax, sizeof(NSscnfTmpLst)));
    if (a == nullptr) return -1;
    lst->lstA = a;
    lst->max = nmax;
  }
  lst->lstA[lst->num] = NSscnfTmpLst{0, 0, 0, p};
  ++lst->num;
  return 0;
}

// Adds piece p at the end (conDir +1) or the start (-1) of the chain.
int setLst(int conDir, NSscnfTmpLstIdx* ch, NSscnfTmpLstTbl* lst, NSscnfTmpPlyL* p) {
  if (newEntry(lst, p) != 0) return -1;
  const int no = lst->num;
  NSscnfTmpLst& E = lst->lstA[no - 1];
  if (conDir == 1) {
    E.F_LIST = ch->eLst;
    lst->lstA[ch->eLst - 1].N_LIST = no;
    ch->eLst = no;
  } else {
    E.N_LIST = ch->sLst;
    lst->lstA[ch->sLst - 1].F_LIST = no;
    ch->sLst = no;
  }
  ++ch->numLst;
  return 0;
}

// The vertex piece of an id (whatever its state); it counts as joined.
NSscnfTmpPlyL* srcVtx(int numTmpPly, NSscnfTmpPlyL* tmpPlyA, std::int32_t id) {
  for (int i = 0; i < numTmpPly; ++i) {
    if (tmpPlyA[i].ENTT == 3 && tmpPlyA[i].ENTID == id) {
      tmpPlyA[i].CFLG = 1;
      return &tmpPlyA[i];
    }
  }
  return nullptr;
}

// Is t a candidate to follow (conDir +1) or precede (-1) c?
bool srcTmp(const NSscnfTmpPlyL* c, const NSscnfTmpPlyL* t, int pass, int conDir) {
  if (t == c || t->CFLG == 1 || t->ENTT == 3) return false;
  if (c->SHPTYP == 18 && t->SHPTYP == 18) return false;
  if (c->ENTID == t->ENTID && (c->ALLINV == 2 || t->ALLINV == 2)) return false;
  const int endTyp = conDir == 1 ? c->EENTTYP : c->SENTTYP;
  const int m = (endTyp == 2 || endTyp == 10) ? 2 : pass;
  if (c->ENTT == 2 && t->ENTT == 2 && m != 2) return false;
  if (c->ENTT == 1 && t->ENTT == 1 && pass == 0) return false;
  if (conDir == 1) {
    if (m == 0) return c->ENTID == t->SENTID || c->EENTID == t->ENTID;
    if (c->EENTID == 0 || c->EENTID != t->SENTID) return false;
    return m == 1 || c->EENTTYP == t->SENTTYP;
  }
  if (m == 0) return c->ENTID == t->EENTID || c->SENTID == t->ENTID;
  if (c->SENTID == 0 || c->SENTID != t->EENTID) return false;
  return m == 1 || c->SENTTYP == t->EENTTYP;
}

// Travel direction at the end of a piece (unit), false when it has none.
bool chkVec(const NSscnfTmpPlyL* p, int conDir, double dir[3]) {
  const int n = p->NPNT;
  const double* from = nullptr;
  const double* to = nullptr;
  if (conDir == -1) {
    from = p->PNTP[0].cpntA;
    for (int i = 1; i < n && to == nullptr; ++i)
      if (zqDist3(p->PNTP[i].cpntA, from) > 1e-14) to = p->PNTP[i].cpntA;
  } else {
    to = p->PNTP[n - 1].cpntA;
    for (int i = n - 2; i >= 0 && from == nullptr; --i)
      if (zqDist3(p->PNTP[i].cpntA, to) > 1e-14) from = p->PNTP[i].cpntA;
  }
  if (from == nullptr || to == nullptr) return false;
  const double l = zqDist3(to, from);
  for (int k = 0; k < 3; ++k) dir[k] = (to[k] - from[k]) / l;
  return true;
}

double extent(const NSscnfTmpPlyL* p, int k) { return p->BOX[2 * k + 1] - p->BOX[2 * k]; }

}  // namespace

int NSscnConTmpNr(int conDir, int tmpAxs, NSscnfTmpPlyL* start, int numTmpPly, NSscnfTmpPlyL* tmpPlyA,
                  const NSkvnfCalCnd* calCnd, NSscnfTmpLstIdx* chain, NSscnfTmpLstTbl* lst) {
  BDG_TRACE(BDG_ID_NSscnConTmpNr, "NSscnConTmpNr");
  auto** cand = static_cast<NSscnfTmpPlyL**>(BmAllocAry(BDG_ID_NSscnConTmpNr, numTmpPly, sizeof(NSscnfTmpPlyL*)));
  if (cand == nullptr) {
    std::printf("### NSscnConTmpNr ERROR : status = %d\n", -1);
    return -1;
  }
  const double DIST = calCnd->dist;
  const bool cns = constraintMode(calCnd);
  const double tolP[2] = {1e-8, 1e-8};
  NSscnfTmpPlyL* c = start;
  int pass = 0;
  int sts = 0;
  // The arc over the vertex between c and t (end type 2).
  auto vertexArc = [&](NSscnfTmpPlyL* vtx, NSscnfTmpPlyL* t) -> int {
    const int eFlg = c->ENTID == t->ENTID ? 3 : (c->SHPTYP == 18 || t->SHPTYP == 18) ? 4 : 0;
    const double* sp = conDir == 1 ? lastPt(c).cpntA : lastPt(t).cpntA;
    const double* ep = conDir == 1 ? firstPt(t).cpntA : firstPt(c).cpntA;
    NSscnfTmpPlyL* arc = nullptr;
    const int rc =
        NSscnCreTmpAc(conDir, tmpAxs, vtx, eFlg, sp, ep, firstPt(vtx).cpntA, tolP, calCnd->tol, &arc);
    if (rc < 0) return -3;
    if (rc == 0 && setLst(conDir, chain, lst, arc) != 0) {
      BmFreeArea(arc->PNTP);
      BmFreeArea(arc);
      return -1;
    }
    return 0;
  };
  for (;;) {
    int nc = 0;
    for (int i = 0; i < numTmpPly; ++i)
      if (srcTmp(c, &tmpPlyA[i], pass, conDir)) cand[nc++] = &tmpPlyA[i];
    const double* end = conDir == 1 ? lastPt(c).cpntA : firstPt(c).cpntA;
    const int endTyp = conDir == 1 ? c->EENTTYP : c->SENTTYP;
    const std::int32_t endId = conDir == 1 ? c->EENTID : c->SENTID;
    auto nearOf = [&](const NSscnfTmpPlyL* t) { return conDir == 1 ? firstPt(t).cpntA : lastPt(t).cpntA; };
    NSscnfTmpPlyL* take = nullptr;
    bool stop = false;
    if (nc == 1) {
      const double d = zqDist3(end, nearOf(cand[0]));
      if (endTyp == 2) {
        NSscnfTmpPlyL* vtx = srcVtx(numTmpPly, tmpPlyA, endId);
        if (vtx != nullptr) {
          sts = vertexArc(vtx, cand[0]);
          if (sts != 0) break;
          take = cand[0];
        } else if (cns) {
          stop = true;
        } else {
          take = cand[0];
        }
      } else if (endTyp == 10 || d <= DIST) {
        take = cand[0];
      }
    } else if (nc >= 2) {
      const bool all = endTyp == 2 || endTyp == 10;
      double best = DBL_MAX;
      for (int i = 0; i < nc; ++i) {
        const double d = zqDist3(end, nearOf(cand[i]));
        if (!all && d > DIST) continue;
        if (cand[i]->SHPTYP == 18) {
          take = cand[i];
          break;
        }
        if (d < best) {
          best = d;
          take = cand[i];
        }
      }
      if (take != nullptr && endTyp == 2) {
        NSscnfTmpPlyL* vtx = srcVtx(numTmpPly, tmpPlyA, endId);
        if (vtx != nullptr) {
          sts = vertexArc(vtx, take);
          if (sts != 0) break;
        }
      }
    }
    if (stop) break;
    if (take != nullptr) {
      take->CFLG = 1;
      if (take == start) {
        chain->L_FLG = 1;
        break;
      }
      if (setLst(conDir, chain, lst, take) != 0) {
        sts = -1;
        break;
      }
      c = take;
      pass = 0;
      continue;
    }
    if (pass == 0) {
      pass = 1;
      continue;
    }
    // Dead end: an arc from the end over the vertex it stops at.
    double dir[3];
    if (endTyp != 10 && c->ALLINV != 2 && chkVec(c, conDir, dir)) {
      NSscnfTmpPlyL* vtx = srcVtx(numTmpPly, tmpPlyA, endId);
      if (vtx != nullptr) {
        const double t = vtx->RAD2 > DIST ? vtx->RAD2 : vtx->RAD3 > DIST ? vtx->RAD3 : vtx->RAD;
        double second[3];
        for (int k = 0; k < 3; ++k) second[k] = end[k] + t * dir[k];
        NSscnfTmpPlyL* arc = nullptr;
        const int rc = NSscnCreTmpAc(conDir, tmpAxs, vtx, 1, end, second, firstPt(vtx).cpntA, tolP,
                                     calCnd->tol, &arc);
        if (rc < 0) {
          sts = -3;
        } else if (rc == 0 && setLst(conDir, chain, lst, arc) != 0) {
          BmFreeArea(arc->PNTP);
          BmFreeArea(arc);
          sts = -1;
        }
      }
    }
    break;
  }
  BmFreeArea(cand);
  if (sts != 0) std::printf("### NSscnConTmpNr ERROR : status = %d\n", sts);
  return sts;
}

namespace {

// Appends chain j to chain i (forward) or puts it in front (backward).
void joinChains(NSscnfTmpLstTbl* lst, NSscnfTmpLstIdx* ci, NSscnfTmpLstIdx* cj, bool forward) {
  NSscnfTmpLst* L = lst->lstA;
  if (forward) {
    L[ci->eLst - 1].N_LIST = cj->sLst;
    L[cj->sLst - 1].F_LIST = ci->eLst;
    ci->eLst = cj->eLst;
  } else {
    L[cj->eLst - 1].N_LIST = ci->sLst;
    L[ci->sLst - 1].F_LIST = cj->eLst;
    ci->sLst = cj->sLst;
  }
  ci->numLst += cj->numLst;
  cj->numLst = 0;
}

void joinAll(NSscnfTmpLstTbl* lst, NSscnfTmpLstIdx* idx, int numIdx, double DIST) {
  NSscnfTmpLst* L = lst->lstA;
  for (int i = 0; i + 1 < numIdx; ++i) {
    for (bool found = true; found;) {
      found = false;
      if (idx[i].numLst == 0 || idx[i].L_FLG == 1) break;
      for (int dirPass = 0; dirPass < 2; ++dirPass) {
        const bool fw = dirPass == 0;
        int best = -1;
        double bestD = DBL_MAX;
        for (int j = i + 1; j < numIdx; ++j) {
          if (idx[j].numLst == 0 || idx[j].L_FLG == 1) continue;
          const NSscnfTmpPlyL* T = L[(fw ? idx[i].eLst : idx[j].eLst) - 1].tmpPly;
          const NSscnfTmpPlyL* H = L[(fw ? idx[j].sLst : idx[i].sLst) - 1].tmpPly;
          const bool ok = fw ? T->EENTID != 0 : H->SENTID != 0;
          if (!ok) continue;
          if (!(T->EENTID == H->SENTID || T->ENTID == H->SENTID || T->EENTID == H->ENTID)) continue;
          if (T->ENTT == 3 || H->ENTT == 3) continue;
          const double d = zqDist3(lastPt(T).cpntA, firstPt(H).cpntA);
          if (d <= DIST && d < bestD) {
            bestD = d;
            best = j;
          }
        }
        if (best >= 0) {
          joinChains(lst, &idx[i], &idx[best], fw);
          found = true;
        }
      }
    }
  }
}

// Reopens a closed chain at its leftmost leading vertical surface piece.
void moveStart(NSscnfTmpLstTbl* lst, NSscnfTmpLstIdx* ch, int k) {
  NSscnfTmpLst* L = lst->lstA;
  int firstV = 0, best = 0;
  double bestMin = 0;
  int cur = ch->sLst;
  for (int cnt = 0; cur != 0 && cnt < ch->numLst; ++cnt, cur = L[cur - 1].N_LIST) {
    const NSscnfTmpPlyL* p = L[cur - 1].tmpPly;
    if (p->ENTT != 1) continue;
    if (extent(p, k) >= 1e-6) break;
    if (firstV == 0 || p->BOX[2 * k] < bestMin) {
      if (firstV == 0) firstV = cur;
      best = cur;
      bestMin = p->BOX[2 * k];
    }
  }
  if (best == 0 || best == firstV) return;
  L[ch->eLst - 1].N_LIST = ch->sLst;
  L[ch->sLst - 1].F_LIST = ch->eLst;
  const int pred = L[best - 1].F_LIST;
  L[best - 1].F_LIST = 0;
  L[pred - 1].N_LIST = 0;
  ch->sLst = best;
  ch->eLst = pred;
}

bool allVertical(const NSscnfTmpLstTbl* lst, const NSscnfTmpLstIdx* ch, int k) {
  int cur = ch->sLst;
  for (int cnt = 0; cur != 0 && cnt < ch->numLst; ++cnt, cur = lst->lstA[cur - 1].N_LIST)
    if (extent(lst->lstA[cur - 1].tmpPly, k) > 1e-6) return false;
  return true;
}

// Box and SPARA/EPARA of a new scan polyline.
void setScan(NSscnfScnPlyL* s, int n, NSplbfPlyLPnt* p, int tmpAxs) {
  std::memset(s, 0, sizeof *s);
  s->NPNT = n;
  s->PNTP = p;
  for (int k = 0; k < 3; ++k) {
    s->BOX[2 * k] = DBL_MAX;
    s->BOX[2 * k + 1] = -DBL_MAX;
  }
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      if (p[i].cpntA[k] < s->BOX[2 * k]) s->BOX[2 * k] = p[i].cpntA[k];
      if (p[i].cpntA[k] > s->BOX[2 * k + 1]) s->BOX[2 * k + 1] = p[i].cpntA[k];
    }
  const int k = axisOf(tmpAxs);
  const double sg = (tmpAxs == 1 || tmpAxs == 3) ? 1.0 : -1.0;
  s->SPARA = sg * p[0].cpntA[k];
  s->EPARA = sg * p[n - 1].cpntA[k];
}

// The chains: from each free seed piece (with constraint data first the
// highest one between two entities) the pieces connected forward and
// backward. 0; -1 memory; -3 the connection.
int seedChains(int tmpAxs, int numTmpPly, NSscnfTmpPlyL* tmpPlyA, const NSkvnfCalCnd* calCnd, bool snap,
               NSscnfTmpLstIdx* idx, int* numIdx, NSscnfTmpLstTbl* lst) {
  int sts = 0;
  for (bool firstSeed = true; sts == 0; firstSeed = false) {
    NSscnfTmpPlyL* seed = nullptr;
    if (firstSeed && constraintMode(calCnd)) {
      double zmax = -1.0e9;
      for (int i = 0; i < numTmpPly; ++i) {
        NSscnfTmpPlyL& t = tmpPlyA[i];
        if ((t.CFLG == 0 || t.CFLG == 3) && t.ENTT != 3 && t.SENTID != t.EENTID && t.BOX[5] > zmax) {
          zmax = t.BOX[5];
          seed = &t;
        }
      }
      if (seed != nullptr && snap) BdgSnpLinF("ENTID:%d se:%d ee:%d", seed->ENTID, seed->SENTID, seed->EENTID);
    }
    for (int i = 0; i < numTmpPly && seed == nullptr; ++i)
      if ((tmpPlyA[i].CFLG == 0 || tmpPlyA[i].CFLG == 3) && tmpPlyA[i].ENTT != 3) seed = &tmpPlyA[i];
    if (seed == nullptr || *numIdx >= numTmpPly) break;
    if (newEntry(lst, seed) != 0) {
      sts = -1;
      break;
    }
    NSscnfTmpLstIdx& ch = idx[(*numIdx)++];
    ch = NSscnfTmpLstIdx{1, lst->num, lst->num, static_cast<std::uint8_t>(seed->CFLG == 3 ? 1 : 0)};
    seed->CFLG = 2;
    if (ch.L_FLG == 0) {
      int rc = NSscnConTmpNr(1, tmpAxs, seed, numTmpPly, tmpPlyA, calCnd, &ch, lst);
      if (rc == 0 && ch.L_FLG == 0) rc = NSscnConTmpNr(-1, tmpAxs, seed, numTmpPly, tmpPlyA, calCnd, &ch, lst);
      if (rc != 0) sts = -3;
    }
  }
  return sts;
}

// The points of a chain's scan polyline in *nP: the pieces' points and two
// for each gap bridged (its bridge flag set). Ore pieces are trimmed on the
// way. 0; -12 the trim.
int chainCount(int tmpAxs, NSscnfTmpLstTbl* lst, NSscnfTmpLst* L, const NSscnfTmpLstIdx& ch, double DIST,
               double TOL, int k, bool snap, int* nP) {
  int N = 0;
  const NSscnfTmpPlyL* prev = nullptr;
  int cur = ch.sLst;
  for (int cnt = 0; cur != 0 && cnt < ch.numLst; ++cnt, cur = L[cur - 1].N_LIST) {
    NSscnfTmpLst& E = L[cur - 1];
    E.SFLG = 0;
    if (E.tmpPly->ENTT == 2 && delOrePly(tmpAxs, lst, cur, DIST) != 0) {
      *nP = N;
      return -12;
    }
    const NSscnfTmpPlyL* p = E.tmpPly;
    N += p->NPNT;
    if (prev != nullptr) {
      const double* a = lastPt(prev).cpntA;
      const double* b = firstPt(p).cpntA;
      const double d2 = std::fabs(a[k] - b[k]);
      const double d = std::hypot(a[k] - b[k], a[2] - b[2]);
      bool bridge = d2 >= TOL;
      if (!bridge && p->ENTT == 1) bridge = prev->ENTT == 2 ? d >= TOL : d2 > 2e-6;
      if (bridge) {
        E.SFLG = 1;
        N += 2;
      }
    }
    if (snap)
      BdgSnpLinF("\tENTID=%d(%d), F_LIST=%d N_LIST=%d, SFLG=%d", p->ENTID, p->ENTT, E.F_LIST, E.N_LIST, E.SFLG);
    prev = p;
  }
  *nP = N;
  return 0;
}

// A closed chain stays closed when its end pieces share an entity and its
// ends lie close (the gap bridged where needed, two more points in *N);
// else it is opened.
void closeLoop(NSscnfTmpLst* L, NSscnfTmpLstIdx* ch, double DIST, double TOL, int k, int* N) {
  const NSscnfTmpPlyL* f = L[ch->sLst - 1].tmpPly;
  const NSscnfTmpPlyL* l = L[ch->eLst - 1].tmpPly;
  bool keep = *N > 2 && f->ENTT != 3 && l->ENTT != 3 &&
              (f->SENTID == l->EENTID || f->SENTID == l->ENTID || f->ENTID == l->EENTID);
  if (keep) {
    const double* a = lastPt(l).cpntA;
    const double* b = firstPt(f).cpntA;
    const double d = zqDist3(a, b), d2 = std::fabs(a[k] - b[k]);
    bool bridge = false;
    if (d2 > DIST && d2 >= TOL) {
      keep = false;
    } else if (f->ENTT == 2 || l->ENTT == 2 || d2 <= 2e-6) {
      bridge = TOL <= d && d <= DIST;
    } else {
      bridge = true;
    }
    if (bridge) {
      L[ch->sLst - 1].SFLG = 1;
      *N += 2;
    }
  }
  if (!keep) {
    ch->L_FLG = 0;
    L[ch->sLst - 1].SFLG = 0;
  }
}

// A new scan polyline of N points, the chain's. 0 or the allocation's
// status (no record left behind).
int chainScan(NSscnfTmpLstIdx* ch, NSscnfTmpLst* L, int N, double TOL, int tmpAxs, int* numScnPly,
              NSscnfScnPlyL** scnPlyA) {
  NSscnfScnPlyL* rec = nullptr;
  int sts = NSscnMemSPlyL(scnPlyA, numScnPly, &rec);
  if (sts != 0) return sts;
  NSplbfPlyLPnt* pts = nullptr;
  sts = NSscnMemPLPnt(N, &pts);
  if (sts != 0) {
    std::memset(rec, 0, sizeof *rec);
    --*numScnPly;
    --NSscnxNumScnPlyL;
    return sts;
  }
  NSscnSetPlyPt(ch, L, ch->eLst, pts, TOL);
  setScan(rec, N, pts, tmpAxs);
  return 0;
}

// Free vertices that no scan polyline covers get a half circle. 0; -9 the
// cover check; -7 the arc; else an allocation's status.
int halfCircles(int tmpAxs, int numTmpPly, NSscnfTmpPlyL* tmpPlyA, double TOL, int* numScnPly,
                NSscnfScnPlyL** scnPlyA) {
  const double tolA[2] = {2e-6, 2e-6};
  int sts = 0;
  for (int i = 0; i < numTmpPly && sts == 0; ++i) {
    NSscnfTmpPlyL& v = tmpPlyA[i];
    if (v.CFLG != 0 || v.ENTT != 3) continue;
    const int cov = NSscnChkVtxAc(tmpAxs, *numScnPly, *scnPlyA, &v);
    if (cov < 0) {
      sts = -9;
      break;
    }
    if (cov != 1) continue;
    NSscnfTmpPlyL* arc = nullptr;
    const int rc = NSscnCreTmpAc(1, tmpAxs, &v, 2, nullptr, nullptr, firstPt(&v).cpntA, tolA, TOL, &arc);
    if (rc < 0) {
      sts = -7;
      break;
    }
    if (rc != 0) continue;
    NSscnfScnPlyL* rec = nullptr;
    NSplbfPlyLPnt* pts = nullptr;
    sts = NSscnMemSPlyL(scnPlyA, numScnPly, &rec);
    if (sts == 0) {
      sts = NSscnMemPLPnt(arc->NPNT, &pts);
      if (sts == 0) {
        std::memcpy(pts, arc->PNTP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(arc->NPNT));
        setScan(rec, arc->NPNT, pts, tmpAxs);
      } else {
        std::memset(rec, 0, sizeof *rec);
        --*numScnPly;
        --NSscnxNumScnPlyL;
      }
    }
    BmFreeArea(arc->PNTP);
    BmFreeArea(arc);
  }
  return sts;
}

// Arc pieces that entered chains are ours: each freed once.
void freeChainArcs(const NSscnfTmpLstTbl& lst) {
  NSscnfTmpLst* L = lst.lstA;
  for (int e = 0; L != nullptr && e < lst.num; ++e) {
    NSscnfTmpPlyL* p = L[e].tmpPly;
    if (p != nullptr && p->ENTT == 3 && p->NPNT > 1) {
      BmFreeArea(p->PNTP);
      BmFreeArea(p);
      for (int f = e + 1; f < lst.num; ++f)
        if (L[f].tmpPly == p) L[f].tmpPly = nullptr;
    }
  }
}

}  // namespace

int NSscnConTmpPl(int tmpAxs, int numTmpPly, NSscnfTmpPlyL* tmpPlyA, const NSkvnfCalCnd* calCnd,
                  int* numScnPly, NSscnfScnPlyL** scnPlyA) {
  BDG_TRACE(BDG_ID_NSscnConTmpPl, "NSscnConTmpPl");
  *numScnPly = 0;
  *scnPlyA = nullptr;
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("tmpAxs=%d, numTmpPly=%d", tmpAxs, numTmpPly);
  int found = 0;
  NScmnfDbgPth* dbg = nullptr;
  NScmnDbgPthFind(764061, &found, &dbg);
  if (found == 1 && numTmpPly > 0) NScmnDbgPthPutTPlyL(dbg, numTmpPly, tmpPlyA);
  if (numTmpPly < 1) return 0;
  NSscnMemIniPL();
  const int k = axisOf(tmpAxs);
  const double DIST = calCnd->dist, TOL = calCnd->tol;
  auto* idx = static_cast<NSscnfTmpLstIdx*>(BmAllocAry(BDG_ID_NSscnConTmpPl, numTmpPly, sizeof(NSscnfTmpLstIdx)));
  NSscnfTmpLstTbl lst{0, 3 * numTmpPly, nullptr};
  lst.lstA = static_cast<NSscnfTmpLst*>(BmAllocAry(BDG_ID_NSscnConTmpPl, lst.max, sizeof(NSscnfTmpLst)));
  int sts = 0;
  int numIdx = 0;
  if (idx == nullptr || lst.lstA == nullptr) sts = -1;
  if (sts == 0) sts = seedChains(tmpAxs, numTmpPly, tmpPlyA, calCnd, snap, idx, &numIdx, &lst);
  if (sts == 0) joinAll(&lst, idx, numIdx, DIST);
  // One scan polyline per chain.
  NSscnfTmpLst* L = lst.lstA;
  for (int c = 0; c < numIdx && sts == 0; ++c) {
    NSscnfTmpLstIdx& ch = idx[c];
    if (ch.numLst <= 0) continue;
    if (ch.L_FLG == 1) moveStart(&lst, &ch, k);
    if (calCnd->toolRad + calCnd->thick > TOL && allVertical(&lst, &ch, k)) {
      if (snap) BdgSnpLinF("\n[TmpPly=%d] numlst=%d <=== delNrmPly", c, ch.numLst);
      ch.numLst = 0;
      continue;
    }
    if (snap)
      BdgSnpLinF("\n[TmpPly=%d] numlst=%d S_LIST=%d E_LIST=%d L_FLG=%d", c, ch.numLst, ch.sLst, ch.eLst, ch.L_FLG);
    int N = 0;
    sts = chainCount(tmpAxs, &lst, L, ch, DIST, TOL, k, snap, &N);
    if (sts != 0) break;
    if (ch.L_FLG == 1) closeLoop(L, &ch, DIST, TOL, k, &N);
    if (snap) BdgSnpLinF("[TmpPly=%d] numPnt=%d L_FLG=%d", c, N, ch.L_FLG);
    if (N <= 0) continue;
    sts = chainScan(&ch, L, N, TOL, tmpAxs, numScnPly, scnPlyA);
  }
  if (sts == 0) sts = halfCircles(tmpAxs, numTmpPly, tmpPlyA, TOL, numScnPly, scnPlyA);
  freeChainArcs(lst);
  if (sts == 0) {
    NScmnfDbgPth* dbg2 = nullptr;
    found = 0;
    NScmnDbgPthFind(764062, &found, &dbg2);
    const NScmnfDbgPthSet* ds = NScmnxDbgPth;
    const bool skip = ds != nullptr && ds->entId != 0 && NSscnxNegPass == 1 && NSscnxNegSrfId != ds->entId;
    if (found == 1 && !skip && *numScnPly > 0) NScmnDbgPthPutSPlyL(dbg2, *numScnPly, *scnPlyA);
  }
  if (lst.lstA != nullptr) BmFreeArea(lst.lstA);
  if (idx != nullptr) BmFreeArea(idx);
  return sts;
}
