// Boxes of the cylinder and spheres that one CL segment sweeps, and the
// box test of which of them can touch the ranges of a scan path.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "run/nskvn_run.h"

int NSkvnMakCSRng(int kind, const double* p1, const double* p2, double rad, double* boxA) {
  BDG_TRACE(BDG_ID_NSkvnMakCSRng, "NSkvnMakCSRng");
  if (rad < 0.0 || (kind != NSkvncCylKind && kind != NSkvncSphKind) || p1 == nullptr ||
      boxA == nullptr || (kind == NSkvncCylKind && p2 == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", "NSkvnMakCSRng", NSkvnxCLNo);
    return -1;
  }
  clp::ShapeBox(p1, kind == NSkvncCylKind ? p2 : nullptr, rad, boxA);
  return 0;
}

namespace {

// Box b (min/max interleaved) against the ranges' box r (minimum x, y, z,
// then maximum x, y, z), bounds included.
bool overlaps(const double* b, const double* r) {
  for (int k = 0; k < 3; ++k) {
    if (r[k] > b[2 * k + 1] || r[3 + k] < b[2 * k]) return false;
  }
  return true;
}

}  // namespace

namespace clp {

int CrossType(const NSkvnfUnCutRng* scn, NSkvnfCylFig cyl, const double* rbox, int* crsTypP) {
  static const char me[] = "NSkvnChkCrsCS";
  const double R = 1.5 * cyl.rad;
  double box[6];
  auto make = [&](int kind, const double* p1, const double* p2) {
    const int st = MakeShapeBox(kind, p1, p2, R, box);
    if (st != 0) {
      std::printf("\n[%s ERROR] in NSkvnMakCSRng(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
    }
    return st;
  };
  if (make(NSkvncCylKind, cyl.spntS, cyl.epntS) != 0) return -4;
  const int dir = scn->scnInf.scnDir;
  const double pos = scn->scnInf.pthPos;
  const int axis = (dir == 1 || dir == 2) ? 1 : ((dir == 3 || dir == 4) ? 0 : -1);
  if (axis >= 0 && (pos < box[2 * axis] || pos > box[2 * axis + 1])) {
    *crsTypP = 0;
    return 0;
  }
  if (make(NSkvncSphKind, cyl.spntS, nullptr) != 0) return -4;
  const bool st = overlaps(box, rbox);
  if (make(NSkvncSphKind, cyl.epntS, nullptr) != 0) return -4;
  const bool ed = overlaps(box, rbox);
  if (!st && !ed) {
    if (make(NSkvncCylKind, cyl.spntS, cyl.epntS) != 0) return -4;
    *crsTypP = overlaps(box, rbox) ? 4 : 0;
    return 0;
  }
  *crsTypP = st && ed ? 1 : (st ? 2 : 3);
  return 0;
}

}  // namespace clp

int NSkvnChkCrsCS(const NSkvnfUnCutRng* scn, NSkvnfCylFig cyl, int* crsTypP) {
  BDG_TRACE(BDG_ID_NSkvnChkCrsCS, "NSkvnChkCrsCS");
  if (scn == nullptr || crsTypP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", "NSkvnChkCrsCS", NSkvnxCLNo);
    return -1;
  }
  double rbox[6] = {1.0e9, 1.0e9, 1.0e9, -1.0e9, -1.0e9, -1.0e9};
  for (int i = 0; scn->rngSP != nullptr && i < scn->numRng; ++i) {
    const double* b = scn->rngSP[i].boxA;
    for (int k = 0; k < 3; ++k) {
      if (b[k] < rbox[k]) rbox[k] = b[k];
      if (b[3 + k] > rbox[3 + k]) rbox[3 + k] = b[3 + k];
    }
  }
  return clp::CrossType(scn, cyl, rbox, crsTypP);
}
