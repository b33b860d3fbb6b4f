// The edge-id table: which boundaries and vertices of the region model lie
// on the outer perimeter of the machined surfaces (where scan polylines
// end), and the kind of any id of that model.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "run/nskvn_run.h"
#include "scan/edge_ids_internal.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

NSscnfEdgIdTbl* NSscnxEdgIdTbl = nullptr;

namespace {

constexpr std::int32_t kBnd = 2200;
constexpr std::int32_t kVtx = 2300;

// A zeroed mark array of n bytes rounded up to 4; null for none (*ok false
// when it cannot be made).
std::uint8_t* markArray(std::int32_t n, bool* ok) {
  *ok = true;
  const std::int32_t size = BmArySize((static_cast<std::int64_t>(n) + 3) / 4, 4);
  if (size <= 0) return nullptr;
  auto* a = static_cast<std::uint8_t*>(BmCAllocArea(BDG_ID_NSscnIniEdgId, size));
  *ok = a != nullptr;
  return a;
}

std::int32_t workId(int entid) { return NSapiIdx(entid); }
int fullId(std::int32_t w) { return NSapiMkId(NSscnxEdgIdTbl->mdlNo, w); }

void dumpMarks(const char* title) {
  const NSscnfEdgIdTbl* t = NSscnxEdgIdTbl;
  BdgSnpLin(title);
  for (std::int32_t w = t->maxlop + 1; w <= t->maxbnd; ++w)
    BdgSnpLinF("    境界ID [%d] : %d", fullId(w), t->bndP[w - t->maxlop - 1]);
  for (std::int32_t w = t->maxbnd + 1; w <= t->maxvtx; ++w)
    BdgSnpLinF("    頂点ID [%d] : %d", fullId(w), t->vtxP[w - t->maxbnd - 1]);
}

bool dbgLdm() { return NScmnxDbgPth != nullptr && NScmnxDbgPth->dbgLdm != 0; }

}  // namespace

int NSscnIniEdgId(int mdlNo) {
  BDG_TRACE(BDG_ID_NSscnIniEdgId, "NSscnIniEdgId");
  const bool snap = bdg_trc.snapping();
  if (mdlNo < 1 || mdlNo > 255) return BdgFailSts(snap, nullptr, -1);
  auto* t = static_cast<NSscnfEdgIdTbl*>(
      BmCAllocArea(BDG_ID_NSscnIniEdgId, static_cast<std::int32_t>(sizeof(NSscnfEdgIdTbl))));
  if (t == nullptr) return BdgFailSts(snap, nullptr, -2);
  NSscnxEdgIdTbl = t;
  const NSapiIdTbl& m = NSapixStore.tbl[mdlNo];
  t->mdlNo = mdlNo;
  t->maxelt = m.numelt;
  t->maxlop = t->maxelt + m.numlop;
  t->maxbnd = t->maxlop + m.numbnd;
  t->maxvtx = t->maxbnd + m.numvtx;
  if (snap) {
    BdgSnpVal(" maxelt = ", "%d", t->maxelt);
    BdgSnpVal(" maxlop = ", "%d", t->maxlop);
    BdgSnpVal(" maxbnd = ", "%d", t->maxbnd);
    BdgSnpVal(" maxvtx = ", "%d", t->maxvtx);
  }
  bool ok = true;
  t->srfP = markArray(m.numelt, &ok);
  if (snap) BdgSnpAdr(" Alloc srfP = ", t->srfP);
  if (!ok) return BdgFailSts(snap, nullptr, -3);
  t->bndP = markArray(m.numbnd, &ok);
  if (snap) BdgSnpAdr(" Alloc bndP = ", t->bndP);
  if (!ok) return BdgFailSts(snap, nullptr, -3);
  t->vtxP = markArray(m.numvtx, &ok);
  if (snap) BdgSnpAdr(" Alloc vtxP = ", t->vtxP);
  if (!ok) return BdgFailSts(snap, nullptr, -4);
  t->spare = 0;
  if (snap) BdgSnpVal("status =", "%d", 0);
  return 0;
}

int NSscnTrmEdgId() {
  BDG_TRACE(BDG_ID_NSscnTrmEdgId, "NSscnTrmEdgId");
  NSscnfEdgIdTbl* t = NSscnxEdgIdTbl;
  if (t == nullptr) return 0;
  std::uint8_t** parts[3] = {&t->srfP, &t->bndP, &t->vtxP};
  for (std::uint8_t** a : parts) {
    if (*a == nullptr) continue;
    if (BmFreeArea(*a) != 0) return BdgFail(-1);
    *a = nullptr;
  }
  if (BmFreeArea(t) != 0) return BdgFail(-1);
  NSscnxEdgIdTbl = nullptr;
  return 0;
}

int NSscnInqTyp(int entid, int* typeP) {
  BDG_TRACE(BDG_ID_NSscnInqTyp, "NSscnInqTyp");
  const bool snap = bdg_trc.snapping();
  const NSscnfEdgIdTbl* t = NSscnxEdgIdTbl;
  const std::int32_t w = workId(entid);
  if (snap) {
    BdgSnpVal("entid = ", "%d", entid);
    BdgSnpVal("wid = ", "%d", w);
  }
  if (t == nullptr || NSapiMdl(entid) != t->mdlNo) return BdgFailSts(snap, nullptr, -1);
  if (w == 0 || w > t->maxvtx) return BdgFailSts(snap, nullptr, -2);
  if (w <= t->maxelt) {
    std::int32_t type = 0;
    if (NSapiInqTyp(entid, &type) != 0) return BdgFailSts(snap, nullptr, -2);
    *typeP = type;
    if (snap) BdgSnpLin("要素タイプ　-> 機何");
  } else if (w <= t->maxlop) {
    *typeP = 2100;
    if (snap) BdgSnpLin("要素タイプ　-> 境界線ループ");
  } else if (w <= t->maxbnd) {
    *typeP = kBnd;
    if (snap) BdgSnpLin("要素タイプ　-> 境界線");
  } else {
    *typeP = kVtx;
    if (snap) BdgSnpLin("要素タイプ　-> 頂点");
  }
  return 0;
}

int NSscnSetEgIdF(int type, int entid, int mark) {
  BDG_TRACE(BDG_ID_NSscnSetEgIdF, "NSscnSetEgIdF");
  const bool snap = bdg_trc.snapping();
  const NSscnfEdgIdTbl* t = NSscnxEdgIdTbl;
  if (type != kBnd && type != kVtx) return BdgFailSts(snap, nullptr, -2);
  const std::int32_t w = workId(entid);
  if (t == nullptr || NSapiMdl(entid) != t->mdlNo || w == 0) return BdgFailSts(snap, nullptr, -1);
  std::uint8_t* a = nullptr;
  std::int32_t addr = 0;
  if (type == kBnd) {
    if (w <= t->maxlop || w > t->maxbnd) return BdgFailSts(snap, nullptr, -1);
    a = t->bndP;
    addr = w - t->maxlop - 1;
  } else {
    if (w <= t->maxbnd || w > t->maxvtx) return BdgFailSts(snap, nullptr, -1);
    a = t->vtxP;
    addr = w - t->maxbnd - 1;
  }
  if (snap) BdgSnpVal("scnSetEdgFlg addr =", "%d", addr);
  a[addr] = static_cast<std::uint8_t>(mark);
  return 0;
}

int NSscnInqEdgId(int entid, int* typeP, int* markP) {
  BDG_TRACE(BDG_ID_NSscnInqEdgId, "NSscnInqEdgId");
  const bool snap = bdg_trc.snapping();
  *markP = 0;
  if (NSscnInqTyp(entid, typeP) != 0) return BdgFailSts(snap, nullptr, -1);
  const NSscnfEdgIdTbl* t = NSscnxEdgIdTbl;
  const std::int32_t w = workId(entid);
  std::int32_t addr = 0;
  if (*typeP == kBnd) {
    addr = w - t->maxlop - 1;
    *markP = t->bndP[addr];
  } else if (*typeP == kVtx) {
    addr = w - t->maxbnd - 1;
    *markP = t->vtxP[addr];
  } else {
    return BdgFailSts(snap, nullptr, -3);
  }
  if (snap) {
    BdgSnpVal("addr =", "%d", addr);
    BdgSnpVal("edge =", "%d", *markP);
  }
  return 0;
}

int NSscnSetEdgId(const NSplbfIofPly* ply) {
  BDG_TRACE(BDG_ID_NSscnSetEdgId, "NSscnSetEdgId");
  if (ply == nullptr || ply->pntsSP == nullptr) return BdgFail(-1);
  const int n = ply->numPnt;
  const NSplbfPlyLPnt* p = ply->pntsSP;
  for (int end = 0; end < 2; ++end) {
    const int first = end == 0 ? 0 : n - 1, step = end == 0 ? 1 : -1;
    if (n > 1) {
      const double* a = p[first].cpntA;
      const double* b = p[first + step].cpntA;
      const double dx = b[0] - a[0], dy = b[1] - a[1];
      if (dx * dx + dy * dy < 1e-12 && std::fabs(b[2] - a[2]) > 0.01) continue;
    }
    std::int32_t lastId = 0, lastTyp = 0;
    bool accepted = false;
    for (int k = 0, i = first; k < n; ++k, i += step) {
      const std::int32_t id = p[i].figId;
      int type = 0;
      if ((accepted && id == lastId) || NSscnInqTyp(id, &type) != 0) continue;
      const bool take = (type == kBnd && !accepted) ||
                        (type == kVtx && (!accepted || lastTyp == kBnd));
      if (!take) break;
      if (NSscnSetEgIdF(type, id, 1) != 0) return BdgFail(-2);
      accepted = true;
      lastId = id;
      lastTyp = type;
    }
  }
  return 0;
}

int NSscnSrcEdgId() {
  BDG_TRACE(BDG_ID_NSscnSrcEdgId, "NSscnSrcEdgId");
  const bool snap = bdg_trc.snapping();
  const NSscnfEdgIdTbl* t = NSscnxEdgIdTbl;
  if (t == nullptr) return 0;
  if (snap) dumpMarks("### 入力外周要素ID ###");
  for (std::int32_t w = t->maxlop + 1; w <= t->maxbnd; ++w) {
    const std::uint8_t mark = t->bndP[w - t->maxlop - 1];
    if (mark != 1) continue;
    const int bnd = fullId(w);
    if (snap) BdgSnpVal("外周境界線ID = ", "%d", bnd);
    std::int32_t vx[2] = {0, 0};
    const int st = NSapiInqEdgVx(bnd, &vx[0], &vx[1]);
    if (st != 0) {
      if (dbgLdm()) {
        std::printf("\n### NSscnSrcEdgId WARNING : ");
        std::printf("Boundary Vertex Search Error\n");
        std::printf("                           ");
        std::printf("NSapiInqEdgVx() status = %d\n", st);
        std::printf("        Boundary-ID = %d\n", bnd);
      }
      continue;
    }
    for (std::int32_t v : vx) {
      int type = 0;
      if (NSscnInqTyp(v, &type) != 0 || type != kVtx) continue;
      NSscnSetEgIdF(kVtx, v, mark);
      if (snap) BdgSnpVal("登録頂点ID = ", "%d", v);
    }
  }
  if (snap) dumpMarks("### 出力外周要素ID ###");
  return 0;
}
