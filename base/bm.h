// Memory manager: areas, pools and size classes, fixed and variable pages,
// user-id accounting, the BMLOG call log and the memory-use report. The pool
// operations, the integrity check and the inquiries the manager's own tools
// and tests make are in bm_internal.h.
//
// Int results are 0 on success and 1 on failure; address results are null
// on failure. The cause of the last failure is left in BmStatus:
//   0 ok, -1 not started (or started twice), -2 bad argument, -3 out of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Status of the last call of any public memory-manager operation.
extern std::int32_t BmStatus;

// ---- Areas and accounting ----
int BmInit(std::int32_t bsz);
int BmTerm();
// A function BmTerm calls first, while the areas are still there, so that a
// holder of areas kept between calls (a cache) lets them go before the
// manager ends. At most four; a function given again is kept once. 0, or
// 1 when there is no room.
using BmEndHook = void (*)();
int BmOnTerm(BmEndHook hook);
void* BmAllocArea(std::int32_t uid, std::int32_t size);
void* BmCAllocArea(std::int32_t uid, std::int32_t size);
void* BmReallocArea(void* area, std::int32_t size);
int BmFreeArea(void* area);
// Areas of count elements of elsz bytes each, the size computed in 64 bits:
// a product that does not fit an int32 size is refused like any size beyond
// the largest class (null, -2). Logged as the area operation they stand for.
void* BmAllocAry(std::int32_t uid, std::int64_t count, std::int64_t elsz);
void* BmCAllocAry(std::int32_t uid, std::int64_t count, std::int64_t elsz);
void* BmReallocAry(void* area, std::int64_t count, std::int64_t elsz);
// The int32 size of count elements of elsz bytes, computed in 64 bits, for
// a size that is kept (to grow, copy or write the area with): 0, which every
// area and segment operation refuses as a bad size, when a factor is not
// above 0 or the product does not fit.
constexpr std::int32_t BmArySize(std::int64_t count, std::int64_t elsz) {
  if (count <= 0 || elsz <= 0 || count > INT32_MAX / elsz) return 0;
  return static_cast<std::int32_t>(count * elsz);
}
// Variable-page segments of count elements of elsz bytes, sized the same
// way; a product that does not fit is refused as a bad size (null, -2).
void* BmAllocVsgAry(void* page, std::int64_t count, std::int64_t elsz);
void* BmCAllocVsgAry(void* page, std::int64_t count, std::int64_t elsz);
// Overlap-safe copy of count bytes; never fails, does not touch BmStatus.
void BmMove(void* dst, const void* src, std::int32_t count);
// Appends the memory-use report to "memorylog".
void BmWrtLog();
// What happens when the region cannot give the pools another chunk (the
// memory at hand is used up): the hook is called with the bytes asked for
// and the bytes the pools hold; a program sets one that ends the run with
// its memory status. Without a hook (null, the default) the request fails
// with BmStatus -3.
using BmNoMemHook = void (*)(std::int64_t asked, std::int64_t held);
void BmSetNoMem(BmNoMemHook hook);
// The largest block the pools give (bytes), for messages; 0 before BmInit.
std::int64_t BmMaxBlock();
// The bytes the pools may still carve from their region (what they hold
// already not counted); 0 before BmInit.
std::int64_t BmRegionLeft();

#if defined(KORVAN_BM_FAULTS)
// Test builds only (no trace of it elsewhere): makes the n-th request for a
// pool block from now on fail as out of memory (-3), whatever operation
// asks for it (areas, pages, segments, their growth, the manager's own
// records); n = 0 ends the plan. BmFailFired tells whether the planned
// request came, so that a walk over n = 1, 2, ... knows when it has passed
// every request of the operation under test.
void BmFailNth(std::int64_t n);
bool BmFailFired();
#endif

// ---- Fixed and variable pages ----
void* BmAllocFpage(std::int32_t uid, std::int32_t segsz, std::int32_t blkbytes);
void* BmRefFseg(void* page, std::int32_t segno);
int BmFreeFpage(void* page);
void* BmAllocVpage(std::int32_t uid, std::int32_t hint);
void* BmAllocVseg(void* page, std::int32_t size);
void* BmCAllocVseg(void* page, std::int32_t size);
void* BmReallocVseg(void* seg, std::int32_t size);
int BmFreeVseg(void* seg);
int BmFreeVsgP(void* seg);
void* BmInqVpage(void* seg);
int BmFreeVpage(void* page);
