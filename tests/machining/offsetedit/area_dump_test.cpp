// The area dump file: what the writer puts down is decoded by an independent
// reader field by field, and a file built by an independent writer (with
// junk in its address words) is read back with every field and every link;
// short or inconsistent files are refused with nothing appended.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/support/area_dump_io.h"
#include "tests/support/test_dirs.h"

namespace {

using korvan_test::AreDmpPnt;
using korvan_test::AreDmpShp;

class AreaDump : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    ASSERT_EQ(::mkdir("path", 0755), 0);
  }
  void TearDown() override {
    NSkvnFreShpAr(&shp_);
    MchTest::TearDown();
  }
  // A shape of id 7 whose list holds n points with distinct values in every
  // field; its edit and scan links are set as well (they must not reach the
  // file).
  void MakeShape(int n) {
    ASSERT_EQ(NSkvnIniShpAr(&shp_, 7), 0);
    shp_.pagcnt = 3;
    shp_.numbnd = 5;
    shp_.shptyp = 10;
    shp_.rgside = 2;
    shp_.ocflag = 1;
    shp_.dirflg = 1;
    for (int k = 0; k < 6; ++k) {
      shp_.arbox[k] = 1.5 * k - 2.25;
      shp_.ofboxAA[k] = -0.125 * k + 9.0;
    }
    NSkvnfArePnt* prev = nullptr;
    for (int i = 0; i < n; ++i) {
      NSkvnfArePnt* p = NSkvnGetShpPt(&shp_);
      ASSERT_NE(p, nullptr);
      p->cid = 100 + i;
      p->sid = 7;
      p->tid = 200 + i;
      const std::uint8_t fl[8] = {1, 2, 3, 1, 0, 7, 3, 1};
      std::memcpy(&p->pF, fl, 8);
      p->aF = static_cast<std::uint8_t>(i + 1);
      for (int d = 0; d < 2; ++d) {
        p->sno[d] = 10 * i + d;
        p->lno[d] = -d - i;
        p->par[d] = 0.25 * i + d;
      }
      for (int k = 0; k < 3; ++k) {
        p->pnt[k] = i + 0.1 * k;
        p->ofp[k] = -i - 0.01 * k;
      }
      p->of = 1e-300 * (i + 1);
      p->scnDst = 1.0e9;
      p->parScn = -1.0;
      p->parOutl = 3.75 + i;
      p->nxvSP = p->prvSP = p->nxXSP = p->nxYSP = p;
      p->preSP = prev;
      if (prev == nullptr) {
        shp_.pntFstSP = p;
      } else {
        prev->nxtSP = p;
      }
      prev = p;
    }
    shp_.pntLstSP = prev;
  }
  static AreDmpPnt Pnt(int i) {
    AreDmpPnt p;
    p.pid = 40 + i;
    p.cid = i;
    p.sid = 3;
    p.tid = -i;
    p.flags = {1, 4, 2, 2, 1, 3, 0, static_cast<std::uint8_t>(i & 1)};
    p.sno = {i, 2 * i};
    p.lno = {5, -1};
    p.par = {0.5 + i, 1.0 / 3.0};
    p.t = {1.0 * i, 2.0, -3.0};
    p.c = {1.0 * i, 2.5, -2.0};
    p.work = 6.5;
    p.scnDst = 0.001 * i;
    p.parScn = -1.0;
    p.parOutl = 17.0 + 0.5 * i;
    p.adr = {0xDEADBEEFu, 0x12345678u, 1u, 2u, 3u, 0xFFFFFFFFu};
    return p;
  }
  static AreDmpShp Shape(int n) {
    AreDmpShp s;
    s.sid = 3;
    s.numcrv = 2;
    s.crvAdr = 0x1111u;
    s.count = n;
    s.pageAdr = 0x2222u;
    s.fstAdr = 0x3333u;
    s.lstAdr = 0x4444u;
    s.bytes = {10, 1, 1, 0};
    for (int k = 0; k < 6; ++k) s.arbox[k] = s.ofbox[k] = k;
    for (int i = 0; i < n; ++i) s.pts.push_back(Pnt(i));
    return s;
  }
  // An empty shape read from the file into shp_.
  int Read(const std::string& bytes) {
    korvan_test::WriteFile("path/in.dmp", bytes);
    EXPECT_EQ(NSkvnIniShpAr(&shp_, 9), 0);
    ::testing::internal::CaptureStdout();
    const int st = NSkvnRdAreDat("./path/in.dmp", &shp_);
    out_ = ::testing::internal::GetCapturedStdout();
    return st;
  }
  NSkvnfShpAr shp_{};
  std::string out_;
};

TEST_F(AreaDump, WrittenFileDecodesFieldByFieldWithAddressWordsZero) {
  MakeShape(3);
  ASSERT_EQ(NSkvnWrAreDat(&shp_, "./path/a.dmp"), 0);
  const std::string bytes = korvan_test::ReadFile("path/a.dmp");
  ASSERT_EQ(bytes.size(), 144u + 3 * 160u);
  AreDmpShp s;
  ASSERT_TRUE(korvan_test::ReadAreaDump(bytes, &s));
  EXPECT_EQ(s.made, 3);
  EXPECT_EQ(s.sid, 7);
  EXPECT_EQ(s.numcrv, 0);
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.crvAdr | s.pageAdr | s.fstAdr | s.lstAdr, 0u);
  EXPECT_EQ(s.words[0], 5);
  EXPECT_EQ(s.words[1], 0);
  EXPECT_EQ(s.bytes, (std::array<std::uint8_t, 4>{10, 2, 1, 1}));
  EXPECT_EQ(s.unused, 0);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(s.arbox[k], shp_.arbox[k]);
    EXPECT_EQ(s.ofbox[k], shp_.ofboxAA[k]);
  }
  ASSERT_EQ(s.pts.size(), 3u);
  const NSkvnfArePnt* p = shp_.pntFstSP;
  for (const AreDmpPnt& r : s.pts) {
    SCOPED_TRACE(r.pid);
    EXPECT_EQ(r.pid, p->pid);
    EXPECT_EQ(r.cid, p->cid);
    EXPECT_EQ(r.sid, p->sid);
    EXPECT_EQ(r.tid, p->tid);
    EXPECT_EQ(0, std::memcmp(r.flags.data(), &p->pF, 8));
    for (int d = 0; d < 2; ++d) {
      EXPECT_EQ(r.sno[d], p->sno[d]);
      EXPECT_EQ(r.lno[d], p->lno[d]);
      EXPECT_EQ(r.par[d], p->par[d]);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(r.t[k], p->pnt[k]);
      EXPECT_EQ(r.c[k], p->ofp[k]);
    }
    EXPECT_EQ(r.work, p->of);
    EXPECT_EQ(r.scnDst, p->scnDst);
    EXPECT_EQ(r.parScn, p->parScn);
    EXPECT_EQ(r.parOutl, p->parOutl);
    EXPECT_EQ(r.adr, (std::array<std::uint32_t, 6>{}));
    p = p->nxtSP;
  }
}

TEST_F(AreaDump, IndependentFileReadsBackWithFieldsAndLinks) {
  const AreDmpShp src = Shape(4);
  ASSERT_EQ(Read(korvan_test::WriteAreaDump(src)), 0);
  // The shape record's other fields do not change the shape.
  EXPECT_EQ(shp_.sid, 9);
  EXPECT_EQ(shp_.numcrv, 0);
  EXPECT_EQ(shp_.shptyp, 0);
  ASSERT_EQ(shp_.numpnt, 4);
  const NSkvnfArePnt* prev = nullptr;
  const NSkvnfArePnt* p = shp_.pntFstSP;
  for (const AreDmpPnt& r : src.pts) {
    SCOPED_TRACE(r.pid);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pid, r.pid);
    EXPECT_EQ(p->cid, r.cid);
    EXPECT_EQ(p->sid, r.sid);
    EXPECT_EQ(p->tid, r.tid);
    EXPECT_EQ(0, std::memcmp(r.flags.data(), &p->pF, 8));
    for (int d = 0; d < 2; ++d) {
      EXPECT_EQ(p->sno[d], r.sno[d]);
      EXPECT_EQ(p->lno[d], r.lno[d]);
      EXPECT_EQ(p->par[d], r.par[d]);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(p->pnt[k], r.t[k]);
      EXPECT_EQ(p->ofp[k], r.c[k]);
    }
    EXPECT_EQ(p->of, r.work);
    EXPECT_EQ(p->scnDst, r.scnDst);
    EXPECT_EQ(p->parScn, r.parScn);
    EXPECT_EQ(p->parOutl, r.parOutl);
    EXPECT_EQ(p->preSP, prev);
    EXPECT_EQ(p->nxvSP, nullptr);
    EXPECT_EQ(p->prvSP, nullptr);
    EXPECT_EQ(p->nxXSP, nullptr);
    EXPECT_EQ(p->nxYSP, nullptr);
    prev = p;
    p = p->nxtSP;
  }
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(shp_.pntLstSP, prev);
}

TEST_F(AreaDump, ShapeWithoutPointsRoundTrips) {
  MakeShape(0);
  ASSERT_EQ(NSkvnWrAreDat(&shp_, "./path/e.dmp"), 0);
  const std::string bytes = korvan_test::ReadFile("path/e.dmp");
  EXPECT_EQ(bytes.size(), 144u);
  NSkvnFreShpAr(&shp_);
  ASSERT_EQ(Read(bytes), 0);
  EXPECT_EQ(shp_.numpnt, 0);
  EXPECT_EQ(shp_.pntFstSP, nullptr);
  EXPECT_EQ(shp_.pntLstSP, nullptr);
}

TEST_F(AreaDump, WriterReadsItsOwnFileBack) {
  MakeShape(5);
  ASSERT_EQ(NSkvnWrAreDat(&shp_, "./path/r.dmp"), 0);
  NSkvnfShpAr back{};
  ASSERT_EQ(NSkvnIniShpAr(&back, 1), 0);
  ASSERT_EQ(NSkvnRdAreDat("./path/r.dmp", &back), 0);
  int n = 0;
  for (const NSkvnfArePnt *a = shp_.pntFstSP, *b = back.pntFstSP; a != nullptr;
       a = a->nxtSP, b = b->nxtSP, ++n) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(0, std::memcmp(a, b, offsetof(NSkvnfArePnt, nxtSP)));
  }
  EXPECT_EQ(n, 5);
  NSkvnFreShpAr(&back);
}

// Files that do not hold what their shape record counts: refused, nothing
// appended to the shape.
TEST_F(AreaDump, ShortOrInconsistentFilesAreRefused) {
  const std::string good = korvan_test::WriteAreaDump(Shape(3));
  AreDmpShp more = Shape(3);
  more.count = 4;
  AreDmpShp negative = Shape(0);
  negative.count = -1;
  AreDmpShp huge = Shape(1);
  huge.count = 0x7FFFFFFF;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"cut in the shape record", good.substr(0, 100)},
      {"cut in a point record", good.substr(0, 144 + 160 + 80)},
      {"cut after a whole point record", good.substr(0, 144 + 2 * 160)},
      {"count above the records", korvan_test::WriteAreaDump(more)},
      {"negative count", korvan_test::WriteAreaDump(negative)},
      {"count near the int limit", korvan_test::WriteAreaDump(huge)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes), -3);
    EXPECT_NE(out_.find("\n[NSkvnRdAreDat ERROR] in kvnGetArea(): -"), std::string::npos);
    EXPECT_EQ(shp_.numpnt, 0);
    EXPECT_EQ(shp_.pntFstSP, nullptr);
    NSkvnFreShpAr(&shp_);
  }
}

TEST_F(AreaDump, WritingAgainLeavesOnlyTheSecondImage) {
  MakeShape(4);
  ASSERT_EQ(NSkvnWrAreDat(&shp_, "./path/w.dmp"), 0);
  NSkvnFreShpAr(&shp_);
  MakeShape(1);
  ASSERT_EQ(NSkvnWrAreDat(&shp_, "./path/w.dmp"), 0);
  EXPECT_EQ(korvan_test::ReadFile("path/w.dmp").size(), 144u + 160u);
}

// A shape whose point count runs past its list writes the points it lists,
// and counts those.
TEST_F(AreaDump, CountFollowsTheList) {
  MakeShape(3);
  NSkvnGetShpPt(&shp_);  // taken from the page, left out of the list
  ASSERT_EQ(shp_.numpnt, 4);
  ASSERT_EQ(NSkvnWrAreDat(&shp_, "./path/c.dmp"), 0);
  AreDmpShp s;
  ASSERT_TRUE(korvan_test::ReadAreaDump(korvan_test::ReadFile("path/c.dmp"), &s));
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.pts.size(), 3u);
}

TEST_F(AreaDump, FailuresGiveTheirStatusAndLine) {
  MakeShape(1);
  const struct {
    const char* name;
    int want;
    const char* line;
    std::function<int()> call;
  } cases[] = {
      {"write without shape", -1, "\n[NSkvnWrAreDat ERROR] Input Parameter\n",
       [] { return NSkvnWrAreDat(nullptr, "./path/x"); }},
      {"write into a missing directory", -2, "\n[NSkvnWrAreDat ERROR] in open()\n",
       [this] { return NSkvnWrAreDat(&shp_, "./nodir/x"); }},
      {"read without shape", -1, "\n[NSkvnRdAreDat ERROR] Input Parameter\n",
       [] { return NSkvnRdAreDat("./path/x", nullptr); }},
      {"read a missing file", -2, "\n[NSkvnRdAreDat ERROR] in open(): ./path/none\n",
       [this] { return NSkvnRdAreDat("./path/none", &shp_); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(c.call(), c.want);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
  }
}

TEST_F(AreaDump, NameStaysUnderPathWhateverTheCaseName) {
  const struct {
    const char* cas;
    const char* want;
  } cases[] = {
      {"case1", "./path/AreaFile12.case1"},
      {"../../etc", "./path/AreaFile12..._.._etc"},
      {"a/b\\c d", "./path/AreaFile12.a_b_c_d"},
      {"", "./path/AreaFile12."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cas);
    std::snprintf(NSkvnxPrmSet.slvPrmSP->casNam, sizeof NSkvnxPrmSet.slvPrmSP->casNam, "%s",
                  c.cas);
    char name[256];
    ASSERT_EQ(NSkvnAreDatNam(12, name, sizeof name), 0);
    EXPECT_STREQ(name, c.want);
  }
}

}  // namespace
