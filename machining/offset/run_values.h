// Run values the machining stages share: DISTANCE and TOLERANCE of the
// calculation conditions, and the case values a stage changes per area and
// puts back when it returns.
#pragma once

#include <cstdint>

#include "run/nskvn_run.h"

namespace mch {

// DISTANCE and TOLERANCE of the calculation conditions (0.01 each while
// none are set).
inline double Dist() {
  return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
}
inline double Tol() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->tol : 0.01; }

// The case values a stage changes per area (area type, cut way, offset
// side and its flag, guide loop numbers), as they were when it began; put
// back when the stage returns.
struct CaseValues {
  explicit CaseValues(NSkvnfSlvPrm* s)
      : slv(s),
        areTyp(s->areTyp),
        cutWay(s->cutWay),
        ofsSide(s->ofsSide),
        ofstSideFlg(NSkvnxOfstSideFlg),
        gudLoopNumA{NSkvnxGudLoopNumA[0], NSkvnxGudLoopNumA[1]} {}
  CaseValues(const CaseValues&) = delete;
  CaseValues& operator=(const CaseValues&) = delete;
  ~CaseValues() {
    slv->areTyp = areTyp;
    slv->cutWay = cutWay;
    slv->ofsSide = ofsSide;
    NSkvnxOfstSideFlg = ofstSideFlg;
    NSkvnxGudLoopNumA[0] = gudLoopNumA[0];
    NSkvnxGudLoopNumA[1] = gudLoopNumA[1];
  }
  NSkvnfSlvPrm* slv;
  std::uint8_t areTyp;
  std::uint8_t cutWay;
  std::int32_t ofsSide;
  std::int32_t ofstSideFlg;
  std::int32_t gudLoopNumA[2];
};

}  // namespace mch
