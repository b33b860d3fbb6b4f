// Time measurement: the buffer of trace events of the MEASURE and ELAPS
// modes, its flush into the snap output, and the two clocks.
#include <time.h>

#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_internal.h"
#include "base/bm.h"
#include "base/bm_internal.h"

namespace {

// One recorded trace event.
struct BdgMsrRec {
  std::int32_t id;
  char name[28];
  char kind[8];  // "ENTER" or "EXIT "
  std::int32_t depth;
  std::int32_t wall;      // wall time in seconds (MEASURE)
  std::uint32_t clock;    // processor clock (MEASURE)
  std::int32_t prc[4];    // MEASURE: {clock, 0, 0, 0}; ELAPS: {0, 0, s, us}
};
static_assert(sizeof(BdgMsrRec) == 68);

constexpr std::int32_t kMsrMax = 10000;

BdgMsrRec* g_buf = nullptr;
std::int32_t g_cnt = 0;

long long MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The process's start, taken when the program is loaded.
long long StartMs() {
  static const long long start = MonotonicMs();
  return start;
}
[[maybe_unused]] const long long g_start_at_load = StartMs();

}  // namespace

namespace bdg {

int MsrAlloc() {
  if (g_buf != nullptr) return 0;
  g_buf = static_cast<BdgMsrRec*>(
      BmPoolGet(static_cast<std::int32_t>(kMsrMax * sizeof(BdgMsrRec)), 1));
  g_cnt = 0;
  return g_buf != nullptr ? 0 : -1;
}

void MsrFree() {
  if (g_buf != nullptr) BmPoolPut(g_buf);
  g_buf = nullptr;
  g_cnt = 0;
}

void MsrAdd(int kind, const char* name, std::int32_t id) {
  if (g_buf == nullptr) return;
  if (g_cnt >= kMsrMax) BdgFlshBuf();
  if (g_cnt >= kMsrMax) return;
  BdgMsrRec& r = g_buf[g_cnt++];
  std::memset(&r, 0, sizeof r);
  r.id = id;
  std::snprintf(r.name, sizeof r.name, "%s", name);
  std::memcpy(r.kind, kind == BDG_EXIT ? "EXIT " : "ENTER", 6);
  r.depth = BdgDepth;
  if (BdgSnpMode == kMeasure) {
    r.wall = static_cast<std::int32_t>(std::time(nullptr));
    r.clock = BdgCpuTim(r.prc);
  } else {
    std::int32_t w[2];
    BdgWalClk(w, nullptr);
    r.prc[2] = w[0];
    r.prc[3] = w[1];
  }
}

}  // namespace bdg

using namespace bdg;

std::uint32_t BdgCpuTim(std::int32_t* rec4) {
  const std::uint32_t ms = static_cast<std::uint32_t>(MonotonicMs() - StartMs());
  if (rec4 != nullptr) {
    rec4[0] = static_cast<std::int32_t>(ms);
    rec4[1] = rec4[2] = rec4[3] = 0;
  }
  return ms;
}

int BdgWalClk(std::int32_t* rec2, std::int32_t* tz2) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  if (rec2 != nullptr) {
    rec2[0] = static_cast<std::int32_t>(ts.tv_sec);
    rec2[1] = static_cast<std::int32_t>(ts.tv_nsec / 1000000) * 1000;
  }
  if (tz2 != nullptr) {
    std::tm tm{};
    time_t t = ts.tv_sec;
    localtime_r(&t, &tm);
    tz2[0] = static_cast<std::int32_t>(-tm.tm_gmtoff / 60);
    tz2[1] = 0;
  }
  return 0;
}

void BdgFlshBuf() {
  const std::int32_t n = g_buf != nullptr ? g_cnt : 0;
  char tod[9];
  if (g_mode_set == kMeasure) {
    const std::time_t t0 = std::time(nullptr);
    std::int32_t r0[4];
    const std::uint32_t c0 = BdgCpuTim(r0);
    for (std::int32_t i = 0; i < n; ++i) {
      const BdgMsrRec& r = g_buf[i];
      TimeOfDay(r.wall, tod);
      PutF("%s %d %s(%d) %s %u %d %d\n", r.kind, r.depth, r.name, r.id, tod, r.clock, r.prc[0],
           r.prc[1]);
    }
    Flush();
    if (n > 0) {
      TimeOfDay(t0, tod);
      PutF("ENTER %d BdgFlshBuf(000) %s %u %d %d\n", BdgDepth + 1, tod, c0, r0[0], r0[1]);
      const std::time_t t1 = std::time(nullptr);
      std::int32_t r1[4];
      const std::uint32_t c1 = BdgCpuTim(r1);
      TimeOfDay(t1, tod);
      PutF("EXIT  %d BdgFlshBuf(000) %s %u %d %d\n", BdgDepth + 1, tod, c1, r1[0], r1[1]);
      g_cnt = 0;
    }
  } else if (g_mode_set == kElaps) {
    std::int32_t w0[2];
    BdgWalClk(w0, nullptr);
    for (std::int32_t i = 0; i < n; ++i) {
      const BdgMsrRec& r = g_buf[i];
      PutF("%s %d %s(%d) %d %d\n", r.kind, r.depth, r.name, r.id, r.prc[2], r.prc[3]);
    }
    Flush();
    if (n > 0) {
      PutF("ENTER %d BdgFlshBuf(000) %d %d\n", BdgDepth + 1, w0[0], w0[1]);
      std::int32_t w1[2];
      BdgWalClk(w1, nullptr);
      PutF("EXIT %d BdgFlshBuf(000) %d %d\n", BdgDepth + 1, w1[0], w1[1]);
      g_cnt = 0;
    }
  }
  Flush();
}
