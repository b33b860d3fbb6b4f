// Core of the polyline store: filing points under a group, reading them
// back by logical address, deleting groups and closing a type.
#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "entity/nspage.h"
#include "store/plb_internal.h"

namespace {

// The checks shared by the core operations on a group of an open type, in
// the order the core makes them after its own argument checks: 0 or the status.
int plbTypeOpen(int typno) {
  int rc = plbOpenSts(typno);
  if (rc == 0 && NSplbxIofPolLineS.typA[typno].grpA == nullptr) rc = -133;
  return rc;
}

// A directory is consistent when its count and its entries agree.
bool plbDirOk(const NSplbfIofGrp* g) {
  return g->numEnt >= 0 && g->numEnt <= g->maxEnt && (g->maxEnt == 0) == (g->entA == nullptr);
}

// Room for one more entry in the group's directory: 0, -321 or -322.
int plbDirRoom(NSplbfIofGrp* g) {
  if (g->numEnt < g->maxEnt) return 0;
  std::int32_t max = g->maxEnt == 0 ? 8 : g->maxEnt * 2;
  auto* a = static_cast<NSplbfIofEnt*>(g->entA == nullptr
                                           ? BmAllocAry(NSPLB_ID_AddK0, max, sizeof(NSplbfIofEnt))
                                           : BmReallocAry(g->entA, max, sizeof(NSplbfIofEnt)));
  if (a == nullptr) return g->entA == nullptr ? -321 : -322;
  g->entA = a;
  g->maxEnt = max;
  return 0;
}

// Empties a group's directory: 0 or -323.
int plbDirFree(NSplbfIofGrp* g) {
  g->numEnt = 0;
  g->maxEnt = 0;
  NSplbfIofEnt* a = g->entA;
  g->entA = nullptr;
  return a != nullptr && BmFreeArea(a) != 0 ? -323 : 0;
}

// Frees an area and forgets it; the first failure (-323) is kept in *rc.
template <class T>
void plbRelease(T** p, int* rc) {
  if (*p != nullptr && BmFreeArea(*p) != 0 && *rc == 0) *rc = -323;
  *p = nullptr;
}

// Every group emptied, the page and its free areas freed, the spill files
// closed and removed: the reset of a type. The walk goes on past a failure
// so that nothing is left behind; the first failure is returned.
int plbReset(int typno) {
  NSplbfIofTyp* t = &NSplbxIofPolLineS.typA[typno];
  int rc = 0;
  for (int g = 0; g < t->numgrp; ++g) {
    int r = plbDirFree(&t->grpA[g]);
    if (rc == 0) rc = r;
  }
  plbRelease(&t->pagFrl.freA, &rc);
  t->pagFrl.numFre = 0;
  plbRelease(&t->pagSP, &rc);
  t->pagflg = 0;
  for (int f = 0; f < t->numfil; ++f) {
    NSplbfIofFil* fil = &t->filA[f];
    if (fil->handle >= 0 && Bfcls(fil->handle) != 0 && rc == 0) rc = -202;
    fil->handle = -1;
    char name[NSPLB_NAMSIZ];
    // Only a file this store made is removed, never one that held its name.
    if (fil->made == 1 && (!plbFilName(typno, f + 1, name) || NSapiDelFil(Bfhost(), name) != 0) &&
        rc == 0)
      rc = -213;
    fil->made = 0;
    plbRelease(&fil->frl.freA, &rc);
  }
  plbRelease(&t->filA, &rc);
  t->numfil = 0;
  return rc;
}

}  // namespace

int plbFail(const char* name, int status) {
  NSplbIofErrK0(name, status);
  BdgErrSts(status);
  return status;
}

int NSplbIofErrK0(const char* name, int status) {
  BDG_TRACE(NSPLB_ID_ErrK0, "NSplbIofErrK0");
  if (bdg_trc.snapping()) BdgSnpLinF("\t\t### error : %s  stat = %3d", name, status);
  return 0;
}

int NSplbIofAddK0(int typno, int grpno, int plytype, int numpnt, const NSplbfPlyLPnt* pnts,
                  std::int32_t* logicadrP) {
  BDG_TRACE(NSPLB_ID_AddK0, "NSplbIofAddK0");
  int rc = 0;
  if (typno < 0 || typno >= NSPLB_TYPNUM) {
    rc = -101;
  } else if (grpno < 1 || grpno > NSplbxIofPolLineS.typA[typno].numgrp) {
    rc = -102;
  } else if (plytype < 0) {
    rc = -103;
  } else if (numpnt <= 0) {
    rc = -104;
  } else if (pnts == nullptr) {
    rc = -105;
  } else if (logicadrP == nullptr) {
    rc = -106;
  } else if ((rc = plbTypeOpen(typno)) == 0 &&
             !plbDirOk(&NSplbxIofPolLineS.typA[typno].grpA[grpno - 1])) {
    rc = -153;
  }
  if (rc != 0) return plbFail("NSplbIofAddK0", rc);
  *logicadrP = 0;
  NSplbfIofGrp* g = &NSplbxIofPolLineS.typA[typno].grpA[grpno - 1];

  int area = 0, address = 0, delnum = 0;
  rc = NSplbIofInqFr(typno, numpnt, &area, &address, &delnum);
  if (rc != 0) return plbFail("NSplbIofAddK0", rc);
  // The logical address as an unsigned number (file addresses reach 2^31).
  std::uint32_t lad = static_cast<std::uint32_t>(address) * 100u +
                      static_cast<std::uint32_t>(area == NSPLB_PAGE ? 0 : area);
  if (lad < 100u) {
    if (bdg_trc.snapping()) {
      BdgSnpVal("NSplbIofAddK0 : *logicadrP", "%d", static_cast<std::int32_t>(lad));
      BdgSnpVal("NSplbIofAddK0 : writeflg", "%d", area);
      BdgSnpVal("NSplbIofAddK0 : address", "%d", address);
    }
    return plbFail("NSplbIofAddK0", -24);
  }
  // The directory takes the entry only once the points are written and the
  // room is taken from the free areas, so that a failed put leaves no entry
  // that names room still free (a later put would fill it).
  rc = plbDirRoom(g);
  if (rc == 0) {
    rc = area == NSPLB_PAGE ? NSplbIofPutBf(typno, address, numpnt, pnts)
                            : NSplbIofPutFl(typno, area, address, numpnt, pnts);
  }
  if (rc == 0) rc = NSplbIofPupFr(typno, area, address, numpnt, delnum);
  if (rc != 0) return plbFail("NSplbIofAddK0", rc);
  g->entA[g->numEnt++] = NSplbfIofEnt{area, address, numpnt, plytype};
  *logicadrP = static_cast<std::int32_t>(lad);
  if (bdg_trc.snapping()) BdgSnpVal("NSplbIofAddK0 : *logicadrP =", "%d", *logicadrP);
  return 0;
}

int NSplbIofGetK0(int typno, int grpno, std::int32_t logicadr, int numpnt, int* plytypeP,
                  NSplbfPlyLPnt** pntsP) {
  BDG_TRACE(NSPLB_ID_GetK0, "NSplbIofGetK0");
  std::uint32_t lad = static_cast<std::uint32_t>(logicadr);
  int rc = 0;
  if (typno < 0 || typno >= NSPLB_TYPNUM) {
    rc = -101;
  } else if (grpno < 1 || grpno > NSplbxIofPolLineS.typA[typno].numgrp) {
    rc = -102;
  } else if (lad < 100u) {
    rc = -103;
  } else if (numpnt <= 0) {
    rc = -104;
  } else if (plytypeP == nullptr) {
    rc = -105;
  } else if (pntsP == nullptr || *pntsP != nullptr) {
    rc = -106;
  } else if ((rc = plbTypeOpen(typno)) == 0) {
    const NSplbfIofGrp* g = &NSplbxIofPolLineS.typA[typno].grpA[grpno - 1];
    if (!plbDirOk(g) || g->numEnt == 0) rc = -153;
  }
  if (rc != 0) return plbFail("NSplbIofGetK0", rc);

  const NSplbfIofGrp* g = &NSplbxIofPolLineS.typA[typno].grpA[grpno - 1];
  int area = static_cast<int>(lad % 100u);
  if (area == 0) area = NSPLB_PAGE;
  std::uint32_t address = lad / 100u;
  const NSplbfIofEnt* e = nullptr;
  for (int i = 0; i < g->numEnt && e == nullptr; ++i) {
    if (g->entA[i].writeflg == area && static_cast<std::uint32_t>(g->entA[i].address) == address)
      e = &g->entA[i];
  }
  if (e == nullptr) return plbFail("NSplbIofGetK0", -401);
  *plytypeP = e->plytype;

  auto* a = static_cast<NSplbfPlyLPnt*>(BmAllocAry(NSPLB_ID_GetK0, numpnt, NSPLB_PNTSIZ));
  if (a == nullptr) return plbFail("NSplbIofGetK0", -321);
  rc = area == NSPLB_PAGE ? NSplbIofGetBf(typno, e->address, numpnt, a)
                          : NSplbIofGetFl(typno, area, e->address, numpnt, a);
  if (rc != 0) {
    (void)BmFreeArea(a);
    return plbFail("NSplbIofGetK0", rc);
  }
  *pntsP = a;
  return 0;
}

int NSplbIofDelK0(int typno, int grpno) {
  BDG_TRACE(NSPLB_ID_DelK0, "NSplbIofDelK0");
  int rc = 0;
  if (typno < 0 || typno >= NSPLB_TYPNUM) {
    rc = -101;
  } else if (grpno < 0 || grpno > NSplbxIofPolLineS.typA[typno].numgrp) {
    rc = -102;
  } else {
    rc = plbTypeOpen(typno);
  }
  if (rc != 0) return plbFail("NSplbIofDelK0", rc);
  if (grpno == 0) {
    rc = plbReset(typno);
    return rc == 0 ? 0 : plbFail("NSplbIofDelK0", rc);
  }
  NSplbfIofTyp* t = &NSplbxIofPolLineS.typA[typno];
  for (int area = 0; area <= t->numfil && rc == 0; ++area)
    rc = NSplbIofUpdFr(typno, grpno, area == 0 ? NSPLB_PAGE : area);
  if (rc == 0) rc = plbDirFree(&t->grpA[grpno - 1]);
  return rc == 0 ? 0 : plbFail("NSplbIofDelK0", rc);
}

int NSplbIofIotK0(int typno) {
  BDG_TRACE(NSPLB_ID_IotK0, "NSplbIofIotK0");
  int rc = typno < 0 || typno >= NSPLB_TYPNUM ? -101 : plbTypeOpen(typno);
  if (rc == 0 && NSplbxIofPolLineS.typA[typno].numgrp <= 0) rc = -133;
  if (rc == 0) rc = NSplbIofDelK0(typno, 0);
  if (rc != 0) return plbFail("NSplbIofIotK0", rc);
  NSplbfIofTyp* t = &NSplbxIofPolLineS.typA[typno];
  plbRelease(&t->grpA, &rc);
  t->numgrp = 0;
  NSplbxIofPolLineS.typflgA[typno] = NSPLB_NOTSET;
  return rc == 0 ? 0 : plbFail("NSplbIofIotK0", rc);
}
