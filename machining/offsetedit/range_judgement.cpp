// In/out judgement of a candidate range between two transit points of one
// scan line of an MD divided area: on an uncut region, in XY on the area
// polygon, or by the side of the cutting plane of an end correction.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kName = "NSkvnJdgRngIO";

bool sameXYZ(const double* a, const double* b) {
  for (int k = 0; k < 3; ++k)
    if (std::fabs(a[k] - b[k]) > 1e-6) return false;
  return true;
}

// "InOut Judge ( UnCutRegion )": 1 when both ends lie on ucr and the span
// between them is a range or crosses from one range to another that is
// not its neighbour, or the gap between two neighbouring ranges whose
// facing ends are not traced. 0; -2 / -3 the start / end query; -4 the
// facing ends disagree on their trace flag.
int kvnJRISub00(const NSkvnfUnCutRegion* ucr, const NSscnfTrsPnt* st, const NSscnfTrsPnt* ed,
                int dir, int scan, int* ioflg) {
  BDG_TRACE(BDG_ID_kvnJRISub00, "kvnJRISub00");
  *ioflg = 0;
  if (ucr == nullptr) return -2;
  const int rel = scan - (dir == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0]);
  int on[2] = {0, 0}, rng[2] = {-1, -1}, end[2] = {0, 0};
  const NSscnfTrsPnt* p[2] = {st, ed};
  for (int e = 0; e < 2; ++e) {
    const int s = NSkvnChkOnUcr(ucr, p[e]->pntA, p[e]->plyPara, dir, rel, &on[e], &rng[e], &end[e]);
    if (s == -2) return 0;
    if (s != 0) return e == 0 ? -2 : -3;
    if (on[e] == 0) return 0;
  }
  if (rng[0] == rng[1]) {
    *ioflg = 1;
    return 0;
  }
  const NSkvnfUnCutRng* scn = dir == 0 ? &ucr->xScnSP[rel] : &ucr->yScnSP[rel];
  if (rng[1] == rng[0] + 1) {
    const NSkvnfCLPtInf& a = scn->rngSP[rng[0]].clpEdS;
    const NSkvnfCLPtInf& b = scn->rngSP[rng[1]].clpStS;
    if (sameXYZ(st->pntA, a.pntS) && sameXYZ(ed->pntA, b.pntS)) {
      if (a.trcFlg != b.trcFlg) return -4;
      *ioflg = a.trcFlg == 0 ? 1 : 0;
      return 0;
    }
  }
  *ioflg = 1;
  return 0;
}

// "InOut Judge ( XY )": the points at a quarter, half and three quarters
// of the span against the polygon. 1 inside; 0 outside; 2 on it. 0; -2 to
// -4 a point's judgement; -5 an unknown verdict; -6 inside and outside.
int kvnJRISub01(const double (*poly)[3], int num, const NSscnfTrsPnt* st, const NSscnfTrsPnt* ed,
                int* ioflg) {
  BDG_TRACE(BDG_ID_kvnJRISub01, "kvnJRISub01");
  *ioflg = 0;
  int in = 0, out = 0;
  for (int k = 0; k < 3; ++k) {
    const double f = 0.25 * (k + 1);
    double q[3];
    for (int c = 0; c < 3; ++c) q[c] = st->pntA[c] + f * (ed->pntA[c] - st->pntA[c]);
    int io = -1;
    double edg[6];
    if (NSscnJdgInOut(q, 2, num, poly, oae::Distance(), &io, edg) != 0) return -2 - k;
    if (io < 0 || io > 2) return -5;
    in += io == 1;
    out += io == 0;
  }
  if (out == 0) {
    *ioflg = in == 0 ? 2 : 1;
    return 0;
  }
  if (in > 0) return -6;
  return 0;
}

// "InOut Judge ( CutPlane )": from the corrected end of the span along the
// scan polyline to the first point off the plane by more than DISTANCE;
// inside when that way leads to the side inFlg names. 0; -2 line numbers
// differ or a bad scan line; -3 a bad polyline or reversed parameters; -5
// fetching points; -6 releasing them.
int kvnJRISub02(const NSkvnfCutPln* pln, int inFlg, const NSscnfTrsPnt* st,
                const NSscnfTrsPnt* ed, int dir, int scan, int* ioflg) {
  BDG_TRACE(BDG_ID_kvnJRISub02, "kvnJRISub02");
  *ioflg = 0;
  const NSscnfScnSet* set = (dir == 0 || dir == 1) ? NSkvnxScnSetA[dir] : nullptr;
  if (set == nullptr || scan < 0 || scan >= set->numScnLin || st->plyNo != ed->plyNo) return -2;
  NSscnfScnLin* lin = &set->scnLinA[scan];
  if (st->plyNo < 0 || st->plyNo >= lin->numPly || ed->plyPara < st->plyPara) return -3;
  NSscnfScnPlyL* ply = &lin->plyA[st->plyNo];
  if (ply->PNTP == nullptr && NSplbIofPlGtA(ply) != 0) return -5;
  const int s = static_cast<int>(st->plyPara), e = static_cast<int>(ed->plyPara);
  const bool fromStart = st->ID == NSKVN_MARK_MADE;
  const double* chk = fromStart ? st->pntA : ed->pntA;
  const double* last = fromStart ? ed->pntA : st->pntA;
  const double tol = oae::Distance();
  auto off = [&](const double* p) {
    double d = 0.0;
    for (int c = 0; c < 3; ++c) d += (p[c] - pln->orgS[c]) * pln->nrmVctS[c];
    return std::fabs(d);
  };
  double found[3];
  bool have = false;
  const int step = fromStart ? 1 : -1;
  for (int k = fromStart ? s + 1 : e; fromStart ? k <= e : k >= s + 1; k += step) {
    if (k < 0 || k >= ply->NPNT) break;
    if (off(ply->PNTP[k].cpntA) > tol) {
      std::memcpy(found, ply->PNTP[k].cpntA, sizeof found);
      have = true;
      break;
    }
  }
  if (!have && off(last) > tol) {
    std::memcpy(found, last, sizeof found);
    have = true;
  }
  if (oae::PlyIoOn()) {
    if (BmFreeArea(ply->PNTP) != 0) return -6;
    ply->PNTP = nullptr;
  }
  if (!have) return 0;
  double u[3] = {found[0] - chk[0], found[1] - chk[1], found[2] - chk[2]};
  const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  if (l > 0.0)
    for (double& c : u) c /= l;
  const double dn = u[0] * pln->nrmVctS[0] + u[1] * pln->nrmVctS[1] + u[2] * pln->nrmVctS[2];
  *ioflg = (dn > 0.0 && inFlg == 1) || (dn <= 0.0 && inFlg != 1) ? 1 : 0;
  return 0;
}

bool marked(std::int32_t id) { return id >= NSKVN_MARK_KEPT && id <= NSKVN_MARK_NONE; }

}  // namespace

int NSkvnJdgRngIO(const NSkvnfUnCutRegion* areaUcr, const NSkvnfUnCutRegion* ownUcr,
                  const double (*poly)[3], int numPoly, const NSkvnfCutPln* pln, int inFlg,
                  const NSscnfTrsPnt* st, const NSscnfTrsPnt* ed, int* ioflg) {
  BDG_TRACE(BDG_ID_NSkvnJdgRngIO, "NSkvnJdgRngIO");
  if (ioflg != nullptr) *ioflg = 0;
  int dir = -1, scan = -1;
  if (areaUcr != nullptr && ownUcr != nullptr && poly != nullptr && pln != nullptr &&
      st != nullptr && ed != nullptr && ioflg != nullptr) {
    if (st->stX == st->edX) {
      dir = 1;
      scan = st->stX;
    } else if (st->stY == st->edY) {
      dir = 0;
      scan = st->stY;
    }
    const bool edOnY = ed->stX == ed->edX;
    if (dir >= 0 && (edOnY ? !(dir == 1 && ed->stX == scan)
                           : !(ed->stY == ed->edY && dir == 0 && ed->stY == scan)))
      dir = -1;
    if (!marked(st->ID) || !marked(ed->ID)) dir = -1;
  }
  if (dir < 0) {
    std::printf("\n[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  const double tol = oae::Distance();
  if (zqDist2(3, st->pntA, ed->pntA) < 3.0 * tol * tol) return 0;
  auto fail = [&](int rc, const char* who, int s) {
    *ioflg = 0;
    std::printf("\n[%s ERROR] on %s(): %d\n", kName, who, s);
    return rc;
  };
  auto special = [](std::int32_t id) { return id == NSKVN_MARK_MADE || id == NSKVN_MARK_CUT; };
  auto judge = [&]() {
    if (!special(st->ID) && !special(ed->ID)) {
      const int s = kvnJRISub00(ownUcr, st, ed, dir, scan, ioflg);
      return s != 0 ? fail(-2, "kvnJRISub00", s) : 0;
    }
    if (const int s = kvnJRISub01(poly, numPoly, st, ed, ioflg); s != 0)
      return fail(-3, "kvnJRISub01", s);
    if (*ioflg != 2) return 0;
    if (const int s = kvnJRISub00(areaUcr, st, ed, dir, scan, ioflg); s != 0)
      return fail(-2, "kvnJRISub00", s);
    if (*ioflg == 0) return 0;
    if (st->ID == NSKVN_MARK_MADE || ed->ID == NSKVN_MARK_MADE) {
      const int s = kvnJRISub02(pln, inFlg, st, ed, dir, scan, ioflg);
      return s != 0 ? fail(-4, "kvnJRISub02", s) : 0;
    }
    *ioflg = 1;
    return 0;
  };
  const int rc = judge();
  if (bdg_trc.snapping()) BdgSnpLinF("<%s> Return Status = %d", kName, rc);
  return rc;
}
