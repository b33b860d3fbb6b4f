// Set-up of the interpolation lines of a boundary edge: the geometry of
// every line, its shape class, the pin and three-point decisions and one
// point count for all lines.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "entity/nsapi.h"
#include "kernel/base/zgeom.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"

namespace {

// Unit vector from b to p with its length; zero when no component of the
// difference reaches 1e-8.
double Direction(const double* b, const double* p, double* out) {
  zqvt01(3, p, b, out);
  if (std::fabs(out[0]) < 1e-8 && std::fabs(out[1]) < 1e-8 && std::fabs(out[2]) < 1e-8) {
    out[0] = out[1] = out[2] = 0.0;
    return 0.0;
  }
  const double l = zqLen3(out);
  for (int k = 0; k < 3; ++k) out[k] /= l;
  return l;
}

// The reversal flag and side of the first target-shape group holding
// surface a or b. false when no group does (the test is then skipped).
bool GroupOf(std::int32_t a, std::int32_t b, int* grpNo, int* revflg, int* side) {
  const NScmnfTarShp* shp = NSkvnxPrmSet.tarShpSP;
  if (shp == nullptr) return false;
  for (std::int32_t g = 0; g < shp->numGrpSrf; ++g) {
    const NScmnfTarGrp& grp = shp->grpSP[g];
    for (std::int32_t s = 0; s < grp.numSrfInf; ++s) {
      const std::int32_t id = grp.srfSP[s].srfId;
      if (id != 0 && (id == a || id == b)) {
        *grpNo = g;
        *revflg = grp.grpFlg;
        *side = grp.bside;
        return true;
      }
    }
  }
  return false;
}

// Three-point form of the edge: 0, or 1 / 2 when the widest line turns
// outward over both faces.
int ThreePoint(std::int32_t bndid, int ctyp, int ctyp2, int ofsdir, double ofsval,
               const NSglbfBdPlyLin* basply, const double* tol, const NSglbfBdItpLin* lines,
               int n, bool snap) {
  if (bdmdl::CnsInfFlg() != 1 || ctyp2 == 2) return 0;
  if (!(basply->chkflg == 0 || basply->chkflg > 3)) return 0;
  if (!(ctyp == 0 || (ctyp >= 3 && ctyp <= 5)) || !(tol[0] < ofsval)) return 0;
  std::int32_t rf = 0, rl = 0, lf = 0, ll = 0;
  if (NSapiInqEdgFc(bndid, &rf, &rl, &lf, &ll) != 0 || rf == 0 || lf == 0) return 0;
  int g = 0, revflg = 0, side = 0;
  if (!GroupOf(rf, lf, &g, &revflg, &side)) return 0;
  if (snap) BdgSnpLinF("wgrpNo:%d side:%d revflg:%d ofsdir:%d", g, side, revflg, ofsdir);
  int w = 0;
  for (int i = 1; i < n; ++i)
    if (lines[i].angle > lines[w].angle) w = i;
  const double* sv = lines[w].svecA;
  const double* ev = lines[w].evecA;
  const double* nv = lines[w].nvecA;
  double p[3], q[3];
  if ((revflg == 0 && ofsdir == 1) || (revflg == 1 && ofsdir == 2)) {
    zqVecCross(sv, nv, p);
    zqVecCross(nv, ev, q);
  } else {
    zqVecCross(nv, sv, p);
    zqVecCross(ev, nv, q);
  }
  double u[3], v[3];
  bdmdl::Copy(sv, u);
  bdmdl::Copy(ev, v);
  if (bdmdl::Unit(p)) bdmdl::AddS(u, 1.0, p, u);
  if (bdmdl::Unit(q)) bdmdl::AddS(v, 1.0, q, v);
  bdmdl::Unit(u);
  bdmdl::Unit(v);
  const double inner = zqDot3(u, v);
  int guj = 0;
  if (inner > 0.0) guj = (ctyp == 0 || ctyp == 3) ? 1 : 2;
  if (snap) BdgSnpLinF("inner:%.10f gujFlg:%d", inner, guj);
  return guj;
}

}  // namespace

int NSglbBdItpNum(NSglbfBdMemLst* lst, std::int32_t bndid, int ctyp, int ctyp2, int ctyp3,
                  NSglbfBdPlyLin* basply, const NSglbfBdPlyLin* strply,
                  const NSglbfBdPlyLin* endply, int ofsdir, double ofsval, double chktol,
                  const double* tol, NSglbfBdItpHdr** itphdr) {
  BDG_TRACE(78400, "NSglbBdItpNum");
  *itphdr = nullptr;
  const bool snap = bdg_trc.snapping();
  const double tol2 = tol[0] * tol[0];
  // A zero offset radius has no chord angle: every line is degenerate then.
  const double angtol = ofsval > 0.0 ? 2.0 * bdmdl::Acos((ofsval - chktol) / ofsval) : 0.0;
  double rodtol = std::sin(angtol) * std::sin(angtol);
  if (rodtol < tol2) rodtol = tol2;
  if (rodtol > tol[0]) rodtol = tol[0];
  if (snap) {
    BdgSnpVal("angtol = ", "%f", angtol);
    BdgSnpVal("rodtol = ", "%f", rodtol);
  }
  if (basply->npnt < 1 || strply->npnt != basply->npnt || endply->npnt != basply->npnt ||
      !(chktol > 0.0))
    return BdgFail(-2);
  bool pin = ctyp3 == 0 && bdmdl::PinTbl() != nullptr && bdmdl::PinByTable(bndid);
  const int n = basply->npnt;
  auto* hdr = bdmdl::Take<NSglbfBdItpHdr>(lst, 1);
  auto* lines = hdr == nullptr ? nullptr : bdmdl::Take<NSglbfBdItpLin>(lst, n);
  if (lines == nullptr) return BdgFail(-1);
  hdr->nitp = n;
  hdr->itplinA = nullptr;
  std::memset(lines, 0, sizeof(NSglbfBdItpLin) * static_cast<std::size_t>(n));
  int count = 2;
  bool allVert = true;
  const NSglbfBdPnt* b = basply->first;
  const NSglbfBdPnt* s = strply->first;
  const NSglbfBdPnt* e = endply->first;
  for (int i = 0; i < n; ++i, b = b->next, s = s->next, e = e->next) {
    NSglbfBdItpLin& L = lines[i];
    L.cretyp = b->cretyp;
    bdmdl::Copy(b->pntA, L.bpntA);
    bdmdl::Copy(s->pntA, L.spntA);
    bdmdl::Copy(e->pntA, L.epntA);
    L.slng = Direction(b->pntA, s->pntA, L.svecA);
    L.elng = Direction(b->pntA, e->pntA, L.evecA);
    bool cand = false;
    double se[3];
    zqvt01(3, s->pntA, e->pntA, se);
    if (ctyp2 == 2) {
      L.fltflg = 4;
    } else if (zqDot3(se, se) < tol2 || ofsval < chktol) {
      L.fltflg = 1;
    } else if (ctyp2 == 1) {
      L.fltflg = 2;
      L.angle = kZPi;
      cand = true;
    } else {
      double nx[3];
      zqVecCross(L.svecA, L.evecA, nx);
      const double c = zqDot3(L.svecA, L.evecA);
      const bool straight = ctyp == 4 || ctyp == 5;
      if (std::fabs(nx[0]) > 1e-6 || std::fabs(nx[1]) > 1e-6 || std::fabs(nx[2]) > 1e-6) {
        double axis[3];
        bdmdl::Copy(nx, axis);
        bdmdl::Unit(axis);
        double a = 0.0;
        if (zqVecAngle2Pi(L.svecA, L.evecA, axis, &a) == 0) {
          L.angle = a;
        } else {
          L.fltflg = straight ? 4 : 1;
        }
      } else if (c <= 1.0 - rodtol) {
        L.fltflg = 2;
        L.angle = kZPi;
      } else {
        L.fltflg = straight ? 4 : 1;
      }
      if (zqDot3(nx, nx) < rodtol && c < 0.0) {
        L.fltflg = 2;
        if (L.angle > kZPi) L.angle = kZPi;
      }
      if (s->angFlg == 1 || e->angFlg == 1) L.angle = 2.0 * kZPi - L.angle;
      cand = true;
    }
    if (cand && b->cretyp == 1 && b->addpos == 0 && s->addpos == 0 && e->addpos == 0) {
      const double r = L.slng > L.elng ? L.slng : L.elng;
      const int c = bdmdl::ArcCount(L.angle, r, chktol);
      if (c > count) count = c;
      if (snap) BdgSnpLinF("npnt(%d) = %d", i, c);
    }
    if (L.fltflg == 2 && ctyp2 == 1) {
      for (int k = 0; k < 3; ++k) L.bpntA[k] = 0.5 * (L.spntA[k] + L.epntA[k]);
    }
    const double sg = ofsdir == 2 ? 1.0 : -1.0;
    for (int k = 0; k < 3; ++k) L.nvecA[k] = sg * b->vecA[k];
    if (1.0 - std::fabs(L.nvecA[2]) > 0.001) allVert = false;
    if (snap) BdgSnpLinF("angle %.16F", L.angle);
  }
  if (allVert && count > 2 && count % 2 == 0) ++count;
  const int guj = ThreePoint(bndid, ctyp, ctyp2, ofsdir, ofsval, basply, tol, lines, n, snap);
  if (guj != 0) pin = false;
  if (snap) BdgSnpLinF("PinFlg = %d", pin ? 1 : 0);
  if (pin && chktol <= ofsval) {
    for (int i = 0; i < n; ++i) lines[i].npt = count;
    hdr->itplinA = lines;
    if (NSglbBdItpPin(lst, ctyp, tol, hdr) != 0) return BdgFail(-10);
    for (int i = 0; i < n; ++i)
      if (lines[i].npt > count) count = lines[i].npt;
  }
  if (guj != 0) count = 3;
  for (int i = 0; i < n; ++i) {
    NSglbfBdItpLin& L = lines[i];
    L.gujFlg = static_cast<std::uint8_t>(guj);
    auto* pts = bdmdl::Take<NSglbfBdItpPnt>(lst, count);
    if (pts == nullptr) {
      hdr->itplinA = lines;
      *itphdr = hdr;
      return BdgFail(-1);
    }
    for (int k = 0; k < count; ++k) {
      pts[k].prev = k > 0 ? &pts[k - 1] : nullptr;
      pts[k].next = k + 1 < count ? &pts[k + 1] : nullptr;
      pts[k].pntA[0] = pts[k].pntA[1] = pts[k].pntA[2] = 0.0;
    }
    L.first = &pts[0];
    L.last = &pts[count - 1];
    L.npt = count;
  }
  hdr->itplinA = lines;
  *itphdr = hdr;
  if (snap) {
    for (int i = 0; i < n; ++i) {
      const NSglbfBdItpLin& L = lines[i];
      BdgSnpLin("-----------------------------------------");
      BdgSnpLinF("npt = %d fltflg = %d cretyp = %d", L.npt, L.fltflg, L.cretyp);
      BdgSnpLinF("bpntA = %f %f %f", L.bpntA[0], L.bpntA[1], L.bpntA[2]);
      BdgSnpLinF("spntA = %f %f %f", L.spntA[0], L.spntA[1], L.spntA[2]);
      BdgSnpLinF("epntA = %f %f %f", L.epntA[0], L.epntA[1], L.epntA[2]);
      BdgSnpLinF("slng = %f elng = %f angle = %f", L.slng, L.elng, L.angle);
      BdgSnpLinF("numPin = %d gujFlg = %d", L.numPin, L.gujFlg);
    }
    BdgSnpVal("stat = ", "%d", 0);
  }
  return 0;
}
