// Point-line work file of the divided CL and the edits of a cut line before
// it is written: thinning of its inside stretches, segment lengths and
// reversal.
//
// A work-file record: int32 numPnt (> 0), four int32 presence words (flgP,
// iDatP, dDatP, points), then the present arrays in that order
// (int32, int32, double, three doubles per point), little-endian.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "base/le_bytes.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/mch_helpers.h"
#include "scan/nsscn.h"

static_assert(std::endian::native == std::endian::little,
              "work-file arrays are written as the host holds them");

namespace {

constexpr int kHeadSize = 20;
// Bytes per point of each array, in file order.
constexpr std::int64_t kElemSize[4] = {4, 4, 8, 24};

void* arrayOf(const NSkvnfPntsLin* l, int k) {
  switch (k) {
    case 0: return l->flgP;
    case 1: return l->iDatP;
    case 2: return l->dDatP;
    default: return l->pntsSP;
  }
}

void setArray(NSkvnfPntsLin* l, int k, void* p) {
  switch (k) {
    case 0: l->flgP = static_cast<std::int32_t*>(p); break;
    case 1: l->iDatP = static_cast<std::int32_t*>(p); break;
    case 2: l->dDatP = static_cast<double*>(p); break;
    default: l->pntsSP = static_cast<double(*)[3]>(p); break;
  }
}


template <class T>
void reverseArr(T* a, int n) {
  for (int i = 0; i < n / 2; ++i) {
    T t;
    std::memcpy(&t, &a[i], sizeof(T));
    std::memcpy(&a[i], &a[n - 1 - i], sizeof(T));
    std::memcpy(&a[n - 1 - i], &t, sizeof(T));
  }
}

// Thins one inside stretch [s, e] of the cut line: the points dropped by
// the thinning get iDatP -1. The work array of path points is reused from
// call to call.
int kvnMCLSub00(int trcFlg, NSkvnfPntsLin* line, int s, int e, int* wrkSizP,
                NSplbfPlyLPnt** wrkPP) {
  BDG_TRACE(BDG_ID_kvnMCLSub00, "kvnMCLSub00");
  (void)trcFlg;
  if (line == nullptr || line->pntsSP == nullptr || line->iDatP == nullptr) return -1;
  if (s < 0 || s >= line->numPnt) return -2;
  if (e < 0 || e >= line->numPnt) return -3;
  if (e < s) return -4;
  int n = e - s + 1;
  if (*wrkPP == nullptr) {
    *wrkPP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(bdg_trc.id(), n, sizeof(NSplbfPlyLPnt)));
    if (*wrkPP == nullptr) return -5;
    *wrkSizP = n;
  } else if (*wrkSizP < n) {
    void* g = BmReallocAry(*wrkPP, n, sizeof(NSplbfPlyLPnt));
    if (g == nullptr) return -6;
    *wrkPP = static_cast<NSplbfPlyLPnt*>(g);
    *wrkSizP = n;
  }
  NSplbfPlyLPnt* w = *wrkPP;
  for (int i = 0; i < n; ++i) {
    NSplbfPlyLPnt& q = w[i];
    mch::PlainCutPoint(line->pntsSP[s + i], &q);
    q.figId = s + i;
    q.ccvflg = line->iDatP[s + i] == 9 ? 1 : 0;  // a boundary-line crossing
  }
  if (NSkvnAddBndPT(&n, wrkPP) != 0) return -8;
  if (n > *wrkSizP) *wrkSizP = n;
  int tn = 0;
  NSplbfPlyLPnt* tp = nullptr;
  if (NSscnThnPlyL(n, *wrkPP, 0, NSkvnxPrmSet.calCndSP, &tn, &tp) < 0) {
    if (tp != nullptr) BmFreeArea(tp);
    return -7;
  }
  for (int k = 0; k + 1 < tn; ++k)
    for (int i = tp[k].figId + 1; i < tp[k + 1].figId; ++i) line->iDatP[i] = -1;
  if (tp != nullptr) BmFreeArea(tp);
  return 0;
}

// Removes the points marked iDatP -1, the four arrays moving together and
// shrunk to the kept count.
int kvnMCLSub01(int trcFlg, NSkvnfPntsLin* line) {
  BDG_TRACE(BDG_ID_kvnMCLSub01, "kvnMCLSub01");
  (void)trcFlg;
  if (line == nullptr) return -1;
  if (line->iDatP == nullptr) return 0;
  const int n = line->numPnt;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (line->iDatP[i] == -1) continue;
    for (int k = 0; k < 4; ++k) {
      auto* a = static_cast<unsigned char*>(arrayOf(line, k));
      if (a == nullptr) continue;
      const auto sz = static_cast<std::size_t>(kElemSize[k]);
      if (kept != i) std::memmove(a + sz * static_cast<std::size_t>(kept),
                                  a + sz * static_cast<std::size_t>(i), sz);
    }
    ++kept;
  }
  if (kept == n) return 0;
  line->numPnt = kept;
  for (int k = 0; k < 4; ++k) {
    void* a = arrayOf(line, k);
    if (a == nullptr || kept == 0) continue;
    void* g = BmReallocAry(a, kept, kElemSize[k]);
    if (g == nullptr) return -3 - k;
    setArray(line, k, g);
  }
  return 0;
}

}  // namespace

int NSkvnWrtPntLN(int handle, NSkvnfPntsLin* line, int* fpP) {
  BDG_TRACE(BDG_ID_NSkvnWrtPntLN, "NSkvnWrtPntLN");
  static const char me[] = "NSkvnWrtPntLN";
  if (line == nullptr || line->numPnt <= 0 || fpP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  const std::int64_t n = line->numPnt;
  int st = Bfseek(handle, 0, "B");
  const int pos = st < 0 ? st : Bftel(handle);
  // The record must end at a position an int32 can still hold.
  std::int64_t size = kHeadSize;
  for (int k = 0; k < 4; ++k)
    if (arrayOf(line, k) != nullptr) size += kElemSize[k] * n;
  if (pos < 0 || pos + size > INT32_MAX) {
    std::printf("\n[%s ERROR] at Bfseek(): %d\n", me, pos < 0 ? pos : -1);
    return -2;
  }
  *fpP = pos;
  unsigned char head[kHeadSize];
  BfPutI32(head, line->numPnt);
  for (int k = 0; k < 4; ++k) BfPutI32(head + 4 + 4 * k, arrayOf(line, k) != nullptr ? 1 : 0);
  st = Bfwrt(handle, kHeadSize, head);
  if (st != 0) {
    std::printf("\n[%s ERROR] Write Heder: %d\n", me, st);
    return -4;
  }
  static const char* const what[4] = {"flgP", "iDatP", "dDatP", "pntsSP"};
  for (int k = 0; k < 4; ++k) {
    const void* a = arrayOf(line, k);
    if (a == nullptr) continue;
    const auto bytes = static_cast<std::int32_t>(kElemSize[k] * n);
    st = Bfwrt(handle, bytes, a);
    if (st != 0) {
      std::printf("\n[%s ERROR] Write %s: %d\n", me, what[k], st);
      return -5 - k;
    }
  }
  return 0;
}

int NSkvnRedPntLN(int idx, int handle, int pos, NSkvnfPntsLin* line, int* nextPos) {
  BDG_TRACE(BDG_ID_NSkvnRedPntLN, "NSkvnRedPntLN");
  static const char me[] = "NSkvnRedPntLN";
  (void)idx;
  if (line == nullptr || pos < 0) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  // The file's size bounds the position and every count read from it.
  int st = Bfseek(handle, 0, "B");
  const int size = st < 0 ? st : Bftel(handle);
  st = size < 0 ? size : (pos > size ? -1 : Bfseek(handle, pos, "T"));
  if (st < 0) {
    std::printf("\n[%s ERROR] at Bfseek(): %d\n", me, st);
    return -3;
  }
  std::int64_t left = static_cast<std::int64_t>(size) - pos;
  unsigned char head[kHeadSize];
  if (left < kHeadSize || Bfred(handle, kHeadSize, head) != kHeadSize) return -4;
  left -= kHeadSize;
  const std::int32_t n = BfGetI32(head);
  std::int32_t has[4];
  for (int k = 0; k < 4; ++k) has[k] = BfGetI32(head + 4 + 4 * k);
  if (n <= 0) return -4;
  for (int k = 0; k < 4; ++k)
    if (has[k] != 0 && has[k] != 1) return -4;
  line->numPnt = 0;
  for (int k = 0; k < 4; ++k) setArray(line, k, nullptr);
  auto undo = [&](int status) {
    clm::ClearPntsLin(line);
    return status;
  };
  for (int k = 0; k < 4; ++k) {
    if (has[k] == 0) continue;
    const std::int64_t bytes = kElemSize[k] * n;
    if (bytes > left) return undo(-5 - k);  // the record runs past the end
    void* a = BmAllocAry(bdg_trc.id(), bytes, 1);
    if (a == nullptr) {
      std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                  static_cast<int>(bytes));
      return undo(-2);
    }
    setArray(line, k, a);
    if (Bfred(handle, static_cast<std::int32_t>(bytes), a) != bytes) return undo(-5 - k);
    left -= bytes;
  }
  line->numPnt = n;
  const int after = Bftel(handle);
  if (after < 0) {
    std::printf("\n[%s ERROR] at Bftel(): %d\n", me, after);
    return undo(-9);
  }
  if (nextPos != nullptr) *nextPos = after;
  return 0;
}

int NSkvnCalLngLN(NSkvnfPntsLin* line, double* lngP) {
  BDG_TRACE(BDG_ID_NSkvnCalLngLN, "NSkvnCalLngLN");
  static const char me[] = "NSkvnCalLngLN";
  if (line == nullptr || lngP == nullptr || line->numPnt <= 0 || line->pntsSP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  const int n = line->numPnt;
  auto* d = static_cast<double*>(BmAllocAry(bdg_trc.id(), n, sizeof(double)));
  if (d == nullptr) {
    std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                static_cast<int>(n * sizeof(double)));
    return -2;
  }
  double sum = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    d[i] = zqDist3(line->pntsSP[i], line->pntsSP[i + 1]);
    sum += d[i];
  }
  d[n - 1] = 0.0;
  if (line->dDatP != nullptr) BmFreeArea(line->dDatP);
  line->dDatP = d;
  *lngP = sum;
  return 0;
}

int NSkvnRevDirLN(NSkvnfCutPos* cut) {
  BDG_TRACE(BDG_ID_NSkvnRevDirLN, "NSkvnRevDirLN");
  static const char me[] = "NSkvnRevDirLN";
  NSkvnfPntsLin* l = cut != nullptr ? cut->pntsLinSP : nullptr;
  if (l == nullptr || l->numPnt <= 1) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  const NSkvnfDivPnt t = cut->stPntS;
  cut->stPntS = cut->edPntS;
  cut->edPntS = t;
  const int n = l->numPnt;
  if (l->flgP != nullptr) reverseArr(l->flgP, n);
  if (l->iDatP != nullptr) reverseArr(l->iDatP, n);
  if (l->dDatP != nullptr) reverseArr(l->dDatP, n);
  if (l->pntsSP != nullptr) reverseArr(l->pntsSP, n);
  // flgP and dDatP belong to the segment that starts at the point.
  if (l->flgP != nullptr) {
    std::memmove(l->flgP, l->flgP + 1, sizeof(std::int32_t) * static_cast<std::size_t>(n - 1));
    l->flgP[n - 1] = 0;
  }
  if (l->dDatP != nullptr) {
    std::memmove(l->dDatP, l->dDatP + 1, sizeof(double) * static_cast<std::size_t>(n - 1));
    l->dDatP[n - 1] = 0.0;
  }
  return 0;
}

int NSkvnMbkCutLN(NSkvnfCutPos* cut) {
  BDG_TRACE(BDG_ID_NSkvnMbkCutLN, "NSkvnMbkCutLN");
  static const char me[] = "NSkvnMbkCutLN";
  if (cut == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  NSkvnfPntsLin* l = cut->pntsLinSP;
  if (l == nullptr || l->iDatP == nullptr || l->flgP == nullptr) return 0;
  int wrkSiz = 0;
  NSplbfPlyLPnt* wrk = nullptr;
  int st = 0;
  const int n = l->numPnt;
  for (int i = 0; i < n && st == 0; ++i) {
    if (l->iDatP[i] != 4 || l->flgP[i] != 1) continue;
    int e = i + 1;
    while (e < n && l->iDatP[e] != 4) ++e;
    if (e >= n) {
      std::printf("\n[%s ERROR] Can not Clip Area: %d - %d\n", me, i, -1);
      st = -4;
      break;
    }
    const int ss = kvnMCLSub00(0, l, i, e, &wrkSiz, &wrk);
    if (ss != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnMCLSub00", ss);
      st = -5;
    }
    i = e;  // on after the stretch's end
  }
  if (wrk != nullptr) BmFreeArea(wrk);
  if (st != 0) return st;
  const int rs = kvnMCLSub01(0, l);
  if (rs != 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnMCLSub01", rs);
    return -6;
  }
  return 0;
}
