// A scratch directory for a benchmark's files: made under /tmp, holding the
// entity store's page file (FIGUREPAGE points into it), removed with every
// file in it when the benchmark ends. It also starts the run-time base and
// the entity store (and the model layer when asked) and ends them first.
// FIGUREPAGE gets back the value it had before, so that a later case (or a
// child it forks) does not look for its page file in a removed directory.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "base/bf.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"

class BenchScratch {
 public:
  // prefix names the directory: /tmp/<prefix>_XXXXXX.
  explicit BenchScratch(const std::string& prefix) {
    std::string tmpl = "/tmp/" + prefix + "_XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    if (const char* old = getenv("FIGUREPAGE"); old != nullptr) {
      hadPage_ = true;
      oldPage_ = old;
    }
    setenv("FIGUREPAGE", Path("pagefile").c_str(), 1);
  }
  ~BenchScratch() {
    // Ends what Start began, last started first.
    if (started_ >= 4) NSglbTrm();
    if (started_ >= 3) NSapiTerm();
    if (started_ >= 2) Bftrm();
    if (started_ >= 1) BmTerm();
    if (!dir_.empty()) {
      if (hadPage_) {
        setenv("FIGUREPAGE", oldPage_.c_str(), 1);
      } else {
        unsetenv("FIGUREPAGE");
      }
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  BenchScratch(const BenchScratch&) = delete;
  BenchScratch& operator=(const BenchScratch&) = delete;
  bool Ok() const { return !dir_.empty(); }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  // Starts the memory manager, the file layer and the entity store, and
  // with model the model layer. false when one of them refuses.
  bool Start(bool model) {
    if (BmInit(4096) != 0) return false;
    started_ = 1;
    if (Bfini() != 0) return false;
    started_ = 2;
    if (NSapiInit() != 0) return false;
    started_ = 3;
    if (model && NSglbInt() != 0) return false;
    if (model) started_ = 4;
    return true;
  }

 private:
  std::string dir_;
  bool hadPage_ = false;
  std::string oldPage_;
  int started_ = 0;  // how many of the four layers Start brought up
};
