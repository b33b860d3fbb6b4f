// LD division of a 3D offset: the projection leaves one area record per
// closed loop; which loop lies inside which is decided by the votes of each
// loop's range ends on the other's region, and the loops are regrouped into
// machining areas, an outer loop with the loops directly inside it as
// islands, of which the list of divided areas is made.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"

namespace {

double caseDistance() {
  return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
}

template <class T>
T* allocZero(std::int32_t uid, std::int32_t n) {
  return static_cast<T*>(BmCAllocAry(uid, n, sizeof(T)));
}

void freeRelations(int n, NSkvnfLopRelInf* rel) {
  if (rel == nullptr) return;
  for (int i = 0; i < n; ++i) {
    if (rel[i].relIdP != nullptr) BmFreeArea(rel[i].relIdP);
  }
  BmFreeArea(rel);
}

// The first work shape of a loop: the loop itself.
NSkvnfShpAr* loopShape(NSkvnfArea* a) { return a->wkshpSP != nullptr ? &a->wkshpSP[0] : nullptr; }
bool hasPoints(NSkvnfArea* a) {
  const NSkvnfShpAr* s = loopShape(a);
  return s != nullptr && s->numpnt > 0 && s->pntFstSP != nullptr;
}

// Is loop e inside loop l: appends l to e's relations when more of e's
// range ends lie on l's region than off it (ends of l's own ranges are not
// votes). 0; -1 input; -2 a point test failed; -3 memory.
int kvnSRLSub00(bool snap, int numArea, NSkvnfArea* areas, int e, int l, NSkvnfLopRelInf* rel) {
  BDG_TRACE(BDG_ID_kvnSRLSub00, "kvnSRLSub00");
  static const char me[] = "kvnSRLSub00";
  if (areas == nullptr || rel == nullptr || e < 0 || l < 0 || e >= numArea || l >= numArea ||
      loopShape(&areas[e]) == nullptr || loopShape(&areas[l]) == nullptr) {
    return -1;
  }
  const double tol = caseDistance();
  const double* b1 = loopShape(&areas[e])->ofboxAA;
  const double* b2 = loopShape(&areas[l])->ofboxAA;
  for (int a = 0; a < 2; ++a) {
    if (b1[2 * a] - tol > b2[2 * a + 1] || b1[2 * a + 1] + tol < b2[2 * a]) {
      if (snap) BdgSnpLinF("%s areaID1=%2d, areaID2=%2d, MIN/MAX Check!", me, e, l);
      return 0;
    }
  }
  const NSkvnfUnCutRegion* u1 = rel[e].cutRngSP;
  const NSkvnfUnCutRegion* u2 = rel[l].cutRngSP;
  if (u1 == nullptr || u2 == nullptr) return -1;
  int in = 0, out = 0, all = 0;
  for (int d = 0; d < 2; ++d) {
    const NSkvnfUnCutRng* lines = d == 0 ? u1->xScnSP : u1->yScnSP;
    const std::int32_t n1 = d == 0 ? u1->numScnX : u1->numScnY;
    const std::int32_t n2 = d == 0 ? u2->numScnX : u2->numScnY;
    const std::int32_t first1 = d == 0 ? u1->xScnNoA[0] : u1->yScnNoA[0];
    const std::int32_t first2 = d == 0 ? u2->xScnNoA[0] : u2->yScnNoA[0];
    for (std::int32_t k = 0; lines != nullptr && k < n1; ++k) {
      const NSkvnfUnCutRng& ln = lines[k];
      const std::int32_t pos = first1 + k - first2;
      for (std::int32_t r = 0; ln.rngSP != nullptr && r < ln.numRng; ++r) {
        for (const NSkvnfCLPtInf* end : {&ln.rngSP[r].clpStS, &ln.rngSP[r].clpEdS}) {
          ++all;
          // A line outside loop 2's region: the end lies outside it.
          if (n2 <= 0 || pos < 0 || pos >= n2) {
            ++out;
            continue;
          }
          int jdg = 0, onRng = -1, onEnd = 0;
          if (NSkvnChkOnUcr(u2, end->pntS, end->par, d, pos, &jdg, &onRng, &onEnd) != 0) {
            return -2;
          }
          if (onEnd == 1) continue;
          if (jdg == 1) {
            ++in;
          } else {
            ++out;
          }
        }
      }
    }
  }
  if (snap) {
    BdgSnpLinF("%s areaID1=%2d, areaID2=%2d, IN:%5d / OUT:%5d / ALL:%5d", me, e, l, in, out, all);
  }
  if (in <= out) return 0;
  NSkvnfLopRelInf& r = rel[e];
  auto* ids =
      static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), (r.numRel + 1), sizeof(std::int32_t)));
  if (ids == nullptr) return -3;
  if (r.numRel > 0) std::memcpy(ids, r.relIdP, static_cast<std::size_t>(r.numRel) * sizeof *ids);
  ids[r.numRel] = l;
  if (r.relIdP != nullptr) BmFreeArea(r.relIdP);
  r.relIdP = ids;
  r.numRel += 1;
  return 0;
}

// Removes loop no from every relation list. 0; -1 input.
int kvnMRLSub00(int numArea, int no, NSkvnfLopRelInf* rel) {
  BDG_TRACE(BDG_ID_kvnMRLSub00, "kvnMRLSub00");
  if (numArea < 2 || rel == nullptr || no < 0 || no >= numArea) return -1;
  for (int i = 0; i < numArea; ++i) {
    NSkvnfLopRelInf& r = rel[i];
    int k = 0;
    for (int j = 0; j < r.numRel; ++j) {
      if (r.relIdP[j] != no) r.relIdP[k++] = r.relIdP[j];
    }
    if (r.numRel > 0) r.numRel = k;
  }
  return 0;
}

// The offset box of a shape from the tool centres of its valid points.
void setOffsetBox(NSkvnfShpAr* s) {
  for (int a = 0; a < 3; ++a) {
    s->ofboxAA[2 * a] = 1.0e9;
    s->ofboxAA[2 * a + 1] = -1.0e9;
  }
  for (const NSkvnfArePnt* p = s->pntFstSP; p != nullptr; p = p->nxvSP) {
    if (p->pF == 0) continue;
    for (int a = 0; a < 3; ++a) {
      if (p->ofp[a] < s->ofboxAA[2 * a]) s->ofboxAA[2 * a] = p->ofp[a];
      if (p->ofp[a] > s->ofboxAA[2 * a + 1]) s->ofboxAA[2 * a + 1] = p->ofp[a];
    }
  }
}

}  // namespace

int NSkvnSetRltLD(int numArea, NSkvnfArea* areas, NSkvnfLopRelInf** lopRelInfSPP) {
  BDG_TRACE(BDG_ID_NSkvnSetRltLD, "NSkvnSetRltLD");
  static const char me[] = "NSkvnSetRltLD";
  if (numArea < 2 || areas == nullptr || lopRelInfSPP == nullptr) return -1;
  *lopRelInfSPP = nullptr;
  for (int j = 0; j < numArea; ++j) {
    if (loopShape(&areas[j]) == nullptr) return -1;
  }
  const bool snap = bdg_trc.snapping();
  NSkvnfLopRelInf* rel = allocZero<NSkvnfLopRelInf>(bdg_trc.id(), numArea);
  if (rel == nullptr) return -2;
  if (snap) BdgSnpLinF("%s ===== Init (*lopRelInfSPP) =====", me);
  int rc = 0;
  for (int j = 0; j < numArea && rc == 0; ++j) {
    NSkvnfArea& a = areas[j];
    const std::int32_t saved = a.outsid;
    a.outsid = a.wkshpSP[0].sid;
    int side[2] = {0, 1};
    if (NSkvnCreRgnAr(&a, &rel[j].cutRngSP, 2, side) != 0) rc = -3;
    a.outsid = saved;
  }
  if (rc == 0) {
    for (int j = 0; j < numArea; ++j) setOffsetBox(loopShape(&areas[j]));
    if (snap) BdgSnpLinF("%s ===== MIN/MAX BOX =====", me);
  }
  for (int e = 0; e < numArea && rc == 0; ++e) {
    for (int l = 0; l < numArea && rc == 0; ++l) {
      if (e != l && kvnSRLSub00(snap, numArea, areas, e, l, rel) != 0) rc = -4;
    }
  }
  if (rc == 0 && snap) {
    BdgSnpLinF("%s ===== SET (*lopRelInfSPP) =====", me);
    for (int j = 0; j < numArea; ++j) {
      BdgSnpLinF("%s [%2d] numRel=%d", me, j, rel[j].numRel);
      for (int k = 0; k < rel[j].numRel; ++k) BdgSnpLinF("%s      relId=%d", me, rel[j].relIdP[k]);
    }
  }
  for (int j = 0; j < numArea; ++j) {
    if (rel[j].cutRngSP == nullptr) continue;
    NSkvnfUnCutRegion* head = rel[j].cutRngSP;
    if (NSkvnDelRmnRG(&head, rel[j].cutRngSP) != 0 && rc == 0) rc = -5;
    rel[j].cutRngSP = nullptr;
  }
  if (snap) BdgSnpLinF("%s ===== END (*lopRelInfSPP) =====", me);
  if (rc != 0) {
    freeRelations(numArea, rel);
    return rc;
  }
  *lopRelInfSPP = rel;
  return 0;
}

int NSkvnMakRltLD(int* numAreaP, NSkvnfArea** areaSPP, NSkvnfLopRelInf* rel) {
  BDG_TRACE(BDG_ID_NSkvnMakRltLD, "NSkvnMakRltLD");
  static const char me[] = "NSkvnMakRltLD";
  if (numAreaP == nullptr || areaSPP == nullptr || *areaSPP == nullptr || *numAreaP < 2 ||
      rel == nullptr) {
    return -1;
  }
  const int n = *numAreaP;
  NSkvnfArea* old = *areaSPP;
  const bool outLin = old[0].outsid != 1;
  const bool snap = bdg_trc.snapping();
  auto* inner = allocZero<std::int32_t>(bdg_trc.id(), n);
  if (inner == nullptr) return -2;
  NSkvnfArea* made = allocZero<NSkvnfArea>(bdg_trc.id(), n);
  if (made == nullptr) {
    BmFreeArea(inner);
    return -3;
  }
  // Which old loop each new shape came from, to release the rest later.
  auto* taken = allocZero<std::int32_t>(bdg_trc.id(), n);
  if (taken == nullptr) {
    BmFreeArea(inner);
    BmFreeArea(made);
    return -3;
  }
  int rc = 0;
  int cnt = 0;
  for (int pass = 0; pass < n && rc == 0; ++pass) {
    int outer = -1;
    for (int j = 0; j < n && outer < 0; ++j) {
      if (rel[j].numRel == 0 && hasPoints(&old[j])) outer = j;
    }
    if (outer < 0) break;
    if (snap) BdgSnpLinF("%s   outLopNo=%d", me, outer);
    rel[outer].numRel = -1;
    int nIn = 0;
    for (int j = 0; j < n; ++j) {
      if (j == outer || rel[j].numRel != 1 || rel[j].relIdP[0] != outer || !hasPoints(&old[j])) {
        continue;
      }
      rel[j].numRel = -1;
      inner[nIn++] = j;
    }
    if (snap) {
      BdgSnpLinF("%s   numInLop=%d, inLopNoP=", me, nIn);
      for (int k = 0; k < nIn; ++k) BdgSnpLinF("%s      %d", me, inner[k]);
    }
    if (kvnMRLSub00(n, outer, rel) != 0) {
      rc = -3;
      break;
    }
    for (int k = 0; k < nIn && rc == 0; ++k) {
      if (kvnMRLSub00(n, inner[k], rel) != 0) rc = -4;
    }
    if (rc != 0) break;
    NSkvnfArea& a = made[cnt++];
    a.entid = 0;
    a.numshp = nIn + 1;
    a.areatyp = nIn == 0 ? 3 : 2;
    a.midgudtyp = 1;
    a.arshpSP = allocZero<NSkvnfShpAr>(bdg_trc.id(), a.numshp);
    a.wkshpSP = allocZero<NSkvnfShpAr>(bdg_trc.id(), a.numshp);
    if (a.arshpSP == nullptr || a.wkshpSP == nullptr) {
      rc = -4;
      break;
    }
    // Shape order: islands first and the outer loop last when the outer
    // line is not shape 1 of the input, else the outer loop first.
    const bool outerLast = outLin && nIn > 0;
    for (int k = 0; k < a.numshp; ++k) {
      int loop = 0;
      std::uint8_t state = 0;
      if (outerLast) {
        loop = k < nIn ? inner[k] : outer;
        state = k < nIn ? 1 : 2;
      } else {
        loop = k == 0 ? outer : inner[k - 1];
        state = k == 0 ? 1 : 2;
      }
      taken[loop] = 1;
      const std::int32_t sid = k + 1;
      if (old[loop].arshpSP != nullptr) a.arshpSP[k] = old[loop].arshpSP[0];
      a.arshpSP[k].shptyp = state;
      a.arshpSP[k].sid = sid;
      a.wkshpSP[k] = old[loop].wkshpSP[0];
      a.wkshpSP[k].sid = sid;
      for (NSkvnfArePnt* p = a.wkshpSP[k].pntFstSP; p != nullptr; p = p->nxvSP) {
        if (p->pF != 0) p->sid = sid;
      }
      if (loop == outer) a.outsid = sid;
    }
    if (NSkvnIniRgnAr(&a) != 0) {
      rc = -6;
      break;
    }
    for (int k = 0; k < a.numshp && rc == 0; ++k) {
      if (NSkvnMakRgnDt(&a, &a.wkshpSP[k], 1) != 0) rc = -6;
    }
  }
  BmFreeArea(inner);
  if (rc != 0) {
    // The loops keep their shapes in the old records; the new records give
    // up their copies.
    for (int i = 0; i < cnt; ++i) {
      NSkvnFreRgnAr(&made[i]);
      if (made[i].arshpSP != nullptr) BmFreeArea(made[i].arshpSP);
      if (made[i].wkshpSP != nullptr) BmFreeArea(made[i].wkshpSP);
    }
    BmFreeArea(made);
    BmFreeArea(taken);
    return rc;
  }
  // The old records: region arrays, the shapes no new area took, and the
  // shape arrays, then the array itself.
  for (int j = 0; j < n; ++j) {
    if (NSkvnFreRgnAr(&old[j]) != 0) rc = -5;
    for (int k = 0; k < old[j].numshp; ++k) {
      const bool kept = taken[j] == 1 && k == 0;
      if (kept) continue;
      if (old[j].arshpSP != nullptr) NSkvnFreShpAr(&old[j].arshpSP[k]);
      if (old[j].wkshpSP != nullptr) NSkvnFreShpAr(&old[j].wkshpSP[k]);
    }
    if (old[j].arshpSP != nullptr) BmFreeArea(old[j].arshpSP);
    if (old[j].wkshpSP != nullptr) BmFreeArea(old[j].wkshpSP);
  }
  BmFreeArea(old);
  BmFreeArea(taken);
  if (cnt == 0) {
    BmFreeArea(made);
    made = nullptr;
  }
  *areaSPP = made;
  *numAreaP = cnt;
  if (snap) {
    BdgSnpLinF("%s ===== MAKE (*areaSPP) (*numAreaP)=%d =====", me, cnt);
    for (int i = 0; i < cnt; ++i) {
      BdgSnpLinF("%s [%2d] entid=%d, numshp=%d, areatyp=%d", me, i, made[i].entid,
                 made[i].numshp, made[i].areatyp);
    }
  }
  return rc;
}

int NSkvnMakDivLD(int* numAreaP, NSkvnfArea** areaSPP, NSkvnfDivAreaHd** divAreHdSPP) {
  BDG_TRACE(BDG_ID_NSkvnMakDivLD, "NSkvnMakDivLD");
  static const char me[] = "NSkvnMakDivLD";
  if (numAreaP == nullptr || areaSPP == nullptr || *areaSPP == nullptr ||
      divAreHdSPP == nullptr || *numAreaP < 1) {
    return -1;
  }
  *divAreHdSPP = nullptr;
  NSkvnfDivAreaHd* hd = allocZero<NSkvnfDivAreaHd>(bdg_trc.id(), 1);
  if (hd == nullptr) return -2;
  *divAreHdSPP = hd;
  const bool outLin = (*areaSPP)[0].outsid != 1;
  const int n0 = *numAreaP;
  NSkvnfLopRelInf* rel = nullptr;
  if (n0 > 1) {
    if (NSkvnSetRltLD(n0, *areaSPP, &rel) != 0) return -3;
    const int st = NSkvnMakRltLD(numAreaP, areaSPP, rel);
    freeRelations(n0, rel);
    if (st != 0) return -4;
  }
  const int n = *numAreaP;
  if (n == 0) return 0;
  NSkvnfDivArea* div = allocZero<NSkvnfDivArea>(bdg_trc.id(), n);
  if (div == nullptr) return -3;
  for (int i = 0; i < n; ++i) {
    const NSkvnfArea& a = (*areaSPP)[i];
    NSkvnfDivArea& d = div[i];
    d.areaId = d.basId = d.areaLvl = d.preareaId = d.broNo = d.cutNo = -1;
    d.efctFlg = 1;
    d.sideFlg = 1;
    d.areaTyp = a.areatyp;
    if (a.areatyp == 2) {
      d.gudLoopNumA[0] = outLin ? a.numshp - 1 : 1;
      d.gudLoopNumA[1] = outLin ? 1 : a.numshp - 1;
    }
  }
  hd->numarea = n;
  hd->divAreaSP = div;
  if (bdg_trc.snapping()) {
    BdgSnpLinF("%s ===== MAKE (*divAreHdSPP) =====", me);
    BdgSnpLinF("%s numarea=%d, areaStA=%lf,%lf,%lf", me, hd->numarea, hd->areaStA[0],
               hd->areaStA[1], hd->areaStA[2]);
    for (int i = 0; i < n; ++i) {
      BdgSnpLinF("%s [%2d] areaTyp=%d, gudLoopNumA=%2d,%2d", me, i, div[i].areaTyp,
                 div[i].gudLoopNumA[0], div[i].gudLoopNumA[1]);
    }
  }
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  const bool dbgPrt = slv != nullptr && slv->dbgPrt == 1;
  if (NSkvnxLdmTyp != 2 || dbgPrt) {
    if (n > 1) {
      std::printf("\n### WARNING: KAKO-AREA was divided into %d areas by island separation.\n", n);
    }
    const int caseTyp = slv != nullptr ? slv->areTyp : 0;
    for (int i = 0; i < n; ++i) {
      if (caseTyp == 3 && div[i].areaTyp == 2) {
        std::printf("\n### WARNING: AREA type was changed from CLOSE to RING.\n");
      } else if (caseTyp == 2 && div[i].areaTyp == 3) {
        std::printf("\n### WARNING: AREA type was changed from RING to CLOSE.\n");
      }
    }
  }
  return 0;
}
