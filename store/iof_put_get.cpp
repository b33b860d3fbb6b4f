// Puts, gets and group deletions of the polyline store. The plytype of a put
// says where its record holds the point count and the array; the store keeps
// it with the polyline and fills the same fields on a get.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "store/plb_internal.h"

namespace {

// Where a record of a plytype holds its point count and its point array.
// The records are the callers' own types that begin alike, so their fields
// are read and written as bytes at these offsets.
struct PlyFields {
  std::size_t num;
  std::size_t pnts;
};

PlyFields plbFields(int plytype) {
  if (plytype == 2) return {offsetof(NSplbfIofPly2, numPnt), offsetof(NSplbfIofPly2, pntsSP)};
  if (plytype == 6) return {offsetof(NSplbfIofPly6, numPnt), offsetof(NSplbfIofPly6, pntsSP)};
  return {offsetof(NSplbfIofPly, numPnt), offsetof(NSplbfIofPly, pntsSP)};
}

template <class T>
T plbLoad(const void* rec, std::size_t ofs) {
  T v;
  std::memcpy(&v, static_cast<const char*>(rec) + ofs, sizeof v);
  return v;
}

template <class T>
void plbStore(void* rec, std::size_t ofs, T v) {
  std::memcpy(static_cast<char*>(rec) + ofs, &v, sizeof v);
}

// Files numpnt points of the array at pntsOfs of the record, frees the array
// and writes the address at adrOfs: 0 or the status.
int plbPut(int typno, int grpno, int plytype, int numpnt, void* rec, std::size_t pntsOfs,
           std::size_t adrOfs) {
  auto* pnts = plbLoad<NSplbfPlyLPnt*>(rec, pntsOfs);
  std::int32_t lad = 0;
  int rc = NSplbIofAddK0(typno, grpno, plytype, numpnt, pnts, &lad);
  if (rc != 0) return rc;
  if (static_cast<std::uint32_t>(lad) < 100u) return -408;
  if (BmFreeArea(pnts) != 0) return -323;
  plbStore<NSplbfPlyLPnt*>(rec, pntsOfs, nullptr);
  plbStore(rec, adrOfs, NSplbfIofAdr{typno, grpno, lad, numpnt});
  return 0;
}

// Reads the polyline at the address held at adrOfs into a new array stored
// at pntsOfs, its count at numOfs (none for SIZE_MAX): 0 or the status; the
// plytype filed with it in *plytypeP.
int plbGet(void* rec, std::size_t adrOfs, std::size_t numOfs, std::size_t pntsOfs, int want,
           int* plytypeP) {
  auto adr = plbLoad<NSplbfIofAdr>(rec, adrOfs);
  NSplbfPlyLPnt* a = nullptr;
  int rc = NSplbIofGetK0(adr.typno, adr.grpno, adr.logicadr, adr.numpnt, plytypeP, &a);
  if (rc != 0) return rc;
  if (want >= 0 && *plytypeP != want) {
    (void)BmFreeArea(a);
    return -406;
  }
  if (numOfs != SIZE_MAX) plbStore<std::int32_t>(rec, numOfs, adr.numpnt);
  plbStore(rec, pntsOfs, a);
  return 0;
}

// The checks of a get's address in the order of the gets: 0 or the status.
int plbAdrArgs(const NSplbfIofAdr& a) {
  if (a.typno < 0 || a.typno >= NSPLB_TYPNUM) return -402;
  if (a.grpno <= 0) return -403;
  if (static_cast<std::uint32_t>(a.logicadr) < 100u) return -404;
  if (a.numpnt <= 0) return -405;
  return 0;
}

void plbSnapAdr(const char* op, const NSplbfIofAdr& a) {
  char label[64];
  std::snprintf(label, sizeof label, "%s : arg(i) : typno          =", op);
  BdgSnpVal(label, "%d", a.typno);
  std::snprintf(label, sizeof label, "%s : arg(i) : grpno          =", op);
  BdgSnpVal(label, "%d", a.grpno);
  std::snprintf(label, sizeof label, "%s : arg(i) : logicadr       =", op);
  BdgSnpVal(label, "%d", a.logicadr);
  std::snprintf(label, sizeof label, "%s : arg(i) : numpnt         =", op);
  BdgSnpVal(label, "%d", a.numpnt);
}

// The checks of a temporary put in their order: 0 or the status.
int plbTpPutArgs(int grpno, const void* plyP) {
  int rc = plbOpenSts(0);
  if (rc != 0) return rc;
  if (grpno < 1 || grpno > NSplbxIofPolLineS.typA[0].numgrp) return -101;
  if (plyP == nullptr) return -102;
  if (plbLoad<std::int32_t>(plyP, offsetof(NSplbfIofPly, numPnt)) <= 0) return -407;
  if (plbLoad<NSplbfPlyLPnt*>(plyP, offsetof(NSplbfIofPly, pntsSP)) == nullptr) return -409;
  return 0;
}

// The checks of a temporary get's address in their order: 0 or the status.
int plbTpGetArgs(const NSplbfIofAdr& adr) {
  int rc = plbOpenSts(0);
  if (rc != 0) return rc;
  if (adr.typno != 0) return -402;
  if (adr.grpno > NSplbxIofPolLineS.typA[0].numgrp) return -403;
  return plbAdrArgs(adr);
}

// The checks of a group deletion in their order: 0 or the status.
int plbDelArgs(int typno, int grpno) {
  if (typno < 0 || typno >= NSPLB_TYPNUM) return -101;
  if (grpno < 0) return -102;
  int rc = plbOpenSts(typno);
  if (rc != 0) return rc;
  return grpno > NSplbxIofPolLineS.typA[typno].numgrp ? -102 : 0;
}

}  // namespace

int NSplbIofPlPtA(int typno, int grpno, int plytype, void* pthP) {
  BDG_TRACE(NSPLB_ID_PlPtA, "NSplbIofPlPtA");
  if (bdg_trc.snapping()) {
    BdgSnpVal("typno", "%d", typno);
    BdgSnpVal("grpno", "%d", grpno);
    BdgSnpVal("plytype", "%d", plytype);
  }
  const NSplbfIofPolLine& s = NSplbxIofPolLineS;
  int rc = 0;
  if (s.initflg != 1) {
    rc = -121;
  } else if (typno < 1 || typno >= NSPLB_TYPNUM) {
    rc = -101;
  } else if (s.typflgA[typno] != 1) {
    rc = -122;
  } else if (grpno < 1 || grpno > s.typA[typno].numgrp) {
    rc = -102;
  } else if (plytype < 1 || plytype > 7) {
    rc = -103;
  } else if (pthP == nullptr) {
    rc = -104;
  }
  if (rc != 0) return plbFail("NSplbIofPlPtA", rc);
  PlyFields f = plbFields(plytype);
  int numpnt = plbLoad<std::int32_t>(pthP, f.num);
  if (numpnt <= 0) return plbFail("NSplbIofPlPtA", -407);

  plbStore(pthP, 0, NSplbfIofAdr{});
  if (plytype == 2) plbStore(pthP, offsetof(NSplbfIofPly2, iofAdr2), NSplbfIofAdr{});
  rc = plbPut(typno, grpno, plytype, numpnt, pthP, f.pnts, 0);
  // The pair's second polyline follows the first, which stays filed.
  if (rc == 0 && plytype == 2)
    rc = plbPut(typno, grpno, plytype, numpnt, pthP, offsetof(NSplbfIofPly2, pnts2SP),
                offsetof(NSplbfIofPly2, iofAdr2));
  return rc == 0 ? 0 : plbFail("NSplbIofPlPtA", rc);
}

int NSplbIofTpPtA(int grpno, void* plyP) {
  BDG_TRACE(NSPLB_ID_TpPtA, "NSplbIofTpPtA");
  if (bdg_trc.snapping()) BdgSnpVal("grpno", "%d", grpno);
  int rc = plbTpPutArgs(grpno, plyP);
  if (rc != 0) return plbFail("NSplbIofTpPtA", rc);
  plbStore(plyP, 0, NSplbfIofAdr{});
  rc = plbPut(0, grpno, 0, plbLoad<std::int32_t>(plyP, offsetof(NSplbfIofPly, numPnt)), plyP,
              offsetof(NSplbfIofPly, pntsSP), 0);
  return rc == 0 ? 0 : plbFail("NSplbIofTpPtA", rc);
}

int NSplbIofPlGtA(void* pthP) {
  BDG_TRACE(NSPLB_ID_PlGtA, "NSplbIofPlGtA");
  if (pthP == nullptr) return plbFail("NSplbIofPlGtA", -101);
  auto adr = plbLoad<NSplbfIofAdr>(pthP, 0);
  if (bdg_trc.snapping()) plbSnapAdr("NSplbIofPlGtA", adr);
  int rc = plbAdrArgs(adr);
  if (rc == 0) rc = plbOpenSts(adr.typno);
  if (rc == 0 && adr.grpno > NSplbxIofPolLineS.typA[adr.typno].numgrp) rc = -403;
  if (rc != 0) return plbFail("NSplbIofPlGtA", rc);

  // The plytype filed with the points says where they go.
  int plytype = -1;
  NSplbfPlyLPnt* a = nullptr;
  rc = NSplbIofGetK0(adr.typno, adr.grpno, adr.logicadr, adr.numpnt, &plytype, &a);
  if (rc != 0) return plbFail("NSplbIofPlGtA", rc);
  if (plytype < 1 || plytype > 7) {
    (void)BmFreeArea(a);
    return plbFail("NSplbIofPlGtA", -406);
  }
  PlyFields f = plbFields(plytype);
  plbStore<std::int32_t>(pthP, f.num, adr.numpnt);
  plbStore(pthP, f.pnts, a);
  if (plytype == 2) {
    int second = 0;
    rc = plbGet(pthP, offsetof(NSplbfIofPly2, iofAdr2), SIZE_MAX, offsetof(NSplbfIofPly2, pnts2SP),
                -1, &second);
    if (rc != 0) return plbFail("NSplbIofPlGtA", rc);
  }
  return 0;
}

int NSplbIofTpGtA(void* plyP) {
  BDG_TRACE(NSPLB_ID_TpGtA, "NSplbIofTpGtA");
  if (plyP == nullptr) return plbFail("NSplbIofTpGtA", -101);
  auto adr = plbLoad<NSplbfIofAdr>(plyP, 0);
  if (bdg_trc.snapping()) plbSnapAdr("NSplbIofTpGtA", adr);
  int rc = plbTpGetArgs(adr);
  int plytype = -1;
  if (rc == 0)
    rc = plbGet(plyP, 0, offsetof(NSplbfIofPly, numPnt), offsetof(NSplbfIofPly, pntsSP), 0,
                &plytype);
  return rc == 0 ? 0 : plbFail("NSplbIofTpGtA", rc);
}

int NSplbIofPlDel(int typno, int grpno) {
  BDG_TRACE(NSPLB_ID_PlDel, "NSplbIofPlDel");
  if (bdg_trc.snapping()) {
    BdgSnpVal("typno", "%d", typno);
    BdgSnpVal("grpno", "%d", grpno);
  }
  int rc = plbDelArgs(typno, grpno);
  if (rc == 0) rc = NSplbIofDelK0(typno, grpno);
  return rc == 0 ? 0 : plbFail("NSplbIofPlDel", rc);
}
