// Allocation-failure sweeps: a call made again and again with the k-th
// memory-manager request failing, k = 1, 2, ..., until a call that no
// planned failure reaches.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/bm.h"

namespace korvan_test {

// Calls call() with the k-th request failing and after each check(k, rc,
// fired, out) with the call's result, whether the failure was reached and
// the standard output the call wrote (the failures' messages, kept from the
// test's own output). Returns how many calls met a failure.
template <class Call, class Check>
int FailEachRequest(Call call, Check check) {
  int failed = 0;
  for (std::int64_t k = 1;; ++k) {
    ::testing::internal::CaptureStdout();
    BmFailNth(k);
    const int rc = call();
    const bool fired = BmFailFired();
    BmFailNth(0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    check(k, rc, fired, out);
    if (!fired) return failed;
    ++failed;
  }
}

}  // namespace korvan_test
