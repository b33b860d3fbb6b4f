// Tabulated and revolved surfaces between their file form (curve as an
// entity of its own) and their store form (curve behind the surface).
#include <cstring>

#include "entity/atr_internal.h"
#include "tests/entity/atr_samples.h"

namespace atrtest {
namespace {

class AtrConvert : public AtrTest {};

entenc::Tbl TblValues(const NSatrTbl* a) {
  return entenc::Tbl{a->crvno, a->cadid, a->carry,
                     {a->MINMAX[0], a->MINMAX[1], a->MINMAX[2], a->MINMAX[3], a->MINMAX[4],
                      a->MINMAX[5]},
                     {a->swpvec[0], a->swpvec[1], a->swpvec[2]},
                     {a->spnt[0], a->spnt[1], a->spnt[2]}, a->length,
                     {a->srfnrm[0], a->srfnrm[1], a->srfnrm[2]}};
}

entenc::Rev RevValues(const NSatrRev* a) {
  return entenc::Rev{a->crvno, a->cadid,
                     {a->MINMAX[0], a->MINMAX[1], a->MINMAX[2], a->MINMAX[3], a->MINMAX[4],
                      a->MINMAX[5]},
                     a->revlv, a->carry, {a->axpnt[0], a->axpnt[1], a->axpnt[2]},
                     {a->axvec[0], a->axvec[1], a->axvec[2]}, a->sang, a->eang,
                     {a->srfnrm[0], a->srfnrm[1], a->srfnrm[2]}};
}

entenc::PolIf PoleValues(const NSatrPolIf* p) {
  entenc::PolIf e{};
  e.poleu = p->poleu;
  e.polev = p->polev;
  e.usnflg = p->usnflg;
  e.uenflg = p->uenflg;
  e.vsnflg = p->vsnflg;
  e.venflg = p->venflg;
  e.uspar = p->uspar;
  e.uepar = p->uepar;
  e.vspar = p->vspar;
  e.vepar = p->vepar;
  for (int i = 0; i < 3; ++i) {
    e.uspnt[i] = p->uspnt[i];
    e.uepnt[i] = p->uepnt[i];
    e.usnrm[i] = p->usnrm[i];
    e.uenrm[i] = p->uenrm[i];
    e.vspnt[i] = p->vspnt[i];
    e.vepnt[i] = p->vepnt[i];
    e.vsnrm[i] = p->vsnrm[i];
    e.venrm[i] = p->venrm[i];
  }
  return e;
}

// Stored form of the generating curve as the figure file holds it: the
// stored one-block form without its head, spare tail included.
entenc::Bytes CurveData(std::int32_t kind, void* crv) {
  NSentRec c{};
  c.type = kind;
  c.atrP = crv;
  entenc::Bytes blk = Pack(c);
  return entenc::Bytes(blk.begin() + 32, blk.end());
}

// File form and curve to store form, relinked and packed again: equal to
// the sample packed directly.
void ExpectFileToStore(Sample& s, const entenc::Bytes& file, std::int32_t kind, void* crv) {
  entenc::Bytes cdata = CurveData(kind, crv);
  Exact f = ExactCopy(file);
  Exact c = ExactCopy(cdata);
  std::uint32_t size = 1;
  void* out = reinterpret_cast<void*>(1);
  ASSERT_EQ(NSapiChgZfSl(s.rec.type, f.n, f.p.get(), kind, c.n, c.p.get(), &size, &out), 0)
      << s.name;
  const bool rev = s.rec.type == 330;
  const bool pole = rev && static_cast<NSatrRev*>(s.rec.atrP)->polP != nullptr;
  EXPECT_EQ(size, (rev ? 184u : 176u) + cdata.size() + (pole ? 256u : 0u)) << s.name;
  entenc::Bytes st(static_cast<unsigned char*>(out), static_cast<unsigned char*>(out) + size);
  EXPECT_EQ(I32(st, rev ? 80 : 64), kind) << s.name;
  EXPECT_EQ(I32(st, rev ? 84 : 68), 0) << s.name;
  // The curve data is copied whole; pole information follows the curve's
  // last array, over any spare tail of the curve data.
  std::size_t used = cdata.size();
  if (pole) {
    std::size_t at = static_cast<std::size_t>(I32(st, 88)) - 32;
    ASSERT_GE(at, 184u) << s.name;
    ASSERT_LE(at, 184u + cdata.size()) << s.name;
    used = at - 184;
    EXPECT_GE(used + 4 * 2, cdata.size()) << s.name;  // at most the rounding
  }
  EXPECT_EQ(0, std::memcmp(st.data() + (rev ? 184 : 176), cdata.data(), used)) << s.name;
  if (rev) {
    EXPECT_EQ(I32(st, 88) != 0, pole) << s.name;
  }
  Exact d = ExactCopy(st);
  Block b;
  ASSERT_EQ(Relink(s.rec.type, d.p.get(), d.n, &b), 0) << s.name;
  EXPECT_EQ(Pack(*b.rec()), Pack(s.rec)) << s.name;
  EXPECT_EQ(BmFreeArea(out), 0);
}

TEST_F(AtrConvert, TabulatedFileFormToStoreForm) {
  for (int kind : {220, 230, 231, 240, 241, 250}) {
    Sample s = Tbl(kind);
    NSatrTbl* a = static_cast<NSatrTbl*>(s.rec.atrP);
    ExpectFileToStore(s, entenc::tbl_file(TblValues(a)), kind, a->crvP);
  }
}

// The curve data that a file holds may end with spare bytes (multiplicity
// rounding); the pole information still lands right behind the curve's
// last array, where relinking looks for it.
TEST_F(AtrConvert, RevolvedFileFormToStoreForm) {
  for (int kind : {220, 231, 250}) {
    for (bool pole : {false, true}) {
      Sample s = Rev(kind, pole);
      NSatrRev* a = static_cast<NSatrRev*>(s.rec.atrP);
      entenc::PolIf pe{};
      if (pole) pe = PoleValues(a->polP);
      ExpectFileToStore(s, entenc::rev_file(RevValues(a), pole ? &pe : nullptr), kind, a->crvP);
    }
  }
  // A free profile curve with an even segment count: 4 spare bytes.
  Sample s = Rev(250, true);
  NSatrRev* a = static_cast<NSatrRev*>(s.rec.atrP);
  NSatrFCrv* c = static_cast<NSatrFCrv*>(a->crvP);
  c->numseg = 2;  // 3 break points and multiplicities, of the 4 the sample made
  EXPECT_EQ(CurveData(250, c).size(), 160u + 24u + 128u + 16u);  // 12 bytes used of 16
  entenc::PolIf pe = PoleValues(a->polP);
  ExpectFileToStore(s, entenc::rev_file(RevValues(a), &pe), 250, c);
}

TEST_F(AtrConvert, ConversionToStoreFormRefusesBadInput) {
  Sample s = Rev(230, true);
  NSatrRev* a = static_cast<NSatrRev*>(s.rec.atrP);
  entenc::PolIf pe = PoleValues(a->polP);
  entenc::Bytes file = entenc::rev_file(RevValues(a), &pe);
  entenc::Bytes crv = CurveData(230, a->crvP);
  std::uint32_t size = 0;
  void* out = nullptr;
  Exact c = ExactCopy(crv);
  Exact f = ExactCopy(file);
  EXPECT_EQ(NSapiChgZfSl(340, f.n, f.p.get(), 230, c.n, c.p.get(), &size, &out), -1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(size, 0u);
  // The file form claims pole information it does not hold.
  Exact f1 = ExactCopy(file, 176 + 255);
  EXPECT_EQ(NSapiChgZfSl(330, f1.n, f1.p.get(), 230, c.n, c.p.get(), &size, &out), -1);
  Exact f2 = ExactCopy(file, 175);
  EXPECT_EQ(NSapiChgZfSl(330, f2.n, f2.p.get(), 230, c.n, c.p.get(), &size, &out), -1);
  // The curve data is short of its kind's record.
  Exact c1 = ExactCopy(crv, 127);
  EXPECT_EQ(NSapiChgZfSl(330, f.n, f.p.get(), 230, c1.n, c1.p.get(), &size, &out), -1);
  EXPECT_EQ(NSapiChgZfSl(330, f.n, f.p.get(), 310, c.n, c.p.get(), &size, &out), -1);
  EXPECT_EQ(out, nullptr);
  // A tabulated surface's file form is 168 bytes.
  Sample t = Tbl(220);
  entenc::Bytes tf = entenc::tbl_file(TblValues(static_cast<NSatrTbl*>(t.rec.atrP)));
  Exact tc = ExactCopy(CurveData(220, static_cast<NSatrTbl*>(t.rec.atrP)->crvP));
  Exact t1 = ExactCopy(tf, 167);
  EXPECT_EQ(NSapiChgZfSl(320, t1.n, t1.p.get(), 220, tc.n, tc.p.get(), &size, &out), -1);
}

// Outputs of NSapiChgSlZf.
struct FileForm {
  std::int32_t sftyp = 0;
  std::int32_t cvtyp = 0;
  std::uint32_t sfsiz = 0;
  std::uint32_t cvsiz = 0;
  void* sf = nullptr;
  void* cv = nullptr;
  int Make(const NSentRec* rec) {
    return NSapiChgSlZf(rec, &sftyp, &sfsiz, &sf, &cvtyp, &cvsiz, &cv);
  }
  entenc::Bytes Bytes() const {
    return entenc::Bytes(static_cast<unsigned char*>(sf), static_cast<unsigned char*>(sf) + sfsiz);
  }
};

TEST_F(AtrConvert, StoreFormToFileForm) {
  for (int kind : {220, 230, 231, 240, 241, 250}) {
    Sample s = Tbl(kind);
    NSatrTbl* a = static_cast<NSatrTbl*>(s.rec.atrP);
    a->rsv152[3] = 0x99;  // not used: dropped
    FileForm o;
    ASSERT_EQ(o.Make(&s.rec), 0) << s.name;
    EXPECT_EQ(o.sftyp, 320);
    ASSERT_EQ(o.sfsiz, 168u);
    entenc::Bytes got = o.Bytes();
    EXPECT_EQ(got, entenc::tbl_file(TblValues(a))) << s.name;
    EXPECT_EQ(I32(got, 4), 17);
    for (int i = 144; i < 168; ++i) EXPECT_EQ(got[i], 0) << i;
    EXPECT_EQ(o.cvtyp, kind);
    EXPECT_EQ(o.cv, a->crvP);
    EXPECT_EQ(o.cvsiz, CurveData(kind, a->crvP).size());
    EXPECT_EQ(BmFreeArea(o.sf), 0);
  }
  for (bool pole : {false, true}) {
    Sample s = Rev(241, pole);
    NSatrRev* a = static_cast<NSatrRev*>(s.rec.atrP);
    FileForm o;
    ASSERT_EQ(o.Make(&s.rec), 0);
    EXPECT_EQ(o.sftyp, 330);
    ASSERT_EQ(o.sfsiz, pole ? 432u : 176u);
    entenc::PolIf pe{};
    if (pole) pe = PoleValues(a->polP);
    EXPECT_EQ(o.Bytes(), entenc::rev_file(RevValues(a), pole ? &pe : nullptr));
    EXPECT_EQ(o.cvsiz, 208u);
    EXPECT_EQ(BmFreeArea(o.sf), 0);
  }
}

// Store form to file form and back gives the record again.
TEST_F(AtrConvert, RoundTripThroughTheFileForm) {
  std::vector<Sample> v;
  v.push_back(Tbl(250));
  v.push_back(Rev(250, true));
  v.push_back(Rev(240, false));
  for (Sample& s : v) {
    FileForm o;
    ASSERT_EQ(o.Make(&s.rec), 0);
    ExpectFileToStore(s, o.Bytes(), o.cvtyp, o.cv);
    EXPECT_EQ(BmFreeArea(o.sf), 0);
  }
}

TEST_F(AtrConvert, ConversionToFileFormRefusesOtherRecords) {
  Sample cyl = Cyl();
  FileForm o;
  o.sfsiz = 5;
  EXPECT_EQ(o.Make(&cyl.rec), -1);
  EXPECT_EQ(o.sf, nullptr);
  EXPECT_EQ(o.sfsiz, 0u);
  Sample tbl = Tbl(220);
  static_cast<NSatrTbl*>(tbl.rec.atrP)->crvtyp = 100;
  EXPECT_EQ(o.Make(&tbl.rec), -999);
  EXPECT_EQ(o.sf, nullptr);
}

}  // namespace
}  // namespace atrtest
