#include "projection/holder_internal.h"
#include "tests/projection/move_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/bm.h"
#include "projection/prj_internal.h"
#include "tests/fixtures/prj_fixture.h"

namespace movetest {

std::vector<Tri> BlockMesh(double x0, double x1, double y0, double y1, double h, int n) {
  std::vector<Tri> v = tooldrop::PlaneMesh(0, 0, h, x0, x1, y0, y1, n);
  auto quad = [&v](const V3& a, const V3& b, const V3& c, const V3& d) {
    v.push_back({a, b, c});
    v.push_back({a, c, d});
  };
  for (int i = 0; i < n; ++i) {
    const double s0 = double(i) / n, s1 = double(i + 1) / n;
    const double xa = x0 + s0 * (x1 - x0), xb = x0 + s1 * (x1 - x0);
    const double ya = y0 + s0 * (y1 - y0), yb = y0 + s1 * (y1 - y0);
    quad({xa, y0, 0}, {xb, y0, 0}, {xb, y0, h}, {xa, y0, h});
    quad({xa, y1, 0}, {xb, y1, 0}, {xb, y1, h}, {xa, y1, h});
    quad({x0, ya, 0}, {x0, yb, 0}, {x0, yb, h}, {x0, ya, h});
    quad({x1, ya, 0}, {x1, yb, 0}, {x1, yb, h}, {x1, ya, h});
  }
  return v;
}

void MoveScene::SetUp() {
  prjtest::StartStore(&held_, 8, &fd_);
  prjtest::TestTols(&cal_, &tol_);
  ts_.toolSP = &tool_;
  cal_.toolSetSP = &ts_;
  srf_.reserve(8);
}

void MoveScene::TearDown() {
  NSprjFreeTlSet(cal_.ctTlSetSP);
  NSprjFreeTlSet(cal_.itfTlSetSP);
  prjtest::EndStore(&held_);
}

void MoveScene::AddSurface(const std::vector<Tri>& tris) {
  ASSERT_LT(nsrf_, 8);
  const std::int32_t id = (fd_ << 24) | ++nsrf_;
  auto mdl = tooldrop::TriModel(tris, id);
  ASSERT_EQ(NSapiPutMsh1(id, mdl.get()), 0);
  NScmnfTarSrf s{};
  std::copy(mdl->box, mdl->box + 6, s.box);
  s.srfId = id;
  s.vldFlg = 1;
  srf_.push_back(s);
  all_.insert(all_.end(), tris.begin(), tris.end());
}

NScmnfTarShp* MoveScene::Target() {
  // The searches stop at the first surface whose top lies below their
  // reach: surfaces come highest top first.
  std::stable_sort(srf_.begin(), srf_.end(),
                   [](const NScmnfTarSrf& a, const NScmnfTarSrf& b) { return a.box[5] > b.box[5]; });
  grp_ = NScmnfTarGrp{};
  grp_.box[0] = grp_.box[2] = grp_.box[4] = 1e300;
  grp_.box[1] = grp_.box[3] = grp_.box[5] = -1e300;
  for (const NScmnfTarSrf& s : srf_) {
    for (int c = 0; c < 3; ++c) {
      grp_.box[2 * c] = std::min(grp_.box[2 * c], s.box[2 * c]);
      grp_.box[2 * c + 1] = std::max(grp_.box[2 * c + 1], s.box[2 * c + 1]);
    }
  }
  grp_.numSrfInf = static_cast<std::int32_t>(srf_.size());
  grp_.srfSP = srf_.data();
  tar_.numGrpSrf = 1;
  tar_.grpSP = &grp_;
  return &tar_;
}

void MoveScene::SetTool(int type, double diam, double hdiam, double hlen, double hz) {
  tool_.tltyp = static_cast<std::uint8_t>(type);
  tool_.diamet = diam;
  drop_ = tooldrop::Tool{type, diam / 2};
  ts_.hldLstA[1].num = 0;
  ts_.hldLstA[1].hldSP = nullptr;
  if (hlen > 0) {
    hld_ = NSatrHld{};
    hld_.type = 1300;
    hld_.hdgeom = NSPRJ_CYLINDER;
    hld_.bpos[2] = hz;
    hld_.xvec[0] = hld_.yvec[1] = hld_.zvec[2] = 1;
    hld_.xlng = hld_.ylng = hdiam;
    hld_.zlng = hlen;
    ts_.hldLstA[1].num = 1;
    ts_.hldLstA[1].hldSP = &hld_;
  }
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  cal_.toolRad = diam / 2;
}

NSplbfEltPPts* MoveScene::Elt(const std::vector<V3>& pts, std::uint8_t pthtyp) {
  const int n = static_cast<int>(pts.size());
  auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
  auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, n * static_cast<int>(sizeof(NSplbfPlyLPnt))));
  for (int i = 0; i < n; ++i) {
    std::memcpy(p[i].cpntA, pts[static_cast<std::size_t>(i)].data(), sizeof p[i].cpntA);
    p[i].movtyp = 3;
    p[i].cutflg = 1;
    p[i].shapetyp = 7;
  }
  e->numPnt = n;
  e->pntsSP = p;
  e->movtyp = 3;
  e->pthtyp = pthtyp;
  e->pntdir = 1;
  e->fedflg = 1;
  e->reladr = 5;
  NSprjPlMinMax(n, p, 0, e->stPntA, e->edPntA);  // box, then the end points
  for (int c = 0; c < 3; ++c) {
    e->boxAA[c][0] = e->stPntA[c];
    e->boxAA[c][1] = e->edPntA[c];
  }
  std::memcpy(e->stPntA, p[0].cpntA, sizeof e->stPntA);
  std::memcpy(e->edPntA, p[n - 1].cpntA, sizeof e->edPntA);
  NSprjUnitDiff(p[0].cpntA, p[1].cpntA, e->stVctA);
  NSprjUnitDiff(p[n - 2].cpntA, p[n - 1].cpntA, e->edVctA);
  return e;
}

NSplbfPthPts MoveScene::Path(const std::vector<NSplbfEltPPts*>& elts) {
  NSplbfPthPts pth{};
  for (std::size_t i = 0; i + 1 < elts.size(); ++i) elts[i]->nextSP = elts[i + 1];
  pth.numEltPPts = static_cast<std::int32_t>(elts.size());
  pth.eltPPtsSP = elts.empty() ? nullptr : elts[0];
  if (!elts.empty()) {
    std::memcpy(pth.stPntA, elts.front()->stPntA, sizeof pth.stPntA);
    std::memcpy(pth.edPntA, elts.back()->edPntA, sizeof pth.edPntA);
  }
  for (int c = 0; c < 3; ++c) {
    pth.boxAA[c][0] = 1e300;
    pth.boxAA[c][1] = -1e300;
    for (const NSplbfEltPPts* e : elts) {
      pth.boxAA[c][0] = std::min(pth.boxAA[c][0], e->boxAA[c][0]);
      pth.boxAA[c][1] = std::max(pth.boxAA[c][1], e->boxAA[c][1]);
    }
  }
  return pth;
}

void MoveScene::FreePath(NSplbfPthPts* pth) { prjtest::FreeChain(pth); }

double MoveScene::MaxLift(const NSplbfPlyLPnt* pts, int n, double step, double bound) const {
  double worst = -1e300;
  const double ref = tooldrop::RefOffset(drop_);
  auto at = [&](const double* C) {
    // The tool's centre can rise at most to a triangle's top plus ref.
    std::vector<Tri> near;
    for (const Tri& t : all_) {
      const double top = std::max({t.a[2], t.b[2], t.c[2]});
      if (top + ref - C[2] > bound) near.push_back(t);
    }
    if (near.empty()) return;
    const tooldrop::Drop d = tooldrop::DropAll(drop_, near, C[0], C[1]);
    if (d.hit) worst = std::max(worst, d.tip + ref - C[2]);
  };
  at(pts[0].cpntA);
  for (int i = 0; i + 1 < n; ++i) {
    const double* a = pts[i].cpntA;
    const double* b = pts[i + 1].cpntA;
    const double len = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                 (b[2] - a[2]) * (b[2] - a[2]));
    const int k = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int j = 1; j <= k; ++j) {
      const double s = double(j) / k;
      const double C[3] = {a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), a[2] + s * (b[2] - a[2])};
      at(C);
    }
  }
  return worst;
}

}  // namespace movetest
