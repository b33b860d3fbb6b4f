// Entity inquiries of the target tables on a model of one entity of every
// kind written with the independent encoder: which kinds each inquiry takes,
// and the end points, boxes and reference directions it copies out, against
// the values the encoder was given.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "model/nsglb.h"
#include "tests/entity/api_fixture.h"
#include "tests/support/snap_capture.h"

namespace {

using entenc::Box;
using entenc::V3;
using excase::Ent;

// Values of entity k, distinct per entity.
Box BoxAt(int k) { return {k + 0.1, k + 0.6, -k - 0.2, -k + 0.3, 2.0 * k + 0.4, 2.0 * k + 0.9}; }
V3 StartAt(int k) { return {1.0 * k, 2.0 * k, 3.0 * k}; }
V3 EndAt(int k) { return {-1.0 * k, k + 0.5, 7.0}; }
V3 NrmAt(int k) { return {0.1 * k, -0.2 * k, 0.3}; }

// Entity numbers of the model.
enum : int {
  kPoint = 1, kPlyLn, kLin, kHifLn, kInfLn, kCrc, kCArc, kElp, kEArc, kFCrv,
  kPln, kInfPn, kTbl, kRev, kCyl, kCone, kSph, kFSrf, kSrfSet, kCount = kSrfSet
};

korvan_test::FigModel AllKinds() {
  korvan_test::FigModel m;
  auto add = [&m](int k, std::int32_t type, const entenc::Bytes& b) {
    ASSERT_EQ(static_cast<int>(m.ents.size()) + 1, k);
    m.ents.push_back(Ent(type, b, 100 + k));
  };
  add(kPoint, 100, entenc::point({BoxAt(kPoint), 1, {StartAt(kPoint)}}));
  add(kPlyLn, 210, entenc::plyln({0, BoxAt(kPlyLn), 2, {StartAt(kPlyLn), EndAt(kPlyLn)}}));
  add(kLin, 220, entenc::lin({BoxAt(kLin), StartAt(kLin), EndAt(kLin)}));
  add(kHifLn, 221, entenc::hifln({StartAt(kHifLn), {0, 0, 1}}));
  add(kInfLn, 222, entenc::infln({StartAt(kInfLn), {0, 1, 0}}));
  add(kCrc, 230, entenc::crc({BoxAt(kCrc), StartAt(kCrc), {0, 0, 1}, 2.0}));
  add(kCArc, 231,
      entenc::carc({BoxAt(kCArc), {0, 0, 0}, {0, 0, 1}, 2.0, StartAt(kCArc), EndAt(kCArc)}));
  add(kElp, 240, entenc::elp({BoxAt(kElp), {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 3.0, 1.0}));
  add(kEArc, 241,
      entenc::earc({BoxAt(kEArc), {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 3.0, 1.0, StartAt(kEArc),
                    EndAt(kEArc)}));
  entenc::FCrv fc{};
  fc.dgr = 1;
  fc.box = BoxAt(kFCrv);
  fc.numcp = 2;
  fc.numseg = 1;
  fc.urat = 2;
  fc.homo = 2;
  fc.form = 1;
  fc.multi = 1;
  fc.brk = {0.0, 1.0};
  fc.cp = {StartAt(kFCrv)[0], StartAt(kFCrv)[1], StartAt(kFCrv)[2],
           EndAt(kFCrv)[0], EndAt(kFCrv)[1], EndAt(kFCrv)[2]};
  fc.sp = StartAt(kFCrv);
  fc.ep = EndAt(kFCrv);
  add(kFCrv, 250, entenc::fcrv(fc));
  add(kPln, 310, entenc::pln({0, BoxAt(kPln), {0, 0, 0}, {0, 0, 1}, NrmAt(kPln), 0}));
  add(kInfPn, 311, entenc::infpn({0, {0, 0, 0}, {0, 0, 1}, NrmAt(kInfPn)}));
  add(kTbl, 320,
      entenc::tbl_file({kLin, 0, 0, BoxAt(kTbl), {0, 0, 1}, StartAt(kLin), 5.0, NrmAt(kTbl)}));
  add(kRev, 330,
      entenc::rev_file({kLin, 0, BoxAt(kRev), 1, 0, {0, 0, 0}, {0, 0, 1}, 0.0, 1.0, NrmAt(kRev)},
                       nullptr));
  add(kCyl, 340,
      entenc::cyl({1, 0, 0, BoxAt(kCyl), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 4.0, 2.0, 0.0,
                   1.0, NrmAt(kCyl)}));
  add(kCone, 350,
      entenc::cone({1, 0, 0, BoxAt(kCone), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 2.0, 5.0,
                    0.0, 1.0, NrmAt(kCone)},
                   nullptr));
  add(kSph, 360,
      entenc::sph({1, 0, 0, BoxAt(kSph), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0, 0.0, 1.0,
                   -0.5, 0.5, NrmAt(kSph)},
                  nullptr));
  entenc::FSrf fs{};
  fs.box = BoxAt(kFSrf);
  fs.udgr = fs.vdgr = 1;
  fs.unumcp = fs.vnumcp = 2;
  fs.unumseg = fs.vnumseg = 1;
  fs.urat = fs.vrat = 2;
  fs.homo = 2;
  fs.uform = fs.vform = 1;
  fs.umulti = fs.vmulti = 1;
  fs.ubrk = fs.vbrk = {0.0, 1.0};
  fs.cp = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  fs.srfnrm = NrmAt(kFSrf);
  add(kFSrf, 370, entenc::fsrf(fs, nullptr));
  add(kSrfSet, 500, entenc::idlist(500, {kPln, kCyl}));
  return m;
}

// What each inquiry answers for an entity: 0 with the values, or 1.
struct Takes {
  bool ends, crvBox, srfBox, nrm;
};
const std::map<int, Takes> kTakes = {
    {kPoint, {false, false, false, false}}, {kPlyLn, {false, true, false, false}},
    {kLin, {true, true, false, false}},     {kHifLn, {false, false, false, false}},
    {kInfLn, {false, false, false, false}}, {kCrc, {false, true, false, false}},
    {kCArc, {true, true, false, false}},    {kElp, {false, true, false, false}},
    {kEArc, {true, true, false, false}},    {kFCrv, {true, true, false, false}},
    {kPln, {false, false, true, true}},     {kInfPn, {false, false, false, false}},
    {kTbl, {false, false, true, true}},     {kRev, {false, false, true, true}},
    {kCyl, {false, false, true, true}},     {kCone, {false, false, true, true}},
    {kSph, {false, false, true, true}},     {kFSrf, {false, false, true, true}},
    {kSrfSet, {false, false, false, false}},
};

constexpr double kUntouched = -12345.0;

using A3 = std::array<double, 3>;
A3 Fresh() { return {kUntouched, kUntouched, kUntouched}; }
A3 Mins(const Box& b) { return {b[0], b[2], b[4]}; }
A3 Maxs(const Box& b) { return {b[1], b[3], b[5]}; }

class TargetInquiry : public apitest::StoreTest {};

TEST_F(TargetInquiry, EveryKindAgainstTheValuesWritten) {
  const std::int32_t fd = Open(AllKinds());
  ASSERT_GT(fd, 0);
  ASSERT_EQ(kTakes.size(), static_cast<std::size_t>(kCount));
  for (const auto& [k, takes] : kTakes) {
    SCOPED_TRACE("entity " + std::to_string(k));
    const std::int32_t id = apitest::Id(fd, k);
    A3 a = Fresh(), b = Fresh();

    EXPECT_EQ(NSglbCrvStEt(id, a.data(), b.data()), takes.ends ? 0 : 1);
    EXPECT_EQ(a, takes.ends ? StartAt(k) : Fresh());
    EXPECT_EQ(b, takes.ends ? EndAt(k) : Fresh());

    a = Fresh(), b = Fresh();
    EXPECT_EQ(NSglbCrvMnMx(id, a.data(), b.data()), takes.crvBox ? 0 : 1);
    EXPECT_EQ(a, takes.crvBox ? Mins(BoxAt(k)) : Fresh());
    EXPECT_EQ(b, takes.crvBox ? Maxs(BoxAt(k)) : Fresh());

    a = Fresh(), b = Fresh();
    EXPECT_EQ(NSglbSrfMnMx(id, a.data(), b.data()), takes.srfBox ? 0 : 1);
    EXPECT_EQ(a, takes.srfBox ? Mins(BoxAt(k)) : Fresh());
    EXPECT_EQ(b, takes.srfBox ? Maxs(BoxAt(k)) : Fresh());

    a = Fresh();
    EXPECT_EQ(NSglbSrfNrm(id, a.data()), takes.nrm ? 0 : 1);
    EXPECT_EQ(a, takes.nrm ? NrmAt(k) : Fresh());
  }
}

// An id the store cannot read (beyond the model, of a model not open, or
// with the store ended) gives -1 and leaves the outputs as they were.
TEST_F(TargetInquiry, UnreadableEntityGivesAStatus) {
  const std::int32_t fd = Open(AllKinds());
  ASSERT_GT(fd, 0);
  for (std::int32_t id : {apitest::Id(fd, 999), apitest::Id(fd + 1, kLin), std::int32_t{0}}) {
    A3 a = Fresh(), b = Fresh();
    EXPECT_EQ(NSglbCrvStEt(id, a.data(), b.data()), -1);
    EXPECT_EQ(NSglbCrvMnMx(id, a.data(), b.data()), -1);
    EXPECT_EQ(NSglbSrfMnMx(id, a.data(), b.data()), -1);
    EXPECT_EQ(NSglbSrfNrm(id, a.data()), -1);
    EXPECT_EQ(a, Fresh());
    EXPECT_EQ(b, Fresh());
  }
  ASSERT_EQ(NSapiTerm(), 0);
  A3 a = Fresh();
  EXPECT_EQ(NSglbSrfNrm(apitest::Id(fd, kPln), a.data()), -1);
  EXPECT_EQ(a, Fresh());
}

}  // namespace

namespace {

class TracedInquiry : public korvan_test::SnapCapture<apitest::StoreTest> {};

// Traced, an inquiry writes the id, the record under its title, the values
// (only when it took the record) and its status.
TEST_F(TracedInquiry, WritesIdRecordValuesAndStatus) {
  const std::int32_t fd = Open(AllKinds());
  ASSERT_GT(fd, 0);
  Start("MODE TRACE\nENTRY NSglbCrvStEt\nENTRY NSglbSrfNrm");
  double a[3], b[3];
  EXPECT_EQ(NSglbCrvStEt(apitest::Id(fd, kLin), a, b), 0);
  EXPECT_EQ(NSglbCrvStEt(apitest::Id(fd, kCrc), a, b), 1);
  EXPECT_EQ(NSglbSrfNrm(apitest::Id(fd, kPln), a), 0);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "entid = ")) << out;
  EXPECT_TRUE(Has(out, "線情報")) << out;
  EXPECT_TRUE(Has(out, "面情報")) << out;
  EXPECT_TRUE(Has(out, "spntA = 3.000000, 6.000000, 9.000000")) << out;
  EXPECT_TRUE(Has(out, "epntA = -3.000000, 3.500000, 7.000000")) << out;
  EXPECT_TRUE(Has(out, "nrmA = 1.100000, -2.200000, 0.300000")) << out;
  EXPECT_TRUE(Has(out, "status = 1")) << out;
  EXPECT_EQ(out.find("spntA = 6.000000"), std::string::npos) << out;  // not for the circle
}

}  // namespace
