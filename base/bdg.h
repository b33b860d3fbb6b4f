// Trace and snap facility: the trace chain with its prologue guard, the
// level table, the snap control file, the snap output, status reports and
// snaps of values. The hooks never fail and never stop the run.
#pragma once

#include <cinttypes>
#include <cstdarg>
#include <cstdint>

// Static descriptor of a traced function.
struct BdgTrcDsc {
  std::int32_t id;
  const char* name;
};

// One active call of a traced function, kept in that function's stack frame.
struct BdgTrcFrm {
  BdgTrcFrm* prev;
  const BdgTrcDsc* dsc;
  std::int8_t lvl;
};

// Level table: one byte per trace id (null until BdgFrmIni has made it).
extern unsigned char* BdgLvlTbl;
// Largest trace id the level table admits (10^digits - 1; -1 when not started).
extern std::int32_t BdgMaxId;
// Innermost frame of the chain (the root when no traced function is active)
// and the number of function frames above the root.
extern BdgTrcFrm* BdgChain;
extern std::int32_t BdgDepth;
// Current snap mode: 0 off, 1 TRACE, 2 MEASURE, 3 SUBMODULE, 4 ELAPS.
extern unsigned char BdgSnpMode;

// The kind of a trace line written when a traced function returns.
constexpr int BDG_EXIT = 1;

// ---- Trace chain and trace lines ----
void BdgTrcEnt(const BdgTrcDsc* dsc);
int BdgTrcLin(int kind, const char* name, std::int32_t id);
void BdgFlshBuf();
std::uint32_t BdgCpuTim(std::int32_t* rec4);
const BdgTrcDsc* BdgInqCaller(std::int32_t n);
// -1 for an id outside 1..BdgMaxId or a level other than 0 and 1, else 0.
int BdgSetLvl(std::int32_t lvl, std::int32_t id);

// ---- Snap control file, start and end of tracing ----
// BdgFrmIni: 0 started; -1 id digits, memory or the snap output; -2 the
// control file was refused (tracing off, the caller stops the run).
int BdgFrmIni(const char* ctlpath, const char* outpath, const char* errpath,
              std::int32_t digits);
int BdgFrmTrm();

// ---- Status reports and snaps ----
int BdgErrSts(std::int32_t status);
int Bdgsnp(const char* label, const char* formats, const void* values,
           std::int32_t count, std::int32_t columns);
// The value is passed by value: an int32 (int16 kinds take its low 16 bits),
// a string pointer, or a double for the float, double and 8-byte kinds.
int BdgSnpVal(const char* label, const char* format, ...);
int BdgSnpLin(const char* text);
// BdgSnpLin of a printf-formatted line (cut at 2,047 characters).
int BdgSnpLinF(const char* format, ...) __attribute__((format(printf, 1, 2)));
int BdgSnpLinV(const char* format, va_list ap);
// The title line of a record dump: "<name> title", "<name>", "title" or
// nothing, as the caller gives a name and a title.
int BdgSnpTitle(const char* name, const char* title);

// Failure tails: report the status through BdgErrSts and return it; the
// second first snaps the message line (none for a null message) when snap
// is true; the third also snaps the status as "status" with "%d".
inline int BdgFail(int status) {
  BdgErrSts(status);
  return status;
}
inline int BdgFail(bool snap, const char* msg, int status) {
  if (snap && msg != nullptr) BdgSnpLin(msg);
  return BdgFail(status);
}
inline int BdgFailSts(bool snap, const char* msg, int status) {
  if (snap && msg != nullptr) BdgSnpLin(msg);
  if (snap) BdgSnpVal("status", "%d", status);
  return BdgFail(status);
}

// The failure tail of a function that names its failure: BdgErrSts, then
// "\n### NAME ERROR(status): cause\n"; returns status.
int BdgFailLine(const char* name, int status, const char* cause);

// Addresses print in one form: at least eight hex digits, zero-padded, as
// wide as the address is. Use as "(" BDG_ADR ")" with BdgAdr(p).
#define BDG_ADR "%08" PRIxPTR
inline std::uintptr_t BdgAdr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
// Snaps a pointer value under its label in that form.
int BdgSnpAdr(const char* label, const void* p);

// ---- Trace prologue ----
// Declared first in every traced function (through BDG_TRACE): pushes the
// frame, takes the level and calls the entry hook; its destructor runs on
// every return, writes the EXIT line when traced and pops the frame.
class BdgTrcGuard {
 public:
  explicit BdgTrcGuard(const BdgTrcDsc* dsc) {
    ++BdgDepth;
    frm_.prev = BdgChain;
    frm_.dsc = dsc;
    frm_.lvl = (BdgLvlTbl != nullptr && dsc->id >= 0 && dsc->id <= BdgMaxId)
                   ? static_cast<std::int8_t>(BdgLvlTbl[dsc->id])
                   : 0;
    BdgChain = &frm_;
    if (frm_.lvl != 0) BdgTrcEnt(dsc);
  }
  ~BdgTrcGuard() {
    if (frm_.lvl > 0) BdgTrcLin(BDG_EXIT, frm_.dsc->name, frm_.dsc->id);
    BdgChain = frm_.prev;
    --BdgDepth;
  }
  BdgTrcGuard(const BdgTrcGuard&) = delete;
  BdgTrcGuard& operator=(const BdgTrcGuard&) = delete;

  // The frame's level (0 not traced, 1 traced, 2 traced for this call;
  // 254 and 255 read as negative and count as not traced).
  std::int8_t level() const { return frm_.lvl; }
  // The function's trace id.
  std::int32_t id() const { return frm_.dsc->id; }
  // True when the function snaps its arguments and results: snap mode TRACE
  // and the frame traced.
  bool snapping() const { return BdgSnpMode == 1 && frm_.lvl > 0; }

 private:
  BdgTrcFrm frm_;
};

// For a function without a frame of its own: true when the innermost traced
// function snaps (snap mode TRACE and its frame traced).
inline bool BdgCallerSnaps() {
  return BdgSnpMode == 1 && BdgChain != nullptr && BdgChain->lvl > 0;
}

// True when the level table leaves trace id untraced, so that a frame of it
// would write no trace line and take no entry hook: a hot road may then call
// the untraced body of that function directly.
inline bool BdgTraceQuiet(std::int32_t id) {
  return BdgLvlTbl == nullptr || id < 0 || id > BdgMaxId || BdgLvlTbl[id] == 0;
}

// The trace prologue: BDG_TRACE(60123, "yvcv00"); at the top of a function.
// The guard is named bdg_trc, so the function can test bdg_trc.snapping().
#define BDG_TRACE(id, name)                                   \
  static const BdgTrcDsc bdg_trc_dsc{(id), (name)};           \
  BdgTrcGuard bdg_trc(&bdg_trc_dsc)
