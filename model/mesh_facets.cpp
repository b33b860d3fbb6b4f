// Faces of a surface's mesh: every triangle of the parameter grid that no
// boundary crosses is classed inside or outside with one in/out test per
// run of such triangles along the longer grid direction, then the face
// records are written with their vertex numbers and classes.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/ykernel.h"
#include "kernel/trim/ytrim.h"
#include "model/mesh_grid_internal.h"
#include "model/mesh_period_internal.h"
#include "model/nsglb.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kThird = 0.3333333333333333;

// uv box of the first boundary loop (u min, u max, v min, v max), starting
// at 2 pi / -2 pi: lines along u or v and the control points of free
// curves count, other segments do not.
void FirstLoopBox(const YSrf* srf, double box[4]) {
  box[0] = box[2] = kTwoPi;
  box[1] = box[3] = -kTwoPi;
  auto add = [box](double u, double v) {
    if (u < box[0]) box[0] = u;
    if (u > box[1]) box[1] = u;
    if (v < box[2]) box[2] = v;
    if (v > box[3]) box[3] = v;
  };
  auto addU = [box](double u) {
    if (u < box[0]) box[0] = u;
    if (u > box[1]) box[1] = u;
  };
  auto addV = [box](double v) {
    if (v < box[2]) box[2] = v;
    if (v > box[3]) box[3] = v;
  };
  const YCbnd* lop = srf->cbnd_p;
  if (lop == nullptr) return;
  const YSgm* sgm = lop->sgm_p;
  for (std::int32_t k = 0; k < lop->n_sgm && sgm != nullptr; ++k, sgm = sgm->next_p) {
    if (sgm->seg_type != YCRVSEG || sgm->prm_crv_p == nullptr) continue;
    const YCrv* c = sgm->prm_crv_p;
    if (c->ltyp == YLSEG && c->bcrv_p->attribute_u != nullptr) {
      const auto* ln = static_cast<const YLinAtr*>(c->bcrv_p->attribute_u);
      const YaPrmRange* r = c->prm_range_p;
      if (ln->drc_vec[0] > 0.5) {
        addU(r->ts);
        addU(r->te);
        addV(ln->pnt[1]);
      } else if (ln->drc_vec[1] > 0.5) {
        addU(ln->pnt[0]);
        addV(r->ts);
        addV(r->te);
      }
    } else if (c->ltyp == YFREE && c->bcrv_p->crv_exp_p != nullptr) {
      const YCrvExp* e = c->bcrv_p->crv_exp_p;
      const int stride = e->rat == YRAT ? 4 : 3;
      const double* cp = e->bspl_ary_p->bspl_cp_p;
      for (std::int32_t i = 0; i < e->ncp; ++i) add(cp[stride * i], cp[stride * i + 1]);
    }
  }
}

// Shifts an interval [s, e] by whole periods until it reaches the box
// [lo, hi]; returns the number of periods added.
int AlignPeriod(double* s, double* e, double lo, double hi) {
  int n = 0;
  while (*e < lo) {
    *s += kTwoPi;
    *e += kTwoPi;
    ++n;
  }
  while (*s > hi) {
    *s -= kTwoPi;
    *e -= kTwoPi;
    --n;
  }
  return n;
}

// One line of triangles: the positions of a row or a column, the cell and
// the face index of each position.
struct Line {
  const NMshDat* msh;
  bool byRow;
  std::int32_t at;  // row j or column i
  std::int32_t len() const { return byRow ? 2 * msh->unum : 2 * msh->vnum; }
  std::int32_t face(std::int32_t p) const {
    if (byRow) return 2 * (at * msh->unum) + p;
    // Column: even positions the lower-right, odd the upper-left triangle.
    return 2 * ((p / 2) * msh->unum + at) + ((p % 2) == 0 ? 1 : 0);
  }
  std::uint8_t& cls(std::int32_t p) const { return msh->facflg[face(p)]; }
};

struct Classifier {
  const YSrf* srf;
  const NMshDat* msh;
  const double* tolA;
  const double* prmtolA;
  double ushift, vshift;
  bool snap;
  int cnt = 0;

  // In/out class of (u, v): 2 outside, 1 otherwise; a negative status of
  // the test is handed back.
  int Test(double u, double v) {
    const double uv[2] = {u + ushift, v + vshift};
    const int io = ykio10(srf, uv, tolA);
    ++cnt;
    if (io < 0) return io;
    return io == 2 ? 2 : 1;
  }

  // Lone triangle at face index f of cell (i, j), upper-left when ul: 2
  // when it touches a pole border, else the test of its centroid.
  int Lone(std::int32_t i, std::int32_t j, bool ul) {
    const double* U = msh->uprmA;
    const double* V = msh->vprmA;
    if (ul) {
      if ((msh->us == 1 && std::fabs(U[i] - msh->usprm) < prmtolA[0]) ||
          (msh->ve == 1 && std::fabs(V[j + 1] - msh->veprm) < prmtolA[1])) {
        return 2;
      }
      return Test((U[i] + U[i + 1] + U[i]) * kThird, (V[j] + V[j + 1] + V[j + 1]) * kThird);
    }
    if ((msh->ue == 1 && std::fabs(U[i + 1] - msh->ueprm) < prmtolA[0]) ||
        (msh->vs == 1 && std::fabs(V[j] - msh->vsprm) < prmtolA[1])) {
      return 2;
    }
    return Test((U[i] + U[i + 1] + U[i + 1]) * kThird, (V[j] + V[j] + V[j + 1]) * kThird);
  }

  // Classes the open triangles of one line; a negative test status stops.
  int Walk(const Line& ln) {
    const std::int32_t n = ln.len();
    std::uint8_t copy = 2;
    bool mark = false;
    for (std::int32_t p = 0; p < n; ++p) {
      if (ln.cls(p) == 3) {
        mark = true;
        continue;
      }
      if (!mark) {
        ln.cls(p) = copy;
        continue;
      }
      std::int32_t k = p + 1;
      while (k < n && ln.cls(k) != 3) ++k;
      if (k == n) {
        ln.cls(p) = 2;
        continue;
      }
      // Cell of a position along the line.
      auto cell = [&](std::int32_t q, std::int32_t* i, std::int32_t* j) {
        *i = ln.byRow ? q / 2 : ln.at;
        *j = ln.byRow ? ln.at : q / 2;
      };
      std::int32_t i = 0, j = 0;
      cell(p, &i, &j);
      int c = 0;
      if (k == p + 1) {
        const bool ul = (ln.face(p) % 2) == 0;
        c = Lone(i, j, ul);
      } else {
        std::int32_t li = 0, lj = 0;
        cell(k - 1, &li, &lj);
        const double* U = msh->uprmA;
        const double* V = msh->vprmA;
        const double u = ln.byRow ? (U[i] + U[li + 1]) / 2 : (U[i] + U[i + 1]) / 2;
        const double v = ln.byRow ? (V[j] + V[j + 1]) / 2 : (V[j] + V[lj + 1]) / 2;
        c = Test(u, v);
        if (snap && c > 0) {
          if (ln.byRow) {
            BdgSnpVal("U pos =", "%d", p);
            BdgSnpVal("U ykio10 =", "%d", c);
          } else {
            BdgSnpLinF("U=%d V=%d pos=%d flg=%d chkflg=%d bflg=%d", i, j, p, c, 1, 1);
            BdgSnpLinF("\tsno[1]=%d", p);
            BdgSnpLinF("\tsno[2]=%d  eno[1]=%d", j, k - 1);
            BdgSnpLinF("\teno[2]=%d  ykio10=%d", lj, c);
          }
        }
      }
      if (c < 0) return c;
      ln.cls(p) = static_cast<std::uint8_t>(c);
      copy = static_cast<std::uint8_t>(c);
      mark = false;
    }
    return 0;
  }
};

// Marks outside every triangle of a line before its first and after its
// last crossed triangle (the whole line when none is crossed).
void SweepEnds(const Line& ln) {
  const std::int32_t n = ln.len();
  std::int32_t p = 0;
  for (; p < n && ln.cls(p) != 3; ++p) ln.cls(p) = 2;
  for (std::int32_t q = n - 1; q > p && ln.cls(q) != 3; --q) ln.cls(q) = 2;
}

void DumpFaces(const NFacDat* fac, std::int32_t facnum, const NVtxDat* vtx,
               std::int32_t vtxnum) {
  BdgSnpLin("#####  フェイスデータの印書  #####");
  for (std::int32_t f = 0; f < facnum; ++f) {
    BdgSnpLinF("(%6d) valid:%d tiny:%d vtx:%d %d %d", f + 1, fac[f].valid, fac[f].tiny,
               fac[f].vtx1, fac[f].vtx2, fac[f].vtx3);
  }
  BdgSnpLin("#####  頂点データの印書  #####");
  for (std::int32_t v = 0; v < vtxnum && vtx != nullptr; ++v) {
    BdgSnpLinF("(%6d) %12.6f %12.6f %12.6f  %9.6f %9.6f %9.6f", v + 1, vtx[v].x, vtx[v].y,
               vtx[v].z, vtx[v].nx, vtx[v].ny, vtx[v].nz);
  }
}

}  // namespace

int NSglbNFacCre(void* page, YSrf* srf, NMshDat* msh, const double* tolA, const double* prmtolA,
                 double unused, int* vtxnumP, NVtxDat** vtxAP, int* facnumP, NFacDat** facAP) {
  BDG_TRACE(BDG_ID_NSglbNFacCre, "NSglbNFacCre");
  (void)page;
  (void)unused;
  const bool snap = bdg_trc.snapping();
  *vtxnumP = 0;
  *vtxAP = nullptr;
  *facnumP = 0;
  *facAP = nullptr;
  *vtxnumP = msh->vtxnum;
  *vtxAP = msh->vtxA;
  const std::int32_t nu = msh->unum, nv = msh->vnum;
  const std::size_t nfac = 2 * static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv);
  auto* fac = static_cast<NFacDat*>(std::calloc(nfac == 0 ? 1 : nfac, sizeof(NFacDat)));
  if (fac == nullptr) {
    *vtxAP = nullptr;
    return BdgFail(-1);
  }
  if (snap) {
    BdgSnpLinF("unum:%d vnum:%d us:%d ue:%d vs:%d ve:%d", nu, nv, msh->us, msh->ue, msh->vs,
               msh->ve);
  }

  // Periodic surfaces: the parameter area moved by whole periods onto the
  // first loop while the tests run.
  YParea* pa = srf->parea_p;
  const YeStyp styp = srf->bsrf_p->styp;
  YParea kept{};
  int ush = 0, vsh = 0;
  if (styp != YBPLANE && styp != YBFSRF && pa != nullptr) {
    double box[4];
    FirstLoopBox(srf, box);
    kept = *pa;
    if (snap) {
      BdgSnpLinF("\tsrf u=[%f, %f]  v=[%f, %f]", pa->su, pa->eu, pa->sv, pa->ev);
      BdgSnpLinF("\tbnd u=[%f, %f]  v=[%f, %f]", box[0], box[1], box[2], box[3]);
    }
    if (mesh_period::InU(srf)) ush = AlignPeriod(&pa->su, &pa->eu, box[0], box[1]);
    if (mesh_period::InV(srf)) vsh = AlignPeriod(&pa->sv, &pa->ev, box[2], box[3]);
    if (snap && (ush != 0 || vsh != 0)) {
      BdgSnpLinF("\torg u=[%f, %f]  v=[%f, %f]", kept.su, kept.eu, kept.sv, kept.ev);
      BdgSnpLinF("\truv u=[%f, %f]  v=[%f, %f]", pa->su, pa->eu, pa->sv, pa->ev);
    }
  }

  Classifier cl{srf, msh, tolA, prmtolA, kTwoPi * ush, kTwoPi * vsh, snap};
  const bool byRow = nu > nv;
  int st = 0;
  const std::int32_t lines = byRow ? nv : nu;
  for (std::int32_t a = 0; a < lines && st == 0; ++a) st = cl.Walk(Line{msh, byRow, a});
  if (st == 0) {
    const std::int32_t cross = byRow ? nu : nv;
    for (std::int32_t a = 0; a < cross; ++a) SweepEnds(Line{msh, !byRow, a});
  }
  if (ush != 0 || vsh != 0) *pa = kept;
  if (snap) BdgSnpVal("cnt", "%d", cl.cnt);
  if (st != 0) {
    // An in/out test that fails leaves the faces unknown.
    std::free(fac);
    *vtxnumP = 0;
    *vtxAP = nullptr;
    return BdgFail(-3);
  }

  for (std::int32_t j = 0; j < nv; ++j) {
    for (std::int32_t i = 0; i < nu; ++i) {
      const std::int32_t a = j * (nu + 1) + i + 1, b = a + 1, c = a + nu + 1, d = c + 1;
      const std::size_t f = 2 * (static_cast<std::size_t>(j) * nu + i);
      fac[f] = NFacDat{msh->facflg[f], 0, 0, 0, a, d, c};
      fac[f + 1] = NFacDat{msh->facflg[f + 1], 0, 0, 0, a, b, d};
    }
  }
  *facnumP = static_cast<int>(nfac);
  *facAP = fac;
  if (snap) DumpFaces(fac, *facnumP, msh->vtxA, msh->vtxnum);
  return 0;
}
