// Work meshes for the touch searches: per surface the stored patches or
// the stored model converted chunk by chunk, or a model built, shifted for
// constraint surfaces and stored within the MAXMDLSIZ budget.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bm.h"
#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "model/tile_cache.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "run/nskvn_cch.h"
#include "run/nskvn_run.h"

namespace {

// Boxes of the chunk in w->cur, sorted when sort is set; false when the
// arena failed.
bool Box(Plyhedron2* ph, bool sort) { return NSglbPhSrtFac(sort ? 2 : 1, 0.0, 0.0, ph) == 0; }

}  // namespace

// Work patch models are kept between calls: a freed one goes back to the
// run's pool (NSkvnxRunCch.wmIdleSP, a list through the models) and the
// next call takes it, clearing only the patch slots that conversions wrote
// (used) instead of zero-filling NSGLB_PCHMAX patches and handing the
// pages back on every call. The header comes first, so that the caller's
// Plyhedron2* is the record's address.
struct NSprjfWrkMdl {
  Plyhedron2 ph;
  std::int32_t used;    // slots written since the model was last cleared
  NSprjfWrkMdl* next;  // the next idle model
};

namespace {

using WorkModel = NSprjfWrkMdl;
static_assert(offsetof(WorkModel, ph) == 0);
// The pool: a drop nests few others, so a few models are enough.
constexpr int kIdleMax = 8;

// A conversion may write the slot after its last patch (a face it then
// drops), so the count of written slots reaches one past the patches.
void NoteUse(Plyhedron2* wph) {
  auto* m = reinterpret_cast<WorkModel*>(wph);
  const std::int32_t n = wph->numpatch < NSGLB_PCHMAX ? wph->numpatch + 1 : NSGLB_PCHMAX;
  if (n > m->used) m->used = n;
}

// First chunk of w->mdl into the work patch model, boxed and sorted; a
// negative conversion is reported once the chunk is worked.
int FirstChunk(NSprjfWrkMsh* w) {
  w->facidx = 0;
  w->wph->numpatch = 0;
  if (NSglbPhChgRef(w->mdl, w->chgTol, &w->facidx, w->wph) < 0) w->lateSts = -7;
  NoteUse(w->wph);
  w->cur = w->wph;
  w->sorted = true;
  return Box(w->wph, true) ? 0 : -8;
}

// Offset direction of a surface: 0, or for a constraint surface 2 when its
// offset byte is 1, else 1.
int OffsetDir(const NScmnfTarSrf* srf, const NSkvnfCalCnd* cal) {
  const NScmnfRgnInf* inf = cal->rgnInfSP;
  const std::int32_t idx = srf->srfId & 0xFFFFFF;
  if (inf == nullptr || inf->cnsFlg == nullptr || idx < 1) return 0;
  if (inf->cnsFlg[idx - 1] != 1) return 0;
  return srf->ofsdir == 1 ? 2 : 1;
}

// Builds the model of srf: 0 built (w->mdl, first chunk ready); 1 skipped.
int Build(NSprjfWrkMsh* w, NScmnfTarSrf* srf, NSkvnfCalCnd* cal, const NSprjfCtTlSet* set) {
  void* page = BmAllocVpage(w->uid, 4096);
  if (page == nullptr) return -1;
  const int ofsdir = OffsetDir(srf, cal);
  double ofs = (srf->itf == 1 ? cal->itfThick : cal->thick) + cal->toolRad;
  if (ofsdir == 2) ofs = -ofs;
  if (ofsdir == 0) ofs = 0.0;
  cal->mdlTolSP->dia = 2.0 * ofs;
  NMdlDat* mdl = nullptr;
  int num = 0;
  std::int32_t src = 0;
  const int st = NSglbNMdlSrf(page, srf->srfId, cal->mdlTolSP, ofsdir, 0, &mdl, &num, &src);
  if (st != 0) {
    std::printf("\n### %s WARNING : ", w->who);
    if (st == 10) {
      std::printf("too small area ");
      std::printf("for Create Mesh\n");
    } else if (st == -1 && w->memMsg) {
      std::printf("Memory Allocation Error\n");
    } else {
      std::printf("Create Mesh Error\n");
    }
    std::printf("        Surface-ID = %d\n", srf->srfId);
    srf->vldFlg = 0;
    if (mdl != nullptr) std::free(mdl);
    return BmFreeVpage(page) != 0 ? -90 : 1;
  }
  srf->vldFlg = 1;
  w->mdl = mdl;
  if (BmFreeVpage(page) != 0) return -91;
  if (ofsdir > 0 && cal->escVal > 0.01) {
    NMdlDat* moved = nullptr;
    if (NSglbOfsMsh(mdl, ofsdir == 2 ? -cal->escVal : cal->escVal, &moved) != 0 ||
        moved == nullptr) {
      return -9;
    }
    std::free(mdl);
    w->mdl = moved;
  }
  if (const int fs = FirstChunk(w); fs != 0) return fs;
  // Stored as the model when it takes more than one chunk, else as patches.
  const bool asModel = w->facidx < w->mdl->facnum;
  std::int32_t size = 0;
  const int iq = asModel ? NSapiInqMdlSz(NSGLB_MDL_MSH, w->mdl, &size)
                         : NSapiInqMdlSz(NSGLB_MDL_PH2, w->wph, &size);
  if (iq < 0) w->lateSts = -7;
  int put = 0;
  if (iq >= 0 && (NSkvnxMdlSizFlg == 0 ||
                  (NSkvnxMdlSizFlg == 1 && std::int64_t{size} <= std::int64_t{NSkvnxMdlSizRem}))) {
    put = asModel ? NSapiPutMsh1(srf->srfId, w->mdl) : NSapiPutMsh2(srf->srfId, w->wph);
    if (put < 0) return -6;
    if (NSkvnxMdlSizFlg == 1) {
      NSkvnxMdlSizUse = static_cast<std::int32_t>(std::int64_t{NSkvnxMdlSizUse} + size);
      NSkvnxMdlSizRem = static_cast<std::int32_t>(std::int64_t{NSkvnxMdlSizRem} - size);
    }
  }
  cal->mdlTolSP->dia = 2.0 * set->calToolSP->r1;
  if (!asModel && put > 0) return 1;  // an empty patch model
  return 0;
}

}  // namespace

int NSprjWmAlloc(std::int32_t /*uid*/, Plyhedron2** wphP) {
  *wphP = nullptr;
  NSkvnfRunCch& run = NSkvnxRunCch;
  WorkModel* m = run.wmIdleSP;
  if (m != nullptr) {
    run.wmIdleSP = m->next;
    --run.wmIdleNum;
    std::memset(m->ph.patchA, 0, sizeof(HdPatch2) * static_cast<std::size_t>(m->used));
  } else {
    // Pages of the patch array are touched only as far as conversions reach.
    m = static_cast<WorkModel*>(std::calloc(1, sizeof(WorkModel)));
    if (m == nullptr) return -1;
    m->ph.patchA = static_cast<HdPatch2*>(std::calloc(NSGLB_PCHMAX, sizeof(HdPatch2)));
    if (m->ph.patchA == nullptr) {
      std::free(m);
      return -1;
    }
  }
  HdPatch2* patches = m->ph.patchA;
  m->ph = Plyhedron2{};
  m->ph.patchA = patches;
  m->used = 0;
  m->next = nullptr;
  *wphP = &m->ph;
  return 0;
}

int NSprjWmFree(Plyhedron2* wph) {
  if (wph == nullptr) return 0;
  auto* m = reinterpret_cast<WorkModel*>(wph);
  // A model that cannot be pooled (no room) is released instead.
  NSkvnfRunCch& run = NSkvnxRunCch;
  if (run.wmIdleNum < kIdleMax) {
    m->next = run.wmIdleSP;
    run.wmIdleSP = m;
    ++run.wmIdleNum;
  } else {
    std::free(m->ph.patchA);
    std::free(m);
  }
  return 0;
}

void NSprjWmPoolDrop() {
  NSkvnfRunCch& run = NSkvnxRunCch;
  while (WorkModel* m = run.wmIdleSP) {
    run.wmIdleSP = m->next;
    std::free(m->ph.patchA);
    std::free(m);
  }
  run.wmIdleNum = 0;
}

void NSprjWmDrop(NSprjfWrkMsh* w) {
  if (w->mdl != nullptr) std::free(w->mdl);
  w->chunks = nullptr;
  w->stored = nullptr;
  w->idx = nullptr;
  w->mdl = nullptr;
  w->cur = nullptr;
}

namespace {

// The parked model of srf fetched and its first chunk converted: 0, -4 or
// -8.
int Chunked(NSprjfWrkMsh* w, const NScmnfTarSrf* srf) {
  if (NSapiGetMsh1(srf->srfId, &w->mdl) != 0 || w->mdl == nullptr) {
    w->mdl = nullptr;
    return -4;
  }
  return FirstChunk(w);
}

}  // namespace

int NSprjWmPrep(NSprjfWrkMsh* w, NScmnfTarSrf* srf, NSkvnfCalCnd* cal, const NSprjfCtTlSet* set) {
  w->chunks = nullptr;
  w->nchunk = 0;
  w->ichunk = 0;
  w->cur = nullptr;
  w->stored = nullptr;
  w->idx = nullptr;
  w->mdl = nullptr;
  w->facidx = 0;
  w->lateSts = 0;
  if (NSglbPhWrkGet(0, nullptr) != 0) return -8;
  Plyhedron2* ph = nullptr;
  const int gs = NSglbTcGet(srf->srfId, &ph, &w->idx);
  int st = 0;
  if (gs == 0) {
    w->stored = ph;
    w->cur = ph;
    w->sorted = true;  // one chunk, boxed, worked in its stored order
  } else if (gs == -8) {
    return -8;
  } else if (gs == 2 && w->sortAll) {
    // A parked model is converted once and kept in the cache, chunk by
    // chunk in the patch sort's order, with the hierarchies of the chunks.
    const int cs = NSglbTcChunks(srf->srfId, w->chgTol, &w->chunks, &w->nchunk);
    if (cs == 0) {
      if (w->nchunk == 0) {
        w->chunks = nullptr;
        return 1;
      }
      w->ichunk = 0;
      w->stored = w->chunks[0].ph;
      w->idx = w->chunks[0].idx;
      w->cur = w->stored;
      w->sorted = true;
      return 0;
    }
    w->chunks = nullptr;
    if (cs == -8) return -8;
    st = Chunked(w, srf);
  } else if (gs == 2) {
    st = Chunked(w, srf);
  } else if (gs == 1) {
    st = Build(w, srf, cal, set);
  } else {
    return -4;
  }
  if (st != 0) NSprjWmDrop(w);
  return st;
}

int NSprjWmNext(NSprjfWrkMsh* w) {
  if (w->chunks != nullptr && ++w->ichunk < w->nchunk) {
    w->stored = w->chunks[w->ichunk].ph;
    w->idx = w->chunks[w->ichunk].idx;
    w->cur = w->stored;
    return 1;
  }
  w->chunks = nullptr;
  if (w->stored != nullptr) {
    w->stored = nullptr;
    w->idx = nullptr;
    w->cur = nullptr;
    return 0;
  }
  if (w->mdl == nullptr) return 0;
  const int st = NSglbPhChgRef(w->mdl, w->chgTol, &w->facidx, w->wph);
  NoteUse(w->wph);
  w->sorted = false;
  if (st == 0 && Box(w->wph, false)) return 1;
  NSprjWmDrop(w);
  // A conversion that ran out of arena would lose the faces left.
  return st < 0 || st == 0 ? -8 : 0;
}

int NSprjWmOpen(const NSprjfWrkMsh* w) {
  if (w->chunks == nullptr || w->cur != w->stored) return 0;
  return NSglbTcOpen(&w->chunks[w->ichunk], true) == 0 ? 0 : -1;
}

namespace {

bool MeetsXY(const double* b, const double* s) {
  return !(b[1] < s[0] || b[0] > s[1] || b[3] < s[2] || b[2] > s[3]);
}

}  // namespace

int NSprjWmWalk(NSprjfWrkMsh* w, NScmnfTarShp* tar, NSkvnfCalCnd* cal, const NSprjfWmWalk* k) {
  for (std::int32_t gi = 0; gi < tar->numGrpSrf; ++gi) {
    const NScmnfTarGrp& grp = tar->grpSP[gi];
    if (grp.box[5] < k->zlow) break;
    if (!MeetsXY(grp.box, k->sbox)) continue;
    for (std::int32_t si = 0; si < grp.numSrfInf; ++si) {
      NScmnfTarSrf& srf = grp.srfSP[si];
      if (srf.vldFlg == 0) continue;
      if (srf.box[5] < k->zlow) break;
      if (!MeetsXY(srf.box, k->sbox)) continue;
      if (k->srfOk != nullptr && !k->srfOk(k->ctx, &srf)) continue;
      NSprjfCtTlSet* set = srf.itf == 1 ? k->itf : k->ct;
      w->sortAll = k->sort;
      int st = NSprjWmPrep(w, &srf, cal, set);
      if (st == 1) continue;
      if (st < 0) return st;
      for (;;) {
        Plyhedron2* ph = w->cur;
        st = 0;
        if (ph->numpatch > 0 && ph->box[5] >= k->zlow && MeetsXY(ph->box, k->sbox)) {
          if (!k->lazy) st = NSprjWmOpen(w);
          if (st == 0 && k->sort && !w->sorted && NSglbPhSrtFac(2, 0.0, 0.0, ph) != 0) st = -8;
          if (st == 0) st = k->chunk(k->ctx, ph, &srf, set);
          if (st < 0) {
            NSprjWmDrop(w);
            return st;
          }
        }
        if (w->lateSts != 0) {
          NSprjWmDrop(w);
          return w->lateSts;
        }
        st = NSprjWmNext(w);
        if (st < 0) return st;
        if (st == 0) break;
      }
    }
  }
  return 0;
}

void NSprjChkGrp(Plyhedron2* ph, NSprjfChkGrp* g) {
  g->ngrp = 0;
  NSglbPhGrpFac(ph, 0.0, &g->ngrp, g->cnt, g->gbox, g->pln, g->gpln);
  for (int k = 0; k < 6; ++k) g->cbox[k] = ph->box[k];
}
