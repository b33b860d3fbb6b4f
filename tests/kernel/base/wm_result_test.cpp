// Result lists: heads of every kind, nodes with their data and sub-data,
// rings, and release of whole lists, single nodes and data.
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm_internal.h"
#include "tests/fixtures/wm_test_support.h"

namespace {

using wmtest::WmTest;

class WmResultTest : public WmTest {};

// Nodes of a list, walked forwards; checks that the ring closes both ways.
std::vector<YChain*> Ring(const YChain* start, int expect) {
  std::vector<YChain*> nodes;
  const YChain* p = start;
  for (int i = 0; i < expect && p != nullptr; ++i) {
    nodes.push_back(const_cast<YChain*>(p));
    EXPECT_EQ(p->next_p->previous_p, p);
    p = p->next_p;
  }
  EXPECT_EQ(p, start);
  return nodes;
}

// Fills the datum of a new node of kind dtyp with everything it can own:
// sub-data, curves in their own pages, a point ring, standalone loops.
void FillDatum(YChain* node) {
  void* d = node->data_p_p;
  switch (node->type_of_s) {
    case YPS: {
      auto* ps = static_cast<YPsData*>(d);
      ps->bnds_f = YONBND;
      ASSERT_NE(WmAllcCnDD(YPS, ps, 1), nullptr);
      break;
    }
    case YCS: {
      auto* cs = static_cast<YCsData*>(d);
      cs->xyz_crv_p = WmPAlcLinC(nullptr, 1);
      cs->uv_crv_p = WmPAlcFcvC(nullptr, 1, YBSPLARY, 2, 3, 4, 1, YNRAT, YNO, YOPEN, 3);
      for (int i = 0; i < 2; ++i) {
        YChain* p = WmAllcCnCD(2, cs, YICB);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(WmAllcCnDD(YICB, p->data_p_p, 1), nullptr);
        ASSERT_NE(WmAllcCnDD(YICB, p->data_p_p, 2), nullptr);
      }
      cs->npoi_on = 2;
      break;
    }
    case YBS: {
      auto* bs = static_cast<YBsData*>(d);
      const std::int32_t forms[1] = {YREG};
      const std::int32_t counts[1] = {2};
      bs->cbnd_p = WmAllcCbSg(1, nullptr, 1, forms, counts);
      bs->num_bnd = 1;
      break;
    }
    case YICC:
      ASSERT_NE(WmAllcCnDD(YICC, d, 1), nullptr);
      ASSERT_NE(WmAllcCnDD(YICC, d, 2), nullptr);
      break;
    case YICB:
      ASSERT_NE(WmAllcCnDD(YICB, d, 1), nullptr);
      ASSERT_NE(WmAllcCnDD(YICB, d, 2), nullptr);
      break;
    case YICS: {
      ASSERT_NE(WmAllcCnDD(YICS, d, 1), nullptr);
      auto* ps = static_cast<YPsData*>(WmAllcCnDD(YICS, d, 2));
      ASSERT_NE(ps, nullptr);
      ps->bnds_f = YONBND;
      ASSERT_NE(WmAllcCnDD(YPS, ps, 2), nullptr);
      break;
    }
    default:
      break;
  }
}

TEST_F(WmResultTest, ListsOfEveryHeadKindBuildAndFreeWhole) {
  for (std::int32_t htyp = YHPC; htyp <= YHISS; ++htyp) {
    SCOPED_TRACE(htyp);
    YHead* head = WmAllcCnH(htyp);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->type, htyp);
    const int nlist = htyp == YHGPS ? 3 : htyp == YHISS ? 6 : 1;
    for (int i = 0; i < nlist; ++i) {
      EXPECT_EQ(head->common_p[i].num_data, 0);
      EXPECT_EQ(head->common_p[i].start_chain_p, nullptr);
    }
    for (std::int32_t dtyp = YPC; dtyp <= YICS; ++dtyp) {
      YChain* node = WmAllcCnCD(1, head, dtyp);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->type_of_s, dtyp);
      ASSERT_NE(node->data_p_p, nullptr);
      EXPECT_EQ(WmInqPID(node), WmInqPID(head));
      EXPECT_EQ(WmInqPID(node->data_p_p), WmInqPID(head));
      FillDatum(node);
    }
    // Which list each kind joined.
    std::vector<int> expect(nlist, 0);
    if (nlist == 1) {
      expect[0] = 10;
    } else {
      expect[0] = 8;
      expect[1] = 1;
      expect[2] = 1;
      if (nlist == 6) {
        expect[3] = 8;
        expect[4] = 1;
        expect[5] = 1;
      }
    }
    for (int i = 0; i < nlist; ++i) {
      EXPECT_EQ(head->common_p[i].num_data, expect[i]);
      std::vector<YChain*> nodes = Ring(head->common_p[i].start_chain_p, expect[i]);
      if (nlist > 1 && i % 3 != 0) {
        EXPECT_EQ(nodes[0]->type_of_s, i % 3 == 1 ? YCS : YBS);
      }
    }
    // Appended in order: the ring of list 1 keeps the producer's order.
    std::vector<YChain*> first = Ring(head->common_p[0].start_chain_p, expect[0]);
    for (std::size_t k = 1; k < first.size(); ++k)
      EXPECT_LT(first[k - 1]->type_of_s, first[k]->type_of_s);
    EXPECT_EQ(WmFreeCn(head), 0);
    ExpectNothingLeft();
  }
}

TEST_F(WmResultTest, DoubleHeadMakesTwoNodesWithDataOfTheirOwn) {
  YHead* head = WmAllcCnH(YHISS);
  YChain* node = WmAllcCnCD(1, head, YBS);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(head->common_p[2].start_chain_p, node);
  YChain* twin = head->common_p[5].start_chain_p;
  ASSERT_NE(twin, nullptr);
  EXPECT_NE(twin, node);
  EXPECT_NE(twin->data_p_p, node->data_p_p);
  EXPECT_EQ(twin->type_of_s, YBS);
  EXPECT_EQ(static_cast<YBsData*>(twin->data_p_p)->cbnd_p, nullptr);
  EXPECT_EQ(head->common_p[0].num_data, 0);
  EXPECT_EQ(WmFreeCn(head), 0);
  ExpectNothingLeft();
}

TEST_F(WmResultTest, CurveOnSurfaceGoesToItsOwnListOnlyUnderGroupHeads) {
  YHead* single = WmAllcCnH(YHPC);
  YHead* group = WmAllcCnH(YHGPS);
  ASSERT_NE(WmAllcCnCD(1, single, YCS), nullptr);
  ASSERT_NE(WmAllcCnCD(1, group, YCS), nullptr);
  EXPECT_EQ(single->common_p[0].num_data, 1);
  EXPECT_EQ(group->common_p[0].num_data, 0);
  EXPECT_EQ(group->common_p[1].num_data, 1);
  EXPECT_EQ(WmFreeCn(single), 0);
  EXPECT_EQ(WmFreeCn(group), 0);
  ExpectNothingLeft();
}

TEST_F(WmResultTest, UnknownHeadKindHasOneList) {
  YHead* head = WmAllcCnH(77);
  ASSERT_NE(head, nullptr);
  ASSERT_NE(WmAllcCnCD(1, head, YBS), nullptr);
  EXPECT_EQ(head->common_p[0].num_data, 1);
  EXPECT_EQ(WmFreeCn(head), 0);
  ExpectNothingLeft();
}

TEST_F(WmResultTest, BadArgumentsAreRefused) {
  YHead* head = WmAllcCnH(YHPC);
  for (std::int32_t dtyp : {0, 11}) {
    EXPECT_EQ(WmAllcCnCD(1, head, dtyp), nullptr);
    EXPECT_EQ(wmcomn_.errno_, 2);
  }
  EXPECT_EQ(WmAllcCnCD(3, head, YPC), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmAllcCnCD(1, nullptr, YPC), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  YChain* node = WmAllcCnCD(1, head, YICC);
  EXPECT_EQ(WmAllcCnDD(YICC, node->data_p_p, 3), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmAllcCnDD(YPC, node->data_p_p, 1), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmAllcCnDD(YICC, nullptr, 1), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmSbAlCnCD(nullptr, WmInqPID(head), 0), nullptr);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(head->common_p[0].num_data, 1);
  EXPECT_EQ(WmFreeCn(head), 0);
  ExpectNothingLeft();
}

TEST_F(WmResultTest, SubDataOfEachKind) {
  YHead* head = WmAllcCnH(YHICS);
  auto* ps = static_cast<YPsData*>(WmAllcCnCD(1, head, YPS)->data_p_p);
  // A surface point gets its boundary point whatever seqnum says.
  auto* pcb = static_cast<YPcbData*>(WmAllcCnDD(YPS, ps, 7));
  EXPECT_EQ(ps->p_on_cb_b, pcb);
  EXPECT_EQ(ps->bnds_f, 0);  // the caller's to set
  auto* icb = static_cast<YIcbData*>(WmAllcCnCD(1, head, YICB)->data_p_p);
  EXPECT_EQ(WmAllcCnDD(YICB, icb, 1), icb->point_c_p);
  EXPECT_EQ(WmAllcCnDD(YICB, icb, 2), icb->point_b_p);
  auto* ics = static_cast<YIcsData*>(WmAllcCnCD(1, head, YICS)->data_p_p);
  EXPECT_EQ(WmAllcCnDD(YICS, ics, 1), ics->point_c_p);
  EXPECT_EQ(WmAllcCnDD(YICS, ics, 2), ics->point_s_p);
  EXPECT_EQ(WmInqPID(ics->point_s_p), WmInqPID(head));
  ics->point_s_p->xyz[2] = 1.0;  // zero-filled and writable
  EXPECT_EQ(ics->point_s_p->uv[0], 0.0);
  EXPECT_EQ(WmFreeCn(head), 0);
  ExpectNothingLeft();
}

TEST_F(WmResultTest, PointRingOfACurveOnSurface) {
  YHead* head = WmAllcCnH(YHCS);
  auto* cs = static_cast<YCsData*>(WmAllcCnCD(1, head, YCS)->data_p_p);
  cs->npoi_on = 5;
  YChain* a = WmAllcCnCD(2, cs, YICB);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cs->p_on_c_p, a);
  EXPECT_EQ(a->next_p, a);
  EXPECT_EQ(a->previous_p, a);
  EXPECT_EQ(cs->npoi_on, 5);  // the producer counts
  YChain* b = WmAllcCnCD(2, cs, YICB);
  YChain* c = WmAllcCnCD(2, cs, YICB);
  std::vector<YChain*> nodes = Ring(a, 3);
  EXPECT_EQ(nodes[1], b);
  EXPECT_EQ(nodes[2], c);
  EXPECT_EQ(head->common_p[0].num_data, 1);
  EXPECT_EQ(WmFreeCn(head), 0);
  ExpectNothingLeft();
}

TEST_F(WmResultTest, NodeTakenOutOfItsList) {
  YHead* head = WmAllcCnH(YHPC);
  YChain* a = WmAllcCnCD(1, head, YPC);
  YChain* b = WmAllcCnCD(1, head, YPC);
  YChain* c = WmAllcCnCD(1, head, YPC);
  EXPECT_EQ(WmFreeCnC(b, 1), 0);
  head->common_p[0].num_data = 2;  // the caller keeps the list's holder
  EXPECT_EQ(a->next_p, c);
  EXPECT_EQ(c->previous_p, a);
  Ring(a, 2);
  // A node alone in its ring goes without touching anything else.
  YChain* lone = WmSbAlCnCD(nullptr, WmInqPID(head), YGPC);
  ASSERT_NE(lone, nullptr);
  EXPECT_EQ(lone->next_p, nullptr);
  EXPECT_EQ(WmFreeCnC(lone, 1), 0);
  Ring(a, 2);
  EXPECT_EQ(WmFreeCn(head), 0);
  ExpectNothingLeft();
}

TEST_F(WmResultTest, NodeOrDatumFreedWithItsPage) {
  void* page = BmAllocVpage(0, 64);
  YChain* node = WmSbAlCnCD(nullptr, page, YICC);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(WmAllcCnDD(YICC, node->data_p_p, 1), nullptr);
  EXPECT_EQ(WmFreeCnC(node, 0), 0);
  ExpectNothingLeft();
  page = BmAllocVpage(0, 64);
  node = WmSbAlCnCD(nullptr, page, YPS);
  EXPECT_EQ(WmFreeCnD(YPS, node->data_p_p, 0), 0);
  ExpectNothingLeft();
}

TEST_F(WmResultTest, SubDatumInAnotherPageGoesWithItsPage) {
  YHead* head = WmAllcCnH(YHICC);
  auto* icc = static_cast<YIccData*>(WmAllcCnCD(1, head, YICC)->data_p_p);
  void* other = BmAllocVpage(0, 64);
  icc->point_p1 = static_cast<YPcData*>(BmCAllocVseg(other, sizeof(YPcData)));
  ASSERT_NE(BmCAllocVseg(other, 100), nullptr);  // the producer's, in that page
  EXPECT_EQ(wmtest::ReportOf(0).pages, 2);
  EXPECT_EQ(WmFreeCn(head), 0);
  ExpectNothingLeft();
}

TEST_F(WmResultTest, NullFreesDoNothing) {
  EXPECT_EQ(WmFreeCn(nullptr), 0);
  EXPECT_EQ(WmFreeCnC(nullptr, 0), 0);
  EXPECT_EQ(WmFreeCnD(YPC, nullptr, 0), 0);
  EXPECT_EQ(WmSbFrYPc(nullptr), 0);
  EXPECT_EQ(WmSbFrYGpc(nullptr), 0);
  EXPECT_EQ(WmSbFrYPs(nullptr), 0);
  EXPECT_EQ(WmSbFrYPcs(nullptr), 0);
  EXPECT_EQ(WmSbFrYPcb(nullptr), 0);
  EXPECT_EQ(WmSbFrYCs(nullptr), 0);
  EXPECT_EQ(WmSbFrYBs(nullptr), 0);
  EXPECT_EQ(WmSbFrYIcc(nullptr), 0);
  EXPECT_EQ(WmSbFrYIcb(nullptr), 0);
  EXPECT_EQ(WmSbFrYIcs(nullptr), 0);
}

TEST_F(WmResultTest, InconsistentListsFailButLeaveNothingBehind) {
  // A surface point on a boundary without its boundary point.
  YHead* head = WmAllcCnH(YHPS);
  static_cast<YPsData*>(WmAllcCnCD(1, head, YPS)->data_p_p)->bnds_f = YONBND;
  EXPECT_EQ(WmFreeCn(head), 1);
  EXPECT_EQ(wmcomn_.errno_, 15);
  ExpectNothingLeft();
  // A node of a kind out of range.
  head = WmAllcCnH(YHPC);
  WmAllcCnCD(1, head, YPC)->type_of_s = static_cast<YeDtyp>(12);
  EXPECT_EQ(WmFreeCn(head), 1);
  EXPECT_EQ(wmcomn_.errno_, 15);
  ExpectNothingLeft();
  // A datum of a kind out of range.
  head = WmAllcCnH(YHPC);
  EXPECT_EQ(WmFreeCnD(0, head, 1), 1);
  EXPECT_EQ(wmcomn_.errno_, 2);
  EXPECT_EQ(WmFreeCn(head), 0);
  ExpectNothingLeft();
}

}  // namespace
