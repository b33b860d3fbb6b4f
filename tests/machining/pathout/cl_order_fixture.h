// CL info lists of small areas for the CL ordering tests: each CL has an
// element path of its own over squares (closed) or lines (open), with CL
// number = id = position + 1.
#pragma once

#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "tests/machining/support/cl_fixture.h"

namespace clotest {

using P3 = std::array<double, 3>;

struct ClDef {
  int lvl;
  int preId;
  std::vector<int> parents;  // empty: none
  std::vector<P3> pts;       // closed paths repeat the first point last
  int divFlg = 0;
};

// A closed square of half side r around (cx, cy), entered at its lower left corner.
inline std::vector<P3> Square(double r, double cx = 0.0, double cy = 0.0) {
  return {{cx - r, cy - r, 0}, {cx + r, cy - r, 0}, {cx + r, cy + r, 0}, {cx - r, cy + r, 0},
          {cx - r, cy - r, 0}};
}
inline std::vector<P3> Line(P3 a, P3 b) { return {a, {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0}, b}; }

class ClOrderTest : public cltest::ClTest {
 protected:
  NSkvnfCLInfHed* List(const std::vector<ClDef>& defs) {
    hed_.numCL = static_cast<int>(defs.size());
    hed_.maxCL = hed_.numCL;
    hed_.clInfA = static_cast<NSkvnfCLInf*>(
        BmCAllocArea(1, static_cast<int>(sizeof(NSkvnfCLInf)) * std::max(hed_.maxCL, 1)));
    for (std::size_t i = 0; i < defs.size(); ++i) {
      NSkvnfCLInf& c = hed_.clInfA[i];
      c.No = c.Id = static_cast<int>(i) + 1;
      c.Lvl = defs[i].lvl;
      c.preId = defs[i].preId;
      c.divFlg = static_cast<std::uint8_t>(defs[i].divFlg);
      c.basGrpNo = -1;
      if (!defs[i].parents.empty()) {
        const auto& pr = defs[i].parents;
        c.parentP = static_cast<std::int32_t*>(
            BmAllocArea(1, static_cast<int>(sizeof(std::int32_t) * (pr.size() + 1))));
        c.parentP[0] = static_cast<std::int32_t>(pr.size());
        for (std::size_t k = 0; k < pr.size(); ++k) c.parentP[k + 1] = pr[k];
      }
      NSplbfEltPPts& e = elts_.emplace_back();
      const auto& pts = defs[i].pts;
      e.numPnt = static_cast<int>(pts.size());
      e.pntsSP = static_cast<NSplbfPlyLPnt*>(
          BmCAllocArea(1, static_cast<int>(sizeof(NSplbfPlyLPnt) * pts.size())));
      for (std::size_t k = 0; k < pts.size(); ++k) {
        e.pntsSP[k].figId = static_cast<int>(i) + 1;
        for (std::size_t a = 0; a < 3; ++a) e.pntsSP[k].cpntA[a] = e.pntsSP[k].tpntA[a] = pts[k][a];
      }
      const bool closed = pts.size() > 2 && pts.front() == pts.back();
      e.opnflg = closed ? 1 : 0;
      for (std::size_t a = 0; a < 3; ++a) {
        e.stPntA[a] = pts.front()[a];
        e.edPntA[a] = pts.back()[a];
      }
      e.typnum = c.Id;
      c.clPtrSP = &e;
    }
    return &hed_;
  }
  // Releases the list, its parent lists and the points.
  void FreeList() {
    for (NSplbfEltPPts& e : elts_) {
      if (e.pntsSP != nullptr) BmFreeArea(e.pntsSP);
    }
    elts_.clear();
    for (int i = 0; i < hed_.numCL; ++i) {
      if (hed_.clInfA[i].parentP != nullptr) BmFreeArea(hed_.clInfA[i].parentP);
    }
    if (hed_.clInfA != nullptr) BmFreeArea(hed_.clInfA);
    hed_ = {};
  }
  // A group table by hand: (type, CL positions) per group; the CL get their
  // group number and clGrp 1 (or the given side).
  NSkvnfBasGrp* Tbl(NSkvnfCLInfHed* h, const std::vector<std::pair<int, std::vector<int>>>& gs,
                    int side = 1) {
    FreeInc();
    lists_.clear();
    tbl_.assign(gs.size(), NSkvnfBasGrp{});
    for (std::size_t g = 0; g < gs.size(); ++g) {
      NSkvnIniBasGrp(&tbl_[g]);
      tbl_[g].grpNo = static_cast<int>(g);
      tbl_[g].type = gs[g].first;
      lists_.push_back(gs[g].second);
      tbl_[g].clNum = static_cast<int>(gs[g].second.size());
      tbl_[g].clIdxA = lists_.back().data();
      for (int i : gs[g].second) {
        h->clInfA[i].basGrpNo = static_cast<int>(g);
        h->clInfA[i].clGrp = side;
      }
    }
    return tbl_.data();
  }
  std::vector<int> Prn(const NSkvnfCLInfHed* h, int pos) const {
    const std::int32_t* p = h->clInfA[pos].parentP;
    if (p == nullptr) return {};
    return std::vector<int>(p + 1, p + 1 + p[0]);
  }
  void FreeInc() {
    for (NSkvnfBasGrp& g : tbl_) {
      if (g.incA != nullptr) BmFreeArea(g.incA);
      g.incA = nullptr;
    }
  }
  void TearDown() override {
    FreeInc();
    FreeList();
    NSkvnxGudLoopNumA[0] = NSkvnxGudLoopNumA[1] = 0;
    NSkvnxOfstSideFlg = 1;
    ClTest::TearDown();
  }
  NSkvnfCLInfHed hed_{};
  std::deque<NSplbfEltPPts> elts_;
  std::vector<NSkvnfBasGrp> tbl_;
  std::deque<std::vector<int>> lists_;
};

// The CL ids of a group, in list order.
inline std::vector<int> GrpIds(const NSkvnfCLInfHed* h, const NSkvnfBasGrp& g) {
  std::vector<int> v;
  for (int k = 0; k < g.clNum; ++k) v.push_back(h->clInfA[g.clIdxA[k]].Id);
  return v;
}

}  // namespace clotest
