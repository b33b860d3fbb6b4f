// Entity dumps: NSfigDmpEnt picks the dumper of a record's type code, and
// the dumpers write the record as labelled lines into the snap output. A
// line is written only while the snap mode is TRACE and the innermost frame
// of the trace chain (the caller; the dumps have no frame of their own) is
// traced. Shared pieces of the dumpers: the head lines, the box and CAD-id
// blocks, lists of numbers.
#include <cstdarg>
#include <cstdio>

#include "base/bdg.h"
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

bool NSfigDmpOn() { return BdgSnpMode == 1 && BdgChain != nullptr && BdgChain->lvl > 0; }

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
    case 220: NSfigDmpLin(title, static_cast<const NSatrLin*>(crv)); break;
    case 230: NSfigDmpCrc(title, static_cast<const NSatrCrc*>(crv)); break;
    case 231: NSfigDmpCArc(title, static_cast<const NSatrCArc*>(crv)); break;
    case 240: NSfigDmpElp(title, static_cast<const NSatrElp*>(crv)); break;
    case 241: NSfigDmpEArc(title, static_cast<const NSatrEArc*>(crv)); break;
    case 250: NSfigDmpFCrv(title, static_cast<const NSatrFCrv*>(crv)); break;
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
      case 100: NSfigDmpPoint(title, static_cast<const NSatrPoint*>(a)); break;
      case 210: NSfigDmpPlyLn(title, static_cast<const NSatrPlyLn*>(a)); break;
      case 221: NSfigDmpHifLn(title, static_cast<const NSatrHifLn*>(a)); break;
      case 222: NSfigDmpInfLn(title, static_cast<const NSatrInfLn*>(a)); break;
      case 220: case 230: case 231: case 240: case 241: case 250:
        NSfigDmpCrvK(title, ent->type, a);
        break;
      case 310: NSfigDmpPln(title, static_cast<const NSatrPln*>(a)); break;
      case 311: NSfigDmpInfPn(title, static_cast<const NSatrInfPn*>(a)); break;
      case 320: NSfigDmpTbl(title, static_cast<const NSatrTbl*>(a)); break;
      case 330: NSfigDmpRev(title, static_cast<const NSatrRev*>(a)); break;
      case 340: NSfigDmpCyl(title, static_cast<const NSatrCyl*>(a)); break;
      case 350: NSfigDmpCone(title, static_cast<const NSatrCone*>(a)); break;
      case 360: NSfigDmpSph(title, static_cast<const NSatrSph*>(a)); break;
      case 370: NSfigDmpFSrf(title, static_cast<const NSatrFSrf*>(a)); break;
      case 400: NSfigDmpCrvSt(title, static_cast<const NSatrCrvSet*>(a)); break;
      case 410: NSfigDmpOrdCv(title, static_cast<const NSatrOrdCrv*>(a)); break;
      case 500: NSfigDmpSrfSt(title, static_cast<const NSatrSrfSet*>(a)); break;
      case 1100: NSfigDmpPth(title, static_cast<const NScmnfPath*>(a)); break;
      case 1110: NSfigDmpEP3d(title, static_cast<const NScmnfEltPath*>(a)); break;
      case 1200: NSfigDmpTool(title, static_cast<const NSatrTool*>(a)); break;
      case 1300: NSfigDmpHld(title, static_cast<const NSatrHld*>(a)); break;
      case 1410: NSfigDmpSGpC(title, static_cast<const NSatrGrp*>(a)); break;
      case 1420: case 1520: NSfigDmpCGp(title, static_cast<const NSatrGrp*>(a)); break;
      case 1510: case 1610: NSfigDmpSGp(title, static_cast<const NSatrGrp*>(a)); break;
      case 1620: NSfigDmpCGp2(title, static_cast<const NSatrGrp*>(a)); break;
      case 1630: NSfigDmpTgt(title, static_cast<const NSatrTgt*>(a)); break;
      case 2100: NSfigDmpLop(title, static_cast<const NSapiTopLop*>(a)); break;
      case 2200: NSfigDmpBnd(title, static_cast<const NSapiTopBnd*>(a)); break;
      case 2300: NSfigDmpVtx(title, static_cast<const NSapiTopVtx*>(a)); break;
      default: break;  // 1120, 1130, 1700, 1710, 1720, 3100 and unknown codes
    }
  }
  if (NSfigDmpOn()) BdgSnpVal("stat = ", "%d", stat);
  return stat;
}
