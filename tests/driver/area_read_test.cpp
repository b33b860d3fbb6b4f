// The machining area at INIT: the curve sets of an area file written by the
// independent figure writer become shapes (points on their curves, chains,
// point roles, boxes, loops split off), and the check by area type orders
// and orients them or refuses them with its status and reason line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/driver/driver_fixture.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/snap_capture.h"
#include "korvan_test_paths.h"

namespace {

using korvan_test::CaseRecordsTest;
using V3 = entenc::V3;

// A curve of an area file: a line, or an arc about a centre in the XY plane.
struct Crv {
  V3 a, b;
  bool arc = false;
  V3 c{};
  double r = 0.0;
};
Crv Ln(V3 a, V3 b) { return Crv{a, b}; }

// One curve set: its curves in order, whether it is closed, and how far its
// record box reaches beyond its curves on every side (a loose box).
struct Set {
  std::vector<Crv> crvs;
  bool closed;
  double loose = 0.0;
};

std::vector<Crv> Poly(const std::vector<V3>& p, bool close) {
  std::vector<Crv> v;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) v.push_back(Ln(p[i], p[i + 1]));
  if (close) v.push_back(Ln(p.back(), p.front()));
  return v;
}

korvan_test::FigModel AreaModel(const std::vector<Set>& sets) {
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  std::int32_t cad = 1;
  for (const Set& s : sets) {
    entenc::CrvSet cs{};
    cs.ocflg = s.closed ? 2 : 1;
    std::vector<V3> pts;
    for (const Crv& c : s.crvs) {
      pts.push_back(c.a);
      pts.push_back(c.b);
      if (c.arc) {
        entenc::CArc a{excase::BoxOf({{c.c[0] - c.r, c.c[1] - c.r, c.c[2]},
                                      {c.c[0] + c.r, c.c[1] + c.r, c.c[2]}}),
                       c.c, {0, 0, 1}, c.r, c.a, c.b};
        m.ents.push_back(excase::Ent(231, entenc::carc(a), cad++));
        pts.push_back({c.c[0] - c.r, c.c[1] - c.r, c.c[2]});
        pts.push_back({c.c[0] + c.r, c.c[1] + c.r, c.c[2]});
      } else {
        m.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(c.a, c.b)), cad++));
      }
      cs.ents.push_back({static_cast<std::int32_t>(m.ents.size()), 1});
    }
    cs.box = excase::BoxOf(pts);
    for (int k = 0; k < 3; ++k) cs.box[2 * k] -= s.loose, cs.box[2 * k + 1] += s.loose;
    cs.ctol = {0.01, 0.0174533};
    m.ents.push_back(excase::Ent(400, entenc::crvset(cs), cad++));
  }
  if (sets.empty()) m.ents.push_back(excase::Ent(220, entenc::lin(excase::Line({0, 0, 0}, {1, 0, 0})), 1));
  return m;
}

// Frees an area record with its shapes.
void FreeArea(NSkvnfArea* a) {
  if (a == nullptr) return;
  for (NSkvnfShpAr* arr : {a->arshpSP, a->wkshpSP}) {
    if (arr == nullptr) continue;
    for (int i = 0; i < a->numshp; ++i) EXPECT_EQ(NSkvnFreShpAr(&arr[i]), 0);
    BmFreeArea(arr);
  }
  BmFreeArea(a);
}

struct AreaRun {
  int creSt = 0;
  int chkSt = 1;  // 1: not checked
  std::string out;
  NSkvnfArea* area = nullptr;
};

class AreaTest : public CaseRecordsTest {
 protected:
  void SetUp() override {
    CaseRecordsTest::SetUp();
    NSkvnxOffRad = 3.0;
  }
  void TearDown() override {
    FreeArea(run_.area);
    CaseRecordsTest::TearDown();
  }
  // Writes the area file, opens it and reads and checks the area.
  const AreaRun& Run(const std::vector<Set>& sets, int areTyp, bool check = true) {
    korvan_test::WriteFile("area.fig", korvan_test::BuildFigure(AreaModel(sets)));
    return RunFile("area.fig", areTyp, check);
  }
  const AreaRun& RunFile(const std::string& path, int areTyp, bool check) {
    NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
    s->areTyp = static_cast<std::uint8_t>(areTyp);
    EXPECT_EQ(NSapiInit(), 0);
    EXPECT_GE(NSapiGetOpn(nullptr, path.c_str(), nullptr, &s->areMdlNo), 0);
    ::testing::internal::CaptureStdout();
    run_.creSt = NSkvnCreAre(&run_.area);
    if (check && run_.creSt == 0) run_.chkSt = NSkvnChkAre(run_.area);
    run_.out = ::testing::internal::GetCapturedStdout();
    return run_;
  }
  AreaRun run_;
};

double Dist(const double* p, const V3& q) {
  return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                   (p[2] - q[2]) * (p[2] - q[2]));
}

// Distance of p from the segment ab.
double SegDist(const double* p, const V3& a, const V3& b) {
  double ab[3], ap[3];
  double l2 = 0.0, t = 0.0;
  for (int k = 0; k < 3; ++k) {
    ab[k] = b[k] - a[k];
    ap[k] = p[k] - a[k];
    l2 += ab[k] * ab[k];
    t += ab[k] * ap[k];
  }
  t = l2 > 0.0 ? std::fmin(1.0, std::fmax(0.0, t / l2)) : 0.0;
  double d = 0.0;
  for (int k = 0; k < 3; ++k) d += (ap[k] - t * ab[k]) * (ap[k] - t * ab[k]);
  return std::sqrt(d);
}

// The structure every shape made from curve sets has: a doubly linked chain
// of numpnt points with running pids, each curve's points on its curve
// (within the approximation tolerance, no chord longer than the offset
// radius), aflg 2 ... 1 ... 3 per curve, the curve box of its points.
void ExpectShape(const NSkvnfShpAr& s, const std::vector<Crv>& crvs, const std::vector<int>& cids) {
  ASSERT_EQ(s.numcrv, static_cast<int>(crvs.size()));
  const NSkvnfArePnt* p = s.pntFstSP;
  const NSkvnfArePnt* prev = nullptr;
  int n = 0;
  for (int k = 0; k < s.numcrv; ++k) {
    const NSkvnfShpCrv& c = s.crvSP[k];
    EXPECT_EQ(c.cid, k);
    EXPECT_EQ(c.sid, s.sid);
    EXPECT_EQ(c.pntSP, p);
    const Crv& g = crvs[k];
    double box[6] = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
    for (int i = 0; i < c.numpnt; ++i, p = p->nxtSP, ++n) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->pid, n);
      EXPECT_EQ(p->cid, cids[k]);
      EXPECT_EQ(p->sid, s.sid);
      EXPECT_EQ(p->preSP, prev);
      EXPECT_EQ(p->aF, i == 0 ? 2 : (i == c.numpnt - 1 ? 3 : 1)) << "curve " << k << " point " << i;
      if (g.arc) {
        V3 c3 = g.c;
        EXPECT_NEAR(Dist(p->pnt, c3), g.r, 0.005 + 1e-9);
      } else {
        EXPECT_LT(SegDist(p->pnt, g.a, g.b), 1e-9);
      }
      if (prev != nullptr && i > 0) {
        V3 q{prev->pnt[0], prev->pnt[1], prev->pnt[2]};
        EXPECT_LE(Dist(p->pnt, q), NSkvnxOffRad + 1e-9);
      }
      for (int a = 0; a < 3; ++a) {
        box[2 * a] = std::fmin(box[2 * a], p->pnt[a]);
        box[2 * a + 1] = std::fmax(box[2 * a + 1], p->pnt[a]);
      }
      prev = p;
    }
    EXPECT_LT(Dist(c.pntSP->pnt, g.a), 1e-9);
    EXPECT_LT(Dist(prev->pnt, g.b), 1e-9);
    for (int a = 0; a < 6; ++a) EXPECT_DOUBLE_EQ(c.crvbox[a], box[a]);
  }
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(s.pntLstSP, prev);
  EXPECT_EQ(s.numpnt, n);
}

std::vector<int> Iota(int n, int from = 0) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(from + i);
  return v;
}

const std::vector<V3> kSqCcw = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
const std::vector<V3> kSqCw = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
const std::vector<V3> kSqBowtie = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
const Crv kBase = Ln({0, 0, 0}, {10, 0, 0});
const Crv kAssist = Ln({0, 5, 0}, {10, 5, 0});
const Crv kSideA = Ln({0, 0, 0}, {0, 5, 0});
const Crv kSideB = Ln({10, 0, 0}, {10, 5, 0});

struct AreaCase {
  const char* name;
  std::vector<Set> sets;
  int areTyp;     // 1 RECT, 2 RING, 3 CLOSE, 4 GUIDE
  int creSt;
  int chkSt;      // 1: not checked
  const char* line;
  std::function<void(const NSkvnfArea&)> check;
};

std::vector<AreaCase> Cases() {
  return {
      {"NoCurveSet", {}, 3, -4, 1, "\n### NSkvnCreAre ERROR(-4)\n\t\t>>> CMPCRV NOT READ\n", nullptr},
      {"ClosedSquareOfFourLines", {{Poly(kSqCcw, true), true}}, 3, 0, 0, "",
       [](const NSkvnfArea& a) {
         ASSERT_EQ(a.numshp, 1);
         const NSkvnfShpAr& s = a.arshpSP[0];
         EXPECT_EQ(s.sid, 1);
         EXPECT_EQ(s.ocflag, 1);
         EXPECT_EQ(s.shptyp, 1);
         EXPECT_EQ(s.rgside, 2);  // the centre lies left of (0,0)->(10,0)
         ExpectShape(s, Poly(kSqCcw, true), Iota(4));
         const double box[6] = {0, 10, 0, 10, 0, 0};
         for (int k = 0; k < 6; ++k) EXPECT_EQ(a.areabox[k], box[k]);
         EXPECT_EQ(a.areatyp, 3);
         EXPECT_EQ(a.outsid, 1);
         EXPECT_EQ(a.midgudtyp, 1);
       }},
      {"ClockwiseSquare", {{Poly(kSqCw, true), true}}, 3, 0, 0, "",
       [](const NSkvnfArea& a) { EXPECT_EQ(a.arshpSP[0].rgside, 1); }},
      {"CircleOfTwoArcs",
       {{{Crv{{5, 0, 0}, {-5, 0, 0}, true, {0, 0, 0}, 5.0}, Crv{{-5, 0, 0}, {5, 0, 0}, true, {0, 0, 0}, 5.0}},
         true}},
       3, 0, 0, "",
       [](const NSkvnfArea& a) {
         ExpectShape(a.arshpSP[0],
                     {Crv{{5, 0, 0}, {-5, 0, 0}, true, {0, 0, 0}, 5.0},
                      Crv{{-5, 0, 0}, {5, 0, 0}, true, {0, 0, 0}, 5.0}},
                     Iota(2));
       }},
      {"TwoLoopsInOneSet",
       {{[] {
           auto v = Poly(kSqCcw, true);
           auto w = Poly({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, true);
           v.insert(v.end(), w.begin(), w.end());
           return v;
         }(),
         true},
        {Poly({{50, 0, 0}, {60, 0, 0}, {60, 5, 0}}, true), true},
        {Poly({{70, 0, 0}, {80, 0, 0}, {80, 5, 0}}, true), true}},
       2, 0, 0, "",
       [](const NSkvnfArea& a) {
         ASSERT_EQ(a.numshp, 4);  // the third set's loop count is not recorded
         EXPECT_EQ(NSkvnxGudLoopNumA[0], 2);
         EXPECT_EQ(NSkvnxGudLoopNumA[1], 1);
         for (int i = 0; i < 3; ++i) {
           EXPECT_EQ(a.arshpSP[i].sid, i + 1);
           EXPECT_EQ(a.arshpSP[i].ocflag, 1);
           EXPECT_EQ(a.arshpSP[i].shptyp, i == 0 ? 1 : 2);
         }
         ExpectShape(a.arshpSP[0], Poly(kSqCcw, true), Iota(4));
         ExpectShape(a.arshpSP[1], Poly({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, true), Iota(3, 4));
         EXPECT_EQ(a.areabox[1], 80.0);
         // Each loop split off a set has the box of its own points.
         const double boxes[2][6] = {{0, 10, 0, 10, 0, 0}, {20, 30, 0, 10, 0, 0}};
         for (int i = 0; i < 2; ++i)
           for (int k = 0; k < 6; ++k) EXPECT_EQ(a.arshpSP[i].arbox[k], boxes[i][k]) << i << k;
       }},
      // A record's box is only a bound: the shape's box, and with it the
      // area's that places the scan grid, is that of the curves' points.
      {"LooseRecordBoxIsOnlyABound",
       {{{Crv{{5, 0, 0}, {-5, 0, 0}, true, {0, 0, 0}, 5.0}, Crv{{-5, 0, 0}, {5, 0, 0}, true, {0, 0, 0}, 5.0}},
         true, 2.5}},
       3, 0, 0, "",
       [](const NSkvnfArea& a) {
         const double box[6] = {-5, 5, -5, 5, 0, 0};
         for (int k = 0; k < 6; ++k) EXPECT_NEAR(a.areabox[k], box[k], 1e-9) << k;
       }},
      {"CurveNeedingMoreThan1000Points", {{{Ln({0, 0, 0}, {4500, 0, 0})}, false}}, 3, 0, 1, "",
       [](const NSkvnfArea& a) {
         EXPECT_GT(a.arshpSP[0].numpnt, 1000);
         ExpectShape(a.arshpSP[0], {Ln({0, 0, 0}, {4500, 0, 0})}, Iota(1));
       }},
      {"CurveNeedingMoreThan16000Points", {{{Ln({0, 0, 0}, {60000, 0, 0})}, false}}, 3, -7, 1,
       "\n### NSkvnCreArePL ERROR(-5)\n\t\t>> yacp02() status=3\n", nullptr},
      {"ClosedOpenSet", {{Poly(kSqCcw, false), false}}, 3, 0, -3,
       "\n### NSkvnChkAre ERROR(-3)\n\t>>>CLOSE Area Data Error : [AREA CRV NOT OPEN]\n", nullptr},
      {"CloseWithTwoSets", {{Poly(kSqCcw, true), true}, {Poly(kSqCw, true), true}}, 3, 0, -1,
       "\t>>>CLOSE Area Data Error : [AREA CRV NUM != 1 [2]]\n", nullptr},
      {"RectFourCurves", {{{kBase}, false}, {{kAssist}, false}, {{kSideA}, false}, {{kSideB}, false}},
       1, 0, 0, "",
       [](const NSkvnfArea& a) {
         ASSERT_EQ(a.numshp, 4);
         for (int i = 0; i < 4; ++i) {
           EXPECT_EQ(a.arshpSP[i].dirflg, 0);
           EXPECT_EQ(a.arshpSP[i].shptyp, i + 1);
           EXPECT_EQ(a.arshpSP[i].sid, i + 1);
         }
       }},
      {"RectSidesInTheOtherOrder",
       {{{kBase}, false}, {{kAssist}, false}, {{kSideB}, false}, {{kSideA}, false}}, 1, 0, 0, "",
       [](const NSkvnfArea& a) {
         EXPECT_EQ(a.arshpSP[2].sid, 4);  // exchanged whole
         EXPECT_EQ(a.arshpSP[3].sid, 3);
         EXPECT_EQ(a.arshpSP[2].pntFstSP->pnt[0], 0.0);
         EXPECT_EQ(a.arshpSP[3].pntFstSP->pnt[0], 10.0);
         for (int i = 0; i < 4; ++i) EXPECT_EQ(a.arshpSP[i].dirflg, 0);
       }},
      {"RectReversedAssist",
       {{{kBase}, false}, {{Ln({10, 5, 0}, {0, 5, 0})}, false}, {{kSideA}, false}, {{kSideB}, false}},
       1, 0, 0, "", [](const NSkvnfArea& a) { EXPECT_EQ(a.arshpSP[1].dirflg, 1); }},
      {"RectTwoCurves", {{{kBase}, false}, {{Ln({10, 5, 0}, {0, 5, 0})}, false}}, 1, 0, 0, "",
       [](const NSkvnfArea& a) {
         ASSERT_EQ(a.numshp, 4);
         EXPECT_EQ(a.arshpSP[1].dirflg, 1);
         const double ends[2][2][2] = {{{0, 0}, {0, 5}}, {{10, 0}, {10, 5}}};
         for (int i = 2; i < 4; ++i) {
           const NSkvnfShpAr& s = a.arshpSP[i];
           EXPECT_EQ(s.sid, i + 1);
           EXPECT_EQ(s.shptyp, i + 3);
           EXPECT_EQ(s.numpnt, 2);
           EXPECT_EQ(s.numcrv, 1);
           EXPECT_EQ(s.ocflag, 0);
           EXPECT_EQ(s.pntFstSP->aF, 4);
           EXPECT_EQ(s.pntLstSP->aF, 5);
           EXPECT_EQ(s.pntFstSP->nxtSP, s.pntLstSP);
           EXPECT_EQ(s.crvSP[0].pntSP, s.pntFstSP);
           for (int k = 0; k < 2; ++k) {
             EXPECT_EQ(s.pntFstSP->pnt[k], ends[i - 2][0][k]);
             EXPECT_EQ(s.pntLstSP->pnt[k], ends[i - 2][1][k]);
           }
           const double box[6] = {ends[i - 2][0][0], ends[i - 2][1][0], 0, 5, 0, 0};
           for (int k = 0; k < 6; ++k) EXPECT_EQ(s.arbox[k], box[k]);
         }
       }},
      {"RectSidesMissingTheBase",
       {{{kBase}, false}, {{kAssist}, false}, {{Ln({0, 1, 0}, {0, 5, 0})}, false}, {{kSideB}, false}},
       1, 0, -15, "\t>>>RECT Area Data Error : [AREA CRV NOT CONTINUE[1-3]]\n", nullptr},
      {"RectSecondSideMissing",
       {{{kBase}, false}, {{kAssist}, false}, {{kSideA}, false}, {{Ln({10, 1, 0}, {10, 5, 0})}, false}},
       1, 0, -13, "\t>>>RECT Area Data Error : [AREA CRV NOT CONTINUE[1-3]]\n", nullptr},
      {"RectThreeCurves", {{{kBase}, false}, {{kAssist}, false}, {{kSideA}, false}}, 1, 0, -10,
       "\n### NSkvnChkAre ERROR(-10)\n\t>>>RECT Area Data Error : [AREA CRV NUM != 2,4 [3]]\n",
       nullptr},
      // Two corners of a loop swapped: the loop crosses itself at (5, 5).
      {"CloseLoopCrossingItself", {{Poly(kSqBowtie, true), true}}, 3, 0, -4,
       "\n### NSkvnChkAre ERROR(-4)\n\t>>>CLOSE Area Data Error : [AREA CRV 0 CROSSES ITSELF AT "
       "X=5.000000 Y=5.000000]\n",
       nullptr},
      {"RingLoopCrossingItself", {{Poly(kSqCcw, true), true}, {Poly(kSqBowtie, true), true}}, 2, 0,
       -24,
       "\n### NSkvnChkAre ERROR(-24)\n\t>>>RING Area Data Error : [AREA CRV 1 CROSSES ITSELF AT "
       "X=5.000000 Y=5.000000]\n",
       nullptr},
      {"GuideAreaCrossingItself", {{{Ln({2, 5, 0}, {8, 5, 0})}, false}, {Poly(kSqBowtie, true), true}},
       4, 0, -24,
       "\n### NSkvnChkAre ERROR(-24)\n\t>>>GUIDE Area Data Error : [AREA CRV 1 CROSSES ITSELF AT "
       "X=5.000000 Y=5.000000]\n",
       nullptr},
      {"RingWithOneShape", {{Poly(kSqCcw, true), true}}, 2, 0, -20,
       "\t>>>RING Area Data Error : [AREA CRV NUM < 2 [1]]\n", nullptr},
      {"RingWithAnOpenSet", {{Poly(kSqCcw, true), true}, {Poly({{2, 2, 0}, {4, 2, 0}, {4, 4, 0}}, false), false}},
       2, 0, 0, "", [](const NSkvnfArea& a) { EXPECT_EQ(a.arshpSP[1].ocflag, 1); }},
      {"Guide", {{{Ln({2, 5, 0}, {8, 5, 0})}, false}, {Poly(kSqCw, true), true}}, 4, 0, 0, "",
       [](const NSkvnfArea& a) {
         EXPECT_EQ(a.arshpSP[0].shptyp, 1);
         EXPECT_EQ(a.arshpSP[1].shptyp, 2);
         EXPECT_EQ(a.arshpSP[1].rgside, 1);
         EXPECT_EQ(a.arshpSP[0].rgside, 0);
       }},
      {"GuideWithOpenArea", {{{Ln({2, 5, 0}, {8, 5, 0})}, false}, {Poly(kSqCw, false), false}}, 4, 0,
       -22, "\t>>>GUIDE Area Data Error : [AREA CRV NOT CLOSE]\n", nullptr},
  };
}

class AreaCases : public AreaTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaCases, ReadAndChecked) {
  const AreaCase& c = GetParam();
  const AreaRun& r = Run(c.sets, c.areTyp, c.chkSt != 1 || c.creSt != 0);
  EXPECT_EQ(r.creSt, c.creSt) << r.out;
  if (c.creSt == 0 && c.chkSt != 1) {
    EXPECT_EQ(r.chkSt, c.chkSt) << r.out;
  }
  EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  if (c.line[0] == '\0') {
    EXPECT_EQ(r.out, "");
  }
  if (c.check && r.area != nullptr && r.creSt == 0) c.check(*r.area);
}

INSTANTIATE_TEST_SUITE_P(Areas, AreaCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AreaTest, MdHeightsComeDownTo1e8) {
  NSkvnxMDFlg = 1;
  const double z = 1.0e9;
  std::vector<V3> sq = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}};
  const AreaRun& r = Run({{Poly(sq, true), true}}, 3, false);
  ASSERT_EQ(r.creSt, 0) << r.out;
  const NSkvnfShpAr& s = r.area->arshpSP[0];
  EXPECT_EQ(s.arbox[4], 1.0e8);
  EXPECT_EQ(s.arbox[5], 1.0e8);
  for (const NSkvnfArePnt* p = s.pntFstSP; p != nullptr; p = p->nxtSP) EXPECT_EQ(p->pnt[2], 1.0e8);
}

// Shape-area mode: the record holds four shapes, made before each curve
// set is read; the shape count is the number of sets.
TEST_F(AreaTest, ShapeAreaModeHoldsFourShapes) {
  NSkvnxShpArFlg = 1;
  const AreaRun& r = Run({{{kBase}, false}, {{kAssist}, false}}, 1, false);
  ASSERT_EQ(r.creSt, 0) << r.out;
  EXPECT_EQ(r.area->numshp, 2);
  EXPECT_EQ(r.area->arshpSP[1].sid, 2);
  ExpectShape(r.area->arshpSP[1], {kAssist}, Iota(1));
  EXPECT_EQ(r.area->arshpSP[2].sid, 0);
}

TEST_F(AreaTest, ShapeAreaModeRefusesAFifthSet) {
  NSkvnxShpArFlg = 1;
  std::vector<Set> sets;
  for (int i = 0; i < 5; ++i) sets.push_back({{Ln({0, 1.0 * i, 0}, {5, 1.0 * i, 0})}, false});
  const AreaRun& r = Run(sets, 1, false);
  EXPECT_EQ(r.creSt, -6);
  EXPECT_EQ(r.out, "\n### NSkvnCreAre ERROR(-6)\n\t\t>>> CMPCRV NUM > 4\n");
  ASSERT_NE(r.area, nullptr);  // the record made so far
  EXPECT_EQ(r.area->numshp, 4);
}

TEST_F(AreaTest, NoAreaModel) {
  NSkvnxPrmSet.slvPrmSP->areMdlNo = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCreAre(&run_.area), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n### NSkvnCreAre ERROR(-1)\n\t\t>>> AREA FILE NOT OPEN\n");
  EXPECT_EQ(run_.area, nullptr);
}

// The example case's area file, read and checked as INIT does with the
// example's tolerances (DISTANCE 0.01, ANGLE 0.5, tool diameter 6).
TEST_F(AreaTest, ExampleAreaFile) {
  const AreaRun& r = RunFile(std::string(KORVAN_SOURCE_DIR) + "/examples/basic/area.fig", 3, true);
  ASSERT_EQ(r.creSt, 0) << r.out;
  EXPECT_EQ(r.chkSt, 0) << r.out;
  ASSERT_EQ(r.area->numshp, 1);
  const std::vector<V3> c = {{-15, 5, 10}, {45, 5, 10}, {45, 25, 10}, {-15, 25, 10}};
  ExpectShape(r.area->arshpSP[0], Poly(c, true), Iota(4));
  EXPECT_EQ(r.area->arshpSP[0].rgside, 2);
  const double box[6] = {-15, 45, 5, 25, 10, 10};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(r.area->areabox[k], box[k]);
}

class TracedCheck : public korvan_test::SnapCapture<AreaTest> {};

// Traced, the check dumps the record and asks for the debug path file of
// every shape's points.
TEST_F(TracedCheck, DumpsTheArea) {
  ASSERT_EQ(mkdir("path", 0755), 0);
  Start("MODE TRACE\nENTRY NSkvnChkAre");
  const AreaRun& r = Run({{Poly(kSqCcw, true), true}}, 3);
  std::string snap = Stop();
  EXPECT_EQ(r.chkSt, 0);
  EXPECT_TRUE(Has(snap, "  areatyp = 3\n  numshp  = 1\n  areabox\n"
                        "\t\tXmin = 0.000000\tXmax = 10.000000\n")) << snap;
  EXPECT_TRUE(Has(snap, "\n  No.shp = 0\n\tshptyp = 1\n\trgside = 2\n\tocflag = 1\n")) << snap;
  const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile("path/areapnt1");
  EXPECT_EQ(f.error, "");
  ASSERT_EQ(f.paths.size(), 1u);
  EXPECT_EQ(f.paths[0].points.size(), static_cast<std::size_t>(r.area->arshpSP[0].numpnt));
}

}  // namespace
