// Conversion of a polyhedral model into its patch form for the tool-touch
// searches, as the scan and touch code runs it per surface: reset the work
// arena, convert the faces part by part (at most 10,000 patches a call) and,
// in the second benchmark, box, order and group every part.
//
// Input: a grid of nu x nv cells (2 nu nv triangles: 10^4, 10^5 and 10^6)
// on a sloped plane, trimmed by bands whose long sides run across rows of
// cells, so that about 5 % of the triangles are crossed by a boundary (the
// counter "crossed" gives the exact share). Reported: patches per second
// ("patches", a rate) and arena bytes per patch after the whole model.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "base/bm.h"
#include "model/nsglb.h"
#include "model/patch_internal.h"
#include "model/stored_forms_internal.h"

namespace {

struct Mesh {
  NMdlDat* mdl = nullptr;
  double crossed = 0.0;  // share of crossed triangles
};

// The model block from its arrays (one boundary line, which nothing here
// reads, as the packer asks for one).
NMdlDat* Pack(const std::vector<NFacDat>& fac, const std::vector<NVtxDat>& vtx,
              const std::vector<NBptDat>& bpt, const std::vector<NTrcDat>& trc) {
  const NBlnDat bln{1, 0, 1, 1};
  NMdlDat* m = nullptr;
  NSglbNOtDtCre(0, 0, 0, static_cast<std::int32_t>(fac.size()), static_cast<std::int32_t>(vtx.size()),
                static_cast<std::int32_t>(bpt.size()), static_cast<std::int32_t>(trc.size()), 1,
                nullptr, nullptr, fac.data(), vtx.data(), bpt.data(), trc.data(), &bln, &m);
  return m;
}

Mesh Make(int nu, int nv) {
  const int bands = std::max(1, static_cast<int>(0.05 * nv / 2 + 0.5));
  auto z = [](double x, double y) { return 0.01 * x + 0.02 * y; };
  std::vector<NVtxDat> vtx;
  for (int r = 0; r <= nv; ++r) {
    for (int c = 0; c <= nu; ++c) vtx.push_back(NVtxDat{double(c), double(r), z(c, r), 0, 0, 1});
  }
  std::vector<NFacDat> fac;
  std::vector<std::uint8_t> rowValid(static_cast<std::size_t>(nv), 2);
  const int per = nv / bands;
  std::vector<NBptDat> bpt;
  std::vector<NTrcDat> trc;
  auto add = [&](double x, double y) {
    NBptDat b{};
    b.bndid = 1;
    b.bptno = static_cast<std::int32_t>(bpt.size()) + 1;
    b.xyz[0] = x;
    b.xyz[1] = y;
    b.xyz[2] = z(x, y);
    bpt.push_back(b);
    return static_cast<std::int32_t>(bpt.size());
  };
  auto face = [nu](int r, int c, int k) { return 2 * (r * nu + c) + k; };
  for (int b = 0; b < bands; ++b) {
    const int r0 = b * per, r1 = r0 + per - 2;
    for (int r = r0 + 1; r < r1; ++r) rowValid[static_cast<std::size_t>(r)] = 1;
    rowValid[static_cast<std::size_t>(r0)] = rowValid[static_cast<std::size_t>(r1)] = 3;
    const double y0 = r0 + 0.3, y1 = r1 + 0.7;
    const std::int32_t first = add(-1, y0);
    // Bottom side, to +x: face 1 of a cell up to its diagonal, then face 2.
    std::int32_t at = add(0, y0);
    for (int c = 0; c < nu; ++c) {
      const std::int32_t d = add(c + 0.3, y0), e = add(c + 1, y0);
      trc.push_back(NTrcDat{face(r0, c, 1), 0, at, d});
      trc.push_back(NTrcDat{face(r0, c, 2), 0, d, e});
      at = e;
    }
    add(nu + 1, y0);
    add(nu + 1, y1);
    // Top side, to -x: face 2 down to the diagonal, then face 1.
    at = add(nu, y1);
    for (int c = nu - 1; c >= 0; --c) {
      const std::int32_t d = add(c + 0.7, y1), e = add(c, y1);
      trc.push_back(NTrcDat{face(r1, c, 2), 0, at, d});
      trc.push_back(NTrcDat{face(r1, c, 1), 0, d, e});
      at = e;
    }
    add(-1, y1);
    const std::int32_t last = add(-1, y0);
    bpt[static_cast<std::size_t>(first - 1)].seflg = 1;
    bpt[static_cast<std::size_t>(first - 1)].seno = last;
    bpt[static_cast<std::size_t>(last - 1)].seflg = 2;
    bpt[static_cast<std::size_t>(last - 1)].seno = first;
    bpt[static_cast<std::size_t>(last - 1)].bndid = 0;
  }
  std::sort(trc.begin(), trc.end(), [](const NTrcDat& a, const NTrcDat& b) {
    return a.facno != b.facno ? a.facno < b.facno : a.spno < b.spno;
  });
  std::int64_t crossed = 0;
  for (int r = 0; r < nv; ++r) {
    const std::uint8_t v = rowValid[static_cast<std::size_t>(r)];
    for (int c = 0; c < nu; ++c) {
      const int a = r * (nu + 1) + c + 1, d = a + nu + 2;
      fac.push_back(NFacDat{v, 0, 0, 0, a, d, a + nu + 1});
      fac.push_back(NFacDat{v, 0, 0, 0, a, a + 1, d});
      crossed += v == 3 ? 2 : 0;
    }
  }
  Mesh m;
  m.mdl = Pack(fac, vtx, bpt, trc);
  m.crossed = static_cast<double>(crossed) / static_cast<double>(fac.size());
  return m;
}

const Mesh& MeshOf(std::int64_t triangles) {
  static std::map<std::int64_t, Mesh> cache;
  auto it = cache.find(triangles);
  if (it != cache.end()) return it->second;
  // nu = 2 nv, 2 nu nv = triangles.
  int nv = 1;
  while (4LL * (nv + 1) * (nv + 1) <= triangles) ++nv;
  return cache[triangles] = Make(2 * nv, nv);
}

void Start() {
  static bool started = false;
  if (started) return;
  started = true;
  BmInit(4096);
  NSglbInt();
}

std::int64_t ArenaUsed() {
  std::int64_t n = 0;
  for (const NSglbfPhWrk* l = &NSglbxPhWrk; l != nullptr; l = l->next) n += l->used;
  return n;
}

void Run(benchmark::State& state, bool boxAndGroup) {
  Start();
  const Mesh& m = MeshOf(state.range(0));
  std::vector<HdPatch2> pch(NSGLB_PCHMAX);
  Plyhedron2 ph{};
  ph.patchA = pch.data();
  std::vector<int> cnt(64);
  std::vector<double> box(64 * 6), gv(64 * 4);
  double vec[4];
  std::int64_t patches = 0, outlined = 0;
  for (auto _ : state) {
    NSglbPhWrkGet(0, nullptr);
    int idx = 0;
    patches = 0;
    outlined = 0;
    while (idx < m.mdl->facnum) {
      if (NSglbPhChgRef(m.mdl, 1e-3, &idx, &ph) != 0) {
        state.SkipWithError("conversion failed");
        return;
      }
      if (boxAndGroup) {
        int ng = 0;
        if (NSglbPhSrtFac(2, 0.0, 0.0, &ph) != 0) {
          state.SkipWithError("boxing failed");
          return;
        }
        NSglbPhGrpFac(&ph, 0.0, &ng, cnt.data(), reinterpret_cast<double(*)[6]>(box.data()), vec,
                      reinterpret_cast<double(*)[4]>(gv.data()));
      }
      patches += ph.numpatch;
      for (std::int32_t i = 0; i < ph.numpatch; ++i) outlined += pch[static_cast<std::size_t>(i)].numout > 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(ph.box);
  }
  state.counters["patches"] =
      benchmark::Counter(static_cast<double>(patches), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["arena_B_per_patch"] =
      static_cast<double>(ArenaUsed()) / static_cast<double>(patches);
  state.counters["crossed"] = m.crossed;
  state.counters["outlined"] = static_cast<double>(outlined);
  state.counters["triangles"] = m.mdl->facnum;
}

void BM_PatchConvert(benchmark::State& state) { Run(state, false); }
void BM_PatchConvertBoxGroup(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_PatchConvert)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatchConvertBoxGroup)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
