// The region, constraint and pin information files: the entry reader on
// files written by the test, and the flags of the information record on the
// two-row region model against the rules applied to the fixture's own
// topology.
#include <gtest/gtest.h>
#include <signal.h>

#include <set>
#include <string>
#include <vector>

#include "base/bf_internal.h"
#include "base/bm_internal.h"
#include "common/region_info_internal.h"
#include "model/outer_edge_internal.h"
#include "tests/common/cmn_fixture.h"

namespace {

using cmntest::Face;
using cmntest::Region;

class InfoReader : public cmntest::CmnTest {
 protected:
  // Reads the file's entries as the region file's target entries: the
  // reader's code and the ids handed out.
  int Read(const std::string& text, std::vector<std::int32_t>* ids, int mdlNo = 1) {
    korvan_test::WriteFile("info.txt", text);
    const int fd = Bfopn(Bfhost(), "info.txt", "TR", "B");
    EXPECT_GE(fd, 0);
    NScmnfSfInf sf{};
    int lineNo = 0;
    const int st = NScmnGetSrfTa(mdlNo, fd, &sf, &lineNo);
    EXPECT_EQ(Bfcls(fd), 0);
    ids->assign(sf.tarIdA, sf.tarIdA + sf.tarNum);
    if (sf.tarIdA != nullptr) BmFreeArea(sf.tarIdA);
    return st;
  }
};

struct ReadCase {
  const char* name;
  std::string text;
  std::vector<std::int32_t> ids;
};

class InfoLines : public InfoReader, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(InfoLines, GiveTheirEntryIds) {
  std::vector<std::int32_t> ids;
  EXPECT_EQ(Read(GetParam().text, &ids), 0);
  EXPECT_EQ(ids, GetParam().ids);
}

// A line of n characters: the head, blanks, and the tail at its end.
std::string Long(const std::string& head, const std::string& tail, std::size_t n) {
  return head + std::string(n - head.size() - tail.size(), ' ') + tail;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InfoLines,
    ::testing::Values(
        ReadCase{"comments_even_with_four_tokens",
                 "# a b c 5\n/* a b c 6\n#x y z 7\n/*x y z 8 */\nS 1 T 9\n", {9}},
        ReadCase{"three_tokens_or_none_skipped", "a b 7\n\n   \t \nS 1 T 10\n", {10}},
        ReadCase{"five_tokens_by_commas", "SRF,1,TGT,12,99\na\tb\tc\t13\t14\n", {12, 13}},
        ReadCase{"trailing_letters_or_zero_rejected", "a b c 12ab\na b c 0\na b c 0x\na b c 11\n",
                 {11}},
        ReadCase{"bases_by_prefix", "a b c 0x1F\na b c 017\na b c -5\na b c +8\na b c 0X10\n",
                 {31, 15, -5, 8, 16}},
        ReadCase{"octal_digits_only", "a b c 018\na b c 0777\n", {511}},
        ReadCase{"int32_range", "a b c 2147483647\na b c 2147483648\na b c -0x80000000\n",
                 {2147483647, INT32_MIN}},
        ReadCase{"crlf_line_ends", "a b c 21\r\na b c 22\r\n", {21, 22}},
        ReadCase{"last_line_without_newline", "a b c 23\na b c 24", {23, 24}},
        ReadCase{"duplicates_kept_in_file_order", "a b c 3\na b c 1\na b c 3\n", {3, 1, 3}},
        ReadCase{"nul_byte_line_rejected", std::string("a b c 25\0\na b c 26\n", 18), {26}},
        // A line of 200 characters is one line of its first 127: the tail of
        // a long comment or entry line names no entry.
        ReadCase{"long_comment_tail_ignored", Long("# comment", "a b c 44", 200) + "\na b c 45\n",
                 {45}},
        ReadCase{"long_entry_line_tail_ignored", Long("a b c 46", "a b c 47", 200) + "\n", {46}},
        // An ENTRY-ID that runs past the 127th character is cut: refused.
        ReadCase{"entry_id_across_the_cut", Long("a b c", "123456", 130) + "\na b c 48\n", {48}},
        ReadCase{"entry_id_ending_at_127", Long("a b c", "123456", 127) + "\na b c 49\n",
                 {123456, 49}}),
    [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

TEST_F(InfoReader, ManyEntriesGrowTheList) {
  std::string text;
  std::vector<std::int32_t> want;
  for (int i = 1; i <= 2500; ++i) {
    text += "S 1 T " + std::to_string(i) + "\n";
    want.push_back(i);
  }
  std::vector<std::int32_t> ids;
  EXPECT_EQ(Read(text, &ids), 0);
  EXPECT_EQ(ids, want);
}

TEST_F(InfoReader, NoFileOrModelZeroReadsNothing) {
  NScmnfSfInf sf{};
  NScmnfBdInf bd{};
  int lineNo = 0;
  EXPECT_EQ(NScmnGetSrfTa(1, NSCMN_NOFILE, &sf, &lineNo), 1);
  EXPECT_EQ(NScmnGetSrfCs(1, NSCMN_NOFILE, &sf, &lineNo), 1);
  EXPECT_EQ(NScmnGetBndPn(1, NSCMN_NOFILE, &bd, &lineNo), 1);
  std::vector<std::int32_t> ids;
  EXPECT_EQ(Read("a b c 5\n", &ids, 0), 1);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(lineNo, 0);
}

// Memory for a list runs out while it grows: the memory manager may carve
// no more of its region (SIGTERM, raised when a pool cannot grow, is
// ignored meanwhile), and one free block of the list's first size is left.
class Starved {
 public:
  Starved() {
    old_ = signal(SIGTERM, SIG_IGN);
    bm::SetRegionLimit(1);
    for (int i = 0; i < 100000; ++i) {
      void* p = BmAllocAry(1, 1000, 4);
      if (p == nullptr) break;
      hogs_.push_back(p);
    }
    if (!hogs_.empty()) {
      BmFreeArea(hogs_.back());
      hogs_.pop_back();
    }
  }
  ~Starved() {
    for (void* p : hogs_) BmFreeArea(p);
    bm::SetRegionLimit(0);
    signal(SIGTERM, old_);
  }
  Starved(const Starved&) = delete;
  Starved& operator=(const Starved&) = delete;

 private:
  std::vector<void*> hogs_;
  void (*old_)(int) = SIG_DFL;
};

std::string Entries(int n, std::int32_t base) {
  std::string t;
  for (int i = 0; i < n; ++i) t += "S 1 T " + std::to_string(base + i % 5) + "\n";
  return t;
}

class ListCannotGrow : public InfoReader {};

TEST_F(ListCannotGrow, ReaderDropsTheList) {
  korvan_test::WriteFile("rgn.inf", Entries(1500, 1));
  const int fd = Bfopn(Bfhost(), "rgn.inf", "TR", "B");
  ASSERT_GE(fd, 0);
  Cal()->setTarFlg = 1;
  NScmnfSfInf sf{};
  int lineNo = 0;
  int st = 0;
  {
    Starved starved;
    st = NScmnGetSrfTa(1, fd, &sf, &lineNo);
  }
  EXPECT_EQ(Bfcls(fd), 0);
  EXPECT_EQ(st, 3);
  EXPECT_EQ(sf.tarNum, 0);
  EXPECT_EQ(sf.tarIdA, nullptr);
  EXPECT_EQ(Cal()->setTarFlg, 0);
}

// ---------------------------------------------------------------------------
// Flags of the information record
// ---------------------------------------------------------------------------

cmntest::RegionSpec TwoRows() {
  cmntest::RegionSpec s;
  s.faces = {{0, 0, 1.0}, {1, 0, 2.0}, {2, 0, 3.0}, {0, 1, 1.5}, {1, 1, 2.5}};
  s.groups = {{0, 1, 2}, {3, 4}};
  return s;
}

// CAD ids the fixture gives: face f 3001 + f, the curve of edge k 1001 + k
// (edge curves are entities 1.., so the entity's CAD id); boundaries take
// the CAD id 2000 + k.
std::int32_t FaceCad(int f) { return 3001 + f; }
std::int32_t BndCad(int k) { return 2000 + k; }

class RegionInfo : public cmntest::CmnTest {
 protected:
  void SetUp() override {
    cmntest::CmnTest::SetUp();
    r_ = cmntest::BuildRegion(TwoRows());
    fd_ = Open(r_.fig);
    ASSERT_GT(fd_, 0);
  }
  struct Run {
    int status;
    std::string out;
  };
  Run SetRgnIf(int opt = 1) {
    ::testing::internal::CaptureStdout();
    const int st = NScmnSetRgnIf(fd_, opt);
    return Run{st, ::testing::internal::GetCapturedStdout()};
  }
  void Name(char* dst, const std::string& file, const std::string& text) {
    korvan_test::WriteFile(file, text);
    NSprmCopy(dst, NSCMN_FNAMLEN, file.c_str());
  }
  static std::string Lines(const std::vector<std::int32_t>& cads) {
    std::string t = "# kind no. name ENTRY-ID\n";
    for (std::int32_t c : cads) t += "SRF 1 X " + std::to_string(c) + "\n";
    return t;
  }
  // Target flags by the rules: listed faces 2; a boundary 2 when every face
  // on its sides is listed; a vertex 2 unless a boundary of flag 0 ends in it.
  std::vector<std::uint8_t> TargetFlags(const std::set<int>& faces) const {
    const int e = r_.numEnt(), l = r_.numLop(), b = r_.numBnd();
    std::vector<std::uint8_t> f(static_cast<std::size_t>(e + l + b + r_.topo.nvtx), 0);
    for (int k : faces) f[r_.faceEnt(k) - 1] = 2;
    std::vector<std::uint8_t> bnd(b, 2);
    for (const excase::Loop& lp : r_.topo.loops)
      for (const excase::Use& u : lp.uses)
        if (f[lp.face - 1] != 2) bnd[u.edge - 1] = 0;
    for (int k = 0; k < b; ++k) f[e + l + k] = bnd[k];
    for (int v = 1; v <= r_.topo.nvtx; ++v) f[e + l + b + v - 1] = 2;
    for (int k = 0; k < b; ++k) {
      if (bnd[k] != 0) continue;
      f[e + l + b + r_.topo.edges[k].sv - 1] = 0;
      f[e + l + b + r_.topo.edges[k].ev - 1] = 0;
    }
    return f;
  }
  std::vector<std::uint8_t> Flags(const std::uint8_t* p, int n) const {
    return p == nullptr ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>(p, p + n);
  }
  int All() const { return r_.numEnt() + r_.numLop() + r_.numBnd() + r_.topo.nvtx; }
  Region r_;
  std::int32_t fd_ = 0;
};

TEST_F(RegionInfo, NoFilesGiveNoFlags) {
  Run run = SetRgnIf();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Rgn()->mdlNo, fd_);
  EXPECT_EQ(Rgn()->tarFlg, nullptr);
  EXPECT_EQ(Rgn()->cnsFlg, nullptr);
  EXPECT_EQ(Rgn()->pinFlg, nullptr);
  EXPECT_EQ(Cal()->setTarFlg, 0);
  EXPECT_EQ(Rgn()->ofsFlg, 0);
}

// The second square of the first row is a target between two that are not:
// its boundaries and their vertices are not targets; the constraint and pin
// lists name entities of the wrong kind too, which set nothing.
TEST_F(RegionInfo, TargetConstraintAndPinFlags) {
  Name(Rgn()->rgnInfFilA, "rgn.inf", Lines({FaceCad(1), 999999, BndCad(1)}));
  Name(Rgn()->cnsInfFilA, "cns.inf", Lines({FaceCad(0), FaceCad(4), BndCad(2), 77}));
  Name(Rgn()->pinInfFilA, "pin.inf", Lines({BndCad(3), BndCad(5), FaceCad(2)}));
  Run run = SetRgnIf();
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Cal()->setTarFlg, 1);
  EXPECT_EQ(Flags(Rgn()->tarFlg, All()), TargetFlags({1}));
  std::vector<std::uint8_t> cns(static_cast<std::size_t>(r_.numEnt()), 0);
  cns[r_.faceEnt(0) - 1] = cns[r_.faceEnt(4) - 1] = 1;
  EXPECT_EQ(Flags(Rgn()->cnsFlg, r_.numEnt()), cns);
  std::vector<std::uint8_t> pin(static_cast<std::size_t>(r_.numBnd()), 0);
  pin[2] = pin[4] = 1;
  EXPECT_EQ(Flags(Rgn()->pinFlg, r_.numBnd()), pin);
  EXPECT_EQ(Rgn()->ofsFlg, 1);
  // The edges the target square shares are off, its border edge stays a
  // target; every corner ends in an edge that is off.
  const std::uint8_t* f = Rgn()->tarFlg;
  const int bnd0 = r_.numEnt() + r_.numLop(), vtx0 = bnd0 + r_.numBnd();
  const std::vector<excase::Use>& uses = r_.topo.loops[1].uses;
  EXPECT_EQ(f[bnd0 + uses[0].edge - 1], 2);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(f[bnd0 + uses[i].edge - 1], 0) << i;
  for (const excase::Use& u : uses) EXPECT_EQ(f[vtx0 + r_.topo.edges[u.edge - 1].sv - 1], 0);
}

TEST_F(RegionInfo, TwoTargetRowsKeepTheirInnerBoundaries) {
  Name(Rgn()->rgnInfFilA, "rgn.inf", Lines({FaceCad(0), FaceCad(1), FaceCad(3), FaceCad(4)}));
  EXPECT_EQ(SetRgnIf().status, 0);
  EXPECT_EQ(Flags(Rgn()->tarFlg, All()), TargetFlags({0, 1, 3, 4}));
  EXPECT_EQ(Rgn()->ofsFlg, 0);
}

TEST_F(RegionInfo, RegionFileWithoutEntriesMakesNothingATarget) {
  Name(Rgn()->rgnInfFilA, "rgn.inf", "# nothing\na b c 0\n");
  EXPECT_EQ(SetRgnIf().status, 0);
  EXPECT_EQ(Cal()->setTarFlg, 1);
  EXPECT_EQ(Flags(Rgn()->tarFlg, All()), TargetFlags({}));
  for (int k = 0; k < All(); ++k) EXPECT_EQ(Rgn()->tarFlg[k], 0) << k;
}

// Files that cannot be opened are warnings: the function goes on without
// them and its result stays 0.
TEST_F(RegionInfo, MissingFilesAreWarnings) {
  NSprmCopy(Rgn()->rgnInfFilA, NSCMN_FNAMLEN, "none.rgn");
  NSprmCopy(Rgn()->cnsInfFilA, NSCMN_FNAMLEN, "none.cns");
  NSprmCopy(Rgn()->pinInfFilA, NSCMN_FNAMLEN, "none.pin");
  Run run = SetRgnIf();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "### NScmnSetRgnIf WARNING : RgnInfoFile Read Fault(-3)\n"
            "### NScmnGetSfInf WARNING : CnsSrfInfoFile Read Fault(-3)\n"
            "### NScmnGetBdInf WARNING : PinBndInfoFile Read Fault(-3)\n");
  EXPECT_EQ(Cal()->setTarFlg, 0);
  EXPECT_EQ(Rgn()->tarFlg, nullptr);
}

// With OUTBND on the outer edges are collected and kept in the calculation
// conditions as closed loops; the region file is closed.
TEST_F(RegionInfo, OuterEdgesAreCollectedAndTheFileClosed) {
  Name(Rgn()->rgnInfFilA, "rgn.inf", Lines({FaceCad(1)}));
  Cal()->setEdgFlg = 1;
  const std::int32_t open = BfHdlTop != nullptr ? BfHdlTop->used : 0;
  Run run = SetRgnIf();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  ASSERT_NE(Cal()->edgInfSP, nullptr);
  EXPECT_GE(Cal()->edgInfSP->nLop, 1);
  EXPECT_EQ(NSglbFreOutEdg(Cal()->edgInfSP), 0);
  Cal()->edgInfSP = nullptr;
  EXPECT_EQ(BfHdlTop != nullptr ? BfHdlTop->used : 0, open);
}

// The target list cannot grow: the read is a warning (100 + 10 + 3), no
// target flags are set, and the rest goes on.
TEST_F(RegionInfo, ListThatCannotGrowIsAWarning) {
  Name(Rgn()->rgnInfFilA, "rgn.inf", Entries(1500, FaceCad(0)));
  Run run{};
  {
    Starved starved;
    run = SetRgnIf();
  }
  EXPECT_EQ(run.status, 113);
  EXPECT_EQ(run.out, "\n### NScmnSetRgnIf WARNING : SrfInfo Read Fault(13)\n");
  EXPECT_EQ(Cal()->setTarFlg, 0);
  EXPECT_EQ(Rgn()->tarFlg, nullptr);
}

}  // namespace
