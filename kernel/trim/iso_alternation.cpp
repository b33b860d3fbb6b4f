// States and triggers of a crossing list made along an iso-parameter line
// by the exact line tests: the curve enters and leaves the face at
// successive crossings (a closed curve takes its phase from the first
// stretch the in/out samples decide), each set's trigger follows from the
// types of its crossings, and a closed curve's list is turned to begin at
// a start.
#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

void SetStates(YDscData* d, int prev, int post) {
  d->cros_prev = prev;
  d->cros_post = post;
  d->cros_flag = 1;
}

// Gives the records of a ring from d on, n of them, the pair states
// (a_prev, a_post) and (b_prev, b_post) alternately. An odd record left
// over takes the first pair's states and no record outside the n is
// written.
void Alternate(YDscData* d, int n, int a_prev, int a_post, int b_prev, int b_post) {
  for (int k = 0; k < n; ++k, d = d->next_p) {
    if (k % 2 == 0) SetStates(d, a_prev, a_post);
    else SetStates(d, b_prev, b_post);
  }
}

}  // namespace

int ydscK15_01(YSrf* /*srf*/, const double* /*tol*/, YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK15_01, "ydscK15_01");
  Alternate(dschd->data_p, dschd->data_num, 2, 1, 1, 2);
  return 0;
}

int ydscK15_02(YSrf* srf, const double* tol, YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK15_02, "ydscK15_02");
  const bool snap = bdg_trc.snapping();
  int answer = 3;
  const YDscData* from = nullptr;
  const YDscSet* st = dschd->set_p;
  for (int i = 0; i + 1 < dschd->set_num && st != nullptr; ++i, st = st->next_p) {
    const double t0 = st->end_p->cs3prm;
    const double t1 = st->next_p->start_p->cs3prm;
    const int a = ydscL4(srf, dschd->crv3_p, t0, t1, 4, tol);
    if (a < 0) return BdgFail(snap, "ydscK15->ydscL4(post)--ERR", -30);
    if (a == 1 || a == 2) {
      answer = a;
      from = st->end_p;
      break;
    }
  }
  const int n = dschd->data_num;
  YDscData* first = dschd->data_p;
  if (answer == 3) {
    Alternate(first, n, 2, 2, 2, 2);
    return 0;
  }
  int c = 1;
  for (const YDscData* d = first; d != from && c <= n; d = d->next_p) ++c;
  const bool inside_first = (answer == 1 && c % 2 == 1) || (answer == 2 && c % 2 == 0);
  YDscData* last = first->prev_p;
  if (inside_first) {
    Alternate(first->next_p, n - 2, 1, 2, 2, 1);
    SetStates(first, 4, 1);
    if (n > 1) SetStates(last, 1, 4);
  } else {
    Alternate(first->next_p, n - 2, 2, 1, 1, 2);
    SetStates(first, 2, 2);
    if (n > 1) SetStates(last, 2, 2);
  }
  return 0;
}

int ydscK15(YSrf* srf, const double* tol, YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK15, "ydscK15");
  const bool snap = bdg_trc.snapping();
  if (dschd == nullptr || dschd->set_p == nullptr || dschd->data_p == nullptr) return 0;
  if (dschd->st_prd3 == 0 || dschd->st_prd3 == 1) {
    const int st = ydscK15_02(srf, tol, dschd);
    if (st != 0) return BdgFail(snap, "ydscK15->ydscL15_02--ERR", st);
  } else {
    const int st = ydscK15_01(srf, tol, dschd);
    if (st != 0) return BdgFail(snap, "ydscK15->ydscL15_01--ERR", st);
  }
  return 0;
}

int ydscK16(YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK16, "ydscK16");
  const bool snap = bdg_trc.snapping();
  if (dschd == nullptr) return 0;
  YDscSet* st = dschd->set_p;
  for (int i = 0; i < dschd->set_num && st != nullptr; ++i, st = st->next_p) {
    int starts = 0, ends = 0;
    YDscData* d = st->start_p;
    for (int k = 0; k < st->num; ++k, d = d->next_p) {
      int type = 0;
      if (ydscLck(d->cros_prev, d->cros_post, &type) != 0)
        return BdgFail(snap, "ydscK16->ydscLck--ERR", -1);
      if (type == 1) ++starts;
      if (type == 2) ++ends;
    }
    st->detect_trig = starts > ends ? 1 : ends > starts ? 2 : 0;
    if (st->detect_trig == 0) continue;
    d = st->start_p;
    for (int k = 0; k < st->num; ++k, d = d->next_p) d->csends_flag = st->detect_trig;
  }
  return 0;
}

int ydscK17(YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK17, "ydscK17");
  const bool snap = bdg_trc.snapping();
  if (dschd == nullptr || dschd->st_prd3 != 0 || dschd->set_p == nullptr) return 0;
  YDscSet* first = dschd->set_p;
  YDscSet* lastset = first->prev_p;
  int ntrig = 0;
  YDscSet* fs = nullptr;
  YDscSet* le = nullptr;
  YDscSet* s = first;
  for (int i = 0; i < dschd->set_num; ++i, s = s->next_p) {
    if (s->detect_trig != 0) ++ntrig;
    if (s->detect_trig == 1 && fs == nullptr) fs = s;
    if (s->detect_trig == 2) le = s;
  }
  if (ntrig == 0 || fs == nullptr || le == nullptr) {
    if (snap) BdgSnpLin("*** ydscK17: illegal set ***");
    return 0;
  }
  if (fs == first && fs->start_p->data_type == 0 && le == lastset &&
      le->end_p->data_type == 0) {
    if (ntrig < 3) return 0;
    fs->detect_trig = le->detect_trig = 0;
    ntrig -= 2;
    fs = nullptr;
    s = first;
    for (int i = 0; i < dschd->set_num && fs == nullptr; ++i, s = s->next_p)
      if (s->detect_trig == 1) fs = s;
    if (fs == nullptr) return 0;
  }
  for (s = first; s != fs; s = s->next_p) {
    s->cs2prm += dschd->period3;
    s->cs3prm += dschd->period3;
    YDscData* d = s->start_p;
    for (int k = 0; k < s->num; ++k, d = d->next_p) {
      d->cs2prm += dschd->period3;
      d->cs3prm += dschd->period3;
    }
  }
  dschd->set_p = fs;
  dschd->data_p = fs->start_p;
  return 0;
}
