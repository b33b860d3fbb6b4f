// Entity store models: start and end of the store, opening a read model
// with its id records and topology tables (every reference checked and
// turned into an entity id), closing it, the reset between stages and the
// solver matrix.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "entity/api_internal.h"
#include "entity/atr_internal.h"
#include "entity/fig_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "entity/page_internal.h"

NSapiStore NSapixStore;

namespace {

NSapiStore& st = NSapixStore;

constexpr std::int32_t kStarted = 9999;

void ClrMtx(double* m) {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// Releases the tables of an entry and makes it free.
void FreeEntry(NSapiIdTbl* t) {
  std::free(t->idSP);
  std::free(t->lpSP);
  std::free(t->bdSP);
  std::free(t->vtSP);
  std::free(t->ptSP);
  std::memset(t, 0, sizeof *t);
  t->mtxflg = 1;
  ClrMtx(t->mtx);
}

void SnapMtx(const char* label, const double* m) { Bdgsnp(label, "F", m, 16, 4); }

// Zero-filled table of n records of sz bytes from the C library's heap;
// null for n 0 (and on failure, told apart by n).
void* Table(std::int32_t n, std::size_t sz) {
  return n > 0 ? std::calloc(static_cast<std::size_t>(n), sz) : nullptr;
}

// True when v names a record 1..n of a block.
bool InBlock(std::int32_t v, std::int32_t n) { return v >= 1 && v <= n; }

// Reads the topology block of a type into a table of its records.
// 0; -999 a block that is not whole records, or that cannot be read.
int ReadTop(std::int32_t fd, std::int32_t type, std::int32_t bytes, std::int32_t rsz,
            void** tblP, std::int32_t* numP) {
  *tblP = nullptr;
  *numP = 0;
  if (bytes < 0 || bytes % rsz != 0) return -999;
  std::int32_t n = bytes / rsz;
  if (n == 0) return 0;
  void* tbl = Table(n, static_cast<std::size_t>(rsz));
  if (tbl == nullptr) return -999;
  *tblP = tbl;
  std::int32_t got = 0;
  if (NSfigGetTop(fd, type, bytes, &got, tbl) != 0 || got != bytes) return -999;
  *numP = n;
  return 0;
}

// Directory of a model: one id record per entity. 0; the figure reader's
// status; -999 memory or a directory that disagrees with its count.
int ReadDir(NSapiIdTbl* t, std::int32_t fd, std::int32_t n) {
  if (n < 0) return -999;
  if (n == 0) return 0;
  t->idSP = static_cast<NSapiEntId*>(Table(n, sizeof(NSapiEntId)));
  if (t->idSP == nullptr) return -999;
  t->maxelt = t->numelt = n;
  std::int32_t next = 0;
  for (std::int32_t k = 1; k <= n; ++k) {
    std::int32_t type = 0, entsiz = 0, atrsiz = 0, cadid = 0, mark = 0;
    int rc = NSfigGetSeq02(fd, &type, &next, &entsiz, &atrsiz, &cadid, &mark);
    if (rc < 0) return rc;
    if (entsiz < 0) return -999;
    NSapiEntId* e = &t->idSP[k - 1];
    e->id = NSapiMkId(fd, k);
    e->type = type;
    e->cadid = cadid;
    e->mark = mark;
    e->size = entsiz / 4;
    // The reader marks the last entry; it must be entry n.
    if ((rc == 1) != (k == n)) return -999;
  }
  return 0;
}

// Loops, boundaries and vertices of a model, every reference checked
// against its block and turned into an entity id. 0; -999.
int ReadTopo(NSapiIdTbl* t, std::int32_t fd, std::int32_t lopsiz, std::int32_t bndsiz,
             std::int32_t vtxsiz) {
  // The tables belong to the entry as soon as they exist, so that a
  // refused model releases them with the entry.
  void* p = nullptr;
  int rc = ReadTop(fd, NSATR_TOPLOP, lopsiz, 8, &p, &t->numlop);
  t->lpSP = static_cast<NSapiTopLop*>(p);
  t->maxlop = t->numlop;
  if (rc == 0) {
    rc = ReadTop(fd, NSATR_TOPBND, bndsiz, 40, &p, &t->numbnd);
    t->bdSP = static_cast<NSapiTopBnd*>(p);
    t->maxbnd = t->numbnd;
  }
  if (rc == 0) {
    rc = ReadTop(fd, NSATR_TOPVTX, vtxsiz, 8, &p, &t->numvtx);
    t->vtSP = static_cast<NSapiTopVtx*>(p);
    t->maxvtx = t->numvtx;
  }
  if (rc != 0) return -999;

  const std::int32_t ne = t->numelt, nl = t->numlop, nb = t->numbnd, nv = t->numvtx;
  // Every id of the model must fit the 24 index bits.
  if (static_cast<std::int64_t>(ne) + nl + nb + nv > static_cast<std::int64_t>(NSAPI_IDXMSK)) {
    return -999;
  }
  if (nv > 0) {
    t->ptSP = static_cast<NSapiVtxPnt*>(Table(nv, sizeof(NSapiVtxPnt)));
    if (t->ptSP == nullptr) return -999;
  }
  const std::int32_t lop0 = ne, bnd0 = ne + nl, vtx0 = ne + nl + nb;
  // A neighbour or loop reference may be 0 (none); a vertex reference of a
  // model without vertices stays 0 as well.
  auto opt = [&](std::int32_t* v, std::int32_t n, std::int32_t base) {
    if (*v == 0) return true;
    if (!InBlock(*v, n)) return false;
    *v = NSapiMkId(fd, base + *v);
    return true;
  };
  for (std::int32_t i = 0; i < nl; ++i) {
    NSapiTopLop* l = &t->lpSP[i];
    if (!InBlock(l->ids, ne) || !InBlock(l->bno, nb)) return -999;
    NSapiEntId* face = &t->idSP[l->ids - 1];
    l->ids = NSapiMkId(fd, l->ids);
    if (face->topid == 0) face->topid = NSapiMkId(fd, lop0 + 1 + i);
    l->bno = NSapiMkId(fd, bnd0 + l->bno);
  }
  for (std::int32_t i = 0; i < nb; ++i) {
    NSapiTopBnd* b = &t->bdSP[i];
    if (!InBlock(b->idc, ne)) return -999;
    t->idSP[b->idc - 1].topid = NSapiMkId(fd, bnd0 + 1 + i);
    b->idc = NSapiMkId(fd, b->idc);
    if (!opt(&b->loopl, nl, lop0) || !opt(&b->loopr, nl, lop0) || !opt(&b->slbno, nb, bnd0) ||
        !opt(&b->srbno, nb, bnd0) || !opt(&b->elbno, nb, bnd0) || !opt(&b->erbno, nb, bnd0) ||
        !opt(&b->svno, nv, vtx0) || !opt(&b->evno, nv, vtx0)) {
      return -999;
    }
  }
  for (std::int32_t i = 0; i < nv; ++i) {
    NSapiTopVtx* v = &t->vtSP[i];
    if (!InBlock(v->bno, nb)) return -999;
    v->bno = NSapiMkId(fd, bnd0 + v->bno);
  }
  return 0;
}

void SnapVtxPnt(const NSapiIdTbl* t) {
  for (std::int32_t i = 0; i < t->numvtx; ++i) {
    BdgSnpVal("rtblSP->ptSP", "%d", t->ptSP[i].setflg);
    Bdgsnp("rtblSP->ptSP", "F", t->ptSP[i].pnt, 3, 3);
  }
}

}  // namespace

bool NSapiStarted() { return st.started == kStarted; }

NSapiIdTbl* NSapiRdTbl(std::int32_t entid) {
  std::int32_t m = NSapiMdl(entid);
  if (m < 1 || m > NSAPI_RDMAX || st.tbl[m].fname[0] == '\0') return nullptr;
  return &st.tbl[m];
}

NSapiKnd NSapiIdKnd(const NSapiIdTbl* t, std::int32_t entid, std::int32_t* posP) {
  std::int64_t k = NSapiIdx(entid);
  *posP = 0;
  if (k < 1) return NSAPI_K_NONE;
  const std::int64_t ranges[4] = {t->numelt, t->numlop, t->numbnd, t->numvtx};
  const NSapiKnd kinds[4] = {NSAPI_K_ELT, NSAPI_K_LOP, NSAPI_K_BND, NSAPI_K_VTX};
  std::int64_t base = 0;
  for (int i = 0; i < 4; ++i) {
    if (k <= base + ranges[i]) {
      *posP = static_cast<std::int32_t>(k - base - 1);
      return kinds[i];
    }
    base += ranges[i];
  }
  return NSAPI_K_NONE;
}

NSapiIdTbl* NSapiKndTbl(std::int32_t entid, NSapiKnd k, std::int32_t* posP) {
  NSapiIdTbl* t = NSapiRdTbl(entid);
  *posP = 0;
  return t != nullptr && NSapiIdKnd(t, entid, posP) == k ? t : nullptr;
}

int NSapiEnter(bool snap) { return NSapiStarted() ? 0 : NSatrEnd(snap, -1); }

int NSapiEnter(bool snap, const char* label, std::int32_t id, NSapiKnd k, NSapiIdTbl** tP,
               std::int32_t* posP) {
  if (snap && label != nullptr) BdgSnpVal(label, "%d", id);
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  *posP = 0;
  *tP = k == NSAPI_K_NONE ? NSapiRdTbl(id) : NSapiKndTbl(id, k, posP);
  return *tP != nullptr ? 0 : NSatrEnd(snap, -2);
}

int NSapiErrStp(bool snap, int errtyp, int rtnv) {
  if (snap) {
    BdgSnpVal("errtyp =", "%d", errtyp);
    BdgSnpVal("rtnv =", "%d", rtnv);
  }
  return -999;
}

void (*NSapixMdlGone)(std::int32_t fd) = nullptr;

int NSapiInit() {
  BDG_TRACE(75100, "NSapiInit");
  // A second start must not touch the running store's page file parts.
  if (NSapiStarted()) return NSatrEnd(bdg_trc.snapping(), -1);
  NSapiBfInitEx();
  st.nopen = 0;
  st.curmdl = 0;
  st.mtxflg = 1;
  std::memset(st.mtx, 0, sizeof st.mtx);
  for (NSapiIdTbl& t : st.tbl) {
    std::memset(&t, 0, sizeof t);
    t.mtxflg = 1;
    ClrMtx(t.mtx);
  }
  st.started = kStarted;
  if (NSapixMdlGone != nullptr) NSapixMdlGone(0);
  if (NSapiPageInit() != 0 || NSfigInit() != 0) return NSatrEnd(bdg_trc.snapping(), -999);
  return NSatrEnd(bdg_trc.snapping(), 0);
}

int NSapiTerm() {
  BDG_TRACE(75101, "NSapiTerm");
  if (int bad = NSapiEnter(bdg_trc.snapping()); bad != 0) return bad;
  int rc = 0;
  for (std::int32_t m = 1; m <= NSAPI_RDMAX && st.nopen > 0 && rc == 0; ++m) {
    if (st.tbl[m].fname[0] != '\0' && NSapiGetCls(m) != 0) rc = -2;
  }
  if (rc == 0 && st.tbl[0].fname[0] != '\0' && NSapiPutCls(0, nullptr) != 0) rc = -2;
  if (rc == 0) {
    int rp = NSapiPageTerm();
    int rf = NSfigTerm();
    if (rp != 0 || rf != 0) rc = -999;
  }
  st.started = 0;
  return NSatrEnd(bdg_trc.snapping(), rc);
}

int NSapiGetOpn(const char* hnameA, const char* fnameA, double* mtxAA, std::int32_t* fdP) {
  BDG_TRACE(75117, "NSapiGetOpn");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("hnameA", "%s", hnameA);
    BdgSnpVal("fnameA", "%s", fnameA);
    if (mtxAA != nullptr) SnapMtx("mtxAA", mtxAA);
  }
  *fdP = 0;
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  if (st.nopen >= NSAPI_RDMAX) return NSatrEnd(snap, -2);
  std::int32_t fd = 0, atrsiz = 0, entnum = 0, lopsiz = 0, bndsiz = 0, vtxsiz = 0;
  int rc = NSfigGetOpn(hnameA, fnameA, &fd, &atrsiz, &entnum, &lopsiz, &bndsiz, &vtxsiz);
  if (rc < 0) return NSatrEnd(snap, rc);
  if (fd < 1 || fd > NSAPI_RDMAX || st.tbl[fd].fname[0] != '\0') {
    NSfigGetCls(fd);
    return NSatrEnd(snap, -999);
  }
  ++st.nopen;
  if (NSapixMdlGone != nullptr) NSapixMdlGone(fd);
  NSapiIdTbl* t = &st.tbl[fd];
  std::snprintf(t->fname, sizeof t->fname, "%s", fnameA);
  if (t->fname[0] == '\0') std::snprintf(t->fname, sizeof t->fname, "%s", "?");
  if (mtxAA != nullptr) {
    std::memcpy(t->mtx, mtxAA, sizeof t->mtx);
    t->mtxflg = 2;
  } else {
    ClrMtx(t->mtx);
    t->mtxflg = 1;
  }
  t->curpage = 0;
  rc = ReadDir(t, fd, entnum);
  if (rc == 0) rc = ReadTopo(t, fd, lopsiz, bndsiz, vtxsiz);
  if (rc == 0 && t->numvtx > 0 && NSapiSetVtxPt(fd) != 0) rc = -7;
  if (rc != 0) {
    // A model that failed to open leaves nothing behind.
    NSfigGetCls(fd);
    NSapiPageFFre(fd);
    FreeEntry(t);
    --st.nopen;
    return NSatrEnd(snap, rc);
  }
  st.curmdl = fd;
  *fdP = fd;
  if (snap) {
    BdgSnpVal("*fdP", "%d", fd);
    SnapVtxPnt(t);
  }
  return NSatrEnd(snap, 0);
}

int NSapiGetCls(std::int32_t fd) {
  BDG_TRACE(75110, "NSapiGetCls");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("fd", "%d", fd);
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  if (fd < 1 || fd > NSAPI_RDMAX || st.tbl[fd].fname[0] == '\0') return NSatrEnd(snap, -3);
  if (NSfigGetCls(fd) != 0) return NSatrEnd(snap, -3);
  if (NSapixMdlGone != nullptr) NSapixMdlGone(fd);
  int rc = NSapiPageFFre(fd) != 0 ? -999 : 0;
  FreeEntry(&st.tbl[fd]);
  --st.nopen;
  if (st.curmdl == fd) st.curmdl = 0;
  return NSatrEnd(snap, rc);
}

int NSapiFilInt() {
  BDG_TRACE(75150, "NSapiFilInt");
  const bool snap = bdg_trc.snapping();
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  if (NSapixMdlGone != nullptr) NSapixMdlGone(0);
  for (std::int32_t m = 1; m <= NSAPI_RDMAX; ++m) {
    NSapiIdTbl* t = &st.tbl[m];
    if (t->fname[0] == '\0') continue;
    for (std::int32_t k = 0; k < t->numelt; ++k) {
      NSapiEntId* e = &t->idSP[k];
      e->fpage = e->fadrs = e->setflg = 0;
      e->mdlfpage = e->mdlfadrs = e->mdlsize = 0;
    }
    if (NSapiPageFFre(m) != 0) return NSatrEnd(snap, -3);
    t->curpage = 0;
  }
  if (NSapiPageTerm() != 0) return NSatrEnd(snap, -4);
  if (NSapiPageInit() != 0) return NSatrEnd(snap, -5);
  return NSatrEnd(snap, 0);
}

int NSapiSetMtx02(double* mtx) {
  BDG_TRACE(75168, "NSapiSetMtx02");
  const bool snap = bdg_trc.snapping();
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  std::memcpy(st.mtx, mtx, sizeof st.mtx);
  st.mtxflg = 2;
  if (snap) SnapMtx("mtx = ", st.mtx);
  return NSatrEnd(snap, 0);
}

int NSapiGetMtx02(double* mtx) {
  BDG_TRACE(75115, "NSapiGetMtx02");
  const bool snap = bdg_trc.snapping();
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  std::memcpy(mtx, st.mtx, sizeof st.mtx);
  if (snap) SnapMtx("mtx = ", mtx);
  return NSatrEnd(snap, 0);
}
