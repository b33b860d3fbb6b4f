// Choice among the candidates of a trace step: the candidate of one search
// line in the walking direction, the grid lines to skip around a grid point,
// and whether the walk could go on from a proposed point.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"

namespace {

using namespace trsg;

bool freeCand(const NSkvnfCLPtInf& c) { return c.trcFlg != 1 && c.useFlg != 0; }

// The free candidate nearest to the low end (sign -1) or the high end (+1)
// of the list, of the given end type (0 any).
int pickEnd(int sign, const NSkvnfCLPtInf* list, int num, int type, int* idxP) {
  if (list == nullptr || idxP == nullptr) return -1;
  *idxP = -1;
  for (int k = 0; k < num; ++k) {
    const int i = sign < 0 ? k : num - 1 - k;
    if (freeCand(list[i]) && (type == 0 || list[i].type == type)) {
      *idxP = i;
      break;
    }
  }
  return 0;
}

// Sign -1: the first free range start from the low end; +1: the last free
// range end from the high end.
int kvnSTPSub00(int dbg, int sign, const NSkvnfCLPtInf* list, int num, const NSkvnfCLPoint* last,
                int* idxP) {
  BDG_TRACE(BDG_ID_kvnSTPSub00, "kvnSTPSub00");
  (void)dbg;
  return last == nullptr ? -1 : pickEnd(sign, list, num, sign < 0 ? 1 : 2, idxP);
}

// As kvnSTPSub00 without the condition on the end's type.
int kvnSTPSub01(int dbg, int sign, const NSkvnfCLPtInf* list, int num, const NSkvnfCLPoint* last,
                int* idxP) {
  BDG_TRACE(BDG_ID_kvnSTPSub01, "kvnSTPSub01");
  (void)dbg;
  return last == nullptr ? -1 : pickEnd(sign, list, num, 0, idxP);
}

bool in(int v, std::initializer_list<int> s) {
  for (int x : s) {
    if (x == v) return true;
  }
  return false;
}

// The line of a grid pair's mesh that is not looked at, by line index; -1
// for an index that is not a grid line.
int notLooked(int line) {
  switch (line) {
    case 1: return 2;
    case 3: return 0;
    case 5: return 7;
    case 6: return 4;
    case 8: return 11;
    case 10: return 9;
    case 12: return 14;
    case 15: return 13;
    default: return -1;
  }
}

// Sets the skip flags of lines a and b when both find a free candidate on
// the other lines of their meshes.
int kvnSBPSub02(int dbg, const std::int32_t* num, NSkvnfCLPtInf* const* list, std::int32_t* skip,
                int a, int b) {
  BDG_TRACE(BDG_ID_kvnSBPSub02, "kvnSBPSub02");
  (void)dbg;
  if (num == nullptr || list == nullptr || skip == nullptr || notLooked(a) < 0 ||
      notLooked(b) < 0) {
    return -1;
  }
  if (num[a] == 0 && num[b] == 0) return 0;
  auto finds = [&](int line) {
    const int m = line / 4, skipLine = notLooked(line);
    for (int j = 4 * m; j < 4 * m + 4; ++j) {
      if (j == line || j == skipLine || list[j] == nullptr) continue;
      for (int i = 0; i < num[j]; ++i) {
        if (freeCand(list[j][i])) return true;
      }
    }
    return false;
  };
  if (finds(a) && finds(b)) skip[a] = skip[b] = 1;
  return 0;
}

int kvnSBPSub01(int dbg, const std::int32_t* num, NSkvnfCLPtInf* const* list, std::int32_t* skip) {
  BDG_TRACE(BDG_ID_kvnSBPSub01, "kvnSBPSub01");
  if (num == nullptr || list == nullptr || skip == nullptr) return -1;
  const int pairs[4][2] = {{1, 12}, {3, 6}, {5, 8}, {10, 15}};
  for (const auto& p : pairs) {
    const int st = kvnSBPSub02(dbg, num, list, skip, p[0], p[1]);
    if (st != 0) return st;
  }
  return 0;
}

// Sets *progP when a candidate of the search result is a real way on from
// the proposed point.
int kvnCTPSub00(int dbg, const NSkvnfCLPoint* prop, const NSkvnfSrhMesh* srh,
                const std::int32_t* num, NSkvnfCLPtInf* const* list, int* progP) {
  BDG_TRACE(BDG_ID_kvnCTPSub00, "kvnCTPSub00");
  if (prop == nullptr || srh == nullptr || num == nullptr || list == nullptr || progP == nullptr) {
    return -1;
  }
  const bool grid = prop->clptS.koshi != 0;
  const int lines = grid ? 16 : 4;
  const double* p = prop->clptS.pntS;
  const double kt = trs::GridTol();
  const int fam = Fam(prop->scnInfS.scnDir);
  const int c = fam == 0 ? 0 : 1;  // coordinate along the own line
  for (int j = 0; j < lines; ++j) {
    const NSkvnfScnInf& side = srh[j / 4].scnInfA[j % 4];
    for (int i = 0; list[j] != nullptr && i < num[j]; ++i) {
      const NSkvnfCLPtInf& q = list[j][i];
      bool differ = false, far = false;
      for (int k = 0; k < 3; ++k) {
        differ = differ || std::fabs(q.pntS[k] - p[k]) >= 1.0e-5;
        far = far || std::fabs(q.pntS[k] - p[k]) >= Tol();
      }
      if (!differ || !(side.scnDir == prop->scnInfS.scnDir || far)) continue;
      bool counts = !grid;
      if (grid) {
        const double along = std::fabs(q.pntS[c] - prop->scnInf2S.pthPos);
        const double across = std::fabs(q.pntS[1 - c] - prop->scnInfS.pthPos);
        const bool ownOther = side.pthNo == prop->scnInfS.pthNo && Fam(side.scnDir) == fam &&
                              q.no == prop->clptS.no && q.type != prop->clptS.type;
        counts = along >= kt || across >= kt || std::fabs(q.pntS[2] - p[2]) >= 2.0 * kt || ownOther;
      }
      if (counts) {
        *progP = 1;
        if (dbg != 0) BdgSnpLinF("kvnCTPSub00 way on at line %d entry %d", j, i);
        return 0;
      }
    }
  }
  return 0;
}

}  // namespace

int NSkvnSltTrsPT(NSkvnfCLPoint* lastP, int ownIdx, const double* trsVec, NSkvnfScnInf jdgInf,
                  int jdgIdx, int num, NSkvnfCLPtInf* list, int* idxP, double* cosP,
                  double* distP) {
  BDG_TRACE(BDG_ID_NSkvnSltTrsPT, "NSkvnSltTrsPT");
  static const char me[] = "NSkvnSltTrsPT";
  if (lastP == nullptr || trsVec == nullptr || idxP == nullptr || cosP == nullptr ||
      distP == nullptr || (num > 0 && list == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  *idxP = -1;
  if (num <= 0) return 1;
  const int dbg = trs::DbgOn(bdg_trc) ? 1 : 0;
  const int ownFam = Fam(lastP->scnInfS.scnDir), jdgFam = Fam(jdgInf.scnDir);
  const bool isEnd = lastP->clptS.type == 2;
  int sign = 1;
  bool anyEnd = true;  // kvnSTPSub00, else kvnSTPSub01
  if (lastP->clptS.koshi == 0) {
    if (jdgFam == ownFam) {
      bool ownRange = false;
      for (int i = 0; i < num; ++i) ownRange = ownRange || list[i].no == lastP->clptS.no;
      const bool all = num > 1 && jdgInf.pthNo == lastP->scnInfS.pthNo && ownRange;
      sign = all ? 1 : -1;
    } else {
      switch (ownIdx) {
        case 0: sign = jdgIdx == 2 ? -1 : 1; break;
        case 1: sign = jdgIdx == 2 ? 1 : -1; break;
        case 2: sign = jdgIdx == 0 ? -1 : 1; break;
        case 3: sign = jdgIdx == 0 ? 1 : -1; break;
        default: sign = 1; break;
      }
    }
    if (isEnd) sign = -sign;
  } else if ((ownIdx == 1 && in(jdgIdx, {1, 12, 5, 8})) || (ownIdx == 3 && in(jdgIdx, {3, 6, 10, 15}))) {
    sign = ownFam == 0 ? (in(jdgIdx, {1, 12}) ? 1 : -1) : (in(jdgIdx, {3, 6}) ? 1 : -1);
    anyEnd = false;
  } else if (in(jdgIdx, {1, 3, 6, 12})) {
    sign = 1;
    anyEnd = false;
  } else if (in(jdgIdx, {5, 8, 10, 15})) {
    sign = -1;
    anyEnd = false;
  } else if (jdgFam == ownFam) {
    sign = isEnd ? 1 : -1;
  } else {
    sign = 1;
    if (ownFam == 0) {
      if (in(jdgIdx, {2, 11})) sign = isEnd ? -1 : 1;
      if (in(jdgIdx, {7, 14})) sign = isEnd ? 1 : -1;
    } else {
      if (in(jdgIdx, {0, 9})) sign = isEnd ? -1 : 1;
      if (in(jdgIdx, {4, 13})) sign = isEnd ? 1 : -1;
    }
  }
  if (anyEnd) {
    const int st = kvnSTPSub00(dbg, sign, list, num, lastP, idxP);
    if (st != 0) {
      std::printf("\n[%s ERROR] in kvnSTPSub00(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
      return -2;
    }
  } else {
    const int st = kvnSTPSub01(dbg, sign, list, num, lastP, idxP);
    if (st != 0) {
      std::printf("\n[%s ERROR] in kvnSTPSub01(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
      return -3;
    }
  }
  if (*idxP < 0) return 1;
  const double* a = lastP->clptS.pntS;
  const double* b = list[*idxP].pntS;
  const double d = D3(a, b);
  *distP = d;
  // A candidate on the last point itself has no direction: cosine 0.
  *cosP = d < 1.0e-14 ? 0.0
                      : ((b[0] - a[0]) * trsVec[0] + (b[1] - a[1]) * trsVec[1] +
                         (b[2] - a[2]) * trsVec[2]) / d;
  if (dbg != 0) {
    char pre[64];
    BdgSnpLinF("%s line %d sign %d -> %d cos=%lf dist=%lf", trs::DbgPre(pre, me), jdgIdx, sign,
               *idxP, *cosP, *distP);
  }
  return 0;
}

int NSkvnSltBstPr(NSkvnfCLPoint* lastP, NSkvnfSrhMesh* srhMeshA, std::int32_t* numBndA,
                  NSkvnfCLPtInf** scnBndSPA, int* newIdxP, int lineIdx, std::int32_t* skipA,
                  int* finalP) {
  BDG_TRACE(BDG_ID_NSkvnSltBstPr, "NSkvnSltBstPr");
  static const char me[] = "NSkvnSltBstPr";
  (void)newIdxP;
  (void)lineIdx;
  (void)finalP;
  if (lastP == nullptr || srhMeshA == nullptr || numBndA == nullptr || scnBndSPA == nullptr ||
      skipA == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  if (lastP->clptS.koshi == 0) return 0;
  const int st = kvnSBPSub01(trs::DbgOn(bdg_trc) ? 1 : 0, numBndA, scnBndSPA, skipA);
  if (st != 0) {
    std::printf("\n[%s ERROR] in kvnSBPSub01: %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
    return -3;
  }
  return 0;
}

int NSkvnChkTrsPr(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfCLPoint* propP,
                  NSkvnfSrhMesh* mesh, NSkvnfCLPoint* lastP, int* progP) {
  BDG_TRACE(BDG_ID_NSkvnChkTrsPr, "NSkvnChkTrsPr");
  static const char me[] = "NSkvnChkTrsPr";
  if (ucr == nullptr || propP == nullptr || mesh == nullptr || lastP == nullptr || progP == nullptr ||
      (AreTyp() == kGuide && oad == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  *progP = 0;
  const int dbg = trs::DbgOn(bdg_trc) ? 1 : 0;
  NSkvnfSrhMesh srh[4];
  std::int32_t num[16] = {};
  NSkvnfCLPtInf* list[16] = {};
  int status = 0;
  for (int mode = 1; mode >= 0 && status == 0 && *progP == 0; --mode) {
    const int g = NSkvnGetTrsDv(mode, propP, lastP, ucr, oad, mesh, srh, num, list);
    // The candidate lists of the pass go when it ends.
    BmAreaSet lists(BDG_ID_NSkvnChkTrsPr);
    for (NSkvnfCLPtInf* l : list) lists.Keep(l);
    if (g < 0) {
      std::printf("\n[%s ERROR] in NSkvnGetTrsDv(): %d [ CL No. %d ]\n", me, g, NSkvnxCLNo);
      status = -2;
    } else {
      const int j = kvnCTPSub00(dbg, propP, srh, num, list, progP);
      if (j != 0) {
        std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnCTPSub00", j);
        status = -9;
      }
    }
  }
  return status;
}
