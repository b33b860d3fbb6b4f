// Repairs of the collected outer edges on collection forms built here: plates
// cut into faces whose shared edges are split differently end with exactly
// the plate's border (counted independently from the faces' outlines as the
// unit segments that only one face has), plates a little apart are merged
// by the surface-distance check unless the shared stretch is no longer than
// the check value, and the division, projection, conflict and judgement
// rules on small cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/bm.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"
#include "tests/model/outer_edge_fixture.h"
#include "tests/support/snap_capture.h"

namespace {

using namespace oetest;

// A face: its id and its outline as corners, counter-clockwise; every pair
// of consecutive corners is one straight boundary.
struct Face {
  std::int32_t id;
  Poly corners;
};

class OuterEdgeRepair : public mtest::ModelTest {
 protected:
  void TearDown() override {
    Release();
    mtest::ModelTest::TearDown();
  }
  // Frees the collection form and the surface list.
  void Release() {
    if (info_ != nullptr) {
      EXPECT_EQ(NSglbFreEdgInf(num_, info_), 0);
    }
    if (list_ != nullptr) {
      EXPECT_EQ(NSglbFreSfInf(list_), 0);
    }
    info_ = nullptr;
    list_ = nullptr;
  }

  // The collection form: one group, one loop per face (with its boxes),
  // and the surface list with one entry per face.
  // With perFace, every face is a group of its own.
  void Collect(const std::vector<Face>& faces, int pointsPerSide = 3, bool perFace = false) {
    const std::int32_t nf = static_cast<std::int32_t>(faces.size());
    num_ = perFace ? nf : 1;
    info_ = static_cast<NSglbfEdgGSfInf*>(BmCAllocAry(1, num_, sizeof(NSglbfEdgGSfInf)));
    for (std::int32_t g = 0; g < num_; ++g) {
      info_[g].nLop = perFace ? 1 : nf;
      info_[g].lops =
          static_cast<NSglbfGSfLop*>(BmCAllocAry(1, info_[g].nLop, sizeof(NSglbfGSfLop)));
      BoxOf({}, info_[g].box);
    }
    list_ = static_cast<NSglbfGrpSrfInf*>(BmCAllocAry(1, 1, sizeof(NSglbfGrpSrfInf)));
    list_->numSrf = nf;
    list_->srfInfs = static_cast<NSglbfSrfInf**>(BmCAllocAry(1, nf, sizeof(NSglbfSrfInf*)));
    for (std::size_t f = 0; f < faces.size(); ++f) {
      const Poly& c = faces[f].corners;
      NSglbfEdgGSfInf& g = info_[perFace ? f : 0];
      NSglbfGSfLop& lop = g.lops[perFace ? 0 : f];
      lop.nBnd = static_cast<std::int32_t>(c.size());
      lop.bnds = static_cast<NSglbfGSfBnd*>(BmCAllocAry(1, lop.nBnd, sizeof(NSglbfGSfBnd)));
      BoxOf({}, lop.box);
      for (std::size_t k = 0; k < c.size(); ++k) {
        NSglbfGSfBnd b = GsfBnd(faces[f].id * 100 + static_cast<std::int32_t>(k),
                                Line(c[k], c[(k + 1) % c.size()], pointsPerSide));
        b.srfId = faces[f].id;
        Mid(&b);
        lop.bnds[k] = b;
        Grow(lop.box, b.box);
      }
      Grow(g.box, lop.box);
      auto* e = static_cast<NSglbfSrfInf*>(BmCAllocAry(1, 1, sizeof(NSglbfSrfInf)));
      e->srfId = faces[f].id;
      list_->srfInfs[f] = e;
    }
  }
  static void Mid(NSglbfGSfBnd* b) {
    const std::int32_t n = b->npnt;
    if (n % 2 == 0)
      for (int a = 0; a < 3; ++a)
        b->mpnt[a] = 0.5 * (b->pnts[n / 2 - 1].cpntA[a] + b->pnts[n / 2].cpntA[a]);
    else
      std::memcpy(b->mpnt, b->pnts[n / 2].cpntA, sizeof b->mpnt);
  }
  static void Grow(double* box, const double* add) {
    for (int a = 0; a < 3; ++a) {
      box[2 * a] = std::fmin(box[2 * a], add[2 * a]);
      box[2 * a + 1] = std::fmax(box[2 * a + 1], add[2 * a + 1]);
    }
  }
  int Run(double chkTol, double chkVal, std::int32_t* noLop) {
    testing::internal::CaptureStdout();
    const int st = NSglbOutEdgInf(&num_, &info_, kTolA, chkTol, chkVal, 0.0, noLop, &list_);
    out_ = testing::internal::GetCapturedStdout();
    return st;
  }
  // The surfaces related to id (itself included), sorted.
  std::vector<std::int32_t> Related(std::int32_t id) {
    std::int32_t num = 0;
    std::int32_t* ids = nullptr;
    EXPECT_EQ(NSglbInqSfInf(id, list_, &num, &ids), 0);
    std::vector<std::int32_t> v(ids, ids + num);
    if (ids != nullptr) BmFreeArea(ids);
    std::sort(v.begin(), v.end());
    return v;
  }

  std::int32_t num_ = 0;
  NSglbfEdgGSfInf* info_ = nullptr;
  NSglbfGrpSrfInf* list_ = nullptr;
  std::string out_;
};

// The valid section of a boundary in its own direction: its start point,
// the list points strictly between its parameters, its end point.
Poly Section(const NSglbfGSfBnd& b) {
  Poly p = {{b.spnt[0], b.spnt[1], b.spnt[2]}};
  for (int i = 0; i < b.npnt; ++i)
    if (i > b.prm[0] && i < b.prm[1])
      p.push_back({b.pnts[i].cpntA[0], b.pnts[i].cpntA[1], b.pnts[i].cpntA[2]});
  p.push_back({b.epnt[0], b.epnt[1], b.epnt[2]});
  return p;
}

// The loop's polygon: the sections in loop order, each turned when the
// loop runs backwards along it.
Poly LoopPolygon(const NSglbfGSfLop& lop) {
  Poly all;
  for (int k = 0; k < lop.nBnd; ++k) {
    Poly s = Section(lop.bnds[k]);
    if (lop.bnds[k].dirflg == 4) s = Reversed(s);
    all.insert(all.end(), s.begin(), s.end());
  }
  return all;
}

// Unit segments of integer outlines, keyed by their lower corner and axis.
using Unit = std::tuple<long, long, int>;
std::map<Unit, int> UnitCounts(const std::vector<Face>& faces) {
  std::map<Unit, int> m;
  for (const Face& f : faces)
    for (std::size_t k = 0; k < f.corners.size(); ++k) {
      const P& a = f.corners[k];
      const P& b = f.corners[(k + 1) % f.corners.size()];
      const int axis = a[0] == b[0] ? 1 : 0;
      const long lo = std::lround(std::fmin(a[axis], b[axis]));
      const long hi = std::lround(std::fmax(a[axis], b[axis]));
      for (long t = lo; t < hi; ++t)
        ++m[axis == 0 ? Unit{t, std::lround(a[1]), 0} : Unit{std::lround(a[0]), t, 1}];
    }
  return m;
}

// Whether the point lies on one of the border's unit segments.
bool OnBorder(const std::map<Unit, int>& units, const P& p) {
  for (const auto& [u, n] : units) {
    if (n != 1) continue;
    const auto [x, y, axis] = u;
    const double x0 = static_cast<double>(x), y0 = static_cast<double>(y);
    const double x1 = axis == 0 ? x0 + 1 : x0, y1 = axis == 0 ? y0 : y0 + 1;
    const double cx = std::clamp(p[0], x0, x1), cy = std::clamp(p[1], y0, y1);
    if (std::hypot(p[0] - cx, p[1] - cy) < 1e-9) return true;
  }
  return false;
}

struct PlateCase {
  const char* name;
  std::vector<Face> faces;
};

// A 20 x 10 plate of two faces, left [0,10] and right [10,20], whose shared
// edge x = 10 is cut at the given heights on each side.
std::vector<Face> TwoFaces(std::vector<double> leftCuts, std::vector<double> rightCuts) {
  Poly l = {{0, 0, 0}, {10, 0, 0}};
  for (double y : leftCuts) l.push_back({10, y, 0});
  l.push_back({10, 10, 0});
  l.push_back({0, 10, 0});
  Poly r = {{10, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}};
  std::sort(rightCuts.rbegin(), rightCuts.rend());
  for (double y : rightCuts) r.push_back({10, y, 0});
  return {{1, l}, {2, r}};
}

const PlateCase kPlates[] = {
    {"WholeOverlap", TwoFaces({}, {})},
    {"ReversedSplitOnOneSide", TwoFaces({}, {4})},
    {"OneInsideTheOther", TwoFaces({3, 7}, {})},
    {"PartialOverlapsBothWays", TwoFaces({6}, {4})},
    {"StaggeredCuts", TwoFaces({2, 5, 8}, {3, 6})},
    // Four faces meeting at (10, 5): cuts that the neighbours do not share.
    {"FourFaces",
     {{1, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}},
      {2, {{10, 0, 0}, {20, 0, 0}, {20, 5, 0}, {10, 5, 0}}},
      {3, {{0, 5, 0}, {4, 5, 0}, {10, 5, 0}, {10, 10, 0}, {0, 10, 0}}},
      {4, {{10, 5, 0}, {16, 5, 0}, {20, 5, 0}, {20, 10, 0}, {10, 10, 0}, {10, 7, 0}}}}},
};

class PlateBorder : public OuterEdgeRepair, public testing::WithParamInterface<PlateCase> {};

TEST_P(PlateBorder, EndsWithExactlyThePlateBorderAndRelatedFaces) {
  const PlateCase& c = GetParam();
  // The faces in one group, then each face a group of its own.
  for (const bool perFace : {false, true}) {
    SCOPED_TRACE(perFace ? "group per face" : "one group");
    Collect(c.faces, 3, perFace);
    std::int32_t noLop = -1;
    ASSERT_EQ(Run(0.01, 0.0, &noLop), 0) << out_;
    EXPECT_EQ(noLop, 0);
    ASSERT_EQ(num_, 1);
    ASSERT_EQ(info_[0].nLop, 1);
    const NSglbfGSfLop& lop = info_[0].lops[0];
    const std::map<Unit, int> units = UnitCounts(c.faces);
    double border = 0.0, area = 0.0;
    for (const auto& [u, n] : units) border += n == 1 ? 1.0 : 0.0;
    for (const Face& f : c.faces) area += Shoelace(f.corners);
    // Every stretch of the loop lies on the border; together they are as
    // long as it and enclose the plate.
    double length = 0.0;
    for (int k = 0; k < lop.nBnd; ++k) {
      EXPECT_EQ(lop.bnds[k].outflg, 3);
      const Poly s = Section(lop.bnds[k]);
      for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        length += std::hypot(s[i + 1][0] - s[i][0], s[i + 1][1] - s[i][1]);
        for (int t = 0; t <= 8; ++t) {
          const double w = t / 8.0;
          const P q = {s[i][0] + w * (s[i + 1][0] - s[i][0]), s[i][1] + w * (s[i + 1][1] - s[i][1]),
                       0};
          EXPECT_TRUE(OnBorder(units, q)) << q[0] << ", " << q[1];
        }
      }
    }
    EXPECT_NEAR(length, border, 1e-9);
    EXPECT_NEAR(std::fabs(Shoelace(LoopPolygon(lop))), area, 1e-9);
    std::vector<std::int32_t> all;
    for (const Face& f : c.faces) all.push_back(f.id);
    for (const Face& f : c.faces) EXPECT_EQ(Related(f.id), all) << f.id;
    Release();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlateBorder, testing::ValuesIn(kPlates),
                         [](const testing::TestParamInfo<PlateCase>& i) { return i.param.name; });

// Two 10 x 10 plates 0.05 apart: the edge tolerance keeps them two loops,
// the surface-distance check (tolerance 0.1) merges the facing sides, and
// the check value gives the merge up again when it is at least the shared
// stretch (10 on each side). The right plate is loop 1, its partner loop 0.
TEST_F(OuterEdgeRepair, SurfaceDistanceMergesFacingSidesUnlessTheStretchIsShort) {
  struct Case {
    double chkVal;
    int loops;
    bool related;
  } const cases[] = {{0.0, 1, true}, {5.0, 1, true}, {10.0, 2, false}, {20.0, 2, false}};
  for (const Case& c : cases) {
    Collect({{1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
             {2, {{10.05, 0, 0}, {20.05, 0, 0}, {20.05, 10, 0}, {10.05, 10, 0}}}});
    std::int32_t noLop = -1;
    ASSERT_EQ(Run(0.1, c.chkVal, &noLop), 0) << out_;
    ASSERT_EQ(num_, 1);
    ASSERT_EQ(info_[0].nLop, c.loops) << c.chkVal;
    double area = 0.0;
    for (int l = 0; l < info_[0].nLop; ++l)
      area += std::fabs(Shoelace(LoopPolygon(info_[0].lops[l])));
    // One loop crosses the gap with straight edges.
    EXPECT_NEAR(area, c.loops == 1 ? 200.5 : 200.0, 1e-9) << c.chkVal;
    EXPECT_EQ(Related(1),
              c.related ? std::vector<std::int32_t>({1, 2}) : std::vector<std::int32_t>({1}))
        << c.chkVal;
    Release();
  }
}

TEST_F(OuterEdgeRepair, StatusesOfTheChecks) {
  // No candidate at all: the edge-loop check's 1 ends the checks.
  Collect({{1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}}});
  for (int b = 0; b < 4; ++b) info_[0].lops[0].bnds[b].outflg = 2;
  std::int32_t noLop = -1;
  EXPECT_EQ(Run(0.5, 0.0, &noLop), 1);
  EXPECT_EQ(noLop, 0);
  EXPECT_NE(out_.find("OUTEDG Nothing"), std::string::npos);
  Release();
  // A loop below the smallest area (0.01 when none is given): 3, and the
  // surface-distance check does not run.
  Collect({{1, {{0, 0, 0}, {0.05, 0, 0}, {0.05, 0.05, 0}, {0, 0.05, 0}}}});
  EXPECT_EQ(Run(0.5, 0.0, &noLop), 3);
  EXPECT_EQ(noLop, 1);
  EXPECT_NE(out_.find("OUTLOP Nothing"), std::string::npos);
  Release();
  // Two plates of one surface 0.05 apart are near but never merged.
  Collect({{1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
           {1, {{10.05, 0, 0}, {20.05, 0, 0}, {20.05, 10, 0}, {10.05, 10, 0}}}});
  EXPECT_EQ(Run(0.1, 0.0, &noLop), 0) << out_;
  ASSERT_EQ(num_, 1);
  EXPECT_EQ(info_[0].nLop, 2);
}

TEST_F(OuterEdgeRepair, BoxTestTouchingAtTheToleranceIsNear) {
  const double a[6] = {0, 1, 0, 1, 0, 1};
  const double b[6] = {1.5, 2, 0, 1, 0, 1};
  EXPECT_EQ(NSglbChkBox(a, b, 0.5), 2);
  EXPECT_EQ(NSglbChkBox(b, a, 0.5), 2);
  EXPECT_EQ(NSglbChkBox(a, b, 0.4999), 1);
  const double c[6] = {0, 1, 0, 1, 5, 6};  // apart in z only
  EXPECT_EQ(NSglbChkBox(a, c, 0.5), 1);
  EXPECT_EQ(NSglbFreMrgInf(0, nullptr), 0);
}

// ---------------------------------------------------------------------------
// Division of one boundary: a straight boundary from (0,0) to (10,0) in 11
// points, so that parameter t is the point (t, 0).
// ---------------------------------------------------------------------------

class Division : public OuterEdgeRepair {
 protected:
  void SetUp() override {
    OuterEdgeRepair::SetUp();
    Init();
  }
  void TearDown() override {
    Free();
    OuterEdgeRepair::TearDown();
  }
  void Init() {
    bnd_ = GsfBnd(7, Line({0, 0, 0}, {10, 0, 0}, 11));
    bnd_.mrgLop = 4;
    bnd_.mrgSrf = 40;
    bd_ = NSglbfBndDiv{};
    bd_.bndId = 7;
    bd_.divnum = 1;
  }
  void Free() {
    BmFreeArea(bnd_.pnts);
    for (void* p : {static_cast<void*>(bd_.divprm), static_cast<void*>(bd_.divPly),
                    static_cast<void*>(bd_.outflg), static_cast<void*>(bd_.lopno),
                    static_cast<void*>(bd_.srfId)})
      if (p != nullptr) BmFreeArea(p);
  }
  // One merge entry with division points at the given parameters (a
  // negative parameter: no flag).
  int Enter(double s, double e, int kind) {
    const double sp[3] = {s, 0, 0}, ep[3] = {e, 0, 0};
    const int sf = s >= 0 ? 1 : 0, ef = e >= 0 ? 1 : 0;
    NSglbfBndDiv* p = &bd_;
    return NSglbCreDivPl(&bnd_, bd_.divnum + sf + ef, sf, sp, s, ef, ep, e, kind, &p);
  }
  std::vector<double> Prms() const { return {bd_.divprm, bd_.divprm + bd_.divnum - 1}; }
  std::vector<int> Flags() const { return {bd_.outflg, bd_.outflg + bd_.divnum}; }
  NSglbfGSfBnd bnd_{};
  NSglbfBndDiv bd_{};
};

TEST_F(Division, PointsAreStoredAscendingEachWithItsOwnPoint) {
  ASSERT_EQ(Enter(7.5, 2.5, 2), 0);
  EXPECT_EQ(Prms(), (std::vector<double>{2.5, 7.5}));
  EXPECT_EQ(bd_.divPly[0], 2.5);
  EXPECT_EQ(bd_.divPly[3], 7.5);
  EXPECT_EQ(Flags(), (std::vector<int>{3, 2, 3}));
  EXPECT_EQ(bd_.lopno[1], 4);
  EXPECT_EQ(bd_.srfId[1], 40);
}

TEST_F(Division, KindsMarkTheirPiecesAndPointsAccumulate) {
  struct Step {
    double s, e;
    int kind;
    std::vector<double> prms;
    std::vector<int> flags;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"StartToPoint", {{-1, 3, 1, {3}, {2, 3}}}},
      {"PointToEnd", {{6, -1, 3, {6}, {3, 2}}}},
      {"Between", {{2, 4, 2, {2, 4}, {3, 2, 3}}}},
      // A second entry at the same point only marks the other piece.
      {"SamePointMarksInPlace", {{6, -1, 3, {6}, {3, 2}}, {6, -1, 1, {6}, {2, 2}}}},
      // Two points both equal to existing ones: the division stays.
      {"BothPointsExisting", {{2, 8, 2, {2, 8}, {3, 2, 3}}, {2, 8, 2, {2, 8}, {3, 2, 3}}}},
      // A new point inside an earlier division shifts the old pieces.
      {"NewPointBeforeOld", {{-1, 6, 3, {6}, {3, 2}}, {-1, 2, 1, {2, 6}, {2, 3, 2}}}},
      {"NewPointAfterOld", {{-1, 2, 1, {2}, {2, 3}}, {8, -1, 3, {2, 8}, {2, 3, 2}}}},
      // One of two points coinciding with an old one is entered once.
      {"OneCoincidingPoint", {{-1, 4, 1, {4}, {2, 3}}, {4, 7, 2, {4, 7}, {2, 2, 3}}}},
  };
  for (const auto& c : cases) {
    Free();
    Init();
    for (const Step& s : c.steps) {
      ASSERT_EQ(Enter(s.s, s.e, s.kind), 0) << c.name;
      EXPECT_EQ(Prms(), s.prms) << c.name;
      EXPECT_EQ(Flags(), s.flags) << c.name;
      for (int m = 0; m + 1 < bd_.divnum; ++m)
        EXPECT_EQ(bd_.divPly[3 * m], bd_.divprm[m]) << c.name;
    }
  }
}

// A planned failure of any memory request of a division ends it with the
// memory status and leaves no area of it held; a call that gets through
// gives the division of a plain run.
TEST_F(Division, EachAllocationFailureEndsWithTheMemoryStatus) {
  struct Step {
    double s, e;
    int kind;
  };
  const struct {
    const char* name;
    std::vector<Step> before;  // entries made first, without failures
    Step last;                 // the entry whose requests fail in turn
  } cases[] = {
      {"FirstDivisionTwoPoints", {}, {7.5, 2.5, 2}},
      {"FirstDivisionNoPoint", {}, {-1, -1, 0}},
      {"NewPointIntoDivision", {{-1, 6, 3}}, {-1, 2, 1}},
      // A point there already: the working arrays shrink.
      {"CoincidingPointShrinks", {{-1, 4, 1}}, {4, 7, 2}},
      {"BothPointsExisting", {{2, 8, 2}}, {2, 8, 2}},
  };
  for (const auto& c : cases) {
    auto prepare = [&] {
      Init();
      for (const Step& s : c.before) ASSERT_EQ(Enter(s.s, s.e, s.kind), 0) << c.name;
    };
    Free();
    const std::int32_t base = korvan_test::BmHeldNow().areas;
    prepare();
    ASSERT_EQ(Enter(c.last.s, c.last.e, c.last.kind), 0) << c.name;
    const std::vector<double> want = Prms();
    const std::vector<int> wantFlags = Flags();
    Free();
    prepare();
    const int failed = mtest::FailEachRequest(
        [&] { return Enter(c.last.s, c.last.e, c.last.kind); },
        [&](std::int64_t k, int rc, bool fired, const std::string&) {
          if (rc == 0) {
            EXPECT_EQ(Prms(), want) << c.name << " " << k;
            EXPECT_EQ(Flags(), wantFlags) << c.name << " " << k;
          } else {
            EXPECT_TRUE(fired) << c.name << " " << k;
            EXPECT_EQ(rc, -1) << c.name << " " << k;
          }
          Free();
          EXPECT_EQ(korvan_test::BmHeldNow().areas, base) << c.name << " " << k;
          prepare();
        });
    EXPECT_GT(failed, 0) << c.name;
  }
}

// Pieces of a divided boundary as SetDivPl builds them (edge tolerance
// 0.01): each with its parameters, outer flag, valid count and middle.
struct PieceCase {
  const char* name;
  std::vector<double> prms;                 // division parameters
  std::vector<int> flags;                   // per piece
  std::vector<std::array<double, 2>> want;  // parameters of the pieces made
  std::vector<int> wantFlags;
};

class Pieces : public OuterEdgeRepair, public testing::WithParamInterface<PieceCase> {};

TEST_P(Pieces, ShortPiecesJoinANeighbour) {
  const PieceCase& c = GetParam();
  Collect({{1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}}}, 11);
  NSglbfGSfDiv* div = nullptr;
  // Division information made by hand for the first boundary.
  div = static_cast<NSglbfGSfDiv*>(BmCAllocAry(1, 1, sizeof(NSglbfGSfDiv)));
  div->numLop = 1;
  div->lopDiv = static_cast<NSglbfLopDiv*>(BmCAllocAry(1, 1, sizeof(NSglbfLopDiv)));
  NSglbfLopDiv& ld = div->lopDiv[0];
  ld.numBnd = 3;
  ld.bndDiv = static_cast<NSglbfBndDiv*>(BmCAllocAry(1, 3, sizeof(NSglbfBndDiv)));
  for (int b = 0; b < 3; ++b) ld.bndDiv[b].divnum = 1;
  NSglbfBndDiv& bd = ld.bndDiv[0];
  bd.divnum = static_cast<std::int32_t>(c.flags.size());
  bd.divprm = static_cast<double*>(BmAllocAry(1, bd.divnum - 1, sizeof(double)));
  bd.divPly = static_cast<double*>(BmCAllocAry(1, bd.divnum - 1, 3 * sizeof(double)));
  bd.outflg = static_cast<std::int32_t*>(BmAllocAry(1, bd.divnum, 4));
  bd.lopno = static_cast<std::int32_t*>(BmCAllocAry(1, bd.divnum, 4));
  bd.srfId = static_cast<std::int32_t*>(BmCAllocAry(1, bd.divnum, 4));
  for (int m = 0; m + 1 < bd.divnum; ++m) {
    bd.divprm[m] = c.prms[static_cast<std::size_t>(m)];
    bd.divPly[3 * m] = c.prms[static_cast<std::size_t>(m)];  // parameter t is (t, 0)
  }
  for (int m = 0; m < bd.divnum; ++m) bd.outflg[m] = c.flags[static_cast<std::size_t>(m)];
  // The undivided sides come out as they were, each with its own copy of
  // the points; a side cut back by the duplicate check gets its count.
  info_[0].lops[0].bnds[2].cutflg = 1;
  NSglbfGSfBnd side[2] = {info_[0].lops[0].bnds[1], info_[0].lops[0].bnds[2]};
  const Poly sidePts[2] = {PolyOf(side[0].pnts, side[0].npnt), PolyOf(side[1].pnts, side[1].npnt)};
  ASSERT_EQ(NSglbSetDivPl(1, kTolA, div, &info_), 0);
  const NSglbfGSfLop& lop = info_[0].lops[0];
  ASSERT_EQ(lop.nBnd, static_cast<int>(c.want.size()) + 2);
  for (int k = 0; k < 2; ++k) {
    const NSglbfGSfBnd& o = lop.bnds[lop.nBnd - 2 + k];
    NSglbfGSfBnd want = side[k];
    if (k == 1) {
      want.cutflg = 0;
      want.nValid = want.npnt;
    }
    // Field by field (padding bytes are not part of a record).
    EXPECT_EQ(std::tie(o.bndId, o.npnt, o.srfId, o.mrgLop, o.mrgSrf, o.jntflg, o.dirflg, o.cutflg,
                       o.nValid, o.outflg),
              std::tie(want.bndId, want.npnt, want.srfId, want.mrgLop, want.mrgSrf, want.jntflg,
                       want.dirflg, want.cutflg, want.nValid, want.outflg))
        << k;
    for (int a = 0; a < 6; ++a) EXPECT_EQ(o.box[a], want.box[a]) << k;
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(o.spnt[a], want.spnt[a]) << k;
      EXPECT_EQ(o.epnt[a], want.epnt[a]) << k;
      EXPECT_EQ(o.mpnt[a], want.mpnt[a]) << k;
    }
    EXPECT_EQ(o.prm[0], want.prm[0]);
    EXPECT_EQ(o.prm[1], want.prm[1]);
    EXPECT_NE(o.pnts, side[k].pnts);
    EXPECT_EQ(PolyOf(o.pnts, o.npnt), sidePts[k]);
  }
  for (std::size_t k = 0; k < c.want.size(); ++k) {
    const NSglbfGSfBnd& p = lop.bnds[k];
    const double s = c.want[k][0], e = c.want[k][1];
    EXPECT_EQ(p.prm[0], s) << k;
    EXPECT_EQ(p.prm[1], e) << k;
    EXPECT_EQ(p.spnt[0], s) << k;
    EXPECT_EQ(p.epnt[0], e) << k;
    EXPECT_EQ(p.outflg, c.wantFlags[k]) << k;
    EXPECT_EQ(p.npnt, 11);
    // Valid count: floor(e) - floor(s) + 2, one fewer on a whole end; 0
    // for the whole list.
    const int n = (s == 0 && e == 10) ? 0
                                      : static_cast<int>(std::floor(e) - std::floor(s)) +
                                            (e == std::floor(e) ? 1 : 2);
    EXPECT_EQ(p.nValid, n) << k;
    const double mid = n == 2 ? 0.5 * (s + e) : std::floor(s) + (n == 0 ? 11 : n) / 2;
    EXPECT_DOUBLE_EQ(p.mpnt[0], mid) << k;
    EXPECT_EQ(p.box[0], s);
    EXPECT_EQ(p.box[1], e);
  }
  for (int b = 0; b < 3; ++b) {
    NSglbfBndDiv& x = ld.bndDiv[b];
    for (void* q :
         {static_cast<void*>(x.divprm), static_cast<void*>(x.divPly), static_cast<void*>(x.outflg),
          static_cast<void*>(x.lopno), static_cast<void*>(x.srfId)})
      if (q != nullptr) BmFreeArea(q);
  }
  BmFreeArea(ld.bndDiv);
  BmFreeArea(div->lopDiv);
  BmFreeArea(div);
}

const PieceCase kPieces[] = {
    {"ThreePieces", {2.5, 7}, {3, 2, 3}, {{0, 2.5}, {2.5, 7}, {7, 10}}, {3, 2, 3}},
    {"ShortMiddleJoinsTheNext", {4, 4.005}, {3, 2, 3}, {{0, 4}, {4, 10}}, {3, 3}},
    {"ShortLastJoinsTheLastKept", {6, 9.995}, {3, 2, 2}, {{0, 6}, {6, 10}}, {3, 2}},
    {"SeveralShortLastJoin", {6, 9.992, 9.996}, {3, 2, 3, 2}, {{0, 6}, {6, 10}}, {3, 2}},
    {"ShortFirstJoinsTheNext", {0.004}, {3, 2}, {{0, 10}}, {2}},
    {"TwoPointPieceTakesTheMidpoint",
     {3.2, 3.7},
     {3, 2, 3},
     {{0, 3.2}, {3.2, 3.7}, {3.7, 10}},
     {3, 2, 3}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Pieces, testing::ValuesIn(kPieces),
                         [](const testing::TestParamInfo<PieceCase>& i) { return i.param.name; });

// ---------------------------------------------------------------------------
// Adjacency of two straight boundaries along the x axis; A's ends fall on B
// as stated, B runs from 0 to 10 in 11 points.
// ---------------------------------------------------------------------------

TEST_F(OuterEdgeRepair, AdjacencyKindsAndStretchMiddles) {
  struct Case {
    const char* name;
    double as, ae;  // A from (as, 0) to (ae, 0)
    int divS, divE, odivS, odivE, onS, onE;
    int kind;
    double mid, len;  // middle of the covered stretch of B (x) and its length
  } const cases[] = {
      {"EndsOnBothEnds", 10, 0, 0, 0, 0, 0, 2, 1, 4, 5, 10},
      {"InsideB", 3, 7.5, 1, 1, 0, 0, 0, 0, 4, 5.25, 4.5},
      {"InsideOneSegment", 3.2, 3.6, 1, 1, 0, 0, 0, 0, 4, 3.4, 0.4},
      {"CoversBBeyondBothEnds", -2, 12, 0, 0, 1, 1, 3, 4, 2, 5, 10},
      {"CoversBStartNotDividing", -2, 12, 0, 0, 0, 1, 3, 4, 1, 5, 10},
      {"StartOnStartEndBeyond", 0, 12, 0, 0, 1, 1, 1, 4, 5, 5, 10},
      {"StartOnStartEndBeyondNoEndDivision", 0, 12, 0, 0, 1, 0, 1, 4, 4, 5, 10},
      {"StartOnStartEndInside", 0, 6, 0, 1, 0, 0, 1, 0, 4, 3, 6},
      {"StartBeyondStartEndInside", -3, 4, 0, 1, 1, 0, 3, 0, 3, 2, 4},
      {"NothingApplies", 3, 20, 1, 0, 0, 0, 0, 0, 0, 5, 0},
  };
  Poly bp = Line({0, 0, 0}, {10, 0, 0}, 11);
  for (const Case& c : cases) {
    NSglbfGSfBnd a = GsfBnd(1, Line({c.as, 0, 0}, {c.ae, 0, 0}, 2));
    NSglbfGSfBnd b = GsfBnd(2, bp);
    b.mpnt[0] = 5;
    const double ps[3] = {std::clamp(c.as, 0.0, 10.0), 0, 0};
    const double pe[3] = {std::clamp(c.ae, 0.0, 10.0), 0, 0};
    double out[2] = {-1, -1};
    std::int32_t kind = -1;
    ASSERT_EQ(NSglbChkAdjEg(&a, a.npnt, a.pnts, &b, b.npnt, b.pnts, ps, pe, ps[0], pe[0], c.divS,
                            c.divE, c.odivS, c.odivE, c.onS, c.onE, kTolA, out, &kind),
              0)
        << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_NEAR(b.shmpnt[0], c.mid, 1e-9) << c.name;
    EXPECT_NEAR(out[1], c.len, 1e-9) << c.name;
    // The middle lies on A (a straight line along x) whenever a stretch was
    // found.
    EXPECT_NEAR(out[0], 0.0, 1e-9) << c.name;
    BmFreeArea(a.pnts);
    BmFreeArea(b.pnts);
  }
}

// Merging of two boundaries of different loops within the check tolerance.
class Merge : public OuterEdgeRepair {
 protected:
  struct Res {
    int st;
    int kA, kB;  // merge kinds appended (0 none)
  };
  Res Try(const Poly& a, const Poly& b, double chkTol = 0.1) {
    NSglbfGSfBnd A = GsfBnd(1, a), B = GsfBnd(2, b);
    A.srfId = 10;
    B.srfId = 20;
    A.mrgLop = 1;
    B.mrgLop = 0;
    Mid(&A);
    Mid(&B);
    auto* ma = static_cast<NSglbfBndMrgInf*>(BmCAllocAry(1, 1, sizeof(NSglbfBndMrgInf)));
    auto* mb = static_cast<NSglbfBndMrgInf*>(BmCAllocAry(1, 1, sizeof(NSglbfBndMrgInf)));
    NSglbfGSfLop la{}, lb{};
    Res r{};
    r.st = NSglbMrg2Edg(&la, &lb, &A, &B, 0, 0, kTolA, chkTol, &ma, &mb);
    r.kA = ma->mrgnum > 0 ? ma->outflg[0] : 0;
    r.kB = mb->mrgnum > 0 ? mb->outflg[0] : 0;
    if (ma->mrgnum > 0) {
      lastA_ = {ma->sdivprm[0], ma->edivprm[0]};
      EXPECT_EQ(ma->mrgInf[0], mb);
      EXPECT_EQ(ma->srfId[0], 20);
      EXPECT_EQ(ma->lopno[0], 1);
    }
    NSglbfLopMrgInf recs[2] = {};
    for (int i = 0; i < 2; ++i) {
      recs[i].numBnd = 1;
      recs[i].bndMrg = static_cast<NSglbfBndMrgInf**>(BmAllocAry(1, 1, sizeof(void*)));
    }
    recs[0].bndMrg[0] = ma;
    recs[1].bndMrg[0] = mb;
    auto* arr = static_cast<NSglbfLopMrgInf*>(BmAllocAry(1, 2, sizeof(NSglbfLopMrgInf)));
    arr[0] = recs[0];
    arr[1] = recs[1];
    EXPECT_EQ(NSglbFreMrgInf(2, arr), 0);
    BmFreeArea(A.pnts);
    BmFreeArea(B.pnts);
    return r;
  }
  std::array<double, 2> lastA_{};
};

TEST_F(Merge, WholeMergeNeedsAQuarterOfTheLength) {
  // A from 0 to 10; B lies beside a stretch of it 0.05 away. B's ends
  // divide A; A's ends lie beyond B's ends, so B is merged whole (kind 4)
  // and A between the two points (kind 2).
  const Res r = Try(Line({0, 0, 0}, {10, 0, 0}, 11), Line({3, 0.05, 0}, {6, 0.05, 0}, 4));
  EXPECT_EQ(r.st, 0);
  EXPECT_EQ(r.kA, 2);
  EXPECT_EQ(r.kB, 4);
  EXPECT_NEAR(lastA_[0], 3.0, 1e-12);
  EXPECT_NEAR(lastA_[1], 6.0, 1e-12);
  // A runs 0.05 beside B (0.9 long) and then far away and back: its ends
  // lie on B's ends, but the stretch of B it covers is below a quarter of
  // its own length (11), so the pair is refused; without the detour both
  // are merged whole.
  const Poly b = Line({3, 0, 0}, {3.9, 0, 0}, 2);
  const Res detour = Try({{3, 0.05, 0}, {4, 0.05, 0}, {4, 5, 0}, {3.9, 5, 0}, {3.9, 0.05, 0}}, b);
  EXPECT_EQ(detour.st, 1);
  EXPECT_EQ(detour.kA + detour.kB, 0);
  const Res straight = Try(Line({3, 0.05, 0}, {3.9, 0.05, 0}, 2), b);
  EXPECT_EQ(straight.st, 0);
  EXPECT_EQ(straight.kA, 4);
  EXPECT_EQ(straight.kB, 4);
}

TEST_F(Merge, EndsSnapWithinAHundredthAndOneParameterIsNotAStretch) {
  // B's start falls 0.005 before A's end (0.0071 away): it snaps onto A's
  // end and counts as on the end, not as a division point; B's end
  // divides A.
  const Res r = Try(Line({0, 0, 0}, {10, 0, 0}, 11), Line({9.995, 0.005, 0}, {4, 0.005, 0}, 3));
  EXPECT_EQ(r.st, 0);
  EXPECT_EQ(r.kA, 3);  // from the division point at 4 to A's end
  EXPECT_EQ(r.kB, 4);
  EXPECT_EQ(lastA_[0], 10.0);
  EXPECT_NEAR(lastA_[1], 4.0, 1e-12);
  // Both ends of B project onto A's end: not merged.
  const Res one = Try(Line({0, 0, 0}, {10, 0, 0}, 11), Line({10.05, 0, 0}, {10.09, 0, 0}, 2));
  EXPECT_EQ(one.st, 1);
}

// Conflicts among the merge entries of one boundary.
class Conflicts : public OuterEdgeRepair {
 protected:
  // A record with entries (kind, dist, partner record, sprm, eprm).
  NSglbfBndMrgInf* Rec(std::int32_t id) {
    auto* m = static_cast<NSglbfBndMrgInf*>(BmCAllocAry(1, 1, sizeof(NSglbfBndMrgInf)));
    m->bndId = id;
    recs_.push_back(m);
    return m;
  }
  void Add(NSglbfBndMrgInf* m, int kind, double dist, NSglbfBndMrgInf* partner, double s = 0,
           double e = 0) {
    const double p[3] = {0, 0, 0};
    // Kinds 1..4 as given; a cancelled entry is entered as 4 then cleared.
    GlbOeMrgEnt en{0, 0, p, p, s, e, dist, kind == 0 ? 4 : kind, 0, 0, partner};
    glbOeMrgAdd(1, m, en);
    if (kind == 0) m->outflg[m->mrgnum - 1] = 0;
  }
  void Settle(NSglbfBndMrgInf* m) {
    NSglbfGSfBnd b = GsfBnd(m->bndId, Line({0, 0, 0}, {10, 0, 0}, 11));
    NSglbfGSfLop lop{1, &b, {}};
    NSglbfBndMrgInf* ptrs[1] = {m};
    NSglbfLopMrgInf rec{0, 0, 1, 1, ptrs};
    NSglbfLopMrgInf* rp = &rec;
    EXPECT_EQ(NSglbChkNeaEg(&lop, &rp), 0);
    BmFreeArea(b.pnts);
  }
  void TearDown() override {
    auto* arr = static_cast<NSglbfLopMrgInf*>(BmCAllocAry(1, 1, sizeof(NSglbfLopMrgInf)));
    arr->numBnd = static_cast<std::int32_t>(recs_.size());
    arr->bndMrg = static_cast<NSglbfBndMrgInf**>(BmAllocAry(1, arr->numBnd, sizeof(void*)));
    for (int i = 0; i < arr->numBnd; ++i) arr->bndMrg[i] = recs_[static_cast<std::size_t>(i)];
    EXPECT_EQ(NSglbFreMrgInf(1, arr), 0);
    OuterEdgeRepair::TearDown();
  }
  std::vector<NSglbfBndMrgInf*> recs_;
};

TEST_F(Conflicts, TheNearerWholeMergeStaysAndTheOtherPartnerLetsGo) {
  NSglbfBndMrgInf* me = Rec(1);
  NSglbfBndMrgInf* p1 = Rec(2);
  NSglbfBndMrgInf* p2 = Rec(3);
  Add(me, 4, 0.05, p1);
  Add(me, 4, 0.02, p2);
  Add(p1, 4, 0.05, me);
  Add(p2, 4, 0.02, me);
  Settle(me);
  EXPECT_EQ(me->outflg[0], 0);
  EXPECT_EQ(me->outflg[1], 4);
  EXPECT_EQ(p1->outflg[0], 0);  // the dropped partner's entry towards us
  EXPECT_EQ(p2->outflg[0], 4);
}

TEST_F(Conflicts, ANearerRejectedPartnerRemovesTheOnlyDivision) {
  NSglbfBndMrgInf* me = Rec(1);
  NSglbfBndMrgInf* p1 = Rec(2);
  NSglbfBndMrgInf* p2 = Rec(3);
  Add(me, 2, 0.08, p1, 3, 6);
  Add(me, 0, 0.03, p2);
  Add(p1, 4, 0.08, me);
  Settle(me);
  EXPECT_EQ(me->outflg[0], 0);
  EXPECT_EQ(p1->outflg[0], 0);
  // The same with the rejected partner farther: the division stays.
  NSglbfBndMrgInf* me2 = Rec(4);
  NSglbfBndMrgInf* q1 = Rec(5);
  Add(me2, 2, 0.02, q1, 3, 6);
  Add(me2, 0, 0.03, p2);
  Add(q1, 4, 0.02, me2);
  Settle(me2);
  EXPECT_EQ(me2->outflg[0], 2);
  EXPECT_EQ(q1->outflg[0], 4);
}

TEST_F(Conflicts, OverlappingDivisionsKeepTheNearerUnlessStartAndEndKinds) {
  NSglbfBndMrgInf* me = Rec(1);
  NSglbfBndMrgInf* p1 = Rec(2);
  NSglbfBndMrgInf* p2 = Rec(3);
  Add(me, 2, 0.05, p1, 2, 6);
  Add(me, 2, 0.02, p2, 4, 8);
  Add(p1, 4, 0.05, me);
  Add(p2, 4, 0.02, me);
  Settle(me);
  EXPECT_EQ(me->outflg[0], 0);
  EXPECT_EQ(me->outflg[1], 2);
  EXPECT_EQ(p1->outflg[0], 0);
  // A kind-1 and a kind-3 entry overlapping are both kept.
  NSglbfBndMrgInf* me2 = Rec(4);
  Add(me2, 1, 0.05, p1, 6, 6);
  Add(me2, 3, 0.02, p2, 4, 4);
  Settle(me2);
  EXPECT_EQ(me2->outflg[0], 1);
  EXPECT_EQ(me2->outflg[1], 3);
}

// ---------------------------------------------------------------------------
// Edge judgement: loop 0 holds a candidate (boundary 1) between two
// non-candidates; loop 1 holds one other candidate, a stretch at the given
// xy distance from the first's start point, at height z.
// ---------------------------------------------------------------------------

TEST_F(OuterEdgeRepair, IsolatedCandidateIsDroppedBeyondFiveTolerancesInXY) {
  // Tolerances whose sums are exact: five of them are 0.078125.
  const double tol[2] = {0.015625, kTolA[1]};
  const double five = 5 * tol[0];
  struct Case {
    const char* name;
    double dist, z;
    int want;
  } const cases[] = {
      {"Far", five + 1.0 / 1024, 0, 2},
      {"ExactlyFiveTolerances", five, 0, 3},
      {"ExactlyFiveTolerancesFarInZ", five, 30, 3},
      {"Near", five / 2, 0, 3},
  };
  for (const Case& c : cases) {
    // Loop 0: boundary 1 from (10, 0) to (10, 10) between non-candidates.
    // Loop 1: boundary 0 from (10 + d, -5) to (10 + d, 0) between
    // non-candidates, its end d from the other's start in xy.
    const double x = 10 + c.dist;
    Collect({{1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
             {2, {{x, -5, c.z}, {x, 0, c.z}, {x + 3, -3, c.z}}}});
    NSglbfGSfLop& l0 = info_[0].lops[0];
    l0.bnds[0].outflg = 2;
    l0.bnds[2].outflg = 0;
    l0.bnds[3].outflg = 2;
    NSglbfGSfLop& l1 = info_[0].lops[1];
    l1.bnds[1].outflg = 2;
    l1.bnds[2].outflg = 2;
    ASSERT_EQ(NSglbChkEdgJdg(num_, &info_, tol), 0) << c.name;
    EXPECT_EQ(l0.bnds[1].outflg, c.want) << c.name;
    // Judged after the first: it stays only while the first does.
    EXPECT_EQ(l1.bnds[0].outflg, c.want) << c.name;
    Release();
  }
  // A candidate beside another candidate is not judged.
  Collect({{1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}}});
  info_[0].lops[0].bnds[0].outflg = 2;
  ASSERT_EQ(NSglbChkEdgJdg(num_, &info_, kTolA), 0);
  for (int b = 1; b < 4; ++b) EXPECT_EQ(info_[0].lops[0].bnds[b].outflg, 3);
}

}  // namespace

namespace {

using namespace oetest;

// Non-edge runs of a square loop of four 10-long sides (11 points each),
// with outer flags, partner loops and divisions set by hand.
class NonEdges : public OuterEdgeRepair {
 protected:
  void SetUp() override {
    OuterEdgeRepair::SetUp();
    Collect({{1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}}}, 11);
    lop_ = &info_[0].lops[0];
    div_ = static_cast<NSglbfLopDiv*>(BmCAllocAry(1, 1, sizeof(NSglbfLopDiv)));
    div_->numBnd = 4;
    div_->bndDiv = static_cast<NSglbfBndDiv*>(BmCAllocAry(1, 4, sizeof(NSglbfBndDiv)));
    for (int b = 0; b < 4; ++b) div_->bndDiv[b].divnum = 1;
  }
  void TearDown() override {
    for (int b = 0; b < 4; ++b) FreeDiv(&div_->bndDiv[b]);
    BmFreeArea(div_->bndDiv);
    BmFreeArea(div_);
    OuterEdgeRepair::TearDown();
  }
  static void FreeDiv(NSglbfBndDiv* d) {
    for (void* q : {static_cast<void*>(d->divprm), static_cast<void*>(d->divPly),
                    static_cast<void*>(d->outflg), static_cast<void*>(d->lopno),
                    static_cast<void*>(d->srfId)})
      if (q != nullptr) BmFreeArea(q);
    *d = NSglbfBndDiv{};
    d->divnum = 1;
  }
  // Boundary b merged whole towards partner loop p.
  void Whole(int b, int p) {
    lop_->bnds[b].outflg = 2;
    lop_->bnds[b].mrgLop = p;
  }
  // Boundary b cut at the given parameters into pieces with the given
  // flags and partners (parameter t of side b lies t along it).
  void Cut(int b, std::vector<double> prms, std::vector<int> flags, std::vector<int> partners) {
    NSglbfBndDiv& d = div_->bndDiv[b];
    FreeDiv(&d);
    const NSglbfGSfBnd& bnd = lop_->bnds[b];
    d.divnum = static_cast<std::int32_t>(flags.size());
    d.divprm = static_cast<double*>(BmAllocAry(1, d.divnum - 1, sizeof(double)));
    d.divPly = static_cast<double*>(BmAllocAry(1, d.divnum - 1, 3 * sizeof(double)));
    d.outflg = static_cast<std::int32_t*>(BmAllocAry(1, d.divnum, 4));
    d.lopno = static_cast<std::int32_t*>(BmAllocAry(1, d.divnum, 4));
    d.srfId = static_cast<std::int32_t*>(BmCAllocAry(1, d.divnum, 4));
    for (int m = 0; m + 1 < d.divnum; ++m) {
      const double t = prms[static_cast<std::size_t>(m)];
      d.divprm[m] = t;
      for (int a = 0; a < 3; ++a)
        d.divPly[3 * m + a] = bnd.spnt[a] + t / 10 * (bnd.epnt[a] - bnd.spnt[a]);
    }
    for (int m = 0; m < d.divnum; ++m) {
      d.outflg[m] = flags[static_cast<std::size_t>(m)];
      d.lopno[m] = partners[static_cast<std::size_t>(m)];
    }
  }
  std::vector<NSglbfEdgSeg> Segs() {
    std::int32_t n = 0;
    NSglbfEdgSeg* s = nullptr;
    EXPECT_EQ(NSglbCreNonEg(lop_, div_, 0.01, &n, &s), 0);
    std::vector<NSglbfEdgSeg> v;
    for (int i = 0; i < n; ++i)
      if (s[i].posflg != -1) v.push_back(s[i]);
    if (s != nullptr) BmFreeArea(s);
    return v;
  }
  NSglbfGSfLop* lop_ = nullptr;
  NSglbfLopDiv* div_ = nullptr;
};

TEST_F(NonEdges, ARunThroughTheClosingPointIsOneSegment) {
  Whole(0, 1);
  Whole(3, 1);
  const auto v = Segs();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].posflg, 3);
  EXPECT_EQ(v[0].bndNo[0], 3);
  EXPECT_EQ(v[0].bndNo[1], 0);
  EXPECT_EQ(v[0].lopno, 1);
  EXPECT_NEAR(v[0].segdst, 20.0, 1e-9);
}

TEST_F(NonEdges, RunsTowardsDifferentPartnersStaySeparate) {
  // Partner loop 0 is a loop like any other.
  Whole(1, 0);
  Whole(2, 2);
  const auto v = Segs();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].lopno, 0);
  EXPECT_EQ(v[1].lopno, 2);
  EXPECT_EQ(v[0].bndNo[1], 1);
  EXPECT_EQ(v[1].bndNo[0], 2);
}

TEST_F(NonEdges, PiecesOfAReversedBoundaryRunInLoopOrder) {
  // Side 1 runs backwards in the loop; its piece from 0 to 4 is merged and
  // comes last in running order, then side 2 continues the run.
  lop_->bnds[1].dirflg = 4;
  Cut(1, {4}, {2, 3}, {1, 0});
  Whole(2, 1);
  const auto v = Segs();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].bndNo[0], 1);
  EXPECT_EQ(v[0].segNo[0], 1);
  EXPECT_EQ(v[0].prm[0], 4.0);
  EXPECT_NEAR(v[0].sPnt[1], 4.0, 1e-12);  // (10, 4): the piece's end
  EXPECT_EQ(v[0].bndNo[1], 2);
  EXPECT_EQ(v[0].segNo[1], 0);
  EXPECT_NEAR(v[0].segdst, 14.0, 1e-9);
}

TEST_F(NonEdges, GivingUpARunRestoresOnlyItsOwnPieces) {
  // Side 1 in three pieces: the first merged towards loop 1, the last
  // towards loop 5. Giving up the run towards loop 1 leaves the other.
  Cut(1, {3, 7}, {2, 3, 2}, {1, 0, 5});
  auto v = Segs();
  ASSERT_EQ(v.size(), 2u);
  v[0].mrgflg = 1;
  NSglbfGSfLop* lp = lop_;
  NSglbfLopDiv* dp = div_;
  ASSERT_EQ(NSglbChgNonEg(&lp, &dp, 2, v.data()), 0);
  const NSglbfBndDiv& d = div_->bndDiv[1];
  ASSERT_EQ(d.divnum, 3);
  EXPECT_EQ(d.outflg[0], 3);
  EXPECT_EQ(d.outflg[1], 3);
  EXPECT_EQ(d.outflg[2], 2);
  // A whole merged side given up becomes an outer edge again.
  Whole(3, 1);
  v = Segs();
  ASSERT_EQ(v.size(), 2u);
  v[1].mrgflg = 1;
  ASSERT_EQ(NSglbChgNonEg(&lp, &dp, 2, v.data()), 0);
  EXPECT_EQ(lop_->bnds[3].outflg, 3);
  EXPECT_EQ(div_->bndDiv[1].outflg[2], 2);
}

// A boundary whose valid section is the second half of its list (from
// parameter 10 of 21 points on the line y = 0, x from -10 to 10) merged
// with a shorter one beside it: the parameters and the middle of the
// shared stretch count in the whole list.
TEST_F(OuterEdgeRepair, MergeOfAValidSectionCountsInTheWholeList) {
  NSglbfGSfBnd A = GsfBnd(1, Line({-10, 0, 0}, {10, 0, 0}, 21));
  A.prm[0] = 10;
  A.nValid = 11;
  A.spnt[0] = 0;
  A.srfId = 10;
  A.mrgLop = 1;
  A.mpnt[0] = 5;
  NSglbfGSfBnd B = GsfBnd(2, Line({2, 0.05, 0}, {7, 0.05, 0}, 6));
  B.srfId = 20;
  B.mpnt[0] = 4.5;
  B.mpnt[1] = 0.05;
  auto* ma = static_cast<NSglbfBndMrgInf*>(BmCAllocAry(1, 1, sizeof(NSglbfBndMrgInf)));
  auto* mb = static_cast<NSglbfBndMrgInf*>(BmCAllocAry(1, 1, sizeof(NSglbfBndMrgInf)));
  NSglbfGSfLop la{}, lb{};
  ASSERT_EQ(NSglbMrg2Edg(&la, &lb, &A, &B, 0, 0, kTolA, 0.1, &ma, &mb), 0);
  ASSERT_EQ(ma->mrgnum, 1);
  EXPECT_EQ(ma->outflg[0], 2);
  EXPECT_NEAR(ma->sdivprm[0], 12.0, 1e-12);
  EXPECT_NEAR(ma->edivprm[0], 17.0, 1e-12);
  ASSERT_EQ(mb->mrgnum, 1);
  EXPECT_EQ(mb->outflg[0], 4);
  // The middle of the stretch of A that B covers: x = 4.5.
  EXPECT_NEAR(A.shmpnt[0], 4.5, 1e-12);
  EXPECT_NEAR(A.shmpnt[1], 0.0, 1e-12);
  auto* arr = static_cast<NSglbfLopMrgInf*>(BmCAllocAry(1, 1, sizeof(NSglbfLopMrgInf)));
  arr->numBnd = 2;
  arr->bndMrg = static_cast<NSglbfBndMrgInf**>(BmAllocAry(1, 2, sizeof(void*)));
  arr->bndMrg[0] = ma;
  arr->bndMrg[1] = mb;
  EXPECT_EQ(NSglbFreMrgInf(1, arr), 0);
  BmFreeArea(A.pnts);
  BmFreeArea(B.pnts);
}

// A planned failure of any memory request of a merge of two boundaries
// (the test copies of valid sections, the merge entries) ends it with the
// memory status and leaves nothing held once the records are released; a
// merge that gets through appends the plain entries.
TEST_F(OuterEdgeRepair, EachAllocationFailureOfAMergeEndsWithTheMemoryStatus) {
  struct Kinds {
    int st, nA, nB, kA, kB;
  };
  std::int64_t failAt = 0;  // the request that fails (0 none)
  bool fired = false;
  // validB: B a valid section of a longer list too (both copied).
  auto merge = [&](bool validB) {
    NSglbfGSfBnd A = GsfBnd(1, Line({-10, 0, 0}, {10, 0, 0}, 21));
    A.prm[0] = 10;
    A.nValid = 11;
    A.spnt[0] = 0;
    A.srfId = 10;
    A.mrgLop = 1;
    A.mpnt[0] = 5;
    NSglbfGSfBnd B = validB ? GsfBnd(2, Line({-3, 0.05, 0}, {7, 0.05, 0}, 11))
                            : GsfBnd(2, Line({2, 0.05, 0}, {7, 0.05, 0}, 6));
    if (validB) {
      B.prm[0] = 5;
      B.nValid = 6;
      B.spnt[0] = 2;
    }
    B.srfId = 20;
    B.mpnt[0] = 4.5;
    B.mpnt[1] = 0.05;
    auto* ma = static_cast<NSglbfBndMrgInf*>(BmCAllocAry(1, 1, sizeof(NSglbfBndMrgInf)));
    auto* mb = static_cast<NSglbfBndMrgInf*>(BmCAllocAry(1, 1, sizeof(NSglbfBndMrgInf)));
    NSglbfGSfLop la{}, lb{};
    testing::internal::CaptureStdout();
    BmFailNth(failAt);
    Kinds k{};
    k.st = NSglbMrg2Edg(&la, &lb, &A, &B, 0, 0, kTolA, 0.1, &ma, &mb);
    fired = BmFailFired();
    BmFailNth(0);
    testing::internal::GetCapturedStdout();
    k.nA = ma->mrgnum;
    k.nB = mb->mrgnum;
    k.kA = ma->mrgnum > 0 ? ma->outflg[0] : 0;
    k.kB = mb->mrgnum > 0 ? mb->outflg[0] : 0;
    auto* arr = static_cast<NSglbfLopMrgInf*>(BmCAllocAry(1, 1, sizeof(NSglbfLopMrgInf)));
    arr->numBnd = 2;
    arr->bndMrg = static_cast<NSglbfBndMrgInf**>(BmAllocAry(1, 2, sizeof(void*)));
    arr->bndMrg[0] = ma;
    arr->bndMrg[1] = mb;
    EXPECT_EQ(NSglbFreMrgInf(1, arr), 0);
    BmFreeArea(A.pnts);
    BmFreeArea(B.pnts);
    return k;
  };
  for (const bool validB : {false, true}) {
    const std::int32_t base = korvan_test::BmHeldNow().areas;
    failAt = 0;
    const Kinds want = merge(validB);
    ASSERT_EQ(want.st, 0) << validB;
    ASSERT_EQ(want.nA, 1) << validB;
    ASSERT_EQ(want.nB, 1) << validB;
    int failed = 0;
    for (failAt = 1;; ++failAt) {
      const Kinds k = merge(validB);
      if (k.st == 0) {
        EXPECT_EQ(k.nA, want.nA) << validB << " " << failAt;
        EXPECT_EQ(k.nB, want.nB) << validB << " " << failAt;
        EXPECT_EQ(k.kA, want.kA) << validB << " " << failAt;
        EXPECT_EQ(k.kB, want.kB) << validB << " " << failAt;
      } else {
        EXPECT_TRUE(fired) << validB << " " << failAt;
        EXPECT_EQ(k.st, -1) << validB << " " << failAt;
        ++failed;
      }
      EXPECT_EQ(korvan_test::BmHeldNow().areas, base) << validB << " " << failAt;
      if (!fired) break;
    }
    EXPECT_GT(failed, 0) << validB;
  }
}

// A planned failure of any memory request of the repairs of two faces side
// by side (their surface-distance check merges the facing sides) ends them
// with a failure status of a check and leaves nothing held once the
// collection form is released; repairs that get through relate the faces
// as plain ones do.
TEST_F(OuterEdgeRepair, EachAllocationFailureOfTheRepairsEndsWithAFailureStatus) {
  const std::vector<Face> faces = {
      {1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
      {2, {{10.05, 0, 0}, {20.05, 0, 0}, {20.05, 10, 0}, {10.05, 10, 0}}}};
  const std::int32_t base = korvan_test::BmHeldNow().areas;
  std::int32_t noLop = -1;
  Collect(faces);
  ASSERT_EQ(Run(0.1, 20.0, &noLop), 0) << out_;
  const std::vector<std::int32_t> want = Related(1);
  Release();
  int failed = 0;
  for (std::int64_t k = 1;; ++k) {
    Collect(faces);
    BmFailNth(k);
    const int st = Run(0.1, 20.0, &noLop);
    const bool fired = BmFailFired();
    BmFailNth(0);
    if (st == 0) {
      EXPECT_EQ(Related(1), want) << k;
    } else {
      EXPECT_TRUE(fired) << k;
      EXPECT_TRUE(st <= -3 && st >= -6) << k << " status " << st;
      ++failed;
    }
    Release();
    EXPECT_EQ(korvan_test::BmHeldNow().areas, base) << k;
    if (!fired) break;
  }
  EXPECT_GT(failed, 0);
}

class TracedRepairs : public korvan_test::SnapCapture<OuterEdgeRepair> {};

// Traced, the repairs write their projections, divisions, runs and
// relations into the snap output.
TEST_F(TracedRepairs, WritesProjectionsDivisionsRunsAndRelations) {
  std::string ids = "MODE TRACE";
  for (const char* f : {"NSglbOutEdgInf", "NSglbChkSfDst", "NSglbFreMrgInf", "NSglbCreDivPl",
                        "NSglbSetDivPl", "NSglbMrg2Edg", "NSglbChkNeaEg", "NSglbChkMrgPl",
                        "NSglbCreNonEg", "NSglbChgNonEg", "NSglbAddSfRlt", "NSglbChkEdgJdg",
                        "NSglbChkNeaPl", "NSglbChkEdgPl", "NSglbChk2Edg", "NSglbChkAdjEg"})
    ids += std::string("\nENTRY ") + f;
  Start(ids);
  Collect(TwoFaces({6}, {4}));
  std::int32_t noLop = -1;
  ASSERT_EQ(Run(0.01, 0.0, &noLop), 0) << out_;
  Release();
  Collect({{1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
           {2, {{10.05, 0, 0}, {20.05, 0, 0}, {20.05, 10, 0}, {10.05, 10, 0}}}});
  ASSERT_EQ(Run(0.1, 20.0, &noLop), 0) << out_;
  const std::string out = Stop();
  for (const char* line :
       {"numGrpSrf = 1", "stdivFlg1:0, eddivFlg1;1", "before MidPnt:", "-----CreDivInf Start-----",
        "srfId[1] - [2]", "chkTol = 0.100000, chkVal = 20.000000", "lopno:0, posflg:2, mrgflg:1",
        "grpNo=0, lopNo=0, edgNo=0"})
    EXPECT_TRUE(Has(out, line)) << line;
}

}  // namespace
