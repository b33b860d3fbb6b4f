// Internals shared by the trace facility's own source files: the snap
// output, the control file's settings, the name tables, the measurement
// buffer and the memory watches; the root frame, the clock, the control-file
// reader and the word dump; the trace ids no function takes yet.
#pragma once

#include <cstdint>
#include <ctime>

#include "base/bdg.h"

// The root frame: no previous frame, no descriptor, level 0.
extern BdgTrcFrm BdgRootFrm;

// The kind of a trace line written when a traced function is entered.
constexpr int BDG_ENTER = 0;

int BdgWalClk(std::int32_t* rec2, std::int32_t* tz2);
// Reads the snap control file: 0 (also when there is none); -2 with a line
// on standard output when it names a device other than the null device or
// runs past 16 MiB (tracing left off).
int Bdgctl(const char* ctlpath);
int BdgDumpWords(const char* label, const char* formats, const void* values,
                 std::int32_t count, std::int32_t columns);
// The body of a function that is not built yet: prints
// "\n### NAME ERROR: not available in this build\n" and returns status.
int BdgNotBuilt(const char* name, int status);

// Trace ids of the system's block (see bdg_ids.h) held for functions that
// take no frame today, so that no other function takes their numbers: the
// scan's cut-line dump and a step of the MD area ordering.
constexpr std::int32_t BDG_ID_scnDmpCutLn = 80383;
constexpr std::int32_t BDG_ID_kvnESMSub06 = 81821;

namespace bdg {

// Snap modes and MODE settings.
constexpr unsigned char kOff = 0;
constexpr unsigned char kTrace = 1;
constexpr unsigned char kMeasure = 2;
constexpr unsigned char kSubmodule = 3;
constexpr unsigned char kElaps = 4;

// Longest name the tables keep (a 28-byte record with its NUL).
constexpr int kNameMax = 27;

// ---- Facility state (bdg_trace.cpp) ----
extern int g_out;                  // snap output handle, -1 when not open
extern unsigned char g_mode_set;   // MODE setting of the control file
extern bool g_memchk;              // MEMCHECK switch
extern bool g_started;             // between BdgFrmIni and BdgFrmTrm

// Writes into the snap output; nothing when it is not open.
void Put(const char* text);
// Formats into a bounded buffer and writes it (longer output is cut).
void PutF(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Flushes the snap output; the file layer's status (-2 when not open).
int Flush();
// "HH:MM:SS" of the local time t into out (9 bytes).
void TimeOfDay(std::time_t t, char* out);

// ---- Name tables and level decisions (bdg_levels.cpp) ----
// Empties the ENTRY, wildcard, target and caller tables.
void ClearTables();
// An ENTRY name: exact, or a wildcard pattern when it holds "*".
void AddEntry(const char* name);
// CALLEDBY: a new caller group starts at the current number of callers.
void BeginGroup();
void AddCaller(const char* name);
// ENTRY inside CALLEDBY: closes the group's caller list.
void EndGroup();
void AddTarget(const char* name);
// A trace id or a range "a-b" of ids to trace.
void SetIds(const char* token);
// Sorts the ENTRY names and the targets for binary search.
void SortTables();

// ---- Measurement buffer (bdg_measure.cpp) ----
// 0 when the buffer is there (allocated now or before), -1 when it cannot be had.
int MsrAlloc();
void MsrFree();
// Appends one record (MEASURE or ELAPS), flushing a full buffer first.
void MsrAdd(int kind, const char* name, std::int32_t id);

// ---- Memory watches (bdg_memtrace.cpp) ----
// A control-file line beginning "#!".
void MemTrcLine(const char* line);
void MemTrcClear();
bool MemTrcActive();
// Display mode: 0 none, or 'D', 'X', 'M', 'P', 'S'.
char MemTrcMode();
// Writes the pending trace line (without its newline) and the watches.
void MemTrc(const char* line);

}  // namespace bdg
