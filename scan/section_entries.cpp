// Sectioning entries: the mesh of a surface offset by the tool and cut by
// the planes of a block, the faces that can meet each plane, and the
// section circles of the tool sphere about a vertex.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/tile_cache.h"
#include "run/nskvn_run.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/scan_arrays_internal.h"
#include "scan/scan_dumps_internal.h"
#include "scan/section_cache_internal.h"
#include "scan/section_internal.h"
#include "store/nsplb.h"

using namespace scnsec;

namespace {

// Faces of a model with valid flag 1 or 3: the faces the distance records
// hold.
std::int32_t validFaces(const NMdlDat* m) {
  std::int32_t n = 0;
  for (std::int32_t f = 1; f <= m->facnum; ++f) {
    if (fac(m, f).valid == 1 || fac(m, f).valid == 3) ++n;
  }
  return n;
}

}  // namespace

int NSscnChkAxsVt(const double vecA[3], int* axsP) {
  BDG_TRACE(BDG_ID_NSscnChkAxsVt, "NSscnChkAxsVt");
  double v[3] = {vecA[0], vecA[1], vecA[2]};
  normalize(v);
  int sts = -1;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(v[k]) > 0.99999999) {
      *axsP = v[k] > 0.0 ? 2 * k + 1 : 2 * k + 2;
      sts = 0;
      break;
    }
  }
  if (bdg_trc.snapping()) {
    BdgSnpLinF("vecA = %f %f %f", vecA[0], vecA[1], vecA[2]);
    if (sts == 0) BdgSnpVal("axsP =", "%d", *axsP);
  }
  return sts;
}

int NSscnGetVecFc(const NSscnfCutMsh* ctx, int which, int facenum, double nrm[3]) {
  BDG_TRACE(BDG_ID_NSscnGetVecFc, "NSscnGetVecFc");
  const NMdlDat* m = which == 0 ? ctx->bsMdl : ctx->mdl;
  const NFacDat& f = fac(m, facenum);
  const double* A = vtxPtr(m, f.vtx1);
  const double* B = vtxPtr(m, f.vtx2);
  const double* C = vtxPtr(m, f.vtx3);
  double a[3], b[3], cb[3];
  zqvt01(3, B, A, a);
  zqvt01(3, C, A, b);
  zqvt01(3, C, B, cb);
  // Each length taken once and divided by as normalize() does.
  auto scale = [](double* v, double l) {
    if (l > 0.0) {
      v[0] /= l;
      v[1] /= l;
      v[2] /= l;
    }
  };
  const double la = zqLen3(a);
  if (la < 1e-14) return 1;
  const double lb = zqLen3(b);
  if (lb < 1e-14 || zqLen3(cb) < 1e-14) return 1;
  scale(a, la);
  scale(b, lb);
  zqVecCross(a, b, nrm);
  const double ln = zqLen3(nrm);
  if (ln < 1e-14) return 1;
  scale(nrm, ln);
  return 0;
}

int NSscnChkFacPl(NSscnfCutMsh* ctx, int numInfPln, NSscnfCtPln* planes) {
  BDG_TRACE(BDG_ID_NSscnChkFacPl, "NSscnChkFacPl");
  ctx->numFac = 0;
  const NMdlDat* m = ctx->mdl;
  if (m == nullptr || m->facnum == 0) return 0;
  const int ax = ctxAx(ctx);
  const double p0 = planes[0].orgA[ax], p1 = planes[numInfPln - 1].orgA[ax];
  const double lo = std::min(p0, p1) - 2e-8, hi = std::max(p0, p1) + 2e-8;
  auto* idx = static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(m->facnum), sizeof(std::int32_t)));
  if (idx == nullptr) return -2;
  const NTrcDat* trc = NMdlTrcA(m);
  std::int32_t rec = 0, cnt = 0;
  for (std::int32_t f = 1; f <= m->facnum; ++f) {
    const NFacDat& fc = fac(m, f);
    if (fc.valid == 3) {
      while (rec < m->trcnum && trc[rec].facno != f) ++rec;
      if (rec >= m->trcnum) {
        std::free(idx);
        return -3;
      }
      idx[f - 1] = rec + 1;
    }
    if (fc.valid != 1 && fc.valid != 3) continue;
    int above = 0, below = 0;
    for (std::int32_t v : {fc.vtx1, fc.vtx2, fc.vtx3}) {
      const double c = vtxPtr(m, v)[ax];
      if (c > hi) ++above;
      if (c < lo) ++below;
    }
    if (above < 3 && below < 3) ++cnt;
  }
  if (cnt > 0) {
    ctx->numFac = cnt;
    ctx->trcIdx = idx;
  } else {
    std::free(idx);
  }
  return 0;
}

int NSscnMakDstVP(NSscnfCutMsh* ctx, NSscnfCtPln* planes, int axs, NSscnfVtxDst* vtxDst,
                  NSscnfFacDst** facDstP) {
  BDG_TRACE(BDG_ID_NSscnMakDstVP, "NSscnMakDstVP");
  if (ctx == nullptr || ctx->mdl == nullptr || planes == nullptr || vtxDst == nullptr || facDstP == nullptr) {
    std::printf("[%s ERROR] Input Parameter\n", "NSscnMakDstVP");
    return -1;
  }
  if (axs < 1 || axs > 6) {
    std::printf("[%s ERROR] Input Scan Dir != x/y\n", "NSscnMakDstVP");
    return -2;
  }
  const NMdlDat* m = ctx->mdl;
  const int ax = axIdx(axs);
  const bool zAx = ax == 2;
  const double base = planes[0].orgA[ax];
  const std::int32_t nf = validFaces(m);
  auto* dst = static_cast<double*>(BmAllocAry(BDG_ID_NSscnMakDstVP, m->vtxnum, sizeof(double)));
  auto* fd = static_cast<NSscnfFacDst*>(BmAllocAry(BDG_ID_NSscnMakDstVP, std::max(nf, 1), sizeof(NSscnfFacDst)));
  if (dst == nullptr || fd == nullptr) {
    if (dst != nullptr) BmFreeArea(dst);
    if (fd != nullptr) BmFreeArea(fd);
    std::printf("[%s ERROR] BmAllocArea() return NULL\n", "NSscnMakDstVP");
    return -3;
  }
  for (std::int32_t v = 1; v <= m->vtxnum; ++v) {
    const double c = vtxPtr(m, v)[ax];
    dst[v - 1] = zAx ? base - c : c - base;
  }
  std::int32_t k = 0;
  for (std::int32_t f = 1; f <= m->facnum; ++f) {
    const NFacDat& fc = fac(m, f);
    if (fc.valid != 1 && fc.valid != 3) continue;
    const double d1 = dst[fc.vtx1 - 1], d2 = dst[fc.vtx2 - 1], d3 = dst[fc.vtx3 - 1];
    fd[k++] = NSscnfFacDst{f, 1, std::min({d1, d2, d3}), std::max({d1, d2, d3})};
  }
  std::stable_sort(fd, fd + k, [](const NSscnfFacDst& a, const NSscnfFacDst& b) { return a.min < b.min; });
  if (bdg_trc.snapping()) BdgSnpLinF("<%s> axsId = %d, baseAxs = %20.15lf", "NSscnMakDstVP", axs, base);
  vtxDst->numVtx = m->vtxnum;
  vtxDst->dstA = dst;
  *facDstP = fd;
  return 0;
}

int NSscnMakPasFC(NSscnfCtPln* basePln, int axs, NSscnfCtPln* jdgPln, NSscnfVtxDst* vtxDst, int numFace,
                  NSscnfFacDst* facDst, double range, NSscnfPasFac* pasFac) {
  BDG_TRACE(BDG_ID_NSscnMakPasFC, "NSscnMakPasFC");
  if (basePln == nullptr || jdgPln == nullptr || vtxDst == nullptr || pasFac == nullptr ||
      (numFace > 0 && facDst == nullptr)) {
    std::printf("[%s ERROR] Input Parameter\n", "NSscnMakPasFC");
    return -1;
  }
  if (axs < 1 || axs > 6) {
    std::printf("[%s ERROR] Input Scan Dir != x/y\n", "NSscnMakPasFC");
    return -2;
  }
  const int ax = axIdx(axs);
  const double b = ax == 2 ? basePln->orgA[ax] - jdgPln->orgA[ax] : jdgPln->orgA[ax] - basePln->orgA[ax];
  if (pasFac->facA == nullptr) {
    pasFac->facA = static_cast<std::int32_t*>(BmAllocAry(BDG_ID_NSscnMakPasFC, std::max(numFace, 1), sizeof(std::int32_t)));
    if (pasFac->facA == nullptr) {
      std::printf("[%s ERROR] BmAllocArea() return NULL\n", "NSscnMakPasFC");
      return -3;
    }
    pasFac->maxSize = numFace;
    pasFac->firstPos = 0;
  }
  pasFac->num = 0;
  int first = -1;
  for (int i = pasFac->firstPos; i < numFace; ++i) {
    if (facDst[i].min > b + range) break;
    if (facDst[i].max < b - range) continue;
    if (first < 0) first = i;
    pasFac->facA[pasFac->num++] = facDst[i].facNo;
  }
  if (first >= 0) pasFac->firstPos = first;
  if (bdg_trc.snapping()) {
    BdgSnpLinF("<%s> baseDist = %20.15lf", "NSscnMakPasFC", b);
    for (int i = 0; i < pasFac->num; ++i) BdgSnpLinF("<%s> (%6d)th Face -> Pass", "NSscnMakPasFC", pasFac->facA[i]);
  }
  return 0;
}

int NSscnCutMsh00(NSscnfCutMsh* ctx, int numInfPln, NSscnfCtPln* planes, NSscnfTPlyIdx* idxA) {
  BDG_TRACE(BDG_ID_NSscnCutMsh00, "NSscnCutMsh00");
  int axs = 0;
  if (NSscnChkAxsVt(planes[0].nrmA, &axs) != 0) return -2;
  ctx->axsKnd = static_cast<std::uint8_t>(axs);
  if (NSscnChkFacPl(ctx, numInfPln, planes) != 0) return -3;
  if (ctx->numFac == 0) return 0;
  const int ax = axIdx(axs);
  const double mshmin = ctx->mdl->box[2 * ax], mshmax = ctx->mdl->box[2 * ax + 1];
  NSscnfVtxDst vd{0, nullptr};
  NSscnfFacDst* fd = nullptr;
  NSscnfPasFac pas{0, 0, 0, nullptr};
  NSscnfCutWrk wrk{0, 0, nullptr, 0, 0, nullptr};
  int sts = 0;
  const int nf = validFaces(ctx->mdl);
  if (NSscnMakDstVP(ctx, planes, axs, &vd, &fd) != 0) sts = -4;
  for (int i = 0; i < numInfPln && sts == 0; ++i) {
    const double pos = planes[i].orgA[ax];
    ctx->bandA[0] = pos - 2e-8;
    ctx->bandA[1] = pos + 2e-8;
    if (mshmax < ctx->bandA[0] || mshmin > ctx->bandA[1]) continue;
    ctx->ctPln = &planes[i];
    if (NSscnMakPasFC(&planes[0], axs, &planes[i], &vd, nf, fd, 0.1, &pas) != 0) {
      sts = -5;
      break;
    }
    // A plane whose face sectioning fails ends the call: its pieces so far
    // stay in the plane's entry, and the caller learns of the failure.
    if (cutFaces(ctx, &pas, &idxA[i], &wrk, nullptr) != 0) sts = -6;
  }
  freeWrk(&wrk);
  if (vd.dstA != nullptr) BmFreeArea(vd.dstA);
  if (fd != nullptr) BmFreeArea(fd);
  if (pas.facA != nullptr) BmFreeArea(pas.facA);
  std::free(ctx->trcIdx);
  ctx->trcIdx = nullptr;
  if (ctx->wrkP != nullptr) BmFreeArea(ctx->wrkP);
  ctx->wrkP = nullptr;
  ctx->wrkSiz = 0;
  return sts;
}

namespace {

// Frees the pieces of an index array and the array.
void freeIdx(NSscnfTPlyIdx* idxA, int n) {
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < idxA[i].numPlyL; ++k) {
      if (idxA[i].tPlyLSP[k].PNTP != nullptr) BmFreeArea(idxA[i].tPlyLSP[k].PNTP);
    }
    if (idxA[i].tPlyLSP != nullptr) BmFreeArea(idxA[i].tPlyLSP);
  }
  BmFreeArea(idxA);
}

}  // namespace

namespace scnsec {

int secCutMsh(SurfEnt* se, int shape, NMdlDat* mesh, int figId, int nagaFlg, double ofsVal, int numInfPln,
              NSscnfCtPln* planes, NSkvnfCalCnd* calCnd, NSscnfTPlyIdx** out) {
  BDG_TRACE(BDG_ID_NSscnCutMsh2, "NSscnCutMsh2");
  if (shape < 1 || shape > 4 || nagaFlg < 0 || nagaFlg > 1 || mesh == nullptr || planes == nullptr ||
      numInfPln < 1 || calCnd == nullptr || out == nullptr)
    return -1;
  NSscnfTPlyIdx* idxA = nullptr;
  if (NSscnMemTPIdx(numInfPln, &idxA) != 0) return -2;
  CutModel* cm = se != nullptr ? secSurfOfs(se, ofsVal) : nullptr;
  NMdlDat* ofs = cm != nullptr ? cm->mdl : nullptr;
  NSscnfCutMsh ctx;
  std::memset(&ctx, 0, sizeof ctx);
  ctx.mode = 1;
  ctx.shpTyp = static_cast<std::uint8_t>(shape);
  ctx.nagaFlg = static_cast<std::uint8_t>(nagaFlg);
  ctx.figId = figId;
  ctx.calCnd = calCnd;
  ctx.bsMdl = mesh;
  int sts = 0;
  if (ofs == nullptr) {
    if (NSglbOfsMsh(mesh, ofsVal, &ofs) != 0) {
      freeIdx(idxA, numInfPln);
      return -3;
    }
    const NScmnfDbgPthSet* dbg = NScmnxDbgPth;
    if (bdg_trc.snapping() && dbg != nullptr && dbg->entId != 0 && ofs->entid == dbg->entId) {
      NSscnDmpMdlDt(ofs);
      NSglbPrtMdl("=-=-=-=-=-=-=-=", ofs);
    }
    ctx.mdl = ofs;
    // The boundary points back into the planes of their faces.
    const NTrcDat* trc = NMdlTrcA(ofs);
    NBptDat* bp = NMdlBptA(ofs);
    for (std::int32_t r = 0; r < ofs->trcnum && sts == 0; ++r) {
      double n[3];
      const int rc = NSscnGetVecFc(&ctx, 1, trc[r].facno, n);
      if (rc == 1) continue;
      if (rc != 0) {
        sts = -5;
        break;
      }
      const double* v = vtxPtr(ofs, fac(ofs, trc[r].facno).vtx1);
      for (std::int32_t j = trc[r].spno; j <= trc[r].epno; ++j) {
        double* p = bp[j - 1].xyz;
        double w[3];
        zqvt01(3, p, v, w);
        const double s = zqDot3(n, w);
        for (int k = 0; k < 3; ++k) p[k] -= s * n[k];
      }
    }
    // Kept for the next blocks of the stage when the cache takes it.
    if (sts == 0 && se != nullptr && (cm = secModel(ofs)) != nullptr && !secSurfPutOfs(se, ofsVal, cm)) {
      cm->mdl = nullptr;
      secFree(cm);
      cm = nullptr;
    }
  }
  ctx.mdl = ofs;
  if (sts == 0) {
    const int rc = cm != nullptr ? secCutBlock(&ctx, numInfPln, planes, idxA, cm)
                                 : NSscnCutMsh00(&ctx, numInfPln, planes, idxA);
    if (rc != 0) sts = -4;
  }
  if (cm == nullptr) std::free(ofs);
  if (sts != 0) {
    freeIdx(idxA, numInfPln);
    return sts;
  }
  *out = idxA;
  return 0;
}

}  // namespace scnsec

int NSscnCutMsh2(int shape, NMdlDat* mesh, int figId, int nagaFlg, double ofsVal, int numInfPln,
                 NSscnfCtPln* planes, NSkvnfCalCnd* calCnd, NSscnfTPlyIdx** out) {
  return secCutMsh(nullptr, shape, mesh, figId, nagaFlg, ofsVal, numInfPln, planes, calCnd, out);
}

namespace {

// Surfaces around vertex v that the constraint marks flag.
int cnsCount(const NScmnfRgnInf* ri, std::int32_t v, int* numSrf) {
  std::int32_t ne = 0, ns = 0;
  std::int32_t* fan = nullptr;
  *numSrf = 0;
  if (NSapiInqVtxFb(v, &ne, &ns, &fan) != 0 || fan == nullptr) return 0;
  int cnt = 0;
  const std::int32_t len2 = fan != nullptr ? 2 * ne : 0;
  for (std::int32_t k = 1; k < len2; k += 2) {
    const std::int32_t s = fan[k];
    if (s == 0) continue;
    ++*numSrf;
    const std::int32_t idx = (s & 0xFFFFFF) - 1;
    if (idx >= 0 && ri->cnsFlg[idx] == 1) ++cnt;
  }
  NSapiWkFree02(fan);
  return cnt;
}

// Pin boundaries of the target shape that start or end at vertex v.
int pinCount(const NScmnfRgnInf* ri, std::int32_t v) {
  const NScmnfTarShp* ts = NSkvnxPrmSet.tarShpSP;
  if (ts == nullptr || !NSapiStarted() || ri->mdlNo < 1 || ri->mdlNo > NSAPI_RDMAX) return 0;
  const NSapiIdTbl& t = NSapixStore.tbl[ri->mdlNo];
  const std::int32_t base = t.numelt + t.numlop;
  int cnt = 0;
  for (std::int32_t g = 0; g < ts->numGrpSrf; ++g) {
    const NScmnfTarGrp& grp = ts->grpSP[g];
    for (std::int32_t b = 0; b < grp.numBndInf; ++b) {
      std::int32_t sv = 0, ev = 0;
      const std::int32_t id = grp.bndSP[b].bndId;
      if (NSapiInqEdgVx(id, &sv, &ev) != 0 || (sv != v && ev != v)) continue;
      const std::int32_t p = (id & 0xFFFFFF) - 1 - base;
      if (p >= 0 && p < t.numbnd && ri->pinFlg[p] == 1) ++cnt;
    }
  }
  return cnt;
}

double secRad(double R, double d) {
  const double q = R * R - d * d;
  return q >= 1e-16 ? std::sqrt(q) : 0.0;
}

}  // namespace

int NSscnCutVtx2(int shapeType, NScmnfTarVtx* vtx, int figId, int nagaFlg, double ofsVal, int, double,
                 int numInfPln, NSscnfCtPln* planes, NSkvnfCalCnd* calCnd, NSscnfTPlyIdx** out) {
  BDG_TRACE(BDG_ID_NSscnCutVtx2, "NSscnCutVtx2");
  if (shapeType < 1 || shapeType > 4 || nagaFlg < 0 || nagaFlg > 1) return -9;
  const NScmnfRgnInf* ri = calCnd != nullptr ? calCnd->rgnInfSP : nullptr;
  const double r = ofsVal;
  int numcns = 0, numpin = 0, numSrf = 0;
  if (ri != nullptr && ri->cnsFlg != nullptr) numcns = cnsCount(ri, figId, &numSrf);
  if (ri != nullptr && ri->pinFlg != nullptr) numpin = pinCount(ri, figId);
  double r2 = r, r3 = r;
  if (numcns > 0) {
    r2 = r + calCnd->escVal;
    if (numpin > 0) r3 = std::sqrt(r2 * r2 + r * r) + 1e-8;
  } else if (numpin > 0) {
    r3 = r * std::sqrt(2.0) + 1e-8;
  }
  NSscnMemIniPL();
  NSscnfTPlyIdx* idxA = nullptr;
  int sts = NSscnMemTPIdx(numInfPln, &idxA);
  if (sts != 0) return sts;
  int axs = 0;
  if (NSscnChkAxsVt(planes[0].nrmA, &axs) != 0) {
    BmFreeArea(idxA);
    return -5;
  }
  const int ax = axIdx(axs);
  const double* V = vtx->pnt;
  for (int i = 0; i < numInfPln; ++i) {
    const double* n = planes[i].nrmA;
    double w[3];
    zqvt01(3, planes[i].orgA, V, w);
    const double d = zqDot3(n, w);
    const double ad = std::fabs(d);
    if (!(ad < r - 1e-8 || (numcns > 0 && ad < r2 - 1e-8) || (numpin > 0 && ad < r3 - 1e-8))) continue;
    double cutr, cutr2 = -1.0, cutr3 = -1.0;
    if (numcns > 0) {
      cutr = secRad(r2, d);
      cutr2 = secRad(r, d);
    } else {
      cutr = secRad(r, d);
    }
    if (numpin > 0) cutr3 = secRad(r3, d);
    const double wide = numpin > 0 ? cutr3 : cutr;
    NSplbfPlyLPnt* p = nullptr;
    NSscnfTmpPlyL* t = nullptr;
    if (NSscnMemPLPnt(1, &p) != 0) {
      sts = -1;
      break;
    }
    if (NSscnMmNTPlyL(1, &t) != 0) {
      BmFreeArea(p);
      sts = -1;
      break;
    }
    std::memset(p, 0, sizeof *p);
    p->figId = figId;
    p->shapetyp = static_cast<std::uint8_t>(shapeType);
    p->negflg = static_cast<std::uint8_t>(nagaFlg);
    p->figtyp = 1;
    p->movtyp = 3;
    for (int k = 0; k < 3; ++k) {
      p->cpntA[k] = V[k] + d * n[k];
      p->tpntA[k] = V[k];
    }
    p->tgtflg = tgtFlag(calCnd, figId);
    p->pnttyp = 3;
    std::memset(t, 0, sizeof *t);
    for (int a = 0; a < 3; ++a) {
      t->BOX[2 * a] = a == ax ? V[a] : V[a] - wide;
      t->BOX[2 * a + 1] = a == ax ? V[a] : V[a] + wide;
    }
    t->NPNT = 1;
    t->PNTP = p;
    t->ENTID = figId;
    t->ENTT = 3;
    if (numcns > 0 && numcns == numSrf) {
      t->RAD = cutr;
      t->RAD2 = cutr2;
    } else if (numcns > 0) {
      t->RAD = cutr2;
      t->RAD2 = cutr;
    } else {
      t->RAD = cutr;
      t->RAD2 = -1.0;
    }
    t->RAD3 = numpin > 0 ? cutr3 : -1.0;
    idxA[i].numPlyL = 1;
    idxA[i].tPlyLSP = t;
  }
  if (sts != 0) {
    freeIdx(idxA, numInfPln);
    return sts;
  }
  if (bdg_trc.snapping()) scnDmpTmpIdx(numInfPln, idxA);
  *out = idxA;
  return 0;
}

namespace {

// Status of the polyhedron build, with its warning lines; false when it
// made nothing.
bool bdBuilt(int ans, const char* who, std::int32_t bndId) {
  if (ans >= 0) return true;
  if (NScmnxDbgPth != nullptr && NScmnxDbgPth->dbgLdm != 0) {
    std::printf("\n### %s WARNING : ", who);
    std::printf("Create Boundary Mesh Error\n");
    std::printf("%27s", "");
    std::printf("NSglbBdMdlCre) status = %d\n", ans);
    std::printf("        Boundary-ID = %d\n", bndId);
  }
  return false;
}

// Reactions to the build's answers: end vertices cleared, a division warning.
void bdAnswer(int ans, PlyLin* copy, NMdlDat* m) {
  if (ans == 4 || ans == 5) {
    copy->svtxid = 0;
    m->svxid = 0;
  }
  if (ans == 4 || ans == 6) {
    copy->evtxid = 0;
    m->evxid = 0;
  }
  if (ans == 20) {
    std::printf("### WARNING : Boundary Modeling file-ID=%d ###\n", copy->bndid);
    std::printf("                R-Srf=%8.8d L-Srf=%8.8d\n", copy->rsfid, copy->lsfid);
    std::printf("    >>> Not Enough Division (Adjust Division Number)\n");
  }
}

bool isCns(const NScmnfRgnInf* ri, std::int32_t srf) {
  const std::int32_t idx = (srf & 0xFFFFFF) - 1;
  return srf != 0 && idx >= 0 && ri->cnsFlg[idx] == 1;
}

}  // namespace

int NSscnCutBnd2(int shape, PlyLin* ply, int BndId, int side, int oedflg, double undrHgt, int nagaFlg, double ofsVal,
                 NSkvnfCalCnd* calCnd, int numInfPln, NSscnfCtPln* planes, NSscnfTPlyIdx** out) {
  BDG_TRACE(BDG_ID_NSscnCutBnd2, "NSscnCutBnd2");
  if (shape < 1 || shape > 4 || nagaFlg < 0 || nagaFlg > 1 || ply == nullptr || calCnd == nullptr ||
      planes == nullptr || numInfPln < 1 || out == nullptr)
    return -1;
  NSscnfTPlyIdx* idxA = nullptr;
  if (NSscnMemTPIdx(numInfPln, &idxA) != 0) return -2;
  // Sides 3 and 4 section the edge of one surface, the edge's left face
  // (3) or its right face (4): the polyhedron is made from that face, offset
  // to both sides of it.
  const int cretyp = side == 1 || side == 3 ? 1 : side == 2 ? 0 : 2;
  const int oneSrf = side == 3 || side == 4 ? 1 : 0;
  const double av = std::fabs(ofsVal);
  const int kind = av < std::min(calCnd->dist, calCnd->tol) ? 3 : ofsVal >= 0 ? 1 : 2;
  const double chk = calCnd->mdlTolSP != nullptr ? calCnd->mdlTolSP->chktol : 0.0;
  PlyLin copy = *ply;
  int third = 0;
  if (side == 10 || side == 11) {
    copy.lsfid = 0;
    third = side == 10 ? 1 : 0;
  }
  // The builds of this call: replayed from the stage's cache when an
  // earlier block made them from the same inputs, else made (and recorded
  // while the cache keeps them).
  NSscnfSecCache* cache = secOpen();
  BndEnt* be = cache != nullptr
                   ? secBound(cache, BndId, shape, side, oedflg, nagaFlg, undrHgt, ofsVal, ply)
                   : nullptr;
  const bool replay = be != nullptr && be->complete;
  int nBuild = 0;
  auto build = [&](PlyLin* cp, int cre, int thd, NMdlDat** mp) {
    int a = 0;
    if (replay) {
      *mp = secBoundGet(be, nBuild++, cp, &a);
      return a;
    }
    a = NSglbBdMdlCre(cp, kind, av, cre, oneSrf, thd, oedflg, undrHgt, 0.0, 0.0, chk, mp);
    if (be != nullptr && !secBoundPut(cache, be, a, cp, *mp)) be = nullptr;
    ++nBuild;
    return a;
  };
  auto done = [&] {
    if (be != nullptr) be->complete = true;
  };
  auto release = [&](NMdlDat* mm) {
    if (be == nullptr) std::free(mm);
  };
  NMdlDat* m = nullptr;
  int ans = build(&copy, cretyp, third, &m);
  if (!bdBuilt(ans, "NSscnCutBnd2", BndId) || m == nullptr) {
    done();
    *out = idxA;
    return 0;
  }
  bdAnswer(ans, &copy, m);
  const NScmnfDbgPthSet* dbg = NScmnxDbgPth;
  if (bdg_trc.snapping() && dbg != nullptr && dbg->entId != 0 && m->entid == dbg->entId) {
    NSglbPrtMdl("=-=-=-=  円筒補間多面体データ  =-=-=-=", m);
  }
  // Flat flag of a boundary between a constraint surface and another one.
  const NScmnfRgnInf* ri = calCnd->rgnInfSP;
  const bool info = ri != nullptr && ri->ofsFlg == 1;
  int fltflg = 0;
  if (info && ri->cnsFlg != nullptr && ply->lsfid != 0 && ply->rsfid != 0) {
    const bool l = isCns(ri, ply->lsfid), r = isCns(ri, ply->rsfid);
    fltflg = kind == 3 ? (l || r ? 1 : 0) : (l != r ? 1 : 0);
  }
  int ret = 0;
  if (cretyp == 0 && (ans == 1 || ans == 3 || (info && ans == 2)) && kind != 3 && fltflg != 1) {
    ret = ans == 1 ? 10 : 11;
    release(m);
    m = nullptr;
    copy = *ply;
    copy.rsfid = 0;
    ans = build(&copy, 1, ans == 1 ? 1 : 0, &m);
    if (!bdBuilt(ans, "NSscnCutBnd2(R)", BndId) || m == nullptr) {
      done();
      *out = idxA;
      return ret;
    }
    bdAnswer(ans, &copy, m);
  }
  done();
  std::uint8_t shp = static_cast<std::uint8_t>(shape);
  if (m->bptnum > 0 && NMdlBptA(m)[0].outflg == 2) shp = fltflg == 0 ? 17 : 18;
  NSscnfCutMsh ctx;
  std::memset(&ctx, 0, sizeof ctx);
  ctx.mode = 2;
  ctx.shpTyp = shp;
  ctx.nagaFlg = static_cast<std::uint8_t>(nagaFlg);
  ctx.figId = BndId;
  ctx.calCnd = calCnd;
  ctx.mdl = m;
  ctx.ply = &copy;
  CutModel* cm = be != nullptr ? secBoundModel(be, nBuild - 1) : nullptr;
  const int sts = cm != nullptr ? secCutBlock(&ctx, numInfPln, planes, idxA, cm)
                                : NSscnCutMsh00(&ctx, numInfPln, planes, idxA);
  release(m);
  if (sts != 0) {
    freeIdx(idxA, numInfPln);
    return -4;
  }
  *out = idxA;
  return ret;
}

namespace {

int bsFail(int sts, const char* what, int rc, std::int32_t srfId) {
  std::printf("\n### NSscnCutMshBs ERROR(%d): ", sts);
  std::printf("%s() status = %d\n", what, rc);
  std::printf("\t\tSurface-ID = %d\n", srfId);
  return BdgFail(sts);
}

// The mesh of a surface: the parked one, or one built now, parked while
// the budget allows and offset once more by ESCAPE_VAL. A parked mesh goes
// into the cache's entry se (when given): read once, through the tile
// cache when it keeps it, and handed out from there by the later sections;
// a built one stays the caller's. 0 or the status.
int bsMesh(const NSkvnfCalCnd* c, const NScmnfTarSrf* srf, SurfEnt* se, NMdlDat** meshP) {
  *meshP = nullptr;
  if (se != nullptr && se->filled) {
    *meshP = se->mesh;
    return 0;
  }
  const NMdlDat* kept = nullptr;
  int rc = se != nullptr ? NSglbTcMsh1(srf->srfId, &kept) : -1;
  if (rc == 0 && kept != nullptr) {
    *meshP = const_cast<NMdlDat*>(kept);
    se->shared = true;
  } else {
    rc = NSapiGetMsh1(srf->srfId, meshP);
  }
  if (rc == 0) {
    if (se != nullptr) {
      se->mesh = *meshP;
      se->filled = true;
    }
    return 0;
  }
  if (rc != 1) return bsFail(-1, "NSapiGetMsh1", rc, srf->srfId);
  void* page = BmAllocVpage(BDG_ID_NSscnCutMshBs, 40960);
  if (page == nullptr) {
    std::printf("\n### NSscnCutMshBs ERROR(%d): Memory Alloc(siz=%d)\n", -12, 40960);
    return BdgFail(-12);
  }
  NSglbMdlTol* mt = c->mdlTolSP;
  const double keep = mt->dia;
  const double R = c->toolRad + c->thick;
  const int code = srf->ofsdir == 1 ? 2 : 1;
  mt->dia = code == 2 ? -2.0 * R : 2.0 * R;
  int num = 0;
  std::int32_t srcId = 0;
  rc = NSglbNMdlSrf(page, srf->srfId, mt, code, 1, meshP, &num, &srcId);
  mt->dia = keep;
  BmFreeVpage(page);
  if (NSglbMdlErMsg(rc, srf->srfId, srcId) != 0 || *meshP == nullptr) {
    std::free(*meshP);
    *meshP = nullptr;
    return bsFail(-3, "NSglbNMdlSrf", rc, srf->srfId);
  }
  std::int32_t size = 0;
  if (NSapiInqMdlSz(1, *meshP, &size) == 0 && (NSkvnxMdlSizFlg == 0 || NSkvnxMdlSizRem >= size)) {
    rc = NSapiPutMsh1(srf->srfId, *meshP);
    if (rc != 0) return bsFail(-4, "NSapiPutMsh1", rc, srf->srfId);
    NSkvnxMdlSizUse += size;
    NSkvnxMdlSizRem -= size;
  }
  if (c->escVal > 0.01) {
    NMdlDat* o = nullptr;
    rc = NSglbOfsMsh(*meshP, code == 2 ? -c->escVal : c->escVal, &o);
    if (rc != 0) return bsFail(-5, "NSglbOfsMsh", rc, srf->srfId);
    std::free(*meshP);
    *meshP = o;
  }
  return 0;
}

}  // namespace

int NSscnCutMshBs(int numSrf, NScmnfTarSrf** srfPA, NSscnfCtPln* cutPln, int* numTmpP, NSscnfTmpPlyL** tmpAP) {
  BDG_TRACE(BDG_ID_NSscnCutMshBs, "NSscnCutMshBs");
  NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  int cap = 20, num = 0;
  auto* out = static_cast<NSscnfTmpPlyL*>(BmAllocAry(BDG_ID_NSscnCutMshBs, cap, sizeof(NSscnfTmpPlyL)));
  if (out == nullptr) {
    std::printf("\n### NSscnCutMshBs ERROR(%d): Memory Alloc(siz=%d)\n", -11, cap);
    return BdgFail(-11);
  }
  for (int s = 0; s < numSrf; ++s) {
    // Without memory for the cache's entry the surface is read and offset
    // for this section alone.
    SurfEnt* se = secBsSurf(srfPA[s]->srfId);
    NMdlDat* mesh = nullptr;
    int sts = bsMesh(c, srfPA[s], se, &mesh);
    const bool kept = se != nullptr && se->filled;
    NSscnfTPlyIdx* idx = nullptr;
    if (sts == 0) {
      const int rc = secCutMsh(kept ? se : nullptr, 1, mesh, srfPA[s]->srfId, 0, 0.0, 1, cutPln, c, &idx);
      if (rc != 0) sts = bsFail(-2, "NSscnCutMsh2", rc, srfPA[s]->srfId);
    }
    if (!kept) std::free(mesh);
    if (sts == 0 && num + idx[0].numPlyL > cap) {
      const int ncap = cap + num + idx[0].numPlyL + 20;
      auto* a = static_cast<NSscnfTmpPlyL*>(BmReallocAry(out, ncap, sizeof(NSscnfTmpPlyL)));
      if (a == nullptr) {
        std::printf("\n### NSscnCutMshBs ERROR(%d): Memory Realloc(siz=%d)\n", -13, ncap);
        sts = BdgFail(-13);
      } else {
        out = a;
        cap = ncap;
      }
    }
    if (sts != 0) {
      if (idx != nullptr) freeIdx(idx, 1);
      for (int k = 0; k < num; ++k) BmFreeArea(out[k].PNTP);
      BmFreeArea(out);
      return sts;
    }
    for (int k = 0; k < idx[0].numPlyL; ++k) out[num++] = idx[0].tPlyLSP[k];
    if (idx[0].tPlyLSP != nullptr) BmFreeArea(idx[0].tPlyLSP);
    BmFreeArea(idx);
  }
  *numTmpP = num;
  *tmpAP = out;
  return 0;
}
