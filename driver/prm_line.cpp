// Lines and values of the parameter file: the echo, and the number and word
// conversions that the section readers share.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "driver/nskvn.h"
#include "driver/prm_internal.h"

namespace {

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

void NSprmEcho(int* lineNo, int ok, const NSprmfLine* line) {
  BDG_TRACE(BDG_ID_NSprmEcho, "NSprmEcho");
  ++*lineNo;
  if (ok)
    std::printf("  %2d           %s\n", *lineNo, line->echo);
  else
    std::printf("  %2d <*Error*> %s\n", *lineNo, line->echo);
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
