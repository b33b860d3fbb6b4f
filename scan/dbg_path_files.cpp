// The run's debug path files: up to ten files named in the SNAP section,
// each tied to the key of the function that writes into it, opened at INIT
// and closed at the end of every run. Paths are tool-centre polylines of
// the scan model and of the later stages, mapped back to the model's own
// coordinates.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "kernel/base/zgeom.h"
#include "run/nskvn_run.h"
#include "scan/dbg_path_internal.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

// A path's SYMTAB entry: six tabs, then zero bytes.
constexpr char kSymNam[12] = {'\t', '\t', '\t', '\t', '\t', '\t', 0, 0, 0, 0, 0, 0};
constexpr int kPntStride = static_cast<int>(sizeof(NSplbfPlyLPnt));

bool tableOn() { return NScmnxDbgPth != nullptr && NScmnxDbgPth->pthOn == 1; }

// Kind 1 writes only on the cut planes that DBGPATHPRM selects.
bool selected(const NScmnfDbgPth* e) {
  if (e->kind != 1) return true;
  const NScmnfDbgPthSet* s = NScmnxDbgPth;
  if (s->curDir == 0 && s->dir != 1 && s->dir != 3) return false;
  if (s->curDir == 1 && s->dir != 2 && s->dir != 3) return false;
  if (s->selKnd == 1) return s->posA[0] <= s->curPos && s->curPos <= s->posA[1];
  if (s->selKnd == 2) return s->noA[0] <= s->curNo && s->curNo <= s->noA[1];
  return true;
}

void mapPnt(const double* inv, double* p) {
  double q[3];
  for (int j = 0; j < 3; ++j) {
    q[j] = inv[4 * j] * p[0] + inv[4 * j + 1] * p[1] + inv[4 * j + 2] * p[2] + inv[4 * j + 3];
  }
  std::memcpy(p, q, sizeof q);
}

void snapHead(int numply) {
  BdgSnpLinF("DBGPATH Cdir = %d  Cno = %d  Cpos = %f", NScmnxDbgPth->curDir, NScmnxDbgPth->curNo,
             NScmnxDbgPth->curPos);
  BdgSnpLinF("DBGPATH numply = %d", numply);
}

// Writes one polyline of a list: its own points, or, when they wait in the
// polyline store and the case fetches them (CL_ARRANGE), a copy got by get
// and freed again. 0; -1 the fetch failed (a line naming who).
int putOne(NScmnfDbgPth* ent, const NSplbfIofAdr& adr, int npnt, const NSplbfPlyLPnt* pnts,
           int (*get)(void*), const char* who) {
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (pnts != nullptr || slv == nullptr || slv->clArrange != 1) {
    if (pnts != nullptr) (void)NScmnDbgPthScn(ent, npnt, pnts);
    return 0;
  }
  NSplbfIofPly rec{};
  rec.iofAdr = adr;
  const int st = get(&rec);
  if (st != 0) {
    std::printf("%s ERROR = %d\n", who, st);
    return -1;
  }
  (void)NScmnDbgPthScn(ent, rec.numPnt, rec.pntsSP);
  BmFreeArea(rec.pntsSP);
  return 0;
}

}  // namespace

int NScmnDbgPthOpn(NScmnfDbgPth* ent) {
  BDG_TRACE(BDG_ID_NScmnDbgPthOpn, "NScmnDbgPthOpn");
  if (ent == nullptr) return -1;
  char path[sizeof ent->filNam + 1];
  const std::size_t len = strnlen(ent->filNam, sizeof ent->filNam);
  std::memcpy(path, ent->filNam, len);
  path[len] = '\0';
  // A path that fills the whole field has lost its end: refused.
  const bool whole = len < sizeof ent->filNam;
  // The radius is set nowhere else; the records carry a defined 0.
  return NScmnPthFilOpn(&ent->fil, whole ? path : nullptr, path, kSymNam, 0.0, 0,
                        bdg_trc.id());
}

int NScmnDbgPthIni() {
  BDG_TRACE(BDG_ID_NScmnDbgPthIni, "NScmnDbgPthIni");
  if (!tableOn()) return 0;
  for (int i = 0; i < NScmnxDbgPth->entNum && i < NSCMN_DBGPTH_MAX; ++i) {
    (void)NScmnDbgPthOpn(&NScmnxDbgPth->entA[i]);
  }
  return 0;
}

int NScmnDbgPthFind(std::int32_t key, int* found, NScmnfDbgPth** ent) {
  BDG_TRACE(BDG_ID_NScmnDbgPthFind, "NScmnDbgPthFind");
  *found = 0;
  *ent = nullptr;
  if (!tableOn()) return 0;
  for (int i = 0; i < NScmnxDbgPth->entNum && i < NSCMN_DBGPTH_MAX; ++i) {
    if (NScmnxDbgPth->entA[i].key == key) {
      *found = 1;
      *ent = &NScmnxDbgPth->entA[i];
      return 0;
    }
  }
  return 0;
}

int NScmnDbgPthAdd(NScmnfDbgPth* ent, int n, const double (*pnts)[3]) {
  BDG_TRACE(BDG_ID_NScmnDbgPthAdd, "NScmnDbgPthAdd");
  if (ent == nullptr || n < 1 || pnts == nullptr) return 0;
  // Write failures are not the run's concern.
  return NScmnPthFilAdd(&ent->fil, n, pnts, static_cast<int>(sizeof *pnts), bdg_trc.id()) == -1
             ? -1
             : 0;
}

int NScmnDbgPthTrn(int n, const NSplbfPlyLPnt* pnts, NSplbfPlyLPnt** copy) {
  BDG_TRACE(BDG_ID_NScmnDbgPthTrn, "NScmnDbgPthTrn");
  *copy = nullptr;
  if (n < 1 || pnts == nullptr) return 0;
  if (n > INT32_MAX / kPntStride) return -1;
  auto* c = static_cast<NSplbfPlyLPnt*>(BmAllocAry(bdg_trc.id(), n, kPntStride));
  if (c == nullptr) return -1;
  std::memcpy(c, pnts, static_cast<std::size_t>(n) * sizeof *c);
  double m[16];
  if (NSapiGetMtx02(m) < 0) {
    BmFreeArea(c);
    return -2;
  }
  bool zero = true;
  for (double v : m) zero = zero && std::fabs(v) <= 1e-14;
  if (zero) {
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0 : 0.0;
  }
  double inv[16];
  if (zfMtxApply(4, m, inv) != 0) {
    BmFreeArea(c);
    return -2;
  }
  for (int i = 0; i < n; ++i) {
    mapPnt(inv, c[i].cpntA);
    mapPnt(inv, c[i].tpntA);
  }
  *copy = c;
  return 0;
}

int NScmnDbgPthScn(NScmnfDbgPth* ent, int n, const NSplbfPlyLPnt* pnts) {
  BDG_TRACE(BDG_ID_NScmnDbgPthScn, "NScmnDbgPthScn");
  if (ent == nullptr || n < 1 || pnts == nullptr || !tableOn() || n == 1 || !selected(ent)) {
    return 0;
  }
  if (bdg_trc.snapping() && ent->snpFlg == 1) NScmnDbgPutPly(n, pnts, ent->snpLvl);
  const NSplbfPlyLPnt* src = pnts;
  NSplbfPlyLPnt* copy = nullptr;
  if (ent->kind < 90 || ent->kind > 99) {
    if (NScmnDbgPthTrn(n, pnts, &copy) != 0) return -1;
    src = copy;
  }
  const int rc = NScmnPthFilAdd(&ent->fil, n, src[0].cpntA, kPntStride, BDG_ID_NScmnDbgPthAdd);
  if (copy != nullptr) BmFreeArea(copy);
  return rc == -1 ? -1 : 0;
}

int NScmnDbgPthPutSPlyL(NScmnfDbgPth* ent, int numply, NSscnfScnPlyL* plys) {
  BDG_TRACE(BDG_ID_NScmnDbgPthPutSPlyL, "NScmnDbgPthPutSPlyL");
  if (ent == nullptr || plys == nullptr || !tableOn() || !selected(ent)) return 0;
  const bool snap = bdg_trc.snapping() && ent->snpFlg == 1;
  if (snap) snapHead(numply);
  for (int i = 0; i < numply; ++i) {
    NSscnfScnPlyL& p = plys[i];
    if (snap) BdgSnpLinF("DBGPATH plyno = %d", i);
    if (p.NPNT < 1) continue;
    if (putOne(ent, p.adr, p.NPNT, p.PNTP, NSplbIofPlGtA, "NScmnDbgPthPutSPlyL") != 0) {
      return BdgFail(-1);
    }
  }
  return 0;
}

int NScmnDbgPthPutTPlyL(NScmnfDbgPth* ent, int numply, NSscnfTmpPlyL* plys) {
  BDG_TRACE(BDG_ID_NScmnDbgPthPutTPlyL, "NScmnDbgPthPutTPlyL");
  if (ent == nullptr || plys == nullptr || !tableOn() || !selected(ent)) return 0;
  const bool snap = bdg_trc.snapping();
  if (snap) snapHead(numply);
  const std::int32_t eid = NScmnxDbgPth->entId;
  for (int i = 0; i < numply; ++i) {
    NSscnfTmpPlyL& p = plys[i];
    if (p.NPNT < 1) continue;
    if (eid != 0 && p.ENTID != eid) continue;
    if (snap) {
      BdgSnpLinF("\nDBGPATH (%d):numpnt = %d ENTID:%d(%d)", i, p.NPNT, p.ENTID, p.ENTT);
      BdgSnpLinF("DBGPATH     SID:%d(%d), EID:%d(%d), RAD=%f", p.SENTID, p.SENTTYP, p.EENTID,
                 p.EENTTYP, p.RAD);
    }
    // Kinds ending in 2 show the boundary pieces alone.
    if (ent->kind % 10 == 2 && p.ENTT != 2) continue;
    if (putOne(ent, p.adr, p.NPNT, p.PNTP, NSplbIofTpGtA, "NScmnDbgPthPutTPlyL") != 0) {
      return BdgFail(-1);
    }
  }
  return 0;
}

int NScmnDbgPthCls(NScmnfDbgPth* ent) {
  BDG_TRACE(BDG_ID_NScmnDbgPthCls, "NScmnDbgPthCls");
  if (ent == nullptr) return 1;
  NScmnfPthFil* f = &ent->fil;
  // An entry whose file never opened has nothing to close.
  if (f->opened != 1 && f->symcap == 0 && f->symtab == nullptr) return 2;
  if (!NScmnPthFilOk(f)) {
    if (bdg_trc.snapping()) BdgSnpLin("path file is not initialized");
    return -1;
  }
  if (bdg_trc.snapping() && ent->snpFlg == 1) {
    BdgSnpLinF("ENT=%d, FILE=%.256s, PATH=%d", ent->key, ent->filNam, f->npath);
  }
  return NScmnPthFilCls(f, BDG_ID_NScmnDbgPthAdd, nullptr);
}

int NScmnDbgPthTrm() {
  BDG_TRACE(BDG_ID_NScmnDbgPthTrm, "NScmnDbgPthTrm");
  if (!tableOn()) return 0;
  // Every file is closed, even after one failed.
  int st = 0;
  for (int i = 0; i < NScmnxDbgPth->entNum && i < NSCMN_DBGPTH_MAX; ++i) {
    if (NScmnDbgPthCls(&NScmnxDbgPth->entA[i]) < 0) st = -1;
  }
  return st;
}
