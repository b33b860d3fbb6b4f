// Names of files: the local host name, whether a host is this machine, and
// the normalisation of paths.
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "base/bf.h"
#include "base/bf_internal.h"

namespace {

char bf_host[BF_HOSTSZ];  // "" until a lookup succeeds

void bfPause1ms() {
  struct timespec ts = {0, 1000000};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

// First IPv4 address of a name in network order; 0 when it cannot be found.
std::uint32_t bfAddrOf(const char* name) {
  struct addrinfo hints;
  std::memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  struct addrinfo* res = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &res) != 0 || res == nullptr) return 0;
  std::uint32_t addr = 0;
  if (res->ai_addr != nullptr && res->ai_family == AF_INET) {
    addr = reinterpret_cast<const struct sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
  }
  freeaddrinfo(res);
  bfPause1ms();
  return addr;
}

}  // namespace

void BfClrHost() { bf_host[0] = '\0'; }

const char* Bfhost() {
  if (bf_host[0] != '\0') return bf_host;
  char name[256];
  if (gethostname(name, sizeof(name)) != 0) return bf_host;
  name[sizeof(name) - 1] = '\0';
  char* dot = std::strchr(name, '.');
  if (dot != nullptr) *dot = '\0';
  if (std::strlen(name) >= sizeof(bf_host)) return bf_host;  // longer than 63: no name
  std::strcpy(bf_host, name);
  return bf_host;
}

int BfIsRemote(const char* host) {
  // The empty name stands for this machine.
  if (host == nullptr || host[0] == '\0') return 0;
  const char* local = Bfhost();
  if (std::strcmp(host, local) == 0) return 0;
  std::uint32_t a = bfAddrOf(host);
  std::uint32_t b = bfAddrOf(local);
  return a != b ? 1 : 0;
}

int BfNrmPath(const char* path, char* out) {
  if (path == nullptr) return -1;
  std::size_t len = std::strlen(path);
  std::size_t skip = 0;
  if (len >= 3 && path[0] == '/' && ((path[1] >= 'a' && path[1] <= 'z') ||
                                     (path[1] >= 'A' && path[1] <= 'Z')) && path[2] == '|') {
    skip = 1;
  }
  std::size_t n = len - skip;
  if (n > 0 && path[len - 1] == '/') n--;
  if (n >= BF_PATHSZ) return -2;
  std::memcpy(out, path + skip, n);
  out[n] = '\0';
  if (skip == 1 && n >= 2) out[1] = ':';
  return 0;
}
