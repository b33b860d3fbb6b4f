// Records of the boundary-box structure of a trimmed surface: making one
// zero-filled record, linking loop and segment records into their rings,
// releasing a whole structure and printing it into the snap output.
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

void* ygpaLcr(int type) {
  BDG_TRACE(BDG_ID_ygpaLcr, "ygpaLcr");
  const bool snap = bdg_trc.snapping();
  std::size_t size = sizeof(SEGMENT_DATA);
  const char* msg = "ygpaLcr : WmAllcWk(size3)_error";
  if (type == 0) {
    size = sizeof(YGpaHead);
    msg = "ygpaLcr : WmAllcWk(size1)_error";
  } else if (type == 1) {
    size = sizeof(CBOUNDARY_DATA);
    msg = "ygpaLcr : WmAllcWk(size2)_error";
  }
  return trim::NewRecord(size, snap, msg);
}

namespace trim {

void* NewRecord(std::size_t size, bool snap, const char* msg) {
  void* rec = WmAllcWk(WmSizAry(size, 1));
  if (rec == nullptr) {
    BdgFail(snap, msg, -10);
    return nullptr;
  }
  std::memset(rec, 0, size);
  return rec;
}

int FreeLoopRecord(CBOUNDARY_DATA* cbd) {
  if (cbd == nullptr) return 0;
  SEGMENT_DATA* first = cbd->sgd_p;
  if (first != nullptr) {
    SEGMENT_DATA* sgd = first;
    do {
      SEGMENT_DATA* next = sgd->next_p;
      if (WmFreeWk(sgd) != 0) return -9;
      sgd = next;
    } while (sgd != first && sgd != nullptr);
  }
  return WmFreeWk(cbd) != 0 ? -9 : 0;
}

}  // namespace trim

int ygpaLdl(YGpaHead* gpahd_p) {
  BDG_TRACE(BDG_ID_ygpaLdl, "ygpaLdl");
  if (gpahd_p == nullptr) return 0;
  CBOUNDARY_DATA* first = gpahd_p->cbd_p;
  if (first != nullptr) {
    CBOUNDARY_DATA* cbd = first;
    do {
      CBOUNDARY_DATA* next = cbd->next_p;
      if (trim::FreeLoopRecord(cbd) != 0) return BdgFail(-9);
      cbd = next;
    } while (cbd != first && cbd != nullptr);
  }
  if (WmFreeWk(gpahd_p) != 0) return BdgFail(-9);
  return 0;
}

namespace {

// Links rec into the ring headed by *first (at its end; first when opt is 1).
template <typename T>
void LinkRing(T** first, T* rec, int opt) {
  if (*first == nullptr) {
    rec->next_p = rec;
    rec->prev_p = rec;
    *first = rec;
    return;
  }
  T* head = *first;
  T* last = head->prev_p;
  rec->prev_p = last;
  rec->next_p = head;
  last->next_p = rec;
  head->prev_p = rec;
  if (opt == 1) *first = rec;
}

}  // namespace

int ygpaLa1(YGpaHead* gpahd_p, int opt, CBOUNDARY_DATA* dt_p) {
  BDG_TRACE(BDG_ID_ygpaLa1, "ygpaLa1");
  if (gpahd_p == nullptr) return BdgFail(-1);
  if (dt_p == nullptr) return 0;
  LinkRing(&gpahd_p->cbd_p, dt_p, opt);
  ++gpahd_p->cbnd_n;
  return 0;
}

int ygpaLa2(CBOUNDARY_DATA* cbd_p, int opt, SEGMENT_DATA* dt_p) {
  BDG_TRACE(BDG_ID_ygpaLa2, "ygpaLa2");
  if (cbd_p == nullptr) return BdgFail(-1);
  if (dt_p == nullptr) return 0;
  LinkRing(&cbd_p->sgd_p, dt_p, opt);
  ++cbd_p->seg_n;
  return 0;
}

namespace {

void Box2(const char* first, const char* second, const double* box) {
  BdgSnpLinF("%s%E,%E", first, box[0], box[1]);
  BdgSnpLinF("%s%E,%E", second, box[2], box[3]);
}

void PrintSegment(const SEGMENT_DATA* s, int no) {
  BdgSnpLinF("[/--- SEGMENT_DATA --No.%d--/]", no);
  BdgSnpLinF("  next_p    : " BDG_ADR, BdgAdr(s->next_p));
  BdgSnpLinF("  prev_p    : " BDG_ADR, BdgAdr(s->prev_p));
  BdgSnpLinF("  cbnd_no   : %d", s->cbnd_no);
  BdgSnpLinF("  seg_no    : %d", s->seg_no);
  BdgSnpLinF("  seg_form  : %d", s->seg_form);
  BdgSnpLinF("  shift_form  : %d", s->shift_form);
  BdgSnpLinF("  seg_p     : " BDG_ADR, BdgAdr(s->seg_p));
  Box2("  box       : ", "              ", s->box);
  BdgSnpLinF("  spnt_pole : %d", s->spnt_pole);
  BdgSnpLinF("  epnt_pole : %d", s->epnt_pole);
  BdgSnpLinF("  spnt      : %E,%E,%E", s->spnt[0], s->spnt[1], s->spnt[2]);
  BdgSnpLinF("  epnt      : %E,%E,%E", s->epnt[0], s->epnt[1], s->epnt[2]);
  BdgSnpLinF("  shiftU    : %E", s->shiftU);
  BdgSnpLinF("  shiftV    : %E", s->shiftV);
}

void PrintLoop(const CBOUNDARY_DATA* c, int no) {
  BdgSnpLinF("[/--- CBOUNDARY_DATA --No.%d--/]", no);
  BdgSnpLinF("  next_p   : " BDG_ADR, BdgAdr(c->next_p));
  BdgSnpLinF("  prev_p   : " BDG_ADR, BdgAdr(c->prev_p));
  BdgSnpLinF("  cbnd_no  : %d", c->cbnd_no);
  BdgSnpLinF("  bnd_form : %d", c->bnd_form);
  BdgSnpLinF("  seg_n    : %d", c->seg_n);
  BdgSnpLinF("  loop     : %d", c->loop);
  Box2("  boxbase  : ", "             ", c->boxbase);
  Box2("  boxorg   : ", "             ", c->boxorg);
  BdgSnpLinF("  sgd_p    : " BDG_ADR, BdgAdr(c->sgd_p));
  const SEGMENT_DATA* s = c->sgd_p;
  if (s == nullptr) return;
  int n = 0;
  do {
    PrintSegment(s, ++n);
    s = s->next_p;
  } while (s != nullptr && s != c->sgd_p);
}

}  // namespace

// No frame of its own: prints for the traced caller.
int ygpaLpr(const YGpaHead* gpahd_p) {
  if (gpahd_p == nullptr || !BdgCallerSnaps()) return 0;
  BdgSnpLin("[/--- head ---/]  ");
  if (gpahd_p->srf_side == TRUE) BdgSnpLin("  srf_side : TRUE");
  if (gpahd_p->srf_side == FALSE) BdgSnpLin("  srf_side : FALSE");
  BdgSnpLinF("  cbnd_n  : %d", gpahd_p->cbnd_n);
  Box2("  boxbase : ", "            ", gpahd_p->boxbase);
  Box2("  boxorg  : ", "            ", gpahd_p->boxorg);
  BdgSnpLinF("  cbd_p   : " BDG_ADR, BdgAdr(gpahd_p->cbd_p));
  const CBOUNDARY_DATA* c = gpahd_p->cbd_p;
  if (c != nullptr) {
    int n = 0;
    do {
      PrintLoop(c, ++n);
      c = c->next_p;
    } while (c != nullptr && c != gpahd_p->cbd_p);
  }
  BdgSnpLin("********** ygpaLpr_end **************");
  BdgSnpVal("ygpaLpr : status=\t", "%d", 0);
  return 0;
}
