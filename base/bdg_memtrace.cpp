// Memory watches: words of memory shown after each trace line, defined by
// the control file's "#!MEMTRACE" lines. Only memory that the memory
// manager holds is ever read; any other address shows as unreadable.
#include <cctype>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_internal.h"
#include "base/bm.h"
#include "base/bm_internal.h"

namespace bdg {
namespace {

constexpr int kWatchMax = 10;
// Most words one watch shows after a trace line (205 rows of five).
constexpr std::int32_t kWatchWords = 1024;

enum WatchState : std::int32_t { kNone = 0, kShown = 1, kUnreadable = 2, kCellUnreadable = 3 };

struct Watch {
  std::uintptr_t addr;   // watched address, or the pointer cell
  std::int32_t words;    // number of words shown
  std::int64_t offset;   // bytes subtracted from the address or pointer
  bool pointer;          // the cell holds the start address
  bool sflag;            // "S" given before the address (no further effect)
  std::int32_t state;
  std::uint32_t last;    // first word last shown
};

Watch g_watch[kWatchMax];
int g_nwatch = 0;
char g_mode = 0;

// Reads one word of held memory through the manager, which may keep it
// guarded; false when the word lies outside the held chunks.
bool Peek32(std::uintptr_t a, std::uint32_t* v) {
  return BmPeekWord(reinterpret_cast<const void*>(a), v);
}

// Reads a native pointer held at a (two words, in memory order).
bool PeekPtr(std::uintptr_t a, std::uintptr_t* v) {
  std::uint32_t w[2];
  if (!Peek32(a, &w[0]) || !Peek32(a + 4, &w[1])) return false;
  static_assert(sizeof(std::uintptr_t) == sizeof w);
  std::memcpy(v, w, sizeof *v);
  return true;
}

// Writes into the snap output, and on standard output in display mode P.
void Out(const char* text) {
  Put(text);
  if (g_mode == 'P') std::fputs(text, stdout);
}

// Splits the next token off at the memory-trace separators.
const char* NextToken(char** cursor) {
  static const char kSep[] = " \t;:/,\n";
  char* s = *cursor + std::strspn(*cursor, kSep);
  if (*s == '\0') {
    *cursor = s;
    return nullptr;
  }
  char* e = s + std::strcspn(s, kSep);
  if (*e != '\0') *e++ = '\0';
  *cursor = e;
  return s;
}

long long Number(const char* s) { return std::strtoll(s, nullptr, 0); }

// An offset in words as bytes, bounded so that nothing overflows.
std::int64_t OffsetBytes(const char* s) {
  constexpr long long kMax = 1LL << 40;
  const long long n = Number(s);
  return 4 * (n > kMax ? kMax : (n < -kMax ? -kMax : n));
}

// True when the line starts with the keyword followed by a separator or its end.
bool IsKeyword(const char* line, const char* key) {
  const std::size_t n = std::strlen(key);
  return std::strncmp(line, key, n) == 0 && std::strchr(" \t;:/,\n", line[n]) != nullptr;
}

// Writes the pending trace line before the first thing shown; a watch other
// than the first puts a newline after it.
void ShowLine(const char* line, bool* pending, int i) {
  if (!*pending) return;
  Out(line);
  if (i != 0) Out("\n");
  *pending = false;
}

// Appends one word of a row ("%8.8x " or hyphens), never past the buffer.
void AppendWord(char* buf, std::size_t size, int* len, bool readable, std::uint32_t v) {
  if (*len < 0 || static_cast<std::size_t>(*len) >= size) return;
  const int n = readable ? std::snprintf(buf + *len, size - *len, "%8.8x ", v)
                         : std::snprintf(buf + *len, size - *len, "-------- ");
  if (n > 0) *len += n;
}

}  // namespace

void MemTrcClear() {
  g_nwatch = 0;
  g_mode = 0;
}

bool MemTrcActive() { return g_nwatch > 0; }

char MemTrcMode() { return g_mode; }

void MemTrcLine(const char* line) {
  const char* rest;
  bool add;
  if (IsKeyword(line, "#!MEMTRACEADD")) {
    add = true;
    rest = line + 13;
  } else if (IsKeyword(line, "#!MEMTRACE")) {
    add = false;
    rest = line + 10;
  } else {
    return;
  }
  if (add && g_nwatch >= kWatchMax) return;
  if (!add) {
    g_nwatch = 0;
    g_mode = 0;
  }
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s", rest);
  char* cur = buf;

  Watch w{};
  const char* tok = NextToken(&cur);
  if (tok == nullptr) return;
  for (;; ++tok) {
    if (*tok == '*') w.pointer = true;
    else if (*tok == 'S' || *tok == 's') w.sflag = true;
    else break;
  }
  const unsigned long long a = std::strtoull(tok, nullptr, 0);
  if (a == 0) return;
  w.addr = static_cast<std::uintptr_t>(a) & ~static_cast<std::uintptr_t>(3);
  if (!add) g_mode = 'D';

  if ((tok = NextToken(&cur)) != nullptr) {
    const long long n = Number(tok);
    w.words = n < 0 ? 0 : (n > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(n));
    if (w.words != 0 && (tok = NextToken(&cur)) != nullptr) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(tok[0])));
      if (tok[1] == '\0' && std::strchr("DXMPS", c) != nullptr) {
        g_mode = c;
      } else {
        if (!add) g_mode = 'D';
        w.offset = OffsetBytes(tok);
      }
      if ((tok = NextToken(&cur)) != nullptr) w.offset = OffsetBytes(tok);
    }
  }
  g_watch[g_nwatch++] = w;
}

void MemTrc(const char* line) {
  bool pending = true;
  char buf[160];
  const bool smode = g_mode == 'S';
  for (int i = 0; i < g_nwatch; ++i) {
    Watch& w = g_watch[i];
    std::uintptr_t start;
    if (w.pointer) {
      std::uintptr_t target = 0;
      if (!PeekPtr(w.addr, &target)) {
        if (!(smode && w.state == kCellUnreadable)) {
          w.state = kCellUnreadable;
          ShowLine(line, &pending, i);
          std::snprintf(buf, sizeof buf, "(%8.8" PRIxPTR ") ........ \n", w.addr);
          Out(buf);
        }
        continue;
      }
      start = target - static_cast<std::uintptr_t>(w.offset);
    } else {
      start = w.addr - static_cast<std::uintptr_t>(w.offset);
    }
    start &= ~static_cast<std::uintptr_t>(3);
    std::uint32_t first = 0;
    if (!Peek32(start, &first)) {
      if (!(smode && w.state == kUnreadable)) {
        w.state = kUnreadable;
        ShowLine(line, &pending, i);
        std::snprintf(buf, sizeof buf, "(%8.8" PRIxPTR ") -------- \n", start);
        Out(buf);
      }
      continue;
    }
    if (smode && w.state == kShown && first == w.last) continue;
    w.state = kShown;
    w.last = first;
    if (pending) {
      Out(line);
      pending = false;
      if (i == 0) {
        std::snprintf(buf, sizeof buf, "(0x%8.8" PRIxPTR ") %8.8x \n", start, first);
        Out(buf);
      } else {
        Out("\n");
      }
    }
    if (i == 0 && w.words < 2) continue;
    // The watch reads only the held memory its start lies in: its row ends
    // at the end of that memory, and at kWatchWords words at most.
    std::int32_t words = w.words < kWatchWords ? w.words : kWatchWords;
    for (std::int32_t k = 1; k < words; ++k) {
      const std::uintptr_t a = start + static_cast<std::uintptr_t>(k) * 4;
      if (!BmInqHeld(reinterpret_cast<const void*>(a), 4)) {
        words = k;
        break;
      }
    }
    int len = 0;
    for (std::int32_t k = 0; k < words; ++k) {
      const std::uintptr_t a = start + static_cast<std::uintptr_t>(k) * 4;
      if (k % 5 == 0)
        len = std::snprintf(buf, sizeof buf, "%5.5d (0x%8.8" PRIxPTR ") : ", k, a);
      std::uint32_t v = 0;
      const bool readable = Peek32(a, &v);
      AppendWord(buf, sizeof buf, &len, readable, v);
      if (k % 5 == 4 || k == words - 1) {
        Out(buf);
        Out("\n");
      }
    }
  }
}

}  // namespace bdg
