// The parameter file's readers: echo of the lines, number and word
// conversions of their tokens, the section loop and the debug keywords of
// the KORVAN_CAL section. The lines themselves are read by common's line
// reader (NSprmGetLine).
#pragma once

#include <cstdint>

#include "common/nscmn.h"

// Largest parameter file read: far above any a user writes; a larger one
// is refused before it is read.
constexpr int NSPRM_FILMAX = 1 << 20;

// Counts the line and echoes it, accepted (ok 1) or marked as not accepted.
void NSprmEcho(int* lineNo, int ok, const NSprmfLine* line);
// A real number to the end of the token: 1 and *val; 0 when it is not one
// (*val then holds the number at the token's start, 0.0 when there is none).
int NSprmRealEnd(const char* tok, double* val);
// The number at the token's start, trailing characters ignored (0.0 when
// there is none).
double NSprmReal(const char* tok);
// A decimal integer to the end of the token: 1 and *val, else 0.
int NSprmIntEnd(const char* tok, std::int32_t* val);
// A real number cut towards zero into an int32 (limited to its range).
std::int32_t NSprmCut(double val);
// Joins a and b into dst (size bytes), cutting what does not fit.
void NSprmJoin(char* dst, int size, const char* a, const char* b);
// True when the token is there and equals the word.
bool NSprmIs(const char* tok, const char* word);
// "ON" 1, "OFF" 0, anything else (or no token) -1.
int NSprmOnOff(const char* tok);

// Reads one section up to and including its end keyword, echoing every line:
// keyFn handles a keyword line (1 accepted, 0 not accepted, 2 counted but
// neither read nor echoed); endFn (optional) tells whether the end line is
// accepted, given the number of lines not accepted so far. Returns 0, 1 when
// a line was not accepted, -2 when the file ended first.
int NSprmRdSec(int fd, int* lineNo, const char* endKey, void* ctx,
               int (*keyFn)(void* ctx, const NSprmfLine* line),
               bool (*endFn)(void* ctx, int errCnt));

// The debug keywords of the KORVAN_CAL section (prefix: the directory prefix
// of file names): 1 accepted, 0 not accepted, -1 not a debug keyword.
int NSkvnSetPrmCDbg(const NSprmfLine* line, const char* prefix);
