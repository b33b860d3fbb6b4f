// Lines and values of the parameter file: reading a line, splitting it into
// tokens at blanks, commas and tabs, the echo, and the number conversions
// that the section readers share.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "driver/nskvn.h"

namespace {

bool IsSep(char c) { return c == ' ' || c == ',' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of s (optional sign, digits,
// decimal point, exponent); 0 when s does not start with one.
int prmNumLen(const char* s) {
  int i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  int digits = 0;
  while (IsDigit(s[i])) {
    ++i;
    ++digits;
  }
  if (s[i] == '.') {
    ++i;
    while (IsDigit(s[i])) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0) return 0;
  if (s[i] == 'e' || s[i] == 'E') {
    int j = i + 1;
    if (s[j] == '+' || s[j] == '-') ++j;
    if (IsDigit(s[j])) {
      while (IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

// Converts the number of length len at the start of s; false when there is
// none or it does not fit a double.
bool prmNumVal(const char* s, int len, double* val) {
  *val = 0.0;
  if (len == 0) return false;
  char buf[NSPRM_LINLEN];
  if (len >= NSPRM_LINLEN) return false;
  std::memcpy(buf, s, static_cast<size_t>(len));
  buf[len] = '\0';
  double v = std::strtod(buf, nullptr);
  if (!std::isfinite(v)) return false;
  *val = v;
  return true;
}

}  // namespace

int NSprmGetLine(int fd, NSprmfLine* line) {
  BDG_TRACE(BDG_ID_NSprmGetLine, "NSprmGetLine");
  char buf[NSPRM_LINLEN];
  buf[0] = '\0';
  int n = Bfgets(fd, NSPRM_LINLEN, buf);
  if (n <= 0) return 0;
  buf[NSPRM_LINLEN - 1] = '\0';
  line->ntok = 0;
  line->bad = 0;
  line->cut = n == NSPRM_LINLEN - 1 && buf[n - 1] != '\n' ? 1 : 0;
  // A line with a NUL byte (even a line that begins with one) is no end of
  // the file: it is a bad line, echoed with its NUL bytes shown as blanks.
  if (n < NSPRM_LINLEN && std::strlen(buf) < static_cast<std::size_t>(n)) {
    for (int i = 0; i < n; ++i)
      if (buf[i] == '\0') buf[i] = ' ';
    buf[n] = '\0';
    line->bad = 1;
  }
  char* nl = std::strchr(buf, '\n');
  if (nl != nullptr) *nl = '\0';
  std::memcpy(line->echo, buf, sizeof(buf));
  std::memcpy(line->text, buf, sizeof(buf));
  if (line->bad) {
    line->text[0] = '\0';
    return 1;
  }
  char* p = line->text;
  while (*p != '\0' && line->ntok < NSPRM_TOKMAX) {
    while (IsSep(*p)) ++p;
    if (*p == '\0') break;
    line->tokA[line->ntok++] = p;
    while (*p != '\0' && !IsSep(*p)) ++p;
    if (*p != '\0') *p++ = '\0';
  }
  return 1;
}

void NSprmEcho(int* lineNo, int ok, const NSprmfLine* line) {
  BDG_TRACE(BDG_ID_NSprmEcho, "NSprmEcho");
  ++*lineNo;
  if (ok)
    std::printf("  %2d           %s\n", *lineNo, line->echo);
  else
    std::printf("  %2d <*Error*> %s\n", *lineNo, line->echo);
}

const char* NSprmTok(const NSprmfLine* line, int i) {
  BDG_TRACE(BDG_ID_NSprmTok, "NSprmTok");
  if (i < 0 || i >= line->ntok) return nullptr;
  return line->tokA[i];
}

bool NSprmIsCmt(const NSprmfLine* line) {
  BDG_TRACE(BDG_ID_NSprmIsCmt, "NSprmIsCmt");
  if (line->ntok == 0) return true;
  const char* t = line->tokA[0];
  return t[0] == '#' || (t[0] == '/' && t[1] == '*');
}

int NSprmRealEnd(const char* tok, double* val) {
  BDG_TRACE(BDG_ID_NSprmRealEnd, "NSprmRealEnd");
  *val = 0.0;
  if (tok == nullptr) return 0;
  int len = prmNumLen(tok);
  if (!prmNumVal(tok, len, val)) return 0;
  return tok[len] == '\0' ? 1 : 0;
}

double NSprmReal(const char* tok) {
  BDG_TRACE(BDG_ID_NSprmReal, "NSprmReal");
  double v = 0.0;
  if (tok != nullptr) prmNumVal(tok, prmNumLen(tok), &v);
  return v;
}

int NSprmIntEnd(const char* tok, std::int32_t* val) {
  BDG_TRACE(BDG_ID_NSprmIntEnd, "NSprmIntEnd");
  if (tok == nullptr) return 0;
  int i = (tok[0] == '+' || tok[0] == '-') ? 1 : 0;
  if (!IsDigit(tok[i])) return 0;
  while (IsDigit(tok[i])) ++i;
  if (tok[i] != '\0') return 0;
  errno = 0;
  long long v = std::strtoll(tok, nullptr, 10);
  if (errno != 0 || v < INT32_MIN || v > INT32_MAX) return 0;
  *val = static_cast<std::int32_t>(v);
  return 1;
}

std::int32_t NSprmCut(double val) {
  BDG_TRACE(BDG_ID_NSprmCut, "NSprmCut");
  if (std::isnan(val)) return 0;
  if (val >= 2147483647.0) return INT32_MAX;
  if (val <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(val);
}

void NSprmCopy(char* dst, int size, const char* src) {
  BDG_TRACE(BDG_ID_NSprmCopy, "NSprmCopy");
  if (size <= 0) return;
  int n = 0;
  if (src != nullptr)
    while (n < size - 1 && src[n] != '\0') {
      dst[n] = src[n];
      ++n;
    }
  dst[n] = '\0';
}

void NSprmJoin(char* dst, int size, const char* a, const char* b) {
  BDG_TRACE(BDG_ID_NSprmJoin, "NSprmJoin");
  NSprmCopy(dst, size, a);
  int n = static_cast<int>(std::strlen(dst));
  NSprmCopy(dst + n, size - n, b);
}

bool NSprmIs(const char* tok, const char* word) {
  BDG_TRACE(BDG_ID_NSprmIs, "NSprmIs");
  return tok != nullptr && std::strcmp(tok, word) == 0;
}

int NSprmOnOff(const char* tok) {
  BDG_TRACE(BDG_ID_NSprmOnOff, "NSprmOnOff");
  if (NSprmIs(tok, "ON")) return 1;
  if (NSprmIs(tok, "OFF")) return 0;
  return -1;
}
