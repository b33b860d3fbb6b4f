// Gouge removal: polylines that do not fold, bad input, the points the
// removal makes, and the steps of the search and the editing on small
// hand-made intervals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "store/gouge_internal.h"
#include "store/nsplb.h"
#include "tests/store/ply_fixture.h"

namespace {

struct UV {
  double u, v;
};

class GougeCases : public ply_test::PlyTest {
 protected:
  void TearDown() override {
    void* c = nullptr;
    NSglbPhWrkGet(-1, &c);
    ply_test::PlyTest::TearDown();
  }
  // Points of the plane y = 2 (code 1) or x = 2 (code 3).
  static std::vector<NSplbfPlyLPnt> Line(const std::vector<UV>& uv, int code) {
    std::vector<NSplbfPlyLPnt> v;
    int i = 0;
    for (const UV& p : uv) {
      ply_test::P3 c = code <= 2 ? ply_test::P3{p.u, 2.0, p.v} : ply_test::P3{2.0, p.u, p.v};
      NSplbfPlyLPnt q = ply_test::Pnt(c, 7);
      q.ccvflg = 5;
      q.xyA[0] = 10.0 * i;
      q.xyA[1] = -10.0 * i;
      q.shapetyp = static_cast<std::uint8_t>(i++);
      v.push_back(q);
    }
    return v;
  }
  static int Run(std::vector<NSplbfPlyLPnt>* pts, int code, std::vector<NSplbfPlyLPnt>* out) {
    int numLin = -1;
    NSplbfGujRtnLin* line = nullptr;
    const int rc = NSplbMgZItfMn(static_cast<int>(pts->size()), pts->data(), code, 0.0, nullptr,
                                 &numLin, &line);
    out->clear();
    if (line != nullptr) {
      EXPECT_EQ(numLin, 1);
      EXPECT_EQ(line->opclflg, 0);
      out->assign(line->pntA, line->pntA + line->numPlyPnt);
      BmFreeArea(line->pntA);
      BmFreeArea(line);
    }
    return rc;
  }
  // The result point at (u, v) of the plane y = 2; null when none.
  static const NSplbfPlyLPnt* At(const std::vector<NSplbfPlyLPnt>& out, double u, double v) {
    for (const auto& p : out)
      if (std::fabs(p.cpntA[0] - u) < 1e-9 && std::fabs(p.cpntA[2] - v) < 1e-9) return &p;
    return nullptr;
  }
};

TEST_F(GougeCases, UnfoldedPolylinesComeBackInAscendingU) {
  struct Case {
    const char* name;
    int code;
    std::vector<UV> in;
    bool reversed;
  };
  const Case cases[] = {
      {"ascending with a vertical run", 1, {{0, 1}, {1, 1}, {1, 3}, {1, 4}, {2, 2}}, false},
      {"descending", 1, {{3, 1}, {2, 2}, {1, 0}, {0, 5}}, true},
      {"descending along y", 3, {{3, 1}, {2, 2}, {1, 0}}, true},
      {"first and last u equal", 1, {{0, 1}, {0, 2}, {0, 4}}, true},
      {"a single point", 1, {{0, 1}}, true},
  };
  for (const Case& c : cases) {
    auto in = Line(c.in, c.code);
    std::vector<NSplbfPlyLPnt> out;
    ASSERT_EQ(Run(&in, c.code, &out), 0) << c.name;
    ASSERT_EQ(out.size(), in.size()) << c.name;
    for (size_t i = 0; i < in.size(); ++i) {
      NSplbfPlyLPnt want = in[c.reversed ? in.size() - 1 - i : i];
      EXPECT_EQ(want.ccvflg, in.size() > 1 ? 0 : 5) << c.name;  // cleared in the input too
      EXPECT_EQ(std::memcmp(&out[i], &want, sizeof want), 0) << c.name << " point " << i;
    }
  }
}

TEST_F(GougeCases, BadInputIsRefused) {
  auto in = Line({{0, 1}, {1, 1}, {0.5, 0}}, 1);
  int numLin = -1;
  NSplbfGujRtnLin* line = reinterpret_cast<NSplbfGujRtnLin*>(&numLin);
  EXPECT_EQ(NSplbMgZItfMn(3, nullptr, 1, 0.0, nullptr, &numLin, &line), -1);
  EXPECT_EQ(line, nullptr);
  EXPECT_EQ(NSplbMgZItfMn(3, in.data(), 0, 0.0, nullptr, &numLin, &line), -2);
  EXPECT_EQ(NSplbMgZItfMn(3, in.data(), 5, 0.0, nullptr, &numLin, &line), -2);
  EXPECT_EQ(NSplbMgZItfMn(0, in.data(), 1, 0.0, nullptr, &numLin, &line), -3);
  // A point off the scan plane.
  in[1].cpntA[1] += 2e-6;
  EXPECT_EQ(NSplbMgZItfMn(3, in.data(), 1, 0.0, nullptr, &numLin, &line), -3);
  // Only vertical segments, turning round: one boundary, no intervals.
  auto vert = Line({{1, 0}, {1, 3}, {1, 1}}, 1);
  EXPECT_EQ(NSplbMgZItfMn(3, vert.data(), 1, 0.0, nullptr, &numLin, &line), -4);
  EXPECT_EQ(line, nullptr);
}

TEST_F(GougeCases, ThinningFindsFoldsAndDropsCoincidentPoints) {
  struct Case {
    const char* name;
    std::vector<UV> in;
    int fold;
    std::vector<int> kept;
  };
  const Case cases[] = {
      {"vertical run down and up", {{0, 5}, {1, 5}, {1, 2}, {1, 4}, {2, 4}}, 1, {0, 1, 2, 3, 4}},
      {"vertical run down and down", {{0, 5}, {1, 5}, {1, 2}, {1, 1}, {2, 4}}, 0, {0, 1, 2, 3, 4}},
      {"turn in u across a vertical step", {{0, 0}, {2, 0}, {2, 1}, {1, 1}}, 1, {0, 1, 2, 3}},
      {"coincident points dropped", {{0, 0}, {1, 0}, {1 + 5e-7, 5e-7}, {2, 0}}, 0, {0, 1, 3}},
  };
  void* c = nullptr;
  for (const Case& t : cases) {
    ASSERT_EQ(NSglbPhWrkGet(0, &c), 0);
    auto in = Line(t.in, 1);
    int n = -1, fold = -1;
    NSplbfGujUV* list = nullptr;
    ASSERT_EQ(NSplbMgZMbk00(1, static_cast<int>(in.size()), in.data(), 1e-6, 1e-6, &n, &list, &fold), 0);
    EXPECT_EQ(fold, t.fold) << t.name;
    std::vector<int> kept;
    for (int i = 0; i < n; ++i) kept.push_back(list[i].id);
    EXPECT_EQ(kept, t.kept) << t.name;
  }
}

// A fold whose upper pass starts above the lower one: the envelope climbs
// at u = 1 from a crossing point on the lower pass.
TEST_F(GougeCases, CrossingPointsTakeInterpolatedAttributes) {
  auto in = Line({{0, 1}, {3, 1}, {1, 2}, {4, 2}}, 1);
  std::vector<NSplbfPlyLPnt> out;
  ASSERT_EQ(Run(&in, 1, &out), 0);
  ASSERT_NE(At(out, 0, 1), nullptr);
  const NSplbfPlyLPnt* x = At(out, 1, 1);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->d1flg, 0);
  EXPECT_EQ(x->d2flg, 1);
  // A third of the way from input point 0 to 1.
  EXPECT_NEAR(x->xyA[0], 10.0 / 3, 1e-12);
  EXPECT_NEAR(x->xyA[1], -10.0 / 3, 1e-12);
  EXPECT_NEAR(x->tpntA[0], 1.0, 1e-12);
  EXPECT_NEAR(x->tpntA[2], 0.0, 1e-12);
  EXPECT_EQ(x->cpntA[1], 2.0);
  EXPECT_NE(At(out, 1, 2), nullptr);
  EXPECT_NE(At(out, 4, 2), nullptr);
  EXPECT_EQ(At(out, 3, 1), nullptr);  // under the upper pass
}

// A fold whose lower pass runs on beyond the upper one: the envelope falls
// at u = 3 to the foot of a connecting line.
TEST_F(GougeCases, FootOfAConnectingLine) {
  auto in = Line({{0, 2}, {3, 2}, {1, 1}, {4, 0.5}}, 1);
  std::vector<NSplbfPlyLPnt> out;
  ASSERT_EQ(Run(&in, 1, &out), 0);
  const double footV = 1.0 + (2.0 / 3.0) * -0.5;
  ASSERT_EQ(out.size(), 4u);
  EXPECT_NE(At(out, 0, 2), nullptr);
  EXPECT_NE(At(out, 3, 2), nullptr);
  const NSplbfPlyLPnt* f = At(out, 3, footV);
  ASSERT_NE(f, nullptr);
  // The crossing point made at the same place on the lower pass collapses
  // into it (both lose the gouge-made mark there).
  EXPECT_EQ(f->d1flg, 2);
  EXPECT_EQ(f->d2flg, 0);
  EXPECT_EQ(f->xyA[0], -99999.0);
  EXPECT_EQ(f->xyA[1], -99999.0);
  // The touch point of input point 1, lowered with the tool centre.
  EXPECT_NEAR(f->tpntA[2], 1.0 + (footV - 2.0), 1e-12);
  EXPECT_EQ(f->shapetyp, 1);
  EXPECT_NE(At(out, 4, 0.5), nullptr);
}

// Walls at the ends of a folded polyline stay where the envelope reaches
// them: a wall falling from the last point of the envelope, a wall rising
// to the first one.
TEST_F(GougeCases, WallsAtTheEndsStay) {
  struct Case {
    const char* name;
    std::vector<UV> in, want;
  };
  const Case cases[] = {
      {"falling at the end",
       {{0, 1}, {2, 1}, {1, 2}, {3, 2}, {3, 0}},
       {{0, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 0}}},
      {"rising at the start",
       {{0, 0}, {0, 2}, {2, 2}, {1, 1}, {3, 1}},
       {{0, 0}, {0, 2}, {2, 2}, {2, 1}, {3, 1}}},
  };
  for (const Case& c : cases) {
    auto in = Line(c.in, 1);
    std::vector<NSplbfPlyLPnt> out;
    ASSERT_EQ(Run(&in, 1, &out), 0) << c.name;
    ASSERT_EQ(out.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_NEAR(out[i].cpntA[0], c.want[i].u, 1e-12) << c.name << " point " << i;
      EXPECT_NEAR(out[i].cpntA[2], c.want[i].v, 1e-12) << c.name << " point " << i;
    }
  }
}

// ---- Steps on hand-made intervals ----

NSplbfGujPnt GP(int atr, int no, double u, double v) { return {atr, no, {atr == 0 ? no : -1, -1, u, v}}; }

class GougeSteps : public GougeCases {
 protected:
  void SetUp() override {
    GougeCases::SetUp();
    void* c = nullptr;
    ASSERT_EQ(NSglbPhWrkGet(0, &c), 0);
    NSplbxGujScn = {0, 2.0};
  }
  // Adds a line to interval k of *h (created with n intervals).
  static void Add(NSplbfGujLinHed** h, int n, int k, int vt, int dir, NSplbfGujPnt st,
                  NSplbfGujPnt ed, double s = 0.0, double e = 1.0) {
    const int id = *h == nullptr ? 0 : (*h)->kknA[k].numLin;
    const std::int32_t no[2] = {st.pntNo, ed.pntNo};
    ASSERT_EQ(NSplbMgZMGR02(h, n, k, 0, s, e, 1, id, vt, dir, 0, no, st, ed), 0);
  }
};

TEST_F(GougeSteps, CloseBoundariesMergeKeepingTheOneOffAWall) {
  // Thinned points: 0 (0,0), 1 (1,0), 2 (1,2) vertical from 1, 3 (1+5e-7, 3), 4 (2, 3).
  NSplbfGujUV srt[5] = {{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 1, 2}, {3, 3, 1 + 5e-7, 3}, {4, 4, 2, 3}};
  std::int32_t vt[5] = {0, 1, 0, 0, 0};
  NSplbfGujVtL vtl = {1, 1, 5, vt};
  int nb = 0;
  NSplbfGujBnd* b = nullptr;
  ASSERT_EQ(NSplbMgZMGR01(5, srt, &vtl, 1e-6, &nb, &b), 0);
  // Point 1 (its own segment vertical) is skipped; point 2 lies on the
  // vertical, point 3 does not: the first of the close pair goes.
  ASSERT_EQ(nb, 3);
  EXPECT_EQ(b[0].pntNo, 0);
  EXPECT_EQ(b[1].pntNo, 3);
  EXPECT_EQ(b[2].pntNo, 4);
}

TEST_F(GougeSteps, TwoLinesFromTheStartHeight) {
  struct Case {
    const char* name;
    int vt0;
    double end0, end1;
    int vmax, use1;
  };
  const Case cases[] = {
      {"the higher end wins", 0, 1.0, 2.0, 1, 1},
      {"equal ends: the first, the later one dropped", 0, 1.0, 1.0 + 5e-7, 0, 0},
      {"equal ends after a wall: the later line stays", 1, 1.0, 1.0, 0, 1},
  };
  for (const Case& c : cases) {
    NSplbfGujLinHed* h = nullptr;
    Add(&h, 1, 0, c.vt0, 1, GP(0, 0, 0, 3), GP(0, 1, c.vt0 ? 0 : 1, c.end0));
    Add(&h, 1, 0, 0, 1, GP(0, 0, 0, 3), GP(0, 2, 1, c.end1));
    int vmax = -1;
    const NSplbfGujPnt st = GP(0, 0, 0, 3);
    ASSERT_EQ(NSplbMgZGuj03(&h->kknA[0], &st, 1e-6, &vmax), 0) << c.name;
    EXPECT_EQ(vmax, c.vmax) << c.name;
    EXPECT_EQ(h->kknA[0].linA[1].useFlg, c.use1) << c.name;
  }
}

TEST_F(GougeSteps, NoLineAtTheGougeStartIsAFailure) {
  NSplbfGujLinHed* h = nullptr;
  NSplbfGujLinHed* res = nullptr;
  Add(&h, 2, 1, 0, 1, GP(0, 0, 1, 3), GP(0, 1, 2, 3), 1, 2);
  Add(&res, 2, 0, 0, 1, GP(0, 2, 0, 1), GP(0, 0, 1, 1), 0, 1);
  h->kknA[1].linA[0].useFlg = 0;
  NSplbfGujPnt tail = res->kknA[0].linA[0].linEd, st{};
  EXPECT_EQ(NSplbMgZGuj02(&h->kknA[1], &tail, 1e-6, &st, res), -2);
  EXPECT_EQ(NSplbMgZGuj01(&h->kknA[1], 1e-6, 1e-6, res), -2);
}

TEST_F(GougeSteps, AWallWithNothingLeftToMeetIsWalkedOnce) {
  NSplbfGujLinHed* h = nullptr;
  NSplbfGujLinHed* res = nullptr;
  Add(&h, 1, 0, 1, 1, GP(0, 0, 0, 5), GP(0, 1, 0, 1));
  // A stub of a wall far below, too short to count.
  Add(&h, 1, 0, 1, 1, GP(0, 2, 0, 0.5), GP(0, 3, 0, 0.5 - 1e-7));
  NSplbfGujPnt none{};
  ASSERT_EQ(NSplbMgZMGR02(&res, 1, -2, 0, 0, 0, 1, 0, 0, 0, 0, nullptr, none, none), 0);
  ASSERT_EQ(NSplbMgZMGR02(&res, 1, -2, 0, 0, 0, 1, 0, 0, 0, 0, nullptr, none, none), 0);
  int vmax = 0, leave = -1;
  EXPECT_EQ(NSplbMgZGuj08(&h->kknA[0], &vmax, res, 1e-6, &leave), 1);
  EXPECT_EQ(leave, -1);
  EXPECT_EQ(res->kknA[0].numLin, 1);
}

// The editing of a crossing between two input points that coincide (here
// reached through the fallback pair) gives finite attributes.
TEST_F(GougeSteps, CrossingBetweenCoincidentInputPoints) {
  auto in = Line({{0, 1}, {1, 1}, {1, 1}, {2, 1}}, 1);
  NSplbfGujLinHed* h = nullptr;
  NSplbfGujLinHed* res = nullptr;
  Add(&h, 1, 0, 0, 1, GP(0, 0, 0, 1), GP(0, 2, 2, 1), 0, 2);
  Add(&res, 1, 0, 0, 1, GP(0, 0, 0, 1), GP(1, 2, 1.5, 1), 0, 2);
  std::int32_t vt[4] = {0, 0, 0, 0};
  NSplbfGujVtL vtl = {0, 1, 4, vt};
  int numLin = 0;
  NSplbfGujRtnLin* line = nullptr;
  ASSERT_EQ(NSplbMgZEdt00(4, in.data(), h, res, &vtl, 1e-6, 1e-6, &numLin, &line), 0);
  bool seen = false;
  for (int i = 0; i < line->numPlyPnt; ++i) {
    const NSplbfPlyLPnt& p = line->pntA[i];
    EXPECT_TRUE(std::isfinite(p.tpntA[2]) && std::isfinite(p.xyA[0])) << i;
    if (p.d2flg == 1) {
      seen = true;
      EXPECT_EQ(p.xyA[0], in[1].xyA[0]);
    }
  }
  EXPECT_TRUE(seen);
  BmFreeArea(line->pntA);
  BmFreeArea(line);
}

// The clean-up at a change of figure next to a gouge-made point: the lower
// point takes the higher one's tool centre only within the reach of the
// figure repairs (0.3); farther apart both stay.
TEST_F(GougeSteps, FigureChangeMovesOnlyNearPoints) {
  const struct {
    const char* name;
    double du, dv;  // of the second point from the first (1, 1)
    bool moved;
  } cases[] = {
      {"close, second higher", 0.1, 0.2, true},
      {"close, first higher", 0.2, -0.1, true},
      {"far, second higher", 0.1, 2.0, false},
      {"far, first higher", 2.1, -1.0, false},
  };
  for (const auto& c : cases) {
    auto pts = Line({{1, 1}, {1 + c.du, 1 + c.dv}}, 1);
    pts[0].ccvflg = 1;
    pts[1].ccvflg = 0;
    pts[1].figId = 8;
    const auto in = pts;
    int n = 2;
    ASSERT_EQ(NSplbMgZEdt06(&n, pts.data()), 0) << c.name;
    ASSERT_EQ(n, 2) << c.name;
    const int lo = in[0].cpntA[2] < in[1].cpntA[2] ? 0 : 1;
    for (int i = 0; i < 2; ++i) {
      const double* want = c.moved && i == lo ? in[1 - lo].cpntA : in[i].cpntA;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(pts[i].cpntA[k], want[k]) << c.name << " point " << i;
      EXPECT_EQ(pts[i].ccvflg, 1) << c.name << " point " << i;
    }
  }
}

// A failure late in the editing leaves nothing allocated behind (the
// fixture checks the memory manager).
TEST_F(GougeSteps, LateFailureReleasesTheLine) {
  auto in = Line({{0, 1}, {1, 1}, {2, 1}}, 1);
  NSplbfGujLinHed* h = nullptr;
  NSplbfGujLinHed* res = nullptr;
  Add(&h, 1, 0, 0, 1, GP(0, 0, 0, 1), GP(0, 2, 2, 1), 0, 2);
  Add(&res, 1, 0, 0, 1, GP(0, 0, 0, 1), GP(7, 2, 2, 1), 0, 2);
  std::int32_t vt[3] = {0, 0, 0};
  NSplbfGujVtL vtl = {0, 1, 3, vt};
  int numLin = 0;
  NSplbfGujRtnLin* line = nullptr;
  EXPECT_EQ(NSplbMgZEdt00(3, in.data(), h, res, &vtl, 1e-6, 1e-6, &numLin, &line), -5);
  EXPECT_EQ(line, nullptr);
}

}  // namespace
