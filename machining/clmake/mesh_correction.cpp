// CL conversion and scan-mesh correction: a segment of a clip range is
// divided at the scan lines it crosses, each sub-segment is corrected as a
// step of a trace line in its own scan cell, and the chain is then projected
// and thinned into an element path.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr int kMeshStep = 10;  // growth of the mesh point array

// An empty CL point: every scan info not set, type 0, clip 1, in use.
void emptyPnt(NSkvnfCLPoint* p) {
  std::memset(p, 0, sizeof *p);
  clm::EmptyScn(&p->scnInfS);
  clm::EmptyScn(&p->scnInf2S);
  for (NSkvnfScnInf& m : p->meshA) clm::EmptyScn(&m);
  p->clptS.clip = 1;
  p->clptS.useFlg = 1;
}

struct MeshArr {
  int num = 0;
  int cap = 0;
  NSkvnfCLPoint* pts = nullptr;
};

// The crossing of S-E with scan line lin: 1 with the ratio, 0 none.
int kvnDLMSub05(const NSkvnfUnCutRng* lin, const double* s, const double* e, double* rP) {
  BDG_TRACE(BDG_ID_kvnDLMSub05, "kvnDLMSub05");
  // x scan lines lie at a y position, the others at an x position.
  const int c = lin->scnInf.scnDir == 1 || lin->scnInf.scnDir == 2 ? 1 : 0;
  const double d = e[c] - s[c];
  const double r = std::fabs(d) < 1.0e-5 ? 0.0 : (lin->scnInf.pthPos - s[c]) / d;
  *rP = r;
  return std::fabs(r) >= 1.0e-4 && std::fabs(r - 1.0) >= 1.0e-4 && r >= 0.0 && r <= 1.0 ? 1 : 0;
}

// Appends the mesh point of line lin at ratio r. 0; -1 no memory.
int kvnDLMSub02(MeshArr* m, const NSkvnfUnCutRng* lin, const double* s, const double* e, double r) {
  BDG_TRACE(BDG_ID_kvnDLMSub02, "kvnDLMSub02");
  if (m->num == m->cap) {
    const int cap = m->cap + kMeshStep;
    auto* g = static_cast<NSkvnfCLPoint*>(
        m->pts == nullptr ? BmAllocAry(bdg_trc.id(), cap, sizeof(NSkvnfCLPoint))
                          : BmReallocAry(m->pts, cap, sizeof(NSkvnfCLPoint)));
    if (g == nullptr) return -1;
    for (int i = m->cap; i < cap; ++i) emptyPnt(&g[i]);
    m->pts = g;
    m->cap = cap;
  }
  NSkvnfCLPoint& p = m->pts[m->num++];
  p.no = -2;
  p.scnInfS = lin->scnInf;
  NSkvnfCLPtInf& c = p.clptS;
  c.no = lin->scnInf.scnDir == 1 || lin->scnInf.scnDir == 2 ? 0 : 1;
  c.type = 8;
  c.clip = 0;
  c.koshi = 0;
  c.trcIdx = -1;
  c.trcFlg = 0;
  c.useFlg = 1;
  c.scnBlk = 0;
  c.par = c.clippar = r;
  for (int k = 0; k < 3; ++k) c.pntS[k] = c.dblA[k] = s[k] + r * (e[k] - s[k]);
  return 0;
}

// The mesh points of S-E in the cell. 0; -2 a crossing, -3 an append, -4
// the final shrink.
int kvnDLMSub01(const NSkvnfUnCutRegion* ucr, const double* s, const double* e, const int* cell,
                MeshArr* m) {
  BDG_TRACE(BDG_ID_kvnDLMSub01, "kvnDLMSub01");
  for (int fam = 0; fam < 2; ++fam) {
    const NSkvnfUnCutRng* lines = fam == 0 ? ucr->xScnSP : ucr->yScnSP;
    const int count = fam == 0 ? ucr->numScnX : ucr->numScnY;
    for (int i = cell[2 * fam]; i <= cell[2 * fam + 1]; ++i) {
      if (lines == nullptr || i < 0 || i >= count) return -2;
      double r = 0.0;
      if (kvnDLMSub05(&lines[i], s, e, &r) == 1 && kvnDLMSub02(m, &lines[i], s, e, r) != 0) {
        return -3;
      }
    }
  }
  if (m->num == 0 && m->pts != nullptr) {
    BmFreeArea(m->pts);
    m->pts = nullptr;
    m->cap = 0;
  } else if (m->num < m->cap) {
    auto* g = static_cast<NSkvnfCLPoint*>(BmReallocAry(m->pts, m->num, sizeof(NSkvnfCLPoint)));
    if (g == nullptr) return -4;
    m->pts = g;
    m->cap = m->num;
  }
  return 0;
}

// Sort order of two mesh points: by ratio, ratios within 1e-4 equal.
bool kvnDLMSub00(const NSkvnfCLPoint& a, const NSkvnfCLPoint& b) {
  return a.clptS.par < b.clptS.par - 1.0e-4;
}

// Thins coinciding mesh points.
int kvnDLMSub03(MeshArr* m) {
  BDG_TRACE(BDG_ID_kvnDLMSub03, "kvnDLMSub03");
  const double t = clm::Tol();
  for (int i = 0; i + 1 < m->num; ++i) {
    const double* a = m->pts[i].clptS.pntS;
    const double* b = m->pts[i + 1].clptS.pntS;
    const double d2 = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                      (a[2] - b[2]) * (a[2] - b[2]);
    if (d2 < t * t) m->pts[i == 0 ? 1 : i].clptS.useFlg = 0;
  }
  return 0;
}

// Inserts the used mesh points after S and gives every sub-segment its
// cell. 0; -2 memory, -3 insertion, -4 memory, -6 a cell.
int kvnDLMSub04(const NSkvnfUnCutRegion* ucr, NSkvnfCLData* cl, NSkvnfCLPoint* s,
                NSkvnfCLPoint* e, const MeshArr* m, int* numP, int** divP) {
  BDG_TRACE(BDG_ID_kvnDLMSub04, "kvnDLMSub04");
  NSkvnfCLPoint* base = s;
  int ins = 0;
  for (int i = 0; i < m->num; ++i) {
    if (m->pts[i].clptS.useFlg == 0) continue;
    auto* p = static_cast<NSkvnfCLPoint*>(BmAllocArea(bdg_trc.id(), sizeof(NSkvnfCLPoint)));
    if (p == nullptr) return -2;
    *p = m->pts[i];
    p->preSP = p->nxtSP = nullptr;
    if (NSkvnAddTrpCL(cl->clno, &cl, 1, &base, p) != 0) {
      BmFreeArea(p);
      return -3;
    }
    ++ins;
  }
  if (ins == 0) return 0;
  auto* div = static_cast<int*>(BmAllocAry(bdg_trc.id(), 4 * static_cast<std::int64_t>(ins + 1), 4));
  if (div == nullptr) return -4;
  const NSkvnfCLPoint* a = s;
  for (int k = 0; k <= ins; ++k, a = a->nxtSP) {
    const NSkvnfCLPoint* b = k == ins ? e : a->nxtSP;
    if (NSkvnSrhMshNO(ucr, a->clptS.pntS, b->clptS.pntS, clm::Tol(), div + 4 * k) != 0) {
      BmFreeArea(div);
      return -6;
    }
  }
  *numP = ins + 1;
  *divP = div;
  return 0;
}

}  // namespace

int NSkvnSrhMshNO(const NSkvnfUnCutRegion* ucr, const double* stPnt, const double* edPnt,
                  double tol, int* cell) {
  BDG_TRACE(BDG_ID_NSkvnSrhMshNO, "NSkvnSrhMshNO");
  static const char me[] = "NSkvnSrhMshNO";
  if (ucr == nullptr || stPnt == nullptr || edPnt == nullptr || cell == nullptr || tol < 0.0) {
    return -1;
  }
  std::int32_t r[2][4];
  for (int k = 0; k < 2; ++k) {
    const int st = NSkvnGetRefSA(ucr, k == 0 ? stPnt : edPnt, tol, r[k]);
    if (st != 0) {
      if (NSkvnxDbgOff == 0) std::printf("\n[%s ERROR] on NSkvnGetRefSA(): %d\n", me, st);
      return -4;
    }
    for (int f = 0; f < 2; ++f) {
      if (r[k][2 * f + 1] - r[k][2 * f] == 2) r[k][2 * f] = r[k][2 * f + 1] = r[k][2 * f] + 1;
    }
  }
  cell[0] = std::min(r[0][0], r[1][0]);
  cell[1] = std::max(r[0][1], r[1][1]);
  cell[2] = std::min(r[0][2], r[1][2]);
  cell[3] = std::max(r[0][3], r[1][3]);
  return 0;
}

int NSkvnDivLinMS(const NSkvnfUnCutRegion* ucr, NSkvnfCLData* cl, NSkvnfCLPoint* stPnt,
                  NSkvnfCLPoint* edPnt, const int* cell, int* numDivP, int** divAP) {
  BDG_TRACE(BDG_ID_NSkvnDivLinMS, "NSkvnDivLinMS");
  static const char me[] = "NSkvnDivLinMS";
  if (ucr == nullptr || cl == nullptr || stPnt == nullptr || edPnt == nullptr || cell == nullptr ||
      numDivP == nullptr || divAP == nullptr) {
    return -1;
  }
  *numDivP = 0;
  *divAP = nullptr;
  MeshArr m;
  auto fail = [&](const char* step, int st, int ret) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, step, st);
    if (m.pts != nullptr) BmFreeArea(m.pts);
    return ret;
  };
  int st = kvnDLMSub01(ucr, stPnt->clptS.pntS, edPnt->clptS.pntS, cell, &m);
  if (st != 0) return fail("kvnDLMSub01", st, -5);
  if (m.num == 0) return 0;
  if (m.num >= 2) std::stable_sort(m.pts, m.pts + m.num, kvnDLMSub00);
  st = kvnDLMSub03(&m);
  if (st != 0) return fail("kvnDLMSub03", st, -7);
  st = kvnDLMSub04(ucr, cl, stPnt, edPnt, &m, numDivP, divAP);
  if (st != 0) return fail("kvnDLMSub04", st, -8);
  BmFreeArea(m.pts);
  return 0;
}

namespace {

// The four scan infos of sub-segment sub. 0; -1 no region; -2 out of range.
int kvnLHOSub00(const NSkvnfUnCutRegion* ucr, int sub, int num, const int* div,
                NSkvnfScnInf* inf) {
  BDG_TRACE(BDG_ID_kvnLHOSub00, "kvnLHOSub00");
  if (ucr == nullptr) return -1;
  if (sub < 0 || sub >= num) return -2;
  const int* c = div + 4 * sub;
  if (c[0] < 0 || c[1] >= ucr->numScnX || c[2] < 0 || c[3] >= ucr->numScnY) return -2;
  inf[0] = ucr->xScnSP[c[0]].scnInf;
  inf[1] = ucr->xScnSP[c[1]].scnInf;
  inf[2] = ucr->yScnSP[c[2]].scnInf;
  inf[3] = ucr->yScnSP[c[3]].scnInf;
  return 0;
}

}  // namespace

int NSkvnLinHsiOP(NSkvnfUnCutRegion* ucr, NSkvnfCLData* cl, NSkvnfCLPoint* stPnt,
                  NSkvnfCLPoint* edPnt, int* flgP) {
  BDG_TRACE(BDG_ID_NSkvnLinHsiOP, "NSkvnLinHsiOP");
  static const char me[] = "NSkvnLinHsiOP";
  if (ucr == nullptr || cl == nullptr || stPnt == nullptr || edPnt == nullptr || flgP == nullptr) {
    return -1;
  }
  int cell[4];
  int st = NSkvnSrhMshNO(ucr, stPnt->clptS.pntS, edPnt->clptS.pntS, clm::Tol(), cell);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnSrhMshNO(): %d\n", me, st);
    return -4;
  }
  int num = 0;
  int* div = nullptr;
  st = NSkvnDivLinMS(ucr, cl, stPnt, edPnt, cell, &num, &div);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnDivLinMS(): %d\n", me, st);
    return -5;
  }
  NSkvnfScnInf inf[4];
  if (num == 0) {
    if (cell[0] < 0 || cell[1] >= ucr->numScnX || cell[2] < 0 || cell[3] >= ucr->numScnY) {
      return -4;
    }
    inf[0] = ucr->xScnSP[cell[0]].scnInf;
    inf[1] = ucr->xScnSP[cell[1]].scnInf;
    inf[2] = ucr->yScnSP[cell[2]].scnInf;
    inf[3] = ucr->yScnSP[cell[3]].scnInf;
    NSkvnfCLPoint* prev = stPnt;
    if (NSkvnHsiTrsLN(cl, 1, &prev, stPnt, edPnt, ucr, inf) != 0) *flgP = 1;
    return 0;
  }
  NSkvnfCLPoint* a = stPnt;
  for (int k = 0; k < num && a != nullptr; ++k) {
    NSkvnfCLPoint* b = k == num - 1 ? edPnt : a->nxtSP;
    st = kvnLHOSub00(ucr, k, num, div, inf);
    if (st != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnLHOSub00", st);
      BmFreeArea(div);
      return -5;
    }
    if (inf[0].pthNo == inf[1].pthNo || inf[2].pthNo == inf[3].pthNo) {
      *flgP = 1;
    } else {
      NSkvnfCLPoint* prev = a;
      if (NSkvnHsiTrsLN(cl, 1, &prev, a, b, ucr, inf) != 0) *flgP = 1;
    }
    a = b;
  }
  BmFreeArea(div);
  return 0;
}

int NSkvnDelTrpCL(NSkvnfCLData* cl, NSkvnfCLPoint* del) {
  BDG_TRACE(BDG_ID_NSkvnDelTrpCL, "NSkvnDelTrpCL");
  static const char me[] = "NSkvnDelTrpCL";
  if (cl == nullptr || del == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  const NSkvnfCLPoint* p = cl->clPntSP;
  while (p != nullptr && p != del) p = p->nxtSP;
  if (p == nullptr) {
    std::printf("\n[%s ERROR] Can not Find Given delElmSP in List\n", me);
    return -4;
  }
  if (del->preSP == nullptr) {
    cl->clPntSP = del->nxtSP;
    if (del->nxtSP != nullptr) del->nxtSP->preSP = nullptr;
  } else {
    del->preSP->nxtSP = del->nxtSP;
    if (del->nxtSP != nullptr) del->nxtSP->preSP = del->preSP;
  }
  del->preSP = del->nxtSP = nullptr;
  cl->numclp -= 1;
  return 0;
}

int NSkvnCvtPntCL(NSkvnfUnCutRegion* ucr, NSkvnfCLData* cl, NSplbfEltPPts** eltP) {
  BDG_TRACE(BDG_ID_NSkvnCvtPntCL, "NSkvnCvtPntCL");
  static const char me[] = "NSkvnCvtPntCL";
  if (ucr == nullptr || cl == nullptr || eltP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter on Level %d\n", me, NSkvnxCLNo);
    return -1;
  }
  int flg = 0;
  int st = NSkvnChkItfCL(ucr, cl, &flg);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnChkItfCL(): %d on Level %d\n", me, st, NSkvnxCLNo);
    return -4;
  }
  st = NSkvnPrjLinCL(cl, cl->clno, 2, eltP);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnPrjLinCL(): %d on Level %d\n", me, st, NSkvnxCLNo);
    return -11;
  }
  st = NSkvnMbkCldat(*eltP);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnMbkClDat(): %d on Level %d\n", me, st, NSkvnxCLNo);
    return -5;
  }
  return 0;
}
