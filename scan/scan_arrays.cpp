// Growing arrays of the scan module: temporary and scan polylines grown one
// record per call under process-wide counters, and arrays of index entries,
// temporary polylines, scan polylines and points made in one allocation.
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/scan_arrays_internal.h"

std::int32_t NSscnxNumTmpPlyL = 0;
std::int32_t NSscnxMaxTmpPlyL = 0;
std::int32_t NSscnxNumScnPlyL = 0;
std::int32_t NSscnxMaxScnPlyL = 0;

namespace {

constexpr std::int32_t kUid = BDG_ID_NSscnMem;

// n records of T, or null (n checked by the caller).
template <class T>
T* allocN(int n) {
  return static_cast<T*>(BmAllocAry(kUid, n, static_cast<std::int64_t>(sizeof(T))));
}

// Growth by one record of an array whose count and capacity are num and
// max: the record handed out is the one at position num. -1 when the array
// cannot be had or grown (the caller's pointer then is not used again).
template <class T>
int growOne(std::int32_t& num, std::int32_t& max, T** arrP, int* numP, T** recP,
            const char* allocLbl, const char* reallocLbl, bool snap) {
  if (num + 1 >= max) {
    const std::int32_t nmax = max + 1;
    T* a = nullptr;
    if (num == 0) {
      a = allocN<T>(nmax);
      if (a != nullptr && snap) BdgSnpAdr(allocLbl, a);
    } else {
      a = static_cast<T*>(BmReallocAry(*arrP, nmax, static_cast<std::int64_t>(sizeof(T))));
      if (a != nullptr && snap) BdgSnpAdr(reallocLbl, a);
    }
    if (a == nullptr) return -1;
    *arrP = a;
    max = nmax;
  }
  *recP = *arrP + num;
  ++num;
  *numP = num;
  return 0;
}

}  // namespace

void NSscnMemIniPL() {
  BDG_TRACE(BDG_ID_NSscnMem, "NSscnMemIniPL");
  NSscnxNumTmpPlyL = NSscnxMaxTmpPlyL = 0;
  NSscnxNumScnPlyL = NSscnxMaxScnPlyL = 0;
}

int NSscnMemTPIdx(int n, NSscnfTPlyIdx** idxAP) {
  BDG_TRACE(BDG_ID_NSscnMem, "NSscnMemTPIdx");
  if (n < 1 || idxAP == nullptr) return -1;
  NSscnfTPlyIdx* a = allocN<NSscnfTPlyIdx>(n);
  if (a == nullptr) return -1;
  for (int i = 0; i < n; ++i) a[i] = NSscnfTPlyIdx{0, nullptr};
  *idxAP = a;
  return 0;
}

int NSscnMemTPlyL(NSscnfTmpPlyL** TmpPlyLSPP, int* numP, NSscnfTmpPlyL** tPlyLSPP) {
  BDG_TRACE(BDG_ID_NSscnMem, "NSscnMemTPlyL");
  if (TmpPlyLSPP == nullptr || numP == nullptr || tPlyLSPP == nullptr) return -1;
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("NSscnxNumTmpPlyL", "%d", NSscnxNumTmpPlyL);
    BdgSnpVal("NSscnxMaxTmpPlyL", "%d", NSscnxMaxTmpPlyL);
  }
  const int rc = growOne(NSscnxNumTmpPlyL, NSscnxMaxTmpPlyL, TmpPlyLSPP, numP, tPlyLSPP,
                         "Alloc TmpPlyLSPP", "ReAlloc TmpPlyLSPP", snap);
  if (rc == 0 && snap) BdgSnpAdr("tPlyLSPP", *tPlyLSPP);
  return rc;
}

int NSscnMmNTPlyL(int n, NSscnfTmpPlyL** aP) {
  BDG_TRACE(BDG_ID_NSscnMem, "NSscnMmNTPlyL");
  int sts = -1;
  if (n >= 1 && aP != nullptr) {
    NSscnfTmpPlyL* a = allocN<NSscnfTmpPlyL>(n);
    if (a != nullptr) {
      *aP = a;
      sts = 0;
    }
  }
  if (bdg_trc.snapping()) BdgSnpVal("status =", "%d", sts);
  return sts;
}

int NSscnMemSPlyL(NSscnfScnPlyL** scnPlyLSPP, int* numPlyL, NSscnfScnPlyL** sPlyLSPP) {
  BDG_TRACE(BDG_ID_NSscnMem, "NSscnMemSPlyL");
  if (scnPlyLSPP == nullptr || numPlyL == nullptr || sPlyLSPP == nullptr) return -1;
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("NSscnxNumScnPlyL", "%d", NSscnxNumScnPlyL);
    BdgSnpVal("NSscnxMaxScnPlyL", "%d", NSscnxMaxScnPlyL);
  }
  const int rc = growOne(NSscnxNumScnPlyL, NSscnxMaxScnPlyL, scnPlyLSPP, numPlyL, sPlyLSPP,
                         "Alloc scnPlyLSPP", "ReAlloc scnPlyLSPP", snap);
  if (rc == 0 && snap) {
    BdgSnpVal("numPlyL", "%d", *numPlyL);
    BdgSnpAdr("sPlyLSPP", *sPlyLSPP);
  }
  return rc;
}

int NSscnMmNSPlyL(int n, NSscnfScnPlyL** aP) {
  BDG_TRACE(BDG_ID_NSscnMem, "NSscnMmNSPlyL");
  int sts = -1;
  if (n >= 1 && aP != nullptr) {
    NSscnfScnPlyL* a = allocN<NSscnfScnPlyL>(n);
    if (a != nullptr) {
      *aP = a;
      sts = 0;
    }
  }
  if (bdg_trc.snapping()) BdgSnpVal("status =", "%d", sts);
  return sts;
}

int NSscnMemPLPnt(int n, NSplbfPlyLPnt** aP) {
  BDG_TRACE(BDG_ID_NSscnMem, "NSscnMemPLPnt");
  int sts = -1;
  if (n >= 1 && aP != nullptr) {
    NSplbfPlyLPnt* a = allocN<NSplbfPlyLPnt>(n);
    if (a != nullptr) {
      *aP = a;
      sts = 0;
    }
  }
  if (bdg_trc.snapping()) BdgSnpVal("status =", "%d", sts);
  return sts;
}
