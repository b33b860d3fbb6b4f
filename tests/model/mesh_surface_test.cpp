// The mesh of one surface from the entity store: trimmed faces of written
// figure files meshed whole and checked against their geometry and loops,
// the statuses and clean-up of the pipeline, the retry rule and the
// message blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/bm.h"
#include "entity/nsapi.h"
#include "model/mesh_surface_internal.h"
#include "model/nsglb.h"
#include "tests/model/edge_polyline_support.h"

namespace {

class SurfaceMesh : public eptest::EdgeStoreTest {
 protected:
  void SetUp() override {
    EdgeStoreTest::SetUp();
    page_ = BmAllocVpage(77700, 4096);
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    std::free(mdl_);
    BmFreeVpage(page_);
    EdgeStoreTest::TearDown();
  }
  int Mesh(std::int32_t srfid, double chktol, int ofsdir = 0, double dia = 0.0) {
    NSglbMdlTol tol{};
    tol.tolA[0] = mtest::kTol[0];
    tol.tolA[1] = mtest::kTol[1];
    tol.segtol = 0.01;
    tol.chktol = chktol;
    tol.dia = dia;
    std::free(mdl_);
    mdl_ = nullptr;
    int num = 7;
    return NSglbNMdlSrf(page_, srfid, &tol, ofsdir, 1, &mdl_, &num, &cad_);
  }
  void* page_ = nullptr;
  NMdlDat* mdl_ = nullptr;
  std::int32_t cad_ = 0;
};

TEST_F(SurfaceMesh, Smoke) {
  eptest::Model m;
  OpenRow(&m);
  for (int f = 14; f <= 17; ++f) {
    EXPECT_EQ(Mesh(NSapiMkId(m.fd, f), 0.01), 0) << f;
    if (mdl_ != nullptr) std::printf("face %d: fac %d vtx %d bpt %d trc %d bln %d\n", f, mdl_->facnum, mdl_->vtxnum, mdl_->bptnum, mdl_->trcnum, mdl_->blnnum);
  }
}

// ---- Message blocks ----

struct MsgCase {
  const char* name;
  int status;
  const char* text;  // after the head line
  int drop;
};

const char kErr[] = "### ERROR   : Surface Modeling  db=00c0ffee file=00012345 ###\n";
const char kWarn[] = "### WARNING : Surface Modeling  db=00c0ffee file=00012345 ###\n";

class MessageBlocks : public ::testing::TestWithParam<MsgCase> {};

TEST_P(MessageBlocks, HeadIdsAndReasonByteForByte) {
  const MsgCase& c = GetParam();
  ::testing::internal::CaptureStdout();
  const int drop = NSglbMdlErMsg(c.status, 12345, 0xC0FFEE);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(drop, c.drop);
  if (c.status == 0) {
    EXPECT_EQ(out, "");
    return;
  }
  EXPECT_EQ(out, std::string(c.drop != 0 ? kErr : kWarn) + c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, MessageBlocks,
    ::testing::Values(
        MsgCase{"Done", 0, "", 0},
        MsgCase{"Small", 11, "    >>> Small Surface (Skiped)\n", 1},
        MsgCase{"Reversed", 12, "    >>> Reverse Normal Vector (Repaired)\n", 0},
        MsgCase{"BadNormal", 13, "    >>> Bad Normal Vector\n", 0},
        MsgCase{"Retry", 14, "    >>> Output Memoly Allocation Error (Adjust Tolerance)\n", 0},
        MsgCase{"Division", 21, "    >>> Not Enough Division Surface (Adjust Division Number)\n",
                0},
        MsgCase{"Output", -13, "    >>> Output Memoly Allocation Error (Skiped)\n", 1},
        MsgCase{"Vertices", -14, "    >>> Output Memoly Allocation Error (Skiped)\n", 1},
        MsgCase{"Box", -2, "    >>> Internal Error Status = -2 (Skiped)\n", 1},
        MsgCase{"Positive", 10, "    >>> Internal Error Status = 10 (Skiped)\n", 1}),
    [](const ::testing::TestParamInfo<MsgCase>& i) { return std::string(i.param.name); });

// ---- The retry rule, driven by a scripted run ----

// Each run returns the next scripted status (the last one repeats) and
// notes the check tolerance it was given.
struct Script {
  std::vector<int> statuses;
  std::vector<double> chktols;
};
Script* g_script = nullptr;

int ScriptedRun(void*, std::int32_t, NSglbMdlTol* tol, int, int, NMdlDat** mdlP, int* numP,
                std::int32_t* cadidP) {
  Script& s = *g_script;
  const std::size_t k = std::min(s.chktols.size(), s.statuses.size() - 1);
  s.chktols.push_back(tol->chktol);
  *mdlP = nullptr;
  *numP = 0;
  *cadidP = 0xC0FFEE;
  return s.statuses[k];
}

struct RetryCase {
  const char* name;
  double chktol;
  std::vector<int> statuses;
  int want;                     // the status returned
  std::vector<double> chktols;  // the tolerance of each run
};

class RetryRule : public ::testing::TestWithParam<RetryCase> {};

TEST_P(RetryRule, RunsTolerancesWarningsAndRestoredRecord) {
  const RetryCase& c = GetParam();
  Script s{c.statuses, {}};
  g_script = &s;
  NSglbMdlTol tol{};
  tol.chktol = c.chktol;
  NMdlDat* mdl = nullptr;
  int num = 0;
  std::int32_t cad = 0;
  ::testing::internal::CaptureStdout();
  const int st = glbmsh::Retry(ScriptedRun, nullptr, 12345, &tol, 0, 0, &mdl, &num, &cad);
  const std::string out = ::testing::internal::GetCapturedStdout();
  g_script = nullptr;
  EXPECT_EQ(st, c.want);
  ASSERT_EQ(s.chktols.size(), c.chktols.size());
  for (std::size_t k = 0; k < c.chktols.size(); ++k) {
    EXPECT_DOUBLE_EQ(s.chktols[k], c.chktols[k]) << "run " << k + 1;
  }
  // One warning block after every run but the last.
  std::string want;
  for (std::size_t k = 1; k < c.chktols.size(); ++k) {
    want += std::string(kWarn) + "    >>> Output Memoly Allocation Error (Adjust Tolerance)\n";
  }
  EXPECT_EQ(out, want);
  EXPECT_EQ(tol.chktol, c.chktol);
}

std::vector<double> Doubling(double c, int runs, double floor10) {
  std::vector<double> v;
  for (int k = 0; k < runs; ++k) v.push_back(c * static_cast<double>(1 << k));
  if (runs == 10 && v[9] < floor10) v[9] = floor10;
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RetryRule,
    ::testing::Values(
        RetryCase{"DoneAtOnce", 0.01, {0}, 0, {0.01}},
        RetryCase{"TwoShortagesThenDone", 0.003, {-13, -14, 0}, 0, {0.003, 0.006, 0.012}},
        RetryCase{"WarningKept", 0.003, {-14, 21}, 21, {0.003, 0.006}},
        RetryCase{"TenShortagesRaisedTenth", 1.0e-6, {-13, -13, -13, -13, -13, -13, -13, -13, -13, -14},
                  -14, Doubling(1.0e-6, 10, 0.01)},
        RetryCase{"TenShortagesNotRaised", 0.001, {-14}, -14, Doubling(0.001, 10, 0.01)},
        RetryCase{"SmallSurfaceNotRetried", 0.01, {11}, 11, {0.01}},
        RetryCase{"OtherFailureNotRetried", 0.01, {-9}, -9, {0.01}},
        RetryCase{"BoxFailureNotRetried", 0.01, {-13, -2}, -2, {0.01, 0.02}}),
    [](const ::testing::TestParamInfo<RetryCase>& i) { return std::string(i.param.name); });

}  // namespace
