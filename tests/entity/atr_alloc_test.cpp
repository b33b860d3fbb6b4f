// Block allocation, segment allocation, the copy into a segment-form record
// and its release.
#include <algorithm>
#include <cstring>

#include "entity/api_internal.h"
#include "entity/atr_internal.h"
#include "entity/nsapi.h"
#include "tests/entity/atr_samples.h"

namespace atrtest {
namespace {

class AtrAlloc : public AtrTest {};

// Offsets of the native pointers of a one-block record relative to its
// block: the laid-out block and a relinked one agree.
std::vector<std::ptrdiff_t> PointerOffsets(const NSentRec* rec, std::size_t size) {
  // Every 8-byte aligned word of the block that points into it.
  std::vector<std::ptrdiff_t> v;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(rec);
  for (std::size_t off = 0; off + 8 <= size; off += 8) {
    const unsigned char* p;
    std::memcpy(&p, b + off, 8);
    if (p >= b && p <= b + size) v.push_back(p - b);
  }
  return v;
}

TEST_F(AtrAlloc, BlockIsLaidOutLikeARelinkedRecord) {
  for (const Sample& s : AllSamples()) {
    if ((s.rec.type == 1110 || s.rec.type == 1130) &&
        static_cast<const NScmnfEltPath*>(s.rec.atrP)->numclp == 0) {
      continue;  // relinking always places the points, allocation by count
    }
    NSentRec* blk = nullptr;
    ASSERT_EQ(NSapiAlcAraEt(&s.rec, &blk), 0) << s.name;
    ASSERT_NE(blk, nullptr);
    EXPECT_EQ(blk->type, 0) << s.name;
    EXPECT_EQ(blk->atrP, reinterpret_cast<unsigned char*>(blk) + NSATR_NHEAD) << s.name;
    Exact d = ExactCopy(s.enc);
    Block r;
    ASSERT_EQ(Relink(s.rec.type, d.p.get(), d.n, &r), 0) << s.name;
    std::uint32_t n = 0;
    ASSERT_EQ(NSatrWlkNsz(s.rec.type, s.rec.atrP, &n), 0);
    ASSERT_EQ(n, r.n) << s.name;
    // Counts stay zero in the new block: only references are set.
    EXPECT_EQ(PointerOffsets(blk, r.n), PointerOffsets(r.rec(), r.n)) << s.name;
    EXPECT_EQ(BmFreeArea(blk), 0);
  }
}

TEST_F(AtrAlloc, BlockIsZeroFilledAndCountsStayZero) {
  Sample fc = FCrv(2, 5, 2, 0);
  NSentRec* blk = nullptr;
  ASSERT_EQ(NSapiAlcAraEt(&fc.rec, &blk), 0);
  const NSatrFCrv* a = static_cast<const NSatrFCrv*>(blk->atrP);
  EXPECT_EQ(a->numcp, 0);
  EXPECT_EQ(a->numseg, 0);
  ASSERT_NE(a->cpP, nullptr);
  // The reversal writes the whole record into the block.
  std::memcpy(a->cpP, static_cast<const NSatrFCrv*>(fc.rec.atrP)->cpP, 15 * 8);
  std::memcpy(a->mulP, static_cast<const NSatrFCrv*>(fc.rec.atrP)->mulP, 3 * 4);
  EXPECT_EQ(BmFreeArea(blk), 0);
}

// Points and levels are laid out by their counts; the block then holds
// them even when the source lacks them.
TEST_F(AtrAlloc, BlockLaysOutPointsAndLevelsByCount) {
  Sample elt = EltPath(1130, 4, true);
  static_cast<NScmnfEltPath*>(elt.rec.atrP)->clp5P = nullptr;
  NSentRec* blk = nullptr;
  ASSERT_EQ(NSapiAlcAraEt(&elt.rec, &blk), 0);
  NScmnfEltPath* a = static_cast<NScmnfEltPath*>(blk->atrP);
  ASSERT_NE(a->clp5P, nullptr);
  std::memset(a->clp5P, 0x11, 4 * sizeof(NScmnfPPt5));  // room for every point
  EXPECT_EQ(BmFreeArea(blk), 0);

  Sample path = Path(1100, nullptr, {3, 4}, true);
  static_cast<NScmnfPath*>(path.rec.atrP)->lvlP = nullptr;
  ASSERT_EQ(NSapiAlcAraEt(&path.rec, &blk), 0);
  NScmnfPath* p = static_cast<NScmnfPath*>(blk->atrP);
  ASSERT_NE(p->lvlP, nullptr);
  std::memset(p->lvlP, 0, 2 * sizeof(NScmnfPthLvl));
  EXPECT_EQ(BmFreeArea(blk), 0);
}

TEST_F(AtrAlloc, BlockAllocationFailures) {
  NSentRec* blk = reinterpret_cast<NSentRec*>(1);
  Sample s = Line();
  s.rec.type = 1305;
  EXPECT_EQ(NSapiAlcAraEt(&s.rec, &blk), -999);
  EXPECT_EQ(blk, nullptr);
  Sample tbl = Tbl(220);
  static_cast<NSatrTbl*>(tbl.rec.atrP)->crvtyp = 222;
  EXPECT_EQ(NSapiAlcAraEt(&tbl.rec, &blk), -999);
  EXPECT_EQ(blk, nullptr);
  // Members refuse other groups; the Tb member takes any code.
  std::uint64_t room[64] = {};
  Sample line = Line();
  Sample grp = IdList(410, 1);
  EXPECT_EQ(NSapiAlcAraSf(&line.rec, room), -2);
  EXPECT_EQ(NSapiAlcAraCv(&grp.rec, room), -2);
  EXPECT_EQ(NSapiAlcAraNc(&grp.rec, room), -1);
  EXPECT_EQ(NSapiAlcAraGp(&line.rec, room), -1);
  EXPECT_EQ(NSapiAlcAraTb(&line.rec, room), 0);
}

// Segment form: copy of every sample packs to the same bytes, less the
// bytes the copy does not carry (zero in the encoder's output already, and
// zero in the samples' not-used ranges).
TEST_F(AtrAlloc, SegmentCopyPacksLikeItsSource) {
  for (const Sample& s : AllSamples()) {
    NSentRec* seg = nullptr;
    ASSERT_EQ(NSapiAlcSgmEt(&s.rec, &seg), 0) << s.name;
    EXPECT_EQ(seg->type, 0) << s.name;
    const bool noTls = (s.rec.type == 1100 || s.rec.type == 1120) &&
                       static_cast<const NScmnfPath*>(s.rec.atrP)->tlsP == nullptr;
    if (noTls) {
      // The copy of a path requires its tool system.
      EXPECT_EQ(NSapiCpySlvEt(&s.rec, seg), -30) << s.name;
    } else {
      ASSERT_EQ(NSapiCpySlvEt(&s.rec, seg), 0) << s.name;
      EXPECT_EQ(seg->type, s.rec.type) << s.name;
      EXPECT_EQ(Pack(s.rec), Pack(*seg)) << s.name;
    }
    EXPECT_EQ(Release(s.rec.type, seg), 0) << s.name;
    EXPECT_EQ(seg->atrP, nullptr) << s.name;
    EXPECT_EQ(BmFreeArea(seg), 0);
  }
}

// Bytes that the copy does not carry stay zero.
TEST_F(AtrAlloc, CopyLeavesUncarriedBytesZero) {
  Sample fc = FCrv(2, 5, 2, 0);
  NSatrFCrv* a = static_cast<NSatrFCrv*>(fc.rec.atrP);
  std::memset(a->rsv67, 0x5a, sizeof a->rsv67);
  std::memset(a->rsv136, 0x5a, sizeof a->rsv136);
  NSentRec* seg = nullptr;
  ASSERT_EQ(NSapiAlcSgmEt(&fc.rec, &seg), 0);
  ASSERT_EQ(NSapiCpySlvEt(&fc.rec, seg), 0);
  const NSatrFCrv* c = static_cast<const NSatrFCrv*>(seg->atrP);
  EXPECT_EQ(c->rsv67[0], 0);
  EXPECT_EQ(c->rsv136[23], 0);
  EXPECT_EQ(c->epnt[1], a->epnt[1]);
  EXPECT_EQ(c->mulP[2], a->mulP[2]);
  EXPECT_EQ(NSapiWkFreeCv(250, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);

  // Curve-set entries carry their id and cont only; pole information
  // loses bytes 6..7 and 232..255.
  Sample cs = CrvSet(2);
  NSatrCrvSet* s = static_cast<NSatrCrvSet*>(cs.rec.atrP);
  std::memset(s->entP[1].rsv5, 0x33, sizeof s->entP[1].rsv5);
  ASSERT_EQ(NSapiAlcSgmEt(&cs.rec, &seg), 0);
  ASSERT_EQ(NSapiCpySlvEt(&cs.rec, seg), 0);
  const NSatrCrvSet* t = static_cast<const NSatrCrvSet*>(seg->atrP);
  EXPECT_EQ(t->entP[1].id, s->entP[1].id);
  EXPECT_EQ(t->entP[1].cont, s->entP[1].cont);
  EXPECT_EQ(t->entP[1].rsv5[0], 0);
  EXPECT_EQ(NSapiWkFreeGp(400, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);

  Sample sp = Sph(true);
  NSatrPolIf* pole = static_cast<NSatrSph*>(sp.rec.atrP)->polP;
  pole->rsv6[1] = 0x44;
  pole->rsv232[0] = 0x44;
  ASSERT_EQ(NSapiAlcSgmEt(&sp.rec, &seg), 0);
  ASSERT_EQ(NSapiCpySlvEt(&sp.rec, seg), 0);
  const NSatrPolIf* q = static_cast<const NSatrSph*>(seg->atrP)->polP;
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->rsv6[1], 0);
  EXPECT_EQ(q->rsv232[0], 0);
  EXPECT_EQ(q->venrm[2], pole->venrm[2]);
  EXPECT_EQ(NSapiWkFreeSf(360, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);

  // A tool keeps its chip values; only its unused bytes stay zero.
  Sample tool = Tool();
  NSatrTool* ta = static_cast<NSatrTool*>(tool.rec.atrP);
  ASSERT_NE(ta->chip1, 0.0);
  ASSERT_NE(ta->chip2, 0.0);
  std::memset(ta->rsv72, 0x5a, sizeof ta->rsv72);
  ASSERT_EQ(NSapiAlcSgmEt(&tool.rec, &seg), 0);
  ASSERT_EQ(NSapiCpySlvEt(&tool.rec, seg), 0);
  const NSatrTool* tc = static_cast<const NSatrTool*>(seg->atrP);
  EXPECT_EQ(tc->chip1, ta->chip1);
  EXPECT_EQ(tc->chip2, ta->chip2);
  EXPECT_EQ(tc->rsv72[0], 0);
  EXPECT_EQ(tc->topdia, static_cast<const NSatrTool*>(tool.rec.atrP)->topdia);
  EXPECT_EQ(NSapiWkFreeNc(1200, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);
}

// The copy of a generating free curve carries its whole box, and of a free
// surface with vmulti 0 all its v multiplicities.
TEST_F(AtrAlloc, CopyCarriesEmbeddedCurvesAndMultiplicities) {
  Sample tbl = Tbl(250);
  NSentRec* seg = nullptr;
  ASSERT_EQ(NSapiAlcSgmEt(&tbl.rec, &seg), 0);
  ASSERT_EQ(NSapiCpySlvEt(&tbl.rec, seg), 0);
  const NSatrFCrv* src = static_cast<const NSatrFCrv*>(static_cast<NSatrTbl*>(tbl.rec.atrP)->crvP);
  const NSatrFCrv* dst = static_cast<const NSatrFCrv*>(static_cast<NSatrTbl*>(seg->atrP)->crvP);
  ASSERT_NE(dst, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dst->MINMAX[i], src->MINMAX[i]);
  EXPECT_EQ(NSapiWkFreeSf(320, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);

  Sample fs = FSrf(2, 4, 3, 5, 2, 2, 1, 0, false);
  ASSERT_EQ(NSapiAlcSgmEt(&fs.rec, &seg), 0);
  ASSERT_EQ(NSapiCpySlvEt(&fs.rec, seg), 0);
  const NSatrFSrf* f = static_cast<const NSatrFSrf*>(seg->atrP);
  EXPECT_EQ(f->umulP, nullptr);
  ASSERT_NE(f->vmulP, nullptr);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f->vmulP[i], static_cast<const NSatrFSrf*>(fs.rec.atrP)->vmulP[i]);
  }
  EXPECT_EQ(NSapiWkFreeSf(370, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);
}

// Segment areas are sized from the counts: a 5-axis path of 10 points has
// a point area of 560 bytes, and rational-in-v surfaces get 4 doubles per
// control point.
TEST_F(AtrAlloc, SegmentAreasFollowTheCounts) {
  Sample elt = EltPath(1130, 10, true);
  NSentRec* seg = nullptr;
  ASSERT_EQ(NSapiAlcSgmEt(&elt.rec, &seg), 0);
  NScmnfEltPath* e = static_cast<NScmnfEltPath*>(seg->atrP);
  ASSERT_NE(e->clp5P, nullptr);
  std::memset(e->clp5P, 0x22, 560);
  EXPECT_EQ(NSapiWkFreeNc(1130, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);

  Sample fs = FSrf(1, 1, 2, 2, 2, 1, 2, 2, false);
  ASSERT_EQ(NSapiAlcSgmEt(&fs.rec, &seg), 0);
  std::memset(static_cast<NSatrFSrf*>(seg->atrP)->cpP, 0x22, 2 * 2 * 4 * 8);
  ASSERT_EQ(NSapiCpySlvEt(&fs.rec, seg), 0);
  EXPECT_EQ(Pack(fs.rec), Pack(*seg));
  EXPECT_EQ(NSapiWkFreeSf(370, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);

  // Empty arrays get no area.
  Sample pts = Point(0);
  ASSERT_EQ(NSapiAlcSgmEt(&pts.rec, &seg), 0);
  EXPECT_EQ(static_cast<NSatrPoint*>(seg->atrP)->pntP, nullptr);
  EXPECT_EQ(NSapiWkFreeCv(100, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);
}

TEST_F(AtrAlloc, SegmentAllocationFailures) {
  Sample s = Line();
  s.rec.type = 1631;
  NSentRec* seg = nullptr;
  EXPECT_EQ(NSapiAlcSgmEt(&s.rec, &seg), -2);
  ASSERT_NE(seg, nullptr);  // the head stays with the caller
  EXPECT_EQ(BmFreeArea(seg), 0);
  // A generating curve of an unknown kind gets no curve and no error.
  Sample tbl = Tbl(220);
  static_cast<NSatrTbl*>(tbl.rec.atrP)->crvtyp = 100;
  ASSERT_EQ(NSapiAlcSgmEt(&tbl.rec, &seg), 0);
  EXPECT_EQ(static_cast<NSatrTbl*>(seg->atrP)->crvP, nullptr);
  EXPECT_EQ(NSapiWkFreeSf(320, seg), -1);  // nor can it be released by kind
  static_cast<NSatrTbl*>(seg->atrP)->crvtyp = 220;
  EXPECT_EQ(NSapiWkFreeSf(320, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);
  // Members refuse other groups.
  Sample line = Line();
  NSentRec h{};
  EXPECT_EQ(NSapiAlcSgmSf(&line.rec, &h), -2);
  EXPECT_EQ(NSapiAlcSgmTb(&line.rec, &h), -2);
  EXPECT_EQ(NSapiAlcSgmNc(&line.rec, &h), -2);
  EXPECT_EQ(NSapiAlcSgmGp(&line.rec, &h), -2);
  Sample cone = Cone(false);
  EXPECT_EQ(NSapiAlcSgmCv(&cone.rec, &h), -2);
}

struct CopyFail {
  const char* what;
  Sample (*make)();
  void (*spoil)(NSentRec*);
  int member;
  int dispatcher;
};

template <class T>
T* A(NSentRec* r) {
  return static_cast<T*>(r->atrP);
}

const CopyFail kCopyFails[] = {
    {"point set without points", [] { return Point(2); },
     [](NSentRec* r) { A<NSatrPoint>(r)->pntP = nullptr; }, -10, -10},
    {"polyline without points", [] { return PlyLn(2); },
     [](NSentRec* r) { A<NSatrPlyLn>(r)->pntP = nullptr; }, -10, -10},
    {"free curve without break points", [] { return FCrv(2, 3, 2, 0); },
     [](NSentRec* r) { A<NSatrFCrv>(r)->brkP = nullptr; }, -20, -10},
    {"free curve without control points", [] { return FCrv(2, 3, 2, 0); },
     [](NSentRec* r) { A<NSatrFCrv>(r)->cpP = nullptr; }, -30, -10},
    {"free curve without multiplicities", [] { return FCrv(2, 3, 2, 0); },
     [](NSentRec* r) { A<NSatrFCrv>(r)->mulP = nullptr; }, -40, -10},
    {"free curve with urat 0", [] { return FCrv(2, 3, 2, 0); },
     [](NSentRec* r) { A<NSatrFCrv>(r)->urat = 0; }, -1, -10},
    {"320 without its line", [] { return Tbl(220); },
     [](NSentRec* r) { A<NSatrTbl>(r)->crvP = nullptr; }, -10, -20},
    {"320 without its elliptic arc", [] { return Tbl(241); },
     [](NSentRec* r) { A<NSatrTbl>(r)->crvP = nullptr; }, -50, -20},
    {"320 without its free curve", [] { return Tbl(250); },
     [](NSentRec* r) { A<NSatrTbl>(r)->crvP = nullptr; }, -60, -20},
    {"320 free curve without control points", [] { return Tbl(250); },
     [](NSentRec* r) { static_cast<NSatrFCrv*>(A<NSatrTbl>(r)->crvP)->cpP = nullptr; }, -80,
     -20},
    {"320 free curve without multiplicities", [] { return Tbl(250); },
     [](NSentRec* r) { static_cast<NSatrFCrv*>(A<NSatrTbl>(r)->crvP)->mulP = nullptr; }, -90,
     -20},
    {"330 without its circle", [] { return Rev(230, false); },
     [](NSentRec* r) { A<NSatrRev>(r)->crvP = nullptr; }, -110, -20},
    {"330 without its free curve", [] { return Rev(250, true); },
     [](NSentRec* r) { A<NSatrRev>(r)->crvP = nullptr; }, -150, -20},
    {"330 free curve without break points", [] { return Rev(250, true); },
     [](NSentRec* r) { static_cast<NSatrFCrv*>(A<NSatrRev>(r)->crvP)->brkP = nullptr; }, -160,
     -20},
    {"370 without v break points", [] { return FSrf(2, 3, 4, 5, 2, 2, 0, 0, false); },
     [](NSentRec* r) { A<NSatrFSrf>(r)->vbrkP = nullptr; }, -190, -20},
    {"370 with no u segments", [] { return FSrf(2, 3, 4, 5, 2, 2, 0, 0, false); },
     [](NSentRec* r) { A<NSatrFSrf>(r)->unumseg = 0; }, -11, -20},
    {"370 without v multiplicities", [] { return FSrf(2, 3, 4, 5, 2, 2, 0, 0, false); },
     [](NSentRec* r) { A<NSatrFSrf>(r)->vmulP = nullptr; }, -210, -20},
    {"370 without u multiplicities", [] { return FSrf(2, 3, 4, 5, 2, 2, 0, 0, false); },
     [](NSentRec* r) { A<NSatrFSrf>(r)->umulP = nullptr; }, -200, -20},
    {"370 with urat 3", [] { return FSrf(2, 3, 4, 5, 2, 2, 0, 0, false); },
     [](NSentRec* r) { A<NSatrFSrf>(r)->urat = 3; }, -1, -20},
    {"curve set without entries", [] { return CrvSet(2); },
     [](NSentRec* r) { A<NSatrCrvSet>(r)->entP = nullptr; }, -10, -40},
    {"ordered curves without ids", [] { return IdList(410, 2); },
     [](NSentRec* r) { A<NSatrOrdCrv>(r)->idP = nullptr; }, -20, -40},
    {"surface set without ids", [] { return IdList(500, 2); },
     [](NSentRec* r) { A<NSatrSrfSet>(r)->idP = nullptr; }, -30, -40},
    {"1410 without ids", [] { return IdList(1410, 2); },
     [](NSentRec* r) { A<NSatrGrp>(r)->idP = nullptr; }, -40, -40},
    {"1620 without ids", [] { return IdList(1620, 2); },
     [](NSentRec* r) { A<NSatrGrp>(r)->idP = nullptr; }, -90, -40},
    {"1720 without bytes", [] { return BStr(3); },
     [](NSentRec* r) { A<NSatrBStr>(r)->strP = nullptr; }, -100, -40},
    {"3100 without bytes", [] { return UStr(3); },
     [](NSentRec* r) { A<NSatrUStr>(r)->strP = nullptr; }, -100, -40},
    {"1710 without its matrix", [] { return Mtx(2, 2); },
     [](NSentRec* r) { A<NSatrMtx>(r)->mtxP = nullptr; }, -110, -40},
    {"path without tool system", [] { return Path(1100, nullptr, {1}, true); },
     [](NSentRec*) {}, -10, -30},
    {"path tool-system list without ids", [] {
       static const int n[4] = {1, 2, 0, 0};
       return Path(1120, n, {1}, true);
     }, [](NSentRec* r) { A<NScmnfPath>(r)->tlsP->hldP = nullptr; }, -30, -30},
    {"path without level records", [] {
       static const int n[4] = {0, 0, 0, 0};
       return Path(1100, n, {1, 2}, true);
     }, [](NSentRec* r) { A<NScmnfPath>(r)->lvlP = nullptr; }, -40, -30},
    {"path level without ids", [] {
       static const int n[4] = {0, 0, 0, 0};
       return Path(1100, n, {1, 2}, true);
     }, [](NSentRec* r) { A<NScmnfPath>(r)->lvlP[1].idP = nullptr; }, -50, -30},
    {"element path without points", [] { return EltPath(1110, 3, true); },
     [](NSentRec* r) { A<NScmnfEltPath>(r)->clpP = nullptr; }, -60, -30},
    {"1700 list without ids", [] { return TlSys(0, 0, 0, 2); },
     [](NSentRec* r) { A<NSatrTlSys>(r)->qulP = nullptr; }, -70, -30},
};

TEST_F(AtrAlloc, CopyFailuresGiveTheTablesStatuses) {
  for (const CopyFail& c : kCopyFails) {
    Sample s = c.make();
    NSentRec* seg = nullptr;
    ASSERT_EQ(NSapiAlcSgmEt(&s.rec, &seg), 0) << c.what;
    c.spoil(&s.rec);
    int member;
    switch (NSatrFamOf(s.rec.type)) {
      case NSATR_FAM_CV:
        member = NSapiCpySlvCv(&s.rec, seg);
        break;
      case NSATR_FAM_GP:
        member = NSapiCpySlvGp(&s.rec, seg);
        break;
      case NSATR_FAM_NC:
        member = NSapiCpySlvNc(&s.rec, seg);
        break;
      default:
        member = NSapiCpySlvSf(&s.rec, seg);
        break;
    }
    EXPECT_EQ(member, c.member) << c.what;
    EXPECT_EQ(NSapiCpySlvEt(&s.rec, seg), c.dispatcher) << c.what;
    NSentRec none{};
    none.type = 1305;
    EXPECT_EQ(NSapiCpySlvEt(&none, seg), -2);
    // A failed copy leaves the segment form whole for its release; a copy
    // that failed before its first step leaves the head's type 0, and the
    // areas are those of the source's type.
    if (seg->type == 0) seg->type = s.rec.type;
    EXPECT_EQ(NSapiWkFree03(seg), 0) << c.what;
  }
}

// An empty level without an id array is accepted (a path with such a
// level can be put while the solver matrix is set).
TEST_F(AtrAlloc, CopyAcceptsAnEmptyLevelWithoutIds) {
  const int n[4] = {0, 0, 0, 0};
  Sample s = Path(1100, n, {0, 2}, true);
  NSentRec* seg = nullptr;
  ASSERT_EQ(NSapiAlcSgmEt(&s.rec, &seg), 0);
  EXPECT_EQ(static_cast<NScmnfPath*>(seg->atrP)->lvlP[0].idP, nullptr);
  ASSERT_EQ(NSapiCpySlvEt(&s.rec, seg), 0);
  EXPECT_EQ(Pack(s.rec), Pack(*seg));
  EXPECT_EQ(NSapiWkFreeNc(1100, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);
}

TEST_F(AtrAlloc, ReleaseRefusesOtherGroupsAndNullRecords) {
  NSentRec empty{};
  EXPECT_EQ(NSapiWkFreeCv(220, &empty), 0);
  EXPECT_EQ(NSapiWkFreeCv(310, &empty), -1);
  EXPECT_EQ(NSapiWkFreeSf(220, &empty), -1);
  EXPECT_EQ(NSapiWkFreeSf(330, &empty), 0);
  EXPECT_EQ(NSapiWkFreeGp(1100, &empty), -1);
  EXPECT_EQ(NSapiWkFreeNc(1630, &empty), -1);
  EXPECT_EQ(NSapiWkFreeNc(1700, &empty), 0);
}

// A release that the memory manager refuses stops there with -2.
TEST_F(AtrAlloc, ReleaseStopsAtARefusedArea) {
  Sample t = TlSys(1, 1, 1, 1);
  NSentRec* seg = nullptr;
  ASSERT_EQ(NSapiAlcSgmEt(&t.rec, &seg), 0);
  ASSERT_EQ(NSapiCpySlvEt(&t.rec, seg), 0);
  NSatrTlSys* ts = static_cast<NSatrTlSys*>(seg->atrP);
  std::int32_t* hld = ts->hldP;
  std::int32_t bogus[2] = {0, 0};
  ts->hldP = bogus;  // not an area of the memory manager
  EXPECT_EQ(NSapiWkFreeNc(1700, seg), -2);
  EXPECT_EQ(ts->tlupP, nullptr);  // released before the failure
  EXPECT_EQ(seg->atrP, ts);
  ts->hldP = hld;
  EXPECT_EQ(NSapiWkFreeNc(1700, seg), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);
}

}  // namespace
}  // namespace atrtest

namespace atrtest {
namespace {

// Every area of a segment-form record is released: afterwards none of
// them is an area in use any more.
TEST_F(AtrAlloc, ReleaseFreesEveryArea) {
  struct Case {
    Sample s;
    std::vector<void*> areas;
  };
  std::vector<Case> cases;
  const int tls[4] = {1, 2, 0, 3};
  cases.push_back({TlSys(1, 0, 2, 1), {}});
  cases.push_back({Path(1120, tls, {2, 0, 1}, true), {}});
  cases.push_back({Rev(250, true), {}});
  cases.push_back({FSrf(2, 3, 4, 5, 1, 1, 0, 0, true), {}});
  cases.push_back({CrvSet(2), {}});
  for (Case& c : cases) {
    NSentRec* seg = nullptr;
    ASSERT_EQ(NSapiAlcSgmEt(&c.s.rec, &seg), 0) << c.s.name;
    ASSERT_EQ(NSapiCpySlvEt(&c.s.rec, seg), 0) << c.s.name;
    c.areas.push_back(seg->atrP);
    switch (c.s.rec.type) {
      case 1700: {
        NSatrTlSys* t = static_cast<NSatrTlSys*>(seg->atrP);
        c.areas.insert(c.areas.end(), {t->tlupP, t->atcP, t->qulP});
        break;
      }
      case 1120: {
        NScmnfPath* p = static_cast<NScmnfPath*>(seg->atrP);
        c.areas.insert(c.areas.end(), {p->tlsP, p->tlsP->tlupP, p->tlsP->hldP, p->tlsP->qulP,
                                       p->lvlP, p->lvlP[0].idP, p->lvlP[2].idP});
        EXPECT_EQ(p->lvlP[1].idP, nullptr);
        break;
      }
      case 330: {
        NSatrRev* r = static_cast<NSatrRev*>(seg->atrP);
        NSatrFCrv* f = static_cast<NSatrFCrv*>(r->crvP);
        c.areas.insert(c.areas.end(), {r->polP, f, f->brkP, f->cpP, f->mulP});
        break;
      }
      case 370: {
        NSatrFSrf* f = static_cast<NSatrFSrf*>(seg->atrP);
        c.areas.insert(c.areas.end(),
                       {f->ubrkP, f->vbrkP, f->cpP, f->umulP, f->vmulP, f->polP});
        break;
      }
      default:
        c.areas.push_back(static_cast<NSatrCrvSet*>(seg->atrP)->entP);
        break;
    }
    for (void* a : c.areas) ASSERT_NE(a, nullptr) << c.s.name;
    ASSERT_EQ(Release(c.s.rec.type, seg), 0) << c.s.name;
    for (void* a : c.areas) EXPECT_NE(BmFreeArea(a), 0) << c.s.name << " area still in use";
    EXPECT_EQ(BmFreeArea(seg), 0);
  }
}

// A record whose copy failed is released whole as well: the segment
// allocation keeps the counts it made its areas for.
TEST_F(AtrAlloc, ReleaseAfterAFailedCopy) {
  const int tls[4] = {0, 1, 0, 0};
  Sample s = Path(1100, tls, {2, 3}, true);
  NSentRec* seg = nullptr;
  ASSERT_EQ(NSapiAlcSgmEt(&s.rec, &seg), 0);
  NScmnfPath* p = static_cast<NScmnfPath*>(seg->atrP);
  std::vector<void*> areas{p, p->tlsP, p->tlsP->hldP, p->lvlP, p->lvlP[0].idP, p->lvlP[1].idP};
  EXPECT_EQ(NSapiWkFreeNc(1100, seg), 0);
  for (void* a : areas) EXPECT_NE(BmFreeArea(a), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);

  Sample t = Tbl(250);
  ASSERT_EQ(NSapiAlcSgmEt(&t.rec, &seg), 0);
  NSatrFCrv* f = static_cast<NSatrFCrv*>(static_cast<NSatrTbl*>(seg->atrP)->crvP);
  areas = {seg->atrP, f, f->brkP, f->cpP, f->mulP};
  EXPECT_EQ(NSapiWkFreeSf(320, seg), 0);
  for (void* a : areas) EXPECT_NE(BmFreeArea(a), 0);
  EXPECT_EQ(BmFreeArea(seg), 0);
}

}  // namespace
}  // namespace atrtest
