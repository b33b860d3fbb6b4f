// Trace chain and trace lines: the chain's globals, the ENTER and EXIT
// lines of traced functions and the inquiry of callers up the chain.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/bdg.h"
#include "base/bdg_internal.h"
#include "base/bf.h"
#include "base/bf_internal.h"
#include "base/bm.h"
#include "base/bm_internal.h"

BdgTrcFrm BdgRootFrm{nullptr, nullptr, 0};
BdgTrcFrm* BdgChain = &BdgRootFrm;
std::int32_t BdgDepth = 0;
unsigned char* BdgLvlTbl = nullptr;
std::int32_t BdgMaxId = -1;
unsigned char BdgSnpMode = 0;

namespace bdg {

int g_out = -1;
unsigned char g_mode_set = kTrace;
bool g_memchk = false;
bool g_started = false;

void Put(const char* text) {
  if (g_out >= 0 && text != nullptr) Bfputs(g_out, text);
}

void PutF(const char* fmt, ...) {
  if (g_out < 0) return;
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  Bfputs(g_out, buf);
}

int Flush() { return g_out >= 0 ? Bfflsh(g_out) : -2; }

void TimeOfDay(std::time_t t, char* out) {
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) {
    std::strcpy(out, "00:00:00");
    return;
  }
  std::snprintf(out, 9, "%02u:%02u:%02u", static_cast<unsigned>(tm.tm_hour) % 100u,
                static_cast<unsigned>(tm.tm_min) % 100u, static_cast<unsigned>(tm.tm_sec) % 100u);
}

}  // namespace bdg

using namespace bdg;

int BdgTrcLin(int kind, const char* name, std::int32_t id) {
  if (name == nullptr) name = "";
  const char* word = kind == BDG_EXIT ? "EXIT " : "ENTER";
  switch (BdgSnpMode) {
    case kTrace: {
      if (g_memchk && kind == BDG_EXIT) BmMemChk();
      char tod[9];
      TimeOfDay(std::time(nullptr), tod);
      char line[384];
      if (MemTrcActive()) {
        std::snprintf(line, sizeof line, "%s %d %s(%d) %s ", word, BdgDepth, name, id, tod);
        MemTrc(line);
      } else {
        std::snprintf(line, sizeof line, "%s %d %s(%d) %s\n", word, BdgDepth, name, id, tod);
        Put(line);
      }
      if (g_memchk && kind == BDG_ENTER) BmMemChk();
      Flush();
      break;
    }
    case kMeasure:
    case kElaps:
      MsrAdd(kind, name, id);
      break;
    default:
      break;
  }
  if (kind == BDG_EXIT && (BdgSnpMode == kOff || BdgSnpMode == kTrace)) {
    const BdgTrcFrm* cur = BdgChain;
    if (cur->prev == nullptr) {
      BdgDepth = 0;
    } else if (cur->dsc != nullptr && cur->dsc->id != id) {
      PutF("***** No Call Bdgrtn or unmatch Pcode in Prog %s(%d) *****\n",
           cur->dsc->name != nullptr ? cur->dsc->name : "", cur->dsc->id);
    }
  }
  return 0;
}

const BdgTrcDsc* BdgInqCaller(std::int32_t n) {
  if (BdgChain->prev == nullptr || n >= BdgDepth) return nullptr;
  const BdgTrcFrm* f = BdgChain;
  for (std::int32_t k = 0; k < n; ++k) {
    f = f->prev;
    if (f == nullptr || f->prev == nullptr) return nullptr;
  }
  return f->dsc;
}
