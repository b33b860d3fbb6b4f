// Checks of the data of free surfaces made from control points: period and
// pole flags turned into forms and pole codes, increasing break lists, and
// the agreement of each direction's net with its periodicity (an open
// direction whose net closes on itself becomes YCLOSE). Comparisons use the
// fixed distance 1e-8.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/ysurface.h"

namespace {

constexpr double kSame = 1.0e-8;

const char* FormName(int form) {
  return form == YOPEN ? "*form_p : YOPEN" : form == YCLOSE ? "*form_p : YCLOSE" : "*form_p : YPERIODIC";
}

const char* PoleName(bool u, int code) {
  static const char* const kU[4] = {"*poleu_code_p : YNONE", "*poleu_code_p : YS",
                                    "*poleu_code_p : YE", "*poleu_code_p : YB"};
  static const char* const kV[4] = {"*polev_code_p : YNONE", "*polev_code_p : YS",
                                    "*polev_code_p : YE", "*polev_code_p : YB"};
  return (u ? kU : kV)[code - YNONE];
}

// Point p and q of the net match.
bool Match(int hdim, int rat, const double* cp, const double* wt, long p, long q) {
  const double* a = cp + p * hdim;
  const double* b = cp + q * hdim;
  if (rat == YRAT && hdim == 4) {
    for (int k = 0; k < 4; ++k)
      if (std::fabs(a[k] - b[k]) > kSame) return false;
    return true;
  }
  double d = 0.0;
  znpp00(3, a, b, &d);
  if (d > kSame) return false;
  if (rat == YRAT && wt != nullptr && std::fabs(wt[p] - wt[q]) > kSame) return false;
  return true;
}

// dir 0 u, 1 v.
int CheckDirection(int dir, int hdim, int rat, int deg, int nsgm, const std::int32_t* mlt,
                   int ncpu, int ncpv, const double* cp, const double* wt, int period,
                   int* form_p) {
  const bool snap = BdgCallerSnaps();
  if (hdim != 3 && hdim != 4) {
    if (snap) BdgSnpLin("hdim is illegal");
    BdgErrSts(-9);
    return -9;
  }
  if (snap) {
    BdgSnpLin(rat == YRAT ? "rat: YRAT" : "rat: YNRAT");
    BdgSnpLin(dir == 0 ? "<< ｕ方向の閉曲面判定と周期性の整合検査 >>"
                       : "<< ｖ方向の閉曲面判定と周期性の整合検査 >>");
  }
  const int n = dir == 0 ? ncpu : ncpv;      // points along the direction
  const int lines = dir == 0 ? ncpv : ncpu;  // rows (u) or columns (v)
  auto at = [&](int line, int k) {
    return dir == 0 ? static_cast<long>(line) * ncpu + k : static_cast<long>(k) * ncpu + line;
  };
  int status = 0;
  if (period == 1) {
    const int c = deg - mlt[0] + 1;
    for (int l = 0; l < lines; ++l)
      for (int i = 0; i < c; ++i)
        if (!Match(hdim, rat, cp, wt, at(l, i), at(l, n - c + i))) status = -1;
    if (status != 0) BdgErrSts(status);
    return status;
  }
  int same = 1;
  for (int l = 0; l < lines && same == 1; ++l)
    if (!Match(hdim, rat, cp, wt, at(l, 0), at(l, n - 1))) same = 0;
  if (snap) BdgSnpVal("** same_flag **", "%d", same);
  if (same == 1 && nsgm > 1) {
    *form_p = YCLOSE;
    if (snap) BdgSnpLin(dir == 0 ? "ｕ方向に YCLOSE" : "ｖ方向に YCLOSE");
  }
  return 0;
}

}  // namespace

int zwprdfgD0(int trans_dir, int* period_flag_p, int* form_p) {
  BDG_TRACE(66336, "zwprdfgD0");
  const bool snap = bdg_trc.snapping();
  if (trans_dir == 1) {
    if (*period_flag_p == 0) *form_p = YOPEN;
    else if (*period_flag_p == 1) *form_p = YPERIODIC;
    else {
      BdgErrSts(-1);
      return -1;
    }
  } else {
    if (*form_p == YOPEN || *form_p == YCLOSE) *period_flag_p = 0;
    else if (*form_p == YPERIODIC) *period_flag_p = 1;
    else {
      BdgErrSts(-1);
      return -1;
    }
  }
  if (snap) BdgSnpLin(FormName(*form_p));
  return 0;
}

int zwpolfgD0(int trans_dir, int* poleu_flag_p, int* polev_flag_p, int* poleu_code_p,
              int* polev_code_p) {
  BDG_TRACE(66337, "zwpolfgD0");
  const bool snap = bdg_trc.snapping();
  static constexpr int kCode[4] = {YNONE, YS, YE, YB};
  auto convert = [&](int* flag, int* code) {
    if (trans_dir == 1) {
      if (*flag < 0 || *flag > 3) return false;
      *code = kCode[*flag];
    } else {
      if (*code < YNONE || *code > YB) return false;
      *flag = *code - YNONE;
    }
    return true;
  };
  if (!convert(poleu_flag_p, poleu_code_p) || !convert(polev_flag_p, polev_code_p)) {
    BdgErrSts(-1);
    return -1;
  }
  if (snap) {
    BdgSnpLin(PoleName(true, *poleu_code_p));
    BdgSnpLin(PoleName(false, *polev_code_p));
  }
  return (*poleu_code_p != YNONE || *polev_code_p != YNONE) ? 1 : 0;
}

int zwbrkckD0(int nbp, const double* brk) {
  BDG_TRACE(66338, "zwbrkckD0");
  if (nbp <= 1) {
    BdgErrSts(-1);
    return -1;
  }
  for (int i = 1; i < nbp; ++i) {
    if (!(brk[i] > brk[i - 1] + kSame)) {
      BdgErrSts(-2);
      return -2;
    }
  }
  return 0;
}

int ygfsD0(int hdim, int rat, int deg, int nsgm, const std::int32_t* mlt, int ncpu, int ncpv,
           const double* cp_ary, const double* weight_ary, int periodu, const double* tol,
           int* form_p) {
  BDG_TRACE(66332, "ygfsD0");
  (void)tol;
  return CheckDirection(0, hdim, rat, deg, nsgm, mlt, ncpu, ncpv, cp_ary, weight_ary, periodu,
                        form_p);
}

int ygfsD1(int hdim, int rat, int deg, int nsgm, const std::int32_t* mlt, int ncpu, int ncpv,
           const double* cp_ary, const double* weight_ary, int periodv, const double* tol,
           int* form_p) {
  BDG_TRACE(66333, "ygfsD1");
  (void)tol;
  return CheckDirection(1, hdim, rat, deg, nsgm, mlt, ncpu, ncpv, cp_ary, weight_ary, periodv,
                        form_p);
}
