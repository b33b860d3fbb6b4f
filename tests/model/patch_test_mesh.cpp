#include "tests/model/patch_test_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace phtest {

MdlPtr MakeModel(const std::vector<NFacDat>& fac, const std::vector<NVtxDat>& vtx,
                 const std::vector<NBptDat>& bpt, const std::vector<NTrcDat>& trc) {
  const std::size_t size = sizeof(NMdlDat) + 16 * fac.size() + 48 * vtx.size() +
                           80 * bpt.size() + 16 * trc.size();
  auto* m = static_cast<NMdlDat*>(std::calloc(1, size));
  m->type = 1;
  m->facnum = static_cast<std::int32_t>(fac.size());
  m->vtxnum = static_cast<std::int32_t>(vtx.size());
  m->bptnum = static_cast<std::int32_t>(bpt.size());
  m->trcnum = static_cast<std::int32_t>(trc.size());
  NSglbLayMdl(m, false);
  if (!fac.empty()) std::memcpy(NMdlFacA(m), fac.data(), 16 * fac.size());
  if (!vtx.empty()) std::memcpy(NMdlVtxA(m), vtx.data(), 48 * vtx.size());
  if (!bpt.empty()) std::memcpy(NMdlBptA(m), bpt.data(), 80 * bpt.size());
  if (!trc.empty()) std::memcpy(NMdlTrcA(m), trc.data(), 16 * trc.size());
  return MdlPtr(m);
}

namespace {

// Face number (from 1) of the grid holding (x, y); 0 outside the grid.
std::int32_t FaceAt(const Grid& g, double x, double y) {
  const double u = x / g.h, v = y / g.h;
  const int c = static_cast<int>(std::floor(u)), r = static_cast<int>(std::floor(v));
  if (c < 0 || r < 0 || c >= g.nu || r >= g.nv) return 0;
  return 2 * (r * g.nu + c) + (v - r > u - c ? 1 : 2);
}

bool InsideArea(const std::vector<Loop>& loops, double x, double y) {
  bool in = false;
  for (const Loop& l : loops) {
    const std::size_t n = l.pts.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const P2& a = l.pts[i];
      const P2& b = l.pts[j];
      if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) {
        in = !in;
      }
    }
  }
  return in;
}

double Signed2(const std::vector<P2>& p) {
  double a = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const P2& u = p[i];
    const P2& v = p[(i + 1) % p.size()];
    a += u[0] * v[1] - v[0] * u[1];
  }
  return a;
}

}  // namespace

Traced Trace(const Grid& g, const std::vector<Loop>& loops) {
  Traced t;
  for (int r = 0; r <= g.nv; ++r) {
    for (int c = 0; c <= g.nu; ++c) {
      const double x = c * g.h, y = r * g.h;
      t.vtx.push_back(NVtxDat{x, y, g.Z(x, y), 0.0, 0.0, 1.0});
    }
  }
  auto vno = [&g](int r, int c) { return r * (g.nu + 1) + c + 1; };
  for (int r = 0; r < g.nv; ++r) {
    for (int c = 0; c < g.nu; ++c) {
      t.fac.push_back(NFacDat{1, 0, 0, 0, vno(r, c), vno(r + 1, c + 1), vno(r + 1, c)});
      t.fac.push_back(NFacDat{1, 0, 0, 0, vno(r, c), vno(r, c + 1), vno(r + 1, c + 1)});
    }
  }
  // Boundary points: loop corners and the crossings with grid lines and
  // cell diagonals, each loop closed by a copy of its first point.
  for (const Loop& l : loops) {
    const std::int32_t first = static_cast<std::int32_t>(t.bpt.size());
    const std::size_t m = l.pts.size();
    std::int32_t no = 0;
    auto add = [&](double x, double y, std::int32_t bnd) {
      NBptDat b{};
      b.bndid = bnd;
      b.bptno = ++no;
      b.xyz[0] = x;
      b.xyz[1] = y;
      b.xyz[2] = g.Z(x, y);
      t.bpt.push_back(b);
    };
    for (std::size_t i = 0; i < m; ++i) {
      const P2 A = l.pts[i], B = l.pts[(i + 1) % m];
      const std::int32_t bnd = l.bndid0 + static_cast<std::int32_t>(i);
      add(A[0], A[1], bnd);
      const double dx = B[0] - A[0], dy = B[1] - A[1];
      std::vector<double> ts;
      auto hits = [&ts](double a0, double da) {
        if (da == 0.0) return;
        for (int k = -200; k <= 200; ++k) {
          const double tt = (k - a0) / da;
          if (tt > 1e-12 && tt < 1.0 - 1e-12) ts.push_back(tt);
        }
      };
      hits(A[0] / g.h, dx / g.h);
      hits(A[1] / g.h, dy / g.h);
      hits((A[1] - A[0]) / g.h, (dy - dx) / g.h);
      std::sort(ts.begin(), ts.end());
      double last = -1.0;
      for (double tt : ts) {
        if (tt - last < 1e-12) continue;
        last = tt;
        add(A[0] + tt * dx, A[1] + tt * dy, bnd);
      }
    }
    add(l.pts[0][0], l.pts[0][1], 0);
    const std::int32_t lastno = static_cast<std::int32_t>(t.bpt.size());
    t.bpt[static_cast<std::size_t>(first)].seflg = 1;
    t.bpt[static_cast<std::size_t>(first)].seno = lastno;
    t.bpt.back().seflg = 2;
    t.bpt.back().seno = first + 1;
  }
  // Passes: runs of consecutive segments of a loop in one face; a segment
  // along a mesh edge runs in both faces of the edge.
  std::map<std::int32_t, std::vector<NTrcDat>> pass;
  for (std::size_t p = 0; p + 1 < t.bpt.size(); ++p) {
    if (t.bpt[p].seflg == 2) continue;
    const double* a = t.bpt[p].xyz;
    const double* b = t.bpt[p + 1].xyz;
    const double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
    const double dx = b[0] - a[0], dy = b[1] - a[1], len = std::hypot(dx, dy);
    const double e = 1e-7 * g.h;
    std::int32_t f[2] = {FaceAt(g, mx - e * dy / len, my + e * dx / len),
                         FaceAt(g, mx + e * dy / len, my - e * dx / len)};
    if (f[1] == f[0]) f[1] = 0;
    for (std::int32_t fn : f) {
      if (fn == 0) continue;
      auto& v = pass[fn];
      const auto sp = static_cast<std::int32_t>(p + 1);
      if (!v.empty() && v.back().epno == sp) {
        v.back().epno = sp + 1;
      } else {
        v.push_back(NTrcDat{fn, 0, sp, sp + 1});
      }
    }
  }
  for (auto& [fn, v] : pass) {
    std::sort(v.begin(), v.end(), [](const NTrcDat& x, const NTrcDat& y) {
      return x.spno != y.spno ? x.spno < y.spno : x.epno < y.epno;
    });
    for (const NTrcDat& r : v) t.trc.push_back(r);
    t.fac[static_cast<std::size_t>(fn - 1)].valid = 3;
  }
  for (NFacDat& f : t.fac) {
    if (f.valid == 3) continue;
    double cx = 0.0, cy = 0.0;
    for (std::int32_t vn : {f.vtx1, f.vtx2, f.vtx3}) {
      cx += t.vtx[static_cast<std::size_t>(vn - 1)].x / 3.0;
      cy += t.vtx[static_cast<std::size_t>(vn - 1)].y / 3.0;
    }
    f.valid = InsideArea(loops, cx, cy) ? 1 : 2;
  }
  t.mdl = MakeModel(t.fac, t.vtx, t.bpt, t.trc);
  return t;
}

double InsideFraction(const P2& p1, const P2& p2, const P2& p3, const std::vector<Loop>& loops) {
  std::vector<P2> tri = {p1, p2, p3};
  const double full = Signed2(tri);
  if (full < 0.0) std::swap(tri[1], tri[2]);
  double sum = 0.0;
  for (const Loop& l : loops) {
    std::vector<P2> poly = l.pts;
    for (int e = 0; e < 3 && !poly.empty(); ++e) {
      const P2 A = tri[static_cast<std::size_t>(e)], B = tri[static_cast<std::size_t>((e + 1) % 3)];
      auto side = [&A, &B](const P2& p) {
        return (B[0] - A[0]) * (p[1] - A[1]) - (B[1] - A[1]) * (p[0] - A[0]);
      };
      std::vector<P2> out;
      for (std::size_t i = 0; i < poly.size(); ++i) {
        const P2& P = poly[i];
        const P2& Q = poly[(i + 1) % poly.size()];
        const double sp = side(P), sq = side(Q);
        if (sp >= 0.0) out.push_back(P);
        if ((sp >= 0.0) != (sq >= 0.0)) {
          const double u = sp / (sp - sq);
          out.push_back(P2{P[0] + u * (Q[0] - P[0]), P[1] + u * (Q[1] - P[1])});
        }
      }
      poly = out;
    }
    if (poly.size() >= 3) sum += Signed2(poly);
  }
  return sum / std::fabs(full);
}

void PatchTest::SetUp() {
  mtest::ModelTest::SetUp();
  NSglbInt();
  pch_.assign(NSGLB_PCHMAX, HdPatch2{});
  ph_ = Plyhedron2{};
  ph_.patchA = pch_.data();
}

void PatchTest::TearDown() {
  NSglbTrm();
  mtest::ModelTest::TearDown();
}

int PatchTest::Convert(const NMdlDat* m, double tol, int* idx) {
  EXPECT_EQ(NSglbPhWrkGet(0, nullptr), 0);
  return NSglbPhChgRef(m, tol, idx, &ph_);
}

double Area2(const bplySP* o, std::int32_t n) {
  double a = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const bplySP& u = o[i];
    const bplySP& v = o[(i + 1) % n];
    a += u.s * v.t - v.s * u.t;
  }
  return a;
}

}  // namespace phtest
