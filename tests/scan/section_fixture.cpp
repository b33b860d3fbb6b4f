#include "scan/block_internal.h"
#include "tests/scan/section_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace scnfx {

namespace {

V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 mul(const V3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const V3& a) { return std::sqrt(dot(a, a)); }
V3 unit(const V3& a) { return mul(a, 1.0 / norm(a)); }

V3 vpos(const NMdlDat* m, int no) {
  const NVtxDat& v = NMdlVtxA(m)[no - 1];
  return {v.x, v.y, v.z};
}

bool inPoly(const std::vector<UV>& P, double u, double v) {
  bool in = false;
  for (size_t i = 0, j = P.size() - 1; i < P.size(); j = i++) {
    if ((P[i][1] > v) != (P[j][1] > v) && u < (P[j][0] - P[i][0]) * (v - P[i][1]) / (P[j][1] - P[i][1]) + P[i][0])
      in = !in;
  }
  return in;
}

// Face (from 1) of the grid holding (u, v) by its cell and triangle.
int faceAt(const Grid& g, double u, double v, double* a, double* b, int* r, int* c) {
  const double fu = (u - g.u0) / (g.u1 - g.u0) * g.unum, fv = (v - g.v0) / (g.v1 - g.v0) * g.vnum;
  *c = std::min(std::max(static_cast<int>(std::floor(fu)), 0), g.unum - 1);
  *r = std::min(std::max(static_cast<int>(std::floor(fv)), 0), g.vnum - 1);
  *a = fu - *c;
  *b = fv - *r;
  const int cell = *r * g.unum + *c;
  return *b > *a ? 2 * cell + 1 : 2 * cell + 2;
}

int vno(const Grid& g, int r, int c) { return r * (g.unum + 1) + c + 1; }

// Point of the piecewise linear mesh at (u, v), and the normal
// interpolated likewise (not unit), so that the point moved by d times it
// lies on the mesh offset by d.
void meshAt(const Grid& g, const std::vector<NVtxDat>& vtx, double u, double v, V3* p, V3* n) {
  double a, b;
  int r, c;
  const int f = faceAt(g, u, v, &a, &b, &r, &c);
  int q[3];
  double w[3];
  if (f % 2 == 1) {  // (0,0), (1,1), (0,1)
    q[0] = vno(g, r, c), q[1] = vno(g, r + 1, c + 1), q[2] = vno(g, r + 1, c);
    w[0] = 1 - b, w[1] = a, w[2] = b - a;
  } else {  // (0,0), (1,0), (1,1)
    q[0] = vno(g, r, c), q[1] = vno(g, r, c + 1), q[2] = vno(g, r + 1, c + 1);
    w[0] = 1 - a, w[1] = a - b, w[2] = b;
  }
  *p = {0, 0, 0};
  *n = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    const NVtxDat& x = vtx[static_cast<size_t>(q[k] - 1)];
    *p = add(*p, mul(V3{x.x, x.y, x.z}, w[k]));
    *n = add(*n, mul(V3{x.nx, x.ny, x.nz}, w[k]));
  }
}

}  // namespace

Grid Sphere(double R, int unum, int vnum) {
  Grid g;
  g.unum = unum;
  g.vnum = vnum;
  g.u1 = 2 * M_PI;
  g.v0 = -1.2;
  g.v1 = 1.2;
  g.f = [R](double u, double v, V3& p, V3& n) {
    n = {std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v)};
    p = mul(n, R);
  };
  return g;
}

Grid Cylinder(double R, double L, int unum, int vnum) {
  Grid g;
  g.unum = unum;
  g.vnum = vnum;
  g.u1 = L;
  g.v1 = M_PI;
  // Su = (1, 0, 0), Sv = (0, -R sin v, R cos v): Su x Sv = (0, -R cos v, -R sin v).
  g.f = [R](double u, double v, V3& p, V3& n) {
    p = {u, R * std::cos(v), R * std::sin(v)};
    n = {0, -std::cos(v), -std::sin(v)};
  };
  return g;
}

Grid Bicubic(int unum, int vnum) {
  Grid g;
  g.unum = unum;
  g.vnum = vnum;
  g.u1 = 4;
  g.v1 = 4;
  g.f = [](double u, double v, V3& p, V3& n) {
    const double z = 0.02 * u * u * u - 0.1 * u * v + 0.015 * v * v * v + 0.05 * u * u * v;
    const double zu = 0.06 * u * u - 0.1 * v + 0.1 * u * v, zv = -0.1 * u + 0.045 * v * v + 0.05 * u * u;
    p = {u, v, z};
    n = unit(V3{-zu, -zv, 1});
  };
  g.trim = {{0.63, 0.41}, {3.37, 0.77}, {3.58, 2.93}, {2.11, 3.61}, {0.47, 2.83}, {1.33, 1.87}};
  return g;
}

Grid Cup(int unum, int vnum) {
  Grid g;
  g.unum = unum;
  g.vnum = vnum;
  g.u0 = g.v0 = -1;
  g.u1 = g.v1 = 1;
  // (x, y, z) = (u, u^2 + v^2, v): Su = (1, 2u, 0), Sv = (0, 2v, 1).
  g.f = [](double u, double v, V3& p, V3& n) {
    p = {u, u * u + v * v, v};
    n = unit(cross(V3{1, 2 * u, 0}, V3{0, 2 * v, 1}));
  };
  return g;
}

NMdlDat* MakeMesh(const Grid& g) {
  const int U = g.unum + 1;
  std::vector<double> us, vs;
  for (int c = 0; c <= g.unum; ++c) us.push_back(g.u0 + (g.u1 - g.u0) * c / g.unum);
  for (int r = 0; r <= g.vnum; ++r) vs.push_back(g.v0 + (g.v1 - g.v0) * r / g.vnum);
  std::vector<NVtxDat> vtx;
  for (int r = 0; r <= g.vnum; ++r) {
    for (int c = 0; c <= g.unum; ++c) {
      V3 p, n;
      g.f(us[static_cast<size_t>(c)], vs[static_cast<size_t>(r)], p, n);
      vtx.push_back({p[0], p[1], p[2], n[0], n[1], n[2]});
    }
  }
  std::vector<NFacDat> fac;
  for (int r = 0; r < g.vnum; ++r) {
    for (int c = 0; c < g.unum; ++c) {
      const int a = vno(g, r, c);
      fac.push_back({1, 0, 0, 0, a, a + U + 1, a + U});
      fac.push_back({1, 0, 0, 0, a, a + 1, a + U + 1});
    }
  }
  std::vector<NBptDat> bpt;
  std::vector<NTrcDat> trc;
  std::vector<NBlnDat> bln;
  if (!g.trim.empty()) {
    const double du = (g.u1 - g.u0) / g.unum, dv = (g.v1 - g.v0) / g.vnum;
    std::vector<UV> pts;
    const size_t n = g.trim.size();
    for (size_t k = 0; k < n; ++k) {
      const UV A = g.trim[k], B = g.trim[(k + 1) % n];
      std::vector<double> ts;
      auto lines = [&](double a, double b) {  // crossings of a + t (b - a) with the integers
        if (std::fabs(b - a) < 1e-15) return;
        for (int i = static_cast<int>(std::ceil(std::min(a, b))); i <= static_cast<int>(std::floor(std::max(a, b)));
             ++i) {
          const double t = (i - a) / (b - a);
          if (t > 1e-12 && t < 1 - 1e-12) ts.push_back(t);
        }
      };
      const double au = (A[0] - g.u0) / du, av = (A[1] - g.v0) / dv, bu = (B[0] - g.u0) / du, bv = (B[1] - g.v0) / dv;
      lines(au, bu);
      lines(av, bv);
      lines(au - av, bu - bv);
      std::sort(ts.begin(), ts.end());
      pts.push_back(A);
      for (double t : ts) pts.push_back({A[0] + t * (B[0] - A[0]), A[1] + t * (B[1] - A[1])});
    }
    pts.push_back(g.trim[0]);
    const int nb = static_cast<int>(pts.size());
    for (int j = 0; j < nb; ++j) {
      NBptDat b;
      std::memset(&b, 0, sizeof b);
      b.bndid = g.bndid;
      b.seflg = j == 0 ? 1 : j == nb - 1 ? 2 : 0;
      b.seno = j == 0 ? nb : j == nb - 1 ? 1 : 0;
      b.bptno = j + 1;
      b.orgflg = j == 0 || j == nb - 1 ? 1 : 0;
      V3 p, sn;
      meshAt(g, vtx, pts[static_cast<size_t>(j)][0], pts[static_cast<size_t>(j)][1], &p, &sn);
      for (int a = 0; a < 3; ++a) {
        b.xyz[a] = p[static_cast<size_t>(a)];
        b.nrm[a] = sn[static_cast<size_t>(a)];
      }
      b.prm = j;
      bpt.push_back(b);
    }
    // Runs of consecutive segments in one face, then ordered by face.
    for (int j = 0; j + 1 < nb; ++j) {
      const UV& a = pts[static_cast<size_t>(j)];
      const UV& b = pts[static_cast<size_t>(j + 1)];
      double fa, fb;
      int r, c;
      const int f = faceAt(g, 0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), &fa, &fb, &r, &c);
      if (!trc.empty() && trc.back().facno == f && trc.back().epno == j + 1) {
        trc.back().epno = j + 2;
      } else {
        trc.push_back({f, 0, j + 1, j + 2});
      }
    }
    std::stable_sort(trc.begin(), trc.end(), [](const NTrcDat& x, const NTrcDat& y) { return x.facno < y.facno; });
    for (const NTrcDat& t : trc) fac[static_cast<size_t>(t.facno - 1)].valid = 3;
    for (int r = 0; r < g.vnum; ++r) {
      for (int c = 0; c < g.unum; ++c) {
        for (int k = 0; k < 2; ++k) {
          NFacDat& f = fac[static_cast<size_t>(2 * (r * g.unum + c) + k)];
          if (f.valid == 3) continue;
          const double cu = g.u0 + (c + (k == 0 ? 1.0 / 3 : 2.0 / 3)) * du;
          const double cv = g.v0 + (r + (k == 0 ? 2.0 / 3 : 1.0 / 3)) * dv;
          f.valid = inPoly(g.trim, cu, cv) ? 1 : 2;
        }
      }
    }
    bln.push_back({g.bndid, 0, 1, nb});
  }
  NMdlDat hdr;
  std::memset(&hdr, 0, sizeof hdr);
  hdr.type = 1;
  hdr.entid = g.entid;
  hdr.unum = g.unum;
  hdr.vnum = g.vnum;
  hdr.facnum = static_cast<std::int32_t>(fac.size());
  hdr.vtxnum = static_cast<std::int32_t>(vtx.size());
  hdr.bptnum = static_cast<std::int32_t>(bpt.size());
  hdr.trcnum = static_cast<std::int32_t>(trc.size());
  hdr.blnnum = static_cast<std::int32_t>(bln.size());
  NSglbLayMdl(&hdr, true);
  std::int32_t size = 0;
  if (NSglbSizMdl(&hdr, &size) != 0) return nullptr;
  auto* blk = static_cast<unsigned char*>(std::calloc(1, static_cast<size_t>(size)));
  auto* m = reinterpret_cast<NMdlDat*>(blk);
  std::memcpy(m, &hdr, sizeof hdr);
  std::memcpy(NMdlUprmA(m), us.data(), us.size() * sizeof(double));
  std::memcpy(NMdlVprmA(m), vs.data(), vs.size() * sizeof(double));
  std::memcpy(NMdlFacA(m), fac.data(), fac.size() * sizeof(NFacDat));
  std::memcpy(NMdlVtxA(m), vtx.data(), vtx.size() * sizeof(NVtxDat));
  if (!bpt.empty()) std::memcpy(NMdlBptA(m), bpt.data(), bpt.size() * sizeof(NBptDat));
  if (!trc.empty()) std::memcpy(NMdlTrcA(m), trc.data(), trc.size() * sizeof(NTrcDat));
  if (!bln.empty()) std::memcpy(NMdlBlnA(m), bln.data(), bln.size() * sizeof(NBlnDat));
  const double big = 1e300;
  double box[6] = {big, -big, big, -big, big, -big};
  for (const NFacDat& f : fac) {
    if (f.valid == 2) continue;
    for (int no : {f.vtx1, f.vtx2, f.vtx3}) {
      const V3 p = vpos(m, no);
      for (int a = 0; a < 3; ++a) {
        box[2 * a] = std::min(box[2 * a], p[static_cast<size_t>(a)]);
        box[2 * a + 1] = std::max(box[2 * a + 1], p[static_cast<size_t>(a)]);
      }
    }
  }
  std::memcpy(m->box, box, sizeof box);
  return m;
}

NMdlDat* OffsetProjected(const NMdlDat* base, double d) {
  std::int32_t size = 0;
  NSglbSizMdl(base, &size);
  auto* m = static_cast<NMdlDat*>(std::malloc(static_cast<size_t>(size)));
  std::memcpy(m, base, static_cast<size_t>(size));
  for (std::int32_t i = 0; i < m->vtxnum; ++i) {
    NVtxDat& v = NMdlVtxA(m)[i];
    v.x += d * v.nx;
    v.y += d * v.ny;
    v.z += d * v.nz;
  }
  NBptDat* bp = NMdlBptA(m);
  for (std::int32_t i = 0; i < m->bptnum; ++i) {
    for (int a = 0; a < 3; ++a) bp[i].xyz[a] += d * bp[i].nrm[a];
  }
  for (std::int32_t r = 0; r < m->trcnum; ++r) {
    const NTrcDat& t = NMdlTrcA(m)[r];
    const NFacDat& f = NMdlFacA(m)[t.facno - 1];
    const V3 a = vpos(m, f.vtx1);
    const V3 n = unit(cross(sub(vpos(m, f.vtx2), a), sub(vpos(m, f.vtx3), a)));
    for (std::int32_t j = t.spno; j <= t.epno; ++j) {
      V3 p{bp[j - 1].xyz[0], bp[j - 1].xyz[1], bp[j - 1].xyz[2]};
      p = sub(p, mul(n, dot(n, sub(p, a))));
      for (int k = 0; k < 3; ++k) bp[j - 1].xyz[k] = p[static_cast<size_t>(k)];
    }
  }
  return m;
}

std::vector<Seg> Brute(const NMdlDat* m, const Grid& g, int axis, double pos) {
  std::vector<Seg> out;
  const auto ax = static_cast<size_t>(axis);
  const double du = (g.u1 - g.u0) / g.unum, dv = (g.v1 - g.v0) / g.vnum;
  auto uvOf = [&](int no, double* u, double* v) {
    *u = g.u0 + ((no - 1) % (g.unum + 1)) * du;
    *v = g.v0 + ((no - 1) / (g.unum + 1)) * dv;
  };
  for (std::int32_t fi = 1; fi <= m->facnum; ++fi) {
    const NFacDat& f = NMdlFacA(m)[fi - 1];
    if (f.valid == 2) continue;
    const int vn[3] = {f.vtx1, f.vtx2, f.vtx3};
    V3 P[3];
    double s[3];
    for (int k = 0; k < 3; ++k) {
      P[k] = vpos(m, vn[k]);
      s[k] = P[k][ax] - pos;
    }
    std::vector<V3> hit;
    for (int k = 0; k < 3; ++k) {
      const int l = (k + 1) % 3;
      if ((s[k] < 0 && s[l] > 0) || (s[k] > 0 && s[l] < 0)) {
        hit.push_back(add(P[k], mul(sub(P[l], P[k]), s[k] / (s[k] - s[l]))));
      }
    }
    if (hit.size() != 2) continue;
    if (f.valid == 1) {
      out.push_back({hit[0], hit[1]});
      continue;
    }
    // Clip to the trimmed region: crossings with the boundary segments in
    // this face, each interval kept when its middle lies inside.
    const V3 A = hit[0], B = hit[1], AB = sub(B, A);
    const double L2 = dot(AB, AB);
    std::vector<double> ts = {0.0, 1.0};
    const NBptDat* bp = NMdlBptA(m);
    for (std::int32_t r = 0; r < m->trcnum; ++r) {
      const NTrcDat& t = NMdlTrcA(m)[r];
      if (t.facno != fi) continue;
      for (std::int32_t j = t.spno; j < t.epno; ++j) {
        const V3 p{bp[j - 1].xyz[0], bp[j - 1].xyz[1], bp[j - 1].xyz[2]};
        const V3 q{bp[j].xyz[0], bp[j].xyz[1], bp[j].xyz[2]};
        const double sp = p[ax] - pos, sq = q[ax] - pos;
        if ((sp < 0) == (sq < 0) || sp == sq) continue;
        const V3 x = add(p, mul(sub(q, p), sp / (sp - sq)));
        const double tt = dot(sub(x, A), AB) / L2;
        if (tt > 0 && tt < 1 && DistPntSeg(x, A, B) < 1e-7) ts.push_back(tt);
      }
    }
    std::sort(ts.begin(), ts.end());
    double uA[3], vA[3];
    for (int k = 0; k < 3; ++k) uvOf(vn[k], &uA[k], &vA[k]);
    const V3 nrm = cross(sub(P[1], P[0]), sub(P[2], P[0]));
    for (size_t k = 0; k + 1 < ts.size(); ++k) {
      if (ts[k + 1] - ts[k] < 1e-12) continue;
      const V3 M = add(A, mul(AB, 0.5 * (ts[k] + ts[k + 1])));
      // Barycentric coordinates of M in the face.
      const double w0 = dot(cross(sub(P[1], M), sub(P[2], M)), nrm) / dot(nrm, nrm);
      const double w1 = dot(cross(sub(P[2], M), sub(P[0], M)), nrm) / dot(nrm, nrm);
      const double w2 = 1 - w0 - w1;
      const double u = w0 * uA[0] + w1 * uA[1] + w2 * uA[2], v = w0 * vA[0] + w1 * vA[1] + w2 * vA[2];
      if (inPoly(g.trim, u, v)) out.push_back({add(A, mul(AB, ts[k])), add(A, mul(AB, ts[k + 1]))});
    }
  }
  return out;
}

double DistPntSeg(const V3& p, const V3& a, const V3& b) {
  const V3 ab = sub(b, a);
  const double l2 = dot(ab, ab);
  double t = l2 > 0 ? dot(sub(p, a), ab) / l2 : 0.0;
  t = std::min(1.0, std::max(0.0, t));
  return norm(sub(p, add(a, mul(ab, t))));
}

double DistPntTri(const V3& p, const V3& a, const V3& b, const V3& c) {
  const V3 n = cross(sub(b, a), sub(c, a));
  const double nn = dot(n, n);
  if (nn > 0) {
    const V3 q = sub(p, mul(n, dot(sub(p, a), n) / nn));
    const double w0 = dot(cross(sub(b, q), sub(c, q)), n), w1 = dot(cross(sub(c, q), sub(a, q)), n),
                 w2 = dot(cross(sub(a, q), sub(b, q)), n);
    if (w0 >= 0 && w1 >= 0 && w2 >= 0) return norm(sub(p, q));
  }
  return std::min({DistPntSeg(p, a, b), DistPntSeg(p, b, c), DistPntSeg(p, c, a)});
}

double DistToMesh(const NMdlDat* m, const V3& p) {
  double best = 1e300;
  for (std::int32_t fi = 0; fi < m->facnum; ++fi) {
    const NFacDat& f = NMdlFacA(m)[fi];
    if (f.valid == 2) continue;
    best = std::min(best, DistPntTri(p, vpos(m, f.vtx1), vpos(m, f.vtx2), vpos(m, f.vtx3)));
  }
  return best;
}

NSscnfCtPln PlaneX(double x) {
  NSscnfCtPln p;
  std::memset(&p, 0, sizeof p);
  p.entTyp = 311;
  p.orgA[0] = x;
  p.nrmA[0] = 1;
  return p;
}

NSscnfCtPln PlaneY(double y) {
  NSscnfCtPln p;
  std::memset(&p, 0, sizeof p);
  p.entTyp = 311;
  p.orgA[1] = y;
  p.nrmA[1] = -1;
  return p;
}

NSkvnfCalCnd Cond() {
  NSkvnfCalCnd c;
  std::memset(&c, 0, sizeof c);
  c.tol = 0.01;
  c.dist = 0.01;
  c.ang = 0.01;
  c.thinFlg = 0;
  c.toolRad = 0.5;
  return c;
}

void SectionTest::SetUp() {
  ASSERT_EQ(BmInit(4096), 0);
  held_.Note();
  cond_ = Cond();
}

void SectionTest::TearDown() {
  held_.Check();
  BmTerm();
}

void SectionTest::FreeIdx(NSscnfTPlyIdx* idx, int numPln) {
  if (idx == nullptr) return;
  for (int i = 0; i < numPln; ++i) {
    for (int k = 0; k < idx[i].numPlyL; ++k) BmFreeArea(idx[i].tPlyLSP[k].PNTP);
    if (idx[i].tPlyLSP != nullptr) BmFreeArea(idx[i].tPlyLSP);
  }
  BmFreeArea(idx);
}

}  // namespace scnfx
