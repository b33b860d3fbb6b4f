// Projection of area shapes with offset points: the order of offset points
// along the outline; the outline of a shape; the offset points of cut
// points measured against the outline (against a dense sampling of it);
// groups of one position ordered nearest first; the chain of a work shape;
// the refusals of the whole projection.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/prj_internal.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/support/dbg_path_reader.h"

namespace {

NSkvnfOfPnt Of(double par, double pd, int tag) {
  NSkvnfOfPnt o{};
  o.par = par;
  o.pntNo = pd;
  o.trsflg = tag;
  return o;
}

// The two keys, each equal when closer than 1e-6.
TEST(OffsetPointOrder, ByPositionThenSecondKey) {
  struct Case {
    const char* name;
    double par1, pd1, par2, pd2;
    int want;
  };
  const Case cases[] = {
      {"position first", 1.0, 9.0, 2.0, 0.0, -1},
      {"position later", 2.0, 0.0, 1.0, 9.0, 1},
      {"positions 1e-6 apart differ", 1.0, 5.0, 1.0 + 1.1e-6, 0.0, -1},
      {"positions within 1e-6: second key", 1.0 + 5e-7, 5.0, 1.0, 0.0, 1},
      {"second key negative first", 3.0, -0.25, 3.0, 0.5, -1},
      {"both within 1e-6", 3.0, 0.5, 3.0 + 9e-7, 0.5 + 9e-7, 0},
  };
  for (const Case& c : cases) {
    const NSkvnfOfPnt a = Of(c.par1, c.pd1, 0), b = Of(c.par2, c.pd2, 0);
    EXPECT_EQ(NSkvnCmpOfPnt(&a, &b), c.want) << c.name;
    EXPECT_EQ(NSkvnCmpOfPnt(&b, &a), -c.want) << c.name;
  }
}

class OffsetPointSort : public mchtest::MchTest {};

// With the module's stable sort, equal keys keep the order they came in;
// the result matches a reference order of rounded keys.
TEST_F(OffsetPointSort, StableAlongTheOutline) {
  std::vector<NSkvnfOfPnt> v;
  const double pars[] = {2.5, 0.25, 2.5, 1.0, 0.25 + 4e-7, 3.75, 1.0, 0.0};
  const double pds[] = {0.0, 1.0, -1.0, 0.0, 1.0, 0.0, 0.0, 0.0};
  for (int i = 0; i < 8; ++i) v.push_back(Of(pars[i], pds[i], i));
  ASSERT_EQ(mch::StableSort(v.data(), 8, 1, NSkvnCmpOfPnt), 0);
  std::vector<int> got;
  for (const NSkvnfOfPnt& o : v) got.push_back(o.trsflg);
  EXPECT_EQ(got, (std::vector<int>{7, 1, 4, 3, 6, 2, 0, 5}));
}


// Keys within 1e-7 compare equal, so a chain of near keys is not ordered
// consistently and the merges' order decides. A record too large to be
// copied at each merge is ordered through its index: it must come out in
// the same order as a small record with the same keys.
TEST_F(OffsetPointSort, LargeRecordsOrderAsSmallOnes) {
  struct Small {
    double key;
    int tag;
  };
  struct Large {
    double key;
    int tag;
    double pad[40];
  };
  auto cmp = [](const auto* a, const auto* b) {
    const double d = a->key - b->key;
    return d > -1.0e-7 && d < 1.0e-7 ? 0 : d < 0.0 ? -1 : 1;
  };
  const std::vector<std::vector<double>> cases = {
      {1.2e-7, 0.6e-7, 0.0},                                  // a chain: first equals second equals third
      {3.0, 1.0, 2.0, 1.0 + 5e-8, 0.0, 1.0 - 5e-8, 2.0, 0.5},  // ties and a near pair
      {0.0, 0.9e-7, 1.8e-7, 2.7e-7, 0.45e-7, 1.35e-7, 2.25e-7},  // a longer chain, interleaved
      {5.0, 0.6e-7, 4.0, 0.0, 1.2e-7, 3.0, 5.0, 1.8e-7, 2.0, 0.3e-7, 1.0, 0.9e-7},  // more than fit the stack
  };
  for (const std::vector<double>& keys : cases) {
    const int n = static_cast<int>(keys.size());
    std::vector<Small> small(keys.size());
    std::vector<Large> large(keys.size());
    for (int i = 0; i < n; ++i) {
      small[i] = {keys[i], i};
      large[i] = Large{keys[i], i, {}};
      large[i].pad[39] = i;
    }
    ASSERT_EQ(mch::StableSort(small.data(), n, 1, cmp), 0);
    ASSERT_EQ(mch::StableSort(large.data(), n, 1, cmp), 0);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(large[i].tag, small[i].tag) << "case of " << n << " keys, place " << i;
      EXPECT_EQ(large[i].pad[39], large[i].tag) << "the whole record moves";
    }
  }
}

using P3 = std::array<double, 3>;

// A work shape of hand-made points (touch point T, tool centre C, outline
// position) in a page of its own.
class ShapeProjection : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    ASSERT_EQ(NSkvnIniShpAr(&shp_, 1), 0);
  }
  void TearDown() override {
    if (of_ != nullptr) BmFreeArea(of_);
    EXPECT_EQ(NSkvnFreShpAr(&shp_), 0);
    MchTest::TearDown();
  }
  NSkvnfArePnt* Add(const P3& t, const P3& c, double parOutl = -1.0) {
    NSkvnfArePnt* p = NSkvnGetShpPt(&shp_);
    *p = NSkvnfArePnt{};
    p->pid = shp_.numpnt - 1;
    p->pF = 1;
    for (int k = 0; k < 3; ++k) {
      p->pnt[k] = t[k];
      p->ofp[k] = c[k];
    }
    p->parOutl = parOutl;
    p->preSP = shp_.pntLstSP;
    (shp_.pntLstSP == nullptr ? shp_.pntFstSP : shp_.pntLstSP->nxtSP) = p;
    shp_.pntLstSP = p;
    return p;
  }
  NSkvnfShpAr shp_{};
  NSkvnfOfPnt* of_ = nullptr;
};

// A repeated point and a last point on the first one leave the outline.
TEST_F(ShapeProjection, OutlineOfTheValidPoints) {
  const P3 pts[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 5e-15}, {10, 10, 2}, {4, 4, 9}, {0, 10, 0},
                    {0, 0, 0}};
  for (const P3& q : pts) Add(q, q);
  shp_.pntFstSP->nxtSP->nxtSP->nxtSP->nxtSP->pF = 0;  // (4, 4, 9) not valid
  double(*out)[3] = nullptr;
  int n = 0;
  double corner[3];
  ASSERT_EQ(prj::AreaOutline(&shp_, 1, &out, &n, corner), 0);
  ASSERT_EQ(n, 4);
  const P3 want[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 2}, {0, 10, 0}};
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[i][k], want[i][k]);
  EXPECT_EQ(corner[0], 10.0);
  EXPECT_EQ(corner[1], 10.0);
  EXPECT_EQ(corner[2], 2.0);
  BmFreeArea(out);
}

// Each cut point against the square 0..10 with tolerance t = 0.5: its
// position and distances from a dense sampling of the outline, valid
// within t in space and 0.7 t in x and y.
TEST_F(ShapeProjection, OffsetPointsAgainstTheOutline) {
  const double sq[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  struct Case {
    const char* name;
    P3 t;
    double parOutl;
    int pflg;
  };
  const Case cases[] = {
      {"on edge 1", {10, 3, 0}, -1.0, 1},
      {"0.7 t off in xy", {10.35, 5, 0}, -1.0, 1},
      {"beyond 0.7 t in xy", {10.36, 5, 0}, -1.0, 0},
      {"just within t above", {10, 5, 0.4999999}, -1.0, 1},
      {"beyond t above", {10, 5, 0.51}, -1.0, 0},
      {"position given", {7.5, 10.1, 0}, 2.25, 1},
      {"position on the closing edge", {0.2, 5, 0}, 3.5, 1},
      {"far from every edge", {50, 50, 0}, -1.0, 0},
  };
  for (const Case& c : cases) Add(c.t, c.t, c.parOutl);
  int num = 0;
  const int numok = prj::OffsetPoints(&shp_, 4, sq, 0.5, false, &of_, &num);
  ASSERT_EQ(num, 8);
  int valid = 0;
  for (int i = 0; i < num; ++i) {
    const Case& c = cases[i];
    const NSkvnfOfPnt& o = of_[i];
    valid += c.pflg;
    EXPECT_EQ(o.pntSP->pid, i) << c.name;
    EXPECT_EQ(o.pflg, c.pflg) << c.name << " dist " << o.dist << " xy " << o.wrk << " par " << o.par;
    if (c.parOutl >= 0.0) {
      EXPECT_DOUBLE_EQ(o.par, c.parOutl) << c.name;
    }
    if (o.dist >= 1.0e9) continue;
    // The outline point at par, and the nearest one by sampling.
    const int k = static_cast<int>(o.par);
    const double f = o.par - k;
    const double* a = sq[k % 4];
    const double* b = sq[(k + 1) % 4];
    const double sx = a[0] + f * (b[0] - a[0]), sy = a[1] + f * (b[1] - a[1]);
    EXPECT_NEAR(o.dist, std::sqrt((c.t[0] - sx) * (c.t[0] - sx) + (c.t[1] - sy) * (c.t[1] - sy) +
                                  c.t[2] * c.t[2]),
                1e-12)
        << c.name;
    EXPECT_NEAR(o.wrk, std::hypot(c.t[0] - sx, c.t[1] - sy), 1e-12) << c.name;
    if (c.parOutl < 0.0) {
      double best = 1e9, bestPar = 0.0;
      for (int e = 0; e < 4; ++e)
        for (int j = 0; j <= 10000; ++j) {
          const double g = j / 10000.0;
          const double x = sq[e][0] + g * (sq[(e + 1) % 4][0] - sq[e][0]);
          const double y = sq[e][1] + g * (sq[(e + 1) % 4][1] - sq[e][1]);
          const double d = std::hypot(c.t[0] - x, c.t[1] - y);
          if (d < best - 1e-12) best = d, bestPar = e + g;
        }
      EXPECT_NEAR(o.par, bestPar, 1e-3) << c.name;
      EXPECT_NEAR(o.wrk, best, 1e-3) << c.name;
    }
  }
  EXPECT_EQ(numok, valid);
  EXPECT_GE(of_[7].dist, 1.0e9);
}

// Two points at one position: the one nearer to the previous position
// comes first, unless the next position is nearer (by more than DISTANCE
// squared), then the one farther from it comes first.
TEST_F(ShapeProjection, GroupsOfOnePositionNearestFirst) {
  struct Case {
    const char* name;
    double b1x, b2x, dx;
    std::vector<int> want;  // pids in the resulting order
  };
  const Case cases[] = {
      {"previous position nearer", 5, 2, 20, {0, 2, 1, 3}},
      {"previous position nearer, given the other way", 2, 5, 20, {0, 1, 2, 3}},
      {"next position nearer", 5, 8, 9, {0, 1, 2, 3}},
      {"next position nearer, given the other way", 8, 5, 9, {0, 2, 1, 3}},
  };
  for (const Case& c : cases) {
    NSkvnfArePnt pts[4]{};
    const double xs[4] = {0, c.b1x, c.b2x, c.dx};
    const double pars[4] = {1.0, 2.0, 2.0 + 5e-7, 3.0};
    std::vector<NSkvnfOfPnt> sel(4);
    for (int i = 0; i < 4; ++i) {
      pts[i].pid = i;
      pts[i].ofp[0] = pts[i].pnt[0] = xs[i];
      pts[i].pnt[1] = 5.0 * i;  // touch points apart
      sel[static_cast<std::size_t>(i)] = NSkvnfOfPnt{};
      sel[static_cast<std::size_t>(i)].pntSP = &pts[i];
      sel[static_cast<std::size_t>(i)].par = pars[i];
      sel[static_cast<std::size_t>(i)].pflg = 1;
    }
    ASSERT_EQ(prj::OrderSelection(sel.data(), 4, 0.01, false), 0) << c.name;
    std::vector<int> got;
    for (const NSkvnfOfPnt& o : sel) got.push_back(o.pntSP->pid);
    EXPECT_EQ(got, c.want) << c.name;
  }
}

// Touch points within DISTANCE share their predecessor's position; the
// points that close onto the first one take its position and move to the
// front.
TEST_F(ShapeProjection, ClosePointsShareAPosition) {
  NSkvnfArePnt pts[5]{};
  const double tx[5] = {0.0, 3.0, 3.005, 6.0, 0.004};
  const double pars[5] = {0.1, 1.0, 1.2, 2.0, 3.9};
  std::vector<NSkvnfOfPnt> sel(5);
  for (int i = 0; i < 5; ++i) {
    pts[i].pid = i;
    pts[i].pnt[0] = pts[i].ofp[0] = tx[i];
    sel[static_cast<std::size_t>(i)] = NSkvnfOfPnt{};
    sel[static_cast<std::size_t>(i)].pntSP = &pts[i];
    sel[static_cast<std::size_t>(i)].par = pars[i];
    sel[static_cast<std::size_t>(i)].pflg = 1;
  }
  ASSERT_EQ(prj::OrderSelection(sel.data(), 5, 0.01, false), 0);
  std::vector<int> got;
  std::vector<double> par;
  for (const NSkvnfOfPnt& o : sel) {
    got.push_back(o.pntSP->pid);
    par.push_back(o.par);
  }
  EXPECT_EQ(got, (std::vector<int>{0, 4, 1, 2, 3}));
  EXPECT_EQ(par, (std::vector<double>{0.1, 0.1, 1.0, 1.0, 2.0}));
}

// Points around a square, in outline order, chained in that order into the
// work shape's list (the earlier list replaced).
TEST_F(ShapeProjection, ChainInOutlineOrder) {
  NSkvnxOffRad = 1.0;
  NSkvnxScnPth = 1.0;
  std::vector<NSkvnfArePnt*> want;
  for (int i = 0; i < 16; ++i) {
    const int e = i / 4, k = i % 4;
    const double u = 2.5 * k;
    const P3 q = e == 0 ? P3{u, 0, 0} : e == 1 ? P3{10, u, 0} : e == 2 ? P3{10 - u, 10, 0} : P3{0, 10 - u, 0};
    want.push_back(Add(q, q));
  }
  std::vector<NSkvnfOfPnt> sel(16);
  for (int i = 0; i < 16; ++i) {
    sel[static_cast<std::size_t>(i)] = NSkvnfOfPnt{};
    sel[static_cast<std::size_t>(i)].pntSP = want[static_cast<std::size_t>(i)];
    sel[static_cast<std::size_t>(i)].par = i / 4.0;
    sel[static_cast<std::size_t>(i)].pflg = 1;
  }
  // Given in another order: the head and links come from the selection.
  std::reverse(sel.begin(), sel.end());
  std::stable_sort(sel.begin(), sel.end(),
                   [](const NSkvnfOfPnt& a, const NSkvnfOfPnt& b) { return a.par < b.par; });
  int ret = -7;
  testing::internal::CaptureStdout();
  EXPECT_EQ(prj::AreaChain(&shp_, sel.data(), 16, 0.01, false, &ret), 0);
  testing::internal::GetCapturedStdout();
  std::vector<NSkvnfArePnt*> got;
  for (NSkvnfArePnt* p = shp_.pntFstSP; p != nullptr; p = p->nxtSP) {
    EXPECT_EQ(p->preSP, got.empty() ? nullptr : got.back());
    got.push_back(p);
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(shp_.pntLstSP, want.back());
  NSkvnxOffRad = 0.0;
  NSkvnxScnPth = 0.0;
}

// The debug writer of offset points: touch points for an even mode, tool
// centres for an odd one, the skipped points left out from mode 2 on; at
// most 50000 points, the last of which ends the path with -1.
TEST_F(ShapeProjection, OffsetPointDebugFile) {
  ASSERT_EQ(::mkdir("path", 0755), 0);
  NSkvnxOffRad = 1.0;
  std::vector<NSkvnfArePnt> pts(5);
  std::vector<NSkvnfOfPnt> of(5);
  for (int i = 0; i < 5; ++i) {
    pts[static_cast<std::size_t>(i)] = NSkvnfArePnt{};
    pts[static_cast<std::size_t>(i)].pnt[0] = i;
    pts[static_cast<std::size_t>(i)].ofp[0] = 10 + i;
    pts[static_cast<std::size_t>(i)].ofp[2] = 1.0;
    of[static_cast<std::size_t>(i)] = NSkvnfOfPnt{};
    of[static_cast<std::size_t>(i)].pntSP = &pts[static_cast<std::size_t>(i)];
  }
  of[1].skipA = 1;
  of[3].skipB = 1;
  struct Case {
    const char* name;
    int mode;
    std::vector<float> xs;
  };
  const Case cases[] = {
      {"touch points", 0, {0, 1, 2, 3, 4}},
      {"tool centres", 1, {10, 11, 12, 13, 14}},
      {"touch points without the skipped", 2, {0, 2, 4}},
      {"tool centres without the skipped", 3, {10, 12, 14}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prj::kvnPS0Sub01(5, of.data(), c.mode, "path/xxx1R0L0"), 0) << c.name;
    const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile("path/xxx1R0L0");
    ASSERT_EQ(f.error, "") << c.name;
    ASSERT_EQ(f.paths.size(), 1u) << c.name;
    std::vector<float> xs;
    for (const korvan_test::DbgPathPoint& q : f.paths[0].points) {
      xs.push_back(q.x);
      EXPECT_EQ(q.z, c.mode % 2 == 1 ? 1.0f : 0.0f) << c.name;
    }
    EXPECT_EQ(xs, c.xs) << c.name;
  }
  // The limit: 50000 points are written, and reaching them is reported.
  for (const int n : {49999, 50000, 50001}) {
    std::vector<NSkvnfOfPnt> many(static_cast<std::size_t>(n), of[0]);
    EXPECT_EQ(prj::kvnPS0Sub01(n, many.data(), 0, "path/big"), n < 50000 ? 0 : -1) << n;
    const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile("path/big");
    ASSERT_EQ(f.error, "") << n;
    ASSERT_EQ(f.paths.size(), 1u);
    EXPECT_EQ(f.paths[0].points.size(), static_cast<std::size_t>(std::min(n, 50000))) << n;
  }
  NSkvnxOffRad = 0.0;
}

// Removing an area from an array of areas: refusals, and the areas after it
// moving down with everything of the removed one freed.
TEST_F(ShapeProjection, RemoveAreaFromTheArray) {
  auto make = [](int entid, std::uint8_t type) {
    NSkvnfArea a{};
    a.entid = entid;
    a.areatyp = type;
    a.numshp = 1;
    a.arshpSP = static_cast<NSkvnfShpAr*>(BmCAllocArea(1, sizeof(NSkvnfShpAr)));
    a.wkshpSP = static_cast<NSkvnfShpAr*>(BmCAllocArea(1, sizeof(NSkvnfShpAr)));
    EXPECT_EQ(NSkvnIniShpAr(&a.arshpSP[0], 1), 0);
    EXPECT_EQ(NSkvnIniShpAr(&a.wkshpSP[0], 1), 0);
    EXPECT_NE(NSkvnGetShpPt(&a.wkshpSP[0]), nullptr);
    EXPECT_EQ(NSkvnIniRgnAr(&a), 0);
    return a;
  };
  std::vector<NSkvnfArea> v = {make(11, 3), make(12, 3), make(13, 2)};
  struct Refusal {
    const char* name;
    int index, count;
    bool null;
  };
  const Refusal refusals[] = {{"no array", 0, 3, true},  {"one area", 0, 1, false},
                              {"index below", -1, 3, false}, {"index beyond", 3, 3, false},
                              {"not CLOSE", 2, 3, false}};
  for (const Refusal& r : refusals)
    EXPECT_EQ(kvnPS0Sub00(r.index, r.count, r.null ? nullptr : v.data()), -1) << r.name;
  EXPECT_EQ(kvnPS0Sub00(0, 3, v.data()), 0);
  EXPECT_EQ(v[0].entid, 12);
  EXPECT_EQ(v[1].entid, 13);
  for (int k = 0; k < 2; ++k) {
    NSkvnfArea& a = v[static_cast<std::size_t>(k)];
    EXPECT_EQ(NSkvnFreShpAr(&a.arshpSP[0]), 0);
    EXPECT_EQ(NSkvnFreShpAr(&a.wkshpSP[0]), 0);
    BmFreeArea(a.arshpSP);
    BmFreeArea(a.wkshpSP);
    EXPECT_EQ(NSkvnFreRgnAr(&a), 0);
  }
}

// The whole projection: its arguments checked, and a shape that no scan
// polyline reaches gives warning 1 with nothing left allocated.
TEST_F(ShapeProjection, RefusalsAndNoCutPoint) {
  NSkvnfArea area{};
  area.areatyp = 3;
  NSkvnfArea* ap = &area;
  int one = 1, two = 2;
  NSkvnfShpAr arshp{};
  ASSERT_EQ(NSkvnIniShpAr(&arshp, 1), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnPrjShp00(&two, &ap, &arshp, &shp_, 0, nullptr), -1);
  EXPECT_EQ(NSkvnPrjShp00(&one, &ap, nullptr, &shp_, 0, nullptr), -1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n### NSkvnPrjShp00 ERROR(-1): Input Parameter\n"), std::string::npos);
  const P3 sq[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  NSkvnfArePnt* prev = nullptr;
  for (const P3& q : sq) {
    NSkvnfArePnt* p = NSkvnGetShpPt(&arshp);
    *p = NSkvnfArePnt{};
    p->pF = 1;
    for (int k = 0; k < 3; ++k) p->pnt[k] = q[k];
    (prev == nullptr ? arshp.pntFstSP : prev->nxtSP) = p;
    prev = p;
  }
  NSkvnxMDFlg = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnPrjShp00(&one, &ap, &arshp, &shp_, 0, nullptr), 1);
  out = testing::internal::GetCapturedStdout();
  NSkvnxMDFlg = 0;
  EXPECT_NE(out.find("\n### NSkvnPrjShp00 WARNING(1): Cannot get cut point\n"
                     "Solver failed in offset of the area. The following can be considered as the "
                     "cause.\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(one, 1);
  EXPECT_EQ(ap, &area);
  EXPECT_EQ(NSkvnFreShpAr(&arshp), 0);
}

}  // namespace
