// Outer loops of the outer edges: every loop entry of the output form made
// a closed polyline, the polylines ordered by containment, each loop
// classed as an outer loop, a hole, a loop to drop or a region bounded by
// other surfaces, and the output form rebuilt from the kept loops with
// outer loops counter-clockwise and holes clockwise.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/ykernel.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

namespace {

const char* const kGet = "NSglbGetEdgOt";

// Prints the CAD id line of one surface.
void glbCadLine(std::int32_t id) {
  std::int32_t cad = 0;
  if (NSapiInqCadId(id, &cad) != 0) cad = 0;
  std::printf("    >>> db=%8.8x file=%8.8d\n", static_cast<unsigned>(cad), id);
}

// The CAD ids of a surface, or of every member of a surface set.
int glbELPSub00(std::int32_t id) {
  std::int32_t type = 0;
  if (NSapiInqTyp(id, &type) == 0 && type == 500) {
    NSentRec* rec = nullptr;
    if (NSapiGetGeo(id, 1, &rec) != 0 || rec == nullptr) return 0;
    const auto* set = static_cast<const NSatrSrfSet*>(rec->atrP);
    std::printf("    ### grpsrfID=%8.8d\n", id);
    for (std::int32_t k = 0; k < set->numsrf; ++k) glbCadLine(set->idP[k]);
    NSapiWkFree01(1, &rec);
    return 0;
  }
  glbCadLine(id);
  return 0;
}

// Frees the tree under the root (not the root itself).
void glbFreeUnder(NSglbfLpTree* root) {
  for (std::int32_t i = 0; i < root->childnum; ++i)
    if (root->children[i] != nullptr) NSglbDelTree(root->children[i]);
  if (root->children != nullptr) BmFreeArea(root->children);
  root->children = nullptr;
  root->childnum = 0;
}

double glbLen(std::int32_t n, const double* p) {
  double s = 0.0;
  for (std::int32_t i = 0; i + 1 < n; ++i) s += std::sqrt(zqDist2(3, p + 3 * i, p + 3 * i + 3));
  return s;
}

}  // namespace

int NSglbChkSfExt(double minlop, double mintol, const NSglbfOutLop* otlop,
                  const NSglbfOutLop* inlop, std::int32_t npnt, const double* pnts) {
  BDG_TRACE(74843, "NSglbChkSfExt");
  const bool snap = bdg_trc.snapping();
  auto done = [&](int r) {
    if (snap) BdgSnpLinF("return code %d", r);
    return r;
  };
  if (snap) {
    BdgSnpLinF("minlop:%f mintol:%f", minlop, mintol);
    BdgSnpLinF("otlopInfSP:" BDG_ADR " inlopInfSP:" BDG_ADR, BdgAdr(otlop), BdgAdr(inlop));
    BdgSnpLinF("otlop-MIN:%10.5f %10.5f", otlop->box[0], otlop->box[2]);
    BdgSnpLinF("otlop-MAX:%10.5f %10.5f", otlop->box[1], otlop->box[3]);
    BdgSnpLinF("inlop-MIN:%10.5f %10.5f", inlop->box[0], inlop->box[2]);
    BdgSnpLinF("inlop-MAX:%10.5f %10.5f", inlop->box[1], inlop->box[3]);
    BdgSnpLinF("otnumsrf:%d otsrfIdP:" BDG_ADR, otlop->nSrf, BdgAdr(otlop->srfIds));
    BdgSnpLinF("innumsrf:%d insrfIdP:" BDG_ADR, inlop->nSrf, BdgAdr(inlop->srfIds));
  }
  if (otlop->nSrf != inlop->nSrf) return done(2);
  // Both lists of the same length: every outer id marks itself and the
  // first equal inner id; an unmarked id means other surfaces. Two empty
  // lists bound the same (no) surfaces.
  const std::int32_t n = otlop->nSrf;
  if (n > 0) {
    auto* otflg = static_cast<std::uint8_t*>(BmCAllocAry(bdg_trc.id(), n, 1));
    if (otflg == nullptr)
      return glbOeFail(-1, "\n### %s ERROR(%d) in %s return sts=%d##\n", "NSglbChkSfExt", -1,
                       "BmAllocArea otflg", 0);
    auto* inflg = static_cast<std::uint8_t*>(BmCAllocAry(bdg_trc.id(), n, 1));
    if (inflg == nullptr) {
      BmFreeArea(otflg);
      return glbOeFail(-1, "\n### %s ERROR(%d) in %s return sts=%d##\n", "NSglbChkSfExt", -1,
                       "BmAllocArea inflg", 0);
    }
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j < n; ++j)
        if (inlop->srfIds[j] == otlop->srfIds[i]) {
          otflg[i] = 1;
          inflg[j] = 1;
          break;
        }
    bool all = true;
    for (std::int32_t i = 0; i < n; ++i) all = all && otflg[i] != 0 && inflg[i] != 0;
    if (snap) BdgSnpLinF("otflg:%d inflg:%d", otflg[0], inflg[0]);
    const int f1 = BmFreeArea(otflg);
    const int f2 = BmFreeArea(inflg);
    if (f1 != 0 || f2 != 0)
      return glbOeFail(-2, "\n### %s ERROR(%d) in %s return sts=%d##\n", "NSglbChkSfExt", -2,
                       f1 != 0 ? "BmFreeArea otflg" : "BmFreeArea inflg", BmStatus);
    if (!all) return done(2);
  }
  if (npnt == 0 || pnts == nullptr) return done(0);
  const double area = std::fabs(NSglbPolArea(npnt, pnts));
  if (snap) BdgSnpLinF("minlop = %.16f Area = %.16f", minlop, area);
  if (area <= minlop) return done(1);
  if (mintol != 0.0) {
    const double minarea = glbLen(npnt, pnts) * 0.5 * mintol;
    if (snap) BdgSnpLinF("minarea = %.16f Area = %.16f", minarea, area);
    if (minlop < minarea && area <= minarea) return done(1);
  }
  return done(0);
}

int NSglbChkLp(double minlop, double mintol, NSglbfLpTree* node) {
  BDG_TRACE(567452, "NSglbChkLp");
  if (bdg_trc.snapping())
    BdgSnpLinF("minlop:%f topSP:" BDG_ADR " childnum:%d", minlop, BdgAdr(node), node->childnum);
  // New class of a child from its node's class (row) and the surface test
  // (column); -1 keeps the child's class.
  static constexpr int kCls[4][3] = {{1, 2, 3}, {-1, -1, 0}, {-1, -1, -1}, {2, 2, 3}};
  for (std::int32_t i = 0; i < node->childnum; ++i) {
    NSglbfLpTree* child = node->children[i];
    if (node->parent != nullptr) {
      const int r = NSglbChkSfExt(minlop, mintol, node->lopInf, child->lopInf, child->npnts,
                                  child->pnts);
      if (r < 0 || r > 2 || node->IOflg < 0 || node->IOflg > 3)
        return glbOeFail(-3, "\n### %s ERROR(%d): in %s error sts=%d##\n", "NSglbChkLp", -3,
                         "NSglbChkSfExt", r);
      const int c = kCls[node->IOflg][r];
      if (c >= 0) child->IOflg = c;
    }
    const int st = NSglbChkLp(minlop, mintol, child);
    if (st != 0)
      return glbOeFail(-4, "\n### %s ERROR(%d): in %s error sts=%d##\n", "NSglbChkLp", -4,
                       "NSglbChkLp", st);
  }
  return 0;
}

int NSglbExtLp(std::int32_t maxelt, NSglbfLpTree* node, NSglbfNewLpLst* list) {
  BDG_TRACE(567453, "NSglbExtLp");
  const bool snap = bdg_trc.snapping();
  auto fail = [](int own, const char* step, int st) {
    return glbOeFail(own, "\n### %s ERROR(%d): in %s error sts=%d##\n", "NSglbExtLp", own, step,
                     st);
  };
  if (snap) {
    BdgSnpLinF("curSP:" BDG_ADR " outidxSP:" BDG_ADR, BdgAdr(node), BdgAdr(list));
    BdgSnpLinF("childnum:%d", node->childnum);
  }
  for (std::int32_t i = 0; i < node->childnum; ++i) {
    NSglbfLpTree* child = node->children[i];
    if (child == nullptr) continue;
    if (snap)
      BdgSnpLinF("curSP:" BDG_ADR "(%d) IOflg:%d pairNo:%d", BdgAdr(child), i, child->IOflg,
                 child->pairNo);
    bool drop = child->IOflg == 2 || child->pairNo != 0;
    if (child->IOflg == 3) {
      drop = true;
      const NSglbfOutLop* cl = child->lopInf;
      std::printf("\n### WARNING : More surfaces area on more surfaces. ###\n");
      for (std::int32_t k = 0; k < cl->nSrf; ++k) {
        if (maxelt == 0)
          glbELPSub00(cl->srfIds[k]);
        else
          glbCadLine(cl->srfIds[k]);
      }
      NSglbfOutLop* top = node->lopInf;
      if (child->pairNo != 0 && top != nullptr && cl->nSrf > 0) {
        // The paired region's surfaces go to its enclosing loop.
        if (snap) BdgSnpLinF("cur-numSrf:%d + top-numSrf:%d", cl->nSrf, top->nSrf);
        void* p = top->srfIds == nullptr
                      ? BmAllocAry(bdg_trc.id(), cl->nSrf, sizeof(std::int32_t))
                      : BmReallocAry(top->srfIds, top->nSrf + cl->nSrf, sizeof(std::int32_t));
        if (p == nullptr) return fail(-1, "BmReallocArea top-srfId", 0);
        top->srfIds = static_cast<std::int32_t*>(p);
        std::memcpy(top->srfIds + top->nSrf, cl->srfIds, sizeof(std::int32_t) * cl->nSrf);
        top->nSrf += cl->nSrf;
        if (snap) BdgSnpLinF("sum-numsrf:%d", top->nSrf);
      }
    }
    if (drop) {
      if (NSglbDelTree(child) != 0) return fail(-2, "NSglbDelTree", -2);
      node->children[i] = nullptr;
      continue;
    }
    auto* nl = static_cast<NSglbfNewLp*>(BmAllocAry(bdg_trc.id(), 1, sizeof(NSglbfNewLp)));
    if (nl == nullptr) return fail(-1, "BmAllocArea newlp", 0);
    nl->dir = child->dir;
    nl->IOflg = child->IOflg;
    nl->lopInf = child->lopInf;
    void* p = list->lps == nullptr ? BmAllocAry(bdg_trc.id(), 1, sizeof(NSglbfNewLp*))
                                   : BmReallocAry(list->lps, list->num + 1, sizeof(NSglbfNewLp*));
    if (p == nullptr) {
      BmFreeArea(nl);
      return fail(-1, "Bm(Re)allocArea lops", 0);
    }
    list->lps = static_cast<NSglbfNewLp**>(p);
    list->lps[list->num++] = nl;
    if (snap) BdgSnpLinF("newlpSP(" BDG_ADR ") ->dir:%d IOflg:%d", BdgAdr(nl), nl->dir, nl->IOflg);
    const int st = NSglbExtLp(maxelt, child, list);
    if (st != 0) return fail(-3, "NSglbExtLp", st);
    child->lopInf = nullptr;
    if (child->pnts != nullptr && BmFreeArea(child->pnts) != 0)
      return fail(-2, "BmFreeArea child-pnts", BmStatus);
    child->pnts = nullptr;
    if (BmFreeArea(child) != 0) return fail(-2, "BmFreeArea child", BmStatus);
    node->children[i] = nullptr;
  }
  if (node->children != nullptr && BmFreeArea(node->children) != 0)
    return fail(-2, "BmFreeArea child", BmStatus);
  node->children = nullptr;
  node->childnum = 0;
  return 0;
}

namespace {

// Copies the kept loop entry old into nw, turned round when reversed.
// 0; -1 memory.
int glbDelCopy(NSglbfOutLop* old, NSglbfOutLop* nw, bool reversed) {
  nw->nBnd = old->nBnd;
  nw->nSrf = old->nSrf;
  nw->srfIds = old->srfIds;
  old->srfIds = nullptr;
  std::memcpy(nw->box, old->box, sizeof nw->box);
  if (old->nBnd <= 0) return 0;
  nw->bnds = static_cast<NSglbfOutBnd*>(BmCAllocAry(74597, old->nBnd, sizeof(NSglbfOutBnd)));
  if (nw->bnds == nullptr) return -1;
  for (std::int32_t b = 0; b < old->nBnd; ++b) {
    NSglbfOutBnd& src = old->bnds[reversed ? old->nBnd - 1 - b : b];
    NSglbfOutBnd& dst = nw->bnds[b];
    dst.bndId = src.bndId;
    dst.npnt = src.npnt;
    dst.crv = src.crv;
    src.crv = nullptr;
    if (!reversed) {
      dst.pnts = src.pnts;
      src.pnts = nullptr;
      continue;
    }
    if (dst.crv != nullptr) {
      YaPrmRange* r = dst.crv->prm_range_p;
      if (r->range_flag == YALL)
        r->range_flag = YRALL;
      else if (r->range_flag == YRALL)
        r->range_flag = YALL;
      else if (r->range_flag == YBND) {
        const double t = r->ts;
        r->ts = r->te;
        r->te = t;
      }
    }
    if (src.bndId == 0 || src.npnt <= 0) continue;
    dst.pnts = static_cast<NSplbfPlyLPnt*>(BmAllocAry(74597, src.npnt, sizeof(NSplbfPlyLPnt)));
    if (dst.pnts == nullptr) return -1;
    for (std::int32_t i = 0; i < src.npnt; ++i) dst.pnts[i] = src.pnts[src.npnt - 1 - i];
  }
  return 0;
}

void glbDelSnap(const NSglbfOutEdg* edg) {
  BdgSnpLinF("after numlp:%d", edg->nLop);
  for (std::int32_t l = 0; l < edg->nLop; ++l) {
    const NSglbfOutLop& lop = edg->lops[l];
    BdgSnpLinF("numSrf: %d", lop.nSrf);
    for (std::int32_t k = 0; k < lop.nSrf; ++k) BdgSnpLinF("srfId: %d", lop.srfIds[k]);
    BdgSnpLinF("numBnd: %d", lop.nBnd);
    for (std::int32_t b = 0; b < lop.nBnd; ++b)
      BdgSnpLinF("bndId: %d, pntsSP: " BDG_ADR ", ycvSP:" BDG_ADR, lop.bnds[b].bndId,
                 BdgAdr(lop.bnds[b].pnts), BdgAdr(lop.bnds[b].crv));
  }
}

}  // namespace

int NSglbDelLp(std::int32_t maxelt, NSglbfLpTree* root, NSglbfOutEdg** edgP) {
  BDG_TRACE(74597, "NSglbDelLp");
  const bool snap = bdg_trc.snapping();
  auto fail = [](int own, const char* step, int st) {
    return glbOeFail(own, "\n### %s ERROR(%d): in %s return sts=%d\n", "NSglbDelLp", own, step,
                     st);
  };
  NSglbfNewLpLst list{0, nullptr};
  auto freeList = [&]() {
    for (std::int32_t k = 0; k < list.num; ++k)
      if (list.lps[k] != nullptr) BmFreeArea(list.lps[k]);
    if (list.lps != nullptr) BmFreeArea(list.lps);
    list = NSglbfNewLpLst{0, nullptr};
  };
  int st = NSglbExtLp(maxelt, root, &list);
  if (st != 0) {
    freeList();
    if (st == -2)
      return glbOeFail(-3, "\n### %s ERROR(%d): Memory Free in %s\n", "NSglbDelLp", -2,
                       "NSglbExtLp");
    return fail(-3, "NSglbExtLp", st);
  }
  if (snap) BdgSnpLinF("after nlops:%d", list.num);
  if (list.num == 0) {
    if (NSglbFreOutEdg(*edgP) != 0) return fail(-2, "NSglbFreOutEdg edgInf", -2);
    *edgP = nullptr;
    return 1;
  }
  auto* nw = static_cast<NSglbfOutEdg*>(BmCAllocAry(bdg_trc.id(), 1, sizeof(NSglbfOutEdg)));
  if (nw == nullptr) {
    freeList();
    return fail(-1, "BmAllocArea wkinf", BmStatus);
  }
  nw->lops = static_cast<NSglbfOutLop*>(BmCAllocAry(bdg_trc.id(), list.num, sizeof(NSglbfOutLop)));
  if (nw->lops == nullptr) {
    freeList();
    BmFreeArea(nw);
    return fail(-1, "BmAllocArea wklop", BmStatus);
  }
  glbOeBoxIni(nw->box);
  for (std::int32_t k = 0; k < list.num; ++k) {
    NSglbfNewLp* lp = list.lps[k];
    // Outer loops run counter-clockwise (dir 1), holes clockwise (dir 0).
    const bool reversed = (lp->dir == 0 && lp->IOflg == 0) || (lp->dir == 1 && lp->IOflg == 1);
    nw->nLop = k + 1;
    if (glbDelCopy(lp->lopInf, &nw->lops[k], reversed) != 0) {
      freeList();
      NSglbFreOutEdg(nw);
      return fail(-1, "BmAllocArea wkbnd", BmStatus);
    }
    glbOeBoxAdd(nw->box, nw->lops[k].box);
    if (snap) {
      const NSglbfOutLop& l = nw->lops[k];
      BdgSnpLin("$$%% PLY START");
      for (std::int32_t b = 0; b < l.nBnd; ++b)
        for (std::int32_t i = 0; i < l.bnds[b].npnt; ++i) {
          const double* c = l.bnds[b].pnts[i].cpntA;
          BdgSnpLinF("C %10.5f %10.5f %10.5f", c[0], c[1], c[2]);
        }
      BdgSnpLin("$$%% PLY END");
    }
    if (BmFreeArea(lp) != 0) {
      NSglbFreOutEdg(nw);
      return fail(-2, "BmFreeArea lop", BmStatus);
    }
    list.lps[k] = nullptr;
  }
  if (BmFreeArea(list.lps) != 0) {
    NSglbFreOutEdg(nw);
    return fail(-2, "BmFreeArea lops", BmStatus);
  }
  if (NSglbFreOutEdg(*edgP) != 0) return fail(-2, "NSglbFreOutEdg edgInf", -2);
  *edgP = nw;
  if (snap) glbDelSnap(nw);
  return 0;
}

int NSglbGetEdgOt(NSglbfOutEdg** edgP, std::int32_t maxelt, const double* tolA, double tolLen,
                  double chkTol, double lopVal) {
  BDG_TRACE(74842, "NSglbGetEdgOt");
  if (*edgP == nullptr) return 0;
  NSglbfOutEdg* edg = *edgP;
  // Failure lines: a step that returned -1 or -2 is a memory failure.
  auto fail = [](int own, const char* step, int st, bool plain) {
    if (!plain && st == -1)
      std::printf("\n### %s ERROR(%d): Memory Alloc in %s\n", kGet, st, step);
    else if (!plain && st == -2)
      std::printf("\n### %s ERROR(%d): Memory Free in %s\n", kGet, st, step);
    else
      std::printf("\n### %s ERROR(%d): in %s error sts=%d\n", kGet, own, step, st);
    return BdgFail(own);
  };
  const double lenTol = tolA[0] >= tolLen ? tolA[0] : tolLen;
  const std::int32_t n = edg->nLop;
  NSglbfLpTree** nodes = nullptr;
  if (n > 0) {
    nodes = static_cast<NSglbfLpTree**>(BmCAllocAry(bdg_trc.id(), n, sizeof(NSglbfLpTree*)));
    if (nodes == nullptr) return fail(-1, "BmCAllocArea node", 0, true);
  }
  NSglbfLpTree root{};
  auto freeNodes = [&]() {
    for (std::int32_t i = 0; i < n; ++i)
      if (nodes[i] != nullptr) NSglbDelTree(nodes[i]);
    BmFreeArea(nodes);
  };
  for (std::int32_t i = 0; i < n; ++i) {
    const int st = NSglbGetLp(tolA, lenTol, &edg->lops[i], &nodes[i]);
    if (st != 0) {
      freeNodes();
      return fail(-3, "NSglbGetLp", st, false);
    }
    if (nodes[i] != nullptr) nodes[i]->lopNo = i + 1;
  }
  int st = NSglbCreTree(tolA, lenTol, n, nodes, &root);
  if (st != 0) {
    // Nodes not yet in the tree are freed from the array, the rest with it.
    for (std::int32_t i = 0; i < n; ++i)
      if (nodes[i] != nullptr && nodes[i]->parent != nullptr) nodes[i] = nullptr;
    freeNodes();
    glbFreeUnder(&root);
    return fail(-5, "NSglbCreTree", st, false);
  }
  if (nodes != nullptr && BmFreeArea(nodes) != 0) {
    glbFreeUnder(&root);
    return fail(-2, "BmFreeArea node", BmStatus, true);
  }
  const double minlop = lopVal > 0.0 ? lopVal : 0.01;
  const double mintol = chkTol > tolLen ? chkTol : 0.0;
  st = NSglbChkLp(minlop, mintol, &root);
  if (st != 0) {
    glbFreeUnder(&root);
    return fail(-6, "NSglbChkLp", st, true);
  }
  st = NSglbDelLp(maxelt, &root, edgP);
  if (st < 0) {
    glbFreeUnder(&root);
    return fail(-4, "NSglbDelLp", st, false);
  }
  if (st == 1) {
    std::printf("\n### %s WARNING(1): OUTLOP Nothing\n", kGet);
    return 1;
  }
  return 0;
}
