// Models the benchmarks park their meshes on: a read model of count planes
// written through the entity store itself.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <time.h>

#include "common/nscmn.h"

#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"

// Writes count unit planes into file and opens it for reading; *first is
// the id of the first plane. 0, or -1 when the store refuses a step.
inline int BenchPlaneModel(const std::string& file, std::int32_t count, std::int32_t* first) {
  NSatrPln p{};
  p.type = NSATR_PLN;
  const double box[6] = {0, 1, 0, 1, 0, 0};
  std::memcpy(p.MINMAX, box, sizeof box);
  p.nrm[2] = p.srfnrm[2] = 1;
  NSentRec rec{};
  rec.type = NSATR_PLN;
  rec.atrP = &p;
  std::int32_t id = 0, fd = 0;
  if (NSapiPutOpn(nullptr, file.c_str()) != 0) return -1;
  for (std::int32_t k = 0; k < count; ++k) {
    if (NSapiPutNce(nullptr, &rec, &id) != 0) return -1;
  }
  if (NSapiPutCls(0, nullptr) != 0 || NSapiGetOpn(nullptr, file.c_str(), nullptr, &fd) != 0) {
    return -1;
  }
  *first = NSapiMkId(fd, 1);
  return 0;
}

inline double BenchWavyHeight(double x, double y) { return 2.0 * std::sin(x / 7.0) * std::cos(y / 9.0); }

// Height of a surface over the plan: z = height(x, y).
using BenchHeight = double (*)(double x, double y);

// The mesh of cells [i0, i1) x [j0, j1) of an n x n grid over [0, 100]^2
// of the surface height (the wavy one by default; C library heap), and its
// box.
inline NMdlDat* BenchWavyTile(int n, int i0, int i1, int j0, int j1, double* box,
                              BenchHeight height = BenchWavyHeight) {
  const int nu = i1 - i0, nv = j1 - j0;
  const std::size_t nvtx = static_cast<std::size_t>((nu + 1) * (nv + 1));
  const std::size_t nfac = static_cast<std::size_t>(2 * nu * nv);
  auto* m = static_cast<NMdlDat*>(std::calloc(1, sizeof(NMdlDat) + 16 * nfac + 48 * nvtx));
  m->type = 1;
  m->facnum = static_cast<std::int32_t>(nfac);
  m->vtxnum = static_cast<std::int32_t>(nvtx);
  NSglbLayMdl(m, false);
  NVtxDat* vtx = NMdlVtxA(m);
  NFacDat* fac = NMdlFacA(m);
  const double h = 100.0 / n;
  box[0] = box[2] = box[4] = DBL_MAX;
  box[1] = box[3] = box[5] = -DBL_MAX;
  for (int j = 0, k = 0; j <= nv; ++j) {
    for (int i = 0; i <= nu; ++i, ++k) {
      const double x = (i0 + i) * h, y = (j0 + j) * h, z = height(x, y);
      vtx[k] = {x, y, z, 0, 0, 1};
      const double p[3] = {x, y, z};
      for (int c = 0; c < 3; ++c) {
        box[2 * c] = std::fmin(box[2 * c], p[c]);
        box[2 * c + 1] = std::fmax(box[2 * c + 1], p[c]);
      }
    }
  }
  for (int j = 0, k = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      const std::int32_t a = j * (nu + 1) + i + 1, d = a + nu + 2;
      fac[k++] = {1, 0, 0, 0, a, a + 1, d};
      fac[k++] = {1, 0, 0, 0, a, d, a + nu + 1};
    }
  }
  return m;
}

// A target shape of one group of surfaces.
struct BenchTarget {
  std::vector<NScmnfTarSrf> srf;
  NScmnfTarGrp grp{};
  NScmnfTarShp shp{};
};

// Parks the wavy surface (or the surface height) of an n x n grid in tiles
// of at most tile x tile cells as the patches of the planes from id first
// on, and makes the target shape of them. false when a step fails. With
// parkSeconds, adds there the thread CPU seconds of the parking alone
// (conversion, sort and store of each tile; not the making of its mesh).
inline bool BenchParkWavy(int n, int tile, std::int32_t first, BenchTarget* t,
                          BenchHeight height = BenchWavyHeight, double* parkSeconds = nullptr) {
  std::vector<HdPatch2> pch(NSGLB_PCHMAX);
  Plyhedron2 ph{0, pch.data(), {}};
  std::int32_t id = first;
  t->srf.clear();
  auto now = [] {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
  };
  for (int j0 = 0; j0 < n; j0 += tile) {
    for (int i0 = 0; i0 < n; i0 += tile) {
      NScmnfTarSrf s{};
      NMdlDat* m = BenchWavyTile(n, i0, std::min(n, i0 + tile), j0, std::min(n, j0 + tile), s.box,
                                    height);
      int idx = 0;
      const double t0 = parkSeconds != nullptr ? now() : 0.0;
      NSglbPhWrkGet(0, nullptr);
      const bool ok = NSglbPhChgRef(m, 0.01, &idx, &ph) == 0 &&
                      NSglbPhSrtFac(2, 0.0, 0.0, &ph) == 0 && NSapiPutMsh2(id, &ph) == 0;
      if (parkSeconds != nullptr) *parkSeconds += now() - t0;
      std::free(m);
      if (!ok) return false;
      s.srfId = id++;
      s.vldFlg = 1;
      t->srf.push_back(s);
    }
  }
  NScmnfTarGrp& g = t->grp;
  for (int c = 0; c < 3; ++c) {
    g.box[2 * c] = DBL_MAX;
    g.box[2 * c + 1] = -DBL_MAX;
  }
  for (const NScmnfTarSrf& s : t->srf) {
    for (int c = 0; c < 3; ++c) {
      g.box[2 * c] = std::fmin(g.box[2 * c], s.box[2 * c]);
      g.box[2 * c + 1] = std::fmax(g.box[2 * c + 1], s.box[2 * c + 1]);
    }
  }
  g.numSrfInf = static_cast<std::int32_t>(t->srf.size());
  g.srfSP = t->srf.data();
  t->shp.numGrpSrf = 1;
  t->shp.grpSP = &t->grp;
  return true;
}
