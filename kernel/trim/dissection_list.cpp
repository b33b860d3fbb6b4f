// The dissection list of a curve on a trimmed surface: making and releasing
// its records, linking them into their rings, sorting the crossings by the
// curve parameter, grouping coincident crossings, the crossing type of a
// pair of states and the dump of a list.
#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

void* ydscLcr(int type) {
  BDG_TRACE(BDG_ID_ydscLcr, "ydscLcr");
  const bool snap = bdg_trc.snapping();
  std::size_t size = sizeof(YDscSet);
  const char* msg = "ydscLcr : WmAllcWk(size3)_error";
  if (type == 0) {
    size = sizeof(YDscHead);
    msg = "ydscLcr : WmAllcWk(size1)_error";
  } else if (type == 1) {
    size = sizeof(YDscData);
    msg = "ydscLcr : WmAllcWk(size2)_error";
  }
  return trim::NewRecord(size, snap, msg);
}

int ydscLdl(YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscLdl, "ydscLdl");
  if (dschd == nullptr) return 0;
  YDscData* dt = dschd->data_p;
  for (int k = 0; k < dschd->data_num && dt != nullptr; ++k) {
    YDscData* next = dt->next_p;
    if (WmFreeWk(dt) != 0) return BdgFail(-9);
    dt = next;
  }
  YDscSet* st = dschd->set_p;
  for (int k = 0; k < dschd->set_num && st != nullptr; ++k) {
    YDscSet* next = st->next_p;
    if (WmFreeWk(st) != 0) return BdgFail(-9);
    st = next;
  }
  if (WmFreeWk(dschd) != 0) return BdgFail(-9);
  return 0;
}

namespace {

// Links rec at the end of the ring headed by *first.
template <typename T>
void Append(T** first, T* rec) {
  if (*first == nullptr) {
    rec->next_p = rec->prev_p = rec;
    *first = rec;
    return;
  }
  T* last = (*first)->prev_p;
  rec->prev_p = last;
  rec->next_p = *first;
  last->next_p = rec;
  (*first)->prev_p = rec;
}

}  // namespace

int ydscLa1(YDscHead* dschd, YDscSet* st) {
  BDG_TRACE(BDG_ID_ydscLa1, "ydscLa1");
  if (dschd == nullptr) return BdgFail(-1);
  if (st == nullptr) return 0;
  Append(&dschd->set_p, st);
  ++dschd->set_num;
  return 0;
}

int ydscLa2(YDscHead* dschd, int opt, YDscData* dt) {
  BDG_TRACE(BDG_ID_ydscLa2, "ydscLa2");
  if (dschd == nullptr) return BdgFail(-1);
  if (dt == nullptr) return 0;
  Append(&dschd->data_p, dt);
  if (opt == 1) dschd->data_p = dt;
  ++dschd->data_num;
  return 0;
}

int ydscLc2(YDscData* dt1, YDscData* dt2) {
  BDG_TRACE(BDG_ID_ydscLc2, "ydscLc2");
  if (dt1 == nullptr || dt2 == nullptr || dt1 == dt2) return 0;
  YDscData tmp = *dt1;
  *dt1 = *dt2;
  *dt2 = tmp;
  // The links stay with their places in the ring.
  dt2->next_p = dt1->next_p;
  dt2->prev_p = dt1->prev_p;
  dt1->next_p = tmp.next_p;
  dt1->prev_p = tmp.prev_p;
  return 0;
}

int ydscLs2(YDscHead* dschd, int opt) {
  BDG_TRACE(BDG_ID_ydscLs2, "ydscLs2");
  if (dschd == nullptr || dschd->data_p == nullptr) return 0;
  YDscData* pos = dschd->data_p;
  for (int i = 0; i < dschd->data_num - 1; ++i, pos = pos->next_p) {
    YDscData* best = pos;
    YDscData* r = pos->next_p;
    for (int j = i + 1; j < dschd->data_num; ++j, r = r->next_p) {
      const bool better = opt == 0 ? best->cs3prm > r->cs3prm : best->cs3prm < r->cs3prm;
      if (better) best = r;
    }
    if (best != pos) ydscLc2(pos, best);
  }
  return 0;
}

int ydscFg2(const YDscHead* dschd, YDscData* startdt, double told, const double* tol, int* num_p,
            YDscData** nextdt_p) {
  BDG_TRACE(BDG_ID_ydscFg2, "ydscFg2");
  *num_p = 1;
  *nextdt_p = startdt != nullptr ? startdt->next_p : nullptr;
  if (dschd == nullptr || startdt == nullptr) return 0;
  const YDscData* cur = startdt;
  const double lim = tol[0] * tol[0];
  for (int k = 0; k < dschd->data_num - 1; ++k) {
    const YDscData* nx = cur->next_p;
    double d = nx->cs3prm - cur->cs3prm;
    if (d < 0.0) d = -d;
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i) d2 += (nx->cs_xyz[i] - cur->cs_xyz[i]) * (nx->cs_xyz[i] - cur->cs_xyz[i]);
    if (d > told || d2 > lim) break;
    ++*num_p;
    cur = nx;
  }
  *nextdt_p = cur->next_p;
  return 0;
}

int ydscLck(int cros_prev, int cros_post, int* type) {
  BDG_TRACE(BDG_ID_ydscLck, "ydscLck");
  const bool snap = bdg_trc.snapping();
  *type = 0;
  if (cros_prev < 1 || cros_prev > 4) return BdgFail(snap, "ydscLck->cros_prev--ERR", -1);
  if (cros_post < 1 || cros_post > 4 || (cros_prev == 4 && cros_post == 4))
    return BdgFail(snap, "ydscLck->cros_post--ERR", -1);
  static const int table[4][4] = {{0, 2, 0, 2}, {1, 0, 1, 0}, {0, 2, 0, 2}, {1, 0, 1, 0}};
  *type = table[cros_prev - 1][cros_post - 1];
  return 0;
}

// Trace id of the dump; it has no frame, only its level.
constexpr std::int32_t kDumpId = 63696;

int ydscLpr(const YDscHead* dschd) {
  const bool on = BdgCallerSnaps();
  BdgSetLvl(on ? 1 : 0, kDumpId);
  if (!on || dschd == nullptr) return 0;
  const YDscHead* h = dschd;
  BdgSnpLin("[/--- head ---/]  ");
  BdgSnpLinF("  crv3_p : " BDG_ADR, BdgAdr(h->crv3_p));
  BdgSnpLinF("  crv2_p : " BDG_ADR, BdgAdr(h->crv2_p));
  BdgSnpLinF("  prm_consis : %d", h->prm_consis);
  BdgSnpLinF("  st_prd3 : %d", h->st_prd3);
  BdgSnpLinF("  st_prd2 : %d", h->st_prd2);
  BdgSnpLinF("  period3 : %E", h->period3);
  BdgSnpLinF("  period2 : %E", h->period2);
  BdgSnpLinF("  set_num : %d", h->set_num);
  BdgSnpLinF("  set_p   : " BDG_ADR, BdgAdr(h->set_p));
  BdgSnpLinF("  data_num : %d", h->data_num);
  BdgSnpLinF("  data_p   : " BDG_ADR, BdgAdr(h->data_p));
  if (h->set_num > 0 && h->set_p != nullptr) {
    BdgSnpLin("[/--- set_data ---/]  ");
    const YDscSet* s = h->set_p;
    for (int k = 1; k <= h->set_num && s != nullptr; ++k, s = s->next_p) {
      BdgSnpLinF(" ### set_data number : %d ###", k);
      BdgSnpLinF("  next_p : " BDG_ADR, BdgAdr(s->next_p));
      BdgSnpLinF("  prev_p : " BDG_ADR, BdgAdr(s->prev_p));
      BdgSnpLinF("  detect_trig : %d", s->detect_trig);
      BdgSnpLinF("  num : %d", s->num);
      BdgSnpLinF("  start_p : " BDG_ADR, BdgAdr(s->start_p));
      BdgSnpLinF("  end_p   : " BDG_ADR, BdgAdr(s->end_p));
      BdgSnpLinF("  cs2prm  : %E", s->cs2prm);
      BdgSnpLinF("  cs3prm  : %E", s->cs3prm);
    }
  }
  if (h->data_num > 0 && h->data_p != nullptr) {
    BdgSnpLin("[/--- data ---/]  ");
    const YDscData* d = h->data_p;
    for (int k = 1; k <= h->data_num && d != nullptr; ++k, d = d->next_p) {
      BdgSnpLinF(" ### data number : %d ###", k);
      BdgSnpLinF("  next_p : " BDG_ADR, BdgAdr(d->next_p));
      BdgSnpLinF("  prev_p : " BDG_ADR, BdgAdr(d->prev_p));
      BdgSnpLinF("  sgm_p  : " BDG_ADR, BdgAdr(d->sgm_p));
      BdgSnpLinF("  crv_p  : " BDG_ADR, BdgAdr(d->crv_p));
      BdgSnpLinF("  bndno  : %d", d->bndno);
      BdgSnpLinF("  sgmno  : %d", d->sgmno);
      BdgSnpLinF("  data_type : %d", d->data_type);
      BdgSnpLinF("  cros_flag : %d", d->cros_flag);
      BdgSnpLinF("  cros_prev : %d", d->cros_prev);
      BdgSnpLinF("  cros_post : %d", d->cros_post);
      BdgSnpLinF("  cb_xyz : %E,%E,%E", d->cb_xyz[0], d->cb_xyz[1], d->cb_xyz[2]);
      BdgSnpLinF("  cs_xyz : %E,%E,%E", d->cs_xyz[0], d->cs_xyz[1], d->cs_xyz[2]);
      BdgSnpLinF("  cb_uv  : %E,%E", d->cb_uv[0], d->cb_uv[1]);
      BdgSnpLinF("  cs_uv  : %E,%E", d->cs_uv[0], d->cs_uv[1]);
      BdgSnpLinF("  cbends_flag : %d", d->cbends_flag);
      BdgSnpLinF("  csends_flag : %d", d->csends_flag);
      BdgSnpLinF("  cb2prm : %E", d->cb2prm);
      BdgSnpLinF("  cs2prm : %E", d->cs2prm);
      BdgSnpLinF("  cb3prm : %E", d->cb3prm);
      BdgSnpLinF("  cs3prm : %E", d->cs3prm);
    }
  }
  return 0;
}
