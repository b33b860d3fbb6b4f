// The box of a polyline's tool centres and the division of a straight move
// by a pitch.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "projection/nsprj.h"
#include "store/nsplb.h"

int NSprjPlMinMax(int numPnt, const NSplbfPlyLPnt* pntA, int flag, double* minA, double* maxA) {
  BDG_TRACE(BDG_ID_NSprjPlMinMax, "NSprjPlMinMax");
  const int first = flag == 0 ? 0 : 2;
  for (int k = first; k < 3; ++k) {
    minA[k] = DBL_MAX;
    maxA[k] = -DBL_MAX;
  }
  for (int i = 0; i < numPnt; ++i) {
    for (int k = first; k < 3; ++k) {
      const double v = pntA[i].cpntA[k];
      if (v < minA[k]) minA[k] = v;
      if (v > maxA[k]) maxA[k] = v;
    }
  }
  return 0;
}

int NSprjLPitPly(const double* spntA, const double* epntA, double pitch, const double* tolA,
                 int* numPntP, NSplbfPlyLPnt** pntAP) {
  BDG_TRACE(BDG_ID_NSprjLPitPly, "NSprjLPitPly");
  double e[3];
  for (int k = 0; k < 3; ++k) e[k] = epntA[k] - spntA[k];
  const double ldist = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  std::int64_t ndiv = 0;
  double wpitch = 0.0;
  if (ldist > pitch) {
    // A pitch far below the length would ask for more points than a block
    // can hold: that is a failed allocation too.
    const double q = (ldist - tolA[0]) / pitch;
    ndiv = q < 1e9 ? static_cast<std::int64_t>(q) : std::int64_t{1} << 40;
    wpitch = ldist / static_cast<double>(ndiv + 1);
    for (double& c : e) c /= ldist;
  }
  const std::int64_t num = ndiv + 2;
  const std::int64_t size = num * static_cast<std::int64_t>(sizeof(NSplbfPlyLPnt));
  *pntAP = nullptr;
  if (size > INT32_MAX) return -1;
  auto* p = static_cast<NSplbfPlyLPnt*>(
      BmCAllocAry(BDG_ID_NSprjLPitPly, size, 1));
  if (p == nullptr) return -1;
  for (int k = 0; k < 3; ++k) {
    p[0].cpntA[k] = spntA[k];
    p[num - 1].cpntA[k] = epntA[k];
  }
  for (std::int64_t i = 1; i < num - 1; ++i) {
    const double s = static_cast<double>(i) * wpitch;
    for (int k = 0; k < 3; ++k) p[i].cpntA[k] = spntA[k] + s * e[k];
  }
  *numPntP = static_cast<int>(num);
  *pntAP = p;
  return 0;
}
