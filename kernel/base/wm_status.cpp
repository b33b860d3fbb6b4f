// Status block of the kernel's memory layer and its failure reports.
#include <cinttypes>
#include <cstdio>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

WmComn wmcomn_ = {0, 0};

void WmFail(std::int32_t err) {
  wmcomn_.errno_ = err;
  BdgErrSts(err);
}

void WmFailArg(std::int32_t err, const char* label, const void* arg) {
  WmFail(err);
  if (!WmSnpOn()) return;
  WmSnpSts();
  if (label != nullptr) WmSnpPtr(label, arg);
}

bool WmSnpOn() { return BdgCallerSnaps(); }

void WmSnpInt(const char* label, std::int32_t value) {
  BdgSnpVal(label, "%d", value);
}

void WmSnpPtr(const char* label, const void* ptr) { BdgSnpAdr(label, ptr); }

void WmSnpSts() {
  WmSnpInt("wmcomn_.errno_", wmcomn_.errno_);
  WmSnpInt("BmStatus", BmStatus);
}

WeAreaTyp WmCrvTag(std::int32_t ctyp) {
  switch (ctyp) {
    case YBLINE: return WeAreaTyp::WmLin;
    case YBCIRCLE: return WeAreaTyp::WmCir;
    case YBELLIPS: return WeAreaTyp::WmElp;
    default: return WeAreaTyp::WmFcv;
  }
}
