// Entity reversal: reversing twice gives every record back whole (no field
// is dropped on the way), the free-curve knots and the free-surface net,
// what each kind turns, the paths whose levels differ in size, the kinds
// without a direction and the refusals.
#include <cstring>

#include "entity/api_transform_internal.h"
#include "entity/atr_internal.h"
#include "tests/entity/api_fixture.h"
#include "tests/entity/atr_samples.h"

namespace apitest {
namespace {

class ApiReverse : public StoreTest {};

// A destination laid out for src, released when it goes.
struct Dst {
  NSentRec* p = nullptr;
  explicit Dst(const NSentRec& src) { EXPECT_EQ(NSapiAlcAraEt(&src, &p), 0); }
  Dst(const Dst&) = delete;
  Dst& operator=(const Dst&) = delete;
  ~Dst() {
    if (p != nullptr) BmFreeArea(p);
  }
  template <class T>
  T* atr() const {
    return static_cast<T*>(p->atrP);
  }
};

TEST_F(ApiReverse, ReversingTwiceGivesEveryRecordBack) {
  for (atrtest::Sample& s : atrtest::AllSamples()) {
    const std::int32_t t = s.rec.type;
    if (!NSapiRvrHas(t)) continue;
    if (t == 370) {
      const auto* f = static_cast<const NSatrFSrf*>(s.rec.atrP);
      if ((f->urat == 1) != (f->vrat == 1)) continue;  // refused (below)
    }
    Dst once(s.rec);
    ASSERT_EQ(NSapiReverse(&s.rec, once.p), 0) << s.name;
    EXPECT_EQ(once.p->type, t);
    Dst twice(*once.p);
    ASSERT_EQ(NSapiReverse(once.p, twice.p), 0) << s.name;
    // Every byte of the stored form, the fields not used included.
    EXPECT_EQ(atrtest::Pack(*twice.p), atrtest::Pack(s.rec)) << s.name;
  }
}

TEST_F(ApiReverse, FreeCurveKnotsRunBackOverTheSameRange) {
  atrtest::Sample s = atrtest::FCrv(3, 4, 1, 0);
  auto* f = static_cast<NSatrFCrv*>(s.rec.atrP);
  const double brk[4] = {0, 1, 3, 6};
  std::memcpy(f->brkP, brk, sizeof brk);
  const std::int32_t mul[4] = {4, 1, 2, 4};
  std::memcpy(f->mulP, mul, sizeof mul);
  Dst d(s.rec);
  ASSERT_EQ(NSapiReverse(&s.rec, d.p), 0);
  const NSatrFCrv* r = d.atr<NSatrFCrv>();
  EXPECT_EQ(std::vector<double>(r->brkP, r->brkP + 4), (std::vector<double>{0, 3, 5, 6}));
  EXPECT_EQ(std::vector<std::int32_t>(r->mulP, r->mulP + 4), (std::vector<std::int32_t>{4, 2, 1, 4}));
  // Rational control points move with their weights.
  EXPECT_EQ(std::memcmp(r->cpP, f->cpP + 12, 32), 0);
  EXPECT_EQ(std::memcmp(r->cpP + 12, f->cpP, 32), 0);
  EXPECT_EQ(std::memcmp(r->spnt, f->epnt, 24), 0);
  EXPECT_EQ(std::memcmp(r->epnt, f->spnt, 24), 0);
  // Neither rational nor not: refused.
  f->urat = 3;
  Dst e(s.rec);
  EXPECT_EQ(NSapiReverse(&s.rec, e.p), -2);
  EXPECT_EQ(e.p->type, 0);
}

TEST_F(ApiReverse, FreeSurfaceExchangesUAndV) {
  atrtest::Sample s = atrtest::FSrf(2, 1, 3, 2, 2, 2, 0, 0, true);
  const auto* f = static_cast<const NSatrFSrf*>(s.rec.atrP);
  Dst d(s.rec);
  ASSERT_EQ(NSapiReverse(&s.rec, d.p), 0);
  const NSatrFSrf* r = d.atr<NSatrFSrf>();
  EXPECT_EQ(r->unumcp, 2);
  EXPECT_EQ(r->vnumcp, 3);
  EXPECT_EQ(r->unumseg, 1);
  EXPECT_EQ(r->vnumseg, 2);
  // Point (u 1, v 2) of the result is point (u 2, v 1) of the source.
  EXPECT_EQ(std::memcmp(r->cpP + 3 * (2 * 2 + 1), f->cpP + 3 * (1 * 3 + 2), 24), 0);
  EXPECT_EQ(std::memcmp(r->ubrkP, f->vbrkP, 2 * 8), 0);
  EXPECT_EQ(std::memcmp(r->vbrkP, f->ubrkP, 3 * 8), 0);
  EXPECT_EQ(std::memcmp(r->umulP, f->vmulP, 2 * 4), 0);
  EXPECT_EQ(r->srfnrm[0], -f->srfnrm[0]);
  EXPECT_EQ(r->polP->poleu, f->polP->polev);
  EXPECT_EQ(std::memcmp(r->polP->uspnt, f->polP->vspnt, 24), 0);
  EXPECT_EQ(std::memcmp(r->polP->vsnrm, f->polP->usnrm, 24), 0);  // not negated
  EXPECT_EQ(r->cadid, f->cadid);
  EXPECT_EQ(std::memcmp(r->carry96, f->carry96, 16), 0);
  // Rational in one direction only: the width of a control point would
  // change with the exchange.
  atrtest::Sample m = atrtest::FSrf(2, 2, 3, 3, 2, 1, 0, 1, true);
  Dst e(m.rec);
  EXPECT_EQ(NSapiReverse(&m.rec, e.p), -2);
}

TEST_F(ApiReverse, WhatEachKindTurns) {
  atrtest::Sample hif = atrtest::HifLn();
  const auto* h = static_cast<const NSatrHifLn*>(hif.rec.atrP);
  Dst dh(hif.rec);
  ASSERT_EQ(NSapiReverse(&hif.rec, dh.p), 0);
  EXPECT_EQ(std::memcmp(dh.atr<NSatrHifLn>()->spnt, h->spnt, 24), 0);  // another ray
  EXPECT_EQ(dh.atr<NSatrHifLn>()->vec[2], -h->vec[2]);

  atrtest::Sample crc = atrtest::Circle();
  const auto* c = static_cast<const NSatrCrc*>(crc.rec.atrP);
  Dst dc(crc.rec);
  ASSERT_EQ(NSapiReverse(&crc.rec, dc.p), 0);
  EXPECT_EQ(dc.atr<NSatrCrc>()->radius, c->radius);
  EXPECT_EQ(std::memcmp(dc.atr<NSatrCrc>()->cntr, c->cntr, 24), 0);
  EXPECT_EQ(dc.atr<NSatrCrc>()->nrm[0], -c->nrm[0]);

  // Turning directions: 1 and 2 change places; a cone takes 1 for any other.
  struct {
    atrtest::Sample s;
    std::uint8_t* revlv;
  } rot[3] = {{atrtest::Cone(true), nullptr}, {atrtest::Sph(true), nullptr}, {atrtest::Rev(250, true), nullptr}};
  rot[0].revlv = &static_cast<NSatrCone*>(rot[0].s.rec.atrP)->revlv;
  rot[1].revlv = &static_cast<NSatrSph*>(rot[1].s.rec.atrP)->revlv;
  rot[2].revlv = &static_cast<NSatrRev*>(rot[2].s.rec.atrP)->revlv;
  for (auto& r : rot) {
    for (std::uint8_t v : {1, 2}) {
      *r.revlv = v;
      Dst d(r.s.rec);
      ASSERT_EQ(NSapiReverse(&r.s.rec, d.p), 0) << r.s.name;
      EXPECT_EQ(*reinterpret_cast<std::uint8_t*>(static_cast<unsigned char*>(d.p->atrP) +
                                                (r.revlv - static_cast<std::uint8_t*>(r.s.rec.atrP))),
                3 - v);
    }
    *r.revlv = 0;
    Dst d(r.s.rec);
    EXPECT_EQ(NSapiReverse(&r.s.rec, d.p), r.s.rec.type == 350 ? 0 : -2) << r.s.name;
    if (r.s.rec.type == 350) {
      EXPECT_EQ(d.atr<NSatrCone>()->revlv, 1);
    }
  }
  // The profile of a surface of revolution is copied, not reversed.
  const auto* rv = static_cast<const NSatrRev*>(rot[2].s.rec.atrP);
  *rot[2].revlv = 1;
  Dst dr(rot[2].s.rec);
  ASSERT_EQ(NSapiReverse(&rot[2].s.rec, dr.p), 0);
  const auto* prof = static_cast<const NSatrFCrv*>(dr.atr<NSatrRev>()->crvP);
  const auto* prof0 = static_cast<const NSatrFCrv*>(rv->crvP);
  EXPECT_EQ(std::memcmp(prof->spnt, prof0->spnt, 24), 0);
  EXPECT_EQ(std::memcmp(prof->cpP, prof0->cpP, 3 * 8), 0);
  EXPECT_NE(prof->cpP, prof0->cpP);
  EXPECT_EQ(dr.atr<NSatrRev>()->crvno, rv->crvno);
  EXPECT_EQ(std::memcmp(dr.atr<NSatrRev>()->polP, rv->polP, 256), 0);

  // The generating curve of a tabulated surface is reversed.
  atrtest::Sample tbl = atrtest::Tbl(231);
  const auto* arc = static_cast<const NSatrCArc*>(static_cast<NSatrTbl*>(tbl.rec.atrP)->crvP);
  Dst dt(tbl.rec);
  ASSERT_EQ(NSapiReverse(&tbl.rec, dt.p), 0);
  const auto* rarc = static_cast<const NSatrCArc*>(dt.atr<NSatrTbl>()->crvP);
  EXPECT_EQ(std::memcmp(rarc->spnt, arc->epnt, 24), 0);
  EXPECT_EQ(rarc->nrm[1], -arc->nrm[1]);

  // A holder turns its four vectors.
  atrtest::Sample hld = atrtest::Hld();
  const auto* hd = static_cast<const NSatrHld*>(hld.rec.atrP);
  Dst dd(hld.rec);
  ASSERT_EQ(NSapiReverse(&hld.rec, dd.p), 0);
  EXPECT_EQ(dd.atr<NSatrHld>()->bpos[0], -hd->bpos[0]);
  EXPECT_EQ(dd.atr<NSatrHld>()->zvec[2], -hd->zvec[2]);
  EXPECT_EQ(dd.atr<NSatrHld>()->xlng, hd->xlng);
}

// The levels of a path come in the reverse order, each with its own ids,
// however their counts differ.
TEST_F(ApiReverse, PathLevelsOfDifferentSizesComeInTheReverseOrder) {
  const int tls[4] = {2, 1, 0, 3};
  atrtest::Sample s = atrtest::Path(1120, tls, {2, 0, 5}, true);
  const auto* p = static_cast<const NScmnfPath*>(s.rec.atrP);
  Dst d(s.rec);
  ASSERT_EQ(NSapiReverse(&s.rec, d.p), 0);
  const NScmnfPath* r = d.atr<NScmnfPath>();
  for (int i = 0; i < 3; ++i) {
    const NScmnfPthLvl& from = p->lvlP[2 - i];
    EXPECT_EQ(r->lvlP[i].cntno, from.cntno);
    ASSERT_EQ(r->lvlP[i].numpath, from.numpath);
    for (int k = 0; k < from.numpath; ++k) EXPECT_EQ(r->lvlP[i].idP[k], from.idP[k]);
  }
  EXPECT_EQ(r->pathtype, p->pathtype);
  EXPECT_EQ(r->areano, p->areano);
  EXPECT_EQ(r->tlsP->numtlup, 2);
  EXPECT_EQ(r->tlsP->tlupP[1], p->tlsP->tlupP[1]);
  EXPECT_EQ(r->tlsP->qulP[2], p->tlsP->qulP[2]);
  // The result packs and relinks as a record of its own.
  const entenc::Bytes packed = atrtest::Pack(*d.p);
  atrtest::Block b;
  ASSERT_EQ(atrtest::Relink(1120, packed.data() + 32, static_cast<std::uint32_t>(packed.size() - 32), &b), 0);
  EXPECT_EQ(static_cast<const NScmnfPath*>(b.rec()->atrP)->lvlP[0].idP[4], p->lvlP[2].idP[4]);
}

TEST_F(ApiReverse, ElementPathPointsComeWhole) {
  atrtest::Sample s = atrtest::EltPath(1130, 10, true);
  const auto* e = static_cast<const NScmnfEltPath*>(s.rec.atrP);
  Dst d(s.rec);
  ASSERT_EQ(NSapiReverse(&s.rec, d.p), 0);
  const NScmnfEltPath* r = d.atr<NScmnfEltPath>();
  EXPECT_EQ(std::memcmp(&r->clp5P[0], &e->clp5P[9], sizeof(NScmnfPPt5)), 0);
  EXPECT_EQ(r->arcnrm[1], -e->arcnrm[1]);
  EXPECT_EQ(r->pathtype2, e->pathtype2);
  EXPECT_EQ(r->prsconnect, e->prsconnect);
  EXPECT_EQ(r->color, e->color);
  EXPECT_EQ(r->pathno, e->pathno);
}

TEST_F(ApiReverse, KindsWithoutADirectionAndRefusals) {
  // A polyline lists its points backwards.
  atrtest::Sample ply = atrtest::PlyLn(5);
  const auto* pl = static_cast<const NSatrPlyLn*>(ply.rec.atrP);
  Dst dp(ply.rec);
  ASSERT_EQ(NSapiReverse(&ply.rec, dp.p), 0);
  EXPECT_EQ(std::memcmp(dp.atr<NSatrPlyLn>()->pntP, pl->pntP + 12, 24), 0);
  EXPECT_EQ(dp.atr<NSatrPlyLn>()->ocflg, pl->ocflg);
  // Without a member only the handle's type code is set.
  atrtest::Sample tool = atrtest::Tool();
  Dst dt(tool.rec);
  ASSERT_EQ(NSapiReverse(&tool.rec, dt.p), 0);
  EXPECT_EQ(dt.p->type, 1200);
  EXPECT_EQ(dt.atr<NSatrTool>()->type, 0);
  EXPECT_FALSE(NSapiRvrHas(400));
  EXPECT_FALSE(NSapiRvrHas(1200));
  // A member given a record of another kind writes nothing.
  atrtest::Sample line = atrtest::Line();
  Dst dl(line.rec);
  EXPECT_EQ(NSapiRvrCrc(static_cast<const NSatrCrc*>(line.rec.atrP), dl.atr<NSatrCrc>()), -2);
  EXPECT_EQ(dl.atr<NSatrLin>()->type, 0);
  EXPECT_EQ(NSapiTerm(), 0);
  EXPECT_EQ(NSapiReverse(&line.rec, dl.p), -1);
}

}  // namespace
}  // namespace apitest
