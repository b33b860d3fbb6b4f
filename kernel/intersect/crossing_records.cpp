// Crossing work records and the YHICC result lists made from them: sorting,
// thinning of duplicates, merging, the choice between real and virtual
// crossings under the limit max_num, and the list builders.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"

namespace {

double Dist2Dim(int dim, const double* a, const double* b) {
  double s = 0.0;
  for (int i = 0; i < dim; ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return s;
}

// Removes record k of n, moving the following ones down.
void Remove(YXccInf* rec, int k, int n) {
  if (k < n - 1) {
    std::memmove(rec[k], rec[k + 1], sizeof(YXccInf) * static_cast<std::size_t>(n - k - 1));
  }
}

// Half the span of a curve for the duplicate test; 1e30 when the curve is
// unbounded or runs a whole period. 0; -9.
int HalfSpan(const YCrv* crv, const char* periodic_note, bool snap, double* half) {
  double ts = 0.0, te = 0.0;
  const int st = yicv07(crv, &ts, &te);
  if (st < 0) return -9;
  if (st != 0) {
    *half = 1.0e30;
    return 0;
  }
  double period = 0.0;
  const int pst = yicv02(crv, &period);
  if (pst < 0) return -9;
  if (pst == 0) {
    *half = 1.0e30;
    if (snap) BdgSnpLin(periodic_note);
    return 0;
  }
  *half = std::fabs(te - ts) / 2.0;
  return 0;
}

YeEndsf EndsOf(double end_class) {
  const int e = static_cast<int>(end_class);
  return e < 0 ? YSON : e > 0 ? YEON : YOFF;
}

// Appends one YICC entry; false on an allocation failure.
bool AppendIcc(YHead* head, const double* p1, double t1, YeEndsf e1, const double* p2,
               double t2, YeEndsf e2, YeRangef rng) {
  YChain* node = WmAllcCnCD(1, head, YICC);
  if (node == nullptr) return false;
  auto* icc = static_cast<YIccData*>(node->data_p_p);
  auto* pc1 = static_cast<YPcData*>(WmAllcCnDD(YICC, icc, 1));
  if (pc1 == nullptr) return false;
  auto* pc2 = static_cast<YPcData*>(WmAllcCnDD(YICC, icc, 2));
  if (pc2 == nullptr) return false;
  for (int i = 0; i < 3; ++i) {
    pc1->point[i] = p1[i];
    pc2->point[i] = p2[i];
  }
  pc1->t = t1;
  pc1->ends_flag = e1;
  pc2->t = t2;
  pc2->ends_flag = e2;
  icc->rng_f = rng;
  return true;
}

}  // namespace

int yxccCp(int xnum, YXccInf xinf_p[]) {
  BDG_TRACE(61332, "yxccCp");
  if (xnum <= 0) return 0;
  if (zwrecSTG1(kXccInfLen, xnum, IDX_T1 + 1, 0, xinf_p[0], xinf_p[0]) != 0) return yxccFail(-9);
  return 0;
}

int yxccFq(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int xnum_in, YXccInf xinf_p[],
           int* xnum_out_p) {
  BDG_TRACE(60748, "yxccFq");
  const bool snap = bdg_trc.snapping();
  *xnum_out_p = xnum_in;
  double half1 = 0.0, half2 = 0.0;
  if (HalfSpan(crv1, "** 線１が周期線 **", snap, &half1) != 0) return yxccFail(-9);
  if (HalfSpan(crv2, "** 線２が周期線 **", snap, &half2) != 0) return yxccFail(-9);
  const double tol2 = tol[0] * tol[0];
  int n = xnum_in;
  for (int r = 0; r < n; ++r) {
    int f = r + 1;
    while (f < n) {
      const double* a = xinf_p[r];
      const double* b = xinf_p[f];
      const bool dup = Dist2Dim(dim, a + IDX_X1, b + IDX_X1) <= tol2 &&
                       std::fabs(a[IDX_T1] - b[IDX_T1]) < half1 &&
                       Dist2Dim(dim, a + IDX_X2, b + IDX_X2) <= tol2 &&
                       std::fabs(a[IDX_T2] - b[IDX_T2]) < half2;
      if (!dup) {
        ++f;
        continue;
      }
      const bool va = static_cast<int>(a[IDX_ACT1]) > 0;
      const bool vb = static_cast<int>(b[IDX_ACT1]) > 0;
      bool remove_f;
      if (va == vb) {
        double ga = 0.0, gb = 0.0;
        if (znpp00(dim, a + IDX_X1, a + IDX_X2, &ga) != 0 ||
            znpp00(dim, b + IDX_X1, b + IDX_X2, &gb) != 0) {
          *xnum_out_p = n;
          return yxccFail(-9);
        }
        remove_f = gb >= ga;
        if (snap) BdgSnpLin(remove_f ? "** 後ろ間引き **" : "** 前間引き **");
      } else {
        remove_f = vb;
      }
      if (remove_f) {
        Remove(xinf_p, f, n);
        --n;
      } else {
        Remove(xinf_p, r, n);
        --n;
        f = r + 1;
      }
    }
  }
  *xnum_out_p = n;
  return 0;
}

int yxccCn(int xnum1, YXccInf xinf1_p[], int xnum2, YXccInf xinf2_p[], int* xnum_p,
           YXccInf** xinf_p) {
  BDG_TRACE(61331, "yxccCn");
  const int n = xnum1 + xnum2;
  *xinf_p = nullptr;
  *xnum_p = 0;
  auto* out = static_cast<YXccInf*>(WmAllcWk(WmSizAry(n, sizeof(YXccInf))));
  if (out == nullptr) return yxccFail(-10);
  if (xnum1 > 0) std::memcpy(out, xinf1_p, sizeof(YXccInf) * static_cast<std::size_t>(xnum1));
  if (xnum2 > 0) {
    std::memcpy(out + xnum1, xinf2_p, sizeof(YXccInf) * static_cast<std::size_t>(xnum2));
  }
  *xinf_p = out;
  *xnum_p = n;
  return 0;
}

int yxccCs(int dim, double tol[2], int xnum_in, YXccInf xinf_p[], YXccInf* xinf_out) {
  BDG_TRACE(61335, "yxccCs");
  (void)dim;
  (void)tol;
  if (xnum_in <= 0) return 0;
  // Every record is a candidate, the last one included.
  int best = 0;
  for (int k = 1; k < xnum_in; ++k) {
    if (xinf_p[k][IDX_DST] < xinf_p[best][IDX_DST]) best = k;
  }
  std::memcpy(*xinf_out, xinf_p[best], sizeof(YXccInf));
  return 0;
}

int yxccCr(int dim, int xnum, YXccInf xinf_p[], double tol[2], YHead** head_p) {
  BDG_TRACE(61334, "yxccCr");
  (void)dim;
  (void)tol;
  *head_p = nullptr;
  YHead* head = WmAllcCnH(YHICC);
  if (head == nullptr) return yxccFail(-10);
  for (int k = 0; k < xnum; ++k) {
    const double* r = xinf_p[k];
    const YeRangef rng = static_cast<int>(r[IDX_DUP1]) < 0 ? YSTART : YEND;
    if (!AppendIcc(head, r + IDX_X1, r[IDX_T1], EndsOf(r[IDX_END1]), r + IDX_X2, r[IDX_T2],
                   EndsOf(r[IDX_END2]), rng)) {
      // A partly built list is not handed out.
      WmFreeCn(head);
      return yxccFail(-10);
    }
  }
  *head_p = head;
  if (bdg_trc.snapping()) WmSnpHead(bdg_trc.id(), "head", head, WM_SNP_LIST_ALL);
  return 0;
}

int ywicccvA1(YCrv* crv1, YCrv* crv2, int num, double pnt1[][3], double pnt2[][3],
              double para1[], double para2[], int rng_f[], double tol, YHead** head_p) {
  BDG_TRACE(61467, "ywicccvA1");
  *head_p = nullptr;
  YHead* head = WmAllcCnH(YHICC);
  if (head == nullptr) return yxccFail(-10);
  for (int k = 0; k < num; ++k) {
    const auto e1 = static_cast<YeEndsf>(ywponseA1(crv1, pnt1[k], tol));
    const auto e2 = static_cast<YeEndsf>(ywponseA1(crv2, pnt2[k], tol));
    if (!AppendIcc(head, pnt1[k], para1[k], e1, pnt2[k], para2[k], e2,
                   static_cast<YeRangef>(rng_f[k]))) {
      WmFreeCn(head);
      return yxccFail(-10);
    }
  }
  *head_p = head;
  return 0;
}

int yxccBz(int dim, YCrv* crv1, YCrv* crv2, int xpnum1, YXccInf xinf1_p[], int xpnum2,
           YXccInf xinf2_p[], int ip_flag, double ip[3], double tol[2], int max_num,
           YHead** head_p) {
  BDG_TRACE(61318, "yxccBz");
  const bool snap = bdg_trc.snapping();
  *head_p = nullptr;
  if (xpnum1 < 0 || xpnum2 < 0) return yxccFail(-1);
  if (xpnum1 == 0 && xpnum2 == 0) return 1;

  if (ip_flag == 1) {
    int rmin = -1, vmin = -1;
    double rdmin = 1.0e30, vdmin = 1.0e30;
    for (int k = 0; k < xpnum1; ++k) {
      const double d = Dist2Dim(dim, xinf1_p[k] + IDX_X1, ip);
      if (d < rdmin) {
        rdmin = d;
        rmin = k;
      }
    }
    for (int k = 0; k < xpnum2; ++k) {
      const double d = Dist2Dim(dim, xinf2_p[k] + IDX_X1, ip);
      if (d < vdmin) {
        vdmin = d;
        vmin = k;
      }
    }
    // A list whose distances all overflow still has a first record.
    if (xpnum1 > 0 && rmin < 0) rmin = 0;
    if (xpnum2 > 0 && vmin < 0) vmin = 0;
    const double rvd = (rmin >= 0 && vmin >= 0)
                           ? Dist2Dim(dim, xinf1_p[rmin] + IDX_X1, xinf2_p[vmin] + IDX_X1)
                           : 1.0e30;
    double* pick;
    if (vmin < 0) {
      if (snap) BdgSnpLin("** choose real cross point without virtual cross point **");
      pick = xinf1_p[rmin];
    } else if (rmin < 0) {
      if (snap) BdgSnpLin("** choose virtual cross point without real cross point **");
      pick = xinf2_p[vmin];
    } else if (vdmin < rdmin && vdmin < rvd) {
      if (snap) BdgSnpLin("** choose virtual cross point **");
      pick = xinf2_p[vmin];
    } else {
      if (snap) BdgSnpLin("** choose real cross point **");
      pick = xinf1_p[rmin];
    }
    YXccInf one;
    std::memcpy(one, pick, sizeof(YXccInf));
    const int st = yxccCr(dim, 1, &one, tol, head_p);
    return st < 0 ? yxccFail(st) : 0;
  }

  if (max_num == 1) {
    YXccInf one;
    if (xpnum1 > 0) {
      yxccCs(dim, tol, xpnum1, xinf1_p, &one);
    } else {
      yxccCs(dim, tol, xpnum2, xinf2_p, &one);
    }
    const int st = yxccCr(dim, 1, &one, tol, head_p);
    return st < 0 ? yxccFail(st) : 0;
  }

  int st = yxccCp(xpnum1, xinf1_p);
  if (st < 0) return yxccFail(st);
  int rnum = xpnum1;
  if (xpnum1 > 0) {
    st = yxccFq(dim, crv1, crv2, tol, xpnum1, xinf1_p, &rnum);
    if (st < 0) return yxccFail(st);
  }
  if (rnum >= max_num) {
    st = yxccCr(dim, max_num > 0 ? max_num : 0, xinf1_p, tol, head_p);
    return st < 0 ? yxccFail(st) : 0;
  }
  YXccInf* all = nullptr;
  int n = 0;
  st = yxccCn(rnum, xinf1_p, xpnum2, xinf2_p, &n, &all);
  if (st < 0) return yxccFail(st);
  st = yxccCp(n, all);
  if (st >= 0) st = yxccFq(dim, crv1, crv2, tol, n, all, &n);
  if (st < 0) {
    WmFreeWk(all);
    return yxccFail(st);
  }
  while (n > max_num) {
    int k = n - 1;
    while (k >= 0 && !(all[k][IDX_ACT1] > 0.0)) --k;
    Remove(all, k >= 0 ? k : n - 1, n);
    --n;
  }
  st = yxccCr(dim, n, all, tol, head_p);
  if (WmFreeWk(all) != 0) {
    if (st == 0) {
      WmFreeCn(*head_p);
      *head_p = nullptr;
    }
    return yxccFail(-10);
  }
  return st < 0 ? yxccFail(st) : 0;
}

int yxccBx(int dim, YCrv* crv1, YCrv* crv2, double xpnt1[3], double xpnt2[3], int termflag,
           double tol[2]) {
  BDG_TRACE(61316, "yxccBx");
  const double limit = 0.1 * tol[0];
  for (int side = 1; side <= 2; ++side) {
    if (!(termflag == side || termflag == 3)) continue;
    // The nearest point on this side's curve from the other side's point.
    const YCrv* crv = side == 1 ? crv1 : crv2;
    const double* from = side == 1 ? xpnt2 : xpnt1;
    const double* own = side == 1 ? xpnt1 : xpnt2;
    double dist = 0.0;
    int pst = 0;
    YHead* head = nullptr;
    const int st = ynpc00(dim, from, crv, tol, &dist, &pst, &head);
    if (st < 0 || head == nullptr) return yxccFail(st == -10 ? -10 : -9);
    if (head->common_p == nullptr || head->common_p->start_chain_p == nullptr) {
      WmFreeCn(head);
      return yxccFail(-9);
    }
    const auto* pc = static_cast<const YPcData*>(head->common_p->start_chain_p->data_p_p);
    double d = 0.0;
    znpp00(dim, own, pc->point, &d);
    WmFreeCn(head);
    if (d > limit) return 1;
  }
  return 0;
}

namespace {

struct End {
  const YCrv* own;    // curve A whose end is tested
  const YCrv* other;  // curve B
  int side;           // 1 when A is curve 1
  bool at_start;
  double prm;
};

// Tests one end; 0 accepted (rec filled), 1 not, negative on failure.
int TestEnd(int dim, YCrv* crv1, YCrv* crv2, const End& e, double tol[2], double* rec) {
  double val[3];
  if (yvcv00(e.own->bcrv_p, e.prm, 0, val) != 0) return -9;
  double dist = 0.0;
  int pst = 0;
  YHead* head = nullptr;
  const int st = ynpc00(dim, val, e.other, tol, &dist, &pst, &head);
  if (st < 0 || head == nullptr) return st == -10 ? -10 : -9;
  if (head->common_p == nullptr || head->common_p->start_chain_p == nullptr) {
    WmFreeCn(head);
    return -9;
  }
  int result = 1;
  if (dist <= tol[0]) {
    YPcData pc = *static_cast<const YPcData*>(head->common_p->start_chain_p->data_p_p);
    double* pa = e.side == 1 ? val : pc.point;
    double* pb = e.side == 1 ? pc.point : val;
    const int bx = yxccBx(dim, crv1, crv2, pa, pb, e.side, tol);
    if (bx < 0) {
      WmFreeCn(head);
      return bx;
    }
    if (bx == 0) {
      const int oa = e.side == 1 ? 0 : 7, ob = e.side == 1 ? 7 : 0;
      for (int i = 0; i < kXccInfLen; ++i) rec[i] = 0.0;
      for (int i = 0; i < 3; ++i) {
        rec[oa + i] = val[i];
        rec[ob + i] = pc.point[i];
      }
      rec[oa + 3] = e.prm;
      rec[oa + 4] = e.at_start ? -10.0 : 10.0;
      rec[ob + 3] = pc.t;
      rec[ob + 4] = pc.ends_flag == YSON ? -10.0 : pc.ends_flag == YEON ? 10.0 : 0.0;
      rec[IDX_ACT1] = rec[IDX_ACT2] = 10.0;
      rec[IDX_DST] = dist;
      result = 0;
    }
  }
  WmFreeCn(head);
  return result;
}

}  // namespace

int yxccBy(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip_prm1, double ip_prm2,
           double tol[2], int max_num, int* xnum_p, YXccInf xinf_p[]) {
  BDG_TRACE(61317, "yxccBy");
  *xnum_p = 0;
  double period = 0.0;
  const int p1 = yicv02(crv1, &period);
  const int p2 = yicv02(crv2, &period);
  if (p1 < 0 || p2 < 0) return yxccFail(-9);
  // Usable ends of each curve, start first.
  End ends[4];
  int nends[2] = {0, 0};
  for (int c = 0; c < 2; ++c) {
    YCrv* own = c == 0 ? crv1 : crv2;
    YCrv* other = c == 0 ? crv2 : crv1;
    if ((c == 0 ? p1 : p2) == 0) continue;
    double ps = 0.0, pe = 0.0;
    const bool hs = yicv05(own, &ps) == 0;
    const bool he = yicv06(own, &pe) == 0;
    End* out = ends + 2 * c;
    if (hs) out[nends[c]++] = End{own, other, c + 1, true, ps};
    if (he) out[nends[c]++] = End{own, other, c + 1, false, pe};
  }
  YXccInf found[4];
  int nfound = 0;
  if (ip_flag != 0) {
    for (int c = 0; c < 2; ++c) {
      if (nends[c] == 0) continue;
      const End* cand = ends + 2 * c;
      const double ipp = c == 0 ? ip_prm1 : ip_prm2;
      const End* pick = &cand[0];
      if (nends[c] == 2 && std::fabs(ipp - cand[1].prm) < std::fabs(ipp - cand[0].prm)) {
        pick = &cand[1];
      }
      const int st = TestEnd(dim, crv1, crv2, *pick, tol, xinf_p[0]);
      if (st < 0) return yxccFail(st);
      if (st == 0) {
        *xnum_p = 1;
        return 0;
      }
    }
    return 1;
  }
  for (int c = 0; c < 2; ++c) {
    for (int k = 0; k < nends[c]; ++k) {
      const int st = TestEnd(dim, crv1, crv2, ends[2 * c + k], tol, found[nfound]);
      if (st < 0) return yxccFail(st);
      if (st == 0) ++nfound;
    }
  }
  if (nfound == 0) return 1;
  for (int k = 0; k < nfound; ++k) {
    if (k > 0 && *xnum_p >= max_num) break;
    std::memcpy(xinf_p[k], found[k], sizeof(YXccInf));
    *xnum_p = k + 1;
  }
  return 0;
}
