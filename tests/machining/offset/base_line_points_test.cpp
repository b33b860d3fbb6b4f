// Side corners and base-line points: the corners and directions of a RECT
// outline and the lines they cut from it (from vertex to vertex where the
// outline's corners are rounded), ties in the search of the start point,
// degenerate sides, whole loops, the two thinnings, a side whose end is not
// on the chain, and the counting points of PITCH_TYPE NUM.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "entity/nsatr.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "projection/nsprj.h"
#include "tests/machining/offset/floor_shapes_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using floorcase::kLift;
using floorcase::P2;

// The tools a base line is laid for: the fixture's ball on a 3-axis path,
// or a flat or bull-nose end of the same radius on a 3-axis path or under
// 5-axis postures, whose base-line points are centres of that ball as well
// (the levels after the line are traced at the pitch from them over the
// ball's scan model).
struct End {
  const char* name;
  std::uint8_t tltyp;  // NSPRJ_BALL, NSPRJ_FLAT or NSPRJ_RADIUS
  double corner;       // a bull nose's corner radius
  int axis;            // 3 or 5
};
const End kEnds[] = {{"ball, 3-axis", NSPRJ_BALL, 0.0, 3},
                     {"flat end, 3-axis", NSPRJ_FLAT, 0.0, 3},
                     {"bull nose, 3-axis", NSPRJ_RADIUS, 1.0, 3},
                     {"flat end, 5-axis", NSPRJ_FLAT, 0.0, 5},
                     {"bull nose, 5-axis", NSPRJ_RADIUS, 1.0, 5}};

class BaseLinePoints : public floorcase::FloorShapes {
 protected:
  void SetUp() override { SetUpFloor(2); }
  void TearDown() override {
    cal_->toolSetSP = nullptr;
    FreeShapes();
    MeshTarget::TearDown();
  }
  // Lays the base line for end e.
  void Use(const End& e) {
    ct_.tltyp = e.tltyp;
    tool_.r = e.corner;
    tool_.rr = e.corner * e.corner;
    atr_ = NSatrTool{};
    atr_.tltyp = e.tltyp;
    atr_.diamet = 2.0 * tool_.r1;
    atr_.toprad = e.corner;
    set_.toolSP = &atr_;
    cal_->toolSetSP = &set_;
    NSkvnxPrmSet.slvPrmSP->pthAxis = static_cast<std::uint8_t>(e.axis);
  }
  // An input shape k as the line from a to b.
  void Input(int k, P2 a, P2 b) {
    in_[k].Add(a[0], a[1], 0.0);
    in_[k].Add(b[0], b[1], 0.0);
  }
  // The work shapes' chains as the area left them.
  void TakeBack() {
    for (int k = 0; k < 4; ++k) wk_[k].shp = shpWk_[k];
  }
  // The valid chain of work shape k from its first point, as xy.
  std::vector<P2> Chain(int k) const {
    std::vector<P2> v;
    const NSkvnfArePnt* p = shpWk_[k].pntFstSP;
    for (int i = 0; p != nullptr && i < 100; p = p->nxvSP, ++i) v.push_back({p->pnt[0], p->pnt[1]});
    return v;
  }
  static std::vector<P2> Xy(int n, const NSplbfPlyLPnt* pts) {
    std::vector<P2> v;
    for (int i = 0; i < n; ++i) v.push_back({pts[i].cpntA[0], pts[i].cpntA[1]});
    return v;
  }
  void LoopCorners(int start, P2 shift = {0, 0});
  NSatrTool atr_{};
  NSprmfTool set_{};
};

// A 10 x 6 rectangle: input shape 0 runs along the bottom from corner 0 to
// corner 1, input shape 1 along the top from corner 3 to corner 2. The
// outline's chain begins mid-bottom; it is turned to begin at corner 0, and
// the sides go 0 -> 1 forward, 3 -> 2 backward, 0 -> 3 backward (through
// the chain's ends) and 1 -> 2 forward.
TEST_F(BaseLinePoints, RectCornersAndSides) {
  Input(0, {0, 0}, {10, 0});
  Input(1, {0, 6}, {10, 6});
  Input(2, {0, 0}, {0, 6});
  Input(3, {10, 0}, {10, 6});
  Cut(1, {{5, 0}, {10, 0}, {10, 3}, {10, 6}, {5, 6}, {0, 6}, {0, 3}, {0, 0}, {2.5, 0}});
  NSkvnfArea* a = Area(1, 4);
  int ardir[4];
  NSkvnfArePnt* arpnt[4];
  ASSERT_EQ(NSkvnCreBas01(a, ardir, arpnt), 0);
  TakeBack();
  EXPECT_EQ((std::array<int, 4>{ardir[0], ardir[1], ardir[2], ardir[3]}),
            (std::array<int, 4>{0, 1, 1, 0}));
  const P2 corners[4] = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
  for (int k = 0; k < 4; ++k) {
    ASSERT_NE(arpnt[k], nullptr);
    EXPECT_EQ((P2{arpnt[k]->pnt[0], arpnt[k]->pnt[1]}), corners[k]) << "corner " << k;
  }
  EXPECT_EQ(Chain(1), (std::vector<P2>{{0, 0}, {2.5, 0}, {5, 0}, {10, 0}, {10, 3}, {10, 6},
                                       {5, 6}, {0, 6}, {0, 3}}));
  EXPECT_EQ(shpWk_[1].pntFstSP->prvSP, nullptr);
  EXPECT_EQ(shpWk_[1].pntLstSP->nxvSP, nullptr);
  EXPECT_EQ(shpWk_[1].pntLstSP->pnt[1], 3.0);
  // The four lines (PITCH_TYPE NUM keeps every point here).
  struct Side {
    int dir;
    int from, to;
    std::vector<P2> pts;
  };
  const Side sides[4] = {{ardir[0], 0, 1, {{0, 0}, {2.5, 0}, {5, 0}, {10, 0}}},
                         {ardir[1], 3, 2, {{0, 6}, {5, 6}, {10, 6}}},
                         {ardir[2], 0, 3, {{0, 0}, {0, 3}, {0, 6}}},
                         {ardir[3], 1, 2, {{10, 0}, {10, 3}, {10, 6}}}};
  for (int s = 0; s < 4; ++s) {
    int n = 0;
    NSplbfPlyLPnt* pts = nullptr;
    double box[6];
    ASSERT_EQ(NSkvnCreBas02(&shpWk_[1], sides[s].dir, arpnt[sides[s].from], arpnt[sides[s].to],
                            &n, &pts, box),
              0)
        << "side " << s;
    EXPECT_EQ(Xy(n, pts), sides[s].pts) << "side " << s;
    // The box holds the start and the points before the end.
    double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
    for (std::size_t i = 0; i + 1 < sides[s].pts.size(); ++i) {
      for (int c = 0; c < 2; ++c) {
        lo[c] = std::min(lo[c], sides[s].pts[i][c]);
        hi[c] = std::max(hi[c], sides[s].pts[i][c]);
      }
    }
    EXPECT_EQ((std::array<double, 6>{box[0], box[1], box[2], box[3], box[4], box[5]}),
              (std::array<double, 6>{lo[0], hi[0], lo[1], hi[1], kLift, kLift}))
        << "side " << s;
    for (int i = 0; i < n; ++i) {
      const NSplbfPlyLPnt& q = pts[i];
      EXPECT_EQ(q.cpntA[2], kLift);
      EXPECT_EQ(q.tpntA[0], q.cpntA[0]);
      EXPECT_EQ(q.xyA[1], q.cpntA[1]);
      EXPECT_EQ(q.figId, 0);
      EXPECT_EQ(q.shapetyp, 1);
      EXPECT_EQ(q.figtyp, 1);
      EXPECT_EQ(q.movtyp, 3);
      EXPECT_EQ(q.extflgA[4], 1);
      EXPECT_EQ(q.tgtflg, 99);
      EXPECT_EQ(q.pnttyp, 99);
    }
    BmFreeArea(pts);
  }
  // PITCH_TYPE PITCH thins the straight bottom side to its ends.
  NSkvnxPrmSet.slvPrmSP->pitTyp = 1;
  int n = 0;
  NSplbfPlyLPnt* pts = nullptr;
  double box[6];
  ASSERT_EQ(NSkvnCreBas02(&shpWk_[1], 0, arpnt[0], arpnt[1], &n, &pts, box), 0);
  EXPECT_EQ(Xy(n, pts), (std::vector<P2>{{0, 0}, {10, 0}}));
  BmFreeArea(pts);
  // Every memory request failed in turn: a failure reported, no line,
  // nothing left behind.
  for (int pit : {1, 2}) {
    NSkvnxPrmSet.slvPrmSP->pitTyp = static_cast<std::uint8_t>(pit);
    const korvan_test::BmHeld before = korvan_test::BmHeldNow();
    const int failed = mchtest::FailEachRequest(
        [&] { return NSkvnCreBas02(&shpWk_[1], 0, arpnt[0], arpnt[1], &n, &pts, box); },
        [&](std::int64_t k, int rc, bool fired, const std::string& out) {
          if (rc == 0) {
            BmFreeArea(pts);
          } else {
            EXPECT_LT(rc, 0) << "request " << k;
            EXPECT_EQ(pts, nullptr) << "request " << k;
            EXPECT_NE(out.find("\n### NSkvnCreBas02 ERROR(" + std::to_string(rc) + ")"),
                      std::string::npos)
                << out;
          }
          if (!fired) {
            EXPECT_EQ(rc, 0);
          }
          EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
        });
    EXPECT_GE(failed, 3);
  }
}

// Two cut points whose squared distances from the area start differ by less
// than 1e-4: the later one in chain order starts the loop. A RING area's
// later loops start at their first cut points, except the ones of type 20.
TEST_F(BaseLinePoints, StartTiesAndRingLoops) {
  Input(0, {0, 0}, {4, 0});
  in_[0].shp.dirflg = 0;
  Cut(0, {{3, 3}, {0.001, 0}, {0.005, 0}, {4, 0}});
  Cut(1, {{1, 1}, {2, 2}});
  Cut(2, {{7, 7}, {8, 8}});
  Cut(3, {{5, 5}});
  wk_[0].shp.shptyp = 10;
  wk_[1].shp.shptyp = 10;
  wk_[2].shp.shptyp = 20;
  wk_[3].shp.shptyp = 10;
  for (int type : {3, 2}) {
    NSkvnfArea* a = Area(type, 4);
    int ardir[4];
    NSkvnfArePnt* arpnt[4];
    ASSERT_EQ(NSkvnCreBas01(a, ardir, arpnt), 0);
    TakeBack();
    EXPECT_EQ(arpnt[0]->pnt[0], 0.005);
    EXPECT_EQ(Chain(0), (std::vector<P2>{{0.005, 0}, {4, 0}, {3, 3}, {0.001, 0}}));
    EXPECT_EQ(ardir[0], 2);
    if (type == 3) {
      EXPECT_EQ(arpnt[1], nullptr);
      continue;
    }
    EXPECT_EQ((std::array<int, 3>{ardir[1], ardir[2], ardir[3]}), (std::array<int, 3>{2, 0, 2}));
    EXPECT_EQ(arpnt[1], shpWk_[1].pntFstSP);
    EXPECT_EQ(arpnt[2], nullptr);
    EXPECT_EQ(arpnt[3], shpWk_[3].pntFstSP);
    // A whole loop of one point: start and start (PITCH_TYPE PITCH keeps
    // them).
    NSkvnxPrmSet.slvPrmSP->pitTyp = 1;
    int n = 0;
    NSplbfPlyLPnt* pts = nullptr;
    double box[6];
    ASSERT_EQ(NSkvnCreBas02(&shpWk_[3], 2, arpnt[3], arpnt[3], &n, &pts, box), 0);
    EXPECT_EQ(Xy(n, pts), (std::vector<P2>{{5, 5}, {5, 5}}));
    BmFreeArea(pts);
    NSkvnxPrmSet.slvPrmSP->pitTyp = 2;
  }
  // No work shape of type 10: no outline.
  wk_[0].shp.shptyp = wk_[1].shp.shptyp = wk_[3].shp.shptyp = 0;
  int ardir[4];
  NSkvnfArePnt* arpnt[4];
  EXPECT_EQ(NSkvnCreBas01(Area(3, 4), ardir, arpnt), -6);
}

// The cut points of a whole loop lie on scan lines only, none at the
// outline's vertices. Given the area shape, the loop passes every vertex of
// the outline, convex and concave (the straight join of the cut points
// across the concave corner (4, 4) leaves the area): the tool there touches
// the vertex (its centre above it on the floor), and a point the smoothing
// put on the chord across a corner (its touch unknown) gives way to the
// corner, as do the points its repeated passes leave round a corner. Every
// point of the line stays on the outline, both thinnings keep the corners.
// A flat or bull-nose end under
// 5-axis postures passes them alike, each corner as the centre of the ball
// resting below the tip of the end standing there (its posture upright).
// An L of edges divided every 0.5 as area files give them, its corner
// (4, 4) concave; scan lines every 0.7 from 0.35, none through a vertex.
// The loop's cut points start at the cut point `start` of the chain the
// area lays along the outline from its corner (0, 0); the whole L is moved
// by shift.
void BaseLinePoints::LoopCorners(int start, P2 shift) {
  std::vector<P2> corners = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 8}, {0, 8}};
  const int nc = static_cast<int>(corners.size());
  // Each cut point's touch and tool centre.
  struct CutPoint {
    double touch[3], centre[3];
  };
  std::vector<CutPoint> chain;
  for (int c = 0; c < nc; ++c) {
    const P2 a = corners[c], b = corners[(c + 1) % nc];
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    for (double t = 0; t < len - 1e-9; t += 0.5)
      in_[0].Add(shift[0] + a[0] + (b[0] - a[0]) * t / len,
                 shift[1] + a[1] + (b[1] - a[1]) * t / len, 0.0);
  }
  for (int c = 0; c < nc; ++c) {
    const P2 a = corners[c], b = corners[(c + 1) % nc];
    const int k = a[0] == b[0] ? 1 : 0;  // the coordinate the edge runs along
    std::vector<double> at;
    for (double s = 0.35; s < std::max(a[k], b[k]); s += 0.7)
      if (s > std::min(a[k], b[k])) at.push_back(s);
    if (b[k] < a[k]) std::reverse(at.begin(), at.end());
    for (double s : at) {
      // Round the corner (10, 0) the smoothing's passes left six points
      // in place of the cuts from (8.75, 0) to (10, 1.05), their touches
      // unknown: two on the sides, four round the corner.
      if ((c == 0 && s > 8.5) || (c == 1 && s < 1.5)) continue;
      const P2 q = k == 0 ? P2{s, a[1]} : P2{a[0], s};
      chain.push_back({{q[0], q[1], 0.0}, {q[0], q[1], kLift}});
    }
    if (c == 0) {
      for (const P2& r : {P2{8.75, 0}, P2{9.35, 0.04}, P2{9.7, 0.2}, P2{9.9, 0.5}, P2{9.98, 0.8},
                          P2{10, 1.05}}) {
        chain.push_back({{0, 0, 0}, {r[0], r[1], kLift}});  // touch unknown
      }
    }
    if (c == 4) {
      // The smoothing's point on the chord from (0.35, 8) to (0, 7.35).
      chain.push_back({{0, 0, 0}, {0.175, 7.675, kLift}});
    }
  }
  std::rotate(chain.begin(), chain.begin() + start, chain.end());
  for (P2& c : corners) c = {c[0] + shift[0], c[1] + shift[1]};
  for (CutPoint& q : chain) {
    const bool unknown = q.touch[0] == 0.0 && q.touch[1] == 0.0;  // left at the origin
    for (int k = 0; k < 2; ++k) {
      if (!unknown) q.touch[k] += shift[k];
      q.centre[k] += shift[k];
    }
  }
  for (const CutPoint& q : chain) wk_[0].Add(q.touch, q.centre);
  Area(3, 1);
  const double tol = cal_->tol;
  auto gapToOutline = [&](const double* c) {
    double best = 1e9;
    for (int k = 0; k < nc; ++k) {
      const P2 a = corners[k], b = corners[(k + 1) % nc];
      const double ex = b[0] - a[0], ey = b[1] - a[1];
      double t = ((c[0] - a[0]) * ex + (c[1] - a[1]) * ey) / (ex * ex + ey * ey);
      t = std::min(1.0, std::max(0.0, t));
      best = std::min(best, std::hypot(a[0] + t * ex - c[0], a[1] + t * ey - c[1]));
    }
    return best;
  };
  for (const End& e : kEnds) for (int pit : {2, 1}) {
    SCOPED_TRACE(std::string(e.name) + (pit == 1 ? ", PITCH_TYPE PITCH" : ", PITCH_TYPE NUM"));
    Use(e);
    NSkvnxPrmSet.slvPrmSP->pitTyp = static_cast<std::uint8_t>(pit);
    NSkvnfArePnt* st = shpWk_[0].pntFstSP;
    int n = 0;
    NSplbfPlyLPnt* pts = nullptr;
    double box[6];
    ASSERT_EQ(NSkvnCreBas02(&shpWk_[0], 2, st, st, &n, &pts, box, &shpIn_[0]), 0);
    for (const P2& v : corners) {
      int hit = -1;
      for (int i = 0; i < n && hit < 0; ++i)
        if (std::hypot(pts[i].cpntA[0] - v[0], pts[i].cpntA[1] - v[1]) <= tol) hit = i;
      if (hit < 0) {
        ADD_FAILURE() << "no point at the corner " << v[0] << ", " << v[1];
        continue;
      }
      EXPECT_NEAR(pts[hit].cpntA[2], kLift, tol);
      EXPECT_NEAR(pts[hit].tpntA[0], v[0], tol);
      EXPECT_NEAR(pts[hit].tpntA[1], v[1], tol);
    }
    for (int i = 0; i < n; ++i)
      EXPECT_LE(gapToOutline(pts[i].cpntA), tol)
          << "point " << i << " at " << pts[i].cpntA[0] << ", " << pts[i].cpntA[1];
    BmFreeArea(pts);
  }
}

TEST_F(BaseLinePoints, LoopPassesTheOutlineCorners) { LoopCorners(0); }

// A loop whose first cut point lies among the smoothing's points round a
// corner gets that corner across its start put back as well.
TEST_F(BaseLinePoints, LoopStartingRoundACornerPassesItToo) {
  // The chain's cut points: twelve along the bottom up to (8.05, 0), then
  // the six round the corner (10, 0); it starts at the third of them.
  LoopCorners(14);
}

// The smoothing's points leave their touch at the origin. With the origin
// on the outline 0.5 before the corner (10, 0), their tool centres round
// that corner lie about the offset radius from it, and still none of them
// has a known touch: the corner is put back as elsewhere.
TEST_F(BaseLinePoints, LoopBesideTheOriginPassesTheCornersToo) { LoopCorners(0, {-9.5, 0}); }
TEST_F(BaseLinePoints, LoopStartingBesideTheOriginPassesTheCornersToo) {
  LoopCorners(14, {-9.5, 0});
}

// On a slope the flat of a flat or bull-nose end rests on its rim, and the
// ball with its lowest point at the end's tip would stand clear of the
// face, its centre off the scan model: under 5-axis postures no such
// corner is put in; on a 3-axis path the corner takes the height of the
// ball resting there. Every point of the loop is the centre of the ball
// resting on the part (as the ball's own corners are).
TEST_F(BaseLinePoints, OnASlopeEveryPointIsTheRestingBallsCentre) {
  AddSurface(2, tooldrop::PlaneMesh(0.5, 0, 0, 5, 40, -20, 40, 8));
  const double up = std::sqrt(1.25);  // the plane z = x / 2 over its normal's z
  const double n[3] = {-0.5 / up, 0, 1 / up};
  const std::vector<P2> corners = {{14, 2}, {22, 2}, {22, 8}, {14, 8}};
  for (int c = 0; c < 4; ++c) {
    const P2 a = corners[c], b = corners[(c + 1) % 4];
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    for (double t = 0; t < len - 1e-9; t += 0.5) {
      const double x = a[0] + (b[0] - a[0]) * t / len;
      in_[0].Add(x, a[1] + (b[1] - a[1]) * t / len, x / 2);
    }
    for (double t = 0.35; t < len; t += 0.7) {
      const double in[3] = {a[0] + (b[0] - a[0]) * t / len, a[1] + (b[1] - a[1]) * t / len,
                            (a[0] + (b[0] - a[0]) * t / len) / 2};
      const double of[3] = {in[0] + kLift * n[0], in[1], in[2] + kLift * n[2]};
      wk_[0].Add(in, of);
    }
  }
  Area(3, 1);
  const double tol = cal_->tol;
  for (const End& e : kEnds) {
    SCOPED_TRACE(e.name);
    Use(e);
    NSkvnfArePnt* st = shpWk_[0].pntFstSP;
    int np = 0;
    NSplbfPlyLPnt* pts = nullptr;
    double box[6];
    ASSERT_EQ(NSkvnCreBas02(&shpWk_[0], 2, st, st, &np, &pts, box, &shpIn_[0]), 0);
    ASSERT_GT(np, 4);
    for (int i = 0; i < np; ++i) {
      const double* c = pts[i].cpntA;
      EXPECT_NEAR((c[2] - c[0] / 2) / up, kLift, tol) << "point " << i << " at " << c[0] << ", "
                                                       << c[1];
    }
    BmFreeArea(pts);
  }
}

// The smoothing rounds the corners of a RECT's projected outline between
// scan lines: the cut points nearest to the rectangle's vertices lie on the
// neighbouring sides, one scan pitch from each vertex, and the chords across
// the corners carry points whose touch is unknown. Given the rectangle's
// side, each line runs from the tool touching its start vertex to the tool
// touching its end vertex, every point on the side (for a flat or bull-nose
// end, the centre of the ball resting there, below its tip under 5-axis
// postures); without it,
// a line starts or ends on the neighbouring side or on the chord.
// A round loop of cut points every degree on a circle of radius 5
// thinned by the chord: as an island's loop (the area outside it) no chord
// may pass a point it drops inside the circle by more than a tenth of
// TOLERANCE, for the levels that end on the loop would end inside the
// island; as an outline round the area, whose chords fall inside the area,
// it thins by the whole TOLERANCE as before.
TEST_F(BaseLinePoints, AnIslandsLoopKeepsItsChordsOutOfTheIsland) {
  constexpr double kCx = 10, kCy = 10, kR = 5;
  std::vector<P2> round;
  for (int i = 0; i < 360; ++i) {
    const double a = 2.0 * 3.14159265358979 * i / 360;
    round.push_back({kCx + kR * std::cos(a), kCy + kR * std::sin(a)});
  }
  Cut(0, round);
  wk_[0].shp.shptyp = 10;
  Area(2, 1);
  NSkvnxPrmSet.slvPrmSP->pitTyp = 1;
  // TOLERANCE, LINE_MIN and LINE_MAX as a case gives them.
  const double kept[3] = {cal_->tol, cal_->lineMin, cal_->lineMax};
  cal_->tol = 0.01, cal_->lineMin = 0.01, cal_->lineMax = 2.0;
  for (const bool island : {true, false}) {
    SCOPED_TRACE(island ? "island" : "outline");
    int n = 0;
    NSplbfPlyLPnt* pts = nullptr;
    double box[6];
    NSkvnfArePnt* st = shpWk_[0].pntFstSP;
    ASSERT_EQ(NSkvnCreBas02(&shpWk_[0], 2, st, st, &n, &pts, box, nullptr, nullptr, island), 0);
    const std::vector<P2> line = Xy(n, pts);
    BmFreeArea(pts);
    ASSERT_GE(line.size(), 3u);
    // How far inside the circle the line passes each cut point: where the
    // ray from the centre through the point meets the line.
    double most = 0.0;
    for (const P2& p : round) {
      const double u[2] = {(p[0] - kCx) / kR, (p[1] - kCy) / kR};
      for (std::size_t k = 0; k < line.size(); ++k) {
        const P2& a = line[k];
        const P2& b = line[(k + 1) % line.size()];
        const double e[2] = {b[0] - a[0], b[1] - a[1]}, w[2] = {a[0] - kCx, a[1] - kCy};
        const double den = u[0] * e[1] - u[1] * e[0];
        if (std::fabs(den) < 1e-12) continue;
        const double rho = (w[0] * e[1] - w[1] * e[0]) / den;
        const double t = (w[0] * u[1] - w[1] * u[0]) / den;
        if (rho > 0.0 && t >= -1e-9 && t <= 1.0 + 1e-9) most = std::max(most, kR - rho);
      }
    }
    EXPECT_LT(line.size(), round.size());
    if (island) {
      EXPECT_LE(most, 0.1 * cal_->tol + 1e-9);
    } else {
      EXPECT_GT(most, 0.1 * cal_->tol);
      EXPECT_LE(most, cal_->tol + 1e-9);
    }
  }
  cal_->tol = kept[0], cal_->lineMin = kept[1], cal_->lineMax = kept[2];
  NSkvnxPrmSet.slvPrmSP->pitTyp = 2;
}

TEST_F(BaseLinePoints, RectSidesRunFromVertexToVertex) {
  const double x0 = 2, x1 = 12, y0 = 2, y1 = 8, sp = 0.7;
  Input(0, {x0, y0}, {x1, y0});
  Input(1, {x0, y1}, {x1, y1});
  Input(2, {x0, y0}, {x0, y1});
  Input(3, {x1, y0}, {x1, y1});
  // Counter-clockwise from the bottom, the scan lines every 0.7 from the
  // vertices, a chord point at each corner.
  const double unknown[3] = {0, 0, 0};
  auto chord = [&](double x, double y) {
    const double c[3] = {x, y, kLift};
    wk_[1].Add(unknown, c);
  };
  auto along = [&](P2 a, P2 b) {
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    for (double t = sp; t < len - sp / 2; t += sp)
      Cut(1, {{a[0] + (b[0] - a[0]) * t / len, a[1] + (b[1] - a[1]) * t / len}});
  };
  along({x0, y0}, {x1, y0});
  chord(x1 - 0.2, y0 + 0.2);
  along({x1, y0}, {x1, y1});
  chord(x1 - 0.2, y1 - 0.2);
  along({x1, y1}, {x0, y1});
  chord(x0 + 0.2, y1 - 0.2);
  along({x0, y1}, {x0, y0});
  chord(x0 + 0.2, y0 + 0.2);
  NSkvnfArea* a = Area(1, 4);
  int ardir[4];
  NSkvnfArePnt* arpnt[4];
  ASSERT_EQ(NSkvnCreBas01(a, ardir, arpnt), 0);
  TakeBack();
  const double tol = cal_->tol;
  // Per side: its corners' indices, and its vertices.
  struct Side {
    int from, to;
    P2 a, b;
  };
  const Side sides[4] = {{0, 1, {x0, y0}, {x1, y0}},
                         {3, 2, {x0, y1}, {x1, y1}},
                         {0, 3, {x0, y0}, {x0, y1}},
                         {1, 2, {x1, y0}, {x1, y1}}};
  auto offSide = [](const Side& sd, const double* c) {
    const double ex = sd.b[0] - sd.a[0], ey = sd.b[1] - sd.a[1];
    double t = ((c[0] - sd.a[0]) * ex + (c[1] - sd.a[1]) * ey) / (ex * ex + ey * ey);
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(sd.a[0] + t * ex - c[0], sd.a[1] + t * ey - c[1]);
  };
  for (const End& e : kEnds) for (int pit : {2, 1}) {
    Use(e);
    NSkvnxPrmSet.slvPrmSP->pitTyp = static_cast<std::uint8_t>(pit);
    for (int s = 0; s < 4; ++s) {
      SCOPED_TRACE(std::string(e.name) +
                   (pit == 1 ? ", PITCH_TYPE PITCH, side " : ", PITCH_TYPE NUM, side ") +
                   std::to_string(s));
      const Side& sd = sides[s];
      double quad[4][2];
      ASSERT_EQ(NSkvnRctQuad(a, s, quad), 0);
      EXPECT_EQ((P2{quad[0][0], quad[0][1]}), sd.a);
      EXPECT_EQ((P2{quad[1][0], quad[1][1]}), sd.b);
      for (bool sided : {false, true}) {
        int n = 0;
        NSplbfPlyLPnt* pts = nullptr;
        double box[6];
        ASSERT_EQ(NSkvnCreBas02(&shpWk_[1], ardir[s], arpnt[sd.from], arpnt[sd.to], &n, &pts, box,
                                nullptr, sided ? quad : nullptr),
                  0);
        ASSERT_GE(n, 2);
        const NSplbfPlyLPnt& f = pts[0];
        const NSplbfPlyLPnt& l = pts[n - 1];
        // The tool centred over the vertex: on the floor the ball touches
        // it there and the flat lies on it (a flat's touch is any point of
        // it).
        const bool ends = std::hypot(f.cpntA[0] - sd.a[0], f.cpntA[1] - sd.a[1]) <= tol &&
                          std::hypot(l.cpntA[0] - sd.b[0], l.cpntA[1] - sd.b[1]) <= tol;
        double worst = 0;
        for (int i = 0; i < n; ++i) worst = std::max(worst, offSide(sd, pts[i].cpntA));
        if (sided) {
          EXPECT_TRUE(ends) << f.cpntA[0] << ", " << f.cpntA[1] << " .. " << l.cpntA[0] << ", "
                            << l.cpntA[1];
          EXPECT_LE(worst, tol);
          EXPECT_NEAR(f.cpntA[2], kLift, tol);
          EXPECT_NEAR(l.cpntA[2], kLift, tol);
        } else {
          EXPECT_FALSE(ends && worst <= tol);
        }
        BmFreeArea(pts);
      }
    }
  }
  EXPECT_EQ(NSkvnRctQuad(Area(3, 4), 0, nullptr), -1);
}

// A side whose corners lie 1e-5 apart gets code -1 and a line of the start
// point twice; with PITCH_TYPE NUM the two become one.
TEST_F(BaseLinePoints, DegenerateSide) {
  Input(0, {0, 0}, {10, 0});
  Input(1, {0, 6}, {10, 1e-5});
  Cut(1, {{0, 0}, {5, 0}, {10, 0}, {10, 1e-5}, {5, 4}, {0, 6}, {0, 3}});
  NSkvnfArea* a = Area(1, 4);
  int ardir[4];
  NSkvnfArePnt* arpnt[4];
  ASSERT_EQ(NSkvnCreBas01(a, ardir, arpnt), 0);
  TakeBack();
  EXPECT_EQ((std::array<int, 4>{ardir[0], ardir[1], ardir[2], ardir[3]}),
            (std::array<int, 4>{0, 1, 1, -1}));
  EXPECT_EQ(arpnt[2]->pnt[1], 1e-5);
  int n = 0;
  NSplbfPlyLPnt* pts = nullptr;
  double box[6];
  ASSERT_EQ(NSkvnCreBas02(&shpWk_[1], -1, arpnt[1], arpnt[2], &n, &pts, box), 0);
  EXPECT_EQ(Xy(n, pts), (std::vector<P2>{{10, 0}}));
  EXPECT_EQ(box[0], 10.0);
  EXPECT_EQ(box[1], 10.0);
  BmFreeArea(pts);
}

// An end cut point that the walk never meets (a point of another chain)
// stops the walk after one turn with a failure instead of walking on.
TEST_F(BaseLinePoints, EndNotOnTheChainFails) {
  Cut(0, {{0, 0}, {1, 0}, {2, 0}});
  Cut(1, {{9, 9}});
  int n = 5;
  NSplbfPlyLPnt* pts = nullptr;
  double box[6];
  for (int dir : {0, 1, 2}) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnCreBas02(&wk_[0].shp, dir, wk_[0].shp.pntFstSP, wk_[1].shp.pntFstSP, &n, &pts,
                            box),
              -9);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\n### NSkvnCreBas02 ERROR(-9): End Point Not On The Chain\n");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(pts, nullptr);
  }
}

// One curve of five points, the third a division point: the first and last
// points of the line and the line point nearest to the division point are
// marked; modes 1 and 2 look only among the points of their flag.
TEST_F(BaseLinePoints, CountingPoints) {
  mchtest::ShapeBuilder s;
  s.Init(1);
  NSkvnfArePnt* first = nullptr;
  for (int i = 0; i < 5; ++i) {
    NSkvnfArePnt* p = s.Add(2.0 * i, 0, 0);
    if (i == 0) first = p;
    p->aF = i == 2 ? 2 : 1;
  }
  s.shp.numcrv = 1;
  s.shp.crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(1, sizeof(NSkvnfShpCrv)));
  s.shp.crvSP[0].numpnt = 5;
  s.shp.crvSP[0].pntSP = first;
  double pts[7][3] = {{0, 1, 0}, {1.5, 1, 0}, {3.9, 1, 0}, {4.2, 1, 0}, {6, 1, 0}, {7, 1, 0},
                      {8, 1, 0}};
  std::int32_t flg[7] = {0, 0, 1, 0, 1, 0, 0};
  NSkvnfPntsLin line{7, flg, nullptr, nullptr, pts};
  ASSERT_EQ(NSkvnCntOffPt(0, &line, &s.shp), 0);
  ASSERT_NE(line.iDatP, nullptr);
  EXPECT_EQ((std::vector<int>(line.iDatP, line.iDatP + 7)), (std::vector<int>{1, 0, 1, 0, 0, 0, 1}));
  for (int k = 0; k < 7; ++k) line.iDatP[k] = 0;
  ASSERT_EQ(NSkvnCntOffPt(1, &line, &s.shp), 0);  // among flag 0: point 3
  EXPECT_EQ((std::vector<int>(line.iDatP, line.iDatP + 7)), (std::vector<int>{1, 0, 0, 1, 0, 0, 1}));
  for (int k = 0; k < 7; ++k) line.iDatP[k] = 0;
  ASSERT_EQ(NSkvnCntOffPt(2, &line, &s.shp), 0);  // among flag 1: point 2
  EXPECT_EQ((std::vector<int>(line.iDatP, line.iDatP + 7)), (std::vector<int>{1, 0, 1, 0, 0, 0, 1}));
  BmFreeArea(line.iDatP);
  // Refusals: no line, modes 1 and 2 without flags, a curve short of points.
  NSkvnfPntsLin bare{7, nullptr, nullptr, nullptr, pts};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCntOffPt(0, nullptr, &s.shp), -1);
  EXPECT_EQ(NSkvnCntOffPt(1, &bare, &s.shp), -1);
  s.shp.crvSP[0].numpnt = 6;
  EXPECT_EQ(NSkvnCntOffPt(0, &bare, &s.shp), -3);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n[NSkvnCntOffPt ERROR] Input Parameter\n"
            "\n[NSkvnCntOffPt ERROR] Input Parameter\n"
            "\n[NSkvnCntOffPt ERROR] jdgPntSP is NULL \n");
  BmFreeArea(bare.iDatP);
  s.Free();
}

}  // namespace
