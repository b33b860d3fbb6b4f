// Cutting points of an upright flat or bull-nose end slid into the fold at
// the foot of a face.
//
// The offset lays its levels for the ball of the tool's radius. Where a
// face rises from level ground, the ball rests on the ground up to its own
// fold, but a flat or bull-nose end dropped at the same place meets the face
// with its corner or rim sooner and stands lifted off the ground (on a face
// at 53 degrees, a 6 mm bull nose of corner 1 a millimetre before the
// ball). The level just inside the tool's own fold then cuts only the face,
// and the ground between the fold and the flat of the level outside it
// keeps its corner's cusp (0.118 at a pitch of 1). So a point resting on
// level ground whose tool, moved across its path by the pitch, would stand
// lifted by a face slides towards that face as far as the tool keeps
// resting on the same ground: to the tool's fold, where it touches the face
// and the ground at once, and the level reaches the ground the next one
// leaves.
#include <cmath>
#include <cstring>

#include "base/bm_area_set.h"
#include "machining/offset/mch_helpers.h"
#include "machining/pathout/path_output_internal.h"
#include "projection/nsprj.h"

namespace {

constexpr double kNoFloor = -1.0e9;  // height a probe is dropped from
constexpr int kSteps = 4;            // probes across the pitch before the search
constexpr int kHalvings = 7;         // halvings of the step that holds the fold

// What the slide of one element path works with, per point.
struct Slide {
  NSplbfPlyLPnt* pts;
  int n;
  double (*across)[2];  // unit plan normal of the path
  int* side;            // -1 / 1 the side a face rises on, 0 none
  double* lo;           // the ground reaches this far across
  double* hi;           // the face has risen by here
};

// Point k moved by d across its path, to be dropped from below everything.
void Place(const Slide& sl, int k, double d, NSplbfPlyLPnt* q) {
  *q = sl.pts[k];
  q->cpntA[0] += d * sl.across[k][0];
  q->cpntA[1] += d * sl.across[k][1];
  q->cpntA[2] = kNoFloor;
  q->zchgflg = 0;
}

// Across the path: the mean of the normals of the moves into and out of
// a point (at a corner, its bisector); no side yet.
void AcrossPath(const Slide& sl, double tol) {
  const NSplbfPlyLPnt* pts = sl.pts;
  for (int k = 0; k < sl.n; ++k) {
    double sum[2] = {0.0, 0.0};
    for (int j = k > 0 ? k - 1 : k; j < k + 1 && j + 1 < sl.n; ++j) {
      const double tx = pts[j + 1].cpntA[0] - pts[j].cpntA[0];
      const double ty = pts[j + 1].cpntA[1] - pts[j].cpntA[1];
      const double len = std::hypot(tx, ty);
      if (len <= tol) continue;
      sum[0] -= ty / len;
      sum[1] += tx / len;
    }
    const double len = std::hypot(sum[0], sum[1]);
    sl.side[k] = 0;
    sl.across[k][0] = len > 1.0e-6 ? sum[0] / len : 0.0;
    sl.across[k][1] = len > 1.0e-6 ? sum[1] / len : 0.0;
  }
}

// Every point probed across its path at each quarter of the pitch, on both
// sides: the side where level ground meets a face rising within the pitch
// (ground falling away, or nothing under the tool, is no fold; a face on
// both sides, a channel, is left as laid), with the step that holds the
// fold. 0; -2 a drop failed.
int FindSides(const Slide& sl, NScmnfTarShp* tar, NSkvnfCalCnd* cal, double pitch, double level,
              NSplbfPlyLPnt* probe) {
  int m = 0;
  for (int k = 0; k < sl.n; ++k) {
    for (int s = 0; s < 2; ++s) {
      for (int j = 1; j <= kSteps; ++j) {
        Place(sl, k, (s == 0 ? -1.0 : 1.0) * pitch * j / kSteps, &probe[m++]);
      }
    }
  }
  if (mch::DropWholeTool(tar, cal, m, probe) < 0) return -2;
  for (int k = 0; k < sl.n; ++k) {
    if (sl.across[k][0] == 0.0 && sl.across[k][1] == 0.0) continue;
    const double h0 = sl.pts[k].cpntA[2];
    int found = 0;
    for (int s = 0; s < 2; ++s) {
      const NSplbfPlyLPnt* row = &probe[(2 * k + s) * kSteps];
      int j = 0;
      while (j < kSteps && std::fabs(row[j].cpntA[2] - h0) <= level) ++j;
      if (j == kSteps || row[j].cpntA[2] < h0 + level) continue;
      ++found;
      sl.side[k] = s == 0 ? -1 : 1;
      sl.lo[k] = pitch * j / kSteps;
      sl.hi[k] = pitch * (j + 1) / kSteps;
    }
    if (found != 1) sl.side[k] = 0;
  }
  return 0;
}

// The fold between the last probe on the ground and the first on the
// face, by halving, for the m points that have a side. 0; -2 a drop failed.
int HalveFolds(const Slide& sl, NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, double level,
               NSplbfPlyLPnt* probe) {
  for (int r = 0; r < kHalvings; ++r) {
    for (int k = 0, i = 0; k < sl.n; ++k) {
      if (sl.side[k] != 0) Place(sl, k, sl.side[k] * 0.5 * (sl.lo[k] + sl.hi[k]), &probe[i++]);
    }
    if (mch::DropWholeTool(tar, cal, m, probe) < 0) return -2;
    for (int k = 0, i = 0; k < sl.n; ++k) {
      if (sl.side[k] == 0) continue;
      const NSplbfPlyLPnt& q = probe[i++];
      const double mid = 0.5 * (sl.lo[k] + sl.hi[k]);
      if (std::fabs(q.cpntA[2] - sl.pts[k].cpntA[2]) <= level) {
        sl.lo[k] = mid;
      } else {
        sl.hi[k] = mid;
      }
    }
  }
  return 0;
}

// The element path's box grown by its points, and its ends.
void GrowBox(NSplbfEltPPts* e) {
  const NSplbfPlyLPnt* pts = e->pntsSP;
  const int n = e->numPnt;
  double box[3][2] = {{pts[0].cpntA[0], pts[0].cpntA[0]},
                      {pts[0].cpntA[1], pts[0].cpntA[1]},
                      {pts[0].cpntA[2], pts[0].cpntA[2]}};
  for (int k = 1; k < n; ++k) {
    for (int c = 0; c < 3; ++c) {
      box[c][0] = std::fmin(box[c][0], pts[k].cpntA[c]);
      box[c][1] = std::fmax(box[c][1], pts[k].cpntA[c]);
    }
  }
  for (int c = 0; c < 3; ++c) {
    e->boxAA[c][0] = std::fmin(e->boxAA[c][0], box[c][0]);
    e->boxAA[c][1] = std::fmax(e->boxAA[c][1], box[c][1]);
    e->stPntA[c] = pts[0].cpntA[c];
    e->edPntA[c] = pts[n - 1].cpntA[c];
  }
}

}  // namespace

int kvnSlideFold(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                 double pitch, int* slid) {
  if (slid != nullptr) *slid = 0;
  if (e == nullptr || tar == nullptr || cal == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr) {
    return -1;
  }
  const std::uint8_t kind = cal->ctTlSetSP->tltyp;
  const int n = e->numPnt;
  NSplbfPlyLPnt* pts = e->pntsSP;
  if ((kind != NSPRJ_FLAT && kind != NSPRJ_RADIUS) || n < 2 || pts == nullptr || !(pitch > 0.0)) {
    return 0;
  }
  // The flats of the slid level and of the one on its other side still
  // overlap: it slides no farther than the flat's diameter less the pitch.
  const NSprjfCalTool* tool = cal->ctTlSetSP->calToolSP;
  const double most = 2.0 * (tool->r1 - (kind == NSPRJ_RADIUS ? tool->r : 0.0)) - pitch;
  if (!(most > cal->tol)) return 0;
  const double level = cal->tol / 4.0;  // heights within this lie on one ground
  BmAreaSet held{uid};
  Slide sl{pts, n, held.Take<double[2]>(n), held.Take<int>(n), held.Take<double>(n),
           held.Take<double>(n)};
  auto* probe = held.Take<NSplbfPlyLPnt>(2 * static_cast<std::int64_t>(n) * kSteps);
  auto* at = held.Take<NSplbfPlyLPnt>(n);
  if (sl.across == nullptr || sl.side == nullptr || sl.lo == nullptr || sl.hi == nullptr ||
      probe == nullptr || at == nullptr) {
    return -1;
  }
  AcrossPath(sl, cal->tol);
  if (FindSides(sl, tar, cal, pitch, level, probe) != 0) return -2;
  int m = 0;
  for (int k = 0; k < n; ++k) m += sl.side[k] != 0 ? 1 : 0;
  if (m == 0) return 0;
  if (HalveFolds(sl, tar, cal, m, level, probe) != 0) return -2;
  for (int k = 0, i = 0; k < n; ++k) {
    if (sl.side[k] != 0) Place(sl, k, sl.side[k] * std::fmin(sl.lo[k], most), &at[i++]);
  }
  if (mch::DropWholeTool(tar, cal, m, at) < 0) return -2;
  int count = 0;
  for (int k = 0, i = 0; k < n; ++k) {
    if (sl.side[k] == 0) continue;
    const NSplbfPlyLPnt& q = at[i++];
    if (std::fabs(q.cpntA[2] - pts[k].cpntA[2]) > level || std::fmin(sl.lo[k], most) <= cal->tol) {
      continue;
    }
    const double d = sl.side[k] * std::fmin(sl.lo[k], most);
    for (int c = 0; c < 2; ++c) {
      if (pts[k].xyA[c] == pts[k].cpntA[c]) pts[k].xyA[c] += d * sl.across[k][c];
      pts[k].cpntA[c] = q.cpntA[c];
    }
    pts[k].cpntA[2] = q.cpntA[2];
    std::memcpy(pts[k].tpntA, q.tpntA, sizeof q.tpntA);
    ++count;
  }
  if (count > 0) GrowBox(e);
  if (slid != nullptr) *slid = count;
  return 0;
}
