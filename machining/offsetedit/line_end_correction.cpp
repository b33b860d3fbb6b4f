// End correction of a divided-area line: the points with which the line
// runs along its base line are dropped, the straight continuation of the
// rest is carried to the base line, and the gap is filled with transit
// points on the scan lines.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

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

namespace {

constexpr const char* kName = "NSkvnModLinEg";

// The line seen from the corrected end: index 0 is the first point for
// side 0 and the last for side 1.
struct View {
  NSscnfTrsPnt* pts;
  int n;
  int side;
  NSscnfTrsPnt& at(int i) const { return pts[side == 0 ? i : n - 1 - i]; }
  const double* p(int i) const { return at(i).pntA; }
};

// The nearest earlier index than from whose point lies farther than
// pitch / 4 from ref; -1 when none does.
int backFrom(const View& v, int from, const double* ref, double step2) {
  for (int b = from - 1; b >= 0; --b)
    if (zqDist2(3, v.p(b), ref) > step2) return b;
  return -1;
}

}  // namespace

int kvnGetNrPnt(int dbg, double pitch, const double* chkPnt, const double* basePnt, int n,
                const double (*basPnts)[3], double* addPnt, double* addPar) {
  BDG_TRACE(BDG_ID_kvnGetNrPnt, "kvnGetNrPnt");
  (void)dbg;
  const NSkvnfCalCnd* cc = NSkvnxPrmSet.calCndSP;
  const double tolA[2] = {cc != nullptr ? cc->dist : 0.01, cc != nullptr ? cc->ang : 0.0};
  double u[3] = {basePnt[0] - chkPnt[0], basePnt[1] - chkPnt[1], basePnt[2] - chkPnt[2]};
  const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  if (l > 0.0)
    for (double& c : u) c /= l;
  const double far[3] = {basePnt[0] + 3.0 * pitch * u[0], basePnt[1] + 3.0 * pitch * u[1],
                         basePnt[2] + 3.0 * pitch * u[2]};
  double best = DBL_MAX;
  for (int k = 0; k + 1 < n && best >= 1e-6; ++k) {
    NSkvnfLLNerInf inf{};
    if (NSkvnLLNerPnt(tolA, 0.0, far, basePnt, basPnts[k], basPnts[k + 1], &inf) >= 0) {
      const double d = std::sqrt(inf.dist2);
      if (d < best) {
        best = d;
        std::memcpy(addPnt, inf.pnt2A, 3 * sizeof(double));
        *addPar = k + inf.par2;
      }
      continue;
    }
    for (const double* q : {static_cast<const double*>(far), basePnt}) {
      double d = 0.0, nr[3], prm = 0.0;
      const int s = NSkvnNptLinpt(basPnts[k], basPnts[k + 1], q, tolA[0], &d, nr, &prm);
      if ((s == 1 || s == 2) && d < best) {
        best = d;
        std::memcpy(addPnt, nr, sizeof nr);
        *addPar = k + prm;
      }
    }
  }
  return 0;
}

int NSkvnModLinEg(const NSkvnfUnCutRegion* ucr, NSkvnfShpAr* basShp, NSscnfTrsPntHed* line,
                  double* spara, double* epara, int side, NSkvnfShpAr* plnShp, NSkvnfCutPln* pln) {
  BDG_TRACE(BDG_ID_NSkvnModLinEg, "NSkvnModLinEg");
  if (spara != nullptr) *spara = -1.0;
  if (epara != nullptr) *epara = -1.0;
  if (basShp == nullptr || line == nullptr || plnShp == nullptr || pln == nullptr ||
      spara == nullptr || epara == nullptr || (side != 0 && side != 1)) {
    std::printf("\n[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  const int nb = basShp->numpnt;
  if (nb <= 0) {
    std::printf("\n[%s ERROR] DIV AREA POINT ERROR\n", kName);
    return -3;
  }
  auto* base = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnModLinEg, nb, 24));
  if (base == nullptr) {
    std::printf("\n[%s ERROR] BmAllocArea() return NULL (Request Size = %d)\n", kName, nb * 24);
    return -2;
  }
  {
    int k = 0;
    for (const NSkvnfArePnt* p = basShp->pntFstSP; p != nullptr && k < nb; p = p->nxvSP)
      std::memcpy(base[k++], p->ofp, sizeof p->ofp);
    if (k < nb) {
      BmFreeArea(base);
      std::printf("\n[%s ERROR] DIV AREA POINT ERROR\n", kName);
      return -3;
    }
  }
  const View v{line->trsPntSP, line->trsPos, side};
  const double pitch = NSkvnxScnPth;
  const double step2 = pitch * pitch * 0.0625;
  const double tol = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
  const double tol2 = tol * tol;
  double nearD = 0.0;
  auto distOf = [&](int i, double* d) {
    double nr[3], prm = 0.0;
    int seg = -1, same = 0;
    const int s = NSkvnGetNerPt(v.p(i), 2, nullptr, nullptr, base, nb, nr, &seg, &prm, 0.0, &same, d);
    if (s != 0) std::printf("\n[%s ERROR] on NSkvnGetNerPt(): %d\n", kName, s);
    return s;
  };
  // 1. The first point that does not lie along the base line.
  int i = 0;
  for (; i < v.n; ++i) {
    if (distOf(i, &nearD) != 0) {
      BmFreeArea(base);
      return side == 0 ? -4 : -5;
    }
    if (!(nearD < pitch)) break;
  }
  auto done = [&](int rc) {
    BmFreeArea(base);
    return rc;
  };
  if (i >= v.n || i == 0 || i == v.n - 1) return done(0);
  // 2. and 3. The check point and the base point of the continuation.
  int basePnt = i, chkPnt = v.n - 1, delcnt = i;
  for (int j = i + 1; j < v.n; ++j) {
    if (zqDist2(3, v.p(j), v.p(i)) > step2) {
      chkPnt = j;
      break;
    }
  }
  if (nearD > 10.0 * pitch) {
    if (i - 1 == 0) return done(0);
    chkPnt = i;
    basePnt = backFrom(v, i, v.p(i), step2);
    if (basePnt <= 0) return done(0);
    delcnt = basePnt;
  }
  // 4. Move back while the continuation turns by 60 degrees or more.
  double add[3] = {0.0, 0.0, 0.0}, addPar = -1.0;
  for (;;) {
    kvnGetNrPnt(0, pitch, v.p(chkPnt), v.p(basePnt), nb, base, add, &addPar);
    const double* b = v.p(basePnt);
    const double* c = v.p(chkPnt);
    const double v1[2] = {b[0] - c[0], b[1] - c[1]};
    const double v2[2] = {add[0] - b[0], add[1] - b[1]};
    const double l1 = v1[0] * v1[0] + v1[1] * v1[1], l2 = v2[0] * v2[0] + v2[1] * v2[1];
    if (l1 < tol2 || l2 < tol2) break;
    const double dot = (v1[0] * v2[0] + v1[1] * v2[1]) / (std::sqrt(l1) * std::sqrt(l2));
    const double ang = std::acos(dot);
    if (std::isnan(ang) || ang < 1.0471975511965976) break;
    chkPnt = basePnt;
    basePnt = backFrom(v, chkPnt, v.p(chkPnt), step2);
    if (basePnt <= 0) return done(0);
    delcnt = basePnt;
  }
  // 5. The transit points of the gap, from the new end back to delcnt.
  NSscnfTrsPntHed cut{};
  const int st = NSkvnCutScn00(ucr, v.p(delcnt), add, plnShp, pln, &cut);
  if (st != 0) {
    if (cut.trsPntSP != nullptr) BmFreeArea(cut.trsPntSP);
    if (NSkvnxDbgMode == 0) {
      std::printf("%s WARNING NSkvnCutScn00 status=%d\n", kName, st);
      const double* e = v.p(0);
      std::printf("%s %lf,%lf,%lf\n", kName, e[0], e[1], e[2]);
    }
    return done(1);
  }
  // 6. The new line.
  const int keep = v.n - delcnt;
  const int total = cut.trsPos + keep + 1;
  auto* out = static_cast<NSscnfTrsPnt*>(BmAllocAry(BDG_ID_NSkvnModLinEg, total, sizeof(NSscnfTrsPnt)));
  if (out == nullptr) {
    if (cut.trsPntSP != nullptr) BmFreeArea(cut.trsPntSP);
    std::printf("\n[%s ERROR] BmAllocArea() return NULL (Request Size = %d)\n", kName,
                total * static_cast<int>(sizeof(NSscnfTrsPnt)));
    return done(-6);
  }
  // Built from the corrected end inwards, then laid out in line order.
  const double* kept = v.p(delcnt);
  auto slot = [&](int k) -> NSscnfTrsPnt& { return out[side == 0 ? k : total - 1 - k]; };
  slot(0) = v.at(0);
  std::memcpy(slot(0).pntA, add, sizeof add);
  slot(0).ID = NSKVN_MARK_MADE;
  for (int k = 0; k < cut.trsPos; ++k) {
    NSscnfTrsPnt& t = slot(1 + k);
    t = cut.trsPntSP[k];
    t.ID = zqDist2(3, t.pntA, kept) < tol2 ? NSKVN_MARK_KEPT : NSKVN_MARK_MADE;
  }
  for (int k = 0; k < keep; ++k) {
    NSscnfTrsPnt& t = slot(1 + cut.trsPos + k);
    t = v.at(delcnt + k);
    t.ID = NSKVN_MARK_KEPT;
  }
  if (cut.trsPntSP != nullptr) BmFreeArea(cut.trsPntSP);
  BmFreeArea(line->trsPntSP);
  line->trsPntSP = out;
  line->trsArea = total;
  line->trsPos = total;
  (side == 0 ? *spara : *epara) = addPar;
  return done(0);
}
