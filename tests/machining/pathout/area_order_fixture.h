// Divided areas for the area-order tests: each area has a CL info list and
// a CL path list of its own over given point lines (closed when the last
// point repeats the first), CL number = id = position + 1.
#pragma once

#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "machining/pathout/nskvn_out.h"
#include "tests/machining/pathout/cl_order_fixture.h"

namespace areatest {

using clotest::ClDef;
using clotest::P3;

struct AreaDef {
  std::uint8_t type;        // 2 RING, 3 CLOSE, ...
  std::vector<ClDef> cls;
  int loops = 1;            // base guide loops
  int efct = 1;
};

class AreaOrderTest : public clotest::ClOrderTest {
 protected:
  NSkvnfDivAreaHd* Areas(const std::vector<AreaDef>& defs, P3 start = {0, 0, 0}) {
    FreeAreas();
    areas_.assign(defs.size(), NSkvnfDivArea{});
    heds_.assign(defs.size(), NSkvnfCLInfHed{});
    pths_.assign(defs.size(), NSplbfPthPts{});
    for (std::size_t a = 0; a < defs.size(); ++a) {
      NSkvnfDivArea& ar = areas_[a];
      ar.areaId = static_cast<int>(a);
      ar.areaTyp = defs[a].type;
      ar.efctFlg = defs[a].efct;
      ar.gudLoopNumA[0] = defs[a].loops;
      ar.cutNo = -1;
      NSkvnfCLInfHed& h = heds_[a];
      const auto& cls = defs[a].cls;
      h.numCL = h.maxCL = static_cast<int>(cls.size());
      h.clInfA = static_cast<NSkvnfCLInf*>(BmCAllocArea(1, static_cast<int>(sizeof(NSkvnfCLInf)) * std::max(h.numCL, 1)));
      NSplbfEltPPts* last = nullptr;
      for (std::size_t i = 0; i < cls.size(); ++i) {
        NSkvnfCLInf& c = h.clInfA[i];
        c.No = c.Id = static_cast<int>(i) + 1;
        c.Lvl = cls[i].lvl;
        c.preId = cls[i].preId;
        c.basGrpNo = -1;
        NSplbfEltPPts* e = Elt(cls[i].pts, static_cast<int>(a) * 100 + static_cast<int>(i) + 1);
        c.clPtrSP = e;
        if (last == nullptr) {
          pths_[a].eltPPtsSP = e;
        } else {
          last->nextSP = e;
        }
        last = e;
      }
      pths_[a].numEltPPts = h.numCL;
      ar.clInfHedSP = &h;
      ar.pthpntSP = &pths_[a];
    }
    hd_ = NSkvnfDivAreaHd{};
    hd_.numarea = static_cast<int>(areas_.size());
    hd_.divAreaSP = areas_.data();
    std::memcpy(hd_.areaStA, start.data(), sizeof hd_.areaStA);
    return &hd_;
  }
  // An element path; figId of its points (and typnum) carry a tag.
  NSplbfEltPPts* Elt(const std::vector<P3>& pts, int tag) {
    auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
    const int n = static_cast<int>(pts.size());
    e->numPnt = n;
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, static_cast<int>(sizeof(NSplbfPlyLPnt)) * n));
    for (int k = 0; k < n; ++k) {
      for (std::size_t c = 0; c < 3; ++c) e->pntsSP[k].cpntA[c] = e->pntsSP[k].tpntA[c] = pts[static_cast<std::size_t>(k)][c];
      e->pntsSP[k].figId = tag;
      e->pntsSP[k].movtyp = 3;
    }
    e->opnflg = n > 2 && pts.front() == pts.back() ? 1 : 0;
    e->pntdir = 1;
    e->movtyp = 3;
    e->typnum = tag;
    e->setNo = tag;
    std::memcpy(e->stPntA, pts.front().data(), sizeof e->stPntA);
    std::memcpy(e->edPntA, pts.back().data(), sizeof e->edPntA);
    elts_all_.push_back(e);
    return e;
  }
  // Frees every element path made (and any linked in after them that
  // carries motion type 4 or 1/2 of moves), the lists and result headers.
  void FreeAreas() {
    for (NSplbfEltPPts* e : elts_all_) {
      if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
      BmFreeArea(e);
    }
    elts_all_.clear();
    for (NSkvnfCLInfHed& h : heds_) {
      if (h.clInfA != nullptr) BmFreeArea(h.clInfA);
    }
    heds_.clear();
    areas_.clear();
    pths_.clear();
  }
  // Element paths made by the code under test in path p (not made here).
  void AdoptNew(const NSplbfPthPts* p) {
    for (NSplbfEltPPts* e = p != nullptr ? p->eltPPtsSP : nullptr; e != nullptr; e = e->nextSP) {
      if (std::find(elts_all_.begin(), elts_all_.end(), e) == elts_all_.end()) elts_all_.push_back(e);
    }
  }
  // The tags of a path's element paths in chain order (0 for made ones).
  static std::vector<int> Tags(const NSplbfPthPts* p) {
    std::vector<int> v;
    for (const NSplbfEltPPts* e = p->eltPPtsSP; e != nullptr; e = e->nextSP) v.push_back(e->setNo);
    return v;
  }
  void TearDown() override {
    FreeAreas();
    ClOrderTest::TearDown();
  }
  std::vector<NSkvnfDivArea> areas_;
  std::deque<NSkvnfCLInfHed> heds_;
  std::deque<NSplbfPthPts> pths_;
  std::vector<NSplbfEltPPts*> elts_all_;
  NSkvnfDivAreaHd hd_{};
};

}  // namespace areatest
