// Mesh grid of a surface: the U and V lists from the initial patches with
// their division lists, re-divided cell by cell on free surfaces, crossed
// by a line through every hole, with the pole flags of the grid border and,
// on a free surface, cut to the uv box of the outer loop.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ykernel.h"
#include "model/mesh_grid_internal.h"
#include "model/nsglb.h"
#include "model/surface_internal.h"

namespace {

// The list of one direction from the patches and their division lists.
double* mgJoin(void* page, std::int32_t n, const double* P, const NDivDat* div,
               std::int32_t* num) {
  std::int64_t total = n;
  if (div != nullptr) {
    for (std::int32_t a = 0; a < n; ++a) total += div[a].dvnum;
  }
  double* L = mgTakeList(page, total + 1);
  if (L == nullptr) return nullptr;
  std::int64_t k = 0;
  for (std::int32_t a = 0; a < n; ++a) {
    L[k++] = P[a];
    if (div != nullptr) {
      for (std::int32_t c = 0; c < div[a].dvnum; ++c) L[k++] = div[a].prmA[c];
    }
  }
  L[k] = P[n];
  *num = static_cast<std::int32_t>(total);
  return L;
}

void mgSnpGrid(const char* head, const NMshDat* m) {
  BdgSnpLinF(head, m->unum, m->vnum);
  BdgSnpLinF("[Utyp : %d Urdia : %f Vtyp : %d Vrdia : %f]", m->Utyp, m->Urdia, m->Vtyp, m->Vrdia);
  BdgSnpLin("[ｕ方向パラメタ列]");
  mgSnpList(m->uprmA, m->unum + 1);
  BdgSnpLin("[ｖ方向パラメタ列]");
  mgSnpList(m->vprmA, m->vnum + 1);
  BdgSnpLinF("[縮退情報 US:%d UE:%d VS:%d VE:%d]", m->us, m->ue, m->vs, m->ve);
}

// Cuts the list of direction d (0 u, 1 v) to lo..hi of the outer loop; the
// pole flags of a pole left outside go back to 0. 0; -1 no room.
int mgCut(void* page, NMshDat* m, int d, double lo, double hi, double t, bool snap) {
  double*& L = d == 0 ? m->uprmA : m->vprmA;
  std::int32_t& n = d == 0 ? m->unum : m->vnum;
  if (!(hi - lo > t)) return 0;
  std::int32_t st = 0, ed = n;
  bool marked = lo <= L[0];
  for (std::int32_t i = 1; i <= n; ++i) {
    if (!marked && L[i] > lo + t) {
      marked = true;
      st = i;
    }
    if (i == n) {
      ed = L[n] <= hi ? n : n - 1;
      break;
    }
    if (!(L[i] <= hi - t)) {
      ed = i - 1;
      break;
    }
  }
  if (snap) BdgSnpLinF("stNo=%d edNo=%d", st, ed);
  if (st > 0 || (ed < n && (ed != 0 || hi - L[0] > t))) {
    const std::int64_t len = (st > 0 ? 1 : 0) + std::max<std::int64_t>(0, ed - st + 1) + (ed < n ? 1 : 0);
    if (len > 0) {
      double* N = mgTakeList(page, len);
      if (N == nullptr) return -1;
      std::int64_t k = 0;
      if (st > 0) N[k++] = lo;
      for (std::int32_t i = st; i <= ed; ++i) N[k++] = L[i];
      if (ed < n) N[k++] = hi;
      BmFreeVseg(L);
      L = N;
      n = static_cast<std::int32_t>(len - 1);
    }
  }
  std::int32_t& fs = d == 0 ? m->us : m->vs;
  std::int32_t& fe = d == 0 ? m->ue : m->ve;
  if (fs == 1 && (d == 0 ? m->usprm : m->vsprm) + t < lo) fs = 0;
  if (fe == 1 && hi < (d == 0 ? m->ueprm : m->veprm) - t) fe = 0;
  return 0;
}

// Pole flags of the grid border from the surface's pole information.
void mgPoleFlags(const YSrf* srf, NMshDat* m) {
  const int styp = srf->bsrf_p->styp;
  const bool uok = styp == YBSPHERE || styp == YBFSRF;
  const bool vok = uok || styp == YBREVOLUTION || styp == YBCONE;
  YPoleInf* pi = nullptr;
  if (!vok || yibs03(srf->bsrf_p, &pi) != 0 || pi == nullptr) return;
  const YParea* pa = srf->parea_p;
  auto within = [](double p, double a, double b) {
    return p >= std::min(a, b) && p <= std::max(a, b);
  };
  if (uok) {
    if ((pi->poleu == YS || pi->poleu == YB) && within(pi->str_poleu_par, pa->su, pa->eu)) {
      m->us = 1;
      m->usprm = pi->str_poleu_par;
    }
    if ((pi->poleu == YE || pi->poleu == YB) && within(pi->end_poleu_par, pa->su, pa->eu)) {
      m->ue = 1;
      m->ueprm = pi->end_poleu_par;
    }
  }
  if ((pi->polev == YS || pi->polev == YB) && within(pi->str_polev_par, pa->sv, pa->ev)) {
    m->vs = 1;
    m->vsprm = pi->str_polev_par;
  }
  if ((pi->polev == YE || pi->polev == YB) && within(pi->end_polev_par, pa->sv, pa->ev)) {
    m->ve = 1;
    m->veprm = pi->end_polev_par;
  }
}

// A list of page: each interval of L (n intervals) followed by cnt[k]
// equally spaced inner values (cnt null: the sorted values of add that lie
// strictly inside it). null when there is no room.
double* mgSpread(void* page, const double* L, std::int32_t n, const std::int32_t* cnt,
                 const double* add, std::int32_t nadd, std::int32_t* num) {
  std::int64_t total = n + (cnt == nullptr ? nadd : 0);
  if (cnt != nullptr) {
    for (std::int32_t k = 0; k < n; ++k) total += cnt[k];
  }
  double* N = mgTakeList(page, total + 1);
  if (N == nullptr) return nullptr;
  std::int64_t w = 0;
  std::int32_t a = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    N[w++] = L[k];
    if (cnt != nullptr) {
      for (std::int32_t c = 1; c <= cnt[k]; ++c) N[w++] = L[k] + c * (L[k + 1] - L[k]) / (cnt[k] + 1);
      continue;
    }
    while (a < nadd && add[a] <= L[k]) ++a;
    for (; a < nadd && add[a] < L[k + 1]; ++a) N[w++] = add[a];
  }
  N[w++] = L[n];
  *num = static_cast<std::int32_t>(w - 1);
  return N;
}

}  // namespace

int NSglbNMshReDv(void* page, const NPchDat* pch, const YSrf* srf, const NLopSet* lop,
                  int ofsdir, double ofsval, const double* tolA, const double* prmtolA,
                  double chktol, NMshDat* msh) {
  BDG_TRACE(BDG_ID_NSglbNMshReDv, "NSglbNMshReDv");
  (void)prmtolA;
  const bool snap = bdg_trc.snapping();
  if (msh->unum < 1 || msh->vnum < 1) return -2;
  if (snap) {
    BdgSnpVal("patch unum =", "%d", pch->unum);
    BdgSnpVal("patch vnum =", "%d", pch->vnum);
    BdgSnpVal("mesh  unum =", "%d", msh->unum);
    BdgSnpVal("mesh  vnum =", "%d", msh->vnum);
  }
  if (srf->bsrf_p->styp != YBFSRF) return 1;
  if (pch->unum > 2 && pch->vnum > 2 && msh->unum > 2 * pch->unum && msh->vnum > 2 * pch->vnum) {
    return 1;
  }
  const std::int32_t nu = msh->unum, nv = msh->vnum;
  auto* ucnt = static_cast<std::int32_t*>(BmCAllocVsgAry(page, nu, 4));
  auto* vcnt = ucnt != nullptr ? static_cast<std::int32_t*>(BmCAllocVsgAry(page, nv, 4)) : nullptr;
  auto end = [&](int st) {
    if (snap) {
      BdgSnpVal("unum =", "%d", msh->unum);
      BdgSnpVal("vnum =", "%d", msh->vnum);
      BdgSnpVal("stat =", "%d", st);
    }
    if (ucnt != nullptr) BmFreeVseg(ucnt);
    if (vcnt != nullptr) BmFreeVseg(vcnt);
    return st;
  };
  if (vcnt == nullptr) return end(-1);
  const double* U = msh->uprmA;
  const double* V = msh->vprmA;
  const double* box = lop != nullptr ? lop->uvbox : nullptr;
  int st = 0;
  for (std::int32_t j = 0; j < nv; ++j) {
    if (box != nullptr && (V[j + 1] < box[1] || V[j] > box[3])) continue;
    bool first = true;
    double lp[2][3], ln[2][3];  // left corners (v = V[j], V[j + 1])
    for (std::int32_t i = 0; i < nu; ++i) {
      if (box != nullptr && U[i] > box[2]) break;
      if (box != nullptr && U[i + 1] < box[0]) continue;
      auto at = [&](double u, double v, double* p, double* n) {
        const double uv[2] = {u, v};
        return NSglbCSfPtNrm(srf, uv, 1, tolA, p, n) >= 0;
      };
      if (first && (!at(U[i], V[j], lp[0], ln[0]) || !at(U[i], V[j + 1], lp[1], ln[1]))) {
        return end(-5);
      }
      first = false;
      double rp[2][3], rn[2][3];
      if (!at(U[i + 1], V[j], rp[0], rn[0]) || !at(U[i + 1], V[j + 1], rp[1], rn[1])) {
        return end(-5);
      }
      int cnt = 0;
      const int dst = NSglbNMshDvNm(srf, lp[0], ln[0], rp[0], rn[0], lp[1], ln[1], rp[1], rn[1],
                                    ofsdir, ofsval, tolA, chktol, &cnt);
      if (dst < 0) return end(-4);
      if (dst == 1) st = 2;
      ucnt[i] = std::max(ucnt[i], cnt);
      vcnt[j] = std::max(vcnt[j], cnt);
      std::copy(&rp[0][0], &rp[0][0] + 6, &lp[0][0]);
      std::copy(&rn[0][0], &rn[0][0] + 6, &ln[0][0]);
    }
  }
  std::int32_t nnu = 0, nnv = 0;
  double* NU = mgSpread(page, U, nu, ucnt, nullptr, 0, &nnu);
  double* NV = NU != nullptr ? mgSpread(page, V, nv, vcnt, nullptr, 0, &nnv) : nullptr;
  if (NV == nullptr) {
    if (NU != nullptr) BmFreeVseg(NU);
    return end(-1);
  }
  BmFreeVseg(msh->uprmA);
  BmFreeVseg(msh->vprmA);
  msh->uprmA = NU;
  msh->vprmA = NV;
  msh->unum = nnu;
  msh->vnum = nnv;
  return end(st);
}

// The collection holds one value per hole: no hole is dropped, however
// many the surface has.
int NSglbNMshPrAd(void* page, const NLopSet* lop, const double* tolA, const double* prmtolA,
                  NMshDat* msh) {
  BDG_TRACE(BDG_ID_NSglbNMshPrAd, "NSglbNMshPrAd");
  (void)tolA;
  if (msh->unum < 1 || msh->vnum < 1) return -2;
  if (lop == nullptr || lop->nlop <= 1) return 1;
  const int d = msh->unum <= msh->vnum ? 0 : 1;
  const double t = prmtolA[d];
  double*& L = d == 0 ? msh->uprmA : msh->vprmA;
  std::int32_t& n = d == 0 ? msh->unum : msh->vnum;
  auto* add = static_cast<double*>(BmAllocAry(BDG_ID_NSglbNMshPrAd, lop->nlop - 1, sizeof(double)));
  if (add == nullptr) return -1;
  std::int32_t nadd = 0;
  for (std::int32_t h = 1; h < lop->nlop; ++h) {
    const double* b = lop->lopA[h].uvbox;
    const double m = 0.5 * (b[d] + b[d + 2]);
    bool inside = false;
    for (std::int32_t k = 0; k < n && !inside; ++k) {
      inside = L[k] < m && m < L[k + 1] && std::fabs(m - L[k]) >= t && std::fabs(m - L[k + 1]) >= t;
    }
    if (!inside) continue;
    bool near = false;
    for (std::int32_t k = 0; k < nadd && !near; ++k) near = std::fabs(add[k] - m) < t;
    if (!near) add[nadd++] = m;
  }
  if (nadd == 0) {
    BmFreeArea(add);
    return 1;
  }
  std::sort(add, add + nadd);
  std::int32_t nn = 0;
  double* N = mgSpread(page, L, n, nullptr, add, nadd, &nn);
  BmFreeArea(add);
  if (N == nullptr) return -1;
  BmFreeVseg(L);
  L = N;
  n = nn;
  return 0;
}

int NSglbNInMhCre(void* page, const NPchDat* pch, YSrf* srf, const NLopSet* lop, int ofsdir,
                  double ofsval, const double* tolA, const double* prmtolA, double chktol,
                  double plytol, NMshDat** mshP) {
  BDG_TRACE(BDG_ID_NSglbNInMhCre, "NSglbNInMhCre");
  const bool snap = bdg_trc.snapping();
  *mshP = nullptr;
  NDivDat* udiv = nullptr;
  NDivDat* vdiv = nullptr;
  auto end = [&](int st) {
    NSglbNDivFre(udiv, pch->unum);
    NSglbNDivFre(vdiv, pch->vnum);
    if (snap) BdgSnpVal("stat =", "%d", st);
    return st;
  };
  if (pch->unum < 1 || pch->vnum < 1) return end(-2);
  const int dst = NSglbNPcUVDv(page, pch, srf, lop, ofsdir, ofsval, tolA, prmtolA, chktol, plytol,
                               &udiv, &vdiv);
  if (dst == -1) return end(-1);
  if (dst != 0) return end(-10);
  auto* m = static_cast<NMshDat*>(BmCAllocVseg(page, sizeof(NMshDat)));
  if (m == nullptr) return end(-1);
  *mshP = m;
  m->uprmA = mgJoin(page, pch->unum, pch->uprmA, pch->udvkind == 1 ? udiv : nullptr, &m->unum);
  m->vprmA = mgJoin(page, pch->vnum, pch->vprmA, pch->vdvkind == 1 ? vdiv : nullptr, &m->vnum);
  if (m->uprmA == nullptr || m->vprmA == nullptr) return end(-1);
  int st = 0;
  const int rst = NSglbNMshReDv(page, pch, srf, lop, ofsdir, ofsval, tolA, prmtolA, chktol, m);
  if (rst < 0) return end(-12);
  if (rst == 2) st = 1;
  if (NSglbNMshPrAd(page, lop, tolA, prmtolA, m) < 0) return end(-11);
  const std::int64_t nfac = 2 * static_cast<std::int64_t>(m->unum) * m->vnum;
  m->facflg = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(nfac), 1));
  if (m->facflg == nullptr) return end(-1);
  mgPoleFlags(srf, m);
  const YParea* pa = srf->parea_p;
  if (snap) {
    mgSnpGrid("### 基底面の初期メッシュデータ(限定前)[U:%d,V:%d] ###", m);
    if (lop != nullptr) {
      BdgSnpLinF("uvmin:%lf %lf", lop->uvbox[0], lop->uvbox[1]);
      BdgSnpLinF("uvmax:%lf %lf", lop->uvbox[2], lop->uvbox[3]);
    }
    BdgSnpLinF("uvmin:%lf %lf", pa->su, pa->sv);
    BdgSnpLinF("uvmax:%lf %lf", pa->eu, pa->ev);
  }
  if (srf->bsrf_p->styp == YBFSRF && lop != nullptr) {
    if (mgCut(page, m, 0, lop->uvbox[0], lop->uvbox[2], prmtolA[0], snap) != 0 ||
        mgCut(page, m, 1, lop->uvbox[1], lop->uvbox[3], prmtolA[1], snap) != 0) {
      return end(-1);
    }
  }
  if (snap) mgSnpGrid("### 基底面の初期メッシュデータ[U:%d,V:%d] ###", m);
  return end(st);
}
