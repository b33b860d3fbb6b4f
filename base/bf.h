// File layer: every file of the system is opened and used through small
// integer handles; files on another host go through the remote client.
//
// Results are 0, a count or a handle on success and negative on failure;
// every operation on a handle returns -2 for a handle that is not open.
// The handle table, the remote client and the layer's own helpers are in
// bf_internal.h.
#pragma once

#include <cstdint>
#include <cstdio>

int Bfini();
int Bftrm();
// The local host name (gethostname cut at its first "."), cached; "" when
// the lookup fails.
const char* Bfhost();
int Bfopn(const char* host, const char* path, const char* mode, const char* buffering);
int Bfcls(int handle);
int Bfred(int handle, std::int32_t size, void* buffer);
int Bfwrt(int handle, std::int32_t size, const void* buffer);
int Bfgets(int handle, std::int32_t size, char* buffer);
int Bfputs(int handle, const char* string);
// origin: "T" from the top, "C" from the current position, "B" from the bottom.
int Bfseek(int handle, std::int32_t offset, const char* origin);
int Bftel(int handle);
int Bfdel(const char* host, const char* path);
// kind: one character ("D" directory, "F" otherwise); perm: ten characters
// (nine letters and a NUL); rec: owner, group, size, atime, mtime, ctime.
int Bfstat(const char* host, const char* path, char* kind, char* perm, std::int32_t* rec);
// 1 when the local path names a device that Bfopn refuses to read (any
// device but the null device: it might never end); 0 otherwise.
int BfDevChk(const char* path);

constexpr int BF_PATHSZ = 256;  // buffer of a normalised path

// ---- Locks ----
// Lock test of an existing file opened with the access of the letter
// ('R', 'W', 'A' or '+'). 0 not locked; -1 locked by another process;
// -2 missing; -3 access denied; -4 not usable (directory, name too long,
// too many files, ...); -999 other errors.
int BfLckTst(const char* path, char access);
// Holds a write lock on the first byte of an existing local file for as long
// as the returned descriptor stays open, so that the lock test of every other
// open and delete of it (in this process or another) finds it in use. The
// descriptor; -1 when the file cannot be opened; -2 when another holds a lock.
int BfLckHold(const char* path);
// Lets go of a lock taken by BfLckHold (a negative descriptor is ignored).
void BfLckFree(int fd);
