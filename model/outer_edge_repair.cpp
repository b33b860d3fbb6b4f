// Repairs of the collected outer edges: the checks in their order, the
// surface-distance check between the loops of the one group left by the
// edge-loop check, and the division and merge work records they share.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

int glbOeCallFail(int own, const char* name, const char* step, int st, bool alloc, bool free,
                  const char* other) {
  if (alloc && st == -1)
    std::printf("\n### %s ERROR(%d): Memory Alloc in %s\n", name, st, step);
  else if (free && st == -2)
    std::printf("\n### %s ERROR(%d): Memory Free in %s\n", name, st, step);
  else
    std::printf(other, name, own, step, st);
  return BdgFail(own);
}

void glbOeSnapEnds(int side, double prmS, double prmE, std::int32_t divS, std::int32_t divE,
                   std::int32_t onS, std::int32_t onE) {
  BdgSnpLinF("stprm%d:%.16f, edprm%d:%.16f", side, prmS, side, prmE);
  BdgSnpLinF("stdivFlg%d:%d, eddivFlg%d;%d", side, divS, side, divE);
  BdgSnpLinF("stonflg%d:%d, edonflg%d:%d", side, onS, side, onE);
}

double glbOePlyLen(std::int32_t n, const NSplbfPlyLPnt* pts) {
  double len = 0.0;
  for (std::int32_t i = 0; i + 1 < n; ++i)
    len += std::sqrt(zqDist2(3, pts[i].cpntA, pts[i + 1].cpntA));
  return len;
}

int glbOeSegDist(int dim, const double* p, std::int32_t n, const NSplbfPlyLPnt* pts,
                 const double* edgtolA, double* dist) {
  *dist = 1.0e9;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    double nst[3] = {0.0, 0.0, 0.0}, t = 0.0, d = 0.0;
    int hflg = 0;
    if (znpl01(dim, p, dim, pts[i].cpntA, pts[i + 1].cpntA, edgtolA[0], edgtolA[1], nst, &t, &hflg,
               &d) < 0)
      return -3;
    if (d < *dist) *dist = d;
  }
  return 0;
}

int glbOeDivMake(std::int32_t uid, std::int32_t numGrp, const NSglbfEdgGSfInf* grps,
                 NSglbfGSfDiv** div, const char** step) {
  *div = static_cast<NSglbfGSfDiv*>(BmCAllocAry(uid, numGrp, sizeof(NSglbfGSfDiv)));
  if (*div == nullptr) {
    *step = "BmAllocArea GSfDiv";
    return -1;
  }
  for (std::int32_t g = 0; g < numGrp; ++g) {
    NSglbfGSfDiv& gd = (*div)[g];
    const NSglbfEdgGSfInf& grp = grps[g];
    if (grp.nLop <= 0) continue;
    gd.lopDiv = static_cast<NSglbfLopDiv*>(BmCAllocAry(uid, grp.nLop, sizeof(NSglbfLopDiv)));
    if (gd.lopDiv == nullptr) {
      *step = "BmAllocArea LopDiv";
      return -1;
    }
    gd.numLop = grp.nLop;
    for (std::int32_t l = 0; l < grp.nLop; ++l) {
      const NSglbfGSfLop& lop = grp.lops[l];
      NSglbfLopDiv& ld = gd.lopDiv[l];
      if (lop.nBnd <= 0) continue;
      ld.bndDiv = static_cast<NSglbfBndDiv*>(BmCAllocAry(uid, lop.nBnd, sizeof(NSglbfBndDiv)));
      if (ld.bndDiv == nullptr) {
        *step = "BmAllocArea BndDiv";
        return -1;
      }
      ld.numBnd = lop.nBnd;
      for (std::int32_t b = 0; b < lop.nBnd; ++b) {
        ld.bndDiv[b].bndId = lop.bnds[b].bndId;
        ld.bndDiv[b].divnum = 1;
      }
    }
  }
  return 0;
}

int glbOeDivArrFree(NSglbfBndDiv* bd) {
  if (!glbOeFree(&bd->divprm)) return 1;
  if (!glbOeFree(&bd->divPly)) return 2;
  if (!glbOeFree(&bd->outflg)) return 3;
  if (!glbOeFree(&bd->lopno)) return 4;
  if (!glbOeFree(&bd->srfId)) return 5;
  return 0;
}

int glbOeDivFree(std::int32_t numGrp, NSglbfGSfDiv* div, const char** step) {
  static const char* const kArr[5] = {"BmFreeArea divprm", "BmFreeArea divPlyA",
                                      "BmFreeArea outflg", "BmFreeArea lopno", "BmFreeArea srfId"};
  for (std::int32_t g = 0; g < numGrp; ++g) {
    NSglbfGSfDiv& gd = div[g];
    for (std::int32_t l = 0; l < gd.numLop && gd.lopDiv != nullptr; ++l) {
      NSglbfLopDiv& ld = gd.lopDiv[l];
      for (std::int32_t b = 0; b < ld.numBnd && ld.bndDiv != nullptr; ++b) {
        const int k = glbOeDivArrFree(&ld.bndDiv[b]);
        if (k != 0) {
          *step = kArr[k - 1];
          return -2;
        }
      }
      if (!glbOeFree(&ld.bndDiv)) {
        *step = "BmFreeArea BndDiv";
        return -2;
      }
    }
    if (!glbOeFree(&gd.lopDiv)) {
      *step = "BmFreeArea LopDiv";
      return -2;
    }
  }
  if (BmFreeArea(div) != 0) {
    *step = "BmFreeArea GSfDiv";
    return -2;
  }
  return 0;
}

int glbOeMrgMake(std::int32_t uid, const NSglbfGSfLop& lop, std::int32_t grpno, std::int32_t lopno,
                 NSglbfLopMrgInf* rec, const char** step) {
  *rec = NSglbfLopMrgInf{};
  rec->grpno = grpno;
  rec->lopno = lopno;
  if (lop.nBnd <= 0) return 0;
  rec->bndMrg =
      static_cast<NSglbfBndMrgInf**>(BmCAllocAry(uid, lop.nBnd, sizeof(NSglbfBndMrgInf*)));
  if (rec->bndMrg == nullptr) {
    *step = "BmAllocArea bndmrgInf";
    return -1;
  }
  rec->numBnd = lop.nBnd;
  for (std::int32_t b = 0; b < lop.nBnd; ++b) {
    auto* m = static_cast<NSglbfBndMrgInf*>(BmCAllocAry(uid, 1, sizeof(NSglbfBndMrgInf)));
    if (m == nullptr) {
      *step = "BmAllocArea bndMrgInf";
      return -1;
    }
    m->bndId = lop.bnds[b].bndId;
    rec->bndMrg[b] = m;
  }
  return 0;
}

const char* const kGlbOeMrgWord[11] = {"sdivflg", "edivflg", "stPnt", "edPnt", "sdivprm", "edivprm",
                                       "dist",    "outflg",  "lopno", "srfId", "mrgInf"};

namespace {

// Grows the array *p of n elements to n + 1; false when that failed.
template <class T>
bool glbGrow(std::int32_t uid, T** p, std::int32_t n, std::int64_t per = 1) {
  void* q = *p == nullptr ? BmAllocAry(uid, per, sizeof(T))
                          : BmReallocAry(*p, static_cast<std::int64_t>(n + 1) * per, sizeof(T));
  if (q == nullptr) return false;
  *p = static_cast<T*>(q);
  return true;
}

}  // namespace

int glbOeMrgAdd(std::int32_t uid, NSglbfBndMrgInf* rec, const GlbOeMrgEnt& e) {
  const std::int32_t n = rec->mrgnum;
  if (!glbGrow(uid, &rec->sdivflg, n)) return 1;
  if (!glbGrow(uid, &rec->edivflg, n)) return 2;
  if (!glbGrow(uid, &rec->stPnt, n, 3)) return 3;
  if (!glbGrow(uid, &rec->edPnt, n, 3)) return 4;
  if (!glbGrow(uid, &rec->sdivprm, n)) return 5;
  if (!glbGrow(uid, &rec->edivprm, n)) return 6;
  if (!glbGrow(uid, &rec->dist, n)) return 7;
  if (!glbGrow(uid, &rec->outflg, n)) return 8;
  if (!glbGrow(uid, &rec->lopno, n)) return 9;
  if (!glbGrow(uid, &rec->srfId, n)) return 10;
  if (!glbGrow(uid, &rec->mrgInf, n)) return 11;
  std::int32_t kind = e.kind, sflg = e.sdivflg, eflg = e.edivflg;
  if (kind == 5 || kind == 7) sflg = 0;
  if (kind == 6 || kind == 8) eflg = 0;
  if (kind == 5 || kind == 6) kind = 1;
  if (kind == 7 || kind == 8) kind = 3;
  rec->sdivflg[n] = sflg;
  rec->edivflg[n] = eflg;
  std::memcpy(rec->stPnt + 3 * n, e.stPnt, 3 * sizeof(double));
  std::memcpy(rec->edPnt + 3 * n, e.edPnt, 3 * sizeof(double));
  rec->sdivprm[n] = e.sdivprm;
  rec->edivprm[n] = e.edivprm;
  rec->dist[n] = e.dist;
  rec->outflg[n] = kind;
  rec->lopno[n] = e.lopno;
  rec->srfId[n] = e.srfId;
  rec->mrgInf[n] = e.partner;
  rec->mrgnum = n + 1;
  return 0;
}

int NSglbChkBox(const double* boxA, const double* boxB, double tol) {
  for (int a = 0; a < 3; ++a)
    if (boxA[2 * a] - tol > boxB[2 * a + 1] || boxA[2 * a + 1] + tol < boxB[2 * a]) return 1;
  return 2;
}

int NSglbFreMrgInf(std::int32_t n, NSglbfLopMrgInf* array) {
  BDG_TRACE(74685, "NSglbFreMrgInf");
  const bool snap = bdg_trc.snapping();
  auto fail = [](const char* step) {
    return glbOeFail(-2, "\n### %s ERROR(%d): in %s return sts=%d\n", "NSglbFreMrgInf", -2, step,
                     BmStatus);
  };
  static const char* const kArr[11] = {
      "BmFreeArea sdivflg", "BmFreeArea edivflg", "BmFreeArea stPnt", "BmFreeArea edPnt",
      "BmFreeArea sdivprm", "BmFreeArea edivprm", "BmFreeArea dist",  "BmFreeArea outflg",
      "BmFreeArea lopno",   "BmFreeArea srfId",   "BmFreeArea mrgInf"};
  for (std::int32_t r = 0; r < n; ++r) {
    NSglbfLopMrgInf& rec = array[r];
    if (snap) BdgSnpLinF("%d mrgInfSPP:" BDG_ADR ", srfId:%d", r, BdgAdr(rec.bndMrg), rec.lopno);
    for (std::int32_t b = 0; b < rec.numBnd && rec.bndMrg != nullptr; ++b) {
      NSglbfBndMrgInf*& m = rec.bndMrg[b];
      if (m == nullptr) continue;
      if (snap)
        BdgSnpLinF("%d/%d mrgInfSPP:" BDG_ADR ", bndId:%d", b + 1, rec.numBnd, BdgAdr(m), m->bndId);
      void** arrs[11] = {
          reinterpret_cast<void**>(&m->sdivflg), reinterpret_cast<void**>(&m->edivflg),
          reinterpret_cast<void**>(&m->stPnt),   reinterpret_cast<void**>(&m->edPnt),
          reinterpret_cast<void**>(&m->sdivprm), reinterpret_cast<void**>(&m->edivprm),
          reinterpret_cast<void**>(&m->dist),    reinterpret_cast<void**>(&m->outflg),
          reinterpret_cast<void**>(&m->lopno),   reinterpret_cast<void**>(&m->srfId),
          reinterpret_cast<void**>(&m->mrgInf)};
      for (int k = 0; k < 11; ++k)
        if (!glbOeFree(arrs[k])) return fail(kArr[k]);
      if (snap) BdgSnpLinF("%d bndmrgInfSPP:" BDG_ADR, b, BdgAdr(m));
      if (!glbOeFree(&m)) return fail("BmFreeArea bndmrgInf");
    }
    if (!glbOeFree(&rec.bndMrg)) return fail("BmFreeArea bndmrgInfSPP");
  }
  if (array != nullptr && BmFreeArea(array) != 0) return fail("BmFreeArea gsLopMrgInf");
  if (snap) BdgSnpLinF("status = %d", 0);
  return 0;
}

int NSglbOutEdgInf(std::int32_t* numGrpSrf, NSglbfEdgGSfInf** edgInf, const double* edgtolA,
                   double chkTol, double chkVal, double lopVal, std::int32_t* noLop,
                   NSglbfGrpSrfInf** sfInf) {
  BDG_TRACE(74588, "NSglbOutEdgInf");
  auto fail = [](int own, const char* check, int st) {
    return glbOeCallFail(own, "NSglbOutEdgInf", check, st, true, true,
                         "\n### %s ERROR(%d): in %s error sts=%d\n");
  };
  *noLop = 0;
  int status = 0;
  int st = NSglbChkEdgPl(*numGrpSrf, edgtolA, edgInf, sfInf);
  if (st != 0) return fail(-3, "NSglbChkEdgPl", st);
  NSglbDspEdgInf(*numGrpSrf, *edgInf);
  st = NSglbChkEdgJdg(*numGrpSrf, edgInf, edgtolA);
  if (st != 0) return fail(-4, "NSglbChkEdgJdg", st);
  const double area = lopVal > 0.0 ? lopVal : 0.01;
  st = NSglbChkEdgLp(numGrpSrf, edgInf, area, edgtolA, chkTol);
  if (st < 0) return fail(-5, "NSglbChkEdgLp", st);
  if (st == 1) return 1;
  if (st == 3) {
    status = 3;
    *noLop = 1;
  }
  NSglbDspEdgInf(*numGrpSrf, *edgInf);
  if (chkTol > edgtolA[0] && *noLop == 0) {
    const double val = chkVal > edgtolA[0] ? chkVal : 0.0;
    st = NSglbChkSfDst(edgInf, area, edgtolA, chkTol, val, sfInf);
    if (st < 0) return fail(-6, "NSglbChkSfDst", st);
    if (st == 1) status = 1;
    if (st == 3) {
      status = 3;
      *noLop = 1;
    }
  }
  return status;
}

namespace {

const char* const kSfDst = "NSglbChkSfDst";

// Work records of one surface-distance check.
struct SfDstWrk {
  NSglbfGSfDiv* div = nullptr;
  NSglbfOutEdg* lopSrf = nullptr;
  NSglbfLopMrgInf* own = nullptr;  // merge record of loop l (array of one)
  NSglbfLopMrgInf* prt = nullptr;  // partner records
  std::int32_t nprt = 0;
};

int glbSfFail(int own, const char* step, int st) {
  return glbOeFail(own, "\n### %s ERROR(%d): in %s return sts=%d\n", kSfDst, own, step, st);
}
int glbSfCallFail(int own, const char* step, int st) {
  return glbOeCallFail(own, kSfDst, step, st, true, true);
}

// Turns the surviving entries of boundary bnd's record into its outer flag
// (kind 4) or division points (other kinds); with only >= 0, only the
// entries towards that loop. 0; -11.
int glbSfApply(NSglbfGSfBnd* bnd, NSglbfBndMrgInf* rec, NSglbfBndDiv* bd, std::int32_t only) {
  for (std::int32_t e = 0; e < rec->mrgnum; ++e) {
    if (rec->outflg[e] == 0 || (only >= 0 && rec->lopno[e] != only)) continue;
    bnd->mrgLop = rec->lopno[e];
    bnd->mrgSrf = rec->srfId[e];
    if (rec->outflg[e] == 4) {
      bnd->outflg = 2;
      continue;
    }
    const std::int32_t num = bd->divnum + (rec->sdivflg[e] == 1) + (rec->edivflg[e] == 1);
    const int st =
        NSglbCreDivPl(bnd, num, rec->sdivflg[e], rec->stPnt + 3 * e, rec->sdivprm[e],
                      rec->edivflg[e], rec->edPnt + 3 * e, rec->edivprm[e], rec->outflg[e], &bd);
    if (st != 0) return glbSfCallFail(-11, "NSglbCreDivPl", st);
  }
  return 0;
}

// One pass of loop l against every later loop. 0 or a failure status.
int glbSfPass(SfDstWrk* w, NSglbfEdgGSfInf* G, std::int32_t l, double lopVal, const double* edgtolA,
              double chkTol, double chkVal, NSglbfGrpSrfInf** sfInf, bool snap) {
  NSglbfGSfLop& L = G->lops[l];
  for (std::int32_t l2 = l + 1; l2 < G->nLop; ++l2) {
    NSglbfGSfLop& L2 = G->lops[l2];
    if (NSglbChkBox(L.box, L2.box, chkTol) == 1) continue;
    const int ext =
        NSglbChkSfExt(lopVal, chkTol, &w->lopSrf->lops[l], &w->lopSrf->lops[l2], 0, nullptr);
    if (ext < 0) return glbSfFail(-9, "NSglbChkSfExt", ext);
    if (ext == 0) continue;
    const char* step = nullptr;
    if (w->own == nullptr) {
      w->own = static_cast<NSglbfLopMrgInf*>(BmCAllocAry(74580, 1, sizeof(NSglbfLopMrgInf)));
      if (w->own == nullptr) return glbSfFail(-1, "BmAllocArea lopMrgInf", BmStatus);
      if (glbOeMrgMake(74580, L, 0, l, w->own, &step) != 0) return glbSfFail(-1, step, BmStatus);
    }
    void* p = w->prt == nullptr ? BmCAllocAry(74580, 1, sizeof(NSglbfLopMrgInf))
                                : BmReallocAry(w->prt, w->nprt + 1, sizeof(NSglbfLopMrgInf));
    if (p == nullptr) return glbSfFail(-1, "BmAllocArea gsLopMrgInf", BmStatus);
    w->prt = static_cast<NSglbfLopMrgInf*>(p);
    NSglbfLopMrgInf& pr = w->prt[w->nprt];
    pr = NSglbfLopMrgInf{};
    ++w->nprt;
    if (glbOeMrgMake(74580, L2, 0, l2, &pr, &step) != 0) return glbSfFail(-1, step, BmStatus);
    for (std::int32_t i = 0; i < L.nBnd; ++i) {
      NSglbfGSfBnd& b1 = L.bnds[i];
      if (NSglbChkBox(b1.box, L2.box, chkTol) == 1) continue;
      for (std::int32_t j = 0; j < L2.nBnd; ++j) {
        NSglbfGSfBnd& b2 = L2.bnds[j];
        if (b1.outflg == 0 || b1.outflg == 2 || b2.outflg == 0 || b2.outflg == 2) continue;
        if (NSglbChkBox(b1.box, b2.box, chkTol) != 2) continue;
        w->own->mrgflg = 1;
        pr.mrgflg = 1;
        if (snap) BdgSnpLinF("srfId:[%d], wsrfId:[%d]", b1.srfId, b2.srfId);
        if (b1.srfId == b2.srfId) continue;
        if (snap) {
          BdgSnpLinF("bndId:[%d] - [%d]", b1.bndId, b2.bndId);
          BdgSnpLinF("[%d][%d] - [%d][%d]", l, i, l2, j);
        }
        b1.mrgLop = l2;
        b2.mrgLop = l;
        const int st = NSglbMrg2Edg(&L, &L2, &b1, &b2, i, j, edgtolA, chkTol, &w->own->bndMrg[i],
                                    &pr.bndMrg[j]);
        if (st < 0) return glbSfCallFail(-4, "NSglbMrg2Edg", st);
      }
    }
  }
  if (w->own == nullptr) return 0;
  if (w->own->mrgflg == 1) {
    int st = NSglbChkNeaEg(&L, &w->own);
    for (std::int32_t r = 0; r < w->nprt && st == 0; ++r) {
      if (w->prt[r].mrgflg != 1) continue;
      NSglbfLopMrgInf* rec = &w->prt[r];
      st = NSglbChkNeaEg(&G->lops[rec->lopno], &rec);
    }
    if (st != 0) return glbSfCallFail(-10, "NSglbChkNeaEg", st);
  }
  NSglbfLopDiv* divL = &w->div->lopDiv[l];
  for (std::int32_t r = 0; r < w->nprt; ++r) {
    NSglbfLopMrgInf& pr = w->prt[r];
    if (pr.mrgflg != 1) continue;
    const std::int32_t l2 = pr.lopno;
    NSglbfGSfLop* L2 = &G->lops[l2];
    NSglbfLopDiv* divL2 = &w->div->lopDiv[l2];
    for (std::int32_t b = 0; b < L.nBnd; ++b) {
      const int st = glbSfApply(&L.bnds[b], w->own->bndMrg[b], &divL->bndDiv[b], l2);
      if (st != 0) return st;
    }
    for (std::int32_t b = 0; b < L2->nBnd; ++b) {
      const int st = glbSfApply(&L2->bnds[b], pr.bndMrg[b], &divL2->bndDiv[b], -1);
      if (st != 0) return st;
    }
    NSglbfGSfLop* pL = &L;
    if (chkVal == 0.0) {
      int st = NSglbAddSfRlt(pL, divL, sfInf);
      if (st != 0) return glbOeCallFail(-6, kSfDst, "NSglbAddSfRlt", st, true, false);
      st = NSglbAddSfRlt(L2, divL2, sfInf);
      if (st != 0) return glbOeCallFail(-5, kSfDst, "NSglbAddSfRlt", st, true, false);
    } else {
      const int st = NSglbChkMrgPl(&pL, &L2, l, l2, edgtolA[0], chkVal, &divL, &divL2, sfInf);
      if (st != 0) return glbSfCallFail(-5, "NSglbChkMrgPl", st);
    }
  }
  if (NSglbFreMrgInf(1, w->own) != 0) return glbSfFail(-2, "NSglbFreMrgInf lop", -2);
  w->own = nullptr;
  if (NSglbFreMrgInf(w->nprt, w->prt) != 0) return glbSfFail(-2, "NSglbFreMrgInf gslop", -2);
  w->prt = nullptr;
  w->nprt = 0;
  return 0;
}

// The body of the check once the work records exist.
int glbSfRun(SfDstWrk* w, NSglbfEdgGSfInf** edgInf, double lopVal, const double* edgtolA,
             double chkTol, double chkVal, NSglbfGrpSrfInf** sfInf, bool snap) {
  NSglbfEdgGSfInf* G = &(*edgInf)[0];
  const char* step = nullptr;
  if (glbOeDivMake(74580, 1, G, &w->div, &step) != 0) return glbSfFail(-1, step, BmStatus);
  w->lopSrf = static_cast<NSglbfOutEdg*>(BmCAllocAry(74580, 1, sizeof(NSglbfOutEdg)));
  if (w->lopSrf == nullptr) return glbSfFail(-1, "BmAllocArea lopsrf", BmStatus);
  std::memcpy(w->lopSrf->box, G->box, sizeof G->box);
  if (G->nLop > 0) {
    w->lopSrf->lops = static_cast<NSglbfOutLop*>(BmCAllocAry(74580, G->nLop, sizeof(NSglbfOutLop)));
    if (w->lopSrf->lops == nullptr) return glbSfFail(-1, "BmAllocArea lopinf", BmStatus);
    w->lopSrf->nLop = G->nLop;
  }
  for (std::int32_t l = 0; l < G->nLop; ++l) {
    NSglbfOutLop& ol = w->lopSrf->lops[l];
    std::memcpy(ol.box, G->lops[l].box, sizeof ol.box);
    if (*sfInf == nullptr) continue;
    for (std::int32_t b = 0; b < G->lops[l].nBnd; ++b) {
      const int st = NSglbInqSfInf(G->lops[l].bnds[b].srfId, *sfInf, &ol.nSrf, &ol.srfIds);
      if (st != 0) return glbSfFail(-8, "NSglbInqSfInf lop", st);
    }
  }
  for (std::int32_t l = 0; l < G->nLop; ++l) {
    const int st = glbSfPass(w, G, l, lopVal, edgtolA, chkTol, chkVal, sfInf, snap);
    if (st != 0) return st;
  }
  int st = NSglbSetDivPl(1, edgtolA, w->div, edgInf);
  if (st != 0) return glbSfCallFail(-6, "NSglbSetDivInf", st);
  st = glbOeDivFree(1, w->div, &step);
  w->div = nullptr;
  if (st != 0) return glbSfFail(-2, step, BmStatus);
  st = NSglbFreOutEdg(w->lopSrf);
  w->lopSrf = nullptr;
  if (st != 0) return glbSfFail(-2, "NSglbFreOutEdg", st);
  std::int32_t one = 1;
  st = NSglbChkEdgLp(&one, edgInf, lopVal, edgtolA, chkTol);
  if (st < 0) return glbSfCallFail(-7, "NSglbChkEdgLp", st);
  return st;
}

}  // namespace

int NSglbChkSfDst(NSglbfEdgGSfInf** edgInf, double lopVal, const double* edgtolA, double chkTol,
                  double chkVal, NSglbfGrpSrfInf** sfInf) {
  BDG_TRACE(74580, "NSglbChkSfDst");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("chkTol = %f, chkVal = %f", chkTol, chkVal);
  SfDstWrk w;
  const int st = glbSfRun(&w, edgInf, lopVal, edgtolA, chkTol, chkVal, sfInf, snap);
  // On a failure path the work records made so far are released too.
  const char* step = nullptr;
  if (w.own != nullptr) NSglbFreMrgInf(1, w.own);
  if (w.prt != nullptr || w.nprt > 0) NSglbFreMrgInf(w.nprt, w.prt);
  if (w.div != nullptr) glbOeDivFree(1, w.div, &step);
  if (w.lopSrf != nullptr) NSglbFreOutEdg(w.lopSrf);
  if (snap) BdgSnpLinF("status = %d", st);
  return st;
}
