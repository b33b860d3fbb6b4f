#include "tests/model/mesh_grid_support.h"

#include <cmath>
#include <cstdlib>

#include "base/bm.h"
#include "entity/nsatr.h"
#include "model/mesh_grid_internal.h"
#include "model/surface_internal.h"

namespace mgtest {

using namespace mtest;

Loops::Loops(const std::vector<double>& outer, const std::vector<std::vector<double>>& holes) {
  lops.resize(1 + holes.size());
  for (std::size_t k = 0; k < lops.size(); ++k) {
    const std::vector<double>& b = k == 0 ? outer : holes[k - 1];
    for (int i = 0; i < 4; ++i) lops[k].uvbox[i] = b[i];
  }
  set.nlop = static_cast<std::int32_t>(lops.size());
  set.lopA = lops.data();
  for (int i = 0; i < 4; ++i) set.uvbox[i] = outer[i];
}

void MeshTest::SetUp() {
  ModelTest::SetUp();
  page_ = BmAllocVpage(77700, 4096);
  ASSERT_NE(page_, nullptr);
}

void MeshTest::TearDown() {
  for (NMshDat* m : grids_) {
    std::free(m->facflg);
    std::free(m->dgnflg);
    std::free(m->vtxA);
  }
  BmFreeVpage(page_);
  ModelTest::TearDown();
}

NMshDat* MeshTest::Grid(const std::vector<double>& U, const std::vector<double>& V) {
  auto* m = static_cast<NMshDat*>(BmCAllocVseg(page_, sizeof(NMshDat)));
  m->unum = static_cast<std::int32_t>(U.size()) - 1;
  m->vnum = static_cast<std::int32_t>(V.size()) - 1;
  m->uprmA = static_cast<double*>(BmAllocVseg(page_, static_cast<std::int32_t>(8 * U.size())));
  m->vprmA = static_cast<double*>(BmAllocVseg(page_, static_cast<std::int32_t>(8 * V.size())));
  for (std::size_t i = 0; i < U.size(); ++i) m->uprmA[i] = U[i];
  for (std::size_t i = 0; i < V.size(); ++i) m->vprmA[i] = V[i];
  grids_.push_back(m);
  return m;
}

NMshDat* MeshTest::Mesh(YSrf* srf, int ofsdir, double ofsval, double chktol, const Loops* loops,
                        int* vtxst) {
  const double ptol = chktol < 0.001 ? chktol : 0.001;
  const int styp = srf->bsrf_p->styp;
  const double plytol = chktol - chktol * (styp == YBREVOLUTION || styp == YBSPHERE ? 0.5 : 0.25);
  double prmtol[2];
  EXPECT_EQ(NSglbNPrTolEx(srf, kTol, ptol, ofsdir, ofsval, prmtol), 0);
  const YParea* pa = srf->parea_p;
  const Loops whole({pa->su, pa->sv, pa->eu, pa->ev});
  const NLopSet* set = loops != nullptr ? &loops->set : &whole.set;
  NPchDat* pch = nullptr;
  EXPECT_EQ(NSglbNInPcCre(page_, srf, ofsdir, ofsval, kTol, prmtol, chktol, plytol, &pch), 0);
  if (pch == nullptr) return nullptr;
  NMshDat* m = nullptr;
  const int gst = NSglbNInMhCre(page_, pch, srf, set, ofsdir, ofsval, kTol, prmtol, chktol, plytol, &m);
  EXPECT_GE(gst, 0);
  if (m == nullptr) return nullptr;
  grids_.push_back(m);
  const int vst = NSglbEVtxCre(page_, srf, kTol, 1.0e-4, ofsdir, m);
  EXPECT_GE(vst, 0);
  if (vtxst != nullptr) *vtxst = vst;
  return m;
}

std::vector<double> ListOf(const double* a, std::int32_t num) {
  return std::vector<double>(a, a + num + 1);
}

entenc::Box BigBox() { return {-100, 100, -100, 100, -100, 100}; }
const entenc::Box kBig = BigBox();

entenc::Bytes CylinderRec(double radius, double length, double sang, double eang) {
  return entenc::cyl({1, 0, 0, kBig, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, length, radius,
                      sang, eang, {0, 0, 1}});
}

entenc::Bytes SphereRec(double radius, const entenc::PolIf* pole) {
  return entenc::sph({1, 0, 0, kBig, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, radius, 0.0, 2 * kPi,
                      -kPi / 2, kPi / 2, {0, 0, 1}},
                     pole);
}

entenc::Bytes ConeRec() {
  entenc::PolIf pole{};
  pole.poleu = 1;
  pole.polev = 3;
  pole.vepar = 8.0;
  pole.vepnt = {0, 0, 8};
  return entenc::cone({1, 0, 0, {-4, 4, -4, 4, 0, 9}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 4, 8,
                       0, 2 * kPi, {0, 0, 1}},
                      &pole);
}

entenc::Bytes TorusRec() {
  return entenc::rev_store({0, 0, kBig, 1, 0, {0, 0, 0}, {0, 0, 1}, 0.0, 3.0, {0, 0, 1}}, NSATR_CARC,
                           entenc::carc({kBig, {6, 0, 0}, {0, -1, 0}, 2, {8, 0, 0}, {4, 0, 0}}), nullptr);
}

entenc::Bytes DomeRec() {
  std::vector<double> cp;
  const double h[4] = {0.0, 3.0, 3.0, 0.0};
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      for (double c : {4.0 * i, 4.0 * j, h[i] * h[j] * 0.6}) cp.push_back(c);
    }
  }
  return entenc::fsrf(FreeSurface(3, 3, {0, 1}, {0, 1}, 3, 3, cp), nullptr);
}

entenc::Bytes WaveRec() {
  std::vector<double> cp;
  for (int j = 0; j < 5; ++j) {
    for (int i = 0; i < 6; ++i) {
      const double z = 2.0 * std::sin(1.3 * i) * std::cos(0.9 * j);
      for (double c : {3.0 * i, 3.0 * j, z}) cp.push_back(c);
    }
  }
  return entenc::fsrf(FreeSurface(3, 3, {0, 1, 2, 3}, {0, 1, 2}, 1, 1, cp), nullptr);
}

}  // namespace mgtest
