// Scan-mesh division of a CL segment: mesh points at the closed-form
// crossings with the scan lines of a unit grid, their order, the rules near
// the ends and for coinciding crossings, and the cell of every sub-segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/support/cl_fixture.h"

namespace {

using V3 = std::array<double, 3>;

class MeshDiv : public cltest::ClTest {
 protected:
  void SetUp() override {
    ClTest::SetUp();
    // x scan lines at y = 0 .. 9, y scan lines at x = 0 .. 7.
    const std::int32_t xNo[2] = {0, 9}, yNo[2] = {0, 7};
    ASSERT_EQ(NSkvnMakUcr00(1, xNo, yNo, &ucr_), 0);
    for (int i = 0; i < ucr_->numScnX; ++i) ucr_->xScnSP[i].scnInf.pthPos = i;
    for (int i = 0; i < ucr_->numScnY; ++i) ucr_->yScnSP[i].scnInf.pthPos = i;
  }
  void TearDown() override {
    cltest::FreeTrace(cl_);
    NSkvnFreUcr00(ucr_);
    ClTest::TearDown();
  }
  // A trace line of the two points S and E.
  void Segment(const V3& s, const V3& e) {
    NSkvnfCLPoint* base = nullptr;
    for (const V3& v : {s, e}) {
      auto* p = static_cast<NSkvnfCLPoint*>(BmCAllocArea(1, sizeof(NSkvnfCLPoint)));
      p->scnInfS.scnDir = 1;
      std::copy(v.begin(), v.end(), p->clptS.pntS);
      ASSERT_EQ(NSkvnAddTrpCL(5, &cl_, 1, &base, p), 0);
    }
    s_ = cl_->clPntSP;
    e_ = s_->nxtSP;
  }
  NSkvnfUnCutRegion* ucr_ = nullptr;
  NSkvnfCLData* cl_ = nullptr;
  NSkvnfCLPoint* s_ = nullptr;
  NSkvnfCLPoint* e_ = nullptr;
};

struct Crossing {
  int dir;  // 1 an x scan line (y const), 3 a y scan line
  double pos;
};

struct DivCase {
  const char* name;
  V3 s, e;
  std::vector<Crossing> want;  // the mesh points kept, in order along S-E
};

const DivCase kCases[] = {
    {"inside one cell", {0.2, 0.3, 0}, {0.8, 0.6, 1}, {}},
    {"two x-family and one y-family crossings",
     {0.5, 0.3, 0},
     {2.7, 1.6, 1},
     {{3, 1.0}, {1, 1.0}, {3, 2.0}}},
    {"backwards", {2.7, 1.6, 1}, {0.5, 0.3, 0}, {{3, 2.0}, {1, 1.0}, {3, 1.0}}},
    {"crossing within 1e-4 of the start", {0.5, 0.99995, 0}, {0.5, 2.5, 0}, {{1, 2.0}}},
    {"crossing within 1e-4 of the end", {0.5, 0.5, 0}, {0.5, 2.00005, 0}, {{1, 1.0}}},
    {"an x and a y line through one point", {0.5, 0.5, 0}, {1.5, 1.5, 2}, {{1, 1.0}}},
    {"steep in z along a y line", {3.25, 0.5, -4}, {3.25, 3.5, 4}, {{1, 1.0}, {1, 2.0}, {1, 3.0}}},
};

class MeshDivCases : public MeshDiv, public ::testing::WithParamInterface<DivCase> {};

TEST_P(MeshDivCases, MeshPointsAndCells) {
  const DivCase& c = GetParam();
  Segment(c.s, c.e);
  int cell[4];
  ASSERT_EQ(NSkvnSrhMshNO(ucr_, c.s.data(), c.e.data(), 0.01, cell), 0);
  int num = -1;
  int* div = nullptr;
  ASSERT_EQ(NSkvnDivLinMS(ucr_, cl_, s_, e_, cell, &num, &div), 0);
  const int n = static_cast<int>(c.want.size());
  EXPECT_EQ(num, n == 0 ? 0 : n + 1);
  ASSERT_EQ(cl_->numclp, n + 2);
  // The inserted points lie between S and E at the closed-form crossings.
  const NSkvnfCLPoint* p = s_->nxtSP;
  std::vector<V3> chain{c.s};
  for (int k = 0; k < n; ++k, p = p->nxtSP) {
    SCOPED_TRACE(k);
    ASSERT_NE(p, e_);
    const Crossing& w = c.want[static_cast<std::size_t>(k)];
    const int axis = w.dir == 1 ? 1 : 0;  // an x scan line is a line of constant y
    const double r = (w.pos - c.s[axis]) / (c.e[axis] - c.s[axis]);
    EXPECT_EQ(p->scnInfS.scnDir, w.dir);
    EXPECT_EQ(p->scnInfS.pthPos, w.pos);
    EXPECT_EQ(p->clptS.type, 8);
    EXPECT_EQ(p->no, -2);
    EXPECT_EQ(p->clptS.no, w.dir == 1 ? 0 : 1);
    EXPECT_EQ(p->clptS.trcIdx, -1);
    EXPECT_NEAR(p->clptS.par, r, 1e-12);
    EXPECT_NEAR(p->clptS.clippar, r, 1e-12);
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(p->clptS.pntS[a], c.s[a] + r * (c.e[a] - c.s[a]), 1e-12);
    }
    chain.push_back({p->clptS.pntS[0], p->clptS.pntS[1], p->clptS.pntS[2]});
  }
  EXPECT_EQ(p, e_);
  chain.push_back(c.e);
  // Each sub-segment's cell holds it: its x lines bracket the sub-segment in
  // y, its y lines in x (a point within TOLERANCE of a line lies on it), at
  // most one pitch apart.
  for (int k = 0; k < num; ++k) {
    SCOPED_TRACE(k);
    const int* q = div + 4 * k;
    const V3& a = chain[static_cast<std::size_t>(k)];
    const V3& b = chain[static_cast<std::size_t>(k) + 1];
    EXPECT_LE(q[0], q[1]);
    EXPECT_LE(q[1] - q[0], 1);
    EXPECT_LE(q[3] - q[2], 1);
    EXPECT_LE(ucr_->xScnSP[q[0]].scnInf.pthPos, std::min(a[1], b[1]) + 0.01);
    EXPECT_GE(ucr_->xScnSP[q[1]].scnInf.pthPos, std::max(a[1], b[1]) - 0.01);
    EXPECT_LE(ucr_->yScnSP[q[2]].scnInf.pthPos, std::min(a[0], b[0]) + 0.01);
    EXPECT_GE(ucr_->yScnSP[q[3]].scnInf.pthPos, std::max(a[0], b[0]) - 0.01);
  }
  if (div != nullptr) BmFreeArea(div);
}

INSTANTIATE_TEST_SUITE_P(Grid, MeshDivCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

TEST_F(MeshDiv, PointOnAScanLineCountsInThatLinesCell) {
  int cell[4];
  const double s[3] = {2.5, 3.0, 0}, e[3] = {2.5, 3.0, 0};
  ASSERT_EQ(NSkvnSrhMshNO(ucr_, s, e, 0.01, cell), 0);
  EXPECT_EQ(cell[0], 3);
  EXPECT_EQ(cell[1], 3);
  EXPECT_EQ(cell[2], 2);
  EXPECT_EQ(cell[3], 3);
  EXPECT_EQ(NSkvnSrhMshNO(ucr_, s, e, -1.0, cell), -1);
  EXPECT_EQ(NSkvnSrhMshNO(nullptr, s, e, 0.01, cell), -1);
}

TEST_F(MeshDiv, InputErrors) {
  Segment({0, 0, 0}, {1, 1, 0});
  int cell[4] = {0, 1, 0, 1}, num = 0;
  int* div = nullptr;
  EXPECT_EQ(NSkvnDivLinMS(nullptr, cl_, s_, e_, cell, &num, &div), -1);
  EXPECT_EQ(NSkvnDivLinMS(ucr_, cl_, s_, e_, cell, nullptr, &div), -1);
  // A cell beyond the region's lines is refused, nothing inserted.
  int bad[4] = {0, 12, 0, 1};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnDivLinMS(ucr_, cl_, s_, e_, bad, &num, &div), -5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnDivLinMS ERROR] on kvnDLMSub01(): -2\n");
  EXPECT_EQ(cl_->numclp, 2);
  int flg = 0;
  EXPECT_EQ(NSkvnLinHsiOP(nullptr, cl_, s_, e_, &flg), -1);
}

}  // namespace
