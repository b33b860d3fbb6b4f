// Snap dumps of the gouge removal's records: every line against a reference
// formatted here from the record's line formats, null records, silence while
// the caller is not traced, and the dumps the gouge removal writes while its
// entry snaps inside the debug windows.
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/nskvn.h"
#include "store/gouge_internal.h"
#include "store/nsplb.h"
#include "tests/base/bdg_fixture.h"

namespace {

// ---- The reference: one line of a format, with its newline ----
std::string F(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string F(const char* fmt, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return std::string(buf) + "\n";
}

// The lines of one record, at indent w (nested records at w + 3).
std::string UvShort(int w, const NSplbfGujUV& p) {
  return F("%*c (u,v)：( %20.13lf, %20.13lf ) [id = %3d]", w, ' ', p.u, p.v, p.id);
}
std::string UvNo(int w, int no, const NSplbfGujUV& p) {
  return F("%*c [No. %4d] (u,v)：( %20.13lf, %20.13lf ) [id = %3d, refId = %3d ]", w, ' ', no, p.u,
           p.v, p.id, p.refId);
}
std::string RefPnt(int w, const NSplbfGujPnt& p) {
  return F("%*c 点の属性  ：%d [関与点 = %3d]", w, ' ', p.pntAtr, p.pntNo) + UvShort(w + 3, p.pnt);
}
std::string RefLin(int w, const NSplbfGujLin& l) {
  return F("%*c 識別子        ：%3d [ 関与点番号： %d, %d ]", w, ' ', l.id, l.linNoA[0],
           l.linNoA[1]) +
         F("%*c フラグ        ：%d(v),%d(d),%d(u),%d(vMax),%d(a)", w, ' ', l.vtFlg, l.dirFlg,
           l.useFlg, l.vMaxFlg, l.addLinFlg) +
         F("%*c ガウジ開始情報：", w, ' ') + RefPnt(w + 3, l.gujSt) +
         F("%*c 線分の始点情報：", w, ' ') + RefPnt(w + 3, l.linSt) +
         F("%*c 線分の終点情報：", w, ' ') + RefPnt(w + 3, l.linEd);
}
std::string RefKkn(int w, const NSplbfGujKkn& k) {
  std::string s = F("%*c 区間番号：%3d [ 垂直線区間：%d, 線分数：%d(%d) ]", w, ' ', k.kknNo,
                    k.vtRng, k.numLin, k.numUse) +
                  F("%*c 始終位置： %15.10lf - %15.10lf", w, ' ', k.stAxs, k.edAxs);
  for (int i = 0; i < k.numLin; ++i)
    s += F("%*c ----- (%3d)番目の区間内線分データ ---------------", w, ' ', i) +
         RefLin(w + 3, k.linA[i]);
  return s;
}

// ---- Sample records: every field a value of its own ----
NSplbfGujUV Uv(int id, int ref, double u, double v) { return {id, ref, u, v}; }
NSplbfGujPnt Gp(int atr, int no, double u, double v) { return {atr, no, Uv(no, no + 10, u, v)}; }
NSplbfGujLin Lin(int id, double u0) {
  NSplbfGujLin l{};
  l.id = id;
  l.vtFlg = 1;
  l.dirFlg = 0;
  l.useFlg = 1;
  l.vMaxFlg = 0;
  l.addLinFlg = 1;
  l.linNoA[0] = 4 + id;
  l.linNoA[1] = 5 + id;
  l.gujSt = Gp(1, 4 + id, u0 + 0.25, -1.5);
  l.linSt = Gp(0, 4 + id, u0, 2.125);
  l.linEd = Gp(2, 5 + id, u0 + 1.0, 1e-7);
  l.boxMin = Uv(-1, -1, u0, -1.5);
  l.boxMax = Uv(-1, -1, u0 + 1.0, 2.125);
  return l;
}

NSplbfGujLin g_lin[3] = {Lin(0, 1.0), Lin(1, 2.5), Lin(2, -3.0)};
NSplbfGujKkn g_kkn[3] = {{0, 0, 1.0, 2.5, 4, 2, 1, g_lin},
                         {1, 1, 2.5, 2.5, 3, 1, 1, g_lin + 2},
                         {2, 0, 9.0, 9.5, 2, 1, 0, g_lin}};
NSplbfGujLinHed g_hed = {3, -12.0625, 3, 2, 1.0, 2.5, g_kkn};

std::function<void()> g_body;

// A traced caller of the dumps.
void Caller() {
  BDG_TRACE(99002, "gujCaller");
  g_body();
}

class GougeDump : public bdg_test::BdgTest {
 protected:
  void TearDown() override {
    NScmnxDbgPth = nullptr;
    NSplbxGujScn = {0, 0.0};
    BdgTest::TearDown();
  }
  // The snap output of body run by the caller (traced or not), without the
  // trace lines.
  std::string Dump(std::function<void()> body, bool traced = true, const char* ids = "99002") {
    EXPECT_EQ(Start(std::string("SNAP ON\n") + (traced ? ids : "") + "\n"), 0);
    g_body = std::move(body);
    Caller();
    std::istringstream in(FinishRaw());
    std::string out, line;
    while (std::getline(in, line))
      if (line.rfind("ENTER", 0) != 0 && line.rfind("EXIT", 0) != 0) out += line + "\n";
    return out;
  }
};

struct DumpCase {
  const char* name;
  std::function<int()> dump;
  std::string expect;
};

// The index:flag matrix of the vertical-line data: mtxSize flags i % 3 == 1.
std::vector<std::int32_t> Flags(int n) {
  std::vector<std::int32_t> f(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) f[static_cast<size_t>(i)] = i % 3 == 1 ? 1 : 0;
  return f;
}
std::vector<std::int32_t> g_flg1 = Flags(1), g_flg9 = Flags(9), g_flg10 = Flags(10),
                          g_flg11 = Flags(11);

std::string VtlHead(int w, int numVT, int size, int opcl) {
  return F("%*c numVT   = %d [ mtxSize = %d ]", w, ' ', numVT, size) +
         F("%*c opclFlg = %d [ Open: %d, Close: %d ]", w, ' ', opcl, 1, 0) +
         F("%*c Matrix of vtFlgP[] = ", w, ' ');
}

TEST_F(GougeDump, LinesOfEachRecord) {
  static const NSplbfGujUV uv[2] = {Uv(3, 7, 1.5, -2.25), Uv(-1, 12, 1234.5678901234567, 1e-9)};
  static const NSplbfGujBnd bnd[2] = {{6, 0.1}, {123, -45.000000000000007}};
  static const NSplbfGujCrs crs = {2, 0, 0.3333333333333333, Uv(-1, -1, 2.75, 0.5)};
  static NSplbfGujVtL vt1 = {0, 1, 1, g_flg1.data()};
  static NSplbfGujVtL vt9 = {3, 0, 9, g_flg9.data()};
  static NSplbfGujVtL vt10 = {3, 1, 10, g_flg10.data()};
  static NSplbfGujVtL vt11 = {4, 1, 11, g_flg11.data()};
  const std::vector<DumpCase> cases = {
      {"uv points numbered from 5", [] { return NSplbMgZDspUV("nm", "ttl", 2, 5, 2, uv); },
       "<nm> ttl\n" + UvNo(2, 5, uv[0]) + UvNo(2, 6, uv[1])},
      {"uv points without number", [] { return NSplbMgZDspUV("nm", nullptr, 0, -1, 2, uv); },
       "<nm>\n" + UvShort(0, uv[0]) + UvShort(0, uv[1])},
      {"line point", [] { return NSplbMgZDspPnt(nullptr, "title only", 4, &g_lin[0].gujSt); },
       "title only\n" + F("%*c 点の属性  ：%d [関与点 = %3d]", 4, ' ', 1, 4) +
           F("%*c (u,v)：( %20.13lf, %20.13lf ) [id = %3d]", 7, ' ', 1.25, -1.5, 4)},
      {"line", [] { return NSplbMgZDspLin(nullptr, nullptr, 1, &g_lin[1]); },
       RefLin(1, g_lin[1])},
      {"interval", [] { return NSplbMgZDspKkn("k", "t", 3, &g_kkn[0]); },
       "<k> t\n" + RefKkn(3, g_kkn[0])},
      {"header: the intervals holding lines only",
       [] { return NSplbMgZDspHed("h", "t", 2, &g_hed); },
       "<h> t\n***** 区間線分情報・管理ヘッダ部 ***************\n" +
           F("%*c Scan情報：方向 = %d, 位置 = %20.13lf", 2, ' ', 3, -12.0625) +
           F("%*c 区間数  ： %3d [ u = %lf - %lf ]", 2, ' ', 2, 1.0, 2.5) +
           F("\n%*c ===== (%3d)番目の区間内線分情報 ===============", 2, ' ', 0) +
           RefKkn(5, g_kkn[0]) +
           F("\n%*c ===== (%3d)番目の区間内線分情報 ===============", 2, ' ', 1) +
           RefKkn(5, g_kkn[1]) + "... NSplbfGujLinHed Dump End\n"},
      {"boundaries numbered from 0", [] { return NSplbMgZDspBnd("b", "t", 3, 0, 2, bnd); },
       "<b> t\n" + F("%*c [No. %4d] pntNo = %3d, pos = %20.15lf", 3, ' ', 0, 6, 0.1) +
           F("%*c [No. %4d] pntNo = %3d, pos = %20.15lf", 3, ' ', 1, 123, -45.000000000000007)},
      {"boundaries without number", [] { return NSplbMgZDspBnd(nullptr, nullptr, 1, -1, 1, bnd); },
       F("%*c pntNo = %3d, pos = %20.15lf", 1, ' ', 6, 0.1)},
      {"crossing", [] { return NSplbMgZDspCrs("c", "t", 0, &crs); },
       "<c> t\n" + F("%*c 線分： %d 交差位置： %d, Par： %20.13lf", 0, ' ', 2, 0, 0.3333333333333333) +
           UvShort(3, crs.pnt)},
      {"vertical lines: one pair", [] { return NSplbMgZDspVtL("v", "t", 2, &vt1); },
       "<v> t\n" + VtlHead(2, 0, 1, 1) + F("%*c (%3d}:%d", 2, ' ', 0, 0)},
      {"vertical lines: nine pairs", [] { return NSplbMgZDspVtL(nullptr, nullptr, 2, &vt9); },
       VtlHead(2, 3, 9, 0) +
           F("%*c (%3d}:%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d "
             "(%3d):%d",
             2, ' ', 0, 0, 1, 1, 2, 0, 3, 0, 4, 1, 5, 0, 6, 0, 7, 1, 8, 0)},
      {"vertical lines: ten pairs", [] { return NSplbMgZDspVtL(nullptr, nullptr, 2, &vt10); },
       VtlHead(2, 3, 10, 1) +
           F("%*c (%3d}:%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d "
             "(%3d):%d (%3d):%d",
             2, ' ', 0, 0, 1, 1, 2, 0, 3, 0, 4, 1, 5, 0, 6, 0, 7, 1, 8, 0, 9, 0)},
      {"vertical lines: eleven pairs", [] { return NSplbMgZDspVtL(nullptr, nullptr, 2, &vt11); },
       VtlHead(2, 4, 11, 1) +
           F("%*c (%3d}:%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d (%3d):%d "
             "(%3d):%d (%3d):%d",
             2, ' ', 0, 0, 1, 1, 2, 0, 3, 0, 4, 1, 5, 0, 6, 0, 7, 1, 8, 0, 9, 0) +
           F("%*c (%3d}:%d", 2, ' ', 10, 1)},
  };
  for (const DumpCase& c : cases) {
    int rc = -9;
    EXPECT_EQ(Dump([&] { rc = c.dump(); }), c.expect) << c.name;
    EXPECT_EQ(rc, 0) << c.name;
  }
  // The "}" of the first pair stands only at the start of each line.
  const std::string out = Dump([] { NSplbMgZDspVtL(nullptr, nullptr, 0, &vt11); });
  EXPECT_NE(out.find("  (  0}:0 (  1):1"), std::string::npos) << out;
  EXPECT_NE(out.find("\n  ( 10}:1\n"), std::string::npos) << out;
}

// Each dump of a null record writes its title and the null line, result -1;
// none of them writes anything while the caller is not traced.
TEST_F(GougeDump, NullRecordsAndUntracedCallers) {
  const std::vector<std::function<int()>> dumps = {
      [] { return NSplbMgZDspUV("n", "t", 1, 0, 1, nullptr); },
      [] { return NSplbMgZDspPnt("n", "t", 1, nullptr); },
      [] { return NSplbMgZDspLin("n", "t", 1, nullptr); },
      [] { return NSplbMgZDspKkn("n", "t", 1, nullptr); },
      [] { return NSplbMgZDspHed("n", "t", 1, nullptr); },
      [] { return NSplbMgZDspBnd("n", "t", 1, 0, 1, nullptr); },
      [] { return NSplbMgZDspVtL("n", "t", 1, nullptr); },
      [] { return NSplbMgZDspCrs("n", "t", 1, nullptr); },
  };
  for (size_t i = 0; i < dumps.size(); ++i) {
    int rc = 0;
    EXPECT_EQ(Dump([&] { rc = dumps[i](); }), "<n> t\nGiven snpDatSP == NULL \n") << i;
    EXPECT_EQ(rc, -1) << i;
  }
  static NSplbfGujVtL vt = {0, 1, 1, g_flg1.data()};
  static const NSplbfGujCrs crs{};
  EXPECT_EQ(Dump(
                [&] {
                  for (const auto& d : dumps) d();
                  NSplbMgZDspUV("n", "t", 1, 0, 1, &g_lin[0].linSt.pnt);
                  NSplbMgZDspPnt("n", "t", 1, &g_lin[0].linSt);
                  NSplbMgZDspLin("n", "t", 1, &g_lin[0]);
                  NSplbMgZDspKkn("n", "t", 1, &g_kkn[0]);
                  NSplbMgZDspHed("n", "t", 1, &g_hed);
                  NSplbMgZDspVtL("n", "t", 1, &vt);
                  NSplbMgZDspCrs("n", "t", 1, &crs);
                },
                false),
            "");
}

// ---- The dumps of a gouge removal ----

NSplbfPlyLPnt Pt(double u, double v, double y) {
  NSplbfPlyLPnt p{};
  p.figId = 7;
  p.cpntA[0] = u;
  p.cpntA[1] = y;
  p.cpntA[2] = v;
  return p;
}

// A folded line in the plane y = pos that ends in a wall at its largest u.
std::vector<NSplbfPlyLPnt> Folded(double pos) {
  return {Pt(0, 0, pos), Pt(2, 1, pos), Pt(1, 2, pos), Pt(3, 2, pos), Pt(3, 0, pos)};
}

class GougeSnaps : public GougeDump {
 protected:
  void SetUp() override {
    GougeDump::SetUp();
    set_ = NScmnfDbgPthSet{};
    set_.dbgLdm = 1;
    set_.posA[0] = 4.0;
    set_.posA[1] = 5.0;
    set_.areA[0] = -1e9;
    set_.areA[1] = 1e9;
    NScmnxDbgPth = &set_;
  }
  // The snaps of a gouge removal of pts, its entry traced or not.
  std::string Run(std::vector<NSplbfPlyLPnt> pts, bool traced = true) {
    return Dump(
        [&] {
          int numLin = 0;
          NSplbfGujRtnLin* line = nullptr;
          ASSERT_EQ(NSplbMgZItfMn(static_cast<int>(pts.size()), pts.data(), 1, 0.0, nullptr,
                                  &numLin, &line),
                    0);
          BmFreeArea(line->pntA);
          BmFreeArea(line);
        },
        traced, "80320");
  }
  NScmnfDbgPthSet set_;
};

TEST_F(GougeSnaps, PhasesDumpTheirRecordsInOrder) {
  const std::string out = Run(Folded(5.05));
  // The thinned list as the entry sees it, before the phases.
  std::string thinned = "<NSplbMgZItfMn> Thinned Points = \n";
  const double uv[5][2] = {{0, 0}, {2, 1}, {1, 2}, {3, 2}, {3, 0}};
  for (int i = 0; i < 5; ++i) thinned += UvShort(3, Uv(i, -1, uv[i][0], uv[i][1]));
  const std::string lines[] = {
      "<NSplbMgZItfMn> Gauji Points = \n",
      F("<NSplbMgZItfMn> Debug Area: %20.15lf - %20.15lf", -1e9, 1e9),
      F("<NSplbMgZItfMn> Now Line-u: %20.15lf, %20.15lf", 0.0, 3.0),
      F("<NSplbMgZItfMn> Now Line-v: %20.15lf, %20.15lf", 0.0, 2.0),
      thinned,
      "<NSplbMgZMGR00> Vertical Lines = \n" + VtlHead(3, 1, 5, 1),
      "<NSplbMgZMGR00> Sorted Points = \n" + UvNo(3, 0, Uv(0, 0, 0, 0)) +
          UvNo(3, 1, Uv(2, 2, 1, 2)) + UvNo(3, 2, Uv(1, 1, 2, 1)),
      "<NSplbMgZMGR00> Boundaries = \n",
      "<NSplbMgZMGR00> Add Vertical Line:   3 -   3\n",
      "<NSplbMgZMGR00> Kukan Lines = \n***** 区間線分情報・管理ヘッダ部 ***************\n",
      "<NSplbMgZGuj01> Crossing = \n",
      "<NSplbMgZGuj00> Gauji Lines = \n",
      "<NSplbMgZEdt00> Edit Lines = \n",
      "<NSplbMgZItfMn> Made Gauji Delete Line = \n",
  };
  size_t at = 0;
  for (const std::string& l : lines) {
    const size_t p = out.find(l, at);
    ASSERT_NE(p, std::string::npos) << "missing in order: " << l << "\n" << out;
    at = p + l.size();
  }
}

TEST_F(GougeSnaps, NothingOutsideTheWindowsOrUntraced) {
  // Scan position outside the position window widened by 0.1.
  EXPECT_EQ(Run(Folded(5.15)), "");
  EXPECT_EQ(Run(Folded(3.85)), "");
  // Entry untraced, or DBGLDM off.
  EXPECT_EQ(Run(Folded(4.5), false), "");
  set_.dbgLdm = 0;
  EXPECT_EQ(Run(Folded(4.5)), "");
  set_.dbgLdm = 1;
  // The line's u range (0 to 3) misses the debug area: the entry snaps, the
  // phases do not.
  set_.areA[0] = 3.5;
  std::string out = Run(Folded(4.5));
  EXPECT_NE(out.find("<NSplbMgZItfMn> Start ---------->"), std::string::npos) << out;
  EXPECT_NE(out.find("<NSplbMgZItfMn> Made Gauji Delete Line = "), std::string::npos) << out;
  EXPECT_EQ(out.find("Gauji Debug Start"), std::string::npos) << out;
  EXPECT_EQ(out.find("<NSplbMgZMGR00>"), std::string::npos) << out;
  EXPECT_EQ(out.find("<NSplbMgZGuj"), std::string::npos) << out;
  EXPECT_EQ(out.find("<NSplbMgZEdt00>"), std::string::npos) << out;
  // Meeting the area at its upper end is enough.
  set_.areA[0] = 3.0;
  out = Run(Folded(4.5));
  EXPECT_NE(out.find("<NSplbMgZGuj00> Gauji Lines = "), std::string::npos) << out;
  // The phases called on their own afterwards write nothing.
  EXPECT_EQ(NSplbxGujScn.snp, 0);
}

}  // namespace
