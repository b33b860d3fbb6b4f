// Perpendicular feet on ellipses, free curves and circles seen as ellipses:
// the foot iteration seeded from many start parameters, the filing of real
// feet (ascending, without duplicates) and of virtual feet at the ends.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/feet_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/yfeet.h"

namespace {

constexpr int kLocal = 400;  // entries of the local arrays
// Start parameters of a conic: eight even ones, two from the initial point
// and the sign changes of the foot function (four at most on a conic).
constexpr int kConicStarts = 16;

void Copy3(const double* a, double* b) {
  for (int i = 0; i < 3; ++i) b[i] = a[i];
}

// Samples per span of a free curve of degree m. The foot function of a
// span of degree m has up to 2m - 1 zeros; with fewer than eight samples a
// span of low degree hides a pair of feet (a nearest one beside a farthest
// one) between two samples of one sign.
int SamplesPerSpan(int m) { return m == 1 ? 1 : (2 * m - 2 > 8 ? 2 * m - 2 : 8); }

// An array of n doubles: the local buffer when it is large enough, else a
// work area (null when refused). Release frees only a work area.
double* Take(double* local, int cap, int n) {
  if (n <= cap) return local;
  return static_cast<double*>(WmAllcWk(WmSizAry(n, sizeof(double))));
}
void Release(double* p, const double* local) {
  if (p != nullptr && p != local) WmFreeWk(p);
}

}  // namespace

int yhpc10(int dim, const double* point, const YCrv* crv_p, double ipara, const double* tol,
           int range_flag, const double* range, int vir_flag, double* hpnt, double* hpara,
           int* vir_chk) {
  BDG_TRACE(61131, "yhpc10");
  const bool snap = bdg_trc.snapping();
  auto bad = [&](int st, const char* line) {
    if (snap) BdgSnpLin(line);
    return BdgFail(st);
  };
  if (dim != 2 && dim != 3) return bad(-1, " 次元が２または３でない　error");
  if (tol[0] < 0.0 || tol[1] < 0.0) return bad(-4, " 入力許容誤差が負　error");
  const YBcrv* b = crv_p->bcrv_p;
  if (dim == 3 && b->dim == 2) return bad(-40, " ３次元指定で２次元線が入力された　error");
  if (yicv00(crv_p) != 0) return bad(-50, " 入力された線形式は現在サポートされていない　error");
  double hp = 0.0, hpt[3] = {0.0, 0.0, 0.0};
  const int bd = yhpcBd(dim, point, b, tol, ipara, range_flag, range, &hp, hpt);
  if (bd < 0) return BdgFail(bd);
  if (bd != 0) return 1;
  int vc = 0;
  double npar[2], npnt[6];
  const int bx = yhpcBx(dim, point, crv_p, tol, hp, hpt, &vc, npar, npnt);
  if (bx < 0) return BdgFail(bx);
  if (bx == 1) return 1;
  int k = 0;
  if (vir_flag == 0 && vc > 0) {
    *vir_chk = 1;
    if (vc == 2 && std::fabs(npar[1] - ipara) < std::fabs(npar[0] - ipara)) k = 1;
  } else {
    *vir_chk = 0;
  }
  *hpara = npar[k];
  Copy3(&npnt[3 * k], hpnt);
  if (snap) {
    BdgSnpVal("hpara", "%E", *hpara);
    BdgSnpVal("vir_chk", "%d", *vir_chk);
  }
  return 0;
}

int yhpcBb(int dim, const double* point, const YBcrv* bcrv_p, int ip_flag, const double* ip,
           const double*, int* num_p, double* ipara) {
  BDG_TRACE(61136, "yhpcBb");
  int n = 0;
  double t = 0.0;
  for (int i = 0; i < 8; ++i) {
    ipara[n++] = t;
    t += kZPi / 4.0;
  }
  if (ip_flag == 1) {
    const double *c = nullptr, *bx = nullptr, *by = nullptr;
    if (bcrv_p->ctyp == YBCIRCLE) {
      const auto* a = static_cast<const YCirAtr*>(bcrv_p->attribute_u);
      c = a->center;
      bx = a->base_x;
      by = a->base_y;
    } else {
      const auto* a = static_cast<const YElpAtr*>(bcrv_p->attribute_u);
      c = a->center;
      bx = a->base_x;
      by = a->base_y;
    }
    if (bcrv_p->dim == 3) {
      double nv[3];
      zqVecCross(bx, by, nv);
      if (std::fabs(nv[2]) > 1e-5) {
        double v[3], ang = 0.0;
        for (int i = 0; i < 3; ++i) v[i] = ip[i] - c[i];
        if (zqvt13(bx, v, nv, &ang) == 0) {
          ipara[n++] = ang;
          ipara[n++] = ang + kZPi;
        }
      }
    }
    double dist[10];
    for (int i = 0; i < n; ++i) {
      double val[3];
      if (yvcv00(bcrv_p, ipara[i], 0, val) != 0) return BdgFail(-9);
      if (znpp00(dim, val, ip, &dist[i]) != 0) return BdgFail(-9);
    }
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        if (dist[j] < dist[i]) {
          const double td = dist[i], tp = ipara[i];
          dist[i] = dist[j];
          ipara[i] = ipara[j];
          dist[j] = td;
          ipara[j] = tp;
        }
  }
  if (ip_flag != 1) {
    // The eight even starts can miss a foot: two feet close together (a
    // point near the evolute) or one just below the seam, which a search
    // kept within 0..2 pi cannot reach from 0. Every sign change of the
    // foot function over a fine sampling adds its secant zero as a start.
    constexpr int kSamples = 128;
    auto foot = [&](double ft, double* f) {
      double v[6];
      if (yvcv00(bcrv_p, ft, 1, v) != 0) return false;
      double sum = 0.0;
      for (int i = 0; i < dim; ++i) sum += (v[i] - point[i]) * v[3 + i];
      *f = sum;
      return true;
    };
    double t0 = 0.0, f0 = 0.0;
    if (!foot(t0, &f0)) return BdgFail(-9);
    for (int i = 1; i <= kSamples && n < kConicStarts; ++i) {
      const double t1 = 2.0 * kZPi * i / kSamples;
      double f1 = 0.0;
      if (!foot(t1, &f1)) return BdgFail(-9);
      if (f0 * f1 < 0.0) ipara[n++] = (f1 * t0 - t1 * f0) / (f1 - f0);
      t0 = t1;
      f0 = f1;
    }
  }
  *num_p = n;
  return 0;
}

int yhpcBc_01(int dim, const YBcrv* bcrv_p, const double* point, const double* tol,
              int* sample_no, double* t, double* f, double* pnt) {
  const YCrvExp* e = bcrv_p->crv_exp_p;
  const double* brk = e->bspl_ary_p->brk_p;
  const int k = SamplesPerSpan(e->m), last = e->nsgm * k;
  while (*sample_no <= last) {
    const int i = (*sample_no)++;
    double tt = brk[e->nsgm];
    if (i < last) {
      const int s = i / k;
      tt = brk[s] + (i % k) * (brk[s + 1] - brk[s]) / k;
    }
    double tan[3];
    *t = tt;
    const int st = yhpcCx(dim, bcrv_p, point, tt, tol, f, pnt, tan);
    if (st >= 0) return 0;
    if (i == last) {
      *f = 1e10;
      return 0;
    }
  }
  return -9;
}

namespace {

struct Sample {
  double t, f, p[3];
};

// Candidate list of yhpcBc with the point of each entry.
struct Cands {
  int n, cap;
  double* par;
  double* pnt;
  double tolp;
  // Appends t when the list is empty or t exceeds the last entry by tolp.
  bool Accept(double t, const double* p) {
    if (n > 0 && !(t > par[n - 1] + tolp)) return false;
    if (n >= cap) return false;
    par[n] = t;
    Copy3(p, &pnt[3 * n]);
    ++n;
    return true;
  }
};

}  // namespace

int yhpcBc(int dim, const double* point, const YBcrv* bcrv_p, int ip_flag, const double* ip,
           const double* tol, double tolp, int* num_p, double* ipara) {
  BDG_TRACE(61137, "yhpcBc");
  const bool snap = bdg_trc.snapping();
  *num_p = 0;
  const YCrvExp* e = bcrv_p->crv_exp_p;
  const int big_n = e->nsgm * SamplesPerSpan(e->m) + 1;
  double local[3 * kLocal];
  double* pnts = Take(local, 3 * kLocal, 3 * big_n);
  if (pnts == nullptr) return BdgFail(-10);
  Cands cl{0, big_n, ipara, pnts, tolp};
  int no = 0;
  Sample pend{};
  bool has_pend = false;
  auto next = [&](Sample* s) {
    if (has_pend) {
      *s = pend;
      has_pend = false;
      return true;
    }
    const int st = yhpcBc_01(dim, bcrv_p, point, tol, &no, &s->t, &s->f, s->p);
    if (st == 0 && std::fabs(s->f) >= 1e10 && snap) BdgSnpLin("** yhpcCx status 1 **");
    return st == 0;
  };
  // Running out of samples ends the scan: the candidates found stand.
  Sample a{}, b{}, c{};
  bool more = next(&a);
  while (more) {
    if (std::fabs(a.f) < tol[0] && cl.Accept(a.t, a.p)) {
      more = next(&a);
      continue;
    }
    if (!next(&b)) break;
    if (a.f * b.f < 0.0) {
      // The bracket is narrowed before its secant zero starts the foot
      // iteration, which from a wide bracket can run off to another foot
      // and leave this one out.
      double lo = a.t, hi = b.t, flo = a.f, fhi = b.f;
      for (int k = 0; k < 12; ++k) {
        const double mid = 0.5 * (lo + hi);
        double fm = 0.0, cm[3], tm[3];
        const int cs = yhpcCx(dim, bcrv_p, point, mid, tol, &fm, cm, tm);
        if (cs < 0) {
          Release(pnts, local);
          return BdgFail(-9);
        }
        if (cs != 0) break;
        if (fm * flo < 0.0) {
          hi = mid;
          fhi = fm;
        } else {
          lo = mid;
          flo = fm;
        }
      }
      const double t = std::fabs(flo - fhi) > tol[0] ? (fhi * lo - hi * flo) / (fhi - flo)
                                                     : (lo + hi) / 2.0;
      double val[3];
      if (yvcv00(bcrv_p, t, 0, val) != 0) {
        Release(pnts, local);
        return BdgFail(-9);
      }
      if (cl.Accept(t, val)) {
        a = b;
        continue;
      }
    }
    if (!next(&c)) {
      a = b;
      continue;
    }
    bool touch = false;
    if (b.f * c.f > 0.0) {
      if (b.f > 0.0) {
        touch = (b.f <= a.f || std::fabs(b.f - a.f) < tol[0]) &&
                (b.f <= c.f || std::fabs(b.f - c.f) < tol[0]);
      } else {
        touch = (b.f >= a.f || std::fabs(b.f - a.f) < tol[0]) &&
                (b.f >= c.f || std::fabs(b.f - c.f) < tol[0]);
      }
    }
    if (touch && cl.Accept(b.t, b.p)) {
      a = c;
    } else {
      // C is the next B.
      a = b;
      pend = c;
      has_pend = true;
    }
  }
  if (ip_flag == 1) {
    for (int i = 0; i < cl.n; ++i) {
      int k = i;
      double best = zqDist2(dim, &pnts[3 * i], ip);
      for (int j = i + 1; j < cl.n; ++j) {
        const double d = zqDist2(dim, &pnts[3 * j], ip);
        if (d < best) {
          best = d;
          k = j;
        }
      }
      if (k != i) {
        const double tp = ipara[i];
        ipara[i] = ipara[k];
        ipara[k] = tp;
        double p[3];
        Copy3(&pnts[3 * i], p);
        Copy3(&pnts[3 * k], &pnts[3 * i]);
        Copy3(p, &pnts[3 * k]);
      }
    }
  }
  Release(pnts, local);
  *num_p = cl.n;
  if (snap) BdgSnpVal("num", "%d", cl.n);
  return cl.n > 0 ? 0 : 1;
}

int yhpcBe(int dim, const double* tol, double tolp, double hpara, const double* hpnt,
           int vir_chk, int max_num, int* hnum, double* hparlist, double* hplist, int* vnum,
           double* vparlist, double* vplist) {
  BDG_TRACE(61139, "yhpcBe");
  if (*hnum >= max_num) return -1;
  const double t2 = tol[0] * tol[0];
  auto near_real = [&]() {
    for (int i = 0; i < *hnum; ++i)
      if (std::fabs(hpara - hparlist[i]) <= tolp && zqDist2(dim, hpnt, &hplist[3 * i]) <= t2)
        return true;
    return false;
  };
  if (vir_chk == 0) {
    if (*hnum == 0) {
      hparlist[0] = hpara;
      Copy3(hpnt, hplist);
      *hnum = 1;
      return 0;
    }
    if (near_real()) return 0;
    int pos = 0;
    while (pos < *hnum && hparlist[pos] < hpara) ++pos;
    for (int i = *hnum; i > pos; --i) {
      hparlist[i] = hparlist[i - 1];
      Copy3(&hplist[3 * (i - 1)], &hplist[3 * i]);
    }
    hparlist[pos] = hpara;
    Copy3(hpnt, &hplist[3 * pos]);
    ++*hnum;
    return *hnum == max_num ? 1 : 0;
  }
  if (*vnum >= 2 || near_real()) return 0;
  if (*vnum == 0) {
    vparlist[0] = hpara;
    Copy3(hpnt, vplist);
    *vnum = 1;
    return 0;
  }
  if (std::fabs(hpara - vparlist[0]) <= tolp && zqDist2(dim, hpnt, vplist) <= t2) return 0;
  if (vparlist[0] < hpara) {
    vparlist[1] = hpara;
    Copy3(hpnt, &vplist[3]);
  } else {
    vparlist[1] = vparlist[0];
    Copy3(vplist, &vplist[3]);
    vparlist[0] = hpara;
    Copy3(hpnt, vplist);
  }
  *vnum = 2;
  return 0;
}

int yhpcBf(int dim, const double* point, const YCrv* crv_p, const double* tol, double tolp,
           int, int* vnum, double* vparlist, double* vplist) {
  BDG_TRACE(61140, "yhpcBf");
  const double t2 = tol[0] * tol[0];
  for (int side = 0; side < 2 && *vnum < 2; ++side) {
    double e = 0.0;
    const int st = side == 0 ? yicv05(crv_p, &e) : yicv06(crv_p, &e);
    if (st < 0) return BdgFail(-9);
    if (st != 0) continue;
    double val[6];
    if (yvcv00(crv_p->bcrv_p, e, 1, val) != 0) return BdgFail(-9);
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = point[i] - val[i];
    if (zkvt02(dim, v, &val[3], tol[1]) != 0) continue;
    bool dup = false;
    for (int i = 0; i < *vnum; ++i)
      if (std::fabs(e - vparlist[i]) < tolp && zqDist2(dim, val, &vplist[3 * i]) < t2) dup = true;
    if (dup) continue;
    if (*vnum == 0 || vparlist[*vnum - 1] < e) {
      vparlist[*vnum] = e;
      Copy3(val, &vplist[3 * *vnum]);
    } else {
      vparlist[*vnum] = vparlist[*vnum - 1];
      Copy3(&vplist[3 * (*vnum - 1)], &vplist[3 * *vnum]);
      vparlist[*vnum - 1] = e;
      Copy3(val, &vplist[3 * (*vnum - 1)]);
    }
    ++*vnum;
  }
  return 0;
}

int yhpcBg(double hpara, double prm_s, double prm_e, double tolp, int hnum,
           const double* hparlist) {
  BDG_TRACE(61147, "yhpcBg");
  if (prm_s + tolp < hpara && hpara < prm_e - tolp) return 0;
  for (int i = 0; i < hnum; ++i) {
    const double d = std::fabs(hpara - hparlist[i]);
    if (d <= tolp || d >= (prm_e - prm_s) - tolp) return 1;
  }
  return 0;
}

int yhpcAz(int dim, const double* point, const YCrv* crv_p, int ip_flag, const double* ip,
           const double* tol, int max_num, YHead** head_p) {
  BDG_TRACE(61134, "yhpcAz");
  const bool snap = bdg_trc.snapping();
  *head_p = nullptr;
  const YBcrv* b = crv_p->bcrv_p;
  double range[2] = {1e30, -1e30};
  const int bc = yibc01(b, &range[0], &range[1]);
  if (bc < 0) return BdgFail(-9);
  if (bc == 1) {
    range[0] = 1e30;
    range[1] = -1e30;
  }
  double period = 0.0, ts = 0.0, te = 0.0;
  const int per = yicv02(crv_p, &period);
  if (per < 0) return BdgFail(-9);
  const bool closed = per == 0;
  if (closed) {
    if (yicv07(crv_p, &ts, &te) != 0) return BdgFail(-9);
    if (te < ts) {
      ts = te;
      te = te + period;
    }
  }
  double tolp = 0.0;
  const int pt = ybcv01(crv_p, tol, &tolp);
  if (pt < 0) return BdgFail(pt);

  // Start parameters.
  double start_local[kLocal];
  double* start = start_local;
  int nstart = 0;
  if (b->ctyp == YBCIRCLE || b->ctyp == YBELLIPS) {
    if (yhpcBb(dim, point, b, ip_flag, ip, tol, &nstart, start) != 0) return BdgFail(-9);
  } else {
    const YCrvExp* e = b->crv_exp_p;
    const int big_n = e->nsgm * SamplesPerSpan(e->m) + 1;
    start = Take(start_local, kLocal, big_n);
    if (start == nullptr) return BdgFail(-10);
    const int st = yhpcBc(dim, point, b, ip_flag, ip, tol, tolp, &nstart, start);
    if (st < 0) {
      Release(start, start_local);
      return BdgFail(st);
    }
    if (st == 1) nstart = 0;
  }
  // Real feet: room for one per start and the two virtual ones.
  const int cap = nstart + 2;
  double par_local[kLocal], pnt_local[3 * kLocal];
  double* hpar = Take(par_local, kLocal, cap);
  double* hpl = cap <= kLocal ? pnt_local : Take(pnt_local, 0, 3 * cap);
  auto free_all = [&]() {
    Release(start, start_local);
    Release(hpar, par_local);
    Release(hpl, pnt_local);
  };
  if (hpar == nullptr || hpl == nullptr) {
    free_all();
    return BdgFail(-10);
  }
  int hnum = 0, vnum = 0;
  double vpar[2] = {0.0, 0.0}, vpl[6] = {};
  for (int i = 0; i < nstart; ++i) {
    double hpnt[3], hpara = 0.0;
    int vc = 0;
    const int st = yhpc10(dim, point, crv_p, start[i], tol, 1, range, 0, hpnt, &hpara, &vc);
    if (st < 0) {
      free_all();
      return BdgFail(st);
    }
    if (st == 1) continue;
    if (closed && yhpcBg(hpara, ts, te, tolp, hnum, hpar) == 1) continue;
    const int be = yhpcBe(dim, tol, tolp, hpara, hpnt, vc, max_num, &hnum, hpar, hpl, &vnum,
                          vpar, vpl);
    if (be != 0 || ip_flag == 1) break;
  }
  if (hnum < max_num) {
    if (!closed && vnum < 2) yhpcBf(dim, point, crv_p, tol, tolp, 2, &vnum, vpar, vpl);
    const double t2 = tol[0] * tol[0];
    for (int v = 0; v < vnum; ++v) {
      if (hnum == 0) {
        hpar[0] = vpar[v];
        Copy3(&vpl[3 * v], hpl);
        hnum = 1;
        continue;
      }
      if (vpar[v] <= hpar[0]) {
        if (std::fabs(vpar[v] - hpar[0]) > tolp && zqDist2(dim, &vpl[3 * v], hpl) > t2) {
          for (int i = hnum; i > 0; --i) {
            hpar[i] = hpar[i - 1];
            Copy3(&hpl[3 * (i - 1)], &hpl[3 * i]);
          }
          hpar[0] = vpar[v];
          Copy3(&vpl[3 * v], hpl);
          ++hnum;
        }
      } else {
        const int l = hnum - 1;
        if (std::fabs(vpar[v] - hpar[l]) > tolp && zqDist2(dim, &vpl[3 * v], &hpl[3 * l]) > t2) {
          hpar[hnum] = vpar[v];
          Copy3(&vpl[3 * v], &hpl[3 * hnum]);
          ++hnum;
        }
      }
    }
  }
  if (snap) BdgSnpVal("hnum", "%d", hnum);
  if (hnum == 0) {
    free_all();
    return 1;
  }
  const int st = ywponcvA1(crv_p, hnum < max_num ? hnum : max_num, hpl, hpar, tol[0], head_p);
  free_all();
  if (st != 0) {
    *head_p = nullptr;
    return BdgFail(st);
  }
  return 0;
}
