// Runs one timed step in a child process and hands its plain result record
// back through a pipe. A run's records live until its process ends, so
// each iteration gets a fresh process. The child's standard output goes to
// /dev/null unless the named environment variable is set.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

// The child's result in *out; false (with the signal that ended the child,
// or 0, in *signal) when it did not hand a whole record back.
template <class T, class F>
bool RunInChild(F step, const char* showVar, T* out, int* signal) {
  static_assert(std::is_trivially_copyable_v<T>, "the record crosses a pipe");
  *signal = 0;
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    if (std::getenv(showVar) == nullptr) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 1);
    }
    const T t = step();
    std::fflush(stdout);
    const ssize_t n = write(fds[1], &t, sizeof t);
    _exit(n == static_cast<ssize_t>(sizeof t) ? 0 : 1);
  }
  close(fds[1]);
  const ssize_t n = read(fds[0], out, sizeof *out);
  close(fds[0]);
  int ws = 0;
  waitpid(pid, &ws, 0);
  if (WIFSIGNALED(ws)) *signal = WTERMSIG(ws);
  return n == static_cast<ssize_t>(sizeof *out);
}
