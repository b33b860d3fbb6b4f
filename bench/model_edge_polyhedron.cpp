// Boundary-edge polyhedron of one edge: a cubic free curve (30 long, raised
// into an S) in 200 points, with the boundary points of both faces' source
// meshes offset outward by 5 on both sides (faces meeting at a right
// angle along the curve). Per edge, the driver's road with both faces: the
// base and offset polylines, thinning, the shared stations and the merge,
// the tangents of the base polyline from the curve (nearest points walked
// along it), the interpolation lines at chktol 0.01 and 0.001, and the
// model of type 2; the arena released. Reported per edge (time per
// iteration, microseconds) and in triangles made per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/bm.h"
#include "bench/bench_curves.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ykernel.h"
#include "kernel/curvequery/ynearest.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/stored_forms_internal.h"

namespace {

constexpr double kTol[2] = {0.01, 0.0002617993877991494};
constexpr int kPoints = 200;
constexpr double kOfs = 5.0;

YCrv* Curve(std::vector<double>* cp) {
  const double z[4] = {0.0, 4.0, -4.0, 0.0};
  return BenchCubicCurve(z, cp, kTol);
}

struct Edge {
  YCrv* crv = nullptr;
  std::vector<double> cp;
  std::vector<PLinData> plin;
  PlyLin ply{};
  NMdlDat* mdl[2] = {nullptr, nullptr};
};

// Unit normals of the two faces at a curve point with tangent t: the
// faces meet at a right angle along the curve, one to each side.
void Normals(const double* t, double* nl, double* nr) {
  const double side[3] = {-t[1], t[0], 0.0};
  const double ls = std::hypot(side[0], side[1]);
  double up[3] = {t[1] * side[2] - t[2] * side[1], t[2] * side[0] - t[0] * side[2],
                  t[0] * side[1] - t[1] * side[0]};
  const double lu = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
  for (int k = 0; k < 3; ++k) {
    const double s = side[k] / ls, u = up[k] / lu;
    nl[k] = (u + s) / std::sqrt(2.0);
    nr[k] = (u - s) / std::sqrt(2.0);
  }
}

// A source mesh of one triangle whose boundary line 1 holds the points of
// the edge (reversed for the right face) with the face normal as offset.
NMdlDat* Source(const Edge& e, bool right) {
  std::vector<NBptDat> bpt(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    const PLinData& p = e.plin[static_cast<std::size_t>(right ? kPoints - 1 - i : i)];
    NBptDat& b = bpt[static_cast<std::size_t>(i)];
    b = NBptDat{};
    b.bndid = 1;
    b.orgflg = 1;
    b.bptno = i + 1;
    b.prm = i;
    for (int k = 0; k < 3; ++k) {
      b.xyz[k] = p.pntA[k];
      b.nrm[k] = right ? p.rsnrmA[k] : p.lsnrmA[k];
    }
  }
  const NFacDat fac{1, 0, 0, 0, 1, 2, 3};
  const NVtxDat vtx[3] = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}};
  const NTrcDat trc{1, 0, 1, 2};
  const NBlnDat bln{1, 0, 1, kPoints};
  NMdlDat* m = nullptr;
  NSglbNOtDtCre(0, 1, 1, 1, 3, kPoints, 1, 1, nullptr, nullptr, &fac, vtx, bpt.data(), &trc, &bln,
                &m);
  return m;
}

bool Make(Edge* e) {
  e->crv = Curve(&e->cp);
  if (e->crv == nullptr) return false;
  e->plin.assign(kPoints + 1, PLinData{});
  for (int i = 0; i < kPoints; ++i) {
    PLinData& p = e->plin[static_cast<std::size_t>(i)];
    double val[6];
    if (yvcv00(e->crv->bcrv_p, static_cast<double>(i) / (kPoints - 1), 1, val) != 0) return false;
    const double l = std::sqrt(val[3] * val[3] + val[4] * val[4] + val[5] * val[5]);
    for (int k = 0; k < 3; ++k) {
      p.pntA[k] = val[k];
      p.tanA[k] = val[3 + k] / l;
    }
    Normals(p.tanA, p.lsnrmA, p.rsnrmA);
    p.prev = i > 0 ? &e->plin[static_cast<std::size_t>(i - 1)] : nullptr;
    p.next = i + 1 < kPoints ? &e->plin[static_cast<std::size_t>(i + 1)] : nullptr;
  }
  e->ply.npnt = kPoints;
  e->ply.plinP = e->plin.data();
  e->ply.bndid = 1;
  e->ply.lsfid = 2;
  e->ply.rsfid = 3;
  e->mdl[0] = Source(*e, false);
  e->mdl[1] = Source(*e, true);
  return e->mdl[0] != nullptr && e->mdl[1] != nullptr;
}

// Tangents of the base polyline: nearest points walked along the curve.
void Tangents(const YCrv* crv, NSglbfBdPlyLin* bas) {
  double t = 0.0;
  bool found = false;
  for (NSglbfBdPnt* p = bas->first; p != nullptr; p = p->next) {
    double foot[3], nt = 0.0, d = 0.0, val[6];
    int hst = 0;
    const int rc = found ? ynpc11(3, p->pntA, crv->bcrv_p, t, kTol, foot, &nt, &d, &hst)
                         : ynpc10(3, p->pntA, crv->bcrv_p, kTol, foot, &nt, &d, &hst);
    if (rc >= 0 && yvcv00(crv->bcrv_p, nt, 1, val) == 0) {
      found = true;
      t = nt;
      const double l = std::sqrt(val[3] * val[3] + val[4] * val[4] + val[5] * val[5]);
      for (int k = 0; k < 3; ++k) p->vecA[k] = val[3 + k] / l;
    }
  }
}

// One edge: the number of triangles, or -1.
std::int32_t Polyhedron(const Edge& e, double chktol) {
  NSglbfBdMemLst lst{};
  NSglbfBdPlyLin *bas = nullptr, *lft = nullptr, *rgt = nullptr;
  NSglbfBdItpHdr* hdr = nullptr;
  NMdlDat* m = nullptr;
  bool ok = NSglbBdPlyChg(&lst, &e.ply, &bas) == 0 &&
            NSglbBdPlySmp(&lst, &e.ply, e.mdl[0], 1, 1, kOfs, 0, kTol, &lft) >= 0 &&
            NSglbBdPlyDel(lft, 1e-14, 1e-14) == 0 && NSglbBdPlyCpy(&lst, bas, lft) == 0 &&
            NSglbBdPlySmp(&lst, &e.ply, e.mdl[1], 2, 1, kOfs, 1, kTol, &rgt) >= 0 &&
            NSglbBdPlyMrg(&lst, lft, rgt) >= 0 && NSglbBdPlyCpy(&lst, lft, bas) == 0;
  if (ok) {
    Tangents(e.crv, bas);
    ok = NSglbBdItpCre(&lst, 1, bas, rgt, lft, 1, kOfs, 0, 0, 0, chktol, kTol, &hdr) >= 0 &&
         NSglbBdMdlChg(hdr, bas, 1, 2, 3, 0, 0, 1, &m) == 0;
  }
  const std::int32_t n = ok ? m->facnum : -1;
  std::free(m);
  NSglbBdMemCtr(&lst, 2, 0, nullptr);
  return n;
}

void BM_EdgePolyhedron(benchmark::State& state) {
  const double chktol = state.range(0) == 0 ? 0.01 : 0.001;
  BmInit(4096);
  Edge e;
  if (!Make(&e)) {
    state.SkipWithError("the edge could not be made");
  } else {
    std::int64_t tris = 0;
    for (auto _ : state) {
      const std::int32_t n = Polyhedron(e, chktol);
      if (n < 0) {
        state.SkipWithError("the polyhedron failed");
        break;
      }
      tris += n;
    }
    state.counters["triangles/edge"] =
        benchmark::Counter(static_cast<double>(tris), benchmark::Counter::kAvgIterations);
    state.counters["triangles"] =
        benchmark::Counter(static_cast<double>(tris), benchmark::Counter::kIsRate);
  }
  std::free(e.mdl[0]);
  std::free(e.mdl[1]);
  if (e.crv != nullptr) WmFreeCvC(e.crv);
  BmTerm();
}

// Argument: chktol (0: 0.01, 1: 0.001).
BENCHMARK(BM_EdgePolyhedron)->ArgName("chk001x")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
