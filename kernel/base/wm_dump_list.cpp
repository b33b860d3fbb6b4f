// Dump of a result list with its nodes and data into the snap output.
// Flags choose the parts (WM_SNP_HEAD, _COMMON, _CHAIN, _DATA).
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {

void SnpPc(const YPcData* d) {
  WmSnpFmt("area=YPcData point(x=%12e y=%12e z=%12e)", d->point[0], d->point[1],
           d->point[2]);
  WmSnpFmt("             ends_flag=%s t=%12e", WmEnmStr("YeEndsf", d->ends_flag), d->t);
  WmSnpTrl(d, sizeof *d);
}

void SnpGpc(const YGpcData* d) {
  WmSnpFmt("area=YGpcData point(x=%12e y=%12e z=%12e)", d->point[0], d->point[1],
           d->point[2]);
  WmSnpFmt("             ends_flag=%s t=%12e rng_f=%s", WmEnmStr("YeEndsf", d->ends_flag),
           d->t, WmEnmStr("YeRangef", d->rng_f));
  WmSnpTrl(d, sizeof *d);
}

void SnpPcs(const YPcsData* d) {
  WmSnpFmt("area=YPcsData xyz(x=%12e y=%12e z=%12e)", d->xyz[0], d->xyz[1], d->xyz[2]);
  WmSnpFmt("              uv (u=%12e v=%12e)", d->uv[0], d->uv[1]);
  WmSnpFmt("              ends_flag=%s t_xyz=%12e t_uv=%12e ",
           WmEnmStr("YeEndsf", d->ends_flag), d->t_xyz, d->t_uv);
  WmSnpTrl(d, sizeof *d);
}

void SnpPcb(const YPcbData* d) {
  WmSnpFmt("area=YPcbData xyz(x=%12e y=%12e z=%12e)", d->xyz[0], d->xyz[1], d->xyz[2]);
  WmSnpFmt("              uv (u=%12e v=%12e)", d->uv[0], d->uv[1]);
  WmSnpFmt("              bnd_n=%d seg_n=%d ends_flag=%s", d->bnd_n, d->seg_n,
           WmEnmStr("YeEndsf", d->ends_flag));
  WmSnpFmt("              t_xyz=%12e t_uv=%12e ", d->t_xyz, d->t_uv);
  WmSnpTrl(d, sizeof *d);
}

void SnpPs(const YPsData* d) {
  WmSnpFmt("area=YPsData xyz(x=%12e y=%12e z=%12e)", d->xyz[0], d->xyz[1], d->xyz[2]);
  WmSnpFmt("             uv (u=%12e v=%12e)", d->uv[0], d->uv[1]);
  WmSnpFmt("             bnds_f=%s p_on_cb_b=%08lx", WmEnmStr("YeBndf", d->bnds_f),
           WmAdr(d->p_on_cb_b));
  WmSnpTrl(d, sizeof *d);
  if (d->p_on_cb_b != nullptr) SnpPcb(d->p_on_cb_b);
}

void SnpRing(const YChain* start, std::int32_t flags);

void SnpCs(const YCsData* d, std::int32_t flags) {
  WmSnpFmt("area=YCsData xyz_crv_p=%08lx uv_crv_p=%08lx npoi_on=%d", WmAdr(d->xyz_crv_p),
           WmAdr(d->uv_crv_p), d->npoi_on);
  WmSnpFmt("             p_on_c_p=%08lx", WmAdr(d->p_on_c_p));
  WmSnpTrl(d, sizeof *d);
  if (d->xyz_crv_p != nullptr) WmSnpCrvTree(d->xyz_crv_p);
  if (d->uv_crv_p != nullptr) WmSnpCrvTree(d->uv_crv_p);
  if (d->p_on_c_p != nullptr) SnpRing(d->p_on_c_p, flags);
}

void SnpDatum(std::int32_t dtyp, const void* data, std::int32_t flags) {
  switch (dtyp) {
    case YPC: SnpPc(static_cast<const YPcData*>(data)); break;
    case YGPC: SnpGpc(static_cast<const YGpcData*>(data)); break;
    case YPS: SnpPs(static_cast<const YPsData*>(data)); break;
    case YPCS: SnpPcs(static_cast<const YPcsData*>(data)); break;
    case YPCB: SnpPcb(static_cast<const YPcbData*>(data)); break;
    case YCS: SnpCs(static_cast<const YCsData*>(data), flags); break;
    case YBS: {
      const auto* d = static_cast<const YBsData*>(data);
      WmSnpFmt("area=YBsData num_bnd=%d cbnd_p=%08lx", d->num_bnd, WmAdr(d->cbnd_p));
      WmSnpTrl(d, sizeof *d);
      if (d->cbnd_p != nullptr) WmSnpLoops(d->cbnd_p, WM_SNP_ALL);
      break;
    }
    case YICC: {
      const auto* d = static_cast<const YIccData*>(data);
      WmSnpFmt("area=YIccData point_p1=%08lx point_p2=%08lx rng_f=%s", WmAdr(d->point_p1),
               WmAdr(d->point_p2), WmEnmStr("YeRangef", d->rng_f));
      WmSnpTrl(d, sizeof *d);
      if (d->point_p1 != nullptr) SnpPc(d->point_p1);
      if (d->point_p2 != nullptr) SnpPc(d->point_p2);
      break;
    }
    case YICB: {
      const auto* d = static_cast<const YIcbData*>(data);
      WmSnpFmt("area=YIcbData rng_f=%s point_c_p=%08lx point_b_p=%08lx ",
               WmEnmStr("YeRangef", d->rng_f), WmAdr(d->point_c_p), WmAdr(d->point_b_p));
      WmSnpTrl(d, sizeof *d);
      if (d->point_c_p != nullptr) SnpPcs(d->point_c_p);
      if (d->point_b_p != nullptr) SnpPcb(d->point_b_p);
      break;
    }
    case YICS: {
      const auto* d = static_cast<const YIcsData*>(data);
      WmSnpFmt("area=YIcsData point_c_p=%08lx point_s_p=%08lx flag_p_on_s=%s ",
               WmAdr(d->point_c_p), WmAdr(d->point_s_p),
               WmEnmStr("YeRangef", d->flag_p_on_s));
      WmSnpTrl(d, sizeof *d);
      if (d->point_c_p != nullptr) SnpPc(d->point_c_p);
      if (d->point_s_p != nullptr) SnpPs(d->point_s_p);
      break;
    }
    default:
      break;
  }
}

// The nodes of a ring, each with its datum; nodes of an unknown kind are
// skipped.
void SnpRing(const YChain* start, std::int32_t flags) {
  const YChain* node = start;
  do {
    if (node->type_of_s >= YPC && node->type_of_s <= YICS) {
      if (flags & WM_SNP_CHAIN) {
        WmSnpFmt("area=YChain previous_p=%08lx next_p=%08lx type_of_s=%s data_p_p=%08lx",
                 WmAdr(node->previous_p), WmAdr(node->next_p),
                 WmEnmStr("YeDtyp", node->type_of_s), WmAdr(node->data_p_p));
        WmSnpTrl(node, sizeof *node);
      }
      if ((flags & WM_SNP_DATA) && node->data_p_p != nullptr)
        SnpDatum(node->type_of_s, node->data_p_p, flags);
    }
    node = node->next_p;
  } while (node != nullptr && node != start);
}

}  // namespace

int WmSnpHead(std::int32_t, const char* title, const YHead* head_p, std::int32_t flags) {
  if (!WmSnpOn()) return 0;
  BdgSnpLin(" ");
  WmSnpFrm("snap start ", title);
  if (head_p == nullptr) return 0;
  if (flags & WM_SNP_HEAD) {
    WmSnpFmt("area=YHead type=%s common_p=%08lx", WmEnmStr("YeHtyp", head_p->type),
             WmAdr(head_p->common_p));
    WmSnpTrl(head_p, sizeof *head_p);
  }
  if (head_p->common_p == nullptr) return 0;
  const std::int32_t nlist = WmCnLists(head_p->type);
  for (std::int32_t i = 0; i < nlist; ++i) {
    const YCommon* list = &head_p->common_p[i];
    if (flags & WM_SNP_COMMON) {
      WmSnpFmt("area=YCommon num_data=%08x start_chain_p=%08lx",
               static_cast<unsigned>(list->num_data), WmAdr(list->start_chain_p));
      WmSnpTrl(list, sizeof *list);
    }
    if (list->start_chain_p != nullptr) SnpRing(list->start_chain_p, flags);
  }
  WmSnpFrm("snap end ", title);
  BdgSnpLin(" ");
  return 0;
}
