// Allocation of the block that holds all boundary loops of a surface.
#include <cstdint>
#include <limits>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {

constexpr std::int64_t kPointSeg = sizeof(YSgm) + 2 * sizeof(YaPoint);

YCbnd* Refuse(std::int32_t err, const YSrf* ownSP, std::int32_t nbnd) {
  WmFail(err);
  if (WmSnpOn()) {
    WmSnpSts();
    WmSnpPtr("ownSP", ownSP);
    WmSnpInt("nbnd", nbnd);
  }
  return nullptr;
}

}  // namespace

YCbnd* WmAllcCbSg(std::int32_t clear, YSrf* ownSP, std::int32_t nbnd,
                  const std::int32_t* bnd_form, const std::int32_t* n_sgm) {
  BDG_TRACE(50186, "WmAllcCbSg");
  wmcomn_.errno_ = WM_OK;
  // Arguments and size. A loop of curve segments needs at least one.
  if (nbnd < 1 || bnd_form == nullptr || n_sgm == nullptr ||
      (ownSP == nullptr && nbnd != 1))
    return Refuse(WM_EARG, ownSP, nbnd);
  std::int64_t size = 0;
  for (std::int32_t i = 0; i < nbnd; ++i) {
    size += static_cast<std::int64_t>(sizeof(YCbnd));
    if (bnd_form[i] == YSING) {
      size += kPointSeg;
    } else if (bnd_form[i] == YREG && n_sgm[i] >= 1) {
      size += static_cast<std::int64_t>(sizeof(YSgm)) * n_sgm[i];
    } else {
      return Refuse(WM_EARG, ownSP, nbnd);
    }
    if (size > std::numeric_limits<std::int32_t>::max()) return Refuse(WM_EARG, ownSP, nbnd);
  }

  void* page = nullptr;
  void* pageid = nullptr;
  if (ownSP != nullptr) {
    pageid = BmInqVpage(ownSP);
    if (pageid == nullptr) return Refuse(WM_EMEM, ownSP, nbnd);
  }
  char* blk = WmTake(pageid, static_cast<std::int32_t>(size), clear,
                     static_cast<std::int32_t>(size), &page);
  if (blk == nullptr) return Refuse(WM_EMEM, ownSP, nbnd);

  // The loops follow one another, each followed by its segments.
  YCbnd* first = reinterpret_cast<YCbnd*>(blk);
  char* at = blk;
  YCbnd* prev_loop = nullptr;
  for (std::int32_t i = 0; i < nbnd; ++i) {
    YCbnd* loop = reinterpret_cast<YCbnd*>(at);
    at += sizeof(YCbnd);
    loop->bnd_form = static_cast<YeBndForm>(bnd_form[i]);
    loop->srf_p = ownSP;
    loop->sgm_p = reinterpret_cast<YSgm*>(at);
    const std::int32_t nseg = bnd_form[i] == YSING ? 1 : n_sgm[i];
    loop->n_sgm = nseg;
    YSgm* seg_first = reinterpret_cast<YSgm*>(at);
    YSgm* seg_prev = nullptr;
    for (std::int32_t k = 0; k < nseg; ++k) {
      YSgm* seg = reinterpret_cast<YSgm*>(at);
      at += sizeof(YSgm);
      seg->slit = 0;
      seg->cbnd_p = loop;
      if (bnd_form[i] == YSING) {
        seg->seg_type = YPNTSEG;
        seg->xyz_p = reinterpret_cast<YaPoint*>(at);
        seg->uv_p = reinterpret_cast<YaPoint*>(at + sizeof(YaPoint));
        at += 2 * sizeof(YaPoint);
      } else {
        seg->seg_type = YCRVSEG;
        seg->crv_p = nullptr;
        seg->prm_crv_p = nullptr;
      }
      seg->prev_p = seg_prev;
      if (seg_prev != nullptr) seg_prev->next_p = seg;
      seg_prev = seg;
    }
    seg_prev->next_p = seg_first;
    seg_first->prev_p = seg_prev;
    loop->prev_p = prev_loop;
    if (prev_loop != nullptr) prev_loop->next_p = loop;
    prev_loop = loop;
  }
  prev_loop->next_p = first;
  first->prev_p = prev_loop;

  if (ownSP != nullptr) {
    ownSP->cbnd_p = first;
    ownSP->n_bnd = nbnd;
  }
  WmMemTrcAdd(page, blk, static_cast<std::int32_t>(size), bdg_trc.id(), "WmAllcCbSg",
              WeMemTyp::VPAGE, WeAreaTyp::WmCbSg);
  return first;
}
