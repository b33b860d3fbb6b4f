// The polyhedron of type 2 of a boundary edge: the grid of its
// interpolation points, and the two-row plane model of an edge without
// offset.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/bdg.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"

namespace {

// A model block with its header set and its arrays laid out (no
// pass-through records, no boundary lines), or null. The arrays are left
// as they come: the makers below write every face, vertex and boundary
// point of them.
NMdlDat* NewModel(std::int32_t nfac, std::int32_t nvtx, std::int32_t nbpt) {
  const std::int64_t size = 128 + 16 * static_cast<std::int64_t>(nfac) +
                            48 * static_cast<std::int64_t>(nvtx) +
                            80 * static_cast<std::int64_t>(nbpt);
  if (size > std::numeric_limits<std::int32_t>::max()) return nullptr;
  auto* m = static_cast<NMdlDat*>(std::malloc(static_cast<std::size_t>(size)));
  if (m == nullptr) return nullptr;
  *m = NMdlDat{};
  m->type = 2;
  m->facnum = nfac;
  m->vtxnum = nvtx;
  m->bptnum = nbpt;
  NSglbLayMdl(m, false);
  m->trcA = m->blnA = 0;
  constexpr double kMax = std::numeric_limits<double>::max();
  for (int a = 0; a < 3; ++a) {
    m->box[2 * a] = kMax;
    m->box[2 * a + 1] = -kMax;
  }
  return m;
}

void Grow(NMdlDat* m, const double* p) {
  for (int a = 0; a < 3; ++a) {
    if (p[a] < m->box[2 * a]) m->box[2 * a] = p[a];
    if (p[a] > m->box[2 * a + 1]) m->box[2 * a + 1] = p[a];
  }
}

// Two faces per cell of f columns and r rows, cell after cell along a row.
void GridFaces(NMdlDat* m, std::int32_t f, std::int32_t r) {
  NFacDat* fac = NMdlFacA(m);
  std::int32_t k = 0;
  for (std::int32_t j = 0; j + 1 < r; ++j) {
    for (std::int32_t i = 0; i + 1 < f; ++i) {
      const std::int32_t a = j * f + i + 1;
      fac[k++] = NFacDat{1, 0, 0, 0, a, a + f + 1, a + f};
      fac[k++] = NFacDat{1, 0, 0, 0, a, a + 1, a + f + 1};
    }
  }
}

// Boundary points from the base polyline, the gujFlg of line k (or 0) in
// the low byte after the section mark.
void BasePoints(NMdlDat* m, const NSglbfBdPlyLin* basply, const NSglbfBdItpHdr* hdr) {
  NBptDat* bpt = NMdlBptA(m);
  std::int32_t k = 0;
  for (const NSglbfBdPnt* p = basply->first; p != nullptr && k < m->bptnum; p = p->next, ++k) {
    NBptDat& b = bpt[k];
    std::memset(&b, 0, sizeof(b));
    bdmdl::Copy(p->pntA, b.xyz);
    b.prm = p->prm;
    b.orgflg = p->cretyp != 1 ? 1 : 0;
    b.outflg = p->outflg;
    b.rsv12 = hdr != nullptr ? hdr->itplinA[k].gujFlg : 0;
  }
  // A list shorter than its count leaves the rest as empty points.
  if (k < m->bptnum) {
    std::memset(&bpt[k], 0, sizeof(NBptDat) * static_cast<std::size_t>(m->bptnum - k));
  }
}

}  // namespace

int NSglbBdMdlChg(const NSglbfBdItpHdr* itphdr, const NSglbfBdPlyLin* basply,
                  std::int32_t bndid, std::int32_t lsfid, std::int32_t rsfid,
                  std::int32_t svtxid, std::int32_t evtxid, int ofsdir, NMdlDat** mdlP) {
  BDG_TRACE(78412, "NSglbBdMdlChg");
  *mdlP = nullptr;
  const bool snap = bdg_trc.snapping();
  if (snap) NSglbBdItpPrt("##### itphdrSP_IN [NSglbBdMdlChg] #####", itphdr);
  const std::int32_t f = itphdr->nitp;
  if (f < 1 || basply->npnt != f) return BdgFail(-2);
  const std::int32_t r = itphdr->itplinA[0].npt;
  if (r < 1) return BdgFail(-2);
  const std::int64_t nv = static_cast<std::int64_t>(f) * r;
  const std::int64_t nf = static_cast<std::int64_t>(2 * f - 2) * (r - 1);
  NMdlDat* m = nv + nf > std::numeric_limits<std::int32_t>::max()
                   ? nullptr
                   : NewModel(static_cast<std::int32_t>(nf), static_cast<std::int32_t>(nv), f);
  if (m == nullptr) return BdgFail(-1);
  const double nz = ofsdir == 2 ? -1.0 : 1.0;
  NVtxDat* vtx = NMdlVtxA(m);
  for (std::int32_t i = 0; i < f; ++i) {
    // A line shorter than the first repeats its last point.
    const NSglbfBdItpPnt* p = itphdr->itplinA[i].first;
    const NSglbfBdItpPnt* last = p;
    for (std::int32_t j = 0; j < r; ++j) {
      if (p != nullptr) last = p;
      const double* x = last != nullptr ? last->pntA : basply->first->pntA;
      vtx[j * f + i] = NVtxDat{x[0], x[1], x[2], 0.0, 0.0, nz};
      Grow(m, x);
      if (p != nullptr) p = p->next;
    }
  }
  GridFaces(m, f, r);
  BasePoints(m, basply, itphdr);
  m->entid = bndid;
  m->unum = f - 1;
  m->vnum = r - 1;
  m->lsrfid = lsfid;
  m->rsrfid = rsfid;
  m->svxid = svtxid;
  m->evxid = evtxid;
  if (snap) {
    std::int32_t siz = 0;
    NSglbSizMdl(m, &siz);
    BdgSnpLinF("bndid=%d ofsdir=%d", bndid, ofsdir);
    BdgSnpLinF("    lsfid=%d rsfid=%d svtxid=%d evtxid=%d", lsfid, rsfid, svtxid, evtxid);
    BdgSnpLinF("unum=%d vnum=%d mdlsiz=%d", m->unum, m->vnum, siz);
    NSglbPrtMdl("", m);
  }
  *mdlP = m;
  return 0;
}

int NSglbBdPlnUp(const PlyLin* ply, const NSglbfBdPlyLin* basply, int mode, double prdval,
                 NMdlDat** mdlP) {
  BDG_TRACE(78419, "NSglbBdPlnUp");
  *mdlP = nullptr;
  const bool snap = bdg_trc.snapping();
  const std::int32_t c = basply->npnt;
  if (snap) {
    NSglbBdPlyPrt("##### basplySP_IN [NSglbBdPlnUp] #####", 1, basply);
    BdgSnpVal("prdval", "%f", prdval);
  }
  NMdlDat* m = c < 1 ? nullptr : NewModel(2 * c - 2, 2 * c, c);
  if (m == nullptr) return BdgFail(-1);
  const std::int32_t moved = mode > 0 ? 0 : 1;
  const bool absolute = mode == 2 || mode == -2;
  NVtxDat* vtx = NMdlVtxA(m);
  std::int32_t i = 0;
  for (const NSglbfBdPnt* p = basply->first; p != nullptr && i < c; p = p->next, ++i) {
    for (std::int32_t row = 0; row < 2; ++row) {
      double z = p->pntA[2];
      if (row == moved) z = absolute ? prdval : z + prdval;
      vtx[row * c + i] = NVtxDat{p->pntA[0], p->pntA[1], z, 0.0, 0.0, 0.0};
      const double x[3] = {p->pntA[0], p->pntA[1], z};
      Grow(m, x);
    }
    if (snap) BdgSnpLinF("outflg %d", p->outflg);
  }
  for (; i < c; ++i) vtx[i] = vtx[c + i] = NVtxDat{};
  GridFaces(m, c, 2);
  BasePoints(m, basply, nullptr);
  m->entid = ply->bndid;
  m->unum = c - 1;
  m->vnum = 1;
  m->lsrfid = ply->lsfid;
  m->rsrfid = ply->rsfid;
  m->svxid = ply->svtxid;
  m->evxid = ply->evtxid;
  if (snap) NSglbPrtMdl("", m);
  *mdlP = m;
  return 0;
}
