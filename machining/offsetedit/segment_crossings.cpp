// Area points of a straight segment that replaces part of an offset outline:
// one on every scan line of both directions that the segment crosses, placed
// on the line's section of the model, merged in order along the segment. The
// range of lines per direction continues from the previous segment through
// the scan-number memory, so consecutive segments give every line once.
#include <cmath>
#include <cstdlib>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgrid.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

// The lines of direction i that the segment s-e is to get points on (the
// body of NSkvnOfAEd109 and, for the face-boundary cut, NSkvnOfAEdt09,
// which differ in how the ends are counted).
int LineRange(bool face, const double* s, const double* e, int i, NSkvnfShpAr* shp,
              const int* fsno, int* st, int* ed, int* step, int* coinFlg, NSkvnfArePnt** coinPnt) {
  if (!face) *st = *ed = *step = 0;
  *coinFlg = 0;
  *coinPnt = nullptr;
  oae::Grid g{};
  const int k = 1 - i;
  if (!oae::GridOf(i, &g) || std::fabs(e[k] - s[k]) < 1e-14) return 1;
  const int N = g.num;
  const int a = std::abs(fsno[i]);
  const double eps = face ? 0.0 : 1e-6;
  int a0 = zqIdxIn((s[k] - g.base + eps) / g.pitch, -2, N + 1);
  int a1 = zqIdxIn((e[k] - g.base + eps) / g.pitch, -2, N + 1);
  const auto on = [&](int n, const double* q, double tol) {
    return std::fabs(n * g.pitch + g.base - q[k]) <= tol;
  };
  int dn = 1;
  if (face) {
    // The cut of a face boundary: a start on a line counts rising; falling,
    // only as the first segment of the direction.
    if (s[k] > e[k]) {
      dn = -1;
      if (on(a0 + 1, s, 1e-8) && a >= N) ++a0;
      ++a1;
    } else {
      if (!on(a0, s, 1e-8)) ++a0;
      if (on(a1, e, 1e-14)) --a1;
    }
  } else if (s[k] > e[k]) {
    // A line counts as crossed at the start (rising) or the end (falling)
    // only when the point lies within 1e-8 of it.
    dn = -1;
    if (!on(a1, e, 1e-8)) ++a1;
  } else if (!on(a0, s, 1e-8)) {
    ++a0;
  }
  *step = dn;
  *st = a0;
  *ed = a1;
  if ((a0 < 0 && a1 < 0) || (a0 >= N && a1 >= N)) return 1;
  a0 = a0 < 0 ? 0 : (a0 > N - 1 ? N - 1 : a0);
  a1 = a1 < 0 ? 0 : (a1 > N - 1 ? N - 1 : a1);

  const int gdir = fsno[i] >= 0 ? 1 : -1;
  // Continue from the line the previous segment ended on.
  if (std::abs(a0 - a) > 1 && a < N) a0 = dn == gdir ? a + dn : a;
  if (dn == gdir) {
    if (a == a0) a0 += dn;  // that line already has its point
    if (a0 < 0 || a0 >= N) {
      *st = a0;
      *ed = a1;
      return 1;
    }
  } else if (a == a0) {
    // Turning back onto the line last given a point: that point may
    // coincide with the first new one.
    for (NSkvnfArePnt* p = shp->pntLstSP; p != nullptr; p = face ? p->preSP : p->prvSP) {
      if (p->cF == i && p->sno[i] == a0) {
        if (p->pF == 1) {
          *coinPnt = p;
          *coinFlg = 1;
        }
        break;
      }
    }
  } else if (a == a0 + dn) {
    a0 = a;
  }
  *st = a0;
  *ed = a1;
  if ((dn == 1 && a0 > a1) || (dn == -1 && a0 < a1)) return 1;
  return 0;
}

}  // namespace

int NSkvnOfAEd109(const double* s, const double* e, int i, NSkvnfShpAr* shp, const int* fsno,
                  int* st, int* ed, int* step, int* coinFlg, NSkvnfArePnt** coinPnt) {
  BDG_TRACE(BDG_ID_NSkvnOfAEd109, "NSkvnOfAEd109");
  return LineRange(false, s, e, i, shp, fsno, st, ed, step, coinFlg, coinPnt);
}

int NSkvnOfAEdt09(const double* s, const double* e, int i, NSkvnfShpAr* shp, const int* fsno,
                  int* st, int* ed, int* step, int* coinFlg, NSkvnfArePnt** coinPnt) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt09, "NSkvnOfAEdt09");
  return LineRange(true, s, e, i, shp, fsno, st, ed, step, coinFlg, coinPnt);
}

int NSkvnOfAEdt05(NSkvnfShpAr* shp, NSkvnfArePnt* chain0, NSkvnfArePnt* chain1, int k0,
                  const double* s, const double* e) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt05, "NSkvnOfAEdt05");
  const double c = s[k0] < e[k0] ? 1.0 : -1.0;
  oae::AppendMerged(shp, chain0, chain1,
                    [&](const NSkvnfArePnt* p) { return c * (p->ofp[k0] - s[k0]); }, true);
  return 0;
}

namespace {

// The points of the segment s-e on the lines it crosses (the body of
// NSkvnOfAEdt04 and, for the face-boundary cut, NSkvnOfAEdt16: there a
// crossing that finds no place keeps the origin and a scan distance of
// 1.0e9, and only a failing placement ends the call, with -2).
int Crossings(bool face, NSkvnfShpAr* shp, const double* s, const double* e, int* fsno) {
  const int k0 = std::fabs(e[0] - s[0]) > std::fabs(e[1] - s[1]) ? 0 : 1;
  NSkvnfArePnt* head[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    int st = 0, ed = 0, step = 0, coinFlg = 0;
    NSkvnfArePnt* coin = nullptr;
    if (LineRange(face, s, e, i, shp, fsno, &st, &ed, &step, &coinFlg, &coin) == 1) continue;
    fsno[i] = ed * step;
    oae::Grid g{};
    oae::GridOf(i, &g);
    const int k = 1 - i;
    NSkvnfArePnt* tail = nullptr;
    for (int n = st;; n += step) {
      NSkvnfArePnt* p = NSkvnGetShpPt(shp);  // numbered by the shape's point count
      if (p == nullptr) return -1;
      if (tail == nullptr) {
        head[i] = p;
      } else {
        tail->nxtSP = p;
      }
      tail = p;
      // The range may continue from the previous segment: t outside 0..1.
      const double t = (n * g.pitch + g.base - s[k]) / (e[k] - s[k]);
      double P[3];
      for (int c = 0; c < 3; ++c) P[c] = s[c] + t * (e[c] - s[c]);
      NSscnfScnLin* lin = oae::ScanLine(i, n);
      double dist = 0.0;
      const int rc = lin == nullptr
                         ? -1
                         : NSkvnCalScnPt(lin, 3, 0, 1e-6, P, &p->lno[i], &p->par[i], p->ofp, &dist);
      if (face ? rc < 0 : rc != 0) return face ? -2 : 2;
      p->scnDst = dist;
      p->cF = static_cast<std::uint8_t>(i);
      p->sno[i] = n;
      p->sid = shp->sid;
      p->pF = 1;
      p->aF = 0;
      p->sF = static_cast<std::uint8_t>(i + 1);
      p->mflg = 0;
      if (n == st && coinFlg != 0 && coin != nullptr) {
        double d2 = 0.0;
        for (int c = 0; c < 3; ++c) d2 += (coin->ofp[c] - p->ofp[c]) * (coin->ofp[c] - p->ofp[c]);
        if (d2 < 1e-4) coin->pF = p->pF = 0;
      }
      if (n == ed) break;
    }
  }
  if (face) {
    // The cut of a face boundary collects its points on a shape of their
    // own, on the area chain.
    const double c = s[k0] < e[k0] ? 1.0 : -1.0;
    oae::AppendMerged(shp, head[0], head[1],
                      [&](const NSkvnfArePnt* p) { return c * (p->ofp[k0] - s[k0]); });
    return 0;
  }
  if (NSkvnOfAEdt05(shp, head[0], head[1], k0, s, e) < 0) return -3;
  return 0;
}

}  // namespace

int NSkvnOfAEdt04(NSkvnfShpAr* shp, const double* s, const double* e, int* fsno) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt04, "NSkvnOfAEdt04");
  return Crossings(false, shp, s, e, fsno);
}

int NSkvnOfAEdt16(NSkvnfShpAr* shp, const double* s, const double* e, int* fsno) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt16, "NSkvnOfAEdt16");
  return Crossings(true, shp, s, e, fsno);
}
