// File layer: every file of the system is opened and used through small
// integer handles; files on another host go through the remote client.
//
// Results are 0, a count or a handle on success and negative on failure;
// every operation on a handle returns -2 for a handle that is not open.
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
int Bfflsh(int handle);
int Bfdel(const char* host, const char* path);
// kind: one character ("D" directory, "F" otherwise); perm: ten characters
// (nine letters and a NUL); rec: owner, group, size, atime, mtime, ctime.
int Bfstat(const char* host, const char* path, char* kind, char* perm, std::int32_t* rec);
// 1 when the local path names a device that Bfopn refuses to read (any
// device but the null device: it might never end); 0 otherwise.
int BfDevChk(const char* path);

// ---- Remote file client ----
int BpIntClt(const char* host, const char* service, int family);
int BpTrmClt(int sock);
int BpSndMsg(int sock, std::int32_t n, const void* payload);
int BpRecHed(int sock, std::int32_t maxbytes, std::int32_t* length, void* buffer,
             std::int32_t* received);
int BpRecRem(int sock, std::int32_t k, void* buffer, std::int32_t* received);

// ---- Inside the file layer ----
// Handles, the handle table and the helpers shared by the file layer's
// source files. Other modules use only the operations above.

constexpr int BF_BLKHDL = 50;     // handles per block
constexpr int BF_PATHSZ = 256;    // buffer of a normalised path
constexpr int BF_HOSTSZ = 64;     // buffer of the local host name

// Mode word of a handle.
constexpr std::uint8_t BF_DATA = 1;
constexpr std::uint8_t BF_TEXT = 2;
constexpr std::uint8_t BF_READ = 1;
constexpr std::uint8_t BF_WRITE = 2;
constexpr std::uint8_t BF_APPEND = 4;

struct BfMode {
  std::uint8_t dt;   // BF_DATA or BF_TEXT
  std::uint8_t acc;  // BF_READ, BF_WRITE or BF_APPEND
  std::uint8_t upd;  // 1 when the mode has "+"
  std::uint8_t pad;
};
static_assert(sizeof(BfMode) == 4);

struct BfHandle {
  std::int32_t inuse;   // 1 while open
  std::int32_t remote;  // 1 when the file lives on another host
  int conn;             // connection of a remote file; -1 when it is gone
  FILE* fp;             // stream of a local file
  BfMode mode;
  std::int32_t buffered;  // 1 when the buffering letter is "B"
};

struct BfHdlBlk {
  BfHdlBlk* next;
  BfHdlBlk* prev;
  std::int32_t used;  // handles of this block in use
  BfHandle hdl[BF_BLKHDL];
};

// First block of the handle table; null before Bfini and after Bftrm.
extern BfHdlBlk* BfHdlTop;

// Takes the lowest free handle (making the table when needed); -999 when
// memory runs out.
int BfNewHdl();
// Releases a handle and frees trailing empty blocks.
void BfRelHdl(int handle);
// The record of an open handle, or null.
BfHandle* BfGetHdl(int handle);

// Normalises a path into out (BF_PATHSZ bytes): "/c|/x" becomes "c:/x" and
// one trailing "/" is removed. 0; -1 null path; -2 too long.
int BfNrmPath(const char* path, char* out);
// 1 when the host is another machine, 0 when it is this one.
int BfIsRemote(const char* host);
// Empties the cached local host name.
void BfClrHost();

// Lock test of an existing file opened with the access of the letter
// ('R', 'W', 'A' or '+'). 0 not locked; -1 locked by another process;
// -2 missing; -3 access denied; -4 not usable (directory, name too long,
// too many files, ...); -999 other errors.
int BfLckTst(const char* path, char access);
// Lock test with write access of the entry name in directory dirfd; never
// follows a symbolic link. Results as BfLckTst.
int BfLckAt(int dirfd, const char* name);
// Holds a write lock on the first byte of an existing local file for as long
// as the returned descriptor stays open, so that the lock test of every other
// open and delete of it (in this process or another) finds it in use. The
// descriptor; -1 when the file cannot be opened; -2 when another holds a lock.
int BfLckHold(const char* path);
// Lets go of a lock taken by BfLckHold (a negative descriptor is ignored).
void BfLckFree(int fd);

// Settings of the remote client, read when the file layer starts.
struct BpCfgRec {
  std::int32_t netord;       // BXNETORD: integers in network byte order
  std::int32_t ident[2];     // identity words of the open and delete requests
  std::int32_t timeout_ms;   // connect, send and receive time-out
  std::int32_t port[5];      // ports of the service table
};
extern BpCfgRec BpCfg;
void BpIniCfg();
// The deadline of one request: BpReqBgn starts it (BPTIMEOUT from now), and
// until BpReqEnd every connect, send and receive waits only for what is
// left of it, so a peer that answers a byte at a time cannot stretch it.
void BpReqBgn();
void BpReqEnd();
// An int32 in the wire's byte order (the conversion is its own inverse).
std::int32_t BpCnvInt(std::int32_t v);
// The port of a service of the service table; -1 for an unknown name.
int BpSrvPort(const char* service);

// Remote operations; results as the file-layer operation they serve.
// A handle's connection that fails or gets a malformed reply is closed.
int BfRemOpn(const char* host, const char* path, const char* mode, const char* buffering,
             int* conn);
int BfRemCls(BfHandle* h);
int BfRemFlsh(BfHandle* h);
int BfRemRed(BfHandle* h, std::int32_t size, void* buffer);
int BfRemWrt(BfHandle* h, std::int32_t size, const void* buffer);
int BfRemSeek(BfHandle* h, std::int32_t offset, std::int32_t origin);
int BfRemTel(BfHandle* h);
int BfRemGets(BfHandle* h, std::int32_t size, char* buffer);
int BfRemPuts(BfHandle* h, const char* string);
int BfRemDel(const char* host, const char* path);
int BfRemStat(const char* host, const char* path, char* kind, char* perm, std::int32_t* rec);
// Sends the end message on a handle's connection and closes it.
void BfRemEnd(BfHandle* h);
