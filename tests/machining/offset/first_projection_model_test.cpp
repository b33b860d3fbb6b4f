// The first projection of the 3D offset on real models: a bicubic face (a
// flat floor, a floor with a boss) meshed and scanned by SET S_MODEL, a
// CLOSE or RING area lying on it read at INIT. The uncut region made from
// the projected work shapes is checked against dense sampling of the area
// over the face (a ball dropped onto the face along each scan line, its
// touch point classified against the area outlines); the cut points of
// every work shape run once around its outline, each on its scan line; the
// fallback projection gives the same region.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "scan/nsscn.h"
#include "tests/machining/offset/smodel_case.h"
#include "tests/support/bm_held.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/example_case.h"

namespace {

struct Rect {
  double x0, x1, y0, y1;
  bool In(double x, double y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
  // Plan distance of (x, y) from its outline.
  double To(double x, double y) const {
    const double dx = std::max({x0 - x, 0.0, x - x1}), dy = std::max({y0 - y, 0.0, y - y1});
    if (dx > 0 || dy > 0) return std::hypot(dx, dy);
    return std::min({x - x0, x1 - x, y - y0, y1 - y});
  }
  // Position of the point of the outline nearest to (x, y), measured from
  // (x0, y0) in the outline's direction (x first).
  double Pos(double x, double y) const {
    const double w = x1 - x0, h = y1 - y0;
    const double cx = std::clamp(x, x0, x1), cy = std::clamp(y, y0, y1);
    const double d[4] = {std::fabs(cy - y0), std::fabs(cx - x1), std::fabs(cy - y1), std::fabs(cx - x0)};
    const int e = static_cast<int>(std::min_element(d, d + 4) - d);
    if (e == 0) return cx - x0;
    if (e == 1) return w + cy - y0;
    if (e == 2) return w + h + x1 - cx;
    return 2 * w + h + y1 - cy;
  }
  double Length() const { return 2 * ((x1 - x0) + (y1 - y0)); }
};

// The area: an outer rectangle and the islands in it.
using Area = std::vector<Rect>;
const Area kClose = {{10, 90, 10, 90}};
const Area kRing = {{10, 90, 10, 90}, {40, 60, 35, 65}};

bool InArea(const Area& a, double x, double y) {
  if (!a[0].In(x, y)) return false;
  for (std::size_t i = 1; i < a.size(); ++i)
    if (a[i].In(x, y)) return false;
  return true;
}

double ToOutline(const Area& a, double x, double y) {
  double d = 1e300;
  for (const Rect& r : a) d = std::min(d, r.To(x, y));
  return d;
}

struct Model {
  const char* name;
  smcase::Net z;
  const char* type;  // AREA_TYPE
  Area area;
};

const smcase::Net kFlat{};
// A smooth boss whose flanks reach under the area outline (so that the
// touch points there lie off the tool centres).
const smcase::Net kBoss{{{0, 0, 0, 0}, {0, 14, 14, 0}, {0, 14, 14, 0}, {0, 0, 0, 0}}};

const Model kModels[] = {
    {"flat", kFlat, "CLOSE", kClose},
    {"boss", kBoss, "CLOSE", kClose},
    {"boss_ring", kBoss, "RING", kRing},
};

// Touch point of a ball of radius r whose centre is lowered over (cx, cy)
// onto the face: the point p of the face within r of the axis that holds
// the centre highest (h(p) + sqrt(r^2 - |p - c|^2)), found on a polar grid
// and refined by a shrinking compass search.
void Touch(const smcase::Face& f, double r, double cx, double cy, double* tx, double* ty) {
  auto lift = [&](double x, double y) {
    const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    if (d2 > r * r || x < 0 || y < 0 || x > f.side || y > f.side) return -1e300;
    return f.Height(x, y) + std::sqrt(r * r - d2);
  };
  double bx = cx, by = cy, best = lift(cx, cy);
  for (int i = 1; i <= 6; ++i) {
    for (int k = 0; k < 24; ++k) {
      const double a = 2.0 * M_PI * k / 24, rho = r * i / 6.0;
      const double x = cx + rho * std::cos(a), y = cy + rho * std::sin(a), v = lift(x, y);
      if (v > best) best = v, bx = x, by = y;
    }
  }
  for (double s = r / 12; s > 1e-5; s *= 0.5) {
    for (bool moved = true; moved;) {
      moved = false;
      const double dx[4] = {s, -s, 0, 0}, dy[4] = {0, 0, s, -s};
      for (int k = 0; k < 4; ++k) {
        const double v = lift(bx + dx[k], by + dy[k]);
        if (v > best) best = v, bx += dx[k], by += dy[k], moved = true;
      }
    }
  }
  *tx = bx;
  *ty = by;
}

// The ends of the stretches of a scan line whose touch points lie inside
// the area: d 0 the line y = c along x, d 1 the line x = c along y; the
// centre walks lo .. hi in steps of `step`, each change refined by
// bisection. A centre farther than r from the outline (in plan) has its
// touch point on its own side of it, so only centres near the outline are
// dropped.
std::vector<double> RefEnds(const smcase::Face& f, const Area& area, double r, int d, double c,
                            double lo, double hi, double step) {
  auto in = [&](double s) {
    const double x = d == 0 ? s : c, y = d == 0 ? c : s;
    if (ToOutline(area, x, y) > r + 1e-3) return InArea(area, x, y);
    double tx = 0, ty = 0;
    Touch(f, r, x, y, &tx, &ty);
    return InArea(area, tx, ty);
  };
  std::vector<double> ends;
  bool prev = in(lo);
  for (double s = lo + step; s <= hi + 1e-9; s += step) {
    const bool cur = in(s);
    if (cur != prev) {
      double a = s - step, b = s;
      while (b - a > 1e-4) {
        const double m = 0.5 * (a + b);
        (in(m) == prev ? a : b) = m;
      }
      ends.push_back(0.5 * (a + b));
    }
    prev = cur;
  }
  return ends;
}

// The range ends of one scan line of an uncut region along the line,
// sorted.
std::vector<double> GotEnds(const NSkvnfUnCutRegion* ucr, int d, int k) {
  std::vector<double> v;
  const int first = d == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0];
  const int last = d == 0 ? ucr->xScnNoA[1] : ucr->yScnNoA[1];
  if (k < first || k > last) return v;
  const NSkvnfUnCutRng& u = (d == 0 ? ucr->xScnSP : ucr->yScnSP)[k - first];
  for (int i = 0; i < u.numRng; ++i) {
    const NSkvnfScnRng& g = u.rngSP[i];
    if (g.type == NSkvncRngDel) continue;
    v.push_back(g.rngStS.pntS[d == 0 ? 0 : 1]);
    v.push_back(g.rngEdS.pntS[d == 0 ? 0 : 1]);
  }
  std::sort(v.begin(), v.end());
  return v;
}

class FirstProjectionModel : public smcase::SModelTest,
                             public ::testing::WithParamInterface<Model> {
 protected:
  void SetUp() override {
    SModelTest::SetUp();
    face_.z = GetParam().z;
    std::vector<smcase::Plan> loops;
    for (const Rect& r : GetParam().area) loops.push_back(smcase::RectPlan(r.x0, r.x1, r.y0, r.y1, 40));
    smcase::Case c;
    c.areaType = GetParam().type;
    ASSERT_EQ(Start(face_, smcase::AreaOnFace(face_, loops), c), 0) << out_;
    cp_ = *NSscnxCtPnSet;
    rad_ = NSkvnxOffRad;
  }
  // The uncut region of the area's projected work shapes, checked line by
  // line against the reference: as many ranges, and at each end a tool
  // whose touch point lies within `bound` of the outline (in plan),
  // `corner` on the lines within one pitch of an edge along them (they
  // meet the corners); lines nearer than `along` to such an edge are left
  // out. What was made is freed again.
  void CheckRegion(NSkvnfArea* a, const char* road, double bound, double corner, double along = 0) {
    NSkvnfUnCutRegion* ucr = nullptr;
    ASSERT_EQ(NSkvnCreRgnAr(a, &ucr, 0, nullptr), 0) << road;
    ASSERT_NE(ucr, nullptr) << road;
    int lines = 0;
    double worst[2] = {0, 0};
    for (int d = 0; d < 2; ++d) {
      for (int k = 0; k < cp_.numCtPlA[d]; ++k) {
        const double c = cp_.basPosA[1 - d] + k * cp_.pitch;
        // Distance of the line from the outlines' edges along it.
        double side = 1e300;
        for (const Rect& r : GetParam().area)
          side = std::min(side, d == 0 ? std::min(std::fabs(c - r.y0), std::fabs(c - r.y1))
                                       : std::min(std::fabs(c - r.x0), std::fabs(c - r.x1)));
        if (side < along) continue;
        const bool nearCorner = side < cp_.pitch;
        const std::vector<double>& want = Ref(d, k);
        const std::vector<double> got = GotEnds(ucr, d, k);
        EXPECT_EQ(got.size(), want.size()) << road << " dir " << d << " line " << k << " at " << c
                                           << ": " << testing::PrintToString(got) << " against "
                                           << testing::PrintToString(want);
        for (std::size_t i = 0; i < got.size(); ++i) {
          double tx = 0, ty = 0;
          Touch(face_, rad_, d == 0 ? got[i] : c, d == 0 ? c : got[i], &tx, &ty);
          const double off = ToOutline(GetParam().area, tx, ty);
          EXPECT_LE(off, nearCorner ? corner : bound)
              << road << " dir " << d << " line " << k << " end " << i << " at " << got[i];
          double& w = worst[nearCorner ? 1 : 0];
          w = std::max(w, off);
        }
        lines += !want.empty();
      }
    }
    std::printf("%s: worst end %.4f, near corners %.4f\n", road, worst[0], worst[1]);
    EXPECT_GT(lines, 200) << road << ": too few lines compared";
    EXPECT_EQ(NSkvnFreUcr00(ucr), 0);
  }
  // The reference ends of scan line k of direction d, worked out once per
  // model.
  const std::vector<double>& Ref(int d, int k) {
    static std::map<std::string, std::vector<std::vector<double>>> cache[2];
    auto& v = cache[d][GetParam().name];
    if (v.empty()) {
      for (int j = 0; j < cp_.numCtPlA[d]; ++j)
        v.push_back(RefEnds(face_, GetParam().area, rad_, d, cp_.basPosA[1 - d] + j * cp_.pitch,
                            GetParam().area[0].x0 - 5, GetParam().area[0].x1 + 5, 0.25));
    }
    return v[static_cast<std::size_t>(k)];
  }
  // Frees the areas the projection hands back, as the offset does.
  // With `whole` false only what the projection made goes: the work
  // shapes' points, the region arrays and the face-boundary stretches that
  // the editing of the area points hangs on the area shapes. The curves of
  // an area shape refer to their stretches in that buffer (a later
  // correction takes them over), so they let go of them with it.
  static void FreeAreas(NSkvnfArea* a, int num, bool whole) {
    for (int i = 0; i < num; ++i) {
      NSkvnfArea& A = a[i];
      for (int k = 0; k < A.numshp; ++k) {
        if (whole && A.arshpSP != nullptr) {
          EXPECT_EQ(NSkvnFreShpAr(&A.arshpSP[k]), 0);
        } else if (A.arshpSP != nullptr && A.arshpSP[k].bndSP != nullptr) {
          NSkvnfShpAr& S = A.arshpSP[k];
          EXPECT_EQ(BmFreeArea(S.bndSP), 0);
          S.bndSP = nullptr;
          S.numbnd = 0;
          for (int c = 0; S.crvSP != nullptr && c < S.numcrv; ++c)
            S.crvSP[c].fstBndSP = S.crvSP[c].lstBndSP = nullptr;
        }
        if (A.wkshpSP != nullptr) {
          EXPECT_EQ(NSkvnFreShpAr(&A.wkshpSP[k]), 0);
        }
      }
      EXPECT_EQ(NSkvnFreRgnAr(&A), 0);
      if (!whole) continue;
      BmFreeArea(A.arshpSP);
      BmFreeArea(A.wkshpSP);
      A.arshpSP = A.wkshpSP = nullptr;
    }
    if (whole) BmFreeArea(a);
  }
  smcase::Face face_;
  NSscnfCtPnSet cp_{};
  double rad_ = 0;
};

TEST_P(FirstProjectionModel, RegionAgreesWithDenseSampling) {
  int num = 1;
  NSkvnfArea* a = area_;
  korvan_test::BmHeldCheck held;
  held.Note();
  testing::internal::CaptureStdout();
  const int st = NSkvnPrjAre00(&num, &a);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0) << out;
  ASSERT_EQ(num, 1);
  ASSERT_EQ(a, area_);
  ASSERT_EQ(a->outsid, 1);
  const Area& area = GetParam().area;
  ASSERT_EQ(a->numshp, static_cast<int>(area.size()));

  // The valid chain of each work shape: each point on its scan line, once
  // around its outline (one wrap of the positions), in one direction.
  for (int k = 0; k < a->numshp; ++k) {
    SCOPED_TRACE(k);
    const NSkvnfShpAr& w = a->wkshpSP[k];
    ASSERT_EQ(w.shptyp, 10);
    const Rect& r = area[static_cast<std::size_t>(k)];
    int n = 0, up = 0, down = 0;
    double prev = -1;
    for (const NSkvnfArePnt* p = w.pntFstSP; p != nullptr; p = p->nxvSP, ++n) {
      ASSERT_TRUE(p->cF == 0 || p->cF == 1);
      const int d = p->cF;
      EXPECT_NEAR(p->ofp[1 - d], cp_.basPosA[1 - d] + p->sno[d] * cp_.pitch, 1e-6) << n;
      const double s = r.Pos(p->ofp[0], p->ofp[1]);
      if (prev >= 0 && s < prev - 1e-3) ++up;    // a wrap when going up
      if (prev >= 0 && s > prev + 1e-3) ++down;  // a wrap when going down
      prev = s;
    }
    EXPECT_LE(std::min(up, down), 1) << "the chain goes back along the outline";
    // Every scan line crossing the outline gives two cut points.
    EXPECT_GT(n, 0.9 * r.Length() / cp_.pitch);
  }

  // The run ends lie on the scan polylines and are refined to DISTANCE; the
  // mesh (MESH 0.005) moves a touch point on the flanks by up to the ball's
  // radius times its facets' normal error. Cut points within one pitch of
  // a corner give way to those of the lines across, and the range ends
  // there follow the outline's chain between them.
  const double dist = NSkvnxPrmSet.calCndSP->dist;
  CheckRegion(a, "first projection", dist + 0.05, dist + cp_.pitch / 2);
  FreeAreas(a, 1, false);
  EXPECT_EQ(NSscnTrmEdgId(), 0);
  held.Check();
}

// With the print level of DBGPRJARE above 0 the projection writes the
// debug path files of each area (its outline, the touch points and the tool
// centres of its chained work shape); at print level 0 it writes none.
TEST_P(FirstProjectionModel, DebugPathFilesFollowThePrintLevel) {
  ASSERT_EQ(::mkdir("path", 0755), 0);
  NSkvnxDbgRNo = 3;
  for (const int level : {0, 7}) {  // 7: print level 1 and both scan CL dumps
    SCOPED_TRACE(level);
    NSkvnxDbgPrjAreA[0] = level;
    const std::string lNo = std::to_string(NSkvnxDbgLNo);
    int num = 1;
    NSkvnfArea* a = area_;
    testing::internal::CaptureStdout();
    const int st = NSkvnPrjAre00(&num, &a);
    const std::string out = testing::internal::GetCapturedStdout();
    NSkvnxDbgPrjAreA[0] = 0;
    NSkvnxPrjPrt = 0;
    ASSERT_EQ(st, 0) << out;
    // The scan CL as they came in and with the undercut points: one path
    // per scan polyline of two points or more.
    std::size_t polylines = 0;
    for (int d = 0; d < 2; ++d)
      for (int i = 0; NSkvnxScnSetA[d] != nullptr && i < NSkvnxScnSetA[d]->numScnLin; ++i) {
        const NSscnfScnLin& l = NSkvnxScnSetA[d]->scnLinA[i];
        for (int j = 0; j < l.numPly; ++j) polylines += l.plyA[j].NPNT >= 2 ? 1 : 0;
      }
    for (const char* stem : {"scninp", "scnfkak"}) {
      const std::string name = std::string("path/") + stem + "R3L" + lNo;
      struct stat sb {};
      if (level == 0) {
        EXPECT_NE(::stat(name.c_str(), &sb), 0) << name;
        continue;
      }
      const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile(name);
      EXPECT_EQ(f.error, "") << name;
      EXPECT_EQ(f.paths.size(), polylines) << name;
    }
    // Shape k of the area is written with the L number k: its outline as
    // read, and the touch points and tool centres of its work shape as
    // chained (the later editing moves the work shape on).
    for (int k = 0; k < a->numshp; ++k) {
      std::vector<std::vector<std::array<float, 3>>> got;
      for (const char* stem : {"area", "tptrc", "trace"}) {
        const std::string name = std::string("path/") + stem + "0R3L" + std::to_string(k);
        struct stat sb {};
        if (level == 0) {
          EXPECT_NE(::stat(name.c_str(), &sb), 0) << name;
          continue;
        }
        const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile(name);
        ASSERT_EQ(f.error, "") << name;
        ASSERT_EQ(f.paths.size(), 1u) << name;
        got.emplace_back();
        for (const korvan_test::DbgPathPoint& q : f.paths[0].points)
          got.back().push_back({q.x, q.y, q.z});
        EXPECT_GT(got.back().size(), 4u) << name;
      }
      if (level == 0) continue;
      std::vector<std::array<float, 3>> outline;
      int j = 0;
      const NSkvnfShpAr& shp = a->arshpSP[k];
      for (const NSkvnfArePnt* p = shp.pntFstSP; p != nullptr && j < shp.numpnt; p = p->nxtSP, ++j)
        if (p->pF != 0)
          outline.push_back({static_cast<float>(p->pnt[0]), static_cast<float>(p->pnt[1]),
                             static_cast<float>(p->pnt[2])});
      EXPECT_EQ(got[0], outline);
      // A tool centre lies one tool radius from its touch point, on a scan
      // line (x or y on the grid of the scan pitch).
      ASSERT_EQ(got[1].size(), got[2].size());
      for (std::size_t i = 0; i < got[1].size(); ++i) {
        const std::array<float, 3>& t = got[1][i];
        const std::array<float, 3>& c = got[2][i];
        const double r = std::hypot(c[0] - t[0], c[1] - t[1], c[2] - t[2]);
        EXPECT_NEAR(r, rad_, 1e-4) << i;
        const double gx = (c[0] - cp_.basPosA[0]) / cp_.pitch, gy = (c[1] - cp_.basPosA[1]) / cp_.pitch;
        EXPECT_LT(std::min(std::fabs(gx - std::round(gx)), std::fabs(gy - std::round(gy))), 1e-4) << i;
      }
    }
    FreeAreas(a, 1, false);
    EXPECT_EQ(NSscnTrmEdgId(), 0);
  }
  NSkvnxDbgRNo = NSkvnxDbgLNo = 0;
}

// The first projection run again on the area once what the first run made
// is freed: the same region, end for end.
TEST_P(FirstProjectionModel, SecondRunGivesTheSameRegion) {
  const double dist = NSkvnxPrmSet.calCndSP->dist;
  std::vector<std::vector<double>> ends[2];
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    int num = 1;
    NSkvnfArea* a = area_;
    testing::internal::CaptureStdout();
    const int st = NSkvnPrjAre00(&num, &a);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(st, 0) << out;
    ASSERT_EQ(a, area_);
    if (run == 1) CheckRegion(a, "second run", dist + 0.05, dist + cp_.pitch / 2);
    NSkvnfUnCutRegion* ucr = nullptr;
    ASSERT_EQ(NSkvnCreRgnAr(a, &ucr, 0, nullptr), 0);
    for (int d = 0; d < 2; ++d)
      for (int k = 0; k < cp_.numCtPlA[d]; ++k) ends[run].push_back(GotEnds(ucr, d, k));
    EXPECT_EQ(NSkvnFreUcr00(ucr), 0);
    FreeAreas(a, 1, false);
    EXPECT_EQ(NSscnTrmEdgId(), 0);
  }
  EXPECT_EQ(ends[0], ends[1]);
}

// The fallback on a fresh area from the area file: the same region.
TEST_P(FirstProjectionModel, FallbackGivesTheSameRegion) {
  FreeAreas(area_, 1, true);
  area_ = nullptr;
  testing::internal::CaptureStdout();
  int st = NSkvnCreAre(&area_);
  if (st == 0) st = NSkvnChkAre(area_);
  if (st == 0) st = NSkvnPrjPnt(area_);
  if (st >= 0) st = NSkvnPrjAre(area_);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_GE(st, 0) << out;
  // Its work shape runs through the area points placed on the scan lines,
  // half a pitch at most from where the tool touches the outline. Along
  // the edges (lines within the tool's diameter of an edge along them) its
  // region breaks into pieces off the area: only the lines across the area
  // are compared.
  const double bound = NSkvnxPrmSet.calCndSP->dist + cp_.pitch / 2;
  CheckRegion(area_, "fallback", bound, bound, 2 * rad_);
  FreeAreas(area_, 1, true);
  area_ = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Models, FirstProjectionModel, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<Model>& i) { return std::string(i.param.name); });

}  // namespace
