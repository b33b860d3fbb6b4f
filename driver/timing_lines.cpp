// Timing lines on standard output: the start line, the end block with the
// processor-time totals and the per-point figures, and labelled clock lines.
// Also makes the run statistics record the end block reads.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "driver/nskvn.h"

namespace {

// The local time formatted with fmt (at most 40 characters).
void NowText(const char* fmt, char* buf, std::size_t size) {
  std::time_t now = std::time(nullptr);
  std::tm tmv;
  buf[0] = '\0';
  if (localtime_r(&now, &tmv) != nullptr) std::strftime(buf, size, fmt, &tmv);
}

}  // namespace

int NScmnPrtTime(const char* title, int mode, int status, NSkvnfPrmSet* root) {
  BDG_TRACE(75801, "NScmnPrtTime");
  char tim[41];
  std::int32_t clk[4] = {0, 0, 0, 0};
  if (mode == 0) {
    if (root->runStsSP == nullptr) {
      root->runStsSP = static_cast<NScmnfRunSts*>(BmAllocArea(bdg_trc.id(), sizeof(NScmnfRunSts)));
      if (root->runStsSP == nullptr) return -1;
    }
    NScmnfRunSts* rs = root->runStsSP;
    std::memset(rs, 0, 11 * sizeof(std::int32_t));
    rs->strTim = static_cast<std::int32_t>(std::time(nullptr));
    BdgCpuTim(clk);
    rs->clkStr = clk[0];
    rs->clkSum = clk[0] + clk[1];
    NowText("%a %b %d %H:%M:%S %Y", tim, sizeof(tim));
    std::printf("%s %s %s\n", title, "START AT", tim);
    return 0;
  }
  BdgCpuTim(clk);
  const NScmnfRunSts* rs = root->runStsSP;
  std::int32_t clkStr = rs != nullptr ? rs->clkStr : 0;
  std::int32_t clkSum = rs != nullptr ? rs->clkSum : 0;
  double pnt = rs != nullptr ? static_cast<double>(rs->pntNum) : 0.0;
  double sup = (static_cast<double>(clk[0]) + clk[1] - clkSum) * 0.001;
  double cpu = (static_cast<double>(clk[0]) - clkStr) * 0.001;
  if (bdg_trc.snapping()) BdgSnpVal(" Clock = ", "%d", 1000);
  std::printf("=====================================================\n");
  // A run that made no path point shows 0 per point, not a division by zero.
  double per = pnt > 0.0 ? 1.0 / pnt : 0.0;
  std::printf(" total sup = %10.4f : sup/point = %6.4f\n", sup, sup * per);
  std::printf(" total cpu = %10.4f : cpu/point = %6.4f\n", cpu, cpu * per);
  std::printf("=====================================================\n");
  NowText("%a %b %d %H:%M:%S %Y", tim, sizeof(tim));
  std::printf("%s %s %s\n", title, status == 0 ? "NORMAL END AT" : "ERROR END AT", tim);
  return 0;
}

void NSkvnPrtNowTm(const char* label) {
  BDG_TRACE(BDG_ID_NSkvnPrtNowTm, "NSkvnPrtNowTm");
  char tim[41];
  NowText("%H:%M:%S", tim, sizeof(tim));
  std::printf("%s %s\n", label, tim);
}
