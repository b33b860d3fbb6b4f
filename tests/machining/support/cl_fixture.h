// Shared set-up of the CL making tests: the calculation conditions (DISTANCE
// and TOLERANCE 0.01) and the case record (PITCH, CLOSE), a pitch of 1, and
// the release of trace lines made by the tests.
#pragma once

#include "machining/clmake/nskvn_clm.h"
#include "tests/machining/support/mch_fixture.h"

namespace cltest {

class ClTest : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    cal_.dist = 0.01;
    cal_.tol = 0.01;
    cal_.ang = 0.01;
    slv_.pitTyp = 1;
    slv_.areTyp = 3;
    NSkvnxPrmSet.calCndSP = &cal_;
    NSkvnxPrmSet.slvPrmSP = &slv_;
    NSkvnxScnPth = 1.0;
  }
  void TearDown() override {
    NSkvnxPrmSet.calCndSP = nullptr;
    NSkvnxPrmSet.slvPrmSP = nullptr;
    NSkvnxBndHldFlg = 0;
    MchTest::TearDown();
  }
  NSkvnfCalCnd cal_{};
  NSkvnfSlvPrm slv_{};
};

// Frees a trace line made through NSkvnAddTrpCL with its points.
inline void FreeTrace(NSkvnfCLData* t) {
  if (t == nullptr) return;
  for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr;) {
    NSkvnfCLPoint* n = p->nxtSP;
    BmFreeArea(p);
    p = n;
  }
  BmFreeArea(t);
}

}  // namespace cltest
