// Crossings of straight elements within the distance tolerance: two
// infinite lines, a line and a segment, and two segments (with end contacts
// of collinear segments settled exactly).
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"

namespace {

// Classes of an end point against the other segment.
enum EndClass { kOutside = 0, kInside = 1, kAtStart = 2, kAtEnd = 3 };

// Snaps the inputs of the segment and line crossings.
void SnapCrossIn(bool snap, int xdim, int dim1, const char* l1a, const double* a1,
                 const char* l1b, const double* b1, int dim2, const char* l2a,
                 const double* a2, const char* l2b, const double* b2, double told,
                 double tola) {
  if (!snap) return;
  BdgSnpVal("xdim", "%d", xdim);
  BdgSnpVal("dim1", "%d", dim1);
  Bdgsnp(l1a, "%E", a1, 3, 3);
  Bdgsnp(l1b, "%E", b1, 3, 3);
  BdgSnpVal("dim2", "%d", dim2);
  Bdgsnp(l2a, "%E", a2, 3, 3);
  Bdgsnp(l2b, "%E", b2, 3, 3);
  BdgSnpVal("told", "%E", told);
  BdgSnpVal("tola", "%E", tola);
}

void SnapCrossOut(bool snap, const double* xpinf, int status) {
  if (!snap) return;
  Bdgsnp("xpinf", "%E", xpinf, kGeoNstLen, 4);
  BdgSnpVal("status", "%d", status);
}

// Class of point P against the segment from S along the unit u of length
// len (0 when P is off its carrying line).  0; -9 when the foot fails.
int Classify(int xdim, const double* P, int dim, const double* S, const double* u, double len,
             double told, double tola, int* cls, bool* on) {
  double foot[3] = {0.0, 0.0, 0.0}, p = 0.0, d = 0.0;
  if (zhpl00(xdim, P, dim, S, u, told, tola, foot, &p, &d) < 0) return -9;
  *on = d < told;
  *cls = kOutside;
  if (!*on) return 0;
  if (told < p && p < len - told) {
    *cls = kInside;
  } else if (-told <= p && p < told) {
    *cls = kAtStart;
  } else if (len - told <= p && p <= len + told) {
    *cls = kAtEnd;
  }
  return 0;
}

// Touching end points: xpinf = {a, pa, b, pb, their distance}.
int Touch(int xdim, const double* a, double pa, const double* b, double pb, double* xpinf) {
  geoCopy(3, a, xpinf + kGeoNstPnt1);
  xpinf[kGeoNstPrm1] = pa;
  geoCopy(3, b, xpinf + kGeoNstPnt2);
  xpinf[kGeoNstPrm2] = pb;
  if (znpp00(xdim, a, b, xpinf + kGeoNstDist) != 0) return -9;
  return 0;
}

// Decision for a segment A lying on the carrying line of segment B, from
// the classes of A's start and end against B (a) and, when b_on, of B's
// against A (b).  1 apart; 2 overlapping; 3 not settled; 0 an end of A
// (*a_end: 0 start, 1 end) touches an end of B (*b_end) while the other
// ends of both stay outside.
int EndContact(const int* a, const int* b, bool b_on, int* a_end, int* b_end) {
  if (a[0] == kOutside && a[1] == kOutside && (!b_on || (b[0] == kOutside && b[1] == kOutside))) {
    return 1;
  }
  if (a[0] == kInside || a[1] == kInside || (b_on && (b[0] == kInside || b[1] == kInside))) {
    return 2;
  }
  for (int ia = 0; ia < 2; ++ia) {
    if (a[ia] != kAtStart && a[ia] != kAtEnd) continue;
    const int ib = a[ia] == kAtStart ? 0 : 1;
    *a_end = ia;
    *b_end = ib;
    return a[1 - ia] == kOutside && b[1 - ib] == kOutside ? 0 : 2;
  }
  return 3;
}

// End contacts of collinear segments.  0 touching ends; 1 collinear and
// apart; 2 overlapping; 3 not settled; -9.
int zxln01_01(int xdim, int dim1, const double* spnt1, const double* epnt1, const double* u1,
              double len1, int dim2, const double* spnt2, const double* epnt2,
              const double* u2, double len2, double told, double tola, double* xpinf) {
  // Classes of the start and end points of each segment against the other.
  int c1[2] = {kOutside, kOutside}, c2[2] = {kOutside, kOutside};
  bool on = false;
  bool on1 = false, on2 = false;
  if (Classify(xdim, spnt1, dim2, spnt2, u2, len2, told, tola, &c1[0], &on) != 0) return -9;
  if (on) {
    if (Classify(xdim, epnt1, dim2, spnt2, u2, len2, told, tola, &c1[1], &on) != 0) return -9;
    on1 = on;
  }
  if (Classify(xdim, spnt2, dim1, spnt1, u1, len1, told, tola, &c2[0], &on) != 0) return -9;
  if (on) {
    if (Classify(xdim, epnt2, dim1, spnt1, u1, len1, told, tola, &c2[1], &on) != 0) return -9;
    on2 = on;
  }
  int e1 = 0, e2 = 0, status = 3;
  if (on1) {
    status = EndContact(c1, c2, on2, &e1, &e2);
  } else if (on2) {
    status = EndContact(c2, c1, false, &e2, &e1);
  }
  if (status != 0) return status;
  return Touch(xdim, e1 == 0 ? spnt1 : epnt1, e1, e2 == 0 ? spnt2 : epnt2, e2, xpinf);
}

// Nearest points of the carrying lines of two segments (unit directions u1,
// u2; parameters are distances from the start points).  0 within told; 1
// not (or parallel); -9.
int zxln01_02(bool snap, int xdim, int dim1, const double* spnt1, const double* u1, int dim2,
              const double* spnt2, const double* u2, double told, double* xpinf) {
  geoZero(kGeoNstLen, xpinf);
  double a, b, c, d, e, w[3];
  if (zqvt02(xdim, u1, u1, &a) != 0) return BdgFail(snap, "zqvt02 - inn_a - error", -9);
  if (zqvt02(xdim, u1, u2, &b) != 0) return BdgFail(snap, "zqvt02 - inn_b - error", -9);
  if (zqvt02(xdim, u2, u2, &c) != 0) return BdgFail(snap, "zqvt02 - inn_c - error", -9);
  if (zqvt01(xdim, spnt1, spnt2, w) != 0) return BdgFail(snap, "zqvt01 error", -9);
  if (zqvt02(xdim, u1, w, &d) != 0) return BdgFail(snap, "zqvt02 - inn_d - error", -9);
  if (zqvt02(xdim, u2, w, &e) != 0) return BdgFail(snap, "zqvt02 - inn_e - error", -9);
  const double equ[6] = {-a, b, d, -b, c, e};
  double solv[2];
  if (zbeq00(equ, solv) != 0) return 1;
  const double s = solv[0], t = solv[1];
  for (int i = 0; i < dim1; ++i) xpinf[kGeoNstPnt1 + i] = spnt1[i] + s * u1[i];
  xpinf[kGeoNstPrm1] = s;
  for (int i = 0; i < dim2; ++i) xpinf[kGeoNstPnt2 + i] = spnt2[i] + t * u2[i];
  xpinf[kGeoNstPrm2] = t;
  if (znpp00(xdim, xpinf + kGeoNstPnt1, xpinf + kGeoNstPnt2, xpinf + kGeoNstDist) != 0) {
    return BdgFail(snap, "znpp00 -2- error", -9);
  }
  return xpinf[kGeoNstDist] > told ? 1 : 0;
}

// The nearer end of the segment sp-ep to the point q: ep (parameter 1) on a
// tie.
const double* NearerEnd(int dim, const double* sp, const double* ep, const double* q,
                        double* prm) {
  double ds = 0.0, de = 0.0;
  znpp00(dim, sp, q, &ds);
  znpp00(dim, ep, q, &de);
  if (de <= ds) {
    *prm = 1.0;
    return ep;
  }
  *prm = 0.0;
  return sp;
}

}  // namespace

int zxln00(int xdim, int dim1, const double* pnt1, const double* dir1, int dim2,
           const double* pnt2, const double* dir2, double told, double tola, double* xpinf) {
  BDG_TRACE(60259, "zxln00");
  const bool snap = bdg_trc.snapping();
  SnapCrossIn(snap, xdim, dim1, "pnt1", pnt1, "dir1", dir1, dim2, "pnt2", pnt2, "dir2", dir2,
              told, tola);
  geoZero(kGeoNstLen, xpinf);
  int status;
  if (dim1 == 2 && dim2 == 2) {
    const int sp = zkvt00(2, dir1, dir2, tola);
    if (snap) BdgSnpVal("** stat_parallel **", "%d", sp);
    if (sp == 0) {
      geoMsg(snap, "２本の２Ｄ直線は平行である");
      double foot[3] = {0.0, 0.0, 0.0}, prm = 0.0, d = 0.0;
      if (zhpl00(2, pnt1, dim2, pnt2, dir2, told, tola, foot, &prm, &d) < 0) {
        return BdgFail(snap, "zhpl00 error", -9);
      }
      if (d > told) {
        geoMsg(snap, "平行２直線で交点なし");
        status = 1;
      } else {
        geoMsg(snap, "重なった２直線");
        status = 2;
      }
      SnapCrossOut(snap, xpinf, status);
      return status;
    }
  }
  const int sn = znln00(xdim, dim1, pnt1, dir1, dim2, pnt2, dir2, told, tola, xpinf);
  if (snap) BdgSnpVal("znln00 ist", "%d", sn);
  if (sn < 0) return BdgFail(snap, "znln00 error", -9);
  if (sn == 2) {
    status = 2;
  } else {
    if (sn == 1) {
      geoCopy(dim1, pnt1, xpinf + kGeoNstPnt1);
      xpinf[kGeoNstPrm1] = 0.0;
      if (zhpl00(xdim, pnt1, dim2, pnt2, dir2, told, tola, xpinf + kGeoNstPnt2,
                 xpinf + kGeoNstPrm2, xpinf + kGeoNstDist) < 0) {
        return BdgFail(snap, "zhpl00 error", -9);
      }
    }
    status = xpinf[kGeoNstDist] > told ? 1 : 0;
  }
  SnapCrossOut(snap, xpinf, status);
  return status;
}

int zxln02(int xdim, int dim1, const double* pnt1, const double* dir1, int dim2,
           const double* spnt2, const double* epnt2, double told, double tola, double* xpinf) {
  BDG_TRACE(64762, "zxln02");
  const bool snap = bdg_trc.snapping();
  SnapCrossIn(snap, xdim, dim1, "pnt1", pnt1, "dir1", dir1, dim2, "spnt2", spnt2, "epnt2",
              epnt2, told, tola);
  if (dim2 < 2 || dim2 > 3) return BdgFail(snap, nullptr, -9);
  double len = 0.0, u[3] = {0.0, 0.0, 0.0};
  const int sq = zqvt09(dim2, epnt2, spnt2, &len, u);
  if (sq < 0) return BdgFail(snap, nullptr, -9);
  double foot[3] = {0.0, 0.0, 0.0}, prm = 0.0, d = 0.0;
  int status;
  if (sq == 1 || len < told) {
    if (zhpl00(xdim, spnt2, dim1, pnt1, dir1, told, tola, foot, &prm, &d) < 0) {
      return BdgFail(snap, nullptr, -9);
    }
    if (d > told) {
      status = 1;
    } else {
      geoCopy(3, foot, xpinf + kGeoNstPnt1);
      xpinf[kGeoNstPrm1] = prm;
      geoCopy(3, spnt2, xpinf + kGeoNstPnt2);
      xpinf[kGeoNstPrm2] = 0.0;
      xpinf[kGeoNstDist] = d;
      status = 0;
    }
    SnapCrossOut(snap, xpinf, status);
    return status;
  }
  status = zxln00(xdim, dim1, pnt1, dir1, dim2, spnt2, u, told, tola, xpinf);
  if (status != 0) {
    SnapCrossOut(snap, xpinf, status);
    return status;
  }
  double o = 0.0;
  if (zklnDa(dim2, xpinf[kGeoNstPrm2], spnt2, epnt2, &o) == 0) {
    xpinf[kGeoNstPrm2] = o;
  } else {
    const bool at_end = xpinf[kGeoNstPrm2] >= 0.0;
    const double* E = at_end ? epnt2 : spnt2;
    xpinf[kGeoNstPrm2] = at_end ? 1.0 : 0.0;
    if (zhpl00(xdim, E, dim1, pnt1, dir1, told, tola, foot, &prm, &d) < 0) {
      return BdgFail(snap, nullptr, -9);
    }
    if (d > told) {
      status = 1;
    } else {
      geoCopy(3, foot, xpinf + kGeoNstPnt1);
      xpinf[kGeoNstPrm1] = prm;
      geoCopy(3, E, xpinf + kGeoNstPnt2);
      xpinf[kGeoNstDist] = d;
    }
  }
  SnapCrossOut(snap, xpinf, status);
  return status;
}

int zxln01(int xdim, int dim1, const double* spnt1, const double* epnt1, int dim2,
           const double* spnt2, const double* epnt2, double told, double tola, double* xpinf) {
  BDG_TRACE(64721, "zxln01");
  const bool snap = bdg_trc.snapping();
  SnapCrossIn(snap, xdim, dim1, "spnt1", spnt1, "epnt1", epnt1, dim2, "spnt2", spnt2, "epnt2",
              epnt2, told, tola);
  auto fail = [snap](int st) {
    if (snap) BdgSnpVal("zxstat", "%d", st);
    return BdgFail(snap, nullptr, -9);
  };
  if (xdim < 2 || xdim > 3 || dim1 < 2 || dim1 > 3 || dim2 < 2 || dim2 > 3) return fail(-1);
  double len1 = 0.0, len2 = 0.0, u1[3] = {0.0, 0.0, 0.0}, u2[3] = {0.0, 0.0, 0.0};
  const int q1 = zqvt09(dim1, epnt1, spnt1, &len1, u1);
  if (q1 < 0) return fail(q1);
  const int q2 = zqvt09(dim2, epnt2, spnt2, &len2, u2);
  if (q2 < 0) return fail(q2);
  const int flag = (q1 == 1 || len1 <= told ? 1 : 0) + (q2 == 1 || len2 <= told ? 2 : 0);
  int status = 0;
  if (flag == 1 || flag == 2) {
    double nst[3] = {0.0, 0.0, 0.0}, prm = 0.0;
    int hf = 0;
    const double* P = flag == 1 ? spnt1 : spnt2;
    const int sn = flag == 1
                       ? znpl01(xdim, spnt1, dim2, spnt2, epnt2, told, tola, nst, &prm, &hf,
                                xpinf + kGeoNstDist)
                       : znpl01(xdim, spnt2, dim1, spnt1, epnt1, told, tola, nst, &prm, &hf,
                                xpinf + kGeoNstDist);
    if (sn != 0 && sn != 2) return fail(sn);
    if (xpinf[kGeoNstDist] > told) {
      status = 1;
    } else {
      const int at = flag == 1 ? kGeoNstPnt1 : kGeoNstPnt2;
      const int other = flag == 1 ? kGeoNstPnt2 : kGeoNstPnt1;
      geoCopy(3, P, xpinf + at);
      xpinf[at + 3] = 0.0;
      geoCopy(3, nst, xpinf + other);
      xpinf[other + 3] = prm;
    }
  } else if (flag == 3) {
    if (znpp00(xdim, spnt1, spnt2, xpinf + kGeoNstDist) != 0) return fail(-1);
    if (xpinf[kGeoNstDist] > told) {
      status = 1;
    } else {
      geoCopy(3, spnt1, xpinf + kGeoNstPnt1);
      xpinf[kGeoNstPrm1] = 0.0;
      geoCopy(3, spnt2, xpinf + kGeoNstPnt2);
      xpinf[kGeoNstPrm2] = 0.0;
    }
  } else {
    const int sc = zxln01_01(xdim, dim1, spnt1, epnt1, u1, len1, dim2, spnt2, epnt2, u2, len2,
                             told, tola, xpinf);
    if (sc == 0) {
      status = 0;
    } else if (sc == 1 || sc == 2) {
      geoZero(kGeoNstLen, xpinf);
      status = sc;
    } else {
      const int sl = zxln01_02(snap, xdim, dim1, spnt1, u1, dim2, spnt2, u2, told, xpinf);
      if (sl < 0) return fail(sl);
      if (sl == 1) {
        status = 1;
      } else {
        const int sd = zxlnDa(xdim, dim1, spnt1, epnt1, dim2, spnt2, epnt2, told, tola, xpinf);
        if (sd < 0) {
          if (snap) BdgSnpVal("dstat", "%d", sd);
          return fail(sd);
        }
        status = sd == 1 ? 1 : 0;
      }
    }
  }
  // Found in the xy projection: lift each point onto its own 3D segment.
  if (status == 0 && xdim == 2) {
    if (dim1 == 3) xpinf[2] = spnt1[2] + xpinf[kGeoNstPrm1] * (epnt1[2] - spnt1[2]);
    if (dim2 == 3) xpinf[6] = spnt2[2] + xpinf[kGeoNstPrm2] * (epnt2[2] - spnt2[2]);
  }
  SnapCrossOut(snap, xpinf, status);
  return status;
}

int zxlnDa(int xdim, int dim1, const double* spnt1, const double* epnt1, int dim2,
           const double* spnt2, const double* epnt2, double told, double tola, double* xpinf) {
  BDG_TRACE(64748, "zxlnDa");
  const bool snap = bdg_trc.snapping();
  SnapCrossIn(snap, xdim, dim1, "spnt1", spnt1, "epnt1", epnt1, dim2, "spnt2", spnt2, "epnt2",
              epnt2, told, tola);
  int out = 0;
  double o = 0.0;
  const double* E1 = nullptr;
  const double* E2 = nullptr;
  if (zklnDa(dim1, xpinf[kGeoNstPrm1], spnt1, epnt1, &o) == 0) {
    xpinf[kGeoNstPrm1] = o;
  } else {
    out = 1;
    E1 = NearerEnd(dim1, spnt1, epnt1, xpinf + kGeoNstPnt1, xpinf + kGeoNstPrm1);
  }
  if (zklnDa(dim2, xpinf[kGeoNstPrm2], spnt2, epnt2, &o) == 0) {
    xpinf[kGeoNstPrm2] = o;
  } else {
    out += 2;
    E2 = NearerEnd(dim2, spnt2, epnt2, xpinf + kGeoNstPnt2, xpinf + kGeoNstPrm2);
  }
  int status = 0;
  if (out != 0) {
    // Candidate A: E1 onto segment 2; candidate B: E2 onto segment 1.
    double pa[3] = {0.0, 0.0, 0.0}, pb[3] = {0.0, 0.0, 0.0};
    double ta = 0.0, tb = 0.0, da = 0.0, db = 0.0;
    int hf = 0;
    if (out & 1) {
      const int sn = znpl01(xdim, E1, dim2, spnt2, epnt2, told, tola, pa, &ta, &hf, &da);
      if (sn != 0) return BdgFail(snap, "znpl01 error", sn);
    }
    if (out & 2) {
      const int sn = znpl01(xdim, E2, dim1, spnt1, epnt1, told, tola, pb, &tb, &hf, &db);
      if (sn != 0) return BdgFail(snap, "znpl01 error", sn);
    }
    const bool take_a = out == 1 || (out == 3 && da <= db);
    const double dist = take_a ? da : db;
    if (out == 3) status = da > told && db > told ? 1 : 0;
    else status = dist > told ? 1 : 0;
    if (out == 3 || status == 0) {
      if (take_a) {
        geoCopy(3, E1, xpinf + kGeoNstPnt1);
        geoCopy(3, pa, xpinf + kGeoNstPnt2);
        xpinf[kGeoNstPrm2] = ta;
      } else {
        geoCopy(3, pb, xpinf + kGeoNstPnt1);
        xpinf[kGeoNstPrm1] = tb;
        geoCopy(3, E2, xpinf + kGeoNstPnt2);
      }
      xpinf[kGeoNstDist] = dist;
    }
  }
  if (snap) {
    Bdgsnp("xpinf[0], xpinf[1], xpinf[2]", "%E", xpinf, 3, 3);
    BdgSnpVal("xpinf[3]", "%E", xpinf[3]);
    Bdgsnp("xpinf[4], xpinf[5], xpinf[6]", "%E", xpinf + 4, 3, 3);
    BdgSnpVal("xpinf[7]", "%E", xpinf[7]);
    BdgSnpVal("xpinf[8]", "%E", xpinf[8]);
    BdgSnpVal(" stat", "%d", status);
  }
  return status;
}
