// Lines of the parameter file and of the information files: reading a line
// and splitting it into tokens at blanks, commas and tabs, with the copy of
// a token into a bounded buffer.
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "common/nscmn.h"

namespace {

bool IsSep(char c) { return c == ' ' || c == ',' || c == '\t'; }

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
