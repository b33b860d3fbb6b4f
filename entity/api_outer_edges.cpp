// Outer edges of a surface set: the boundaries of its faces, those with a
// loop on one side only, and their sorting into closed chains.
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/api_internal.h"
#include "entity/atr_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "entity/page_internal.h"

namespace {

constexpr std::int32_t kLopStp = 1000;
constexpr std::int32_t kLopMax = 1000000;

// Appends n ids to the array *aP of *capP ids holding *numP; the array
// grows by 1,000 ids, or by n when that is more. false: no memory.
bool Append(std::int32_t** aP, std::int32_t* capP, std::int32_t* numP, const std::int32_t* ids,
            std::int32_t n) {
  if (static_cast<std::int64_t>(*numP) + n > *capP) {
    std::int64_t cap = static_cast<std::int64_t>(*capP) + (n > kLopStp ? n : kLopStp);
    auto* a = static_cast<std::int32_t*>(BmAllocAry(75140, cap, 4));
    if (a == nullptr) return false;
    std::memcpy(a, *aP, static_cast<std::size_t>(*numP) * 4);
    BmFreeArea(*aP);
    *aP = a;
    *capP = static_cast<std::int32_t>(cap);
  }
  std::memcpy(*aP + *numP, ids, static_cast<std::size_t>(n) * 4);
  *numP += n;
  return true;
}

// The boundaries of the faces of a set record into *aP. 0; -999.
int SetEdges(const NSatrSrfSet* s, std::int32_t** aP, std::int32_t* capP, std::int32_t* numP) {
  for (std::int32_t i = 0; s->idP != nullptr && i < s->numsrf; ++i) {
    std::int32_t nlop = 0;
    std::int32_t* lops = nullptr;
    if (NSapiInqFacLp(s->idP[i], &nlop, &lops) != 0) return -999;
    int rc = 0;
    for (std::int32_t j = 0; j < nlop && rc == 0; ++j) {
      std::int32_t nb = 0;
      std::int32_t *b = nullptr, *c = nullptr, *d = nullptr;
      if (NSapiInqElpEg(lops[j], &nb, &b, &c, &d) != 0 || !Append(aP, capP, numP, b, nb)) {
        rc = -999;
      }
      NSapiWkFree02(b);
      NSapiWkFree02(c);
      NSapiWkFree02(d);
    }
    NSapiWkFree02(lops);
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace

int NSapiInqCsfEg(std::int32_t csfid, std::int32_t* numedgP, std::int32_t** edgidPP) {
  BDG_TRACE(75140, "NSapiInqCsfEg");
  const bool snap = bdg_trc.snapping();
  *numedgP = 0;
  *edgidPP = nullptr;
  if (snap) BdgSnpVal("csfid", "%d", csfid);
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  NSentRec* rec = nullptr;
  if (NSapiGetGeo(csfid, 1, &rec) != 0) return NSatrEnd(snap, -999);
  if (rec->type != NSATR_SRFSET) {
    NSapiWkFree01(1, &rec);
    return NSatrEnd(snap, -2);
  }
  std::int32_t cap = 5000, num = 0;
  auto* a = static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), cap, 4));
  const auto* set = static_cast<const NSatrSrfSet*>(rec->atrP);
  int rc = a == nullptr ? -999 : SetEdges(set, &a, &cap, &num);
  NSapiWkFree01(1, &rec);
  if (rc != 0) {
    NSapiWkFree02(a);
    return NSatrEnd(snap, rc);
  }
  *numedgP = num;
  *edgidPP = a;
  if (snap) {
    BdgSnpVal("*numedgP", "%d", num);
    if (num > 0) Bdgsnp("*edgidPP", "d", a, num, 5);
  }
  return NSatrEnd(snap, 0);
}

int NSapiInqEdgOt(std::int32_t csfid, std::int32_t* numlopP, std::int32_t** numedgPP,
                  std::int32_t** edgidPP) {
  BDG_TRACE(75139, "NSapiInqEdgOt");
  const bool snap = bdg_trc.snapping();
  *numlopP = 0;
  *numedgPP = nullptr;
  *edgidPP = nullptr;
  if (snap) BdgSnpVal("csfid", "%d", csfid);
  if (int bad = NSapiEnter(snap); bad != 0) return bad;
  std::int32_t num = 0;
  std::int32_t* all = nullptr;
  if (NSapiInqCsfEg(csfid, &num, &all) != 0) return NSatrEnd(snap, -999);
  if (num == 0) {
    NSapiWkFree02(all);
    return NSatrEnd(snap, 1);
  }
  auto* outer = static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), num, 4));
  std::int32_t nout = 0;
  int rc = outer == nullptr ? -999 : 0;
  for (std::int32_t i = 0; i < num && rc == 0; ++i) {
    NSentRec* rec = nullptr;
    if (NSapiGetTop(all[i], &rec) != 0) {
      rc = -999;
      break;
    }
    const auto* b = static_cast<const NSapiTopBnd*>(rec->atrP);
    if (rec->type == NSATR_TOPBND && (b->loopl == 0 || b->loopr == 0)) outer[nout++] = all[i];
    NSapiWkFree01(1, &rec);
  }
  if (rc == 0 && nout == 0) rc = 1;
  if (rc == 0) {
    rc = NSapiSrtOutEg(nout, outer, numlopP, numedgPP, edgidPP);
    if (rc != 0 && rc != 1) rc = -999;
  }
  NSapiWkFree02(all);
  NSapiWkFree02(outer);
  return NSatrEnd(snap, rc);
}

int NSapiSrtOutEg(std::int32_t nedg, const std::int32_t* edgidP, std::int32_t* nlopP,
                  std::int32_t** numedgPP, std::int32_t** outedgidPP) {
  BDG_TRACE(75141, "NSapiSrtOutEg");
  const bool snap = bdg_trc.snapping();
  *nlopP = 0;
  *numedgPP = nullptr;
  *outedgidPP = nullptr;
  if (snap) {
    BdgSnpVal("nedg", "%d", nedg);
    if (nedg > 0) Bdgsnp("edgidP", "d", edgidP, nedg, 5);
  }
  if (nedg <= 0 || edgidP == nullptr) return NSatrEnd(snap, -2);
  if (nedg > INT32_MAX / 4) return NSatrEnd(snap, -999);
  if (NSapiMdl(edgidP[0]) == 0) return NSatrEnd(snap, -2);
  const NSapiIdTbl* t = NSapiRdTbl(edgidP[0]);
  if (t == nullptr) return NSatrEnd(snap, -2);
  const std::int32_t mdl = NSapiMdl(edgidP[0]);

  // Every edge must be a boundary of that model.
  auto* placed = static_cast<unsigned char*>(BmCAllocArea(bdg_trc.id(), nedg));
  auto* sizes = static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), kLopStp, 4));
  auto* out = static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), nedg, 4));
  auto* bpos = static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), nedg, 4));
  int rc = placed == nullptr || sizes == nullptr || out == nullptr || bpos == nullptr ? -999 : 0;
  for (std::int32_t i = 0; rc == 0 && i < nedg; ++i) {
    if (NSapiMdl(edgidP[i]) != mdl || NSapiIdKnd(t, edgidP[i], &bpos[i]) != NSAPI_K_BND) rc = -2;
  }
  std::int32_t cap = kLopStp, nlop = 0, nout = 0;
  while (rc == 0 && nout < nedg) {
    if (nlop >= kLopMax) {
      rc = -1;
      break;
    }
    if (nlop >= cap) {
      auto* s = static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), static_cast<std::int64_t>(cap) + kLopStp, 4));
      if (s == nullptr) {
        rc = -999;
        break;
      }
      std::memcpy(s, sizes, static_cast<std::size_t>(cap) * 4);
      BmFreeArea(sizes);
      sizes = s;
      cap += kLopStp;
    }
    std::int32_t k = 0;
    while (k < nedg && placed[k]) ++k;
    if (k == nedg) {  // cannot happen while nout < nedg
      if (snap) BdgSnpVal("errtyp", "%d", 10);
      rc = 1;
      break;
    }
    const NSapiTopBnd* b = &t->bdSP[bpos[k]];
    const std::int32_t start = b->svno;
    std::int32_t end = b->evno;
    placed[k] = 1;
    out[nout++] = edgidP[k];
    sizes[nlop] = 1;
    while (end != start) {
      std::int32_t j = 0;
      for (; j < nedg; ++j) {
        if (placed[j]) continue;
        const NSapiTopBnd* c = &t->bdSP[bpos[j]];
        if (c->svno == end || c->evno == end) break;
      }
      if (j == nedg) {
        if (snap) BdgSnpVal("errtyp", "%d", 11);
        rc = 1;
        break;
      }
      const NSapiTopBnd* c = &t->bdSP[bpos[j]];
      end = c->svno == end ? c->evno : c->svno;
      placed[j] = 1;
      out[nout++] = edgidP[j];
      ++sizes[nlop];
    }
    if (rc == 0) ++nlop;
  }
  if (placed != nullptr) BmFreeArea(placed);
  if (bpos != nullptr) BmFreeArea(bpos);
  if (rc == 0 || rc == 1) {
    // The loop sizes are cut to the loops found.
    auto* s = static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), nlop > 0 ? nlop : 1, 4));
    if (s == nullptr) {
      rc = -999;
    } else {
      std::memcpy(s, sizes, static_cast<std::size_t>(nlop) * 4);
      BmFreeArea(sizes);
      sizes = s;
    }
  }
  if (rc != 0 && rc != 1) {
    if (sizes != nullptr) BmFreeArea(sizes);
    if (out != nullptr) BmFreeArea(out);
    return NSatrEnd(snap, rc);
  }
  *nlopP = nlop;
  *numedgPP = sizes;
  *outedgidPP = out;
  if (snap) {
    BdgSnpVal("*nlopP", "%d", nlop);
    if (nlop > 0) Bdgsnp("*numedgPP", "d", sizes, nlop, 5);
    if (nout > 0) Bdgsnp("*outedgidPP", "d", out, nout, 5);
  }
  return NSatrEnd(snap, rc);
}
