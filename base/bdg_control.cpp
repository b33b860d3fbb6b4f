// Start and end of tracing: the snap output, the level table, the snap
// control file and its keyword grammar, and the error-message file check.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_internal.h"
#include "base/bf.h"
#include "base/bm.h"

namespace {

using namespace bdg;

// Keyword flags: the meaning of the tokens that follow a keyword.
constexpr unsigned kFlgCalledBy = 1u << 0;
constexpr unsigned kFlgEntry = 1u << 1;
constexpr unsigned kFlgSnap = 1u << 2;
constexpr unsigned kFlgMode = 1u << 3;
constexpr unsigned kFlgSnpChg = 1u << 4;
constexpr unsigned kFlgLevel = 1u << 5;

constexpr int kLineSize = 160;  // lines of at most 159 characters
constexpr int kCtlMaxBytes = 16 << 20;  // largest snap control file read
constexpr int kErrHdrSize = 200;
constexpr int kErrMsgMax = 8192;

bool g_entry_used = false;     // ENTRY outside CALLEDBY
bool g_ctl_read = false;       // a control file was opened and read
bool g_calledby_used = false;  // CALLEDBY

// The error-message block; kept, read by nothing.
char g_errmsg[kErrMsgMax];
std::int32_t g_errmsg_len = 0;

const char* const kNoMemory[5] = {
    "**********************************************\n",
    "*** There is not enough memory to allocate ***\n",
    "*** in DEBUG ROUTINE initialize(BdgFrmIni) ***\n",
    "*** Promram is termianted by exit(1)       ***\n",
    "**********************************************\n",
};

void NoMemory() {
  for (const char* line : kNoMemory) {
    Put(line);
    std::fputs(line, stdout);
  }
  Flush();
  std::fflush(stdout);
}

// Checks the error-message file: the "ERRMSGO" header, then keeps up to
// 8,192 bytes of the message block. A missing or wrong file changes nothing.
void ChkErrMsg(const char* host, const char* path) {
  g_errmsg_len = 0;
  const int h = Bfopn(host, path, "DR", "B");
  if (h < 0) return;
  unsigned char hdr[kErrHdrSize];
  if (Bfred(h, kErrHdrSize, hdr) == kErrHdrSize && std::memcmp(hdr, "ERRMSGO\0", 8) == 0) {
    std::int32_t off, len;
    std::memcpy(&off, hdr + 124, 4);
    std::memcpy(&len, hdr + 128, 4);
    if (off >= 0 && len > 0 && Bfseek(h, off, "T") >= 0) {
      const std::int32_t keep = len < kErrMsgMax ? len : kErrMsgMax;
      const int got = Bfred(h, keep, g_errmsg);
      g_errmsg_len = got > 0 ? got : 0;
    }
  }
  Bfcls(h);
}

// Digits only, with an optional sign first.
bool IsNumber(const char* t) {
  if (*t == '+' || *t == '-') ++t;
  if (*t == '\0') return false;
  for (; *t != '\0'; ++t)
    if (*t < '0' || *t > '9') return false;
  return true;
}

// MODE TRACE, MEASURE, SUBMODULE, ELAPS and MEMCHECK.
void SetMode(unsigned* flags, unsigned char mode, bool memchk) {
  if ((*flags & kFlgMode) == 0) return;
  g_mode_set = mode;
  if (BdgSnpMode != kOff) BdgSnpMode = mode;
  if (memchk) g_memchk = true;
  *flags &= ~kFlgMode;
}

// ON and OFF after SNAP (or SNPCHG, which has no further effect).
void SetSnap(unsigned* flags, bool on) {
  if (*flags & kFlgSnap) {
    BdgSnpMode = on ? (g_mode_set != 0 ? g_mode_set : kTrace) : kOff;
    *flags &= ~kFlgSnap;
  } else if (*flags & kFlgSnpChg) {
    *flags &= ~kFlgSnpChg;
  }
}

// Acts on one token of the control file.
void Token(const char* t, unsigned* flags) {
  if (std::strcmp(t, "CALLEDBY") == 0) {
    *flags = kFlgCalledBy;
    BeginGroup();
    g_calledby_used = true;
  } else if (std::strcmp(t, "END") == 0) {
    *flags = 0;
  } else if (std::strcmp(t, "ENTRY") == 0) {
    *flags = (*flags & kFlgCalledBy) | kFlgEntry;
    if (*flags & kFlgCalledBy) EndGroup();
    else g_entry_used = true;
  } else if (std::strcmp(t, "SNAP") == 0) {
    *flags = kFlgSnap;
  } else if (std::strcmp(t, "MODE") == 0) {
    *flags = kFlgMode;
  } else if (std::strcmp(t, "SNPCHG") == 0) {
    *flags = kFlgSnpChg;
  } else if (std::strcmp(t, "LEVEL") == 0) {
    *flags = kFlgLevel;
  } else if (std::strcmp(t, "ON") == 0) {
    SetSnap(flags, true);
  } else if (std::strcmp(t, "OFF") == 0) {
    SetSnap(flags, false);
  } else if (std::strcmp(t, "TRACE") == 0) {
    SetMode(flags, kTrace, false);
  } else if (std::strcmp(t, "MEASURE") == 0) {
    SetMode(flags, kMeasure, false);
  } else if (std::strcmp(t, "SUBMODULE") == 0) {
    SetMode(flags, kSubmodule, false);
  } else if (std::strcmp(t, "ELAPS") == 0) {
    SetMode(flags, kElaps, false);
  } else if (std::strcmp(t, "MEMCHECK") == 0) {
    SetMode(flags, kTrace, true);
  } else if (IsNumber(t)) {
    if (*flags & kFlgLevel) {
      *flags &= ~kFlgLevel;
    } else {
      *flags = 0;
      SetIds(t);
    }
  } else {
    const bool cb = (*flags & kFlgCalledBy) != 0;
    const bool en = (*flags & kFlgEntry) != 0;
    if (cb && !en) AddCaller(t);
    else if (en && !cb) AddEntry(t);
    else if (cb && en) AddTarget(t);
    else if (*flags == 0) SetIds(t);
  }
}

// Gives back what a previous start took.
void Release() {
  if (g_out >= 0) Bfcls(g_out);
  g_out = -1;
  std::free(BdgLvlTbl);
  BdgLvlTbl = nullptr;
  BdgMaxId = -1;
  MsrFree();
  ClearTables();
  MemTrcClear();
  BdgSnpMode = kOff;
  g_mode_set = kTrace;
  g_memchk = false;
}

// Tracing off, settings and tables as before any control file.
void CtlReset() {
  BdgSnpMode = kOff;
  g_mode_set = kTrace;
  g_memchk = false;
  g_entry_used = false;
  g_calledby_used = false;
  g_ctl_read = false;
  ClearTables();
  MemTrcClear();
}

}  // namespace

int Bdgctl(const char* ctlpath) {
  CtlReset();
  if (ctlpath == nullptr || ctlpath[0] == '\0') return 0;
  const int h = Bfopn(Bfhost(), ctlpath, "TR", "B");
  // A missing file leaves tracing off; a device that might never end is
  // refused by the file layer and stops the run.
  if (h < 0) {
    if (BfDevChk(ctlpath) == 0) return 0;
    std::printf("\n### Bdgctl ERROR(-2): snap control file %s is a device, not a file\n", ctlpath);
    return -2;
  }
  g_ctl_read = true;

  static const char kSep[] = ", :\t\n";
  char line[kLineSize + 1];
  unsigned flags = 0;
  long long total = 0;
  for (int n; (n = Bfgets(h, kLineSize, line)) > 0;) {
    line[kLineSize] = '\0';
    // No control file a user writes comes near this size: stop instead of
    // reading on.
    total += n;
    if (total > kCtlMaxBytes) {
      Bfcls(h);
      std::printf("\n### Bdgctl ERROR(-2): snap control file %s is longer than %d bytes\n",
                  ctlpath, kCtlMaxBytes);
      CtlReset();
      return -2;
    }
    if (line[0] == '#' && line[1] == '!') MemTrcLine(line);
    flags &= kFlgCalledBy;
    char* save = nullptr;
    for (char* t = strtok_r(line, kSep, &save); t != nullptr; t = strtok_r(nullptr, kSep, &save)) {
      if (t[0] == '#') break;
      Token(t, &flags);
    }
  }
  Bfcls(h);
  SortTables();
  return 0;
}

int BdgFrmIni(const char* ctlpath, const char* outpath, const char* errpath,
              std::int32_t digits) {
  Release();
  g_started = true;
  const char* host = Bfhost();
  if (errpath != nullptr && errpath[0] != '\0') ChkErrMsg(host, errpath);

  const bool outgiven = outpath != nullptr && outpath[0] != '\0';
  if (outgiven) g_out = Bfopn(host, outpath, "TW", "B");

  BdgChain = &BdgRootFrm;
  BdgDepth = 0;
  if (digits <= 0) return -1;
  long long size = 1;
  for (std::int32_t i = 0; i < digits && size <= INT32_MAX; ++i) size *= 10;
  // Taken zero-filled from the system: only the pages of the ids a run
  // meets are ever touched.
  if (size <= INT32_MAX - 64)
    BdgLvlTbl = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(size), 1));
  if (BdgLvlTbl == nullptr) {
    NoMemory();
    return -1;
  }
  BdgMaxId = static_cast<std::int32_t>(size - 1);

  const int ctl = Bdgctl(ctlpath);

  if (BdgSnpMode == kOff) {
    // Only a control file sets levels: without one the table is still clear.
    if (g_ctl_read) std::memset(BdgLvlTbl, 0, static_cast<std::size_t>(size));
  } else if (g_entry_used || g_calledby_used) {
    for (long long i = 0; i < size; ++i)
      if (BdgLvlTbl[i] == 0) BdgLvlTbl[i] = 255;
  }

  if ((g_mode_set == kMeasure || g_mode_set == kElaps) && MsrAlloc() != 0) {
    NoMemory();
    return -1;
  }
  if (ctl < 0) return -2;
  return (outgiven && g_out < 0) ? -1 : 0;
}

int BdgFrmTrm() {
  BdgFlshBuf();
  Release();
  g_started = false;
  return 0;
}
