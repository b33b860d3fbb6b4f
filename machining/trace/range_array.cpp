// Edits of an array of scan ranges held as a count and a pointer.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_index_internal.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kUid = 79742;  // the arrays belong to NSkvnSRGAryOP
constexpr std::int32_t kSz = static_cast<std::int32_t>(sizeof(NSkvnfScnRng));

using Rng = NSkvnfScnRng;

// Bytes of n ranges, or -1 when they do not fit an int32 size.
std::int32_t bytes(std::int64_t n) {
  const std::int32_t b = BmArySize(n, kSz);
  return b > 0 ? b : -1;
}

// The main array's checks shared by the operations: -1 count not above 0,
// -2 no array.
int mainOk(const std::int32_t* cnt, Rng* const* ary) {
  if (*cnt <= 0) return -1;
  return *ary == nullptr ? -2 : 0;
}

// The array resized to n ranges (contents kept), or null.
Rng* resize(Rng* a, std::int64_t n) {
  const std::int32_t b = bytes(n);
  return b < 0 ? nullptr : static_cast<Rng*>(BmReallocArea(a, b));
}

int kvnSAOSub00(std::int32_t* cnt, Rng** ary) {
  BDG_TRACE(BDG_ID_kvnSAOSub00, "kvnSAOSub00");
  if (*cnt <= 0) return -1;
  if (*ary != nullptr) return -2;
  const std::int32_t b = bytes(*cnt);
  Rng* a = b < 0 ? nullptr : static_cast<Rng*>(BmCAllocArea(kUid, b));
  if (a == nullptr) return -10;
  *ary = a;
  return 0;
}

int kvnSAOSub01(std::int32_t* cnt, Rng** ary) {
  BDG_TRACE(BDG_ID_kvnSAOSub01, "kvnSAOSub01");
  if (int st = mainOk(cnt, ary); st != 0) return st;
  BmFreeArea(*ary);
  *ary = nullptr;
  *cnt = 0;
  return 0;
}

int kvnSAOSub02(std::int32_t* cnt, Rng** ary) {
  BDG_TRACE(BDG_ID_kvnSAOSub02, "kvnSAOSub02");
  if (int st = mainOk(cnt, ary); st != 0) return st;
  for (int i = 0; i < *cnt; ++i) clp::EmptyRange(&(*ary)[i]);
  return 0;
}

// Puts the second array at slot at of the main array grown by the second
// count (at = 0: in front, at = count: behind). -10 no memory.
int insertAt(std::int32_t* cnt, Rng** ary, std::int32_t num, const Rng* elm, std::int32_t at) {
  Rng* a = resize(*ary, static_cast<std::int64_t>(*cnt) + num);
  if (a == nullptr) return -10;
  std::memmove(static_cast<void*>(a + at + num), a + at,
               static_cast<std::size_t>(*cnt - at) * sizeof(Rng));
  std::memcpy(static_cast<void*>(a + at), elm, static_cast<std::size_t>(num) * sizeof(Rng));
  *ary = a;
  *cnt += num;
  return 0;
}

int kvnSAOSub03(int dir, std::int32_t* cnt, Rng** ary, const std::int32_t* num, Rng* const* elm) {
  BDG_TRACE(BDG_ID_kvnSAOSub03, "kvnSAOSub03");
  if (int st = mainOk(cnt, ary); st != 0) return st;
  if (*num <= 0) return -3;
  if (*elm == nullptr) return -4;
  return insertAt(cnt, ary, *num, *elm, dir == -1 ? 0 : *cnt);
}

int kvnSAOSub04(int pos, std::int32_t* cnt, Rng** ary, std::int32_t* num, Rng** elm) {
  BDG_TRACE(BDG_ID_kvnSAOSub04, "kvnSAOSub04");
  if (int st = mainOk(cnt, ary); st != 0) return st;
  if (*num != 0) return -3;
  if (*elm != nullptr) return -4;
  if (pos < 0) return -5;
  if (pos >= *cnt) return -6;
  const std::int32_t tail = *cnt - pos - 1;
  if (tail == 0) return 0;
  auto* t = static_cast<Rng*>(BmAllocArea(kUid, bytes(tail)));
  if (t == nullptr) return -10;
  std::memcpy(static_cast<void*>(t), *ary + pos + 1, static_cast<std::size_t>(tail) * sizeof(Rng));
  Rng* a = resize(*ary, pos + 1);
  if (a == nullptr) {
    BmFreeArea(t);
    return -11;
  }
  *ary = a;
  *cnt = pos + 1;
  *elm = t;
  *num = tail;
  return 0;
}

int kvnSAOSub05(int pos, int dir, std::int32_t* cnt, Rng** ary, const std::int32_t* num,
                Rng* const* elm) {
  BDG_TRACE(BDG_ID_kvnSAOSub05, "kvnSAOSub05");
  if (int st = mainOk(cnt, ary); st != 0) return st;
  if (*num <= 0) return -3;
  if (*elm == nullptr) return -4;
  if (pos < 0) return -5;
  if (pos >= *cnt) return -6;
  return insertAt(cnt, ary, *num, *elm, dir == -1 ? pos : pos + 1);
}

// Deleting the only range leaves no array (count 0, pointer null).
int kvnSAOSub06(int pos, std::int32_t* cnt, Rng** ary) {
  BDG_TRACE(BDG_ID_kvnSAOSub06, "kvnSAOSub06");
  if (int st = mainOk(cnt, ary); st != 0) return st;
  if (pos < 0) return -3;
  if (pos >= *cnt) return -4;
  Rng* a = *ary;
  std::memmove(static_cast<void*>(a + pos), a + pos + 1,
               static_cast<std::size_t>(*cnt - pos - 1) * sizeof(Rng));
  *cnt -= 1;
  if (*cnt == 0) {
    BmFreeArea(a);
    *ary = nullptr;
    return 0;
  }
  Rng* s = resize(a, *cnt);
  if (s == nullptr) return -10;  // the old, larger array stays valid
  *ary = s;
  return 0;
}

int kvnSAOSub07(int pos1, int pos2, std::int32_t* cnt, Rng** ary) {
  BDG_TRACE(BDG_ID_kvnSAOSub07, "kvnSAOSub07");
  if (int st = mainOk(cnt, ary); st != 0) return st;
  if (pos1 < 0) return -3;
  if (pos1 >= *cnt) return -4;
  if (pos2 < 0) return -5;
  if (pos2 >= *cnt) return -6;
  if (pos1 == pos2) return 0;
  Rng w;
  clp::EmptyRange(&w);
  w = (*ary)[pos1];
  (*ary)[pos1] = (*ary)[pos2];
  (*ary)[pos2] = w;
  return 0;
}

int kvnSAOSub08(std::int32_t* cnt, Rng** ary) {
  BDG_TRACE(BDG_ID_kvnSAOSub08, "kvnSAOSub08");
  if (int st = mainOk(cnt, ary); st != 0) return st;
  return trs::StableSort(*ary, *cnt, kUid, NSkvnCmpBlkPar) == 0 ? 0 : -10;
}

int kvnSAOSub09(std::int32_t* cnt, Rng** ary) {
  BDG_TRACE(BDG_ID_kvnSAOSub09, "kvnSAOSub09");
  if (int st = mainOk(cnt, ary); st != 0) return st;
  for (int i = 0; i < *cnt / 2; ++i) {
    if (kvnSAOSub07(i, *cnt - 1 - i, cnt, ary) != 0) return -10;
  }
  return 0;
}

int kvnSAOSub10(int pos, std::int32_t* cnt, Rng** ary, const std::int32_t* num, Rng* const* elm) {
  BDG_TRACE(BDG_ID_kvnSAOSub10, "kvnSAOSub10");
  if (int st = mainOk(cnt, ary); st != 0) return st;
  if (*num < 0 || pos < 0 || static_cast<std::int64_t>(pos) + *num > *cnt) return -3;
  if (*num == 0) return 0;
  if (*elm == nullptr) return -2;
  std::memmove(static_cast<void*>(*ary + pos), *elm, static_cast<std::size_t>(*num) * sizeof(Rng));
  return 0;
}

}  // namespace

int NSkvnSRGAryOP(int opType, int opPos1, int opPos2, int opDir, std::int32_t* arySizeP,
                  NSkvnfScnRng** arySPP, std::int32_t* numElmP, NSkvnfScnRng** elmDatSPP) {
  BDG_TRACE(79742, "NSkvnSRGAryOP");
  static const char me[] = "NSkvnSRGAryOP";
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64] = "";
  if (dbg) trs::DbgPre(pre, me);
  // The array may be a scan line's ranges.
  trsix::Edited();
  const bool usesSecond = opType == 3 || opType == 4 || opType == 10 || opType == 15;
  if (arySizeP == nullptr || arySPP == nullptr ||
      (usesSecond && (numElmP == nullptr || elmDatSPP == nullptr))) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  if (dbg) {
    BdgSnpLinF("%s opType = %d", pre, opType);
    BdgSnpLinF("%s opPos1 = %d, opPos2 = %d", pre, opPos1, opPos2);
    BdgSnpLinF("%s opDir  = %d", pre, opDir);
    BdgSnpLinF("%s (*arySizeP) = %d, (*arySPP)    = " BDG_ADR, pre, *arySizeP, BdgAdr(*arySPP));
    if (usesSecond) {
      BdgSnpLinF("%s (*numElmP)  = %d, (*elmDatSPP) = " BDG_ADR, pre, *numElmP, BdgAdr(*elmDatSPP));
    }
  }
  int st = 0, fail = 0;
  const char* sub = nullptr;
  switch (opType) {
    case 0:
      st = kvnSAOSub00(arySizeP, arySPP), fail = -4, sub = "kvnSAOSub00";
      break;
    case 1:
      st = kvnSAOSub01(arySizeP, arySPP), fail = -5, sub = "kvnSAOSub01";
      break;
    case 2:
      st = kvnSAOSub02(arySizeP, arySPP), fail = -6, sub = "kvnSAOSub02";
      break;
    case 3:
      st = kvnSAOSub03(opDir, arySizeP, arySPP, numElmP, elmDatSPP), fail = -7, sub = "kvnSAOSub03";
      break;
    case 4:
      st = kvnSAOSub04(opPos1, arySizeP, arySPP, numElmP, elmDatSPP), fail = -4,
      sub = "kvnSAOSub04";
      break;
    case 10:
      st = kvnSAOSub05(opPos1, opDir, arySizeP, arySPP, numElmP, elmDatSPP), fail = -9;
      sub = "kvnSAOSub05";
      break;
    case 11:
      st = kvnSAOSub06(opPos1, arySizeP, arySPP), fail = -10, sub = "kvnSAOSub06";
      break;
    case 12:
      st = kvnSAOSub07(opPos1, opPos2, arySizeP, arySPP), fail = -11, sub = "kvnSAOSub07";
      break;
    case 13:
      st = kvnSAOSub08(arySizeP, arySPP), fail = -12, sub = "kvnSAOSub08";
      break;
    case 14:
      st = kvnSAOSub09(arySizeP, arySPP), fail = -13, sub = "kvnSAOSub09";
      break;
    case 15:
      st = kvnSAOSub10(opPos1, arySizeP, arySPP, numElmP, elmDatSPP), fail = -14;
      sub = "kvnSAOSub10";
      break;
    default:
      break;
  }
  int ret = 0;
  if (st <= -10) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, sub, st);
    ret = fail;
  } else if (st < 0) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    ret = -1;
  }
  if (dbg) {
    BdgSnpLinF("\n%s --- Return Status -------------------", pre);
    BdgSnpLinF("\n%s (*arySizeP) = %d, (*arySPP) = " BDG_ADR, pre, *arySizeP, BdgAdr(*arySPP));
    BdgSnpLinF("\n%s Return Status = %d", pre, ret);
  }
  return ret;
}
