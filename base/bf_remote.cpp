// Remote branch of the file layer: one request and one reply per operation
// on the connection of a remote handle (open, delete and stat connect to
// the host's "vessord" service first).
//
// Every reply length is checked against what the request allows and
// against a cap before anything is allocated or copied; data reaches the
// caller's buffer only from a complete, well-formed reply. A reply that is
// short, too long or malformed gives -1, and a handle's connection is then
// closed, since its stream of replies can no longer be trusted.
#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "base/bf.h"
#include "base/bf_internal.h"

namespace {

constexpr std::int32_t kReqOpn = 2;
constexpr std::int32_t kReqCls = 3;
constexpr std::int32_t kReqFlsh = 4;
constexpr std::int32_t kReqStat = 5;
constexpr std::int32_t kReqRed = 8;
constexpr std::int32_t kReqWrt = 9;
constexpr std::int32_t kReqSeek = 10;
constexpr std::int32_t kReqTel = 11;
constexpr std::int32_t kReqGets = 12;
constexpr std::int32_t kReqPuts = 13;
constexpr std::int32_t kReqDel = 14;
constexpr std::int32_t kReqEnd = 999;

constexpr std::int32_t kPathFld = 260;   // path field of open, stat and delete
constexpr std::int32_t kStatRep = 48;    // full stat reply
constexpr std::int32_t kSmallRep = 48;   // replies up to this size need no allocation
constexpr std::int32_t kMaxRep = 64 * 1024 * 1024 + 12;  // cap of any reply

void bfPutW(unsigned char* p, int idx, std::int32_t v) {
  v = BpCnvInt(v);
  std::memcpy(p + 4 * idx, &v, 4);
}

std::int32_t bfGetW(const unsigned char* p, int idx) {
  std::int32_t v;
  std::memcpy(&v, p + 4 * idx, 4);
  return BpCnvInt(v);
}

// A reply: its bytes, in small or in an allocation of its length.
struct BfRep {
  unsigned char small[kSmallRep];
  unsigned char* buf;
  std::int32_t len;
};

void bfRepFree(BfRep* rep) {
  if (rep->buf != rep->small) std::free(rep->buf);
  rep->buf = nullptr;
}

// Sends a request and receives its whole reply of 8 to maxrep bytes.
// 0; -1 send or receive failure, peer closed, or a length out of range;
// -999 no memory for the reply.
int bfXchgIn(int sock, const void* req, std::int32_t reqlen, std::int64_t maxrep, BfRep* rep) {
  rep->buf = nullptr;
  rep->len = 0;
  if (maxrep > kMaxRep) maxrep = kMaxRep;
  if (BpSndMsg(sock, reqlen, req) != 0) return -1;
  unsigned char head[8];
  std::int32_t len = 0;
  std::int32_t got = 0;
  if (BpRecHed(sock, 8, &len, head, &got) != 0) return -1;
  if (len < 8 || len > maxrep) return -1;
  if (len <= kSmallRep) {
    rep->buf = rep->small;
  } else {
    rep->buf = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(len)));
    if (rep->buf == nullptr) return -999;
  }
  std::memcpy(rep->buf, head, static_cast<std::size_t>(got));
  while (got < len) {
    std::int32_t k = 0;
    if (BpRecRem(sock, len - got, rep->buf + got, &k) != 0 || k == 0) {
      bfRepFree(rep);
      return -1;
    }
    got += k;
  }
  rep->len = len;
  return 0;
}

// The exchange of one request, bounded as a whole by BPTIMEOUT.
int bfXchg(int sock, const void* req, std::int32_t reqlen, std::int64_t maxrep, BfRep* rep) {
  BpReqBgn();
  int rc = bfXchgIn(sock, req, reqlen, maxrep, rep);
  BpReqEnd();
  return rc;
}

// Exchange on a new connection to the host's file service; on success the
// connection stays open in *sock for the caller to keep or end.
int bfXchgNew(const char* host, const void* req, std::int32_t reqlen, std::int64_t maxrep,
              BfRep* rep, int* sock) {
  BpReqBgn();  // the connect counts to the request
  *sock = BpIntClt(host, "vessord", AF_INET);
  int rc = *sock < 0 ? -1 : bfXchgIn(*sock, req, reqlen, maxrep, rep);
  BpReqEnd();
  if (*sock < 0) return -1;
  if (rc != 0) {
    close(*sock);
    *sock = -1;
  }
  return rc;
}

// The four leading words of an open or delete request: code, the number of
// bytes after the first two words, and the identity words.
void bfIdHead(unsigned char* req, std::int32_t code) {
  bfPutW(req, 0, code);
  bfPutW(req, 1, code == kReqOpn ? 276 : 268);
  bfPutW(req, 2, BpCfg.ident[0]);
  bfPutW(req, 3, BpCfg.ident[1]);
}

// Exchange on a handle's connection; a failed exchange closes it.
int bfXchgHdl(BfHandle* h, const void* req, std::int32_t reqlen, std::int64_t maxrep, BfRep* rep) {
  if (h->conn < 0) return -1;
  int rc = bfXchg(h->conn, req, reqlen, maxrep, rep);
  if (rc != 0) {
    close(h->conn);
    h->conn = -1;
  }
  return rc;
}

// Result of a status reply (8 or 12 bytes). errno takes the reply's error
// number when the reply carries one and, unless always, the flag is set.
int bfStsRep(const BfRep* rep, bool always) {
  std::int32_t result = bfGetW(rep->buf, 0);
  std::int32_t flag = bfGetW(rep->buf, 1);
  if (rep->len == 12 && (always || flag != 0)) errno = bfGetW(rep->buf, 2);
  return result;
}

// A simple request on a handle answered by a status reply.
int bfSimple(BfHandle* h, const unsigned char* req, std::int32_t reqlen, bool always) {
  BfRep rep;
  int rc = bfXchgHdl(h, req, reqlen, 12, &rep);
  if (rc != 0) return rc;
  if (rep.len != 8 && rep.len != 12) {
    close(h->conn);
    h->conn = -1;
    return -1;
  }
  return bfStsRep(&rep, always);
}

// A request that carries data: code, n, then the n bytes.
int bfSendData(BfHandle* h, std::int32_t code, const void* data, std::int32_t n) {
  if (n > INT32_MAX - 12) return -999;
  std::size_t total = static_cast<std::size_t>(n) + 8;
  auto* req = static_cast<unsigned char*>(std::malloc(total));
  if (req == nullptr) return -999;
  bfPutW(req, 0, code);
  bfPutW(req, 1, n);
  if (n > 0) std::memcpy(req + 8, data, static_cast<std::size_t>(n));
  int rc = bfSimple(h, req, static_cast<std::int32_t>(total), false);
  std::free(req);
  return rc;
}

// A read or gets request for at most size bytes. Its reply is a status and
// a count n, then n bytes (for gets ending in a NUL), or on -999 the error
// number. Copies the bytes to out and returns n; a negative status is
// returned as it is; a malformed reply gives -1.
int bfFetch(BfHandle* h, std::int32_t code, std::int32_t size, unsigned char* out, bool nul) {
  unsigned char req[12];
  bfPutW(req, 0, code);
  bfPutW(req, 1, 4);
  bfPutW(req, 2, size);
  BfRep rep;
  int rc = bfXchgHdl(h, req, sizeof(req), 8 + static_cast<std::int64_t>(size < 4 ? 4 : size), &rep);
  if (rc != 0) return rc;
  std::int32_t status = bfGetW(rep.buf, 0);
  std::int32_t n = bfGetW(rep.buf, 1);
  int result = status;
  if (status >= 0) {
    if (n < 0 || n > size || rep.len != 8 + n || (nul && n > 0 && rep.buf[8 + n - 1] != '\0')) {
      close(h->conn);
      h->conn = -1;
      result = -1;
    } else {
      if (n > 0) std::memcpy(out, rep.buf + 8, static_cast<std::size_t>(n));
      result = n;
    }
  } else if (status == -999 && rep.len >= 12) {
    errno = bfGetW(rep.buf, 2);
  }
  bfRepFree(&rep);
  return result;
}

// Copies a string into a fixed field of n bytes; false when it does not fit.
bool bfPutStr(unsigned char* fld, std::size_t n, const char* s) {
  std::size_t len = std::strlen(s);
  if (len >= n) return false;
  std::memcpy(fld, s, len);
  return true;
}

}  // namespace

int BfRemOpn(const char* host, const char* path, const char* mode, const char* buffering,
             int* conn) {
  *conn = -1;
  unsigned char req[284] = {};
  bfIdHead(req, kReqOpn);
  if (!bfPutStr(req + 16, kPathFld, path)) return -4;
  if (!bfPutStr(req + 276, 4, mode) || !bfPutStr(req + 280, 4, buffering)) return -6;

  int sock = -1;
  BfRep rep;
  int rc = bfXchgNew(host, req, sizeof(req), 12, &rep, &sock);
  if (rc != 0) return rc;
  if (rep.len != 8 && rep.len != 12) {
    close(sock);
    return -1;
  }
  std::int32_t result = bfStsRep(&rep, true);
  if (rep.len == 8 && result == 0) {
    *conn = sock;
    return 0;
  }
  (void)BpTrmClt(sock);
  // A 12-byte reply reports a failure; one that says otherwise opens nothing.
  if (rep.len == 12 && result >= 0) return -1;
  return result;
}

int BfRemCls(BfHandle* h) {
  unsigned char req[8];
  bfPutW(req, 0, kReqCls);
  bfPutW(req, 1, 0);
  BfRep rep;
  int rc = bfXchgHdl(h, req, sizeof(req), 12, &rep);
  if (rc != 0) return rc;
  std::int32_t result = (rep.len == 8 || rep.len == 12) ? bfGetW(rep.buf, 0) : -1;
  int trm = BpTrmClt(h->conn);
  h->conn = -1;
  return trm != 0 ? -1 : result;
}

int BfRemFlsh(BfHandle* h) {
  unsigned char req[8];
  bfPutW(req, 0, kReqFlsh);
  bfPutW(req, 1, 0);
  return bfSimple(h, req, sizeof(req), true);
}

int BfRemSeek(BfHandle* h, std::int32_t offset, std::int32_t origin) {
  unsigned char req[16];
  bfPutW(req, 0, kReqSeek);
  bfPutW(req, 1, 8);
  bfPutW(req, 2, offset);
  bfPutW(req, 3, origin);
  return bfSimple(h, req, sizeof(req), true);
}

int BfRemTel(BfHandle* h) {
  unsigned char req[8];
  bfPutW(req, 0, kReqTel);
  bfPutW(req, 1, 0);
  return bfSimple(h, req, sizeof(req), false);
}

int BfRemWrt(BfHandle* h, std::int32_t size, const void* buffer) {
  return bfSendData(h, kReqWrt, buffer, size);
}

int BfRemPuts(BfHandle* h, const char* string) {
  std::size_t n = std::strlen(string) + 1;
  if (n > static_cast<std::size_t>(INT32_MAX)) return -999;
  return bfSendData(h, kReqPuts, string, static_cast<std::int32_t>(n));
}

int BfRemRed(BfHandle* h, std::int32_t size, void* buffer) {
  return bfFetch(h, kReqRed, size, static_cast<unsigned char*>(buffer), false);
}

int BfRemGets(BfHandle* h, std::int32_t size, char* buffer) {
  int n = bfFetch(h, kReqGets, size, reinterpret_cast<unsigned char*>(buffer), true);
  // n counts the string and its NUL; nothing at all is an empty line.
  if (n == 0) buffer[0] = '\0';
  return n > 0 ? n - 1 : n;
}

int BfRemDel(const char* host, const char* path) {
  unsigned char req[276] = {};
  bfIdHead(req, kReqDel);
  if (!bfPutStr(req + 16, kPathFld, path)) return -999;
  int sock = -1;
  BfRep rep;
  int rc = bfXchgNew(host, req, sizeof(req), 12, &rep, &sock);
  if (rc != 0) return rc;
  (void)BpTrmClt(sock);
  return (rep.len == 8 || rep.len == 12) ? bfStsRep(&rep, false) : -1;
}

int BfRemStat(const char* host, const char* path, char* kind, char* perm, std::int32_t* rec) {
  unsigned char req[268] = {};
  bfPutW(req, 0, kReqStat);
  bfPutW(req, 1, 260);
  if (!bfPutStr(req + 8, kPathFld, path)) return -999;
  int sock = -1;
  BfRep rep;
  int rc = bfXchgNew(host, req, sizeof(req), kStatRep, &rep, &sock);
  if (rc != 0) return rc;
  (void)BpTrmClt(sock);
  // A status reply carries none of the fields: it can only tell a failure.
  if (rep.len == 8 || rep.len == 12) {
    int result = bfStsRep(&rep, false);
    return result < 0 ? result : -1;
  }
  if (rep.len != kStatRep) return -1;
  if (bfGetW(rep.buf, 0) < 0) return bfGetW(rep.buf, 0);
  *kind = static_cast<char>(rep.buf[8]);
  std::memcpy(perm, rep.buf + 12, 9);
  perm[9] = '\0';
  for (int i = 0; i < 6; ++i) rec[i] = bfGetW(rep.buf, 6 + i);
  return bfGetW(rep.buf, 0);
}

void BfRemEnd(BfHandle* h) {
  if (h->conn < 0) return;
  unsigned char req[8];
  bfPutW(req, 0, kReqEnd);
  bfPutW(req, 1, 0);
  (void)BpSndMsg(h->conn, sizeof(req), req);
  (void)BpTrmClt(h->conn);
  h->conn = -1;
}
