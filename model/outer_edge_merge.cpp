// Near edges between loops: whether two boundaries of different surfaces run
// along each other within the check tolerance (merge entries on both), and
// the settling of conflicting entries of one boundary.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

namespace {

const char* const kMrg = "NSglbMrg2Edg";

// Projection of P onto the n points pts of bnd's valid section: nearest
// point, parameter, and the division and on-end flags (only ever set).
// 0; -3.
int glbM2ESub00(const NSglbfGSfBnd* bnd, std::int32_t n, const NSplbfPlyLPnt* pts, const double* P,
                const double* edgtolA, double chkTol, double* nearest, double* prm,
                std::int32_t* divflg, std::int32_t* onflg) {
  const double off = bnd->nValid == 0 ? 0.0 : std::floor(bnd->prm[0]);
  double best = 1.0e9, bprm = 0.0, bnst[3] = {0.0, 0.0, 0.0};
  bool bend = false;
  for (std::int32_t s = 0; s + 1 < n; ++s) {
    double nst[3], t = 0.0, d = 0.0;
    int hflg = 0;
    if (znpl01(3, P, 3, pts[s].cpntA, pts[s + 1].cpntA, edgtolA[0], edgtolA[1], nst, &t, &hflg,
               &d) < 0)
      return -3;
    double q = off + s + t;
    bool endHit = hflg == 1;
    if (q < bnd->prm[0]) {
      q = bnd->prm[0];
      std::memcpy(nst, bnd->spnt, sizeof nst);
      d = std::sqrt(zqDist2(3, P, nst));
      endHit = true;
    } else if (q > bnd->prm[1]) {
      q = bnd->prm[1];
      std::memcpy(nst, bnd->epnt, sizeof nst);
      d = std::sqrt(zqDist2(3, P, nst));
      endHit = true;
    }
    if (d < best) {
      best = d;
      bprm = q;
      std::memcpy(bnst, nst, sizeof bnst);
      bend = endHit;
    }
  }
  if (std::fabs(bprm - bnd->prm[0]) <= 0.01 && zqDist2(3, bnst, bnd->spnt) <= 0.0001)
    bprm = bnd->prm[0];
  else if (std::fabs(bprm - bnd->prm[1]) <= 0.01 && zqDist2(3, bnst, bnd->epnt) <= 0.0001)
    bprm = bnd->prm[1];
  if (BdgCallerSnaps()) {
    BdgSnpLinF("altflg:%d, dist = %.16f", bend ? 1 : 0, best);
    BdgSnpLinF("prm = %.16f", bprm);
    BdgSnpLinF("Pnt:( %10.5f,%10.5f,%10.5f )", bnst[0], bnst[1], bnst[2]);
  }
  std::memcpy(nearest, bnst, sizeof bnst);
  *prm = bprm;
  if (bprm != bnd->prm[0] && bprm != bnd->prm[1] && best <= chkTol)
    *divflg = 1;
  else if (bprm == bnd->prm[0] && best <= chkTol)
    *onflg = 1;
  else if (bprm == bnd->prm[1] && best <= chkTol)
    *onflg = 2;
  else if (bend && bprm == bnd->prm[0])
    *onflg = 3;
  else if (bend && bprm == bnd->prm[1])
    *onflg = 4;
  return 0;
}

// The test list of a boundary: its own list, or a copy of its valid
// section (nValid points from floor(start parameter) on). 0; -1.
int glbTestList(const NSglbfGSfBnd* b, std::int32_t* n, NSplbfPlyLPnt** pts, bool* copied) {
  *copied = false;
  if (b->nValid == 0) {
    *n = b->npnt;
    *pts = b->pnts;
    return 0;
  }
  std::int32_t s = static_cast<std::int32_t>(std::floor(b->prm[0]));
  if (s < 0) s = 0;
  std::int32_t c = b->nValid;
  if (c > b->npnt - s) c = b->npnt - s;
  auto* a = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(74581, c, sizeof(NSplbfPlyLPnt)));
  if (a == nullptr) return -1;
  std::memcpy(a, b->pnts + s, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(c));
  *n = c;
  *pts = a;
  *copied = true;
  return 0;
}

// Releases the test copies of A and B that the set holds; null, or the
// step of the first release that failed.
const char* glbFreeCopies(BmAreaSet* set, NSplbfPlyLPnt* pA, NSplbfPlyLPnt* pB) {
  const char* step = nullptr;
  for (NSplbfPlyLPnt* p : {pA, pB}) {
    const int held = set->Held();
    set->Give(p);
    if (set->Held() == held) continue;  // the boundary's own list
    if (BmFreeArea(p) != 0 && step == nullptr) {
      step = p == pA ? "BmFreeArea epntsSP" : "BmFreeArea wpntsSP";
    }
  }
  return step;
}

}  // namespace

int NSglbMrg2Edg(NSglbfGSfLop* loopA, NSglbfGSfLop* loopB, NSglbfGSfBnd* bndA, NSglbfGSfBnd* bndB,
                 std::int32_t i, std::int32_t j, const double* edgtolA, double chkTol,
                 NSglbfBndMrgInf** mrgA, NSglbfBndMrgInf** mrgB) {
  BDG_TRACE(74581, "NSglbMrg2Edg");
  (void)loopA;
  (void)loopB;
  (void)i;
  (void)j;
  const bool snap = bdg_trc.snapping();
  auto fail = [](int st, const char* step, int last) {
    return glbOeFail(st, "\n### %s ERROR(%d): in %s return sts=%d\n", kMrg, st, step, last);
  };
  if (snap) {
    BdgSnpLinF("bndId:[%d] - [%d]", bndA->bndId, bndB->bndId);
    BdgSnpLinF("srfId:[%d] - [%d]", bndA->srfId, bndB->srfId);
  }
  std::int32_t nA = 0, nB = 0;
  NSplbfPlyLPnt* pA = nullptr;
  NSplbfPlyLPnt* pB = nullptr;
  bool cA = false, cB = false;
  // The test copies (a list of the boundary's own is not held).
  BmAreaSet set(bdg_trc.id());
  if (glbTestList(bndA, &nA, &pA, &cA) != 0) return fail(-1, "BmAllocArea epntsSP", BmStatus);
  if (cA) set.Keep(pA);
  if (glbTestList(bndB, &nB, &pB, &cB) != 0) {
    set.Release();
    return fail(-1, "BmAllocArea wpntsSP", BmStatus);
  }
  if (cB) set.Keep(pB);
  double stA[3], edA[3], stB[3], edB[3];
  double prmA_s = 0, prmA_e = 0, prmB_s = 0, prmB_e = 0;
  std::int32_t divA_s = 0, onA_s = 0, divA_e = 0, onA_e = 0;
  std::int32_t divB_s = 0, onB_s = 0, divB_e = 0, onB_e = 0;
  if (glbM2ESub00(bndA, nA, pA, bndB->spnt, edgtolA, chkTol, stA, &prmA_s, &divA_s, &onA_s) != 0 ||
      glbM2ESub00(bndB, nB, pB, bndA->spnt, edgtolA, chkTol, stB, &prmB_s, &divB_s, &onB_s) != 0) {
    set.Release();
    return fail(-3, "znpl01 stPnt", -3);
  }
  if (glbM2ESub00(bndA, nA, pA, bndB->epnt, edgtolA, chkTol, edA, &prmA_e, &divA_e, &onA_e) != 0 ||
      glbM2ESub00(bndB, nB, pB, bndA->epnt, edgtolA, chkTol, edB, &prmB_e, &divB_e, &onB_e) != 0) {
    set.Release();
    return fail(-3, "znpl01 edPnt", -3);
  }
  if (snap) {
    glbOeSnapEnds(1, prmA_s, prmA_e, divA_s, divA_e, onA_s, onA_e);
    glbOeSnapEnds(2, prmB_s, prmB_e, divB_s, divB_e, onB_s, onB_e);
  }
  const std::int32_t cntA = divA_s + divA_e;
  const std::int32_t cntB = divB_s + divB_e;
  const bool touch = (divA_s != 0 || onA_s != 0) && (divA_e != 0 || onA_e != 0) &&
                     (divB_s != 0 || onB_s != 0) && (divB_e != 0 || onB_e != 0);
  const bool spreadA = cntA == 2 || prmA_s != prmA_e;
  const bool spreadB = cntB == 2 || prmB_s != prmB_e;
  auto refuse = [&]() {
    const char* bad = glbFreeCopies(&set, pA, pB);
    return bad != nullptr ? fail(-2, bad, BmStatus) : 1;
  };
  if (!touch || !spreadA || !spreadB) return refuse();
  double outA[2] = {0.0, 0.0}, outB[2] = {0.0, 0.0};
  std::int32_t kA = 0, kB = 0;
  if (NSglbChkAdjEg(bndA, nA, pA, bndB, nB, pB, stB, edB, prmB_s, prmB_e, divB_s, divB_e, divA_s,
                    divA_e, onB_s, onB_e, edgtolA, outA, &kA) != 0 ||
      NSglbChkAdjEg(bndB, nB, pB, bndA, nA, pA, stA, edA, prmA_s, prmA_e, divA_s, divA_e, divB_s,
                    divB_e, onA_s, onA_e, edgtolA, outB, &kB) != 0) {
    set.Release();
    return fail(-4, "NSglbChkAdjEg", -4);
  }
  const double lenA = glbOePlyLen(nA, pA);
  const double lenB = glbOePlyLen(nB, pB);
  if (snap) {
    BdgSnpLinF("dist1:%.16f, dist2:%.16f", outA[0], outB[0]);
    BdgSnpLinF("outflg1:%d, outflg2:%d", kA, kB);
    BdgSnpLinF("elen:%.16f, seg-wlen:%.16f", lenA, outA[1]);
    BdgSnpLinF("wlen:%.16f, seg-elen:%.16f", lenB, outB[1]);
  }
  if (outA[0] > chkTol || outB[0] > chkTol) return refuse();
  if ((kA == 2 && cntA != 2) || (kB == 2 && cntB != 2)) return refuse();
  if (((kA == 1 || kA == 3) && cntA == 0) || ((kB == 1 || kB == 3) && cntB == 0)) return refuse();
  if ((kA == 4 && outA[1] < 0.25 * lenA) || (kB == 4 && outB[1] < 0.25 * lenB)) return refuse();
  if (const char* bad = glbFreeCopies(&set, pA, pB); bad != nullptr) {
    return fail(-2, bad, BmStatus);
  }
  bndA->mrgSrf = bndB->srfId;
  bndB->mrgSrf = bndA->srfId;
  auto add = [&](NSglbfBndMrgInf* rec, const GlbOeMrgEnt& e) {
    const int k = glbOeMrgAdd(bdg_trc.id(), rec, e);
    if (k == 0) return 0;
    char step[40];
    std::snprintf(step, sizeof step, "%s %s", rec->mrgnum == 0 ? "BmAllocArea" : "BmReallocArea",
                  k == 4 ? "edPntAP" : kGlbOeMrgWord[k - 1]);
    return fail(-1, step, BmStatus);
  };
  if (kA != 0) {
    const GlbOeMrgEnt e{divA_s,  divA_e, stA,          edA,          prmA_s, prmA_e,
                        outB[0], kA,     bndA->mrgLop, bndA->mrgSrf, *mrgB};
    const int st = add(*mrgA, e);
    if (st != 0) return st;
  }
  if (kB != 0) {
    const GlbOeMrgEnt e{divB_s,  divB_e, stB,          edB,          prmB_s, prmB_e,
                        outA[0], kB,     bndB->mrgLop, bndB->mrgSrf, *mrgA};
    const int st = add(*mrgB, e);
    if (st != 0) return st;
  }
  if (snap) BdgSnpLinF("mrgnum:%d, wmrgnum:%d", (*mrgA)->mrgnum, (*mrgB)->mrgnum);
  return 0;
}

namespace {

// Cancels entry k of rec and, in its partner's record, every entry that
// points back at rec.
void glbCancel(NSglbfBndMrgInf* rec, std::int32_t k) {
  rec->outflg[k] = 0;
  NSglbfBndMrgInf* p = rec->mrgInf[k];
  if (p == nullptr || p == rec) return;
  for (std::int32_t e = 0; e < p->mrgnum; ++e)
    if (p->mrgInf[e] == rec) p->outflg[e] = 0;
}

// Cancels the partner entries that point back at rec (entry k stays).
void glbCancelBack(NSglbfBndMrgInf* rec, std::int32_t k) {
  const std::int32_t keep = rec->outflg[k];
  glbCancel(rec, k);
  rec->outflg[k] = keep;
}

// Stretch of entry k in parameters, widened to the boundary's ends for
// kinds 1 and 3.
void glbStretch(const NSglbfBndMrgInf* rec, std::int32_t k, const NSglbfGSfBnd& bnd, double* lo,
                double* hi) {
  *lo = std::fmin(rec->sdivprm[k], rec->edivprm[k]);
  *hi = std::fmax(rec->sdivprm[k], rec->edivprm[k]);
  if (rec->outflg[k] == 1) *lo = bnd.prm[0];
  if (rec->outflg[k] == 3) *hi = bnd.prm[1];
}

bool glbConflict(double lo1, double hi1, double lo2, double hi2) {
  if ((lo1 <= lo2 && hi2 <= hi1) || (lo2 <= lo1 && hi1 <= hi2)) return true;
  return std::fmin(hi1, hi2) - std::fmax(lo1, lo2) > 0.001;
}

void glbSnapEntries(const NSglbfBndMrgInf* rec, std::int32_t b, std::int32_t nb) {
  BdgSnpLin("-----ChkNeaEg Start-----");
  BdgSnpLinF("%d/%d\tbndId:[%d]", b + 1, nb, rec->bndId);
  for (std::int32_t e = 0; e < rec->mrgnum; ++e) {
    BdgSnpLinF("%d/%d", e + 1, rec->mrgnum);
    BdgSnpLinF("prm  : %f - %f", rec->sdivprm[e], rec->edivprm[e]);
    BdgSnpLinF("dist : %f", rec->dist[e]);
    BdgSnpLinF("flg : %d, bndId:[%d]", rec->outflg[e],
               rec->mrgInf[e] != nullptr ? rec->mrgInf[e]->bndId : 0);
  }
  BdgSnpLin("-----ChkNeaEg End-----");
}

// Settles the entries of one boundary's record.
void glbNeaOne(NSglbfBndMrgInf* rec, const NSglbfGSfBnd& bnd, bool snap) {
  const std::int32_t n = rec->mrgnum;
  bool whole = false, div = false;
  std::int32_t nrej = 0;
  double rejdst = 1.0e7, divdst = 0.0;
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t kind = rec->outflg[k];
    if (kind == 4) {
      whole = true;
    } else if (kind == 0) {
      ++nrej;
      if (rec->dist[k] < rejdst) rejdst = rec->dist[k];
      glbCancelBack(rec, k);
    } else {
      div = true;
      divdst = rec->dist[k];
    }
  }
  const std::int32_t live = n - nrej;
  if (snap) {
    BdgSnpLinF("aflg:%d, bflg:%d, outnum:%d", whole ? 1 : 0, div ? 1 : 0, live);
    BdgSnpLinF("chkdst:%f, divdst:%f", rejdst, divdst);
  }
  if (nrej > 0 && live < 2) {
    if (live == 1 && !whole && div && divdst > rejdst)
      for (std::int32_t k = 0; k < n; ++k)
        if (rec->outflg[k] != 0 && rec->outflg[k] != 4) glbCancel(rec, k);
    return;
  }
  if (whole) {
    std::int32_t best = -1;
    std::int32_t chkflg = 0;
    for (std::int32_t k = 0; k < n; ++k) {
      const std::int32_t kind = rec->outflg[k];
      if (kind == 0 || (div && kind != 4)) continue;
      const NSglbfBndMrgInf* p = rec->mrgInf[k];
      bool drop = false;
      for (std::int32_t e = 0; p != nullptr && e < p->mrgnum && !drop; ++e)
        drop = p->outflg[e] == 4 && p->mrgInf[e] != rec && p->dist[e] < rec->dist[k];
      if (drop) continue;
      if (best < 0 || rec->dist[k] < rec->dist[best]) best = k;
    }
    if (best < 0) {
      for (std::int32_t k = 0; k < n; ++k) glbCancel(rec, k);
      return;
    }
    NSglbfBndMrgInf* p = rec->mrgInf[best];
    for (std::int32_t e = 0; p != nullptr && e < p->mrgnum; ++e)
      if (p->mrgInf[e] == rec && p->outflg[e] != 4) chkflg = 1;
    if (snap)
      BdgSnpLinF("chkNo:%d, chkflg:%d, bndId:[%d]", best, chkflg, p != nullptr ? p->bndId : 0);
    for (std::int32_t k = 0; k < n; ++k)
      if (k != best) glbCancel(rec, k);
    for (std::int32_t e = 0; p != nullptr && e < p->mrgnum; ++e) {
      if (p->mrgInf[e] == rec) continue;
      if (chkflg == 0 || p->outflg[e] == 4) glbCancel(p, e);
    }
    return;
  }
  if (!div) return;
  double lo[2], hi[2];
  bool conflict = false;
  std::int32_t n1 = 0, n3 = 0, nlive = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    if (rec->outflg[k] == 0) continue;
    ++nlive;
    n1 += rec->outflg[k] == 1;
    n3 += rec->outflg[k] == 3;
    glbStretch(rec, k, bnd, &lo[0], &hi[0]);
    for (std::int32_t k2 = 0; k2 < k && !conflict; ++k2) {
      if (rec->outflg[k2] == 0) continue;
      glbStretch(rec, k2, bnd, &lo[1], &hi[1]);
      conflict = glbConflict(lo[0], hi[0], lo[1], hi[1]);
    }
  }
  if (!conflict || (nlive == 2 && n1 == 1 && n3 == 1)) return;
  for (std::int32_t k = 0; k < n; ++k) {
    for (std::int32_t k2 = k - 1; k2 >= 0 && rec->outflg[k] != 0; --k2) {
      if (rec->outflg[k2] == 0) continue;
      glbStretch(rec, k, bnd, &lo[0], &hi[0]);
      glbStretch(rec, k2, bnd, &lo[1], &hi[1]);
      if (!glbConflict(lo[0], hi[0], lo[1], hi[1])) continue;
      if (snap) BdgSnpLinF("mrgNo:%d, wMrgNo:%d", k, k2);
      if (rec->dist[k] > rec->dist[k2])
        rec->outflg[k] = 0;
      else if (rec->dist[k2] > rec->dist[k])
        rec->outflg[k2] = 0;
    }
  }
  for (std::int32_t k = 0; k < n; ++k) {
    if (rec->outflg[k] == 0) {
      glbCancelBack(rec, k);
      continue;
    }
    NSglbfBndMrgInf* p = rec->mrgInf[k];
    for (std::int32_t e = 0; p != nullptr && e < p->mrgnum; ++e) {
      if (p->mrgInf[e] == rec || p->outflg[e] == 4) continue;
      const NSglbfBndMrgInf* t = p->mrgInf[e];
      if (t != nullptr && t->mrgnum > 0 && t->outflg[0] == 4) continue;
      glbCancel(p, e);
    }
  }
}

}  // namespace

int NSglbChkNeaEg(NSglbfGSfLop* loop, NSglbfLopMrgInf** mrg) {
  BDG_TRACE(74684, "NSglbChkNeaEg");
  const bool snap = bdg_trc.snapping();
  NSglbfLopMrgInf* m = *mrg;
  for (std::int32_t b = 0; b < loop->nBnd && b < m->numBnd; ++b) {
    NSglbfBndMrgInf* rec = m->bndMrg[b];
    if (rec == nullptr || rec->mrgnum < 2) continue;
    if (snap) glbSnapEntries(rec, b, loop->nBnd);
    glbNeaOne(rec, loop->bnds[b], snap);
    if (snap) glbSnapEntries(rec, b, loop->nBnd);
  }
  return 0;
}
