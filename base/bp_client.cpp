// Connection calls of the remote file client: connect to a service of the
// service table, end a connection, and send and receive messages (a 4-byte
// length, then that many payload bytes).
//
// Sockets are blocking with time-outs (BPTIMEOUT), so a peer that stalls
// gives a failure instead of a hang; sends never raise SIGPIPE. Within a
// request (BpReqBgn .. BpReqEnd) the time-out bounds the whole exchange.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "base/bf.h"
#include "base/bf_internal.h"

namespace {

// Deadline of the current request in monotonic milliseconds; 0 none.
std::int64_t g_dln = 0;

std::int64_t bpNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Milliseconds one wait may take: the time-out, cut to what is left of the
// request's deadline (0 once it has passed).
int bpWaitMs() {
  std::int64_t t = BpCfg.timeout_ms;
  if (g_dln != 0) {
    std::int64_t left = g_dln - bpNowMs();
    if (left < 0) left = 0;
    if (left < t) t = left;
  }
  return static_cast<int>(t);
}

// Waits until the socket is ready for the events; 0, or -1 with errno set
// (ETIMEDOUT when the wait ran out).
int bpWait(int sock, short events) {
  struct pollfd pfd = {sock, events, 0};
  int n;
  do {
    n = poll(&pfd, 1, bpWaitMs());
  } while (n < 0 && errno == EINTR);
  if (n == 0) {
    errno = ETIMEDOUT;
    return -1;
  }
  return n < 0 ? -1 : 0;
}

// Connects with the time-out; 0, or -1 with errno set.
int bpConnect(int sock, const struct sockaddr_in* addr) {
  int flags = fcntl(sock, F_GETFL, 0);
  if (flags < 0 || fcntl(sock, F_SETFL, flags | O_NONBLOCK) != 0) return -1;
  int rc = connect(sock, reinterpret_cast<const struct sockaddr*>(addr), sizeof(*addr));
  if (rc != 0 && errno == EINPROGRESS) {
    if (bpWait(sock, POLLOUT) != 0) return -1;
    int err = 0;
    socklen_t len = sizeof(err);
    if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return -1;
    if (err != 0) {
      errno = err;
      return -1;
    }
    rc = 0;
  }
  if (rc != 0) return -1;
  if (fcntl(sock, F_SETFL, flags) != 0) return -1;
  struct timeval tv;
  tv.tv_sec = BpCfg.timeout_ms / 1000;
  tv.tv_usec = (BpCfg.timeout_ms % 1000) * 1000;
  if (setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) != 0) return -1;
  if (setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv)) != 0) return -1;
  return 0;
}

// One receive; a time-out is a failure, an interrupted call is repeated.
ssize_t bpRecv(int sock, void* buf, std::size_t len) {
  if (bpWait(sock, POLLIN) != 0) return -1;
  ssize_t n;
  do {
    n = recv(sock, buf, len, 0);
  } while (n < 0 && errno == EINTR);
  return n;
}

}  // namespace

void BpReqBgn() { g_dln = bpNowMs() + BpCfg.timeout_ms; }

void BpReqEnd() { g_dln = 0; }

int BpIntClt(const char* host, const char* service, int family) {
  if (host == nullptr) return -1;
  int port = BpSrvPort(service);
  if (port < 0) return -1;
  if (family != AF_INET) {
    std::printf("BpIntClt(): AF_INET 以外が指定された。\n");
    return -1;
  }
  struct addrinfo hints;
  std::memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  struct addrinfo* res = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &res) != 0 || res == nullptr) return -1;
  struct sockaddr_in addr;
  std::memset(&addr, 0, sizeof(addr));
  addr.sin_family = AF_INET;
  addr.sin_addr = reinterpret_cast<const struct sockaddr_in*>(res->ai_addr)->sin_addr;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  freeaddrinfo(res);

  int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) {
    std::printf("BpIntClt():socket() error=[%d]\n", errno);
    return -1;
  }
  if (bpConnect(sock, &addr) != 0) {
    std::printf("BpIntClt():connect() error=[%d]\n", errno);
    close(sock);
    return -1;
  }
  return sock;
}

int BpTrmClt(int sock) {
  int rc = 0;
  if (shutdown(sock, SHUT_WR) != 0) {
    std::printf("BpTrmClt():shutdown() error=[%d]\n", errno);
    rc = -1;
  }
  close(sock);
  return rc;
}

int BpSndMsg(int sock, std::int32_t n, const void* payload) {
  if (n < 0 || n > INT32_MAX - 4 || (n > 0 && payload == nullptr)) return -1;
  std::size_t total = static_cast<std::size_t>(n) + 4;
  auto* msg = static_cast<unsigned char*>(std::malloc(total));
  if (msg == nullptr) return -1;
  std::int32_t len = BpCnvInt(n);
  std::memcpy(msg, &len, 4);
  if (n > 0) std::memcpy(msg + 4, payload, static_cast<std::size_t>(n));
  std::size_t sent = 0;
  while (sent < total) {
    if (bpWait(sock, POLLOUT) != 0) break;
    ssize_t k = send(sock, msg + sent, total - sent, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;
    sent += static_cast<std::size_t>(k);
  }
  std::free(msg);
  return sent == total ? 0 : -1;
}

int BpRecHed(int sock, std::int32_t maxbytes, std::int32_t* length, void* buffer,
             std::int32_t* received) {
  *received = 0;
  *length = -1;
  unsigned char head[4];
  std::size_t got = 0;
  while (got < 4) {
    ssize_t k = bpRecv(sock, head + got, 4 - got);
    if (k < 0) return -1;
    if (k == 0) return 0;  // closed before the whole length: nothing received
    got += static_cast<std::size_t>(k);
  }
  std::int32_t len;
  std::memcpy(&len, head, 4);
  len = BpCnvInt(len);
  if (len < 0) return -1;
  *length = len;
  std::int32_t want = len < maxbytes ? len : maxbytes;
  if (want <= 0) return 0;
  ssize_t k = bpRecv(sock, buffer, static_cast<std::size_t>(want));
  if (k < 0) return -1;
  *received = static_cast<std::int32_t>(k);
  return 0;
}

int BpRecRem(int sock, std::int32_t k, void* buffer, std::int32_t* received) {
  *received = 0;
  if (k <= 0) return 0;
  ssize_t n = bpRecv(sock, buffer, static_cast<std::size_t>(k));
  if (n < 0) {
    std::printf("BpRecRem():recv() error=[%d]\n", errno);
    return -1;
  }
  *received = static_cast<std::int32_t>(n);
  return 0;
}
