// Boundary loops of a face as boundary-edge polylines, loop by loop in the
// store's order, each polyline oriented along its loop; the reversal of a
// polyline; the release of a loop set; whether a loop crosses or touches
// itself in the face's parameters.
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <cstring>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_array.h"
#include "entity/nsapi.h"
#include "model/boundary_loops_internal.h"
#include "model/edge_polyline_internal.h"
#include "model/nsglb.h"

namespace {

constexpr std::int32_t kUid = BDG_ID_NSglbMdlBndLp;

void lpStart(double* box, double* uvbox) {
  for (int i = 0; i < 3; ++i) {
    box[i] = DBL_MAX;
    box[3 + i] = -DBL_MAX;
  }
  uvbox[0] = uvbox[1] = DBL_MAX;
  uvbox[2] = uvbox[3] = -DBL_MAX;
}

void lpTakeBox(double* box, const double* mn, const double* mx) {
  for (int i = 0; i < 3; ++i) {
    box[i] = std::fmin(box[i], mn[i]);
    box[3 + i] = std::fmax(box[3 + i], mx[i]);
  }
}

void lpTakeUv(double* uvbox, const double* uv) {
  uvbox[0] = std::fmin(uvbox[0], uv[0]);
  uvbox[1] = std::fmin(uvbox[1], uv[1]);
  uvbox[2] = std::fmax(uvbox[2], uv[0]);
  uvbox[3] = std::fmax(uvbox[3], uv[1]);
}

// The stored polyline of an edge copied into ply with its own point array.
// 0; 1 none stored; -3 the store failed or the stored one has no point; -1
// memory.
int lpStored(std::int32_t bndid, PlyLin* ply) {
  PlyLin* st = nullptr;
  const int rc = NSapiGetPly(bndid, &st);
  if (rc == 1) return 1;
  if (rc != 0 || st == nullptr) return -3;
  int out = 0;
  if (st->npnt <= 0) {
    out = -3;
  } else if (PLinData* a = eply::NewPoints(kUid, st->npnt)) {
    *ply = *st;
    std::memcpy(a, st->plinP, sizeof(PLinData) * static_cast<std::size_t>(st->npnt));
    eply::Link(a, st->npnt);
    ply->plinP = a;
  } else {
    out = -1;
  }
  NSapiWkFree02(st);
  return out;
}

// The work arrays of one loop, released on every path.
struct LpEdges {
  std::int32_t n = 0;
  std::int32_t* bnd = nullptr;
  std::int32_t* crv = nullptr;
  std::int32_t* dir = nullptr;
  ~LpEdges() {
    for (std::int32_t* p : {bnd, crv, dir}) {
      if (p != nullptr) NSapiWkFree02(p);
    }
  }
};

// One loop into lop. Statuses of NSglbMdlBndLp.
int lpLoop(std::int32_t lopid, int ofsdir, double ofsval, double chktol, double dsttol,
           const double* tolA, bool snap, NLopDat* lop) {
  LpEdges e;
  if (NSapiInqElpEg(lopid, &e.n, &e.bnd, &e.crv, &e.dir) != 0) return -3;
  lpStart(lop->box, lop->uvbox);
  lop->nply = e.n;
  if (e.n <= 0) {
    lop->nply = 0;
    return 0;
  }
  lop->plyA = static_cast<PlyLin*>(
      BmCAllocAry(kUid, e.n, sizeof(PlyLin)));
  if (lop->plyA == nullptr) return -1;
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < e.n; ++i) {
    if (snap) BdgSnpVal("境界線ID", "%d", e.bnd[i]);
    PlyLin* ply = &lop->plyA[k];
    int st = lpStored(e.bnd[i], ply);
    if (st < 0) return st;
    if (st == 1) {
      st = NSglbMdlBndLn(e.bnd[i], ofsdir, ofsval, chktol, dsttol, tolA, ply);
      if (st < 0) return -4;
      if (st == 1) {
        --lop->nply;
        continue;
      }
    }
    if (e.dir[i] == 2) {
      if (NSglbMdlBndRv(ply, tolA) != 0) return -5;
      std::swap(ply->svtxid, ply->evtxid);
      std::swap(ply->lsfid, ply->rsfid);
      ply->revflg = 1;
    }
    lpTakeBox(lop->box, ply->boxmin, ply->boxmax);
    for (std::int32_t j = 0; j < ply->npnt; ++j) lpTakeUv(lop->uvbox, ply->plinP[j].lsprm);
    if (snap) {
      Bdgsnp("始点", "E", ply->plinP[0].pntA, 3, 3);
      Bdgsnp("終点", "E", ply->plinP[ply->npnt - 1].pntA, 3, 3);
    }
    ++k;
  }
  return 0;
}

// Closed in the parameter plane: the loop's first point takes the uv of its
// last; a loop that kept no polyline has nothing to close.
void lpClose(NLopDat* lop) {
  if (lop->nply <= 0) return;
  const PlyLin& last = lop->plyA[lop->nply - 1];
  const double uv[2] = {last.plinP[last.npnt - 1].lsprm[0], last.plinP[last.npnt - 1].lsprm[1]};
  std::memcpy(lop->plyA[0].plinP[0].lsprm, uv, sizeof uv);
}

// The points of a loop in order, their parameters in the face's and their
// places in space: 1; 0 when the loop is no closed polygon in the
// parameter plane (it runs round a seam or through a pole, where the
// parameters jump): such a loop is not looked at; -1 when the lists cannot
// grow.
int lpPolygon(const NLopDat* lop, BmArray<const double*>* uv, BmArray<const double*>* xyz) {
  uv->Clear();
  xyz->Clear();
  double box[4] = {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (std::int32_t i = 0; i < lop->nply; ++i) {
    const PlyLin& ply = lop->plyA[i];
    for (std::int32_t j = 0; j < ply.npnt; ++j) lpTakeUv(box, ply.plinP[j].lsprm);
  }
  const double size = std::fmax(box[2] - box[0], box[3] - box[1]);
  if (!(size > 0.0) || !std::isfinite(size)) return 0;
  const double gap = 1.0e-4 * size;  // polyline ends that meet
  auto dist = [](const double* p, const double* q) { return std::hypot(p[0] - q[0], p[1] - q[1]); };
  for (std::int32_t i = 0; i < lop->nply; ++i) {
    const PlyLin& ply = lop->plyA[i];
    for (std::int32_t j = 0; j < ply.npnt; ++j) {
      const double* p = ply.plinP[j].lsprm;
      if (j == 0 && !uv->empty() && dist(p, uv->back()) > gap) return 0;
      if (!uv->Push(p) || !xyz->Push(ply.plinP[j].pntA)) return -1;
    }
  }
  if (uv->size() < 4 || dist((*uv)[0], uv->back()) > gap) return 0;
  return 1;
}

}  // namespace

int NSglbMdlLpCrs(std::int32_t srfid, double chktol, double dsttol, const double* tolA,
                  std::int32_t* lopNo, double* xyz) {
  BDG_TRACE(BDG_ID_NSglbMdlLpCrs, "NSglbMdlLpCrs");
  *lopNo = 0;
  std::int32_t nlop = 0;
  std::int32_t* lopids = nullptr;
  if (NSapiInqFacLp(srfid, &nlop, &lopids) != 0) return -3;
  int found = 0;
  BmArray<const double*> uv(bdg_trc.id());
  BmArray<const double*> pnt(bdg_trc.id());
  for (std::int32_t l = 0; l < nlop && found == 0; ++l) {
    NLopDat lop{};
    int st = lpLoop(lopids[l], 1, 0.0, chktol, dsttol, tolA, false, &lop);
    const int poly = st == 0 ? lpPolygon(&lop, &uv, &pnt) : 0;
    if (poly < 0) st = -1;
    if (st == 0 && poly > 0) {
      std::int64_t a = 0, b = 0;
      double t = 0.0;
      const int met = NSglbPlgCrs(uv.size(), uv.data(), 1, &a, &b, &t);
      if (met < 0) st = -1;
      if (met > 0) {
        const double* p = pnt[a];
        const double* q = pnt[b];
        for (int c = 0; c < 3; ++c) xyz[c] = p[c] + t * (q[c] - p[c]);
        *lopNo = l + 1;
        found = 1;
      }
    }
    // The loop's own arrays go; the record itself lives here.
    if (lop.plyA != nullptr) {
      for (std::int32_t i = 0; i < lop.nply; ++i) {
        if (lop.plyA[i].plinP != nullptr) BmFreeArea(lop.plyA[i].plinP);
      }
      BmFreeArea(lop.plyA);
    }
    if (st < 0) {
      if (lopids != nullptr) NSapiWkFree02(lopids);
      return st;
    }
  }
  if (lopids != nullptr) NSapiWkFree02(lopids);
  return found;
}


int NSglbMdlBndLp(std::int32_t srfid, int ofsdir, double ofsval, double chktol, double dsttol,
                  const double* tolA, NLopSet** setP) {
  BDG_TRACE(BDG_ID_NSglbMdlBndLp, "NSglbMdlBndLp");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("srfid", "%d", srfid);
    BdgSnpVal("chktol", "%f", chktol);
    BdgSnpVal("dsttol", "%f", dsttol);
    Bdgsnp("tolA", "E", tolA, 2, 2);
  }
  *setP = nullptr;
  std::int32_t nlop = 0;
  std::int32_t* lopids = nullptr;
  if (NSapiInqFacLp(srfid, &nlop, &lopids) != 0) return BdgFail(-3);
  auto fail = [&](int st) {
    if (lopids != nullptr) NSapiWkFree02(lopids);
    return BdgFail(st);
  };
  auto* set = static_cast<NLopSet*>(BmCAllocArea(kUid, sizeof(NLopSet)));
  if (set == nullptr) return fail(-1);
  *setP = set;
  lpStart(set->box, set->uvbox);
  set->nlop = nlop;
  if (nlop > 0) {
    set->lopA = static_cast<NLopDat*>(
        BmCAllocAry(kUid, nlop, sizeof(NLopDat)));
    if (set->lopA == nullptr) {
      set->nlop = 0;
      return fail(-1);
    }
  }
  for (std::int32_t l = 0; l < nlop; ++l) {
    NLopDat* lop = &set->lopA[l];
    const int st = lpLoop(lopids[l], ofsdir, ofsval, chktol, dsttol, tolA, snap, lop);
    if (st != 0) return fail(st);
    lpClose(lop);
    lpTakeBox(set->box, lop->box, lop->box + 3);
    if (l == 0) std::memcpy(set->uvbox, lop->uvbox, sizeof set->uvbox);
  }
  if (lopids != nullptr) NSapiWkFree02(lopids);
  return 0;
}

int NSglbMdlBndRv(PlyLin* ply, const double* tolA) {
  BDG_TRACE(BDG_ID_NSglbMdlBndRv, "NSglbMdlBndRv");
  if (bdg_trc.snapping()) Bdgsnp("tolA", "E", tolA, 2, 2);
  const std::int32_t n = ply->npnt;
  if (n < 2) return -2;
  PLinData* a = eply::NewPoints(BDG_ID_NSglbMdlBndRv, n);
  if (a == nullptr) return -1;
  const PLinData* o = ply->plinP;
  const double s0 = o[0].prm, s1 = o[n - 1].prm;
  for (std::int32_t i = 0; i < n; ++i) {
    const PLinData& p = o[n - 1 - i];
    PLinData& q = a[i];
    std::memcpy(q.pntA, p.pntA, sizeof q.pntA);
    for (int j = 0; j < 3; ++j) q.tanA[j] = -p.tanA[j];
    q.prm = i == 0 ? s0 : i == n - 1 ? s1 : s0 + s1 - p.prm;
    q.lsflg = p.rsflg;
    q.rsflg = p.lsflg;
    q.lnrmflg = p.rnrmflg;
    q.rnrmflg = p.lnrmflg;
    std::memcpy(q.lsnrmA, p.rsnrmA, sizeof q.lsnrmA);
    std::memcpy(q.rsnrmA, p.lsnrmA, sizeof q.rsnrmA);
    std::memcpy(q.lsprm, p.rsprm, sizeof q.lsprm);
    std::memcpy(q.rsprm, p.lsprm, sizeof q.rsprm);
    q.secflg = p.secflg == 1 ? 2 : p.secflg == 2 ? 1 : p.secflg;
    q.addflg = p.addflg;
    q.calflg = p.calflg;
    q.shtflg = p.shtflg;
    q.zflg = p.zflg;
  }
  eply::Link(a, n);
  BmFreeArea(ply->plinP);
  ply->plinP = a;
  return 0;
}

void NSglbMdlBndFre(NLopSet* set) {
  if (set == nullptr) return;
  for (std::int32_t l = 0; l < set->nlop && set->lopA != nullptr; ++l) {
    NLopDat* lop = &set->lopA[l];
    if (lop->plyA == nullptr) continue;
    for (std::int32_t i = 0; i < lop->nply; ++i) {
      if (lop->plyA[i].plinP != nullptr) BmFreeArea(lop->plyA[i].plinP);
    }
    BmFreeArea(lop->plyA);
  }
  if (set->lopA != nullptr) BmFreeArea(set->lopA);
  BmFreeArea(set);
}
