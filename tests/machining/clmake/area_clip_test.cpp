// Clipping of point lines at closed area polylines, against a plain
// reference: exact 2D segment crossings cut the line, the middle of each
// part is judged by its winding number, inside parts are dropped, kept
// neighbours joined and short parts dropped. And the part of an element
// path between two parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/support/cl_fixture.h"
#include "tests/machining/support/polygon_reference.h"
#include "tests/support/bm_held.h"

namespace {

using cltest::ClTest;
using P = std::array<double, 3>;
using Pts = std::vector<P>;
using Ranges = std::vector<std::pair<double, double>>;

using polyref::InOutAvailable;

// --- the reference -----------------------------------------------------

P At(const Pts& l, double t) {
  const std::size_t i = std::min(static_cast<std::size_t>(t), l.size() - 2);
  const double f = t - static_cast<double>(i);
  P r;
  for (int a = 0; a < 3; ++a) r[a] = l[i][a] + f * (l[i + 1][a] - l[i][a]);
  return r;
}
double Len(const Pts& l, double s, double e) {
  double sum = 0;
  const int steps = 2000;
  P prev = At(l, s);
  for (int k = 1; k <= steps; ++k) {
    const P q = At(l, s + (e - s) * k / steps);
    sum += std::hypot(q[0] - prev[0], q[1] - prev[1], q[2] - prev[2]);
    prev = q;
  }
  return sum;
}
// Parameters where the line crosses an edge of the closed polygon in XY.
std::vector<double> Crossings(const Pts& l, const Pts& poly) {
  std::vector<double> ts;
  for (std::size_t i = 0; i + 1 < l.size(); ++i)
    for (std::size_t j = 0; j + 1 < poly.size(); ++j) {
      const double rx = l[i + 1][0] - l[i][0], ry = l[i + 1][1] - l[i][1];
      const double sx = poly[j + 1][0] - poly[j][0], sy = poly[j + 1][1] - poly[j][1];
      const double den = rx * sy - ry * sx;
      if (std::fabs(den) < 1e-15) continue;
      const double qx = poly[j][0] - l[i][0], qy = poly[j][1] - l[i][1];
      const double u = (qx * sy - qy * sx) / den;
      const double v = (qx * ry - qy * rx) / den;
      if (u >= 0 && u <= 1 && v >= 0 && v <= 1) ts.push_back(static_cast<double>(i) + u);
    }
  std::sort(ts.begin(), ts.end());
  ts.erase(std::unique(ts.begin(), ts.end(), [](double a, double b) { return b - a < 1e-12; }),
           ts.end());
  return ts;
}
using polyref::Winding;
Ranges Reference(const Pts& l, const Pts& poly, const Ranges& start, bool closed, double minLen,
                 bool keepInside) {
  const std::vector<double> cs = Crossings(l, poly);
  Ranges out;
  for (const auto& [s, e] : start) {
    std::vector<double> cut{s};
    for (double t : cs)
      if (t > s && t < e) cut.push_back(t);
    cut.push_back(e);
    struct Part {
      double a, b;
      bool kept;
    };
    std::vector<Part> parts;
    for (std::size_t k = 0; k + 1 < cut.size(); ++k) {
      const bool inside = Winding(At(l, 0.5 * (cut[k] + cut[k + 1])), poly) != 0;
      const bool kept = keepInside ? inside : !inside;
      if (!parts.empty() && kept && parts.back().kept)
        parts.back().b = cut[k + 1];
      else
        parts.push_back({cut[k], cut[k + 1], kept});
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (!parts[k].kept) continue;
      const bool exempt = closed && (k == 0 || k + 1 == parts.size());
      if (!exempt && Len(l, parts[k].a, parts[k].b) < minLen) continue;
      out.push_back({parts[k].a, parts[k].b});
    }
  }
  return out;
}

// --- cases ---------------------------------------------------------------

Pts Line(double x0, double y, double step, int n) {
  Pts p;
  for (int i = 0; i < n; ++i) p.push_back({x0 + step * i, y, 0.0});
  return p;
}
Pts Box(double x0, double y0, double x1, double y1) {
  return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
}
// A U open at the top: two arms of width 1 from x = -3 to -1 and 1 to 3.
Pts U() {
  return {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {2, 3, 0}, {2, -2, 0},
          {-2, -2, 0}, {-2, 3, 0}, {-3, 3, 0}, {-3, -3, 0}};
}
// A comb of three teeth reaching up across y = 0, 0.2 apart.
Pts Comb() {
  return {{-1.0, -1, 0}, {1.0, -1, 0}, {1.0, 1, 0},  {0.9, 1, 0},  {0.9, -0.5, 0},
          {0.1, -0.5, 0}, {0.1, 1, 0}, {-0.1, 1, 0}, {-0.1, -0.5, 0}, {-0.9, -0.5, 0},
          {-0.9, 1, 0},  {-1.0, 1, 0}, {-1.0, -1, 0}};
}
// A closed square CL of side 4 around the origin, 4 points a side.
Pts SquareCL() {
  Pts p;
  const P c[5] = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}, {-2, -2, 0}};
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < 4; ++k) {
      const double f = k / 4.0;
      p.push_back({c[s][0] + f * (c[s + 1][0] - c[s][0]), c[s][1] + f * (c[s + 1][1] - c[s][1]), 0});
    }
  p.push_back(c[0]);
  return p;
}

struct ClipCase {
  const char* name;
  Pts line;
  Pts poly;
  Ranges start;  // empty: the whole line
  bool closed;
  double minLen;
  int loopFlg;
};

class AreaClip : public ClTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(AreaClip, KeptRangesMatchReference) {
  ASSERT_TRUE(InOutAvailable()) << "the scan module's in/out judgement is wrong on the unit square";
  const ClipCase& c = GetParam();
  Ranges start = c.start;
  if (start.empty()) start.push_back({0.0, static_cast<double>(c.line.size() - 1)});
  int num = static_cast<int>(start.size());
  auto* prm = static_cast<double*>(BmAllocArea(1, static_cast<int>(16 * start.size())));
  for (std::size_t k = 0; k < start.size(); ++k) {
    prm[2 * k] = start[k].first;
    prm[2 * k + 1] = start[k].second;
  }
  const double tolA[2] = {0.01, 0.01};
  const int st = NSkvnClpArePL(static_cast<int>(c.line.size()),
                               reinterpret_cast<const double(*)[3]>(c.line.data()),
                               static_cast<int>(c.poly.size()),
                               reinterpret_cast<const double(*)[3]>(c.poly.data()), c.closed ? 1 : 0,
                               tolA, c.minLen, 2, 1, c.loopFlg, 1, nullptr, &num, &prm);
  ASSERT_EQ(st, 0);
  const Ranges want = Reference(c.line, c.poly, start, c.closed, c.minLen, c.loopFlg == 0);
  ASSERT_EQ(num, static_cast<int>(want.size()));
  if (want.empty()) {
    EXPECT_EQ(prm, nullptr);
  }
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(prm[2 * k], want[k].first, 1e-9) << k;
    EXPECT_NEAR(prm[2 * k + 1], want[k].second, 1e-9) << k;
  }
  if (prm != nullptr) BmFreeArea(prm);
}

// Every memory request of the clipping failed in turn: a failure status
// with the given ranges as they were and nothing else held; the call that
// no failure reaches keeps the reference's number of ranges.
TEST_P(AreaClip, FailedRequestsKeepTheRanges) {
  ASSERT_TRUE(InOutAvailable()) << "the scan module's in/out judgement is wrong on the unit square";
  const ClipCase& c = GetParam();
  Ranges start = c.start;
  if (start.empty()) start.push_back({0.0, static_cast<double>(c.line.size() - 1)});
  const Ranges want = Reference(c.line, c.poly, start, c.closed, c.minLen, c.loopFlg == 0);
  const double tolA[2] = {0.01, 0.01};
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  int failed = 0;
  for (std::int64_t k = 1;; ++k) {
    int num = static_cast<int>(start.size());
    auto* prm = static_cast<double*>(BmAllocArea(1, static_cast<int>(16 * start.size())));
    for (std::size_t r = 0; r < start.size(); ++r) {
      prm[2 * r] = start[r].first;
      prm[2 * r + 1] = start[r].second;
    }
    double* const given = prm;
    ::testing::internal::CaptureStdout();
    BmFailNth(k);
    const int st = NSkvnClpArePL(static_cast<int>(c.line.size()),
                                 reinterpret_cast<const double(*)[3]>(c.line.data()),
                                 static_cast<int>(c.poly.size()),
                                 reinterpret_cast<const double(*)[3]>(c.poly.data()),
                                 c.closed ? 1 : 0, tolA, c.minLen, 2, 1, c.loopFlg, 1, nullptr,
                                 &num, &prm);
    const bool fired = BmFailFired();
    BmFailNth(0);
    ::testing::internal::GetCapturedStdout();
    if (fired) {
      ++failed;
      EXPECT_LT(st, 0) << "request " << k;
      EXPECT_EQ(prm, given) << "request " << k;
      EXPECT_EQ(num, static_cast<int>(start.size())) << "request " << k;
      for (std::size_t r = 0; r < start.size() && prm == given; ++r) {
        EXPECT_EQ(prm[2 * r], start[r].first) << "request " << k;
        EXPECT_EQ(prm[2 * r + 1], start[r].second) << "request " << k;
      }
    } else {
      EXPECT_EQ(st, 0);
      EXPECT_EQ(num, static_cast<int>(want.size()));
    }
    if (prm != nullptr) BmFreeArea(prm);
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
    if (!fired) break;
  }
  EXPECT_GT(failed, 0);
}

const ClipCase kClipCases[] = {
    {"CrossesConvexSquare", Line(-3.05, 0.1, 1.0, 7), Box(-1, -1, 1, 1), {}, false, 0.5, 1},
    {"WhollyInside", Line(-0.5, 0.2, 0.25, 5), Box(-1, -1, 1, 1), {}, false, 0.5, 1},
    {"OutsideWithoutCrossing", Line(2.0, 0.0, 0.5, 4), Box(-1, -1, 1, 1), {}, false, 0.5, 1},
    {"CrossesConcaveUFourTimes", Line(-4.05, 0.3, 0.5, 17), U(), {}, false, 0.5, 1},
    {"ConcaveUFromBelowTheGap", Line(-4.05, -2.5, 0.5, 17), U(), {}, false, 0.5, 1},
    {"ShortEndPartsDropped", Line(-1.52, 0.0, 0.25, 13), Comb(), {}, false, 0.5, 1},
    {"ShortPartsKeptBelowMinimum", Line(-1.52, 0.0, 0.25, 13), Comb(), {}, false, 0.1, 1},
    {"TwoStartRanges", Line(-3.05, 0.1, 1.0, 7), Box(-1, -1, 1, 1), {{0.0, 2.5}, {3.5, 6.0}}, false,
     0.5, 1},
    {"InsideKeptWhenInverted", Line(-3.05, 0.1, 1.0, 7), Box(-1, -1, 1, 1), {}, false, 0.5, 0},
    {"ClosedCLKeepsShortEnds", SquareCL(), Box(-1.9, -3, 1.95, -1), {}, true, 1.0, 1},
    {"OpenCLDropsShortEnds", SquareCL(), Box(-1.9, -3, 1.95, -1), {}, false, 1.0, 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, AreaClip, ::testing::ValuesIn(kClipCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ClTest, AreaClipRefusesMissingInput) {
  const double l[2][3] = {{0, 0, 0}, {1, 0, 0}};
  const double tolA[2] = {0.01, 0.01};
  int num = 1;
  double* prm = nullptr;
  EXPECT_EQ(NSkvnClpArePL(2, l, 2, l, 0, tolA, 0.1, 2, 2, 1, 1, nullptr, &num, &prm), -1);
  EXPECT_EQ(NSkvnClpArePL(1, l, 2, l, 0, tolA, 0.1, 2, 1, 1, 1, nullptr, &num, &prm), -1);
  // No ranges: nothing to clip.
  EXPECT_EQ(NSkvnClpArePL(2, l, 2, l, 0, tolA, 0.1, 2, 1, 1, 1, nullptr, &num, &prm), 0);
  EXPECT_EQ(num, 0);
}

// --- part of an element path ----------------------------------------------

class ClipPath : public ClTest {
 protected:
  void Make(const Pts& pts) {
    elt_.numPnt = static_cast<int>(pts.size());
    elt_.pntsSP = static_cast<NSplbfPlyLPnt*>(
        BmCAllocArea(1, static_cast<int>(sizeof(NSplbfPlyLPnt) * pts.size())));
    for (std::size_t i = 0; i < pts.size(); ++i) {
      elt_.pntsSP[i].figId = static_cast<int>(i) + 1;
      for (int a = 0; a < 3; ++a) elt_.pntsSP[i].cpntA[a] = elt_.pntsSP[i].tpntA[a] = pts[i][a];
    }
    elt_.typnum = 12;
  }
  void TearDown() override {
    if (elt_.pntsSP != nullptr) BmFreeArea(elt_.pntsSP);
    ClTest::TearDown();
  }
  Pts Positions(double s, double e) {
    double(*p)[3] = nullptr;
    int n = 0;
    EXPECT_EQ(NSkvnClpPlyLn(4, &elt_, s, e, nullptr, nullptr, 0.01, nullptr, &p, &n), 0);
    Pts r;
    for (int i = 0; i < n; ++i) r.push_back({p[i][0], p[i][1], p[i][2]});
    if (p != nullptr) BmFreeArea(p);
    return r;
  }
  NSplbfEltPPts elt_{};
};

void ExpectPts(const Pts& got, const Pts& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[i][a], want[i][a], 1e-12) << i;
}

TEST_F(ClipPath, PartsBetweenParameters) {
  Make(Line(0.0, 0.0, 1.0, 5));  // x = 0..4
  // The whole path: its points, the last once more.
  ExpectPts(Positions(0, 4), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {4, 0, 0}});
  // Inside segments: own start and end points around the copied ones.
  ExpectPts(Positions(0.5, 2.25), {{0.5, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2.25, 0, 0}});
  // Ends within tol of a point take that point.
  ExpectPts(Positions(0.995, 2.004), {{1, 0, 0}, {2, 0, 0}});
  // One segment, ends within tol of each other: the two points only.
  ExpectPts(Positions(1.5, 1.5005), {{1.5, 0, 0}, {1.5005, 0, 0}});
}

TEST_F(ClipPath, NewElementPathHasBoxAndEnds) {
  Make({{0, 0, 0}, {1, 2, 0}, {2, 0, 1}, {3, 1, 0}});
  NSplbfEltPPts* ne = nullptr;
  ASSERT_EQ(NSkvnClpPlyLn(1, &elt_, 0.5, 2.5, nullptr, nullptr, 0.01, &ne, nullptr, nullptr), 0);
  ASSERT_NE(ne, nullptr);
  ASSERT_EQ(ne->numPnt, 4);
  EXPECT_EQ(ne->typnum, 12);
  EXPECT_EQ(ne->nextSP, nullptr);
  const double want[4][3] = {{0.5, 1, 0}, {1, 2, 0}, {2, 0, 1}, {2.5, 0.5, 0.5}};
  for (int i = 0; i < 4; ++i)
    for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(ne->pntsSP[i].cpntA[a], want[i][a]);
  // Own points carry their position as touch point and 2D coordinates.
  EXPECT_DOUBLE_EQ(ne->pntsSP[0].tpntA[1], 1.0);
  EXPECT_DOUBLE_EQ(ne->pntsSP[3].xyA[0], 2.5);
  EXPECT_DOUBLE_EQ(ne->stPntA[0], 0.5);
  EXPECT_DOUBLE_EQ(ne->edPntA[0], 2.5);
  EXPECT_DOUBLE_EQ(ne->boxAA[0][0], 0.5);
  EXPECT_DOUBLE_EQ(ne->boxAA[0][1], 2.5);
  EXPECT_DOUBLE_EQ(ne->boxAA[1][0], 0.0);
  EXPECT_DOUBLE_EQ(ne->boxAA[1][1], 2.0);
  EXPECT_DOUBLE_EQ(ne->boxAA[2][1], 1.0);
  BmFreeArea(ne->pntsSP);
  BmFreeArea(ne);
}

TEST_F(ClipPath, RefusesBadInput) {
  Make(Line(0.0, 0.0, 1.0, 3));
  double(*p)[3] = nullptr;
  int n = 0;
  EXPECT_EQ(NSkvnClpPlyLn(2, &elt_, 0, 1, nullptr, nullptr, 0.01, nullptr, &p, &n), -4);
  EXPECT_EQ(NSkvnClpPlyLn(4, &elt_, 1.5, 0.5, nullptr, nullptr, 0.01, nullptr, &p, &n), -1);
  EXPECT_EQ(NSkvnClpPlyLn(4, &elt_, 0, 3.5, nullptr, nullptr, 0.01, nullptr, &p, &n), -1);
  EXPECT_EQ(NSkvnClpPlyLn(4, nullptr, 0, 1, nullptr, nullptr, 0.01, nullptr, &p, &n), -1);
  EXPECT_EQ(p, nullptr);
}

}  // namespace
