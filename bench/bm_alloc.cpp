// Allocation and release of a realistic mix of sizes through the memory
// manager's areas and through malloc/free, on the same sequence of
// requests; the ratio of the two times is printed at the end.
// BM_SmallLoneBlocks: requests of the largest small class while n freed
// 64-byte blocks whose buddies stay in use wait on their list (10^3, 10^4
// and 10^5 of them): time per request, which should not grow with n.
// BM_AreaPairs: an area asked for and given back at once, round after
// round, of 24, 200 or 1,500 bytes, plain or zero-filled, under a user id
// that holds another area (its record stays) or under one of its own (its
// record is made and freed with the area, as for most areas of a run):
// time per pair.
// BM_LargeReuse: a large zero-filled area (2 or 8 MiB) asked for, its first
// 64 KiB written and given back, round after round; alone, or with a small
// request kept between the rounds (its chunk carved from the given-back
// space). Time and page faults per round: the area should come back from
// its place, its pages held, cleared only where it was written.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "base/bm.h"
#include "base/bm_internal.h"

namespace {

constexpr int kLive = 4096;   // live allocations held at once
constexpr int kOps = 100000;  // allocate/free pairs per iteration
constexpr int kLoneRequests = 2048;  // chunk requests of BM_SmallLoneBlocks

struct Op {
  int slot;
  int size;
};

// Mostly small records, some medium arrays, a few large blocks.
std::vector<Op> MakeOps() {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> slot(0, kLive - 1);
  std::uniform_int_distribution<int> pick(0, 99);
  std::vector<Op> ops(kOps);
  for (Op& o : ops) {
    int p = pick(rng);
    o.slot = slot(rng);
    if (p < 70) {
      o.size = 16 + static_cast<int>(rng() % 240);
    } else if (p < 95) {
      o.size = 256 + static_cast<int>(rng() % 8000);
    } else {
      o.size = 8192 + static_cast<int>(rng() % 200000);
    }
  }
  return ops;
}

const std::vector<Op>& Ops() {
  static const std::vector<Op> ops = MakeOps();
  return ops;
}

double g_bm_ns = 0;
double g_malloc_ns = 0;
double g_bm_iters = 0;
double g_malloc_iters = 0;

void BM_AreaMix(benchmark::State& state) {
  BmInit(4096);
  std::vector<void*> live(kLive, nullptr);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    for (const Op& o : Ops()) {
      if (live[o.slot] != nullptr) BmFreeArea(live[o.slot]);
      live[o.slot] = BmAllocArea(1, o.size);
      if (live[o.slot] == nullptr) {
        ok = false;
        break;
      }
      static_cast<char*>(live[o.slot])[0] = 1;
    }
    if (!ok) {
      state.SkipWithError("BmAllocArea failed");
      break;
    }
    g_bm_ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  }
  for (void* p : live)
    if (p) BmFreeArea(p);
  BmTerm();
  g_bm_iters += static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_AreaMix)->Unit(benchmark::kMillisecond);

void BM_MallocMix(benchmark::State& state) {
  std::vector<void*> live(kLive, nullptr);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    for (const Op& o : Ops()) {
      std::free(live[o.slot]);
      live[o.slot] = std::malloc(static_cast<std::size_t>(o.size));
      if (live[o.slot] == nullptr) {
        ok = false;
        break;
      }
      static_cast<char*>(live[o.slot])[0] = 1;
    }
    if (!ok) {
      state.SkipWithError("malloc failed");
      break;
    }
    g_malloc_ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  }
  for (void* p : live) std::free(p);
  g_malloc_iters += static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_MallocMix)->Unit(benchmark::kMillisecond);

void BM_SmallLoneBlocks(benchmark::State& state) {
  BmInit(4096);
  const int n = static_cast<int>(state.range(0));
  // 2n blocks of 64 bytes; every other one freed, so none can merge.
  std::vector<void*> held(static_cast<std::size_t>(2 * n));
  bool ok = true;
  for (void*& p : held) {
    p = BmPoolGet(1, 0);
    ok = ok && p != nullptr;
  }
  std::sort(held.begin(), held.end());
  for (std::size_t k = 1; k < held.size() && ok; k += 2) BmPoolPut(held[k]);
  // Each request takes a whole 32 KiB chunk of its own and keeps it, so
  // that every one finds no free block of its class or above.
  std::vector<void*> big;
  big.reserve(kLoneRequests);
  for (auto _ : state) {
    void* p = ok ? BmPoolGet(16000, 0) : nullptr;
    if (p == nullptr) {
      state.SkipWithError("a pool request failed");
      break;
    }
    big.push_back(p);
  }
  for (void* p : big) BmPoolPut(p);
  BmTerm();
  state.SetLabel(std::to_string(n) + " lone blocks");
}
BENCHMARK(BM_SmallLoneBlocks)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(kLoneRequests)
    ->Unit(benchmark::kMicrosecond);

constexpr int kPairs = 10000;  // allocate/free pairs per iteration of BM_AreaPairs

void BM_AreaPairs(benchmark::State& state) {
  BmInit(4096);
  const auto size = static_cast<std::int32_t>(state.range(0));
  const bool zero = state.range(1) != 0;
  const bool ownUser = state.range(2) != 0;
  // Users 1 to 8 take turns; unless they are to own nothing else, each
  // holds one area throughout.
  std::vector<void*> kept;
  if (!ownUser) {
    for (std::int32_t uid = 1; uid <= 8; ++uid) kept.push_back(BmAllocArea(uid, 40));
  }
  for (auto _ : state) {
    bool ok = true;
    for (int i = 0; i < kPairs && ok; ++i) {
      const std::int32_t uid = 1 + (i & 7);
      void* p = zero ? BmCAllocArea(uid, size) : BmAllocArea(uid, size);
      benchmark::DoNotOptimize(p);
      ok = p != nullptr && BmFreeArea(p) == 0;
    }
    if (!ok) {
      state.SkipWithError("an area request or release failed");
      break;
    }
  }
  for (void* p : kept) BmFreeArea(p);
  BmTerm();
  state.SetItemsProcessed(state.iterations() * kPairs);
  state.SetLabel(std::to_string(size) + " bytes" + (zero ? " zero-filled" : "") +
                 (ownUser ? ", users of their own" : ", users holding another area"));
}
BENCHMARK(BM_AreaPairs)
    ->ArgsProduct({{24, 200, 1500}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

std::int64_t MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<std::int64_t>(u.ru_minflt);
}

constexpr int kReuseRounds = 2000;

void BM_LargeReuse(benchmark::State& state) {
  BmInit(4096);
  const std::int32_t size = static_cast<std::int32_t>(state.range(0)) << 20;
  const bool between = state.range(1) != 0;
  std::vector<void*> small;
  small.reserve(kReuseRounds);
  const std::int64_t faults0 = MinorFaults();
  for (auto _ : state) {
    auto* p = static_cast<char*>(BmCAllocArea(1, size));
    if (p == nullptr) {
      state.SkipWithError("BmCAllocArea failed");
      break;
    }
    std::memset(p, 0x5A, 65536);
    benchmark::DoNotOptimize(p);
    if (BmFreeArea(p) != 0) {
      state.SkipWithError("BmFreeArea failed");
      break;
    }
    if (between) {
      void* q = BmAllocArea(2, 20000);
      if (q == nullptr) {
        state.SkipWithError("BmAllocArea failed");
        break;
      }
      small.push_back(q);
    }
  }
  state.counters["faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - faults0),
                                                benchmark::Counter::kAvgIterations);
  for (void* q : small) BmFreeArea(q);
  BmTerm();
  state.SetLabel(std::to_string(state.range(0)) + " MiB" +
                 (between ? ", a small request between" : ", alone"));
}
BENCHMARK(BM_LargeReuse)
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Iterations(kReuseRounds)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_malloc_ns > 0 && g_bm_iters > 0 && g_malloc_iters > 0) {
    std::printf("area time / malloc time (%d live, %d pairs per iteration): %.2f\n", kLive, kOps,
                (g_bm_ns / g_bm_iters) / (g_malloc_ns / g_malloc_iters));
  }
  return 0;
}
