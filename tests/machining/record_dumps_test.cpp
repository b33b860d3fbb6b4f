#include "tests/machining/mch_fixture.h"

namespace {
using mchtest::SnapTest;
TEST_F(SnapTest, Probe) {
  NSkvnfCLPtInf inf{};
  inf.no = 3;
  std::string out = Traced([&] { return NSkvnDspCLPtInf(&inf); });
  std::printf("[[%s]]\n", out.c_str());
}
}  // namespace
