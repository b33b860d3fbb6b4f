// Vertices of the mesh grid: the point and unit normal of the surface at
// every grid point, pole points on borders that collapse into a pole, the
// triangles made degenerate by grid edges too short to count and, for an
// offset free surface, normals made to agree from the middle outward.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ykernel.h"
#include "model/mesh_grid_internal.h"
#include "model/nsglb.h"
#include "model/surface_internal.h"

namespace {

// The pole point that replaces the point of grid point (i, j), or null.
const double* mgPolePoint(const YPoleInf* pi, const YParea* pa, const NMshDat* m, std::int32_t i,
                          std::int32_t j) {
  if (pi == nullptr) return nullptr;
  if (i == 0 && m->us == 1) {
    return pa->su - 1.0e-14 < pi->str_poleu_par ? pi->str_poleu_xyz : nullptr;
  }
  if (i == m->unum && m->ue == 1) {
    return pa->eu + 1.0e-14 > pi->end_poleu_par ? pi->end_poleu_xyz : nullptr;
  }
  if (j == 0 && m->vs == 1) {
    return pa->sv - 1.0e-14 < pi->str_polev_par ? pi->str_polev_xyz : nullptr;
  }
  if (j == m->vnum && m->ve == 1) {
    return pa->ev + 1.0e-14 > pi->end_polev_par ? pi->end_polev_xyz : nullptr;
  }
  return nullptr;
}

void mgSnpVtx(const char* title, const NMshDat* m, const NVtxDat* vtx) {
  BdgSnpLin(title);
  for (std::int32_t k = 0; k < (m->unum + 1) * (m->vnum + 1); ++k) {
    const NVtxDat& v = vtx[k];
    BdgSnpLinF("(%6d) [%8.4f %8.4f %8.4f] [%6.4f %6.4f %6.4f]", k + 1, v.x, v.y, v.z, v.nx, v.ny,
               v.nz);
  }
}

}  // namespace

int NSglbEVtxCre(void* page, const YSrf* srf, const double* tolA, double dtol, int ofsdir,
                 NMshDat* msh) {
  BDG_TRACE(BDG_ID_NSglbEVtxCre, "NSglbEVtxCre");
  const bool snap = bdg_trc.snapping();
  msh->vtxA = nullptr;
  msh->dgnflg = nullptr;
  msh->vtxnum = 0;
  const std::int32_t nu = msh->unum, nv = msh->vnum;
  if (snap) {
    BdgSnpVal("unum", "%d", nu);
    BdgSnpVal("vnum", "%d", nv);
    BdgSnpVal("dtol", "%f", dtol);
  }
  const std::int64_t nvtx = static_cast<std::int64_t>(nu + 1) * (nv + 1);
  const std::int64_t nfac = 2 * static_cast<std::int64_t>(nu) * nv;
  const std::int64_t nuedge = static_cast<std::int64_t>(nv + 1) * nu;
  const std::int64_t nedge = nuedge + static_cast<std::int64_t>(nu + 1) * nv;
  if (nu < 1 || nv < 1 || nvtx > INT32_MAX) return -1;
  auto* vtx = static_cast<NVtxDat*>(std::calloc(static_cast<std::size_t>(nvtx), sizeof(NVtxDat)));
  auto* dgn = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>((nfac + 3) / 4 * 4), 1));
  auto* eflg = static_cast<std::int32_t*>(BmCAllocAry(BDG_ID_NSglbEVtxCre, nedge, sizeof(std::int32_t)));
  auto fail = [&](int st) {
    std::free(vtx);
    std::free(dgn);
    msh->vtxA = nullptr;
    msh->dgnflg = nullptr;
    msh->vtxnum = 0;
    if (eflg != nullptr) BmFreeArea(eflg);
    return st;
  };
  if (vtx == nullptr || dgn == nullptr || eflg == nullptr) return fail(-1);
  YPoleInf* pi = nullptr;
  const int styp = srf->bsrf_p->styp;
  if (styp == YBFSRF || styp == YBREVOLUTION || styp == YBCONE || styp == YBSPHERE) {
    if (yibs03(srf->bsrf_p, &pi) != 0) pi = nullptr;
  }
  const double* U = msh->uprmA;
  const double* V = msh->vprmA;
  for (std::int32_t j = 0; j <= nv; ++j) {
    for (std::int32_t i = 0; i <= nu; ++i) {
      NVtxDat& v = vtx[j * (nu + 1) + i];
      const double uv[2] = {U[i], V[j]};
      if (NSglbCSfPtNrm(srf, uv, 1, tolA, &v.x, &v.nx) < 0) return fail(-4);
      const double* pole = mgPolePoint(pi, srf->parea_p, msh, i, j);
      if (pole != nullptr) std::memcpy(&v.x, pole, 3 * sizeof(double));
      if (snap) {
        BdgSnpLinF("[%d,%d] パラメタ[%f,%f] 座標値[%f,%f,%f]", i + 1, j + 1, U[i], V[j], v.x, v.y,
                   v.z);
      }
    }
  }
  auto shortEdge = [&](std::int64_t a, std::int64_t b) {
    return std::sqrt(zqDist2(3, &vtx[a].x, &vtx[b].x)) < dtol ? 1 : 0;
  };
  for (std::int32_t j = 0; j <= nv; ++j) {
    for (std::int32_t i = 0; i < nu; ++i) {
      eflg[j * nu + i] = shortEdge(j * (nu + 1) + i, j * (nu + 1) + i + 1);
    }
  }
  for (std::int32_t j = 0; j < nv; ++j) {
    for (std::int32_t i = 0; i <= nu; ++i) {
      eflg[nuedge + j * (nu + 1) + i] = shortEdge(j * (nu + 1) + i, (j + 1) * (nu + 1) + i);
    }
  }
  for (std::int32_t j = 0; j < nv; ++j) {
    for (std::int32_t i = 0; i < nu; ++i) {
      const std::int64_t f = 2 * (static_cast<std::int64_t>(j) * nu + i);
      const bool dc = eflg[(j + 1) * nu + i] != 0;
      const bool ad = eflg[nuedge + j * (nu + 1) + i] != 0;
      const bool ab = eflg[j * nu + i] != 0;
      const bool bc = eflg[nuedge + j * (nu + 1) + i + 1] != 0;
      dgn[f] = dc ? 1 : ad ? 2 : 0;
      dgn[f + 1] = ab ? 1 : bc ? 2 : 0;
      if (snap) {
        for (int t = 0; t < 2; ++t) {
          if (dgn[f + t] != 0) BdgSnpLinF("縮退フェイス:%d UV:%d", static_cast<int>(f + t + 1), dgn[f + t]);
        }
      }
    }
  }
  BmFreeArea(eflg);
  eflg = nullptr;
  msh->vtxA = vtx;
  msh->vtxnum = static_cast<std::int32_t>(nvtx);
  msh->dgnflg = dgn;
  if (ofsdir == 0 || styp != YBFSRF) {
    if (snap) mgSnpVtx("#### 頂点データ ####", msh, vtx);
    return 0;
  }
  if (snap) mgSnpVtx("#### 補正前頂点データ ####", msh, vtx);
  const int cst = NSglbEVtxChk(page, msh);
  if (cst < 0) return fail(-4);
  if (snap) mgSnpVtx("#### 頂点データ ####", msh, vtx);
  return cst;
}

int NSglbEVtxChk_01(const NMshDat* msh, int base, int cmp, std::int32_t* flags,
                    std::int32_t* nflag) {
  BDG_TRACE(BDG_ID_NSglbEVtxChk_01, "NSglbEVtxChk_01");
  if (base < 1 || base > msh->vtxnum || cmp < 1 || cmp > msh->vtxnum) return -1;
  const NVtxDat& a = msh->vtxA[base - 1];
  const NVtxDat& b = msh->vtxA[cmp - 1];
  const double dot = std::clamp(a.nx * b.nx + a.ny * b.ny + a.nz * b.nz, -1.0, 1.0);
  const double ang = std::acos(dot) * 57.29577951308232;
  if (ang > 175.0) {
    if (flags[base - 1] != 0) return 0;
    flags[cmp - 1] = 1;
    ++*nflag;
    return 1;
  }
  if (ang < 5.0) {
    if (flags[base - 1] == 0) return 0;
    flags[cmp - 1] = 1;
    ++*nflag;
    return 1;
  }
  return ang > 45.0 ? 2 : 0;
}

int NSglbEVtxChk(void* page, NMshDat* msh) {
  BDG_TRACE(BDG_ID_NSglbEVtxChk, "NSglbEVtxChk");
  (void)page;
  const bool snap = bdg_trc.snapping();
  const int ncol = msh->unum + 1, nrow = msh->vnum + 1;
  if (snap) {
    BdgSnpVal("unum", "%d", msh->unum);
    BdgSnpVal("vnum", "%d", msh->vnum);
    BdgSnpVal("vtxnum", "%d", msh->vtxnum);
  }
  auto* flags = static_cast<std::int32_t*>(BmCAllocAry(BDG_ID_NSglbEVtxChk, msh->vtxnum, sizeof(std::int32_t)));
  if (flags == nullptr) return -1;
  std::int32_t nflag = 0;
  auto end = [&](int st) {
    if (snap) {
      BdgSnpVal("vtxrev =", "%d", nflag);
      BdgSnpVal("revflg =", "%d", st);
    }
    BmFreeArea(flags);
    return st;
  };
  auto num = [&](int c, int r) { return (r - 1) * ncol + c; };
  const int c0 = (msh->unum + 2) / 2, r0 = (msh->vnum + 2) / 2;
  if (snap) BdgSnpLinF("初期点 [%d %d]", c0, r0);
  // Compares (c, r) of the new ring with (bc, br) of the old rectangle.
  auto cmp = [&](const char* label, int bc, int br, int c, int r) {
    const int st = NSglbEVtxChk_01(msh, num(bc, br), num(c, r), flags, &nflag);
    if (snap) BdgSnpLinF("%s 基準:%d 比較先:%d 反転:%d", label, num(bc, br), num(c, r), st);
    return st;
  };
  int left = c0, right = c0, bottom = r0, top = r0;
  while (!(left < 1 && bottom < 1 && right > ncol && top > nrow)) {
    const int nl = left - 1, nb = bottom - 1, nr = right + 1, nt = top + 1;
    int st = 0;
    auto run = [&](bool when, const char* label, int bc, int br, int c, int r) {
      if (st == 2 || st < 0 || !when) return;
      st = cmp(label, bc, br, c, r);
      if (st == 1) st = 0;
    };
    run(nl > 0 && nb > 0, "左下", left, bottom, nl, nb);
    run(nr <= ncol && nb > 0, "右下", right, bottom, nr, nb);
    run(nl > 0 && nt <= nrow, "左上", left, top, nl, nt);
    run(nr <= ncol && nt <= nrow, "右上", right, top, nr, nt);
    for (int c = left; c <= right; ++c) run(nb > 0 && c >= 1 && c <= ncol, "下側", c, bottom, c, nb);
    for (int c = left; c <= right; ++c) run(nt <= nrow && c >= 1 && c <= ncol, "上側", c, top, c, nt);
    for (int r = bottom; r <= top; ++r) run(nl > 0 && r >= 1 && r <= nrow, "左側", left, r, nl, r);
    for (int r = bottom; r <= top; ++r) run(nr <= ncol && r >= 1 && r <= nrow, "右側", right, r, nr, r);
    if (st == 2) return end(2);
    if (st < 0) return end(-4);
    left = nl;
    right = nr;
    bottom = nb;
    top = nt;
  }
  if (nflag == 0) return end(0);
  const bool most = msh->vtxnum < 2 * nflag;
  for (std::int32_t k = 0; k < msh->vtxnum; ++k) {
    if ((flags[k] != 0) != most) {
      NVtxDat& v = msh->vtxA[k];
      v.nx = -v.nx;
      v.ny = -v.ny;
      v.nz = -v.nz;
    }
  }
  return end(1);
}
