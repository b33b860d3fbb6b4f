// Face points: the tool-centre height at which the calculation tool
// touches the faces of one entity of the region model (a surface, the two
// faces of a boundary, or a vertex), for points between the cut planes.
// Touch meshes come from the tile cache (parked patches, or a parked mesh
// converted once), else they are built and parked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "model/tile_cache.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "scan/guide_internal.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr int kMaxGrp = (NSGLB_PCHMAX - 1) / NSGLB_PHGRP + 1;

int facFail(int st, int callee) {
  BdgErrSts(st);
  std::printf("\n###NSscnCalFacPt ERROR(%d):(%d)\n", st, callee);
  return st;
}

// Tool geometry: flat radius, reach and corner height.
struct ToolGeo {
  double R, H, I, o;
};

ToolGeo toolGeo(const NSprjfCtTlSet* set) {
  const double R = set->calToolSP->r1, r = set->calToolSP->r;
  switch (set->tltyp) {
    case 1:
      return {R, 0.0, R, R};
    case 2:
      return {R, R - r, R, r};
    case 4:
    case 5:
      return {R, R - r, 1.414121357 * R, r};
    default:
      return {R, R, 1.414121357 * R, 0.0};
  }
}

// The surface entry of a face in the machining target shape, or null.
const NScmnfTarSrf* tarSurface(std::int32_t face) {
  const NScmnfTarShp* tar = NSkvnxPrmSet.tarShpSP;
  if (tar == nullptr) return nullptr;
  for (std::int32_t g = 0; g < tar->numGrpSrf; ++g) {
    const NScmnfTarGrp& grp = tar->grpSP[g];
    for (std::int32_t s = 0; s < grp.numSrfInf; ++s)
      if (grp.srfSP[s].srfId == face) return &grp.srfSP[s];
  }
  return nullptr;
}

// The search of one call: points, their grown box and the tool.
struct Search {
  int n;
  NSplbfPlyLPnt* pnt;
  double box[6];  // x min, x max, y min, y max, z min, z max
  ToolGeo tg;
  NSkvnfCalCnd* cal;
  const NSprjfCtTlSet* set;
  int touched = 0;
};

// Whether the chunk's box lies in the search's reach.
bool inReach(const Search* s, const Plyhedron2* ph) {
  const double up = s->tg.o + s->cal->dist;
  return ph->numpatch > 0 && !(ph->box[1] < s->box[0] || ph->box[0] > s->box[1] || ph->box[3] < s->box[2] ||
                               ph->box[2] > s->box[3] || ph->box[5] + up < s->box[4]);
}

// Touch search over one chunk of patches of a face. 0 or -9.
int touchChunk(Search* s, Plyhedron2* ph, std::int32_t face) {
  const double grow = s->tg.R + s->cal->dist, up = s->tg.o + s->cal->dist;
  if (!inReach(s, ph)) return 0;
  int cnt[kMaxGrp];
  double gbox[kMaxGrp][6];
  double gpln[kMaxGrp][4];
  double pln[4] = {0, 0, 1, 0};
  int ngrp = 0;
  NSglbPhGrpFac(ph, 0.0, &ngrp, cnt, gbox, pln, gpln);
  double cbox[6];
  for (int k = 0; k < 6; ++k) cbox[k] = ph->box[k];
  auto widen = [&](double* b) {
    b[0] -= grow;
    b[1] += grow;
    b[2] -= grow;
    b[3] += grow;
    b[5] += up;
  };
  widen(cbox);
  for (int g = 0; g < ngrp; ++g) widen(gbox[g]);
  auto passed = [&](const NSplbfPlyLPnt& p, const double* b, const double* pl) {
    const double x = p.cpntA[0], y = p.cpntA[1], z = p.cpntA[2];
    return z > b[5] || x < b[0] || x > b[1] || y < b[2] || y > b[3] ||
           (z + s->tg.H) * pl[2] + y * pl[1] + x * pl[0] + pl[3] - s->tg.I > -1e-14;
  };
  const double tolA[2] = {s->cal->dist, s->cal->ang};
  int first = 0;
  for (int i = 0; i < s->n; ++i) {
    NSplbfPlyLPnt& p = s->pnt[i];
    if (passed(p, cbox, pln)) continue;
    first = 0;
    for (int g = 0; g < ngrp; first += cnt[g], ++g) {
      if (passed(p, gbox[g], gpln[g])) continue;
      Plyhedron2 run{cnt[g], ph->patchA + first, {}};
      const int st = NSprjPntSfTc2(&p, face, 1, &run, s->set->tltyp, s->set->calToolSP, s->cal,
                                   gpln[g], s->cal->tol, tolA);
      if (st < 0) return facFail(-9, st);
      s->touched = 1;
    }
  }
  return 0;
}

// Boxes of a chunk of the work area (sorted when it is the first).
bool boxChunk(Plyhedron2* ph, bool sort) { return NSglbPhSrtFac(sort ? 2 : 1, 0.0, 0.0, ph) == 0; }

// Searches the triangle mesh chunk by chunk in the work area.
int searchMesh(Search* s, const NMdlDat* mdl, Plyhedron2* wph, std::int32_t face) {
  int facidx = 0;
  for (;;) {
    wph->numpatch = 0;
    const int cr = NSglbPhChgRef(mdl, s->cal->dist, &facidx, wph);
    if (cr < 0) return facFail(-6, cr);
    if (cr == 1) return 0;
    if (!boxChunk(wph, true)) return facFail(-6, -1);
    if (const int st = touchChunk(s, wph, face); st != 0) return st;
    if (facidx >= mdl->facnum) return 0;
  }
}

// Builds, parks and searches the mesh of a face that has none parked: 0,
// or 1 when the face is given up (warning printed), or a failure.
int buildFace(Search* s, Plyhedron2* wph, std::int32_t face) {
  NSkvnfCalCnd* cal = s->cal;
  void* page = BmAllocVpage(BDG_ID_NSscnCalFacPt, 4096);
  if (page == nullptr) return facFail(-5, 0);
  int kind = 0;
  double t = 0.0;
  const NScmnfRgnInf* inf = cal->rgnInfSP;
  const std::int32_t idx = NSapiIdx(face);
  if (inf != nullptr && inf->cnsFlg != nullptr && idx >= 1 && inf->cnsFlg[idx - 1] == 1) {
    if (const NScmnfTarSrf* srf = tarSurface(face); srf != nullptr) {
      t = cal->toolRad + cal->thick;
      kind = srf->ofsdir == 1 ? 2 : 1;
      if (kind == 2) t = -t;
    }
  }
  cal->mdlTolSP->dia = 2.0 * t;
  NMdlDat* mdl = nullptr;
  int num = 0;
  std::int32_t src = 0;
  const int st = NSglbNMdlSrf(page, face, cal->mdlTolSP, kind, 0, &mdl, &num, &src);
  cal->mdlTolSP->dia = 2.0 * s->tg.R;
  if (st != 0) {
    std::printf("\n### NSscnCalFacPt WARNING : %d", st);
    if (st == 10) {
      std::printf("too small area ");
      std::printf("for Create Mesh\n");
    } else {
      std::printf("Create Mesh Error\n");
    }
    std::printf("        Surface-ID = %d\n", face);
    if (mdl != nullptr) std::free(mdl);
    if (BmFreeVpage(page) != 0) return facFail(-80, 0);
    return 1;
  }
  if (BmFreeVpage(page) != 0) {
    std::free(mdl);
    return facFail(-81, 0);
  }
  if (kind != 0 && cal->escVal > 0.01) {
    NMdlDat* moved = nullptr;
    const int os = NSglbOfsMsh(mdl, kind == 2 ? -cal->escVal : cal->escVal, &moved);
    if (os != 0 || moved == nullptr) {
      std::free(mdl);
      BdgErrSts(-10);
      std::printf("\n###NSscnCalFacPt ERROR(%d): NSglbOfsMsh Function(%d)\n", -10, os);
      return -10;
    }
    std::free(mdl);
    mdl = moved;
  }
  // The first chunk tells whether the whole mesh fits the work area.
  int facidx = 0;
  wph->numpatch = 0;
  const int cr = NSglbPhChgRef(mdl, cal->dist, &facidx, wph);
  if (cr < 0 || !boxChunk(wph, true)) {
    std::free(mdl);
    return facFail(-6, cr);
  }
  const bool whole = facidx >= mdl->facnum;
  std::int32_t size = 0;
  const int iq = whole ? NSapiInqMdlSz(NSGLB_MDL_PH2, wph, &size) : NSapiInqMdlSz(NSGLB_MDL_MSH, mdl, &size);
  if (iq >= 0 && (NSkvnxMdlSizFlg == 0 || std::int64_t{size} <= std::int64_t{NSkvnxMdlSizRem})) {
    const int put = whole ? NSapiPutMsh2(face, wph) : NSapiPutMsh1(face, mdl);
    if (put < 0) {
      std::free(mdl);
      return facFail(whole ? -7 : -6, put);
    }
    if (NSkvnxMdlSizFlg == 1) {
      NSkvnxMdlSizUse = static_cast<std::int32_t>(std::int64_t{NSkvnxMdlSizUse} + size);
      NSkvnxMdlSizRem = static_cast<std::int32_t>(std::int64_t{NSkvnxMdlSizRem} - size);
    }
  }
  int r = touchChunk(s, wph, face);
  if (r == 0 && !whole) r = searchMesh(s, mdl, wph, face);
  std::free(mdl);
  return r;
}

// One face: its parked patches, its parked mesh, or a mesh built now.
int searchFace(Search* s, Plyhedron2* wph, std::int32_t face) {
  if (const int ar = NSglbPhWrkGet(0, nullptr); ar != 0) return facFail(-3, ar);
  // Parked patches come unpacked and boxed from the tile cache, which keeps
  // them for the life of their model.
  Plyhedron2* ph = nullptr;
  const int gs = NSglbTcGet(face, &ph);
  if (gs == 0) return touchChunk(s, ph, face);
  if (gs == -1 || gs == -8) return facFail(-4, -1);
  if (gs == 2) {
    // A parked triangle mesh: its converted chunks, kept by the same cache.
    const NSglbfTcChunk* chunks = nullptr;
    std::int32_t n = 0;
    if (const int cs = NSglbTcChunks(face, s->cal->dist, &chunks, &n); cs != 0) return facFail(-6, cs);
    for (std::int32_t k = 0; k < n; ++k) {
      if (!inReach(s, chunks[k].ph)) continue;
      if (NSglbTcOpen(&chunks[k], true) != 0) return facFail(-4, -1);
      if (const int st = touchChunk(s, chunks[k].ph, face); st != 0) return st;
    }
    return 0;
  }
  if (gs == 1) {
    const int r = buildFace(s, wph, face);
    return r == 1 ? 0 : r;
  }
  return facFail(-4, gs);
}

}  // namespace

int NSscnCalFacPt(int num, NSplbfPlyLPnt* pntA, int reset, int entid) {
  BDG_TRACE(BDG_ID_NSscnCalFacPt, "NSscnCalFacPt");
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  for (int i = 0; i < num; ++i) {
    pntA[i].zchgflg = 2;
    pntA[i].zchglflg = 0;
    pntA[i].figId = entid;
    if (reset == 1) pntA[i].cpntA[2] = -1.0e9;
  }
  double mn[3], mx[3];
  if (const int bs = NSprjPlMinMax(num, pntA, 0, mn, mx); bs != 0) return facFail(-1, bs);
  Search s{num, pntA, {}, toolGeo(cal->ctTlSetSP), cal, cal->ctTlSetSP};
  const double grow = s.tg.R + cal->dist;
  s.box[0] = mn[0] - grow;
  s.box[1] = mx[0] + grow;
  s.box[2] = mn[1] - grow;
  s.box[3] = mx[1] + grow;
  s.box[4] = mn[2] - (s.tg.o + cal->dist);
  s.box[5] = mx[2];
  std::int32_t type = 0;
  const int ts = cal->setEdgFlg != 0 ? NSapiInqTyp(entid, &type) : NSscnInqTyp(entid, &type);
  if (ts != 0) return facFail(-2, ts);
  if (type == 2300) {
    double v[3];
    if (const int vs = NSapiGetVtx(entid, v); vs != 0) return facFail(-1, vs);
    int touched = 0;
    for (int i = 0; i < num; ++i) {
      const double dx = pntA[i].cpntA[0] - v[0], dy = pntA[i].cpntA[1] - v[1];
      const double h2 = s.tg.R * s.tg.R - (dx * dx + dy * dy);
      if (h2 < 0.0) continue;
      touched = 1;
      const double z = v[2] + std::sqrt(h2);
      if (z > pntA[i].cpntA[2]) {
        pntA[i].cpntA[2] = z;
        pntA[i].tpntA[0] = v[0];
        pntA[i].tpntA[1] = v[1];
        pntA[i].tpntA[2] = v[2];
        pntA[i].zchgflg = 1;
      }
    }
    return touched;
  }
  std::int32_t faces[2] = {entid, 0};
  if (type == 2200) {
    std::int32_t rf = 0, rl = 0, lf = 0, ll = 0;
    if (const int es = NSapiInqEdgFc(entid, &rf, &rl, &lf, &ll); es != 0) return facFail(-2, es);
    faces[0] = rf;
    faces[1] = lf;
  }
  auto* wph = static_cast<Plyhedron2*>(BmCAllocArea(BDG_ID_NSscnCalFacPt, static_cast<std::int32_t>(sizeof(Plyhedron2))));
  if (wph == nullptr) return facFail(-42, 0);
  wph->patchA = static_cast<HdPatch2*>(
      BmCAllocAry(BDG_ID_NSscnCalFacPt, NSGLB_PCHMAX, sizeof(HdPatch2)));
  if (wph->patchA == nullptr) {
    BmFreeArea(wph);
    return facFail(-41, 0);
  }
  int st = 0;
  for (std::int32_t face : faces) {
    if (face == 0 || st != 0) continue;
    st = searchFace(&s, wph, face);
  }
  const int f1 = BmFreeArea(wph->patchA);
  const int f2 = BmFreeArea(wph);
  if (st != 0) return st;
  if (f1 != 0) return facFail(-84, f1);
  if (f2 != 0) return facFail(-85, f2);
  return s.touched;
}
