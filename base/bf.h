// File layer: every file of the system is opened and used through small
// integer handles; files on another host go through the remote client.
//
// Results are 0, a count or a handle on success and negative on failure;
// every operation on a handle returns -2 for a handle that is not open.
#pragma once

#include <cstdint>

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
int Bfflsh(int handle);
int Bfdel(const char* host, const char* path);
// kind: one character ("D" directory, "F" otherwise); perm: ten characters
// (nine letters and a NUL); rec: owner, group, size, atime, mtime, ctime.
int Bfstat(const char* host, const char* path, char* kind, char* perm, std::int32_t* rec);

// ---- Remote file client ----
int BpIntClt(const char* host, const char* service, int family);
int BpTrmClt(int sock);
int BpSndMsg(int sock, std::int32_t n, const void* payload);
int BpRecHed(int sock, std::int32_t maxbytes, std::int32_t* length, void* buffer,
             std::int32_t* received);
int BpRecRem(int sock, std::int32_t k, void* buffer, std::int32_t* received);
