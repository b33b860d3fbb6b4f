// Projection of polylines onto the machining target shape: the tool drop at
// every point over the surfaces, chunks, runs of patches and patches in
// reach, each level cut off by box, height and the tool's bounding sphere;
// a chunk from the tile cache is searched through its patch hierarchy.
#include <algorithm>
#include <cfloat>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "common/nscmn.h"
#include "model/nsglb.h"
#include "model/tile_cache.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

struct Ctx {
  const NSprjfWrkMsh* w;  // the walk's work mesh (the cached chunk's hierarchy)
  NSkvnfCalCnd* cal;
  int numPnt;
  NSplbfPlyLPnt* pntA;
  bool two;  // NSprjPlyLPnt2
  NSprjfTlSph sp;
  double m;
  double sbox[4];  // search box x min, x max, y min, y max
  double lo[3], hi[3];
  double zlow, zc;
  NSprjfIdxWork* idxWork;  // the indexed search's list, for the whole drop
  const double* level;     // NSprjPlyLPntAbove's levels (null: the highest touch)
};

// Works one chunk: groups, plane test at the polyline box's corners, and
// the points over the runs in reach. 0, -8 when a touch failed or -1 when
// the indexed search ran out of memory.
int WorkChunk(const Ctx& c, Plyhedron2* ph, const NScmnfTarSrf& srf, std::uint8_t kind,
              const NSprjfCtTlSet* set) {
  // A cached chunk is searched through its hierarchy (the same heights
  // as the groups in order), unless pin corrections apply to its patches;
  // its plane comes with the hierarchy.
  const NSglbfPhIdx* idx = ph == c.w->stored ? c.w->idx : nullptr;
  if (idx != nullptr && idx->pins && NSprjPinsAct(set->tltyp, set->calToolSP, c.cal)) idx = nullptr;
  NSprjfChkGrp G;
  if (idx == nullptr) {
    if (ph == c.w->stored && NSprjWmOpen(c.w) != 0) return -1;
    NSprjChkGrp(ph, &G);
  } else {
    G.ngrp = 0;
    for (int k = 0; k < 4; ++k) G.pln[k] = idx->pln[k];
    for (int k = 0; k < 6; ++k) G.cbox[k] = ph->box[k];
  }
  const double corners[4][2] = {{c.lo[0], c.lo[1]}, {c.lo[0], c.hi[1]}, {c.hi[0], c.lo[1]}, {c.hi[0], c.hi[1]}};
  bool any = false;
  for (const auto& k : corners) any = any || NSprjSphPln(G.pln, G.pln[3], k[0], k[1], c.zc, c.sp.b);
  if (!any) return 0;
  const double dist = c.cal->dist;
  double* cbox = G.cbox;
  auto widen = [&](double* b) {
    b[0] -= c.m;
    b[1] += c.m;
    b[2] -= c.m;
    b[3] += c.m;
    b[5] += c.sp.c + dist;
  };
  widen(cbox);
  for (int g = 0; g < G.ngrp; ++g) widen(G.gbox[g]);
  auto inReach = [&](const double* b, const double* p4, const double* C) {
    return C[2] <= b[5] && C[0] >= b[0] && C[0] <= b[1] && C[1] >= b[2] && C[1] <= b[3] &&
           NSprjSphPln(p4, p4[3], C[0], C[1], C[2] + c.sp.a, c.sp.b);
  };
  // The groups in order, each cut off at its first patch below reach.
  auto byGroups = [&](NSplbfPlyLPnt* p) {
    std::int32_t first = 0;
    for (int g = 0; g < G.ngrp; first += G.cnt[g], ++g) {
      if (!inReach(G.gbox[g], G.gpln[g], p->cpntA)) continue;
      Plyhedron2 run{G.cnt[g], ph->patchA + first, {}};
      const int st = c.two ? NSprjPntSfTc2(p, srf.srfId, kind, &run, set->tltyp, set->calToolSP,
                                           c.cal, G.gpln[g], c.cal->tol, &dist)
                           : NSprjPntSfTch(p, srf.srfId, kind, &run, set->tltyp, set->calToolSP,
                                           c.cal, G.gpln[g], &dist);
      if (st < 0) return false;
    }
    return true;
  };
  for (int i = 0; i < c.numPnt; ++i) {
    NSplbfPlyLPnt* p = &c.pntA[i];
    // A point already above its level stays above it whatever this chunk gives.
    if (c.level != nullptr && p->zchgflg == 1 && p->cpntA[2] > c.level[i]) continue;
    if (!inReach(cbox, G.pln, p->cpntA)) continue;
    if (c.level != nullptr) c.idxWork->enough = c.level[i];
    if (idx != nullptr) {
      const int st = NSprjPntIdxTch(p, srf.srfId, kind, ph, idx, set->tltyp, set->calToolSP, c.cal,
                                    &dist, c.idxWork);
      if (st < 0) return st == -1 ? -1 : -8;
    } else if (!byGroups(p)) {
      return -8;
    }
  }
  return 0;
}

int Chunk(void* ctx, Plyhedron2* ph, const NScmnfTarSrf* srf, NSprjfCtTlSet* set) {
  return WorkChunk(*static_cast<const Ctx*>(ctx), ph, *srf, static_cast<std::uint8_t>(srf->itf == 1 ? 2 : 1), set);
}

int Project(NScmnfTarShp* tar, NSkvnfCalCnd* cal, int mode, int numPnt, NSplbfPlyLPnt* pntA,
            bool two, std::int32_t uid, const char* who, const double* level = nullptr) {
  Plyhedron2* wph = nullptr;
  if (NSprjWmAlloc(uid, &wph) != 0) return -1;
  for (int i = 0; i < numPnt; ++i) {
    pntA[i].zchgflg = 2;
    pntA[i].zchglflg = 0;
    if (mode == 1) pntA[i].cpntA[2] = -DBL_MAX;
  }
  NSprjfWrkMsh w{};
  NSprjfIdxWork idxWork(uid);
  Ctx c{&w, cal, numPnt, pntA, two, {}, 0.0, {}, {}, {}, 0.0, 0.0, &idxWork, level};
  const NSprjfCtTlSet* ct = cal->ctTlSetSP;
  c.sp = NSprjTlSph(ct->tltyp, ct->calToolSP, NSPRJ_SQRT2);
  NSprjPlMinMax(numPnt, pntA, 0, c.lo, c.hi);
  c.m = ct->calToolSP->r1 + cal->dist;
  c.sbox[0] = c.lo[0] - c.m;
  c.sbox[1] = c.hi[0] + c.m;
  c.sbox[2] = c.lo[1] - c.m;
  c.sbox[3] = c.hi[1] + c.m;
  c.zlow = c.lo[2] - (c.sp.c + cal->dist);
  c.zc = c.lo[2] + c.sp.a;
  w.wph = wph;
  w.uid = uid;
  w.who = who;
  w.chgTol = two ? cal->dist : std::max(cal->dist, cal->mdlTolSP->chktol);
  NSprjfWmWalk k{c.zlow, {c.sbox[0], c.sbox[1], c.sbox[2], c.sbox[3]}, true,
                 cal->ctTlSetSP, cal->itfTlSetSP, nullptr, Chunk, &c};
  k.lazy = true;
  int st = numPnt > 0 ? NSprjWmWalk(&w, tar, cal, &k) : 0;
  if (const int fs = NSprjWmFree(wph); fs != 0) st = fs;
  return st;
}

}  // namespace

int NSprjPlyLPnt(NScmnfTarShp* tarShp, NSkvnfCalCnd* cal, int mode, int numPnt,
                 NSplbfPlyLPnt* pntA) {
  BDG_TRACE(BDG_ID_NSprjPlyLPnt, "NSprjPlyLPnt");
  return Project(tarShp, cal, mode, numPnt, pntA, false, BDG_ID_NSprjPlyLPnt, "NSprjPlyLPnt");
}

int NSprjPlyLPnt2(NScmnfTarShp* tarShp, NSkvnfCalCnd* cal, int mode, int numPnt,
                  NSplbfPlyLPnt* pntA) {
  BDG_TRACE(BDG_ID_NSprjPlyLPnt2, "NSprjPlyLPnt2");
  return Project(tarShp, cal, mode, numPnt, pntA, true, BDG_ID_NSprjPlyLPnt2, "NSprjPlyLPnt");
}

int NSprjPlyLPntAbove(NScmnfTarShp* tarShp, NSkvnfCalCnd* cal, int numPnt, NSplbfPlyLPnt* pntA,
                      const double* level) {
  // Traced as the drop it stops early.
  BDG_TRACE(BDG_ID_NSprjPlyLPnt, "NSprjPlyLPnt");
  return Project(tarShp, cal, 0, numPnt, pntA, false, BDG_ID_NSprjPlyLPnt, "NSprjPlyLPnt", level);
}
