// Entity transforms checked against independent facts: points mapped by
// hand, boxes of rotated corners, inverse round trips, what a transform
// leaves alone, the tool axis of paths and a singular matrix.
#include <cmath>
#include <cstring>

#include "entity/api_transform_internal.h"
#include "entity/atr_internal.h"
#include "tests/entity/api_fixture.h"
#include "tests/entity/atr_samples.h"

namespace apitest {
namespace {

class ApiTransform : public StoreTest {};

const double kIdent[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// x' = -y + 10, y' = x + 20, z' = z + 30.
double kTurn[16] = {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};

// A rigid motion: rotation by 0.7 about the axis (1, 2, 2) / 3 and a shift.
void Rigid(double* m) {
  const double a = 0.7, c = std::cos(a), s = std::sin(a), t = 1 - c;
  const double x = 1.0 / 3, y = 2.0 / 3, z = 2.0 / 3;
  const double r[9] = {t * x * x + c,     t * x * y - s * z, t * x * z + s * y,
                       t * x * y + s * z, t * y * y + c,     t * y * z - s * x,
                       t * x * z - s * y, t * y * z + s * x, t * z * z + c};
  const double shift[3] = {3.5, -7.25, 11};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[4 * i + j] = r[3 * i + j];
    m[4 * i + 3] = shift[i];
  }
  m[12] = m[13] = m[14] = 0;
  m[15] = 1;
}

int Trans(const double* m, int dir, NSentRec* rec) { return NSapiTrans(m, dir, &rec); }

entenc::Bytes Pack(const NSentRec& r) { return atrtest::Pack(r); }

TEST_F(ApiTransform, IdentityLeavesRecordsWithOrderedBoxesAlone) {
  for (atrtest::Sample& s : atrtest::AllSamples()) {
    const std::int32_t t = s.rec.type;
    if (t == 1720 || t == 3100) {
      EXPECT_EQ(Trans(kIdent, 1, &s.rec), -2) << s.name;
      continue;
    }
    if (t == 1100 || t == 1120) continue;  // the tool axis is normalised (below)
    const entenc::Bytes before = Pack(s.rec);
    EXPECT_EQ(Trans(kIdent, 1, &s.rec), 0) << s.name;
    EXPECT_EQ(Pack(s.rec), before) << s.name;
  }
}

TEST_F(ApiTransform, ToolAxisIsNormalisedAndClassified) {
  const struct {
    std::uint8_t tvtyp;
    double axis[3];
    const double* m;
    std::uint8_t want;
    double wx, wy, wz;
  } cases[] = {
      {7, {0, 0, 2}, kIdent, 5, 0, 0, 1},
      {1, {9, 9, 9}, kIdent, 1, 1, 0, 0},   // the stored axis is not read for 1..6
      {1, {0, 0, 0}, kTurn, 3, 0, 1, 0},    // +X turns to +Y
      {3, {0, 0, 0}, kTurn, 2, -1, 0, 0},   // +Y turns to -X
      {6, {0, 0, 0}, kTurn, 6, 0, 0, -1},
      {7, {3, 4, 0}, kTurn, 7, -0.8, 0.6, 0},
      {7, {0, 0, 1e300}, kIdent, 5, 0, 0, 1},  // squares beyond the double range
      {7, {3e-200, 4e-200, 0}, kTurn, 7, -0.8, 0.6, 0},
  };
  for (const auto& c : cases) {
    for (std::int32_t type : {1100, 1120}) {
      atrtest::Sample s = atrtest::Path(type, nullptr, {2}, true);
      auto* p = static_cast<NScmnfPath*>(s.rec.atrP);
      p->tvtyp = c.tvtyp;
      std::memcpy(p->tlaxis, c.axis, sizeof c.axis);
      ASSERT_EQ(Trans(c.m, 1, &s.rec), 0);
      EXPECT_EQ(p->tvtyp, c.want) << int(c.tvtyp);
      EXPECT_NEAR(p->tlaxis[0], c.wx, 1e-15);
      EXPECT_NEAR(p->tlaxis[1], c.wy, 1e-15);
      EXPECT_NEAR(p->tlaxis[2], c.wz, 1e-15);
      EXPECT_EQ(p->lvlP[0].numpath, 2);  // the levels stay
    }
  }
}

TEST_F(ApiTransform, BoxesAreRebuiltFromTheTransformedCorners) {
  double out[6];
  const double unordered[6] = {1e9, -1e9, 0, 1, 0, 1};
  NSapiTrnBox(kIdent, unordered, out);
  EXPECT_EQ(out[0], -1e9);
  EXPECT_EQ(out[1], 1e9);
  // 45 degrees about z.
  const double h = std::sqrt(0.5);
  const double rot[16] = {h, -h, 0, 0, h, h, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const double unit[6] = {0, 1, 0, 1, 0, 1};
  NSapiTrnBox(rot, unit, out);
  EXPECT_NEAR(out[0], -h, 1e-15);
  EXPECT_NEAR(out[1], h, 1e-15);
  EXPECT_NEAR(out[2], 0, 1e-15);
  EXPECT_NEAR(out[3], 2 * h, 1e-15);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(out[5], 1);
  // Back by the inverse: the box of the turned box, not the unit box.
  atrtest::Sample s = atrtest::Line();
  auto* l = static_cast<NSatrLin*>(s.rec.atrP);
  std::memcpy(l->MINMAX, out, sizeof out);
  ASSERT_EQ(Trans(rot, -1, &s.rec), 0);
  EXPECT_NEAR(l->MINMAX[0], -0.5, 1e-15);
  EXPECT_NEAR(l->MINMAX[1], 1.5, 1e-15);
  EXPECT_NEAR(l->MINMAX[2], -0.5, 1e-15);
  EXPECT_NEAR(l->MINMAX[3], 1.5, 1e-15);
}

TEST_F(ApiTransform, PointsMoveAndDirectionsTurn) {
  atrtest::Sample arc = atrtest::CArc();
  auto* a = static_cast<NSatrCArc*>(arc.rec.atrP);
  const NSatrCArc old = *a;
  ASSERT_EQ(Trans(kTurn, 1, &arc.rec), 0);
  EXPECT_EQ(a->cntr[0], -old.cntr[1] + 10);
  EXPECT_EQ(a->cntr[1], old.cntr[0] + 20);
  EXPECT_EQ(a->epnt[2], old.epnt[2] + 30);
  EXPECT_EQ(a->nrm[0], -old.nrm[1]);  // no shift for a direction
  EXPECT_EQ(a->nrm[1], old.nrm[0]);
  EXPECT_EQ(a->radius, old.radius);

  // A shift keeps normals and directions.
  const double shift[16] = {1, 0, 0, 10, 0, 1, 0, -4, 0, 0, 1, 2, 0, 0, 0, 1};
  atrtest::Sample crc = atrtest::Circle();
  const NSatrCrc c0 = *static_cast<NSatrCrc*>(crc.rec.atrP);
  ASSERT_EQ(Trans(shift, 1, &crc.rec), 0);
  EXPECT_EQ(std::memcmp(static_cast<NSatrCrc*>(crc.rec.atrP)->nrm, c0.nrm, 24), 0);
  atrtest::Sample hif = atrtest::HifLn();
  const NSatrHifLn h0 = *static_cast<NSatrHifLn*>(hif.rec.atrP);
  ASSERT_EQ(Trans(shift, 1, &hif.rec), 0);
  EXPECT_EQ(std::memcmp(static_cast<NSatrHifLn*>(hif.rec.atrP)->vec, h0.vec, 24), 0);
  EXPECT_EQ(static_cast<NSatrHifLn*>(hif.rec.atrP)->spnt[1], h0.spnt[1] - 4);

  // A scale moves centres but keeps radii; normals lose their unit length.
  const double scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  atrtest::Sample cyl = atrtest::Cyl();
  auto* y = static_cast<NSatrCyl*>(cyl.rec.atrP);
  const NSatrCyl y0 = *y;
  ASSERT_EQ(Trans(scale, 1, &cyl.rec), 0);
  EXPECT_EQ(y->cntr[2], 2 * y0.cntr[2]);
  EXPECT_EQ(y->radius, y0.radius);
  EXPECT_EQ(y->length, y0.length);
  EXPECT_EQ(y->zvec[0], 2 * y0.zvec[0]);
  EXPECT_EQ(y->srfnrm[1], 2 * y0.srfnrm[1]);
}

TEST_F(ApiTransform, RationalControlPointsKeepTheirWeight) {
  atrtest::Sample s = atrtest::FCrv(1, 2, 1, 3);
  auto* f = static_cast<NSatrFCrv*>(s.rec.atrP);
  const double cp[8] = {1, 0, 0, 0.5, 2, 3, 4, 0.25};
  std::memcpy(f->cpP, cp, sizeof cp);
  const double shift[16] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(Trans(shift, 1, &s.rec), 0);
  EXPECT_EQ(f->cpP[0], 11.0);
  EXPECT_EQ(f->cpP[3], 0.5);
  EXPECT_EQ(f->cpP[4], 12.0);
  EXPECT_EQ(f->cpP[7], 0.25);
  EXPECT_EQ(f->brkP[1], static_cast<NSatrFCrv*>(atrtest::FCrv(1, 2, 1, 3).rec.atrP)->brkP[1]);
}

// The box of a record of any kind that has one; null otherwise.
double* BoxPtr(std::int32_t type, void* a) {
  switch (type) {
    case 100: return static_cast<NSatrPoint*>(a)->MINMAX;
    case 210: return static_cast<NSatrPlyLn*>(a)->MINMAX;
    case 220: return static_cast<NSatrLin*>(a)->MINMAX;
    case 230: return static_cast<NSatrCrc*>(a)->MINMAX;
    case 231: return static_cast<NSatrCArc*>(a)->MINMAX;
    case 240: return static_cast<NSatrElp*>(a)->MINMAX;
    case 241: return static_cast<NSatrEArc*>(a)->MINMAX;
    case 250: return static_cast<NSatrFCrv*>(a)->MINMAX;
    case 310: return static_cast<NSatrPln*>(a)->MINMAX;
    case 320: return static_cast<NSatrTbl*>(a)->MINMAX;
    case 330: return static_cast<NSatrRev*>(a)->MINMAX;
    case 340: return static_cast<NSatrCyl*>(a)->MINMAX;
    case 350: return static_cast<NSatrCone*>(a)->MINMAX;
    case 360: return static_cast<NSatrSph*>(a)->MINMAX;
    case 370: return static_cast<NSatrFSrf*>(a)->MINMAX;
    case 400: return static_cast<NSatrCrvSet*>(a)->MINMAX;
    case 1110: case 1130: return static_cast<NScmnfEltPath*>(a)->MINMAX;
    default: return nullptr;
  }
}

// A box shrunk to one point stays one point under a rigid motion.
void PointBox(std::int32_t type, void* a) {
  double* b = BoxPtr(type, a);
  if (b == nullptr) return;
  b[1] = b[0];
  b[3] = b[2];
  b[5] = b[4];
  if (type == 320) PointBox(static_cast<NSatrTbl*>(a)->crvtyp, static_cast<NSatrTbl*>(a)->crvP);
  if (type == 330) PointBox(static_cast<NSatrRev*>(a)->crvtyp, static_cast<NSatrRev*>(a)->crvP);
}

// Forward, then inverse: every record comes back within rounding.
TEST_F(ApiTransform, InverseUndoesTheTransform) {
  double m[16];
  Rigid(m);
  for (atrtest::Sample& s : atrtest::AllSamples()) {
    const std::int32_t t = s.rec.type;
    if (t == 1720 || t == 3100 || t == 1100 || t == 1120) continue;
    PointBox(t, s.rec.atrP);
    const entenc::Bytes b0 = Pack(s.rec);
    ASSERT_EQ(Trans(m, 1, &s.rec), 0) << s.name;
    const entenc::Bytes bm = Pack(s.rec);
    ASSERT_EQ(Trans(m, -1, &s.rec), 0) << s.name;
    const entenc::Bytes b1 = Pack(s.rec);
    ASSERT_EQ(b0.size(), b1.size()) << s.name;
    // Doubles may lie on any 4-byte boundary (behind int32 arrays): a word
    // that differs must lie in a double, starting there or 4 bytes before,
    // that came back within rounding.
    auto close = [&](std::size_t k) {
      if (k + 8 > b0.size()) return false;
      double x0, x1;
      std::memcpy(&x0, &b0[k], 8);
      std::memcpy(&x1, &b1[k], 8);
      return std::isfinite(x0) && std::isfinite(x1) &&
             std::fabs(x1 - x0) <= 1e-12 * (1 + std::fabs(x0));
    };
    for (std::size_t k = 0; k + 4 <= b0.size(); k += 4) {
      if (std::memcmp(&b0[k], &b1[k], 4) == 0) continue;
      EXPECT_TRUE(close(k) || (k >= 4 && close(k - 4))) << s.name << " at " << k;
    }
    const bool moved = b0 != bm;
    const bool fixed = t == 410 || t == 500 || t == 1200 || t == 1700 || t == 1710 ||
                       (t >= 1410 && t <= 1630);
    EXPECT_EQ(moved, !fixed) << s.name;
  }
}

TEST_F(ApiTransform, DirectionArgument) {
  for (int dir : {1, 0, 5}) {
    atrtest::Sample s = atrtest::Line();
    const double y = static_cast<NSatrLin*>(s.rec.atrP)->spnt[1];
    ASSERT_EQ(Trans(kTurn, dir, &s.rec), 0);
    EXPECT_EQ(static_cast<NSatrLin*>(s.rec.atrP)->spnt[0], -y + 10) << dir;
  }
  atrtest::Sample s = atrtest::Line();
  const double x = static_cast<NSatrLin*>(s.rec.atrP)->spnt[0];
  ASSERT_EQ(Trans(kTurn, -1, &s.rec), 0);
  EXPECT_EQ(static_cast<NSatrLin*>(s.rec.atrP)->spnt[1], 10 - x);
}

TEST_F(ApiTransform, PolesMoveOnlyAtTheEndsTheyName) {
  atrtest::Sample s = atrtest::Cone(true);
  NSatrPolIf* p = static_cast<NSatrCone*>(s.rec.atrP)->polP;
  p->poleu = 3;  // end only
  p->uenflg = 1;
  p->polev = 1;  // none
  p->vsnflg = 1;
  const NSatrPolIf p0 = *p;
  ASSERT_EQ(Trans(kTurn, 1, &s.rec), 0);
  EXPECT_EQ(std::memcmp(p->uspnt, p0.uspnt, 24), 0);
  EXPECT_EQ(p->uepnt[0], -p0.uepnt[1] + 10);
  EXPECT_EQ(p->uenrm[0], -p0.uenrm[1]);
  EXPECT_EQ(std::memcmp(p->vspnt, p0.vspnt, 24), 0);
  EXPECT_EQ(std::memcmp(p->vsnrm, p0.vsnrm, 24), 0);
  EXPECT_EQ(p->uepar, p0.uepar);
}

TEST_F(ApiTransform, WhatIsNotTransformed) {
  // A curve set: only its box.
  atrtest::Sample set = atrtest::CrvSet(3);
  auto* cs = static_cast<NSatrCrvSet*>(set.rec.atrP);
  const double ctol = cs->ctol[0];
  const std::int32_t id0 = cs->entP[0].id;
  ASSERT_EQ(Trans(kTurn, 1, &set.rec), 0);
  EXPECT_EQ(cs->MINMAX[4], static_cast<NSatrCrvSet*>(atrtest::CrvSet(3).rec.atrP)->MINMAX[4] + 30);
  EXPECT_EQ(cs->ctol[0], ctol);
  EXPECT_EQ(cs->entP[0].id, id0);
  std::vector<atrtest::Sample> fixed;
  fixed.push_back(atrtest::Tool());
  fixed.push_back(atrtest::IdList(410, 3));
  fixed.push_back(atrtest::IdList(500, 3));
  fixed.push_back(atrtest::Tgt());
  fixed.push_back(atrtest::TlSys(1, 1, 1, 1));
  fixed.push_back(atrtest::Mtx(2, 3));
  for (atrtest::Sample& s : fixed) {
    const entenc::Bytes before = Pack(s.rec);
    EXPECT_EQ(Trans(kTurn, 1, &s.rec), 0) << s.name;
    EXPECT_EQ(Pack(s.rec), before) << s.name;
  }
  // A generating curve of another kind: the surface's own fields are done.
  atrtest::Sample rev = atrtest::Rev(220, false);
  auto* r = static_cast<NSatrRev*>(rev.rec.atrP);
  const double ax = r->axpnt[1];
  const double ey = static_cast<NSatrLin*>(r->crvP)->epnt[1];
  r->crvtyp = 210;
  EXPECT_EQ(Trans(kTurn, 1, &rev.rec), -2);
  EXPECT_EQ(r->axpnt[0], -ax + 10);
  EXPECT_EQ(static_cast<NSatrLin*>(r->crvP)->epnt[1], ey);
  // A member given a record of another kind.
  EXPECT_EQ(NSapiTrnTbl(kTurn, static_cast<NSatrTbl*>(rev.rec.atrP)), -2);
}

TEST_F(ApiTransform, ASingularMatrixHasNoInverse) {
  double flat[16] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  atrtest::Sample s = atrtest::Line();
  const entenc::Bytes before = Pack(s.rec);
  EXPECT_EQ(Trans(flat, -1, &s.rec), -4);
  EXPECT_EQ(Pack(s.rec), before);
  EXPECT_EQ(Trans(flat, 1, &s.rec), 0);  // forward it is only applied
  EXPECT_EQ(static_cast<NSatrLin*>(s.rec.atrP)->epnt[2], 0.0);
  EXPECT_EQ(NSapiTerm(), 0);
  EXPECT_EQ(Trans(kIdent, 1, &s.rec), -1);
}

}  // namespace
}  // namespace apitest
