// The mesh target (the ball of radius 2.5 over parked triangle models) at
// TOLERANCE 0.01 and DISTANCE 0.01, with an element path of ball centres
// that a test builds, hands to a path-output step and reads back; the path
// is released after each test and whenever it is built anew.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "base/bm.h"
#include "store/nsplb.h"
#include "tests/machining/support/mesh_target_fixture.h"

namespace mchtest {

constexpr double kBallPathTol = 0.01;

class BallPath : public MeshTarget {
 protected:
  void SetUp() override {
    MeshTarget::SetUp();
    cal_->tol = kBallPathTol;
    cal_->dist = 0.01;
  }
  void TearDown() override {
    FreePath();
    MeshTarget::TearDown();
  }
  // elt_ anew: one cutting move's point (movtyp 3) per centre, its tool
  // centre there and the rest of each point and of the element zero; the
  // point array is allocated under uid.
  void NewPath(const std::vector<std::array<double, 3>>& centres, std::int32_t uid) {
    FreePath();
    elt_ = NSplbfEltPPts{};
    elt_.numPnt = static_cast<std::int32_t>(centres.size());
    elt_.pntsSP = static_cast<NSplbfPlyLPnt*>(
        BmAllocAry(uid, static_cast<std::int64_t>(centres.size()), sizeof(NSplbfPlyLPnt)));
    ASSERT_NE(elt_.pntsSP, nullptr);
    for (std::size_t i = 0; i < centres.size(); ++i) {
      NSplbfPlyLPnt& p = elt_.pntsSP[i];
      p = NSplbfPlyLPnt{};
      p.movtyp = 3;
      for (int c = 0; c < 3; ++c) p.cpntA[c] = centres[i][c];
    }
  }
  void FreePath() {
    if (elt_.pntsSP != nullptr) BmFreeArea(elt_.pntsSP);
    elt_.pntsSP = nullptr;
  }
  NSplbfEltPPts elt_{};
};

}  // namespace mchtest
