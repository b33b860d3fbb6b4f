// The give-back pass: stretches that an earlier, larger clipping cut off and
// that the smaller swept volume of this pass does not reach go back to the
// ranges of a scan path data record (a range widened, two ranges joined, a
// deleted range restored, or the stretch inserted as a range of its own).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_index_internal.h"

namespace {

using End = NSkvnfCLPtInf;
using Rng = NSkvnfScnRng;
using Scn = NSkvnfUnCutRng;

// Match of a clip-range end a with a range end b: within one scan-point
// step plus w in parameter and tol_m in space.
int kvnEUOSub03(const End& a, const End& b, double w, double tolm2, int* flg) {
  *flg = std::fabs(a.par - b.par) < 1.0 + w && zqDist2(3, a.pntS, b.pntS) < tolm2 ? 1 : 0;
  return 0;
}

// Whether the point (parameter p, point q) lies outside the clipped
// stretch of range r: flag 1 outside, 0 inside.
int kvnEUOSub10(const Scn* scn, const Rng* r, double p, const double* q, double w, int* flg) {
  if (scn == nullptr || r == nullptr) return BdgFail(-1);
  const double s = r->clpStS.par, e = r->clpEdS.par;
  const double ti = clp::Tol();
  if (p < s - w || p > e + w) {
    *flg = 1;
  } else if (p < s) {
    *flg = zqDist2(3, q, r->clpStS.pntS) > ti * ti ? 1 : 0;
  } else if (p > e) {
    *flg = zqDist2(3, q, r->clpEdS.pntS) > ti * ti ? 1 : 0;
  } else {
    *flg = 0;
  }
  return 0;
}

// Include test: flag 0 when both ends of the clip range lie inside range
// idx, else 1.
int kvnEUOSub09(const Scn* scn, int idx, const Rng* c, double w, int* flg) {
  BDG_TRACE(BDG_ID_kvnEUOSub09, "kvnEUOSub09");
  if (scn == nullptr || c == nullptr || idx < 0 || idx >= scn->numRng) return BdgFail(-1);
  int o1 = 0, o2 = 0;
  if (kvnEUOSub10(scn, &scn->rngSP[idx], c->clpStS.par, c->clpStS.pntS, w, &o1) != 0) return -2;
  if (kvnEUOSub10(scn, &scn->rngSP[idx], c->clpEdS.par, c->clpEdS.pntS, w, &o2) != 0) return -3;
  *flg = o1 == 0 && o2 == 0 ? 0 : 1;
  return 0;
}

// Sets the clipped start (flag 1) or end (2) of range idx to e when e lies
// outside it: 0 set; 1 inside, nothing set; -2 flag; -3 outside test.
int kvnEUOSub04(Scn* scn, int idx, End e, int which, double w) {
  BDG_TRACE(BDG_ID_kvnEUOSub04, "kvnEUOSub04");
  if (scn == nullptr || idx < 0 || idx >= scn->numRng) return BdgFail(-1);
  if (which != 1 && which != 2) return BdgFail(-2);
  int out = 0;
  if (kvnEUOSub10(scn, &scn->rngSP[idx], e.par, e.pntS, w, &out) != 0) return BdgFail(-3);
  if (out == 0) return 1;
  (which == 1 ? scn->rngSP[idx].clpStS : scn->rngSP[idx].clpEdS) = e;
  return 0;
}

// Join: range a takes the clipped end of range b = a + 1, which is removed.
int kvnEUOSub05(Scn* scn, int a, int b) {
  BDG_TRACE(BDG_ID_kvnEUOSub05, "kvnEUOSub05");
  if (scn == nullptr || a < 0 || b >= scn->numRng) return BdgFail(-1);
  if (b != a + 1) return BdgFail(-2);
  scn->rngSP[a].clpEdS = scn->rngSP[b].clpEdS;
  if (NSkvnSRGAryOP(11, b, 0, 0, &scn->numRng, &scn->rngSP, nullptr, nullptr) != 0) {
    return BdgFail(-1);
  }
  return 0;
}

// Inserts the clip range after (dir 1) or before (-1) reference ref as a
// divided range of type 3 over the reference's ends before clipping.
int kvnEUOSub06(Scn* scn, int ref, int dir, const Rng* c, double w) {
  BDG_TRACE(BDG_ID_kvnEUOSub06, "kvnEUOSub06");
  if (scn == nullptr || c == nullptr || ref < 0 || ref >= scn->numRng) return BdgFail(-1);
  int inc = 0;
  const int chk = dir == 1 ? ref : (ref > 0 ? ref - 1 : 0);
  if (kvnEUOSub09(scn, chk, c, w, &inc) != 0) return BdgFail(-3);
  auto* a = static_cast<Rng*>(
      BmReallocAry(scn->rngSP, static_cast<std::int64_t>(scn->numRng) + 1, sizeof(Rng)));
  if (a == nullptr) return BdgFail(-2);
  trsix::Edited();
  scn->rngSP = a;
  const int pos = dir == 1 ? ref + 1 : ref;
  std::memmove(static_cast<void*>(a + pos + 1), a + pos,
               static_cast<std::size_t>(scn->numRng - pos) * sizeof(Rng));
  scn->numRng += 1;
  const int refNow = dir == 1 ? ref : ref + 1;
  a[pos] = *c;
  a[pos].type = 3;
  a[pos].div = 1;
  a[pos].rngStS = a[refNow].rngStS;
  a[pos].rngEdS = a[refNow].rngEdS;
  if (dir == 1) a[refNow].div = 1;
  return 0;
}

// Restores deleted range idx over the clip range.
int kvnEUOSub07(Scn* scn, int idx, const Rng* c) {
  BDG_TRACE(BDG_ID_kvnEUOSub07, "kvnEUOSub07");
  if (scn == nullptr || c == nullptr || idx < 0 || idx >= scn->numRng) return BdgFail(-1);
  Rng& r = scn->rngSP[idx];
  if (r.type != NSkvncRngDel) return BdgFail(-2);
  r.type = 3;
  r.clpStS = c->clpStS;
  r.clpEdS = c->clpEdS;
  return 0;
}

// The range nearest to the clip range among those of its block whose span
// before clipping (widened by w) holds its start: side 1 by its end before
// clipping, 2 by its start. *refP -1 when none.
int kvnEUOSub08(const Scn* scn, const Rng* c, double w, int* refP, int* sideP) {
  BDG_TRACE(BDG_ID_kvnEUOSub08, "kvnEUOSub08");
  if (scn == nullptr || c == nullptr) return BdgFail(-1);
  *refP = -1;
  *sideP = 0;
  double best = 1.0e9;
  for (int i = 0; i < scn->numRng; ++i) {
    const Rng& r = scn->rngSP[i];
    if (r.rngStS.scnBlk != c->clpStS.scnBlk) continue;
    const double p = c->clpStS.par;
    if (p < r.rngStS.par - w || p > r.rngEdS.par + w) continue;
    const double d1 = zqDist2(3, c->clpStS.pntS, r.rngEdS.pntS);
    if (d1 < best) best = d1, *refP = i, *sideP = 1;
    const double d2 = zqDist2(3, c->clpEdS.pntS, r.rngStS.pntS);
    if (d2 < best) best = d2, *refP = i, *sideP = 2;
  }
  return 0;
}

// Widens the end (side 1) or start (2) of ref by the clip range: 0, or the
// given failure status.
int widen(Scn* scn, int ref, int side, const Rng* c, double w, int failEnd, int failSt) {
  const int st = side == 1 ? kvnEUOSub04(scn, ref, c->clpEdS, 2, w)
                           : kvnEUOSub04(scn, ref, c->clpStS, 1, w);
  if (st < 0) return side == 1 ? failEnd : failSt;
  return 0;
}

// Gap between two parts of a divided range (clip field 7).
int kvnEUOSub00(Scn* scn, int blk, Rng* c, double w, double tolm2) {
  BDG_TRACE(BDG_ID_kvnEUOSub00, "kvnEUOSub00");
  if (scn == nullptr || c == nullptr) return BdgFail(-1);
  for (int i = 0; i + 1 < scn->numRng; ++i) {
    Rng& a = scn->rngSP[i];
    Rng& b = scn->rngSP[i + 1];
    if (clp::Blk(a) != blk || clp::Blk(b) != blk || a.div == 0 || b.div == 0) continue;
    int in1 = 1, in2 = 1;
    if (kvnEUOSub09(scn, i, c, w, &in1) != 0 || kvnEUOSub09(scn, i + 1, c, w, &in2) != 0) {
      return BdgFail(-14);
    }
    if (in1 == 0 || in2 == 0) return 1;
    int m1 = 0, m2 = 0;
    kvnEUOSub03(c->clpStS, a.clpEdS, w, tolm2, &m1);
    if (m1 != 0) a.clpEdS = c->clpStS;
    kvnEUOSub03(c->clpEdS, b.clpStS, w, tolm2, &m2);
    if (m2 != 0) b.clpStS = c->clpEdS;
    if (m1 != 0 && m2 != 0) return kvnEUOSub05(scn, i, i + 1) == 0 ? 0 : BdgFail(-12);
    if (m1 != 0) return widen(scn, i, 1, c, w, -10, -11);
    if (m2 != 0) return widen(scn, i + 1, 2, c, w, -10, -11);
    if (c->clpStS.par > a.clpStS.par && c->clpStS.par < b.clpStS.par) {
      return kvnEUOSub06(scn, i, 1, c, w) == 0 ? 0 : BdgFail(-13);
    }
  }
  int ref = -1, side = 0;
  if (kvnEUOSub08(scn, c, w, &ref, &side) != 0) return BdgFail(-14);
  if (ref < 0) return BdgFail(-9);
  return widen(scn, ref, side, c, w, -10, -11);
}

// A deleted range (clip field 4).
int kvnEUOSub01(Scn* scn, int blk, Rng* c, double w, double tolm2) {
  BDG_TRACE(BDG_ID_kvnEUOSub01, "kvnEUOSub01");
  if (scn == nullptr || c == nullptr) return BdgFail(-1);
  for (int i = 0; i < scn->numRng; ++i) {
    Rng& r = scn->rngSP[i];
    if (r.type != NSkvncRngDel || clp::Blk(r) != blk) continue;
    int m1 = 0, m2 = 0;
    kvnEUOSub03(c->clpStS, r.rngStS, w, tolm2, &m1);
    if (m1 != 0) r.rngStS = c->clpStS;
    kvnEUOSub03(c->clpEdS, r.rngEdS, w, tolm2, &m2);
    if (m2 != 0) r.rngEdS = c->clpEdS;
    if (m1 != 0 || m2 != 0 || (c->clpStS.par > r.clpStS.par && c->clpEdS.par < r.clpEdS.par)) {
      return kvnEUOSub07(scn, i, c) == 0 ? 0 : BdgFail(-10);
    }
  }
  int ref = -1, side = 0;
  if (kvnEUOSub08(scn, c, w, &ref, &side) != 0) return BdgFail(-12);
  if (ref < 0) return BdgFail(-9);
  if (scn->rngSP[ref].type == NSkvncRngDel) {
    return kvnEUOSub07(scn, ref, c) == 0 ? 0 : BdgFail(-10);
  }
  return kvnEUOSub06(scn, ref, side == 1 ? 1 : -1, c, w) == 0 ? 0 : BdgFail(-11);
}

// One side of a range (clip field 2, 3, 5 or 6).
int kvnEUOSub02(Scn* scn, int blk, Rng* c, double w, double tolm2) {
  BDG_TRACE(BDG_ID_kvnEUOSub02, "kvnEUOSub02");
  if (scn == nullptr || c == nullptr) return BdgFail(-1);
  const bool endSide = c->clip == 3 || c->clip == 6;
  const bool startSide = c->clip == 2 || c->clip == 5;
  for (int i = 0; i < scn->numRng; ++i) {
    Rng& r = scn->rngSP[i];
    if (r.type == NSkvncRngDel || clp::Blk(r) != blk) continue;
    int m1 = 0, m2 = 0;
    kvnEUOSub03(c->clpStS, r.clpEdS, w, tolm2, &m1);
    if (m1 != 0) r.clpEdS = c->clpStS;
    kvnEUOSub03(c->clpEdS, r.clpStS, w, tolm2, &m2);
    if (m2 != 0) r.clpStS = c->clpEdS;
    if (m1 != 0 && endSide) return widen(scn, i, 1, c, w, -10, -11);
    if (m2 != 0 && startSide) return widen(scn, i, 2, c, w, -10, -11);
  }
  int ref = -1, side = 0;
  if (kvnEUOSub08(scn, c, w, &ref, &side) != 0) return BdgFail(-12);
  if (ref < 0) return BdgFail(-9);
  return kvnEUOSub06(scn, ref, side == 1 ? 1 : -1, c, w) == 0 ? 0 : BdgFail(-12);
}

}  // namespace

int NSkvnExpUcrOP(NSkvnfUnCutRng** scnP, int blk, int n, NSkvnfScnRng* rngA,
                  const std::int32_t* cntFlgP) {
  BDG_TRACE(BDG_ID_NSkvnExpUcrOP, "NSkvnExpUcrOP");
  static const char me[] = "NSkvnExpUcrOP";
  if (scnP == nullptr || *scnP == nullptr || rngA == nullptr || cntFlgP == nullptr || n < 0) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  Scn* scn = *scnP;
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64] = "";
  if (dbg) trs::DbgPre(pre, me);
  if (dbg) {
    BdgSnpLinF("%s (*scnLinSPP) = " BDG_ADR, pre, BdgAdr(scn));
    BdgSnpLinF("%s Given scnRngSP [ %d Range ]", pre, n);
  }
  constexpr double w = 0.001;
  const double tm = 0.7 * clp::Dist();
  const double tolm2 = tm * tm;
  for (int i = 0; i < n; ++i) {
    if (cntFlgP[i] == 1) continue;
    if (dbg) BdgSnpLinF("\n%s ----> Clip (%2d)th Range: ", pre, i);
    Rng* c = &rngA[i];
    int st = 0, fail = 0;
    const char* sub = nullptr;
    if (c->clip == 7) {
      st = kvnEUOSub00(scn, blk, c, w, tolm2), fail = -4, sub = "kvnEUOSub00";
      if (st == 1) st = 0;
    } else if (c->clip == 4) {
      st = kvnEUOSub01(scn, blk, c, w, tolm2), fail = -5, sub = "kvnEUOSub01";
    } else {
      st = kvnEUOSub02(scn, blk, c, w, tolm2), fail = -6, sub = "kvnEUOSub02";
    }
    if (st != 0) {
      std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", me, sub, st, NSkvnxCLNo);
      return BdgFail(fail);
    }
  }
  if (dbg) {
    BdgSnpLinF("%s New Un Cut Region", pre);
    NSkvnDspScnRg(0, scn);
  }
  return 0;
}
