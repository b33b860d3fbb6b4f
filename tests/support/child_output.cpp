#include "tests/support/child_output.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace korvan_test {

ChildOutput RunWithOutput(const std::function<void()>& child) {
  int fds[2];
  if (pipe(fds) != 0) return ChildOutput{-1000, "pipe"};
  std::fflush(stdout);  // what the test printed must not go out twice
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return ChildOutput{-1000, "fork"};
  }
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    child();
    std::fflush(stdout);
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return ChildOutput{-1000, out};
  return ChildOutput{WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status), out};
}

}  // namespace korvan_test
