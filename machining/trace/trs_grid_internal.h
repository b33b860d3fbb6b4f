// Helpers of the trace walk (not part of the public header): the case's
// tolerances and area type, the scan grid, the lines of an uncut region and
// the candidate test of range ends.
#pragma once

#include <cmath>
#include <cstdint>

#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_mch.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace trsg {

using mch::Dist;
using mch::Tol;
inline double Dist2() { return Dist() * Dist(); }
// Area type of the divided area being machined: 1 RECT, 2 RING, 3 CLOSE, 4 GUIDE.
inline int AreTyp() { return NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->areTyp : 0; }
constexpr int kGuide = 4;

// Family of a direction byte: 0 x line, 1 y line, -1 neither.
inline int Fam(int dir) { return dir == 1 || dir == 2 ? 0 : (dir == 3 || dir == 4 ? 1 : -1); }
// Position of line no of family fam (x lines at y, y lines at x).
inline double Pos(int fam, int no) { return NSkvnxScnBasS[fam == 0 ? 1 : 0] + no * NSkvnxScnPth; }
// Number of cut planes of family fam in the run (0 without scan settings).
inline int PlnCnt(int fam) { return NSscnxCtPnSet != nullptr ? NSscnxCtPnSet->numCtPlA[fam] : 0; }

// The region's lines of family fam: array, count and first number.
struct Lines {
  NSkvnfUnCutRng* ary;
  int num;
  int first;
};
inline Lines LinesOf(const NSkvnfUnCutRegion* u, int fam) {
  return fam == 0 ? Lines{u->xScnSP, u->numScnX, u->xScnNoA[0]}
                  : Lines{u->yScnSP, u->numScnY, u->yScnNoA[0]};
}
// The region's record of line no of family fam, or null.
inline NSkvnfUnCutRng* LineOf(const NSkvnfUnCutRegion* u, int fam, std::int64_t no) {
  const Lines l = LinesOf(u, fam);
  const std::int64_t i = no - l.first;
  return l.ary == nullptr || i < 0 || i >= l.num ? nullptr : &l.ary[i];
}
inline bool HasRanges(const NSkvnfUnCutRng* s) {
  return s != nullptr && s->numRng != 0 && s->rngSP != nullptr;
}
inline bool Deleted(const NSkvnfScnRng& r) { return r.type == NSkvncRngDel; }

// A clipped range end that a trace may take: clip kind neither 0 nor 1, not traced.
inline bool Cand(const NSkvnfCLPtInf& e) { return e.clip != 0 && e.clip != 1 && e.trcFlg == 0; }

// A scan info that names no line.
inline void EmptyInf(NSkvnfScnInf* s) {
  s->pthNo = 0;
  s->scnDir = 7;
  s->mltFlg = 0;
  s->pthPos = -1.0e9;
}
// The scan info of line no of family fam: the region's record when it holds
// the line, else a made one.
inline NSkvnfScnInf InfOf(const NSkvnfUnCutRegion* u, int fam, int no) {
  if (const NSkvnfUnCutRng* s = LineOf(u, fam, no)) return s->scnInf;
  return NSkvnfScnInf{no, static_cast<std::uint8_t>(fam == 0 ? 1 : 3), 0, Pos(fam, no)};
}

inline double Dxy2(const double* a, const double* b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1];
  return dx * dx + dy * dy;
}
inline double D3(const double* a, const double* b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace trsg
