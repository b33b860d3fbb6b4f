// Building blocks of the record dumps: enumeration names, raw words and
// doubles, and the line writer into the snap output.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

namespace {

// Names of an enumeration whose values run from first on.
struct EnmRun {
  const char* enm;
  std::int32_t first;
  std::int32_t count;
  const char* const* names;
};

constexpr const char* kLtyp[] = {"YCIRCLE", "YCRCARC", "YELLIPSE", "YELPARC",
                                 "YLSEG",   "YFREE",   "YINFLIN",  "YHINFLIN"};
constexpr const char* kRangeFlag[] = {"YALL",   "YRALL", "YBND",  "YUBND",
                                      "YRUBND", "YLBND", "YRLBND"};
constexpr const char* kCtyp[] = {"YBLINE", "YBCIRCLE", "YBELLIPS", "YBFCRV"};
constexpr const char* kRlflag[] = {"YRIGHT", "YLEFT"};
constexpr const char* kPrmForm[] = {"YRADEXP", "YPRMEXP"};
constexpr const char* kExpForm[] = {"YBSPLARY"};
constexpr const char* kRat[] = {"YRAT", "YNRAT"};
constexpr const char* kHomo[] = {"YYES", "YNO"};
constexpr const char* kForm[] = {"YOPEN", "YCLOSE", "YPERIODIC"};
constexpr const char* kStyp[] = {"YBPLANE",  "YBTABCYL", "YBREVOLUTION",
                                 "YBCYLINDER", "YBCONE", "YBSPHERE", "YBFSRF"};
constexpr const char* kMtyp[] = {"YPLANE", "YTABCYL", "YREVOLUTION", "YCYLINDER",
                                 "YCONE",  "YSPHERE", "YFSRF",       "YINFPLANE"};
constexpr const char* kPole[] = {"YNONE", "YS", "YE", "YB"};
constexpr const char* kBndForm[] = {"YSING", "YREG"};
constexpr const char* kSegType[] = {"YPNTSEG", "YCRVSEG"};
constexpr const char* kEffect[] = {"YNEFFECT", "YEFFECT"};
constexpr const char* kParaCons[] = {"YNPARACONS", "YPARACONS"};
constexpr const char* kUvForm[] = {"YUVCRV", "YUVPARRY"};
constexpr const char* kPareaf[] = {"YNCONS", "YCONBND", "YCONBSF"};
constexpr const char* kBool[] = {"FALSE", "TRUE"};
constexpr const char* kYesNo[] = {"NO", "YES"};
constexpr const char* kHtyp[] = {"YHPC",  "YHGPC", "YHPS",  "YHPCS",
                                 "YHPCB", "YHCS",  "YHBS",  "YHGPS",
                                 "YHICC", "YHICB", "YHICS", "YHISS"};
constexpr const char* kDtyp[] = {"YPC", "YGPC", "YPS",  "YPCS", "YPCB",
                                 "YCS", "YBS",  "YICC", "YICB", "YICS"};
constexpr const char* kEndsf[] = {"YSON", "YEON", "YOFF", "YPON"};
constexpr const char* kRangef[] = {"YSTART", "YEND"};
constexpr const char* kBndf[] = {"YONBND", "YOFFBND", "YONVTX"};
constexpr const char* kLopflg[] = {"D3ELOP", "D3VLOP"};
constexpr const char* kPrmtype[] = {"D3BOXPRM", "D3TBCPRM", "D3CYLPRM", "D3RVLPRM",
                                    "D3CNEPRM", "D3SPHPRM", "D3GENPRM"};
constexpr const char* kMemTyp[] = {"AREA", "FPAGE", "VPAGE"};

template <std::size_t N>
constexpr EnmRun Run(const char* enm, std::int32_t first, const char* const (&names)[N]) {
  return EnmRun{enm, first, static_cast<std::int32_t>(N), names};
}

constexpr EnmRun kRuns[] = {
    Run("YeLtyp", 1, kLtyp),       Run("YeRangeFlag", 1, kRangeFlag),
    Run("YeCtyp", 1, kCtyp),       Run("YeRlflag", 1, kRlflag),
    Run("YePrmForm", 1, kPrmForm), Run("YeExpForm", 1, kExpForm),
    Run("YeRat", 1, kRat),         Run("YeHomo", 1, kHomo),
    Run("YeForm", 1, kForm),       Run("YeStyp", 1, kStyp),
    Run("YeMtyp", 1, kMtyp),       Run("YePole", 1, kPole),
    Run("YeBndForm", 1, kBndForm), Run("YeSegType", 1, kSegType),
    Run("YeEffect", 0, kEffect),   Run("YeParaCons", 0, kParaCons),
    Run("YeUvForm", 1, kUvForm),   Run("YePareaf", 0, kPareaf),
    Run("BOOL", 0, kBool),         Run("YESNO", 0, kYesNo),
    Run("YeHtyp", 1, kHtyp),       Run("YeDtyp", 1, kDtyp),
    Run("YeEndsf", 1, kEndsf),     Run("YeRangef", 1, kRangef),
    Run("YeBndf", 1, kBndf),       Run("LOPFLG", 1, kLopflg),
    Run("prmtype", 1, kPrmtype),   Run("WeMemTyp", 1, kMemTyp),
};

struct EnmVal {
  std::int32_t value;
  const char* name;
};

constexpr EnmVal kAreaTyp[] = {
    {1, "IDENT"},         {2, "Area"},          {3, "VECTOR"},
    {4, "TtGrp"},         {5, "POINT"},         {65, "YHead"},
    {66, "YCommon"},      {67, "YChain"},       {68, "YPcData"},
    {69, "YGpcData"},     {70, "YPsData"},      {71, "YPcsData"},
    {72, "YPcbData"},     {73, "YCsData"},      {74, "YBsData"},
    {75, "YIccData"},     {76, "YIcbData"},     {77, "YIcsData"},
    {99, "WORK"},         {122, "WmGeomCrv"},   {123, "WmTtVlopBnd"},
    {124, "WmGeomSrf"},   {125, "WmLin"},       {126, "WmCir"},
    {127, "WmElp"},       {128, "WmFcv"},       {129, "WmPln"},
    {130, "WmTab"},       {131, "WmRvl"},       {132, "WmCyl"},
    {133, "WmCne"},       {134, "WmSph"},       {135, "WmFsf"},
    {137, "WmPntSg"},     {138, "WmCbSg"},      {139, "WmGeomPnt"},
    {140, "WmGeomCmpCrv"}, {141, "WmGeomAxis"}, {142, "WmGeomCom"},
    {143, "WmGeomPln"},   {144, "WmTxtSym"},    {145, "WmMkrSym"},
    {146, "WmPstSym"},    {147, "WmCstSym"},    {148, "WmGeomFltCrv"},
    {149, "WmGeomChmCrv"}, {150, "WmIsf"},      {200, "WmGeomCmpSrf"},
};

const char* EnmLookup(const char* enm, std::int32_t value) {
  if (enm == nullptr) return nullptr;
  if (std::strcmp(enm, "WeAreaTyp") == 0) {
    for (const EnmVal& v : kAreaTyp)
      if (v.value == value) return v.name;
    return nullptr;
  }
  for (const EnmRun& r : kRuns) {
    if (std::strcmp(enm, r.enm) != 0) continue;
    const std::int64_t i = static_cast<std::int64_t>(value) - r.first;
    return (i >= 0 && i < r.count) ? r.names[i] : nullptr;
  }
  return nullptr;
}

constexpr std::size_t kLine = 1024;

}  // namespace

const char* WmEnmStr(const char* enm, std::int32_t value) {
  const char* name = EnmLookup(enm, value);
  if (name == nullptr) name = value == 0 ? "0" : "********";
  return name;
}

int WmEnmNam(const char* enm, std::int32_t value, char* buf, std::size_t bufsz) {
  if (buf == nullptr || bufsz == 0) return 0;
  std::snprintf(buf, bufsz, "%s", WmEnmStr(enm, value));
  return 0;
}

// "%08lx" of an unsigned long is BDG_ADR on this platform.
static_assert(sizeof(unsigned long) == sizeof(std::uintptr_t));
unsigned long WmAdr(const void* p) { return BdgAdr(p); }

void WmSnpFmt(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  BdgSnpLinV(fmt, ap);
  va_end(ap);
}

int WmDmpWrd(std::int32_t per_line, std::int32_t mode, const void* addr,
             std::int32_t size) {
  if (addr == nullptr || size <= 0) return 0;
  const auto* bytes = static_cast<const unsigned char*>(addr);
  const std::int64_t n = size / 4 + (size % 4 != 0 ? 1 : 0);
  const std::int64_t per = per_line < 1 ? 1 : per_line > 64 ? 64 : per_line;
  char line[kLine];
  for (std::int64_t i = 0; i < n; i += per) {
    int pos = mode == 1
                  ? std::snprintf(line, sizeof line, "%08lx:", WmAdr(bytes + 4 * i))
                  : std::snprintf(line, sizeof line, "%08lx:",
                                  static_cast<unsigned long>(i + 1));
    for (std::int64_t j = i; j < n && j < i + per; ++j) {
      // A last, partial word shows the bytes present and zeros after them.
      std::uint32_t word = 0;
      const std::int64_t left = size - 4 * j;
      std::memcpy(&word, bytes + 4 * j, static_cast<std::size_t>(left < 4 ? left : 4));
      pos += std::snprintf(line + pos, sizeof line - static_cast<std::size_t>(pos),
                           "%08x ", static_cast<unsigned>(word));
    }
    BdgSnpLin(line);
  }
  return 0;
}

int WmDmpDbl(std::int32_t per_line, std::int32_t mode, const void* addr,
             std::int32_t size) {
  if (addr == nullptr || size <= 0) return 0;
  const auto* bytes = static_cast<const unsigned char*>(addr);
  const std::int64_t n = size / 8 + (size % 8 != 0 ? 1 : 0);
  const std::int64_t per = per_line < 1 ? 1 : per_line > 30 ? 30 : per_line;
  char line[kLine];
  std::int64_t lineno = 0;
  for (std::int64_t i = 0; i < n; i += per) {
    ++lineno;
    int pos = std::snprintf(line, sizeof line, "%10ld:",
                            static_cast<long>(mode == 3 ? lineno : i + 1));
    for (std::int64_t j = i; j < n && j < i + per; ++j) {
      double value = 0.0;
      const std::int64_t left = size - 8 * j;
      std::memcpy(&value, bytes + 8 * j, static_cast<std::size_t>(left < 8 ? left : 8));
      pos += std::snprintf(line + pos, sizeof line - static_cast<std::size_t>(pos),
                           "%.20e ", value);
    }
    BdgSnpLin(line);
  }
  return 0;
}

void WmSnpFrm(const char* what, const char* title) {
  WmSnpFmt("%s%s", what, title != nullptr ? title : "");
}

std::int32_t WmSnpBytes(std::int64_t n, std::int64_t size) {
  const std::int64_t b = n * size;
  return (n > 0 && b <= INT32_MAX) ? static_cast<std::int32_t>(b) : 0;
}

void WmSnpTrl(const void* rec, std::size_t size) {
  WmDmpWrd(8, 1, rec, static_cast<std::int32_t>(size));
  BdgSnpLin(" ");
}
