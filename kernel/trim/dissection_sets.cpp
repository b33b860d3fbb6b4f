// Crossing sets of a dissection list: grouping coincident crossings into
// sets with their curve parameters, the extraction triggers from the states
// around each crossing (with the repair of a group split by the seam of a
// closed curve), and the turn of a closed curve's list to its first start.
#include <cmath>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

YDscData* Ahead(YDscData* d, int n) {
  for (int k = 0; k < n; ++k) d = d->next_p;
  return d;
}
YDscData* Behind(YDscData* d, int n) {
  for (int k = 0; k < n; ++k) d = d->prev_p;
  return d;
}

// Moves the contents of from to the place of to, the contents between
// them moving one place back towards from (ring links kept).
void MoveForward(YDscData* from, const YDscData* to) {
  while (from != to) {
    ydscLc2(from, from->next_p);
    from = from->next_p;
  }
}
void MoveBackward(YDscData* from, const YDscData* to) {
  while (from != to) {
    ydscLc2(from, from->prev_p);
    from = from->prev_p;
  }
}

}  // namespace

int ydscK04(YDscHead* dschd, const double* tol) {
  BDG_TRACE(BDG_ID_ydscK04, "ydscK04");
  const bool snap = bdg_trc.snapping();
  if (dschd == nullptr || dschd->data_p == nullptr) return 0;
  YDscData* cur = dschd->data_p;
  int done = 0;
  while (done < dschd->data_num) {
    double told = 0.0;
    if (dschd->crv3_p == nullptr || ybcv00(dschd->crv3_p->bcrv_p, cur->cs3prm, tol, &told) != 0)
      return BdgFail(snap, "ydscK04->ybcv00--ERR", -9);
    int num = 1;
    YDscData* next = nullptr;
    ydscFg2(dschd, cur, told, tol, &num, &next);
    // A run never takes records that already belong to a set (a run at the
    // end of the ring may reach round into the first set).
    if (num > dschd->data_num - done) num = dschd->data_num - done;
    next = Ahead(cur, num);
    auto* st = static_cast<YDscSet*>(ydscLcr(2));
    if (st == nullptr) return BdgFail(snap, "ydscK04->ydscLcr--ERR", -10);
    st->num = num;
    st->start_p = cur;
    st->end_p = next->prev_p;
    const YDscData* pick = nullptr;
    bool end_pick = false;
    if (dschd->st_prd2 == 0) {
      const YDscData* d = cur;
      for (int k = 0; k < num && pick == nullptr; ++k, d = d->next_p)
        if (d->data_type == 0) pick = d, end_pick = true;
    }
    double best = 100.0 * tol[0];
    if (pick == nullptr) {
      const YDscData* d = cur;
      for (int k = 0; k < num; ++k, d = d->next_p) {
        const double dist = std::sqrt(zqDist2(3, d->cb_xyz, d->cs_xyz));
        if (dist < best) best = dist, pick = d;
      }
    }
    if (pick != nullptr && (end_pick || best < 0.1 * tol[0])) {
      st->cs2prm = pick->cs2prm;
      st->cs3prm = pick->cs3prm;
    } else {
      double s2 = 0.0, s3 = 0.0;
      const YDscData* d = cur;
      for (int k = 0; k < num; ++k, d = d->next_p) s2 += d->cs2prm, s3 += d->cs3prm;
      st->cs2prm = s2 / num;
      st->cs3prm = s3 / num;
    }
    ydscLa1(dschd, st);
    done += num;
    cur = next;
  }
  return 0;
}

int ydscK06(YDscHead* dschd, const double* tol) {
  BDG_TRACE(BDG_ID_ydscK06, "ydscK06");
  if (dschd == nullptr || dschd->set_p == nullptr) return 0;
  YDscSet* st = dschd->set_p;
  for (int i = 0; i < dschd->set_num; ++i, st = st->next_p) {
    int starts = 0, ends = 0, none = 0;
    YDscData* d = st->start_p;
    for (int k = 0; k < st->num; ++k, d = d->next_p) {
      int type = 0;
      if (ydscLck(d->cros_prev, d->cros_post, &type) != 0) return 1;
      (type == 1 ? starts : type == 2 ? ends : none) += 1;
    }
    st->detect_trig = 0;
    if (starts > ends && starts > none) st->detect_trig = 1;
    else if (ends > starts && ends > none) st->detect_trig = 2;
    if (st->detect_trig == 0) continue;
    d = st->start_p;
    for (int k = 0; k < st->num; ++k, d = d->next_p) d->csends_flag = st->detect_trig;
  }
  if (dschd->set_num < 2) return 0;
  YDscSet* first = dschd->set_p;
  YDscSet* last = first->prev_p;
  if (zqDist2(3, first->start_p->cs_xyz, last->end_p->cs_xyz) >= tol[0] * tol[0]) return 0;
  if (first->detect_trig == 0 && last->detect_trig != 0 && first->num > 1) {
    // The first set's other records go before the last set's last record.
    const int moved = first->num - 1;
    YDscData* lastrec = last->end_p;
    for (int k = 0; k < moved; ++k) MoveForward(first->start_p->next_p, lastrec->prev_p);
    for (YDscSet* s = first->next_p; s != first; s = s->next_p) {
      s->start_p = Behind(s->start_p, moved);
      if (s != last) s->end_p = Behind(s->end_p, moved);
    }
    YDscData* d = Behind(lastrec, moved);
    for (int k = 0; k < moved; ++k, d = d->next_p) {
      d->cs2prm = last->cs2prm;
      d->cs3prm = last->cs3prm;
      d->csends_flag = lastrec->csends_flag;
    }
    last->num += moved;
    first->num = 1;
    first->end_p = first->start_p;
  } else if (first->detect_trig != 0 && last->detect_trig == 0 && last->num > 1) {
    // The last set's other records go after the first set's first record.
    const int moved = last->num - 1;
    YDscData* firstrec = first->start_p;
    for (int k = 0; k < moved; ++k) MoveBackward(last->end_p->prev_p, firstrec->next_p);
    for (YDscSet* s = first; s != last; s = s->next_p) {
      if (s != first) s->start_p = Ahead(s->start_p, moved);
      s->end_p = Ahead(s->end_p, moved);
    }
    YDscData* d = firstrec->next_p;
    for (int k = 0; k < moved; ++k, d = d->next_p) {
      d->cs2prm = first->cs2prm;
      d->cs3prm = first->cs3prm;
      d->csends_flag = firstrec->csends_flag;
    }
    first->num += moved;
    last->num = 1;
    last->start_p = last->end_p;
  }
  return 0;
}

int ydscK07(YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK07, "ydscK07");
  const bool snap = bdg_trc.snapping();
  if (dschd == nullptr || dschd->st_prd3 != 0 || dschd->set_p == nullptr) return 0;
  YDscSet* first = dschd->set_p;
  YDscSet* last = first->prev_p;
  if (first->detect_trig == 1 && last->detect_trig == 2) {
    if (std::fabs(std::fabs(last->cs3prm - first->cs3prm) - dschd->period3) > 1e-6) return 0;
    bool between = false;
    for (YDscSet* s = first->next_p; s != last; s = s->next_p) between = between || s->detect_trig != 0;
    if (between) {
      for (YDscSet* s : {first, last}) {
        s->detect_trig = 0;
        YDscData* d = s->start_p;
        for (int k = 0; k < s->num; ++k, d = d->next_p) d->csends_flag = YOFF;
      }
    }
  }
  YDscSet* start = first;
  for (int i = 0; i < dschd->set_num && start->detect_trig != 1; ++i) start = start->next_p;
  if (start->detect_trig != 1 || start == first) return 0;
  double shift2 = dschd->period2;
  if (dschd->st_prd2 != 0 && dschd->st_prd2 != 1) {
    double par[2] = {0.0, 0.0};
    int kind = 0;
    if (yvtp01(dschd->crv2_p, par, &kind) < 0) return BdgFail(snap, "ydscK07->yvtp01--ERR", -9);
    shift2 = kind == 0 ? std::fabs(par[1] - par[0]) : dschd->period3;
  }
  for (YDscSet* s = first; s != start; s = s->next_p) {
    s->cs3prm += dschd->period3;
    s->cs2prm += shift2;
    YDscData* d = s->start_p;
    for (int k = 0; k < s->num; ++k, d = d->next_p) {
      d->cs3prm += dschd->period3;
      d->cs2prm += shift2;
    }
  }
  dschd->set_p = start;
  dschd->data_p = start->start_p;
  return 0;
}
