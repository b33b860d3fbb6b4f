// A piece of a test run in a forked child process whose standard output
// comes back through a pipe: for runs that end the process, leave records
// until it ends, or must not disturb the test's own limits.
#pragma once

#include <functional>
#include <string>

namespace korvan_test {

struct ChildOutput {
  int exitCode;  // the child's exit status; -1000 - signal when killed, -1000 when no child
  std::string out;
};

// Runs `child` in a child process with its standard output on a pipe, reads
// that output to its end and waits for the child. A child that returns from
// `child` flushes its output and exits with 0; `child` may exit (or exec)
// on its own.
ChildOutput RunWithOutput(const std::function<void()>& child);

}  // namespace korvan_test
