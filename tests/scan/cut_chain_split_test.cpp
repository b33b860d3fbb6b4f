// How chains of cut points are split into pieces: the divider's entry and
// exit table on hand-made chains, and the cut of an edge polyhedron split
// where its edge runs outside.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"
#include "tests/scan/section_fixture.h"

namespace {

using SectionTest = scnfx::SectionTest;
using MdlPtr = std::unique_ptr<NMdlDat, scnfx::MdlFree>;

// A chain of lines i = 1..n from point i to point i + 1, with the lines'
// CFLAG and the points' ioFlag as given (room for both allocated here).
struct Chain {
  NSscnfCutWrk wrk{0, 0, nullptr, 0, 0, nullptr};
  NSscnfCLinMng mng{0, 0, 0};
  Chain(const std::vector<int>& cflag, const std::vector<int>& io) {
    const int n = static_cast<int>(cflag.size());
    wrk.CPntA = static_cast<NSscnfCPnt*>(BmCAllocAry(1, n + 1, sizeof(NSscnfCPnt)));
    wrk.CLinA = static_cast<NSscnfCLin*>(BmCAllocAry(1, n, sizeof(NSscnfCLin)));
    wrk.maxCPnt = wrk.numCPnt = n + 1;
    wrk.maxCLin = wrk.numCLin = n;
    for (int i = 0; i <= n; ++i) {
      wrk.CPntA[i].ioFlag = static_cast<std::uint8_t>(io[static_cast<size_t>(i)]);
      wrk.CPntA[i].cutPntA[0] = i;  // an open chain along x
      wrk.CPntA[i].mshType = 2;
      wrk.CPntA[i].mshIdA[0] = 2 * i + 1;
      wrk.CPntA[i].mshIdA[1] = 2 * i + 2;
    }
    for (int i = 0; i < n; ++i) {
      NSscnfCLin& l = wrk.CLinA[i];
      l.FacNum = i + 1;
      l.sPt = i + 1;
      l.ePt = i + 2;
      l.fLin = i;
      l.nLin = i + 1 < n ? i + 2 : 0;
      l.CFLAG = static_cast<std::uint8_t>(cflag[static_cast<size_t>(i)]);
    }
    mng = NSscnfCLinMng{n, 1, n};
  }
  ~Chain() {
    BmFreeArea(wrk.CPntA);
    BmFreeArea(wrk.CLinA);
  }
};

TEST_F(SectionTest, DividerKeepsThePartsInsideTheRegion) {
  struct Case {
    const char* name;
    std::vector<int> cflag, io;
    std::vector<std::pair<int, int>> pieces;  // first and last line
  };
  const std::vector<Case> cases = {
      {"no boundary face", {1, 1, 1}, {0, 0, 0, 0}, {{1, 3}}},
      {"enters then leaves", {0, 0, 1, 0, 0}, {0, 1, 0, 0, 2, 0}, {{2, 4}}},
      {"leaves then enters", {0, 0, 0, 0}, {0, 2, 0, 1, 0}, {{1, 1}, {4, 4}}},
      {"unclassified open chain on boundary faces", {0, 0, 0}, {0, 0, 0, 0}, {}},
      {"enters and stays", {0, 1, 1}, {0, 1, 0, 0}, {{2, 3}}},
      {"inside, leaves at the last line", {1, 0}, {0, 0, 2}, {{1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chain ch(c.cflag, c.io);
    NSscnfCutMsh ctx;
    std::memset(&ctx, 0, sizeof ctx);
    int np = -1;
    NSscnfCLinMng* pcs = nullptr;
    ASSERT_EQ(NSscnDivCutLn(&ctx, &ch.wrk, &ch.mng, &np, &pcs), 0);
    ASSERT_EQ(np, static_cast<int>(c.pieces.size()));
    for (int k = 0; k < np; ++k) {
      EXPECT_EQ(pcs[k].SCLIN, c.pieces[static_cast<size_t>(k)].first);
      EXPECT_EQ(pcs[k].ECLIN, c.pieces[static_cast<size_t>(k)].second);
      EXPECT_EQ(pcs[k].NUM, pcs[k].ECLIN - pcs[k].SCLIN + 1);
      EXPECT_EQ(ch.wrk.CLinA[pcs[k].SCLIN - 1].fLin, 0);
      EXPECT_EQ(ch.wrk.CLinA[pcs[k].ECLIN - 1].nLin, 0);
    }
    if (pcs != nullptr) BmFreeArea(pcs);
  }
}

// Crossings at one boundary element: equal flags collapse to the later
// line, an entry and an exit cancel.
TEST_F(SectionTest, DuplicateCrossingsAreRemoved) {
  struct Case {
    const char* name;
    int io2, io3;
    int num;
  };
  for (const Case& c : {Case{"equal flags", 1, 1, 3}, Case{"entry and exit", 1, 2, 2}}) {
    SCOPED_TRACE(c.name);
    Chain ch({0, 0, 0, 0}, {0, c.io2, c.io3, 0, 0});
    // Points 2 and 3 lie on the same boundary point.
    for (int p : {1, 2}) {
      ch.wrk.CPntA[p].mshType = 3;
      ch.wrk.CPntA[p].mshIdA[0] = 9;
      ch.wrk.CPntA[p].mshIdA[1] = 0;
    }
    NSscnfCutMsh ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ASSERT_EQ(NSscnDelDupPt(&ctx, &ch.wrk, &ch.mng), 0);
    EXPECT_EQ(ch.mng.NUM, c.num);
    int n = 0;
    for (int l = ch.mng.SCLIN; l != 0; l = ch.wrk.CLinA[l - 1].nLin) ++n;
    EXPECT_EQ(n, c.num);
    // The chain stays continuous: each line starts where the previous ends.
    int prevE = 0;
    for (int l = ch.mng.SCLIN; l != 0; l = ch.wrk.CLinA[l - 1].nLin) {
      if (prevE != 0) {
        EXPECT_EQ(ch.wrk.CLinA[l - 1].sPt, prevE);
      }
      prevE = ch.wrk.CLinA[l - 1].ePt;
    }
    EXPECT_EQ(prevE, 5);
  }
}

// A flat boundary-edge polyhedron along x (columns) and across y (rows),
// out flags 1, 3, 2 at columns 3, 4, 5: a plane across the rows divides the
// section at columns 3 and 5, and the piece between lies on the out stretch.
TEST_F(SectionTest, EdgePolyhedronDividedAtOutStretches) {
  scnfx::Grid g;
  g.unum = 6;
  g.vnum = 2;
  g.u1 = 6;
  g.v1 = 2;
  g.f = [](double u, double v, scnfx::V3& p, scnfx::V3& n) {
    p = {u, v, 0};
    n = {0, 0, 1};
  };
  MdlPtr base(scnfx::MakeMesh(g));
  // The block again with one boundary point per column.
  std::int32_t size = 0;
  NMdlDat hdr = *base;
  hdr.bptnum = g.unum + 1;
  NSglbLayMdl(&hdr, true);
  ASSERT_EQ(NSglbSizMdl(&hdr, &size), 0);
  MdlPtr m(static_cast<NMdlDat*>(std::calloc(1, static_cast<size_t>(size))));
  std::memcpy(m.get(), &hdr, sizeof hdr);
  std::memcpy(NMdlUprmA(m.get()), NMdlUprmA(base.get()), 8 * 7);
  std::memcpy(NMdlVprmA(m.get()), NMdlVprmA(base.get()), 8 * 3);
  std::memcpy(NMdlFacA(m.get()), NMdlFacA(base.get()), sizeof(NFacDat) * static_cast<size_t>(base->facnum));
  std::memcpy(NMdlVtxA(m.get()), NMdlVtxA(base.get()), sizeof(NVtxDat) * static_cast<size_t>(base->vtxnum));
  const std::uint8_t out[7] = {0, 0, 1, 3, 2, 0, 0};
  for (int c = 0; c < 7; ++c) {
    NBptDat& b = NMdlBptA(m.get())[c];
    b.xyz[0] = c;
    b.xyz[1] = 1.0;
    b.outflg = out[c];
  }
  m->lsrfid = 11;
  m->rsrfid = 12;
  m->svxid = 21;
  m->evxid = 22;
  NSglbfOutEdg* anyEdges = reinterpret_cast<NSglbfOutEdg*>(&size);
  cond_.edgInfSP = anyEdges;
  NSscnfCtPln pl = scnfx::PlaneY(0.7);
  NSscnfCutMsh ctx;
  std::memset(&ctx, 0, sizeof ctx);
  ctx.mode = 2;
  ctx.shpTyp = 1;
  ctx.axsKnd = 4;
  ctx.figId = 0x01000300;
  ctx.calCnd = &cond_;
  ctx.ctPln = &pl;
  ctx.mdl = m.get();
  ctx.numFac = m->facnum;
  std::vector<std::int32_t> faces;
  for (int f = 1; f <= m->facnum; ++f) faces.push_back(f);
  NSscnfPasFac pas{m->facnum, m->facnum, 0, faces.data()};
  NSscnfTPlyIdx idx{0, nullptr};
  ASSERT_EQ(NSscnCutMsh01(&ctx, &pas, &idx), 0);
  ASSERT_EQ(idx.numPlyL, 3);
  int onOut = 0;
  for (int k = 0; k < 3; ++k) {
    const NSscnfTmpPlyL& t = idx.tPlyLSP[k];
    EXPECT_EQ(t.ENTT, 2);
    const double x0 = std::min(t.PNTP[0].cpntA[0], t.PNTP[t.NPNT - 1].cpntA[0]);
    const double x1 = std::max(t.PNTP[0].cpntA[0], t.PNTP[t.NPNT - 1].cpntA[0]);
    // Touch points lie on the edge (y = 1) between the columns' edge points.
    for (int j = 0; j < t.NPNT; ++j) EXPECT_EQ(t.PNTP[j].tpntA[1], 1.0);
    if (t.PNTP[0].shapetyp == 4) {
      ++onOut;
      EXPECT_EQ(x0, 2.0);
      EXPECT_EQ(x1, 4.0);
    } else {
      EXPECT_EQ(t.PNTP[0].shapetyp, 1);
      EXPECT_TRUE((x0 == 0.0 && x1 == 2.0) || (x0 == 4.0 && x1 == 6.0)) << x0 << " " << x1;
    }
    // No zero-length step is left in a piece.
    for (int j = 1; j < t.NPNT; ++j) EXPECT_NE(t.PNTP[j].cpntA[0], t.PNTP[j - 1].cpntA[0]);
    BmFreeArea(t.PNTP);
  }
  EXPECT_EQ(onOut, 1);
  BmFreeArea(idx.tPlyLSP);
}

}  // namespace
