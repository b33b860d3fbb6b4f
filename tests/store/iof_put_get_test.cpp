// Puts and gets of every plytype, the calling order of the store and its
// statuses, and the failure line of the store in the snap output.
#include <string>

#include "tests/base/bdg_fixture.h"
#include "tests/store/store_fixture.h"

namespace plb_test {
namespace {

class PlbPutGet : public StoreTest {};

// Plytypes 1, 3, 4 and 5 share one record; a put frees the array and writes
// the address, and every get hands out a fresh copy of the same bytes.
TEST_F(PlbPutGet, PlainRecordsComeBackBitForBit) {
  Start();
  for (int plytype : {1, 3, 4, 5}) {
    SCOPED_TRACE(plytype);
    NSplbfIofPly r{};
    r.iofAdr = NSplbfIofAdr{9, 9, 9, 9};
    r.numPnt = 40 + plytype;
    r.pntsSP = NewPoints(r.numPnt, plytype);
    ASSERT_EQ(NSplbIofPlPtA(3, 1, plytype, &r), 0);
    EXPECT_EQ(r.pntsSP, nullptr);
    EXPECT_EQ(r.iofAdr.typno, 3);
    EXPECT_EQ(r.iofAdr.grpno, 1);
    EXPECT_EQ(r.iofAdr.numpnt, r.numPnt);
    for (int k = 0; k < 2; ++k) {
      r.numPnt = 0;
      ASSERT_EQ(NSplbIofPlGtA(&r), 0);
      EXPECT_EQ(r.numPnt, 40 + plytype);
      EXPECT_TRUE(SameBytes(r.pntsSP, r.numPnt, plytype));
      BmFreeArea(r.pntsSP);
      r.pntsSP = nullptr;
    }
  }
}

// An element path (plytype 7) keeps every field but its points' address.
TEST_F(PlbPutGet, ElementPathKeepsItsOtherFields) {
  Start();
  NSplbfEltPPts e{};
  e.numPnt = 12;
  e.pntsSP = NewPoints(12, 7);
  e.reladr = 5;
  e.movtyp = 3;
  e.boxAA[2][1] = 8.5;
  e.typnum = 44;
  ASSERT_EQ(NSplbIofPlPtA(4, 1, 7, &e), 0);
  EXPECT_EQ(e.pntsSP, nullptr);
  EXPECT_EQ(e.iofAdr.logicadr, 100);
  ASSERT_EQ(NSplbIofPlGtA(&e), 0);
  EXPECT_TRUE(SameBytes(e.pntsSP, 12, 7));
  EXPECT_EQ(e.reladr, 5);
  EXPECT_EQ(e.movtyp, 3);
  EXPECT_EQ(e.boxAA[2][1], 8.5);
  EXPECT_EQ(e.typnum, 44);
  BmFreeArea(e.pntsSP);
}

// Plytype 6 has its array after a further word; plytype 2 files a pair.
TEST_F(PlbPutGet, FurtherWordAndPairRecords) {
  Start();
  NSplbfIofPly6 r6{};
  r6.numPnt = 9;
  r6.word = 77;
  r6.pntsSP = NewPoints(9, 6);
  ASSERT_EQ(NSplbIofPlPtA(5, 1, 6, &r6), 0);
  EXPECT_EQ(r6.pntsSP, nullptr);
  ASSERT_EQ(NSplbIofPlGtA(&r6), 0);
  EXPECT_EQ(r6.word, 77);
  EXPECT_EQ(r6.numPnt, 9);
  EXPECT_TRUE(SameBytes(r6.pntsSP, 9, 6));
  BmFreeArea(r6.pntsSP);

  NSplbfIofPly2 r2{};
  r2.numPnt = 6;
  r2.pntsSP = NewPoints(6, 21);
  r2.pnts2SP = NewPoints(6, 22);
  ASSERT_EQ(NSplbIofPlPtA(5, 1, 2, &r2), 0);
  EXPECT_EQ(r2.pntsSP, nullptr);
  EXPECT_EQ(r2.pnts2SP, nullptr);
  // After the 9 points of plytype 6: addresses 10 and 16 of the page.
  EXPECT_EQ(r2.iofAdr.logicadr, 1000);
  EXPECT_EQ(r2.iofAdr2.logicadr, 1600);
  EXPECT_EQ(r2.iofAdr2.numpnt, 6);
  ASSERT_EQ(NSplbIofPlGtA(&r2), 0);
  EXPECT_TRUE(SameBytes(r2.pntsSP, 6, 21));
  EXPECT_TRUE(SameBytes(r2.pnts2SP, 6, 22));
  BmFreeArea(r2.pntsSP);
  BmFreeArea(r2.pnts2SP);
}

// Type 0 holds temporary polylines of plytype 0, read only by their own get.
TEST_F(PlbPutGet, TemporaryPolylines) {
  Start();
  ASSERT_EQ(NSplbIofTpIoI(50), 0);
  NSplbfIofPly r{};
  r.numPnt = 3;
  r.pntsSP = NewPoints(3, 30);
  ASSERT_EQ(NSplbIofTpPtA(50, &r), 0);
  EXPECT_EQ(r.iofAdr.typno, 0);
  EXPECT_EQ(r.iofAdr.grpno, 50);
  EXPECT_EQ(NSplbIofPlGtA(&r), -406);
  EXPECT_EQ(r.pntsSP, nullptr);
  ASSERT_EQ(NSplbIofTpGtA(&r), 0);
  EXPECT_TRUE(SameBytes(r.pntsSP, 3, 30));
  BmFreeArea(r.pntsSP);
  // A plain polyline is no temporary one.
  NSplbfIofAdr adr{};
  ASSERT_EQ(Put(2, 1, 4, 31, &adr), 0);
  NSplbfIofPly t{};
  t.iofAdr = adr;
  EXPECT_EQ(NSplbIofTpGtA(&t), -402);
  EXPECT_EQ(NSplbIofTpIoT(), 0);
  EXPECT_EQ(NSplbIofTpIoT(), -122);
}

struct StsCase {
  const char* name;
  int (*call)();
  int status;
};

NSplbfPlyLPnt g_one[1];

int PutRec(int typno, int grpno, int plytype, int numPnt, NSplbfPlyLPnt* pnts) {
  NSplbfIofPly r{};
  r.numPnt = numPnt;
  r.pntsSP = pnts;
  return NSplbIofPlPtA(typno, grpno, plytype, &r);
}

int GetAdr(NSplbfIofAdr adr) {
  NSplbfIofPly r{};
  r.iofAdr = adr;
  return NSplbIofPlGtA(&r);
}

// Statuses of a store started with types 1..10 (50 groups in type 1, one in
// the others; type 1 holds one polyline at 100, type 0 is not open).
const StsCase kOpenStore[] = {
    {"second start", [] { return NSplbIofInt(); }, -121},
    {"put type 0", [] { return PutRec(0, 1, 1, 1, g_one); }, -101},
    {"put type 11", [] { return PutRec(11, 1, 1, 1, g_one); }, -101},
    {"put group 0", [] { return PutRec(2, 0, 1, 1, g_one); }, -102},
    {"put group 2 of 1", [] { return PutRec(2, 2, 1, 1, g_one); }, -102},
    {"put plytype 0", [] { return PutRec(2, 1, 0, 1, g_one); }, -103},
    {"put plytype 8", [] { return PutRec(2, 1, 8, 1, g_one); }, -103},
    {"put no record", [] { return NSplbIofPlPtA(2, 1, 1, nullptr); }, -104},
    {"put no points", [] { return PutRec(2, 1, 1, 0, g_one); }, -407},
    {"put null array", [] { return PutRec(2, 1, 1, 1, nullptr); }, -105},
    {"temporary put type 0 closed", [] { return NSplbIofTpPtA(1, nullptr); }, -122},
    {"get no record", [] { return NSplbIofPlGtA(nullptr); }, -101},
    {"get type 11", [] { return GetAdr({11, 1, 100, 1}); }, -402},
    {"get group 0", [] { return GetAdr({1, 0, 100, 1}); }, -403},
    {"get logical address 99", [] { return GetAdr({1, 1, 99, 1}); }, -404},
    {"get no points", [] { return GetAdr({1, 1, 100, 0}); }, -405},
    {"get type 0 closed", [] { return GetAdr({0, 1, 100, 1}); }, -122},
    {"get group 51", [] { return GetAdr({1, 51, 100, 1}); }, -403},
    {"get address not filed", [] { return GetAdr({1, 1, 200, 1}); }, -401},
    {"get negative address", [] { return GetAdr({1, 1, -100, 1}); }, -401},
    {"get empty group", [] { return GetAdr({1, 2, 100, 1}); }, -153},
    {"delete type 11", [] { return NSplbIofPlDel(11, 0); }, -101},
    {"delete group -1", [] { return NSplbIofPlDel(1, -1); }, -102},
    {"delete group 51", [] { return NSplbIofPlDel(1, 51); }, -102},
    {"delete in type 0 closed", [] { return NSplbIofPlDel(0, 0); }, -122},
    {"open types again", [] { int g[1] = {1}; return NSplbIofPlIoI(1, g); }, -122},
    {"open 11 types",
     [] {
       int g[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
       return NSplbIofPlIoI(11, g);
     },
     -101},
    {"open 0 types", [] { int g[1] = {1}; return NSplbIofPlIoI(0, g); }, -101},
    {"open with no group", [] { int g[2] = {1, 0}; return NSplbIofPlIoI(2, g); }, -102},
    {"open type 0 without groups", [] { return NSplbIofTpIoI(0); }, -101},
    {"close type 0 closed", [] { return NSplbIofTpIoT(); }, -122},
};

TEST_F(PlbPutGet, StatusesOfAStartedStore) {
  Start();
  ASSERT_EQ(PutOk(1, 1, 2, 1), 100);
  for (const StsCase& c : kOpenStore) EXPECT_EQ(c.call(), c.status) << c.name;
}

TEST_F(PlbPutGet, StatusesBeforeTheStartAndAfterTheEnd) {
  const StsCase before[] = {
      {"put", [] { return PutRec(1, 1, 1, 1, g_one); }, -121},
      {"temporary put", [] { return NSplbIofTpPtA(1, nullptr); }, -121},
      {"get", [] { return GetAdr({1, 1, 100, 1}); }, -121},
      {"open", [] { int g[1] = {1}; return NSplbIofPlIoI(1, g); }, -121},
      {"open type 0", [] { return NSplbIofTpIoI(1); }, -121},
      {"delete", [] { return NSplbIofPlDel(1, 0); }, -121},
      {"close types", [] { return NSplbIofPlIoT(); }, -121},
      {"close type 0", [] { return NSplbIofTpIoT(); }, -121},
      {"end", [] { return NSplbIofTrm(); }, -121},
  };
  for (const StsCase& c : before) EXPECT_EQ(c.call(), c.status) << c.name;
  Start();
  EXPECT_EQ(NSplbIofTrm(), 0);
  for (const StsCase& c : before) EXPECT_EQ(c.call(), c.status) << c.name << " after the end";
  // A new start after the end opens afresh.
  Start();
  EXPECT_EQ(PutOk(1, 1, 2, 1), 100);
}

// A type opened again before it is closed would lose its polylines and
// spill files: the opening is refused and the type keeps what it holds.
TEST_F(PlbPutGet, ReopeningAnOpenTypeIsRefused) {
  Start();
  NSplbfIofAdr adr{};
  ASSERT_EQ(Put(3, 1, 5, 4, &adr), 0);
  int g[3] = {2, 2, 2};
  EXPECT_EQ(NSplbIofPlIoI(3, g), -122);
  EXPECT_EQ(NSplbxIofPolLineS.typA[1].numgrp, 50);
  EXPECT_TRUE(GetSame(adr, 4));
  ASSERT_EQ(NSplbIofTpIoI(2), 0);
  EXPECT_EQ(NSplbIofTpIoI(2), -122);
  // Closed first, the types open again.
  ASSERT_EQ(NSplbIofPlIoT(), 0);
  EXPECT_EQ(NSplbIofPlIoI(3, g), 0);
  EXPECT_EQ(NSplbxIofPolLineS.typA[1].numgrp, 2);
}

// Deleting a group empties it and leaves the others as they were.
TEST_F(PlbPutGet, DeletedGroupIsEmptyOthersStay) {
  Start();
  NSplbfIofAdr a1{}, a2{};
  ASSERT_EQ(Put(1, 1, 5, 1, &a1), 0);
  ASSERT_EQ(Put(1, 2, 6, 2, &a2), 0);
  ASSERT_EQ(NSplbIofPlDel(1, 1), 0);
  EXPECT_EQ(GetAdr(a1), -153);
  EXPECT_TRUE(GetSame(a2, 2));
  ASSERT_EQ(NSplbIofPlDel(1, 0), 0);
  EXPECT_EQ(GetAdr(a2), -153);
  EXPECT_EQ(NSplbxIofPolLineS.typA[1].pagflg, 0);
}

class PlbTrace : public bdg_test::BdgTest {
 protected:
  void TearDown() override {
    if (NSplbxIofPolLineS.initflg == 1) {
      EXPECT_EQ(NSplbIofTrm(), 0);
    }
    BdgTest::TearDown();
  }
};

// A failure is written by NSplbIofErrK0 when it is traced, and reported with
// its call chain in any case; nothing goes to standard output.
TEST_F(PlbTrace, FailureLineAndStatusReport) {
  ASSERT_EQ(Start("SNAP ON\n74647\n"), 0);
  ASSERT_EQ(NSplbIofInt(), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(PutRec(3, 1, 1, 1, g_one), -122);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  std::string out = FinishRaw();
  EXPECT_NE(out.find("\t\t### error : NSplbIofPlPtA  stat = -122\n"), std::string::npos) << out;
  EXPECT_NE(out.find("STATUS = -122 \nNSplbIofPlPtA(76817)\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace plb_test
