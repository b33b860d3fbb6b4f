// Checks of the lines projected down a two-level block: whether a line runs
// along a fillet between the levels or over a genuine step, and which model
// edges it crosses below its upper end.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_array.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// The box of a surface record; false for a kind without one.
bool SurfaceBox(const NSentRec* rec, const double** box) {
  switch (rec->type) {
    case 310: *box = static_cast<const NSatrPln*>(rec->atrP)->MINMAX; return true;
    case 320: *box = static_cast<const NSatrTbl*>(rec->atrP)->MINMAX; return true;
    case 330: *box = static_cast<const NSatrRev*>(rec->atrP)->MINMAX; return true;
    case 340: *box = static_cast<const NSatrCyl*>(rec->atrP)->MINMAX; return true;
    case 350: *box = static_cast<const NSatrCone*>(rec->atrP)->MINMAX; return true;
    case 360: *box = static_cast<const NSatrSph*>(rec->atrP)->MINMAX; return true;
    case 370: *box = static_cast<const NSatrFSrf*>(rec->atrP)->MINMAX; return true;
    default: return false;
  }
}

bool IsSurface(std::int32_t type) {
  switch (type) {
    case 310: case 311: case 320: case 330: case 340: case 350: case 360: case 370: return true;
    default: return false;
  }
}

// The uv of the first point of a nearest-point list, which is freed; false
// when the list holds none. *freed false when the free failed.
bool FirstUv(YHead* head, double* uv, bool* freed) {
  bool found = false;
  if (head != nullptr && head->common_p != nullptr && head->common_p[0].start_chain_p != nullptr) {
    const auto* d = static_cast<const YPsData*>(head->common_p[0].start_chain_p->data_p_p);
    uv[0] = d->uv[0];
    uv[1] = d->uv[1];
    found = true;
  }
  *freed = head == nullptr || WmFreeCn(head) == 0;
  return found;
}

// Maps the face reader's statuses onto the checks' own.
int FaceStatus(int st, int read, int loops, int bounds, int memory, int conv) {
  switch (st) {
    case -1: return read;
    case -2: return loops;
    case -3: case -4: return memory;
    case -5: return bounds;
    default: return conv;
  }
}

// The kernel surfaces of a set of faces, freed with the set.
struct FaceSet {
  explicit FaceSet(std::int32_t uid) : srf(uid) {}
  BmArray<YSrf*> srf;
  ~FaceSet() {
    for (YSrf* s : srf) {
      if (s != nullptr) WmFreeSfC(s);
    }
  }
};

// The middle point of a projected line (see NSbndChkPrjLin).
void MiddlePoint(double tol, int n, const NSplbfPlyLPnt* p, double* mid) {
  const double zm = 0.5 * (p[0].cpntA[2] + p[n - 1].cpntA[2]);
  for (int i = 0; i < n; ++i) {
    if (std::fabs(p[i].cpntA[2] - zm) < tol) {
      std::memcpy(mid, p[i].cpntA, 3 * sizeof(double));
      return;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (p[i].cpntA[2] < zm) {
      const double* a = p[i > 0 ? i - 1 : i].cpntA;
      for (int x = 0; x < 3; ++x) mid[x] = 0.5 * (a[x] + p[i].cpntA[x]);
      return;
    }
  }
  std::memcpy(mid, p[0].cpntA, 3 * sizeof(double));
}

}  // namespace

int NSbndCreSrTbl(int fd, int mode, const double* box, int* numP, std::int32_t** idsP) {
  BDG_TRACE(BDG_ID_NSbndCreSrTbl, "NSbndCreSrTbl");
  *numP = 0;
  *idsP = nullptr;
  if (mode != 0 && mode != 1) {
    BdgErrSts(-2);
    return BdgFail(-2);
  }
  // A list that cannot grow fails as the memory of the table.
  auto noMemory = [&] {
    BdgErrSts(-1);
    return BdgFail(-1);
  };
  BmArray<std::int32_t> all(bdg_trc.id());
  std::int32_t id = 0, type = 0;
  for (;;) {
    const int st = NSapiInqSeq02(fd, &type, &id);
    if (st == 1) break;
    if (st != 0) {
      BdgErrSts(-3);
      return BdgFail(-3);
    }
    if (IsSurface(type) && !all.Push(id)) return noMemory();
  }
  if (all.empty()) return 1;
  BmArray<std::int32_t> kept(bdg_trc.id());
  for (std::int32_t sid : all) {
    NSentRec* rec = nullptr;
    if (NSapiGetGeo(sid, 1, &rec) != 0 || rec == nullptr) {
      BdgErrSts(-4);
      return BdgFail(-4);
    }
    const double* b = nullptr;
    // A surface without a box (the infinite plane) meets every box.
    const bool hasBox = SurfaceBox(rec, &b);
    bool keep = mode == 0 || !hasBox;
    if (!keep) {
      keep = true;
      for (int x = 0; x < 3; ++x) {
        keep = keep && box[2 * x] <= b[2 * x + 1] && box[2 * x + 1] >= b[2 * x];
      }
    }
    if (NSapiWkFree01(1, &rec) != 0) {
      BdgErrSts(-6);
      return BdgFail(-6);
    }
    if (keep && !kept.Push(sid)) return noMemory();
  }
  if (kept.empty()) return 1;
  auto* ids =
      static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), kept.size(), sizeof(std::int32_t)));
  if (ids == nullptr) {
    BdgErrSts(-1);
    return BdgFail(-1);
  }
  std::copy(kept.begin(), kept.end(), ids);
  *numP = static_cast<int>(kept.size());
  *idsP = ids;
  return 0;
}

int NSbndChkFlt2(NSkvnfCalCnd* cal, int n, const NSplbfPlyLPnt* pnts, const double* mid,
                 int nsrf, const std::int32_t* srfIds, int* result) {
  BDG_TRACE(BDG_ID_NSbndChkFlt2, "NSbndChkFlt2");
  result[0] = result[1] = result[2] = 0;
  const double* tolA = cal->plyTolSP->tolA;
  const double limit = cal->plyTolSP->tolA[1] + cal->plyTolSP->parltol;
  const double r1 = cal->ctTlSetSP->calToolSP->r1;
  const double window[2] = {r1 - 0.5, r1 + 0.5};
  // Each surface once, with its fillet kind and parameter direction.
  FaceSet faces(bdg_trc.id());
  BmArray<int> kind(bdg_trc.id()), fuv(bdg_trc.id());
  if (nsrf > 0 && (!faces.srf.Reserve(nsrf) || !kind.Assign(nsrf, 0) || !fuv.Assign(nsrf, 0))) {
    return BdgFail(-1);
  }
  for (int s = 0; s < nsrf; ++s) {
    YSrf* srf = nullptr;
    const int fst = NSiofFacSrfSY(srfIds[s], tolA, bdg_trc.id(), &srf, nullptr, nullptr);
    if (fst != 0) return BdgFail(FaceStatus(fst, -2, -3, -4, -1, -5));
    faces.srf.Push(srf);  // room reserved above
    double rad = 0.0, c[3], sp[3], ep[3];
    int typ = 0, uv = 0;
    if (NSglbChkFlt(srf, window, tolA, &typ, &uv, &rad, c, sp, ep) != 0) return BdgFail(-6);
    kind[s] = typ;
    fuv[s] = uv;
  }
  const double* test[3] = {pnts[0].cpntA, mid, pnts[n - 1].cpntA};
  for (int t = 0; t < 3; ++t) {
    BmArray<std::array<double, 3>> cand(bdg_trc.id());
    for (int s = 0; s < nsrf; ++s) {
      YSrf* srf = faces.srf[s];
      const int typ = kind[s];
      if (typ != 0 && typ != 1 && typ != 3) continue;
      double dist = 0.0, uv[2] = {0.0, 0.0};
      int pst = 0;
      YHead* head = nullptr;
      if (ynps00(test[t], srf, tolA, &dist, &pst, &head) < 0) {
        if (head != nullptr) WmFreeCn(head);
        return BdgFail(-7);
      }
      bool freed = true;
      if (!FirstUv(head, uv, &freed)) {
        if (!freed) return BdgFail(-8);
        continue;
      }
      if (!freed) return BdgFail(-8);
      if (typ == 0) {
        std::array<double, 3> p{};
        if (yvsf13(srf->bsrf_p, uv, 0, 2, 2, p.data()) != 0) return BdgFail(-7);
        if (!cand.Push(p)) return BdgFail(-1);
        continue;
      }
      // The section through the nearest point: its end points.
      const int dir = fuv[s];
      YHead* cs = nullptr;
      const int ist = yspr01(srf, 0, dir, uv[dir], tolA, &cs);
      if (ist < 0) {
        if (cs != nullptr) WmFreeCn(cs);
        return BdgFail(-9);
      }
      if (ist == 0 && cs != nullptr && cs->common_p[0].start_chain_p != nullptr) {
        YChain* c0 = cs->common_p[0].start_chain_p;
        YChain* c = c0;
        do {
          const auto* d = static_cast<const YCsData*>(c->data_p_p);
          for (int e = 0; e < 2; ++e) {
            std::array<double, 3> p{};
            if (yvtp00(d->xyz_crv_p, e, p.data()) == 2) {
              WmFreeCn(cs);
              return BdgFail(-10);
            }
            if (!cand.Push(p)) {
              WmFreeCn(cs);
              return BdgFail(-1);
            }
          }
          c = c->next_p;
        } while (c != nullptr && c != c0);
      }
      if (cs != nullptr && WmFreeCn(cs) != 0) return BdgFail(-8);
    }
    if (cand.empty()) continue;
    std::int64_t lo = 0, hi = 0;
    for (std::int64_t k = 1; k < cand.size(); ++k) {
      if (cand[k][0] < cand[lo][0]) lo = k;
      if (cand[k][0] > cand[hi][0]) hi = k;
    }
    double d1[3], d2[3];
    auto unit = [&](const std::array<double, 3>& a, double* u) {
      double l = 0.0;
      for (int x = 0; x < 3; ++x) {
        u[x] = test[t][x] - a[static_cast<std::size_t>(x)];
        l += u[x] * u[x];
      }
      l = std::sqrt(l);
      for (int x = 0; x < 3; ++x) u[x] = l > 0.0 ? u[x] / l : 0.0;
    };
    unit(cand[lo], d1);
    unit(cand[hi], d2);
    const double dot = d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2];
    result[t] = dot <= 0.0 || std::fabs(dot) <= limit ? 1 : 0;
  }
  return 0;
}

int NSbndDelBound(NSkvnfCalCnd* cal, int nsrf, const std::int32_t* srfIds, const double* mid,
                  int n, const NSplbfPlyLPnt* pnts, int* numP, std::int32_t** idsP) {
  BDG_TRACE(BDG_ID_NSbndDelBound, "NSbndDelBound");
  static_cast<void>(n);
  *numP = 0;
  *idsP = nullptr;
  struct Edge {
    std::int32_t id;
    double s[3], e[3];
  };
  BmArray<Edge> edges(bdg_trc.id());
  BmArray<std::int32_t> out(bdg_trc.id());
  bool grown = true;  // false once a list could not grow
  const double* top = pnts[0].cpntA;
  const double told = cal->plyTolSP->tolA[0], tola = cal->plyTolSP->tolA[1];
  auto test = [&] {
    for (const Edge& ed : edges) {
      if (std::find(out.begin(), out.end(), ed.id) != out.end()) continue;
      const bool between = ed.s[2] > mid[2] && ed.s[2] < top[2] && ed.e[2] > mid[2] &&
                           ed.e[2] < top[2];
      if (!between) continue;
      const double p[2] = {top[0], top[1]};
      const double s2[2] = {ed.s[0], ed.s[1]}, e2[2] = {ed.e[0], ed.e[1]};
      static constexpr double kDirs[2][2] = {{1.0, 0.0}, {0.0, 1.0}};
      for (const auto& d : kDirs) {
        double xp[kGeoNstLen];
        if (zxln02(2, 2, p, d, 2, s2, e2, told, tola, xp) == 0) {
          grown = grown && out.Push(ed.id);
          break;
        }
      }
    }
  };
  for (int s = 0; s < nsrf; ++s) {
    std::int32_t nlop = 0;
    std::int32_t* lops = nullptr;
    if (NSapiInqFacLp(srfIds[s], &nlop, &lops) != 0) return BdgFail(-1);
    for (int l = 0; l < nlop; ++l) {
      std::int32_t nb = 0;
      std::int32_t* bnds = nullptr;
      std::int32_t* dirs = nullptr;
      if (NSapiInqLopBd(lops[l], &nb, &bnds, &dirs) != 0) {
        NSapiWkFree02(lops);
        return BdgFail(-2);
      }
      for (int b = 0; b < nb; ++b) {
        Edge ed{bnds[b], {}, {}};
        if (NSapiGetEdgPt(bnds[b], ed.s, ed.e) != 0) {
          NSapiWkFree02(bnds);
          NSapiWkFree02(dirs);
          NSapiWkFree02(lops);
          return BdgFail(-3);
        }
        if (!edges.Push(ed)) {
          NSapiWkFree02(bnds);
          NSapiWkFree02(dirs);
          NSapiWkFree02(lops);
          return BdgFail(-4);
        }
      }
      const bool freed = NSapiWkFree02(bnds) == 0 && NSapiWkFree02(dirs) == 0;
      if (!freed) {
        NSapiWkFree02(lops);
        return BdgFail(-5);
      }
      test();
      if (!grown) {
        NSapiWkFree02(lops);
        return BdgFail(-4);
      }
    }
    if (NSapiWkFree02(lops) != 0) return BdgFail(-5);
  }
  if (out.empty()) return 0;
  auto* ids =
      static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), out.size(), sizeof(std::int32_t)));
  if (ids == nullptr) return BdgFail(-4);
  std::copy(out.begin(), out.end(), ids);
  *numP = static_cast<int>(out.size());
  *idsP = ids;
  return 0;
}

int NSbndChkPrjLin(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, int numLin, const int* cntA,
                   NSplbfPlyLPnt* const* pntAA, int* edgNumA, std::int32_t** edgAA) {
  BDG_TRACE(BDG_ID_NSbndChkPrjLin, "NSbndChkPrjLin");
  const bool snap = bdg_trc.snapping();
  for (int l = 0; l < numLin; ++l) {
    edgNumA[l] = 0;
    edgAA[l] = nullptr;
  }
  if (cal == nullptr) return BdgFail(-1);
  const double rad = cal->itfThick + cal->thick + 0.05 + 0.5 * cal->toolSetSP->toolSP->diamet;
  const double* tolA = cal->plyTolSP->tolA;
  if (snap) {
    BdgSnpVal("rad(工具半径)", "%f", rad);
    BdgSnpVal("linnum(接触線分数)", "%d", numLin);
  }
  auto done = [&](int st) {
    if (snap) BdgSnpVal("status =", "%d", st);
    if (st >= 0) return st;
    // A failure hands out no edge lists.
    for (int l = 0; l < numLin; ++l) {
      if (edgAA[l] != nullptr) BmFreeArea(edgAA[l]);
      edgAA[l] = nullptr;
      edgNumA[l] = 0;
    }
    return BdgFail(st);
  };
  // Every line counts: a step anywhere rejects.
  int verdict = 1;
  for (int l = 0; l < numLin; ++l) {
    const int n = cntA[l];
    const NSplbfPlyLPnt* p = pntAA[l];
    if (n < 1 || p == nullptr) continue;
    double mid[3];
    MiddlePoint(cal->dist, n, p, mid);
    const double box[6] = {mid[0] - rad, mid[0] + rad, mid[1] - rad,
                           mid[1] + rad, mid[2] - rad, mid[2] + rad};
    int nsrf = 0;
    std::int32_t* ids = nullptr;
    const int tst = NSbndCreSrTbl(NSbndSlvPrm(ctx)->rgnMdlNo, 1, box, &nsrf, &ids);
    if (tst < 0) return done(-4);
    if (tst == 1) {
      if (verdict != 0) verdict = 2;
      continue;
    }
    BmArray<std::int32_t> contact(bdg_trc.id());
    for (int s = 0; s < nsrf; ++s) {
      YSrf* srf = nullptr;
      const int fst = NSiofFacSrfSY(ids[s], tolA, bdg_trc.id(), &srf, nullptr, nullptr);
      if (fst != 0) {
        BmFreeArea(ids);
        return done(FaceStatus(fst, -6, -7, -8, -2, -10));
      }
      double dist = 0.0, uv[2] = {0.0, 0.0};
      int pst = 0;
      YHead* head = nullptr;
      const int nst = ynps00(mid, srf, tolA, &dist, &pst, &head);
      bool freed = true;
      bool found = nst >= 0 && FirstUv(head, uv, &freed);
      if (nst < 0 && head != nullptr) WmFreeCn(head);
      double q[3];
      if (found && yvsf13(srf->bsrf_p, uv, 0, 2, 2, q) != 0) found = false;
      WmFreeSfC(srf);
      if (nst < 0 || !freed) {
        BmFreeArea(ids);
        if (!freed && snap) BdgSnpLin(" WmFreeCn Error");
        return done(nst < 0 ? -11 : -3);
      }
      if (found) {
        const double d = std::sqrt((q[0] - mid[0]) * (q[0] - mid[0]) +
                                   (q[1] - mid[1]) * (q[1] - mid[1]) +
                                   (q[2] - mid[2]) * (q[2] - mid[2]));
        if (d < rad + 0.05 && !contact.Push(ids[s])) {
          BmFreeArea(ids);
          return done(-2);
        }
      }
    }
    if (BmFreeArea(ids) != 0) return done(-3);
    int flags[3] = {0, 0, 0};
    if (NSbndChkFlt2(cal, n, p, mid, static_cast<int>(contact.size()), contact.data(), flags) !=
        0) {
      return done(-5);
    }
    const int set = flags[0] + flags[1] + flags[2];
    int res;
    if (set == 3) {
      res = 1;
    } else if (set > 0) {
      res = 2;
    } else {
      int ne = 0;
      std::int32_t* edg = nullptr;
      if (NSbndDelBound(cal, static_cast<int>(contact.size()), contact.data(), mid, n, p, &ne,
                        &edg) != 0) {
        return done(-12);
      }
      res = ne > 0 ? 0 : 2;
      edgNumA[l] = ne;
      edgAA[l] = edg;
    }
    if (res == 0) verdict = 0;
    else if (res == 2 && verdict != 0) verdict = 2;
  }
  return done(verdict);
}
