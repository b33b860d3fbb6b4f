// Dumps of kernel records into the snap output: framing, record lines,
// raw words and doubles, enumeration names, and the traced-only rule.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/base/wm_internal.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/support/test_dirs.h"

namespace {

using wmtest::WmTest;
using Lines = std::vector<std::string>;

class WmDumpTest : public WmTest {
 protected:
  // The masked lines a body writes from a traced frame.
  template <typename F>
  Lines Traced(F body) {
    snap_.Start();
    wmtest::InTracedFrame(body);
    return wmtest::MaskAll(snap_.Stop());
  }
  template <typename F>
  Lines TracedRaw(F body) {
    snap_.Start();
    wmtest::InTracedFrame(body);
    return snap_.Stop();
  }
  wmtest::SnapCapture snap_;
};

std::string E(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.20e", v);
  return b;
}

std::string Xyz(const char* pre, double x, double y, double z, const char* post = ")") {
  return std::string(pre) + "x=" + E(x) + " y=" + E(y) + " z=" + E(z) + post;
}

// The "area=..." lines in order.
Lines Areas(const Lines& lines) {
  Lines out;
  for (const std::string& l : lines)
    if (l.rfind("area=", 0) == 0) out.push_back(l.substr(0, l.find_first_of(" (")));
  return out;
}

// Index of the first line equal to text, or -1.
int Find(const Lines& lines, const std::string& text) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int>(i);
  return -1;
}

TEST_F(WmDumpTest, LineCurveDumpMatchesTheFormatLines) {
  YCrv* crv = WmPAlcLinC(nullptr, 1);
  crv->ltyp = YLSEG;
  crv->box_effect = YEFFECT;
  crv->box[3] = 1.0;
  crv->box[4] = 2.0;
  crv->box[5] = 3.0;
  crv->prm_range_p->range_flag = YBND;
  crv->prm_range_p->te = 1.0;
  crv->bcrv_p->dim = 3;
  crv->bcrv_p->prm_form = YPRMEXP;
  auto* a = static_cast<YLinAtr*>(crv->bcrv_p->attribute_u);
  a->pnt[0] = 1.0;
  a->pnt[1] = 2.0;
  a->pnt[2] = 3.0;
  a->drc_vec[2] = 1.0;
  const Lines got = Traced([&] { WmSnpCrv(60000, "crv_p", crv); });
  const Lines want = {
      " ",
      "snap start crv_p",
      "area=YCrv bcrv_p=PTR ltyp=YLSEG prm_range_p=PTR",
      "          box_effect=YEFFECT crvpriv_p=00000000",
      "          box (" + E(0) + ", " + E(0) + ", " + E(0) + ")",
      "              (" + E(1) + ", " + E(2) + ", " + E(3) + ")",
      "W", "W", "W", " ",
      "area=YaPrmRange range_flag=YBND ts=" + E(0) + " te=" + E(1),
      "W", " ",
      "area=YBcrv ctyp=YBLINE dim=3 attribute_u=PTR prm_form=YPRMEXP crv_exp_p=00000000",
      "W", " ",
      Xyz("area=YLinAtr pnt(", 1, 2, 3),
      Xyz("             drc_vec(", 0, 0, 1),
      "W", "W", " ",
      "snap end crv_p",
      " ",
  };
  EXPECT_EQ(got, want);
  WmFreeCvC(crv);
}

TEST_F(WmDumpTest, RecordWordsAreHeadedByTheRecordAddress) {
  YCrv* crv = WmPAlcCirC(nullptr, 1);
  crv->ltyp = YCIRCLE;
  const Lines got = TracedRaw([&] { WmSnpCrv(0, "c", crv); });
  char head[32];
  std::snprintf(head, sizeof head, "%08lx:", static_cast<unsigned long>(
                                                reinterpret_cast<std::uintptr_t>(crv)));
  // The YCrv's first words: its base-curve pointer, low word first.
  const auto bcrv = reinterpret_cast<std::uintptr_t>(crv->bcrv_p);
  char words[32];
  std::snprintf(words, sizeof words, "%08x %08x ", static_cast<unsigned>(bcrv & 0xffffffffu),
                static_cast<unsigned>(bcrv >> 32));
  ASSERT_GE(got.size(), 6u);
  EXPECT_EQ(got[4].rfind(std::string(head) + words, 0), 0u) << got[4];
  // A circle's box is not valid, so no box lines; the circle attribute.
  EXPECT_EQ(got[3], "          box_effect=YNEFFECT crvpriv_p=00000000");
  const Lines masked = wmtest::MaskAll(got);
  const int at = Find(masked, Xyz("area=YCirAtr  center(", 0, 0, 0));
  ASSERT_GE(at, 0);
  EXPECT_EQ(masked[at + 1], Xyz("              base_x(", 0, 0, 0));
  EXPECT_EQ(masked[at + 3], "              radius=" + E(0));
  WmFreeCvC(crv);
}

TEST_F(WmDumpTest, FreeCurveDumpsItsArrays) {
  YCrv* crv = WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, 2, 5, 2, YRAT, YNO, YOPEN, 0);
  crv->ltyp = YFREE;
  YBsplAry* a = crv->bcrv_p->crv_exp_p->bspl_ary_p;
  wmtest::Fill(a->brk_p, 3, 0.0);
  wmtest::Fill(a->knot_p, 8, 10.0);
  wmtest::Fill(a->bspl_cp_p, 20, 100.0);
  a->mlt_p[0] = 3;
  a->mlt_p[1] = 2;
  a->mlt_p[2] = 3;
  const Lines got = TracedRaw([&] { WmSnpCrv(0, "fcv", crv); });
  const Lines m = wmtest::MaskAll(got);
  EXPECT_EQ(Areas(m), (Lines{"area=YCrv", "area=YaPrmRange", "area=YBcrv", "area=YCrvExp",
                             "area=YBsplAry", "area=BP", "area=knotP", "area=CP", "area=mlt"}));
  int at = Find(m, "area=YCrvExp exp_form=YBSPLARY ctyp=YBFCRV dim=3 m=2 ncp=5");
  ASSERT_GE(at, 0);
  EXPECT_EQ(m[at + 1], "             nsgm=2 rat=YRAT homo=YNO form=YOPEN ");
  EXPECT_EQ(m[at + 2], "             unimlt=0 bspl_ary_p=PTR");
  at = Find(m, "area=BP addr=PTR n=3");
  ASSERT_GE(at, 0);
  EXPECT_EQ(got[at + 1], "         1:" + E(0) + " " + E(1) + " " + E(2) + " ");
  EXPECT_EQ(got[at + 2], " ");
  at = Find(m, "area=knotP addr=PTR n=8");
  ASSERT_GE(at, 0);
  EXPECT_EQ(got[at + 2], "         6:" + E(15) + " " + E(16) + " " + E(17) + " ");
  at = Find(m, "area=CP addr=PTR n=5 rat=YRAT");
  ASSERT_GE(at, 0);
  EXPECT_EQ(got[at + 1], "         1:" + E(100) + " " + E(101) + " " + E(102) + " " + E(103) + " ");
  EXPECT_EQ(got[at + 5], "         5:" + E(116) + " " + E(117) + " " + E(118) + " " + E(119) + " ");
  at = Find(m, "area=mlt addr=PTR n=3");
  ASSERT_GE(at, 0);
  EXPECT_EQ(got[at + 1], "00000001:00000003 00000002 00000003 ");
  // Each array and the expression end with a blank line.
  EXPECT_EQ(got[at + 2], " ");
  EXPECT_EQ(got[at + 3], " ");
  EXPECT_EQ(got[at + 4], "snap end fcv");
  WmFreeCvC(crv);
}

TEST_F(WmDumpTest, UniformCurvePrintsNoMultiplicitiesEvenWithAPointer) {
  YCrv* crv = WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, 3, 4, 1, YNRAT, YNO, YOPEN, 3);
  std::int32_t stray[2] = {1, 1};
  crv->bcrv_p->crv_exp_p->bspl_ary_p->mlt_p = stray;
  const Lines m = Traced([&] { WmSnpCrv(0, "c", crv); });
  EXPECT_EQ(Find(m, "area=mlt addr=PTR n=2"), -1);
  EXPECT_GE(Find(m, "area=CP addr=PTR n=4 rat=YNRAT"), 0);
  crv->bcrv_p->crv_exp_p->bspl_ary_p->mlt_p = nullptr;
  WmFreeCvC(crv);
}

TEST_F(WmDumpTest, FramingOfNullAndIncompleteRecords) {
  YCrv half{};
  const Lines got = Traced([&] {
    WmSnpCrv(0, "none", nullptr);
    WmSnpSrf(0, "nosrf", nullptr, WM_SNP_ALL);
    WmSnpHead(0, "nohead", nullptr, WM_SNP_LIST_ALL);
    WmSnpCrv(0, "half", &half);
  });
  const Lines want = {" ", "snap start none",
                      " ", "snap start nosrf", "snap end nosrf", " ",
                      " ", "snap start nohead",
                      " ", "snap start half",
                      "area=YCrv bcrv_p=00000000 ltyp=0 prm_range_p=00000000",
                      "          box_effect=YNEFFECT crvpriv_p=00000000",
                      "W", "W", "W", " "};
  EXPECT_EQ(got, want);
}

TEST_F(WmDumpTest, NothingIsWrittenUnlessTheCallerIsTraced) {
  YCrv* crv = WmPAlcLinC(nullptr, 1);
  snap_.Start();
  wmtest::InQuietFrame([&] {
    WmSnpCrv(0, "crv", crv);
    WmSnpBcrv(0, "bcrv", crv->bcrv_p);
    WmDmpWrd(8, 1, crv, 16);
  });
  EXPECT_TRUE(snap_.Stop().empty());
  // Traced, but the snap mode is not TRACE.
  korvan_test::WriteFile("snapctrl", "MODE MEASURE\nSNAP ON\n99999\n");
  ASSERT_EQ(BdgFrmIni("snapctrl", "snapout", nullptr, 6), 0);
  wmtest::InTracedFrame([&] { WmSnpCrv(0, "crv", crv); });
  BdgFrmTrm();
  EXPECT_EQ(korvan_test::ReadFile("snapout").find("snap start"), std::string::npos);
  WmFreeCvC(crv);
}

TEST_F(WmDumpTest, RawWords) {
  unsigned char bytes[128];
  for (int i = 0; i < 128; ++i) bytes[i] = static_cast<unsigned char>(i);
  const Lines got = TracedRaw([&] {
    WmDmpWrd(8, 2, bytes, 12);
    WmDmpWrd(8, 2, bytes + 4, 5);  // a partial last word shows its byte
    WmDmpWrd(8, 2, bytes, 128);
  });
  const Lines want = {
      "00000001:03020100 07060504 0b0a0908 ",
      "00000001:07060504 00000008 ",
      "00000001:03020100 07060504 0b0a0908 0f0e0d0c 13121110 17161514 1b1a1918 1f1e1d1c ",
      "00000009:23222120 27262524 2b2a2928 2f2e2d2c 33323130 37363534 3b3a3938 3f3e3d3c ",
      "00000011:43424140 47464544 4b4a4948 4f4e4d4c 53525150 57565554 5b5a5958 5f5e5d5c ",
      "00000019:63626160 67666564 6b6a6968 6f6e6d6c 73727170 77767574 7b7a7978 7f7e7d7c ",
  };
  EXPECT_EQ(got, want);
}

TEST_F(WmDumpTest, Doubles) {
  double v[7];
  wmtest::Fill(v, 7, 1.0);
  const Lines got = TracedRaw([&] {
    WmDmpDbl(5, 2, v, 56);
    WmDmpDbl(3, 3, v, 48);
  });
  const Lines want = {
      "         1:" + E(1) + " " + E(2) + " " + E(3) + " " + E(4) + " " + E(5) + " ",
      "         6:" + E(6) + " " + E(7) + " ",
      "         1:" + E(1) + " " + E(2) + " " + E(3) + " ",
      "         2:" + E(4) + " " + E(5) + " " + E(6) + " ",
  };
  EXPECT_EQ(got, want);
}

TEST_F(WmDumpTest, EnumerationNames) {
  struct {
    const char* enm;
    std::int32_t value;
    const char* name;
  } cases[] = {
      {"YeMtyp", 8, "YINFPLANE"},  {"YeMtyp", 9, "********"},  {"YeEffect", 0, "YNEFFECT"},
      {"YeLtyp", 0, "0"},          {"YeLtyp", 6, "YFREE"},     {"Unknown", 3, "********"},
      {"Unknown", 0, "0"},         {"YePareaf", 2, "YCONBSF"}, {"BOOL", 1, "TRUE"},
      {"YESNO", 0, "NO"},          {"YeDtyp", 10, "YICS"},     {"YeHtyp", 12, "YHISS"},
      {"LOPFLG", 2, "D3VLOP"},     {"prmtype", 7, "D3GENPRM"}, {"WeMemTyp", 3, "VPAGE"},
      {"WeAreaTyp", 99, "WORK"},   {"WeAreaTyp", 200, "WmGeomCmpSrf"},
      {"WeAreaTyp", 136, "********"}, {"YePole", 4, "YB"},    {"yemtyp", 1, "********"},
  };
  for (const auto& c : cases) {
    char buf[WM_ENM_NAME];
    WmEnmNam(c.enm, c.value, buf, sizeof buf);
    EXPECT_STREQ(buf, c.name) << c.enm << " " << c.value;
  }
  char tiny[4];
  WmEnmNam("YeStyp", YBREVOLUTION, tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "YBR");
}

// A plane with a point loop and a loop of one curve segment.
YSrf* MakePlaneWithLoops() {
  YSrf* srf = WmPAlcPlnC(nullptr, 1);
  srf->apx_tol = 0.5;
  srf->srf_side = TRUE;
  srf->n_bnd = 0;
  WmAllcPa(srf)->eu = 2.0;
  auto* a = static_cast<YPlnAtr*>(srf->bsrf_p->attribute_u);
  a->base_x[0] = 1.0;
  a->base_y[1] = 1.0;
  const std::int32_t forms[2] = {YSING, YREG};
  const std::int32_t counts[2] = {1, 1};
  YCbnd* l = WmAllcCbSg(1, srf, 2, forms, counts);
  l->sgm_p->xyz_p->z = 4.0;
  l->next_p->sgm_p->crv_p = WmPAlcLinC(nullptr, 1);
  return srf;
}

TEST_F(WmDumpTest, SurfaceDumpWalksRecordsLoopsAndCurves) {
  YSrf* srf = MakePlaneWithLoops();
  const Lines m = Traced([&] { WmSnpSrf(0, "srf_p", srf, WM_SNP_ALL); });
  EXPECT_EQ(Areas(m), (Lines{"area=YSrf", "area=YParea", "area=YBsrf", "area=YPlnAtr",
                             "area=YCbnd", "area=YSgm", "area=YaPoint", "area=YaPoint",
                             "area=YCbnd", "area=YSgm", "area=YCrv", "area=YaPrmRange",
                             "area=YBcrv", "area=YLinAtr"}));
  int at = Find(m, "area=YSrf bsrf_p=PTR mtype=YPLANE");
  ASSERT_EQ(at, 2);
  EXPECT_EQ(m[3], "          uv_effect=YNEFFECT para_contsist=YNPARACONS uv_form=0 apx_tol=" +
                      E(0.5));
  EXPECT_EQ(m[4], "          srf_side=TRUE  parea_p=PTR pareaf=YNCONS");
  EXPECT_EQ(m[5], "          box_effect=YNEFFECT");
  EXPECT_EQ(m[6], "          n_bnd=2 cbnd_p=PTR srfpriv_p=00000000");
  at = Find(m, "area=YParea su=" + E(0) + " eu=" + E(2));
  ASSERT_GE(at, 0);
  EXPECT_EQ(m[at + 1], "            sv=" + E(0) + " ev=" + E(0));
  at = Find(m, Xyz("area=YPlnAtr pnt (", 0, 0, 0));
  ASSERT_GE(at, 0);
  EXPECT_EQ(m[at + 1], Xyz("             base_x(", 1, 0, 0));
  EXPECT_EQ(m[at + 2], Xyz("             base_y(", 0, 1, 0));
  at = Find(m, "area=YCbnd next_p=PTR prev_p=PTR bnd_form=YSING");
  ASSERT_GE(at, 0);
  EXPECT_EQ(m[at + 1], "           srf_p=PTR n_sgm=1 sgm_p=PTR");
  at = Find(m, "area=YSgm next_p=PTR prev_p=PTR slit=0 cbnd_p=PTR seg_type=YPNTSEG");
  ASSERT_GE(at, 0);
  EXPECT_EQ(m[at + 1], "          xyz_p=PTR uv_p=PTR");
  EXPECT_GE(Find(m, Xyz("area=YaPoint xyz_p(", 0, 0, 4, ") ")), 0);
  EXPECT_GE(Find(m, Xyz("area=YaPoint uv_p(", 0, 0, 0)), 0);
  at = Find(m, "area=YSgm next_p=PTR prev_p=PTR slit=0 cbnd_p=PTR seg_type=YCRVSEG");
  ASSERT_GE(at, 0);
  EXPECT_EQ(m[at + 1], "          crv_p=PTR prm_crv_p=00000000");
  EXPECT_EQ(m[m.size() - 2], "snap end srf_p");
  // The flags choose the parts.
  const Lines only = Traced([&] { WmSnpSrf(0, "s", srf, WM_SNP_SRF | WM_SNP_CBND); });
  EXPECT_EQ(Areas(only), (Lines{"area=YSrf", "area=YCbnd", "area=YCbnd"}));
  WmFreeSfC(srf);
}

TEST_F(WmDumpTest, FreeSurfaceAndConeDumps) {
  YSrf* fsf = WmPAlcFsfC(nullptr, 1, YBSPLARY, 3, 2, 4, 3, 1, 1, YNRAT, YNRAT, YNO, YOPEN,
                         YPERIODIC, 0, 2, 1);
  fsf->bsrf_p->srf_exp_p->pole_inf_p->polev = YE;
  const Lines m = Traced([&] { WmSnpSrf(0, "fsf", fsf, WM_SNP_ALL); });
  EXPECT_EQ(Areas(m), (Lines{"area=YSrf", "area=YBsrf", "area=YSrfExp", "area=YPoleInf",
                             "area=YSrfBsplAry", "area=BP-u", "area=BP-v", "area=knot-u",
                             "area=knot-v", "area=CP", "area=mlt-u"}));
  int at = Find(m, "area=YSrfExp exp_form=YBSPLARY styp=YBFSRF mu=3 mv=2 ");
  ASSERT_GE(at, 0);
  EXPECT_EQ(m[at + 1], "             nup=4 nvp=3 nsgmu=1 nsgmv=1");
  EXPECT_EQ(m[at + 2], "             ratu=YNRAT ratv=YNRAT homo=YNO");
  EXPECT_EQ(m[at + 3], "             formu=YOPEN formv=YPERIODIC unimltu=0 unimltv=2");
  EXPECT_EQ(m[at + 4], "             cur_segu=0 cur_segv=0");
  EXPECT_EQ(m[at + 5], "             cur_knotu=0 cur_knotv=0");
  EXPECT_EQ(m[at + 6], "             pole_inf_p=PTR srf_bspl_ary_p=PTR");
  EXPECT_EQ(Find(m, "area=YPoleInf poleu=0 polev=YE"), at + 11);
  at = Find(m, "area=YSrfBsplAry brku_p=PTR brkv_p=PTR");
  ASSERT_GE(at, 0);
  EXPECT_EQ(m[at + 3], "                 mltu_p=PTR mltv_p=00000000");
  EXPECT_GE(Find(m, "area=knot-u addr=PTR n=8"), 0);
  EXPECT_GE(Find(m, "area=CP addr=PTR n=12 ratu=YNRAT ratv=YNRAT"), 0);
  EXPECT_GE(Find(m, "area=mlt-u addr=PTR n=2"), 0);
  WmFreeSfC(fsf);

  YSrf* cone = WmPAlcCneC(nullptr, 1);
  auto* c = static_cast<YCneAtr*>(cone->bsrf_p->attribute_u);
  c->rlflag = YLEFT;
  c->radius = 2.0;
  c->pole_inf_p->str_poleu_xyz[1] = 5.0;
  const Lines k = Traced([&] { WmSnpBsrf(0, "bsrf", cone->bsrf_p, WM_SNP_ALL); });
  EXPECT_EQ(Areas(k), (Lines{"area=YBsrf", "area=YCneAtr", "area=YPoleInf"}));
  at = Find(k, "area=YCneAtr rlflag=YLEFT");
  ASSERT_GE(at, 0);
  EXPECT_EQ(k[at + 1], Xyz("             center(", 0, 0, 0));
  EXPECT_EQ(k[at + 4], Xyz("             base_z(", 0, 0, 0));
  EXPECT_EQ(k[at + 5], "             radius=" + E(2) + " pos=" + E(0) + " pole_inf_p=PTR");
  at = Find(k, "area=YPoleInf poleu=0 polev=0");
  ASSERT_GE(at, 0);
  EXPECT_EQ(k[at + 1], "              su_nrm_flag=YNEFFECT eu_nrm_flag=YNEFFECT "
                       "sv_nrm_flag=YNEFFECT ev_nrm_flag=YNEFFECT");
  EXPECT_EQ(k[at + 2], "              str_poleu_par=" + E(0) + " end_poleu_par=" + E(0));
  EXPECT_EQ(k[at + 3], Xyz("              str_poleu_xyz (", 0, 5, 0));
  EXPECT_EQ(k[at + 8], Xyz("              str_polev_xyz (", 0, 0, 0));
  EXPECT_EQ(k[at + 11], Xyz("              end_polev_nrm (", 0, 0, 0));
  WmFreeSfC(cone);
}

TEST_F(WmDumpTest, ResultListDumpMatchesTheFormatLines) {
  YHead* head = WmAllcCnH(YHICC);
  YChain* node = WmAllcCnCD(1, head, YICC);
  auto* icc = static_cast<YIccData*>(node->data_p_p);
  icc->rng_f = YEND;
  YPcData* p1 = static_cast<YPcData*>(WmAllcCnDD(YICC, icc, 1));
  WmAllcCnDD(YICC, icc, 2);
  p1->point[0] = 1.0;
  p1->point[1] = 2.0;
  p1->point[2] = 3.0;
  p1->ends_flag = YSON;
  p1->t = 0.5;
  const Lines got = Traced([&] { WmSnpHead(0, "head", head, WM_SNP_LIST_ALL); });
  const Lines want = {
      " ",
      "snap start head",
      "area=YHead type=YHICC common_p=PTR", "W", " ",
      "area=YCommon num_data=00000001 start_chain_p=PTR", "W", " ",
      "area=YChain previous_p=PTR next_p=PTR type_of_s=YICC data_p_p=PTR", "W", " ",
      "area=YIccData point_p1=PTR point_p2=PTR rng_f=YEND", "W", " ",
      "area=YPcData point(x=1.000000e+00 y=2.000000e+00 z=3.000000e+00)",
      "             ends_flag=YSON t=5.000000e-01", "W", "W", " ",
      "area=YPcData point(x=0.000000e+00 y=0.000000e+00 z=0.000000e+00)",
      "             ends_flag=0 t=0.000000e+00", "W", "W", " ",
      "snap end head",
      " ",
  };
  EXPECT_EQ(got, want);
  WmFreeCn(head);
}

TEST_F(WmDumpTest, ResultListDumpOfEveryDatumKind) {
  YHead* head = WmAllcCnH(YHGPS);
  for (std::int32_t d = YPC; d <= YICS; ++d) WmAllcCnCD(1, head, d);
  YChain* n = head->common_p[0].start_chain_p;
  // Give the surface point and the curve/surface intersection their
  // sub-data; the curve on surface a curve and a point ring.
  for (int i = 0; i < 8; ++i, n = n->next_p) {
    if (n->type_of_s == YPS) {
      static_cast<YPsData*>(n->data_p_p)->bnds_f = YONBND;
      WmAllcCnDD(YPS, n->data_p_p, 1);
    }
    if (n->type_of_s == YICS) {
      WmAllcCnDD(YICS, n->data_p_p, 1);
      WmAllcCnDD(YPS, WmAllcCnDD(YICS, n->data_p_p, 2), 1);
    }
    if (n->type_of_s == YICB) WmAllcCnDD(YICB, n->data_p_p, 2);
  }
  auto* cs = static_cast<YCsData*>(head->common_p[1].start_chain_p->data_p_p);
  cs->xyz_crv_p = WmPAlcLinC(nullptr, 1);
  WmAllcCnDD(YICB, WmAllcCnCD(2, cs, YICB)->data_p_p, 1);
  const Lines m = Traced([&] { WmSnpHead(0, "h", head, WM_SNP_LIST_ALL); });
  EXPECT_EQ(Areas(m),
            (Lines{"area=YHead", "area=YCommon",
                   "area=YChain", "area=YPcData", "area=YChain", "area=YGpcData",
                   "area=YChain", "area=YPsData", "area=YPcbData", "area=YChain", "area=YPcsData",
                   "area=YChain", "area=YPcbData", "area=YChain", "area=YIccData",
                   "area=YChain", "area=YIcbData", "area=YPcbData", "area=YChain",
                   "area=YIcsData", "area=YPcData", "area=YPsData", "area=YPcbData",
                   "area=YCommon", "area=YChain", "area=YCsData", "area=YCrv", "area=YaPrmRange",
                   "area=YBcrv", "area=YLinAtr", "area=YChain", "area=YIcbData",
                   "area=YPcsData", "area=YCommon", "area=YChain", "area=YBsData"}));
  EXPECT_GE(Find(m, "             bnds_f=YONBND p_on_cb_b=PTR"), 0);
  EXPECT_GE(Find(m, "              bnd_n=0 seg_n=0 ends_flag=0"), 0);
  EXPECT_GE(Find(m, "area=YCsData xyz_crv_p=PTR uv_crv_p=00000000 npoi_on=0"), 0);
  EXPECT_GE(Find(m, "area=YIcsData point_c_p=PTR point_s_p=PTR flag_p_on_s=0 "), 0);
  EXPECT_GE(Find(m, "area=YIcbData rng_f=0 point_c_p=00000000 point_b_p=PTR "), 0);
  EXPECT_GE(Find(m, "area=YBsData num_bnd=0 cbnd_p=00000000"), 0);
  // Only the heads and lists.
  const Lines few = Traced([&] { WmSnpHead(0, "h", head, WM_SNP_HEAD | WM_SNP_COMMON); });
  EXPECT_EQ(Areas(few), (Lines{"area=YHead", "area=YCommon", "area=YCommon", "area=YCommon"}));
  WmFreeCn(head);
  ExpectNothingLeft();
}

}  // namespace
