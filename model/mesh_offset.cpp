// Offset copy of a polyhedral model: every vertex and boundary point moved
// along its own normal, the boundary points' line parameters spaced again
// by chord length between origin points, and the box of the valid faces.
#include <cmath>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "model/mesh_surface_internal.h"
#include "model/nsglb.h"

namespace {

// Box of the valid faces (valid 1 or 3); the start values stay when none is.
void ValidBox(NMdlDat* m) {
  constexpr double kMax = std::numeric_limits<double>::max();
  double* box = m->box;
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = kMax;
    box[2 * a + 1] = -kMax;
  }
  const NFacDat* fac = NMdlFacA(m);
  const NVtxDat* vtx = NMdlVtxA(m);
  for (std::int32_t i = 0; i < m->facnum; ++i) {
    if (fac[i].valid != 1 && fac[i].valid != 3) continue;
    for (std::int32_t no : {fac[i].vtx1, fac[i].vtx2, fac[i].vtx3}) {
      const NVtxDat& v = vtx[no - 1];
      const double p[3] = {v.x, v.y, v.z};
      for (int a = 0; a < 3; ++a) {
        if (p[a] < box[2 * a]) box[2 * a] = p[a];
        if (p[a] > box[2 * a + 1]) box[2 * a + 1] = p[a];
      }
    }
  }
}

}  // namespace

int NSglbEBptPrm(int sptno, int eptno, NBptDat* bptA) {
  BDG_TRACE(BDG_ID_NSglbEBptPrm, "NSglbEBptPrm");
  if (eptno - sptno <= 1) return 0;
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("sptno=%d  eptno=%d", sptno, eptno);
  NBptDat* s = &bptA[sptno - 1];
  NBptDat* e = &bptA[eptno - 1];
  // Total chord length first, then each inner point's running share of it.
  double tleng = 0.0;
  for (NBptDat* p = s + 1; p <= e; ++p) {
    const double dx = p->xyz[0] - p[-1].xyz[0];
    const double dy = p->xyz[1] - p[-1].xyz[1];
    const double dz = p->xyz[2] - p[-1].xyz[2];
    tleng += std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  const double sprm = s->prm, eprm = e->prm;
  // Coincident points give no chord length to space by: keep their parameters.
  if (tleng < 1.0e-14) {
    if (snap) BdgSnpLinF("sprm=%12.6f  eprm=%12.6f tleng=%12.6f", sprm, eprm, tleng);
    return 0;
  }
  const double plval = (eprm - sprm) / tleng;
  if (snap) {
    BdgSnpLinF("sprm=%12.6f  eprm=%12.6f tleng=%12.6f plval=%12.6f", sprm, eprm, tleng, plval);
  }
  double run = 0.0;
  for (NBptDat* p = s + 1; p < e; ++p) {
    const double dx = p->xyz[0] - p[-1].xyz[0];
    const double dy = p->xyz[1] - p[-1].xyz[1];
    const double dz = p->xyz[2] - p[-1].xyz[2];
    run += std::sqrt(dx * dx + dy * dy + dz * dz);
    p->prm = sprm + plval * run;
  }
  return 0;
}

namespace {

// Moves the vertices and boundary points of m by ofsval along their
// normals, spaces the boundary points' parameters again between origin
// points and boxes the valid faces.
void MoveAlongNormals(NMdlDat* m, double ofsval) {
  NVtxDat* vtx = NMdlVtxA(m);
  for (std::int32_t i = 0; i < m->vtxnum; ++i) {
    vtx[i].x += ofsval * vtx[i].nx;
    vtx[i].y += ofsval * vtx[i].ny;
    vtx[i].z += ofsval * vtx[i].nz;
  }
  NBptDat* bpt = NMdlBptA(m);
  for (std::int32_t i = 0; i < m->bptnum; ++i) {
    for (int a = 0; a < 3; ++a) bpt[i].xyz[a] += ofsval * bpt[i].nrm[a];
  }
  int last = 0;
  for (std::int32_t i = 0; i < m->bptnum; ++i) {
    if (bpt[i].orgflg != 1) continue;
    if (last > 0) NSglbEBptPrm(last, i + 1, bpt);
    last = i + 1;
  }
  ValidBox(m);
}

}  // namespace

int NSglbOfsMsh(const NMdlDat* mdl, double ofsval, NMdlDat** outP) {
  BDG_TRACE(BDG_ID_NSglbOfsMsh, "NSglbOfsMsh");
  if (outP == nullptr) return BdgFail(-2);
  *outP = nullptr;
  if (mdl == nullptr) return BdgFail(-2);
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("ofsval = ", "%f", ofsval);
  const bool lists = mdl->uprmA != 0 && mdl->vprmA != 0;
  NMdlDat hdr{};
  std::memcpy(&hdr, mdl, sizeof hdr);
  if (!lists) hdr.uprmA = hdr.vprmA = 0;
  // The copy's own slots, laid out from the counts.
  NSglbLayMdl(&hdr, lists);
  std::int32_t total = 0;
  if (NSglbSizMdl(&hdr, &total) != 0) return BdgFail(-2);
  if (snap) {
    BdgSnpLinF("hedsiz:%d,facsiz:%d,vtxsiz:%d,bptsiz:%d,trcsiz:%d,blnsiz:%dtotalsiz:%d", 128,
               16 * hdr.facnum, 48 * hdr.vtxnum, 80 * hdr.bptnum, 16 * hdr.trcnum,
               16 * hdr.blnnum, total);
  }
  auto* blk = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(total)));
  if (blk == nullptr) return BdgFail(-1);
  auto* m = reinterpret_cast<NMdlDat*>(blk);
  *outP = m;
  std::memcpy(blk, &hdr, sizeof hdr);
  auto copy = [blk](std::uint32_t at, const void* src, std::int64_t len) {
    if (len > 0) std::memcpy(blk + at, src, static_cast<std::size_t>(len));
  };
  if (lists) {
    copy(m->uprmA, NMdlUprmA(mdl), 8 * (std::int64_t{mdl->unum} + 1));
    copy(m->vprmA, NMdlVprmA(mdl), 8 * (std::int64_t{mdl->vnum} + 1));
  }
  copy(m->facA, NMdlFacA(mdl), 16 * std::int64_t{mdl->facnum});
  copy(m->vtxA, NMdlVtxA(mdl), 48 * std::int64_t{mdl->vtxnum});
  copy(m->bptA, NMdlBptA(mdl), 80 * std::int64_t{mdl->bptnum});
  copy(m->trcA, NMdlTrcA(mdl), 16 * std::int64_t{mdl->trcnum});
  copy(m->blnA, NMdlBlnA(mdl), 16 * std::int64_t{mdl->blnnum});
  if (std::fabs(ofsval) >= 1.0e-6) MoveAlongNormals(m, ofsval);
  NSglbPrtMdl("=-=-=-=  オフセット多面体データ  =-=-=-=", m);
  return 0;
}
