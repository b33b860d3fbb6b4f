// Touch areas of the MD offset outline on scan lines built here (touch
// points from the lines' own tool directions, area points by a brute-force
// nearest point on the outline), and the assist points moved onto the
// offset outline by the window of outline positions the touch areas give.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <filesystem>

#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/offset/md_header_fixture.h"
#include "tests/support/dbg_path_reader.h"

namespace {

using mchtest::P;
using mchtest::Pts;

// The square 0..10 at z 0 with a vertex every step, closed: position p
// lies on the bottom edge for p <= 10 / step, and so on counterclockwise.
Pts Square(double step) {
  Pts v;
  const int k = static_cast<int>(std::lround(10.0 / step));
  for (int i = 0; i < k; ++i) v.push_back({i * step, 0, 0});
  for (int i = 0; i < k; ++i) v.push_back({10, i * step, 0});
  for (int i = 0; i < k; ++i) v.push_back({10 - i * step, 10, 0});
  for (int i = 0; i < k; ++i) v.push_back({0, 10 - i * step, 0});
  v.push_back({0, 0, 0});
  return v;
}

// Nearest point of q on the open polyline l in space: the point and its
// position (segment index plus parameter), the earlier segment on ties.
std::pair<P, double> Nearest(const Pts& l, const P& q) {
  double best = std::numeric_limits<double>::max(), pos = 0.0;
  P at{};
  for (std::size_t i = 0; i + 1 < l.size(); ++i) {
    double d[3], w[3], dd = 0.0, dw = 0.0;
    for (int k = 0; k < 3; ++k) {
      d[k] = l[i + 1][k] - l[i][k];
      w[k] = q[k] - l[i][k];
      dd += d[k] * d[k];
      dw += d[k] * w[k];
    }
    const double t = std::clamp(dw / dd, 0.0, 1.0);
    P p{l[i][0] + t * d[0], l[i][1] + t * d[1], l[i][2] + t * d[2]};
    const double e = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
    if (e < best - 1e-12) {
      best = e;
      at = p;
      pos = static_cast<double>(i) + t;
    }
  }
  return {at, pos};
}

// A scan line of one polyline from 0 to 10 along it (a point every 0.5) at
// tool-centre height zc, every point touching at C - r n.
struct ScanLine {
  std::vector<NSplbfPlyLPnt> pts;
  NSscnfScnPlyL ply{};
  NSscnfScnLin lin{};
  ScanLine(int dir, double cross, double zc, P n, double r) {
    for (int i = 0; i <= 20; ++i) {
      NSplbfPlyLPnt q{};
      q.cpntA[dir] = 0.5 * i;
      q.cpntA[1 - dir] = cross;
      q.cpntA[2] = zc;
      for (int k = 0; k < 3; ++k) q.tpntA[k] = q.cpntA[k] - r * n[k];
      pts.push_back(q);
    }
    ply.NPNT = static_cast<std::int32_t>(pts.size());
    ply.PNTP = pts.data();
    for (int k = 0; k < 3; ++k) {
      ply.BOX[2 * k] = 1e9;
      ply.BOX[2 * k + 1] = -1e9;
      for (const NSplbfPlyLPnt& q : pts) {
        ply.BOX[2 * k] = std::min(ply.BOX[2 * k], q.cpntA[k]);
        ply.BOX[2 * k + 1] = std::max(ply.BOX[2 * k + 1], q.cpntA[k]);
      }
    }
    lin.linAxs = dir == 0 ? 1 : 3;
    lin.nrmAxs = dir == 0 ? 4 : 1;
    lin.numPly = 1;
    lin.plyA = &ply;
  }
};

const double kS = std::sqrt(0.5);
constexpr double kR = 0.5;

class TouchAreas : public mchtest::MdHeaderTest {
 protected:
  void SetUp() override {
    MdHeaderTest::SetUp();
    NSkvnxOffRad = kR;
    // x lines (along x) at y 0.5 and 9.5, y lines at x 0.5 and 9.5; the
    // tool leans towards the outline it stands next to.
    x_[0] = &xl0_;
    x_[1] = &xl1_;
    y_[0] = &yl0_;
    y_[1] = &yl1_;
    for (int i = 0; i < 2; ++i) {
      xr_[i] = x_[i]->lin;
      yr_[i] = y_[i]->lin;
    }
    set_[0] = {2, {0, 0}, xr_};
    set_[1] = {2, {0, 0}, yr_};
    NSkvnxScnSetA[0] = &set_[0];
    NSkvnxScnSetA[1] = &set_[1];
  }
  // An offset point on scan line sno of direction dir, on its polyline 0 at
  // parameter par.
  struct OffPt {
    P c;
    int dir, sno;
    double par;
  };
  NSkvnfShpAr* MakeOffset(const std::vector<OffPt>& pts) {
    Pts c;
    for (const OffPt& o : pts) c.push_back(o.c);
    NSkvnfShpAr* s = mchtest::MakeShape(c, true);
    NSkvnfArePnt* p = s->pntFstSP;
    for (const OffPt& o : pts) {
      p->cF = static_cast<std::uint8_t>(o.dir);
      p->sno[o.dir] = o.sno;
      p->lno[o.dir] = 0;
      p->par[o.dir] = o.par;
      p = p->nxvSP;
    }
    return s;
  }
  ScanLine xl0_{0, 0.5, 0.5, {0, kS, kS}, kR}, xl1_{0, 9.5, 0.5, {0, -kS, kS}, kR};
  ScanLine yl0_{1, 0.5, 0.5, {kS, 0, kS}, kR}, yl1_{1, 9.5, 0.5, {-kS, 0, kS}, kR};
  ScanLine* x_[2]{};
  ScanLine* y_[2]{};
  NSscnfScnLin xr_[2]{}, yr_[2]{};
  NSscnfScnSet set_[2]{};
};

// Every offset point gets the outline point nearest to its touch point
// and that point's position; where no polyline holds the point, the
// touch point of the polyline point nearest to its parameter is taken.
TEST_F(TouchAreas, AreaPointsFromTouchPoints) {
  const Pts outline = Square(1.0);
  const std::vector<OffPt> offs = {
      {{2, 0.5, 0.5}, 0, 0, 4.0},        {{9.5, 3, 0.5}, 1, 1, 6.0},
      {{9.5, 7.25, 0.5}, 1, 1, 14.5},    {{4.25, 9.5, 0.5}, 0, 1, 8.5},
      {{0.5, 6.0, 0.5}, 1, 0, 12.0},
      // Beyond the polyline: parameter 3.5 rounds up to point 4 (x 2.0),
      // 3.49 down to point 3 (x 1.5).
      {{12, 0.5, 0.5}, 0, 0, 3.5},       {{12, 0.5, 0.5}, 0, 0, 3.49},
  };
  NSkvnfShpAr* shp = mchtest::MakeShape(outline, true);
  NSkvnfShpAr* off = MakeOffset(offs);
  ::testing::internal::CaptureStdout();
  const int st = NSkvnCreTchAr(shp, off);
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0) << out;
  const P leanOf[2][2] = {{{0, kS, kS}, {0, -kS, kS}}, {{kS, 0, kS}, {-kS, 0, kS}}};
  NSkvnfArePnt* q = off->pntFstSP;
  for (std::size_t i = 0; i < offs.size(); ++i, q = q->nxvSP) {
    SCOPED_TRACE("offset point " + std::to_string(i));
    const OffPt& o = offs[i];
    P t{};
    if (o.c[0] > 10) {
      const int pos = static_cast<int>(std::floor(o.par + 0.5));
      const NSplbfPlyLPnt& s = (o.dir == 0 ? x_ : y_)[o.sno]->pts[static_cast<std::size_t>(pos)];
      t = {s.tpntA[0], s.tpntA[1], s.tpntA[2]};
    } else {
      const P& n = leanOf[o.dir][o.sno];
      for (int k = 0; k < 3; ++k) t[k] = o.c[k] - kR * n[k];
    }
    const auto [at, pos] = Nearest(outline, t);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(q->pnt[k], at[k], 1e-9);
      EXPECT_EQ(q->ofp[k], o.c[k]) << "the offset point stays";
    }
    EXPECT_NEAR(q->parOutl, pos, 1e-9);
  }
  mchtest::FreeShape(shp);
  mchtest::FreeShape(off);
}

TEST_F(TouchAreas, BadScanDirectionStops) {
  NSkvnfShpAr* shp = mchtest::MakeShape(Square(1.0), true);
  NSkvnfShpAr* off = MakeOffset({{{2, 0.5, 0.5}, 0, 0, 4.0}, {{3, 0.5, 0.5}, 0, 0, 6.0}});
  off->pntFstSP->nxvSP->cF = 2;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCreTchAr(shp, off), -2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n[NSkvnCreTchAr ERROR(-2)] Input Parameter\n");
  EXPECT_NEAR(off->pntFstSP->parOutl, 2.0, 1e-9) << "the point before keeps its new value";
  EXPECT_EQ(off->pntFstSP->nxvSP->parOutl, -1.0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCreTchAr(nullptr, off), -1);
  ::testing::internal::GetCapturedStdout();
  mchtest::FreeShape(shp);
  mchtest::FreeShape(off);
}

// The assist points: the offset outline's points carry their outline
// positions (as the touch areas leave them); the outline is the square
// with a vertex every 1 (positions 0 to 40) and the offset radius 2.5.
class AssistPoints : public mchtest::MdHeaderTest {
 protected:
  struct OffAt {
    P c;
    double pos;
  };
  void Make(const std::vector<OffAt>& offs, const Pts& asts) {
    NSkvnxOffRad = 2.5;
    Build(Square(1.0), {});
    Pts c;
    for (const OffAt& o : offs) c.push_back(o.c);
    hd_.areSP->aftshp = mchtest::MakeShape(c, true);
    NSkvnfArePnt* p = hd_.areSP->aftshp->pntFstSP;
    for (const OffAt& o : offs) {
      p->parOutl = o.pos;
      p = p->nxvSP;
    }
    hd_.numAst = static_cast<std::int32_t>(asts.size());
    hd_.astSP = static_cast<NSkvnfAstPnt*>(
        BmCAllocArea(1, static_cast<std::int32_t>(asts.size() * sizeof(NSkvnfAstPnt))));
    for (std::size_t i = 0; i < asts.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        hd_.astSP[i].pntA[k] = asts[i][k];
        hd_.astSP[i].ofsA[k] = 7.0;  // shows what is left unchanged
      }
    }
  }
};

struct AstCase {
  const char* name;
  P ast;
  double outPar;  // -1.0 off the outline
  int idx;        // chosen offset point, -1 none
};

// Offset points: 0 the proper one below (5, 0); 1 nearer to (5, 0) in
// space, but touching the top side; 2 on the wrap window of (0.5, 0); 3
// nearer to (0.5, 0), outside its window; 4 on the top; 5 exactly on the
// forward end of the window of (5, 0).
const std::vector<std::pair<P, double>> kOffs = {
    {{5, 2.5, 0}, 5.0},  {{5.2, 1.0, 0}, 25.0}, {{2.5, 1.0, 0}, 39.0},
    {{1.0, 0.2, 0}, 35.0}, {{5, 7.5, 0}, 25.0},  {{7, 0.4, 0}, 7.0},
};

const std::vector<AstCase> kAstCases = {
    // k0 5: the walks pass 2.5 at points 8 and 2, so positions 3 to 7 count
    // (the ends with a margin): point 5 at 7.0 is nearest among them.
    {"WindowAroundAVertex", {5, 0, 0}, 5.0, 5},
    // k0 0: forward to point 3, backward past the closing point to 38; the
    // window wraps and takes positions above 38 or below 3.
    {"WindowWrappingPastTheStart", {0.5, 0, 0}, 0.5, 2},
    // Positions 13 to 17 hold no offset point: the nearest of all is taken.
    {"EmptyWindowTakesNearestOfAll", {10, 5, 0}, 15.0, 5},
    {"OffTheOutline", {5, -1, 0}, -1.0, -1},
};

class AssistPointCases : public AssistPoints, public ::testing::WithParamInterface<AstCase> {};

TEST_P(AssistPointCases, LandWhereTheTouchAreasSay) {
  const AstCase& c = GetParam();
  std::vector<OffAt> offs;
  for (const auto& [p, pos] : kOffs) offs.push_back({p, pos});
  Make(offs, {c.ast});
  ASSERT_EQ(NSkvnOffAstPt(&hd_), 0);
  const NSkvnfAstPnt& a = hd_.astSP[0];
  EXPECT_NEAR(a.outPar, c.outPar, 1e-9);
  EXPECT_EQ(a.ofsIdx, static_cast<double>(c.idx));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(a.ofsA[k], c.idx < 0 ? 7.0 : kOffs[static_cast<std::size_t>(c.idx)].first[k]);
    EXPECT_EQ(a.pntA[k], c.ast[k]);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AssistPointCases, ::testing::ValuesIn(kAstCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(AssistPoints, NoneOrNoHeader) {
  Make({{{5, 2.5, 0}, 5.0}}, {});
  EXPECT_EQ(NSkvnOffAstPt(&hd_), 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnOffAstPt(nullptr), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n[NSkvnOffAstPt ERROR(-1)] Input Parameter\n");
}

// The whole way: touch areas made on the scan lines, then an assist point
// on the bottom side lands on the offset point whose touch area lies within
// the offset radius of it along the outline (a vertex every 0.25).
TEST_F(TouchAreas, AssistPointOnTheTouchAreas) {
  Build(Square(0.25), {});
  hd_.areSP->aftshp = MakeOffset({{{9.5, 3, 0.5}, 1, 1, 6.0},
                                  {{2, 0.5, 0.5}, 0, 0, 4.0},
                                  {{4.25, 9.5, 0.5}, 0, 1, 8.5}});
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(NSkvnCreTchAr(hd_.areSP->bfrshp, hd_.areSP->aftshp), 0);
  ::testing::internal::GetCapturedStdout();
  hd_.numAst = 1;
  hd_.astSP = static_cast<NSkvnfAstPnt*>(BmCAllocArea(1, sizeof(NSkvnfAstPnt)));
  hd_.astSP[0].pntA[0] = 2.2;
  ASSERT_EQ(NSkvnOffAstPt(&hd_), 0);
  EXPECT_NEAR(hd_.astSP[0].outPar, 2.2 / 0.25, 1e-9);
  EXPECT_EQ(hd_.astSP[0].ofsIdx, 1.0);
  EXPECT_EQ(hd_.astSP[0].ofsA[0], 2.0);
  EXPECT_EQ(hd_.astSP[0].ofsA[1], 0.5);
}

}  // namespace

namespace {

class TracedTouchAreas : public korvan_test::SnapCapture<TouchAreas> {};

// Traced, every point's three-point paths go to the two debug path files
// named from the case name with "Nrm" in front.
TEST_F(TracedTouchAreas, WritesTheDebugPaths) {
  std::filesystem::create_directories("path");
  std::strcpy(NSkvnxPrmSet.slvPrmSP->casNam, "abcdef");
  NSkvnfShpAr* shp = mchtest::MakeShape(Square(1.0), true);
  NSkvnfShpAr* off = MakeOffset({{{2, 0.5, 0.5}, 0, 0, 4.0}, {{9.5, 3, 0.5}, 1, 1, 6.0}});
  Start("MODE TRACE\nENTRY NSkvnCreTchAr");
  ::testing::internal::CaptureStdout();
  const int st = NSkvnCreTchAr(shp, off);
  ::testing::internal::GetCapturedStdout();
  const std::string snap = Stop();
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(Has(snap, "bfrNum=41, aftNum=2")) << snap;
  EXPECT_TRUE(Has(snap, "\tofparA=(0.000000,2.000000)")) << snap;
  for (const char* f : {"path/NrmdefT", "path/NrmdefN"}) {
    const korvan_test::DbgPathFile d = korvan_test::ReadDbgPathFile(f);
    ASSERT_EQ(d.error, "") << f;
    ASSERT_EQ(d.paths.size(), 1u) << f;
    EXPECT_EQ(d.paths[0].points.size(), 6u) << f;
  }
  // The first path runs from the offset point to its area point and back.
  const korvan_test::DbgPathFile t = korvan_test::ReadDbgPathFile("path/NrmdefT");
  const auto& p = t.paths[0].points;
  EXPECT_EQ(p[0].x, 2.0f);
  EXPECT_EQ(p[1].y, 0.0f);
  EXPECT_EQ(p[2].y, 0.5f);
  mchtest::FreeShape(shp);
  mchtest::FreeShape(off);
}

}  // namespace

namespace {

// With PLY_IO on and the polylines parked in the polyline store, each scan
// line's points are fetched for the point on it and released again; the
// area points are those of the lines held in memory.
TEST_F(TouchAreas, ParkedPolylinesFetchedAndReleased) {
  for (const char* v : {"NSPLBTMPFILE", "NSPLBFIGFILE", "CAMWORK", "NSPLBPAGESIZ", "NSPLBFILESIZ"})
    unsetenv(v);
  ASSERT_EQ(NSplbIofInt(), 0);
  int groups[10] = {5, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  NSscnfScnPlyL* plys[4] = {&xl0_.ply, &xl1_.ply, &yl0_.ply, &yl1_.ply};
  for (NSscnfScnPlyL* p : plys) {
    const auto bytes = static_cast<std::int32_t>(p->NPNT * sizeof(NSplbfPlyLPnt));
    auto* copy = static_cast<NSplbfPlyLPnt*>(BmAllocArea(1, bytes));
    std::memcpy(copy, p->PNTP, static_cast<std::size_t>(bytes));
    p->PNTP = copy;
    ASSERT_EQ(NSplbIofPlPtA(1, 1, 1, p), 0);
    p->PNTP = nullptr;
  }
  NSkvnxPrmSet.slvPrmSP->plyIo = 1;
  const std::vector<OffPt> offs = {{{2, 0.5, 0.5}, 0, 0, 4.0}, {{9.5, 3, 0.5}, 1, 1, 6.0},
                                   {{12, 0.5, 0.5}, 0, 0, 3.5}};
  const double want[3] = {2.0, 13.0, 2.0};  // positions on the square (a vertex every 1)
  NSkvnfShpAr* shp = mchtest::MakeShape(Square(1.0), true);
  NSkvnfShpAr* off = MakeOffset(offs);
  ::testing::internal::CaptureStdout();
  const int st = NSkvnCreTchAr(shp, off);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, 0) << out;
  NSkvnfArePnt* q = off->pntFstSP;
  for (int i = 0; i < 3; ++i, q = q->nxvSP) EXPECT_NEAR(q->parOutl, want[i], 1e-9) << i;
  for (NSscnfScnPlyL* p : plys) EXPECT_EQ(p->PNTP, nullptr);
  mchtest::FreeShape(shp);
  mchtest::FreeShape(off);
  EXPECT_EQ(NSplbIofTrm(), 0);
}

}  // namespace
