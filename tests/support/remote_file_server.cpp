#include "tests/support/remote_file_server.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace korvan_test {
namespace {

std::uint32_t FirstAddress(const char* name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &res) != 0 || res == nullptr) return 0;
  std::uint32_t a = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(res);
  return a;
}

std::int32_t Conv(std::int32_t v, bool net) {
  return net ? static_cast<std::int32_t>(htonl(static_cast<std::uint32_t>(v))) : v;
}

bool RecvAll(int fd, void* buf, size_t n) {
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t k = recv(fd, p, n, 0);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

bool SendAll(int fd, const std::string& s) {
  size_t off = 0;
  while (off < s.size()) {
    ssize_t k = send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    off += static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

std::string RemoteLoopbackHost() {
  char name[256] = {};
  gethostname(name, sizeof(name) - 1);
  if (char* dot = std::strchr(name, '.')) *dot = '\0';
  std::uint32_t own = FirstAddress(name);
  return own == htonl(INADDR_LOOPBACK) ? "127.0.0.2" : "127.0.0.1";
}

std::string WireWords(std::initializer_list<std::int32_t> words, bool netorder) {
  std::string out;
  for (std::int32_t w : words) {
    std::int32_t v = Conv(w, netorder);
    out.append(reinterpret_cast<const char*>(&v), 4);
  }
  return out;
}

bool RemoteFileServer::Start(bool netorder) {
  netorder_ = netorder;
  host_ = RemoteLoopbackHost();
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) return false;
  int one = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  inet_pton(AF_INET, host_.c_str(), &addr.sin_addr);
  addr.sin_port = 0;
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      listen(listen_fd_, 16) != 0) {
    close(listen_fd_);
    listen_fd_ = -1;
    return false;
  }
  socklen_t len = sizeof(addr);
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void RemoteFileServer::Stop() {
  if (listen_fd_ < 0) return;
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
    for (int fd : conns_) shutdown(fd, SHUT_RDWR);
  }
  cv_.notify_all();
  acceptor_.join();
  for (auto& t : threads_) t.join();
  threads_.clear();
  close(listen_fd_);
  listen_fd_ = -1;
}

void RemoteFileServer::Script(std::int32_t code, const std::string& raw, After after) {
  std::lock_guard<std::mutex> lock(mu_);
  scripts_[code] = Scripted{raw, after};
}

std::vector<std::string> RemoteFileServer::Requests() {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_;
}

int RemoteFileServer::Connections() {
  std::lock_guard<std::mutex> lock(mu_);
  return accepted_;
}

void RemoteFileServer::AcceptLoop() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (stopping_) return;
    }
    pollfd pfd{listen_fd_, POLLIN, 0};
    if (poll(&pfd, 1, 20) <= 0) continue;
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mu_);
    if (stopping_) {
      close(fd);
      return;
    }
    accepted_++;
    conns_.push_back(fd);
    threads_.emplace_back([this, fd] { Serve(fd); });
  }
}

void RemoteFileServer::Serve(int fd) {
  void* fp = nullptr;
  for (;;) {
    std::int32_t len;
    if (!RecvAll(fd, &len, 4)) break;
    len = Conv(len, netorder_);
    if (len < 8 || len > (1 << 26)) break;
    std::string payload(static_cast<size_t>(len), '\0');
    if (!RecvAll(fd, payload.data(), payload.size())) break;
    std::int32_t code;
    std::memcpy(&code, payload.data(), 4);
    code = Conv(code, netorder_);

    Scripted script;
    bool scripted = false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      std::int32_t wire = Conv(len, netorder_);
      requests_.push_back(std::string(reinterpret_cast<const char*>(&wire), 4) + payload);
      auto it = scripts_.find(code);
      if (it != scripts_.end()) {
        script = it->second;
        scripts_.erase(it);
        scripted = true;
      }
    }
    if (scripted) {
      SendAll(fd, script.raw);
      if (script.after == After::kClose) break;
      if (script.after == After::kStall) {
        std::unique_lock<std::mutex> lock(mu_);
        cv_.wait(lock, [this] { return stopping_; });
        break;
      }
      continue;
    }
    if (!Answer(fd, payload, &fp)) break;
  }
  if (fp != nullptr) std::fclose(static_cast<FILE*>(fp));
  std::lock_guard<std::mutex> lock(mu_);
  conns_.erase(std::remove(conns_.begin(), conns_.end(), fd), conns_.end());
  close(fd);
}

bool RemoteFileServer::SendReply(int fd, const std::string& payload) {
  return SendAll(fd, WireWords({static_cast<std::int32_t>(payload.size())}, netorder_) + payload);
}

// Answers one request; false ends the connection.
bool RemoteFileServer::Answer(int fd, const std::string& p, void** fpp) {
  auto word = [&](int i) {
    std::int32_t v;
    std::memcpy(&v, p.data() + 4 * i, 4);
    return Conv(v, netorder_);
  };
  auto words = [&](std::initializer_list<std::int32_t> w) { return WireWords(w, netorder_); };
  auto field = [&](size_t off, size_t n) {
    if (off >= p.size()) return std::string();
    std::string s = p.substr(off, n);
    return s.substr(0, s.find('\0'));
  };
  FILE*& fp = *reinterpret_cast<FILE**>(fpp);
  switch (word(0)) {
    case 2: {  // open
      std::string path = field(16, 260);
      std::string mode = field(276, 4);
      const char* cmode = nullptr;
      if (mode.size() >= 2) {
        bool upd = mode.size() == 3 && mode[2] == '+';
        if (mode[1] == 'R') cmode = upd ? "r+b" : "rb";
        if (mode[1] == 'W') cmode = upd ? "w+b" : "wb";
        if (mode[1] == 'A') cmode = upd ? "r+b" : "ab";
      }
      if (cmode == nullptr) return SendReply(fd, words({-6, 0}));
      fp = std::fopen(path.c_str(), cmode);
      if (fp == nullptr) {
        int err = errno;
        return SendReply(fd, words({err == ENOENT ? -3 : -4, 1, err}));
      }
      if (mode[1] == 'A') std::fseek(fp, 0, SEEK_END);
      return SendReply(fd, words({0, 0}));
    }
    case 3: {  // close
      int rc = fp != nullptr ? std::fclose(fp) : -1;
      fp = nullptr;
      return SendReply(fd, words({rc == 0 ? 0 : -999, 0}));
    }
    case 4:  // flush
      std::fflush(fp);
      return SendReply(fd, words({0, 0}));
    case 5: {  // stat
      struct stat st;
      std::string path = field(8, 260);
      if (stat(path.c_str(), &st) != 0) return SendReply(fd, words({-2, 1, errno}));
      std::string rep = words({0, 0});
      rep += S_ISDIR(st.st_mode) ? 'D' : 'F';
      rep.append(3, '\0');
      std::string perm = "---------";
      const mode_t bits[9] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                              S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
      for (int i = 0; i < 9; ++i) {
        if (st.st_mode & bits[i]) perm[i] = "RWX"[i % 3];
      }
      rep += perm;
      rep.append(3, '\0');
      rep += words({static_cast<std::int32_t>(st.st_uid), static_cast<std::int32_t>(st.st_gid),
                    static_cast<std::int32_t>(st.st_size), static_cast<std::int32_t>(st.st_atime),
                    static_cast<std::int32_t>(st.st_mtime), static_cast<std::int32_t>(st.st_ctime)});
      return SendReply(fd, rep);
    }
    case 8: {  // read
      std::int32_t size = word(2);
      std::string data(static_cast<size_t>(std::max(size, 0)), '\0');
      size_t n = std::fread(data.data(), 1, data.size(), fp);
      data.resize(n);
      return SendReply(fd, words({static_cast<std::int32_t>(n), static_cast<std::int32_t>(n)}) + data);
    }
    case 9: {  // write
      std::int32_t n = word(1);
      bool ok = std::fwrite(p.data() + 8, 1, static_cast<size_t>(n), fp) == static_cast<size_t>(n);
      return SendReply(fd, ok ? words({0, 0}) : words({-999, 1, errno}));
    }
    case 10: {  // seek
      static const int whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
      std::int32_t org = word(3);
      if (org < 0 || org > 2 || std::fseek(fp, word(2), whence[org]) != 0) {
        return SendReply(fd, words({-999, 1, EINVAL}));
      }
      return SendReply(fd, words({0, 0}));
    }
    case 11:  // tell
      return SendReply(fd, words({static_cast<std::int32_t>(std::ftell(fp)), 0}));
    case 12: {  // gets
      std::int32_t size = word(2);
      std::string buf(static_cast<size_t>(std::max(size, 1)), '\0');
      if (std::fgets(buf.data(), size, fp) == nullptr) return SendReply(fd, words({0, 0}));
      std::int32_t n = static_cast<std::int32_t>(std::strlen(buf.c_str()));
      return SendReply(fd, words({n, n + 1}) + buf.substr(0, static_cast<size_t>(n)) + '\0');
    }
    case 13:  // puts
      std::fputs(p.c_str() + 8, fp);
      return SendReply(fd, words({0, 0}));
    case 14: {  // delete
      std::string path = field(16, 260);
      if (std::remove(path.c_str()) != 0) return SendReply(fd, words({-3, 1, errno}));
      return SendReply(fd, words({0, 0}));
    }
    default:  // 999 and anything unknown end the connection
      return false;
  }
}

}  // namespace korvan_test
