// Leak accounting of the memory manager for the tests.
#include "tests/support/bm_held.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include "base/bm.h"
#include "tests/support/test_dirs.h"

namespace korvan_test {

BmHeld BmHeldNow() {
  BmHeld h;
  BmInqUse(&h.areas, &h.fpages, &h.vpages);
  return h;
}

void BmHeldCheck::Note() {
  at_ = BmHeldNow();
  noted_ = true;
}

bool BmHeldCheck::Check() {
  if (!noted_) return true;
  noted_ = false;
  BmHeld now = BmHeldNow();
  if (now.areas == at_.areas && now.fpages == at_.fpages && now.vpages == at_.vpages) return true;
  // The memory-use report names the user ids of what is left; it is
  // written aside so that a test's own "memorylog" stays as it was.
  std::string own = ReadFile("memorylog");
  bool had = FileExists("memorylog");
  ::remove("memorylog");
  BmWrtLog();
  std::string report = ReadFile("memorylog");
  report = report.substr(0, report.find("BmMain"));  // the user rows only
  ::remove("memorylog");
  if (had) WriteFile("memorylog", own);
  ADD_FAILURE() << "memory manager entries left behind: areas " << at_.areas << " -> "
                << now.areas << ", fixed pages " << at_.fpages << " -> " << now.fpages
                << ", variable pages " << at_.vpages << " -> " << now.vpages << "\n"
                << report;
  return false;
}

}  // namespace korvan_test
