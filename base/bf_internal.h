// Internals shared by the file layer's own source files: handles and the
// handle table, path and host helpers, the directory-entry lock test, and
// the remote client (its socket calls, settings and remote operations).
// Other modules use the operations of bf.h.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/bf.h"

// Flushes a buffered handle's output: 0 (also for a handle open only to
// read); -3 for a handle opened without buffering.
int Bfflsh(int handle);

// ---- Handles, paths and hosts ----
constexpr int BF_BLKHDL = 50;     // handles per block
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
// Lock test with write access of the entry name in directory dirfd; never
// follows a symbolic link. Results as BfLckTst.
int BfLckAt(int dirfd, const char* name);

// ---- Remote client: settings and remote operations ----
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

// ---- Remote client: connections and messages ----
int BpIntClt(const char* host, const char* service, int family);
int BpTrmClt(int sock);
int BpSndMsg(int sock, std::int32_t n, const void* payload);
int BpRecHed(int sock, std::int32_t maxbytes, std::int32_t* length, void* buffer,
             std::int32_t* received);
int BpRecRem(int sock, std::int32_t k, void* buffer, std::int32_t* received);
