// Gouge removal of folded scan polylines: the result is checked against the
// upper envelope of the input computed by brute force over every input
// segment, at dense u; unfolded polylines come back as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "base/bm.h"
#include "store/gouge_internal.h"
#include "store/nsplb.h"
#include "tests/store/ply_fixture.h"

namespace {

struct UV {
  double u, v;
};

// Highest input pass at u: the largest height over u of the segments that
// are not vertical; false when no segment spans u.
bool Envelope(const std::vector<UV>& p, double u, double* v) {
  bool found = false;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    UV a = p[i], b = p[i + 1];
    if (a.u > b.u) std::swap(a, b);
    if (b.u - a.u < 1e-9 || u < a.u || u > b.u) continue;
    const double h = a.v + (u - a.u) * (b.v - a.v) / (b.u - a.u);
    *v = found ? std::max(*v, h) : h;
    found = true;
  }
  return found;
}

class GougeTest : public ply_test::PlyTest {
 protected:
  // Points of the plane y = 2 (code 1) or x = 2 (code 3), figure fig.
  static std::vector<NSplbfPlyLPnt> Line(const std::vector<UV>& uv, int code, int fig = 7) {
    std::vector<NSplbfPlyLPnt> v;
    for (const UV& p : uv) {
      ply_test::P3 c = code <= 2 ? ply_test::P3{p.u, 2.0, p.v} : ply_test::P3{2.0, p.u, p.v};
      v.push_back(ply_test::Pnt(c, fig));
    }
    return v;
  }

  // Runs the gouge removal on a copy of pts: the status; the result points.
  static int Run(std::vector<NSplbfPlyLPnt> pts, int code, std::vector<NSplbfPlyLPnt>* out,
                 int* opcl = nullptr) {
    int numLin = -1;
    NSplbfGujRtnLin* line = nullptr;
    const int rc = NSplbMgZItfMn(static_cast<int>(pts.size()), pts.data(), code, 0.0, nullptr,
                                 &numLin, &line);
    out->clear();
    if (line != nullptr) {
      EXPECT_EQ(numLin, 1);
      out->assign(line->pntA, line->pntA + line->numPlyPnt);
      if (opcl != nullptr) *opcl = line->opclflg;
      BmFreeArea(line->pntA);
      BmFreeArea(line);
    }
    return rc;
  }

  static std::vector<UV> Plane(const std::vector<NSplbfPlyLPnt>& pts, int code) {
    std::vector<UV> v;
    for (const auto& p : pts) v.push_back({p.cpntA[code <= 2 ? 0 : 1], p.cpntA[2]});
    return v;
  }
};

// Checks a result against the envelope of the input. At an interval start
// the envelope may go on along the line it came on when a higher line
// starts less than 0.001 above it there (and ends lower): heights are
// compared within that.
constexpr double kStartSlack = 1e-3;
void CheckEnvelope(const std::vector<UV>& in, const std::vector<UV>& out, const char* name) {
  ASSERT_GE(out.size(), 2u) << name;
  for (size_t i = 0; i + 1 < out.size(); ++i)
    EXPECT_LE(out[i].u, out[i + 1].u + 1e-6) << name << " u falls at " << i;
  double lo = 1e300, hi = -1e300;
  for (const UV& p : in) {
    lo = std::min(lo, p.u);
    hi = std::max(hi, p.u);
  }
  EXPECT_NEAR(out.front().u, lo, 1e-6) << name;
  EXPECT_NEAR(out.back().u, hi, 1e-6) << name;
  // Dense u: the result's height is the highest pass.
  for (int s = 1; s < 2000; ++s) {
    const double u = lo + (hi - lo) * s / 2000.0;
    bool nearVertex = false;
    for (const UV& p : in) nearVertex = nearVertex || std::fabs(p.u - u) < 1e-5;
    if (nearVertex) continue;
    double want = 0, got = 0;
    ASSERT_TRUE(Envelope(in, u, &want));
    ASSERT_TRUE(Envelope(out, u, &got)) << name << " u = " << u;
    EXPECT_NEAR(got, want, kStartSlack) << name << " u = " << u;
  }
  // No result point below a pass (points inside walls aside).
  for (size_t i = 0; i < out.size(); ++i) {
    const bool wall = (i > 0 && std::fabs(out[i - 1].u - out[i].u) < 1e-6) ||
                      (i + 1 < out.size() && std::fabs(out[i + 1].u - out[i].u) < 1e-6);
    if (wall) continue;
    double want = 0;
    if (Envelope(in, out[i].u, &want)) {
      EXPECT_GE(out[i].v, want - kStartSlack) << name << " point " << i;
    }
  }
  // Walls where the envelope jumps: the result covers both heights there.
  for (const UV& p : in) {
    double a = 0, b = 0;
    if (!Envelope(in, p.u - 1e-7, &a) || !Envelope(in, p.u + 1e-7, &b)) continue;
    if (std::fabs(a - b) < 1e-3) continue;
    double mn = 1e300, mx = -1e300;
    for (const UV& q : out) {
      if (std::fabs(q.u - p.u) > 1e-5) continue;
      mn = std::min(mn, q.v);
      mx = std::max(mx, q.v);
    }
    EXPECT_LE(mn, std::min(a, b) + kStartSlack) << name << " wall at u = " << p.u;
    EXPECT_GE(mx, std::max(a, b) - kStartSlack) << name << " wall at u = " << p.u;
  }
}

// Random polylines that fold: runs forward and back in u with random
// heights, vertical steps going down and up again; with grid > 0 the u
// positions lie on a grid, so that many points share their u.
std::vector<UV> RandomFolded(std::mt19937* g, int n, double vertShare, double grid, bool closed) {
  std::uniform_real_distribution<double> step(0.05, 1.0), h(0.0, 5.0), coin(0.0, 1.0);
  std::vector<UV> v;
  double u = 0.0;
  int dir = 1;
  v.push_back({u, h(*g)});
  while (static_cast<int>(v.size()) < n) {
    const double c = coin(*g);
    if (c < vertShare) {
      v.push_back({u, h(*g)});
    } else {
      if (coin(*g) < 0.2) dir = -dir;
      double du = step(*g);
      if (grid > 0) du = grid * std::max(1.0, std::round(du / grid));
      u += dir * du;
      v.push_back({u, h(*g)});
    }
  }
  if (closed) v.push_back(v.front());
  if (u == 0.0 && !closed) v.back().u = 0.5;  // not vertical only
  return v;
}

struct GenCase {
  const char* name;
  int count, minPts, maxPts;
  double vertShare, grid;
  bool closed;
};

TEST_F(GougeTest, RandomFoldedPolylinesGiveTheirUpperEnvelope) {
  const GenCase gens[] = {
      {"zigzags", 300, 6, 60, 0.0, 0.0, false},
      {"walls down and up", 300, 6, 60, 0.3, 0.0, false},
      {"on a grid", 300, 6, 60, 0.15, 0.25, false},
      {"loops", 200, 6, 60, 0.15, 0.0, true},
      {"long", 20, 300, 600, 0.1, 0.0, false},
  };
  std::mt19937 g(7);
  for (const GenCase& gc : gens) {
    for (int t = 0; t < gc.count; ++t) {
      const int code = t % 2 == 0 ? 1 : 3;
      const int n = gc.minPts + static_cast<int>(g() % static_cast<unsigned>(gc.maxPts - gc.minPts));
      const auto in = RandomFolded(&g, n, gc.vertShare, gc.grid, gc.closed);
      std::vector<NSplbfPlyLPnt> out;
      const int rc = Run(Line(in, code), code, &out);
      char name[64];
      std::snprintf(name, sizeof name, "%s %d", gc.name, t);
      EXPECT_EQ(rc, 0) << name;
      if (rc == 0) CheckEnvelope(in, Plane(out, code), name);
      if (HasFailure()) {
        for (auto& p : in) std::printf("in %.17g %.17g\n", p.u, p.v);
        for (auto& p : Plane(out, code)) std::printf("out %.6f %.6f\n", p.u, p.v);
        return;
      }
    }
  }
}

// Polylines whose points belong to several figures: the repairs at the
// changes of figure keep the upper envelope; points of two figures that lie
// far apart stay where they are.
TEST_F(GougeTest, SeveralFiguresGiveTheirUpperEnvelope) {
  struct FigUV {
    double u, v;
    int fig;
  };
  struct Case {
    const char* name;
    int code;
    std::vector<FigUV> in;
  };
  const Case cases[] = {
      {"fold back onto another figure", 1, {{3.2, 1.2, 1}, {0.2, 3.4, 2}, {1.1, 5.1, 2}}},
      {"the same along y", 3, {{3.2, 1.2, 1}, {0.2, 3.4, 2}, {1.1, 5.1, 2}}},
      {"upper pass of another figure from a crossing", 1,
       {{0, 1, 1}, {3, 1, 1}, {1, 2, 2}, {4, 2, 2}}},
      {"lower pass of another figure runs on", 1, {{0, 2, 1}, {3, 2, 1}, {1, 1, 2}, {4, 0.5, 2}}},
      {"wall of another figure at the end", 1,
       {{0, 1, 1}, {2, 1, 1}, {1, 2, 2}, {3, 2, 2}, {3, 0, 3}}},
      {"three figures folding twice", 1,
       {{0, 1, 1}, {2, 1, 1}, {1, 3, 2}, {4, 3, 2}, {3, 4, 3}, {6, 0.5, 3}}},
      {"figures meeting at a shared point", 1,
       {{0, 1, 1}, {2, 1, 1}, {2, 1, 2}, {1, 2, 2}, {3, 2, 2}}},
      {"figure change without a fold", 1, {{0, 1, 1}, {1, 1, 1}, {2, 3, 2}, {3, 2, 2}}},
  };
  for (const Case& c : cases) {
    std::vector<UV> uv;
    std::vector<NSplbfPlyLPnt> pts;
    for (const FigUV& p : c.in) {
      uv.push_back({p.u, p.v});
      auto one = Line({{p.u, p.v}}, c.code, p.fig);
      pts.push_back(one[0]);
    }
    std::vector<NSplbfPlyLPnt> out;
    ASSERT_EQ(Run(pts, c.code, &out), 0) << c.name;
    CheckEnvelope(uv, Plane(out, c.code), c.name);
  }
}

}  // namespace
