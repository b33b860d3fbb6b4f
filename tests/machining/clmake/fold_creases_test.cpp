// Crease points of a ball's passes across concave folds: on a floor z = 0
// with a ramp rising at 60 degrees from x = 10 (y < 0) and a wall x = 10
// standing straight up to z = 5 under a top (y > 0), the centre of the
// ball of radius 2.5 rides on the floor's sheet z = 2.5 and on the ramp's
// or the wall's sheet; a pass that steps from one sheet to the other
// passes above their crease, where the ball touches both faces, unless
// the point of the crease comes in. Passes that cross no concave fold
// (over open floor, over the wall's top edge) keep their points.
//
// A point on the wall's sheet may lie within TOLERANCE inside it, where the
// ball dropped at its plan point lands on the wall's top edge: the crease
// below it is where the ball dropped along the move leaves the floor.
//
// A pass that runs along the wall's foot and turns off it onto the floor
// leaves the foot beyond the turn to the next pass: its end is carried on
// along the foot, up to 1.5 pitches, or until it comes within half the
// pitch of another pass in the fold or on the wall, and back; the same
// where the run's points stand a hair inside the wall's sheet.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/fold_creases_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/pathout/nskvn_out.h"
#include "projection/nsprj.h"
#include "tests/machining/clmake/pocket_scene.h"
#include "tests/machining/support/mesh_target_fixture.h"
#include "tests/support/tool_drop.h"

namespace {

constexpr double kTol = 0.01, kR = 2.5, kFoot = 10.0, kTop = 5.0;
const double kSin = std::sqrt(3.0) / 2, kCos = 0.5;  // the ramp's 60 degrees
// The ball's centre over the ramp at x, and the crease of the ramp's sheet
// with the floor's (the ball touching both): z = kR and
// -sin (x - 10) + cos z = kR.
double RampSheet(double x) { return (kR + kSin * (x - kFoot)) / kCos; }
const double kRampCrease = kFoot - kR * (1 - kCos) / kSin;
// A hair off the wall's sheet, so that the ball dropped there lands on the
// floor rather than on the wall's top edge it only touches.
constexpr double kWallSheet = kFoot - kR - 0.001;
// A hair inside it, within TOLERANCE: the ball dropped there misses the
// point, landing on the wall's top edge.
constexpr double kInWallSheet = kFoot - kR + 0.0005;
// The ball's centre over the wall's top edge at x.
double EdgeSheet(double x) { return kTop + std::sqrt(kR * kR - (kFoot - x) * (kFoot - x)); }

std::vector<tooldrop::Tri> Scene() {
  std::vector<tooldrop::Tri> v = tooldrop::PlaneMesh(0, 0, 0, -5, kFoot, -10, 10, 6);
  // The ramp z = tan 60 (x - 10) over [10, 13] x [-10, 0].
  const double k = kSin / kCos;
  for (const auto& t : tooldrop::PlaneMesh(k, 0, -k * kFoot, kFoot, 13, -10, 0, 4)) v.push_back(t);
  // The wall x = 10 over [0, 10] up to the top z = 5 over [10, 15] x [0, 10].
  for (const auto& t : tooldrop::PlaneMesh(0, 0, kTop, kFoot, 15, 0, 10, 4)) v.push_back(t);
  for (int j = 0; j < 5; ++j) {
    const double a = 2.0 * j, b = 2.0 * (j + 1);
    v.push_back({{kFoot, a, 0}, {kFoot, b, 0}, {kFoot, b, kTop}});
    v.push_back({{kFoot, a, 0}, {kFoot, b, kTop}, {kFoot, a, kTop}});
  }
  return v;
}

using P3 = std::array<double, 3>;

struct CreaseCase {
  const char* name;
  std::vector<P3> pass;
  int after;      // the point the crease comes in after (-1: none comes in)
  P3 crease;      // where, in closed form
  std::vector<P3> more = {};  // crease points that follow it
};

const CreaseCase kCases[] = {
    {"a pass from the floor up the ramp",
     {{6.5, -5, kR}, {7.5, -5, kR}, {9.0, -5, RampSheet(9.0)}, {9.5, -5, RampSheet(9.5)}},
     1,
     {kRampCrease, -5, kR}},
    {"the same pass down the ramp",
     {{9.5, -5, RampSheet(9.5)}, {9.0, -5, RampSheet(9.0)}, {7.5, -5, kR}, {6.5, -5, kR}},
     1,
     {kRampCrease, -5, kR}},
    {"a pass across the ramp's foot at a slant",
     {{7.0, -8, kR}, {9.2, -6, RampSheet(9.2)}},
     0,
     {kRampCrease, -8 + 2 * (kRampCrease - 7.0) / 2.2, kR}},
    {"a pass along the wall's foot climbing the wall",
     {{kWallSheet, 2, kR}, {kWallSheet, 3, kR}, {kWallSheet, 3.5, 3.5}, {kWallSheet, 4, 4.5}},
     1,
     {kWallSheet, 3.5, kR}},
    {"a pass coming down the wall onto its foot",
     {{kWallSheet, 8, 4.5}, {kWallSheet, 7.5, 3.5}, {kWallSheet, 7, kR}, {kWallSheet, 6, kR}},
     1,
     {kWallSheet, 7.5, kR}},
    // The move from the floor to the wall's sheet crosses it in plan two
    // thirds of the way.
    {"a pass climbing the wall a hair inside its sheet",
     {{kWallSheet, 2, kR}, {kWallSheet, 3, kR}, {kInWallSheet, 3.5, 3.5}, {kInWallSheet, 4, 4.5}},
     1,
     {kFoot - kR, 3 + 0.5 * 2 / 3, kR}},
    {"a pass coming down a hair inside the wall's sheet onto its foot",
     {{kInWallSheet, 8, 4.5}, {kInWallSheet, 7.5, 3.5}, {kWallSheet, 7, kR}, {kWallSheet, 6, kR}},
     1,
     {kFoot - kR, 7 + 0.5 * 2 / 3, kR}},
    // A point on a steep face that its pass holds above the face's sheet
    // by more than TOLERANCE (a chord across the face's curve) is on no
    // wall: its drop tells the ramp, and the touch turns to it at the
    // crease.
    {"a pass from the floor up the ramp, its point there above the sheet",
     {{6.5, -5, kR}, {7.5, -5, kR}, {9.0, -5, RampSheet(9.0) + 0.25}, {9.5, -5, RampSheet(9.5)}},
     1,
     {kRampCrease, -5, kR}},
    // Both points rest, one on the wall's top edge, one on the floor: the
    // touch turns from the edge to the floor at the wall, whose top is the
    // edge's end and whose foot is the floor's; the fold is the foot.
    {"a pass coming down off the wall's top edge onto the floor",
     {{11, 5, kTop + kR}, {8.0, 5, EdgeSheet(8.0)}, {7.53, 5, EdgeSheet(7.53)}, {7.25, 5, kR},
      {6.5, 5, kR}},
     2,
     {kFoot - kR, 5, kR}},
    {"the same pass from the floor up onto the top edge",
     {{6.5, 5, kR}, {7.25, 5, kR}, {7.53, 5, EdgeSheet(7.53)}, {8.0, 5, EdgeSheet(8.0)},
      {11, 5, kTop + kR}},
     1,
     {kFoot - kR, 5, kR}},
    // Off the wall's top edge straight onto the floor: the ball turns from
    // the edge to the floor where the wall stands between them, and the
    // move passes below the wall's top (through the edge's round) and
    // above its foot; both come in, the top first.
    {"a pass from over the wall's top edge down onto the floor",
     {{13, 5, kTop + kR}, {11, 5, kTop + kR}, {9.0, 5, EdgeSheet(9.0)}, {6.0, 5, kR}, {5.0, 5, kR}},
     2,
     {kFoot - kR, 5, kTop},
     {{kFoot - kR, 5, kR}}},
    {"a pass from the floor up over the wall's top edge",
     {{5.0, 5, kR}, {6.0, 5, kR}, {9.0, 5, EdgeSheet(9.0)}, {11, 5, kTop + kR}},
     1,
     {kFoot - kR, 5, kR}},
    {"a pass over open floor", {{1, -5, kR}, {4, -4, kR}, {6, 2, kR}}, -1, {}},
    {"a pass down the wall from over its top edge",
     {{13, 5, kTop + kR}, {11, 5, kTop + kR}, {9.0, 5, EdgeSheet(9.0)}, {8.0, 5, EdgeSheet(8.0)},
      {kWallSheet, 5, 4.5}},
     -1,
     {}},
};

class FoldCreases : public mchtest::MeshTarget {
 protected:
  void SetUp() override {
    MeshTarget::SetUp();
    cal_->tol = kTol;
    cal_->toolRad = kR;
    AddSurface(1, Scene());
    pitch_ = NSkvnxPthPit;
    NSkvnxPthPit = 1.0;
  }
  void TearDown() override {
    NSkvnxPthPit = pitch_;
    Free();
    MeshTarget::TearDown();
  }
  void Free() {
    pocketscene::FreeCL(pth_ != nullptr ? pth_->eltPPtsSP : nullptr, pth_, nullptr);
    pth_ = nullptr;
  }
  NSplbfEltPPts* Lay(const std::vector<P3>& pass, bool more = false) {
    if (!more) {
      Free();
      EXPECT_EQ(NSkvnAddCLLst(&pth_, nullptr, nullptr), 0);
    }
    auto* e = static_cast<NSplbfEltPPts*>(BmAllocArea(1, sizeof(NSplbfEltPPts)));
    std::memset(e, 0, sizeof *e);
    e->numPnt = static_cast<std::int32_t>(pass.size());
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(1, e->numPnt, sizeof(NSplbfPlyLPnt)));
    std::memset(e->pntsSP, 0, pass.size() * sizeof(NSplbfPlyLPnt));
    for (int i = 0; i < e->numPnt; ++i) {
      const P3& q = pass[static_cast<std::size_t>(i)];
      std::memcpy(e->pntsSP[i].cpntA, q.data(), sizeof(double[3]));
      e->pntsSP[i].xyA[0] = q[0];
      e->pntsSP[i].xyA[1] = q[1];
    }
    clm::EltEnds(e);
    NSplbfEltPPts* last = pth_->eltPPtsSP;
    while (last != nullptr && last->nextSP != nullptr) last = last->nextSP;
    EXPECT_EQ(NSkvnAddCLLst(&pth_, last, e), 0);
    return e;
  }
  NSplbfPthPts* pth_ = nullptr;
  double pitch_ = 0.0;
};

// Distance of p from the segment a-b.
double SegDist(const P3& a, const P3& b, const P3& p) {
  double ab[3], l2 = 0, t = 0;
  for (int k = 0; k < 3; ++k) ab[k] = b[k] - a[k], l2 += ab[k] * ab[k];
  for (int k = 0; k < 3; ++k) t += (p[k] - a[k]) * ab[k] / l2;
  t = std::fmax(0.0, std::fmin(1.0, t));
  double d2 = 0;
  for (int k = 0; k < 3; ++k) d2 += (a[k] + t * ab[k] - p[k]) * (a[k] + t * ab[k] - p[k]);
  return std::sqrt(d2);
}

// Each pass across a concave fold gains the crease point between the two
// points on either sheet (a pass off the wall's top edge onto the floor
// the wall's top and its foot), and nothing else (without a pitch, which the
// carrying of runs along the fold needs); its own points stay as they
// were, in their order, and its box and ends follow.
TEST_F(FoldCreases, APassAcrossAConcaveFoldGainsTheCreasePoint) {
  NSkvnxPthPit = 0.0;  // no pitch: no run's end is carried along its fold
  for (const CreaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const NSplbfEltPPts* e = Lay(c.pass);
    if (c.after >= 0) {  // the fault: the move passes well above the crease
      const auto at = static_cast<std::size_t>(c.after);
      ASSERT_GT(SegDist(c.pass[at], c.pass[at + 1], c.crease), 0.02);
    }
    int added = -1;
    ASSERT_EQ(clm::PutFoldCreases(1, pth_->eltPPtsSP, nullptr, &added), 0);
    const int n = static_cast<int>(c.pass.size());
    const int creases = c.after >= 0 ? 1 + static_cast<int>(c.more.size()) : 0;
    ASSERT_EQ(added, creases);
    ASSERT_EQ(e->numPnt, n + added);
    for (int i = 0, j = 0; i < e->numPnt; ++i) {
      const double* p = e->pntsSP[i].cpntA;
      if (c.after >= 0 && i > c.after && i <= c.after + creases) {
        const P3& want = i == c.after + 1 ? c.crease : c.more[static_cast<std::size_t>(i - c.after - 2)];
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], want[static_cast<std::size_t>(k)], kTol);
        EXPECT_EQ(e->pntsSP[i].xyA[0], p[0]);
        EXPECT_EQ(e->pntsSP[i].xyA[1], p[1]);
        continue;
      }
      for (int k = 0; k < 3; ++k) EXPECT_EQ(p[k], c.pass[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)]);
      ++j;
    }
    double lo = 1e300;
    for (int i = 0; i < e->numPnt; ++i) lo = std::fmin(lo, e->pntsSP[i].cpntA[2]);
    EXPECT_DOUBLE_EQ(e->boxAA[2][0], lo);
    EXPECT_DOUBLE_EQ(e->edPntA[0], e->pntsSP[e->numPnt - 1].cpntA[0]);
  }
}

// Along the wall's foot (its points at x) from y = 2 to y = 4, then off it
// across the floor.
std::vector<P3> AlongFoot(double x) {
  return {{x, 2, kR}, {x, 3, kR}, {x, 4, kR}, {6, 4.6, kR}, {4, 4.6, kR}};
}

struct RunCase {
  const char* name;
  std::vector<P3> other;  // another pass, laid before
  double reach;           // y the end is carried to along the foot
  double outline = 0.0;   // where the area's outline crosses the foot (0: no bounds given)
  double footX = kWallSheet;  // where the run's points stand across the foot
};

const RunCase kRunCases[] = {
    {"alone", {}, 5.5},
    {"up to another pass climbing the wall from its foot at y = 5.1",
     {{5, 5.1, kR}, {kWallSheet, 5.1, kR}, {kWallSheet, 5.1, 4.0}},
     4.6},
    {"past a pass on the floor beside the foot",
     {{5, 5.1, kR}, {7.0, 5.1, kR}, {7.0, 7, kR}},
     5.5},
    // The area ends across the foot at y = 4.9: the fold beyond is outside.
    {"up to the area's outline across the foot", {}, 4.75, 4.9},
    // The run's points within TOLERANCE inside the wall's sheet, where the
    // ball dropped at each lands on the wall's top edge.
    {"from a run a hair inside the wall's sheet", {}, 5.5, 0.0, kInWallSheet},
};

// The bounds of an area over x 0 to 12, y -10 to top: one closed loop.
struct AreaRect {
  explicit AreaRect(double top) : pts{{0, -10}, {12, -10}, {12, top}, {0, top}} {
    b.numLoop = 1;
    b.first = first;
    b.closed = closed;
    b.pts = pts;
  }
  std::int32_t first[2] = {0, 4};
  std::uint8_t closed[1] = {1};
  double pts[4][2];
  NSkvnfCntBnd b{};
};

// The end of the run along the foot (y = 4) is followed by points along
// the foot out to the reach and by the same points back to it; then the
// pass goes on as it was. Every point put in stands at the fold, where
// the ball rests on the floor touching the wall, and touches the part
// inside the area where its bounds are given.
TEST_F(FoldCreases, ARunAlongAFoldIsCarriedOnWhereThePassLeavesIt) {
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.name);
    Free();
    ASSERT_EQ(NSkvnAddCLLst(&pth_, nullptr, nullptr), 0);
    if (!c.other.empty()) Lay(c.other, true);
    const std::vector<P3> along = AlongFoot(c.footX);
    const NSplbfEltPPts* e = Lay(along, true);
    AreaRect area(c.outline);
    ASSERT_EQ(clm::PutFoldCreases(1, pth_->eltPPtsSP, c.outline > 0 ? &area.b : nullptr), 0);
    const int n = static_cast<int>(along.size());
    const int out = (e->numPnt - n) / 2;
    ASSERT_EQ(e->numPnt, n + 2 * out);
    ASSERT_GT(out, 0);
    for (int i = 0; i <= 2; ++i)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(e->pntsSP[i].cpntA[k], along[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]);
    double far = 4.0;
    for (int j = 0; j < out; ++j) {
      const double* p = e->pntsSP[3 + j].cpntA;
      const double* back = e->pntsSP[3 + 2 * out - 2 - j].cpntA;
      EXPECT_NEAR(p[0], kFoot - kR, kTol) << j;
      EXPECT_LE(p[0], kFoot - kR) << j;  // not into the wall
      EXPECT_NEAR(p[2], kR, kTol) << j;  // on the floor
      EXPECT_GT(p[1], far) << j;         // on along the foot
      if (c.outline > 0) {
        EXPECT_LE(e->pntsSP[3 + j].tpntA[1], c.outline + kTol) << j;
      }
      far = p[1];
      if (j + 1 < out) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(back[k], p[k]) << j;
      }
    }
    EXPECT_NEAR(far, c.reach, 0.26);
    for (int i = 2; i < n; ++i)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(e->pntsSP[i + 2 * out].cpntA[k], along[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]);
  }
}

// A pass crossing the ramp's foot at a slant meets it pitch / sin(angle)
// from the next: it leaves the foot of the floor on one side of its
// crossing and of the ramp on the other to the pass beside it, farther
// off than the pitch leaves. After its crease point it is carried along
// the foot both ways (up to 1.5 pitches, or until a point would touch the
// part outside the area) and back each time, then goes on as it was.
// Every point put in stands at the crease, where the ball rests on the
// floor touching the ramp.
TEST_F(FoldCreases, APassCrossingAFoldAtASlantIsCarriedAlongItBothWays) {
  const std::vector<P3> pass = {{7.0, -8, kR}, {9.2, -6, RampSheet(9.2)}};
  const double yc = -8 + 2 * (kRampCrease - 7.0) / 2.2;  // where it crosses the foot
  struct Case {
    const char* name;
    double outline;  // where the area's outline crosses the foot (0: no bounds given)
    double lo, hi;   // y the crossing is carried to along the foot, either way
  };
  const Case cases[] = {
      {"alone", 0.0, yc - 1.5, yc + 1.5},
      {"the area's outline across the foot at y -5.5", -5.5, yc - 1.5, -5.5 - 0.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NSplbfEltPPts* e = Lay(pass);
    AreaRect area(c.outline);
    ASSERT_EQ(clm::PutFoldCreases(1, pth_->eltPPtsSP, c.outline < 0 ? &area.b : nullptr), 0);
    ASSERT_GT(e->numPnt, 3);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(e->pntsSP[0].cpntA[k], pass[0][static_cast<std::size_t>(k)]);
      EXPECT_EQ(e->pntsSP[e->numPnt - 1].cpntA[k], pass[1][static_cast<std::size_t>(k)]);
    }
    // Between the two points: the crease, then runs out along the foot
    // and back to the crease, the one way and the other.
    double lo = yc, hi = yc;
    for (int i = 1; i + 1 < e->numPnt; ++i) {
      const double* p = e->pntsSP[i].cpntA;
      EXPECT_NEAR(p[0], kRampCrease, kTol) << i;
      EXPECT_NEAR(p[2], kR, kTol) << i;
      if (c.outline < 0) {
        EXPECT_LE(e->pntsSP[i].tpntA[1], c.outline + kTol) << i;
      }
      lo = std::fmin(lo, p[1]);
      hi = std::fmax(hi, p[1]);
    }
    EXPECT_NEAR(e->pntsSP[1].cpntA[1], yc, kTol);
    EXPECT_NEAR(e->pntsSP[e->numPnt - 2].cpntA[1], yc, kTol);
    EXPECT_NEAR(lo, c.lo, 0.26);
    EXPECT_NEAR(hi, c.hi, 0.26);
  }
}

}  // namespace
