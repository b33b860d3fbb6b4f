// Id qualification: the model slot goes into the top 8 bits of the entity
// ids a record carries, and nothing else changes.
#include "entity/atr_internal.h"
#include "tests/entity/atr_samples.h"

namespace atrtest {
namespace {

class AtrId : public AtrTest {};

constexpr std::int32_t kSlot3 = 3 << 24;

TEST_F(AtrId, SurfaceSetIdsTakeTheSlot) {
  Sample s = IdList(500, 2);
  NSatrSrfSet* a = static_cast<NSatrSrfSet*>(s.rec.atrP);
  a->idP[0] = 5;
  a->idP[1] = 7;
  EXPECT_EQ(NSapiChgId(500, 3, &s.rec), 0);
  EXPECT_EQ(a->idP[0], kSlot3 | 5);
  EXPECT_EQ(a->idP[1], kSlot3 | 7);
  EXPECT_EQ(a->idP[0] & 0xffffff, 5);
}

// Stored bytes of the record with every id or-ed with the slot, by the
// offsets of the ids in the stored form.
entenc::Bytes Qualified(entenc::Bytes b, const std::vector<std::size_t>& offs) {
  for (std::size_t o : offs) SetI32(b, o, I32(b, o) | kSlot3);
  return b;
}

TEST_F(AtrId, EveryIdOfEveryKindIsQualified) {
  struct Case {
    Sample s;
    std::vector<std::size_t> offs;  // stored offsets of the ids
  };
  const int tls[4] = {1, 0, 2, 1};
  std::vector<Case> cases;
  cases.push_back({CrvSet(3), {104, 136, 168}});
  cases.push_back({IdList(410, 3), {32, 36, 40}});
  cases.push_back({IdList(500, 1), {32}});
  cases.push_back({IdList(1410, 2), {12, 40, 44}});
  for (int t : {1420, 1510, 1520, 1610, 1620}) cases.push_back({IdList(t, 2), {32, 36}});
  cases.push_back({Tgt(), {4, 8}});
  // Tool system at 192: tool id, then ids at 248, 252, 256, 260; two
  // levels at 264 and 296 with their ids from 328.
  cases.push_back({Path(1120, tls, {2, 1}, true), {192, 248, 252, 256, 260, 328, 332, 336}});
  cases.push_back({Path(1100, nullptr, {1}, true), {224}});
  cases.push_back({TlSys(1, 1, 0, 2), {0, 56, 60, 64, 68}});
  for (Case& c : cases) {
    entenc::Bytes want = Qualified(c.s.enc, c.offs);
    EXPECT_EQ(NSapiChgId(c.s.rec.type, 3, &c.s.rec), 0) << c.s.name;
    entenc::Bytes got = Pack(c.s.rec);
    EXPECT_EQ(entenc::Bytes(got.begin() + 32, got.begin() + 32 + want.size()), want) << c.s.name;
  }
}

TEST_F(AtrId, RecordsWithoutIdsStayAsTheyAre) {
  for (Sample& s : AllSamples()) {
    switch (s.rec.type) {
      case 400: case 410: case 500: case 1410: case 1420: case 1510: case 1520:
      case 1610: case 1620: case 1630: case 1100: case 1120: case 1700:
        continue;
      default:
        break;
    }
    entenc::Bytes before = Pack(s.rec);
    EXPECT_EQ(NSapiChgId(s.rec.type, 3, &s.rec), 0) << s.name;
    EXPECT_EQ(Pack(s.rec), before) << s.name;
  }
  // The curve number of a tabulated surface stays a file id.
  Sample tbl = Tbl(220);
  EXPECT_EQ(NSapiChgId(320, 5, &tbl.rec), 0);
  EXPECT_EQ(static_cast<NSatrTbl*>(tbl.rec.atrP)->crvno, 17);
  NSentRec none{};
  EXPECT_EQ(NSapiChgId(500, 3, &none), 0);
}

}  // namespace
}  // namespace atrtest
