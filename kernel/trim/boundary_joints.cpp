// Joint records that close a loop's chain in uv, walking along pole lines
// where the chain meets a pole, and the kind of a loop from the total
// turning of its chain (with the seam jump of a loop that runs once across
// a period).
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/yspline.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

// Appends one joint from a to b. box_first: the box is taken before the
// half-period rule moves b (else after it). per: the period of each
// direction, 0 where not periodic. Null seg for joints without a segment.
int AddJoint(CBOUNDARY_DATA* cbd, int cbnd_no, int seg_no, YSgm* seg, const double* a,
             const double* b_in, const double* per, bool box_first, bool half_rule) {
  auto* j = static_cast<SEGMENT_DATA*>(ygpaLcr(2));
  if (j == nullptr) return -10;
  double b[2] = {b_in[0], b_in[1]};
  if (box_first) trim::PairUv(a, b, j->box);
  if (half_rule) {
    for (int d = 0; d < 2; ++d) {
      if (per[d] <= 0.0) continue;
      const double diff = b[d] - a[d];
      if (diff > per[d] / 2.0) b[d] -= per[d];
      else if (diff < -per[d] / 2.0) b[d] += per[d];
    }
  }
  if (!box_first) trim::PairUv(a, b, j->box);
  j->cbnd_no = cbnd_no;
  j->seg_no = seg_no;
  j->seg_form = 3;
  j->shift_form = 0;
  j->seg_p = seg;
  j->spnt[0] = a[0], j->spnt[1] = a[1], j->spnt[2] = 0.0;
  j->epnt[0] = b[0], j->epnt[1] = b[1], j->epnt[2] = 0.0;
  ygpaLa2(cbd, 0, j);
  return 0;
}

void ShiftedStart(const SEGMENT_DATA* r, double* p) {
  p[0] = r->spnt[0] + r->shiftU;
  p[1] = r->spnt[1] + r->shiftV;
}
void ShiftedEnd(const SEGMENT_DATA* r, double* p) {
  p[0] = r->epnt[0] + r->shiftU;
  p[1] = r->epnt[1] + r->shiftV;
}

}  // namespace

int ygpaL2(CBOUNDARY_DATA* cbd_p, int cbnd_no, int nseg, const YSrf* srf, const int* st_prd,
           const double* period, const double* /*tol*/) {
  BDG_TRACE(BDG_ID_ygpaL2, "ygpaL2");
  const bool snap = bdg_trc.snapping();
  if (cbd_p == nullptr || cbnd_no < 1 || nseg < 1 || cbd_p->sgd_p == nullptr) return 0;
  const double per[2] = {st_prd[0] == 0 ? period[0] : 0.0, st_prd[1] == 0 ? period[1] : 0.0};
  SEGMENT_DATA* first = cbd_p->sgd_p;
  if (nseg == 1 && first->spnt_pole == 0 && first->epnt_pole == 0) {
    const YCrv* uvc = first->seg_p != nullptr ? first->seg_p->prm_crv_p : nullptr;
    if (uvc != nullptr && (uvc->ltyp == YCIRCLE || uvc->ltyp == YELLIPSE)) return 0;
    double s[3], e[3];
    if (uvc == nullptr || yvtp00(uvc, 1, e) < 0 || yvtp00(uvc, 0, s) < 0)
      return BdgFail(snap, "ygpaL2->yvtp00 error", -9);
    if (AddJoint(cbd_p, cbnd_no, first->seg_no, first->seg_p, e, s, per, false, true) != 0)
      return BdgFail(snap, "ygpaL2->ygpaLcr_error3", -10);
    return 0;
  }
  const YPoleInf* pi = nullptr;
  bool pole_asked = false;
  const bool left = srf->srf_side == TRUE;
  SEGMENT_DATA* cur = first;
  for (int k = 0; k < nseg; ++k) {
    // Joints are appended behind the last record: the last one's successor
    // is the first record again.
    SEGMENT_DATA* next = k == nseg - 1 ? first : cur->next_p;
    double a[2], b[2];
    ShiftedEnd(cur, a);
    ShiftedStart(next, b);
    if (next->spnt_pole == 0) {
      if (AddJoint(cbd_p, cbnd_no, cur->seg_no, cur->seg_p, a, b, per, true, true) != 0)
        return BdgFail(snap, "ygpaL2->ygpaLcr_error3", -10);
    } else {
      if (!pole_asked) {
        YPoleInf* got = nullptr;
        if (yibs03(srf->bsrf_p, &got) < 0) return BdgFail(snap, "ygpaL2->yibs03 error", -9);
        pi = got;
        pole_asked = true;
      }
      const int flag = (cur->epnt_pole >= 1 && cur->epnt_pole <= 4) ? cur->epnt_pole
                                                                     : next->spnt_pole;
      double p1[2] = {a[0], a[1]}, p2[2] = {b[0], b[1]};
      if (pi != nullptr) {
        if (flag == 1 || flag == 3) {
          const double par = flag == 1 ? pi->str_poleu_par : pi->end_poleu_par;
          const bool lower = flag == 1 ? (left && b[1] > a[1]) : (!left && b[1] > a[1]);
          const bool raise = flag == 1 ? (!left && b[1] < a[1]) : (left && b[1] < a[1]);
          if (lower) b[1] -= per[1];
          if (raise) b[1] += per[1];
          p1[0] = par, p1[1] = a[1];
          p2[0] = par, p2[1] = b[1];
        } else if (flag == 2 || flag == 4) {
          const double par = flag == 2 ? pi->str_polev_par : pi->end_polev_par;
          const bool raise = flag == 2 ? (left && b[0] < a[0]) : (!left && b[0] < a[0]);
          const bool lower = flag == 2 ? (!left && b[0] > a[0]) : (left && b[0] > a[0]);
          if (lower) b[0] -= per[0];
          if (raise) b[0] += per[0];
          p1[0] = a[0], p1[1] = par;
          p2[0] = b[0], p2[1] = par;
        }
      }
      const double* ends[4] = {a, p1, p2, b};
      for (int j = 0; j < 3; ++j) {
        if (AddJoint(cbd_p, cbnd_no, cur->seg_no, nullptr, ends[j], ends[j + 1], per, true,
                     false) != 0)
          return BdgFail(snap, "ygpaL2->ygpaLcr_error3", -10);
      }
    }
    cur = next;
  }
  return 0;
}

namespace {

bool Trimming(const SEGMENT_DATA* r) { return r->seg_form == 1 && r->seg_p != nullptr; }

// The total turning of the loop's chain (shifted points when shifted);
// with seam, the largest gap at a start off the poles and its two points.
int Turning(const CBOUNDARY_DATA* cbd, const double* ptol, bool shifted, const char* errmsg,
            bool snap, double* total, double* gap, double* ga, double* gb) {
  *total = 0.0;
  *gap = 0.0;
  const SEGMENT_DATA* f = cbd->sgd_p;
  for (int k = 0; k < cbd->seg_n && !Trimming(f); ++k) f = f->next_p;
  if (!Trimming(f)) return 1;
  auto ends = [&](const SEGMENT_DATA* r, double* s, double* e) {
    const double su = shifted ? r->shiftU : 0.0, sv = shifted ? r->shiftV : 0.0;
    s[0] = r->spnt[0] + su, s[1] = r->spnt[1] + sv;
    e[0] = r->epnt[0] + su, e[1] = r->epnt[1] + sv;
  };
  double ts[3], te[3], ang = 0.0;
  if (ywangcvJ1(f->seg_p->prm_crv_p, ptol, ts, te, &ang) != 0) return BdgFail(snap, errmsg, -30);
  double prevdir[3] = {te[0], te[1], 0.0};
  double prevend[2], s[2], e[2];
  ends(f, s, prevend);
  const SEGMENT_DATA* r = f;
  for (int k = 0; k < cbd->seg_n; ++k) {
    r = r->next_p;
    if (!Trimming(r)) continue;
    if (ywangcvJ1(r->seg_p->prm_crv_p, ptol, ts, te, &ang) != 0) return BdgFail(snap, errmsg, -30);
    ends(r, s, e);
    const double dx = s[0] - prevend[0], dy = s[1] - prevend[1];
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len > ptol[0]) {
      const double dir[3] = {dx / len, dy / len, 0.0};
      double a = 0.0;
      zqvt14(prevdir, dir, &a);
      *total += a;
      if (len > *gap && r->spnt_pole == 0) {
        *gap = len;
        ga[0] = prevend[0], ga[1] = prevend[1];
        gb[0] = s[0], gb[1] = s[1];
      }
      for (int i = 0; i < 3; ++i) prevdir[i] = dir[i];
      prevend[0] = s[0], prevend[1] = s[1];
    }
    double a = 0.0;
    const double first_dir[3] = {ts[0], ts[1], 0.0};
    zqvt14(prevdir, first_dir, &a);
    *total += a + ang;
    prevend[0] = e[0], prevend[1] = e[1];
    prevdir[0] = te[0], prevdir[1] = te[1], prevdir[2] = 0.0;
  }
  return 0;
}

int KindByTurning(double total) {
  if (total > 0.1) return 5;
  if (total < -0.1) return 6;
  return 0;
}

}  // namespace

int ygpaL3(const CBOUNDARY_DATA* cbd_p, const double* ptol, int* loop) {
  BDG_TRACE(BDG_ID_ygpaL3, "ygpaL3");
  const bool snap = bdg_trc.snapping();
  *loop = 0;
  if (cbd_p == nullptr || cbd_p->sgd_p == nullptr) return 0;
  double total, gap, ga[2], gb[2];
  const int st = Turning(cbd_p, ptol, false, "ygpaL3 : ywangcvJ1 error", snap, &total, &gap, ga, gb);
  if (st < 0) return st;
  if (st == 0) *loop = KindByTurning(total);
  return 0;
}

int ygpaL4(const CBOUNDARY_DATA* cbd_p, const double* ptol, int* loop) {
  BDG_TRACE(BDG_ID_ygpaL4, "ygpaL4");
  const bool snap = bdg_trc.snapping();
  *loop = 0;
  if (cbd_p == nullptr || cbd_p->sgd_p == nullptr) return 0;
  double total, gap, ga[2], gb[2];
  const int st = Turning(cbd_p, ptol, true, "ygpaL4 : ywangcvJ1 error", snap, &total, &gap, ga, gb);
  if (st < 0) return st;
  if (st > 0) return 0;
  if (gap > ptol[0]) {
    const double du = gb[0] - ga[0], dv = gb[1] - ga[1];
    const double wu = cbd_p->boxbase[2] - cbd_p->boxbase[0];
    const double wv = cbd_p->boxbase[3] - cbd_p->boxbase[1];
    if (std::fabs(du) >= ptol[0]) {
      if (std::fabs(dv) < ptol[0] && wu - ptol[0] < gap) {
        *loop = du > 0.0 ? 2 : 1;
        return 0;
      }
    } else if (wv - ptol[0] < gap) {
      *loop = dv > 0.0 ? 4 : 3;
      return 0;
    }
  }
  *loop = KindByTurning(total);
  return 0;
}
