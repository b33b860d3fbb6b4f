// Holder checks of moves: the points of a move raised by the largest lift
// a holder part placed at their tool tip needs to clear the surfaces, and
// the candidate moves of motion elements flagged where it does.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "model/nsglb.h"
#include "projection/holder_internal.h"
#include "projection/moves_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// Part box: x min, x max, y min, y max, z min of a holder part relative to
// the tool tip.
struct PartBox {
  double b[5];
};

struct Ctx {
  NSkvnfCalCnd* cal;
  int numPnt;
  NSplbfPlyLPnt* pntA;
  const PartBox* parts;
  int ntool;
  double tdwn;
  double tolA[2];
};

// Whether part box q placed at the tip below C meets the plan box b
// (x min, x max, y min, y max) and reaches down to its top ztop.
bool Meets(const PartBox& q, const double* C, double tdwn, const double* b, double ztop) {
  return C[0] + q.b[0] <= b[1] && C[0] + q.b[1] >= b[0] && C[1] + q.b[2] <= b[3] &&
         C[1] + q.b[3] >= b[2] && C[2] + q.b[4] - tdwn <= ztop;
}
// Index of the first part that does, or -1.
int FirstMeeting(const Ctx& x, const double* C, const double* b, double ztop) {
  for (int k = 0; k < x.ntool; ++k) {
    if (Meets(x.parts[k], C, x.tdwn, b, ztop)) return k;
  }
  return -1;
}

bool SurfaceNear(void* ctx, const NScmnfTarSrf* srf) {
  const Ctx& x = *static_cast<const Ctx*>(ctx);
  const double D = x.cal->dist;
  const double b[4] = {srf->box[0] - D, srf->box[1] + D, srf->box[2] - D, srf->box[3] + D};
  for (int i = 0; i < x.numPnt; ++i) {
    if (FirstMeeting(x, x.pntA[i].cpntA, b, srf->box[5] + D) >= 0) return true;
  }
  return false;
}

int Chunk(void* ctx, Plyhedron2* ph, const NScmnfTarSrf*, NSprjfCtTlSet* set) {
  const Ctx& x = *static_cast<const Ctx*>(ctx);
  NSprjfChkGrp G;
  NSprjChkGrp(ph, &G);
  const double D = x.cal->dist;
  double* cbox = G.cbox;
  auto widen = [D](double* b) {
    b[0] -= D;
    b[1] += D;
    b[2] -= D;
    b[3] += D;
  };
  widen(cbox);
  for (int g = 0; g < G.ngrp; ++g) widen(G.gbox[g]);
  int chk[50];
  const int nset = set->numTlup + set->numHld + set->numAtc + set->numKui;
  for (int k = 0; k < 50; ++k) chk[k] = k < nset ? 1 : 0;
  for (int i = 0; i < x.numPnt; ++i) {
    NSplbfPlyLPnt* p = &x.pntA[i];
    if (FirstMeeting(x, p->cpntA, cbox, cbox[5]) < 0) continue;
    std::int32_t first = 0;
    for (int g = 0; g < G.ngrp; first += G.cnt[g], ++g) {
      if (FirstMeeting(x, p->cpntA, G.gbox[g], G.gbox[g][5]) < 0) continue;
      const Plyhedron2 run{G.cnt[g], ph->patchA + first, {}};
      p->cpntA[2] -= x.tdwn;
      const int st = NSprjHdPtSfT(p, &run, set, chk, x.tolA);
      p->cpntA[2] += x.tdwn;
      if (st < 0) return -8;
      if (st == 1) p->zchgflg = 1;
    }
  }
  return 0;
}

double ToolDown(const NSprjfCtTlSet* s) {
  switch (s->tltyp) {
    case NSPRJ_BALL: return s->calToolSP->r1;
    case NSPRJ_TPBALL:
    case NSPRJ_RADIUS:
    case NSPRJ_TPRADIUS: return s->calToolSP->r;
    default: return 0.0;
  }
}

}  // namespace

int NSprjACHdTch(NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, int mode, int numPnt,
                 NSplbfPlyLPnt* pntA) {
  BDG_TRACE(BDG_ID_NSprjACHdTch, "NSprjACHdTch");
  Plyhedron2* wph = nullptr;
  if (NSprjWmAlloc(BDG_ID_NSprjACHdTch, &wph) != 0) return -1;
  for (int i = 0; i < numPnt; ++i) {
    if (mode == 1) pntA[i].cpntA[2] = -DBL_MAX;
    pntA[i].zchgflg = 2;
    pntA[i].zchglflg = 0;
    pntA[i].xyA[0] = 0.0;
  }
  Ctx x{};
  x.cal = calSP;
  x.numPnt = numPnt;
  x.pntA = pntA;
  x.tolA[0] = calSP->dist;
  x.tolA[1] = calSP->ang;
  // The holder tests read the part boxes: both sets are used placed.
  NSprjfCtTlSet *ct = nullptr, *itf = nullptr, *ownCt = nullptr, *ownItf = nullptr;
  int st = NSprjPlacedSet(calSP->ctTlSetSP, x.tolA, &ct, &ownCt);
  if (st == 0) st = NSprjPlacedSet(calSP->itfTlSetSP, x.tolA, &itf, &ownItf);
  PartBox* parts = nullptr;
  if (st == 0) {
    x.ntool = ct->numTlup + ct->numHld + ct->numAtc + ct->numKui;
    x.tdwn = ToolDown(ct);
    if (x.ntool > 0) {
      parts = static_cast<PartBox*>(BmCAllocAry(BDG_ID_NSprjACHdTch, x.ntool, sizeof(PartBox)));
      if (parts == nullptr) st = -1;
    }
  }
  if (st == 0 && x.ntool > 0 && numPnt > 0) {
    const NSprjfHldPrt* lists[4] = {ct->tlupSP, ct->hldSP, ct->atcSP, ct->kuiSP};
    const std::int32_t nums[4] = {ct->numTlup, ct->numHld, ct->numAtc, ct->numKui};
    int q = 0;
    for (int l = 0; l < 4; ++l) {
      for (std::int32_t k = 0; k < nums[l]; ++k, ++q) {
        for (int c = 0; c < 5; ++c) parts[q].b[c] = lists[l][k].BOX[c];
      }
    }
    x.parts = parts;
    double lo[3], hi[3];
    NSprjPlMinMax(numPnt, pntA, 0, lo, hi);
    const double* b = ct->box;
    const double bx = 0.1 * (b[1] - b[0]), by = 0.1 * (b[3] - b[2]);
    NSprjfWmWalk k{lo[2] - x.tdwn,
                   {lo[0] + b[0] - bx, hi[0] + b[1] + bx, lo[1] + b[2] - by, hi[1] + b[3] + by},
                   false, ct, itf, SurfaceNear, Chunk, &x};
    NSprjfWrkMsh w{};
    w.wph = wph;
    w.uid = BDG_ID_NSprjACHdTch;
    w.who = "NSprjACHdTch";
    w.memMsg = true;
    w.chgTol = calSP->dist;
    st = NSprjWmWalk(&w, rgnSP, calSP, &k);
    if (st == 0) {
      for (int i = 0; i < numPnt; ++i) {
        if (pntA[i].zchgflg == 1) pntA[i].cpntA[2] += pntA[i].xyA[0];
      }
    }
  }
  if (parts != nullptr) BmFreeArea(parts);
  NSprjFreeTlSet(ownCt);
  NSprjFreeTlSet(ownItf);
  (void)NSprjWmFree(wph);
  return st;
}

int NSprjACHdTch2(NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, int allcheck, int npath,
                  NSprjfMvPath* mvpathSP) {
  BDG_TRACE(BDG_ID_NSprjACHdTch2, "NSprjACHdTch2");
  if (rgnSP == nullptr || calSP == nullptr || (allcheck != 0 && allcheck != 1) || npath < 1 ||
      mvpathSP == nullptr) {
    return -2;
  }
  const double r1 = calSP->ctTlSetSP->calToolSP->r1;
  const double t = calSP->tol;
  const double pitch = 2.0 * std::sqrt((2.0 * r1 - t) * t);
  const double tolA[2] = {calSP->dist, calSP->ang};
  for (int e = 0; e < npath; ++e) {
    NSprjfMvPath& mv = mvpathSP[e];
    for (int side = 1; side <= 2; ++side) {
      if ((side == 1 ? mv.iaprflg : mv.oaprflg) != 1) continue;
      NSplbfEltPPts* cand = side == 1 ? mv.aprSP : mv.retSP;
      const std::int32_t n = side == 1 ? mv.napr : mv.nret;
      const std::uint8_t kind = side == 1 ? mv.aprkind : mv.retkind;
      if (cand == nullptr) continue;
      bool found = false;
      // Order 0, 1, n - 1, 2, n - 2, ...: from both ends of the fan.
      for (std::int32_t v = 0; v < n; ++v) {
        const std::int32_t j = v == 0 ? 0 : (v % 2 == 1 ? (v + 1) / 2 : n - v / 2);
        NSplbfEltPPts* c = &cand[j];
        if (found && allcheck == 0) {
          c->cntflg = 1;
          continue;
        }
        if (c->cntflg == 1 || c->numPnt < 1 || c->pntsSP == nullptr) continue;
        int np = c->numPnt;
        NSplbfPlyLPnt* pts = c->pntsSP;
        NSplbfPlyLPnt* own = nullptr;
        if (kind == 1) {
          if (c->numPnt < 2 ||
              NSprjLPitPly(c->pntsSP[0].cpntA, c->pntsSP[1].cpntA, pitch, tolA, &np, &own) != 0) {
            return -31;
          }
          pts = own;
        }
        const int st = NSprjACHdTch(rgnSP, calSP, 0, np, pts);
        if (st < 0) {
          if (own != nullptr) BmFreeArea(own);
          return -32;
        }
        for (int i = 0; i < np; ++i) {
          if (pts[i].zchgflg == 1) c->cntflg = 1;
        }
        if (own != nullptr && BmFreeArea(own) != 0) return -91;
        if (allcheck == 0 && c->cntflg == 0) found = true;
      }
    }
  }
  return 0;
}
