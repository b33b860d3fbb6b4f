// Shared helpers of the divided CL: the final judgement of a CL info list,
// the outline of a RECT area, and the release of offset area data and of
// one uncut region of a list.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/support/cl_fixture.h"
#include "tests/machining/support/polygon_reference.h"
#include "tests/support/dbg_path_reader.h"

namespace {

using cltest::ClTest;

using polyref::InOutAvailable;

struct Ent {
  int no;
  int lvl;
  int preId;
  std::vector<int> parents;
  int clType = 1;
};
struct Want {
  int no;
  int lvl;
  int preId;
  int divFlg;
  std::vector<int> parents;
};
struct JdgCase {
  const char* name;
  std::vector<Ent> in;
  std::vector<Want> out;
};

class JdgDivCL : public ClTest, public ::testing::WithParamInterface<JdgCase> {
 protected:
  NSkvnfCLInfHed* Make(const std::vector<Ent>& in) {
    hed_.numCL = hed_.maxCL = static_cast<int>(in.size());
    hed_.clInfA = static_cast<NSkvnfCLInf*>(
        BmCAllocArea(1, static_cast<int>(sizeof(NSkvnfCLInf) * (in.size() + 1))));
    for (std::size_t i = 0; i < in.size(); ++i) {
      NSkvnfCLInf& c = hed_.clInfA[i];
      c.No = c.Id = in[i].no;
      c.Lvl = in[i].lvl;
      c.preId = in[i].preId;
      c.clType = in[i].clType;
      c.divFlg = 7;  // the judgement sets every flag
      if (!in[i].parents.empty()) {
        c.parentP = static_cast<std::int32_t*>(
            BmAllocArea(1, static_cast<int>(sizeof(std::int32_t) * (in[i].parents.size() + 1))));
        c.parentP[0] = static_cast<int>(in[i].parents.size());
        for (std::size_t k = 0; k < in[i].parents.size(); ++k) c.parentP[k + 1] = in[i].parents[k];
      }
    }
    return &hed_;
  }
  void TearDown() override {
    for (int i = 0; i < hed_.numCL; ++i)
      if (hed_.clInfA[i].parentP != nullptr) BmFreeArea(hed_.clInfA[i].parentP);
    if (hed_.clInfA != nullptr) BmFreeArea(hed_.clInfA);
    ClTest::TearDown();
  }
  NSkvnfCLInfHed hed_{};
};

TEST_P(JdgDivCL, FlagsLevelsParentsNumbers) {
  const JdgCase& c = GetParam();
  NSkvnfCLInfHed* h = Make(c.in);
  ASSERT_EQ(NSkvnJdgDivCL(h), 0);
  ASSERT_EQ(h->numCL, static_cast<int>(c.out.size()));
  for (std::size_t i = 0; i < c.out.size(); ++i) {
    const NSkvnfCLInf& e = h->clInfA[i];
    const Want& w = c.out[i];
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(e.No, w.no);
    EXPECT_EQ(e.Id, w.no);
    EXPECT_EQ(e.Lvl, w.lvl);
    EXPECT_EQ(e.preId, w.preId);
    EXPECT_EQ(e.divFlg, w.divFlg);
    std::vector<int> got;
    if (e.parentP != nullptr)
      for (int k = 1; k <= e.parentP[0]; ++k) got.push_back(e.parentP[k]);
    EXPECT_EQ(got, w.parents);
  }
}

const JdgCase kJdgCases[] = {
    {"TwoChildrenOnNextLevel",
     {{1, 1, 0, {}}, {2, 2, 1, {}}, {3, 2, 1, {}}, {4, 3, 2, {}}},
     {{1, 1, 0, 1, {}}, {2, 2, 1, 0, {}}, {3, 2, 1, 0, {}}, {4, 3, 2, 0, {}}}},
    {"ChildrenTwoLevelsDownDoNotCount",
     {{1, 1, 0, {}}, {2, 3, 1, {}}, {3, 3, 1, {}}},
     {{1, 1, 0, 0, {}}, {2, 3, 1, 0, {}}, {3, 3, 1, 0, {}}}},
    {"ParentListNamesTheEntry",
     {{1, 1, 0, {}}, {2, 1, 0, {}}, {3, 2, 1, {1, 2}}, {4, 2, 2, {}}},
     {{1, 1, 0, 0, {}}, {2, 1, 0, 1, {}}, {3, 2, 1, 0, {1, 2}}, {4, 2, 2, 0, {}}}},
    {"UncutCLOnParentLevelMovesDown",
     {{1, 1, 0, {}}, {2, 1, 1, {}, NSkvncAddUcrCL}},
     {{1, 1, 0, 0, {}}, {2, 2, 1, 0, {}}}},
    {"UncutCLWithSiblingDividesParent",
     {{1, 1, 0, {}}, {2, 1, 1, {}, NSkvncAddUcrCL}, {3, 2, 1, {}}},
     {{1, 1, 0, 1, {}}, {2, 2, 1, 0, {}}, {3, 2, 1, 0, {}}}},
    {"PreIdMovesToListedNumberThatExists",
     {{7, 1, 0, {}}, {8, 1, 0, {}}, {10, 2, 5, {3, 7, 9}}},
     {{1, 1, 0, 0, {}}, {2, 1, 0, 0, {}}, {3, 2, 1, 0, {0, 1, 0}}}},
    {"PreIdMovesToLargestListedNumber",
     {{1, 1, 0, {}}, {10, 2, 5, {3, 7, 9}}},
     {{1, 1, 0, 0, {}}, {2, 2, 0, 0, {0, 0, 0}}}},
    {"Renumbered",
     {{4, 1, 0, {}}, {9, 2, 4, {}}, {12, 3, 9, {}}},
     {{1, 1, 0, 0, {}}, {2, 2, 1, 0, {}}, {3, 3, 2, 0, {}}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, JdgDivCL, ::testing::ValuesIn(kJdgCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ClTest, JdgDivCLWithoutListFails) { EXPECT_EQ(NSkvnJdgDivCL(nullptr), -1); }

// Offset area data of a RECT area with four lines of the given points.
using Pts = std::vector<std::array<double, 3>>;

// Boundary lines made by a test, each with one point line, released.
void FreeBndLines(NSkvnfBndLine* bnd) {
  for (int k = 0; k < bnd->numLin; ++k) {
    NSkvnfUnCutRng& r = bnd->linSP[k];
    BmFreeArea(r.linDatSP->pntsSP);
    BmFreeArea(r.linDatSP);
    if (r.rngSP != nullptr) BmFreeArea(r.rngSP);
  }
  BmFreeArea(bnd->linSP);
  BmFreeArea(bnd);
}
NSkvnfOffAreaDat* RectData(const Pts& bas, const Pts& ast, const Pts& aa1, const Pts& aa2) {
  NSkvnfOffAreaDat* d = nullptr;
  EXPECT_EQ(NSkvnMakIniOA(1, 4, &d), 0);
  const Pts* src[4] = {&bas, &ast, &aa1, &aa2};
  NSkvnfUnCutRng* dst[4] = {d->basLinSP, d->astLinSP, d->arAstLinSA[0], d->arAstLinSA[1]};
  for (int i = 0; i < 4; ++i) {
    dst[i]->numLinDat = 1;
    dst[i]->linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocArea(1, sizeof(NSkvnfPntsLin)));
    NSkvnfPntsLin* l = dst[i]->linDatSP;
    l->numPnt = static_cast<int>(src[i]->size());
    l->pntsSP = static_cast<double(*)[3]>(BmAllocArea(1, static_cast<int>(24 * src[i]->size())));
    l->flgP = static_cast<std::int32_t*>(BmCAllocArea(1, static_cast<int>(4 * src[i]->size())));
    for (std::size_t k = 0; k < src[i]->size(); ++k)
      for (int a = 0; a < 3; ++a) l->pntsSP[k][a] = (*src[i])[k][a];
  }
  dst[0]->rngSP = static_cast<NSkvnfScnRng*>(BmCAllocArea(1, sizeof(NSkvnfScnRng)));
  d->offPntsSP->numPnt = 2;
  d->offPntsSP->pntsSP = static_cast<double(*)[3]>(BmCAllocArea(1, 48));
  return d;
}

// Evenly spaced points from a to b.
Pts Walk(std::array<double, 3> a, std::array<double, 3> b, int n) {
  Pts p;
  for (int i = 0; i < n; ++i) {
    const double f = static_cast<double>(i) / (n - 1);
    p.push_back({a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])});
  }
  return p;
}

TEST_F(ClTest, RectOutlineWalksTheFourLinesAndCloses) {
  slv_.areTyp = 1;
  // Base along y = 0, area assist 2 up x = 4, assist along y = 3, area
  // assist 1 up x = 0: 5 + 4 + 6 + 3 points.
  NSkvnfOffAreaDat* d = RectData(Walk({0, 0, 0}, {4, 0, 0}, 5), Walk({0, 3, 0}, {4, 3, 0}, 4),
                                 Walk({0, 0, 0}, {0, 3, 0}, 3), Walk({4, 0, 0}, {4, 3, 0}, 6));
  int n = 0;
  double(*p)[3] = nullptr;
  ASSERT_EQ(NSkvnCnvMacAr(d, &n, &p), 0);
  ASSERT_EQ(n, 15);
  // Expected: base without its last, aa2 without its last, assist backwards
  // without its first, aa1 backwards.
  Pts want;
  for (const auto& q : Walk({0, 0, 0}, {4, 0, 0}, 5)) want.push_back(q);
  want.pop_back();
  for (const auto& q : Walk({4, 0, 0}, {4, 3, 0}, 6)) want.push_back(q);
  want.pop_back();
  Pts ast = Walk({0, 3, 0}, {4, 3, 0}, 4);
  for (int i = 3; i >= 1; --i) want.push_back(ast[static_cast<std::size_t>(i)]);
  Pts aa1 = Walk({0, 0, 0}, {0, 3, 0}, 3);
  for (int i = 2; i >= 0; --i) want.push_back(aa1[static_cast<std::size_t>(i)]);
  ASSERT_EQ(want.size(), 15u);
  for (int i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(p[i][a], want[static_cast<std::size_t>(i)][static_cast<std::size_t>(a)]);
  EXPECT_EQ(p[0][0], p[14][0]);
  EXPECT_EQ(p[0][1], p[14][1]);
  BmFreeArea(p);
  EXPECT_EQ(NSkvnClrOffRG(d), 0);
}

TEST_F(ClTest, RectOutlineMergesOnlyRepeatsBelowTheThreshold) {
  slv_.areTyp = 1;
  struct Case {
    double dx;
    int want;
  } cases[] = {{1e-15, 5}, {1e-13, 6}};
  for (const Case& c : cases) {
    // The base line's second point repeats its first, nearly.
    NSkvnfOffAreaDat* d =
        RectData({{0, 0, 0}, {c.dx, 1e-15, 1e-15}, {2, 0, 0}}, Walk({0, 2, 0}, {2, 2, 0}, 2),
                 Walk({0, 0, 0}, {0, 2, 0}, 2), Walk({2, 0, 0}, {2, 2, 0}, 2));
    int n = 0;
    double(*p)[3] = nullptr;
    ASSERT_EQ(NSkvnCnvMacAr(d, &n, &p), 0);
    EXPECT_EQ(n, c.want) << c.dx;
    BmFreeArea(p);
    EXPECT_EQ(NSkvnClrOffRG(d), 0);
  }
}

TEST_F(ClTest, OutlineOfOtherKindsIsEmpty) {
  for (std::uint8_t kind : {2, 3, 4}) {
    slv_.areTyp = kind;
    NSkvnfOffAreaDat* d = RectData(Walk({0, 0, 0}, {1, 0, 0}, 2), Walk({0, 1, 0}, {1, 1, 0}, 2),
                                   Walk({0, 0, 0}, {0, 1, 0}, 2), Walk({1, 0, 0}, {1, 1, 0}, 2));
    int n = 9;
    double(*p)[3] = reinterpret_cast<double(*)[3]>(&n);
    EXPECT_EQ(NSkvnCnvMacAr(d, &n, &p), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(NSkvnClrOffRG(d), 0);
  }
  int n = 0;
  double(*p)[3] = nullptr;
  EXPECT_EQ(NSkvnCnvMacAr(nullptr, &n, &p), -1);
  EXPECT_EQ(NSkvnClrOffRG(nullptr), -1);
}

// Three regions linked into a list; each one removed in turn leaves the
// others linked both ways (the fixture checks that nothing is left held).
TEST_F(ClTest, DeletedRegionLeavesTheListLinked) {
  for (int del = 0; del < 3; ++del) {
    NSkvnfUnCutRegion* r[3] = {};
    const std::int32_t xNo[2] = {1, 3};
    const std::int32_t yNo[2] = {0, 2};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(NSkvnMakUcr00(i + 1, xNo, yNo, &r[i]), 0);
    r[0]->nxtSP = r[1];
    r[1]->preSP = r[0];
    r[1]->nxtSP = r[2];
    r[2]->preSP = r[1];
    NSkvnfUnCutRegion* head = r[0];
    ASSERT_EQ(NSkvnDelRmnRG(&head, r[del]), 0);
    std::vector<int> ids, back;
    NSkvnfUnCutRegion* last = nullptr;
    for (NSkvnfUnCutRegion* p = head; p != nullptr; p = p->nxtSP) {
      ids.push_back(p->id);
      last = p;
    }
    for (NSkvnfUnCutRegion* p = last; p != nullptr; p = p->preSP) back.insert(back.begin(), p->id);
    std::vector<int> want;
    for (int i = 0; i < 3; ++i)
      if (i != del) want.push_back(i + 1);
    EXPECT_EQ(ids, want);
    EXPECT_EQ(back, want);
    while (head != nullptr) ASSERT_EQ(NSkvnDelRmnRG(&head, head), 0);
  }
  EXPECT_EQ(NSkvnDelRmnRG(nullptr, nullptr), -1);
}

// A boundary line crossing the outline of a RECT area keeps exactly its
// inside part, ending at the closed-form crossings; one wholly outside
// keeps nothing; BOND_HOLD OFF clips nothing.
TEST_F(ClTest, BoundaryLinesClippedAtRectOutline) {
  ASSERT_TRUE(InOutAvailable()) << "the scan module's in/out judgement is wrong on the unit square";
  slv_.areTyp = 1;
  NSkvnxBndHldFlg = 1;
  NSkvnfOffAreaDat* d = RectData(Walk({0, 0, 0}, {4, 0, 0}, 5), Walk({0, 3, 0}, {4, 3, 0}, 4),
                                 Walk({0, 0, 0}, {0, 3, 0}, 3), Walk({4, 0, 0}, {4, 3, 0}, 6));
  const std::int32_t xNo[2] = {1, 3};
  const std::int32_t yNo[2] = {0, 2};
  NSkvnfUnCutRegion* ucr = nullptr;
  ASSERT_EQ(NSkvnMakUcr00(1, xNo, yNo, &ucr), 0);
  NSkvnfBndLine* bnd = nullptr;
  ASSERT_EQ(NSkvnMakBnd00(2, &bnd), 0);
  const Pts lines[2] = {Walk({-1.1, 1.5, 0}, {4.9, 1.5, 0}, 13), Walk({5, -1, 0}, {6, 2, 0}, 4)};
  for (int k = 0; k < 2; ++k) {
    NSkvnfUnCutRng& r = bnd->linSP[k];
    r.numLinDat = 1;
    r.linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocArea(1, sizeof(NSkvnfPntsLin)));
    r.linDatSP->numPnt = static_cast<int>(lines[k].size());
    r.linDatSP->pntsSP = static_cast<double(*)[3]>(BmAllocArea(1, static_cast<int>(24 * lines[k].size())));
    for (std::size_t j = 0; j < lines[k].size(); ++j)
      for (int a = 0; a < 3; ++a) r.linDatSP->pntsSP[j][a] = lines[k][j][static_cast<std::size_t>(a)];
  }
  ASSERT_EQ(NSkvnClpBndBD(bnd, ucr, nullptr, d), 0);
  const NSkvnfUnCutRng& in = bnd->linSP[0];
  ASSERT_EQ(in.numRng, 1);
  const NSkvnfScnRng& g = in.rngSP[0];
  EXPECT_EQ(g.type, 3);
  // Crossings at x = 0 and x = 4 on points 0.5 apart from x = -1.1.
  EXPECT_NEAR(g.clpStS.par, 1.1 / 0.5, 1e-9);
  EXPECT_NEAR(g.clpEdS.par, 5.1 / 0.5, 1e-9);
  EXPECT_EQ(g.clpStS.type, 1);
  EXPECT_EQ(g.clpEdS.type, 2);
  EXPECT_NEAR(g.clpStS.pntS[0], 0.0, 1e-9);
  EXPECT_NEAR(g.clpEdS.pntS[0], 4.0, 1e-9);
  EXPECT_NEAR(g.clpStS.pntS[1], 1.5, 1e-12);
  EXPECT_EQ(g.rngStS.par, g.clpStS.par);
  EXPECT_EQ(g.clpStS.clippar, -1.0e9);
  EXPECT_NEAR(g.boxA[0], 0.0, 1e-9);
  EXPECT_NEAR(g.boxA[3], 4.0, 1e-9);
  EXPECT_EQ(bnd->linSP[1].numRng, 0);
  EXPECT_EQ(bnd->linSP[1].rngSP, nullptr);
  // BOND_HOLD OFF: nothing is read or changed.
  NSkvnxBndHldFlg = 0;
  EXPECT_EQ(NSkvnClpBndBD(nullptr, nullptr, nullptr, nullptr), 0);
  FreeBndLines(bnd);
  NSkvnFreUcr00(ucr);
  NSkvnClrOffRG(d);
}

}  // namespace

namespace {

// Names in the working directory that start with the work file's name.
std::vector<std::string> WorkFiles() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().filename().string().rfind("NSkvnWorkFile", 0) == 0)
      names.push_back(e.path().filename().string());
  return names;
}

struct DivCase {
  const char* name;
  bool ucr;        // an uncut region given
  bool list;       // a CL info list given
  int opStop;
  int dbgFlNum;
  int wantSt;
  std::vector<std::string> wantFiles;
};

class MakDivCL : public ClTest, public ::testing::WithParamInterface<DivCase> {
 protected:
  void TearDown() override {
    NSkvnxDbgOff = 1;
    NSkvnxOpStop = -1;
    NSkvnxDbgFlNum = 0;
    ClTest::TearDown();
  }
};

// Whatever the path, the uncut region and the offset area data given are
// released (the fixture checks that nothing is left held) and the work
// file is gone unless DBGFLNUM keeps it.
TEST_P(MakDivCL, ReleasesItsInputsOnEveryPath) {
  const DivCase& c = GetParam();
  slv_.areTyp = 4;
  NSkvnxDbgOff = 0;  // DBGMODE ON
  NSkvnxOpStop = c.opStop;
  NSkvnxDbgFlNum = c.dbgFlNum;
  NSkvnfUnCutRegion* ucr = nullptr;
  if (c.ucr) {
    const std::int32_t xNo[2] = {1, 3};
    const std::int32_t yNo[2] = {0, 2};
    ASSERT_EQ(NSkvnMakUcr00(1, xNo, yNo, &ucr), 0);
  }
  NSkvnfOffAreaDat* oad = nullptr;
  ASSERT_EQ(NSkvnMakIniOA(4, 2, &oad), 0);
  NSkvnfCLInfHed* inf = nullptr;
  if (c.list) {
    inf = static_cast<NSkvnfCLInfHed*>(BmCAllocArea(1, sizeof(NSkvnfCLInfHed)));
    inf->numCL = inf->maxCL = 2;
    inf->clInfA = static_cast<NSkvnfCLInf*>(BmCAllocArea(1, 2 * sizeof(NSkvnfCLInf)));
    inf->clInfA[0] = {};
    inf->clInfA[0].No = 4;
    inf->clInfA[0].Lvl = 1;
    inf->clInfA[1] = {};
    inf->clInfA[1].No = 9;
    inf->clInfA[1].Lvl = 2;
    inf->clInfA[1].preId = 4;
  }
  NSplbfPthPts* pth = nullptr;
  ::testing::internal::CaptureStdout();
  const int st = NSkvnMakDivCL(ucr, oad, nullptr, &pth, &inf);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, c.wantSt);
  EXPECT_EQ(WorkFiles(), c.wantFiles);
  if (inf != nullptr) {
    // The list given was judged: numbered 1.. with its parents mapped.
    EXPECT_EQ(inf->clInfA[1].No, 2);
    EXPECT_EQ(inf->clInfA[1].preId, 1);
    BmFreeArea(inf->clInfA);
    BmFreeArea(inf);
  }
  for (const std::string& f : c.wantFiles) std::filesystem::remove(f);
}

const DivCase kDivCases[] = {
    {"OpStopJudgesTheList", true, true, 50000, 0, 999, {}},
    {"OpStopWithoutListFailsTheJudgement", true, false, 50000, 0, -9, {}},
    {"MissingUncutRegion", false, false, -1, 0, -1, {}},
    {"WorkFileKeptUnderItsNameForDbgFlNum", true, true, 50000, 2, 999, {"NSkvnWorkFile01"}},
};
INSTANTIATE_TEST_SUITE_P(Cases, MakDivCL, ::testing::ValuesIn(kDivCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// The debug path file of boundary lines: their points (type 0) and the
// part between the clip ends of each range (type 1), read back with the
// independent reader; nothing to write makes no file.
TEST_F(ClTest, BoundaryLinesDebugPathFile) {
  ASSERT_EQ(std::filesystem::create_directory("path"), true);
  NSkvnfBndLine* bnd = nullptr;
  ASSERT_EQ(NSkvnMakBnd00(2, &bnd), 0);
  for (int k = 0; k < 2; ++k) {
    NSkvnfUnCutRng& r = bnd->linSP[k];
    r.numLinDat = 1;
    r.linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocArea(1, sizeof(NSkvnfPntsLin)));
    r.linDatSP->numPnt = 3;
    r.linDatSP->pntsSP = static_cast<double(*)[3]>(BmCAllocArea(1, 72));
    for (int j = 0; j < 3; ++j) {
      r.linDatSP->pntsSP[j][0] = j;
      r.linDatSP->pntsSP[j][1] = k;
    }
  }
  NSkvnfUnCutRng& l0 = bnd->linSP[0];
  ASSERT_EQ(NSkvnGetMemRG(&l0), 0);
  NSkvnfScnRng& g = l0.rngSP[0];
  g.type = 3;
  g.clpStS.type = 1;  // start and end after clipping, as the clipping sets them
  g.clpEdS.type = 2;
  g.clpStS.par = 0.5;
  g.clpStS.pntS[0] = 0.5;
  g.clpStS.pntS[1] = g.clpEdS.pntS[1] = 0.0;
  g.clpEdS.par = 1.5;
  g.clpEdS.pntS[0] = 1.5;
  g.clpStS.pntS[2] = g.clpEdS.pntS[2] = 0.0;
  ASSERT_EQ(NSkvnPutBndFL("./path/BndT0", 0, bnd), 0);
  ASSERT_EQ(NSkvnPutBndFL("./path/BndT1", 1, bnd), 0);
  const korvan_test::DbgPathFile t0 = korvan_test::ReadDbgPathFile("path/BndT0");
  EXPECT_EQ(t0.error, "");
  ASSERT_EQ(t0.paths.size(), 2u);
  ASSERT_EQ(t0.paths[1].points.size(), 3u);
  EXPECT_EQ(t0.paths[1].points[2].x, 2.0f);
  EXPECT_EQ(t0.paths[1].points[2].y, 1.0f);
  const korvan_test::DbgPathFile t1 = korvan_test::ReadDbgPathFile("path/BndT1");
  EXPECT_EQ(t1.error, "");
  ASSERT_EQ(t1.paths.size(), 1u);
  ASSERT_GE(t1.paths[0].points.size(), 2u);
  EXPECT_EQ(t1.paths[0].points.front().x, 0.5f);
  EXPECT_EQ(t1.paths[0].points.back().x, 1.5f);
  NSkvnfBndLine none{};
  EXPECT_EQ(NSkvnPutBndFL("./path/BndNone", 0, &none), 0);
  EXPECT_FALSE(std::filesystem::exists("path/BndNone"));
  FreeBndLines(bnd);
}

}  // namespace
