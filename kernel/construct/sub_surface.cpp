// Sub-surface over a parameter rectangle: the part of a trimmed surface
// inside a rectangle of its parameters as a new surface whose boundary is
// the rectangle's four iso-parameter sides. Free surfaces are cut down to
// the covering patches (sub_surface_free.cpp), swept surfaces with a free
// generating curve are rebuilt from the covering part of the curve, other
// kinds are copied whole.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/sweep_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"
#include "kernel/construct/ysweep.h"
#include "kernel/construct/sub_surface_internal.h"
#include "kernel/oncurve/yoncurve.h"

namespace {

double* TakeDoubles(int n) {
  return static_cast<double*>(WmAllcWk(WmSizAry(n, sizeof(double))));
}

// Sets a bounded or whole range and the curve kind that goes with it.
int SetSideRange(YCrv* crv, YeRangeFlag flag, double ts, double te) {
  crv->prm_range_p->range_flag = flag;
  crv->prm_range_p->ts = ts;
  crv->prm_range_p->te = te;
  crv->box_effect = YNEFFECT;
  return yicv09(crv) < 0 ? -9 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------

int yrsfM1(YCrv* crv_p) {
  BDG_TRACE(64338, "yrsfM1");
  const bool snap = bdg_trc.snapping();
  if (crv_p == nullptr || yrcv05(crv_p) != 0) return BdgFail(snap, " range flag error ", -50);
  return 0;
}

int yrsfM0(const YSrf* srf_p, YSrf** out_srf_p) {
  BDG_TRACE(64337, "yrsfM0");
  const bool snap = bdg_trc.snapping();
  *out_srf_p = nullptr;
  YSrf* copy = srf_p == nullptr ? nullptr : WmPCpySfC(WmInqPID(srf_p), srf_p);
  if (copy == nullptr) return BdgFail(snap, " WmPCpySfC error ", -10);
  // The side flag flips, every curve range is reversed and the segment
  // rings run the other way.
  if (yrsf05(copy) != 0) {
    WmFreeSfC(copy);
    return BdgFail(snap, " yrsf05 error ", -50);
  }
  *out_srf_p = copy;
  return 0;
}

// ---------------------------------------------------------------------------

int ydsf10M0(const YSrf* srf_p, const double* minuv, const double* maxuv, const int* st_prd,
             const double* period, double* minpuv, double* maxpuv) {
  BDG_TRACE(64331, "ydsf10M0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLin("**** Process[ydsf10M0()] ****");
    Bdgsnp("minuv", "E", minuv, 2, 2);
    Bdgsnp("maxuv", "E", maxuv, 2, 2);
    Bdgsnp("st_prd", "d", st_prd, 2, 2);
    Bdgsnp("period", "E", period, 2, 2);
  }
  for (int i = 0; i < 2; ++i) {
    minpuv[i] = maxuv[i] < minuv[i] ? maxuv[i] : minuv[i];
    maxpuv[i] = maxuv[i] < minuv[i] ? minuv[i] : maxuv[i];
  }
  double lim[2][2];
  int kind[2] = {0, 0};
  const int st = yibs05(srf_p->bsrf_p, lim[0], lim[1], &kind[0], &kind[1]);
  if (st != 0) return BdgFail(snap, " yibs05 error ", (st == -50 || st == -1) ? st : -9);
  int status = 0;
  for (int i = 0; i < 2; ++i) {
    if (st_prd[i] == 0) {
      if (maxpuv[i] - minpuv[i] > period[i]) maxpuv[i] = minpuv[i] + period[i];
      continue;
    }
    if (kind[i] == 0 || kind[i] == 1) {
      if (minpuv[i] < lim[i][0]) {
        minpuv[i] = lim[i][0];
        status = 1;
      }
      if (maxpuv[i] < lim[i][0]) return BdgFail(snap, " rectangle below the range ", -1);
    }
    if (kind[i] == 0 || kind[i] == 2) {
      if (maxpuv[i] > lim[i][1]) {
        maxpuv[i] = lim[i][1];
        status = 1;
      }
      if (minpuv[i] > lim[i][1]) return BdgFail(snap, " rectangle above the range ", -1);
    }
  }
  if (snap) {
    BdgSnpLin("**** End [ydsf10M0()] ****");
    Bdgsnp("minpuv", "E", minpuv, 2, 2);
    Bdgsnp("maxpuv", "E", maxpuv, 2, 2);
  }
  return status;
}

// ---------------------------------------------------------------------------

int ydsf10M3(const YSrf* srf_p, const double* minpuv, const double* maxpuv, const int* st_prd,
             const double* period, const double* tol, YSrf** out_srf_p) {
  BDG_TRACE(64334, "ydsf10M3");
  const bool snap = bdg_trc.snapping();
  (void)st_prd;
  (void)period;
  *out_srf_p = nullptr;
  if (snap) {
    BdgSnpLin("***** Process[ydsf10M3()] *****");
    Bdgsnp("minpuv", "E", minpuv, 2, 2);
    Bdgsnp("maxpuv", "E", maxpuv, 2, 2);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  double* work = nullptr;
  double* brks = nullptr;
  double* cp2 = nullptr;
  YCrv* part = nullptr;
  auto release = [&]() {
    const int f = WmFreeWk(work) | WmFreeWk(brks) | WmFreeWk(cp2) | WmFreeCvC(part);
    work = brks = cp2 = nullptr;
    part = nullptr;
    return f;
  };
  auto fail = [&](const char* msg, int status) {
    release();
    return BdgFail(snap, msg, status);
  };

  const YBsrf* b = srf_p->bsrf_p;
  YCrv* gen = nullptr;
  int d = 0;
  if (b->styp == YBTABCYL) {
    gen = static_cast<const YTbcAtr*>(b->attribute_u)->crv_p;
  } else if (b->styp == YBREVOLUTION) {
    gen = static_cast<const YRvlAtr*>(b->attribute_u)->crv_p;
    d = 1;
  }
  if (gen == nullptr || gen->bcrv_p->crv_exp_p == nullptr) return fail(" styp error ", -9);
  const YCrvExp* e = gen->bcrv_p->crv_exp_p;
  const int m = e->m, nsgm = e->nsgm;
  const double* brk = e->bspl_ary_p->brk_p;
  const bool periodic = e->form == YPERIODIC;

  const double* list = brk;
  int nlist = nsgm;
  if (periodic) {
    work = SubPeriodBreaks(brk, nsgm, minpuv[d]);
    if (work == nullptr) return fail(" WmAllcWk error ", -10);
    list = work;
    nlist = 2 * nsgm;
  }
  int sbrk = 0, ebrk = 0;
  if (ydsf10M5(list, nlist, minpuv[d], maxpuv[d], &sbrk, &ebrk) != 0) {
    return fail(" ydsf10M5 error ", -9);
  }
  const int nseg = ebrk - sbrk;
  brks = TakeDoubles(nseg + 1);
  if (brks == nullptr) return fail(" WmAllcWk error ", -10);
  for (int j = 0; j <= nseg; ++j) brks[j] = list[sbrk + j];

  if (e->rat == YNRAT && e->unimlt == m) {
    const double* cp = e->bspl_ary_p->bspl_cp_p;
    int closed = 0;
    if (periodic) {
      const int n1 = nsgm * m + 1;
      cp2 = TakeDoubles(3 * (2 * nsgm * m + 1));
      if (cp2 == nullptr) return fail(" WmAllcWk error ", -10);
      for (int k = 0; k < 3 * n1; ++k) {
        cp2[k] = cp[k];
        cp2[3 * nsgm * m + k] = cp[k];
      }
      cp = cp2;
      closed = nseg == nsgm ? 1 : 0;
    }
    const int st = ygfc00(3, m, nseg, cp + 3 * m * sbrk, brks, closed, tol, &part);
    if (st != 0) return fail(" ygfc00 error ", st == -10 ? -10 : -9);
  } else {
    const int st = ydcv10(gen, brks[0], brks[nseg], 1, tol, &part);
    if (st < 0 || st == 3) return fail(" ydcv10 error ", -9);
  }

  int st = 0;
  if (d == 0) {
    const auto* a = static_cast<const YTbcAtr*>(b->attribute_u);
    st = ygtb00(part, a->norm_vec, 1.0, 1.0, tol, out_srf_p);
    if (st != 0) return fail(" ygtb00 error ", st == -10 ? -10 : -9);
  } else {
    const auto* a = static_cast<const YRvlAtr*>(b->attribute_u);
    st = ygrv00(part, a->pnt, a->rev_vec, 1, 0.0, 0.0, tol, out_srf_p);
    if (st != 0) return fail(" ygrv00 error ", st == -10 ? -10 : -9);
  }
  if (release() != 0) {
    WmFreeSfC(*out_srf_p);
    *out_srf_p = nullptr;
    return BdgFail(snap, " WmFreeWk error ", -10);
  }
  if (snap) BdgSnpLin("********** End[ydsf10M3()] ********** ");
  return 0;
}

// ---------------------------------------------------------------------------

namespace {

// The sides of the rectangle in loop order: the held direction's flag for
// yspr00, the held value and the running range.
struct Side {
  int dir_flag;
  double prm, ts, te;
};

void Sides(const double* mn, const double* mx, Side* s) {
  s[0] = {1, mn[1], mn[0], mx[0]};
  s[1] = {0, mx[0], mn[1], mx[1]};
  s[2] = {1, mx[1], mx[0], mn[0]};
  s[3] = {0, mn[0], mx[1], mn[1]};
}

int AddPole(int pole, int which) {
  if (pole == YNONE) return which;
  return pole == which ? pole : YB;
}

// The kept curves in loop order when sides collapsed along one
// non-periodic direction (c02: sides 0 or 2, else 1 or 3): the two
// replacement sides across the whole base range and the opposite side
// that remains.  0, or -9 when a range cannot be set.
int KeepAcross(bool c02, const bool* collapsed, YCrv** side, YCrv** repl, YCrv** keep,
               int* nkeep) {
  if (c02) {
    if (collapsed[0] && collapsed[2]) {
      keep[(*nkeep)++] = repl[0];
      keep[(*nkeep)++] = repl[1];
    } else if (collapsed[0]) {
      if (SetSideRange(side[2], YRALL, 0.0, 0.0) != 0) return -9;
      keep[(*nkeep)++] = repl[0];
      keep[(*nkeep)++] = side[2];
      keep[(*nkeep)++] = repl[1];
    } else {
      if (SetSideRange(side[0], YALL, 0.0, 0.0) != 0) return -9;
      keep[(*nkeep)++] = side[0];
      keep[(*nkeep)++] = repl[0];
      keep[(*nkeep)++] = repl[1];
    }
  } else {
    if (collapsed[1] && collapsed[3]) {
      keep[(*nkeep)++] = repl[0];
      keep[(*nkeep)++] = repl[1];
    } else if (collapsed[1]) {
      if (SetSideRange(side[3], YRALL, 0.0, 0.0) != 0) return -9;
      keep[(*nkeep)++] = repl[0];
      keep[(*nkeep)++] = repl[1];
      keep[(*nkeep)++] = side[3];
    } else {
      if (SetSideRange(side[1], YALL, 0.0, 0.0) != 0) return -9;
      keep[(*nkeep)++] = repl[0];
      keep[(*nkeep)++] = side[1];
      keep[(*nkeep)++] = repl[1];
    }
  }
  return 0;
}

// The results of ydsf10M1 to the snap output.
void SnapM1(int upole, int vpole, int nkeep, YCrv* const* keep, int npnt, double* const* pnt) {
  BdgSnpLin("***** Finish [ydsf10M1] *****");
  BdgSnpVal("*upole_p", "%d", upole);
  BdgSnpVal("*vpole_p", "%d", vpole);
  BdgSnpVal("*ctvnum_p", "%d", nkeep);
  BdgSnpVal("*pntnum_p", "%d", npnt);
  for (int k = 0; k < nkeep; ++k) WmSnpCrv(64332, "*out_crv_p[]", keep[k]);
  for (int k = 0; k < npnt; ++k) Bdgsnp("*out_point_p[]", "E", pnt[k], 3, 3);
}

}  // namespace

int ydsf10M1(YSrf* srf_p, const double* minpuv, const double* maxpuv, const int* st_prd,
             const double* period, const double* tol, int* upole_p, int* vpole_p,
             int* crvnum_p, int* pntnum_p, YCrv** out_crv_p, double** out_point_p) {
  BDG_TRACE(64332, "ydsf10M1");
  const bool snap = bdg_trc.snapping();
  (void)period;
  *crvnum_p = 0;
  *pntnum_p = 0;
  *upole_p = YNONE;
  *vpole_p = YNONE;
  if (snap) {
    BdgSnpLin("***** Process [ydsf10M1] ***** ");
    Bdgsnp("minpuv", "E", minpuv, 2, 2);
    Bdgsnp("maxpuv", "E", maxpuv, 2, 2);
    Bdgsnp("st_prd", "d", st_prd, 2, 2);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  YCrv* side[4] = {nullptr, nullptr, nullptr, nullptr};
  YCrv* repl[2] = {nullptr, nullptr};
  double* pnt[2] = {nullptr, nullptr};
  int npnt = 0;
  auto fail = [&](const char* msg, int status) {
    for (YCrv*& c : side) WmFreeCvC(c), c = nullptr;
    for (YCrv*& c : repl) WmFreeCvC(c), c = nullptr;
    for (int k = 0; k < npnt; ++k) WmFreeWk(pnt[k]);
    *upole_p = YNONE;
    *vpole_p = YNONE;
    return BdgFail(snap, msg, status);
  };

  const YBsrf* b = srf_p->bsrf_p;
  double slant = 1.0;
  if (b->styp == YBCONE) {
    const auto* a = static_cast<const YCneAtr*>(b->attribute_u);
    // Generator lines run by length, forward in v on either side of the
    // apex.
    slant = std::sqrt(a->radius * a->radius + a->pos * a->pos) / std::fabs(a->pos);
  }
  Side s[4];
  Sides(minpuv, maxpuv, s);
  static const int kPole[4] = {YS, YE, YE, YS};
  const double corner[4][2] = {{minpuv[0], minpuv[1]},
                               {maxpuv[0], maxpuv[1]},
                               {maxpuv[0], maxpuv[1]},
                               {minpuv[0], minpuv[1]}};
  bool collapsed[4] = {false, false, false, false};
  int status = 0;
  for (int k = 0; k < 4; ++k) {
    const int st = yspr00(srf_p, s[k].dir_flag, s[k].prm, tol, &side[k]);
    if (st == 0) {
      double ts = s[k].ts, te = s[k].te;
      if (b->styp == YBCONE && (k == 1 || k == 3)) ts *= slant, te *= slant;
      if (SetSideRange(side[k], YBND, ts, te) != 0) return fail(" yicv09 error ", -9);
      continue;
    }
    if (st == -10 || st == -50) return fail(" yspr00 error ", st);
    if (st != -2) return fail(" yspr00 error ", -9);
    collapsed[k] = true;
    status = 2;
    int* pole = s[k].dir_flag == 1 ? vpole_p : upole_p;
    *pole = AddPole(*pole, kPole[k]);
    const int run = s[k].dir_flag == 1 ? 0 : 1;
    if (st_prd[run] != 0) continue;
    pnt[npnt] = TakeDoubles(3);
    if (pnt[npnt] == nullptr) return fail(" WmAllcWk error ", -10);
    ++npnt;
    double val[3];
    if (yvsf00(b, corner[k], 0, val, nullptr) != 0) return fail(" yvsf00 error ", -9);
    for (int c = 0; c < 3; ++c) pnt[npnt - 1][c] = val[c];
  }

  // The curves of the boundary in loop order; the others are freed.
  YCrv* keep[4] = {nullptr, nullptr, nullptr, nullptr};
  int nkeep = 0;
  const int ncol = collapsed[0] + collapsed[1] + collapsed[2] + collapsed[3];
  if (ncol == 0) {
    for (int k = 0; k < 4; ++k) keep[nkeep++] = side[k];
  } else if (npnt == 2) {
    nkeep = 0;
  } else if (npnt == 1) {
    if (ncol != 1) return fail(" collapsed sides error ", -9);
    int k = 0;
    while (!collapsed[k]) ++k;
    YCrv* c = side[(k + 2) % 4];
    if (SetSideRange(c, YALL, 0.0, 0.0) != 0) return fail(" yicv09 error ", -9);
    keep[nkeep++] = c;
  } else {
    // Sides collapsed along non-periodic directions: the whole base range
    // is kept across them.
    double lim[2][2];
    int kind[2];
    if (yibs05(b, lim[0], lim[1], &kind[0], &kind[1]) != 0) return fail(" yibs05 error ", -9);
    const bool c02 = collapsed[0] || collapsed[2];
    const bool c13 = collapsed[1] || collapsed[3];
    if (c02 == c13) return fail(" collapsed sides error ", -9);
    // The new sides: c02 gives u = upper limit (forward in v) and u = lower
    // limit (backward); c13 gives v = lower limit (forward in u) and
    // v = upper limit (backward).
    const Side n0 = c02 ? Side{0, lim[0][1], minpuv[1], maxpuv[1]}
                        : Side{1, lim[1][0], minpuv[0], maxpuv[0]};
    const Side n1 = c02 ? Side{0, lim[0][0], maxpuv[1], minpuv[1]}
                        : Side{1, lim[1][1], maxpuv[0], minpuv[0]};
    const Side news[2] = {n0, n1};
    for (int k = 0; k < 2; ++k) {
      const int st = yspr00(srf_p, news[k].dir_flag, news[k].prm, tol, &repl[k]);
      if (st != 0) return fail(" yspr00 error ", st == -2 ? -50 : -9);
      if (SetSideRange(repl[k], YBND, news[k].ts, news[k].te) != 0)
        return fail(" yicv09 error ", -9);
    }
    if (KeepAcross(c02, collapsed, side, repl, keep, &nkeep) != 0) {
      return fail(" yicv09 error ", -9);
    }
  }
  if (*upole_p != YNONE && *vpole_p != YNONE) return fail(" poles in both directions ", -50);

  // Free what is not kept; the kept curves leave the cleanup lists.
  YCrv** all[6] = {&side[0], &side[1], &side[2], &side[3], &repl[0], &repl[1]};
  for (YCrv** c : all) {
    bool kept = false;
    for (int k = 0; k < nkeep; ++k) kept = kept || keep[k] == *c;
    if (!kept && WmFreeCvC(*c) != 0) {
      *c = nullptr;
      return fail(" WmFreeCvC error ", -10);
    }
    *c = nullptr;
  }
  // The kept curves go back on the cleanup list until they are handed out.
  for (int k = 0; k < nkeep; ++k) side[k] = keep[k];
  for (int k = 0; k < nkeep; ++k) {
    double len = 0.0;
    if (yicv10(3, keep[k], &len) != 0) return fail(" yicv10 error ", -9);
    if (len <= tol[0]) {
      status = 3;
      break;
    }
  }
  for (int k = 0; k < nkeep; ++k) out_crv_p[k] = keep[k];
  for (int k = 0; k < npnt; ++k) out_point_p[k] = pnt[k];
  *crvnum_p = nkeep;
  *pntnum_p = npnt;
  if (snap) SnapM1(*upole_p, *vpole_p, nkeep, keep, npnt, pnt);
  return status;
}

// ---------------------------------------------------------------------------

int ydsf10M4(int upole, int vpole, int crvnum, int pntnum, YCrv** out_crv_p,
             double** out_point_p, const double* tol, YSrf* srf_p) {
  BDG_TRACE(64335, "ydsf10M4");
  const bool snap = bdg_trc.snapping();
  (void)upole;
  (void)vpole;
  (void)tol;
  if (snap) BdgSnpLin("*** Process[ydsf10M4()] ***");
  std::int32_t form[2] = {YREG, YREG};
  std::int32_t nsg[2] = {0, 0};
  int nbnd = 0;
  if (pntnum == 0 && crvnum >= 2 && crvnum <= 4) {
    nbnd = 1;
    nsg[0] = crvnum;
  } else if (pntnum == 1 && crvnum == 1) {
    nbnd = 2;
    form[0] = YSING;
    nsg[0] = 1;
    nsg[1] = 1;
  } else if (pntnum == 2 && crvnum == 0) {
    nbnd = 2;
    form[0] = form[1] = YSING;
    nsg[0] = nsg[1] = 1;
  } else {
    return BdgFail(snap, " boundary counts error ", -9);
  }
  if (srf_p->cbnd_p != nullptr && WmFreeCbS2(srf_p->cbnd_p) != 0) {
    return BdgFail(snap, " WmFreeCbS2 error ", -10);
  }
  srf_p->cbnd_p = nullptr;
  srf_p->n_bnd = 0;
  YCbnd* loops = WmAllcCbSg(0, srf_p, nbnd, form, nsg);
  if (loops == nullptr) return BdgFail(snap, " WmAllcCbSg error ", -10);
  int ic = 0, ip = 0;
  YCbnd* loop = loops;
  for (int l = 0; l < nbnd; ++l, loop = loop->next_p) {
    YSgm* seg = loop->sgm_p;
    for (int k = 0; k < loop->n_sgm; ++k, seg = seg->next_p) {
      seg->slit = 0;
      if (loop->bnd_form == YSING) {
        const double* p = out_point_p[ip++];
        seg->xyz_p->x = p[0];
        seg->xyz_p->y = p[1];
        seg->xyz_p->z = p[2];
        seg->uv_p->x = seg->uv_p->y = seg->uv_p->z = 0.0;
      } else {
        seg->crv_p = out_crv_p[ic++];
        seg->crv_p->box_effect = YNEFFECT;
        seg->prm_crv_p = nullptr;
      }
    }
  }
  srf_p->uv_effect = YNEFFECT;
  if (snap) {
    BdgSnpLin("***** End[ydsf10M4()] *****");
    BdgSnpVal("nbnd", "%d", nbnd);
    Bdgsnp("nsgm[]", "d", nsg, nbnd, nbnd);
    Bdgsnp("bndtyp[]", "d", form, nbnd, nbnd);
  }
  return 0;
}

// ---------------------------------------------------------------------------

int ydsf10(const YSrf* srf_p, const double* minuv, const double* maxuv, const double* tol,
           YSrf** out_srf_p) {
  BDG_TRACE(64330, "ydsf10");
  const bool snap = bdg_trc.snapping();
  *out_srf_p = nullptr;
  if (snap) {
    BdgSnpLin("******** Process[ydsf10()] ********");
    BdgSnpAdr("srf_p", srf_p);
    Bdgsnp("minuv", "E", minuv, 2, 2);
    Bdgsnp("maxuv", "E", maxuv, 2, 2);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  if (srf_p == nullptr || srf_p->bsrf_p == nullptr) return BdgFail(snap, " srf_p error ", -1);
  YSrf* nsrf = nullptr;
  YCrv* crv[4] = {nullptr, nullptr, nullptr, nullptr};
  double* pnt[2] = {nullptr, nullptr};
  int crvnum = 0, pntnum = 0;
  auto fail = [&](const char* msg, int status) {
    for (int k = 0; k < crvnum; ++k) WmFreeCvC(crv[k]);
    for (int k = 0; k < pntnum; ++k) WmFreeWk(pnt[k]);
    crvnum = pntnum = 0;
    WmFreeSfC(nsrf);
    nsrf = nullptr;
    return BdgFail(snap, msg, status);
  };
  const YBsrf* b = srf_p->bsrf_p;
  int status = 0;
  int upole = YNONE, vpole = YNONE;

  YPoleInf* pi = nullptr;
  int st = yibs03(b, &pi);
  if (st < 0) return fail(" yibs03 error ", st);
  if (st == 0 && pi != nullptr) {
    if (pi->poleu != YNONE && pi->polev != YNONE &&
        (std::fabs(minuv[0] - maxuv[0]) < 1.0e-8 || std::fabs(minuv[1] - maxuv[1]) < 1.0e-8)) {
      return fail(" rectangle too thin ", -1);
    }
    upole = pi->poleu;
    vpole = pi->polev;
  }
  double period[2];
  int st_prd[2];
  st = yibs02(b, period, st_prd);
  if (st != 0) return fail(" yibs02 error ", (st == -50 || st == -1) ? st : -9);
  double minpuv[2], maxpuv[2];
  st = ydsf10M0(srf_p, minuv, maxuv, st_prd, period, minpuv, maxpuv);
  if (st == -1) return fail(" ydsf10M0 error ", -1);
  if (st < 0) return fail(" ydsf10M0 error ", -9);
  if (st == 1) status = 1;

  const YCrv* gen = nullptr;
  if (b->styp == YBTABCYL) gen = static_cast<const YTbcAtr*>(b->attribute_u)->crv_p;
  if (b->styp == YBREVOLUTION) gen = static_cast<const YRvlAtr*>(b->attribute_u)->crv_p;
  if (b->styp == YBFSRF) {
    const YSrfExp* e = b->srf_exp_p;
    const bool bezier =
        e->ratu == YNRAT && e->ratv == YNRAT && e->unimltu == e->mu && e->unimltv == e->mv;
    st = bezier ? ydsf10M2(srf_p, minpuv, maxpuv, upole, vpole, st_prd, period, tol, &nsrf)
                : ydsf10M6(srf_p, minpuv, maxpuv, upole, vpole, st_prd, period, tol, &nsrf);
    if (st != 0) {
      return fail(bezier ? " ydsf10M2 error " : " ydsf10M6 error ",
                  (st == -50 || st == -10 || st == -1) ? st : -9);
    }
    nsrf->pareaf = YCONBND;
  } else if (gen != nullptr && gen->ltyp == YFREE) {
    st = ydsf10M3(srf_p, minpuv, maxpuv, st_prd, period, tol, &nsrf);
    if (st != 0) return fail(" ydsf10M3 error ", st == -10 ? -10 : -9);
  } else {
    nsrf = WmPCpySfC(nullptr, srf_p);
    if (nsrf == nullptr) return fail(" WmPCpySfC error ", -10);
    nsrf->srf_side = TRUE;
    nsrf->pareaf = YCONBND;
  }

  st = ydsf10M1(nsrf, minpuv, maxpuv, st_prd, period, tol, &upole, &vpole, &crvnum, &pntnum, crv,
                pnt);
  if (st == 2 || st == 3) status = st;
  else if (st == -50 || st == -10) return fail(" ydsf10M1 error ", st);
  else if (st != 0) return fail(" ydsf10M1 error ", -9);

  st = ydsf10M4(upole, vpole, crvnum, pntnum, crv, pnt, tol, nsrf);
  if (st != 0) return fail(" ydsf10M4 error ", st == -10 ? -10 : -9);
  crvnum = 0;  // the surface owns the curves now
  int freed = 0;
  for (int k = 0; k < pntnum; ++k) freed |= WmFreeWk(pnt[k]);
  pntnum = 0;
  if (freed != 0) return fail(" WmFreeWk error ", -10);

  if (srf_p->srf_side == FALSE) {
    YSrf* rev = nullptr;
    st = yrsfM0(nsrf, &rev);
    if (st != 0) return fail(" yrsfM0 error ", st);
    const int f = WmFreeSfC(nsrf);
    nsrf = rev;
    if (f != 0) return fail(" WmFreeSfC error ", -10);
  }

  if (nsrf->parea_p != nullptr) WmFreePa(nsrf->parea_p);
  nsrf->parea_p = nullptr;
  st = ygpa00(nsrf);
  if (st != 0) return fail(" ygpa00 error ", (st == -10 || st == -9) ? st : -9);
  nsrf->pareaf = YCONBND;
  nsrf->box_effect = YNEFFECT;
  *out_srf_p = nsrf;
  if (snap) {
    BdgSnpLin("*********** End[ydsf10()] ***********");
    BdgSnpVal("stat", "%d", status);
    WmSnpSrf(bdg_trc.id(), "**out_srf_p", nsrf, 0);
  }
  return status;
}
