// Merging of verified common-range candidates: consecutive ranges that
// meet are joined (on a whole closed second curve also across its seam),
// a last range that meets the first across the seam of a whole closed first
// curve is folded into it, and one range covering two whole curves becomes
// YALL / YRALL.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/ycommon.h"

namespace {
constexpr double kMeet = 1e-8;
}  // namespace

int ykcc00M3(YCrv* crv1, YCrv* crv2, int* num_p, YaPrmRange range1[], YaPrmRange range2[]) {
  BDG_TRACE(66246, "ykcc00M3");
  double per1 = 0.0, per2 = 0.0;
  const int w1 = yicv02(crv1, &per1), w2 = yicv02(crv2, &per2);
  if (w1 < 0 || w2 < 0) return yxccFail(-30);
  const bool whole1 = w1 == 0, whole2 = w2 == 0;
  int n = *num_p;
  if (n < 1) {
    *num_p = 0;
    return 0;
  }
  if (n > 3) return yxccFail(-9);
  if (n > 1) {
    // Consecutive ranges that meet on both curves.
    for (int i = 0; i < n - 1; ++i) {
      const int j = i + 1;
      if (std::fabs(range1[i].te - range1[j].ts) >= kMeet) continue;
      bool merged = false;
      const double d = range2[i].te - range2[j].ts;
      if (std::fabs(d) < kMeet) {
        range1[i].te = range1[j].te;
        range2[i].te = range2[j].te;
        merged = true;
      } else if (whole2 && std::fabs(std::fabs(d) - per2) < kMeet) {
        range1[i].te = range1[j].te;
        range2[i].te = range2[j].te + d;
        merged = true;
      }
      if (!merged) continue;
      if (n == 3 && i == 0) {
        range1[1].ts = range1[2].ts, range1[1].te = range1[2].te;
        range2[1].ts = range2[2].ts, range2[1].te = range2[2].te;
      }
      --n;
      --i;
    }
    // The last range folded into the first across the seam of curve 1.
    if (whole1 && n > 1) {
      const double d1 = range1[0].ts - range1[n - 1].te;
      if (std::fabs(std::fabs(d1) - per1) < kMeet) {
        const double d2 = range2[0].ts - range2[n - 1].te;
        if (std::fabs(d2) < kMeet) {
          range1[0].ts = range1[n - 1].ts + d1;
          range2[0].ts = range2[n - 1].ts;
          --n;
        } else if (whole2 && std::fabs(std::fabs(d2) - per2) < kMeet) {
          range1[0].ts = range1[n - 1].ts + d1;
          range2[0].ts = range2[n - 1].ts + d2;
          --n;
        }
      }
    }
  }
  // A full turn on two whole curves.
  if (n == 1 && whole1 && whole2 &&
      std::fabs((range1[0].te - range1[0].ts) - per1) < kMeet &&
      std::fabs(std::fabs(range2[0].te - range2[0].ts) - per2) < kMeet) {
    range1[0].range_flag = YALL;
    range2[0].range_flag = range2[0].ts < range2[0].te ? YALL : YRALL;
  }
  *num_p = n;
  return 0;
}
