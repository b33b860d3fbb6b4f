// Memory manager pages: fixed-segment pages (numbered segments of one size,
// found through index tables of up to three levels) and variable-segment
// pages (segments of any size, freed one by one or with the page).
#include <cstdint>

#include "base/bm.h"
#include "base/bm_internal.h"

namespace bm {

namespace {

constexpr std::int32_t kIndexSlots = 1024;
constexpr std::int32_t kTopSlots = 4096;
constexpr std::int32_t kChainHdr = 8;

BM_NOSAN BmFpgRec* FpgOf(BmPagHdr* hdr) {
  return reinterpret_cast<BmFpgRec*>(reinterpret_cast<char*>(hdr) + kPagHdrSize);
}
BM_NOSAN BmVpgRec* VpgOf(BmPagHdr* hdr) {
  return reinterpret_cast<BmVpgRec*>(reinterpret_cast<char*>(hdr) + kPagHdrSize);
}

// Takes a chain element (an index table zero-filled, a data block as it
// comes) and pushes it on the page's chain; null when the pools fail. The
// first word of a data block is the offset up to which its segments are
// referred to or cleared: the segments beyond are cleared as they are
// first referred to, and only where the block's written span says an
// earlier owner wrote, so that a page that holds a few segments clears no
// whole block and a block from untouched space is not cleared at all. The
// span grows with the segments referred to, which their owner writes.
BM_NOSAN char* TakeElement(BmFpgRec* fr, std::int32_t bytes, int zero) {
  char* el = nullptr;
  if (zero) {
    el = static_cast<char*>(PoolGet(bytes, 1));
  } else {
    Dirt was{0, 0};
    el = static_cast<char*>(PoolTake(bytes, &was));
    if (el != nullptr) SetDirt(BlkOfData(el), Hull(was, Dirt{0, kChainHdr}));
  }
  if (el == nullptr) return nullptr;
  reinterpret_cast<std::uint32_t*>(el)[0] = kChainHdr;
  reinterpret_cast<std::uint32_t*>(el)[1] = fr->chain;
  fr->chain = Off(el);
  return el;
}

// Makes the segments of a data block from its ready part up to to ready
// for their first reference: what an earlier owner wrote there is cleared.
BM_NOSAN void ReadySegment(char* blk, std::int64_t to) {
  std::uint32_t* ready = reinterpret_cast<std::uint32_t*>(blk);
  if (to <= *ready) return;
  BmBlkHdr* bh = BlkOfData(blk);
  const Dirt was = DirtOf(bh);
  const Dirt stale = Clip(was, *ready, to - *ready);
  if (!Empty(stale)) {
    RawZero(blk + *ready + stale.lo, static_cast<std::size_t>(stale.hi - stale.lo));
  }
  *ready = static_cast<std::uint32_t>(to);
  SetDirt(bh, Hull(was, Dirt{0, static_cast<std::int32_t>(to)}));
}

// The slot cell within an index table, taking the table when it is missing.
BM_NOSAN std::uint32_t* SlotIn(BmFpgRec* fr, std::uint32_t* tblslot, std::int32_t slots,
                                std::int32_t idx) {
  if (*tblslot == 0) {
    char* t = TakeElement(fr, kChainHdr + slots * 4, 1);
    if (t == nullptr) return nullptr;
    *tblslot = Off(t);
  }
  return reinterpret_cast<std::uint32_t*>(Ptr(*tblslot) + kChainHdr) + idx;
}

BM_NOSAN std::uint32_t* BlockSlot(BmFpgRec* fr, std::int32_t q) {
  if (q < 4) return &fr->direct[q];
  if (q < kIndexSlots) return SlotIn(fr, &fr->one, kIndexSlots, q);
  if (q < kIndexSlots * kIndexSlots) {
    std::uint32_t* dir = SlotIn(fr, &fr->two, kIndexSlots, (q >> 10) & 1023);
    return dir == nullptr ? nullptr : SlotIn(fr, dir, kIndexSlots, q & 1023);
  }
  std::uint32_t* top = SlotIn(fr, &fr->three, kTopSlots, q >> 20);
  if (top == nullptr) return nullptr;
  std::uint32_t* dir = SlotIn(fr, top, kIndexSlots, (q >> 10) & 1023);
  return dir == nullptr ? nullptr : SlotIn(fr, dir, kIndexSlots, q & 1023);
}

// The segment header behind a segment address, or null when it is not a
// segment in use.
BM_NOSAN BmVsgHdr* SegOf(void* seg) {
  if (seg == nullptr) return nullptr;
  char* sh = static_cast<char*>(seg) - sizeof(BmVsgHdr);
  if (!DataInUse(sh)) return nullptr;
  BmVsgHdr* h = reinterpret_cast<BmVsgHdr*>(sh);
  return h->marker == kVsgMarker ? h : nullptr;
}

BM_NOSAN void UnlinkSeg(BmVsgHdr* sh, BmVpgRec* vr) {
  if (sh->older != 0) {
    reinterpret_cast<BmVsgHdr*>(Ptr(sh->older))->newer = sh->newer;
  } else {
    vr->oldest = sh->newer;
  }
  if (sh->newer != 0) {
    reinterpret_cast<BmVsgHdr*>(Ptr(sh->newer))->older = sh->older;
  } else {
    vr->newest = sh->older;
  }
}

BM_NOSAN void* AllocVseg(const char* op, void* page, std::int32_t size, int zero) {
  Enter(op);
  void* result = nullptr;
  BmPagHdr* hdr = nullptr;
  if (!g_started) {
    BmStatus = -1;
  } else if (size <= 0 || (hdr = PageOf(page, kKindVpage)) == nullptr) {
    BmStatus = -2;
  } else if (void* blk = PoolGet(static_cast<std::int64_t>(size) + sizeof(BmVsgHdr), zero)) {
    BmVpgRec* vr = VpgOf(hdr);
    BmVsgHdr* sh = static_cast<BmVsgHdr*>(blk);
    sh->page = Off(hdr);
    sh->older = vr->newest;
    sh->newer = 0;
    sh->marker = kVsgMarker;
    if (vr->newest != 0) {
      reinterpret_cast<BmVsgHdr*>(Ptr(vr->newest))->newer = Off(sh);
    } else {
      vr->oldest = Off(sh);
    }
    vr->newest = Off(sh);
    result = reinterpret_cast<char*>(sh) + sizeof(BmVsgHdr);
    BM_UNPOISON(result, static_cast<std::size_t>(size));
    LogResult(op, AddrVal(page), size, AddrVal(result), 0, 0);
  }
  LogExit(op);
  return result;
}

// Frees a segment; with the page flag also its page when it became empty.
BM_NOSAN int FreeVseg(const char* op, void* seg, bool withpage) {
  Enter(op);
  int rc = 1;
  BmVsgHdr* sh = g_started ? SegOf(seg) : nullptr;
  BmPagHdr* hdr = sh != nullptr ? PageOf(Ptr(sh->page), kKindVpage) : nullptr;
  if (!g_started) {
    BmStatus = -1;
  } else if (hdr == nullptr) {
    BmStatus = -2;
  } else {
    BmVpgRec* vr = VpgOf(hdr);
    UnlinkSeg(sh, vr);
    PoolPut(sh);
    if (withpage && vr->oldest == 0) UnrPage(hdr);
    rc = 0;
    LogResult(op, AddrVal(seg), 0, 0, 0, 0);
  }
  LogExit(op);
  return rc;
}

}  // namespace

BM_NOSAN BmPagHdr* PageOf(void* page, std::int16_t kind) {
  if (page == nullptr || !DataInUse(page)) return nullptr;
  BmPagHdr* h = static_cast<BmPagHdr*>(page);
  return h->kind == kind ? h : nullptr;
}

BM_NOSAN void FreeFpageWork(BmPagHdr* hdr) {
  BmFpgRec* fr = FpgOf(hdr);
  std::uint32_t c = fr->chain;
  while (c != 0) {
    char* el = Ptr(c);
    c = reinterpret_cast<std::uint32_t*>(el)[1];
    PoolPut(el);
  }
  fr->chain = 0;
  UnrPage(hdr);
}

BM_NOSAN int FreeVpageWork(BmPagHdr* hdr) {
  BmVpgRec* vr = VpgOf(hdr);
  while (vr->oldest != 0) {
    BmVsgHdr* sh = reinterpret_cast<BmVsgHdr*>(Ptr(vr->oldest));
    if (!DataInUse(sh) || sh->marker != kVsgMarker) return 1;
    UnlinkSeg(sh, vr);
    PoolPut(sh);
  }
  UnrPage(hdr);
  return 0;
}

}  // namespace bm

using namespace bm;

BM_NOSAN void* BmAllocFpage(std::int32_t uid, std::int32_t segsz, std::int32_t blkbytes) {
  Enter("BmAllocFpage");
  void* result = nullptr;
  if (!g_started) {
    BmStatus = -1;
  } else if (segsz <= 0 || blkbytes <= 0) {
    BmStatus = -2;
  } else {
    std::int64_t rseg = (static_cast<std::int64_t>(segsz) + 7) & ~std::int64_t{7};
    std::int64_t per = static_cast<std::uint32_t>(blkbytes) / static_cast<std::uint32_t>(segsz);
    if (per < 1) per = 1;
    std::int64_t blksz = per * rseg + kChainHdr;
    if (blksz > INT32_MAX - 64) {
      BmStatus = -2;  // a data block could never be had
    } else if (BmPagHdr* hdr = RegPage(uid, kKindFpage, 64, 1)) {
      BmFpgRec* fr = FpgOf(hdr);
      fr->blksz = static_cast<std::int32_t>(blksz);
      fr->segsz = static_cast<std::int32_t>(rseg);
      fr->perblk = static_cast<std::int32_t>(per);
      result = hdr;
      LogResult("BmAllocFpage", uid, segsz, blkbytes, AddrVal(result), 0);
    }
  }
  LogExit("BmAllocFpage");
  return result;
}

BM_NOSAN void* BmRefFseg(void* page, std::int32_t segno) {
  Enter("BmRefFseg");
  void* result = nullptr;
  BmPagHdr* hdr = nullptr;
  if (!g_started) {
    BmStatus = -1;
  } else if (segno < 0 || (hdr = PageOf(page, kKindFpage)) == nullptr) {
    BmStatus = -2;
  } else {
    BmFpgRec* fr = FpgOf(hdr);
    std::int32_t q = segno / fr->perblk;
    std::int32_t r = segno % fr->perblk;
    std::uint32_t* slot = BlockSlot(fr, q);
    if (slot != nullptr && *slot == 0) {
      char* blk = TakeElement(fr, fr->blksz, 0);
      if (blk != nullptr) {
        *slot = Off(blk);
        BM_UNPOISON(blk + kChainHdr, static_cast<std::size_t>(fr->perblk) * fr->segsz);
      }
    }
    if (slot != nullptr && *slot != 0) {
      char* blk = Ptr(*slot);
      const std::int64_t from = kChainHdr + static_cast<std::int64_t>(r) * fr->segsz;
      ReadySegment(blk, from + fr->segsz);
      result = blk + from;
      LogResult("BmRefFseg", AddrVal(page), segno, AddrVal(result), 0, 0);
    }
  }
  LogExit("BmRefFseg");
  return result;
}

int BmFreeFpage(void* page) {
  Enter("BmFreeFpage");
  int rc = 1;
  BmPagHdr* hdr = g_started ? PageOf(page, kKindFpage) : nullptr;
  if (!g_started) {
    BmStatus = -1;
  } else if (hdr == nullptr) {
    BmStatus = -2;
  } else {
    FreeFpageWork(hdr);
    rc = 0;
    LogResult("BmFreeFpage", AddrVal(page), 0, 0, 0, 0);
  }
  LogExit("BmFreeFpage");
  return rc;
}

BM_NOSAN void* BmAllocVpage(std::int32_t uid, std::int32_t hint) {
  Enter("BmAllocVpage");
  void* result = nullptr;
  if (!g_started) {
    BmStatus = -1;
  } else if (hint <= 0) {
    BmStatus = -2;
  } else if (BmPagHdr* hdr = RegPage(uid, kKindVpage, 24, 0)) {
    BmVpgRec* vr = VpgOf(hdr);
    vr->oldest = 0;
    vr->newest = 0;
    result = hdr;
    LogResult("BmAllocVpage", uid, hint, AddrVal(result), 0, 0);
  }
  LogExit("BmAllocVpage");
  return result;
}

void* BmAllocVseg(void* page, std::int32_t size) {
  return AllocVseg("BmAllocVseg", page, size, 0);
}

void* BmCAllocVseg(void* page, std::int32_t size) {
  return AllocVseg("BmCAllocVseg", page, size, 1);
}

BM_NOSAN void* BmReallocVseg(void* seg, std::int32_t size) {
  Enter("BmReallocVseg");
  void* result = nullptr;
  BmVsgHdr* sh = g_started ? SegOf(seg) : nullptr;
  if (!g_started) {
    BmStatus = -1;
  } else if (sh == nullptr || size <= 0) {
    BmStatus = -2;
  } else if (void* moved = PoolResize(sh, static_cast<std::int64_t>(size) + sizeof(BmVsgHdr))) {
    BmVsgHdr* nh = static_cast<BmVsgHdr*>(moved);
    if (nh != sh) {
      BmVpgRec* vr = VpgOf(reinterpret_cast<BmPagHdr*>(Ptr(nh->page)));
      if (nh->older != 0) {
        reinterpret_cast<BmVsgHdr*>(Ptr(nh->older))->newer = Off(nh);
      } else {
        vr->oldest = Off(nh);
      }
      if (nh->newer != 0) {
        reinterpret_cast<BmVsgHdr*>(Ptr(nh->newer))->older = Off(nh);
      } else {
        vr->newest = Off(nh);
      }
    }
    result = reinterpret_cast<char*>(nh) + sizeof(BmVsgHdr);
    BM_POISON(result, static_cast<std::size_t>(PoolUsable(nh)) - sizeof(BmVsgHdr));
    BM_UNPOISON(result, static_cast<std::size_t>(size));
    LogResult("BmReallocVseg", AddrVal(seg), size, AddrVal(result), 0, 0);
  }
  LogExit("BmReallocVseg");
  return result;
}

// The int32 size of count elements of elsz bytes, or 0 (a size every
// segment operation refuses) when a factor is below 0 or the product does
// not fit.
static std::int32_t VsgBytes(std::int64_t count, std::int64_t elsz) {
  if (count < 0 || elsz <= 0 || count > INT32_MAX / elsz) return 0;
  return static_cast<std::int32_t>(count * elsz);
}

void* BmAllocVsgAry(void* page, std::int64_t count, std::int64_t elsz) {
  return BmAllocVseg(page, VsgBytes(count, elsz));
}

void* BmCAllocVsgAry(void* page, std::int64_t count, std::int64_t elsz) {
  return BmCAllocVseg(page, VsgBytes(count, elsz));
}

void* BmReallocVsgAry(void* seg, std::int64_t count, std::int64_t elsz) {
  return BmReallocVseg(seg, VsgBytes(count, elsz));
}

int BmFreeVseg(void* seg) { return FreeVseg("BmFreeVseg", seg, false); }

int BmFreeVsgP(void* seg) { return FreeVseg("BmFreeVsgP", seg, true); }

BM_NOSAN void* BmInqVpage(void* seg) {
  Enter("BmInqVpage");
  void* result = nullptr;
  if (!g_started) {
    BmStatus = -1;
  } else {
    // The address is not checked: callers pass only segment addresses.
    result = Ptr(reinterpret_cast<BmVsgHdr*>(static_cast<char*>(seg) - sizeof(BmVsgHdr))->page);
    LogResult("BmInqVpage", AddrVal(seg), AddrVal(result), 0, 0, 0);
  }
  LogExit("BmInqVpage");
  return result;
}

int BmFreeVpage(void* page) {
  Enter("BmFreeVpage");
  int rc = 1;
  BmPagHdr* hdr = g_started ? PageOf(page, kKindVpage) : nullptr;
  if (!g_started) {
    BmStatus = -1;
  } else if (hdr == nullptr || FreeVpageWork(hdr) != 0) {
    BmStatus = -2;
  } else {
    rc = 0;
    LogResult("BmFreeVpage", AddrVal(page), 0, 0, 0, 0);
  }
  LogExit("BmFreeVpage");
  return rc;
}
