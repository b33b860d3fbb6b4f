// Result lists of kernel queries: heads, nodes with their data, sub-data.
// Every block of a list lives in the head's page.
#include <cstddef>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {

// Size and content tag of the datum record of a kind (1 to 10).
std::int32_t DatumSize(std::int32_t dtyp) {
  switch (dtyp) {
    case YPC: return sizeof(YPcData);
    case YGPC: return sizeof(YGpcData);
    case YPS: return sizeof(YPsData);
    case YPCS: return sizeof(YPcsData);
    case YPCB: return sizeof(YPcbData);
    case YCS: return sizeof(YCsData);
    case YBS: return sizeof(YBsData);
    case YICC: return sizeof(YIccData);
    case YICB: return sizeof(YIcbData);
    case YICS: return sizeof(YIcsData);
    default: return 0;
  }
}

WeAreaTyp DatumTag(std::int32_t dtyp) {
  return static_cast<WeAreaTyp>(static_cast<std::int32_t>(WeAreaTyp::YPcData) +
                                dtyp - YPC);
}

// A zero-filled block in a page, entered in the memory trace.
void* TakeZero(void* page, std::int32_t size, std::int32_t trcid,
               const char* name, WeAreaTyp tag) {
  void* blk = BmCAllocVseg(page, size);
  if (blk != nullptr)
    WmMemTrcAdd(page, blk, size, trcid, name, WeMemTyp::VPAGE, tag);
  return blk;
}

}  // namespace

YHead* WmAllcCnH(std::int32_t htypE) {
  BDG_TRACE(50049, "WmAllcCnH");
  wmcomn_.errno_ = WM_OK;
  const std::int32_t n = WmCnLists(htypE);
  const auto lists = static_cast<std::int32_t>(n * sizeof(YCommon));
  void* page = BmAllocVpage(wmcomn_.uid,
                            static_cast<std::int32_t>(sizeof(YHead)) + lists);
  YHead* head = nullptr;
  if (page != nullptr) {
    head = static_cast<YHead*>(
        TakeZero(page, sizeof(YHead), bdg_trc.id(), "WmAllcCnH", WeAreaTyp::YHead));
    YCommon* common =
        head != nullptr ? static_cast<YCommon*>(TakeZero(
                              page, lists, bdg_trc.id(), "WmAllcCnH", WeAreaTyp::YCommon))
                        : nullptr;
    if (common != nullptr) {
      head->type = static_cast<YeHtyp>(htypE);
      head->common_p = common;
      return head;
    }
    const std::int32_t status = BmStatus;
    BmFreeVpage(page);
    WmMemTrcDel(WM_TRC_BY_PAGE, page, 0);
    BmStatus = status;
  }
  WmFail(WM_EMEM);
  if (WmSnpOn()) {
    WmSnpSts();
    WmSnpInt("htypE", htypE);
  }
  return nullptr;
}

YChain* WmSbAlCnCD(YCommon* commonSP, void* pageid, std::int32_t dtypE) {
  BDG_TRACE(50070, "WmSbAlCnCD");
  wmcomn_.errno_ = WM_OK;
  const std::int32_t dsize = DatumSize(dtypE);
  std::int32_t err = WM_OK;
  YChain* node = nullptr;
  if (dsize == 0) {
    err = WM_EARG;
  } else {
    node = static_cast<YChain*>(TakeZero(pageid, sizeof(YChain), bdg_trc.id(),
                                         "WmSbAlCnCD", WeAreaTyp::YChain));
    void* datum = node != nullptr ? TakeZero(pageid, dsize, bdg_trc.id(), "WmSbAlCnCD",
                                             DatumTag(dtypE))
                                  : nullptr;
    if (datum == nullptr) {
      err = WM_EMEM;
    } else {
      node->type_of_s = static_cast<YeDtyp>(dtypE);
      node->data_p_p = datum;
    }
  }
  if (err != WM_OK) {
    // A node already made stays in the page and goes with it.
    WmFail(err);
    if (WmSnpOn()) {
      WmSnpSts();
      WmSnpPtr("commonSP", commonSP);
      WmSnpPtr("pageid", pageid);
      WmSnpInt("dtypE", dtypE);
    }
    return nullptr;
  }
  if (commonSP != nullptr) {
    YChain* first = commonSP->start_chain_p;
    if (first == nullptr) {
      node->previous_p = node;
      node->next_p = node;
      commonSP->start_chain_p = node;
    } else {
      YChain* last = first->previous_p;
      node->previous_p = last;
      node->next_p = first;
      last->next_p = node;
      first->previous_p = node;
    }
    ++commonSP->num_data;
  }
  return node;
}

YChain* WmAllcCnCD(std::int32_t ptyp, void* dataP, std::int32_t dtypE) {
  BDG_TRACE(50050, "WmAllcCnCD");
  wmcomn_.errno_ = WM_OK;
  std::int32_t err = WM_OK;
  YChain* node = nullptr;
  void* page = nullptr;
  if (DatumSize(dtypE) == 0 || dataP == nullptr) {
    err = WM_EARG;
  } else if ((page = BmInqVpage(dataP)) == nullptr) {
    err = WM_EMEM;
  } else if (ptyp == 1) {
    YHead* head = static_cast<YHead*>(dataP);
    std::int32_t k = 0;
    if (head->type == YHGPS || head->type == YHISS) k = dtypE == YCS ? 1 : dtypE == YBS ? 2 : 0;
    if (head->common_p == nullptr) {
      err = WM_EARG;
    } else {
      node = WmSbAlCnCD(&head->common_p[k], page, dtypE);
      if (node != nullptr && head->type == YHISS &&
          WmSbAlCnCD(&head->common_p[k + 3], page, dtypE) == nullptr)
        node = nullptr;
      if (node == nullptr) err = wmcomn_.errno_;
    }
  } else if (ptyp == 2) {
    YCsData* cs = static_cast<YCsData*>(dataP);
    node = WmSbAlCnCD(nullptr, page, dtypE);
    if (node == nullptr) {
      err = wmcomn_.errno_;
    } else if (cs->p_on_c_p == nullptr) {
      node->previous_p = node;
      node->next_p = node;
      cs->p_on_c_p = node;
    } else {
      YChain* first = cs->p_on_c_p;
      YChain* last = first->previous_p;
      node->previous_p = last;
      node->next_p = first;
      last->next_p = node;
      first->previous_p = node;
    }
  } else {
    err = WM_EARG;
  }
  if (err != WM_OK) {
    WmFail(err);
    if (WmSnpOn()) {
      WmSnpSts();
      WmSnpInt("ptyp", ptyp);
      WmSnpPtr("dataP", dataP);
      WmSnpInt("dtypE", dtypE);
    }
    return nullptr;
  }
  return node;
}

namespace {

// Kind of the sub-datum seqnum of a datum of kind ptyp; 0 when it has none.
std::int32_t SubKind(std::int32_t ptyp, std::int32_t seqnum) {
  switch (ptyp) {
    case YPS: return YPCB;
    case YICC: return (seqnum == 1 || seqnum == 2) ? YPC : 0;
    case YICB: return seqnum == 1 ? YPCS : seqnum == 2 ? YPCB : 0;
    case YICS: return seqnum == 1 ? YPC : seqnum == 2 ? YPS : 0;
    default: return 0;
  }
}

// Stores the new sub-datum in its datum.
void LinkSub(std::int32_t ptyp, void* data, std::int32_t seqnum, void* blk) {
  switch (ptyp) {
    case YPS:
      static_cast<YPsData*>(data)->p_on_cb_b = static_cast<YPcbData*>(blk);
      break;
    case YICC:
      if (seqnum == 1) static_cast<YIccData*>(data)->point_p1 = static_cast<YPcData*>(blk);
      else static_cast<YIccData*>(data)->point_p2 = static_cast<YPcData*>(blk);
      break;
    case YICB:
      if (seqnum == 1) static_cast<YIcbData*>(data)->point_c_p = static_cast<YPcsData*>(blk);
      else static_cast<YIcbData*>(data)->point_b_p = static_cast<YPcbData*>(blk);
      break;
    default:
      if (seqnum == 1) static_cast<YIcsData*>(data)->point_c_p = static_cast<YPcData*>(blk);
      else static_cast<YIcsData*>(data)->point_s_p = static_cast<YPsData*>(blk);
      break;
  }
}

}  // namespace

void* WmAllcCnDD(std::int32_t ptypE, void* dataP, std::int32_t seqnum) {
  BDG_TRACE(50051, "WmAllcCnDD");
  wmcomn_.errno_ = WM_OK;
  const std::int32_t sub = dataP != nullptr ? SubKind(ptypE, seqnum) : 0;
  std::int32_t err = WM_OK;
  void* blk = nullptr;
  if (sub == 0) {
    err = WM_EARG;
  } else {
    void* page = BmInqVpage(dataP);
    blk = page != nullptr ? TakeZero(page, DatumSize(sub), bdg_trc.id(), "WmAllcCnDD",
                                     DatumTag(sub))
                          : nullptr;
    if (blk == nullptr) err = WM_EMEM;
  }
  if (err != WM_OK) {
    WmFail(err);
    if (WmSnpOn()) {
      WmSnpSts();
      WmSnpInt("ptypE", ptypE);
      WmSnpPtr("dataP", dataP);
      WmSnpInt("seqnum", seqnum);
    }
    return nullptr;
  }
  LinkSub(ptypE, dataP, seqnum, blk);
  return blk;
}
