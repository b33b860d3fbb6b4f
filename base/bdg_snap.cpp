// Status reports and snaps: the status line with the call chain, and the
// snaps of value arrays, single values and text lines into the snap output.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_internal.h"
#include "base/bm.h"
#include "base/bm_internal.h"

namespace {

using namespace bdg;

constexpr int kRowMax = 1024;
const char kOverflow[] = "***** Bdgsnp : 1 LINE OVER FLOW ( MAX = 1024 ) *****\n";

// Value kinds of a format token.
enum Kind : std::int32_t { kNoKind, kStr, kInt, kUns, kFlt, kDbl, kWord8, kShort, kUShort };

struct SnpFmt {
  Kind kind;
  int size;       // bytes per element
  char fmt[48];   // printf format of one value
};

struct OneLetter {
  char c;
  Kind kind;
  int size;
  const char* fmt;
};
const OneLetter kOneLetter[] = {
    {'s', kStr, 0, "  [%s]"},       {'d', kInt, 4, "  %-12d"},     {'o', kUns, 4, "  %-08o"},
    {'x', kUns, 4, "  %-08x"},      {'e', kFlt, 4, "  %-.6e"},     {'f', kFlt, 4, "  %-12.4f"},
    {'g', kFlt, 4, "  %-g"},        {'E', kDbl, 8, "  %-.6e"},     {'F', kDbl, 8, "  %-12.4f"},
    {'G', kDbl, 8, "  %-G"},        {'O', kWord8, 8, "  %-8o"},    {'X', kWord8, 8, "  %-8x"},
    {'h', kUShort, 2, "  %-04x"},   {'i', kShort, 2, "  %-5d"},
};

// Final letter of a longer token: its kind, element size and the letter
// the conversion is rewritten to.
bool LongKind(char c, Kind* kind, int* size, char* conv) {
  switch (c) {
    case 'E': *kind = kDbl; *size = 8; *conv = 'e'; return true;
    case 'F': *kind = kDbl; *size = 8; *conv = 'f'; return true;
    case 'G': *kind = kDbl; *size = 8; *conv = 'G'; return true;
    case 'e': *kind = kFlt; *size = 4; *conv = 'e'; return true;
    case 'f': *kind = kFlt; *size = 4; *conv = 'f'; return true;
    case 'g': *kind = kFlt; *size = 4; *conv = 'g'; return true;
    case 'O': *kind = kWord8; *size = 8; *conv = 'o'; return true;
    case 'X': *kind = kWord8; *size = 8; *conv = 'x'; return true;
    case 'o': *kind = kUns; *size = 4; *conv = 'o'; return true;
    case 'x': *kind = kUns; *size = 4; *conv = 'x'; return true;
    case 'd': *kind = kInt; *size = 4; *conv = 'd'; return true;
    case 'h': *kind = kUShort; *size = 2; *conv = 'x'; return true;
    case 'i': *kind = kShort; *size = 2; *conv = 'd'; return true;
    default: return false;
  }
}

// True when s..e holds only printf flags, a width and a precision.
bool PlainShape(const char* s, const char* e) {
  while (s < e && std::strchr("-+#0", *s) != nullptr) ++s;
  while (s < e && *s >= '0' && *s <= '9') ++s;
  if (s < e && *s == '.') {
    ++s;
    while (s < e && *s >= '0' && *s <= '9') ++s;
  }
  return s == e;
}

// Builds the format of one token (len characters at tok); false when the
// token writes nothing.
bool ParseToken(const char* tok, int len, SnpFmt* f) {
  if (len == 1) {
    for (const OneLetter& o : kOneLetter) {
      if (o.c == tok[0]) {
        f->kind = o.kind;
        f->size = o.size;
        std::snprintf(f->fmt, sizeof f->fmt, "%s", o.fmt);
        return true;
      }
    }
    return false;
  }
  if (len > 32 || !PlainShape(tok, tok + len - 1)) return false;
  const char last = tok[len - 1];
  if (last == 's') {
    f->kind = kStr;
    f->size = 0;
    std::snprintf(f->fmt, sizeof f->fmt, "  [%%%.*s]", len, tok);
    return true;
  }
  char conv;
  if (!LongKind(last, &f->kind, &f->size, &conv)) return false;
  std::snprintf(f->fmt, sizeof f->fmt, "  %%%.*s%c", len - 1, tok, conv);
  return true;
}

// The next token of a format string, separated by "%", blank or tab.
const char* NextToken(const char* s, int* len) {
  s += std::strspn(s, "% \t");
  *len = static_cast<int>(std::strcspn(s, "% \t"));
  return *len > 0 ? s : nullptr;
}

// Formats one value of a non-string kind read from p.
int FormatAt(char* out, int size, const SnpFmt* f, const void* p) {
  std::int32_t i32;
  std::uint32_t u32;
  std::int16_t i16;
  float f32;
  double f64;
  switch (f->kind) {
    case kInt:
      std::memcpy(&i32, p, 4);
      return std::snprintf(out, size, f->fmt, i32);
    case kUns:
    case kWord8:  // the first word of the 8 bytes
      std::memcpy(&u32, p, 4);
      return std::snprintf(out, size, f->fmt, u32);
    case kFlt:
      std::memcpy(&f32, p, 4);
      return std::snprintf(out, size, f->fmt, static_cast<double>(f32));
    case kDbl:
      std::memcpy(&f64, p, 8);
      return std::snprintf(out, size, f->fmt, f64);
    case kShort:
      std::memcpy(&i16, p, 2);
      return std::snprintf(out, size, f->fmt, static_cast<int>(i16));
    case kUShort:
      std::memcpy(&i16, p, 2);
      return std::snprintf(out, size, f->fmt, static_cast<unsigned>(static_cast<int>(i16)));
    default:
      return -1;
  }
}

// Shows all count values with one token's format, columns a row.
void SnapVals(const SnpFmt* f, const void* values, std::int32_t count, std::int32_t columns) {
  char row[kRowMax];
  if (f->kind == kStr) {
    const char* s = static_cast<const char*>(values);
    const int n = std::strlen(s) >= kRowMax ? -1 : std::snprintf(row, sizeof row, f->fmt, s);
    if (n < 0 || n >= kRowMax) {
      Put(kOverflow);
      return;
    }
    Put(row);
    Put("\n");
    return;
  }
  const unsigned char* base = static_cast<const unsigned char*>(values);
  int len = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const unsigned char* p = base + static_cast<std::size_t>(i) * f->size;
    if (i % columns == 0)
      len = std::snprintf(row, sizeof row, "%05d (" BDG_ADR ") :", i, BdgAdr(p));
    const int n = FormatAt(row + len, kRowMax - len, f, p);
    if (n < 0 || len + n >= kRowMax) {
      Put(kOverflow);
      return;
    }
    len += n;
    if ((i + 1) % columns == 0 || i == count - 1) {
      Put(row);
      Put("\n");
    }
  }
}

void LabelLine(const char* label) {
  Put(label != nullptr ? label : "");
  Put(" \n");
}

// The common body of Bdgsnp and BdgDumpWords, after their conditions.
void SnapBody(const char* label, const char* formats, const void* values, std::int32_t count,
              std::int32_t columns) {
  if (count <= 0) {
    PutF("*** The Variable counts(%d) is illegal ***\n", count);
    count = 1;
  }
  if (columns <= 0) {
    PutF("*** The Column counts(%d) is illegal ***\n", columns);
    columns = 1;
  }
  int len;
  const char* tok = formats != nullptr ? NextToken(formats, &len) : nullptr;
  if (tok == nullptr) return;
  LabelLine(label);
  if (values == nullptr) {
    Put("<< NULL >>\n");
    return;
  }
  for (bool first = true; tok != nullptr; tok = NextToken(tok + len, &len), first = false) {
    if (!first) LabelLine(label);
    SnpFmt f;
    if (ParseToken(tok, len, &f)) SnapVals(&f, values, count, columns);
  }
}

// The current frame is traced.
bool Traced() { return BdgChain->lvl > 0; }

// Bdgsnp, BdgSnpVal and BdgSnpLin: traced, and no watch display M or S.
bool SnapOpen() {
  const char m = MemTrcMode();
  return Traced() && m != 'M' && m != 'S';
}

void ChainEntry(const char* pre, const BdgTrcDsc* d) {
  Put(pre);
  Put(d->name != nullptr ? d->name : "");
  PutF("(%d)", d->id);
}

// The call chain of the status report, three callers a line.
void PrtChain() {
  const BdgTrcFrm* f = BdgChain;
  if (f->prev == nullptr || f->dsc == nullptr) return;
  ChainEntry("", f->dsc);
  int n = 0;
  for (f = f->prev; f != nullptr && f->prev != nullptr; f = f->prev) {
    if (f->dsc == nullptr) continue;
    ChainEntry("<-", f->dsc);
    if (++n % 3 == 0) Put("\n");
  }
  Put("\n");
}

}  // namespace

int BdgErrSts(std::int32_t status) {
  PutF("STATUS = %d \n", status);
  PrtChain();
  return Flush();
}

int Bdgsnp(const char* label, const char* formats, const void* values, std::int32_t count,
           std::int32_t columns) {
  if (!SnapOpen()) return 0;
  if (g_memchk) {
    LabelLine(label);
    BmMemChk();
    return 0;
  }
  SnapBody(label, formats, values, count, columns);
  return 0;
}

int BdgDumpWords(const char* label, const char* formats, const void* values, std::int32_t count,
                 std::int32_t columns) {
  if (!Traced()) return 0;
  SnapBody(label, formats, values, count, columns);
  return 0;
}

int BdgSnpVal(const char* label, const char* format, ...) {
  if (!SnapOpen() || g_memchk || format == nullptr) return 0;
  int len;
  const char* tok = NextToken(format, &len);
  SnpFmt f;
  if (tok == nullptr || !ParseToken(tok, len, &f)) return 0;
  char val[kRowMax];
  int n;
  va_list ap;
  va_start(ap, format);
  switch (f.kind) {
    case kStr: {
      const char* s = va_arg(ap, const char*);
      if (s == nullptr) s = "<NULL>";
      n = std::strlen(s) >= kRowMax ? -1 : std::snprintf(val, sizeof val, f.fmt, s);
      break;
    }
    case kInt:
    case kUns: {
      const std::int32_t v = va_arg(ap, int);
      n = FormatAt(val, kRowMax, &f, &v);
      break;
    }
    case kShort:
    case kUShort: {
      const std::int16_t v = static_cast<std::int16_t>(va_arg(ap, int));
      n = FormatAt(val, kRowMax, &f, &v);
      break;
    }
    case kFlt:
    case kDbl:
      n = std::snprintf(val, sizeof val, f.fmt, va_arg(ap, double));
      break;
    default: {  // the 8-byte kinds show the first word of the double
      const double v = va_arg(ap, double);
      n = FormatAt(val, kRowMax, &f, &v);
      break;
    }
  }
  va_end(ap);
  if (n < 0 || n >= kRowMax) {
    Put(kOverflow);
    return 0;
  }
  Put(label != nullptr ? label : "");
  Put(" ");
  Put(val);
  Put("\n");
  return 0;
}

int BdgSnpLin(const char* text) {
  if (!SnapOpen() || g_memchk || text == nullptr) return 0;
  Put(text);
  Put("\n");
  return 0;
}

int BdgSnpTitle(const char* name, const char* title) {
  if (name != nullptr && title != nullptr) return BdgSnpLinF("<%s> %s", name, title);
  if (name != nullptr) return BdgSnpLinF("<%s>", name);
  return BdgSnpLin(title);
}

int BdgSnpLinV(const char* format, va_list ap) {
  if (!SnapOpen() || g_memchk || format == nullptr) return 0;
  char line[2048];
  std::vsnprintf(line, sizeof line, format, ap);
  return BdgSnpLin(line);
}

int BdgSnpLinF(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int rc = BdgSnpLinV(format, ap);
  va_end(ap);
  return rc;
}

int BdgSnpAdr(const char* label, const void* p) {
  char text[24];
  std::snprintf(text, sizeof text, BDG_ADR, BdgAdr(p));
  return BdgSnpVal(label, "%s", text);
}
