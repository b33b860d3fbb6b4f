// Start and end of the polyline store and the opening and closing of its
// path types: capacities and spill base names from the environment.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "store/plb_internal.h"

NSplbfIofPolLine NSplbxIofPolLineS = {NSPLB_NOTSET, {}, {}, {}, {}, 0, 0, {}};

namespace {

// Size in megabytes from the variable: its default when unset, 1 when it is
// no number or not above 0, at most the bound.
std::int64_t plbEnvMb(const char* var, std::int64_t unset, std::int64_t bound) {
  const char* v = std::getenv(var);
  if (v == nullptr) return unset;
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(v, &end, 10);
  if (end == v || n <= 0) return 1;
  if (errno == ERANGE || n > bound) return bound;
  return n;
}

std::int32_t plbCapacity(std::int64_t mb) {
  return static_cast<std::int32_t>(mb * 1048576 / NSPLB_PNTSIZ);
}

// A base name from its variable, else "<CAMWORK>/<stem><pid>" or
// "<stem><pid>"; false when it does not fit in NSPLB_NAMSIZ.
bool plbBase(const char* var, const char* stem, long* pid, char* base) {
  const char* v = std::getenv(var);
  int n;
  if (v != nullptr) {
    n = std::snprintf(base, NSPLB_NAMSIZ, "%s", v);
  } else {
    if (*pid < 0) *pid = static_cast<long>(getpid());
    const char* dir = std::getenv("CAMWORK");
    n = dir != nullptr ? std::snprintf(base, NSPLB_NAMSIZ, "%s/%s%ld", dir, stem, *pid)
                       : std::snprintf(base, NSPLB_NAMSIZ, "%s%ld", stem, *pid);
  }
  if (n >= 0 && n < NSPLB_NAMSIZ) return true;
  base[0] = '\0';
  return false;
}

// Opens one type with numgrp empty groups: 0 or -321.
int plbOpenType(int typno, int numgrp, std::int32_t uid) {
  NSplbfIofTyp* t = &NSplbxIofPolLineS.typA[typno];
  auto* g = static_cast<NSplbfIofGrp*>(BmCAllocAry(uid, numgrp, sizeof(NSplbfIofGrp)));
  if (g == nullptr) return -321;
  for (int i = 0; i < numgrp; ++i) g[i].grpno = i + 1;
  *t = NSplbfIofTyp{typno, numgrp, g, 0, NSplbfIofFrL{0, nullptr}, 0, nullptr, nullptr};
  NSplbxIofPolLineS.typflgA[typno] = 1;
  return 0;
}

// Closes the open types from first to last in increasing order; the first
// failing close ends the walk.
int plbCloseTypes(int first, int last) {
  for (int t = first; t <= last; ++t) {
    if (NSplbxIofPolLineS.typflgA[t] != 1) continue;
    int rc = NSplbIofIotK0(t);
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace

int plbOpenSts(int typno) {
  if (NSplbxIofPolLineS.initflg != 1) return -121;
  return NSplbxIofPolLineS.typflgA[typno] == 1 ? 0 : -122;
}

int NSplbIofInt() {
  BDG_TRACE(NSPLB_ID_Int, "NSplbIofInt");
  NSplbfIofPolLine* s = &NSplbxIofPolLineS;
  if (s->initflg == 1) return plbFail("NSplbIofInt", -121);
  long pid = -1;  // fetched once, only for a default name
  s->baseOk[0] = plbBase("NSPLBTMPFILE", "NSPLBTMPFILE", &pid, s->tmpBase) ? 1 : 0;
  s->baseOk[1] = plbBase("NSPLBFIGFILE", "NSPLBFIGFILE", &pid, s->figBase) ? 1 : 0;
  s->pagCap = plbCapacity(plbEnvMb("NSPLBPAGESIZ", 8, 16));
  s->filCap = plbCapacity(plbEnvMb("NSPLBFILESIZ", 2048, 2048));
  for (int t = 0; t < NSPLB_TYPNUM; ++t) {
    s->typflgA[t] = NSPLB_NOTSET;
    s->typA[t] =
        NSplbfIofTyp{NSPLB_NOTSET, 0, nullptr, 0, NSplbfIofFrL{0, nullptr}, 0, nullptr, nullptr};
  }
  s->initflg = 1;
  if (bdg_trc.snapping()) {
    BdgSnpVal("NSplbIofInt : tmpfile", "%s", s->tmpBase);
    BdgSnpVal("NSplbIofInt : figfile", "%s", s->figBase);
    BdgSnpVal("NSplbIofInt : pagesize", "%d", s->pagCap);
    BdgSnpVal("NSplbIofInt : filesize", "%d", s->filCap);
  }
  return 0;
}

// Types already open are refused (-122): opening them again would drop
// their tables, their points and their spill files without a trace.
int NSplbIofPlIoI(int numply, int* numgrpA) {
  BDG_TRACE(NSPLB_ID_PlIoI, "NSplbIofPlIoI");
  if (bdg_trc.snapping()) BdgSnpVal("numply", "%d", numply);
  if (NSplbxIofPolLineS.initflg != 1) return plbFail("NSplbIofPlIoI", -121);
  if (numply < 1 || numply > NSPLB_TYPNUM - 1) return plbFail("NSplbIofPlIoI", -101);
  if (numgrpA == nullptr) return plbFail("NSplbIofPlIoI", -102);
  for (int i = 0; i < numply; ++i)
    if (numgrpA[i] < 1) return plbFail("NSplbIofPlIoI", -102);
  for (int i = 0; i < numply; ++i)
    if (NSplbxIofPolLineS.typflgA[i + 1] == 1) return plbFail("NSplbIofPlIoI", -122);
  for (int i = 0; i < numply; ++i) {
    if (plbOpenType(i + 1, numgrpA[i], NSPLB_ID_PlIoI) != 0) {
      (void)plbCloseTypes(1, i);  // nothing of this call stays half made
      return plbFail("NSplbIofPlIoI", -321);
    }
  }
  return 0;
}

int NSplbIofTpIoI(int numgrp) {
  BDG_TRACE(NSPLB_ID_TpIoI, "NSplbIofTpIoI");
  if (bdg_trc.snapping()) BdgSnpVal("numgrp", "%d", numgrp);
  if (NSplbxIofPolLineS.initflg != 1) return plbFail("NSplbIofTpIoI", -121);
  if (numgrp < 1) return plbFail("NSplbIofTpIoI", -101);
  if (NSplbxIofPolLineS.typflgA[0] == 1) return plbFail("NSplbIofTpIoI", -122);
  if (plbOpenType(0, numgrp, NSPLB_ID_TpIoI) != 0) return plbFail("NSplbIofTpIoI", -321);
  return 0;
}

int NSplbIofTpIoT() {
  BDG_TRACE(NSPLB_ID_TpIoT, "NSplbIofTpIoT");
  int rc = plbOpenSts(0);
  if (rc == 0) rc = NSplbIofIotK0(0);
  return rc == 0 ? 0 : plbFail("NSplbIofTpIoT", rc);
}

int NSplbIofPlIoT() {
  BDG_TRACE(NSPLB_ID_PlIoT, "NSplbIofPlIoT");
  int rc = NSplbxIofPolLineS.initflg != 1 ? -121 : plbCloseTypes(1, NSPLB_TYPNUM - 1);
  return rc == 0 ? 0 : plbFail("NSplbIofPlIoT", rc);
}

int NSplbIofTrm() {
  BDG_TRACE(NSPLB_ID_Trm, "NSplbIofTrm");
  int rc = NSplbxIofPolLineS.initflg != 1 ? -121 : plbCloseTypes(0, NSPLB_TYPNUM - 1);
  if (rc != 0) return plbFail("NSplbIofTrm", rc);
  NSplbxIofPolLineS.initflg = NSPLB_NOTSET;
  return 0;
}
