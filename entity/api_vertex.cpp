// Vertex fans (the curves and faces around a vertex, walked from boundary
// to neighbouring boundary) and the vertex points of a read model, the mean
// of the ends of the curves that meet at each vertex.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/api_internal.h"
#include "entity/atr_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "entity/page_internal.h"

namespace {

NSapiStore& st = NSapixStore;

struct Pair {
  std::int32_t crv;   // curve id
  std::int32_t loop;  // loop on the side the walk follows; 0 none
};

// One walk around vertex vtx from boundary first: forward (the start's left
// side, then slbno / erbno) or in the other turning sense. 0; -2 a boundary
// that does not end at the vertex or a reference that names no boundary;
// -999 more than the pairs the list holds.
int FanWalk(const NSapiIdTbl* t, std::int32_t vtx, std::int32_t first, bool fwd, Pair* pairs,
            std::int32_t* cntP) {
  const std::int32_t mdl = static_cast<std::int32_t>(t - st.tbl);
  std::int32_t pos = 0;
  *cntP = 0;
  std::int32_t b = first;
  std::int32_t firstCrv = 0;
  for (;;) {
    if (NSapiMdl(b) != mdl || NSapiIdKnd(t, b, &pos) != NSAPI_K_BND) return -2;
    const NSapiTopBnd* r = &t->bdSP[pos];
    if (*cntP == 0) firstCrv = r->idc;
    std::int32_t loop = 0, next = 0;
    if (vtx == r->svno) {
      loop = fwd ? r->loopl : r->loopr;
      next = fwd ? r->slbno : r->srbno;
    } else if (vtx == r->evno) {
      loop = fwd ? r->loopr : r->loopl;
      next = fwd ? r->erbno : r->elbno;
    } else {
      return -2;
    }
    if (*cntP >= NSAPI_FANMAX) return -999;
    pairs[*cntP] = Pair{r->idc, loop};
    ++*cntP;
    if (next == 0) return 0;
    if (NSapiMdl(next) != mdl || NSapiIdKnd(t, next, &pos) != NSAPI_K_BND) return -2;
    if (t->bdSP[pos].idc == firstCrv) return 0;
    b = next;
  }
}

void SnapPairs(const char* cntLabel, const char* wrkLabel, const Pair* pairs, std::int32_t cnt) {
  BdgSnpVal(cntLabel, "%d", cnt);
  if (cnt > 0) Bdgsnp(wrkLabel, "d", pairs, cnt * 2, 2);
}

// Position of one vertex from the ends of the curves of its fan. 0; -3 the
// fan failed; -5 a curve that cannot be read or has no end points; -6 the
// boundary record of a curve cannot be read.
int VertexPoint(NSapiIdTbl* t, std::int32_t vpos) {
  const std::int32_t vtx = NSapiMkId(static_cast<std::int32_t>(t - st.tbl),
                                     t->numelt + t->numlop + t->numbnd + vpos + 1);
  std::int32_t nedg = 0, nsrf = 0;
  std::int32_t* fan = nullptr;
  if (NSapiInqVtxFb(vtx, &nedg, &nsrf, &fan) != 0) return -3;
  double sum[3] = {0.0, 0.0, 0.0};
  std::int32_t used = 0;
  int rc = 0;
  for (std::int32_t i = 0; i < nedg && rc == 0; ++i) {
    const std::int32_t crv = fan[2 * i];
    NSentRec* crec = nullptr;
    NSentRec* brec = nullptr;
    const double *s = nullptr, *e = nullptr;
    std::int32_t pos = 0;
    if (NSapiGetGeo(crv, 1, &crec) != 0 || !NSatrCrvEnds(crec, &s, &e)) {
      rc = -5;
    } else if (NSapiIdKnd(t, crv, &pos) != NSAPI_K_ELT ||
               NSapiGetTop(t->idSP[pos].topid, &brec) != 0 || brec->type != NSATR_TOPBND) {
      rc = -6;
    } else {
      const auto* b = static_cast<const NSapiTopBnd*>(brec->atrP);
      const double* p = vtx == b->svno ? s : vtx == b->evno ? e : nullptr;
      if (p != nullptr) {
        for (int k = 0; k < 3; ++k) sum[k] += p[k];
        ++used;
      }
    }
    if (crec != nullptr) NSapiWkFree01(1, &crec);
    if (brec != nullptr) NSapiWkFree01(1, &brec);
  }
  NSapiWkFree02(fan);
  if (rc != 0) return rc;
  if (used > 0) {
    NSapiVtxPnt* pt = &t->ptSP[vpos];
    for (int k = 0; k < 3; ++k) pt->pnt[k] = sum[k] / used;
    pt->setflg = 1;
  }
  return 0;
}

}  // namespace

int NSapiInqVtxFb(std::int32_t vtxid, std::int32_t* numedgP, std::int32_t* numsrfP,
                  std::int32_t** esidPP) {
  BDG_TRACE(75138, "NSapiInqVtxFb");
  const bool snap = bdg_trc.snapping();
  *numedgP = 0;
  *numsrfP = 0;
  *esidPP = nullptr;
  NSapiIdTbl* t = nullptr;
  std::int32_t vpos = 0;
  if (int bad = NSapiEnter(snap, "vtxid", vtxid, NSAPI_K_VTX, &t, &vpos); bad != 0) return bad;
  const std::int32_t first = t->vtSP[vpos].bno;
  Pair pairs[NSAPI_FANMAX];
  std::int32_t cnt = 0;
  int rc = FanWalk(t, vtxid, first, true, pairs, &cnt);
  if (snap) SnapPairs("cnt = ", "wrkA = ", pairs, cnt);
  if (rc == 0 && cnt == 1) {
    rc = FanWalk(t, vtxid, first, false, pairs, &cnt);
    if (snap) SnapPairs("cnt(retry) = ", "wrkA(retry) = ", pairs, cnt);
  }
  if (rc != 0) return NSatrEnd(snap, rc);

  // Loops become their faces.
  const std::int32_t nedg = cnt;
  std::int32_t nsrf = 0;
  std::int32_t gap = -1;  // first pair without a face
  for (std::int32_t i = 0; i < cnt; ++i) {
    std::int32_t lp = 0;
    if (pairs[i].loop != 0 && NSapiIdKnd(t, pairs[i].loop, &lp) == NSAPI_K_LOP) {
      pairs[i].loop = t->lpSP[lp].ids;
      ++nsrf;
    } else {
      pairs[i].loop = 0;
      if (gap < 0) gap = i;
    }
  }
  // A closed fan gives every pair; an open one the curves with the faces
  // between them, starting after the first gap. A fan with more gaps keeps
  // the same interleaved form, 0 standing for the faces that are missing.
  const std::int32_t nout = nedg == nsrf ? 2 * nedg : 2 * nedg - 1;
  std::int32_t* out = static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), nout, 4));
  if (out == nullptr) return NSatrEnd(snap, -999);
  std::int32_t start = 0;
  if (nedg == nsrf) {
    for (std::int32_t i = 0; i < cnt; ++i) {
      out[2 * i] = pairs[i].crv;
      out[2 * i + 1] = pairs[i].loop;
    }
  } else {
    start = gap == cnt - 1 ? 0 : gap + 1;
    for (std::int32_t j = 0; j < nedg; ++j) {
      const Pair& p = pairs[(start + j) % cnt];
      out[2 * j] = p.crv;
      if (j < nedg - 1) out[2 * j + 1] = p.loop;
    }
    if (nedg > nsrf + 1) {
      std::printf("### WARNING : Vtx-ID:%d nsrf:%d nedg:%d\n", vtxid, nsrf, nedg);
    }
  }
  if (snap) BdgSnpVal("pos", "%d", start);
  *numedgP = nedg;
  *numsrfP = nsrf;
  *esidPP = out;
  return NSatrEnd(snap, 0);
}

int NSapiSetVtxPt(std::int32_t fnumber) {
  BDG_TRACE(75148, "NSapiSetVtxPt");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("fnumber", "%d", fnumber);
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  if (fnumber < 1 || fnumber > NSAPI_RDMAX - 1) return NSatrEnd(snap, -2);
  NSapiIdTbl* t = NSapiRdTbl(NSapiMkId(fnumber, 1));
  if (t == nullptr) return NSatrEnd(snap, -2);
  for (std::int32_t v = 0; v < t->numvtx; ++v) {
    int rc = VertexPoint(t, v);
    if (rc != 0) return NSatrEnd(snap, rc);
  }
  return NSatrEnd(snap, 0);
}
