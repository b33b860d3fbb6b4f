// Stored forms that are cut short or whose counts do not fit: refused with
// the family's status, and nothing is read past the stored bytes (the data
// lies in heap buffers of exactly their size, watched by the sanitizer).
#include "entity/atr_internal.h"
#include "tests/entity/atr_samples.h"

namespace atrtest {
namespace {

class AtrStored : public AtrTest {};

// Relinking reads the fixed part and the parts the counts ask for, nothing
// more: the exact extent relinks, every shorter size is refused.
TEST_F(AtrStored, TruncatedFormsAreRefused) {
  entenc::NoSpareTail parts_only;
  for (const Sample& s : AllSamples()) {
    // Element paths without points still get their (empty) place.
    Exact full = ExactCopy(s.enc);
    Block ok;
    ASSERT_EQ(Relink(s.rec.type, full.p.get(), full.n, &ok), 0) << s.name;
    for (std::size_t n = 0; n < s.enc.size(); ++n) {
      Exact cut = ExactCopy(s.enc, n);
      std::uint32_t nsize = 5;
      ASSERT_EQ(NSapiInqAtrSz(s.rec.type, cut.n, cut.p.get(), &nsize), -999)
          << s.name << " cut to " << n;
      EXPECT_EQ(nsize, 0u);
      // Relinking checks on its own as well; the block is big enough for
      // the full record, so a refusal is the stored form's doing.
      EXPECT_EQ(NSapiChgAtrEt(s.rec.type, cut.n, cut.p.get(), ok.p.get()), -999)
          << s.name << " cut to " << n;
    }
  }
}

// A spare tail behind the last part is allowed, also beyond the rounding.
TEST_F(AtrStored, SpareTailIsAccepted) {
  Sample fc = FCrv(2, 5, 2, 0);
  entenc::Bytes e = fc.enc;
  e.resize(e.size() + 4, 0);
  Exact d = ExactCopy(e);
  Block b;
  EXPECT_EQ(Relink(250, d.p.get(), d.n, &b), 0);
}

struct BadCount {
  const char* what;
  Sample (*make)();
  std::size_t off;
  std::int32_t value;
};

const BadCount kBad[] = {
    {"negative point count", [] { return Point(3); }, 4, -1},
    {"huge point count", [] { return Point(3); }, 4, 0x7fffffff},
    {"point count one too many", [] { return Point(3); }, 4, 4},
    {"negative polyline count", [] { return PlyLn(2); }, 56, -7},
    {"negative segment count", [] { return FCrv(2, 5, 2, 0); }, 60, -1},
    {"segment count too big", [] { return FCrv(2, 5, 2, 0); }, 60, 0x7fffffff},
    {"control points too many", [] { return FCrv(2, 5, 2, 0); }, 56, 6},
    {"multi 0 on a curve stored without multiplicities",
     [] { return FCrv(2, 5, 2, 1); }, 72, 0},
    {"huge control-point product", [] { return FSrf(1, 1, 2, 2, 1, 1, 0, 0, false); }, 64,
     0x40000000},
    {"negative v control points", [] { return FSrf(1, 1, 2, 2, 1, 1, 0, 0, false); }, 68, -2},
    {"curve set one entry too many", [] { return CrvSet(3); }, 72, 4},
    {"negative id count", [] { return IdList(500, 3); }, 4, -3},
    {"1410 id count too big", [] { return IdList(1410, 3); }, 4, 1000},
    {"matrix product overflow", [] { return Mtx(2, 3); }, 4, 0x7fffffff},
    {"byte string too long", [] { return BStr(5); }, 8, 6},
    {"3100 byte count negative", [] { return UStr(3); }, 4, -1},
    {"level count too big", [] { return Path(1100, nullptr, {3, 4}, true); }, 60, 3},
    {"level count huge", [] { return Path(1100, nullptr, {3, 4}, true); }, 60, 0x7ffffff0},
    {"level id count too big", [] { return Path(1100, nullptr, {3, 4}, true); }, 192 + 36, 5},
    {"negative level id count", [] { return Path(1100, nullptr, {3, 4}, true); }, 192 + 4, -1},
    {"tool-system list too long", [] {
       static const int n[4] = {1, 0, 2, 0};
       return Path(1120, n, {}, false);
     }, 192 + 40, 3},
    {"point count of an element path too big", [] { return EltPath(1110, 10, true); }, 4, 11},
    {"points of an element path without points",
     [] { return EltPath(1130, 0, false); }, 4, 2},
    {"1700 quill count too big", [] { return TlSys(1, 1, 1, 1); }, 48, 2},
    {"unknown generating curve", [] { return Tbl(230); }, 64, 310},
    {"generating curve kind 0", [] { return Rev(250, true); }, 80, 0},
    {"free generating curve segment count too big", [] { return Tbl(250); }, 176 + 60, 1000},
    {"pole information behind the end", [] { return Cone(false); }, 12, 1},
    {"pole of 330 behind the end", [] { return Rev(220, false); }, 88, 1},
};

TEST_F(AtrStored, CountsThatDoNotFitAreRefused) {
  entenc::NoSpareTail parts_only;
  for (const BadCount& c : kBad) {
    Sample s = c.make();
    entenc::Bytes e = s.enc;
    SetI32(e, c.off, c.value);
    Exact d = ExactCopy(e);
    std::uint32_t nsize = 9;
    EXPECT_EQ(NSapiInqAtrSz(s.rec.type, d.n, d.p.get(), &nsize), -999) << c.what;
    EXPECT_EQ(nsize, 0u) << c.what;
    Block room;
    room.p.reset(new unsigned char[1 << 16]);
    EXPECT_EQ(NSapiChgAtrEt(s.rec.type, d.n, d.p.get(), room.p.get()), -999) << c.what;
  }
}

// Counts that fit the bytes but disagree with the record's kind: a net with
// one side 0 and the other huge (its reversal would loop 2^31 times), a
// negative degree, and a path that announces 50 M levels without a level
// array (its size walk in memory would count them all). Each is refused by
// the size inquiry of a read, before any other walk sees it.
TEST_F(AtrStored, CountsThatDisagreeWithTheKindAreRefused) {
  struct Case {
    const char* what;
    Sample (*make)();
    std::vector<std::pair<std::size_t, std::int32_t>> set;
  };
  const Case cases[] = {
      {"370 net of 2^31-1 by 0", [] { return FSrf(1, 1, 2, 2, 1, 1, 0, 0, false); },
       {{64, 0x7fffffff}, {68, 0}}},
      {"370 net of 0 by 2", [] { return FSrf(1, 1, 2, 2, 1, 1, 0, 0, false); }, {{64, 0}}},
      {"370 negative u degree", [] { return FSrf(1, 1, 2, 2, 1, 1, 0, 0, false); }, {{56, -1}}},
      {"370 negative v degree", [] { return FSrf(1, 1, 2, 2, 1, 1, 0, 0, false); }, {{60, -3}}},
      {"250 negative degree", [] { return FCrv(2, 5, 2, 0); }, {{4, -1}}},
      {"embedded 250 negative degree", [] { return Tbl(250); }, {{176 + 4, -2}}},
      {"1100 without levels but 50 M of them",
       [] { return Path(1100, nullptr, {}, false); }, {{60, 50331648}}},
      {"1120 without levels but one", [] { return Path(1120, nullptr, {}, false); }, {{60, 1}}},
  };
  for (const Case& c : cases) {
    Sample s = c.make();
    entenc::Bytes e = s.enc;
    for (const auto& [off, v] : c.set) SetI32(e, off, v);
    Exact d = ExactCopy(e);
    std::uint32_t nsize = 9;
    EXPECT_EQ(NSapiInqAtrSz(s.rec.type, d.n, d.p.get(), &nsize), -999) << c.what;
    EXPECT_EQ(nsize, 0u) << c.what;
    Block room;
    room.p.reset(new unsigned char[1 << 16]);
    EXPECT_EQ(NSapiChgAtrEt(s.rec.type, d.n, d.p.get(), room.p.get()), -999) << c.what;
  }
  // The same records with agreeing counts still read: a net 0 by 0, a
  // path without levels that says so.
  Sample fs = FSrf(1, 1, 2, 2, 1, 1, 0, 0, false);
  entenc::Bytes e = fs.enc;
  SetI32(e, 64, 0);
  SetI32(e, 68, 0);
  Exact d = ExactCopy(e);
  std::uint32_t nsize = 0;
  EXPECT_EQ(NSapiInqAtrSz(370, d.n, d.p.get(), &nsize), 0);
  Sample p = Path(1100, nullptr, {}, false);
  Exact pd = ExactCopy(p.enc);
  EXPECT_EQ(NSapiInqAtrSz(1100, pd.n, pd.p.get(), &nsize), 0);
}

TEST_F(AtrStored, SizeBelowTheFixedPartAndNullData) {
  std::uint32_t nsize = 0;
  Exact none = ExactCopy({}, 0);
  for (std::int32_t t : {100, 220, 250, 320, 370, 400, 1410, 1630, 1100, 1130, 1700, 3100}) {
    EXPECT_EQ(NSapiInqAtrSz(t, 0, none.p.get(), &nsize), -999) << t;
  }
  EXPECT_EQ(NSapiInqAtrSz(220, 120, nullptr, &nsize), -999);
}

}  // namespace
}  // namespace atrtest

namespace atrtest {
namespace {

// Stored forms with random bytes changed (counts, flags and slots among
// them): relinking either refuses them or builds a record inside the room
// it asked for, which packs again; nothing reads or writes out of bounds.
TEST_F(AtrStored, DamagedFormsNeverLeaveTheirBuffers) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  int relinked = 0;
  int refused = 0;
  for (const Sample& s : AllSamples()) {
    for (int round = 0; round < 60; ++round) {
      entenc::Bytes e = s.enc;
      int changes = 1 + static_cast<int>(next() % 3);
      for (int k = 0; k < changes; ++k) {
        std::size_t at = next() % e.size();
        // Small values hit counts and flags in ways that often still fit.
        e[at] = static_cast<std::uint8_t>(next() % 4 == 0 ? next() : next() % 8);
      }
      Exact d = ExactCopy(e);
      Block b;
      int rc = Relink(s.rec.type, d.p.get(), d.n, &b);
      if (rc == 0) {
        ++relinked;
        std::uint32_t size = 0;
        if (NSapiInqEntSz(b.rec(), &size) == 0) {
          entenc::Bytes blk(size, 0);
          EXPECT_EQ(NSapiChgAryEt(b.rec(), blk.data()), 0) << s.name;
        }
      } else {
        EXPECT_EQ(rc, -999) << s.name;
        ++refused;
      }
    }
  }
  EXPECT_GT(relinked, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace atrtest
