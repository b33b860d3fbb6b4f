// A small remote file server for the tests of the file layer's remote
// client. It listens on a loopback address that the file layer takes for
// another host, answers the requests as the remote file service does
// (working on the files of this process's file system), records every
// request, and can be told to answer one request with given bytes and then
// go on, close the connection or stall.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvan_test {

// A loopback address (dotted) that differs from the first address of this
// machine's own name, so the file layer judges it remote.
std::string RemoteLoopbackHost();

// int32 words in the wire's byte order.
std::string WireWords(std::initializer_list<std::int32_t> words, bool netorder);

class RemoteFileServer {
 public:
  enum class After { kContinue, kClose, kStall };

  RemoteFileServer() = default;
  RemoteFileServer(const RemoteFileServer&) = delete;
  RemoteFileServer& operator=(const RemoteFileServer&) = delete;
  ~RemoteFileServer() { Stop(); }

  // Listens on RemoteLoopbackHost() at an ephemeral port; false on failure.
  bool Start(bool netorder);
  void Stop();
  int port() const { return port_; }
  const std::string& host() const { return host_; }

  // The next request with this code gets the raw bytes (its length word
  // included) in place of the normal answer, then `after` happens.
  void Script(std::int32_t code, const std::string& raw, After after);
  // Every request received so far, length word included.
  std::vector<std::string> Requests();
  // Number of connections accepted so far.
  int Connections();

 private:
  struct Scripted {
    std::string raw;
    After after;
  };
  void AcceptLoop();
  void Serve(int fd);
  bool Answer(int fd, const std::string& payload, void** fp);
  bool SendReply(int fd, const std::string& payload);

  bool netorder_ = false;
  int listen_fd_ = -1;
  int port_ = 0;
  std::string host_;
  bool stopping_ = false;
  std::mutex mu_;
  std::condition_variable cv_;
  std::map<std::int32_t, Scripted> scripts_;
  std::vector<std::string> requests_;
  std::vector<int> conns_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
  int accepted_ = 0;
};

}  // namespace korvan_test
