// Holder touch along the points of a pick-feed move: for every point the
// largest lift by which a holder part would have to rise to clear the
// surfaces of the target shape, over the work meshes of the surfaces in
// reach.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "common/nscmn.h"
#include "model/nsglb.h"
#include "projection/holder_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kUid = 76631;

// Whether a holder part of the set, placed at the tool point C, can reach
// a patch inside box b (x min .. z max): the part's box meets b in x and y
// and its bottom is not above b's top. This is the test the patch run
// makes per patch; a chunk's or a group's box holds its patches' boxes, so
// a chunk or group that no part meets has no patch that a part meets.
bool PartMeets(const NSprjfCtTlSet* set, const double* C, const double* b) {
  const NSprjfHldPrt* lists[4] = {set->tlupSP, set->hldSP, set->atcSP, set->kuiSP};
  const std::int32_t nums[4] = {set->numTlup, set->numHld, set->numAtc, set->numKui};
  for (int k = 0; k < 4; ++k) {
    for (std::int32_t i = 0; i < nums[k]; ++i) {
      const double* B = lists[k][i].BOX;
      if (B[0] + C[0] <= b[1] && B[1] + C[0] >= b[0] && B[2] + C[1] <= b[3] &&
          B[3] + C[1] >= b[2] && B[4] + C[2] <= b[5]) {
        return true;
      }
    }
  }
  return false;
}

// The lowest bottom of the set's holder parts relative to the tool point,
// or 0 when none reaches below it.
double PartsLow(const NSprjfCtTlSet* set) {
  const NSprjfHldPrt* lists[4] = {set->tlupSP, set->hldSP, set->atcSP, set->kuiSP};
  const std::int32_t nums[4] = {set->numTlup, set->numHld, set->numAtc, set->numKui};
  double low = 0.0;
  for (int k = 0; k < 4; ++k) {
    for (std::int32_t i = 0; i < nums[k]; ++i) low = std::fmin(low, lists[k][i].BOX[4]);
  }
  return low;
}

struct Ctx {
  NSkvnfCalCnd* cal;
  int numPnt;
  NSplbfPlyLPnt* pntA;
  NSprjfCtTlSet* ct;
  NSprjfCtTlSet* itf;
  double tolA[2];
  double sbox[4];
  double zlow;
};

// Every point against the groups of the chunk that a holder part placed at
// the point can reach.
int WorkChunk(const Ctx& c, Plyhedron2* ph, NSprjfCtTlSet* set) {
  NSprjfChkGrp G;
  NSprjChkGrp(ph, &G);
  const int ntool = set->numTlup + set->numHld + set->numAtc + set->numKui;
  int chk[50];
  for (int i = 0; i < ntool && i < 50; ++i) chk[i] = 1;
  for (int i = 0; i < c.numPnt; ++i) {
    NSplbfPlyLPnt* p = &c.pntA[i];
    if (!PartMeets(set, p->cpntA, G.cbox)) continue;
    std::int32_t first = 0;
    for (int g = 0; g < G.ngrp; first += G.cnt[g], ++g) {
      if (!PartMeets(set, p->cpntA, G.gbox[g])) continue;
      const Plyhedron2 run{G.cnt[g], ph->patchA + first, {}};
      if (NSprjHdPtSfT(p, &run, set, chk, c.tolA) < 0) return -8;
    }
  }
  return 0;
}

int Chunk(void* ctx, Plyhedron2* ph, const NScmnfTarSrf*, NSprjfCtTlSet* set) {
  return WorkChunk(*static_cast<const Ctx*>(ctx), ph, set);
}

}  // namespace

// A set whose box was stored by a placement is never all zero (r1 > 0).
int NSprjPlacedSet(NSprjfCtTlSet* set, const double* tolA, NSprjfCtTlSet** outP,
                   NSprjfCtTlSet** ownP) {
  *ownP = nullptr;
  *outP = set;
  if (set->box[0] != 0 || set->box[1] != 0 || set->box[2] != 0 || set->box[3] != 0) return 0;
  if (NSprjACCpyCalTl(set, ownP) != 0) return -1;
  const double origin[3] = {0, 0, 0};
  if (NSprjACSetCalPt(origin, (*ownP)->calToolSP->l1, tolA, *ownP) != 0) {
    NSprjFreeTlSet(*ownP);
    *ownP = nullptr;
    return -1;
  }
  *outP = *ownP;
  return 0;
}

int NSprjPcFHdTch(NScmnfTarShp* tarShp, NSkvnfCalCnd* cal, int mode, int numPnt,
                  NSplbfPlyLPnt* pntA) {
  Plyhedron2* wph = nullptr;
  if (NSprjWmAlloc(kUid, &wph) != 0) return -1;
  for (int i = 0; i < numPnt; ++i) {
    if (mode == 1) {
      pntA[i].zchgflg = 2;
      pntA[i].zchglflg = 0;
      pntA[i].cpntA[2] = -DBL_MAX;
    }
    pntA[i].xyA[0] = 0;
  }
  Ctx c{};
  c.cal = cal;
  c.numPnt = numPnt;
  c.pntA = pntA;
  c.tolA[0] = cal->dist;
  c.tolA[1] = cal->ang;
  // Both sets must have their parts placed before a holder test reads
  // their boxes.
  NSprjfCtTlSet *ownCt = nullptr, *ownItf = nullptr;
  int st = NSprjPlacedSet(cal->ctTlSetSP, c.tolA, &c.ct, &ownCt);
  if (st == 0) st = NSprjPlacedSet(cal->itfTlSetSP, c.tolA, &c.itf, &ownItf);
  if (st == 0 && numPnt > 0) {
    double lo[3], hi[3];
    NSprjPlMinMax(numPnt, pntA, 0, lo, hi);
    // The search box holds the reach of both sets, the margin of a tenth
    // of the machining-shape set's box beyond it; the parts that reach
    // below the tool point lower the search's floor.
    const double* b = c.ct->box;
    const double* bi = c.itf->box;
    const double mx = 0.1 * (b[1] - b[0]), my = 0.1 * (b[3] - b[2]);
    c.sbox[0] = lo[0] + std::fmin(b[0], bi[0]) - mx;
    c.sbox[1] = hi[0] + std::fmax(b[1], bi[1]) + mx;
    c.sbox[2] = lo[1] + std::fmin(b[2], bi[2]) - my;
    c.sbox[3] = hi[1] + std::fmax(b[3], bi[3]) + my;
    c.zlow = lo[2] + std::fmin(PartsLow(c.ct), PartsLow(c.itf));
    NSprjfWrkMsh w{};
    w.wph = wph;
    w.uid = kUid;
    w.who = "NSprjPlyLPnt";
    w.chgTol = cal->dist;
    NSprjfWmWalk k{c.zlow, {c.sbox[0], c.sbox[1], c.sbox[2], c.sbox[3]}, false, c.ct, c.itf,
                   nullptr, Chunk, &c};
    st = NSprjWmWalk(&w, tarShp, cal, &k);
  }
  NSprjFreeTlSet(ownCt);
  NSprjFreeTlSet(ownItf);
  (void)NSprjWmFree(wph);
  return st;
}
