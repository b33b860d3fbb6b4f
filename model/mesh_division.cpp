// Division services of the mesh grid: the extra division count of a grid
// cell from the twist of its diagonals, the refinement of a parameter list
// along an iso line by chord checks, and the move of a parameter list onto
// a new range.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "model/mesh_grid_internal.h"
#include "model/nsglb.h"
#include "model/surface_internal.h"

int NSglbNMshDvNm(const YSrf* srf, const double* p1, const double* n1, const double* p2,
                  const double* n2, const double* p3, const double* n3, const double* p4,
                  const double* n4, int ofsdir, double ofsval, const double* tolA, double chktol,
                  int* cnt) {
  BDG_TRACE(77817, "NSglbNMshDvNm");
  (void)srf;
  const bool snap = bdg_trc.snapping();
  *cnt = 0;
  const double d = ofsdir == 1 || ofsdir == 3 ? ofsval : ofsdir == 2 ? -ofsval : 0.0;
  double q1[3], q2[3], q3[3], q4[3];
  mgOffset(p1, n1, d, q1);
  mgOffset(p2, n2, d, q2);
  mgOffset(p3, n3, d, q3);
  mgOffset(p4, n4, d, q4);
  if (snap) {
    Bdgsnp("p1A", "E", q1, 3, 3);
    Bdgsnp("p2A", "E", q2, 3, 3);
    Bdgsnp("p3A", "E", q3, 3, 3);
    Bdgsnp("p4A", "E", q4, 3, 3);
  }
  double v1[3], v2[3], leng1 = 0.0, leng2 = 0.0;
  zqvt01(3, q4, q1, v1);
  zqvt01(3, q3, q2, v2);
  zqvt04(3, v1, &leng1, v1);
  zqvt04(3, v2, &leng2, v2);
  if (snap) {
    Bdgsnp("vec1A", "E", v1, 3, 3);
    Bdgsnp("vec2A", "E", v2, 3, 3);
    BdgSnpVal("leng1", "%f", leng1);
    BdgSnpVal("leng2", "%f", leng2);
  }
  if (leng1 < tolA[0] || leng2 < tolA[0]) return 0;
  double nst[kGeoNstLen];
  const int zst = znln00(3, 3, q1, v1, 3, q2, v2, tolA[0], tolA[1], nst);
  if (snap) {
    BdgSnpVal("znln00 status  =", "%d", zst);
    Bdgsnp("iscA", "E", nst, kGeoNstLen, 3);
  }
  if (zst != 0) return 0;
  const double half = 0.5 * nst[kGeoNstDist];
  if (!(half >= chktol)) return 0;
  const double q = std::sqrt((half - 1.0e-8) / chktol);
  int st = 0;
  if (q > 50.0) {
    *cnt = 50;
    st = 1;
  } else {
    *cnt = static_cast<int>(q);
  }
  if (snap) {
    BdgSnpVal("ndiv =", "%d", static_cast<int>(std::fmin(q, 1.0e9)));
    BdgSnpVal("divnumP =", "%d", *cnt);
  }
  return st;
}

int NSglbNPrPreCk(const YSrf* srf, int uvflg, double uvprm, int n, const double* prm, int ofsdir,
                  double ofsval, const double* tolA, const double* prmtolA, double chktol,
                  int* nP, double** listP) {
  BDG_TRACE(77766, "NSglbNPrPreCk");
  const bool snap = bdg_trc.snapping();
  *nP = 0;
  *listP = nullptr;
  if (snap) {
    BdgSnpLinF("uvflg : %d uvprm : %f ofsdir : %d ofsval : %f", uvflg, uvprm, ofsdir, ofsval);
    BdgSnpVal("prnum(IN)", "%d", n);
    if (n > 0) Bdgsnp("prmP", "%f", prm, n, 5);
  }
  if (n < 2) return -2;
  const double ptol = uvflg == 1 ? prmtolA[1] : prmtolA[0];
  if (std::fabs(prm[n - 1] - prm[0]) < ptol) return 10;
  const int mode = ofsdir != 0 ? 1 : 0;
  const double d = ofsdir == 1 || ofsdir == 3 ? ofsval : ofsdir == 2 ? -ofsval : 0.0;
  // The (offset) point at parameter p.
  auto point = [&](double p, double* out) {
    const double uv[2] = {uvflg == 1 ? uvprm : p, uvflg == 1 ? p : uvprm};
    double pnt[3], nrm[3];
    if (NSglbCSfPtNrm(srf, uv, mode, tolA, pnt, nrm) < 0) return false;
    mgOffset(pnt, nrm, d, out);
    return true;
  };
  auto* pts = static_cast<double*>(BmAllocAry(bdg_trc.id(), n, 3 * sizeof(double)));
  if (pts == nullptr) return -1;
  std::int32_t* cnts = nullptr;
  auto end = [&](int st) {
    BmFreeArea(pts);
    if (cnts != nullptr) BmFreeArea(cnts);
    if (snap && st != 0) BdgSnpLin("##### 分割無し #####");
    return st;
  };
  for (int i = 0; i < n; ++i) {
    if (!point(prm[i], pts + 3 * i)) return end(-3);
  }
  bool rough = false;
  for (int i = 0; i + 1 < n && !rough; ++i) {
    double m[3];
    if (!point(0.5 * (prm[i] + prm[i + 1]), m)) return end(-3);
    const double dev = mgChordDev(pts + 3 * i, m, pts + 3 * (i + 1));
    if (snap) BdgSnpLinF("ラフチェック(中点) = %15.8f", dev);
    if (dev > chktol) rough = true;
  }
  if (!rough) return end(1);
  cnts = static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), n - 1, sizeof(std::int32_t)));
  if (cnts == nullptr) return end(-1);
  std::int64_t sum = 0;
  for (int i = 0; i + 1 < n; ++i) {
    for (int k = 1; k <= 7; ++k) {
      double m[3];
      if (!point(prm[i] + k * (prm[i + 1] - prm[i]) / 8.0, m)) return end(-3);
      const double dev = mgChordDev(pts + 3 * i, m, pts + 3 * (i + 1));
      if (snap) BdgSnpLinF("詳細チェック(%d) = %15.8f", k, dev);
      if (dev > chktol) ++cnts[i];
    }
    sum += cnts[i];
  }
  auto* out = static_cast<double*>(BmAllocAry(bdg_trc.id(), n + sum, sizeof(double)));
  if (out == nullptr) return end(-1);
  int k = 0;
  out[k++] = prm[0];
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = 1; j <= cnts[i]; ++j) {
      out[k++] = prm[i] + j * (prm[i + 1] - prm[i]) / (cnts[i] + 1);
    }
    out[k++] = prm[i + 1];
  }
  *nP = k;
  *listP = out;
  if (snap) {
    BdgSnpVal("prnum", "%d", k);
    Bdgsnp("prmP", "%f", out, k, 5);
  }
  return end(0);
}

// The inner values are scaled with the range rather than shifted: callers
// put arc parameters of one range onto a parameter range of another length
// (a profile arc onto a cut parameter area), where a shift would leave
// values beyond the new end. For ranges of one length both agree.
int NSglbNExPrRng(int n, double* prm, double s, double e) {
  BDG_TRACE(77721, "NSglbNExPrRng");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("pnum(INPUT)", "%d", n);
    if (n > 0) Bdgsnp("*prmP(INPUT)", "%f", prm, n, 5);
  }
  if (n < 1) return 0;
  const double p0 = prm[0];
  const double span = prm[n - 1] - p0;
  const double scale = n > 1 && span != 0.0 ? (e - s) / span : 1.0;
  for (int i = 1; i + 1 < n; ++i) prm[i] = s + (prm[i] - p0) * scale;
  prm[0] = s;
  if (n > 1) prm[n - 1] = e;
  if (snap) {
    BdgSnpVal("pnum(OUTPUT)", "%d", n);
    Bdgsnp("*prmP(OUTPUT)", "%f", prm, n, 5);
  }
  return 0;
}
