// Debug dump of a sectioned model into the snap output: its header, its
// grid rows and its boundary lines in the coordinates of the model before
// the model matrix.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "entity/nsapi.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"

namespace {

// p moved by the 4 x 4 matrix m (rows, translation in the last column).
void apply(const double* m, const double* p, double* q) {
  for (int i = 0; i < 3; ++i) q[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
}

}  // namespace

int NSscnDmpMdlDt(const NMdlDat* mdl) {
  BDG_TRACE(BDG_ID_NSscnDmpMdlDt, "NSscnDmpMdlDt");
  BdgSnpLinF("type=%d entid=%d, unum=%d vnum=%d", mdl->type, mdl->entid, mdl->unum, mdl->vnum);
  BdgSnpLinF("lsfid=%d rsfid=%d svtxid=%d evtxid=%d\n", mdl->lsrfid, mdl->rsrfid, mdl->svxid, mdl->evxid);
  double m[16], inv[16];
  if (NSapiGetMtx02(m) != 0) return -1;
  bool zero = true;
  for (double x : m) zero = zero && std::fabs(x) <= 1e-14;
  if (zero) {
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0 : 0.0;
  }
  if (zfMtxApply(4, m, inv) != 0) return -1;
  const int U = mdl->unum + 1;
  for (int r = 0; r <= mdl->vnum; ++r) {
    BdgSnpLinF("\tUno=%d of %d", r + 1, mdl->vnum + 1);
    BdgSnpLin("\n$$%% PLY START");
    for (int c = 0; c < U; ++c) {
      const NVtxDat& v = NMdlVtxA(mdl)[r * U + c];
      const double p[3] = {v.x, v.y, v.z};
      double q[3];
      apply(inv, p, q);
      BdgSnpLinF("C %.6f %.6f %.6f", q[0], q[1], q[2]);
    }
    BdgSnpLin("$$%% PLY END\n");
  }
  for (std::int32_t b = 0; b < mdl->blnnum; ++b) {
    const NBlnDat& l = NMdlBlnA(mdl)[b];
    BdgSnpLinF("\n#BLN#: Blnnum=%d, Bptnum=%d \n", b + 1, l.eno - l.sno + 1);
    BdgSnpLinF("\tBID=%d", l.bndid);
    for (std::int32_t j = l.sno; j <= l.eno && j <= mdl->bptnum; ++j) {
      double q[3];
      apply(inv, NMdlBptA(mdl)[j - 1].xyz, q);
      BdgSnpLinF("T %.6f %.6f %.6f", q[0], q[1], q[2]);
    }
  }
  return 0;
}
