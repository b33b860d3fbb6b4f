// Curve length: exact for line segments and circular arcs in their own
// dimension, eight equal-step chords otherwise; chords; closed loops and
// curves that close on themselves within a tolerance.
#include <cmath>

#include "kernel/base/eval_internal.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using namespace evaltest;

class EvalCurveLengthTest : public EvalTest {};

// Sum of the eight chords of f over lo..hi, measured in x and y (dim 2)
// or in space.
template <typename F>
double EightChords(F f, double lo, double hi, int dim) {
  double sum = 0;
  for (int i = 0; i < 8; ++i) {
    const V3 a = f(lo + i * (hi - lo) / 8);
    const V3 b = f(lo + (i + 1) * (hi - lo) / 8);
    const double dz = dim == 2 ? 0 : b[2] - a[2];
    sum += std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + dz * dz);
  }
  return sum;
}

TEST_F(EvalCurveLengthTest, LinesAndCircularArcsAreExact) {
  double len = -1;
  EXPECT_EQ(yicv10(3, Line({1, 1, 1}, {3, 4, 0}, YBND, 0, 10), &len), 0);
  EXPECT_DOUBLE_EQ(len, 50);
  EXPECT_EQ(yicv10(3, Line({1, 1, 1}, {3, 4, 0}, YBND, 10, 0), &len), 0);
  EXPECT_DOUBLE_EQ(len, 50);
  EXPECT_EQ(yicv10(2, Line({1, 1, 1}, {3, 4, 12}, YBND, 0, 1), &len), 0);
  EXPECT_DOUBLE_EQ(len, 5);
  EXPECT_EQ(yicv10(3, Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2), &len), 0);
  EXPECT_DOUBLE_EQ(len, 4 * kPi);
  EXPECT_EQ(yicv10(3, Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, YBND, 3, 1), &len), 0);
  EXPECT_DOUBLE_EQ(len, 4);
  len = -1;
  EXPECT_EQ(yicv10(3, Line({0, 0, 0}, {1, 0, 0}), &len), 1);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(yicv10(3, Line({0, 0, 0}, {1, 0, 0}, YLBND, 1, 0), &len), 1);
}

TEST_F(EvalCurveLengthTest, OtherCurvesTakeEightChords) {
  // A circle in a plane tilted out of xy, measured in x and y.
  const double c = std::cos(0.6), s = std::sin(0.6);
  const V3 bx{1, 0, 0}, by{0, c, s};
  YCrv* tilted = Circle({1, 2, 3}, bx, by, 2);
  auto on_tilted = [&](double t) {
    return V3{1 + 2 * std::cos(t), 2 + 2 * std::sin(t) * c, 3 + 2 * std::sin(t) * s};
  };
  double len;
  EXPECT_EQ(yicv10(2, tilted, &len), 0);
  EXPECT_NEAR(len, EightChords(on_tilted, 0, k2Pi, 2), 1e-12);
  EXPECT_EQ(yicv10(3, tilted, &len), 0);
  EXPECT_DOUBLE_EQ(len, 4 * kPi);

  // A full ellipse: the octagon of equal steps, shorter than the perimeter
  // (Ramanujan's approximation).
  YCrv* elp = Ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, 1);
  auto on_elp = [](double t) { return V3{3 * std::cos(t), std::sin(t), 0}; };
  EXPECT_EQ(yicv10(3, elp, &len), 0);
  EXPECT_NEAR(len, EightChords(on_elp, 0, k2Pi, 3), 1e-12);
  const double h = 4.0 / 16.0;
  EXPECT_LT(len, kPi * 4 * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h))));

  // A straight free curve: the chords add up to its length.
  FreeShape f;
  f.brk = {0, 2};
  f.cp = {0, 0, 0, 1, 2, 2, 2, 4, 4, 3, 6, 6};
  EXPECT_EQ(yicv10(3, Free(f, YBND, 2, 0), &len), 0);
  EXPECT_NEAR(len, 9, 1e-13);
}

TEST_F(EvalCurveLengthTest, Chords) {
  YCrv* ln = Line({0, 0, 0}, {1, 1, 1});
  double len;
  EXPECT_EQ(yicvD0(3, ln, 0, 2, &len), 0);
  EXPECT_NEAR(len, 2 * std::sqrt(3.0), 1e-15);
  EXPECT_EQ(yicvD0(2, ln, 0, 2, &len), 0);
  EXPECT_NEAR(len, 2 * std::sqrt(2.0), 1e-15);
  EXPECT_EQ(yicvD0(4, ln, 0, 2, &len), -1);
  EXPECT_EQ(yicvD0(3, nullptr, 0, 2, &len), -1);
}

TEST_F(EvalCurveLengthTest, ClosedLoops) {
  FreeShape p;
  p.form = YPERIODIC;
  p.brk = {0, 1};
  p.cp = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  FreeShape o = p;
  o.form = YOPEN;
  FreeShape cl = p;
  cl.form = YCLOSE;
  struct Case {
    YCrv* crv;
    int status;
  };
  const Case cases[] = {
      {Line({0, 0, 0}, {1, 0, 0}), 1},
      {Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1), 0},
      {Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, YBND, 0, k2Pi), 1},
      {Ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1, YRALL), 0},
      {Free(p, YALL), 0},
      {Free(p, YBND, 0.2, 0.7), 1},
      {Free(o, YALL), 1},
      {Free(cl, YRALL), 0},
  };
  for (const Case& k : cases) EXPECT_EQ(yicv08(k.crv), k.status);
  EXPECT_EQ(yicv08(nullptr), -1);
  YCrv* bad = Free(o, YALL);
  bad->bcrv_p->crv_exp_p = nullptr;
  EXPECT_EQ(yicv08(bad), -1);
}

TEST_F(EvalCurveLengthTest, CurvesThatCloseOnThemselves) {
  const double gap = 1e-4;
  YCrv* arc = Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, YBND, 0, k2Pi - gap);
  // Chord about 1e-4 against a length of about 2 pi.
  const double loose[2] = {1e-3, 1e-3};
  const double tight_angle[2] = {1e-3, 1e-5};
  const double tight_dist[2] = {1e-5, 1e-3};
  EXPECT_EQ(yicv15(3, arc, loose), 0);
  EXPECT_EQ(yicv15(3, arc, tight_angle), 1);
  EXPECT_EQ(yicv15(3, arc, tight_dist), 1);
  EXPECT_EQ(yicv14(arc, loose), 0);
  EXPECT_EQ(yicv14(Circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1), tight_dist), 0);
  EXPECT_EQ(yicv14(Line({0, 0, 0}, {1, 0, 0}, YBND, 0, 0), loose), 1);
  EXPECT_EQ(yicv14(Line({0, 0, 0}, {1, 0, 0}, YLBND, 0, 0), loose), 1);
  // An open free curve whose ends meet.
  FreeShape o;
  o.brk = {0, 1};
  o.cp = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(yicv14(Free(o, YALL), loose), 0);
  EXPECT_EQ(yicv14(nullptr, loose), -1);
}

}  // namespace
