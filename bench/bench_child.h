// Runs one measurement in a child process, for cases whose run leaves
// records that live until the process ends: the child's result (a plain
// struct) comes back through a pipe. Standard output of the child goes to
// /dev/null unless the environment variable `show` is set.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_quiet.h"

// Empty when the child reported *out; else why not (its signal, if any).
template <class T, class F>
std::string RunInChild(const char* show, F run, T* out) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return "no child";
  }
  if (pid == 0) {
    close(fds[0]);
    T t{};
    if (std::getenv(show) != nullptr) {
      t = run();
    } else {
      BenchQuiet quiet;
      t = run();
    }
    std::fflush(stdout);
    const ssize_t n = write(fds[1], &t, sizeof t);
    _exit(n == static_cast<ssize_t>(sizeof t) ? 0 : 1);
  }
  close(fds[1]);
  const ssize_t n = read(fds[0], out, sizeof *out);
  close(fds[0]);
  int ws = 0;
  waitpid(pid, &ws, 0);
  if (n == static_cast<ssize_t>(sizeof *out)) return "";
  return "no result, signal " + std::to_string(WIFSIGNALED(ws) ? WTERMSIG(ws) : 0);
}
