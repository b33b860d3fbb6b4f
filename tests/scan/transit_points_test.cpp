// Transit points of guide lines over scan models built in the test: the
// crossings of every cut plane against a brute-force list with heights in
// closed form (flat and sloped models), the edge cases of the plane walk
// and of the matching, the sort, and the conversion into element paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/bm.h"
#include "scan/guide_internal.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/scan/scan_model.h"
#include "tests/scan/mem_fixture.h"

namespace {

using scnmdl::Guides;
using scnmdl::ScanModel;
using scnmdl::Stretch;
using XY = std::array<double, 2>;

class TransitPoints : public scnmem::MemTest {
 protected:
  std::vector<NSscnfTrsPnt> Points() const {
    return std::vector<NSscnfTrsPnt>(hed_.trsPntSP, hed_.trsPntSP + hed_.trsPos);
  }
};

// What a crossing should be: found by walking every plane and segment.
struct Want {
  int gd, ln, dir;
  double para, x, y, z;
  int id;
  double plyPara;
};

// Base (0.3, 0.2), pitch 1, 12 planes each way; every line covered by one
// polyline over [0.3, 11.3] except the listed gaps.
std::vector<Want> BruteForce(const std::vector<std::vector<XY>>& lines, const scnmdl::Height& z,
                             const std::function<std::vector<Stretch>(int, int)>& str) {
  const double base[2] = {0.3, 0.2}, pitch = 1.0, spacing = 0.25;
  std::vector<Want> out;
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (const auto& l : lines)
    for (const XY& p : l)
      for (int k = 0; k < 2; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
  for (int d = 0; d < 2; ++d) {
    const int cc = d == 0 ? 1 : 0, ac = 1 - cc;
    for (int j = 0; j < 12; ++j) {
      const double v = base[cc] + j * pitch;
      if (!(v > lo[cc] && v <= hi[cc])) continue;
      for (std::size_t g = 0; g < lines.size(); ++g) {
        for (std::size_t s = 0; s + 1 < lines[g].size(); ++s) {
          const XY& a = lines[g][s];
          const XY& b = lines[g][s + 1];
          if (a[cc] == b[cc] || v < std::min(a[cc], b[cc]) || v > std::max(a[cc], b[cc])) continue;
          const double t = (v - a[cc]) / (b[cc] - a[cc]);
          const double along = a[ac] + t * (b[ac] - a[ac]);
          const auto st = str(d, j);
          for (std::size_t pi = 0; pi < st.size(); ++pi) {
            if (!(along >= st[pi].lo && along < st[pi].hi)) continue;
            const int k = static_cast<int>(std::floor((along - st[pi].lo) / spacing)) + 1;
            const double frac = (along - (st[pi].lo + (k - 1) * spacing)) / spacing;
            XY p;
            p[ac] = along;
            p[cc] = v;
            out.push_back({static_cast<int>(g), static_cast<int>(s), d, t, p[0], p[1], z(p[0], p[1]),
                           scnmdl::PointId(d, j, static_cast<int>(pi), k), k - 1 + frac});
          }
        }
      }
    }
  }
  return out;
}

struct ModelCase {
  const char* name;
  scnmdl::Height z;
};

TEST_F(TransitPoints, CrossingsOfFlatAndSlopedModels) {
  const std::vector<std::vector<XY>> guides = {
      {{1.1, 1.45}, {4.7, 2.05}, {6.35, 5.6}, {3.15, 8.9}},
      {{9.6, 9.9}, {9.6, 3.33}, {7.05, 3.33}},  // parallel to each direction in turn
  };
  // Line 4 of direction 0 has a gap over [3, 5.5]; line 6 of direction 1
  // has no polyline at all.
  auto str = [](int d, int j) -> std::vector<Stretch> {
    if (d == 0 && j == 4) return {{0.3, 3.05}, {5.55, 11.3}};
    if (d == 1 && j == 6) return {};
    return {{0.3, 11.3}};
  };
  const ModelCase models[] = {
      {"flat", [](double, double) { return 4.0; }},
      {"sloped", [](double x, double y) { return 0.5 * x - 0.25 * y + 3.0; }},
  };
  for (const ModelCase& mc : models) {
    ScanModel m(0.3, 0.2, 1.0, 12, 12, mc.z, str);
    Guides g(guides);
    ASSERT_EQ(NSscnCreTrsPt(m.pair, &g.h, 0, 1, &hed_), 0) << mc.name;
    EXPECT_EQ(hed_.trsArea, 48);  // 2 (12 + 12) while it sufficed
    std::vector<Want> want = BruteForce(guides, mc.z, str);
    ASSERT_GT(want.size(), 15u);
    std::vector<NSscnfTrsPnt> got = Points();
    ASSERT_EQ(got.size(), want.size()) << mc.name;
    auto key = [](int dir, int gd, int ln, double para) { return std::make_tuple(dir, gd, ln, para); };
    std::sort(want.begin(), want.end(), [&](const Want& a, const Want& b) {
      return key(a.dir, a.gd, a.ln, a.para) < key(b.dir, b.gd, b.ln, b.para);
    });
    std::sort(got.begin(), got.end(), [&](const NSscnfTrsPnt& a, const NSscnfTrsPnt& b) {
      return key(a.scnDir, a.GdNo, a.LnNo, a.para) < key(b.scnDir, b.GdNo, b.LnNo, b.para);
    });
    for (std::size_t i = 0; i < want.size(); ++i) {
      const Want& w = want[i];
      const NSscnfTrsPnt& t = got[i];
      SCOPED_TRACE(std::string(mc.name) + " crossing " + std::to_string(i));
      EXPECT_EQ(t.Typ, 3);
      EXPECT_EQ(t.flg, 2);
      EXPECT_EQ(t.scnDir, w.dir);
      EXPECT_EQ(t.GdNo, w.gd);
      EXPECT_EQ(t.LnNo, w.ln);
      EXPECT_NEAR(t.para, w.para, 1e-12);
      EXPECT_NEAR(t.pntA[0], w.x, 1e-12);
      EXPECT_NEAR(t.pntA[1], w.y, 1e-12);
      EXPECT_NEAR(t.pntA[2], w.z, 1e-12);
      EXPECT_NEAR(t.pnt2A[2], w.z - scnmdl::kContactDrop, 1e-12);
      EXPECT_NEAR(t.pnt2A[0], w.x + 0.125, 1e-12);
      EXPECT_EQ(t.ID, w.id);
      EXPECT_NEAR(t.plyPara, w.plyPara, 1e-12);
      const int j = static_cast<int>(std::lround(w.dir == 0 ? w.y - 0.2 : w.x - 0.3));
      const int across = static_cast<int>(w.dir == 0 ? (w.x - 0.3) : (w.y - 0.2));
      if (w.dir == 0) {
        EXPECT_EQ(std::vector<int>({t.stX, t.edX, t.stY, t.edY}), std::vector<int>({across, across + 1, j, j}));
      } else {
        EXPECT_EQ(std::vector<int>({t.stX, t.edX, t.stY, t.edY}), std::vector<int>({j, j, across, across + 1}));
      }
    }
    BmFreeArea(hed_.trsPntSP);
    hed_ = NSscnfTrsPntHed{};
  }
}

TEST_F(TransitPoints, PlaneWalkEdgeCases) {
  ScanModel m(0.0, 0.0, 1.0, 10, 10, [](double, double) { return 1.0; },
              [](int, int) { return std::vector<Stretch>{{0.0, 9.0}}; });
  struct Case {
    const char* name;
    std::vector<XY> line;
    int dir;
    std::vector<double> paras;  // para of the crossings of direction dir
    std::vector<double> along;
  } cases[] = {
      // Parallel to the y planes: no crossing of direction 0.
      {"parallel", {{1.5, 2.5}, {6.5, 2.5}}, 0, {}, {}},
      // A guide point on plane y = 4: one crossing from each segment.
      {"point on a plane", {{2.5, 3.5}, {3.5, 4.0}, {4.5, 4.5}}, 0, {0.0, 1.0}, {3.5, 3.5}},
      // The box starts on plane y = 2: that plane is not examined.
      {"box starts on a plane", {{2.5, 2.0}, {2.5, 3.5}}, 0, {2.0 / 3}, {2.5}},
      // At a scan point's x: matched to the segment after it (v = 0).
      {"on a scan point", {{2.0, 2.5}, {2.0, 3.5}}, 0, {0.5}, {2.0}},
  };
  for (const Case& c : cases) {
    Guides g({c.line});
    ASSERT_EQ(NSscnCreTrsPt(m.pair, &g.h, 0, 0, &hed_), 0) << c.name;
    std::vector<double> paras, along;
    for (const NSscnfTrsPnt& t : Points()) {
      if (t.scnDir != c.dir) continue;
      paras.push_back(t.para);
      along.push_back(t.pntA[0]);
      if (std::string(c.name) == "on a scan point") {
        EXPECT_EQ(t.plyPara, 8.0);  // points every 0.25: x = 2 is point 8
        EXPECT_EQ(t.ID, scnmdl::PointId(0, 3, 0, 9));
      }
    }
    std::sort(paras.begin(), paras.end());
    EXPECT_EQ(paras.size(), c.paras.size()) << c.name;
    for (std::size_t i = 0; i < std::min(paras.size(), c.paras.size()); ++i)
      EXPECT_NEAR(paras[i], c.paras[i], 1e-12) << c.name;
    for (std::size_t i = 0; i < std::min(along.size(), c.along.size()); ++i)
      EXPECT_NEAR(along[i], c.along[i], 1e-12) << c.name;
    hed_.trsPos = 0;
  }
}

NSscnfTrsPnt Pt(int gd, int ln, double para, int typ, int flg, XY xy = {0, 0}, double z = 0) {
  NSscnfTrsPnt t{};
  t.GdNo = gd;
  t.LnNo = ln;
  t.para = para;
  t.Typ = static_cast<std::uint8_t>(typ);
  t.flg = static_cast<std::uint8_t>(flg);
  t.pntA[0] = xy[0];
  t.pntA[1] = xy[1];
  t.pntA[2] = z;
  for (int k = 0; k < 3; ++k) t.pnt2A[k] = t.pntA[k] - 1.0;
  t.ID = 1000 * gd + 10 * ln + static_cast<int>(para * 10);
  return t;
}

TEST_F(TransitPoints, SortByGuideSegmentAndParameter) {
  std::mt19937 rng(3);
  std::vector<NSscnfTrsPnt> v;
  for (int i = 0; i < 300; ++i)
    v.push_back(Pt(static_cast<int>(rng() % 4), static_cast<int>(rng() % 5), (rng() % 1000) / 1000.0, 3, 2));
  std::vector<NSscnfTrsPnt> s = v;
  NSscnSrtTrsPt(s.data(), static_cast<int>(s.size()));
  auto key = [](const NSscnfTrsPnt& t) { return std::make_tuple(t.GdNo, t.LnNo, t.para); };
  EXPECT_TRUE(std::is_sorted(s.begin(), s.end(), [&](auto& a, auto& b) { return key(a) < key(b); }));
  std::multiset<std::tuple<int, int, double>> a, b;
  for (auto& t : v) a.insert(key(t));
  for (auto& t : s) b.insert(key(t));
  EXPECT_EQ(a, b);
}

struct Path {
  NSplbfPthPts p{};
  ~Path() {
    for (int i = 0; i < p.numEltPPts; ++i) BmFreeArea(p.eltPPtsSP[i].pntsSP);
    if (p.eltPPtsSP != nullptr) BmFreeArea(p.eltPPtsSP);
  }
};

// The transit points given, in the header (a memory-manager array).
void Fill(NSscnfTrsPntHed* h, const std::vector<NSscnfTrsPnt>& v) {
  h->trsPntSP = static_cast<NSscnfTrsPnt*>(BmAllocArea(1, static_cast<std::int32_t>(v.size() * sizeof(NSscnfTrsPnt))));
  std::memcpy(h->trsPntSP, v.data(), v.size() * sizeof(NSscnfTrsPnt));
  h->trsArea = h->trsPos = static_cast<std::int32_t>(v.size());
}

struct RunCase {
  const char* name;
  std::vector<NSscnfTrsPnt> pts;
  std::vector<int> counts;  // points of each element path made
};

TEST_F(TransitPoints, RunsIntoElementPaths) {
  const RunCase cases[] = {
      {"guide end inside", {Pt(1, 0, .1, 3, 2), Pt(1, 0, .2, 3, 2), Pt(1, 0, .3, 1, 2), Pt(1, 0, .4, 3, 2),
                            Pt(1, 0, .5, 3, 2), Pt(1, 0, .6, 3, 2)}, {3, 3}},
      {"run of two", {Pt(0, 0, .1, 3, 2), Pt(0, 0, .2, 3, 2)}, {}},
      {"run of three", {Pt(0, 0, .1, 3, 2), Pt(0, 0, .2, 3, 2), Pt(0, 0, .3, 3, 2)}, {3}},
      {"two guide lines", {Pt(0, 0, .1, 3, 2), Pt(0, 0, .2, 3, 2), Pt(0, 1, .3, 3, 2), Pt(2, 0, .1, 3, 2),
                           Pt(2, 0, .2, 3, 2), Pt(2, 3, .3, 2, 2)}, {3, 3}},
      {"points without height left out", {Pt(0, 0, .1, 3, 2), Pt(0, 0, .2, 3, 0), Pt(0, 0, .3, 3, 2),
                                          Pt(0, 0, .4, 3, 2)}, {3}},
      {"last point without height", {Pt(0, 0, .1, 3, 2), Pt(0, 0, .2, 3, 2), Pt(0, 0, .3, 3, 2),
                                     Pt(0, 0, .4, 3, 0)}, {3}},
  };
  for (const RunCase& c : cases) {
    // Shuffled: the conversion sorts first.
    std::vector<NSscnfTrsPnt> v = c.pts;
    std::reverse(v.begin(), v.end());
    Fill(&hed_, v);
    Path path;
    ASSERT_EQ(NSscnCnvTrsPh(&hed_, &path.p), 0) << c.name;
    EXPECT_EQ(hed_.trsPos, 0);
    ASSERT_EQ(path.p.numEltPPts, static_cast<int>(c.counts.size())) << c.name;
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
      const NSplbfEltPPts& e = path.p.eltPPtsSP[i];
      EXPECT_EQ(e.numPnt, c.counts[i]) << c.name;
      EXPECT_EQ(e.nextSP, i + 1 < c.counts.size() ? &path.p.eltPPtsSP[i + 1] : nullptr);
    }
    BmFreeArea(hed_.trsPntSP);
    hed_ = NSscnfTrsPntHed{};
  }
}

TEST_F(TransitPoints, ElementPathFields) {
  // A run along x: a free guide end, two crossings, a ridge crossing, a
  // crossing; heights rising.
  std::vector<NSscnfTrsPnt> v = {Pt(4, 0, .0, 2, 2, {0, 0}, 1), Pt(4, 0, .2, 3, 2, {1, 0}, 2),
                                 Pt(4, 0, .4, 4, 2, {1.5, 0}, 9), Pt(4, 0, .6, 3, 2, {3, 0}, 3),
                                 Pt(4, 1, .5, 3, 2, {4, 0}, 3)};
  v[3].pnt2A[0] = 13.0;  // the ridge point's neighbours' contact points
  v[1].pnt2A[0] = 1.0;
  Fill(&hed_, v);
  Path path;
  ASSERT_EQ(NSscnCnvTrsPh(&hed_, &path.p), 0);
  ASSERT_EQ(path.p.numEltPPts, 1);
  const NSplbfEltPPts& e = path.p.eltPPtsSP[0];
  ASSERT_EQ(e.numPnt, 5);
  EXPECT_EQ(e.setNo, 4);
  EXPECT_EQ(e.cntflg, 1);
  EXPECT_EQ(e.movtyp, 3);
  EXPECT_EQ(e.islflg, 1);
  EXPECT_EQ(e.pntdir, 1);
  EXPECT_EQ(e.pathtype2, 2);
  EXPECT_EQ(e.boxAA[0][0], 0.0);
  EXPECT_EQ(e.boxAA[0][1], 4.0);
  EXPECT_EQ(e.boxAA[2][1], 9.0);
  EXPECT_EQ(e.stPntA[2], 1.0);
  EXPECT_EQ(e.edPntA[0], 4.0);
  const NSplbfPlyLPnt* p = e.pntsSP;
  EXPECT_EQ(p[0].ccvflg, 1);  // the free guide end
  EXPECT_EQ(p[1].ccvflg, 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(p[i].figId, v[static_cast<std::size_t>(i)].ID);
    EXPECT_EQ(p[i].shapetyp, 1);
    EXPECT_EQ(p[i].figtyp, 1);
    EXPECT_EQ(p[i].movtyp, 3);
    EXPECT_EQ(p[i].extflgA[0], 1);
    EXPECT_EQ(p[i].extflgA[4], 1);
    EXPECT_EQ(p[i].auxflg, 4);
  }
  // The ridge point: a quarter of the way from x 1 to x 3 by xy distance.
  EXPECT_DOUBLE_EQ(p[2].tpntA[0], 0.75 * 1.0 + 0.25 * 13.0);
  EXPECT_EQ(p[3].tpntA[0], 13.0);
  // Start vector: from point 0 to 1 (i = 1 keeps its slope); end vector
  // from 3 to 4, horizontal.
  EXPECT_NEAR(e.stVctA[0], 1 / std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(e.stVctA[2], 1 / std::sqrt(2.0), 1e-15);
  EXPECT_EQ(std::vector<double>(e.edVctA, e.edVctA + 3), (std::vector<double>{1, 0, 0}));
}

struct VecCase {
  const char* name;
  std::vector<std::array<double, 3>> pts;
  std::array<double, 3> st, ed;
};

TEST_F(TransitPoints, StartAndEndVectors) {
  const double r = 1 / std::sqrt(2.0);
  const VecCase cases[] = {
      {"straight", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, {r, 0, r}, {r, 0, r}},
      // The first step is vertical: the next point decides, horizontally.
      {"vertical first step", {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}, {2, 0, 2}}, {1, 0, 0}, {1, 0, 0}},
      // Only the last point is off the vertical: it decides with its slope.
      {"vertical until the end", {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {r, 0, r}, {1, 0, 0}},
      {"all vertical", {{0, 0, 0}, {0, 0, 1}, {0, 0, 3}}, {0, 0, 1}, {0, 0, 1}},
  };
  for (const VecCase& c : cases) {
    std::vector<NSplbfPlyLPnt> p(c.pts.size());
    for (std::size_t i = 0; i < p.size(); ++i) std::memcpy(p[i].cpntA, c.pts[i].data(), 24);
    NSplbfEltPPts e{};
    e.numPnt = static_cast<std::int32_t>(p.size());
    e.pntsSP = p.data();
    e.pthtyp = 5;
    EXPECT_EQ(NSscnSetseVec(&e), 0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(e.stVctA[k], c.st[static_cast<std::size_t>(k)], 1e-15) << c.name;
      EXPECT_NEAR(e.edVctA[k], c.ed[static_cast<std::size_t>(k)], 1e-15) << c.name;
    }
    EXPECT_EQ(e.pthtyp, 0);
    EXPECT_EQ(e.edPntA[2], c.pts.back()[2]);
  }
}

}  // namespace
