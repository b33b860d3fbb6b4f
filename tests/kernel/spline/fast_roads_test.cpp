// The fast evaluation roads: span lookup from the last segment against a
// plain scan, the basis-function roads of low degrees against the
// Cox-de Boor recursion for every order of derivative, and the general
// evaluators leaving the memory layer as work areas would; packet lookups
// against a plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "tests/kernel/base/eval_test_support.h"
#include "tests/kernel/spline/spline_reference.h"

namespace {

using Vec = std::vector<double>;

// The segment by a plain scan from the first break.
int ScanSegment(int n, const Vec& brk, double t, int rl) {
  int i = 1;
  while (i < n && !(rl > 0 ? brk[i] > t : brk[i] >= t)) ++i;
  return i;
}

TEST(SpanLookup, AgreesWithAScanInAnyOrder) {
  std::mt19937 rng(19);
  std::uniform_real_distribution<double> pick(-0.5, 10.5);
  // Uneven breaks with a repeated one, and two arrays used in turn.
  const Vec a{0.0, 0.5, 0.7, 2.0, 2.0, 3.5, 6.0, 6.1, 9.0, 10.0};
  Vec b;
  for (int i = 0; i <= 30; ++i) b.push_back(std::pow(i / 30.0, 2.0) * 10.0);
  std::vector<double> ts;
  for (int i = 0; i < 400; ++i) ts.push_back(pick(rng));
  std::vector<double> sorted = ts;
  std::sort(sorted.begin(), sorted.end());
  for (double x : a) ts.push_back(x);  // exactly on the breaks
  ts.push_back(std::nan(""));
  for (const std::vector<double>* order : {&ts, &sorted}) {
    for (double t : *order) {
      for (int rl : {1, -1}) {
        for (const Vec* brk : {&a, static_cast<const Vec*>(&b)}) {
          const int n = static_cast<int>(brk->size()) - 1;
          int seg = 0;
          ASSERT_EQ(zsBrkSpan(n, brk->data(), t, rl, &seg), 0);
          ASSERT_EQ(seg, ScanSegment(n, *brk, t, rl)) << t << " side " << rl;
        }
      }
    }
  }
  // A break array changed in place keeps giving the scan's answer.
  Vec c = a;
  int seg = 0;
  zsBrkSpan(9, c.data(), 6.05, 1, &seg);
  c[7] = 6.01;
  zsBrkSpan(9, c.data(), 6.05, 1, &seg);
  EXPECT_EQ(seg, ScanSegment(9, c, 6.05, 1));
}

// Clamped knots of degree p over uneven breaks.
Vec UnevenKnots(int p, int nseg) {
  Vec k(static_cast<size_t>(p), 0.0);
  double x = 0.0;
  for (int i = 0; i <= nseg; ++i) {
    k.push_back(x);
    x += 0.4 + 0.3 * ((i * 7) % 5);
  }
  const double last = k.back();
  for (int i = 0; i < p; ++i) k.push_back(last);
  return k;
}

TEST(LowDegreeSpans, AgreeWithTheRecursionToEveryOrder) {
  for (int p = 1; p <= 4; ++p) {  // degree 4 takes de Boor: the same check holds
    const int nseg = 6;
    const Vec knot = UnevenKnots(p, nseg);
    const int ncp = static_cast<int>(knot.size()) - p - 1;
    Vec cp;
    for (int i = 0; i < ncp; ++i) cp.insert(cp.end(), {1.0 * i, std::sin(1.7 * i), 0.3 * i * i});
    for (int span = p + 1; span <= ncp; ++span) {
      for (double f : {0.0, 0.3, 0.77, 1.0}) {
        const double t = knot[span - 1] + f * (knot[span] - knot[span - 1]);
        const int nder = p + 1;
        Vec val(3 * (nder + 1)), work(4 * (nder + p + 2));
        ASSERT_EQ(zsDeBoorSpan(3, p, YNRAT, YNO, cp.data(), knot.data(), t, nder, span, YNO,
                               val.data(), work.data()),
                  0);
        for (int k = 0; k <= nder; ++k) {
          const Vec want = splref::Curve(knot, p, cp, 3, span, k, t);
          for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(val[3 * k + c], want[c], 1e-11 * (1.0 + std::fabs(want[c])))
                << "degree " << p << " span " << span << " order " << k;
          }
        }
      }
    }
  }
}

TEST(LowDegreePatches, AgreeWithTheRecursionToEveryOrder) {
  for (int mu = 1; mu <= 4; ++mu) {
    for (int mv = 1; mv <= 3; ++mv) {
      const Vec ku = UnevenKnots(mu, 3), kv = UnevenKnots(mv, 2);
      const int nup = static_cast<int>(ku.size()) - mu - 1;
      const int nvp = static_cast<int>(kv.size()) - mv - 1;
      Vec cp;
      for (int j = 0; j < nvp; ++j) {
        for (int i = 0; i < nup; ++i) {
          cp.insert(cp.end(), {i + 0.2 * j, j - 0.1 * i * i, std::cos(0.9 * i + 0.4 * j)});
        }
      }
      for (int nder : {0, 1, 2, 4}) {
      const int cnt = (nder + 1) * (nder + 2) / 2;
      Vec val(3 * cnt), work(static_cast<size_t>(zsPatchWorkSize(3, mu, mv, nder)));
      for (int su = mu + 1; su <= nup; ++su) {
        for (int sv = mv + 1; sv <= nvp; ++sv) {
          const double u = 0.35 * ku[su - 1] + 0.65 * ku[su];
          const double v = 0.8 * kv[sv - 1] + 0.2 * kv[sv];
          ASSERT_EQ(zsDeBoorPatch(3, mu, mv, nup, nvp, YNRAT, YNO, cp.data(), ku.data(),
                                  kv.data(), u, v, nder, su, sv, YNO, val.data(), work.data()),
                    0);
          for (int J = 0; J <= nder; ++J) {
            for (int b = 0; b <= J; ++b) {
              const int a = J - b;
              double want[3] = {0.0, 0.0, 0.0};
              for (int j = sv - 1 - mv; j <= sv - 1; ++j) {
                const double Bv = splref::Basis(kv, sv, j, mv, b, v);
                for (int i = su - 1 - mu; i <= su - 1; ++i) {
                  const double w = splref::Basis(ku, su, i, mu, a, u) * Bv;
                  for (int c = 0; c < 3; ++c) want[c] += w * cp[3 * (j * nup + i) + c];
                }
              }
              const double* got = val.data() + 3 * (J * (J + 1) / 2 + b);
              for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(got[c], want[c], 1e-10 * (1.0 + std::fabs(want[c])))
                    << mu << "x" << mv << " order " << a << "," << b;
              }
            }
          }
        }
      }
      }
    }
  }
}

// The general evaluators of a free curve and surface leave the memory
// layer's status and areas as a work area's allocation and release would.
class FastRoadMemoryTest : public evaltest::EvalTest {};

TEST_F(FastRoadMemoryTest, StatusesAndAreasAfterEachCall) {
  evaltest::FreeShape cs;
  cs.m = 3;
  cs.unimlt = 1;
  cs.brk = {0.0, 1.0, 2.0, 3.0};
  for (int i = 0; i < 6; ++i) cs.cp.insert(cs.cp.end(), {1.0 * i, 0.5 * i * i, 0.0});
  const YCrv* crv = Free(cs);
  evaltest::FreeSrfShape ss;
  ss.unimltu = ss.unimltv = 1;
  ss.brku = ss.brkv = {0.0, 1.0, 2.0};
  ss.nup = ss.nvp = 5;
  for (int j = 0; j < 5; ++j) {
    for (int i = 0; i < 5; ++i) ss.cp.insert(ss.cp.end(), {1.0 * i, 1.0 * j, 0.1 * i * j});
  }
  const YSrf* srf = FreeSurface(ss);
  const wmtest::Usage before = wmtest::ReportOf(wmcomn_.uid);
  double val[30];
  const double uv[2] = {0.7, 1.3};
  wmcomn_.errno_ = 2;
  BmStatus = -2;
  ASSERT_EQ(yvcv00(crv->bcrv_p, 1.5, 2, val), 0);
  EXPECT_EQ(wmcomn_.errno_, 0);
  EXPECT_EQ(BmStatus, 0);
  wmcomn_.errno_ = 2;
  BmStatus = -2;
  ASSERT_EQ(yvsf13(srf->bsrf_p, uv, 3, -1, -1, val), 0);
  EXPECT_EQ(wmcomn_.errno_, 0);
  EXPECT_EQ(BmStatus, 0);
  const wmtest::Usage after = wmtest::ReportOf(wmcomn_.uid);
  EXPECT_EQ(after.areas, before.areas);
  EXPECT_EQ(after.pages, before.pages);
}

}  // namespace

namespace {

// Packet lookups of the packet tables against a plain scan from the front:
// random tables of 1..6 packets with repeated and empty entries. A key held
// once must be found where the scan finds it; a key held twice at a place
// that holds it; a key held nowhere not at all.
TEST(PacketLookup, FindsWhatAScanFinds) {
  std::mt19937 rng(1907);
  std::uniform_int_distribution<int> seg(-1, 4);
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 1 + trial % 6;
    // Tables with the packet array running on past its declared length.
    std::vector<YvfcPkt> cbuf(static_cast<std::size_t>(n) + 1);
    std::vector<YvfsPkt> sbuf(static_cast<std::size_t>(n) + 1);
    auto* ct = reinterpret_cast<YvfcPktTbl*>(cbuf.data());
    auto* st = reinterpret_cast<YvfsPktTbl*>(sbuf.data());
    ct->maxsgm = n;
    ct->maxdeg = 3;
    st->maxpch = n;
    st->blkdbl = 0;
    for (int i = 0; i < n; ++i) {
      ct->packets[i] = YvfcPkt{seg(rng), nullptr};
      st->packets[i] = YvfsPkt{seg(rng), seg(rng), nullptr};
    }
    for (int a = -1; a <= 4; ++a) {
      int want = -1, held = 0;
      for (int i = 0; i < n; ++i) {
        if (ct->packets[i].seg != a) continue;
        if (want < 0) want = i;
        ++held;
      }
      const int got = yspl::FindCurvePacket(ct, a);
      if (held <= 1) {
        EXPECT_EQ(got, want) << "trial " << trial << " seg " << a;
      } else {
        ASSERT_GE(got, 0) << "trial " << trial << " seg " << a;
        EXPECT_EQ(ct->packets[got].seg, a) << "trial " << trial;
      }
      for (int b = -1; b <= 4; ++b) {
        want = -1;
        held = 0;
        for (int i = 0; i < n; ++i) {
          if (st->packets[i].segu != a || st->packets[i].segv != b) continue;
          if (want < 0) want = i;
          ++held;
        }
        const int sgot = yspl::FindSurfacePacket(st, a, b);
        if (held <= 1) {
          EXPECT_EQ(sgot, want) << "trial " << trial << " patch " << a << "," << b;
        } else {
          ASSERT_GE(sgot, 0) << "trial " << trial << " patch " << a << "," << b;
          EXPECT_EQ(st->packets[sgot].segu, a);
          EXPECT_EQ(st->packets[sgot].segv, b);
        }
      }
    }
  }
}

// Tables kept as the kernel keeps them (each key once, moved to the front
// when used, the last packet taken for a new key): after every step the
// lookup of every key agrees with a plain scan, for tables of 1..40
// packets, several tables at once (so that their hints share slots), and
// also after the table was rearranged behind the hints' back.
TEST(PacketLookup, HintsFollowTheMovesOfTheTable) {
  std::mt19937 rng(2719);
  constexpr int kTables = 3;
  for (int trial = 0; trial < 60; ++trial) {
    const int n = 1 + (trial * 7) % 40;
    const int keys = n + 1 + trial % 9;  // more keys than packets: evictions
    std::uniform_int_distribution<int> pick(1, keys);
    std::vector<std::vector<YvfcPkt>> cbuf(kTables, std::vector<YvfcPkt>(n + 1));
    std::vector<std::vector<YvfsPkt>> sbuf(kTables, std::vector<YvfsPkt>(n + 1));
    std::vector<YvfcPktTbl*> ct(kTables);
    std::vector<YvfsPktTbl*> st(kTables);
    for (int t = 0; t < kTables; ++t) {
      ct[t] = reinterpret_cast<YvfcPktTbl*>(cbuf[t].data());
      st[t] = reinterpret_cast<YvfsPktTbl*>(sbuf[t].data());
      ct[t]->maxsgm = n;
      ct[t]->maxdeg = 3;
      st[t]->maxpch = n;
      st[t]->blkdbl = 0;
      for (int i = 0; i < n; ++i) {
        ct[t]->packets[i] = YvfcPkt{-1, nullptr};
        st[t]->packets[i] = YvfsPkt{-1, -1, nullptr};
      }
    }
    auto scan_c = [&](const YvfcPktTbl* tb, int a) {
      for (int i = 0; i < n; ++i) {
        if (tb->packets[i].seg == a) return i;
      }
      return -1;
    };
    auto scan_s = [&](const YvfsPktTbl* tb, int a, int b) {
      for (int i = 0; i < n; ++i) {
        if (tb->packets[i].segu == a && tb->packets[i].segv == b) return i;
      }
      return -1;
    };
    for (int step = 0; step < 300; ++step) {
      const int t = step % kTables;
      // One use: found ones move to the front, new ones take the last packet.
      const int a = pick(rng), b = pick(rng);
      int i = yspl::FindCurvePacket(ct[t], a);
      ASSERT_EQ(i, scan_c(ct[t], a)) << "trial " << trial << " step " << step;
      if (i < 0) {
        yspl::CurvePacketToFront(ct[t], n - 1);
        ct[t]->packets[0].seg = a;
      } else {
        yspl::CurvePacketToFront(ct[t], i);
      }
      i = yspl::FindSurfacePacket(st[t], a, b);
      ASSERT_EQ(i, scan_s(st[t], a, b)) << "trial " << trial << " step " << step;
      if (i < 0) {
        yspl::SurfacePacketToFront(st[t], n - 1);
        st[t]->packets[0].segu = a;
        st[t]->packets[0].segv = b;
      } else {
        yspl::SurfacePacketToFront(st[t], i);
      }
      if (step % 50 == 49) {
        // Rearranged without the moves that write hints.
        std::shuffle(ct[t]->packets, ct[t]->packets + n, rng);
        std::shuffle(st[t]->packets, st[t]->packets + n, rng);
      }
      // Every key of every table agrees with the scan.
      for (int u = 0; u < kTables; ++u) {
        for (int k = 1; k <= keys; ++k) {
          ASSERT_EQ(yspl::FindCurvePacket(ct[u], k), scan_c(ct[u], k)) << "trial " << trial;
          ASSERT_EQ(yspl::FindSurfacePacket(st[u], k, b), scan_s(st[u], k, b))
              << "trial " << trial;
        }
        for (int j = 0; j < n; ++j) {
          const YvfsPkt& q = st[u]->packets[j];
          if (q.segu > 0) {
            ASSERT_EQ(yspl::FindSurfacePacket(st[u], q.segu, q.segv), j);
          }
        }
      }
    }
  }
}

}  // namespace
