// Free areas of the store: where a put lands (the page first, then the spill
// files in turn, then a new file), best fit within one area, and the lists
// shrunk after a put and given back when a group is deleted.
#include <algorithm>

#include "base/bdg.h"
#include "base/bm.h"
#include "store/plb_internal.h"

NSplbfIofFrL* plbFrList(NSplbfIofTyp* t, int area, std::int32_t* cap) {
  if (area == NSPLB_PAGE) {
    *cap = NSplbxIofPolLineS.pagCap;
    return &t->pagFrl;
  }
  if (area < 1 || area > t->numfil || t->filA == nullptr) return nullptr;
  *cap = NSplbxIofPolLineS.filCap;
  return &t->filA[area - 1].frl;
}

void plbBestFit(const NSplbfIofFrL* l, std::int32_t cap, int numpnt, int* startP, int* delnumP) {
  *startP = 0;
  *delnumP = 0;
  if (l->numFre == 0) {  // never written: wholly free
    if (numpnt <= cap) {
      *startP = 1;
      *delnumP = 1;
    }
    return;
  }
  int best = -1;
  for (int i = 0; i < l->numFre; ++i) {
    const NSplbfIofFre& r = l->freA[i];
    if (r.length < numpnt || r.start == 0) continue;
    if (r.length == numpnt) {
      best = i;
      break;
    }
    const NSplbfIofFre* b = best < 0 ? nullptr : &l->freA[best];
    if (b == nullptr || r.length < b->length || (r.length == b->length && r.start < b->start))
      best = i;
  }
  if (best >= 0) {
    *startP = l->freA[best].start;
    *delnumP = best + 1;
  }
}

int NSplbIofInqFa(int typno, int numpnt, int modeflg, int* addressP, int* delnumP) {
  BDG_TRACE(NSPLB_ID_InqFa, "NSplbIofInqFa");
  if (typno < 0 || typno >= NSPLB_TYPNUM) return plbFail("NSplbIofInqFa", -101);
  if (numpnt <= 0) return plbFail("NSplbIofInqFa", -102);
  if (addressP == nullptr || delnumP == nullptr) return plbFail("NSplbIofInqFa", -104);
  std::int32_t cap = 0;
  NSplbfIofFrL* l = plbFrList(&NSplbxIofPolLineS.typA[typno], modeflg, &cap);
  if (l == nullptr) return plbFail("NSplbIofInqFa", -103);
  plbBestFit(l, cap, numpnt, addressP, delnumP);
  if (bdg_trc.snapping()) {
    BdgSnpVal("NSplbIofInqFa : arg(o) : addressP       =", "%d", *addressP);
    BdgSnpVal("NSplbIofInqFa : arg(o) : delnumP        =", "%d", *delnumP);
  }
  return 0;
}

int NSplbIofInqFr(int typno, int numpnt, int* writeflgP, int* addressP, int* delnumP) {
  BDG_TRACE(NSPLB_ID_InqFr, "NSplbIofInqFr");
  if (typno < 0 || typno >= NSPLB_TYPNUM) return plbFail("NSplbIofInqFr", -101);
  if (numpnt <= 0) return plbFail("NSplbIofInqFr", -102);
  if (writeflgP == nullptr || addressP == nullptr || delnumP == nullptr)
    return plbFail("NSplbIofInqFr", -104);
  const NSplbfIofTyp* t = &NSplbxIofPolLineS.typA[typno];
  int rc = 0;
  *writeflgP = 0;
  for (int area = 0; area <= t->numfil && *writeflgP == 0; ++area) {
    int mode = area == 0 ? NSPLB_PAGE : area;
    rc = NSplbIofInqFa(typno, numpnt, mode, addressP, delnumP);
    if (rc != 0) return plbFail("NSplbIofInqFr", rc);
    if (*addressP > 0) *writeflgP = mode;
  }
  if (*writeflgP == 0) {
    if (t->numfil >= NSPLB_MAXFIL || numpnt > NSplbxIofPolLineS.filCap) {
      rc = 1;
    } else {
      *writeflgP = t->numfil + 1;
      *addressP = 1;
      *delnumP = 1;
    }
  }
  if (bdg_trc.snapping()) {
    BdgSnpVal("NSplbIofInqFr : arg(o) : writeflgP      =", "%d", *writeflgP);
    BdgSnpVal("NSplbIofInqFr : arg(o) : addressP       =", "%d", *addressP);
  }
  return rc == 0 ? 0 : plbFail("NSplbIofInqFr", rc);
}

int NSplbIofPupFr(int typno, int writeflg, int address, int numpnt, int delnum) {
  BDG_TRACE(NSPLB_ID_PupFr, "NSplbIofPupFr");
  if (typno < 0 || typno >= NSPLB_TYPNUM) return plbFail("NSplbIofPupFr", -101);
  std::int32_t cap = 0;
  NSplbfIofFrL* l = plbFrList(&NSplbxIofPolLineS.typA[typno], writeflg, &cap);
  if (l == nullptr) return plbFail("NSplbIofPupFr", -102);
  if (delnum < 1 || delnum > l->numFre) return plbFail("NSplbIofPupFr", -153);
  NSplbfIofFre* r = &l->freA[delnum - 1];
  if (r->start != address || numpnt <= 0 || numpnt > r->length)
    return plbFail("NSplbIofPupFr", -153);
  if (numpnt < r->length) {
    r->start += numpnt;
    r->length -= numpnt;
  } else if (l->numFre == 1) {
    // The area used up to its end keeps one record {0, 0}.
    r->start = r->start + numpnt > cap ? 0 : r->start + numpnt;
    r->length = 0;
  } else {
    std::copy(l->freA + delnum, l->freA + l->numFre, l->freA + delnum - 1);
    --l->numFre;
    NSplbfIofFre* last = &l->freA[l->numFre - 1];
    if (last->start > cap) last->start = 0;
  }
  return 0;
}

int NSplbIofUpdFr(int typno, int grpno, int modeflg) {
  BDG_TRACE(NSPLB_ID_UpdFr, "NSplbIofUpdFr");
  if (typno < 0 || typno >= NSPLB_TYPNUM) return plbFail("NSplbIofUpdFr", -101);
  NSplbfIofTyp* t = &NSplbxIofPolLineS.typA[typno];
  if (grpno < 1 || grpno > t->numgrp || t->grpA == nullptr) return plbFail("NSplbIofUpdFr", -102);
  std::int32_t cap = 0;
  NSplbfIofFrL* l = plbFrList(t, modeflg, &cap);
  if (l == nullptr) return plbFail("NSplbIofUpdFr", -103);
  const NSplbfIofGrp* g = &t->grpA[grpno - 1];
  int k = 0;
  for (int i = 0; i < g->numEnt; ++i) k += g->entA[i].writeflg == modeflg ? 1 : 0;
  if (k == 0) return 0;

  // The area's records, then one per polyline of the group in the area.
  // An area never written has no records: it held nothing of the group.
  auto* a = static_cast<NSplbfIofFre*>(
      BmAllocAry(NSPLB_ID_UpdFr, static_cast<std::int64_t>(l->numFre) + k, sizeof(NSplbfIofFre)));
  if (a == nullptr) return plbFail("NSplbIofUpdFr", -321);
  int n = 0;
  for (int i = 0; i < l->numFre; ++i) a[n++] = l->freA[i];
  for (int i = 0; i < g->numEnt; ++i)
    if (g->entA[i].writeflg == modeflg)
      a[n++] = NSplbfIofFre{g->entA[i].address, g->entA[i].numpnt};

  // By start, a start of 0 standing for the end of the area (capacity + 1).
  auto key = [cap](const NSplbfIofFre& r) {
    return r.start == 0 ? static_cast<std::int64_t>(cap) + 1 : r.start;
  };
  std::stable_sort(
      a, a + n, [&key](const NSplbfIofFre& x, const NSplbfIofFre& y) { return key(x) < key(y); });
  // Each record absorbs the records that continue it.
  int m = 0;
  for (int i = 0; i < n;) {
    NSplbfIofFre cur{static_cast<std::int32_t>(std::min<std::int64_t>(key(a[i]), cap + 1LL)),
                     a[i].length};
    int j = i + 1;
    while (j < n && key(a[j]) == static_cast<std::int64_t>(cur.start) + cur.length) {
      cur.length += a[j].length;
      ++j;
    }
    if (cur.start > cap) cur.start = 0;
    a[m++] = cur;
    i = j;
  }
  if (l->freA != nullptr && BmFreeArea(l->freA) != 0) {
    (void)BmFreeArea(a);
    return plbFail("NSplbIofUpdFr", -323);
  }
  l->freA = a;
  l->numFre = m;
  return 0;
}
