// Puts and gets of 500-point polylines in the polyline store: in the memory
// page (8 MB, the default) and in spill files (a page of 1 MB kept full, files
// of 64 MB). Each iteration puts or gets 100 polylines of one group; a put
// includes filling the caller's array, which the store takes over. The
// counters give polylines per second, and for the spill puts MB per second
// written into the files.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/bf.h"
#include "base/bm.h"
#include "store/nsplb.h"

namespace {

constexpr int kPoints = 500;
constexpr int kBatch = 100;

NSplbfPlyLPnt g_model[kPoints];

// A store started with the page and file sizes in megabytes, its spill
// files in a directory of its own; ended and cleaned up on destruction.
struct Store {
  std::string dir;
  explicit Store(const char* pageMb, const char* fileMb) {
    dir = std::filesystem::temp_directory_path().string() + "/plb_bench_XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) dir.clear();
    setenv("NSPLBFIGFILE", (dir + "/f").c_str(), 1);
    setenv("NSPLBPAGESIZ", pageMb, 1);
    setenv("NSPLBFILESIZ", fileMb, 1);
    BmInit(4096);
    Bfini();
    NSplbIofInt();
    int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    NSplbIofPlIoI(10, groups);
    for (int i = 0; i < kPoints; ++i) {
      g_model[i].figId = i;
      g_model[i].cpntA[0] = i * 0.1;
      g_model[i].tpntA[2] = -i * 0.1;
    }
  }
  ~Store() {
    NSplbIofTrm();
    Bftrm();
    BmTerm();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
};

// Puts one polyline of n points into type 1, group grpno; false when the
// store refuses it.
bool Put(int grpno, int n, NSplbfIofAdr* adr = nullptr) {
  NSplbfIofPly r{};
  r.numPnt = n;
  r.pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(1, n, sizeof(NSplbfPlyLPnt)));
  for (int k = 0; k < n; k += kPoints)
    std::memcpy(r.pntsSP + k, g_model,
                sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(std::min(kPoints, n - k)));
  if (NSplbIofPlPtA(1, grpno, 1, &r) != 0) return false;
  if (adr != nullptr) *adr = r.iofAdr;
  return true;
}

bool Get(const NSplbfIofAdr& adr) {
  NSplbfIofPly r{};
  r.iofAdr = adr;
  if (NSplbIofPlGtA(&r) != 0) return false;
  benchmark::DoNotOptimize(r.pntsSP[kPoints - 1].cpntA[0]);
  BmFreeArea(r.pntsSP);
  return true;
}

// Puts of a batch, then the group deleted (its room given back).
void Puts(benchmark::State& state, bool spill) {
  Store s(spill ? "1" : "8", "64");
  // The page full: every put goes to the files.
  if (spill && !Put(1, 10922)) {
    state.SkipWithError("the put that fills the page failed");
    return;
  }
  for (auto _ : state) {
    bool ok = true;
    for (int i = 0; i < kBatch && ok; ++i) ok = Put(2, kPoints);
    if (!ok || NSplbIofPlDel(1, 2) != 0) {
      state.SkipWithError(ok ? "NSplbIofPlDel failed" : "NSplbIofPlPtA failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  if (spill) state.SetBytesProcessed(state.iterations() * kBatch * kPoints * 96);
}

void Gets(benchmark::State& state, bool spill) {
  Store s(spill ? "1" : "8", "64");
  NSplbfIofAdr adr[kBatch];
  bool ok = !spill || Put(1, 10922);
  for (int i = 0; i < kBatch && ok; ++i) ok = Put(2, kPoints, &adr[i]);
  if (!ok) {
    state.SkipWithError("NSplbIofPlPtA failed");
    return;
  }
  for (auto _ : state) {
    for (const NSplbfIofAdr& a : adr) ok = ok && Get(a);
    if (!ok) {
      state.SkipWithError("NSplbIofPlGtA failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_PutPage(benchmark::State& state) { Puts(state, false); }
void BM_GetPage(benchmark::State& state) { Gets(state, false); }
void BM_PutSpill(benchmark::State& state) { Puts(state, true); }
void BM_GetSpill(benchmark::State& state) { Gets(state, true); }

BENCHMARK(BM_PutPage);
BENCHMARK(BM_GetPage);
BENCHMARK(BM_PutSpill);
BENCHMARK(BM_GetSpill);

}  // namespace

BENCHMARK_MAIN();
