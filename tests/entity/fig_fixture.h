// Fixture of the figure module's tests: the memory manager, the file layer
// and the figure module started; a sample model whose records come from the
// independent entity encoder; writing a model through the module.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/bf.h"
#include "base/bm.h"
#include "entity/fig_internal.h"
#include "tests/support/bm_held.h"
#include "tests/support/entity_encoder.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"

namespace fig_test {

using korvan_test::FigEntity;
using korvan_test::FigModel;

inline std::string Str(const entenc::Bytes& b) { return std::string(b.begin(), b.end()); }

inline FigEntity Ent(std::int32_t type, const entenc::Bytes& data, std::int32_t cadid,
                     std::int32_t mark, bool named, const std::string& name = "",
                     const std::string& attr = "") {
  FigEntity e;
  e.type = type;
  e.data = Str(data);
  e.cadid = cadid;
  e.mark = mark;
  e.named = named;
  e.name = name;
  e.attr = attr;
  return e;
}

// A region model of seven entities: a line, a free curve, a plane, a
// tabulated surface and a surface of revolution (file forms, on curves 1
// and 2), a curve set and a surface group; two loops, two boundaries and two
// vertices; a model attribute. Names: set, empty, long (cut to 15) and none.
inline FigModel SampleModel() {
  FigModel m;
  m.ctime = "2024/05/06-07:08:09";

  entenc::Lin lin{};
  lin.box = {0, 10, 0, 5, 0, 0};
  lin.sp = {0, 0, 0};
  lin.ep = {10, 5, 0};
  m.ents.push_back(Ent(220, entenc::lin(lin), 101, 7, true, "EDGE-1"));

  entenc::FCrv fc{};
  fc.dgr = 3;
  fc.box = {0, 4, 0, 2, 0, 1};
  fc.numcp = 5;
  fc.numseg = 2;
  fc.multi = 0;
  fc.brk = {0.0, 0.5, 1.0};
  for (int i = 0; i < 15; ++i) fc.cp.push_back(0.25 * i);
  fc.mul = {4, 1, 4};
  fc.sp = {0, 0, 0};
  fc.ep = {4, 2, 1};
  m.ents.push_back(Ent(250, entenc::fcrv(fc), 102, 0, true, "", "CURVE-ATTRIBUTE"));

  entenc::Pln pln{};
  pln.cadid = 103;
  pln.box = {0, 10, 0, 10, 0, 0};
  pln.nrm = {0, 0, 1};
  pln.srfnrm = {0, 0, 1};
  m.ents.push_back(Ent(310, entenc::pln(pln), 103, -5, true, "FACE-1", "PLANE ATTR"));

  entenc::Tbl tbl{};
  tbl.crvno = 1;
  tbl.cadid = 104;
  tbl.swpvec = {0, 0, 1};
  tbl.length = 3.5;
  tbl.srfnrm = {1, 0, 0};
  m.ents.push_back(Ent(320, entenc::tbl_file(tbl), 104, 0, true, "TABULATED-SURFACE"));

  entenc::Rev rev{};
  rev.crvno = 2;
  rev.cadid = 105;
  rev.axvec = {0, 0, 1};
  rev.eang = 3.14159;
  entenc::PolIf pole{};
  pole.poleu = 1;
  pole.uspar = 0.5;
  m.ents.push_back(Ent(330, entenc::rev_file(rev, &pole), 105, 0, false));

  entenc::CrvSet cs{};
  cs.ocflg = 2;
  cs.ents = {{1, 1}, {2, 0}};
  m.ents.push_back(Ent(400, entenc::crvset(cs), 106, 0, false));
  m.ents.push_back(Ent(1410, entenc::idlist(1410, {3, 4, 5}, 6), 107, 3, true, "GROUP"));

  m.model_attr = "MODEL ATTRIBUTE.";
  m.loops = Str(entenc::toplop(3, 1)) + Str(entenc::toplop(4, 2));
  m.bounds = Str(entenc::topbnd({1, 501, 1, 2, 0, 2, 2, 0, 1, 2})) +
             Str(entenc::topbnd({2, 502, 2, 0, 1, 0, 0, 1, 2, 1}));
  m.verts = Str(entenc::topvtx(1, 0)) + Str(entenc::topvtx(2, 1));
  return m;
}

class FigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    ASSERT_EQ(Bfini(), 0);
    ASSERT_EQ(NSfigInit(), 0);
  }
  void TearDown() override {
    if (NSfigxStarted == NSFIG_STARTED) {
      EXPECT_EQ(NSfigTerm(), 0);
    }
    Bftrm();
    held_.Check();
    BmTerm();
  }

  korvan_test::BmHeldCheck held_;

  // Puts a model through the module's writer, leaving the file open.
  static void PutModel(const char* path, const FigModel& m) {
    ASSERT_EQ(NSfigPutOpn(nullptr, path), 0);
    for (const FigEntity& e : m.ents) {
      std::int32_t id = 0;
      ASSERT_EQ(NSfigPutEnt(e.type, e.named ? e.name.c_str() : nullptr,
                            static_cast<std::int32_t>(e.data.size()), e.cadid, e.data.data(),
                            e.mark, &id),
                0);
      if (!e.attr.empty()) {
        ASSERT_EQ(NSfigPutAtr(id, static_cast<std::int32_t>(e.attr.size()), e.attr.data()), 0);
      }
    }
    if (!m.model_attr.empty()) {
      ASSERT_EQ(NSfigPutAtr(0, static_cast<std::int32_t>(m.model_attr.size()),
                            m.model_attr.data()),
                0);
    }
    const std::pair<std::int32_t, const std::string*> tops[] = {
        {2100, &m.loops}, {2200, &m.bounds}, {2300, &m.verts}};
    for (const auto& [type, block] : tops) {
      if (block->empty()) continue;
      ASSERT_EQ(NSfigPutTop(type, static_cast<std::int32_t>(block->size()), block->data()), 0);
    }
  }

  // Writes a model through the module and closes the file.
  static void WriteModel(const char* path, const FigModel& m) {
    PutModel(path, m);
    ASSERT_EQ(NSfigPutCls(), 0);
  }
};

// Creation time of a figure file's header.
inline std::string HeaderTime(const std::string& file) {
  return file.size() < 84 ? std::string() : std::string(file.c_str() + 64);
}

}  // namespace fig_test
