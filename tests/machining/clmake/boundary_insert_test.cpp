// Boundary points inserted into CL over a scan model: each where its
// boundary line passes nearest to the CL segment it went into, none near a
// CL point or on a segment along the boundary, and the bend rule of PITCH
// and NUM.
#include <cmath>
#include <random>
#include <vector>

#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/support/cl_fixture.h"
#include "tests/machining/support/scan_model_fixture.h"

namespace {

using V3 = std::array<double, 3>;

// Closest points of segments p0-p1 and q0-q1 in closed form: the unclamped
// solution of the two-line problem, then each parameter clamped in turn.
double closestPair(const V3& p0, const V3& p1, const V3& q0, const V3& q1, V3* onQ) {
  V3 d1, d2, r;
  for (int k = 0; k < 3; ++k) d1[k] = p1[k] - p0[k], d2[k] = q1[k] - q0[k], r[k] = p0[k] - q0[k];
  auto dot = [](const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r), c = dot(d1, r), b = dot(d1, d2);
  const double den = a * e - b * b;
  double s = den > 1e-300 ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
  double t = e > 1e-300 ? (b * s + f) / e : 0.0;  // a point q0 = q1: t = 0
  if (e <= 1e-300) {
    s = std::clamp(-c / a, 0.0, 1.0);
  } else if (t < 0) {
    t = 0, s = std::clamp(-c / a, 0.0, 1.0);
  } else if (t > 1) {
    t = 1, s = std::clamp((b - c) / a, 0.0, 1.0);
  }
  double d2s = 0;
  for (int k = 0; k < 3; ++k) {
    (*onQ)[k] = q0[k] + t * d2[k];
    const double x = p0[k] + s * d1[k] - (*onQ)[k];
    d2s += x * x;
  }
  return std::sqrt(d2s);
}

class BoundaryInsert : public cltest::ClTest {
 protected:
  void SetUp() override {
    ClTest::SetUp();
    NSkvnxBndHldFlg = 1;
    model_ = std::make_unique<scantest::ScanModel>(
        ss_, [](double, double) { return 0.0; }, 0.5, 0.05, lo_, hi_);
  }
  void TearDown() override {
    model_.reset();
    ClTest::TearDown();
  }
  // A CL of the points given.
  static NSkvnfCLData* makeCL(const std::vector<V3>& pts) {
    NSkvnfCLData* cl = nullptr;
    NSkvnfCLPoint* cur = nullptr;
    for (const V3& v : pts) {
      auto* p = static_cast<NSkvnfCLPoint*>(BmCAllocArea(1, sizeof(NSkvnfCLPoint)));
      p->scnInfS.scnDir = 1;
      for (int k = 0; k < 3; ++k) p->clptS.pntS[k] = v[k];
      EXPECT_EQ(NSkvnAddTrpCL(3, &cl, 1, &cur, p), 0);
    }
    return cl;
  }
  // Inserts the boundary points of lines into a CL of pts; the points after.
  std::vector<NSkvnfCLPoint> insert(const std::vector<V3>& pts,
                                    const std::vector<std::vector<V3>>& lines) {
    NSkvnfCLData* cl = makeCL(pts);
    std::vector<NSkvnfPntsLin> pl(lines.size());
    std::vector<NSkvnfUnCutRng> rec(lines.size());
    for (std::size_t j = 0; j < lines.size(); ++j) {
      pl[j] = NSkvnfPntsLin{
          static_cast<std::int32_t>(lines[j].size()), nullptr, nullptr, nullptr,
          const_cast<double(*)[3]>(reinterpret_cast<const double(*)[3]>(lines[j].data()))};
      rec[j] = NSkvnfUnCutRng{};
      rec[j].numLinDat = 1;
      rec[j].linDatSP = &pl[j];
    }
    NSkvnfBndLine bnd{static_cast<std::int32_t>(lines.size()), rec.data()};
    NSkvnfUnCutRegion ucr{};
    EXPECT_EQ(NSkvnInsBnd02(&bnd, &ucr, cl), 0);
    std::vector<NSkvnfCLPoint> out;
    for (NSkvnfCLPoint* p = cl->clPntSP; p != nullptr; p = p->nxtSP) out.push_back(*p);
    cltest::FreeTrace(cl);
    return out;
  }
  NSscnfCtPnSet ss_{{100.0, 200.0}, 0.5, {10, 8}};
  const double lo_[2] = {99.0, 199.0}, hi_[2] = {105.0, 206.0};
  std::unique_ptr<scantest::ScanModel> model_;
};

// A zigzag CL along x and nearly straight boundary lines across it, a
// little below it: every crossing gets its point, at the nearest passage.
TEST_F(BoundaryInsert, PointsLieWhereTheBoundaryPassesNearest) {
  slv_.pitTyp = 2;  // NUM: bends up to 20 degrees
  std::mt19937_64 g(21);
  std::uniform_real_distribution<double> U(0, 1);
  int inserted = 0;
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE(round);
    std::vector<V3> cl;
    for (int i = 0; i < 7; ++i) cl.push_back({100.2 + 0.5 * i, 201.5 + 1.5 * U(g), 0.5});
    std::vector<std::vector<V3>> lines;
    for (int j = 0; j < 3; ++j) {
      const double x = 100.6 + j + 0.6 * U(g), h = 0.5 - 0.04 * U(g);
      lines.push_back(
          {{x, 200.2, h}, {x + 0.2 * (U(g) - 0.5), 200.9, h}, {x + 0.2 * (U(g) - 0.5), 204.3, h}});
    }
    const std::vector<NSkvnfCLPoint> out = insert(cl, lines);
    // Expected: one point per line, unless its nearest passage is within
    // 0.05 of a CL point (then the case is skipped as near a decision).
    bool plain = true;
    int want = 0;
    for (std::size_t j = 0; j < lines.size(); ++j) {
      for (std::size_t s = 0; s + 1 < cl.size(); ++s) {
        for (std::size_t k = 0; k + 1 < lines[j].size(); ++k) {
          V3 q;
          if (closestPair(cl[s], cl[s + 1], lines[j][k], lines[j][k + 1], &q) > 0.05) continue;
          ++want;
          // Near a CL point nothing is inserted; within DISTANCE of a
          // vertex of the boundary line the point moves onto the vertex.
          for (const V3& c : cl) plain = plain && std::hypot(q[0] - c[0], q[1] - c[1]) > 0.05;
          for (const V3& c : lines[j]) plain = plain && std::hypot(q[0] - c[0], q[1] - c[1]) > 0.05;
        }
      }
    }
    if (!plain) continue;
    int got = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].no, static_cast<int>(i) + 1);
      if (out[i].clptS.type != 9) continue;
      ++got;
      const int j = out[i].clptS.clipCLNo;
      ASSERT_GE(j, 0);
      ASSERT_LT(j, 3);
      // The original segment that holds it, and the closest pair of that
      // segment and the whole boundary line.
      const V3 x{out[i].clptS.pntS[0], out[i].clptS.pntS[1], out[i].clptS.pntS[2]};
      std::size_t seg = 0;
      double bestSeg = 1e9;
      for (std::size_t s = 0; s + 1 < cl.size(); ++s) {
        V3 q;
        const double d = closestPair(cl[s], cl[s + 1], x, x, &q);
        if (d < bestSeg) bestSeg = d, seg = s;
      }
      double best = 1e9;
      V3 nearest{};
      for (std::size_t k = 0; k + 1 < lines[j].size(); ++k) {
        V3 q;
        const double d = closestPair(cl[seg], cl[seg + 1], lines[j][k], lines[j][k + 1], &q);
        if (d < best) best = d, nearest = q;
      }
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[k], nearest[k], 1e-9);
      EXPECT_EQ(out[i].clptS.clip, 1);
      EXPECT_EQ(out[i].clptS.useFlg, 1);
      EXPECT_EQ(out[i].scnInfS.scnDir, 7);
      for (const NSkvnfCLPoint* nb : {&out[i - 1], &out[i + 1]}) {
        double d2 = 0;
        for (int k = 0; k < 3; ++k) d2 += (nb->clptS.pntS[k] - x[k]) * (nb->clptS.pntS[k] - x[k]);
        EXPECT_GT(std::sqrt(d2), 0.01);
      }
    }
    EXPECT_EQ(got, want);
    inserted += got;
  }
  EXPECT_GT(inserted, 80);
}

// One boundary line across the middle segment of a four-point CL: which
// insertions PITCH (no bend growth) and NUM (up to 20 degrees) accept.
TEST_F(BoundaryInsert, BendRuleAndRefusals) {
  const std::vector<V3> straight = {
      {100.5, 201, 0.5}, {101.5, 201, 0.5}, {102.5, 201, 0.5}, {103.2, 201, 0.5}};
  const std::vector<V3> valley = {
      {100.5, 201, 1.0}, {101.5, 201, 0.5}, {102.5, 201, 0.5}, {103.2, 201, 1.0}};
  auto across = [](double x, double z) { return std::vector<V3>{{x, 200.3, z}, {x, 201.7, z}}; };
  struct Case {
    const char* name;
    std::vector<V3> cl;
    std::vector<V3> line;
    bool pitch, num;  // inserted under PITCH, under NUM
  } cases[] = {
      {"on the line: keeps it", straight, across(102.0, 0.5), true, true},
      {"a little below: sharpens by 11 degrees", straight, across(102.0, 0.4), false, true},
      {"far below: sharpens by 31 degrees", straight, across(102.0, 0.2), false, false},
      {"below a valley floor: straightens", valley, across(102.0, 0.45), true, true},
      {"above: the wrong side of the surface", straight, across(102.0, 0.55), false, false},
      {"within DISTANCE of a CL point", straight, across(101.505, 0.5), false, false},
      {"along the segment within a degree",
       straight,
       {{101.6, 201.05, 0.5}, {102.4, 201.05 + 0.8 * std::tan(0.5 * M_PI / 180), 0.5}},
       false,
       false},
      {"along the segment at 3 degrees",
       straight,
       {{101.6, 201.0, 0.5}, {102.4, 201.0 + 0.8 * std::tan(3 * M_PI / 180), 0.5}},
       true,
       true},
  };
  for (const Case& c : cases) {
    for (int type : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << c.name << (type == 1 ? " PITCH" : " NUM"));
      slv_.pitTyp = static_cast<std::uint8_t>(type);
      const std::vector<NSkvnfCLPoint> out = insert(c.cl, {c.line});
      const bool want = type == 1 ? c.pitch : c.num;
      ASSERT_EQ(out.size(), want ? 5u : 4u);
      if (want) {
        EXPECT_EQ(out[2].clptS.type, 9);
      }
    }
  }
}

}  // namespace
