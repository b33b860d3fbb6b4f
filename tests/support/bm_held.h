// The leak rule of the tests: a fixture that starts the memory manager
// notes what it holds right after the start (Note) and checks, once every
// module it started has ended and before the manager ends, that the same
// areas and pages are held (Check). An error path that forgets to release
// an area, or a test that forgets a record it was handed, fails its test
// with the memory-use report of what is left.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

namespace korvan_test {

struct BmHeld {
  std::int32_t areas = 0;
  std::int32_t fpages = 0;
  std::int32_t vpages = 0;
};

// What the memory manager holds now (all 0 when it is not started).
BmHeld BmHeldNow();

class BmHeldCheck {
 public:
  void Note();
  // Adds a test failure when the counts differ from the noted ones; true
  // when they are the same (or nothing was noted).
  bool Check();
  // The same, leaving out what the user ids in keep hold: records that
  // live for the whole run by design (the driver's case records, say).
  bool Check(std::initializer_list<std::int32_t> keep);

 private:
  bool noted_ = false;
  std::map<std::int32_t, BmHeld> at_;
};

}  // namespace korvan_test
