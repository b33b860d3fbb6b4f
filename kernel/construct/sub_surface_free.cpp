// Sub-surface of a free-form surface: the whole patches (segments) that
// cover a parameter rectangle, as a new free surface. A Bezier-segmented
// non-rational surface is cut from its net directly; any other one first
// gets breaks of full multiplicity at the range ends and its periodic seam,
// then the net of the range is taken out and the seam knots removed again.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/work_set.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/sub_surface_internal.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/ysurface.h"
#include "kernel/spline/yspline.h"

double* SubPeriodBreaks(const double* brk, int nsgm, double start) {
  const double span = brk[nsgm] - brk[0];
  auto* w = static_cast<double*>(
      WmAllcWk(WmSizAry(2 * static_cast<std::int64_t>(nsgm) + 1, sizeof(double))));
  if (w == nullptr) return nullptr;
  const double k = std::floor((start - brk[0]) / span);
  for (int j = 0; j <= nsgm; ++j) {
    w[j] = k * span + brk[j];
    w[nsgm + j] = (k + 1.0) * span + brk[j];
  }
  return w;
}

namespace {

// Breaks enclosing sprm..eprm with the slack eps at both ends.
int BreakSearch(bool snap, const char* name, const double* brk, int nsgm, double sprm,
                double eprm, double eps, int* sbrk_p, int* ebrk_p) {
  int s = nsgm - 1;
  for (int i = 1; i <= nsgm - 1; ++i) {
    if (brk[i] > sprm + eps) {
      s = i - 1;
      break;
    }
  }
  int e = 1;
  for (int i = nsgm - 1; i >= 1; --i) {
    if (brk[i] + eps < eprm) {
      e = i + 1;
      break;
    }
  }
  *sbrk_p = s;
  *ebrk_p = e;
  const int status = e > s ? 0 : -9;
  if (snap) {
    BdgSnpLin(name);
    BdgSnpVal("stat", "%d", status);
    BdgSnpVal("*sbrk_p", "%d", s);
    BdgSnpVal("*ebrk_p", "%d", e);
  }
  if (status != 0) BdgErrSts(status);
  return status;
}

using Areas = WorkSet;

// The range of one direction: the work list, the enclosing breaks and
// the result list.
struct Dir {
  int n = 0;                 // segments of the given surface
  const double* list = nullptr;  // work list (n or 2n segments)
  int sbrk = 0, ebrk = 0;
  int notclosed = 1;
  int pole = 0;              // pole code 0..3
  const double* res = nullptr;   // entries sbrk..ebrk of the list
  int nres() const { return ebrk - sbrk; }
  bool cut() const { return nres() != n; }
};

// Work list and break search of direction d; cut only when allowed.
int SetUpDir(Areas& A, bool snap, const double* brk, int n, bool periodic, bool allowed,
             double smin, double smax, int st_prd, bool slack, Dir* D) {
  D->n = n;
  D->notclosed = st_prd;
  D->list = brk;
  if (periodic) {
    double* w = SubPeriodBreaks(brk, n, smin);
    if (w == nullptr) return -10;
    A.Keep(w);
    D->list = w;
  }
  if (allowed) {
    const int nl = periodic ? 2 * n : n;
    const int st = slack ? ydsf10M5n(D->list, nl, smin, smax, &D->sbrk, &D->ebrk)
                         : ydsf10M5(D->list, nl, smin, smax, &D->sbrk, &D->ebrk);
    if (st != 0) return -9;
    if (periodic && D->nres() != n) D->notclosed = 1;
  } else {
    D->sbrk = 0;
    D->ebrk = n;
  }
  D->res = D->list + D->sbrk;
  (void)snap;
  return 0;
}

// Pole code of a direction after the cut.
int CutPole(int code, const Dir& D) {
  if (D.nres() == D.n) return code;
  if (D.sbrk != 0) code &= ~1;
  if (D.ebrk != D.n) code &= ~2;
  return code;
}

int PoleCode(int pole) { return pole >= YS && pole <= YB ? pole - 1 : 0; }

}  // namespace

int ydsf10M5(const double* brk_p, int nsgm, double sprm, double eprm, int* sbrk_p, int* ebrk_p) {
  BDG_TRACE(64336, "ydsf10M5");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLin("*** Process[ydsf10M5()] ***");
    BdgSnpVal("nsgm", "%d", nsgm);
    BdgSnpVal("sprm", "%E", sprm);
    BdgSnpVal("eprm", "%E", eprm);
  }
  return BreakSearch(snap, "***** End[ydsf10M5()] *****", brk_p, nsgm, sprm, eprm, 0.0, sbrk_p,
                     ebrk_p);
}

int ydsf10M5n(const double* brk_p, int nsgm, double sprm, double eprm, int* sbrk_p,
              int* ebrk_p) {
  BDG_TRACE(66869, "ydsf10M5n");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLin("*** Process[ydsf10M5n()] ***");
    BdgSnpVal("nsgm", "%d", nsgm);
    BdgSnpVal("sprm", "%E", sprm);
    BdgSnpVal("eprm", "%E", eprm);
  }
  return BreakSearch(snap, "***** End[ydsf10M5n()] *****", brk_p, nsgm, sprm, eprm, 1.0e-8,
                     sbrk_p, ebrk_p);
}

int ydsf10M2(const YSrf* srf_p, const double* minpuv, const double* maxpuv, int upole, int vpole,
             const int* st_prd, const double* period, const double* tol, YSrf** out_srf_p) {
  BDG_TRACE(64333, "ydsf10M2");
  const bool snap = bdg_trc.snapping();
  (void)period;
  *out_srf_p = nullptr;
  if (snap) {
    BdgSnpLin(" *****Process[ydsf10M2()]***** ");
    Bdgsnp("minpuv", "E", minpuv, 2, 2);
    Bdgsnp("maxpuv", "E", maxpuv, 2, 2);
    BdgSnpVal("upole", "%d", upole);
    BdgSnpVal("vpole", "%d", vpole);
  }
  Areas A;
  auto fail = [&](const char* msg, int status) {
    A.Release();
    return BdgFail(snap, msg, status);
  };
  const YSrfExp* e = srf_p->bsrf_p->srf_exp_p;
  const YSrfBsplAry* ary = e->srf_bspl_ary_p;
  Dir U, V;
  int st = SetUpDir(A, snap, ary->brku_p, e->nsgmu, st_prd[0] == 0, vpole == YNONE, minpuv[0],
                    maxpuv[0], st_prd[0], false, &U);
  if (st == 0)
    st = SetUpDir(A, snap, ary->brkv_p, e->nsgmv, st_prd[1] == 0, upole == YNONE, minpuv[1],
                  maxpuv[1], st_prd[1], false, &V);
  if (st != 0) return fail(st == -10 ? " WmAllcWk error " : " ydsf10M5 error ", st);

  const double* cp = ary->bspl_cp_p;
  if (st_prd[0] == 0 || st_prd[1] == 0 || U.cut() || V.cut()) {
    const int cols = e->mu * U.nres() + 1;
    const int rows = e->mv * V.nres() + 1;
    double* net = A.Take<double>(3L * rows * cols);
    if (net == nullptr) return fail(" WmAllcWk error ", -10);
    bool wrapped[2] = {false, false};
    zsNetWindow(cp, e->nup, e->nvp, 3, e->mv * V.sbrk, rows, e->mu * U.sbrk, cols, net, wrapped);
    cp = net;
  }
  const int pu = CutPole(PoleCode(upole), U);
  const int pv = CutPole(PoleCode(vpole), V);
  st = ygfs00(e->mu, e->mv, U.nres(), V.nres(), cp, U.res, V.res, U.notclosed ? 0 : 1,
              V.notclosed ? 0 : 1, pu, pv, tol, out_srf_p);
  if (st != 0) return fail(" ygfs00 error ", -9);
  if (A.Release() != 0) {
    WmFreeSfC(*out_srf_p);
    *out_srf_p = nullptr;
    return BdgFail(snap, " WmFreeWk error ", -10);
  }
  if (snap) {
    BdgSnpLin("****** End[ydsf10M2()] ****** ");
    WmSnpSrf(bdg_trc.id(), "**out_srf_p(ydsf10M2)", *out_srf_p, 0);
  }
  return 0;
}

// ---------------------------------------------------------------------------

namespace {

// Multiplicity of break i of a direction of n segments (uniform when
// unimlt is not 0); breaks past n of a periodic direction wrap.
int BreakMult(int unimlt, const std::int32_t* mlt, int n, int i) {
  if (unimlt != 0) return unimlt;
  while (i > n) i -= n;
  return mlt[i];
}

// First control point index of the segment that starts at break sbrk.
int StartIndex(int m, int unimlt, const std::int32_t* mlt, int n, int sbrk) {
  if (sbrk == 0) return 0;
  if (unimlt != 0) return m + (sbrk - 1) * unimlt;
  int s = m;
  for (int i = 1; i <= sbrk - 1; ++i) s += BreakMult(0, mlt, n, i);
  return s;
}

// The surface divided at the range ends (and periodic seams) and the
// knots those divisions put in that come out again later.
struct Prep {
  YSrf* srf = nullptr;
  int ntimeou = 0, ntimeov = 0, ntimeu = 0, ntimev = 0;
  int seam_u = 0, seam_v = 0;
};

int Said(const char** msg, const char* line, int status) {
  *msg = line;
  return status;
}

// A division of p->srf (srf_p at first) in direction dir at prm replaces
// p->srf; *ins tells whether knots went in.  0, -9 or -10.
int Divide(const YSrf* srf_p, const double* tol, int dir, double prm, Prep* p, bool* ins) {
  YSrf* out = nullptr;
  int incre = 0, incpos = 0;
  const int s = ymfs00(p->srf != nullptr ? p->srf : srf_p, dir, prm, tol, &out, &incre, &incpos);
  if (s != 0) return -9;
  if (WmFreeSfC(p->srf) != 0) {
    WmFreeSfC(out);
    return -10;
  }
  p->srf = out;
  *ins = incre != 0;
  return 0;
}

// The divisions at the periodic seams and the range ends.  0, or the
// status with *msg.
int DivideAtEnds(const YSrf* srf_p, const Dir& U, const Dir& V, int upole, int vpole,
                 const int* st_prd, bool whole_u, bool whole_v, const double* tol, Prep* p,
                 const char** msg) {
  const YSrfExp* e = srf_p->bsrf_p->srf_exp_p;
  const YSrfBsplAry* ary = e->srf_bspl_ary_p;
  const int mu = e->mu, mv = e->mv;
  int st = 0;
  auto divide = [&](int dir, double prm, bool* ins) {
    return Divide(srf_p, tol, dir, prm, p, ins);
  };
  bool ins = false;
  // The periodic seams.
  if (st_prd[0] == 0 && vpole == YNONE && std::fabs(U.res[0] - ary->brku_p[0]) > 1.0e-10) {
    if ((st = divide(0, ary->brku_p[0], &ins)) != 0) return Said(msg, " ymfs00 error ", st);
    if (ins && whole_u) {
      p->ntimeou = mu - (e->unimltu != 0 ? e->unimltu : ary->mltu_p[0]);
      p->seam_u = U.n - U.sbrk;
    }
  }
  if (st_prd[1] == 0 && upole == YNONE && std::fabs(V.res[0] - ary->brkv_p[0]) > 1.0e-10) {
    if ((st = divide(1, ary->brkv_p[0], &ins)) != 0) return Said(msg, " ymfs00 error ", st);
    if (ins && whole_v) {
      p->ntimeov = mv - (e->unimltv != 0 ? e->unimltv : ary->mltv_p[0]);
      p->seam_v = V.n - V.sbrk;
    }
  }
  if (p->srf == nullptr) {
    p->srf = WmPCpySfC(nullptr, srf_p);
    if (p->srf == nullptr) return Said(msg, " WmPCpySfC error ", -10);
  }
  // The range ends.
  if (vpole == YNONE) {
    if ((st = divide(0, U.res[0], &ins)) != 0) return Said(msg, " ymfs00 error ", st);
    if (ins && whole_u) p->ntimeu = mu - BreakMult(e->unimltu, ary->mltu_p, U.n, U.sbrk);
    if ((st = divide(0, U.res[U.nres()], &ins)) != 0) return Said(msg, " ymfs00 error ", st);
  }
  if (upole == YNONE) {
    if ((st = divide(1, V.res[0], &ins)) != 0) return Said(msg, " ymfs00 error ", st);
    if (ins && whole_v) p->ntimev = mv - BreakMult(e->unimltv, ary->mltv_p, V.n, V.sbrk);
    if ((st = divide(1, V.res[V.nres()], &ins)) != 0) return Said(msg, " ymfs00 error ", st);
  }
  return 0;
}

// The surface of the cut net: by the kind of its points and breaks.  The
// status of the maker, or -10 without work space.
int MakeNet(Areas* A, int hdim, int homo, int mu, int mv, const int* nseg, double* const* brk,
            std::int32_t* const* mlt, const int* ncp, const int* unimlt, double* cp, int peru,
            int perv, int pu, int pv, const double* tol, YSrf** out_srf_p) {
  int st = 0;
  if (hdim == 3 && unimlt[0] == mu && unimlt[1] == mv) {
    st = ygfs00(mu, mv, nseg[0], nseg[1], cp, brk[0], brk[1], peru, perv, pu, pv, tol, out_srf_p);
  } else if (hdim == 3) {
    st = ygfs01(mu, mv, nseg[0], nseg[1], brk[0], brk[1], mlt[0], mlt[1], ncp[0], ncp[1], cp,
                peru, perv, pu, pv, 0, nseg[0], 0, nseg[1], tol, out_srf_p);
  } else if (homo == YNO) {
    const long np = static_cast<long>(ncp[0]) * ncp[1];
    double* xyz = A->Take<double>(3 * np);
    double* w = A->Take<double>(np);
    if (xyz == nullptr || w == nullptr) return -10;
    for (long p = 0; p < np; ++p) {
      for (int k = 0; k < 3; ++k) xyz[3 * p + k] = cp[4 * p + k];
      w[p] = cp[4 * p + 3];
    }
    st = ygfs02(mu, mv, nseg[0], nseg[1], brk[0], brk[1], mlt[0], mlt[1], ncp[0], ncp[1], xyz, w,
                peru, perv, pu, pv, 0, nseg[0], 0, nseg[1], tol, out_srf_p);
  } else {
    st = ygfs03(mu, mv, nseg[0], nseg[1], brk[0], brk[1], mlt[0], mlt[1], ncp[0], ncp[1], cp,
                peru, perv, pu, pv, 0, nseg[0], 0, nseg[1], tol, out_srf_p);
  }
  return st;
}

// The knot vector of one direction from its breaks and multiplicity list,
// both end multiplicities m + 1.  0, -10 or -9.
int Knots(Areas* A, int m, int ncp, int nseg, int unimlt, const double* brk,
          const std::int32_t* mlt, double** knot) {
  const int maxknot = m + ncp + 1;
  *knot = A->Take<double>(maxknot + 2 * m + 2);
  if (*knot == nullptr) return -10;
  int nk = 0;
  if (zbbs91(m, nseg, YCLOSE, unimlt, brk, mlt, maxknot + 2 * m + 2, *knot, &nk) != 0) return -9;
  return 0;
}

// The end multiplicities of a whole period in direction d (degree m)
// lowered by ntime again, with the counts (ncp, unimlt of both directions)
// and the net *cp updated.  0, or the status with *msg.
int LowerEnds(Areas* A, const YSrf* srf_p, int d, int m, int ntime, bool notclosed,
              const double* tol, int* ncp, int nseg, int* unimlt, const double* brk,
              std::int32_t* mlt, double** cp, const char** msg) {
  mlt[0] = mlt[nseg] = m + 1;
  double* knot = nullptr;
  int st = Knots(A, m, ncp[d], nseg, unimlt[d], brk, mlt, &knot);
  if (st != 0) return Said(msg, " zbbs91 error ", st);
  double* knot_new = nullptr;
  A->Give(*cp);
  st = ymfsM04(srf_p, d, m - ntime, ncp[0], ncp[1], unimlt[0], unimlt[1], YCLOSE, knot, mlt, 1,
               1.0e-8, tol, cp, &knot_new);
  A->Keep(*cp);
  A->Keep(knot_new);
  if (st != 0) return Said(msg, " ymfsM04 error ", st == -10 ? -10 : -9);
  mlt[0] = mlt[nseg] = m - ntime;
  int sum = 0;
  if (zbbs96(m, nseg, mlt, notclosed ? 0 : 1, &unimlt[d], &sum) != 0) {
    return Said(msg, " zbbs96 error ", -9);
  }
  zbbs94(m, nseg, unimlt[d], mlt, &ncp[d]);
  return 0;
}

void SnapArgs(const double* minpuv, const double* maxpuv, int upole, int vpole) {
  BdgSnpLin(" *****Process[ydsf10M6()]***** ");
  Bdgsnp("minpuv", "E", minpuv, 2, 2);
  Bdgsnp("maxpuv", "E", maxpuv, 2, 2);
  BdgSnpVal("upole", "%d", upole);
  BdgSnpVal("vpole", "%d", vpole);
}

// Whether the net window wrapped around a periodic direction, and the
// knots to take out again.
void SnapCut(const bool* wrapped, const Prep& P) {
  if (wrapped[0]) BdgSnpLin("uadd");
  if (wrapped[1]) BdgSnpLin("vadd");
  BdgSnpVal("ntimeou", "%d", P.ntimeou);
  BdgSnpVal("ntimeov", "%d", P.ntimeov);
  BdgSnpVal("ntimeu", "%d", P.ntimeu);
  BdgSnpVal("ntimev", "%d", P.ntimev);
}

}  // namespace

int ydsf10M6(const YSrf* srf_p, const double* minpuv, const double* maxpuv, int upole, int vpole,
             const int* st_prd, const double* period, const double* tol, YSrf** out_srf_p) {
  BDG_TRACE(66867, "ydsf10M6");
  const bool snap = bdg_trc.snapping();
  *out_srf_p = nullptr;
  if (snap) SnapArgs(minpuv, maxpuv, upole, vpole);
  Areas A;
  Prep P;
  auto fail = [&](const char* msg, int status) {
    A.Release();
    WmFreeSfC(P.srf);
    P.srf = nullptr;
    return BdgFail(snap, msg, status);
  };
  const YSrfExp* e = srf_p->bsrf_p->srf_exp_p;
  const YSrfBsplAry* ary = e->srf_bspl_ary_p;
  const int hdim = (e->ratu == YNRAT && e->ratv == YNRAT) ? 3 : 4;
  const int mu = e->mu, mv = e->mv;

  // Ranges: a periodic direction's work list holds the start in its first
  // period, so the start needs no further folding.
  Dir U, V;
  int st = SetUpDir(A, snap, ary->brku_p, e->nsgmu, st_prd[0] == 0, vpole == YNONE, minpuv[0],
                    maxpuv[0], st_prd[0], st_prd[0] == 0, &U);
  if (st == 0)
    st = SetUpDir(A, snap, ary->brkv_p, e->nsgmv, st_prd[1] == 0, upole == YNONE, minpuv[1],
                  maxpuv[1], st_prd[1], st_prd[1] == 0, &V);
  if (st != 0) return fail(st == -10 ? " WmAllcWk error " : " ydsf10M5 error ", st);

  const bool whole_u = std::fabs(period[0] - (U.res[U.nres()] - U.res[0])) < 1.0e-10;
  const bool whole_v = std::fabs(period[1] - (V.res[V.nres()] - V.res[0])) < 1.0e-10;
  const bool work = st_prd[0] == 0 || st_prd[1] == 0 || U.cut() || V.cut();
  if (work) {
    const char* msg = nullptr;
    st = DivideAtEnds(srf_p, U, V, upole, vpole, st_prd, whole_u, whole_v, tol, &P, &msg);
    if (st != 0) return fail(msg, st);
  }
  const YSrf* src = work ? P.srf : srf_p;
  const int ntimeou = P.ntimeou, ntimeov = P.ntimeov, ntimeu = P.ntimeu, ntimev = P.ntimev;
  const int seam_u = P.seam_u, seam_v = P.seam_v;
  const YSrfExp* pe = src->bsrf_p->srf_exp_p;
  const YSrfBsplAry* pa = pe->srf_bspl_ary_p;

  // New multiplicity lists and control point counts.
  Dir* D[2] = {&U, &V};
  const int m[2] = {mu, mv};
  const int punimlt[2] = {pe->unimltu, pe->unimltv};
  const std::int32_t* pmlt[2] = {pa->mltu_p, pa->mltv_p};
  std::int32_t* mlt[2] = {nullptr, nullptr};
  double* brk[2] = {nullptr, nullptr};
  int nseg[2], unimlt[2] = {0, 0}, ncp[2] = {0, 0};
  for (int d = 0; d < 2; ++d) {
    const Dir& R = *D[d];
    nseg[d] = R.nres();
    mlt[d] = A.Take<std::int32_t>(nseg[d] + 1);
    brk[d] = A.Take<double>(nseg[d] + 1);
    if (mlt[d] == nullptr || brk[d] == nullptr) return fail(" WmAllcWk error ", -10);
    for (int i = 0; i <= nseg[d]; ++i) brk[d][i] = R.res[i];
    for (int i = 1; i < nseg[d]; ++i) mlt[d][i] = BreakMult(punimlt[d], pmlt[d], R.n, R.sbrk + i);
    if (R.notclosed) {
      mlt[d][0] = mlt[d][nseg[d]] = m[d] + 1;
    } else {
      mlt[d][0] = mlt[d][nseg[d]] = BreakMult(punimlt[d], pmlt[d], R.n, R.sbrk);
    }
    int sum = 0;
    if (zbbs96(m[d], nseg[d], mlt[d], R.notclosed ? 0 : 1, &unimlt[d], &sum) != 0)
      return fail(" zbbs96 error ", -9);
    zbbs94(m[d], nseg[d], unimlt[d], mlt[d], &ncp[d]);
  }

  // The control points of the range (the whole net when nothing is cut).
  double* cp = A.Take<double>(static_cast<long>(hdim) * ncp[0] * ncp[1]);
  if (cp == nullptr) return fail(" WmAllcWk error ", -10);
  const int c0 = StartIndex(mu, pe->unimltu, pa->mltu_p, pe->nsgmu, U.sbrk);
  const int r0 = StartIndex(mv, pe->unimltv, pa->mltv_p, pe->nsgmv, V.sbrk);
  bool wrapped[2] = {false, false};
  zsNetWindow(pa->bspl_cp_p, pe->nup, pe->nvp, hdim, r0, ncp[1], c0, ncp[0], cp, wrapped);
  if (snap) SnapCut(wrapped, P);

  // Knot vector of direction d from the result breaks and list, with both
  // end multiplicities m + 1.
  auto knots = [&](int d, double** knot) {
    return Knots(&A, m[d], ncp[d], nseg[d], unimlt[d], brk[d], mlt[d], knot);
  };
  // The seam knots inserted above come out again.
  const int ntimeo[2] = {ntimeou, ntimeov};
  const int seam[2] = {seam_u, seam_v};
  for (int d = 0; d < 2; ++d) {
    if (ntimeo[d] < 1) continue;
    const std::int32_t e0 = mlt[d][0], e1 = mlt[d][nseg[d]];
    mlt[d][0] = mlt[d][nseg[d]] = m[d] + 1;
    double* knot = nullptr;
    if ((st = knots(d, &knot)) != 0) return fail(" zbbs91 error ", st);
    int ncp_new = 0, nseg_new = 0, uni_new = 0;
    std::int32_t* mlt_new = nullptr;
    double* knot_new = nullptr;
    A.Give(cp);
    st = ymfsM17(hdim, d, m[d], ncp[0], ncp[1], nseg[d], e->homo, hdim == 4 ? 1 : 0,
                 unimlt[0], unimlt[1], &cp, brk[d], knot, mlt[d], 1, 1.0e-8, tol, seam[d],
                 ntimeo[d], &ncp_new, &nseg_new, &uni_new, &mlt_new, &knot_new);
    A.Keep(cp);
    A.Keep(mlt_new);
    A.Keep(knot_new);
    if (st != 0) return fail(" ymfsM17 error ", st == -10 ? -10 : -9);
    if (nseg_new != nseg[d]) {
      // The seam break went away with its knots.
      for (int i = seam[d]; i < nseg[d]; ++i) brk[d][i] = brk[d][i + 1];
    }
    ncp[d] = ncp_new;
    nseg[d] = nseg_new;
    unimlt[d] = uni_new;
    for (int i = 0; i <= nseg_new; ++i) mlt[d][i] = mlt_new[i];
    mlt[d][0] = e0;
    mlt[d][nseg_new] = e1;
  }
  // The end multiplicities of a whole period lowered again.
  const int ntime[2] = {ntimeu, ntimev};
  for (int d = 0; d < 2; ++d) {
    if (ntime[d] < 1) continue;
    const char* msg = nullptr;
    st = LowerEnds(&A, srf_p, d, m[d], ntime[d], D[d]->notclosed, tol, ncp, nseg[d], unimlt, brk[d],
                   mlt[d], &cp, &msg);
    if (st != 0) return fail(msg, st);
  }

  const int pu = CutPole(PoleCode(upole), U);
  const int pv = CutPole(PoleCode(vpole), V);
  const int peru = U.notclosed ? 0 : 1, perv = V.notclosed ? 0 : 1;
  st = MakeNet(&A, hdim, e->homo, mu, mv, nseg, brk, mlt, ncp, unimlt, cp, peru, perv, pu, pv, tol,
               out_srf_p);
  if (st == -10) return fail(" WmAllcWk error ", -10);
  if (st != 0) return fail(" ygfs0x error ", -9);
  const int f = A.Release() | WmFreeSfC(P.srf);
  P.srf = nullptr;
  if (f != 0) {
    WmFreeSfC(*out_srf_p);
    *out_srf_p = nullptr;
    return BdgFail(snap, " WmFreeWk error ", -10);
  }
  if (snap) {
    BdgSnpLin("****** End[ydsf10M6()] ****** ");
    WmSnpSrf(bdg_trc.id(), "**out_srf_p(ydsf10M6)", *out_srf_p, 0);
  }
  return 0;
}
