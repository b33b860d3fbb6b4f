// The program's polyhedral model blocks of triangle lists (see tool_drop.h).
#include <cmath>
#include <cstring>

#include "tests/support/tool_drop.h"

namespace tooldrop {

namespace {

V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

MdlPtr TriModel(const std::vector<Tri>& tris, std::int32_t entid) {
  const std::size_t nf = tris.size(), nv = 3 * nf;
  auto* m = static_cast<NMdlDat*>(std::calloc(1, sizeof(NMdlDat) + 16 * nf + 48 * nv));
  m->type = 1;
  m->entid = entid;
  m->facnum = static_cast<std::int32_t>(nf);
  m->vtxnum = static_cast<std::int32_t>(nv);
  NSglbLayMdl(m, false);
  NFacDat* fac = NMdlFacA(m);
  NVtxDat* vtx = NMdlVtxA(m);
  double box[6] = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  for (std::size_t i = 0; i < nf; ++i) {
    const Tri& t = tris[i];
    V3 n = Cross(Sub(t.b, t.a), Sub(t.c, t.a));
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len > 0.0) {
      for (double& c : n) c /= len;
    }
    fac[i].valid = 1;
    const auto base = static_cast<std::int32_t>(3 * i);
    fac[i].vtx1 = base + 1;
    fac[i].vtx2 = base + 2;
    fac[i].vtx3 = base + 3;
    const V3* ps[3] = {&t.a, &t.b, &t.c};
    for (int k = 0; k < 3; ++k) {
      NVtxDat& v = vtx[3 * i + static_cast<std::size_t>(k)];
      v = {(*ps[k])[0], (*ps[k])[1], (*ps[k])[2], n[0], n[1], n[2]};
      for (int c = 0; c < 3; ++c) {
        box[2 * c] = std::min(box[2 * c], (*ps[k])[static_cast<std::size_t>(c)]);
        box[2 * c + 1] = std::max(box[2 * c + 1], (*ps[k])[static_cast<std::size_t>(c)]);
      }
    }
  }
  std::memcpy(m->box, box, sizeof box);
  return MdlPtr(m);
}

}  // namespace tooldrop
