// Packing and relinking against the independent encoder: every type code
// packs into the encoder's bytes and relinks back to an equal record.
#include <cstring>

#include "entity/atr_internal.h"
#include "tests/entity/atr_samples.h"

namespace atrtest {
namespace {

class AtrPack : public AtrTest {};

// Stored slot that the walk sets although the encoder (following the
// source record) leaves it 0: the points of an element path are always
// given their place when relinked.
bool PointsAlwaysPlaced(const Sample& s) {
  return (s.rec.type == 1110 || s.rec.type == 1130) &&
         static_cast<const NScmnfEltPath*>(s.rec.atrP)->clpP == nullptr;
}

void ExpectPacked(const Sample& s, const entenc::Bytes& blk) {
  ASSERT_GE(blk.size(), 32 + s.enc.size()) << s.name;
  EXPECT_EQ(I32(blk, 0), s.rec.type) << s.name;
  EXPECT_EQ(I32(blk, 4), 32) << s.name;
  entenc::Bytes body(blk.begin() + 32, blk.begin() + 32 + s.enc.size());
  EXPECT_EQ(body, s.enc) << s.name;
  for (std::size_t i = 32 + s.enc.size(); i < blk.size(); ++i) {
    ASSERT_EQ(blk[i], 0) << s.name << " spare byte " << i;
  }
  // The spare tail is what the size rounds: at most 4 bytes per int32
  // array and the 32-byte head counted for an embedded curve.
  EXPECT_LE(blk.size() - 32 - s.enc.size(), 32u + 4u * 12u) << s.name;
}

TEST_F(AtrPack, EveryTypeCodePacksToTheEncodersBytes) {
  for (const Sample& s : AllSamples()) {
    entenc::Bytes blk = Pack(s.rec);
    ExpectPacked(s, blk);
  }
}

// Every pointer that relinking makes lies inside the relinked block.
void ExpectInside(const Block& b, const void* p, const std::string& what) {
  const unsigned char* c = static_cast<const unsigned char*>(p);
  EXPECT_TRUE(c >= b.p.get() && c <= b.p.get() + b.n) << what;
}

TEST_F(AtrPack, RelinkedRecordsPackToTheSameBytes) {
  for (const Sample& s : AllSamples()) {
    Exact data = ExactCopy(s.enc);
    Block b;
    ASSERT_EQ(Relink(s.rec.type, data.p.get(), data.n, &b), 0) << s.name;
    EXPECT_EQ(b.rec()->type, s.rec.type) << s.name;
    ExpectInside(b, b.rec()->atrP, s.name);
    EXPECT_EQ(b.rec()->atrP, b.p.get() + NSATR_NHEAD) << s.name;
    entenc::Bytes again = Pack(*b.rec());
    entenc::Bytes want = s.enc;
    if (PointsAlwaysPlaced(s)) SetI32(want, 76, 32 + static_cast<std::int32_t>(want.size()));
    ASSERT_FALSE(again.empty()) << s.name;
    EXPECT_EQ(entenc::Bytes(again.begin() + 32, again.begin() + 32 + want.size()), want)
        << s.name;
  }
}

// A reader takes from a slot only whether it is zero: slots holding any
// other value relink alike, and mandatory arrays ignore the slot.
TEST_F(AtrPack, SlotValuesOtherThanZeroDoNotMatter) {
  Sample fc = FCrv(2, 5, 2, 0);
  entenc::Bytes odd = fc.enc;
  SetI32(odd, 76, 0x7eadbeef);
  SetI32(odd, 80, -5);
  SetI32(odd, 84, 0);  // the flag decides, not the reference
  Exact a = ExactCopy(fc.enc);
  Exact b = ExactCopy(odd);
  Block ra;
  Block rb;
  ASSERT_EQ(Relink(250, a.p.get(), a.n, &ra), 0);
  ASSERT_EQ(Relink(250, b.p.get(), b.n, &rb), 0);
  EXPECT_EQ(Pack(*ra.rec()), Pack(*rb.rec()));
  const NSatrFCrv* c = static_cast<const NSatrFCrv*>(rb.rec()->atrP);
  ASSERT_NE(c->mulP, nullptr);
  const NSatrFCrv* src = static_cast<const NSatrFCrv*>(fc.rec.atrP);
  EXPECT_EQ(0, std::memcmp(c->mulP, src->mulP, 3 * 4));
  EXPECT_EQ(0, std::memcmp(c->cpP, src->cpP, 15 * 8));
  EXPECT_EQ(0, std::memcmp(c->brkP, src->brkP, 3 * 8));
}

TEST_F(AtrPack, RelinkedFieldsMatchTheSource) {
  Sample fc = FCrv(3, 6, 1, 0);
  Exact d = ExactCopy(fc.enc);
  Block b;
  ASSERT_EQ(Relink(250, d.p.get(), d.n, &b), 0);
  const NSatrFCrv* r = static_cast<const NSatrFCrv*>(b.rec()->atrP);
  const NSatrFCrv* s = static_cast<const NSatrFCrv*>(fc.rec.atrP);
  EXPECT_EQ(r->numseg, 3);
  EXPECT_EQ(r->numcp, 6);
  EXPECT_EQ(r->urat, 1);
  EXPECT_EQ(r->multi, 0);
  EXPECT_EQ(r->epnt[2], s->epnt[2]);
  EXPECT_EQ(r->MINMAX[5], s->MINMAX[5]);
  EXPECT_EQ(r->cpP[23], s->cpP[23]);
  EXPECT_EQ(r->mulP[3], s->mulP[3]);
  // Native arrays are aligned for their elements.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r->cpP) % 8, 0u);
}

// The not-used ranges travel unchanged through packing and relinking.
TEST_F(AtrPack, UnusedBytesAreCarried) {
  Sample fc = FCrv(2, 5, 2, 1);
  NSatrFCrv* a = static_cast<NSatrFCrv*>(fc.rec.atrP);
  std::memset(a->rsv67, 0x5a, sizeof a->rsv67);
  std::memset(a->rsv136, 0xa5, sizeof a->rsv136);
  entenc::Bytes blk = Pack(fc.rec);
  EXPECT_EQ(blk[32 + 67], 0x5a);
  EXPECT_EQ(blk[32 + 159], 0xa5);
  Exact d = ExactCopy(entenc::Bytes(blk.begin() + 32, blk.end()));
  Block b;
  ASSERT_EQ(Relink(250, d.p.get(), d.n, &b), 0);
  const NSatrFCrv* r = static_cast<const NSatrFCrv*>(b.rec()->atrP);
  EXPECT_EQ(r->rsv67[4], 0x5a);
  EXPECT_EQ(r->rsv136[23], 0xa5);

  // Groups other than 1410 keep their unused bytes 12..31.
  Sample g = IdList(1520, 2);
  NSatrGrp* ga = static_cast<NSatrGrp*>(g.rec.atrP);
  ga->idcset = 0x04030201;
  std::memset(ga->rsv16, 0x77, 16);
  blk = Pack(g.rec);
  EXPECT_EQ(I32(blk, 32 + 12), 0x04030201);
  EXPECT_EQ(blk[32 + 31], 0x77);
  EXPECT_EQ(I32(blk, 32 + 32), static_cast<const NSatrGrp*>(g.rec.atrP)->idP[0]);
}

// Offsets that the record tables give for whole blocks.
TEST_F(AtrPack, PartsLieWhereTheTablesPutThem) {
  // A point set without points: its reference is the block's end.
  entenc::Bytes blk = Pack(Point(0).rec);
  ASSERT_EQ(blk.size(), 112u);
  EXPECT_EQ(I32(blk, 32 + 56), 112);

  // Free curve 2 seg, 5 cp, multi 0: break points at 192, control points
  // at 216, multiplicities at 336, 4 spare bytes.
  blk = Pack(FCrv(2, 5, 2, 0).rec);
  ASSERT_EQ(blk.size(), 352u);
  EXPECT_EQ(I32(blk, 32 + 76), 192);
  EXPECT_EQ(I32(blk, 32 + 80), 216);
  EXPECT_EQ(I32(blk, 32 + 84), 336);
  // With multi 1: no multiplicity array and a zero reference.
  blk = Pack(FCrv(2, 5, 2, 1).rec);
  ASSERT_EQ(blk.size(), 336u);
  EXPECT_EQ(I32(blk, 32 + 84), 0);

  // Ordered curves with three ids: the ids at 64..75, 4 spare bytes.
  blk = Pack(IdList(410, 3).rec);
  ASSERT_EQ(blk.size(), 80u);
  EXPECT_EQ(I32(blk, 32 + 8), 64);

  // Cone with pole information at 272.
  blk = Pack(Cone(true).rec);
  ASSERT_EQ(blk.size(), 528u);
  EXPECT_EQ(I32(blk, 32 + 12), 272);

  // Tabulated surface with a line: the line at 208..327, 32 spare bytes.
  blk = Pack(Tbl(220).rec);
  ASSERT_EQ(blk.size(), 360u);
  EXPECT_EQ(I32(blk, 32 + 68), 208);
  EXPECT_EQ(I32(blk, 208), 220);

  // Free generating curves: break points at 368 (320) and 376 (330); the
  // pole information of 330 right behind the last multiplicity.
  blk = Pack(Tbl(250).rec);
  EXPECT_EQ(I32(blk, 208 + 76), 368);
  blk = Pack(Rev(250, true).rec);
  EXPECT_EQ(I32(blk, 216 + 76), 376);
  // 4 break points (32), 4 rational control points (128), 4 multiplicities.
  EXPECT_EQ(I32(blk, 32 + 88), 376 + 32 + 128 + 16);

  // 5-axis element path with 10 points: 760 bytes, points at 200.
  blk = Pack(EltPath(1130, 10, true).rec);
  ASSERT_EQ(blk.size(), 760u);
  EXPECT_EQ(I32(blk, 32 + 76), 200);

  // Path with tool system 1,0,2,0: record at 224, upper-part id at 280,
  // attachment ids at 284.
  const int tls[4] = {1, 0, 2, 0};
  blk = Pack(Path(1100, tls, {}, false).rec);
  ASSERT_EQ(blk.size(), 296u);
  EXPECT_EQ(I32(blk, 32 + 4), 224);
  EXPECT_EQ(I32(blk, 224 + 28), 280);
  EXPECT_EQ(I32(blk, 224 + 36), 0);
  EXPECT_EQ(I32(blk, 224 + 44), 284);

  // Path without tool system, levels of 3 and 4: level records at 192 and
  // 224 of the stored form, their ids at 256 and 268.
  blk = Pack(Path(1100, nullptr, {3, 4}, true).rec);
  EXPECT_EQ(I32(blk, 32 + 4), 0);
  EXPECT_EQ(I32(blk, 32 + 76), 32 + 192);
  EXPECT_EQ(I32(blk, 32 + 192 + 8), 32 + 256);
  EXPECT_EQ(I32(blk, 32 + 224 + 8), 32 + 268);
}

TEST_F(AtrPack, OptionalPartsFollowTheirStoredReference) {
  // A cone stored with a zero pole reference relinks without pole
  // information; with any other value the pole follows the record.
  Sample cone = Cone(true);
  entenc::Bytes enc = cone.enc;
  SetI32(enc, 12, 1);
  Exact d = ExactCopy(enc);
  Block b;
  ASSERT_EQ(Relink(350, d.p.get(), d.n, &b), 0);
  const NSatrCone* c = static_cast<const NSatrCone*>(b.rec()->atrP);
  ASSERT_NE(c->polP, nullptr);
  EXPECT_EQ(c->polP->uspar, static_cast<const NSatrCone*>(cone.rec.atrP)->polP->uspar);
  SetI32(enc, 12, 0);
  Exact d0 = ExactCopy(enc, 240);
  Block b0;
  ASSERT_EQ(Relink(350, d0.p.get(), d0.n, &b0), 0);
  EXPECT_EQ(static_cast<const NSatrCone*>(b0.rec()->atrP)->polP, nullptr);

  // A path whose stored tool-system reference is zero: its level records
  // start right after the 192-byte record.
  Sample path = Path(1100, nullptr, {2}, true);
  Exact p = ExactCopy(path.enc);
  Block pb;
  ASSERT_EQ(Relink(1100, p.p.get(), p.n, &pb), 0);
  const NScmnfPath* r = static_cast<const NScmnfPath*>(pb.rec()->atrP);
  EXPECT_EQ(r->tlsP, nullptr);
  ASSERT_NE(r->lvlP, nullptr);
  EXPECT_EQ(r->lvlP[0].numpath, 2);
  EXPECT_EQ(r->lvlP[0].idP[1], static_cast<const NScmnfPath*>(path.rec.atrP)->lvlP[0].idP[1]);
}

TEST_F(AtrPack, MissingPartsAreRefusedWhenPacking) {
  std::uint8_t blk[4096] = {};
  Sample pts = Point(3);
  static_cast<NSatrPoint*>(pts.rec.atrP)->pntP = nullptr;
  EXPECT_EQ(NSapiChgAryCv(&pts.rec, blk), -1);
  EXPECT_EQ(NSapiChgAryEt(&pts.rec, blk), -999);
  Sample lvl = Path(1100, nullptr, {3}, true);
  static_cast<NScmnfPath*>(lvl.rec.atrP)->lvlP[0].idP = nullptr;
  EXPECT_EQ(NSapiChgAryEt(&lvl.rec, blk), -999);
  Sample tbl = Tbl(230);
  static_cast<NSatrTbl*>(tbl.rec.atrP)->crvP = nullptr;
  EXPECT_EQ(NSapiChgAryTb(&tbl.rec, blk), -1);
}

TEST_F(AtrPack, DispatchersAndMembersRefuseOtherTypes) {
  std::uint8_t blk[4096] = {};
  Sample line = Line();
  Sample cyl = Cyl();
  Sample tbl = Tbl(220);
  Sample grp = IdList(500, 1);
  Sample tool = Tool();
  EXPECT_EQ(NSapiChgAryCv(&cyl.rec, blk), -1);
  EXPECT_EQ(NSapiChgArySf(&tbl.rec, blk), -1);
  EXPECT_EQ(NSapiChgAryTb(&cyl.rec, blk), -1);
  EXPECT_EQ(NSapiChgAryGp(&tool.rec, blk), -1);
  EXPECT_EQ(NSapiChgAryNc(&grp.rec, blk), -1);
  line.rec.type = 1305;
  EXPECT_EQ(NSapiChgAryEt(&line.rec, blk), -1);

  Exact d = ExactCopy(Line().enc);
  EXPECT_EQ(NSapiChgAtrEt(1305, d.n, d.p.get(), blk), -1);
  EXPECT_EQ(NSapiChgAtrSf(220, d.n, d.p.get(), blk), -1);
  EXPECT_EQ(NSapiChgAtrTb(340, d.n, d.p.get(), blk), -1);
  EXPECT_EQ(NSapiChgAtrGp(220, d.n, d.p.get(), blk), -1);
  EXPECT_EQ(NSapiChgAtrNc(220, d.n, d.p.get(), blk), -1);
  EXPECT_EQ(NSapiChgAtrCv(220, d.n, d.p.get(), blk), 0);
  std::uint32_t nsize = 1;
  EXPECT_EQ(NSapiInqAtrSz(1631, d.n, d.p.get(), &nsize), -1);
  EXPECT_EQ(nsize, 0u);
}

// The stored forms of the topology records are their records' bytes.
TEST_F(AtrPack, TopologyRecordsAreTheirStoredForms) {
  NSapiTopBnd bnd{101, 0x77, 3, 0, 5, 6, 0, 8, 9, 10};
  entenc::Bytes e = entenc::topbnd({101, 0x77, 3, 0, 5, 6, 0, 8, 9, 10});
  ASSERT_EQ(e.size(), sizeof bnd);
  EXPECT_EQ(0, std::memcmp(e.data(), &bnd, sizeof bnd));
  NSapiTopLop lop{12, 34};
  e = entenc::toplop(12, 34);
  EXPECT_EQ(0, std::memcmp(e.data(), &lop, sizeof lop));
  NSapiTopVtx vtx{56, 2, {0, 0, 0}};
  e = entenc::topvtx(56, 2);
  EXPECT_EQ(0, std::memcmp(e.data(), &vtx, sizeof vtx));
}

}  // namespace
}  // namespace atrtest
