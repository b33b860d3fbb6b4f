// Stored sizes of every type code for several counts, worked out by hand
// from the record offset tables (32-byte head, fixed part, arrays; int32
// arrays counted rounded up to 8 bytes).
#include <functional>

#include "entity/atr_internal.h"
#include "tests/entity/atr_samples.h"

namespace atrtest {
namespace {

struct SizeCase {
  const char* what;
  std::function<Sample()> make;
  std::uint32_t size;
};

const int kTls1020[4] = {1, 0, 2, 0};
const int kTls0000[4] = {0, 0, 0, 0};
const int kTls3125[4] = {3, 1, 2, 5};

const SizeCase kSizes[] = {
    {"point set, 0 points", [] { return Point(0); }, 32 + 80},
    {"point set, 1 point", [] { return Point(1); }, 32 + 80 + 24},
    {"point set, 5 points", [] { return Point(5); }, 32 + 80 + 120},
    {"polyline, 0 points", [] { return PlyLn(0); }, 32 + 88},
    {"polyline, 7 points", [] { return PlyLn(7); }, 32 + 88 + 168},
    {"line", [] { return Line(); }, 32 + 120},
    {"half-infinite line", [] { return HifLn(); }, 32 + 72},
    {"infinite line", [] { return InfLn(); }, 32 + 72},
    {"circle", [] { return Circle(); }, 32 + 128},
    {"arc", [] { return CArc(); }, 32 + 176},
    {"ellipse", [] { return Ellipse(); }, 32 + 160},
    {"elliptic arc", [] { return EArc(); }, 32 + 208},
    // 3 break points, 5 x 3 doubles, 3 multiplicities (12 -> 16).
    {"free curve 2 seg, 5 cp, non-rational, multi 0", [] { return FCrv(2, 5, 2, 0); },
     32 + 160 + 24 + 120 + 16},
    {"free curve 2 seg, 5 cp, non-rational, multi 1", [] { return FCrv(2, 5, 2, 1); },
     32 + 160 + 24 + 120},
    {"free curve 2 seg, 5 cp, rational, multi 3", [] { return FCrv(2, 5, 1, 3); },
     32 + 160 + 24 + 160},
    // 4 break points, 6 x 4 doubles, 4 multiplicities (16, no spare).
    {"free curve 3 seg, 6 cp, rational, multi 0", [] { return FCrv(3, 6, 1, 0); },
     32 + 160 + 32 + 192 + 16},
    {"free curve 0 seg, 1 cp, multi 0", [] { return FCrv(0, 1, 2, 0); },
     32 + 160 + 8 + 24 + 8},
    {"plane", [] { return Plane(); }, 32 + 160},
    {"infinite plane", [] { return InfPn(); }, 32 + 104},
    // Surface head and record, then a 32-byte head counted for the curve.
    {"tabulated surface, line", [] { return Tbl(220); }, 32 + 176 + 32 + 120},
    {"tabulated surface, circle", [] { return Tbl(230); }, 32 + 176 + 32 + 128},
    {"tabulated surface, elliptic arc", [] { return Tbl(241); }, 32 + 176 + 32 + 208},
    // Free curve of the samples: 3 seg, 4 cp rational, multi 0.
    {"tabulated surface, free curve", [] { return Tbl(250); },
     32 + 176 + 32 + 160 + 32 + 128 + 16},
    {"revolved surface, line", [] { return Rev(220, false); }, 32 + 184 + 32 + 120},
    {"revolved surface, line, pole", [] { return Rev(220, true); },
     32 + 184 + 32 + 120 + 256},
    {"revolved surface, free curve, pole", [] { return Rev(250, true); },
     32 + 184 + 32 + 160 + 32 + 128 + 16 + 256},
    {"cylinder", [] { return Cyl(); }, 32 + 232},
    {"cone", [] { return Cone(false); }, 32 + 240},
    {"cone, pole", [] { return Cone(true); }, 32 + 240 + 256},
    {"sphere", [] { return Sph(false); }, 32 + 248},
    {"sphere, pole", [] { return Sph(true); }, 32 + 248 + 256},
    // 3 + 4 break points, 4 x 5 x 3 doubles, 3 (16) + 4 (16) multiplicities.
    {"free surface 2x3 seg, 4x5 cp", [] { return FSrf(2, 3, 4, 5, 2, 2, 0, 0, false); },
     32 + 192 + 24 + 32 + 480 + 16 + 16},
    {"free surface 2x3 seg, 4x5 cp, rational, pole",
     [] { return FSrf(2, 3, 4, 5, 1, 1, 0, 0, true); },
     32 + 192 + 24 + 32 + 640 + 16 + 16 + 256},
    {"free surface 1x1 seg, 2x2 cp, rational, multi 2,2",
     [] { return FSrf(1, 1, 2, 2, 1, 2, 2, 2, false); }, 32 + 192 + 16 + 16 + 128},
    // vrat 1 does not widen the control points of the stored form.
    {"free surface 2x2 seg, 3x3 cp, vrat 1, multi 0,1",
     [] { return FSrf(2, 2, 3, 3, 2, 1, 0, 1, false); }, 32 + 192 + 24 + 24 + 216 + 16},
    {"curve set, 0 curves", [] { return CrvSet(0); }, 32 + 104},
    {"curve set, 3 curves", [] { return CrvSet(3); }, 32 + 104 + 96},
    {"ordered curves, 0", [] { return IdList(410, 0); }, 32 + 32},
    {"ordered curves, 3", [] { return IdList(410, 3); }, 32 + 32 + 16},
    {"surface set, 4", [] { return IdList(500, 4); }, 32 + 32 + 16},
    {"surface set, 5", [] { return IdList(500, 5); }, 32 + 32 + 24},
    {"surface group 1410, 0", [] { return IdList(1410, 0); }, 32 + 40},
    {"surface group 1410, 5", [] { return IdList(1410, 5); }, 32 + 40 + 24},
    {"curve group 1420, 1", [] { return IdList(1420, 1); }, 32 + 32 + 8},
    {"surface group 1510, 2", [] { return IdList(1510, 2); }, 32 + 32 + 8},
    {"curve group 1520, 3", [] { return IdList(1520, 3); }, 32 + 32 + 16},
    {"surface group 1610, 6", [] { return IdList(1610, 6); }, 32 + 32 + 24},
    {"curve group 1620, 7", [] { return IdList(1620, 7); }, 32 + 32 + 32},
    {"target reference", [] { return Tgt(); }, 32 + 32},
    {"matrix 2x3", [] { return Mtx(2, 3); }, 32 + 264 + 48},
    {"matrix 0x5", [] { return Mtx(0, 5); }, 32 + 264},
    {"matrix 4x4", [] { return Mtx(4, 4); }, 32 + 264 + 128},
    // Byte strings are counted rounded up to whole words.
    {"byte string 1720, 0", [] { return BStr(0); }, 32 + 40},
    {"byte string 1720, 5", [] { return BStr(5); }, 32 + 40 + 8},
    {"byte string 1720, 8", [] { return BStr(8); }, 32 + 40 + 8},
    {"byte string 3100, 3", [] { return UStr(3); }, 32 + 32 + 4},
    {"byte string 3100, 4", [] { return UStr(4); }, 32 + 32 + 4},
    {"path, nothing", [] { return Path(1100, nullptr, {}, false); }, 32 + 192},
    // Tool system 56, 1 id (8), 2 ids (8).
    {"path, tool system 1,0,2,0", [] { return Path(1100, kTls1020, {}, false); },
     32 + 192 + 56 + 8 + 8},
    // 2 level records, 3 ids (16), 4 ids (16).
    {"path, levels 3,4", [] { return Path(1100, nullptr, {3, 4}, true); },
     32 + 192 + 64 + 16 + 16},
    {"5-axis path, tool system and levels 3,4", [] { return Path(1120, kTls1020, {3, 4}, true); },
     32 + 192 + 56 + 8 + 8 + 64 + 16 + 16},
    {"path, empty tool system, one empty level", [] { return Path(1100, kTls0000, {0}, true); },
     32 + 192 + 56 + 32},
    // 3 (16), 1 (8), 2 (8), 5 (24); levels 2 (8), 0, 5 (24).
    {"path, tool system 3,1,2,5, levels 2,0,5", [] { return Path(1120, kTls3125, {2, 0, 5}, true); },
     32 + 192 + 56 + 16 + 8 + 8 + 24 + 96 + 8 + 0 + 24},
    {"element path, 10 points", [] { return EltPath(1110, 10, true); }, 32 + 160 + 320},
    {"element path, no points", [] { return EltPath(1110, 0, false); }, 32 + 160},
    {"5-axis element path, 10 points", [] { return EltPath(1130, 10, true); }, 32 + 168 + 560},
    {"5-axis element path, 1 point", [] { return EltPath(1130, 1, true); }, 32 + 168 + 56},
    {"tool", [] { return Tool(); }, 32 + 112},
    {"holder", [] { return Hld(); }, 32 + 168},
    {"tool system 1,0,2,0", [] { return TlSys(1, 0, 2, 0); }, 32 + 56 + 8 + 8},
    {"tool system 3,3,3,3", [] { return TlSys(3, 3, 3, 3); }, 32 + 56 + 64},
    {"tool system 0,0,0,0", [] { return TlSys(0, 0, 0, 0); }, 32 + 56},
};

class AtrSize : public AtrTest {};

TEST_F(AtrSize, EveryTypeCodeForSeveralCounts) {
  for (const SizeCase& c : kSizes) {
    Sample s = c.make();
    std::uint32_t size = 12345;
    EXPECT_EQ(NSapiInqEntSz(&s.rec, &size), 0) << c.what;
    EXPECT_EQ(size, c.size) << c.what;
  }
}

// Every type code of the tables is sized (the table above covers them all).
TEST_F(AtrSize, TableCoversEveryTypeCode) {
  std::vector<std::int32_t> seen;
  for (const SizeCase& c : kSizes) seen.push_back(c.make().rec.type);
  for (std::int32_t t : {100, 210, 220, 221, 222, 230, 231, 240, 241, 250, 310, 311, 320, 330,
                         340, 350, 360, 370, 400, 410, 500, 1410, 1420, 1510, 1520, 1610, 1620,
                         1630, 1710, 1720, 3100, 1100, 1110, 1120, 1130, 1200, 1300, 1700}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), t), seen.end()) << t;
  }
}

TEST_F(AtrSize, MembersTakeOnlyTheirGroup) {
  Sample line = Line();
  Sample cone = Cone(false);
  Sample tbl = Tbl(220);
  Sample grp = IdList(1420, 2);
  Sample path = Path(1100, nullptr, {}, false);
  std::uint32_t size = 99;
  EXPECT_EQ(NSapiInqCrvSz(&line.rec, &size), 0);
  EXPECT_EQ(size, 152u);
  EXPECT_EQ(NSapiInqCrvSz(&cone.rec, &size), -2);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(NSapiInqSrfSz(&cone.rec, &size), 0);
  EXPECT_EQ(NSapiInqSrfSz(&tbl.rec, &size), 0);
  EXPECT_EQ(size, 360u);
  EXPECT_EQ(NSapiInqSrfSz(&grp.rec, &size), -2);
  EXPECT_EQ(NSapiInqGrpSz(&grp.rec, &size), 0);
  EXPECT_EQ(NSapiInqGrpSz(&path.rec, &size), -2);
  EXPECT_EQ(NSapiInqNceSz(&path.rec, &size), 0);
  EXPECT_EQ(NSapiInqNceSz(&line.rec, &size), -2);
}

TEST_F(AtrSize, UnknownTypeCodesAreRefused) {
  Sample tgt = Tgt();
  for (std::int32_t t : {0, -1, 99, 200, 1301, 1305, 1409, 1631, 1699, 1701, 2100, 2200, 2300,
                         3000}) {
    tgt.rec.type = t;
    std::uint32_t size = 7;
    EXPECT_EQ(NSapiInqEntSz(&tgt.rec, &size), -2) << t;
    EXPECT_EQ(size, 0u) << t;
  }
}

TEST_F(AtrSize, BadCountsAndCurveKindsFailTheMember) {
  std::uint32_t size = 7;
  Sample tbl = Tbl(220);
  static_cast<NSatrTbl*>(tbl.rec.atrP)->crvtyp = 210;
  EXPECT_EQ(NSapiInqSrfSz(&tbl.rec, &size), -999);
  EXPECT_EQ(NSapiInqEntSz(&tbl.rec, &size), -999);
  EXPECT_EQ(size, 0u);

  Sample pts = Point(2);
  static_cast<NSatrPoint*>(pts.rec.atrP)->nump = -1;
  EXPECT_EQ(NSapiInqEntSz(&pts.rec, &size), -999);

  // 2^16 x 2^16 control points of 32 bytes do not fit a stored block.
  Sample fs = FSrf(1, 1, 2, 2, 1, 1, 0, 0, false);
  static_cast<NSatrFSrf*>(fs.rec.atrP)->unumcp = 65536;
  static_cast<NSatrFSrf*>(fs.rec.atrP)->vnumcp = 65536;
  EXPECT_EQ(NSapiInqEntSz(&fs.rec, &size), -999);

  Sample mx = Mtx(2, 3);
  static_cast<NSatrMtx*>(mx.rec.atrP)->nrow = 0x7fffffff;
  static_cast<NSatrMtx*>(mx.rec.atrP)->ncol = 0x7fffffff;
  EXPECT_EQ(NSapiInqEntSz(&mx.rec, &size), -999);

  // A missing generating curve cannot be sized.
  Sample rev = Rev(230, false);
  static_cast<NSatrRev*>(rev.rec.atrP)->crvP = nullptr;
  EXPECT_EQ(NSapiInqEntSz(&rev.rec, &size), -999);
}

// Optional parts count by their reference, not by their count.
TEST_F(AtrSize, OptionalPartsCountByReference) {
  std::uint32_t size = 0;
  Sample elt = EltPath(1110, 4, true);
  static_cast<NScmnfEltPath*>(elt.rec.atrP)->clpP = nullptr;
  EXPECT_EQ(NSapiInqEntSz(&elt.rec, &size), 0);
  EXPECT_EQ(size, 192u);
  Sample path = Path(1100, nullptr, {3, 4}, true);
  static_cast<NScmnfPath*>(path.rec.atrP)->lvlP = nullptr;
  EXPECT_EQ(NSapiInqEntSz(&path.rec, &size), 0);
  EXPECT_EQ(size, 224u);
  // A multiplicity array is counted by its flag.
  Sample fc = FCrv(2, 5, 2, 0);
  static_cast<NSatrFCrv*>(fc.rec.atrP)->mulP = nullptr;
  EXPECT_EQ(NSapiInqEntSz(&fc.rec, &size), 0);
  EXPECT_EQ(size, 352u);
}

}  // namespace
}  // namespace atrtest
