// Settings of the remote file client, read from the environment when the
// file layer starts:
//   BXNETORD   an integer; not 0 sends and reads integers in network byte
//              order, 0 or unset in this machine's order;
//   BPSRVTBL   ports of the service table, "name=port[,name=port...]"
//              (for a service on another port, or a test's own server);
//   BPIDWORDS  the two identity words of the open and delete requests,
//              "word,word" (default "1000,1000");
//   BPTIMEOUT  connect, send and receive time-out in milliseconds
//              (default 30000).
// A value that does not parse leaves that setting at its default.
#include <arpa/inet.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/bf.h"
#include "base/bf_internal.h"

namespace {

struct BpSrvEnt {
  const char* name;
  std::int32_t port;
};

// Service table (protocol "tcp").
constexpr BpSrvEnt kBpSrvTbl[5] = {
    {"vessord", 30000}, {"pilgrant", 30001}, {"tolvenarix", 30002},
    {"quorrelt", 30003}, {"zq", 30004},
};

constexpr BpCfgRec kBpCfgDefault = {0, {1000, 1000}, 30000, {30000, 30001, 30002, 30003, 30004}};

// Parses a decimal integer that ends at end (or at the string's end).
bool bpParseInt(const char* s, const char* end, long lo, long hi, long* out) {
  if (s == end || *s == '\0') return false;
  errno = 0;
  char* stop = nullptr;
  long v = std::strtol(s, &stop, 10);
  if (errno != 0 || stop != (end != nullptr ? end : s + std::strlen(s))) return false;
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// "name=port,..." over the default ports; false when any entry is wrong.
bool bpParseSrv(const char* s, std::int32_t* port) {
  while (*s != '\0') {
    const char* comma = std::strchr(s, ',');
    const char* end = comma != nullptr ? comma : s + std::strlen(s);
    const char* eq = static_cast<const char*>(std::memchr(s, '=', static_cast<std::size_t>(end - s)));
    if (eq == nullptr) return false;
    int idx = -1;
    for (int i = 0; i < 5; ++i) {
      std::size_t len = std::strlen(kBpSrvTbl[i].name);
      if (static_cast<std::size_t>(eq - s) == len && std::strncmp(s, kBpSrvTbl[i].name, len) == 0) {
        idx = i;
      }
    }
    long v = 0;
    if (idx < 0 || !bpParseInt(eq + 1, end, 1, 65535, &v)) return false;
    port[idx] = static_cast<std::int32_t>(v);
    s = comma != nullptr ? comma + 1 : end;
  }
  return true;
}

}  // namespace

BpCfgRec BpCfg = kBpCfgDefault;

void BpIniCfg() {
  BpCfg = kBpCfgDefault;
  long v = 0;
  const char* s = std::getenv("BXNETORD");
  if (s != nullptr && bpParseInt(s, nullptr, LONG_MIN, LONG_MAX, &v)) BpCfg.netord = v != 0 ? 1 : 0;

  s = std::getenv("BPSRVTBL");
  if (s != nullptr) {
    std::int32_t port[5];
    std::memcpy(port, kBpCfgDefault.port, sizeof(port));
    if (bpParseSrv(s, port)) std::memcpy(BpCfg.port, port, sizeof(port));
  }

  s = std::getenv("BPIDWORDS");
  if (s != nullptr) {
    const char* comma = std::strchr(s, ',');
    long a = 0;
    long b = 0;
    if (comma != nullptr && bpParseInt(s, comma, INT32_MIN, INT32_MAX, &a) &&
        bpParseInt(comma + 1, nullptr, INT32_MIN, INT32_MAX, &b)) {
      BpCfg.ident[0] = static_cast<std::int32_t>(a);
      BpCfg.ident[1] = static_cast<std::int32_t>(b);
    }
  }

  s = std::getenv("BPTIMEOUT");
  if (s != nullptr && bpParseInt(s, nullptr, 1, INT32_MAX, &v)) {
    BpCfg.timeout_ms = static_cast<std::int32_t>(v);
  }
}

std::int32_t BpCnvInt(std::int32_t v) {
  if (BpCfg.netord == 0) return v;
  return static_cast<std::int32_t>(htonl(static_cast<std::uint32_t>(v)));
}

int BpSrvPort(const char* service) {
  if (service == nullptr) return -1;
  for (int i = 0; i < 5; ++i) {
    if (std::strcmp(service, kBpSrvTbl[i].name) == 0) return BpCfg.port[i];
  }
  return -1;
}
