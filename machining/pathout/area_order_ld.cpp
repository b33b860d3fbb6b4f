// Area order of the path stage outside MD mode: in the island case the
// divided areas follow one another by nearness (the next area is the one
// whose CL pass nearest to where the previous one ended, its nearest CL
// moved to the front and entered there); every area worked has its CL
// edited with pick feeds and gets approach and retract, with the case
// values set to the area's for the time; the area paths are then joined.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/clo_common_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kLd = "NSkvnEdtSeqLD";

// The case values an area changes while it is worked.
struct KvnLDSave {
  std::uint8_t areTyp, cutWay, picKnd;
  double picVal1;
  std::int32_t ofsSide, ofsSideFlg;
  std::int32_t gud[2];
};

KvnLDSave kvnLDKeep(const NSkvnfSlvPrm* s) {
  return KvnLDSave{s->areTyp, s->cutWay, s->picKnd, s->picVal1, s->ofsSide, NSkvnxOfstSideFlg,
                   {NSkvnxGudLoopNumA[0], NSkvnxGudLoopNumA[1]}};
}
void kvnLDBack(NSkvnfSlvPrm* s, const KvnLDSave& v) {
  s->areTyp = v.areTyp;
  s->cutWay = v.cutWay;
  s->picKnd = v.picKnd;
  s->picVal1 = v.picVal1;
  s->ofsSide = v.ofsSide;
  NSkvnxOfstSideFlg = v.ofsSideFlg;
  NSkvnxGudLoopNumA[0] = v.gud[0];
  NSkvnxGudLoopNumA[1] = v.gud[1];
}

// Tool centre of the first or last point of a path (0; -1 no element;
// -2 no points).
int kvnLDEnd(const NSplbfPthPts* p, bool last, double* out) {
  const NSplbfEltPPts* e = p != nullptr ? p->eltPPtsSP : nullptr;
  if (e == nullptr) return -1;
  while (last && e->nextSP != nullptr) e = e->nextSP;
  if (e->pntsSP == nullptr || e->numPnt < 1) return -2;
  std::memcpy(out, e->pntsSP[last ? e->numPnt - 1 : 0].cpntA, 3 * sizeof(double));
  return 0;
}

// The next area of the island case: from the end of the previous area (or
// the start point of the list), the unordered effective area whose
// candidate CL passes nearest, with the nearest point, its segment and the
// CL position. 0 (next -1: none left); -1 input; -2/-3/-5/-6 no base point
// or an area that is neither RING nor CLOSE; -4 nearest point failed.
int kvnESLSub00(int prev, const NSkvnfDivAreaHd* areas, int* nextP, double* nearPnt, int* segP, int* clPosP) {
  BDG_TRACE(BDG_ID_kvnESLSub00, "kvnESLSub00");
  if (areas == nullptr || nextP == nullptr || nearPnt == nullptr || segP == nullptr || clPosP == nullptr ||
      prev >= areas->numarea || prev < -1) {
    return -1;
  }
  *nextP = *segP = *clPosP = -1;
  nearPnt[0] = nearPnt[1] = nearPnt[2] = 0.0;
  double base[3];
  if (prev < 0) {
    std::memcpy(base, areas->areaStA, sizeof base);
  } else {
    const bool nrm = NSkvnxPrmSet.slvPrmSP == nullptr || NSkvnxPrmSet.slvPrmSP->pckOrd == 0;
    const int st = kvnLDEnd(areas->divAreaSP[prev].pthpntSP, nrm, base);
    if (st != 0) return st == -1 ? (nrm ? -2 : -3) : (nrm ? -5 : -6);
  }
  double best = 1.0e9;
  for (int a = 0; a < areas->numarea; ++a) {
    const NSkvnfDivArea& ar = areas->divAreaSP[a];
    if (ar.cutNo != -1 || ar.efctFlg == 0) continue;
    if (ar.areaTyp != 2 && ar.areaTyp != 3) return -5;
    const NSkvnfCLInfHed* h = ar.clInfHedSP;
    if (h == nullptr) continue;
    const int ncand = ar.areaTyp == 3 ? 1 : ar.gudLoopNumA[0];
    for (int c = 0; c < ncand && c < h->numCL; ++c) {
      const NSplbfEltPPts* e = h->clInfA[c].clPtrSP;
      if (e == nullptr) continue;
      double N[3], prm = 0.0, d = 0.0;
      int seg = -1, same = 0;
      if (NSkvnGetNerPt(base, 3, nullptr, e->pntsSP, nullptr, e->numPnt, N, &seg, &prm, 0.0, &same, &d) < 0) return -4;
      if (seg >= 0 && d < best) {
        best = d;
        *nextP = a;
        *segP = seg;
        *clPosP = c;
        std::memcpy(nearPnt, N, sizeof N);
      }
    }
  }
  return 0;
}

// Starts CL clPos of area a at the nearest point and moves it to the front.
// 0; -1 input; -2 restart failed.
int kvnESLSub01(NSkvnfDivAreaHd* areas, int a, const double* nearPnt, int seg, int clPos) {
  BDG_TRACE(BDG_ID_kvnESLSub01, "kvnESLSub01");
  if (areas == nullptr || a < 0 || a >= areas->numarea) return -1;
  NSkvnfDivArea& ar = areas->divAreaSP[a];
  NSkvnfCLInfHed* h = ar.clInfHedSP;
  if (h == nullptr || clPos < 0 || clPos >= h->numCL || h->clInfA[clPos].clPtrSP == nullptr) return -1;
  NSplbfEltPPts* e = h->clInfA[clPos].clPtrSP;
  if (seg < 0 || seg >= e->numPnt) return -1;
  const double d = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
  if (NSkvnSrtCLPnt(e, nearPnt, seg, d) != 0) return -2;
  return kvnCOClFront(ar.pthpntSP, h, clPos) != 0 ? -1 : 0;
}

// Joins the area paths: without the island flag the first area's path is
// the result; with it a new path takes the elements of the areas in order
// of their numbers (backwards unless PICK_ORDER is NRM). 0; -1 input; -2
// no header; -3 an element not added.
int kvnESLSub02(int island, NSkvnfDivAreaHd* areas, NSplbfPthPts** resP) {
  BDG_TRACE(BDG_ID_kvnESLSub02, "kvnESLSub02");
  if ((island != 0 && island != 1) || areas == nullptr || resP == nullptr) return -1;
  if (island == 0) {
    *resP = areas->numarea > 0 ? areas->divAreaSP[0].pthpntSP : nullptr;
    return 0;
  }
  NSplbfPthPts* res = nullptr;
  if (NSkvnAddCLLst(&res, nullptr, nullptr) != 0) return -2;
  const bool nrm = NSkvnxPrmSet.slvPrmSP == nullptr || NSkvnxPrmSet.slvPrmSP->pckOrd == 0;
  const int n = areas->numarea;
  NSplbfEltPPts* last = nullptr;
  for (int k = 0; k < n; ++k) {
    const int r = nrm ? k : n - 1 - k;
    for (int a = 0; a < n; ++a) {
      NSkvnfDivArea& ar = areas->divAreaSP[a];
      if (ar.cutNo != r || ar.pthpntSP == nullptr) continue;
      for (NSplbfEltPPts* e = ar.pthpntSP->eltPPtsSP; e != nullptr;) {
        NSplbfEltPPts* nx = e->nextSP;
        e->nextSP = nullptr;
        if (NSkvnAddCLLst(&res, last, e) != 0) {
          *resP = res;
          return -3;
        }
        last = e;
        e = nx;
      }
    }
  }
  *resP = res;
  return 0;
}

// Writes the CL of every effective area into the debug path files
// "./path/<case>P<area>". 0; -99 no memory.
int kvnLDDbg(const NSkvnfDivAreaHd* areas, const NSkvnfSlvPrm* s) {
  for (int a = 0; a < areas->numarea; ++a) {
    const NSkvnfDivArea& ar = areas->divAreaSP[a];
    if (ar.efctFlg == 0 || ar.pthpntSP == nullptr) continue;
    char name[64];
    std::snprintf(name, sizeof name, "./path/%.9sP%02d", s->casNam, a);
    NSkvnfCmnFL f{};
    if (NSkvnOpnCmnFL(&f, name, NSkvnxDbgPthVal) != 0) continue;
    int rc = 0;
    for (const NSplbfEltPPts* e = ar.pthpntSP->eltPPtsSP; e != nullptr && rc == 0; e = e->nextSP) {
      if (e->pntsSP == nullptr || e->numPnt < 1) continue;
      auto* buf =
          static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnEdtSeqLD, e->numPnt, sizeof(double[3])));
      if (buf == nullptr) {
        rc = -99;
        break;
      }
      for (int k = 0; k < e->numPnt; ++k) std::memcpy(buf[k], e->pntsSP[k].cpntA, sizeof buf[k]);
      (void)NSkvnPutCmnFL(&f, e->numPnt, buf);
      BmFreeArea(buf);
    }
    (void)NSkvnClsCmnFL(&f);
    if (rc != 0) return rc;
  }
  return 0;
}

int kvnLDFail(int st, const char* what, int sub) {
  std::printf("\n[%s ERROR(%d)] on %s(%d)\n", kLd, st, what, sub);
  return st;
}

}  // namespace

int NSkvnEdtSeqLD(const int* iofA, NSkvnfDivAreaHd* areas, NSplbfPthPts** resP) {
  BDG_TRACE(BDG_ID_NSkvnEdtSeqLD, kLd);
  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  if (iofA == nullptr || (iofA[0] != 0 && iofA[0] != 1) || areas == nullptr || resP == nullptr || s == nullptr ||
      (areas->numarea > 0 && areas->divAreaSP == nullptr)) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", kLd, -1);
    return -1;
  }
  *resP = nullptr;
  if (bdg_trc.snapping() && kvnLDDbg(areas, s) != 0) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", kLd, -99);
    return -99;
  }
  const int n = areas->numarea;
  const bool own = n == 1 && areas->divAreaSP[0].areaTyp == s->areTyp;
  const int island = (s->areTyp == 2 || s->areTyp == 3) && s->pitTyp == 1 && NSkvnxOffDim != 1 && !own ? 1 : 0;
  for (int a = 0; a < n; ++a) areas->divAreaSP[a].cutNo = -1;
  const NSprmfAprRet* ar = NSkvnxPrmSet.aprRetSP;
  const KvnLDSave keep = kvnLDKeep(s);
  int prev = -1;
  for (int r = 0; r < n; ++r) {
    int next = -1, seg = -1, clPos = -1;
    double nearPnt[3] = {0, 0, 0};
    if (island == 1) {
      const int st = kvnESLSub00(prev, areas, &next, nearPnt, &seg, &clPos);
      if (st != 0) return kvnLDFail(-2, "kvnESLSub00", st);
    } else if (r == 0 && areas->divAreaSP[0].efctFlg != 0) {
      next = 0;
    }
    if (next < 0) break;
    NSkvnfDivArea& area = areas->divAreaSP[next];
    area.cutNo = r;
    if (island == 1) {
      const int st = kvnESLSub01(areas, next, nearPnt, seg, clPos);
      if (st != 0) return kvnLDFail(-3, "kvnESLSub01", st);
    }
    mch::SetAreaCase(s, keep.areTyp, area, island == 1);
    int st = NSkvnEdtCLPic(iofA, area.pthpntSP, area.clInfHedSP);
    if (st != 0) {
      std::printf("\n[%s ERROR(%d)] on NSkvnEdtCLPic(%d)\n", kLd, -4, st);
      kvnLDBack(s, keep);
      return -4;
    }
    st = NSprjACApRt(iofA, 1, ar != nullptr ? ar->areaappSP : nullptr, ar != nullptr ? ar->arearetSP : nullptr,
                     nullptr, NSkvnxPrmSet.tarShpSP, NSkvnxPrmSet.calCndSP, 0, 0, area.pthpntSP);
    kvnLDBack(s, keep);
    if (st < 0) {
      std::printf("\n[%s ERROR(%d)] on NSprjACApRt(%d)\n", kLd, -5, st);
      return -5;
    }
    NScmnBatPrg("CRE APR,RET", 0, 0, 0);
    prev = next;
  }
  const int st = kvnESLSub02(island, areas, resP);
  if (st != 0) return kvnLDFail(-6, "kvnESLSub02", st);
  return 0;
}
