// The work a run's pitch and its surfaces' meshes ask for, estimated from
// the machining-area box and the surfaces' boxes before the meshes are
// made, against the most a run may make and the memory at hand: a pitch far
// too fine for the area, or a surface far too large for the chord
// tolerance, is refused at once with its figures, rather than run for hours
// or until the memory is gone.
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "driver/smodel_internal.h"

namespace {

// Memory of a run at its peak, in bytes, in three parts fitted to the
// peak resident memory of release runs of the example case (CLOSE) and of
// a GUIDE case over the example part at path pitches 0.5 to 0.01, and
// raised by a quarter:
// - the program, its meshes and fixed tables;
// - the scan model: the section polylines of both directions with their
//   marks, about 290 bytes a millimetre of scan plane;
// - the trace, its CL and the element paths made from them, counted per
//   trace point: fitted when the example at 0.01 peaked at 1,070 MB in CRE
//   PATH with 57,000 element paths, about 80 bytes a trace point; it now
//   makes 16,000 and peaks at 270 MB, and the figure is kept as the margin
//   of a run whose element paths grow faster than its trace points as the
//   pitch shrinks (coarser pitches take less a point).
constexpr double kBaseBytes = 24.0e6;
constexpr double kScanBytesPerMm = 360.0;
constexpr double kTraceBytesPerPoint = 100.0;

// A run's peak memory per triangle of its meshes: release runs on the
// tests' wave face meshed into 1.18 x 10^6 triangles peaked at about 250
// bytes a triangle above their base (the meshes parked, their tiles and
// chunks, the sections), raised by a fifth.
constexpr double kMeshBytesPerTri = 300.0;
// A model block: at most 2^31 - 1 bytes, 16 bytes a face and 48 a vertex.
constexpr double kMeshBlockBytes = 2147483647.0;
constexpr double kMeshBlockBytesPerTri = 16.0 + 48.0 / 2.0;

// A bound in bytes (negative: not known) taken into the least one.
void TakeLeast(double* least, double bound) {
  if (bound < 0.0) return;
  if (*least < 0.0 || bound < *least) *least = bound;
}

// The value of key (in kB) in a /proc file of "key: value kB" lines, in
// bytes; the sum over several keys; negative when none is there.
double ProcKb(const char* file, const char* key1, const char* key2) {
  FILE* f = std::fopen(file, "r");
  if (f == nullptr) return -1.0;
  char line[256];
  double sum = -1.0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    const char* keys[2] = {key1, key2};
    for (const char* key : keys) {
      const std::size_t n = key != nullptr ? std::strlen(key) : 0;
      if (n == 0 || std::strncmp(line, key, n) != 0) continue;
      long long kb = 0;
      if (std::sscanf(line + n, " %lld", &kb) == 1 && kb >= 0) {
        sum = (sum < 0.0 ? 0.0 : sum) + static_cast<double>(kb) * 1024.0;
      }
    }
  }
  std::fclose(f);
  return sum;
}

// A number of bytes read from a cgroup file ("max", or a figure beyond
// 2^62, is no limit: negative).
double CgroupBytes(const char* path) {
  FILE* f = std::fopen(path, "r");
  if (f == nullptr) return -1.0;
  char buf[64] = {};
  const bool got = std::fgets(buf, sizeof buf, f) != nullptr;
  std::fclose(f);
  if (!got || std::strncmp(buf, "max", 3) == 0) return -1.0;
  char* end = nullptr;
  const double v = std::strtod(buf, &end);
  if (end == buf || !(v >= 0.0) || v >= 4.6e18) return -1.0;
  return v;
}

// Limit less usage of the memory cgroup files under dir (negative when
// there is no limit or no such files).
double CgroupDirLeft(const char* dir, const char* group, const char* limitFile,
                     const char* usageFile) {
  char path[1200];
  std::snprintf(path, sizeof path, "%s%s/%s", dir, group, limitFile);
  const double limit = CgroupBytes(path);
  if (limit < 0.0) return -1.0;
  std::snprintf(path, sizeof path, "%s%s/%s", dir, group, usageFile);
  const double used = CgroupBytes(path);
  return used >= 0.0 && used < limit ? limit - used : 0.0;
}

// What the memory cgroup of the process still allows (limit less usage),
// with version 2 (one hierarchy) or version 1 (the memory controller): the
// process's own group and the mount's root (inside a cgroup namespace the
// root is the process's own group). Negative: no limit.
double CgroupLeft() {
  char v2[512] = {};
  char v1[512] = {};
  if (FILE* f = std::fopen("/proc/self/cgroup", "r")) {
    char line[1024];
    while (std::fgets(line, sizeof line, f) != nullptr) {
      line[std::strcspn(line, "\n")] = '\0';
      // "id:controllers:path"; version 2 is "0::path".
      char* c1 = std::strchr(line, ':');
      char* c2 = c1 != nullptr ? std::strchr(c1 + 1, ':') : nullptr;
      if (c2 == nullptr) continue;
      *c2 = '\0';
      const char* path = std::strcmp(c2 + 1, "/") == 0 ? "" : c2 + 1;
      char ctl[256];
      std::snprintf(ctl, sizeof ctl, ",%s,", c1 + 1);
      if (c1[1] == '\0') {
        std::snprintf(v2, sizeof v2, "%s", path);
      } else if (std::strstr(ctl, ",memory,") != nullptr) {
        std::snprintf(v1, sizeof v1, "%s", path);
      }
    }
    std::fclose(f);
  }
  double least = -1.0;
  if (v2[0] != '\0') {
    TakeLeast(&least, CgroupDirLeft("/sys/fs/cgroup", v2, "memory.max", "memory.current"));
  }
  TakeLeast(&least, CgroupDirLeft("/sys/fs/cgroup", "", "memory.max", "memory.current"));
  if (v1[0] != '\0') {
    TakeLeast(&least, CgroupDirLeft("/sys/fs/cgroup/memory", v1, "memory.limit_in_bytes",
                                    "memory.usage_in_bytes"));
  }
  TakeLeast(&least, CgroupDirLeft("/sys/fs/cgroup/memory", "", "memory.limit_in_bytes",
                                  "memory.usage_in_bytes"));
  return least;
}

// The name of the pitch setting as the parameter file gives it.
void PitchSetting(char* buf, std::size_t size) {
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  if (s == nullptr) {
    std::snprintf(buf, size, "PITCH_TYPE");
    return;
  }
  const char* kind = s->pitTyp == 2 ? "NUM" : "PITCH";
  if (s->pitSub == 3) {
    std::snprintf(buf, size, "PITCH_TYPE %s %d", kind, static_cast<int>(s->pitNum));
  } else {
    std::snprintf(buf, size, "PITCH_TYPE %s %s %g", kind, s->pitSub == 1 ? "CUSP" : "DIST",
                  s->pitVal);
  }
}

// Settings on which no scan grid can be laid (the scan pitch no positive
// number, or more planes than the stage's table counts) are refused before
// the meshes are made: a huge offset radius would otherwise have its offset
// meshes made first, beyond any memory.
int kvnNoGrid(const double* box, const KvnScnGrid& g) {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double tol = cal != nullptr ? cal->tol : 0.0;
  std::printf("\n### NSkvnCreSPly ERROR(%d): no scan planes can be laid over the area of %g x %g "
              "mm with TOLERANCE %g and the offset radius %g (tool radius + THICK): ",
              -3, box[1] - box[0], box[3] - box[2], tol, NSkvnxOffRad);
  if (!(g.pitch > 0.0) || !std::isfinite(g.pitch)) {
    std::printf("their pitch is no positive number\n");
  } else {
    std::printf("the scan pitch %g gives %.0f x %.0f planes, more than %.0f a direction\n", g.pitch,
                g.n0, g.n1, kvnMaxPlanes());
  }
  BdgErrSts(-3);
  return -3;
}

}  // namespace

bool kvnEstWork(const double* box, KvnWorkEst* w) {
  *w = KvnWorkEst{};
  if (!kvnScnGrid(box, &w->grid)) return false;
  const KvnScnGrid& g = w->grid;
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  const double wx = std::fmax(box[1] - box[0], 0.0), wy = std::fmax(box[3] - box[2], 0.0);
  // NUM k is taken as k lines spread over the box's longer side, each as
  // long as its shorter side.
  const bool count = s->pitTyp == 2 && s->pitSub == 3;
  w->pathPitch =
      count ? std::fmax(wx, wy) / std::fmax(static_cast<double>(s->pitNum), 1.0) : NSkvnxPthPit;
  w->planeMm = g.n0 * (g.ex - g.bx) + g.n1 * (g.ey - g.by);
  w->tracePts = w->pathPitch > 0.0 ? wx * wy / (w->pathPitch * g.pitch) : 0.0;
  w->bytes = kBaseBytes + kScanBytesPerMm * w->planeMm + kTraceBytesPerPoint * w->tracePts;
  return true;
}

double kvnMemAtHand() {
  double least = -1.0;
  // The memory manager reserved its region under RLIMIT_AS when it started
  // (leaving the rest of the process as much again), so what it may still
  // carve stands for the address space left.
  if (BmMaxBlock() > 0) TakeLeast(&least, static_cast<double>(BmRegionLeft()));
  // Each page the region makes writable counts against RLIMIT_DATA.
  struct rlimit rl;
  if (getrlimit(RLIMIT_DATA, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
    const double used = ProcKb("/proc/self/status", "VmData:", nullptr);
    const double lim = static_cast<double>(rl.rlim_cur);
    TakeLeast(&least, used >= 0.0 && used < lim ? lim - used : 0.0);
  }
  TakeLeast(&least, ProcKb("/proc/meminfo", "MemAvailable:", "SwapFree:"));
  TakeLeast(&least, CgroupLeft());
  return least;
}

double kvnMaxMeshTris() { return kMeshBlockBytes / kMeshBlockBytesPerTri; }

double kvnSrfTris(const NScmnfTarSrf& s, double chktol, double* extent) {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double ofs = cal == nullptr ? 0.0 : cal->toolRad + (s.itf == 1 ? cal->itfThick : cal->thick);
  double e2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double d = s.box[2 * k + 1] - s.box[2 * k] + 2.0 * std::fabs(ofs);
    e2 += d > 0.0 ? d * d : 0.0;
  }
  *extent = std::sqrt(e2);
  std::int32_t type = 0;
  if (NSapiInqTyp(s.srfId, &type) == 0 && (type == 310 || type == 311)) return 2.0;
  // A box that is no number weighs as beyond every mesh.
  if (!(chktol > 0.0) || !std::isfinite(*extent)) return HUGE_VAL;
  return 2.0 * std::fmax(*extent / (8.0 * chktol), 1.0);
}

void kvnEstMesh(KvnMeshEst* e) {
  *e = KvnMeshEst{};
  const NScmnfTarShp* shp = NSkvnxPrmSet.tarShpSP;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double chktol = cal != nullptr && cal->mdlTolSP != nullptr ? cal->mdlTolSP->chktol : 0.0;
  for (std::int32_t g = 0; shp != nullptr && g < shp->numGrpSrf; ++g) {
    const NScmnfTarGrp& grp = shp->grpSP[g];
    for (std::int32_t i = 0; i < grp.numSrfInf; ++i) {
      const NScmnfTarSrf& s = grp.srfSP[i];
      if (s.vldFlg == 0) continue;
      double extent = 0.0;
      const double tris = kvnSrfTris(s, chktol, &extent);
      e->total += tris;
      if (e->srf == nullptr || tris > e->tris) {
        e->srf = &s;
        e->tris = tris;
        e->extent = extent;
      }
    }
  }
  e->bytes = kBaseBytes + kMeshBytesPerTri * e->total;
}

int kvnChkMesh() {
  KvnMeshEst e{};
  kvnEstMesh(&e);
  if (e.srf == nullptr) return 0;
  const bool tooMany = !(e.tris <= kvnMaxMeshTris());
  const double have = tooMany ? -1.0 : kvnMemAtHand();
  if (!tooMany && (have < 0.0 || e.bytes <= have)) return 0;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  const double* b = e.srf->box;
  std::printf("\n### NSkvnCreSPly ERROR(%d): surface %d of the region file %s is too large to mesh "
              "within the chord tolerance %g: its box of %g x %g x %g mm, %g across with the "
              "offset, gives about %.3g triangles",
              -3, static_cast<int>(NSapiIdx(e.srf->srfId)), slv != nullptr ? slv->rgnFil : "",
              cal != nullptr && cal->mdlTolSP != nullptr ? cal->mdlTolSP->chktol : 0.0,
              b[1] - b[0], b[3] - b[2], b[5] - b[4], e.extent, e.tris);
  if (tooMany) {
    std::printf(", more than the %.3g one mesh holds: check the region's scale or raise MESH\n",
                kvnMaxMeshTris());
  } else {
    std::printf(" (%.3g for every surface), about %.0f MB of work, more than the %.0f MB of "
                "memory at hand: check the region's scale or raise MESH\n",
                e.total, e.bytes / 1.0e6, have / 1.0e6);
  }
  BdgErrSts(-3);
  return -3;
}

int kvnChkWork(const double* box) {
  KvnWorkEst w{};
  if (!kvnEstWork(box, &w)) return kvnNoGrid(box, w.grid);
  const bool tooMany = w.tracePts > kKvnMaxTracePts;
  const double have = tooMany ? -1.0 : kvnMemAtHand();
  if (!tooMany && (have < 0.0 || w.bytes <= have)) return 0;
  char setting[96];
  PitchSetting(setting, sizeof setting);
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  std::printf("\n### NSkvnCreSPly ERROR(%d): %s is too fine for the area of %g x %g mm: the "
              "path pitch %g and the scan pitch %g (TOLERANCE %g, offset radius %g) give %.0f x "
              "%.0f scan planes and about %.3g trace points, about %.0f MB of work",
              -3, setting, box[1] - box[0], box[3] - box[2], w.pathPitch, w.grid.pitch,
              cal != nullptr ? cal->tol : 0.0, NSkvnxOffRad, w.grid.n0, w.grid.n1, w.tracePts,
              w.bytes / 1.0e6);
  if (tooMany) {
    std::printf("; a run may make at most %.3g trace points: choose a larger pitch\n",
                kKvnMaxTracePts);
  } else {
    std::printf(", more than the %.0f MB of memory at hand: choose a larger pitch\n",
                have / 1.0e6);
  }
  BdgErrSts(-3);
  return -3;
}
