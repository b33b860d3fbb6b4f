// Tool touch of a point on a run of patches: pre-tests by box, by the stop
// at the first patch below the tool's reach and by the tool's bounding
// sphere, then the touch on each remaining patch.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "store/nsplb.h"

NSprjfTlSph NSprjTlSph(std::uint8_t tltyp, const NSprjfCalTool* t, double bfac) {
  switch (tltyp) {
    case NSPRJ_BALL: return {0.0, t->r1, t->r1};
    case NSPRJ_TPBALL: return {t->r1 - t->r, t->r1, t->r};
    case NSPRJ_RADIUS:
    case NSPRJ_TPRADIUS: return {t->r1 - t->r, t->r1 * bfac, t->r};
    default: return {t->r1, t->r1 * bfac, 0.0};
  }
}

namespace {

enum class Pre { kSkip, kTest, kStop };

// Box pre-tests of a patch for the tool at (x, y): skipped when invalid or
// out of plan reach m; the scan stops at a valid patch whose top lies below
// zlow. A patch without a box is always tested.
Pre BoxTest(const HdPatch2* p, double x, double y, double m, double zlow) {
  if (p->setflg == 0) return Pre::kSkip;
  const double* b = p->boxP;
  if (b == nullptr) return Pre::kTest;
  if (b[5] < zlow) return Pre::kStop;
  if (b[1] < x - m || b[0] > x + m || b[3] < y - m || b[2] > y + m) return Pre::kSkip;
  return Pre::kTest;
}

// The patch loop of NSprjPntSfTch and NSprjPntSfTc2.
int RaiseOnRun(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* run,
               std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal, double tol,
               const double* distP) {
  const double dist = *distP;
  const NSprjfTlSph sp = NSprjTlSph(tltyp, tool, NSPRJ_SQRT2);
  const double x = pnt->cpntA[0], y = pnt->cpntA[1];
  const double m = tool->r1 + dist;
  double zlow = pnt->cpntA[2] - (sp.c + dist);
  double zc = pnt->cpntA[2] + sp.a;
  int res = 0;
  for (std::int32_t i = 0; i < run->numpatch; ++i) {
    HdPatch2* p = &run->patchA[i];
    const Pre pre = BoxTest(p, x, y, m, zlow);
    if (pre == Pre::kStop) break;
    if (pre == Pre::kSkip || !NSprjSphPln(p->nrm, p->plnd, x, y, zc, sp.b)) continue;
    const int st = NSprjPntPhTch(pnt, kind, tltyp, srfId, p, tool, cal, 1, tol, distP);
    if (st < 0) return -3;
    if (st == 1) {
      res = 1;
      zlow = pnt->cpntA[2] - (sp.c + dist);
      zc = pnt->cpntA[2] + sp.a;
    }
  }
  return res;
}

}  // namespace

int NSprjPntSfTch(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* run,
                  std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal,
                  const double*, const double* distP) {
  BDG_TRACE(BDG_ID_NSprjPntSfTch, "NSprjPntSfTch");
  return RaiseOnRun(pnt, srfId, kind, run, tltyp, tool, cal, *distP, distP);
}

int NSprjPntSfTc2(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* run,
                  std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal,
                  const double*, double tol, const double* distP) {
  BDG_TRACE(BDG_ID_NSprjPntSfTc2, "NSprjPntSfTc2");
  return RaiseOnRun(pnt, srfId, kind, run, tltyp, tool, cal, tol, distP);
}

int NSprjMPtSfTch(const NSplbfPlyLPnt* pnt, int srfId, Plyhedron2* run, std::uint8_t tltyp,
                  const NSprjfCalTool* tool, const NSkvnfCalCnd* cal, double tol,
                  const double* distP) {
  BDG_TRACE(BDG_ID_NSprjMPtSfTch, "NSprjMPtSfTch");
  const double dist = *distP;
  const NSprjfTlSph sp = NSprjTlSph(tltyp, tool, NSPRJ_SQRT2);
  const double x = pnt->cpntA[0], y = pnt->cpntA[1];
  const double r1 = tool->r1, m = r1 + dist;
  const double zlow = pnt->cpntA[2] - (sp.c + dist);
  const double zc = pnt->cpntA[2] + sp.a;
  // A corner (cx, cy) diagonally beyond the point by more than r1 and
  // farther than m from it.
  auto far = [&](double along, double cx, double cy) {
    const double dx = cx - x, dy = cy - y;
    return along > r1 && dx * dx + dy * dy > m * m;
  };
  NSplbfPlyLPnt work = *pnt;  // the patch touch only reads it with zflg 0
  for (std::int32_t i = 0; i < run->numpatch; ++i) {
    HdPatch2* p = &run->patchA[i];
    const Pre pre = BoxTest(p, x, y, m, zlow);
    if (pre == Pre::kStop) break;
    if (pre == Pre::kSkip) continue;
    if (const double* b = p->boxP; b != nullptr) {
      if (far((b[0] - x) + (b[2] - y), b[0], b[2]) || far((b[0] - x) + (y - b[3]), b[0], b[3]) ||
          far((x - b[1]) + (b[2] - y), b[1], b[2]) || far((x - b[1]) + (y - b[3]), b[1], b[3])) {
        continue;
      }
    }
    if (!NSprjSphPln(p->nrm, p->plnd, x, y, zc, sp.b)) continue;
    const int st = NSprjPntPhTch(&work, 1, tltyp, srfId, p, tool, cal, 0, tol, distP);
    if (st < 0) return -3;
    if (st == 1) return 1;
  }
  return 0;
}
