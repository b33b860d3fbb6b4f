// A small region model for the scan tests that need the entity store:
// two unit squares side by side on z = 0, written with the independent
// figure writer, and a fixture that opens it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "tests/support/bm_held.h"
#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"

namespace scnstrip {

using entenc::V3;
using excase::Ent;

// Two unit squares side by side: lines 1-7, planes 8 and 9, set 10; loops
// 11-12, boundaries 13-19 (edge k is boundary 12 + k), vertices 20-25
// (vertex k is 19 + k).
inline korvan_test::FigModel Strip() {
  korvan_test::FigModel m;
  const std::vector<V3> v = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  excase::Topo t;
  t.nvtx = 6;
  t.edges = {{1, 1, 2, 0}, {2, 2, 3, 0}, {3, 4, 5, 0}, {4, 5, 6, 0},
             {5, 1, 4, 0}, {6, 2, 5, 0}, {7, 3, 6, 0}};
  for (const excase::Edge& e : t.edges)
    m.ents.push_back(Ent(220, entenc::lin(excase::Line(v[e.sv - 1], v[e.ev - 1])), 0));
  for (double x : {0.0, 1.0}) {
    entenc::Pln p{};
    p.box = {x, x + 1, 0, 1, 0, 0};
    p.pnt = {x, 0, 0};
    p.nrm = {0, 0, 1};
    p.srfnrm = {0, 0, 1};
    m.ents.push_back(Ent(310, entenc::pln(p), 0));
  }
  m.ents.push_back(Ent(500, entenc::idlist(500, {8, 9}), 0));
  t.loops = {{8, {{1, 1}, {6, 1}, {3, 2}, {5, 2}}}, {9, {{2, 1}, {7, 1}, {4, 2}, {6, 2}}}};
  excase::EncodeTopo(t, &m.loops, &m.bounds, &m.verts);
  return m;
}

// One line and nothing else: no loops, boundaries or vertices.
inline korvan_test::FigModel Bare() {
  korvan_test::FigModel m;
  m.ents.push_back(Ent(220, entenc::lin(excase::Line({0, 0, 0}, {1, 0, 0})), 0));
  return m;
}

// Memory manager, file layer and entity store started; the strip opened
// as model 1.
class StripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("FIGUREPAGE", "pagefile", 1);
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    ASSERT_EQ(Bfini(), 0);
    ASSERT_EQ(NSapiInit(), 0);
    fd_ = Open(Strip(), "strip.fig");
    ASSERT_EQ(fd_, 1);
  }
  void TearDown() override {
    Release();
    if (NSapiStarted()) NSapiTerm();
    BdgFrmTrm();
    Bftrm();
    held_.Check();
    BmTerm();
    unsetenv("FIGUREPAGE");
  }
  // What a test holds that must go before the store ends.
  virtual void Release() {}
  static std::int32_t Open(const korvan_test::FigModel& m, const std::string& name) {
    korvan_test::WriteFile(name, korvan_test::BuildFigure(m));
    std::int32_t fd = 0;
    const int rc = NSapiGetOpn(nullptr, name.c_str(), nullptr, &fd);
    return rc == 0 ? fd : rc;
  }
  int Id(int k) const { return NSapiMkId(fd_, k); }
  korvan_test::BmHeldCheck held_;
  std::int32_t fd_ = 0;
};

}  // namespace scnstrip
