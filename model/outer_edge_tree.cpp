// Containment tree of closed loop polylines in the xy plane: insertion of
// nodes, the containment test of two loops from sample points, the winding
// test of a point and the release of a subtree.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

namespace {

// Snap print of a node (and, with whole 0, of its subtree).
void glbATRSub00(int whole, const NSglbfLpTree* node) {
  if (!BdgCallerSnaps()) return;
  if (node == nullptr) {
    BdgSnpLin("Tree is NULL\n");
    return;
  }
  BdgSnpLinF("Tree(" BDG_ADR ")->dir:%d npnts:%d parent:" BDG_ADR " childnum:%d", BdgAdr(node),
             node->dir, node->npnts, BdgAdr(node->parent), node->childnum);
  const double* b = node->box;
  BdgSnpLinF("   box:(%9.4f,%9.4f,%9.4f)-(%9.4f,%9.4f,%9.4f)", b[0], b[2], b[4], b[1], b[3], b[5]);
  BdgSnpLin("  Pnts");
  for (std::int32_t i = 0; i < node->npnts; ++i)
    BdgSnpLinF("   %3d:%9.4f,%9.4f,%9.4f", i, node->pnts[3 * i], node->pnts[3 * i + 1],
               node->pnts[3 * i + 2]);
  BdgSnpLin("  children");
  for (std::int32_t i = 0; i < node->childnum; ++i)
    BdgSnpLinF("[%d] " BDG_ADR, i + 1, BdgAdr(node->children[i]));
  if (whole == 0)
    for (std::int32_t i = 0; i < node->childnum; ++i) glbATRSub00(0, node->children[i]);
}

}  // namespace

int NSglbCreTree(const double* tolA, double tolLen, std::int32_t ntree, NSglbfLpTree** trees,
                 NSglbfLpTree* root) {
  BDG_TRACE(567450, "NSglbCreTree");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("ntree:%d treeSPP:" BDG_ADR " rootSP:" BDG_ADR, ntree, BdgAdr(trees),
                       BdgAdr(root));
  if (ntree < 1) {
    if (snap) BdgSnpLin("ntree is <= 0 ");
    return 0;
  }
  *root = NSglbfLpTree{};
  root->children = static_cast<NSglbfLpTree**>(BmCAllocAry(bdg_trc.id(), 1, sizeof(NSglbfLpTree*)));
  if (root->children == nullptr)
    return glbOeFail(-1, "\n### %s ERROR(%d): in %s error sts=%d##\n", "NSglbCreTree", -1,
                     "BmCAllocArea child", 0);
  bool first = true;
  for (std::int32_t i = 0; i < ntree; ++i) {
    NSglbfLpTree* node = trees[i];
    if (snap) BdgSnpLinF("%3d th Tree:" BDG_ADR, i, BdgAdr(node));
    glbATRSub00(1, node);
    if (node == nullptr) continue;
    if (first) {
      first = false;
      root->children[0] = node;
      root->childnum = 1;
      node->parent = root;
      continue;
    }
    const int st = NSglbAddTree(tolA, tolLen, root, node);
    if (st == -1)
      return glbOeFail(-3, "\n### %s ERROR(%d): Memory Alloc in %s\n", "NSglbCreTree", -1,
                       "NSglbAddTree");
    if (st != 0)
      return glbOeFail(-3, "\n### %s ERROR(%d): in %s error sts=%d##\n", "NSglbCreTree", -3,
                       "NSglbAddTree", st);
  }
  glbATRSub00(0, root);
  return 0;
}

int NSglbAddTree(const double* tolA, double tolLen, NSglbfLpTree* top, NSglbfLpTree* node) {
  BDG_TRACE(567451, "NSglbAddTree");
  const bool snap = bdg_trc.snapping();
  auto fail = [](int own, const char* step, int st) {
    return glbOeFail(own, "\n### %s ERROR(%d): in %s error sts=%d##\n", "NSglbAddTree", own,
                     step, st);
  };
  if (snap) {
    BdgSnpLinF("tolA:%f,%f topSP:" BDG_ADR ", treeSP:" BDG_ADR, tolA[0], tolA[1], BdgAdr(top),
               BdgAdr(node));
    BdgSnpLinF("topSP->childnum:%d childrenSPP:" BDG_ADR "\n", top->childnum,
               BdgAdr(top->children));
    glbATRSub00(0, top);
    glbATRSub00(0, node);
  }
  std::int32_t freed = 0;
  for (std::int32_t i = top->childnum - 1; i >= 0; --i) {
    NSglbfLpTree* child = top->children[i];
    const int r = NSglbLpInOt(tolA, tolLen, node, child);
    if (snap) BdgSnpLinF("LoopInout " BDG_ADR " - " BDG_ADR " is %d", BdgAdr(node), BdgAdr(child), r);
    if (r < 0) return fail(-4, "NSglbLpInOt", r);
    if (r == 1) {
      const int st = NSglbAddTree(tolA, tolLen, child, node);
      if (st != 0) return fail(-3, "NSglbAddTree", st);
      if (snap) BdgSnpLinF("porc:%d, delchild:%d", 1, freed);
      return 0;
    }
    if (r != 2) continue;
    // child lies inside node: it moves under node.
    void* p = node->children == nullptr
                  ? BmAllocAry(bdg_trc.id(), 1, sizeof(NSglbfLpTree*))
                  : BmReallocAry(node->children, node->childnum + 1, sizeof(NSglbfLpTree*));
    if (p == nullptr) return fail(-1, "Bm(Re)allocArea child", 0);
    node->children = static_cast<NSglbfLpTree**>(p);
    node->children[node->childnum++] = child;
    child->parent = node;
    for (std::int32_t k = i; k + 1 < top->childnum; ++k) top->children[k] = top->children[k + 1];
    --top->childnum;
    ++freed;
  }
  if (freed == 0) {
    void* p = top->children == nullptr
                  ? BmAllocAry(bdg_trc.id(), 1, sizeof(NSglbfLpTree*))
                  : BmReallocAry(top->children, top->childnum + 1, sizeof(NSglbfLpTree*));
    if (p == nullptr) return fail(-1, "Bm(Re)allocArea child", 0);
    top->children = static_cast<NSglbfLpTree**>(p);
  }
  top->children[top->childnum++] = node;
  node->parent = top;
  if (freed > 1) {
    void* p = BmReallocAry(top->children, top->childnum, sizeof(NSglbfLpTree*));
    if (p == nullptr) return fail(-1, "BmReallocArea child", 0);
    top->children = static_cast<NSglbfLpTree**>(p);
  }
  if (snap) BdgSnpLinF("porc:%d, delchild:%d", freed > 0 ? 2 : 0, freed);
  return 0;
}

int NSglbLpInOt(const double* tolA, double tolLen, NSglbfLpTree* node1, NSglbfLpTree* node2) {
  BDG_TRACE(74598, "NSglbLpInOt");
  const bool snap = bdg_trc.snapping();
  const double* b1 = node1->box;
  const double* b2 = node2->box;
  if (snap) {
    BdgSnpLinF("tolA:%f,%f tolLen:%f node1SP:" BDG_ADR " node2SP:" BDG_ADR, tolA[0], tolA[1],
               tolLen, BdgAdr(node1), BdgAdr(node2));
    BdgSnpLinF("node1-MIN:%10.5f %10.5f", b1[0], b1[2]);
    BdgSnpLinF("node1-MAX:%10.5f %10.5f", b1[1], b1[3]);
    BdgSnpLinF("node2-MIN:%10.5f %10.5f", b2[0], b2[2]);
    BdgSnpLinF("node2-MAX:%10.5f %10.5f", b2[1], b2[3]);
  }
  auto done = [&](int r) {
    if (snap) BdgSnpLinF("return code %d", r);
    return r;
  };
  if (b1[0] > b2[1] || b1[2] > b2[3] || b1[1] < b2[0] || b1[3] < b2[2]) return done(0);
  double dmin = 1.0e7, dmax = -1.0e7;
  // 1 when a sample of a is inside b and none outside; 0 otherwise; <0 failure.
  auto inside = [&](const NSglbfLpTree* a, const NSglbfLpTree* b) {
    int in = 0, out = 0;
    for (int s = 0; s < 4; ++s) {
      const auto k = static_cast<std::int32_t>(std::floor(a->npnts * s / 4.0));
      std::int32_t idx = 0;
      double nst[3], prm = 0.0, dst = 0.0;
      const int r =
          NSglbPntInOt(a->pnts + 3 * k, b->npnts, b->pnts, b->box, tolA, &idx, nst, &prm, &dst);
      if (r < 0) return r;
      if (dst < dmin) dmin = dst;
      if (dst > dmax) dmax = dst;
      if (r == 2) ++in;
      if (r == 0) ++out;
    }
    return (in > 0 && out == 0) ? 1 : 0;
  };
  int r = inside(node1, node2);
  if (r == 0) {
    r = inside(node2, node1);
    if (r == 1) r = 2;
  }
  if (r < 0)
    return glbOeFail(-3, "\n### %s ERROR(%d) in %s return sts=%d##\n", "NSglbLpInOt", -3,
                     "NSglbPntInOt", r);
  if (r != 0) return done(r);
  if (dmax < 5.0 * tolLen && dmin < 5.0 * tolLen) {
    node1->pairNo = node2->lopNo;
    node2->pairNo = node1->lopNo;
    if (snap) BdgSnpLinF("node1-pairNo:%d, node2-pairNo:%d", node1->pairNo, node2->pairNo);
  }
  return done(0);
}

int NSglbPntInOt(const double* pnt, std::int32_t npnt, const double* pnts, const double* box,
                 const double* tolA, std::int32_t* nearIdx, double* nearPnt, double* nearPrm,
                 double* nearDst) {
  BDG_TRACE(74599, "NSglbPntInOt");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLinF("pntA:%9.4f,%9.4f,%9.4f", pnt[0], pnt[1], pnt[2]);
    BdgSnpLinF("npolA:%d", npnt);
    for (std::int32_t i = 0; i < npnt; ++i)
      BdgSnpLinF("%9.4f,%9.4f,%9.4f", pnts[3 * i], pnts[3 * i + 1], pnts[3 * i + 2]);
    if (box != nullptr)
      BdgSnpLinF("boxAA:(%9.4f,%9.4f,%9.4f)-(%9.4f,%9.4f,%9.4f)", box[0], box[2], box[4], box[1],
                 box[3], box[5]);
    BdgSnpLinF("tolA:%10.6f,%10.6f", tolA[0], tolA[1]);
  }
  auto fail = [](int st, const char* step) {
    return glbOeFail(st, "\n### %s ERROR(%d) in %s##\n", "NSglbPntInOt", st, step);
  };
  if (npnt < 3) return fail(-2, "Few Point!");
  *nearDst = 1.0e7;
  double total = 0.0;
  int result = -1;
  for (std::int32_t i = 0; i + 1 < npnt && result < 0; ++i) {
    const double* a = pnts + 3 * i;
    const double* b = a + 3;
    double nst[3], t = 0.0, d = 0.0;
    int hflg = 0;
    const int st = znpl01(2, pnt, 2, a, b, tolA[0], tolA[1], nst, &t, &hflg, &d);
    if (st < 0) return fail(st, "znpl01");
    double foot[3];
    for (int c = 0; c < 3; ++c) foot[c] = (1.0 - t) * a[c] + t * b[c];
    const double d3 = std::sqrt(zqDist2(3, foot, pnt));
    if (d3 < *nearDst) {
      *nearDst = d3;
      std::memcpy(nearPnt, foot, sizeof foot);
      *nearPrm = t;
      *nearIdx = i;
    }
    if (snap)
      BdgSnpLinF("lin:(%9.4f,%9.4f,%9.4f)-(%9.4f,%9.4f,%9.4f)", a[0], a[1], a[2], b[0], b[1],
                 b[2]);
    if (d < tolA[0]) {
      result = 1;
      break;
    }
    double v1[3], v2[3];
    for (int c = 0; c < 3; ++c) {
      v1[c] = a[c] - pnt[c];
      v2[c] = b[c] - pnt[c];
    }
    const double l1 = zqVecNorm(3, v1), l2 = zqVecNorm(3, v2);
    for (int c = 0; c < 3; ++c) {
      v1[c] /= l1;
      v2[c] /= l2;
    }
    double ang = 0.0;
    if (zqvt12(v1, v2, &ang) != 0) return fail(-1, "zqvt12");
    if (ang > kZPi) ang -= kZ2Pi;
    total += ang;
    if (snap) {
      BdgSnpLinF("   v1A:%9.4f,%9.4f,%9.4f", v1[0], v1[1], v1[2]);
      BdgSnpLinF("   v2A:%9.4f,%9.4f,%9.4f", v2[0], v2[1], v2[2]);
      BdgSnpLinF("   ang:%f  totalang:%f", ang, total);
    }
  }
  if (result < 0) {
    const double T = std::fabs(total);
    result = (T > 1.9 * kZPi && T < 2.1 * kZPi) ? 2 : 0;
  }
  if (snap) {
    BdgSnpLinF("totalang:%f", total);
    BdgSnpLinF("neardstP:%f nearindexP:%d nearprmP:%f nearpntA:%f,%f,%f", *nearDst, *nearIdx,
               *nearPrm, nearPnt[0], nearPnt[1], nearPnt[2]);
    BdgSnpLinF("return code %d", result);
  }
  return result;
}

int NSglbDelTree(NSglbfLpTree* node) {
  BDG_TRACE(567454, "NSglbDelTree");
  if (bdg_trc.snapping())
    BdgSnpLinF("nodeSP:" BDG_ADR " childnum:%d", BdgAdr(node), node->childnum);
  auto fail = [](const char* step) {
    return glbOeFail(-2, "\n### %s ERROR(%d): in %s return sts=%d\n", "NSglbDelTree", -2, step,
                     -2);
  };
  for (std::int32_t i = 0; i < node->childnum; ++i) {
    if (node->children[i] == nullptr) continue;
    if (NSglbDelTree(node->children[i]) != 0) return fail("NSglbDelTree");
    node->children[i] = nullptr;
  }
  if (node->children != nullptr && BmFreeArea(node->children) != 0)
    return fail("BmFreeArea children");
  node->children = nullptr;
  node->childnum = 0;
  if (node->pnts != nullptr && BmFreeArea(node->pnts) != 0) return fail("BmFreeArea pnts");
  node->pnts = nullptr;
  node->lopInf = nullptr;
  if (BmFreeArea(node) != 0) return fail("BmFreeArea node");
  return 0;
}
