// Leak accounting of the memory manager for the tests.
#include "tests/support/bm_held.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <set>
#include <sstream>

#include "base/bm.h"
#include "base/bm_internal.h"
#include "tests/support/test_dirs.h"

namespace korvan_test {
namespace {

// The user rows of a fresh memory-use report, written aside so that a
// test's own "memorylog" stays as it was.
std::string UserRows() {
  if (BmHeldNow().areas == 0 && BmHeldNow().fpages == 0 && BmHeldNow().vpages == 0) return "";
  const bool had = FileExists("memorylog");
  const std::string own = had ? ReadFile("memorylog") : "";
  ::remove("memorylog");
  BmWrtLog();
  std::string report = ReadFile("memorylog");
  ::remove("memorylog");
  if (had) WriteFile("memorylog", own);
  const std::size_t head = report.find("   user-id");
  if (head == std::string::npos) return "";
  report = report.substr(head);
  return report.substr(0, report.find("BmMain"));
}

// Areas and pages held per user id.
std::map<std::int32_t, BmHeld> ByUser(const std::string& rows) {
  std::map<std::int32_t, BmHeld> m;
  std::istringstream in(rows);
  std::string line;
  std::getline(in, line);  // heading
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::int32_t uid = 0, asz = 0, fsz = 0;
    BmHeld h;
    if (ls >> uid >> h.areas >> asz >> h.fpages >> fsz >> h.vpages) m[uid] = h;
  }
  return m;
}

bool Same(const BmHeld& a, const BmHeld& b) {
  return a.areas == b.areas && a.fpages == b.fpages && a.vpages == b.vpages;
}

}  // namespace

BmHeld BmHeldNow() {
  BmHeld h;
  BmInqUse(&h.areas, &h.fpages, &h.vpages);
  return h;
}

void BmHeldCheck::Note() {
  at_ = ByUser(UserRows());
  noted_ = true;
}

bool BmHeldCheck::Check() { return Check({}); }

bool BmHeldCheck::Check(std::initializer_list<std::int32_t> keep) {
  if (!noted_) return true;
  noted_ = false;
  const std::string rows = UserRows();
  const std::map<std::int32_t, BmHeld> now = ByUser(rows);
  const std::set<std::int32_t> kept(keep);
  std::set<std::int32_t> uids;
  for (const auto& [uid, h] : at_) uids.insert(uid);
  for (const auto& [uid, h] : now) uids.insert(uid);
  std::ostringstream diff;
  for (std::int32_t uid : uids) {
    if (kept.count(uid) != 0) continue;
    const auto a = at_.find(uid);
    const auto n = now.find(uid);
    const BmHeld before = a != at_.end() ? a->second : BmHeld{};
    const BmHeld after = n != now.end() ? n->second : BmHeld{};
    if (Same(before, after)) continue;
    diff << "  user id " << uid << ": areas " << before.areas << " -> " << after.areas
         << ", fixed pages " << before.fpages << " -> " << after.fpages << ", variable pages "
         << before.vpages << " -> " << after.vpages << "\n";
  }
  if (diff.str().empty()) return true;
  ADD_FAILURE() << "memory manager entries left behind:\n" << diff.str() << rows;
  return false;
}

}  // namespace korvan_test
