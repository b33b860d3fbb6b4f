// Output path records: spacing of the points (minimum and maximum pitch),
// the attribute bit fields of the points, point order, cutting-end heights,
// and the records as they land in the path output file, decoded from its
// bytes by the independent reader of tests/support.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/path_records_internal.h"
#include "entity/nsatr.h"
#include "store/nsplb.h"
#include "tests/common/cmn_fixture.h"
#include "tests/support/path_file_reader.h"

namespace {

using cmntest::CmnTest;
using korvan_test::PathFile;
using korvan_test::PathFileElt;
using korvan_test::PathFilePath;

constexpr std::uint32_t kCut = 0x10000000u;  // cutting kind 1 in word 1

std::vector<NScmnfPPt> Line(const std::vector<double>& xs, const std::vector<bool>& cut = {}) {
  std::vector<NScmnfPPt> v;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    NScmnfPPt p{};
    p.atr1 = static_cast<std::int32_t>(i < cut.size() && cut[i] ? kCut : 0u);
    p.atr2 = static_cast<std::int32_t>(i);  // marks the source point
    p.pnt[0] = xs[i];
    p.pnt[1] = 0.5 * xs[i];
    p.pnt[2] = -xs[i];
    v.push_back(p);
  }
  return v;
}

// The points in a memory-manager array, as the operations take them.
NScmnfPPt* InBm(const std::vector<NScmnfPPt>& v) {
  auto* a = static_cast<NScmnfPPt*>(
      BmAllocArea(1, static_cast<std::int32_t>(v.size() * sizeof(NScmnfPPt))));
  std::memcpy(a, v.data(), v.size() * sizeof(NScmnfPPt));
  return a;
}

class PathRecords : public CmnTest {};

struct ThinCase {
  const char* name;
  std::vector<double> xs;  // x; y and z follow x (3D distance 1.5 |dx|)
  std::vector<bool> cut;
  double minPch;
  std::vector<int> kept;  // source indices left
};

TEST_F(PathRecords, ThinningByTheMinimumPitch) {
  const double h = 0.5e-4 / 1.5;  // 3D gap of half the minimum pitch 1e-4
  const ThinCase cases[] = {
      {"two points close together both stay", {0, h}, {}, 1e-4, {0, 1}},
      {"three close points lose the middle", {0, h, 2 * h}, {}, 1e-4, {0, 2}},
      {"cutting middle after a cutting first stays", {0, h, 2 * h}, {true, true}, 1e-4, {0, 1, 2}},
      {"cutting middle after a plain first goes", {0, h, 2 * h}, {false, true}, 1e-4, {0, 2}},
      {"the last point stays within the pitch", {0, 1, 1 + h}, {}, 1e-4, {0, 1, 2}},
      {"a gap equal to the pitch is kept", {0, 1, 2, 2.5}, {}, 1.5, {0, 1, 2, 3}},
      {"gaps are measured from the kept point", {0, 0.4, 0.8, 1.2, 5}, {}, 1.5, {0, 3, 4}},
      {"a pitch below 1e-14 changes nothing", {0, 0, 0}, {}, 1e-15, {0, 1, 2}},
  };
  for (const ThinCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<NScmnfPPt> src = Line(c.xs, c.cut);
    int n = static_cast<int>(src.size());
    NScmnfPPt* a = InBm(src);
    ASSERT_EQ(NScmnDelPPt(c.minPch, &n, &a), 0);
    ASSERT_EQ(n, static_cast<int>(c.kept.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(a[i].atr2, c.kept[i]);
      EXPECT_EQ(a[i].pnt[0], src[c.kept[i]].pnt[0]);
    }
    BmFreeArea(a);
  }
}

struct AddCase {
  const char* name;
  double maxPch;
  int inserted;  // points put between two points 10 apart
};

TEST_F(PathRecords, InsertionByTheMaximumPitch) {
  const AddCase cases[] = {
      {"pitch 3 puts three", 3, 3},  {"pitch 5 puts two", 5, 2},
      {"pitch 10 puts none", 10, 0}, {"pitch 0 is off", 0, 0},
      {"pitch 9.99 puts one", 9.99, 1},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    // 3D distance 10 between the two points: x runs 0 .. 20/3 (y = x / 2, z = -x).
    std::vector<NScmnfPPt> src = Line({0, 1});
    const double end[3] = {6, 0, 8};  // 10 from the origin
    std::memcpy(src[0].pnt, std::array<double, 3>{}.data(), sizeof src[0].pnt);
    std::memcpy(src[1].pnt, end, sizeof end);
    src[0].atr1 = static_cast<std::int32_t>(kCut | 0x01000000u);
    NScmnfPPt5 five[2]{};
    for (int i = 0; i < 2; ++i) {
      five[i].atr1 = src[i].atr1;
      std::memcpy(five[i].pnt, src[i].pnt, sizeof five[i].pnt);
      five[i].tdir[i] = 1.0;
    }
    int n = 2;
    NScmnfPPt* a = InBm(src);
    ASSERT_EQ(NScmnAddPPt(c.maxPch, &n, &a), 0);
    int n5 = 2;
    auto* a5 = static_cast<NScmnfPPt5*>(BmAllocArea(1, sizeof five));
    std::memcpy(a5, five, sizeof five);
    ASSERT_EQ(NScmnAddPPt5(c.maxPch, &n5, &a5), 0);
    ASSERT_EQ(n, c.inserted + 2);
    ASSERT_EQ(n5, n);
    for (int j = 0; j < n; ++j) {
      const double t = static_cast<double>(j) / (n - 1);
      for (int k = 0; k < 3; ++k) {
        const double want = src[0].pnt[k] + t * (src[1].pnt[k] - src[0].pnt[k]);
        EXPECT_NEAR(a[j].pnt[k], want, 1e-12);
        EXPECT_NEAR(a5[j].pnt[k], want, 1e-12);
      }
      // Inserted points copy the attributes of the point before them; the
      // posture turns from +x to +y with the move, at the angle whose
      // tangent is t / (1 - t) (the two postures blended and made unit).
      const int from = j == n - 1 ? 1 : 0;
      EXPECT_EQ(a[j].atr1, src[from].atr1);
      EXPECT_EQ(a5[j].atr1, five[from].atr1);
      const double phi = std::atan2(t, 1.0 - t);
      EXPECT_NEAR(a5[j].tdir[0], std::cos(phi), 1e-12);
      EXPECT_NEAR(a5[j].tdir[1], std::sin(phi), 1e-12);
      EXPECT_EQ(a5[j].tdir[2], 0.0);
      if (j > 0 && c.maxPch > 0) {
        double d2 = 0;
        for (int k = 0; k < 3; ++k) d2 += std::pow(a[j].pnt[k] - a[j - 1].pnt[k], 2);
        EXPECT_LE(std::sqrt(d2), c.maxPch + 1e-12);
      }
    }
    BmFreeArea(a);
    BmFreeArea(a5);
  }
}

// A long 5-axis move over a cylinder of radius 20 about the y axis: from
// the top, posture +z, 20 along y and 60 degrees round to the side. The
// points LINE_MAX puts in turn the posture evenly with the move (the two
// ends' postures blended and made unit), so no point keeps the first
// posture and the last step turns no more than the others.
TEST_F(PathRecords, PointsPutInAlongALong5AxisMoveTurnTheirPosture) {
  constexpr double kPi = 3.14159265358979323846;
  const double theta = kPi / 3.0;
  NScmnfPPt5 ends[2]{};
  const double endAxis[3] = {std::sin(theta), 0.0, std::cos(theta)};
  const double endPnt[3] = {23.0 * endAxis[0], 20.0, 23.0 * endAxis[2]};
  ends[0].pnt[2] = 23.0;
  ends[0].tdir[2] = 1.0;
  std::memcpy(ends[1].pnt, endPnt, sizeof endPnt);
  std::memcpy(ends[1].tdir, endAxis, sizeof endAxis);
  int n = 2;
  auto* a = static_cast<NScmnfPPt5*>(BmAllocArea(1, sizeof ends));
  std::memcpy(a, ends, sizeof ends);
  const double lineMax = 2.0;
  ASSERT_EQ(NScmnAddPPt5(lineMax, &n, &a), 0);
  const double len = std::sqrt(endPnt[0] * endPnt[0] + 400.0 + std::pow(endPnt[2] - 23.0, 2));
  ASSERT_EQ(n, static_cast<int>(std::floor(len / lineMax)) + 2);
  double prevAngle = 0.0, widest = 0.0;
  for (int j = 0; j < n; ++j) {
    SCOPED_TRACE(j);
    const double t = static_cast<double>(j) / (n - 1);
    // The blend of +z and the end posture lies in the x-z plane, at the
    // angle from +z whose tangent is t sin(theta) / (1 - t + t cos(theta)).
    const double phi = std::atan2(t * std::sin(theta), 1.0 - t + t * std::cos(theta));
    EXPECT_NEAR(a[j].tdir[0], std::sin(phi), 1e-12);
    EXPECT_NEAR(a[j].tdir[1], 0.0, 1e-12);
    EXPECT_NEAR(a[j].tdir[2], std::cos(phi), 1e-12);
    const double angle = std::atan2(a[j].tdir[0], a[j].tdir[2]);
    if (j > 0) {
      EXPECT_GT(angle, prevAngle);
      widest = std::fmax(widest, angle - prevAngle);
    }
    prevAngle = angle;
  }
  // The blend turns fastest midway, at 2 tan(theta / 2) per unit of t:
  // no piece turns by more than that share (an even turn is theta / (n - 1)).
  EXPECT_LE(widest, 2.0 * std::tan(theta / 2) / (n - 1) + 1e-12);
  EXPECT_NEAR(prevAngle, theta, 1e-12);
  BmFreeArea(a);
}

// A source point with the given flags at (x, 2x, 3x + 100).
NSplbfPlyLPnt Src(double x) {
  NSplbfPlyLPnt p{};
  p.cpntA[0] = x;
  p.cpntA[1] = 2 * x;
  p.cpntA[2] = 3 * x + 100;
  return p;
}

struct AtrCase {
  const char* name;
  void (*set)(NSplbfPlyLPnt*);
  std::uint32_t w1, w2, w2five;
};

const AtrCase kAtrCases[] = {
    {"no flags", [](NSplbfPlyLPnt*) {}, 0, 0, 0},
    {"cut flag 1", [](NSplbfPlyLPnt* p) { p->cutflg = 1; }, 0x10000000, 0, 0},
    {"cut flag 2 is no cut", [](NSplbfPlyLPnt* p) { p->cutflg = 2; }, 0, 0, 0},
    {"figure class 2", [](NSplbfPlyLPnt* p) { p->figtyp = 2; }, 0x01000000, 0, 0},
    {"figure class 4", [](NSplbfPlyLPnt* p) { p->figtyp = 4; }, 0x03000000, 0, 0},
    {"figure class 5", [](NSplbfPlyLPnt* p) { p->figtyp = 5; }, 0, 0, 0},
    {"arc direction 1", [](NSplbfPlyLPnt* p) { p->arcdir = 1; }, 0x00100000, 0, 0},
    {"motion 2", [](NSplbfPlyLPnt* p) { p->movtyp = 2; }, 0x00010000, 0, 0},
    {"motion 3", [](NSplbfPlyLPnt* p) { p->movtyp = 3; }, 0, 0, 0},
    {"flag 0 set", [](NSplbfPlyLPnt* p) { p->extflgA[0] = 1; }, 0x00001000, 0, 0},
    {"interference 3", [](NSplbfPlyLPnt* p) { p->extflgA[1] = 3; }, 0, 0x30000000, 0x30000000},
    {"interference 4", [](NSplbfPlyLPnt* p) { p->extflgA[1] = 4; }, 0, 0, 0},
    {"cause 8", [](NSplbfPlyLPnt* p) { p->extflgA[2] = 8; }, 0, 0x08000000, 0x08000000},
    {"cause 9", [](NSplbfPlyLPnt* p) { p->extflgA[2] = 9; }, 0, 0, 0},
    {"compensation", [](NSplbfPlyLPnt* p) { p->extflgA[3] = 1; }, 0, 0x00100000, 0x00100000},
    {"feed 7", [](NSplbfPlyLPnt* p) { p->extflgA[4] = 7; }, 0, 0x00010000, 0x00010000},
    {"flag 5 of 2", [](NSplbfPlyLPnt* p) { p->extflgA[5] = 2; }, 0, 0x00002000, 0x00002000},
    {"flag 5 of 3", [](NSplbfPlyLPnt* p) { p->extflgA[5] = 3; }, 0, 0, 0},
    {"flag 6", [](NSplbfPlyLPnt* p) { p->extflgA[6] = 1; }, 0, 0x00000100, 0x00000100},
    {"travel 4", [](NSplbfPlyLPnt* p) { p->auxflg = 4; }, 0, 0, 0x00000040},
    {"travel 5", [](NSplbfPlyLPnt* p) { p->auxflg = 5; }, 0, 0, 0},
    {"all at once",
     [](NSplbfPlyLPnt* p) {
       p->cutflg = 1, p->figtyp = 3, p->arcdir = 1, p->movtyp = 1;
       const std::uint8_t e[7] = {1, 2, 5, 1, 1, 1, 1};
       std::memcpy(p->extflgA, e, 7);
       p->auxflg = 2;
     },
     0x12111000, 0x25111100, 0x25111120},
};

// An element of one point per attribute case, x = case number.
struct Elt {
  NSplbfEltPPts e{};
  std::vector<NSplbfPlyLPnt> pts;
  Elt() {
    for (std::size_t i = 0; i < std::size(kAtrCases); ++i) {
      pts.push_back(Src(static_cast<double>(i)));
      kAtrCases[i].set(&pts.back());
      pts.back().tpntA[0] = static_cast<double>(i);  // the 5-axis posture field
    }
    e.numPnt = static_cast<std::int32_t>(pts.size());
    e.pntsSP = pts.data();
    e.reladr = 1;
    e.typnum = 77;
  }
};

struct EltFlagCase {
  const char* name;
  void (*set)(NSplbfEltPPts*);
  std::array<std::uint8_t, 9> bytes;  // record bytes 56 .. 64
};

const EltFlagCase kEltFlagCases[] = {
    {"defaults", [](NSplbfEltPPts*) {}, {2, 1, 1, 0, 1, 0, 0, 0, 0}},
    {"interfering", [](NSplbfEltPPts* e) { e->itfflg = 1; }, {1, 1, 1, 0, 1, 0, 0, 0, 0}},
    {"compensation 4", [](NSplbfEltPPts* e) { e->hosflg = 4; }, {2, 5, 1, 0, 1, 0, 0, 0, 0}},
    {"compensation 5", [](NSplbfEltPPts* e) { e->hosflg = 5; }, {2, 1, 1, 0, 1, 0, 0, 0, 0}},
    {"motion 1", [](NSplbfEltPPts* e) { e->movtyp = 1; }, {2, 1, 2, 0, 1, 0, 0, 0, 0}},
    {"motion 2", [](NSplbfEltPPts* e) { e->movtyp = 2; }, {2, 1, 3, 0, 1, 0, 0, 0, 0}},
    {"motion 3", [](NSplbfEltPPts* e) { e->movtyp = 3; }, {2, 1, 1, 0, 1, 0, 0, 0, 0}},
    {"motion 4", [](NSplbfEltPPts* e) { e->movtyp = 4; }, {2, 1, 5, 0, 1, 0, 0, 0, 0}},
    {"motion 5", [](NSplbfEltPPts* e) { e->movtyp = 5; }, {2, 1, 4, 0, 1, 0, 0, 0, 0}},
    {"motion 7", [](NSplbfEltPPts* e) { e->movtyp = 7; }, {2, 1, 7, 0, 1, 0, 0, 0, 0}},
    {"open", [](NSplbfEltPPts* e) { e->opnflg = 1; }, {2, 1, 1, 1, 1, 0, 0, 0, 0}},
    {"byte 38 of 2", [](NSplbfEltPPts* e) { e->fedflg = 2; }, {2, 1, 1, 0, 2, 0, 0, 0, 0}},
    {"byte 39 of 3", [](NSplbfEltPPts* e) { e->outflg = 3; }, {2, 1, 1, 0, 1, 3, 0, 0, 0}},
    {"byte 39 of 4", [](NSplbfEltPPts* e) { e->outflg = 4; }, {2, 1, 1, 0, 1, 0, 0, 0, 0}},
    {"path type 2", [](NSplbfEltPPts* e) { e->pthtyp = 2; }, {2, 1, 1, 0, 1, 0, 2, 0, 0}},
    {"subtype 10", [](NSplbfEltPPts* e) { e->pathtype2 = 10; }, {2, 1, 1, 0, 1, 0, 0, 10, 0}},
    {"subtype 11", [](NSplbfEltPPts* e) { e->pathtype2 = 11; }, {2, 1, 1, 0, 1, 0, 0, 0, 0}},
    {"connected", [](NSplbfEltPPts* e) { e->prsconnect = 1; }, {2, 1, 1, 0, 1, 0, 0, 0, 1}},
};

// Writes the records of the elements and their path into out.fig; the
// decoded file.
PathFile WriteModel(bool five, std::vector<NSplbfEltPPts*> elts, double maxPch,
                    std::vector<NScmnfEltPath>* recs) {
  EXPECT_EQ(NSapiPutOpn(nullptr, "out.fig"), 0);
  std::vector<std::int32_t> ids;
  for (NSplbfEltPPts* e : elts) {
    NScmnfEltPath r{};
    const int rc = five ? NScmnCreEP5D(e, 1e-4, maxPch, &r) : NScmnCreEP3D(e, 1e-4, maxPch, &r);
    EXPECT_EQ(rc, 0);
    NSentRec rec{};
    rec.type = r.type;
    rec.atrP = &r;
    std::int32_t id = 0;
    EXPECT_EQ(NSapiPutNce(nullptr, &rec, &id), 0);
    ids.push_back(id);
    recs->push_back(r);
  }
  NScmnfPthLvl lvl{};
  lvl.cntno = 1;
  lvl.numpath = static_cast<std::int32_t>(ids.size());
  lvl.idP = ids.data();
  const double box[6] = {-1, 1, -2, 2, -3, 3};
  NScmnfPath path{};
  EXPECT_EQ(five ? NScmnCrePh5D(1, &lvl, box, &path) : NScmnCrePh3D(1, &lvl, box, &path), 0);
  path.pathtype = 2353;
  NSentRec rec{};
  rec.type = path.type;
  rec.atrP = &path;
  std::int32_t id = 0;
  EXPECT_EQ(NSapiPutNce("CASE", &rec, &id), 0);
  BmFreeArea(path.tlsP);
  EXPECT_EQ(NSapiPutCls(0, nullptr), 0);
  for (NScmnfEltPath& r : *recs) BmFreeArea(five ? static_cast<void*>(r.clp5P) : r.clpP);
  return korvan_test::ReadPathFile(korvan_test::ReadFile("out.fig"));
}

TEST_F(PathRecords, RecordsDecodeFromThePathOutputFile) {
  NSprmfTool* ts = Cal()->toolSetSP;
  ts->toolSP->diamet = 10;
  ts->vecA[0] = 0.6, ts->vecA[1] = 0, ts->vecA[2] = 0.8;  // the arc normal of the elements
  Cal()->tol = 0.02, Cal()->thick = 0.3, Cal()->lineMin = 0.05, Cal()->lineMax = 0;
  NScmnfRunSts sts{};
  NSkvnxPrmSet.runStsSP = &sts;

  std::vector<Elt> elts(std::size(kEltFlagCases));
  std::vector<NSplbfEltPPts*> ptrs;
  for (std::size_t i = 0; i < elts.size(); ++i) {
    kEltFlagCases[i].set(&elts[i].e);
    elts[i].e.hosval = 1.25;
    elts[i].e.outval = 2.5;
    ptrs.push_back(&elts[i].e);
  }
  std::vector<NScmnfEltPath> recs;
  const PathFile f = WriteModel(false, ptrs, 0, &recs);
  ASSERT_EQ(f.error, "");
  const std::size_t n = elts.size();
  ASSERT_EQ(f.ents.size(), n + 2);  // the elements, the tool, the path

  for (std::size_t k = 0; k < n; ++k) {
    SCOPED_TRACE(kEltFlagCases[k].name);
    PathFileElt r;
    ASSERT_TRUE(korvan_test::DecodeElt(f.ents[k], &r));
    EXPECT_EQ(r.type, 1110);
    EXPECT_EQ(r.flags, kEltFlagCases[k].bytes);
    EXPECT_TRUE(r.reservedZero);
    EXPECT_EQ(r.reladr, 1);
    EXPECT_EQ(r.offset, 1.25);
    EXPECT_EQ(r.pthval, 2.5);
    EXPECT_EQ(r.arcnrm, (std::array<double, 3>{0.6, 0, 0.8}));
    EXPECT_EQ(r.color, 0);
    EXPECT_EQ(r.pathno, 77);
    ASSERT_EQ(r.numclp, static_cast<std::int32_t>(std::size(kAtrCases)));
    ASSERT_EQ(r.pts.size(), std::size(kAtrCases));
    for (std::size_t i = 0; i < r.pts.size(); ++i) {
      SCOPED_TRACE(kAtrCases[i].name);
      EXPECT_EQ(r.pts[i].atr1, kAtrCases[i].w1);
      EXPECT_EQ(r.pts[i].atr2, kAtrCases[i].w2);
      const double x = static_cast<double>(i);
      EXPECT_EQ(r.pts[i].pnt, (std::array<double, 3>{x, 2 * x, 3 * x + 100}));
    }
    const double last = static_cast<double>(n == 0 ? 0 : std::size(kAtrCases) - 1);
    EXPECT_EQ(r.box, (std::array<double, 6>{0, last, 0, 2 * last, 100, 3 * last + 100}));
  }
  std::uint8_t kind = 0;
  double dia = 0;
  ASSERT_TRUE(korvan_test::DecodeTool(f.ents[n], &kind, &dia));
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(dia, 10);
  PathFilePath p;
  ASSERT_TRUE(korvan_test::DecodePath(f.ents[n + 1], &p));
  EXPECT_EQ(p.type, 1100);
  EXPECT_EQ(p.toolid, static_cast<std::int32_t>(n + 1));
  EXPECT_EQ(p.tlsCounts, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(p.box, (std::array<double, 6>{-1, 1, -2, 2, -3, 3}));
  EXPECT_EQ(p.numpath, static_cast<std::int32_t>(n));
  EXPECT_EQ(p.numlevel, 1);
  EXPECT_EQ(p.interfere, 2);
  EXPECT_EQ(p.tvtyp, 5);
  EXPECT_EQ(p.tlpos, 1);
  EXPECT_EQ(p.tlaxis, (std::array<double, 3>{0, 0, 1}));
  EXPECT_EQ(p.cuttol, 0.02);
  EXPECT_EQ(p.thick, 0.3);
  EXPECT_EQ(p.tllng, 0);
  EXPECT_EQ(p.linMin, 0.05);
  EXPECT_EQ(p.linMax, 0);
  EXPECT_EQ(p.arcoch, 0);
  EXPECT_EQ(p.pathtype, 2353);
  EXPECT_EQ(p.areano, 0);
  ASSERT_EQ(p.lvlIds.size(), 1u);
  EXPECT_EQ(p.lvlCntno[0], 1);
  for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(p.lvlIds[0][k], static_cast<std::int32_t>(k + 1));
  // The path sets the tool set's axis to +Z and counts the run.
  EXPECT_EQ(ts->vecKnd, 5);
  EXPECT_EQ(ts->vecA[0], 0.0);
  EXPECT_EQ(ts->vecA[2], 1.0);
  EXPECT_EQ(sts.eltNum, static_cast<std::int32_t>(n));
  EXPECT_EQ(sts.pntNum, static_cast<std::int32_t>(n * std::size(kAtrCases)));
  NSkvnxPrmSet.runStsSP = nullptr;
}

TEST_F(PathRecords, FiveAxisRecordsCarryPostureAndTravelDirection) {
  Elt elt;
  elt.e.pntdir = 2;  // written from the last point to the first
  std::vector<NScmnfEltPath> recs;
  const PathFile f = WriteModel(true, {&elt.e}, 0, &recs);
  ASSERT_EQ(f.error, "");
  ASSERT_EQ(f.ents.size(), 3u);
  PathFileElt r;
  ASSERT_TRUE(korvan_test::DecodeElt(f.ents[0], &r));
  EXPECT_EQ(r.type, 1130);
  EXPECT_EQ(r.pathno, 77);
  EXPECT_TRUE(r.reservedZero);
  const std::size_t m = std::size(kAtrCases);
  ASSERT_EQ(r.pts.size(), m);
  for (std::size_t i = 0; i < m; ++i) {
    const std::size_t src = m - 1 - i;
    SCOPED_TRACE(kAtrCases[src].name);
    EXPECT_EQ(r.pts[i].atr1, kAtrCases[src].w1);
    EXPECT_EQ(r.pts[i].atr2, kAtrCases[src].w2five);
    EXPECT_EQ(r.pts[i].pnt[0], static_cast<double>(src));
    EXPECT_EQ(r.pts[i].tdir[0], static_cast<double>(src));
  }
  PathFilePath p;
  ASSERT_TRUE(korvan_test::DecodePath(f.ents[2], &p));
  EXPECT_EQ(p.type, 1120);
  EXPECT_EQ(p.toolid, 2);
}

struct TipCase {
  const char* name;
  std::uint8_t pos, kind;
  double dia, toprad, dz;
};

TEST_F(PathRecords, CuttingEndLowersByTheToolTip) {
  const TipCase cases[] = {
      {"cutting end, ball 10", 2, 1, 10, 1, 5},
      {"cutting end, radius tool", 2, 4, 10, 1.5, 1.5},
      {"cutting end, flat tool", 2, 3, 10, 1, 0},
      {"centre, ball 10", 1, 1, 10, 1, 0},
  };
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.name);
    NSprmfTool* ts = Cal()->toolSetSP;
    ts->posKnd = c.pos;
    ts->toolSP->tltyp = c.kind;
    ts->toolSP->diamet = c.dia;
    ts->toolSP->toprad = c.toprad;
    NSplbfPlyLPnt pts[3] = {Src(0), Src(1), Src(2)};
    NSplbfEltPPts e{};
    e.numPnt = 3;
    e.pntsSP = pts;
    NScmnfEltPath r{};
    ASSERT_EQ(NScmnCreEP3D(&e, 1e-4, 0, &r), 0);
    ASSERT_EQ(r.numclp, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.clpP[i].pnt[2], pts[i].cpntA[2] - c.dz);
    EXPECT_EQ(r.MINMAX[4], 100 - c.dz);
    EXPECT_EQ(r.MINMAX[5], 106 - c.dz);
    BmFreeArea(r.clpP);
  }
}

TEST_F(PathRecords, ElementSpacingAndFailures) {
  // Three points: a close one, then a jump of about 10 (3D) with maximum
  // pitch 3: thinning runs first, so the jump is measured from the first.
  NSplbfPlyLPnt pts[3] = {Src(0), Src(1e-5), Src(10 / std::sqrt(14.0))};
  NSplbfEltPPts e{};
  e.numPnt = 3;
  e.pntsSP = pts;
  NScmnfEltPath r{};
  ASSERT_EQ(NScmnCreEP3D(&e, 1e-4, 3, &r), 0);
  ASSERT_EQ(r.numclp, 5);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(r.clpP[i].pnt[0], pts[2].cpntA[0] * i / 4, 1e-12);
  EXPECT_EQ(r.clpP[4].pnt[0], pts[2].cpntA[0]);
  BmFreeArea(r.clpP);

  EXPECT_EQ(NScmnCreEP3D(nullptr, 1e-4, 0, &r), -1);
  NSplbfEltPPts empty{};
  EXPECT_EQ(NScmnCreEP5D(&empty, 1e-4, 0, &r), -1);
  // Without a tool to register the path fails and keeps nothing.
  ASSERT_EQ(NSapiPutOpn(nullptr, "out.fig"), 0);
  NSatrTool* tool = Cal()->toolSetSP->toolSP;
  Cal()->toolSetSP->toolSP = nullptr;
  NScmnfPath p{};
  EXPECT_EQ(NScmnCrePh3D(0, nullptr, nullptr, &p), -3);
  EXPECT_EQ(p.tlsP, nullptr);
  Cal()->toolSetSP->toolSP = tool;
  EXPECT_EQ(NSapiPutCls(0, nullptr), 0);
}

}  // namespace
