// A ball climbing a round wall out of the crease at its foot: a plate with
// a round boss, cut by a CLOSE area with HIGH pick feeds and by a RING
// round the boss. Every path point and move is measured by the independent
// checker against the exact faces (the ball within TOLERANCE of them in
// every direction, not only from above), its contacts inside the area, and
// every approach and retract is measured from the path file against the
// form its parameters ask, from the cut's end as it finally stands: its
// radius, the angle it turns through, every point on its circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/case_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/path_check.h"
#include "tests/support/path_file_reader.h"

namespace {

using anacase::kPi;
using anacase::Plan;

// A circle of radius r round the boss's axis.
Plan Circle(double r) {
  Plan p;
  for (int k = 0; k < 72; ++k) {
    const double a = k * kPi / 36;
    p.push_back({anacase::kRoundBossX + r * std::cos(a), anacase::kRoundBossY + r * std::sin(a)});
  }
  return p;
}

struct Row {
  const char* name;
  std::vector<Plan> loops;  // the outline first
  std::string type, way, pickfeed;
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"CLOSE HIGH", {anacase::Rect(3, 37, 3, 37)}, "CLOSE", "2WAY", "HIGH"},
      {"RING round the boss", {Circle(13), Circle(5)}, "RING", "1WAY", "LINE 5.0"},
  };
  return rows;
}

// Element-path kinds of the path file.
constexpr int kApproach = 2, kRetract = 3;
// The form every approach and retract of the rows asks (all of them are
// the area's own, TYPE AREABND): a quarter circle of radius 3 (FORM ARC 90
// 3.0) from or to the cut's end. An end moved off the arc (a point of the
// cut lifted or pushed after its approach was made) shows as a radius, an
// angle or a point off the circle.
constexpr double kArcRadius = 3.0;
constexpr double kFormTol = 1e-4, kFormDeg = 0.01;

using P3 = std::array<double, 3>;
P3 Sub(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
P3 Cross(const P3& a, const P3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Len(const P3& a) { return std::sqrt(Dot(a, a)); }

// An approach's or retract's form as the path file holds it: whether it
// meets its cut (an approach ends where the next element path starts, a
// retract starts where the one before ends), the circle through its ends
// and its middle point (its radius, the most by which any point lies off
// that circle or off its plane, and the angle the move turns through).
struct Form {
  bool joined = false;
  double radius = 0, spread = 0, turn = 0;
  std::string Text() const {
    char b[160];
    std::snprintf(b, sizeof b, "radius %.5f, off the circle by %.5f, turning %.3f degrees",
                  radius, spread, turn);
    return b;
  }
};

Form Measure(const std::vector<korvan_test::PathFileElt>& elts, std::size_t k) {
  Form m;
  const auto& pts = elts[k].pts;
  const bool approach = elts[k].flags[2] == kApproach;
  const P3 end = approach ? pts.back().pnt : pts.front().pnt;  // at the cut
  if (approach && k + 1 < elts.size()) {
    m.joined = Len(Sub(elts[k + 1].pts.front().pnt, end)) < 1e-9;
  } else if (!approach && k > 0) {
    m.joined = Len(Sub(elts[k - 1].pts.back().pnt, end)) < 1e-9;
  }
  if (pts.size() < 3) return m;
  const P3 a = pts.front().pnt, b = pts[pts.size() / 2].pnt, c = pts.back().pnt;
  // The circumcentre of a, b, c.
  const P3 ab = Sub(b, a), ac = Sub(c, a), n = Cross(ab, ac);
  const double nn = Dot(n, n);
  if (!(nn > 0)) return m;
  const P3 t1 = Cross(n, ab), t2 = Cross(ac, n);
  P3 o{};
  for (int i = 0; i < 3; ++i) o[i] = a[i] + (Dot(ac, ac) * t1[i] + Dot(ab, ab) * t2[i]) / (2 * nn);
  m.radius = Len(Sub(a, o));
  const P3 u = {n[0] / std::sqrt(nn), n[1] / std::sqrt(nn), n[2] / std::sqrt(nn)};
  for (const auto& q : pts) {
    const P3 d = Sub(q.pnt, o);
    m.spread = std::max({m.spread, std::fabs(Len(d) - m.radius), std::fabs(Dot(d, u))});
  }
  const double cosTurn = Dot(Sub(a, o), Sub(c, o)) / (m.radius * m.radius);
  m.turn = std::acos(std::clamp(cosTurn, -1.0, 1.0)) * 180 / kPi;
  return m;
}

class CreaseWall : public ::testing::TestWithParam<Row> {};

TEST_P(CreaseWall, BallStaysOutOfTheWallAndMotionsKeepTheirForm) {
  const Row& row = GetParam();
  const anacase::Part part = anacase::RoundBoss();
  anacase::Params prm;
  prm.areaType = row.type;
  prm.way = row.way;
  prm.pickfeed = row.pickfeed;
  const korvan_test::CaseRun r =
      korvan_test::RunCase(part, anacase::LoopsArea(part, row.loops), prm);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const std::string& bytes = r.path;
  pathcheck::Options o = korvan_test::CheckOptions(prm);
  o.area.outlines = {row.loops[0]};
  for (std::size_t k = 1; k < row.loops.size(); ++k) o.area.islands.push_back(row.loops[k]);
  o.pitch = 1.0;
  const pathcheck::Report rep = pathcheck::CheckPathFile(bytes, part, o);
  std::printf("[ crease wall ] %s: %s\n", row.name, rep.Summary().c_str());
  ASSERT_EQ(rep.error, "");
  EXPECT_GT(rep.contacts, 0);
  EXPECT_LE(rep.worstDepth, prm.tolerance) << rep.Summary();
  EXPECT_EQ(rep.outside, 0) << rep.Summary();
  const korvan_test::PathFile f = korvan_test::ReadPathFile(bytes);
  std::vector<korvan_test::PathFileElt> elts;
  for (std::size_t k = 0; k + 2 < f.ents.size(); ++k) {
    korvan_test::PathFileElt e;
    ASSERT_TRUE(korvan_test::DecodeElt(f.ents[k], &e));
    elts.push_back(e);
  }
  int motions = 0;
  for (std::size_t k = 0; k < elts.size(); ++k) {
    const int kind = elts[k].flags[2];
    if (kind != kApproach && kind != kRetract) continue;
    ++motions;
    SCOPED_TRACE("element path " + std::to_string(k + 1) + " kind " + std::to_string(kind));
    ASSERT_GE(elts[k].pts.size(), 3u);
    const Form m = Measure(elts, k);
    EXPECT_TRUE(m.joined) << "the move leaves its cut";
    EXPECT_NEAR(m.radius, kArcRadius, kFormTol) << m.Text();
    EXPECT_NEAR(m.spread, 0.0, kFormTol) << m.Text();
    EXPECT_NEAR(m.turn, 90.0, kFormDeg) << m.Text();
  }
  EXPECT_GT(motions, 0);
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return korvan_test::RowTestName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Rows, CreaseWall, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
