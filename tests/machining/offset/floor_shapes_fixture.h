// A flat floor z = 0 meshed as the machining target, a ball of radius 2.5
// resting on it, and up to six input and work shapes of a 3D area built on
// it: the scene of the base-line and base-CL tests.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tests/machining/support/mesh_target_fixture.h"
#include "tests/machining/offset/shape_builder.h"

namespace floorcase {

using P2 = std::array<double, 2>;
constexpr double kLift = 2.5;  // the ball's centre above the floor z = 0

class FloorShapes : public mchtest::MeshTarget {
 protected:
  // The floor and the ball, with PITCH_TYPE pitTyp.
  void SetUpFloor(int pitTyp) {
    MeshTarget::SetUp();
    AddSurface(1, tooldrop::PlaneMesh(0, 0, 0, -20, 40, -20, 40, 4));
    cal_->toolRad = 2.5;
    NSkvnxPrmSet.slvPrmSP->pitTyp = static_cast<std::uint8_t>(pitTyp);
    for (auto& b : in_) b.Init(1);
    for (auto& b : wk_) b.Init(1);
  }
  void FreeShapes() {
    for (auto& b : in_) b.Free();
    for (auto& b : wk_) b.Free();
    in_ = {};
    wk_ = {};
  }
  // Cut points of work shape k: input positions on the floor, tool centres
  // above them.
  void Cut(int k, const std::vector<P2>& pts) {
    for (const P2& p : pts) {
      const double in[3] = {p[0], p[1], 0.0};
      const double of[3] = {p[0], p[1], kLift};
      wk_[k].Add(in, of);
    }
  }
  // The area of the first numshp shapes, of area type type.
  NSkvnfArea* Area(int type, int numshp) {
    for (std::size_t k = 0; k < in_.size(); ++k) {
      shpIn_[k] = in_[k].shp;
      shpWk_[k] = wk_[k].shp;
    }
    area_ = NSkvnfArea{};
    area_.numshp = numshp;
    area_.areatyp = static_cast<std::uint8_t>(type);
    area_.arshpSP = shpIn_;
    area_.wkshpSP = shpWk_;
    return &area_;
  }
  std::array<mchtest::ShapeBuilder, 6> in_, wk_;
  NSkvnfShpAr shpIn_[6]{}, shpWk_[6]{};
  NSkvnfArea area_{};
};

}  // namespace floorcase
