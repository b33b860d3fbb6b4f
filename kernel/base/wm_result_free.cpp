// Release of result lists, their nodes and data. Blocks of a list are
// freed one by one where they may own something elsewhere (curves, loops,
// sub-data in other pages); the head's page then takes the rest.
#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {

int FrFail(std::int32_t err, int status, const char* label, const void* arg,
           const char* stlabel = "wkstat") {
  WmFail(err);
  if (WmSnpOn()) {
    WmSnpSts();
    WmSnpPtr(label, arg);
    WmSnpInt(stlabel, status);
  }
  return status;
}

// Frees one block of a list, leaving its page.
bool FreeBlock(void* blk) {
  if (BmFreeVseg(blk) != 0) return false;
  WmMemTrcDel(WM_TRC_BY_ADDR, blk, 0);
  return true;
}

bool FreePage(void* page) {
  if (page == nullptr || BmFreeVpage(page) != 0) return false;
  WmMemTrcDel(WM_TRC_BY_PAGE, page, 0);
  return true;
}

// Frees a sub-record with its free and, when it lies in another page than
// the record that holds it, that page too. 0 or the free's status.
template <typename T>
int FreeSub(const void* owner, T* sub, int (*fr)(T*)) {
  if (sub == nullptr) return 0;
  void* opage = BmInqVpage(const_cast<void*>(owner));
  void* spage = BmInqVpage(sub);
  const int status = fr(sub);
  if (status != 0) return status;
  if (spage != opage && !FreePage(spage)) {
    wmcomn_.errno_ = WM_EMEM;
    return 1;
  }
  return 0;
}

int FreeNode(YChain* chain) { return WmFreeCnC(chain, 1); }

// A datum that owns nothing: its own block.
int FreeLeaf(void* datum, const char* label) {
  if (datum == nullptr) return 0;
  if (!FreeBlock(datum)) return FrFail(WM_EMEM, 1, label, datum);
  return 0;
}

}  // namespace

int WmSbFrYPc(YPcData* pcSP) {
  BDG_TRACE(50153, "WmSbFrYPc");
  wmcomn_.errno_ = WM_OK;
  return FreeLeaf(pcSP, "pcSP");
}

int WmSbFrYGpc(YGpcData* gpcSP) {
  BDG_TRACE(50149, "WmSbFrYGpc");
  wmcomn_.errno_ = WM_OK;
  return FreeLeaf(gpcSP, "gpcSP");
}

int WmSbFrYPcs(YPcsData* pcsSP) {
  BDG_TRACE(50155, "WmSbFrYPcs");
  wmcomn_.errno_ = WM_OK;
  return FreeLeaf(pcsSP, "pcsSP");
}

int WmSbFrYPcb(YPcbData* pcbSP) {
  BDG_TRACE(50154, "WmSbFrYPcb");
  wmcomn_.errno_ = WM_OK;
  return FreeLeaf(pcbSP, "pcbSP");
}

int WmSbFrYPs(YPsData* psSP) {
  BDG_TRACE(50156, "WmSbFrYPs");
  wmcomn_.errno_ = WM_OK;
  if (psSP == nullptr) return 0;
  if (psSP->bnds_f == YONBND) {
    if (psSP->p_on_cb_b == nullptr) return FrFail(WM_EREC, WM_EREC, "psSP", psSP);
    if (FreeSub(psSP, psSP->p_on_cb_b, WmSbFrYPcb) != 0)
      return FrFail(wmcomn_.errno_, 1, "psSP", psSP);
    psSP->p_on_cb_b = nullptr;
  }
  return FreeLeaf(psSP, "psSP");
}

int WmSbFrYCs(YCsData* csSP) {
  BDG_TRACE(50148, "WmSbFrYCs");
  wmcomn_.errno_ = WM_OK;
  if (csSP == nullptr) return 0;
  if (csSP->xyz_crv_p != nullptr) {
    if (WmFreeCvC(csSP->xyz_crv_p) != 0) return FrFail(wmcomn_.errno_, 1, "csSP", csSP);
    csSP->xyz_crv_p = nullptr;
  }
  if (csSP->uv_crv_p != nullptr) {
    if (WmFreeCvC(csSP->uv_crv_p) != 0) return FrFail(wmcomn_.errno_, 1, "csSP", csSP);
    csSP->uv_crv_p = nullptr;
  }
  // The first node of the point ring; the other nodes go with its page.
  if (csSP->p_on_c_p != nullptr) {
    if (FreeSub(csSP, csSP->p_on_c_p, FreeNode) != 0)
      return FrFail(wmcomn_.errno_, 1, "csSP", csSP);
    csSP->p_on_c_p = nullptr;
  }
  return FreeLeaf(csSP, "csSP");
}

int WmSbFrYBs(YBsData* bsSP) {
  BDG_TRACE(50147, "WmSbFrYBs");
  wmcomn_.errno_ = WM_OK;
  if (bsSP == nullptr) return 0;
  if (bsSP->cbnd_p != nullptr) {
    if (WmFreeCbSg(bsSP->cbnd_p) != 0) return FrFail(wmcomn_.errno_, 1, "bsSP", bsSP);
    bsSP->cbnd_p = nullptr;
  }
  return FreeLeaf(bsSP, "bsSP");
}

int WmSbFrYIcc(YIccData* iccSP) {
  BDG_TRACE(50151, "WmSbFrYIcc");
  wmcomn_.errno_ = WM_OK;
  if (iccSP == nullptr) return 0;
  if (FreeSub(iccSP, iccSP->point_p1, WmSbFrYPc) != 0)
    return FrFail(wmcomn_.errno_, 1, "iccSP", iccSP);
  iccSP->point_p1 = nullptr;
  if (FreeSub(iccSP, iccSP->point_p2, WmSbFrYPc) != 0)
    return FrFail(wmcomn_.errno_, 1, "iccSP", iccSP);
  iccSP->point_p2 = nullptr;
  return FreeLeaf(iccSP, "iccSP");
}

int WmSbFrYIcb(YIcbData* icbSP) {
  BDG_TRACE(50150, "WmSbFrYIcb");
  wmcomn_.errno_ = WM_OK;
  if (icbSP == nullptr) return 0;
  if (FreeSub(icbSP, icbSP->point_c_p, WmSbFrYPcs) != 0)
    return FrFail(wmcomn_.errno_, 1, "icbSP", icbSP);
  icbSP->point_c_p = nullptr;
  if (FreeSub(icbSP, icbSP->point_b_p, WmSbFrYPcb) != 0)
    return FrFail(wmcomn_.errno_, 1, "icbSP", icbSP);
  icbSP->point_b_p = nullptr;
  return FreeLeaf(icbSP, "icbSP");
}

int WmSbFrYIcs(YIcsData* icsSP) {
  BDG_TRACE(50152, "WmSbFrYIcs");
  wmcomn_.errno_ = WM_OK;
  if (icsSP == nullptr) return 0;
  if (FreeSub(icsSP, icsSP->point_c_p, WmSbFrYPc) != 0)
    return FrFail(wmcomn_.errno_, 1, "icsSP", icsSP);
  icsSP->point_c_p = nullptr;
  if (FreeSub(icsSP, icsSP->point_s_p, WmSbFrYPs) != 0)
    return FrFail(wmcomn_.errno_, 1, "icsSP", icsSP);
  icsSP->point_s_p = nullptr;
  return FreeLeaf(icsSP, "icsSP");
}

int WmFreeCnD(std::int32_t dtypE, void* dataP, std::int32_t flag) {
  BDG_TRACE(50142, "WmFreeCnD");
  wmcomn_.errno_ = WM_OK;
  if (dataP == nullptr) return 0;
  void* page = nullptr;
  if (flag == 0) {
    page = BmInqVpage(dataP);
    if (page == nullptr) return FrFail(WM_EMEM, 1, "dataP", dataP, "retval");
  }
  int status = 0;
  switch (dtypE) {
    case YPC: status = WmSbFrYPc(static_cast<YPcData*>(dataP)); break;
    case YGPC: status = WmSbFrYGpc(static_cast<YGpcData*>(dataP)); break;
    case YPS: status = WmSbFrYPs(static_cast<YPsData*>(dataP)); break;
    case YPCS: status = WmSbFrYPcs(static_cast<YPcsData*>(dataP)); break;
    case YPCB: status = WmSbFrYPcb(static_cast<YPcbData*>(dataP)); break;
    case YCS: status = WmSbFrYCs(static_cast<YCsData*>(dataP)); break;
    case YBS: status = WmSbFrYBs(static_cast<YBsData*>(dataP)); break;
    case YICC: status = WmSbFrYIcc(static_cast<YIccData*>(dataP)); break;
    case YICB: status = WmSbFrYIcb(static_cast<YIcbData*>(dataP)); break;
    case YICS: status = WmSbFrYIcs(static_cast<YIcsData*>(dataP)); break;
    default: return FrFail(WM_EARG, 1, "dataP", dataP, "retval");
  }
  if (status != 0) return FrFail(wmcomn_.errno_, 1, "dataP", dataP, "retval");
  if (flag == 0 && !FreePage(page))
    return FrFail(WM_EMEM, 1, "dataP", dataP, "retval");
  return 0;
}

int WmFreeCnC(YChain* chainSP, std::int32_t flag) {
  BDG_TRACE(50141, "WmFreeCnC");
  wmcomn_.errno_ = WM_OK;
  if (chainSP == nullptr) return 0;
  void* page = nullptr;
  if (flag == 0) {
    page = BmInqVpage(chainSP);
    if (page == nullptr) return FrFail(WM_EMEM, 1, "chainSP", chainSP);
  }
  // Out of its ring; the ring's holder is the caller's to correct.
  if (chainSP->next_p != nullptr && chainSP->next_p != chainSP) {
    chainSP->next_p->previous_p = chainSP->previous_p;
    if (chainSP->previous_p != nullptr) chainSP->previous_p->next_p = chainSP->next_p;
  }
  if (chainSP->type_of_s < YPC || chainSP->type_of_s > YICS)
    return FrFail(WM_EREC, 1, "chainSP", chainSP);
  if (WmFreeCnD(chainSP->type_of_s, chainSP->data_p_p, 1) != 0)
    return FrFail(wmcomn_.errno_, 1, "chainSP", chainSP);
  const bool freed = flag != 0 ? FreeBlock(chainSP) : FreePage(page);
  if (!freed) return FrFail(WM_EMEM, 1, "chainSP", chainSP);
  return 0;
}

int WmFreeCn(YHead* headSP) {
  BDG_TRACE(50054, "WmFreeCn");
  wmcomn_.errno_ = WM_OK;
  if (headSP == nullptr) return 0;
  void* page = BmInqVpage(headSP);
  if (page == nullptr) return FrFail(WM_EMEM, 1, "headSP", headSP);
  int status = 0;
  const std::int32_t nlist =
      WmCnLists(headSP->type);
  for (std::int32_t i = 0; i < nlist && headSP->common_p != nullptr && status == 0; ++i) {
    YCommon* list = &headSP->common_p[i];
    YChain* node = list->start_chain_p;
    for (std::int32_t k = 0; k < list->num_data && node != nullptr; ++k) {
      YChain* next = node->next_p;
      if (WmFreeCnC(node, 1) != 0) {
        status = 1;
        break;
      }
      node = next == node ? nullptr : next;  // the last node points to itself
    }
  }
  const std::int32_t err = wmcomn_.errno_;
  // The page goes even after a failed walk, so nothing of it is left.
  if (!FreePage(page)) return FrFail(WM_EMEM, 1, "headSP", headSP);
  if (status != 0) return FrFail(err, 1, "headSP", headSP);
  return 0;
}
