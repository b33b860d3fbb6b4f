// Polyline dumps into the snap output, for a viewer that reads blocks
// between "$$%% PLY START" and "$$%% PLY END". The form decides which points
// are written and in which lines; nothing is written unless the caller
// snaps (snap mode TRACE, caller traced).
#include "base/bdg.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// Which points a form writes.
enum class PlySel { kAll, kConcave, kNotConcave, kZChange, kNotZChange, kNone };

bool plySelected(PlySel s, const NSplbfPlyLPnt& p) {
  bool concave = p.ccvflg == 1;
  bool zchg = p.zchgflg != 0 && p.zchgflg != 2;
  switch (s) {
    case PlySel::kAll:
      return true;
    case PlySel::kConcave:
      return concave;
    case PlySel::kNotConcave:
      return !concave;
    case PlySel::kZChange:
      return zchg;
    case PlySel::kNotZChange:
      return !zchg;
    default:
      return false;
  }
}

void plyC3(const NSplbfPlyLPnt& p) {
  BdgSnpLinF("C %10.3f %10.3f %10.3f", p.cpntA[0], p.cpntA[1], p.cpntA[2]);
}

void plyC11(const NSplbfPlyLPnt& p) {
  BdgSnpLinF("C %10.3f %10.3f %10.3f  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d",
             p.cpntA[0], p.cpntA[1], p.cpntA[2], p.shapetyp, p.ccvflg, p.fltflg, p.invflg, p.figtyp,
             p.arcdir, p.movtyp, p.zchgflg, p.zchglflg, p.tgtflg, p.pnttyp);
}

void plyT3(const NSplbfPlyLPnt& p) {
  BdgSnpLinF("T %10.3f %10.3f %10.3f", p.tpntA[0], p.tpntA[1], p.tpntA[2]);
}

// The four lines of the full forms: mark, ID, T18, C18.
void plyFull(const char* mark, int i, const NSplbfPlyLPnt& p) {
  BdgSnpLin(mark);
  BdgSnpLinF("# n=%-5d   ID=%8d    %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d",
             i, p.figId, p.shapetyp, p.ccvflg, p.fltflg, p.invflg, p.figtyp, p.arcdir, p.movtyp,
             p.zchgflg, p.zchglflg, p.d1flg, p.d2flg, p.tgtflg, p.pnttyp);
  BdgSnpLinF("# %18.10f %18.10f %18.10f", p.tpntA[0], p.tpntA[1], p.tpntA[2]);
  BdgSnpLinF("C %18.10f %18.10f %18.10f", p.cpntA[0], p.cpntA[1], p.cpntA[2]);
}

// The mark of forms 7 and 8: a figure id is expected to change only at a
// doubled point.
const char* plyIdMark(const NSplbfPlyLPnt* pnts, int i) {
  if (i == 0 || pnts[i].figId == pnts[i - 1].figId) return "#";
  double d2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    double d = pnts[i].cpntA[k] - pnts[i - 1].cpntA[k];
    d2 += d * d;
  }
  return d2 < 1e-14 ? "###ID_CHANGE###" : "###ERROR_ID_CHANGE###";
}

// The lines of every point by the form; forms 6 to 9 only when full.
void plyPoints(int n, const NSplbfPlyLPnt* pnts, int form, bool full) {
  static const PlySel kSel[] = {PlySel::kAll,        PlySel::kAll,     PlySel::kConcave,
                                PlySel::kNotConcave, PlySel::kZChange, PlySel::kNotZChange};
  PlySel sel = PlySel::kNone;
  if (form >= -5 && form <= 5) sel = kSel[form < 0 ? -form : form];
  if (full && form >= 6 && form <= 8) sel = PlySel::kAll;
  if (full && form == 9) sel = PlySel::kConcave;
  for (int i = 0; i < n; ++i) {
    const NSplbfPlyLPnt& p = pnts[i];
    if (!plySelected(sel, p)) continue;
    if (form == 0) {
      plyC3(p);
    } else if (form >= 1 && form <= 5) {
      plyC11(p);
      plyT3(p);
    } else if (form < 0) {
      plyC11(p);
    } else {
      plyFull(form == 7 || form == 8 ? plyIdMark(pnts, i) : "#", i, p);
      if (form == 8)
        BdgSnpLinF("#P %17.10f  %17.10f  %17.10f  %8d  %2d", p.cpntA[0], p.cpntA[1], p.cpntA[2],
                   p.figId, p.ccvflg);
    }
  }
}

}  // namespace

int NScmnDbgPutPly(int n, const NSplbfPlyLPnt* pnts, int form) {
  if (n < 1 || pnts == nullptr || !BdgCallerSnaps()) return 0;
  BdgSnpLin("\n$$%% PLY START");
  if (form > -6 && form < 6) {
    BdgSnpLinF("# %5d       点データ数(%5d)     形  凹  フ  不  図  円  動  Ｚ  Ｚロ  対  Ty", form,
               n);
  } else {
    BdgSnpLinF("# op=%-3d 点データ数(%5d) 形  凹  フ  不  図  円  動  Ｚ  Ｚロ D1  D2  対　Ty",
               form, n);
  }
  plyPoints(n, pnts, form, true);
  BdgSnpLin("$$%% PLY END\n");
  if (form == 6 && n > 1) {
    BdgSnpLin("##%%%% POINT DISP START");
    BdgSnpLinF("%d", n);
    for (int i = 0; i < n; ++i)
      BdgSnpLinF("%f,%f,%f", pnts[i].cpntA[0], pnts[i].cpntA[1], pnts[i].cpntA[2]);
    BdgSnpLin("##%%%% POINT DISP END");
  }
  return 0;
}

int NScmnDbgPutPly2(int n, const NSplbfPlyLPnt* pnts, int a, int b) {
  if (a < 0) return -1;
  if (b < 0) return -2;
  // Before any PLY line nothing is selected.
  NSprmfSnpPly sel{{-999, -999}, 0};
  if (NSprmxSnpPly != nullptr) sel = *NSprmxSnpPly;
  if ((a != sel.plySelA[0] && sel.plySelA[0] != -1) ||
      (b != sel.plySelA[1] && sel.plySelA[1] != -1))
    return 0;
  if (!BdgCallerSnaps()) return 0;
  BdgSnpLin("\n$$%% PLY START");
  BdgSnpLinF("# %5d %5d 点データ数(%5d)     形  凹  フ  不  図  円  動  Ｚ  Ｚロ  対  Ty", a, b, n);
  if (n < 1 || pnts == nullptr) return 0;
  plyPoints(n, pnts, sel.plyLvl, false);
  BdgSnpLin("$$%% PLY END\n");
  return 0;
}
