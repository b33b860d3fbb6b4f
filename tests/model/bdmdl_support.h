// Shared set-up of the boundary-edge polyhedron tests: a started memory
// manager with one arena that is freed after each test, polylines and
// interpolation lines written plainly into it, and their points read back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "driver/nskvn.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"
#include "tests/model/model_test_support.h"

namespace bdtest {

using P3 = std::array<double, 3>;

// One point of a polyline: position, parameter, kind (cretyp) and mark.
struct Pt {
  P3 x;
  double prm;
  int kind = 1;
  int outflg = 0;
};

class BdTest : public mtest::ModelTest {
 protected:
  void SetUp() override {
    mtest::ModelTest::SetUp();
    was_ = NSkvnxPrmSet.calCndSP;
    NSkvnxPrmSet.calCndSP = &cal_;
  }
  void TearDown() override {
    NSkvnxPrmSet.calCndSP = was_;
    EXPECT_EQ(NSglbBdMemCtr(&lst_, 2, 0, nullptr), 0);
    EXPECT_EQ(lst_.count, 0);
    mtest::ModelTest::TearDown();
  }
  // A polyline of the arena from the points, linked in order.
  NSglbfBdPlyLin* Line(const std::vector<Pt>& pts) {
    void* l = nullptr;
    EXPECT_EQ(NSglbBdMemCtr(&lst_, 1, sizeof(NSglbfBdPlyLin), &l), 0);
    auto* line = static_cast<NSglbfBdPlyLin*>(l);
    *line = NSglbfBdPlyLin{};
    for (const Pt& p : pts) {
      void* q = nullptr;
      const double zero[3] = {0, 0, 0};
      EXPECT_EQ(NSglbBdPntCre(&lst_, 1, p.kind, 0, p.prm, p.x.data(), zero, &q), 0);
      EXPECT_EQ(NSglbBdPntAdd(1, line, 2, nullptr, nullptr, q), 0);
    }
    // The marks as given (linking at the tail carries marks over).
    std::size_t i = 0;
    for (NSglbfBdPnt* q = line->first; q != nullptr; q = q->next, ++i)
      q->outflg = static_cast<std::uint8_t>(pts[i].outflg);
    return line;
  }
  // A polyline of kind-1 points at parameters 0, 1, 2, ...
  NSglbfBdPlyLin* Line(const std::vector<P3>& xs) {
    std::vector<Pt> pts;
    for (std::size_t i = 0; i < xs.size(); ++i) pts.push_back({xs[i], static_cast<double>(i)});
    return Line(pts);
  }
  NSglbfBdMemLst lst_{};
  NSkvnfCalCnd cal_{};
  NSkvnfCalCnd* was_ = nullptr;
};

inline std::vector<double> Prms(const NSglbfBdPlyLin* l) {
  std::vector<double> v;
  for (const NSglbfBdPnt* p = l->first; p != nullptr; p = p->next) v.push_back(p->prm);
  return v;
}
inline std::vector<int> Kinds(const NSglbfBdPlyLin* l) {
  std::vector<int> v;
  for (const NSglbfBdPnt* p = l->first; p != nullptr; p = p->next) v.push_back(p->cretyp);
  return v;
}
inline std::vector<int> Marks(const NSglbfBdPlyLin* l) {
  std::vector<int> v;
  for (const NSglbfBdPnt* p = l->first; p != nullptr; p = p->next) v.push_back(p->outflg);
  return v;
}
inline std::vector<P3> Xs(const NSglbfBdPlyLin* l) {
  std::vector<P3> v;
  for (const NSglbfBdPnt* p = l->first; p != nullptr; p = p->next)
    v.push_back({p->pntA[0], p->pntA[1], p->pntA[2]});
  return v;
}
inline std::vector<P3> Xs(const NSglbfBdItpLin& l) {
  std::vector<P3> v;
  for (const NSglbfBdItpPnt* p = l.first; p != nullptr; p = p->next)
    v.push_back({p->pntA[0], p->pntA[1], p->pntA[2]});
  return v;
}
inline double Dist(const P3& a, const P3& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

}  // namespace bdtest
