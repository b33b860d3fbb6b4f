// Edge polylines: every pair of boundaries of all groups that run along each
// other within five times the edge tolerance is merged (whole, or cut into
// pieces of which the shared ones stop being outer edges), the surfaces on
// both sides are related, and every loop is rebuilt from its pieces.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

namespace {

const char* const k2Edg = "NSglbChk2Edg";

// Nearest point of the whole polyline of bnd to P, its parameter and the
// division and on-end flags (only ever set). 0; -3.
int glbC2ESub00(const NSglbfGSfBnd* bnd, const double* P, const double* edgtolA, double* nst,
                double* prm, std::int32_t* divflg, std::int32_t* onflg) {
  double best = 1.0e9, bprm = 0.0;
  int bflg = 0;
  for (std::int32_t i = 0; i + 1 < bnd->npnt; ++i) {
    double q[3], t = 0.0, d = 0.0;
    int hflg = 0;
    if (znpl01(3, P, 3, bnd->pnts[i].cpntA, bnd->pnts[i + 1].cpntA, edgtolA[0], edgtolA[1], q, &t,
               &hflg, &d) < 0)
      return -3;
    if (d < best) {
      best = d;
      bprm = i + t;
      bflg = hflg;
      std::memcpy(nst, q, 3 * sizeof(double));
    }
  }
  const double last = bnd->npnt - 1;
  if (std::fabs(bprm) >= 0.01) {
    if (std::fabs(last - bprm) < 0.01 && zqDist2(3, nst, bnd->epnt) <= 0.0001) bprm = last;
  } else if (zqDist2(3, nst, bnd->spnt) <= 0.0001) {
    bprm = 0.0;
  }
  if (BdgCallerSnaps()) {
    BdgSnpLinF("altflg:%d, dist = %.16f", bflg, best);
    BdgSnpLinF("prm = %.16f", bprm);
    BdgSnpLinF("Pnt:( %10.5f,%10.5f,%10.5f )", nst[0], nst[1], nst[2]);
  }
  *prm = bprm;
  if (bprm != 0.0 && bprm != last && best <= 3.0 * edgtolA[0])
    *divflg = 1;
  else if (bprm == 0.0 && best <= edgtolA[0])
    *onflg = 1;
  else if (bprm == last && best <= edgtolA[0])
    *onflg = 2;
  else if (bflg == 1 && bprm == 0.0)
    *onflg = 3;
  else if (bflg == 1 && bprm == last)
    *onflg = 4;
  return 0;
}

// End flags of the other boundary from where this one's ends fall on it
// (the first rule that applies). false when none applies.
bool glbEndFlags(std::int32_t n, double prmS, double prmE, std::int32_t onS, std::int32_t divS,
                 std::int32_t onE, std::int32_t divE, std::int32_t* oS, std::int32_t* oE) {
  if (n == 2) {
    *oS = prmE < prmS ? 4 : 3;
    *oE = prmE < prmS ? 3 : 4;
  } else if (onS == 1 && divE == 1) {
    *oE = 4;
  } else if (onE == 1 && divS == 1) {
    *oE = 3;
  } else if (onS == 2 && divE == 1) {
    *oS = 4;
  } else if (onE == 2 && divS == 1) {
    *oS = 3;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int NSglbChk2Edg(NSglbfGSfBnd* A, NSglbfGSfBnd* B, const double* edgtolA, NSglbfBndMrgInf** mA,
                 NSglbfBndMrgInf** mB) {
  BDG_TRACE(74567, "NSglbChk2Edg");
  const bool snap = bdg_trc.snapping();
  auto fail = [](int st, const char* step, int last) {
    return glbOeFail(st, "\n### %s ERROR(%d): in %s return sts=%d\n", k2Edg, st, step, last);
  };
  const double mrgdst = 5.0 * edgtolA[0];
  if (snap) {
    BdgSnpLinF("bndId:[%d] - [%d]", A->bndId, B->bndId);
    BdgSnpLinF("srfId:[%d] - [%d]", A->srfId, B->srfId);
    BdgSnpLinF("mrgnum:%d, wmrgnum:%d", (*mA)->mrgnum, (*mB)->mrgnum);
  }
  double nstA_s[3], nstA_e[3], nstB_s[3], nstB_e[3];
  double prmA_s = 0, prmA_e = 0, prmB_s = 0, prmB_e = 0;
  std::int32_t divA_s = 0, onA_s = 0, divA_e = 0, onA_e = 0;
  std::int32_t divB_s = 0, onB_s = 0, divB_e = 0, onB_e = 0;
  if (glbC2ESub00(A, B->spnt, edgtolA, nstA_s, &prmA_s, &divA_s, &onA_s) != 0)
    return fail(-3, "znpl01 stPnt", -3);
  if (glbC2ESub00(A, B->epnt, edgtolA, nstA_e, &prmA_e, &divA_e, &onA_e) != 0)
    return fail(-3, "znpl01 edPnt", -3);
  if (snap) glbOeSnapEnds(1, prmA_s, prmA_e, divA_s, divA_e, onA_s, onA_e);
  if (glbC2ESub00(B, A->spnt, edgtolA, nstB_s, &prmB_s, &divB_s, &onB_s) != 0)
    return fail(-3, "znpl01 stPnt", -3);
  if (glbC2ESub00(B, A->epnt, edgtolA, nstB_e, &prmB_e, &divB_e, &onB_e) != 0)
    return fail(-3, "znpl01 edPnt", -3);
  if (snap) glbOeSnapEnds(2, prmB_s, prmB_e, divB_s, divB_e, onB_s, onB_e);
  const std::int32_t nA = divA_s + divA_e;
  const std::int32_t nB = divB_s + divB_e;
  const bool bOnA =
      (divA_s != 0 || onA_s != 0) && (divA_e != 0 || onA_e != 0) && (nA == 2 || prmA_s != prmA_e);
  const bool aOnB =
      (divB_s != 0 || onB_s != 0) && (divB_e != 0 || onB_e != 0) && (nB == 2 || prmB_s != prmB_e);
  if (bOnA) {
    if (!aOnB && !glbEndFlags(nA, prmA_s, prmA_e, onA_s, divA_s, onA_e, divA_e, &onB_s, &onB_e))
      return 0;
  } else if (!glbEndFlags(nB, prmB_s, prmB_e, onB_s, divB_s, onB_e, divB_e, &onA_s, &onA_e)) {
    return 0;
  }
  double out1[2] = {0.0, 0.0}, out2[2] = {0.0, 0.0};
  std::int32_t kind1 = 0, kind2 = 0;
  if (NSglbChkAdjEg(A, A->npnt, A->pnts, B, B->npnt, B->pnts, nstB_s, nstB_e, prmB_s, prmB_e,
                    divB_s, divB_e, divA_s, divA_e, onB_s, onB_e, edgtolA, out1, &kind1) != 0 ||
      NSglbChkAdjEg(B, B->npnt, B->pnts, A, A->npnt, A->pnts, nstA_s, nstA_e, prmA_s, prmA_e,
                    divA_s, divA_e, divB_s, divB_e, onA_s, onA_e, edgtolA, out2, &kind2) != 0)
    return fail(-4, "NSglbChkAdjEg", -4);
  if (snap) {
    BdgSnpLinF("dist1:%.16f, dist2:%.16f", out1[0], out2[0]);
    BdgSnpLinF("outflg1:%d, outflg2:%d", kind1, kind2);
  }
  if (out1[0] > mrgdst || out2[0] > mrgdst) return 0;
  if ((kind1 == 2 && nA != 2) || (kind2 == 2 && nB != 2)) return 0;
  if (((kind1 == 1 || kind1 == 3) && nA == 0) || ((kind2 == 1 || kind2 == 3) && nB == 0)) return 0;
  auto add = [&](NSglbfBndMrgInf* rec, const GlbOeMrgEnt& e) {
    const int k = glbOeMrgAdd(bdg_trc.id(), rec, e);
    if (k == 0) return 0;
    char step[40];
    std::snprintf(step, sizeof step, "BmAllocArea %s", kGlbOeMrgWord[k - 1]);
    return fail(-1, step, BmStatus);
  };
  if (kind1 != 0) {
    const GlbOeMrgEnt e{divA_s,  divA_e, nstA_s, nstA_e,   prmA_s, prmA_e,
                        out2[0], kind1,  0,      B->srfId, *mB};
    const int st = add(*mA, e);
    if (st != 0) return st;
  }
  if (kind2 != 0) {
    const GlbOeMrgEnt e{divB_s,  divB_e, nstB_s, nstB_e,   prmB_s, prmB_e,
                        out1[0], kind2,  0,      A->srfId, *mA};
    const int st = add(*mB, e);
    if (st != 0) return st;
  }
  if (snap) BdgSnpLinF("mrgnum:%d, wmrgnum:%d", (*mA)->mrgnum, (*mB)->mrgnum);
  return 0;
}

namespace {

const char* const kEdgPl = "NSglbChkEdgPl";

int glbPlFail(int own, const char* step, int st) {
  return glbOeFail(own, "\n### %s ERROR(%d): in %s return sts=%d\n", kEdgPl, own, step, st);
}

// Work records of one examined loop.
struct PlWrk {
  NSglbfLopMrgInf* own = nullptr;  // the examined loop's record (array of one)
  NSglbfLopMrgInf* prt = nullptr;  // partners; the first shares own's records
  std::int32_t nprt = 0;
};

// Releases the records of one examined loop (the shared pointer array of
// the first partner record cleared first). 0; -2.
int glbPlRelease(PlWrk* w) {
  if (w->prt != nullptr && w->nprt > 0 && w->own != nullptr && w->prt[0].bndMrg == w->own->bndMrg) {
    w->prt[0].bndMrg = nullptr;
    w->prt[0].numBnd = 0;
  }
  if (w->own != nullptr && NSglbFreMrgInf(1, w->own) != 0)
    return glbPlFail(-2, "NSglbFreMrgInf lop", -2);
  w->own = nullptr;
  if ((w->prt != nullptr || w->nprt > 0) && NSglbFreMrgInf(w->nprt, w->prt) != 0)
    return glbPlFail(-2, "NSglbFreMrgInf gslop", -2);
  w->prt = nullptr;
  w->nprt = 0;
  return 0;
}

// Turns the surviving entries of a loop's boundaries into outer flags and
// division points. 0; -6.
int glbPlApply(NSglbfGSfLop* lop, NSglbfLopMrgInf* rec, NSglbfLopDiv* ld) {
  for (std::int32_t b = 0; b < lop->nBnd && b < rec->numBnd; ++b) {
    NSglbfGSfBnd* bnd = &lop->bnds[b];
    NSglbfBndMrgInf* m = rec->bndMrg[b];
    NSglbfBndDiv* bd = &ld->bndDiv[b];
    for (std::int32_t e = 0; m != nullptr && e < m->mrgnum; ++e) {
      if (m->outflg[e] == 0) continue;
      bnd->mrgSrf = m->srfId[e];
      if (m->outflg[e] == 4) {
        bnd->outflg = 2;
        continue;
      }
      const std::int32_t num = bd->divnum + (m->sdivflg[e] == 1) + (m->edivflg[e] == 1);
      const int st =
          NSglbCreDivPl(bnd, num, m->sdivflg[e], m->stPnt + 3 * e, m->sdivprm[e], m->edivflg[e],
                        m->edPnt + 3 * e, m->edivprm[e], m->outflg[e], &bd);
      if (st != 0) return glbOeCallFail(-6, kEdgPl, "NSglbCreDivPl", st, true, true);
    }
  }
  return 0;
}

// Examines loop l of group g against itself and every later loop. 0 or a
// failure status.
int glbPlLoop(PlWrk* w, std::int32_t numGrp, NSglbfEdgGSfInf* grps, NSglbfGSfDiv* div,
              std::int32_t g, std::int32_t l, const double* edgtolA, NSglbfGrpSrfInf** sfInf,
              bool snap) {
  NSglbfGSfLop& A = grps[g].lops[l];
  const double tol = edgtolA[0];
  const char* step = nullptr;
  for (std::int32_t g2 = g; g2 < numGrp; ++g2) {
    NSglbfEdgGSfInf& G2 = grps[g2];
    if (G2.nLop <= 0 || NSglbChkBox(G2.box, A.box, tol) == 1) continue;
    for (std::int32_t l2 = g2 == g ? l : 0; l2 < G2.nLop; ++l2) {
      NSglbfGSfLop& L2 = G2.lops[l2];
      if (L2.nBnd <= 0 || NSglbChkBox(L2.box, A.box, tol) == 1) continue;
      const bool self = g2 == g && l2 == l;
      if (w->own == nullptr) {
        w->own = static_cast<NSglbfLopMrgInf*>(BmCAllocAry(74566, 1, sizeof(NSglbfLopMrgInf)));
        if (w->own == nullptr) return glbPlFail(-1, "BmAllocArea lopMrgInf", BmStatus);
        if (glbOeMrgMake(74566, A, g, l, w->own, &step) != 0) return glbPlFail(-1, step, BmStatus);
      }
      void* p = w->prt == nullptr ? BmCAllocAry(74566, 1, sizeof(NSglbfLopMrgInf))
                                  : BmReallocAry(w->prt, w->nprt + 1, sizeof(NSglbfLopMrgInf));
      if (p == nullptr)
        return glbPlFail(
            -1, w->prt == nullptr ? "BmAllocArea gsLopMrgInf" : "BmReallocArea gsLopMrgInf",
            BmStatus);
      w->prt = static_cast<NSglbfLopMrgInf*>(p);
      NSglbfLopMrgInf& pr = w->prt[w->nprt];
      pr = NSglbfLopMrgInf{};
      ++w->nprt;
      if (self) {
        pr = *w->own;  // shares the boundary records of the examined loop
      } else if (glbOeMrgMake(74566, L2, g2, l2, &pr, &step) != 0) {
        return glbPlFail(-1, step, BmStatus);
      }
      for (std::int32_t i = 0; i < A.nBnd; ++i) {
        NSglbfGSfBnd& a = A.bnds[i];
        if (NSglbChkBox(a.box, L2.box, tol) == 1) continue;
        for (std::int32_t j = self ? i + 1 : 0; j < L2.nBnd; ++j) {
          NSglbfGSfBnd& b = L2.bnds[j];
          if (a.outflg == 0 || a.outflg == 2 || b.outflg == 0 || b.outflg == 2) continue;
          if (NSglbChkBox(a.box, b.box, tol) != 2) continue;
          if (snap) {
            BdgSnpLinF("bndId:[%d] - [%d]", a.bndId, b.bndId);
            BdgSnpLinF("[%d][%d][%d] - [%d][%d][%d]", g, l, i, g2, l2, j);
          }
          w->own->mrgflg = 1;
          pr.mrgflg = 1;
          const int st = NSglbChk2Edg(&a, &b, edgtolA, &w->own->bndMrg[i], &pr.bndMrg[j]);
          if (st != 0) return glbOeCallFail(-3, kEdgPl, "NSglbChk2Edg", st, true, true);
        }
      }
    }
  }
  if (w->own == nullptr) return 0;
  if (w->own->mrgflg == 0) return glbPlRelease(w);
  // Partner records other than the examined loop's own (which shares its
  // boundary records).
  auto other = [w](std::int32_t r) {
    return w->prt[r].mrgflg == 1 && w->prt[r].bndMrg != w->own->bndMrg;
  };
  int st = NSglbChkNeaEg(&A, &w->own);
  for (std::int32_t r = 0; r < w->nprt && st == 0; ++r) {
    if (!other(r)) continue;
    NSglbfLopMrgInf* rec = &w->prt[r];
    st = NSglbChkNeaEg(&grps[rec->grpno].lops[rec->lopno], &rec);
  }
  if (st != 0) return glbOeCallFail(-5, kEdgPl, "NSglbChkNeaEg", st, true, true);
  st = glbPlApply(&A, w->own, &div[g].lopDiv[l]);
  if (st != 0) return st;
  st = NSglbAddSfRlt(&A, &div[g].lopDiv[l], sfInf);
  if (st != 0) return glbOeCallFail(-7, kEdgPl, "NSglbAddSfRlt", st, true, false);
  for (std::int32_t r = 0; r < w->nprt; ++r) {
    if (!other(r)) continue;
    NSglbfLopMrgInf& pr = w->prt[r];
    NSglbfGSfLop* L2 = &grps[pr.grpno].lops[pr.lopno];
    NSglbfLopDiv* ld = &div[pr.grpno].lopDiv[pr.lopno];
    st = glbPlApply(L2, &pr, ld);
    if (st != 0) return st;
    st = NSglbAddSfRlt(L2, ld, sfInf);
    if (st != 0) return glbOeCallFail(-7, kEdgPl, "NSglbAddSfRlt", st, true, false);
  }
  return glbPlRelease(w);
}

}  // namespace

int NSglbChkEdgPl(std::int32_t numGrpSrf, const double* edgtolA, NSglbfEdgGSfInf** edgInf,
                  NSglbfGrpSrfInf** sfInf) {
  BDG_TRACE(74566, "NSglbChkEdgPl");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("numGrpSrf = %d", numGrpSrf);
  if (numGrpSrf <= 0) return 0;
  NSglbfGSfDiv* div = nullptr;
  const char* step = nullptr;
  // On a failure the work records made so far are released too.
  if (glbOeDivMake(bdg_trc.id(), numGrpSrf, *edgInf, &div, &step) != 0) {
    if (div != nullptr) glbOeDivFree(numGrpSrf, div, &step);
    return glbPlFail(-1, step, BmStatus);
  }
  NSglbfEdgGSfInf* grps = *edgInf;
  for (std::int32_t g = 0; g < numGrpSrf; ++g) {
    for (std::int32_t l = 0; l < grps[g].nLop; ++l) {
      if (grps[g].lops[l].nBnd <= 0) continue;
      PlWrk w;
      const int st = glbPlLoop(&w, numGrpSrf, grps, div, g, l, edgtolA, sfInf, snap);
      if (st != 0) {
        glbPlRelease(&w);
        glbOeDivFree(numGrpSrf, div, &step);
        return st;
      }
    }
  }
  int st = NSglbSetDivPl(numGrpSrf, edgtolA, div, edgInf);
  if (st != 0) {
    glbOeDivFree(numGrpSrf, div, &step);
    return glbOeCallFail(-4, kEdgPl, "NSglbSetDivInf", st, true, true);
  }
  if (glbOeDivFree(numGrpSrf, div, &step) != 0) return glbPlFail(-2, step, BmStatus);
  return 0;
}
