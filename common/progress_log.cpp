// The BATCHF progress log: one row at the start and end of the run, of every
// stage and at steps inside the stages, each with the time since the start
// of the run and of the stage. Every row opens the file for appending,
// writes and closes it, so an outside reader sees complete rows. The log is
// used only when the file named by BATCHF exists at the start of the run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "common/nscmn.h"

namespace {

constexpr int kNamMax = 4096;

struct BatState {
  int inUse;
  char filNam[kNamMax];
  int stgNo;
  char stgNam[13];
  std::time_t runStr;
  std::time_t stgStr;
};

BatState g_bat;

// Elapsed seconds since start, split into two-digit hh, mm and ss texts.
struct Hms {
  char h[3], m[3], s[3];
};

Hms batElapsed(std::time_t start, std::time_t now) {
  long long d = static_cast<long long>(now) - static_cast<long long>(start);
  if (d < 0) d = 0;
  if (d > 359999) d = 359999;
  int hh = static_cast<int>(d / 3600);
  int mm = static_cast<int>((d - hh * 3600LL) / 60);
  int ss = static_cast<int>(d - hh * 3600LL - mm * 60LL);
  Hms t;
  t.h[0] = static_cast<char>('0' + hh / 10);
  t.h[1] = static_cast<char>('0' + hh % 10);
  t.m[0] = static_cast<char>('0' + mm / 10);
  t.m[1] = static_cast<char>('0' + mm % 10);
  t.s[0] = static_cast<char>('0' + ss / 10);
  t.s[1] = static_cast<char>('0' + ss % 10);
  t.h[2] = t.m[2] = t.s[2] = '\0';
  return t;
}

// Appends one row to the log: 0, or -1 when it cannot be opened.
int batAppendRow(const char* row) {
  int fd = Bfopn(Bfhost(), g_bat.filNam, "TA", "N");
  if (fd < 0) return -1;
  Bfputs(fd, row);
  Bfcls(fd);
  return 0;
}

}  // namespace

int NScmnBatStr(int mode, int stgNo, const char* name) {
  BDG_TRACE(BDG_ID_NScmnBatStr, "NScmnBatStr");
  char row[256];
  if (mode == 0) {
    g_bat.inUse = 0;
    const char* env = std::getenv("BATCHF");
    if (env == nullptr || std::strlen(env) >= sizeof(g_bat.filNam)) return 0;
    std::strcpy(g_bat.filNam, env);
    int fd = Bfopn(Bfhost(), g_bat.filNam, "TR", "N");
    if (fd < 0) return 0;
    g_bat.inUse = 1;
    Bfcls(fd);
    fd = Bfopn(Bfhost(), g_bat.filNam, "TA", "N");
    if (fd < 0) return -1;
    g_bat.stgNo = 0;
    g_bat.runStr = std::time(nullptr);
    Hms t = batElapsed(g_bat.runStr, g_bat.runStr);
    Bfputs(fd, "  NO COMMAND      COMMENT                   END / ALL   TOTAL-TIME CMD-TIME\n");
    std::snprintf(row, sizeof(row), "%4d %-12s %-20s                    %2s:%2s:%2s\n", 0, "MAIN",
                  "START", t.h, t.m, t.s);
    Bfputs(fd, row);
    Bfcls(fd);
    return 0;
  }
  if (mode != 1 || !g_bat.inUse) return 0;
  int fd = Bfopn(Bfhost(), g_bat.filNam, "TA", "N");
  if (fd < 0) return -1;
  g_bat.stgNo = stgNo;
  NSprmCopy(g_bat.stgNam, sizeof(g_bat.stgNam), name);
  g_bat.stgStr = std::time(nullptr);
  Hms all = batElapsed(g_bat.runStr, g_bat.stgStr);
  Hms cmd = batElapsed(g_bat.stgStr, g_bat.stgStr);
  std::snprintf(row, sizeof(row), "%4d %-12s %-20s                    %2s:%2s:%2s   %2s:%2s:%2s\n",
                g_bat.stgNo, g_bat.stgNam, "START", all.h, all.m, all.s, cmd.h, cmd.m, cmd.s);
  Bfputs(fd, row);
  Bfcls(fd);
  return 0;
}

int NScmnBatEnd(int flag) {
  BDG_TRACE(BDG_ID_NScmnBatEnd, "NScmnBatEnd");
  if (!g_bat.inUse) return 0;
  std::time_t now = std::time(nullptr);
  Hms all = batElapsed(g_bat.runStr, now);
  Hms cmd = batElapsed(g_bat.stgStr, now);
  char row[256];
  if (flag == 1) {
    std::snprintf(row, sizeof(row), "%4d %-12s %-20s                    %2s:%2s:%2s   %2s:%2s:%2s\n",
                  g_bat.stgNo, g_bat.stgNam, "END", all.h, all.m, all.s, cmd.h, cmd.m, cmd.s);
  } else {
    g_bat.stgNo = 0;
    std::snprintf(row, sizeof(row), "%4d %-12s %-20s                    %2s:%2s:%2s\n", 0, "MAIN",
                  "END", all.h, all.m, all.s);
  }
  return batAppendRow(row);
}

int NScmnBatPrg(const char* comment, int flag, int done, int all) {
  BDG_TRACE(BDG_ID_NScmnBatPrg, "NScmnBatPrg");
  if (!g_bat.inUse) return 0;
  char cmt[21];
  NSprmCopy(cmt, sizeof(cmt), comment);
  std::time_t now = std::time(nullptr);
  Hms tot = batElapsed(g_bat.runStr, now);
  Hms cmd = batElapsed(g_bat.stgStr, now);
  char row[256];
  if (flag == 0)
    std::snprintf(row, sizeof(row), "%4d %-12s   %-20s                  %2s:%2s:%2s   %2s:%2s:%2s\n",
                  g_bat.stgNo, g_bat.stgNam, cmt, tot.h, tot.m, tot.s, cmd.h, cmd.m, cmd.s);
  else
    std::snprintf(row, sizeof(row), "%4d %-12s   %-20s %6d /%6d   %2s:%2s:%2s   %2s:%2s:%2s\n",
                  g_bat.stgNo, g_bat.stgNam, cmt, done, all, tot.h, tot.m, tot.s, cmd.h, cmd.m,
                  cmd.s);
  return batAppendRow(row);
}
