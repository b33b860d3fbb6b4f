// The sectioning cache of a scan stage: its life from block to block, its
// surface and boundary entries, and the sectioning of a cached model by
// the planes of a block through the model's faces sorted along the axis;
// and the surface entries the in/out sections of the offset stage keep.
#include "scan/block_internal.h"
#include "scan/section_cache_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "model/nsglb.h"
#include "model/tile_cache.h"
#include "run/nskvn_cch.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"

using namespace scnsec;

namespace {

template <class T>
T* cAlloc(std::int64_t n) {
  return static_cast<T*>(std::calloc(static_cast<std::size_t>(n < 1 ? 1 : n), sizeof(T)));
}
// For arrays their maker writes whole before anything reads them.
template <class T>
T* mAlloc(std::int64_t n) {
  return static_cast<T*>(std::malloc(static_cast<std::size_t>(n < 1 ? 1 : n) * sizeof(T)));
}

void freeAxis(AxisFaces& a) {
  std::free(a.fac);
  std::free(a.start);
  std::free(a.reach);
  a = AxisFaces{-1, 0.0, 0.0, nullptr, nullptr, nullptr};
}

void freeModel(CutModel* m) {
  if (m == nullptr) return;
  std::free(m->mdl);
  std::free(m->marks);
  std::free(m->trcIdx);
  freeAxis(m->axis[0]);
  freeAxis(m->axis[1]);
  std::free(m->fdBuf);
  std::free(m);
}

void freeSurf(SurfEnt* e) {
  secSurfClear(e);
  std::free(e);
}

void freeBnd(BndEnt* e) {
  for (int k = 0; k < e->nCall; ++k) {
    std::free(e->call[k].pts);
    freeModel(e->call[k].model);
  }
  std::free(e->ptsIn);
  std::free(e);
}

// Field by field (the records have padding): equal inputs, copied results.
template <class T>
bool same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool samePnt(const PLinData& a, const PLinData& b) {
  return same(a.pntA, b.pntA) && same(a.tanA, b.tanA) && same(a.prm, b.prm) && a.lsflg == b.lsflg &&
         a.rsflg == b.rsflg && a.lnrmflg == b.lnrmflg && a.rnrmflg == b.rnrmflg && same(a.lsnrmA, b.lsnrmA) &&
         same(a.rsnrmA, b.rsnrmA) && same(a.lsprm, b.lsprm) && same(a.rsprm, b.rsprm) && a.addflg == b.addflg &&
         a.calflg == b.calflg && a.shtflg == b.shtflg && a.zflg == b.zflg && a.vecflg == b.vecflg &&
         a.secflg == b.secflg;
}
bool sameHdr(const PlyLin& a, const PlyLin& b) {
  return a.npnt == b.npnt && a.rsv4 == b.rsv4 && a.revflg == b.revflg && a.rsv12 == b.rsv12 && a.rsv13 == b.rsv13 &&
         a.bndid == b.bndid && a.svtxid == b.svtxid && a.evtxid == b.evtxid && a.lsfid == b.lsfid &&
         a.rsfid == b.rsfid && same(a.boxmin, b.boxmin) && same(a.boxmax, b.boxmax);
}
// The point's data into another, its links kept.
void putPnt(PLinData& to, const PLinData& from) {
  PLinData* const prev = to.prev;
  PLinData* const next = to.next;
  to = from;
  to.prev = prev;
  to.next = next;
}
PLinData* copyPts(const PlyLin* ply) {
  if (ply->plinP == nullptr || ply->npnt < 1) return nullptr;
  auto* p = mAlloc<PLinData>(ply->npnt);
  if (p != nullptr) std::memcpy(p, ply->plinP, static_cast<std::size_t>(ply->npnt) * sizeof(PLinData));
  return p;
}

// Grows an array of entry pointers by one slot; false on no memory.
template <class T>
bool grow(T*** arr, int* n, int* cap) {
  if (*n < *cap) return true;
  const int ncap = *cap + 16;
  auto* a = static_cast<T**>(std::realloc(*arr, static_cast<std::size_t>(ncap) * sizeof(T*)));
  if (a == nullptr) return false;
  *arr = a;
  *cap = ncap;
  return true;
}

// Lowest and highest coordinate along ax of face f.
void facRange(const NMdlDat* m, std::int32_t f, int ax, double* lo, double* hi) {
  const NFacDat& fc = fac(m, f);
  const double c1 = vtxPtr(m, fc.vtx1)[ax], c2 = vtxPtr(m, fc.vtx2)[ax], c3 = vtxPtr(m, fc.vtx3)[ax];
  *lo = std::min({c1, c2, c3});
  *hi = std::max({c1, c2, c3});
}

bool validFace(const NMdlDat* m, std::int32_t f) { return fac(m, f).valid == 1 || fac(m, f).valid == 3; }

// The bucket of a lowest coordinate (monotone in it).
std::int32_t bucketOf(const AxisFaces& a, double lo) {
  const double t = (lo - a.org) / a.width;
  if (!(t > 0.0)) return 0;
  if (t >= static_cast<double>(a.nb - 1)) return a.nb - 1;
  return static_cast<std::int32_t>(t);
}

// Buckets the faces of a model along axis ax (0 x, 1 y), about 16 faces a
// bucket over the model's box; false on no memory.
bool buildAxis(const NMdlDat* m, int ax, AxisFaces* a) {
  std::int32_t n = 0;
  for (std::int32_t f = 1; f <= m->facnum; ++f) {
    if (validFace(m, f)) ++n;
  }
  const double org = m->box[2 * ax], ext = m->box[2 * ax + 1] - org;
  const std::int32_t nb = std::clamp<std::int32_t>(n / 16, 1, 1 << 22);
  AxisFaces t{nb, org, ext > 0.0 ? ext / nb : 1.0, mAlloc<std::int32_t>(n), cAlloc<std::int32_t>(nb + 1),
              mAlloc<double>(nb)};
  if (t.fac == nullptr || t.start == nullptr || t.reach == nullptr) {
    freeAxis(t);
    return false;
  }
  for (std::int32_t b = 0; b < nb; ++b) t.reach[b] = -HUGE_VAL;
  double lo = 0.0, hi = 0.0;
  for (std::int32_t f = 1; f <= m->facnum; ++f) {
    if (!validFace(m, f)) continue;
    facRange(m, f, ax, &lo, &hi);
    const std::int32_t b = bucketOf(t, lo);
    ++t.start[b + 1];
    t.reach[b] = std::max(t.reach[b], hi);
  }
  for (std::int32_t b = 0; b < nb; ++b) {
    t.start[b + 1] += t.start[b];
    if (b > 0) t.reach[b] = std::max(t.reach[b], t.reach[b - 1]);
  }
  // Filled bucket by bucket, each in face order (start[b] runs ahead and is
  // set back after).
  for (std::int32_t f = 1; f <= m->facnum; ++f) {
    if (!validFace(m, f)) continue;
    facRange(m, f, ax, &lo, &hi);
    t.fac[t.start[bucketOf(t, lo)]++] = f;
  }
  for (std::int32_t b = nb; b > 0; --b) t.start[b] = t.start[b - 1];
  t.start[0] = 0;
  *a = t;
  return true;
}

}  // namespace

void NSscnSecCacheDrop() {
  NSscnfSecCache* c = NSkvnxRunCch.secSP;
  if (c == nullptr) return;
  for (int i = 0; i < c->nSrf; ++i) freeSurf(c->srf[i]);
  for (int i = 0; i < c->nBnd; ++i) freeBnd(c->bnd[i]);
  std::free(c->srf);
  std::free(c->bnd);
  scnsec::nrmFree(&c->nrm);
  std::free(c);
  NSkvnxRunCch.secSP = nullptr;
}

void NSscnBsCacheDrop() {
  NSscnfBsCache* c = NSkvnxRunCch.bsSP;
  if (c == nullptr) return;
  for (int i = 0; i < c->num; ++i) secSurfClear(&c->srf[i]);
  if (c->srf != nullptr) BmFreeArea(c->srf);
  BmFreeArea(c);
  NSkvnxRunCch.bsSP = nullptr;
}

namespace scnsec {

NSscnfSecCache* secOpen() {
  NSscnfSecCache* c = NSkvnxRunCch.secSP;
  return c != nullptr && c->open ? c : nullptr;
}

void secBegin(int scnDir, const int rangeA[2], const NSscnfRgPlTbl* tbl) {
  NSscnfSecCache* c = NSkvnxRunCch.secSP;
  const void* ctpn = NSscnxCtPnSet;
  const void* cal = NSkvnxPrmSet.calCndSP;
  const bool follows = c != nullptr && !c->open && c->ctpn == ctpn && c->tbl == tbl && c->cal == cal &&
                       ((scnDir == c->dir && rangeA[0] == c->next) ||
                        (scnDir == 1 && c->dir == 0 && c->dirDone == 1 && rangeA[0] == 0));
  if (!follows) {
    NSscnSecCacheDrop();
    c = cAlloc<NSscnfSecCache>(1);
    if (c == nullptr) return;  // no cache: every block builds its own models
    c->ctpn = ctpn;
    c->tbl = tbl;
    c->cal = cal;
    NSkvnxRunCch.secSP = c;
  }
  c->open = true;
  c->dir = scnDir;
  c->next = -1;
  c->dirDone = 0;
}

void secClose(int scnDir, const int rangeA[2], bool ok) {
  NSscnfSecCache* c = NSkvnxRunCch.secSP;
  if (c == nullptr) return;
  c->open = false;
  const NSscnfCtPnSet* cp = NSscnxCtPnSet;
  if (!ok || (scnDir == 1 && (cp == nullptr || rangeA[1] >= cp->numCtPlA[1] - 1))) {
    NSscnSecCacheDrop();
    return;
  }
  c->dir = scnDir;
  c->next = rangeA[1] + 1;
}

void secFree(CutModel* m) { freeModel(m); }

void secSurfClear(SurfEnt* e) {
  if (!e->shared) std::free(e->mesh);
  for (int k = 0; k < e->nOfs; ++k) freeModel(e->ofs[k]);
  *e = SurfEnt{e->srfId, e->revFlg, false, false, 0, nullptr, 0, {0.0, 0.0}, {nullptr, nullptr}};
}

SurfEnt* secBsSurf(std::int32_t srfId) {
  NSscnfBsCache* c = NSkvnxRunCch.bsSP;
  if (c != nullptr && c->epoch != NSglbTcEpoch()) NSscnBsCacheDrop();
  c = NSkvnxRunCch.bsSP;
  if (c == nullptr) {
    // Its areas go before the memory manager ends, whoever ends it.
    if (BmOnTerm(NSscnBsCacheDrop) != 0) return nullptr;
    c = static_cast<NSscnfBsCache*>(BmCAllocArea(BDG_ID_NSscnCutMshBs, sizeof(NSscnfBsCache)));
    if (c == nullptr) return nullptr;
    c->epoch = NSglbTcEpoch();
    NSkvnxRunCch.bsSP = c;
  }
  for (int i = 0; i < c->num; ++i) {
    if (c->srf[i].srfId == srfId) return &c->srf[i];
  }
  if (c->num == c->cap) {
    const int ncap = c->cap + 16;
    auto* a = static_cast<SurfEnt*>(c->srf == nullptr ? BmAllocAry(BDG_ID_NSscnCutMshBs, ncap, sizeof(SurfEnt))
                                                      : BmReallocAry(c->srf, ncap, sizeof(SurfEnt)));
    if (a == nullptr) return nullptr;
    c->srf = a;
    c->cap = ncap;
  }
  SurfEnt* e = &c->srf[c->num++];
  *e = SurfEnt{srfId, 0, false, false, 0, nullptr, 0, {0.0, 0.0}, {nullptr, nullptr}};
  return e;
}

CutModel* secModel(NMdlDat* mdl) {
  auto* m = cAlloc<CutModel>(1);
  if (m == nullptr) return nullptr;
  m->axis[0] = m->axis[1] = AxisFaces{-1, 0.0, 0.0, nullptr, nullptr, nullptr};
  m->marks = cAlloc<std::uint8_t>(mdl->facnum);
  m->trcIdx = cAlloc<std::int32_t>(mdl->facnum);
  if (m->marks == nullptr || m->trcIdx == nullptr) {
    freeModel(m);
    return nullptr;
  }
  const NTrcDat* trc = NMdlTrcA(mdl);
  std::int32_t rec = 0;
  for (std::int32_t f = 1; f <= mdl->facnum; ++f) {
    const NFacDat& fc = fac(mdl, f);
    m->marks[f - 1] = fc.rsv2;
    if (fc.valid != 3 || m->trcSts != 0) continue;
    while (rec < mdl->trcnum && trc[rec].facno != f) ++rec;
    if (rec >= mdl->trcnum) {
      m->trcSts = -3;
    } else {
      m->trcIdx[f - 1] = rec + 1;
    }
  }
  m->mdl = mdl;
  return m;
}

SurfEnt* secSurf(NSscnfSecCache* c, std::int32_t srfId, int revFlg) {
  for (int i = 0; i < c->nSrf; ++i) {
    if (c->srf[i]->srfId == srfId && c->srf[i]->revFlg == revFlg) return c->srf[i];
  }
  if (!grow(&c->srf, &c->nSrf, &c->capSrf)) return nullptr;
  auto* e = cAlloc<SurfEnt>(1);
  if (e == nullptr) return nullptr;
  e->srfId = srfId;
  e->revFlg = revFlg;
  c->srf[c->nSrf++] = e;
  return e;
}

CutModel* secSurfOfs(SurfEnt* e, double v) {
  for (int k = 0; k < e->nOfs; ++k) {
    if (e->ofsV[k] == v) return e->ofs[k];
  }
  return nullptr;
}

bool secSurfPutOfs(SurfEnt* e, double v, CutModel* m) {
  if (e->nOfs >= 2) return false;
  e->ofsV[e->nOfs] = v;
  e->ofs[e->nOfs++] = m;
  return true;
}

BndEnt* secBound(NSscnfSecCache* c, std::int32_t bndId, int shape, int side, int oedflg, int nagaFlg,
                 double undrHgt, double ofsVal, const PlyLin* ply) {
  int at = -1;
  for (int i = 0; i < c->nBnd && at < 0; ++i) {
    const BndEnt* e = c->bnd[i];
    if (e->bndId == bndId && e->side == side) at = i;
  }
  if (at >= 0) {
    BndEnt* e = c->bnd[at];
    bool hit = e->complete && e->shape == shape && e->oedflg == oedflg && e->nagaFlg == nagaFlg &&
               same(e->undrHgt, undrHgt) && same(e->ofsVal, ofsVal) && sameHdr(e->hdrIn, *ply) &&
               (e->ptsIn != nullptr) == (ply->plinP != nullptr && ply->npnt > 0);
    for (std::int32_t i = 0; hit && e->ptsIn != nullptr && i < ply->npnt; ++i) hit = samePnt(e->ptsIn[i], ply->plinP[i]);
    if (hit) return e;
    freeBnd(e);
    c->bnd[at] = c->bnd[--c->nBnd];
  }
  if (!grow(&c->bnd, &c->nBnd, &c->capBnd)) return nullptr;
  auto* e = cAlloc<BndEnt>(1);
  if (e == nullptr) return nullptr;
  *e = BndEnt{bndId, shape, side, oedflg, nagaFlg, undrHgt, ofsVal, *ply, copyPts(ply), 0, {}, false};
  e->hdrIn.plinP = nullptr;
  if (e->ptsIn == nullptr && ply->plinP != nullptr && ply->npnt > 0) {
    std::free(e);
    return nullptr;
  }
  c->bnd[c->nBnd++] = e;
  return e;
}

bool secBoundPut(NSscnfSecCache* c, BndEnt* e, int ans, const PlyLin* hdr, NMdlDat* mdl) {
  // A build that moved or resized the points is not replayed.
  bool ok = e->nCall < 2 && hdr->npnt == e->hdrIn.npnt;
  BndCall k{ans, *hdr, nullptr, nullptr};
  k.hdr.plinP = nullptr;
  if (ok && hdr->plinP != nullptr && hdr->npnt > 0) ok = (k.pts = copyPts(hdr)) != nullptr;
  if (ok && mdl != nullptr) ok = (k.model = secModel(mdl)) != nullptr;
  if (!ok) {
    std::free(k.pts);
    for (int i = 0; i < c->nBnd; ++i) {
      if (c->bnd[i] == e) {
        freeBnd(e);
        c->bnd[i] = c->bnd[--c->nBnd];
        break;
      }
    }
    return false;
  }
  e->call[e->nCall++] = k;
  return true;
}

NMdlDat* secBoundGet(const BndEnt* e, int k, PlyLin* hdr, int* ans) {
  if (k < 0 || k >= e->nCall) {
    *ans = -1;
    return nullptr;
  }
  const BndCall& b = e->call[k];
  PLinData* const pts = hdr->plinP;
  *hdr = b.hdr;
  hdr->plinP = pts;
  for (std::int32_t i = 0; b.pts != nullptr && pts != nullptr && i < b.hdr.npnt; ++i) putPnt(pts[i], b.pts[i]);
  *ans = b.ans;
  return b.model != nullptr ? b.model->mdl : nullptr;
}

CutModel* secBoundModel(const BndEnt* e, int k) { return k >= 0 && k < e->nCall ? e->call[k].model : nullptr; }

int secCutBlock(NSscnfCutMsh* ctx, int numInfPln, NSscnfCtPln* planes, NSscnfTPlyIdx* idxA, CutModel* cm) {
  NMdlDat* m = cm->mdl;
  ctx->mdl = m;
  // The model as made: the marks of earlier blocks cleared.
  for (std::int32_t f = 1; f <= m->facnum; ++f) fac(m, f).rsv2 = cm->marks[f - 1];
  int axs = 0;
  if (NSscnChkAxsVt(planes[0].nrmA, &axs) != 0) return -2;
  const int ax = axIdx(axs);
  if (ax == 2) return NSscnCutMsh00(ctx, numInfPln, planes, idxA);
  ctx->axsKnd = static_cast<std::uint8_t>(axs);
  ctx->numFac = 0;
  if (m->facnum == 0) return 0;
  if (cm->trcSts != 0) return -3;
  AxisFaces& A = cm->axis[ax];
  if (A.nb < 0 && !buildAxis(m, ax, &A)) return -3;
  const double p0 = planes[0].orgA[ax], p1 = planes[numInfPln - 1].orgA[ax];
  const double lo = std::min(p0, p1) - 2e-8, hi = std::max(p0, p1) + 2e-8;
  // The faces any plane of the block may pass (within 0.1 of a plane, and a
  // margin far above the rounding of the distances), from the buckets that
  // reach the block's planes.
  const double range = 0.1;
  double pmin = p0, pmax = p0;
  for (int i = 1; i < numInfPln; ++i) {
    pmin = std::min(pmin, planes[i].orgA[ax]);
    pmax = std::max(pmax, planes[i].orgA[ax]);
  }
  const double base = planes[0].orgA[ax];
  const double margin = 1e-6 * (1.0 + std::fabs(pmin) + std::fabs(pmax) + std::fabs(base));
  const double wlo = std::min(pmin - range - margin, lo), whi = std::max(pmax + range + margin, hi);
  const std::int32_t lastB = bucketOf(A, whi);
  const std::int32_t firstB = static_cast<std::int32_t>(std::lower_bound(A.reach, A.reach + lastB + 1, wlo) - A.reach);
  const std::int32_t kb = firstB <= lastB ? A.start[firstB] : 0;
  const std::int32_t ke = firstB <= lastB ? A.start[lastB + 1] : 0;
  if (ke - kb > cm->fdCap) {
    std::free(cm->fdBuf);
    cm->fdCap = 0;
    cm->fdBuf = mAlloc<NSscnfFacDst>(ke - kb);
    if (cm->fdBuf == nullptr) return -4;
    cm->fdCap = ke - kb;
  }
  NSscnfFacDst* fd = cm->fdBuf;
  std::int32_t nw = 0, cnt = 0;
  for (std::int32_t k = kb; k < ke; ++k) {
    const std::int32_t f = A.fac[k];
    double flo = 0.0, fhi = 0.0;
    facRange(m, f, ax, &flo, &fhi);
    if (flo > whi || fhi < wlo) continue;
    if (flo <= hi && fhi >= lo) ++cnt;  // meets the block
    fd[nw++] = NSscnfFacDst{f, 1, flo - base, fhi - base};
  }
  if (cnt == 0) return 0;
  ctx->numFac = cnt;
  ctx->trcIdx = cm->trcIdx;
  // In the order of their lowest distance from the first plane, then number.
  std::sort(fd, fd + nw, [](const NSscnfFacDst& a, const NSscnfFacDst& b) {
    return a.min < b.min || (a.min == b.min && a.facNo < b.facNo);
  });
  int sts = 0;
  const double mshmin = m->box[2 * ax], mshmax = m->box[2 * ax + 1];
  NSscnfVtxDst vd{0, nullptr};
  NSscnfPasFac pas{0, 0, 0, nullptr};
  NSscnfCutWrk wrk{0, 0, nullptr, 0, 0, nullptr};
  // The face normals of the block's planes: the open cache's table, else
  // one of the block's own.
  FaceNrm own{nullptr, 0, 0, 0};
  NSscnfSecCache* sc = secOpen();
  FaceNrm& nrm = sc != nullptr ? sc->nrm : own;
  nrmNext(&nrm);
  for (int i = 0; i < numInfPln && sts == 0; ++i) {
    const double pos = planes[i].orgA[ax];
    ctx->bandA[0] = pos - 2e-8;
    ctx->bandA[1] = pos + 2e-8;
    if (mshmax < ctx->bandA[0] || mshmin > ctx->bandA[1]) continue;
    ctx->ctPln = &planes[i];
    if (NSscnMakPasFC(&planes[0], axs, &planes[i], &vd, nw, fd, range, &pas) != 0) {
      sts = -5;
      break;
    }
    if (cutFaces(ctx, &pas, &idxA[i], &wrk, &nrm) != 0) sts = -6;
  }
  freeWrk(&wrk);
  nrmFree(&own);
  if (pas.facA != nullptr) BmFreeArea(pas.facA);
  ctx->trcIdx = nullptr;
  if (ctx->wrkP != nullptr) BmFreeArea(ctx->wrkP);
  ctx->wrkP = nullptr;
  ctx->wrkSiz = 0;
  return sts;
}

}  // namespace scnsec
