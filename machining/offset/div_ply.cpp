// The part of a shape's chain or of a transit point list between two
// positions, walked in either direction and past the end of a closed line,
// with the exact start and end points inserted inside segments; the part is
// appended to the output.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

using Pnt = double[3];

// One element of the part: a source position, or an inserted point copied
// from the record at src with its position replaced by pnt.
struct Item {
  int src;
  const double* pnt;  // null: the record itself
};

// The line as positions: the shape's records in chain order or the transit
// records.
struct Line {
  int n = 0;
  NSkvnfArePnt** rec = nullptr;  // kind 3
  const NSscnfTrsPnt* trs = nullptr;  // kind 6
  const double* at(int i) const { return rec != nullptr ? rec[i]->pnt : trs[i].pntA; }
};

bool same(const double* a, const double* b, double tol2) {
  double s = 0.0;
  for (int k = 0; k < 3; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return s < tol2;
}

// kvnDPLSub00 for the forward direction: the positions and insertion flags
// of the stretch from point a in segment i to point b in segment j.
struct Stretch {
  int sPos, ePos;
  bool sIns, eIns;
};

Stretch kvnDPLSub00(const Line& l, int i, const double* a, int j, const double* b, double tol2) {
  const int last = l.n - 1;
  Stretch s{i, j, false, false};
  auto segLong = [&](int k) { return k < last && !same(l.at(k), l.at(k + 1), tol2); };
  if (same(a, l.at(last), tol2)) {
    s.sPos = same(a, l.at(0), tol2) ? 0 : last;
  } else if (segLong(i)) {
    if (same(a, l.at(i + 1), tol2)) {
      s.sPos = i + 1;
    } else if (!same(a, l.at(i), tol2)) {
      s.sPos = i + 1;
      s.sIns = true;
    }
  }
  if (same(b, l.at(last), tol2)) {
    s.ePos = last;
  } else if (segLong(j)) {
    if (same(b, l.at(j + 1), tol2)) {
      s.ePos = j + 1;
    } else if (!same(b, l.at(j), tol2)) {
      s.eIns = true;
    }
  }
  if (s.ePos == 0 && !s.eIns) s.ePos = last;
  return s;
}

// The forward sequence of the stretch (inserted points included).
int forwardItems(const Line& l, const Stretch& s, int seg, const double* a, const double* b,
                 bool sameSeg, Item* out) {
  int n = 0;
  if (sameSeg) {
    // Both points inside one segment, in order: the part between them.
    out[n++] = Item{seg, a};
    out[n++] = Item{seg + 1, b};
    return n;
  }
  if (s.sIns) out[n++] = Item{s.sPos - 1, a};
  if (s.ePos >= s.sPos) {
    for (int k = s.sPos; k <= s.ePos; ++k) out[n++] = Item{k, nullptr};
  } else {
    for (int k = s.sPos; k < l.n; ++k) out[n++] = Item{k, nullptr};
    for (int k = 0; k <= s.ePos; ++k) out[n++] = Item{k, nullptr};
  }
  if (s.eIns) out[n++] = Item{s.ePos + 1, b};
  return n;
}

void boxAdd(double* box, const double* p) {
  for (int k = 0; k < 3; ++k) {
    if (p[k] < box[2 * k]) box[2 * k] = p[k];
    if (p[k] > box[2 * k + 1]) box[2 * k + 1] = p[k];
  }
}

void boxEmpty(double* box) {
  for (int k = 0; k < 3; ++k) {
    box[2 * k] = 1.0e9;
    box[2 * k + 1] = -1.0e9;
  }
}

// kvnDPLSub02: appends the items to the output shape with their curve
// records. 0 or -1.
int kvnDPLSub02(const NSkvnfShpAr* src, const Line& l, const Item* it, int n, NSkvnfShpAr* out) {
  // Each run of equal source cid opens a curve: at most n new curves.
  const std::int64_t bytes =
      BmArySize(static_cast<std::int64_t>(out->numcrv + n), sizeof(NSkvnfShpCrv));
  if (bytes > INT32_MAX) return -1;
  auto* crv =
      static_cast<NSkvnfShpCrv*>(out->crvSP == nullptr ? BmAllocAry(BDG_ID_NSkvnDivPlyLn, bytes, 1)
                                                       : BmReallocAry(out->crvSP, bytes, 1));
  if (crv == nullptr) return -1;
  out->crvSP = crv;
  const int firstNew = out->numcrv;
  int curSrcCid = -1;
  NSkvnfShpCrv* cur = nullptr;
  for (int k = 0; k < n; ++k) {
    const NSkvnfArePnt* s = l.rec[it[k].src];
    NSkvnfArePnt* p = NSkvnGetShpPt(out);
    if (p == nullptr) return -1;
    const int pid = p->pid;
    std::memcpy(p, s, sizeof *p);
    p->pid = pid;
    if (it[k].pnt != nullptr) std::memcpy(p->pnt, it[k].pnt, sizeof p->pnt);
    p->nxvSP = p->prvSP = p->nxXSP = p->nxYSP = nullptr;
    p->nxtSP = nullptr;
    p->preSP = out->pntLstSP;
    if (out->pntLstSP != nullptr) out->pntLstSP->nxtSP = p;
    else out->pntFstSP = p;
    out->pntLstSP = p;
    boxAdd(out->arbox, p->pnt);
    if (cur == nullptr || s->cid != curSrcCid) {
      if (s->cid < 0 || s->cid >= src->numcrv || src->crvSP == nullptr) return -1;
      cur = &out->crvSP[out->numcrv];
      *cur = src->crvSP[s->cid];
      cur->cid = out->numcrv++;
      cur->pntSP = p;
      cur->numpnt = 0;
      curSrcCid = s->cid;
    }
    p->cid = cur->cid;
    cur->numpnt++;
  }
  int pid = 0;
  for (NSkvnfArePnt* p = out->pntFstSP; p != nullptr; p = p->nxtSP) p->pid = pid++;
  for (int c = 0; c < out->numcrv; ++c) {
    NSkvnfShpCrv* cv = &out->crvSP[c];
    NSkvnfArePnt* p = cv->pntSP;
    const bool rebuild = c == firstNew || c == out->numcrv - 1;
    if (rebuild && c >= firstNew) boxEmpty(cv->crvbox);
    for (int k = 0; p != nullptr && k < cv->numpnt; ++k, p = p->nxtSP) {
      p->aF = k == cv->numpnt - 1 ? 3 : (k == 0 ? 2 : p->aF);
      if (rebuild && c >= firstNew) boxAdd(cv->crvbox, p->pnt);
    }
  }
  return 0;
}

// kvnDPLSub04: appends the items to the output transit list. 0 or -1.
int kvnDPLSub04(const Line& l, const Item* it, int n, NSscnfTrsPntHed* out) {
  const std::int64_t need = static_cast<std::int64_t>(out->trsPos) + n;
  if (need * static_cast<std::int64_t>(sizeof(NSscnfTrsPnt)) > INT32_MAX) return -1;
  if (need > out->trsArea) {
    const std::int32_t bytes = BmArySize(need, sizeof(NSscnfTrsPnt));
    auto* g = static_cast<NSscnfTrsPnt*>(out->trsPntSP == nullptr
        ? BmAllocArea(BDG_ID_NSkvnDivPlyLn, bytes) : BmReallocArea(out->trsPntSP, bytes));
    if (g == nullptr) return -1;
    out->trsPntSP = g;
    out->trsArea = static_cast<std::int32_t>(need);
  }
  for (int k = 0; k < n; ++k) {
    NSscnfTrsPnt* t = &out->trsPntSP[out->trsPos++];
    if (it[k].pnt == nullptr) {
      *t = l.trs[it[k].src];
    } else {
      *t = l.trs[0];
      t->Typ = 0;
      std::memcpy(t->pntA, it[k].pnt, sizeof t->pntA);
      std::memcpy(t->pnt2A, it[k].pnt, sizeof t->pnt2A);
    }
  }
  return 0;
}

int fail(int st, const char* line, int sub) {
  if (NSkvnxDbgOff == 0) std::printf(line, "NSkvnDivPlyLn", sub);
  return BdgFail(st);
}

// The parameter of the point nearest to p on the shape's points (kind 1).
int nearPar(const NSkvnfShpAr* shp, double* p, bool start, double* par) {
  double (*pts)[3] = nullptr;
  int n = 0;
  if (NSkvnCnvShpDt(4, const_cast<NSkvnfShpAr*>(shp), 0, 0, nullptr, nullptr, &pts, &n) != 0 ||
      pts == nullptr) {
    return -5;
  }
  double q[3], prm = 0.0, d = 0.0;
  int seg = -1, same = 0;
  const int st = NSkvnGetNerPt(p, 1, pts, nullptr, nullptr, n, q, &seg, &prm, 0.0, &same, &d);
  int res = 0;
  if (st != 0 || seg < 0) {
    res = -6;
  } else {
    *par = seg + prm;
    if (start && *par < 1e-4) {
      *par = 0.0;
      std::memcpy(p, pts[0], sizeof(Pnt));
    } else if (!start && *par > n - 1 - 1e-4) {
      *par = n - 1;
      std::memcpy(p, pts[n - 1], sizeof(Pnt));
    }
  }
  BmFreeArea(pts);
  return res;
}

}  // namespace

int NSkvnDivPlyLn(int kind, int getDir, int range, NSkvnfShpAr* shp, NSscnfTrsPntHed* trs,
                  double stPar, double edPar, double* stPntA, double* edPntA, double tol,
                  NSkvnfShpAr** outShpP, NSscnfTrsPntHed** outTrsP) {
  BDG_TRACE(BDG_ID_NSkvnDivPlyLn, "NSkvnDivPlyLn");
  const char* kInput = "\n[%s ERROR] Input Parameter \n";
  const bool shape = kind == 3;
  if ((kind != 3 && kind != 6) || (getDir != 1 && getDir != -1) ||
      (shape && (shp == nullptr || outShpP == nullptr)) ||
      (!shape && (trs == nullptr || outTrsP == nullptr || trs->trsPntSP == nullptr)) ||
      (range == 1 && (stPntA == nullptr || edPntA == nullptr))) {
    return fail(-1, kInput, 0);
  }
  const bool snap = bdg_trc.snapping();
  char pre[64];
  std::snprintf(pre, sizeof pre, "<S:%2d/C:%2d %s>", NSkvnxDbgSCCnt[0], NSkvnxDbgSCCnt[1],
                "NSkvnDivPlyLn");
  if (snap) {
    BdgSnpLinF("%s getDir=%d range=%d stPar=%lf edPar=%lf", pre, getDir, range, stPar, edPar);
    if (stPntA != nullptr && edPntA != nullptr) {
      BdgSnpLinF("%s stPntA=%lf,%lf,%lf edPntA=%lf,%lf,%lf", pre, stPntA[0], stPntA[1], stPntA[2],
                 edPntA[0], edPntA[1], edPntA[2]);
    }
    if (shape) BdgSnpLinF("%s numpnt=%d", pre, shp->numpnt);
    else BdgSnpLinF("%s trsPos=%d", pre, trs->trsPos);
  }
  if (shape && range == 1 && (stPar < 0.0 || edPar < 0.0)) {
    int st = 0;
    if (stPar < 0.0) st = nearPar(shp, stPntA, true, &stPar);
    if (st == 0 && edPar < 0.0) st = nearPar(shp, edPntA, false, &edPar);
    if (st == -5) return fail(-5, "\n[%s ERROR] in NSkvnCnvShpDt status=%d\n", st);
    if (st != 0) return fail(-6, "\n[%s ERROR] in NSkvnGetNerPt status=%d\n", st);
  }
  // The line's positions.
  // The positions and the part's items, released on every way out.
  BmAreaSet held(BDG_ID_NSkvnDivPlyLn);
  Line l;
  if (shape) {
    l.rec = held.Take<NSkvnfArePnt*>(shp->numpnt > 0 ? shp->numpnt : 1);
    if (l.rec == nullptr) return fail(-3, "\n[%s ERROR] on kvnDPLSub01 status=%d\n", -1);
    for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && l.n < shp->numpnt; p = p->nxtSP) {
      l.rec[l.n++] = p;
    }
  } else {
    l.trs = trs->trsPntSP;
    l.n = trs->trsPos;
  }
  if (l.n < 1) {
    return fail(-3, "\n[%s ERROR] on kvnDPLSub01 status=%d\n", -1);
  }
  const int last = l.n - 1;
  // The part in forward order.
  const std::int64_t cap = 2 * static_cast<std::int64_t>(l.n) + 4;
  auto* items = held.Take<Item>(cap);
  if (items == nullptr) {
    return fail(-3, "\n[%s ERROR] on kvnDPLSub01 status=%d\n", -1);
  }
  int n = 0;
  if (range == 0) {
    for (int k = 0; k < l.n; ++k) items[n++] = Item{k, nullptr};
  } else {
    // kvnDPLSub01: the segment of each parameter.
    if (!(stPar >= 0.0 && stPar <= last && edPar >= 0.0 && edPar <= last)) {
      return fail(-3, "\n[%s ERROR] on kvnDPLSub01 status=%d\n", -1);
    }
    // Walking backward takes the stretch from the end to the start forward.
    const double aPar = getDir == 1 ? stPar : edPar, bPar = getDir == 1 ? edPar : stPar;
    const double* a = getDir == 1 ? stPntA : edPntA;
    const double* b = getDir == 1 ? edPntA : stPntA;
    const int i = static_cast<int>(aPar), j = static_cast<int>(bPar);
    const double tol2 = tol * tol;
    const Stretch s = kvnDPLSub00(l, i, a, j, b, tol2);
    const bool sameSeg = i == j && s.sIns && s.eIns && aPar <= bPar;
    if (snap) {
      BdgSnpLinF("%s stincflg = %d", pre, !sameSeg && s.ePos < s.sPos ? 1 : 0);
      BdgSnpLinF("%s rngSposA = %d %d rngEposA = %d %d", pre, i, s.sPos, j, s.ePos);
      BdgSnpLinF("%s rngSflgA = %d %d rngEflgA = %d %d", pre, s.sIns ? 1 : 0, 0, s.eIns ? 1 : 0, 0);
    }
    n = forwardItems(l, s, i, a, b, sameSeg, items);
  }
  if (getDir == -1) {
    for (int k = 0; k < n / 2; ++k) {
      Item t = items[k];
      items[k] = items[n - 1 - k];
      items[n - 1 - k] = t;
    }
  }
  int st = 0;
  if (shape) {
    if (*outShpP == nullptr) {
      auto* o = static_cast<NSkvnfShpAr*>(
          BmCAllocArea(BDG_ID_NSkvnDivPlyLn, static_cast<std::int32_t>(sizeof(NSkvnfShpAr))));
      if (o == nullptr || NSkvnIniShpAr(o, 1) != 0) {
        if (o != nullptr) BmFreeArea(o);
        st = -3;
      } else {
        o->shptyp = shp->shptyp;
        o->rgside = shp->rgside;
        o->ocflag = shp->ocflag;
        o->dirflg = shp->dirflg;
        *outShpP = o;
      }
    }
    if (st == 0 && kvnDPLSub02(shp, l, items, n, *outShpP) != 0) st = -4;
  } else {
    if (*outTrsP == nullptr) {
      *outTrsP = static_cast<NSscnfTrsPntHed*>(
          BmCAllocArea(BDG_ID_NSkvnDivPlyLn, static_cast<std::int32_t>(sizeof(NSscnfTrsPntHed))));
      if (*outTrsP == nullptr) st = -3;
    }
    if (st == 0 && kvnDPLSub04(l, items, n, *outTrsP) != 0) st = -7;
  }
  held.Release();
  if (st == -3) return fail(-3, "\n[%s ERROR] on kvnDPLSub01 status=%d\n", -1);
  if (st == -4) return fail(-4, "\n[%s ERROR] on kvnDPLSub02 status=%d\n", -1);
  if (st == -7) return fail(-7, "\n[%s ERROR] on kvnDPLSub04 status=%d\n", -1);
  return 0;
}
