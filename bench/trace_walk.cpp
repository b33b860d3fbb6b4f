// The trace walk over an uncut region of n x lines and n y lines at pitch 1
// (the argument: 100, 200, 400) whose ranges form n / 4 concentric square
// rings (ring k between the half widths 2k + 1 and 2k + 2 about the centre;
// the outer edge of the last ring falls on the grid's border), walked by
// repeated NSkvnTrsScnPT calls until no line is left: each call looks for
// its start point (from the second call on through the region's ends
// ordered by distance from the common base point) and marks the ends by the
// line it made, so the figures
// show how the walk grows with the lines and their number. Only the walks
// are timed, in processor time (the region is rebuilt between iterations).
// Counters: "points" the trace points made per second, "lines" the trace
// lines made and "us_per_line" the time per trace line.
//
// BM_SearchMeshSides: the candidates on the sides of one mesh
// (NSkvnSrhMsedg) over the same rings, for every mesh of the grid in turn
// (n x n lines, the first argument: 100, 200, 400; a line holds up to n / 2
// ranges), with the second argument 1 through the index of the region's
// range ends that the walks keep (NSkvnMakTrsIx), 0 by a pass over the
// ranges of the four lines, as without it. Counter "ns_per_mesh" the time
// per mesh.
//
// BM_TraceStartSearch: the start search (NSkvnGetTrsSP) over the same rings
// from the grid's corner, 2000 searches in a row timed after two that are
// not, each start found marked as a walk marks it (n x n lines, the first
// argument: 100, 200, 400), with the second argument 1 through the index of
// the region's range ends (the ends ordered by distance from the base
// point, made at the second search, which is not timed), 0 by the search
// over the lines, as without it. Counter "ns_per_search".
//
// BM_WalkStartChecks: the index check and start search that open every
// walk, as NSkvnTrsScnPT does them, 2000 in a row after two that are not
// timed (n x n lines, the first argument: 100, 200, 400): the index held
// (NSkvnMakTrsIx, which looks at the lines only after a range array was
// edited) and the start point found through it, each start marked as a
// walk marks it; with the second argument 0 the start search checks every
// line again (NSkvnGetTrsSP), 1 it takes the index as just checked.
// Counter "ns_per_start".
//
// BM_HeldIndexCheck: the check of the held index that opens every walk
// (NSkvnMakTrsIx on a region whose index is held), 20000 in a row (n x n
// lines, the first argument: 100, 200, 400, 800), with the second argument
// 0 nothing edited between the checks, as between the walks of a level; 1
// an edit of some range array told before each check, so that each one
// passes over every line (as every check did before edits were counted).
// Counter "ns_per_check".
#include <benchmark/benchmark.h>

#include "bench/bench_cpu.h"
#include "bench/bench_rings.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_index_internal.h"

namespace {

// A grid point's mesh from its lower x line x and lower y line y.
NSkvnfSrhMesh meshAt(int x, int y) {
  NSkvnfSrhMesh m{};
  for (int k = 0; k < 4; ++k) {
    const int no = (k < 2 ? x : y) + k % 2;
    m.scnInfA[k] = NSkvnfScnInf{no, static_cast<std::uint8_t>(k < 2 ? 1 : 3), 0,
                                static_cast<double>(no)};
  }
  return m;
}

void BM_SearchMeshSides(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BenchRings scene(n);
  NSkvnfUnCutRegion* ucr = scene.Region();
  if (ucr == nullptr || (state.range(1) != 0 && NSkvnMakTrsIx(ucr) != 0)) {
    state.SkipWithError("region or index");
    NSkvnFreUcr00(ucr);
    return;
  }
  NSkvnxTrsStPtInf = nullptr;
  NSkvnfCLPoint last{};
  last.scnInfS = NSkvnfScnInf{0, 1, 0, 0.0};
  std::int64_t found = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const double t0 = BenchCpuSeconds();
    bool ok = true;
    for (int x = 0; ok && x + 1 < n; ++x) {
      for (int y = 0; ok && y + 1 < n; ++y) {
        NSkvnfSrhMesh m = meshAt(x, y);
        std::int32_t num[4] = {};
        NSkvnfCLPtInf* list[4] = {};
        ok = NSkvnSrhMsedg(ucr, nullptr, &last, &m, 1.0e-5, 0, num, list) >= 0;
        for (int k = 0; k < 4; ++k) {
          found += num[k];
          if (list[k] != nullptr) BmFreeArea(list[k]);
        }
      }
    }
    const double s = BenchCpuSeconds() - t0;
    state.SetIterationTime(s);
    seconds += s;
    if (!ok) {
      state.SkipWithError("NSkvnSrhMsedg");
      break;
    }
  }
  const double iters = static_cast<double>(state.iterations());
  const double meshes = static_cast<double>(n - 1) * (n - 1);
  state.counters["ns_per_mesh"] = iters > 0 ? 1.0e9 * seconds / iters / meshes : 0.0;
  state.counters["candidates"] = iters > 0 ? static_cast<double>(found) / iters : 0.0;
  NSkvnFreUcr00(ucr);
}

void BM_TraceWalkRings(benchmark::State& state) {
  BenchRings scene(static_cast<int>(state.range(0)));
  double points = 0.0, seconds = 0.0;
  int lines = 0;
  for (auto _ : state) {
    NSkvnfUnCutRegion* ucr = scene.Region();
    if (ucr == nullptr) {
      state.SkipWithError("region");
      break;
    }
    const double t0 = BenchCpuSeconds();
    lines = 0;
    BenchRings::Walk(ucr, [&](NSkvnfCLData* trs) {
      points += trs->numclp;
      ++lines;
      NSkvnFreTrsLn(trs);
    });
    const double s = BenchCpuSeconds() - t0;
    state.SetIterationTime(s);
    seconds += s;
    NSkvnFreUcr00(ucr);
  }
  state.counters["points"] = benchmark::Counter(points, benchmark::Counter::kIsRate);
  state.counters["lines"] = lines;
  const double iters = static_cast<double>(state.iterations());
  state.counters["us_per_line"] = lines > 0 && iters > 0 ? 1.0e6 * seconds / iters / lines : 0.0;
}

// Times `count` starts searched in ucr by one(&mesh, &sp), each checked
// and its start marked traced; the first two (the second orders the ends)
// are not timed. The CPU seconds, or -1 when a search fails.
template <class Start>
double TimeStarts(NSkvnfUnCutRegion* ucr, int count, Start one) {
  double t0 = 0.0;
  for (int k = 0; k < count + 2; ++k) {
    if (k == 2) t0 = BenchCpuSeconds();
    NSkvnfSrhMesh mesh{};
    NSkvnfCLPoint* sp = nullptr;
    const bool ok = one(&mesh, &sp) && sp != nullptr && NSkvnChkTrsFg(1, ucr, sp, 1) == 0;
    if (sp != nullptr) BmFreeArea(sp);
    if (!ok) return -1.0;
  }
  return BenchCpuSeconds() - t0;
}

// Times `count` operations on a fresh region of `scene` per iteration:
// `timed` returns their CPU seconds, or less than 0 when one failed (the
// benchmark then fails with `what`). Sets the counter `per` to the
// nanoseconds of one operation.
template <class Timed>
void TimeOnRegions(benchmark::State& state, BenchRings& scene, int count, const char* what,
                   const char* per, Timed timed) {
  double seconds = 0.0;
  for (auto _ : state) {
    NSkvnfUnCutRegion* ucr = scene.Region();
    if (ucr == nullptr) {
      state.SkipWithError("region");
      break;
    }
    const double s = timed(ucr);
    NSkvnFreUcr00(ucr);
    if (s < 0.0) {
      state.SkipWithError(what);
      break;
    }
    state.SetIterationTime(s);
    seconds += s;
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters[per] = iters > 0 ? 1.0e9 * seconds / iters / count : 0.0;
}

void BM_TraceStartSearch(benchmark::State& state) {
  constexpr int kSearches = 2000;
  BenchRings scene(static_cast<int>(state.range(0)));
  const bool indexed = state.range(1) != 0;
  TimeOnRegions(state, scene, kSearches, "NSkvnMakTrsIx or NSkvnGetTrsSP", "ns_per_search",
                [&](NSkvnfUnCutRegion* ucr) {
                  if (indexed && NSkvnMakTrsIx(ucr) != 0) return -1.0;
                  return TimeStarts(ucr, kSearches, [&](NSkvnfSrhMesh* mesh, NSkvnfCLPoint** sp) {
                    return NSkvnGetTrsSP(0.0, 0.0, 0.0, ucr, mesh, sp) == 0;
                  });
                });
}

void BM_WalkStartChecks(benchmark::State& state) {
  constexpr int kStarts = 2000;
  BenchRings scene(static_cast<int>(state.range(0)));
  const bool fitted = state.range(1) != 0;
  // As a walk does: the index made or checked, then the start asked.
  TimeOnRegions(state, scene, kStarts, "NSkvnMakTrsIx or the start search", "ns_per_start",
                [&](NSkvnfUnCutRegion* ucr) {
                  return TimeStarts(ucr, kStarts, [&](NSkvnfSrhMesh* mesh, NSkvnfCLPoint** sp) {
                    return NSkvnMakTrsIx(ucr) == 0 &&
                           (fitted ? trsix::StartPoint(0.0, 0.0, 0.0, ucr, mesh, sp, true)
                                   : NSkvnGetTrsSP(0.0, 0.0, 0.0, ucr, mesh, sp)) == 0;
                  });
                });
}

// The held index checked again and again, with nothing edited between, or
// with an edit told before each check (the cost of a full check).
void BM_HeldIndexCheck(benchmark::State& state) {
  constexpr int kChecks = 20000;
  BenchRings scene(static_cast<int>(state.range(0)));
  const bool edited = state.range(1) != 0;
  TimeOnRegions(state, scene, kChecks, "NSkvnMakTrsIx did not make or keep the index",
                "ns_per_check", [&](NSkvnfUnCutRegion* ucr) {
                  if (NSkvnMakTrsIx(ucr) != 0) return -1.0;
                  const NSkvnfTrsIx* held = ucr->trsIxSP;
                  const double t0 = BenchCpuSeconds();
                  for (int k = 0; k < kChecks; ++k) {
                    if (edited) trsix::Edited();
                    if (NSkvnMakTrsIx(ucr) != 0 || ucr->trsIxSP != held) return -1.0;
                  }
                  return BenchCpuSeconds() - t0;
                });
}

}  // namespace

BENCHMARK(BM_HeldIndexCheck)
    ->ArgsProduct({{100, 200, 400, 800}, {0, 1}})
    ->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK(BM_WalkStartChecks)
    ->ArgsProduct({{100, 200, 400}, {0, 1}})
    ->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK(BM_TraceStartSearch)
    ->ArgsProduct({{100, 200, 400}, {0, 1}})
    ->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK(BM_TraceWalkRings)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(BM_SearchMeshSides)
    ->ArgsProduct({{100, 200, 400}, {0, 1}})
    ->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
