// Memory manager start and end, user-id accounting, areas, the BMLOG call
// log and the memory-use report.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/bm.h"
#include "base/bm_internal.h"

std::int32_t BmStatus = 0;

namespace bm {

std::uint32_t g_uidtbl[256];
int g_started = 0;
std::int32_t g_bsz = 0;
FILE* g_log = nullptr;

namespace {

// Call-log mode, decided once per process at the first BmInit.
enum LogMode : int { kLogUndecided, kLogOff, kLogOn, kLogTrace };
LogMode g_logmode = kLogUndecided;
// What BmTerm calls first, while the areas are still there.
BmEndHook g_endHooks[4] = {};

long long Now() { return static_cast<long long>(std::time(nullptr)); }

void DecideLog() {
  const char* v = std::getenv("BMLOG");
  if (v == nullptr) {
    g_logmode = kLogOff;
    return;
  }
  char mode[16];
  const char* colon = std::strchr(v, ':');
  std::size_t len = colon != nullptr ? static_cast<std::size_t>(colon - v) : std::strlen(v);
  if (len >= sizeof(mode)) {
    g_logmode = kLogOff;
    return;
  }
  std::memcpy(mode, v, len);
  mode[len] = '\0';
  if (std::strcmp(mode, "ON") == 0) {
    g_logmode = kLogOn;
  } else if (std::strcmp(mode, "TRACE") == 0) {
    g_logmode = kLogTrace;
  } else {
    g_logmode = kLogOff;
    return;
  }
  const char* name = (colon != nullptr && colon[1] != '\0') ? colon + 1 : "BmLog";
  g_log = std::fopen(name, "w");
  if (g_log == nullptr) g_log = stdout;
}

void LogMarker(int code) {
  if (g_logmode != kLogTrace || g_log == nullptr) return;
  std::fprintf(g_log, "%-d%s%s%s%-lld\n", code, ":", "BMLOG", ":", Now());
}

void CloseLog() {
  if (g_log != nullptr && g_log != stdout) std::fclose(g_log);
  if (g_log == stdout) std::fflush(stdout);
  g_log = nullptr;
}

BM_NOSAN BmUidRec* FindUid(std::int32_t uid) {
  for (std::uint32_t r = g_uidtbl[uid & 255]; r != 0;) {
    BmUidRec* rec = reinterpret_cast<BmUidRec*>(At(r));
    if (rec->uid == uid) return rec;
    r = rec->next;
  }
  return nullptr;
}

// A new record for the user id, at the head of its bucket; null when its
// block cannot be had.
BM_NOSAN __attribute__((noinline)) BmUidRec* NewUid(std::int32_t uid) {
  auto* rec = static_cast<BmUidRec*>(PoolGet(sizeof(BmUidRec), 1));
  if (rec == nullptr) return nullptr;
  std::uint32_t& head = g_uidtbl[uid & 255];
  rec->uid = uid;
  rec->hash = uid & 255;
  rec->prev = 0;
  rec->next = head;
  rec->newest = 0;
  const std::uint32_t off = OffOf(rec);
  if (head != 0) reinterpret_cast<BmUidRec*>(At(head))->prev = off;
  head = off;
  return rec;
}

// Unlinks a record whose user holds nothing any more and gives its block back.
BM_NOSAN __attribute__((noinline)) void FreeUid(BmUidRec* rec) {
  const std::uint32_t prev = rec->prev;
  const std::uint32_t next = rec->next;
  if (prev != 0) {
    reinterpret_cast<BmUidRec*>(At(prev))->next = next;
  } else {
    g_uidtbl[rec->hash] = next;
  }
  if (next != 0) reinterpret_cast<BmUidRec*>(At(next))->prev = prev;
  PoolPut(rec);
}

// Frees every entry of every user; -2 when an entry is not in use.
BM_NOSAN int FreeAll() {
  for (int bucket = 0; bucket < 256; ++bucket) {
    std::uint32_t r = g_uidtbl[bucket];
    while (r != 0) {
      BmUidRec* rec = reinterpret_cast<BmUidRec*>(Ptr(r));
      std::uint32_t nextrec = rec->next;
      std::uint32_t e = rec->newest;
      while (e != 0) {
        BmPagHdr* hdr = reinterpret_cast<BmPagHdr*>(Ptr(e));
        std::uint32_t older = hdr->older;
        if (!DataInUse(hdr)) return -2;
        if (hdr->kind == kKindFpage) {
          FreeFpageWork(hdr);
        } else if (hdr->kind == kKindVpage) {
          if (FreeVpageWork(hdr) != 0) return -2;
        } else {
          UnrPage(hdr);
        }
        e = older;
      }
      r = nextrec;
    }
  }
  return 0;
}

struct UsageRow {
  int areas, asize, fixs, fsize, vars, vsize;
};

BM_NOSAN UsageRow Usage(BmUidRec* rec) {
  UsageRow u{0, 0, 0, 0, 0, 0};
  for (std::uint32_t e = rec->newest; e != 0;) {
    BmPagHdr* hdr = reinterpret_cast<BmPagHdr*>(Ptr(e));
    if (hdr->kind == kKindArea) {
      u.areas += 1;
      u.asize += PoolUsable(hdr);
    } else if (hdr->kind == kKindFpage) {
      u.fixs += 1;
      auto* fr = reinterpret_cast<BmFpgRec*>(reinterpret_cast<char*>(hdr) + kPagHdrSize);
      for (std::uint32_t c = fr->chain; c != 0;) {
        char* el = Ptr(c);
        u.fsize += PoolUsable(el);
        c = reinterpret_cast<std::uint32_t*>(el)[1];
      }
    } else {
      u.vars += 1;
      auto* vr = reinterpret_cast<BmVpgRec*>(reinterpret_cast<char*>(hdr) + kPagHdrSize);
      for (std::uint32_t s = vr->oldest; s != 0;) {
        char* sh = Ptr(s);
        u.vsize += PoolUsable(sh);
        s = reinterpret_cast<BmVsgHdr*>(sh)->newer;
      }
    }
    e = hdr->older;
  }
  return u;
}

BM_NOSAN void PrtUsage(FILE* fp) {
  std::fprintf(fp, "%10s  %10s %10s %10s %10s %10s %10s\n", "user-id", "#.Areas", "size",
               "#.Fixs", "size", "#.Vars", "size");
  for (int bucket = 0; bucket < 256; ++bucket) {
    for (std::uint32_t r = g_uidtbl[bucket]; r != 0;) {
      BmUidRec* rec = reinterpret_cast<BmUidRec*>(Ptr(r));
      UsageRow u = Usage(rec);
      std::fprintf(fp, "%10d  %10d %10d %10d %10d %10d %10d\n", rec->uid, u.areas, u.asize,
                   u.fixs, u.fsize, u.vars, u.vsize);
      r = rec->next;
    }
  }
}

}  // namespace

void WriteEntry(const char* op) {
  if (g_logmode != kLogTrace || g_log == nullptr) return;
  std::fprintf(g_log, "%-d%s%s%s%-lld\n", 0, ":", op, ":", Now());
}

void WriteResult(const char* op, long long v1, long long v2, long long v3, long long v4,
                 long long v5) {
  if ((g_logmode != kLogOn && g_logmode != kLogTrace) || g_log == nullptr) return;
  std::fprintf(g_log, "%-d%s%s%s%-lld%s%-lld%s%-lld%s%-lld%s%-lld%s%-lld\n", 1, ":", op, ":",
               Now(), ":", v1, ":", v2, ":", v3, ":", v4, ":", v5);
}

void WriteExit(const char* op) {
  if (g_logmode != kLogTrace || g_log == nullptr) return;
  std::fprintf(g_log, "%-d%s%s%s%-lld%s%-d\n", 2, ":", op, ":", Now(), ":", BmStatus);
}

namespace {

BM_NOSAN BM_INLINE BmPagHdr* RegEntry(std::int32_t uid, std::int16_t kind, std::int64_t need,
                                      int zero) {
  void* blk = PoolGet(need, zero);
  if (blk == nullptr) return nullptr;
  BmUidRec* rec = FindUid(uid);
  if (rec == nullptr) {
    rec = NewUid(uid);
    if (rec == nullptr) {
      PoolPut(blk);
      BmStatus = -3;
      return nullptr;
    }
  }
  BmPagHdr* hdr = static_cast<BmPagHdr*>(blk);
  const std::uint32_t off = OffOf(hdr);
  const std::uint32_t older = rec->newest;
  hdr->kind = kind;
  hdr->mark = 0;
  hdr->uidrec = OffOf(rec);
  hdr->newer = 0;
  hdr->older = older;
  if (older != 0) reinterpret_cast<BmPagHdr*>(At(older))->newer = off;
  rec->newest = off;
  return hdr;
}

BM_NOSAN BM_INLINE void UnrEntry(BmPagHdr* hdr) {
  BmUidRec* rec = reinterpret_cast<BmUidRec*>(At(hdr->uidrec));
  const std::uint32_t newer = hdr->newer;
  const std::uint32_t older = hdr->older;
  if (newer != 0) {
    reinterpret_cast<BmPagHdr*>(At(newer))->older = older;
  } else {
    rec->newest = older;
  }
  if (older != 0) reinterpret_cast<BmPagHdr*>(At(older))->newer = newer;
  PoolPut(hdr);
  if (rec->newest == 0) FreeUid(rec);
}

}  // namespace

BM_NOSAN BmPagHdr* RegPage(std::int32_t uid, std::int16_t kind, std::int64_t need, int zero) {
  return RegEntry(uid, kind, need, zero);
}

BM_NOSAN void UnrPage(BmPagHdr* hdr) { UnrEntry(hdr); }

// Relinks an entry whose block moved from old to its new header.
BM_NOSAN static void RelinkMoved(BmPagHdr* hdr) {
  BmUidRec* rec = reinterpret_cast<BmUidRec*>(Ptr(hdr->uidrec));
  if (hdr->newer != 0) {
    reinterpret_cast<BmPagHdr*>(Ptr(hdr->newer))->older = Off(hdr);
  } else {
    rec->newest = Off(hdr);
  }
  if (hdr->older != 0) reinterpret_cast<BmPagHdr*>(Ptr(hdr->older))->newer = Off(hdr);
}

// The area header behind an area address, or null when it is not an area in use.
BM_NOSAN BM_INLINE static BmPagHdr* AreaOf(void* area) {
  if (area == nullptr) return nullptr;
  char* hdr = static_cast<char*>(area) - kPagHdrSize;
  if (!DataInUse(hdr)) return nullptr;
  BmPagHdr* h = reinterpret_cast<BmPagHdr*>(hdr);
  return h->kind == kKindArea ? h : nullptr;
}

}  // namespace bm

using namespace bm;

int BmInit(std::int32_t bsz) {
  if (g_logmode == kLogUndecided) DecideLog();
  LogMarker(-1);
  Enter("BmInit");
  if (g_started) {
    BmStatus = -1;
  } else if (bsz <= 0) {
    BmStatus = -2;
  } else {
    g_started = 1;
    g_bsz = bsz;
    std::memset(g_uidtbl, 0, sizeof(g_uidtbl));
    if (BmPoolInit() != 0) {
      g_started = 0;
      BmStatus = -3;
    }
  }
  if (BmStatus != 0) {
    LogExit("BmInit");
    return 1;
  }
  LogResult("BmInit", bsz, 0, 0, 0, 0);
  LogExit("BmInit");
  return 0;
}

int BmOnTerm(BmEndHook hook) {
  for (BmEndHook& h : g_endHooks) {
    if (h == hook) return 0;
    if (h == nullptr) {
      h = hook;
      return 0;
    }
  }
  return 1;
}

int BmTerm() {
  Enter("BmTerm");
  if (!g_started) {
    BmStatus = -1;
    LogExit("BmTerm");
    return 1;
  }
  for (BmEndHook h : g_endHooks) {
    if (h != nullptr) h();
  }
  if (FreeAll() != 0) {
    BmStatus = -2;
    LogExit("BmTerm");
    return 1;
  }
  g_started = 0;
  LogResult("BmTerm", 0, 0, 0, 0, 0);
  LogMarker(-2);
  LogExit("BmTerm");
  CloseLog();
  return 0;
}

BM_NOSAN BM_INLINE static void* AllocArea(const char* op, std::int32_t uid, std::int32_t size,
                                          int zero) {
  Enter(op);
  void* result = nullptr;
  if (!g_started) {
    BmStatus = -1;
  } else if (size <= 0) {
    BmStatus = -2;
  } else if (BmPagHdr* hdr =
                 RegEntry(uid, kKindArea, static_cast<std::int64_t>(size) + kPagHdrSize, zero)) {
    result = reinterpret_cast<char*>(hdr) + kPagHdrSize;
    BM_UNPOISON(result, static_cast<std::size_t>(size));
    LogResult(op, uid, size, AddrVal(result), 0, 0);
  }
  LogExit(op);
  return result;
}

BM_NOSAN void* BmAllocArea(std::int32_t uid, std::int32_t size) {
  return AllocArea("BmAllocArea", uid, size, 0);
}

BM_NOSAN void* BmCAllocArea(std::int32_t uid, std::int32_t size) {
  return AllocArea("BmCAllocArea", uid, size, 1);
}

// Bytes of count elements of elsz bytes; -1 when a factor is not above 0
// (count may be 0 only to give 0) or the product does not fit an int32.
static std::int64_t AryBytes(std::int64_t count, std::int64_t elsz) {
  std::int64_t n = 0;
  if (count < 0 || elsz <= 0 || __builtin_mul_overflow(count, elsz, &n) || n > INT32_MAX) {
    return -1;
  }
  return n;
}

// An area operation whose size does not fit: refused as too large (-2).
static void* RefuseArea(const char* op) {
  Enter(op);
  BmStatus = g_started ? -2 : -1;
  LogExit(op);
  return nullptr;
}

BM_NOSAN void* BmAllocAry(std::int32_t uid, std::int64_t count, std::int64_t elsz) {
  std::int64_t n = AryBytes(count, elsz);
  if (n < 0) return RefuseArea("BmAllocArea");
  return AllocArea("BmAllocArea", uid, static_cast<std::int32_t>(n), 0);
}

BM_NOSAN void* BmCAllocAry(std::int32_t uid, std::int64_t count, std::int64_t elsz) {
  std::int64_t n = AryBytes(count, elsz);
  if (n < 0) return RefuseArea("BmCAllocArea");
  return AllocArea("BmCAllocArea", uid, static_cast<std::int32_t>(n), 1);
}

void* BmReallocAry(void* area, std::int64_t count, std::int64_t elsz) {
  std::int64_t n = AryBytes(count, elsz);
  if (n < 0) return RefuseArea("BmReallocArea");
  return BmReallocArea(area, static_cast<std::int32_t>(n));
}

BM_NOSAN void BmInqUse(std::int32_t* areas, std::int32_t* fpages, std::int32_t* vpages) {
  std::int32_t n[3] = {0, 0, 0};
  if (g_started) {
    for (int bucket = 0; bucket < 256; ++bucket) {
      for (std::uint32_t r = g_uidtbl[bucket]; r != 0;) {
        BmUidRec* rec = reinterpret_cast<BmUidRec*>(Ptr(r));
        for (std::uint32_t e = rec->newest; e != 0;) {
          BmPagHdr* hdr = reinterpret_cast<BmPagHdr*>(Ptr(e));
          if (hdr->kind >= kKindArea && hdr->kind <= kKindVpage) n[hdr->kind] += 1;
          e = hdr->older;
        }
        r = rec->next;
      }
    }
  }
  *areas = n[kKindArea];
  *fpages = n[kKindFpage];
  *vpages = n[kKindVpage];
}

BM_NOSAN void* BmReallocArea(void* area, std::int32_t size) {
  Enter("BmReallocArea");
  void* result = nullptr;
  BmPagHdr* hdr = g_started ? AreaOf(area) : nullptr;
  if (!g_started) {
    BmStatus = -1;
  } else if (hdr == nullptr || size <= 0) {
    BmStatus = -2;
  } else if (void* moved = PoolResize(hdr, static_cast<std::int64_t>(size) + kPagHdrSize)) {
    BmPagHdr* nh = static_cast<BmPagHdr*>(moved);
    if (nh != hdr) RelinkMoved(nh);
    result = reinterpret_cast<char*>(nh) + kPagHdrSize;
    BM_POISON(result, static_cast<std::size_t>(PoolUsable(nh) - kPagHdrSize));
    BM_UNPOISON(result, static_cast<std::size_t>(size));
    LogResult("BmReallocArea", AddrVal(area), size, AddrVal(result), 0, 0);
  }
  LogExit("BmReallocArea");
  return result;
}

BM_NOSAN int BmFreeArea(void* area) {
  Enter("BmFreeArea");
  int rc = 1;
  if (!g_started) {
    BmStatus = -1;
  } else if (BmPagHdr* hdr = AreaOf(area)) {
    UnrEntry(hdr);
    rc = 0;
    LogResult("BmFreeArea", AddrVal(area), 0, 0, 0, 0);
  } else {
    BmStatus = -2;
  }
  LogExit("BmFreeArea");
  return rc;
}

void BmMove(void* dst, const void* src, std::int32_t count) {
  if (count <= 0) return;
  std::memmove(dst, src, static_cast<std::size_t>(count));
}

void BmWrtLog() {
  BmStatus = 0;
  if (!g_started) {
    BmStatus = -1;
    return;
  }
  FILE* fp = std::fopen("memorylog", "a");
  bool own = fp != nullptr;
  if (!own) fp = stdout;
  std::time_t now = std::time(nullptr);
  std::fprintf(fp, "Memory use logged on %s", std::ctime(&now));
  PrtUsage(fp);
  std::fprintf(fp, "BmMain\n");
  std::fprintf(fp, "\tintf   =%d\n", g_started);
  std::fprintf(fp, "\tbsz    =%d\n", g_bsz);
  std::fprintf(fp, "\tbplow  =%08lx\n", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(g_bplow)));
  std::fprintf(fp, "\tbphigh =%08lx\n", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(g_bphigh)));
  BmPrtPool(fp);
  if (own) {
    std::fclose(fp);
  } else {
    std::fflush(fp);
  }
}
