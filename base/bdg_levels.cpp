// Trace levels: the name tables the control file fills (ENTRY names,
// wildcard patterns, CALLEDBY targets and their caller groups), the level
// decision at a function's entry and the run-time change of one level.
#include <regex.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_internal.h"

namespace bdg {
namespace {

constexpr int kEntryMax = 28;
constexpr int kWildMax = 28;
constexpr int kTargetMax = 50;
constexpr int kCallerMax = 50;

struct Name {
  char s[kNameMax + 1];
};
struct Caller {
  char name[kNameMax + 1];
  bool end;  // last caller of its group
};
struct Target {
  char name[kNameMax + 1];
  std::int32_t group;  // first caller of its group; kCallerMax never matches
};

Name g_entries[kEntryMax];
int g_nentries = 0;
regex_t g_wild[kWildMax];
int g_nwild = 0;
Target g_targets[kTargetMax];
int g_ntargets = 0;
Caller g_callers[kCallerMax];
int g_ncallers = 0;
int g_group_start = 0;
std::int32_t g_group_idx = kCallerMax;
int g_overprint = -1;  // BDG_ENTEY_OVER_PRINT, looked up at the first overflow

bool Fits(const char* name) { return name != nullptr && std::strlen(name) <= kNameMax; }

void Overflow(const char* fmt, const char* name) {
  if (g_overprint < 0) g_overprint = std::getenv("BDG_ENTEY_OVER_PRINT") != nullptr ? 1 : 0;
  if (g_overprint == 1) std::fprintf(stderr, fmt, name);
}

bool IsEntry(const char* name) {
  int lo = 0, hi = g_nentries - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = std::strcmp(g_entries[mid].s, name);
    if (c == 0) return true;
    if (c < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  return false;
}

bool IsWild(const char* name) {
  for (int i = 0; i < g_nwild; ++i)
    if (regexec(&g_wild[i], name, 0, nullptr, 0) == 0) return true;
  return false;
}

// Index of the first target of that name, or -1.
int FindTarget(const char* name) {
  int lo = 0, hi = g_ntargets;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (std::strcmp(g_targets[mid].name, name) < 0) lo = mid + 1;
    else hi = mid;
  }
  return lo < g_ntargets && std::strcmp(g_targets[lo].name, name) == 0 ? lo : -1;
}

// True when the caller's name is in the group that starts at index group.
bool InGroup(std::int32_t group, const char* caller) {
  if (caller == nullptr) return false;
  for (std::int32_t i = group; i >= 0 && i < g_ncallers; ++i) {
    if (std::strcmp(g_callers[i].name, caller) == 0) return true;
    if (g_callers[i].end) return false;
  }
  return false;
}

// True when some CALLEDBY target of that name lists the immediate caller
// of the current frame.
bool CallerListed(int first, const char* name) {
  const BdgTrcFrm* prev = BdgChain->prev;
  const char* caller = (prev != nullptr && prev->prev != nullptr && prev->dsc != nullptr)
                           ? prev->dsc->name
                           : nullptr;
  for (int i = first; i < g_ntargets && std::strcmp(g_targets[i].name, name) == 0; ++i)
    if (InGroup(g_targets[i].group, caller)) return true;
  return false;
}

// Parses a decimal number with an optional sign (no number gives 0),
// clamped to the range of the level table's ids.
long long IdNumber(const char* s, const char* end) {
  bool neg = false;
  if (s < end && (*s == '+' || *s == '-')) neg = *s++ == '-';
  long long v = 0;
  while (s < end && *s >= '0' && *s <= '9') {
    if (v < 100000000000LL) v = v * 10 + (*s - '0');
    ++s;
  }
  return neg ? -v : v;
}

long long Clamp(long long v) { return v < 0 ? 0 : (v > BdgMaxId ? BdgMaxId : v); }

}  // namespace

void ClearTables() {
  for (int i = 0; i < g_nwild; ++i) regfree(&g_wild[i]);
  g_nwild = 0;
  g_nentries = 0;
  g_ntargets = 0;
  g_ncallers = 0;
  std::memset(g_entries, 0, sizeof g_entries);
  std::memset(g_targets, 0, sizeof g_targets);
  std::memset(g_callers, 0, sizeof g_callers);
  g_group_start = 0;
  g_group_idx = kCallerMax;
  g_overprint = -1;
}

void AddEntry(const char* name) {
  if (name == nullptr) return;
  if (std::strchr(name, '*') != nullptr) {
    if (g_nwild >= kWildMax) {
      Overflow("Snap WC Entry Table Overflow : ignored %s\n", name);
      return;
    }
    if (!Fits(name)) return;
    // "^", the name with every "*" as ".*", "$".
    char pat[2 * kNameMax + 3];
    int k = 0;
    pat[k++] = '^';
    for (const char* p = name; *p != '\0'; ++p) {
      if (*p == '*') pat[k++] = '.';
      pat[k++] = *p;
    }
    pat[k++] = '$';
    pat[k] = '\0';
    if (regcomp(&g_wild[g_nwild], pat, REG_NOSUB) == 0) ++g_nwild;
    return;
  }
  if (g_nentries >= kEntryMax) {
    Overflow("Snap Entry Table Overflow : ignored %s\n", name);
    return;
  }
  if (!Fits(name)) return;
  std::strcpy(g_entries[g_nentries++].s, name);
}

void BeginGroup() {
  g_group_start = g_ncallers;
  g_group_idx = g_group_start;
}

void AddCaller(const char* name) {
  if (g_ncallers >= kCallerMax || !Fits(name)) return;
  Caller& c = g_callers[g_ncallers++];
  std::strcpy(c.name, name);
  c.end = false;
}

void EndGroup() {
  if (g_ncallers > g_group_start) {
    g_callers[g_ncallers - 1].end = true;
    g_group_idx = g_group_start;
  } else {
    g_group_idx = kCallerMax;  // a group without callers matches no call
  }
}

void AddTarget(const char* name) {
  if (g_ntargets >= kTargetMax || !Fits(name)) return;
  Target& t = g_targets[g_ntargets++];
  std::strcpy(t.name, name);
  t.group = g_group_idx;
}

void SetIds(const char* token) {
  if (BdgLvlTbl == nullptr || BdgMaxId < 0 || token == nullptr) return;
  const char* end = token + std::strlen(token);
  const char* dash = std::strchr(token, '-');
  if (dash != nullptr) {
    long long lo = Clamp(IdNumber(token, dash));
    long long hi = Clamp(IdNumber(dash + 1, end));
    for (long long i = lo; i <= hi; ++i) BdgLvlTbl[i] = 1;
    return;
  }
  long long id = IdNumber(token, end);
  if (id >= 0 && id <= BdgMaxId) BdgLvlTbl[id] = 1;
}

void SortTables() {
  // Insertion sorts: the tables are small, and equal targets keep file order.
  for (int i = 1; i < g_nentries; ++i) {
    Name x = g_entries[i];
    int j = i;
    for (; j > 0 && std::strcmp(g_entries[j - 1].s, x.s) > 0; --j) g_entries[j] = g_entries[j - 1];
    g_entries[j] = x;
  }
  for (int i = 1; i < g_ntargets; ++i) {
    Target x = g_targets[i];
    int j = i;
    for (; j > 0 && std::strcmp(g_targets[j - 1].name, x.name) > 0; --j)
      g_targets[j] = g_targets[j - 1];
    g_targets[j] = x;
  }
}

}  // namespace bdg

using namespace bdg;

void BdgTrcEnt(const BdgTrcDsc* dsc) {
  BdgTrcFrm* frm = BdgChain;
  if (dsc == nullptr || frm->prev == nullptr) return;
  const char* name = dsc->name != nullptr ? dsc->name : "";
  const std::int32_t id = dsc->id;
  const bool decidable = g_started && BdgLvlTbl != nullptr && id > 0 && id < BdgMaxId;
  constexpr std::int8_t kUndecided = -1;  // table byte 255
  constexpr std::int8_t kByCaller = -2;   // table byte 254

  if (frm->lvl == kUndecided && decidable) {
    int t;
    if (IsEntry(name) || IsWild(name)) {
      BdgLvlTbl[id] = 1;
      frm->lvl = 1;
    } else if ((t = FindTarget(name)) >= 0) {
      frm->lvl = 2;
      if (!CallerListed(t, name)) {
        BdgLvlTbl[id] = 254;
        frm->lvl = kByCaller;
      }
    } else {
      BdgLvlTbl[id] = 0;
      frm->lvl = 0;
    }
  } else if (frm->lvl == kByCaller && decidable) {
    int t = FindTarget(name);
    if (t >= 0 && CallerListed(t, name)) frm->lvl = 2;
  }
  if (frm->lvl > 0 && BdgSnpMode != kOff) BdgTrcLin(BDG_ENTER, name, id);
}

int BdgSetLvl(std::int32_t lvl, std::int32_t id) {
  if (id < 1 || id > BdgMaxId || (lvl != 0 && lvl != 1)) return -1;
  if (BdgSnpMode == kOff) return 0;
  if (BdgLvlTbl != nullptr) BdgLvlTbl[id] = static_cast<unsigned char>(lvl);
  BdgTrcFrm* cur = BdgChain;
  if (cur->prev != nullptr && cur->dsc != nullptr && cur->dsc->id == id)
    cur->lvl = static_cast<std::int8_t>(lvl);
  return 0;
}
