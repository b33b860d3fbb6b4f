// Entity dumps: NSfigDmpEnt picks the dumper of a record's type code, and
// the dumpers write the record as labelled lines into the snap output. A
// line is written only while the snap mode is TRACE and the innermost frame
// of the trace chain (the caller; the dumps have no frame of their own) is
// traced. Shared pieces of the dumpers: the head lines, the box and CAD-id
// blocks, lists of numbers.
#include <cstdarg>
#include <cstdio>

#include "base/bdg.h"
#include "entity/atr_internal.h"
#include "entity/fig_dump_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"

namespace {

constexpr int kLine = 2048;

// Appends one formatted value to a list line.
void Add(char* line, std::size_t* len, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void Add(char* line, std::size_t* len, const char* fmt, ...) {
  if (*len >= kLine - 1) return;
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(line + *len, kLine - *len, fmt, ap);
  va_end(ap);
  if (n > 0) {
    *len += static_cast<std::size_t>(n);
    if (*len > kLine - 1) *len = kLine - 1;
  }
}

}  // namespace

bool NSfigDmpOn() { return BdgCallerSnaps(); }

void NSfigDmpPut(const char* fmt, ...) {
  if (!NSfigDmpOn()) return;
  va_list ap;
  va_start(ap, fmt);
  BdgSnpLinV(fmt, ap);
  va_end(ap);
}

void NSfigDmpHed(const char* title) {
  NSfigDmpPut("/*  ヘッダ  */");
  NSfigDmpPut("%s", title != nullptr ? title : "");
}

void NSfigDmpP3(const char* fmt, const double* p) { NSfigDmpPut(fmt, p[0], p[1], p[2]); }
const char* NSfigDmpRat(int v) { return v == 1 ? "有理" : "非有理"; }
const char* NSfigDmpHomo(int v) { return v == 1 ? "斉次" : "非斉次"; }
const char* NSfigDmpForm(int v) { return v == 1 ? "open" : "close"; }

void NSfigDmpTyp(const char* title, const char* fmt, std::int32_t type) {
  NSfigDmpHed(title);
  NSfigDmpPut("/*  要素の型  */");
  NSfigDmpPut(fmt, type);
}

void NSfigDmpKnd(const char* pre, const char* word, std::int32_t type, const void* atr) {
  if (!NSfigDmpOn()) return;
  char title[96];
  std::snprintf(title, sizeof title, "%s%s", pre, word);
  NSentRec ent{};
  ent.type = type;
  ent.atrP = const_cast<void*>(atr);
  NSfigDmpEnt(title, &ent);
}

void NSfigDmpBox(const double* b) {
  NSfigDmpPut("/*  MIN/MAXボックス  */");
  NSfigDmpPut("    MINMAX[x] = %10.6f  %10.6f", b[0], b[1]);
  NSfigDmpPut("    MINMAX[y] = %10.6f  %10.6f", b[2], b[3]);
  NSfigDmpPut("    MINMAX[z] = %10.6f  %10.6f", b[4], b[5]);
}

void NSfigDmpCad(std::int32_t cadid) {
  NSfigDmpPut("/*  QUENDAR-ID  */");
  NSfigDmpPut("    ID = %x", static_cast<unsigned>(cadid));
}

void NSfigDmpDbl(const double* v, std::int32_t n) {
  for (std::int32_t i = 0; i < n; i += 6) {
    char line[kLine] = "";
    std::size_t len = 0;
    for (std::int32_t j = i; j < n && j < i + 6; ++j) Add(line, &len, j == i ? "    %f" : "   %f", v[j]);
    NSfigDmpPut("%s", line);
  }
}

void NSfigDmpInt(const std::int32_t* v, std::int32_t n) {
  for (std::int32_t i = 0; i < n; i += 6) {
    char line[kLine] = "";
    std::size_t len = 0;
    for (std::int32_t j = i; j < n && j < i + 6; ++j) Add(line, &len, j == i ? "    %d" : "   %d", v[j]);
    NSfigDmpPut("%s", line);
  }
}

void NSfigDmpCrvK(const char* title, std::int32_t kind, const void* crv) {
  if (crv == nullptr) return;
  switch (kind) {
    case NSATR_LIN: NSfigDmpLin(title, static_cast<const NSatrLin*>(crv)); break;
    case NSATR_CRC: NSfigDmpCrc(title, static_cast<const NSatrCrc*>(crv)); break;
    case NSATR_CARC: NSfigDmpCArc(title, static_cast<const NSatrCArc*>(crv)); break;
    case NSATR_ELP: NSfigDmpElp(title, static_cast<const NSatrElp*>(crv)); break;
    case NSATR_EARC: NSfigDmpEArc(title, static_cast<const NSatrEArc*>(crv)); break;
    case NSATR_FCRV: NSfigDmpFCrv(title, static_cast<const NSatrFCrv*>(crv)); break;
    default: break;
  }
}

int NSfigDmpEnt(const char* title, const NSentRec* ent) {
  int stat = 0;
  if (ent == nullptr) {
    stat = -1;
  } else if (NSfigDmpOn() && ent->atrP != nullptr) {
    const void* a = ent->atrP;
    switch (ent->type) {
      case NSATR_POINT: NSfigDmpPoint(title, static_cast<const NSatrPoint*>(a)); break;
      case NSATR_PLYLN: NSfigDmpPlyLn(title, static_cast<const NSatrPlyLn*>(a)); break;
      case NSATR_HIFLN: NSfigDmpHifLn(title, static_cast<const NSatrHifLn*>(a)); break;
      case NSATR_INFLN: NSfigDmpInfLn(title, static_cast<const NSatrInfLn*>(a)); break;
      case NSATR_LIN: case NSATR_CRC: case NSATR_CARC:
      case NSATR_ELP: case NSATR_EARC: case NSATR_FCRV:
        NSfigDmpCrvK(title, ent->type, a);
        break;
      case NSATR_PLN: NSfigDmpPln(title, static_cast<const NSatrPln*>(a)); break;
      case NSATR_INFPN: NSfigDmpInfPn(title, static_cast<const NSatrInfPn*>(a)); break;
      case NSATR_TBL: NSfigDmpTbl(title, static_cast<const NSatrTbl*>(a)); break;
      case NSATR_REV: NSfigDmpRev(title, static_cast<const NSatrRev*>(a)); break;
      case NSATR_CYL: NSfigDmpCyl(title, static_cast<const NSatrCyl*>(a)); break;
      case NSATR_CONE: NSfigDmpCone(title, static_cast<const NSatrCone*>(a)); break;
      case NSATR_SPH: NSfigDmpSph(title, static_cast<const NSatrSph*>(a)); break;
      case NSATR_FSRF: NSfigDmpFSrf(title, static_cast<const NSatrFSrf*>(a)); break;
      case NSATR_CRVSET: NSfigDmpCrvSt(title, static_cast<const NSatrCrvSet*>(a)); break;
      case NSATR_ORDCRV: NSfigDmpOrdCv(title, static_cast<const NSatrOrdCrv*>(a)); break;
      case NSATR_SRFSET: NSfigDmpSrfSt(title, static_cast<const NSatrSrfSet*>(a)); break;
      case NSATR_PATH3D: NSfigDmpPth(title, static_cast<const NScmnfPath*>(a)); break;
      case NSATR_ELTPATH3D: NSfigDmpEP3d(title, static_cast<const NScmnfEltPath*>(a)); break;
      case NSATR_TOOL: NSfigDmpTool(title, static_cast<const NSatrTool*>(a)); break;
      case NSATR_HLD: NSfigDmpHld(title, static_cast<const NSatrHld*>(a)); break;
      case NSATR_SRFGRP14: NSfigDmpSGpC(title, static_cast<const NSatrGrp*>(a)); break;
      case NSATR_CRVGRP14:
      case NSATR_CRVGRP15: NSfigDmpCGp(title, static_cast<const NSatrGrp*>(a)); break;
      case NSATR_SRFGRP15:
      case NSATR_SRFGRP16: NSfigDmpSGp(title, static_cast<const NSatrGrp*>(a)); break;
      case NSATR_CRVGRP16: NSfigDmpCGp2(title, static_cast<const NSatrGrp*>(a)); break;
      case NSATR_TGT: NSfigDmpTgt(title, static_cast<const NSatrTgt*>(a)); break;
      case NSATR_TOPLOP: NSfigDmpLop(title, static_cast<const NSapiTopLop*>(a)); break;
      case NSATR_TOPBND: NSfigDmpBnd(title, static_cast<const NSapiTopBnd*>(a)); break;
      case NSATR_TOPVTX: NSfigDmpVtx(title, static_cast<const NSapiTopVtx*>(a)); break;
      default: break;  // 1120, 1130, 1700, 1710, 1720, 3100 and unknown codes
    }
  }
  if (NSfigDmpOn()) BdgSnpVal("stat = ", "%d", stat);
  return stat;
}
