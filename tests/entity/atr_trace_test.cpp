// The family operations under the trace facility: their snaps and the
// status report of a failure.
#include <string>

#include "entity/atr_internal.h"
#include "tests/base/bdg_fixture.h"
#include "tests/entity/atr_samples.h"

namespace atrtest {
namespace {

class AtrTrace : public bdg_test::BdgTest {};

TEST_F(AtrTrace, SizeInquirySnapsItsResultAndStatus) {
  // Values are laid out by the snap facility's "%d" column.
  ASSERT_EQ(Start("SNAP ON\n75123\n"), 0);
  Sample line = Line();
  std::uint32_t size = 0;
  EXPECT_EQ(NSapiInqCrvSz(&line.rec, &size), 0);
  Sample cone = Cone(false);
  EXPECT_EQ(NSapiInqCrvSz(&cone.rec, &size), -2);
  EXPECT_EQ(Finish(),
            "ENTER 1 NSapiInqCrvSz(75123) hh:mm:ss\n"
            "*sizeP =   152         \n"
            "stat =   0           \n"
            "EXIT  1 NSapiInqCrvSz(75123) hh:mm:ss\n"
            "ENTER 1 NSapiInqCrvSz(75123) hh:mm:ss\n"
            "*sizeP =   0           \n"
            "stat =   -2          \n"
            "STATUS = -2 \n"
            "NSapiInqCrvSz(75123)\n"
            "EXIT  1 NSapiInqCrvSz(75123) hh:mm:ss\n");
}

// Untraced, a failure still leaves its status report and call chain.
TEST_F(AtrTrace, FailureReportsTheFamilyChain) {
  ASSERT_EQ(Start(""), 0);
  Sample tgt = Tgt();
  tgt.rec.type = 1305;
  std::uint32_t size = 0;
  EXPECT_EQ(NSapiInqEntSz(&tgt.rec, &size), -2);
  Exact d = ExactCopy(Line().enc, 100);
  unsigned char room[256];
  EXPECT_EQ(NSapiChgAtrEt(220, d.n, d.p.get(), room), -999);
  EXPECT_EQ(FinishRaw(),
            "STATUS = -2 \n"
            "NSapiInqEntSz(75126)\n"
            "STATUS = -1 \n"
            "NSapiChgAtrCv(75255)<-NSapiChgAtrEt(75256)\n"
            "STATUS = -999 \n"
            "NSapiChgAtrEt(75256)\n");
}

}  // namespace
}  // namespace atrtest
