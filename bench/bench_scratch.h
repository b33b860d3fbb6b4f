// A scratch directory for a benchmark's files: made under /tmp, holding the
// entity store's page file (FIGUREPAGE points into it), removed with every
// file in it when the benchmark ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class BenchScratch {
 public:
  // prefix names the directory: /tmp/<prefix>_XXXXXX.
  explicit BenchScratch(const std::string& prefix) {
    std::string tmpl = "/tmp/" + prefix + "_XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    setenv("FIGUREPAGE", Path("pagefile").c_str(), 1);
  }
  ~BenchScratch() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  BenchScratch(const BenchScratch&) = delete;
  BenchScratch& operator=(const BenchScratch&) = delete;
  bool Ok() const { return !dir_.empty(); }
  std::string Path(const char* name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};
