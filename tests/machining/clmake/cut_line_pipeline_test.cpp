// The cut lines of a RECT area between two guide lines over a known
// tool-centre surface, from the guide division through the cut lines in
// the work file to the level CL: every cut line lies on the surface inside
// the area, is divided into the CL count by equal arc length (measured on
// the line read back by the independent reader), and level k joins the
// k-th division point of every line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/bf.h"
#include "base/bf_internal.h"
#include "base/bm.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/clmake/guide_fixture.h"
#include "tests/machining/support/mesh_target_fixture.h"
#include "tests/machining/support/polygon_reference.h"
#include "tests/support/cut_line_files.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/snap_capture.h"

namespace {

using guidetest::Guide;
using guidetest::OnSurface;
using guidetest::P3;
using guidetest::ScanRegion;
using guidetest::Surf;

class CutLinePipeline : public guidetest::GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    NSkvnxWrkFileIDA[0] = Bfopn(Bfhost(), "work.bin", "DW+", "B");
    ASSERT_GE(NSkvnxWrkFileIDA[0], 0);
    NSkvnxBndHldFlg = 0;
    slv_.pitSub = 2;  // DIST
    slv_.pitVal = 0.5;
  }
  void TearDown() override {
    Bfcls(NSkvnxWrkFileIDA[0]);
    NSkvnxWrkFileIDA[0] = -1;
    NSkvnxOpStop = -1;
    NSkvnxDbgMode = 1;
    GuideTest::TearDown();
  }
};

// The RECT area of the tests: guide lines y 0 and y 4 from x 0 to 12 over
// a scanned region one unit wider, divided into cut positions.
struct RectArea {
  ScanRegion reg{-1, 13, -1, 5};
  Guide bas{OnSurface({{0, 0}, {12, 0}}, 1.0), {0, 12}};
  Guide ast{OnSurface({{0, 4}, {12, 4}}, 1.0), {}};
  NSkvnfOffAreaDat oad{};
  NSkvnfGudRng gud{};
  int num = 0, side = 0;
  NSkvnfCutPos* cut = nullptr;
  RectArea() {
    ast.bend[0] = ast.bend.back() = 1;
    oad.arType = 1;
    oad.basLinSP = &bas.rec;
    oad.astLinSP = &ast.rec;
  }
  // The guide division and the cut lines (their messages kept out).
  int Cut() {
    int st = NSkvnDivGudLN(&reg.ucr, &oad, &gud, &num, &cut);
    ::testing::internal::CaptureStdout();
    if (st == 0) st = NSkvnMakCutLN(&reg.ucr, &oad, nullptr, 0, nullptr, &gud, &num, &cut, &side);
    ::testing::internal::GetCapturedStdout();
    return st;
  }
  ~RectArea() {
    for (int i = 0; cut != nullptr && i < num; ++i) {
      NSkvnfPntsLin* l = cut[i].pntsLinSP;
      if (l == nullptr) continue;
      for (void* a : {static_cast<void*>(l->flgP), static_cast<void*>(l->iDatP),
                      static_cast<void*>(l->dDatP), static_cast<void*>(l->pntsSP)})
        if (a != nullptr) BmFreeArea(a);
      BmFreeArea(l);
    }
    if (cut != nullptr) BmFreeArea(cut);
    if (gud.areaSP != nullptr) BmFreeArea(gud.areaSP);
  }
};

// Frees the CL of an arrangement: the element path and parents of every
// entry, the list, and the path header (its element paths are the
// entries' own).
void FreeCL(NSplbfPthPts* pth, NSkvnfCLInfHed* inf) {
  if (inf != nullptr) {
    for (int i = 0; i < inf->numCL; ++i) {
      NSplbfEltPPts* e = inf->clInfA[i].clPtrSP;
      if (e != nullptr) {
        BmFreeArea(e->pntsSP);
        BmFreeArea(e);
      }
      if (inf->clInfA[i].parentP != nullptr) BmFreeArea(inf->clInfA[i].parentP);
    }
    BmFreeArea(inf->clInfA);
    BmFreeArea(inf);
  }
  if (pth != nullptr) BmFreeArea(pth);
}

// Frees the points of n level records and the array.
void FreeLevels(int n, NSkvnfCLData* lvl) {
  for (int L = 0; L < n; ++L)
    for (NSkvnfCLPoint* p = lvl[L].clPntSP; p != nullptr;) {
      NSkvnfCLPoint* nx = p->nxtSP;
      BmFreeArea(p);
      p = nx;
    }
  BmFreeArea(lvl);
}

double Len(const P3& a, const P3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

TEST_F(CutLinePipeline, CutLinesDivisionAndLevels) {
  RectArea ar;
  ASSERT_EQ(ar.Cut(), 0);
  const int num = ar.num;
  NSkvnfCutPos* cut = ar.cut;
  ASSERT_GT(num, 2);
  Bfflsh(NSkvnxWrkFileIDA[0]);
  const std::string file = korvan_test::ReadWholeFile("work.bin");

  // Every cut line: in the file at fp, on the surface, inside the area,
  // from the base line (y 0) to the assist line (y 4), its length crvLng.
  std::vector<std::vector<P3>> lines(num);
  for (int i = 0; i < num; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(cut[i].type, 4);
    ASSERT_GE(cut[i].fp, 0);
    const auto rec = korvan_test::WorkRecRead(file, static_cast<std::size_t>(cut[i].fp));
    ASSERT_TRUE(rec.has_value());
    ASSERT_TRUE(rec->pts.has_value());
    ASSERT_TRUE(rec->len.has_value());
    EXPECT_EQ(cut[i].pntsLinSP->numPnt, 0);
    lines[i] = *rec->pts;
    double len = 0;
    for (std::size_t k = 0; k < lines[i].size(); ++k) {
      const P3& p = lines[i][k];
      EXPECT_NEAR(p[2], Surf(p[0], p[1]), 1e-2);
      EXPECT_GE(p[0], -1e-6);
      EXPECT_LE(p[0], 12 + 1e-6);
      EXPECT_GE(p[1], -1e-6);
      EXPECT_LE(p[1], 4 + 1e-6);
      if (k + 1 < lines[i].size()) {
        EXPECT_NEAR((*rec->len)[k], Len(p, lines[i][k + 1]), 1e-12);
        len += Len(p, lines[i][k + 1]);
      }
    }
    EXPECT_NEAR(cut[i].crvLng, len, 1e-9);
    EXPECT_NEAR(lines[i].front()[1], 0.0, 1e-3);
    EXPECT_NEAR(lines[i].back()[1], 4.0, 1e-3);
  }

  // The CL count from the longest line and the pitch 0.5.
  int numCL = 0;
  ASSERT_EQ(NSkvnCalCLNum(num, cut, &numCL), 0);
  double longest = 0;
  for (int i = 0; i < num; ++i) longest = std::max(longest, cut[i].crvLng);
  EXPECT_EQ(numCL, static_cast<int>(std::ceil(longest / 0.5)) + 1);

  int setCnt[2] = {num, 0};
  NSkvnfCLData* recs = nullptr;
  int maxNum = 0;
  ASSERT_EQ(NSkvnDivCutLN(2, numCL, 0.0, num, cut, setCnt, &recs, &maxNum), 0);
  // Division points by equal arc length along each line (end portions
  // are longer than a pitch here, so the whole line is divided).
  std::vector<std::vector<P3>> div(num);
  for (int i = 0; i < num; ++i) {
    std::vector<double> arc = {0};
    for (std::size_t k = 0; k + 1 < lines[i].size(); ++k)
      arc.push_back(arc.back() + Len(lines[i][k], lines[i][k + 1]));
    int k = 0;
    for (const NSkvnfCLPoint* p = recs[i].clPntSP; p != nullptr; p = p->nxtSP, ++k) {
      const double t = p->clptS.par;
      const int s = std::min(static_cast<int>(t), static_cast<int>(arc.size()) - 2);
      const double at = arc[s] + (t - s) * (arc[s + 1] - arc[s]);
      EXPECT_NEAR(at, arc.back() * k / (numCL - 1), 1e-6) << i << " " << k;
      div[i].push_back({p->clptS.pntS[0], p->clptS.pntS[1], p->clptS.pntS[2]});
    }
    EXPECT_EQ(k, numCL) << i;
  }
  NSkvnfCLData* lvl = nullptr;
  ASSERT_EQ(NSkvnPicDivPT(num, recs, numCL, &lvl), 0);
  for (int L = 0; L < numCL; ++L) {
    int j = 0;
    for (const NSkvnfCLPoint* p = lvl[L].clPntSP; p != nullptr; p = p->nxtSP, ++j) {
      ASSERT_LT(j, num);
      for (int a = 0; a < 3; ++a) EXPECT_EQ(p->clptS.pntS[a], div[j][L][a]);
      EXPECT_EQ(p->no, j + 1);
    }
    EXPECT_EQ(j, num);
    EXPECT_EQ(lvl[L].clno, L + 1);
  }
  for (int i = 0; i < num; ++i) EXPECT_EQ(recs[i].clPntSP, nullptr);
  FreeLevels(numCL, lvl);
  BmFreeArea(recs);
}

// Traced, the cut lines are written, all their points, to the debug path
// files "./path/CLMKLin0" to "CLMKLin2" (after the cut loop, before and
// after the end deletion; read back by the independent reader and, after
// the repair, compared with the work file's records), and "CLMKLin3" when the arrangement takes
// them over with DBGMODE ON. Untraced, none is written.
class CutLineDumpTest : public korvan_test::SnapCapture<CutLinePipeline> {};

TEST_F(CutLineDumpTest, CutLineFilesFollowTheTrace) {
  std::filesystem::create_directory("path");
  const char* names[4] = {"path/CLMKLin0", "path/CLMKLin1", "path/CLMKLin2", "path/CLMKLin3"};
  for (const bool traced : {false, true}) {
    SCOPED_TRACE(traced);
    for (const char* n : names) std::filesystem::remove(n);
    RectArea ar;
    if (traced) Start("MODE TRACE\nENTRY NSkvnMakCutLN\nENTRY NSkvnArgDivPT");
    ASSERT_EQ(ar.Cut(), 0);
    Bfflsh(NSkvnxWrkFileIDA[0]);
    const std::string work = korvan_test::ReadWholeFile("work.bin");
    std::vector<std::vector<std::array<float, 3>>> want;
    for (int i = 0; i < ar.num; ++i) {
      if (ar.cut[i].type == 4) continue;
      const auto rec = korvan_test::WorkRecRead(work, static_cast<std::size_t>(ar.cut[i].fp));
      ASSERT_TRUE(rec.has_value() && rec->pts.has_value());
      want.emplace_back();
      for (const P3& p : *rec->pts)
        want.back().push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
    }
    ::testing::internal::CaptureStdout();
    NSkvnxDbgMode = 0;
    NSplbfPthPts* pth = nullptr;
    NSkvnfCLInfHed* inf = nullptr;
    (void)NSkvnArgDivPT(&ar.reg.ucr, &ar.oad, nullptr, 0, nullptr, &ar.gud, ar.num, ar.cut, ar.side,
                        &pth, &inf);
    ar.cut = nullptr;  // taken over
    ::testing::internal::GetCapturedStdout();
    NSkvnxDbgMode = 1;
    FreeCL(pth, inf);
    const std::string out = traced ? Stop() : "";
    for (const char* n : names) {
      SCOPED_TRACE(n);
      if (!traced) {
        EXPECT_FALSE(std::filesystem::exists(n));
        continue;
      }
      const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile(n);
      ASSERT_EQ(f.error, "");
      std::vector<std::vector<std::array<float, 3>>> got;
      for (const korvan_test::DbgPathRecord& r : f.paths) {
        got.emplace_back();
        for (const korvan_test::DbgPathPoint& q : r.points) got.back().push_back({q.x, q.y, q.z});
      }
      // The lines before the repair of NSkvnCutAre01 may still change.
      if (std::string(n) == names[0]) {
        EXPECT_FALSE(got.empty());
      } else {
        EXPECT_EQ(got, want);
      }
    }
    if (traced) {
      EXPECT_NE(out.find("(   0)th CL Make Line = "), std::string::npos);
    }
  }
}

// DBGCL a b: the CL debug switch of the level CL is on for the levels a to
// b, for every level when a is 0.
TEST(DbgClRange, LevelsSelected) {
  struct Case {
    const char* name;
    std::int32_t a, b;
    int level;
    bool on;
  };
  const Case cases[] = {
      {"no range: every level", 0, 0, 7, true},  {"a 0 whatever b", 0, 2, 9, true},
      {"below the range", 2, 4, 1, false},       {"first of the range", 2, 4, 2, true},
      {"last of the range", 2, 4, 4, true},      {"above the range", 2, 4, 5, false},
      {"empty range", 4, 2, 3, false},
  };
  for (const Case& c : cases) {
    NSkvnxDbgCLA[0] = c.a;
    NSkvnxDbgCLA[1] = c.b;
    EXPECT_EQ(clm::DbgCLLevel(c.level), c.on) << c.name;
  }
  NSkvnxDbgCLA[0] = NSkvnxDbgCLA[1] = 0;
}

// DBGCLMK: no selection without the keyword, every line with ALL, the
// lines lo to hi with PART.
TEST(DbgClmkRange, LinesSelected) {
  struct Case {
    const char* name;
    std::int32_t mode, lo, hi;
    int line, want;
  };
  const Case cases[] = {
      {"not given", 0, 1000000000, -1000000000, 3, -1}, {"ALL", 1, -1000000000, 1000000000, 3, 1},
      {"PART below", 2, 2, 4, 1, 0},                    {"PART first", 2, 2, 4, 2, 1},
      {"PART last", 2, 2, 4, 4, 1},                     {"PART above", 2, 2, 4, 5, 0},
  };
  for (const Case& c : cases) {
    NSkvnxDbgClmkMod = c.mode;
    NSkvnxDbgClmkRngA[0] = c.lo;
    NSkvnxDbgClmkRngA[1] = c.hi;
    EXPECT_EQ(clm::DbgClmkLine(c.line), c.want) << c.name;
  }
  NSkvnxDbgClmkMod = 0;
  NSkvnxDbgClmkRngA[0] = 1000000000;
  NSkvnxDbgClmkRngA[1] = -1000000000;
}

// The arrangement takes the cut lines over: whether it stops (OP_STOP
// 53202 before the division) or runs, they and everything it made on the
// way are released (the fixture's memory check), and CL made stay.
TEST_F(CutLinePipeline, ArrangementReleasesTheCutLines) {
  for (int stop : {53202, -1}) {
    SCOPED_TRACE(stop);
    RectArea ar;
    ASSERT_EQ(ar.Cut(), 0);
    ::testing::internal::CaptureStdout();
    NSkvnxDbgMode = 0;
    NSkvnxOpStop = stop;
    NSplbfPthPts* pth = nullptr;
    NSkvnfCLInfHed* inf = nullptr;
    const int st = NSkvnArgDivPT(&ar.reg.ucr, &ar.oad, nullptr, 0, nullptr, &ar.gud, ar.num, ar.cut,
                                 ar.side, &pth, &inf);
    ar.cut = nullptr;  // taken over
    const std::string out = ::testing::internal::GetCapturedStdout();
    NSkvnxDbgMode = 1;
    if (stop == 53202) {
      EXPECT_EQ(st, 999);
      EXPECT_NE(out.find("[NSkvnArgDivPT STOP] Stop ID = 53202"), std::string::npos);
    }
    if (stop == -1) {
      // The CL are projected onto the model; this scene has no target
      // shape to project onto, so the first level fails and nothing is
      // left behind.
      if (out.find("no target shape or calculation tool") != std::string::npos) {
        EXPECT_EQ(st, -10);
        EXPECT_EQ(inf, nullptr);
      } else {
        EXPECT_EQ(st, 0) << out;
        ASSERT_NE(inf, nullptr);
        EXPECT_GT(inf->numCL, 0);
      }
    }
    FreeCL(pth, inf);
  }
}

// A run of positions without a cut line before a position with one is
// doubled, re-aimed at its neighbours and made again.
TEST_F(CutLinePipeline, RepairDoublesAndReAimsARun) {
  RectArea ar;
  ASSERT_EQ(ar.Cut(), 0);
  int& num = ar.num;
  NSkvnfCutPos*& cut = ar.cut;
  const int n0 = num;
  ASSERT_GT(n0, 6);
  for (int i : {3, 4}) {
    cut[i].type = 4;
    BmFreeArea(cut[i].pntsLinSP);
    cut[i].pntsLinSP = nullptr;
  }
  cut[n0 - 1].type = 4;  // a run at the end stays as it is
  BmFreeArea(cut[n0 - 1].pntsLinSP);
  cut[n0 - 1].pntsLinSP = nullptr;
  const NSkvnfDivPnt before = cut[2].edPntS, after = cut[5].stPntS;
  ::testing::internal::CaptureStdout();
  const int st = NSkvnCutAre01(&ar.reg.ucr, &ar.oad, nullptr, 0, nullptr, &ar.gud, &num, &cut);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0);
  ASSERT_EQ(num, n0 + 2);
  for (int i = 0; i < num; ++i) EXPECT_EQ(cut[i].id, i);
  for (int i = 3; i <= 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(cut[i].type, 4);
    EXPECT_GE(cut[i].fp, 0);
  }
  for (int i : {3, 4}) EXPECT_EQ(std::memcmp(cut[i].edPntS.pntS, before.pntS, 24), 0);
  for (int i : {5, 6}) EXPECT_EQ(std::memcmp(cut[i].stPntS.pntS, after.pntS, 24), 0);
  EXPECT_EQ(cut[num - 1].type, 4);
  EXPECT_EQ(cut[num - 1].pntsLinSP, nullptr);
}

// A retried position whose cut line cannot be written fails the repair
// (a file failure is not a position without a cut line).
TEST_F(CutLinePipeline, RepairFailsWhenTheWorkFileFails) {
  RectArea ar;
  ASSERT_EQ(ar.Cut(), 0);
  ar.cut[3].type = 4;
  BmFreeArea(ar.cut[3].pntsLinSP);
  ar.cut[3].pntsLinSP = nullptr;
  const int h = NSkvnxWrkFileIDA[0];
  NSkvnxWrkFileIDA[0] = h + 100;  // no such handle
  ::testing::internal::CaptureStdout();
  const int st = NSkvnCutAre01(&ar.reg.ucr, &ar.oad, nullptr, 0, nullptr, &ar.gud, &ar.num, &ar.cut);
  const std::string out = ::testing::internal::GetCapturedStdout();
  NSkvnxWrkFileIDA[0] = h;
  EXPECT_EQ(st, -7);
  EXPECT_NE(out.find("[NSkvnCutAre01 ERROR] on NSkvnCutAre00(): -14"), std::string::npos) << out;
}

// End deletion of a RECT area: cut lines along x at y = 0, 1, .., 4 (the
// work file holds them); bent lines cross the plane of an end position.
struct DelCase {
  const char* name;
  std::vector<int> types;          // 4: no cut line
  std::vector<double> dy0, dy1;    // offsets of each line's start and end in y
  int wantNum;
  int wantFirstY;                  // y of the first position kept
  int wantSide;                    // 77: untouched
};
class DelCrsML : public CutLinePipeline, public ::testing::WithParamInterface<DelCase> {};

TEST_P(DelCrsML, RemovesTheEndsThatCrossTheEndPlanes) {
  const DelCase& c = GetParam();
  const int n = static_cast<int>(c.types.size());
  auto* cut = static_cast<NSkvnfCutPos*>(BmCAllocAry(1, n, sizeof(NSkvnfCutPos)));
  for (int i = 0; i < n; ++i) {
    NSkvnfCutPos& p = cut[i];
    p.id = i;
    p.type = c.types[i];
    p.fp = -1;
    const double y0 = i + c.dy0[i], y1 = i + c.dy1[i];
    p.stPntS.pntS[1] = y0;
    p.edPntS.pntS[0] = 10;
    p.edPntS.pntS[1] = y1;
    p.stPntS.nrmVctS[2] = p.edPntS.nrmVctS[2] = 1;
    if (p.type == 4) continue;
    std::vector<P3> pts;
    for (int k = 0; k <= 4; ++k) pts.push_back({2.5 * k, y0 + (y1 - y0) * k / 4.0, 0});
    NSkvnfPntsLin l{};
    l.numPnt = 5;
    l.pntsSP = reinterpret_cast<double(*)[3]>(pts.data());
    ASSERT_EQ(NSkvnWrtPntLN(NSkvnxWrkFileIDA[0], &l, &p.fp), 0);
    p.pntsLinSP = static_cast<NSkvnfPntsLin*>(BmCAllocArea(1, sizeof(NSkvnfPntsLin)));
  }
  int num = n, side = 77;
  ASSERT_EQ(NSkvnDelCrsML(&num, &cut, &side), 0);
  EXPECT_EQ(num, c.wantNum);
  EXPECT_EQ(side, c.wantSide);
  EXPECT_EQ(cut[0].id, c.wantFirstY);
  for (int i = 0; i < num; ++i)
    if (cut[i].pntsLinSP != nullptr) BmFreeArea(cut[i].pntsLinSP);
  BmFreeArea(cut);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelCrsML,
    ::testing::Values(
        DelCase{"ParallelLinesStay", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 5, 0, 77},
        // Line 1 runs from y 0.5 to y -0.5 across the plane of line 0.
        DelCase{"SecondLineCrossesTheFirstPlane", {0, 0, 0, 0, 0}, {0, -0.5, 0, 0, 0},
                {0, -1.5, 0, 0, 0}, 3, 2, 1},
        // Line 4 runs from y 5.5 to y 3.5 across the plane of line 5.
        DelCase{"BothEnds", {0, 0, 0, 0, 0, 0}, {0, -0.5, 0, 0, 1.5, 0}, {0, -1.5, 0, 0, -0.5, 0},
                2, 2, 3},
        DelCase{"EndOnly", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1.5, 0}, {0, 0, 0, 0, -0.5, 0}, 4, 0, 2},
        DelCase{"LeadingPositionsWithoutLinesAreSkipped", {4, 0, 0, 0, 0, 0},
                {0, 0, -0.5, 0, 0, 0}, {0, 0, -1.5, 0, 0, 0}, 3, 3, 1},
        DelCase{"NoPositionWithALine", {4, 4, 4}, {0, 0, 0}, {0, 0, 0}, 3, 0, 77}),
    [](const auto& i) { return std::string(i.param.name); });

// A middle level of the area: its ends are inside points next to the open
// ends of the level, so the boundary search cuts the area along the CL
// from each end outwards and the level gets its boundary points.
TEST_F(CutLinePipeline, MiddleLevelGetsBoundaryPoints) {
  RectArea ar;
  ASSERT_EQ(ar.Cut(), 0);
  const int num = ar.num;
  NSkvnfCutPos* cut = ar.cut;
  int setCnt[2] = {num, 0}, maxNum = 0, numCL = 5;
  NSkvnfCLData* recs = nullptr;
  ASSERT_EQ(NSkvnDivCutLN(2, numCL, 0.0, num, cut, setCnt, &recs, &maxNum), 0);
  NSkvnfCLData* lvl = nullptr;
  ASSERT_EQ(NSkvnPicDivPT(num, recs, numCL, &lvl), 0);
  ::testing::internal::CaptureStdout();
  const int st = NSkvnHldAreOP(&ar.reg.ucr, &ar.oad, nullptr, &lvl[2]);
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0) << out;
  int n4 = 0, inserted = 0, n = 0;
  for (const NSkvnfCLPoint* p = lvl[2].clPntSP; p != nullptr; p = p->nxtSP, ++n) {
    n4 += p->clptS.type == 4 ? 1 : 0;
    inserted += p->clptS.no == -1000000000 ? 1 : 0;
    EXPECT_NEAR(p->clptS.pntS[2], Surf(p->clptS.pntS[0], p->clptS.pntS[1]), 1e-2);
    EXPECT_GE(p->clptS.pntS[0], -1 - 1e-6);
    EXPECT_LE(p->clptS.pntS[0], 13 + 1e-6);
    // The level runs on in x, out to where the scanned region ends.
    if (p->preSP != nullptr) {
      EXPECT_GT(p->clptS.pntS[0], p->preSP->clptS.pntS[0]);
    }
    if (p->clptS.type == 4) {
      EXPECT_EQ(p->clptS.no, -1000000000);
      EXPECT_TRUE(p->preSP == nullptr || p->nxtSP == nullptr);
      EXPECT_NEAR(std::fabs(p->clptS.pntS[0] - 6.0), 7.0, 1e-9);
    }
  }
  EXPECT_EQ(n4, 2);
  EXPECT_GT(inserted, 2);
  EXPECT_EQ(n, num + inserted);
  FreeLevels(numCL, lvl);
  BmFreeArea(recs);
}

TEST_F(CutLinePipeline, StopsBeforeAnyWork) {
  NSkvnxDbgMode = 0;
  NSkvnxOpStop = 52000;
  int num = 0, side = 0;
  NSkvnfCutPos* cut = nullptr;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakCutLN(nullptr, nullptr, nullptr, 0, nullptr, nullptr, &num, &cut, &side), 999);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n[NSkvnMakCutLN STOP] Stop ID = 52000\n");
  NSkvnxOpStop = 53000;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnArgDivPT(nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, 0, nullptr,
                          nullptr),
            999);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n[NSkvnArgDivPT STOP] Stop ID = 53000\n");
  // Without DBGMODE the stop id does nothing: the input is checked.
  NSkvnxDbgMode = 1;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakCutLN(nullptr, nullptr, nullptr, 0, nullptr, nullptr, &num, &cut, &side), -1);
  ::testing::internal::GetCapturedStdout();
}

}  // namespace

namespace {

// Plan distance of p from the closed polygon.
double ToPolygon(const polyref::P& p, const polyref::Pts& poly) {
  double best = 1e300;
  for (std::size_t j = 0; j + 1 < poly.size(); ++j) {
    const polyref::P& a = poly[j];
    const polyref::P& b = poly[j + 1];
    const double ex = b[0] - a[0], ey = b[1] - a[1], l2 = ex * ex + ey * ey;
    const double t = l2 > 0 ? std::clamp(((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / l2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(p[0] - a[0] - t * ex, p[1] - a[1] - t * ey));
  }
  return best;
}

// The scene over a target shape: the part surface lies one ball radius
// (2) below the tool-centre surface along its normal, as triangles of a
// grid 0.25 apart over the scanned region and beyond, so that the CL
// projected onto it with the ball come back onto the tool-centre surface.
class CutLinesOnModel : public CutLinePipeline {
 protected:
  void SetUp() override {
    setenv("FIGUREPAGE", "pagefile", 1);
    CutLinePipeline::SetUp();
    park_.Start(&cal_, 2.0);
    mdl_.chktol = cal_.tol;
    cal_.mdlTolSP = &mdl_;
    std::vector<tooldrop::Tri> tris;
    auto part = [](double x, double y) {
      const P3 n = guidetest::Normal(x, y);
      return tooldrop::V3{x - 2 * n[0], y - 2 * n[1], Surf(x, y) - 2 * n[2]};
    };
    constexpr double h = 0.25;
    for (double x = -4; x < 16 - 1e-9; x += h) {
      for (double y = -4; y < 8 - 1e-9; y += h) {
        tris.push_back({part(x, y), part(x + h, y), part(x + h, y + h)});
        tris.push_back({part(x, y), part(x + h, y + h), part(x, y + h)});
      }
    }
    park_.Add(1, tris);
  }
  void TearDown() override {
    park_.Stop();
    cal_.mdlTolSP = nullptr;
    NSkvnxDbgOff = 1;
    NSkvnxCLNo = 0;  // the CL numbers run on across the levels made
    CutLinePipeline::TearDown();
    unsetenv("FIGUREPAGE");
  }
  // The area outline: between the guide lines across, and along them as
  // far as the uncut region reaches (its scan lines run from x -1 to 13),
  // closed.
  static polyref::Pts Outline() {
    polyref::Pts outline;
    for (const P3& p : guidetest::OnSurface({{-1, 0}, {13, 0}, {13, 4}, {-1, 4}, {-1, 0}}, 1.0))
      outline.push_back(p);
    return outline;
  }
  // The arrangement of the area's cut lines into level CL (it takes the
  // cut lines over); expected to succeed. Its output.
  static std::string Arrange(RectArea& ar, NSplbfPthPts** pth, NSkvnfCLInfHed** inf) {
    polyref::Pts outline = Outline();
    ::testing::internal::CaptureStdout();
    const int st = NSkvnArgDivPT(&ar.reg.ucr, &ar.oad, nullptr, static_cast<int>(outline.size()),
                                 reinterpret_cast<double(*)[3]>(outline.data()), &ar.gud, ar.num,
                                 ar.cut, ar.side, pth, inf);
    ar.cut = nullptr;  // taken over
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(st, 0) << out;
    return out;
  }
  mchtest::ParkedTarget park_;
  NSglbMdlTol mdl_{};
};

// Every level is made: as many CL as the count gives, numbered 1.. in
// order, the k-th through the k-th division point (equal arc length) of
// every cut line, every point a tool centre on the tool-centre surface
// and inside the area.
TEST_F(CutLinesOnModel, LevelsPassThroughTheDivisionPoints) {
  RectArea ar;
  ASSERT_EQ(ar.Cut(), 0);
  const int num = ar.num;
  Bfflsh(NSkvnxWrkFileIDA[0]);
  const std::string file = korvan_test::ReadWholeFile("work.bin");
  int numCL = 0;
  ASSERT_EQ(NSkvnCalCLNum(num, ar.cut, &numCL), 0);
  ASSERT_GT(numCL, 2);
  // Division point k of line i, by arc length along the line read back.
  std::vector<std::vector<P3>> div(num);
  for (int i = 0; i < num; ++i) {
    const auto rec = korvan_test::WorkRecRead(file, static_cast<std::size_t>(ar.cut[i].fp));
    ASSERT_TRUE(rec.has_value() && rec->pts.has_value());
    const std::vector<P3>& L = *rec->pts;
    std::vector<double> arc = {0};
    for (std::size_t k = 0; k + 1 < L.size(); ++k) arc.push_back(arc.back() + Len(L[k], L[k + 1]));
    for (int k = 0; k < numCL; ++k) {
      const double at = arc.back() * k / (numCL - 1);
      std::size_t s = 0;
      while (s + 2 < arc.size() && arc[s + 1] < at) ++s;
      const double f = arc[s + 1] > arc[s] ? (at - arc[s]) / (arc[s + 1] - arc[s]) : 0.0;
      div[i].push_back({L[s][0] + f * (L[s + 1][0] - L[s][0]), L[s][1] + f * (L[s + 1][1] - L[s][1]),
                        L[s][2] + f * (L[s + 1][2] - L[s][2])});
    }
  }
  const polyref::Pts outline = Outline();
  NSplbfPthPts* pth = nullptr;
  NSkvnfCLInfHed* inf = nullptr;
  const std::string out = Arrange(ar, &pth, &inf);
  ASSERT_NE(inf, nullptr) << out;
  EXPECT_EQ(inf->numCL, numCL) << out;
  const double tol = cal_.tol;
  // The triangles become planar patches within DISTANCE of them, which a
  // dropped ball may follow down by as much again.
  const double onSurf = tol + cal_.dist;
  for (int c = 0; c < inf->numCL; ++c) {
    SCOPED_TRACE(c);
    const NSkvnfCLInf& ci = inf->clInfA[c];
    EXPECT_EQ(ci.No, c + 1);
    const NSplbfEltPPts* e = ci.clPtrSP;
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->pntsSP, nullptr);
    for (int k = 0; k < e->numPnt; ++k) {
      const double* C = e->pntsSP[k].cpntA;
      EXPECT_NEAR(C[2], Surf(C[0], C[1]), onSurf) << k;
      const polyref::P q{C[0], C[1], C[2]};
      EXPECT_TRUE(polyref::Winding(q, outline) != 0 || ToPolygon(q, outline) <= tol)
          << k << ": " << C[0] << ", " << C[1];
    }
    // Through division point c of every cut line: the CL polyline passes
    // within TOLERANCE of it.
    for (int i = 0; i < num && c < numCL; ++i) {
      double best = 1e300;
      for (int k = 0; k + 1 < e->numPnt; ++k) {
        const double* a = e->pntsSP[k].cpntA;
        const double* b = e->pntsSP[k + 1].cpntA;
        double ab[3], ap[3], l2 = 0, t = 0;
        for (int q = 0; q < 3; ++q) {
          ab[q] = b[q] - a[q];
          ap[q] = div[i][c][q] - a[q];
          l2 += ab[q] * ab[q];
          t += ab[q] * ap[q];
        }
        t = l2 > 0 ? std::clamp(t / l2, 0.0, 1.0) : 0.0;
        double d2 = 0;
        for (int q = 0; q < 3; ++q) d2 += (ap[q] - t * ab[q]) * (ap[q] - t * ab[q]);
        best = std::min(best, d2);
      }
      EXPECT_LE(std::sqrt(best), tol) << "cut line " << i;
    }
  }
  FreeCL(pth, inf);
}

}  // namespace

namespace {

// The stops of the divided CL: at its start (50000) it stops with 999 and
// its line, the CL made so far (those of an earlier area here) stay and
// its work file is gone; the stage reports the stop as the failure of the
// area's CL making. The guide division stops at its start (51000) with
// 999 and its line.
TEST_F(CutLinesOnModel, StopsKeepTheCLMadeSoFar) {
  RectArea ar;
  ASSERT_EQ(ar.Cut(), 0);
  NSplbfPthPts* pth = nullptr;
  NSkvnfCLInfHed* inf = nullptr;
  Arrange(ar, &pth, &inf);
  ASSERT_NE(inf, nullptr);
  const int made = inf->numCL;
  ASSERT_GT(made, 0);
  // The work file of the scene is closed: the stop must not touch it.
  NSkvnxDbgMode = 0;
  NSkvnxDbgOff = 0;
  NSkvnxOpStop = 50000;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakDivCL(nullptr, nullptr, nullptr, &pth, &inf), 999);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n[NSkvnMakDivCL STOP] Stop ID = 50000\n");
  ASSERT_NE(inf, nullptr);
  EXPECT_EQ(inf->numCL, made);
  auto workFiles = [] {
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator("."))
      n += f.path().filename().string().rfind("NSkvnWorkFile01", 0) == 0;
    return n;
  };
  EXPECT_EQ(workFiles(), 0);

  // Through the stage: one RECT area of PITCH_TYPE NUM holding the CL.
  NSkvnfDivArea area{};
  area.areaTyp = 1;
  area.efctFlg = 1;
  area.gudLoopNumA[0] = 1;
  area.pthpntSP = pth;
  area.clInfHedSP = inf;
  NSkvnfDivAreaHd list{};
  list.numarea = 1;
  list.divAreaSP = &area;
  NSkvnfMidGudHd mid{};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakMclmn(1, nullptr, &mid, &list), -3);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n[NSkvnMakDivCL STOP] Stop ID = 50000\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n[NSkvnMakMclmn ERROR] in NSkvnMakDivCL(): 999 [ CL No. "), std::string::npos)
      << out;
  ASSERT_EQ(area.clInfHedSP, inf);
  EXPECT_EQ(inf->numCL, made);
  EXPECT_EQ(workFiles(), 0);

  NSkvnxOpStop = 51000;
  int num = 0;
  NSkvnfCutPos* cut = nullptr;
  NSkvnfGudRng gud{};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnDivGudLN(&ar.reg.ucr, &ar.oad, &gud, &num, &cut), 999);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n[NSkvnDivGudLN STOP] Stop ID = 51000\n");
  EXPECT_EQ(cut, nullptr);
  FreeCL(area.pthpntSP, area.clInfHedSP);
}

}  // namespace
