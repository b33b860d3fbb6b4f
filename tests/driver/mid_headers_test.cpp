// The mid-guide headers of the MD mode: the roles of the shapes by their
// order, the rebuilt area record and its type, every error status, and the
// debug path files of a traced run named from a sanitised case name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/nskvn.h"
#include "tests/driver/driver_fixture.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/snap_capture.h"

namespace {

using korvan_test::CaseRecordsTest;

constexpr double kNoZ = 1.0e8;  // z of a point read without height

struct P3 {
  double x, y, z;
};

// One shape of the area file: its points and whether it is closed.
struct Shape {
  std::vector<P3> pts;
  bool closed;
};

std::vector<P3> Square(double x0, double y0, double s, double z) {
  return {{x0, y0, z}, {x0 + s, y0, z}, {x0 + s, y0 + s, z}, {x0, y0 + s, z}};
}
Shape Closed(std::vector<P3> p) { return {std::move(p), true}; }
Shape Open(std::vector<P3> p) { return {std::move(p), false}; }
Shape Line(double x0, double y0, double x1, double y1, double z) {
  return Open({{x0, y0, z}, {(x0 + x1) / 2, (y0 + y1) / 2, z}, {x1, y1, z}});
}
// Two points 0.1 apart: a squared distance of 0.01, at most 1.6 x 0.01.
Shape Assist(double x, double y) { return Open({{x, y, 0.0}, {x + 0.1, y, 0.0}}); }

// Builds an area record as the area reader leaves it: shape i has sid i + 1,
// one curve holding all its points (their cid left at a wrong value so that
// the numbering shows), and its box.
NSkvnfArea* MakeArea(const std::vector<Shape>& shapes) {
  auto* a = static_cast<NSkvnfArea*>(BmCAllocArea(1, sizeof(NSkvnfArea)));
  a->numshp = static_cast<std::int32_t>(shapes.size());
  a->arshpSP = static_cast<NSkvnfShpAr*>(
      BmCAllocArea(1, static_cast<std::int32_t>(shapes.size() * sizeof(NSkvnfShpAr))));
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    NSkvnfShpAr* s = &a->arshpSP[i];
    EXPECT_EQ(NSkvnIniShpAr(s, static_cast<int>(i) + 1), 0);
    s->ocflag = shapes[i].closed ? 1 : 0;
    s->crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(1, sizeof(NSkvnfShpCrv)));
    s->numcrv = 1;
    s->crvSP->cid = 7;
    NSkvnfArePnt* prev = nullptr;
    for (const P3& q : shapes[i].pts) {
      NSkvnfArePnt* p = NSkvnGetShpPt(s);
      p->sid = s->sid;
      p->cid = 7;
      p->pF = 1;
      p->pnt[0] = q.x;
      p->pnt[1] = q.y;
      p->pnt[2] = q.z;
      if (prev == nullptr) s->pntFstSP = p;
      else prev->nxtSP = p;
      p->preSP = prev;
      prev = p;
      const double c[3] = {q.x, q.y, q.z};
      for (int k = 0; k < 3; ++k) {
        if (c[k] < s->arbox[2 * k]) s->arbox[2 * k] = c[k];
        if (c[k] > s->arbox[2 * k + 1]) s->arbox[2 * k + 1] = c[k];
      }
    }
    s->pntLstSP = prev;
    s->crvSP->numpnt = s->numpnt;
    s->crvSP->pntSP = s->pntFstSP;
    std::memcpy(s->crvSP->crvbox, s->arbox, sizeof s->arbox);
  }
  return a;
}

void FreeArea(NSkvnfArea* a) {
  if (a == nullptr) return;
  if (a->arshpSP != nullptr) {
    for (std::int32_t i = 0; i < a->numshp; ++i) EXPECT_EQ(NSkvnFreShpAr(&a->arshpSP[i]), 0);
    BmFreeArea(a->arshpSP);
  }
  BmFreeArea(a);
}

// The headers own the shapes of the area file once they are handed out.
void FreeEntries(NSkvnfMidAr* e, std::int32_t n) {
  if (e == nullptr) return;
  for (std::int32_t i = 0; i < n; ++i) {
    if (e[i].bfrshp == nullptr) continue;
    EXPECT_EQ(NSkvnFreShpAr(e[i].bfrshp), 0);
    BmFreeArea(e[i].bfrshp);
  }
  BmFreeArea(e);
}
void FreeHeader(NSkvnfMidGudHd* h) {
  if (h == nullptr) return;
  FreeEntries(h->areSP, 1);
  FreeEntries(h->gudSP, h->numGud);
  FreeEntries(h->rmvSP, h->numRmv);
  if (h->astSP != nullptr) BmFreeArea(h->astSP);
  BmFreeArea(h);
}

std::vector<P3> PointsOf(const NSkvnfShpAr* s) {
  std::vector<P3> v;
  std::int32_t j = 0;
  for (const NSkvnfArePnt* p = s->pntFstSP; p != nullptr && j < s->numpnt; p = p->nxtSP, ++j)
    v.push_back({p->pnt[0], p->pnt[1], p->pnt[2]});
  return v;
}

void ExpectPoints(const NSkvnfShpAr* s, const std::vector<P3>& want, const char* what) {
  const std::vector<P3> got = PointsOf(s);
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << what << " point " << i;
    EXPECT_EQ(got[i].y, want[i].y) << what << " point " << i;
    EXPECT_EQ(got[i].z, want[i].z) << what << " point " << i;
  }
}

class MidHeaders : public CaseRecordsTest {
 protected:
  void SetUp() override {
    CaseRecordsTest::SetUp();
    NSkvnxMDFlg = 1;
  }
  void TearDown() override {
    FreeHeader(hd_);
    FreeArea(area_);
    CaseRecordsTest::TearDown();
  }
  int Run(const std::vector<Shape>& shapes) {
    area_ = MakeArea(shapes);
    hd_ = reinterpret_cast<NSkvnfMidGudHd*>(this);  // must be cleared
    ::testing::internal::CaptureStdout();
    const int st = NSkvnMakMidHd(area_, &hd_);
    out_ = ::testing::internal::GetCapturedStdout();
    return st;
  }
  NSkvnfArea* area_ = nullptr;
  NSkvnfMidGudHd* hd_ = nullptr;
  std::string out_;
};

struct RoleCase {
  const char* name;
  std::vector<Shape> shapes;
  int status;
  std::vector<int> guideTypes;
  std::vector<int> guideDims;
  std::vector<int> removeDims;
  int assists;
  // The rebuilt record: its shapes' points (area first), its type and the
  // guide loop numbers.
  std::vector<std::vector<P3>> rebuilt;
  int areatyp;
  std::int32_t loops[2];
  const char* line;  // a line the run prints
};

const std::vector<P3> kArea = Square(0, 0, 10, 5.0);
const std::vector<P3> kIsle = Square(2, 2, 2, 4.0);
const std::vector<P3> kFlat = Square(6, 6, 2, kNoZ);
const std::vector<P3> kPlainLine = {{-1, 5, 5.0}, {5, 5, 5.0}, {11, 5, 5.0}};

const std::vector<RoleCase> kRoleCases = {
    {"GuidesBeforeTheArea",
     {Open(kPlainLine), Line(5, -1, 5, 11, kNoZ), Closed(kArea)},
     0, {2, 3}, {2, 1}, {}, 0, {kArea}, 3, {1, 0}, ""},
    {"RemovalAreasAndAssistPoints",
     {Open(kPlainLine), Closed(kArea), Closed(kIsle), Closed(kFlat), Assist(0, 0),
      Assist(10, 10)},
     0, {2}, {2}, {2, 1}, 2, {kArea, kIsle}, 2, {1, 1}, ""},
    {"AssistPointFirst", {Assist(0, 0), Open(kPlainLine), Closed(kArea)}, -7, {}, {}, {}, 0, {}, 0,
     {0, 0}, "\n[ERROR] Area File Order injustice\n"},
    {"AreaAfterAnAssistPoint",
     {Open(kPlainLine), Closed(kArea), Assist(0, 0), Closed(kIsle)}, -7, {}, {}, {}, 0, {}, 0,
     {0, 0}, "\n[ERROR] Area File Order injustice\n"},
    {"OpenLineAfterTheArea", {Open(kPlainLine), Closed(kArea), Open(kPlainLine)}, -7, {}, {}, {}, 0,
     {}, 0, {0, 0}, "\n[ERROR] Area File Order injustice\n"},
    // 0.2 apart: a squared distance of 0.04 exceeds 1.6 x 0.01, so the
    // shape is an open line and not allowed after the area.
    {"TwoPointsTooFarApart",
     {Open(kPlainLine), Closed(kArea), Open({{0, 0, 0}, {0.2, 0, 0}})}, -7, {}, {}, {}, 0, {}, 0,
     {0, 0}, "\n[ERROR] Area File Order injustice\n"},
    {"OnlyOpenShapes", {Open(kPlainLine), Line(5, -1, 5, 11, 5.0)}, -8, {}, {}, {}, 0, {}, 0,
     {0, 0}, "\n[ERROR] CL Calculate end because Area Line is Nothing\n"},
    {"NoGuide", {Closed(kArea), Closed(kIsle)}, -5, {}, {}, {}, 0, {}, 0, {0, 0},
     "\n[ERROR] CL Calculate end because Guide Line is Nothing\n"},
    {"AreaWithoutHeight", {Open(kPlainLine), Closed(Square(0, 0, 10, kNoZ))}, -6, {}, {}, {}, 0,
     {}, 0, {0, 0}, "\n[ERROR] CL Calculate end because Mac Area Line isn't on Serface\n"},
    {"ShapeWithoutPoints", {Open(kPlainLine), Closed(kArea), Closed({})}, -3, {}, {}, {}, 0, {}, 0,
     {0, 0}, ""},
};

class MidHeaderRoles : public MidHeaders, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(MidHeaderRoles, SortsShapesAndRebuildsTheArea) {
  const RoleCase& c = GetParam();
  NSkvnxGudLoopNumA[0] = NSkvnxGudLoopNumA[1] = -5;
  NSkvnfShpAr* before = nullptr;
  const int st = Run(c.shapes);
  before = area_->arshpSP;
  EXPECT_EQ(st, c.status);
  if (c.line[0] != '\0') {
    EXPECT_NE(out_.find(c.line), std::string::npos) << out_;
  }
  if (c.status != 0) {
    // Nothing is handed out and the record keeps its shapes.
    EXPECT_EQ(hd_, nullptr);
    EXPECT_EQ(area_->numshp, static_cast<std::int32_t>(c.shapes.size()));
    EXPECT_EQ(area_->arshpSP, before);
    EXPECT_EQ(NSkvnxGudLoopNumA[0], -5);
    return;
  }
  ASSERT_NE(hd_, nullptr);
  EXPECT_EQ(hd_->rgnside, 1);
  EXPECT_EQ(hd_->guidId, -1);
  EXPECT_EQ(hd_->numPrt, 0);
  EXPECT_EQ(hd_->prtSP, nullptr);
  ASSERT_NE(hd_->areSP, nullptr);
  EXPECT_EQ(hd_->areSP->id, 0);
  EXPECT_EQ(hd_->areSP->type, 1);
  EXPECT_EQ(hd_->areSP->dim, 2);
  EXPECT_EQ(hd_->areSP->bfrshp->sid, 1);
  ExpectPoints(hd_->areSP->bfrshp, kArea, "area entry");
  ASSERT_EQ(hd_->numGud, static_cast<std::int32_t>(c.guideTypes.size()));
  for (std::int32_t i = 0; i < hd_->numGud; ++i) {
    EXPECT_EQ(hd_->gudSP[i].id, i);
    EXPECT_EQ(hd_->gudSP[i].type, c.guideTypes[i]);
    EXPECT_EQ(hd_->gudSP[i].dim, c.guideDims[i]);
    EXPECT_EQ(hd_->gudSP[i].bfrshp->sid, i + 1) << "a guide keeps its shape number";
    ExpectPoints(hd_->gudSP[i].bfrshp, c.shapes[i].pts, "guide");
  }
  ASSERT_EQ(hd_->numRmv, static_cast<std::int32_t>(c.removeDims.size()));
  for (std::int32_t i = 0; i < hd_->numRmv; ++i) {
    EXPECT_EQ(hd_->rmvSP[i].id, i);
    EXPECT_EQ(hd_->rmvSP[i].type, 4);
    EXPECT_EQ(hd_->rmvSP[i].dim, c.removeDims[i]);
    EXPECT_EQ(hd_->rmvSP[i].bfrshp->sid, 1);
  }
  ASSERT_EQ(hd_->numAst, c.assists);
  for (int i = 0; i < c.assists; ++i) {
    const P3& p0 = c.shapes[c.shapes.size() - c.assists + i].pts[0];
    const NSkvnfAstPnt& a = hd_->astSP[i];
    EXPECT_EQ(a.pntA[0], p0.x);
    EXPECT_EQ(a.pntA[1], p0.y);
    EXPECT_EQ(a.pntA[2], p0.z);
    EXPECT_EQ(a.outPar, 0.0);
    EXPECT_EQ(a.ofsIdx, 0.0);
    EXPECT_EQ(a.srhPar, 0.0);
  }
  // The record now holds the area and its removal areas with heights, each
  // a copy on its own page, checked as RING or CLOSE.
  EXPECT_EQ(area_->wkshpSP, nullptr);
  EXPECT_EQ(area_->areatyp, c.areatyp);
  EXPECT_EQ(NSkvnxGudLoopNumA[0], c.loops[0]);
  EXPECT_EQ(NSkvnxGudLoopNumA[1], c.loops[1]);
  ASSERT_EQ(area_->numshp, static_cast<std::int32_t>(c.rebuilt.size()));
  for (std::int32_t i = 0; i < area_->numshp; ++i) {
    const NSkvnfShpAr* s = &area_->arshpSP[i];
    ExpectPoints(s, c.rebuilt[i], "rebuilt shape");
    EXPECT_EQ(s->sid, i + 1);
    for (const NSkvnfArePnt* p = s->pntFstSP; p != nullptr; p = p->nxtSP) EXPECT_EQ(p->sid, i + 1);
    EXPECT_EQ(s->ocflag, 1);
    EXPECT_EQ(s->shptyp, i == 0 ? 1 : 2);
    EXPECT_NE(s->pntPage, i == 0 ? hd_->areSP->bfrshp->pntPage : hd_->rmvSP[i - 1].bfrshp->pntPage);
  }
  EXPECT_EQ(area_->areabox[0], 0.0);
  EXPECT_EQ(area_->areabox[1], 10.0);
  EXPECT_EQ(area_->areabox[4], c.areatyp == 2 ? 4.0 : 5.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MidHeaderRoles, ::testing::ValuesIn(kRoleCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MidHeaders, CurvesNumberedInEveryShape) {
  ASSERT_EQ(Run({Open(kPlainLine), Closed(kArea)}), 0);
  const NSkvnfShpAr* g = hd_->gudSP[0].bfrshp;
  EXPECT_EQ(g->crvSP[0].cid, 0);
  for (const NSkvnfArePnt* p = g->pntFstSP; p != nullptr; p = p->nxtSP) EXPECT_EQ(p->cid, 0);
}

TEST_F(MidHeaders, MissingInput) {
  NSkvnfMidGudHd* hd = reinterpret_cast<NSkvnfMidGudHd*>(this);
  NSkvnxDbgOff = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakMidHd(nullptr, &hd), -1);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(hd, nullptr);
  EXPECT_NE(out.find("\n[NSkvnMakMidHd ERROR] Input Parameter [ CL No. "), std::string::npos);
  NSkvnfArea empty{};
  EXPECT_EQ(NSkvnMakMidHd(&empty, &hd), -1);
}

class TracedMidHeaders : public korvan_test::SnapCapture<MidHeaders> {};

// Traced, the entries go to debug path files whose names come from the case
// name with "Inp" in front: a case name that climbs out of the directory
// stays inside "./path", and lines without height are written at z 1000.
TEST_F(TracedMidHeaders, DebugFilesStayInThePathDirectory) {
  std::filesystem::create_directories("run/path");
  const std::filesystem::path top = std::filesystem::current_path();
  std::filesystem::current_path("run");
  std::strcpy(NSkvnxPrmSet.slvPrmSP->casNam, "ab/../../zz");
  Start("MODE TRACE\nENTRY NSkvnMakMidHd");
  const int st = Run({Open(kPlainLine), Line(5, -1, 5, 11, kNoZ), Closed(kArea)});
  const std::string snap = Stop();
  std::filesystem::current_path(top);
  ASSERT_EQ(st, 0) << out_;
  EXPECT_TRUE(Has(snap, "<NSkvnMakMidHd> === NSkvnfMidGudHd Info ===")) << snap;
  // Every file the run made below its directory, but the snap files.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(top / "run")) {
    const std::string f = e.path().filename().string();
    if (e.is_regular_file() && f != "snapctrl" && f != "snapout")
      names.push_back(std::filesystem::relative(e.path(), top).string());
  }
  std::sort(names.begin(), names.end());
  // "Inp" + "../../zz" cut after nine characters, each separator made "_".
  const std::vector<std::string> want = {"run/path/Inp.._.._A", "run/path/Inp.._.._L0",
                                         "run/path/Inp.._.._L1"};
  EXPECT_EQ(names, want);
  const korvan_test::DbgPathFile l1 = korvan_test::ReadDbgPathFile("run/path/Inp.._.._L1");
  ASSERT_EQ(l1.error, "");
  ASSERT_EQ(l1.paths.size(), 1u);
  ASSERT_EQ(l1.paths[0].points.size(), 3u);
  for (const auto& p : l1.paths[0].points) EXPECT_EQ(p.z, 1000.0f);
  for (const P3& p : PointsOf(hd_->gudSP[1].bfrshp)) EXPECT_EQ(p.z, kNoZ);
}

}  // namespace

namespace {

// Every request of the memory manager failing in turn: the call fails with
// a status, and what it took is given back (the fixture's check of live
// areas), or handed out in the headers and the record on -9.
TEST_F(MidHeaders, EachMemoryFailure) {
  const std::vector<Shape> shapes = {Open(kPlainLine), Closed(kArea), Closed(kIsle),
                                     Assist(0, 0)};
  for (std::int64_t k = 1;; ++k) {
    area_ = MakeArea(shapes);
    ::testing::internal::CaptureStdout();
    BmFailNth(k);
    const int st = NSkvnMakMidHd(area_, &hd_);
    const bool fired = BmFailFired();
    BmFailNth(0);
    ::testing::internal::GetCapturedStdout();
    SCOPED_TRACE("request " + std::to_string(k));
    if (!fired) {
      EXPECT_EQ(st, 0);
      break;
    }
    EXPECT_LT(st, 0);
    EXPECT_EQ(hd_ == nullptr, st != -9);
    FreeHeader(hd_);
    hd_ = nullptr;
    FreeArea(area_);
    area_ = nullptr;
  }
}

}  // namespace
