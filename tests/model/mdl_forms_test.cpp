// Stored model forms: the polyhedral model block made by the packer, its
// dump, and the packing and unpacking of the boundary-edge polyline and the
// patch form, each checked against the independent writer of the forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/nsglb.h"
#include "model/stored_forms_internal.h"
#include "tests/base/bdg_fixture.h"
#include "tests/support/model_encoder.h"
#include "tests/support/model_samples.h"

namespace {

// ---- Polyhedral model block ----

struct BlockCase {
  const char* name;
  bool lists;
  std::int32_t unum, vnum, nbpt, ntrc, nbln;
  std::uint32_t facA;  // where the faces start
};

const BlockCase kBlocks[] = {
    {"lists_3x2_faces_at_184", true, 3, 2, 4, 2, 1, 184},
    {"no_lists_faces_behind_header", false, 3, 2, 4, 2, 1, 128},
    {"one_cell_with_lists", true, 1, 1, 1, 1, 1, 128 + 16 + 16},
};

class MdlBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(MdlBlock, PackerLaysOutTheStoredForm) {
  const BlockCase& c = GetParam();
  const mdlenc::Mdl d = mdlsmp::Mesh(c.lists, c.unum, c.vnum, c.nbpt, c.ntrc, c.nbln);
  NMdlDat* m = mdlsmp::Make(d);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->facA, c.facA);
  EXPECT_EQ(m->unum, c.unum);
  EXPECT_EQ(m->vnum, c.vnum);
  EXPECT_EQ(m->uprmA != 0, c.lists);
  EXPECT_EQ(m->vprmA != 0, c.lists);
  if (c.lists) {
    EXPECT_EQ(m->vprmA, 136u + 8u * static_cast<std::uint32_t>(c.unum));
  }
  const std::int32_t nv = (c.unum + 1) * (c.vnum + 1), nf = 2 * c.unum * c.vnum;
  const std::int32_t size = 128 + (c.lists ? 8 * (c.unum + 1) + 8 * (c.vnum + 1) : 0) +
                            16 * nf + 48 * nv + 80 * c.nbpt + 16 * c.ntrc + 16 * c.nbln;
  std::int32_t got = 0;
  EXPECT_EQ(NSglbSizMdl(m, &got), 0);
  EXPECT_EQ(got, size);
  EXPECT_EQ(mdlsmp::Block(m), mdlenc::mdl(d));
  std::free(m);
}

INSTANTIATE_TEST_SUITE_P(Cases, MdlBlock, ::testing::ValuesIn(kBlocks),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(MdlPacker, NewBlockLeavesTheMeshDriversFieldsZero) {
  const mdlenc::Mdl d = mdlsmp::Mesh(true, 2, 1, 1, 1, 1);
  NMdlDat* m = nullptr;
  std::vector<NFacDat> f(4);
  std::vector<NVtxDat> v(6);
  NBptDat b{};
  NTrcDat t{};
  NBlnDat l{};
  ASSERT_EQ(NSglbNOtDtCre(1, 2, 1, 4, 6, 1, 1, 1, d.u.data(), d.v.data(), f.data(), v.data(),
                          &b, &t, &l, &m),
            0);
  EXPECT_EQ(m->type, 0);
  EXPECT_EQ(m->entid, 0);
  EXPECT_EQ(m->lsrfid + m->rsrfid + m->svxid + m->evxid, 0);
  EXPECT_EQ(std::memcmp(NMdlUprmA(m), d.u.data(), 3 * sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(NMdlVprmA(m), d.v.data(), 2 * sizeof(double)), 0);
  std::free(m);
}

// Every empty part, and lists of no grid, is refused with -2 and no block.
TEST(MdlPacker, EmptyPartsAreRefused) {
  NFacDat f{};
  NVtxDat v{};
  NBptDat b{};
  NTrcDat t{};
  NBlnDat l{};
  const double u[2] = {0, 1};
  struct Case {
    const char* name;
    int uvflg;
    std::int32_t unum, cnt[5];
  };
  const Case cases[] = {
      {"no_faces", 0, 1, {0, 1, 1, 1, 1}},      {"no_vertices", 0, 1, {1, 0, 1, 1, 1}},
      {"no_boundary_points", 0, 1, {1, 1, 0, 1, 1}}, {"no_passes", 0, 1, {1, 1, 1, 0, 1}},
      {"no_lines", 0, 1, {1, 1, 1, 1, -3}},     {"lists_of_no_grid", 1, -1, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* m = reinterpret_cast<NMdlDat*>(&f);  // not null before the call
    EXPECT_EQ(NSglbNOtDtCre(c.uvflg, c.unum, 1, c.cnt[0], c.cnt[1], c.cnt[2], c.cnt[3],
                            c.cnt[4], u, u, &f, &v, &b, &t, &l, &m),
              -2);
    EXPECT_EQ(m, nullptr);
  }
}

// ---- Dump ----

class MdlDump : public bdg_test::BdgTest {};

void Traced(const NMdlDat* m) {
  BDG_TRACE(999021, "dmpcaller");
  NSglbPrtMdl("TITLE", m);
}

void Untraced(const NMdlDat* m) {
  BDG_TRACE(999022, "quiet");
  NSglbPrtMdl("TITLE", m);
}

TEST_F(MdlDump, WritesItsLinesOnlyForATracedCaller) {
  mdlenc::Mdl d = mdlsmp::Mesh(true, 1, 1, 1, 1, 1);
  d.u = {0, 1};
  d.v = {0, 2};
  d.vtx = {{{0, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}}, {{0, 2, 0}, {0, 0, 1}},
           {{1, 2, 0.5}, {0, 0.6, 0.8}}};
  d.bpt[0] = {7, 8, 0, 1, 1, 3, 0, 2, 1, {0.5, 0, 0}, {0, 0, 0}, 0.25};
  d.trc[0] = {2, 0, 1, 1};
  d.bln[0] = {7, 0, 1, 1};
  d.box = {0, 1, 0, 2, 0, 0.5};
  NMdlDat* m = mdlsmp::Make(d);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(Start("SNAP ON\n999021\n"), 0);
  Untraced(m);
  Traced(m);
  const std::string out = Finish();
  std::free(m);
  const std::string want =
      "TITLE\n"
      "多面体タイプ : 1  要素タイプ : 16777229\n"
      "ｕ方向メッシュ数 : 1  ｖ方向メッシュ数 : 1\n"
      "MIN_X :   0.0000  MIN_Y :   0.0000 MIN_Z :   0.0000\n"
      "MAX_X :   1.0000  MAX_Y :   2.0000 MAX_Z :   0.5000\n"
      "左面ＩＤ : 3 右面ＩＤ : 4 始頂点ＩＤ : 5 終頂点 : 6\n"
      "\n=-=-=-=  UVパラメタ列  =-=-=-=\n"
      "U方向パラメタ数：2\n"
      "(     1)     0.000000     1.000000\n"
      "V方向パラメタ数：2\n"
      "(     1)     0.000000     2.000000\n"
      "\n=-=-=-=  フェイスデータ  =-=-=-=\n"
      "フェイスデータ数：2\n"
      "フェイス番号 有効/無効フラグ 微小フラグ 頂点１　頂点２　頂点３\n"
      "(     1)        1        0        1        4        3\n"
      "(     2)        1        1        1        2        4\n"
      "\n=-=-=-=  頂点データ  =-=-=-=\n"
      "頂点データ数：4\n"
      "頂点番号 座標値[X,Y,Z]                   面法線[X,Y,Z]\n"
      "(     1) [  0.0000   0.0000   0.0000] [0.0000 0.0000 1.0000]\n"
      "(     2) [  1.0000   0.0000   0.0000] [0.0000 0.0000 1.0000]\n"
      "(     3) [  0.0000   2.0000   0.0000] [0.0000 0.0000 1.0000]\n"
      "(     4) [  1.0000   2.0000   0.5000] [0.0000 0.6000 0.8000]\n"
      "\n=-=-=-=  境界線通過情報  =-=-=-=\n"
      "通過情報数：1\n"
      "情報番号 フェイス番号 開始頂点番号 終了頂点番号\n"
      "(     1)        2        1        1\n"
      "\n=-=-=-=  境界線点データ  =-=-=-=\n"
      "折れ線点データ数：1\n"
      "点番号 始終ﾌﾗｸﾞ 始終番号 境界線ID   頂点ID       線上ﾊﾟﾗ  ｵﾘｼﾞ 境界点 outflg\n"
      " [  座標値X    座標値Y    座標値Z  ] [ 面法線X  面法線Y  面法線Z ]\n"
      "(   1)     1       2     [       7] [       8]   0.250000 1 1          3\n"
      " [  0.500000   0.000000   0.000000] [0.000000 0.000000 0.000000]\n"
      "\n=-=-=-=  境界線情報  =-=-=-=\n"
      "境界線情報数：1\n"
      "情報番号 境界線ID 開始点番号 終了点番号\n"
      "(     1)        7        1        1\n";
  const std::string enter = "ENTER 1 dmpcaller(999021) hh:mm:ss\n";
  const std::string exit = "EXIT  1 dmpcaller(999021) hh:mm:ss\n";
  EXPECT_EQ(out, enter + want + exit);
}

TEST_F(MdlDump, ParameterListsRunFiveToALine) {
  mdlenc::Mdl d = mdlsmp::Mesh(true, 6, 1, 1, 1, 1);
  d.u = {0, 1, 2, 3, 4, 5, 6};
  NMdlDat* m = mdlsmp::Make(d);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(Start("SNAP ON\n999021\n"), 0);
  Traced(m);
  const std::string out = Finish();
  std::free(m);
  EXPECT_NE(out.find("U方向パラメタ数：7\n"
                     "(     1)     0.000000     1.000000     2.000000     3.000000     4.000000\n"
                     "(     6)     5.000000     6.000000\nV方向パラメタ数：2\n"),
            std::string::npos);
}

// ---- Polyline and patch form ----

// An 8-byte aligned block for an unpacked form.
struct Aligned {
  std::vector<double> buf;
  explicit Aligned(std::int32_t bytes) : buf(static_cast<std::size_t>(bytes + 7) / 8, 0.0) {}
  void* p() { return buf.data(); }
};

class PlyForm : public ::testing::TestWithParam<int> {};

TEST_P(PlyForm, PacksAsWrittenAndUnpacksLinked) {
  const std::int32_t n = GetParam();
  const mdlenc::Ply d = mdlsmp::Line(n);
  mdlsmp::NatPly nat(d);
  const mdlenc::Bytes want = mdlenc::ply(d);
  std::int32_t size = 0;
  ASSERT_EQ(NSglbSizPly(&nat.hdr, &size), 0);
  EXPECT_EQ(size, 88 + 184 * n);
  ASSERT_EQ(mdlsmp::Packed(&nat.hdr), want);

  std::int32_t nsize = 0;
  ASSERT_EQ(NSglbNszPly(want.data(), size, &nsize), 0);
  EXPECT_EQ(nsize, static_cast<std::int32_t>(sizeof(PlyLin) + sizeof(PLinData) * (n + 1)));
  // The block as the memory manager hands it out: whatever it held before.
  Aligned blk(nsize);
  std::memset(blk.p(), 0xA5, static_cast<std::size_t>(nsize));
  NSglbUnpPly(want.data(), blk.p());
  auto* p = static_cast<PlyLin*>(blk.p());
  ASSERT_EQ(p->npnt, n);
  // The spare point behind the last one is empty.
  const auto* spare = reinterpret_cast<const unsigned char*>(reinterpret_cast<PLinData*>(p + 1) + n);
  for (std::size_t b = 0; b < sizeof(PLinData); ++b) ASSERT_EQ(spare[b], 0) << b;
  for (std::int32_t i = 0; i < n; ++i) {
    const PLinData* q = &p->plinP[i];
    EXPECT_EQ(q->prev, i == 0 ? nullptr : q - 1);
    EXPECT_EQ(q->next, i == n - 1 ? nullptr : q + 1);
  }
  if (n == 0) {
    EXPECT_EQ(p->plinP, nullptr);
  }
  EXPECT_EQ(mdlsmp::Packed(p), want);
}

INSTANTIATE_TEST_SUITE_P(Points, PlyForm, ::testing::Values(0, 1, 2, 7),
                         [](const auto& i) { return "npnt" + std::to_string(i.param); });

struct PatchCase {
  const char* name;
  std::vector<std::int32_t> numout;
};

class PatchForm : public ::testing::TestWithParam<PatchCase> {};

TEST_P(PatchForm, PacksAsWrittenAndUnpacksIntoTheBlock) {
  const mdlenc::Ph2 d = mdlsmp::Patches(GetParam().numout);
  mdlsmp::NatPh2 nat(d);
  const mdlenc::Bytes want = mdlenc::ph2(d);
  ASSERT_EQ(mdlsmp::Packed(&nat.hdr), want);

  std::int32_t nsize = 0;
  ASSERT_EQ(NSglbNszPh2(want.data(), static_cast<std::int32_t>(want.size()), &nsize), 0);
  Aligned blk(nsize);
  NSglbUnpPh2(want.data(), blk.p());
  auto* p = static_cast<Plyhedron2*>(blk.p());
  const auto* lo = static_cast<const unsigned char*>(blk.p());
  const unsigned char* hi = lo + nsize;
  const bplySP* expect = reinterpret_cast<const bplySP*>(p->patchA + p->numpatch);
  for (std::int32_t i = 0; i < p->numpatch; ++i) {
    const HdPatch2& c = p->patchA[i];
    EXPECT_EQ(c.linA, nullptr);
    EXPECT_EQ(c.boxP, nullptr);
    EXPECT_EQ(c.pflgA, nullptr);
    if (c.numout == 0) {
      EXPECT_EQ(c.outA, nullptr);
      continue;
    }
    // Outlines follow one another behind the patches, in patch order.
    EXPECT_EQ(c.outA, expect);
    expect += c.numout;
    EXPECT_LE(reinterpret_cast<const unsigned char*>(expect), hi);
  }
  EXPECT_EQ(mdlsmp::Packed(p), want);
}

const PatchCase kPatches[] = {
    {"whole_triangles", {0, 0, 0}},
    {"outlines_between_whole_ones", {0, 4, 0, 3}},
    {"one_outlined_patch", {5}},
};
INSTANTIATE_TEST_SUITE_P(Cases, PatchForm, ::testing::ValuesIn(kPatches),
                         [](const auto& i) { return std::string(i.param.name); });

// Stored forms whose counts disagree with their size are refused.
TEST(StoredForms, FormsThatDisagreeWithTheirSizeAreRefused) {
  const mdlenc::Bytes ply = mdlenc::ply(mdlsmp::Line(2));
  const mdlenc::Bytes ph2 = mdlenc::ph2(mdlsmp::Patches({0, 3}));
  std::int32_t n = 0;
  auto with = [](mdlenc::Bytes b, std::size_t off, std::int32_t v) {
    std::memcpy(b.data() + off, &v, 4);
    return b;
  };
  auto sz = [](const mdlenc::Bytes& b) { return static_cast<std::int32_t>(b.size()); };
  EXPECT_EQ(NSglbNszPly(ply.data(), sz(ply) - 8, &n), -1);
  EXPECT_EQ(NSglbNszPly(ply.data(), 40, &n), -1);
  const mdlenc::Bytes negPly = with(ply, 0, -1);
  EXPECT_EQ(NSglbNszPly(negPly.data(), sz(negPly), &n), -1);
  EXPECT_EQ(NSglbNszPh2(ph2.data(), sz(ph2) - 16, &n), -1);
  const mdlenc::Bytes manyOut = with(ph2, 56 + 160 + 128, 4);
  EXPECT_EQ(NSglbNszPh2(manyOut.data(), sz(manyOut), &n), -1);
  const mdlenc::Bytes negOut = with(ph2, 56 + 128, -1);
  EXPECT_EQ(NSglbNszPh2(negOut.data(), sz(negOut), &n), -1);
  const mdlenc::Bytes manyPch = with(ph2, 0, 1 << 24);
  EXPECT_EQ(NSglbNszPh2(manyPch.data(), sz(manyPch), &n), -1);

  // Records in memory whose counts ask for arrays they lack.
  PlyLin p{};
  p.npnt = 3;
  EXPECT_EQ(NSglbSizPly(&p, &n), -1);
  Plyhedron2 h{};
  HdPatch2 c{};
  c.numout = 2;
  h.numpatch = 1;
  h.patchA = &c;
  EXPECT_EQ(NSglbSizPh2(&h, &n), -1);
  c.numout = -1;
  EXPECT_EQ(NSglbSizPh2(&h, &n), -1);
}

}  // namespace
