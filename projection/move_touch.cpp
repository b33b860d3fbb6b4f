// Touch check of candidate approach and retract moves: one walk of the
// surfaces near a batch of element paths, the tool tested at the points of
// every candidate not yet flagged; a candidate the tool touches anywhere
// but at its joint with the element path is flagged.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "model/nsglb.h"
#include "projection/moves_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

struct Ctx {
  NSkvnfCalCnd* cal;
  const double* bmin;
  const double* bmax;
  int n;
  NSprjfMvPath* mv;
  double m, zm, pitch;
  NSprjfTlSph sp;
};

// The points of candidate c of a side of kind: straight ones divided at
// the pitch into *own (to be freed), others its own points.
int Points(const Ctx& x, std::uint8_t kind, const NSplbfEltPPts* c, int* np,
           NSplbfPlyLPnt** pts, NSplbfPlyLPnt** own) {
  *own = nullptr;
  if (kind != 1) {
    *np = c->numPnt;
    *pts = c->pntsSP;
    return 0;
  }
  const double tolA[2] = {x.cal->dist, x.cal->ang};
  if (c->numPnt < 2) return -9;
  if (NSprjLPitPly(c->pntsSP[0].cpntA, c->pntsSP[1].cpntA, x.pitch, tolA, np, own) != 0) return -9;
  *pts = *own;
  return 0;
}

int Chunk(void* ctx, Plyhedron2* ph, const NScmnfTarSrf* srf, NSprjfCtTlSet* set) {
  const Ctx& x = *static_cast<const Ctx*>(ctx);
  NSprjfChkGrp G;
  NSprjChkGrp(ph, &G);
  const double zc = x.bmin[2] + x.sp.a;
  const double corners[4][2] = {
      {x.bmin[0], x.bmin[1]}, {x.bmin[0], x.bmax[1]}, {x.bmax[0], x.bmin[1]}, {x.bmax[0], x.bmax[1]}};
  bool any = false;
  for (const auto& k : corners) any = any || NSprjSphPln(G.pln, G.pln[3], k[0], k[1], zc, x.sp.b);
  if (!any) return 0;
  double* cbox = G.cbox;
  auto widen = [&x](double* b) {
    b[0] -= x.m;
    b[1] += x.m;
    b[2] -= x.m;
    b[3] += x.m;
    b[5] += x.zm;
  };
  widen(cbox);
  for (int g = 0; g < G.ngrp; ++g) widen(G.gbox[g]);
  const double D = x.cal->dist;
  for (int side = 1; side <= 2; ++side) {
    for (int e = 0; e < x.n; ++e) {
      NSprjfMvPath& mv = x.mv[e];
      if ((side == 1 ? mv.iaprflg : mv.oaprflg) != 1) continue;
      const double(*b)[3] = side == 1 ? mv.aprbox : mv.retbox;
      if (b[0][0] - x.m > cbox[1] || b[0][1] - x.m > cbox[3] || b[0][2] - x.m > cbox[5] ||
          b[1][0] + x.m < cbox[0] || b[1][1] + x.m < cbox[2]) {
        continue;
      }
      const std::int32_t nc = side == 1 ? mv.napr : mv.nret;
      NSplbfEltPPts* cand = side == 1 ? mv.aprSP : mv.retSP;
      const std::uint8_t kind = side == 1 ? mv.aprkind : mv.retkind;
      for (std::int32_t j = 0; cand != nullptr && j < nc; ++j) {
        NSplbfEltPPts* c = &cand[j];
        if (c->cntflg == 1 || c->numPnt < 1 || c->pntsSP == nullptr) continue;
        int np = 0;
        NSplbfPlyLPnt *pts = nullptr, *own = nullptr;
        if (Points(x, kind, c, &np, &pts, &own) != 0) return -9;
        int st = 0;
        // The joint with the element path (last of an approach, first of a
        // retract) is left out.
        const int from = side == 1 ? 0 : 1, to = side == 1 ? np - 1 : np;
        for (int i = from; i < to && st == 0 && c->cntflg == 0; ++i) {
          const double* C = pts[i].cpntA;
          if (!NSprjSphPln(G.pln, G.pln[3], C[0], C[1], C[2] + x.sp.a, x.sp.b)) continue;
          std::int32_t first = 0;
          for (int g = 0; g < G.ngrp; first += G.cnt[g], ++g) {
            const double* gb = G.gbox[g];
            if (C[0] < gb[0] || C[0] > gb[1] || C[1] < gb[2] || C[1] > gb[3] ||
                gb[5] < C[2] - x.m || !NSprjSphPln(G.gpln[g], G.gpln[g][3], C[0], C[1], C[2] + x.sp.a, x.sp.b)) {
              continue;
            }
            Plyhedron2 run{G.cnt[g], ph->patchA + first, {}};
            const int t = NSprjMPtSfTch(&pts[i], srf->srfId, &run, set->tltyp, set->calToolSP,
                                        x.cal, x.cal->tol, &D);
            if (t < 0) {
              st = -8;
              break;
            }
            if (t == 1) {
              c->cntflg = 1;
              break;
            }
          }
        }
        if (own != nullptr && BmFreeArea(own) != 0 && st == 0) st = -92;
        if (st != 0) return st;
      }
    }
  }
  return 0;
}

}  // namespace

int NSprjMovSfTch(NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, const double* boxmin,
                  const double* boxmax, int n, NSprjfMvPath* mvSP) {
  BDG_TRACE(BDG_ID_NSprjMovSfTch, "NSprjMovSfTch");
  Plyhedron2* wph = nullptr;
  if (NSprjWmAlloc(BDG_ID_NSprjMovSfTch, &wph) != 0) return -1;
  const NSprjfCtTlSet* ct = calSP->ctTlSetSP;
  const double r1 = ct->calToolSP->r1;
  const double t = calSP->tol;
  Ctx x{calSP, boxmin, boxmax, n, mvSP, 0.0, 0.0, 0.0, {}};
  x.sp = NSprjTlSph(ct->tltyp, ct->calToolSP, NSPRJ_SQRT2);
  x.m = r1 + calSP->dist;
  x.zm = x.sp.c + calSP->dist;
  x.pitch = 2.0 * std::sqrt((2.0 * r1 - t) * t);
  NSprjfWmWalk k{boxmin[2] - x.zm,
                 {boxmin[0] - x.m, boxmax[0] + x.m, boxmin[1] - x.m, boxmax[1] + x.m},
                 true,
                 calSP->ctTlSetSP,
                 calSP->itfTlSetSP,
                 nullptr,
                 Chunk,
                 &x};
  NSprjfWrkMsh w{};
  w.wph = wph;
  w.uid = BDG_ID_NSprjMovSfTch;
  w.who = "NSprjPlyLPnt";
  w.chgTol = std::max(calSP->dist, calSP->mdlTolSP->chktol);
  int st = NSprjWmWalk(&w, rgnSP, calSP, &k);
  if (st == -9) st = -10;  // the offset copy of a built model
  const int fs = NSprjWmFree(wph);
  if (fs == -94) st = -96;
  if (fs == -95) st = -97;
  return st;
}
