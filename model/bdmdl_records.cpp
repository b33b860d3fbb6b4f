// Boundary-model records: the arena of one driver call, making and linking
// points, the snap dumps of polylines and interpolation lines, and the run
// values the boundary model reads.
#include <cmath>
#include <cstring>
#include <limits>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kArenaUid = 78406;

// Gives the block record its memory when it has none yet. false: no memory.
bool GiveMemory(NSglbfBdMemBlk* b) {
  if (b->capacity != 0) return true;
  b->memory = static_cast<unsigned char*>(BmAllocArea(kArenaUid, NSGLB_BDBLK));
  if (b->memory == nullptr) return false;
  b->capacity = NSGLB_BDBLK;
  b->remaining = NSGLB_BDBLK;
  b->cursor = b->memory;
  return true;
}

NSglbfBdMemBlk* NewBlock() {
  return static_cast<NSglbfBdMemBlk*>(BmCAllocArea(kArenaUid, sizeof(NSglbfBdMemBlk)));
}

int Take(NSglbfBdMemLst* lst, int size, void** outP) {
  if (size > NSGLB_BDBLK || size < 0) return -2;
  if (lst->first == nullptr) {
    NSglbfBdMemBlk* b = NewBlock();
    if (b == nullptr) return -1;
    lst->first = lst->current = b;
    lst->count = 1;
  }
  NSglbfBdMemBlk* cur = lst->current;
  if (!GiveMemory(cur)) return -1;
  if (cur->remaining < size) {
    if (cur->next != nullptr) {
      cur = cur->next;
    } else {
      NSglbfBdMemBlk* b = NewBlock();
      if (b == nullptr) return -1;
      b->prev = cur;
      cur->next = b;
      ++lst->count;
      cur = b;
    }
    lst->current = cur;
    if (!GiveMemory(cur)) return -1;
  }
  *outP = cur->cursor;
  cur->cursor += size;
  cur->remaining -= size;
  return 0;
}

// Links p into a line of point type P (the line record L with count field
// and first and last), carrying the section marks for polylines.
template <class L, class P>
int Link(L* line, std::int32_t* count, int addflg, P* bef, P* aft, P* p, bool marks) {
  if (addflg < 1 || addflg > 3) return -2;
  if (line->first == nullptr) {
    p->prev = p->next = nullptr;
    line->first = line->last = p;
    *count = 1;
    return 0;
  }
  // A new end takes over the old end's section mark; a section start or end
  // moves out to it and the old end becomes inner.
  auto carry = [marks](P* q, P* old) {
    if constexpr (requires { q->outflg; }) {
      if (!marks) return;
      q->outflg = old->outflg;
      if (old->outflg == 1 || old->outflg == 2) old->outflg = 3;
    }
  };
  if (addflg == 1) {
    P* old = line->first;
    p->prev = nullptr;
    p->next = old;
    old->prev = p;
    line->first = p;
    carry(p, old);
  } else if (addflg == 2) {
    P* old = line->last;
    p->next = nullptr;
    p->prev = old;
    old->next = p;
    line->last = p;
    carry(p, old);
  } else {
    if (bef == nullptr || aft == nullptr || bef->next != aft) return -2;
    p->prev = bef;
    p->next = aft;
    bef->next = p;
    aft->prev = p;
    if constexpr (requires { p->outflg; }) {
      if (marks) {
        const int a = bef->outflg, b = aft->outflg;
        p->outflg = ((a == 1 && b == 2) || (a == 2 && b == 1) || (a == 3 && b == 3)) ? 3 : 0;
      }
    }
  }
  ++*count;
  return 0;
}

}  // namespace

int NSglbBdMemCtr(NSglbfBdMemLst* lst, int opt, int size, void** outP) {
  BDG_TRACE(78406, "NSglbBdMemCtr");
  if (outP != nullptr) *outP = nullptr;
  if (opt == 1) {
    if (outP == nullptr) return BdgFail(-2);
    const int st = Take(lst, size, outP);
    if (st != 0) *outP = nullptr;
    return st == 0 ? 0 : BdgFail(st);
  }
  if (opt == 0) {
    for (NSglbfBdMemBlk* b = lst->first; b != nullptr; b = b->next) {
      b->remaining = b->capacity;
      if (b->memory != nullptr) std::memset(b->memory, 0, static_cast<std::size_t>(b->capacity));
      b->cursor = b->memory;
    }
    lst->current = lst->first;
    return 0;
  }
  if (opt == 2) {
    NSglbfBdMemBlk* b = lst->first;
    for (std::int32_t i = 0; i < lst->count && b != nullptr; ++i) {
      NSglbfBdMemBlk* next = b->next;
      if (b->memory != nullptr) {
        if (BmFreeArea(b->memory) != 0) return BdgFail(-3);
        b->memory = nullptr;
      }
      lst->first = next;
      if (BmFreeArea(b) != 0) return BdgFail(-3);
      b = next;
    }
    lst->count = 0;
    lst->first = lst->current = nullptr;
    return 0;
  }
  return BdgFail(-2);
}

int NSglbBdPntCre(NSglbfBdMemLst* lst, int pnttyp, int cretyp, int addpos, double prm,
                  const double* pntA, const double* vecA, void** outP) {
  BDG_TRACE(78402, "NSglbBdPntCre");
  *outP = nullptr;
  if (pnttyp == 1) {
    auto* p = bdmdl::Take<NSglbfBdPnt>(lst, 1);
    if (p == nullptr) return BdgFail(-1);
    p->prev = p->next = nullptr;
    p->cretyp = cretyp;
    p->addpos = addpos;
    p->outflg = 0;
    p->angFlg = 0;
    p->prm = prm;
    bdmdl::Copy(pntA, p->pntA);
    if (vecA != nullptr) {
      bdmdl::Copy(vecA, p->vecA);
    } else {
      p->vecA[0] = p->vecA[1] = p->vecA[2] = 0.0;
    }
    *outP = p;
    return 0;
  }
  if (pnttyp == 2) {
    auto* p = bdmdl::Take<NSglbfBdItpPnt>(lst, 1);
    if (p == nullptr) return BdgFail(-1);
    p->prev = p->next = nullptr;
    bdmdl::Copy(pntA, p->pntA);
    *outP = p;
    return 0;
  }
  return BdgFail(-2);
}

int NSglbBdPntAdd(int ltype, void* line, int addflg, void* bef, void* aft, void* pnt) {
  BDG_TRACE(78401, "NSglbBdPntAdd");
  int st = -2;
  if (ltype == 1) {
    auto* l = static_cast<NSglbfBdPlyLin*>(line);
    st = Link(l, &l->npnt, addflg, static_cast<NSglbfBdPnt*>(bef),
              static_cast<NSglbfBdPnt*>(aft), static_cast<NSglbfBdPnt*>(pnt), true);
  } else if (ltype == 2) {
    auto* l = static_cast<NSglbfBdItpLin*>(line);
    st = Link(l, &l->npt, addflg, static_cast<NSglbfBdItpPnt*>(bef),
              static_cast<NSglbfBdItpPnt*>(aft), static_cast<NSglbfBdItpPnt*>(pnt), false);
  }
  return st == 0 ? 0 : BdgFail(st);
}

int NSglbBdPlyPrt(const char* title, int kind, const void* line) {
  if (!BdgCallerSnaps()) return 0;
  BdgSnpLin(title);
  if (kind == 1) {
    const auto* l = static_cast<const NSglbfBdPlyLin*>(line);
    BdgSnpLinF("npnt = %d", l->npnt);
    for (const NSglbfBdPnt* p = l->first; p != nullptr; p = p->next) {
      BdgSnpLinF("C %20.16f %20.16f %20.16f", p->pntA[0], p->pntA[1], p->pntA[2]);
      BdgSnpLinF("# %20.16f cretyp:%d outflg:%d addpos:%d", p->prm, p->cretyp, p->outflg,
                 p->addpos);
    }
    return 0;
  }
  const auto* l = static_cast<const NSglbfBdItpLin*>(line);
  BdgSnpLinF("npnt = %d", l->npt);
  for (const NSglbfBdItpPnt* p = l->first; p != nullptr; p = p->next)
    BdgSnpLinF("T %20.16f %20.16f %20.16f", p->pntA[0], p->pntA[1], p->pntA[2]);
  return 0;
}

int NSglbBdItpPrt(const char* title, const NSglbfBdItpHdr* hdr) {
  if (!BdgCallerSnaps()) return 0;
  BdgSnpLin(title);
  for (std::int32_t i = 0; i < hdr->nitp; ++i) {
    BdgSnpLinF("##### ItpLin_No = %d #####", i + 1);
    NSglbBdPlyPrt("", 2, &hdr->itplinA[i]);
  }
  return 0;
}

namespace bdmdl {

int ArcCount(double angle, double r, double td) {
  if (!(angle > 0.0) || !(r > td) || !(td > 0.0)) return 2;
  const double step = 1.8 * Acos((r - td) / r);
  if (!(step > 0.0)) return 2;
  const double n = std::trunc(angle / step);
  if (!(n < 1.0e8)) return 100000002;
  return static_cast<int>(n) + 2;
}

RunVals Run() {
  RunVals v{};
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr) return v;
  v.dist = cal->dist;
  v.ang = cal->ang;
  v.toolRad = cal->toolRad;
  v.thick = cal->thick;
  v.pinRRatio = cal->pinRRatio;
  v.escVal = cal->escVal;
  return v;
}

namespace {
const NScmnfRgnInf* Rgn() {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  return cal == nullptr ? nullptr : cal->rgnInfSP;
}
// The region model's table, or null when the store holds no such model.
const NSapiIdTbl* RgnTbl(const NScmnfRgnInf* r) {
  if (r == nullptr || r->mdlNo < 1 || r->mdlNo > NSAPI_RDMAX || !NSapiStarted()) return nullptr;
  return &NSapixStore.tbl[r->mdlNo];
}
// Entity index of id (from 1) when it lies in the region model, else 0.
std::int32_t RgnIndex(const NScmnfRgnInf* r, std::int32_t id) {
  const auto u = static_cast<std::uint32_t>(id);
  if (r == nullptr || static_cast<std::int32_t>(u >> 24) != r->mdlNo) return 0;
  return static_cast<std::int32_t>(u & NSAPI_IDXMSK);
}
}  // namespace

int CnsInfFlg() {
  const NScmnfRgnInf* r = Rgn();
  return r == nullptr ? 0 : r->ofsFlg;
}

bool HasCnsFlg() {
  const NScmnfRgnInf* r = Rgn();
  return r != nullptr && r->cnsFlg != nullptr;
}

int CnsFlgOf(std::int32_t srfid) {
  const NScmnfRgnInf* r = Rgn();
  if (r == nullptr || r->cnsFlg == nullptr) return 0;
  const NSapiIdTbl* t = RgnTbl(r);
  const std::int32_t idx = RgnIndex(r, srfid);
  if (t == nullptr || idx < 1 || idx > t->numelt) return 0;
  return r->cnsFlg[idx - 1];
}

const std::uint8_t* PinTbl() {
  const NScmnfRgnInf* r = Rgn();
  return r == nullptr ? nullptr : r->pinFlg;
}

bool PinByTable(std::int32_t bndid) {
  const NScmnfRgnInf* r = Rgn();
  if (r == nullptr || r->pinFlg == nullptr || r->pinFlg[0] == 2) return false;
  const NSapiIdTbl* t = RgnTbl(r);
  const std::int32_t no = RgnIndex(r, bndid) - (t == nullptr ? 0 : t->numelt + t->numlop);
  if (t == nullptr || no < 1 || no > t->numbnd) return false;
  return r->pinFlg[no - 1] == 1;
}

}  // namespace bdmdl
