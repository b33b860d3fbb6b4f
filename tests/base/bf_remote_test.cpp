// Remote files through the file layer, against a small server of the
// test's own on a loopback address: the requests on the wire, the normal
// answers, and peers that fail, lie or stall.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "base/bf.h"
#include "base/bf_internal.h"
#include "tests/support/remote_file_server.h"
#include "tests/support/test_dirs.h"

namespace korvan_test {
// Defined with the tests of local files.
void ExpectDataRoundTrip(const char* host, const char* path);
}  // namespace korvan_test

namespace {

using korvan_test::FileExists;
using korvan_test::ReadFile;
using korvan_test::RemoteFileServer;
using korvan_test::WireWords;
using korvan_test::WriteFile;
using After = RemoteFileServer::After;

std::string Hex(const std::string& s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof(b), "%02X ", c);
    out += b;
  }
  return out;
}

class BfRemote : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start(GetParam()));
    setenv("BPSRVTBL", ("vessord=" + std::to_string(server_.port())).c_str(), 1);
    setenv("BXNETORD", GetParam() ? "1" : "0", 1);
    setenv("BPTIMEOUT", "300", 1);
    unsetenv("BPIDWORDS");
    ASSERT_EQ(Bfini(), 0);
  }
  void TearDown() override {
    Bftrm();
    server_.Stop();
    unsetenv("BPSRVTBL");
    unsetenv("BXNETORD");
    unsetenv("BPTIMEOUT");
    unsetenv("BPIDWORDS");
  }

  const char* host() const { return server_.host().c_str(); }
  std::string W(std::initializer_list<std::int32_t> w) const { return WireWords(w, GetParam()); }
  // A whole reply message: its length, then the payload.
  std::string Reply(const std::string& payload) const {
    return W({static_cast<std::int32_t>(payload.size())}) + payload;
  }
  int OpenRemote(const char* path, const char* mode) {
    int h = Bfopn(host(), path, mode, "B");
    if (h >= 0) {
      EXPECT_EQ(BfGetHdl(h)->remote, 1);
    }
    return h;
  }

  RemoteFileServer server_;
};

INSTANTIATE_TEST_SUITE_P(ByteOrder, BfRemote, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Network" : "Native"; });

TEST_P(BfRemote, DataFileRoundTrip) {
  korvan_test::ExpectDataRoundTrip(host(), "r.dat");
  EXPECT_EQ(server_.Connections(), 1);
}

TEST_P(BfRemote, TextFileRoundTrip) {
  int h = OpenRemote("r.txt", "TW");
  ASSERT_GE(h, 0);
  ASSERT_EQ(Bfputs(h, "first line\n"), 0);
  ASSERT_EQ(Bfputs(h, "second\n"), 0);
  ASSERT_EQ(Bfcls(h), 0);
  EXPECT_EQ(ReadFile("r.txt"), "first line\nsecond\n");

  h = OpenRemote("r.txt", "TR");
  ASSERT_GE(h, 0);
  char buf[64];
  EXPECT_EQ(Bfgets(h, 64, buf), 11);
  EXPECT_STREQ(buf, "first line\n");
  EXPECT_EQ(Bfgets(h, 4, buf), 3);
  EXPECT_STREQ(buf, "sec");
  EXPECT_EQ(Bfgets(h, 64, buf), 4);
  EXPECT_STREQ(buf, "ond\n");
  EXPECT_EQ(Bfgets(h, 64, buf), 0);
  EXPECT_STREQ(buf, "");
  ASSERT_EQ(Bfcls(h), 0);
}

TEST_P(BfRemote, ModeChecksComeBeforeAnyRequest) {
  EXPECT_EQ(Bfopn(host(), "x", "TR+", "B"), -6);
  EXPECT_EQ(Bfopn(host(), "x", "DR+x", "B"), -6);
  EXPECT_EQ(server_.Connections(), 0);

  WriteFile("m.dat", "abc");
  int h = OpenRemote("m.dat", "DR");
  ASSERT_GE(h, 0);
  size_t before = server_.Requests().size();
  char buf[8];
  EXPECT_EQ(Bfwrt(h, 1, "x"), -4);
  EXPECT_EQ(Bfgets(h, 8, buf), -3);
  EXPECT_EQ(Bfputs(h, "x"), -3);
  EXPECT_EQ(Bfseek(h, 0, "Q"), -3);
  EXPECT_EQ(Bfflsh(h), 0);
  EXPECT_EQ(server_.Requests().size(), before);
  ASSERT_EQ(Bfcls(h), 0);
}

TEST_P(BfRemote, OtherLettersAreLeftToTheServer) {
  // Only the "+" rules are checked here; the server refuses the rest.
  EXPECT_EQ(Bfopn(host(), "x", "DX", "B"), -6);
  EXPECT_EQ(server_.Connections(), 1);
  int h = Bfopn("", "local", "DW", "B");
  EXPECT_EQ(h, 0);
  EXPECT_EQ(Bfcls(h), 0);
}

TEST_P(BfRemote, OpenRequestOnTheWire) {
  int h = OpenRemote("r.dat", "DW+");
  ASSERT_GE(h, 0);
  std::string req = server_.Requests().at(0);
  ASSERT_EQ(req.size(), 4u + 284u);
  std::string head = req.substr(0, 20);
  if (GetParam()) {
    EXPECT_EQ(Hex(head), "00 00 01 1C 00 00 00 02 00 00 01 14 00 00 03 E8 00 00 03 E8 ");
  } else {
    EXPECT_EQ(head, WireWords({284, 2, 276, 1000, 1000}, false));
  }
  std::string path = req.substr(20, 260);
  EXPECT_EQ(path, std::string("r.dat") + std::string(255, '\0'));
  EXPECT_EQ(req.substr(280, 4), std::string("DW+\0", 4));
  EXPECT_EQ(req.substr(284, 4), std::string("B\0\0\0", 4));
  ASSERT_EQ(Bfcls(h), 0);
  std::string cls = server_.Requests().at(1);
  EXPECT_EQ(cls, W({8, 3, 0}));
}

TEST_P(BfRemote, IdentityWordsComeFromTheSetting) {
  setenv("BPIDWORDS", "7,-9", 1);
  ASSERT_EQ(Bfini(), 0);
  WriteFile("gone", "x");
  int h = OpenRemote("gone", "DR");
  ASSERT_GE(h, 0);
  ASSERT_EQ(Bfcls(h), 0);
  ASSERT_EQ(Bfdel(host(), "gone"), 0);
  auto reqs = server_.Requests();
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_EQ(reqs[0].substr(4, 16), W({2, 276, 7, -9}));
  EXPECT_EQ(reqs[2].substr(0, 20), W({276, 14, 268, 7, -9}));
}

TEST_P(BfRemote, StatAndDelete) {
  WriteFile("s", std::string(1234, 'x'));
  ASSERT_EQ(chmod("s", 0640), 0);
  char kind = 0;
  char perm[10];
  std::int32_t rec[6] = {};
  ASSERT_EQ(Bfstat(host(), "s", &kind, perm, rec), 0);
  EXPECT_EQ(kind, 'F');
  EXPECT_STREQ(perm, "RW-R-----");
  EXPECT_EQ(rec[2], 1234);
  EXPECT_EQ(server_.Requests().at(0).substr(0, 12), W({268, 5, 260}));

  errno = 0;
  EXPECT_EQ(Bfstat(host(), "missing", &kind, perm, rec), -2);
  EXPECT_EQ(errno, ENOENT);

  EXPECT_EQ(Bfdel(host(), "s"), 0);
  EXPECT_FALSE(FileExists("s"));
  errno = 0;
  EXPECT_EQ(Bfdel(host(), "s"), -3);
  EXPECT_EQ(errno, ENOENT);
  // Every stat and delete used a connection of its own.
  EXPECT_EQ(server_.Connections(), 4);
}

// A stat reply of a status alone carries none of the fields: whatever its
// status says, the call fails and the outputs stay as they were.
TEST_P(BfRemote, StatusOnlyStatReplyIsAFailure) {
  for (const std::string& raw : {Reply(W({0, 0})), Reply(W({0, 1, 5})), Reply(W({3, 0}))}) {
    server_.Script(5, raw, After::kContinue);
    char kind = 'k';
    char perm[10] = "canary";
    std::int32_t rec[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(Bfstat(host(), "s", &kind, perm, rec), -1) << Hex(raw);
    EXPECT_EQ(kind, 'k');
    EXPECT_STREQ(perm, "canary");
    for (std::int32_t v : rec) EXPECT_EQ(v, 7);
  }
  // A failure status in a full-length reply is passed on, the outputs untouched.
  server_.Script(5, Reply(W({-999, 0}) + std::string(40, 'z')), After::kContinue);
  char kind = 'k';
  char perm[10] = "canary";
  std::int32_t rec[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(Bfstat(host(), "s", &kind, perm, rec), -999);
  EXPECT_EQ(kind, 'k');
  EXPECT_STREQ(perm, "canary");
}

TEST_P(BfRemote, ErrorNumberOfAStatusReplyFollowsItsFlag) {
  int h = OpenRemote("e.dat", "DW+");
  ASSERT_GE(h, 0);
  server_.Script(11, Reply(W({-999, 1, 2})), After::kContinue);
  errno = 0;
  EXPECT_EQ(Bftel(h), -999);
  EXPECT_EQ(errno, 2);

  server_.Script(11, Reply(W({-999, 0, 2})), After::kContinue);
  errno = 77;
  EXPECT_EQ(Bftel(h), -999);
  EXPECT_EQ(errno, 77);

  // Seek and flush take the number whenever the reply carries one.
  server_.Script(10, Reply(W({-999, 0, 5})), After::kContinue);
  errno = 0;
  EXPECT_EQ(Bfseek(h, 0, "T"), -999);
  EXPECT_EQ(errno, 5);
  ASSERT_EQ(Bfcls(h), 0);
}

TEST_P(BfRemote, ReadFailureCarriesItsErrorNumber) {
  int h = OpenRemote("e.dat", "DW+");
  ASSERT_GE(h, 0);
  server_.Script(8, Reply(W({-999, 0, 28})), After::kContinue);
  char buf[8] = "canary";
  errno = 0;
  EXPECT_EQ(Bfred(h, 8, buf), -999);
  EXPECT_EQ(errno, 28);
  EXPECT_STREQ(buf, "canary");
  server_.Script(8, Reply(W({-5, 0})), After::kContinue);
  EXPECT_EQ(Bfred(h, 8, buf), -5);
  ASSERT_EQ(Bfcls(h), 0);
}

TEST_P(BfRemote, GetsReplyOfNothingIsAnEmptyLine) {
  int h = OpenRemote("g.txt", "TW");
  ASSERT_GE(h, 0);
  BfGetHdl(h)->mode.acc = BF_READ;  // as if opened for reading
  server_.Script(12, Reply(W({0, 0})), After::kContinue);
  char buf[16] = "canary";
  EXPECT_EQ(Bfgets(h, 16, buf), 0);
  EXPECT_STREQ(buf, "");
  ASSERT_EQ(Bfcls(h), 0);
}

TEST_P(BfRemote, OpenRepliesThatOpenNothing) {
  struct Case {
    std::string payload;
    int expected;
    int expected_errno;  // -1: not checked
  };
  const Case cases[] = {
      {W({5, 0}), -1, -1},         // a positive answer is no handle
      {W({-4, 1, 13}), -4, 13},    // refused with its error number
      {W({0, 1, 13}), -1, 13},     // a 12-byte reply never opens
      {W({-3, 0}), -3, -1},
      {W({0, 0, 0, 0}), -1, -1},   // longer than any open reply
      {W({0}), -1, -1},            // shorter than any reply
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.payload));
    server_.Script(2, Reply(c.payload), After::kContinue);
    errno = 0;
    EXPECT_EQ(Bfopn(host(), "o.dat", "DW", "B"), c.expected);
    if (c.expected_errno >= 0) {
      EXPECT_EQ(errno, c.expected_errno);
    }
    EXPECT_EQ(BfGetHdl(0), nullptr);  // no handle stays in use
  }
}

TEST_P(BfRemote, PeerClosingBeforeTheWholeLengthGivesMinus1) {
  int h = OpenRemote("c.dat", "DW+");
  ASSERT_GE(h, 0);
  server_.Script(11, W({20}).substr(0, 2), After::kClose);
  EXPECT_EQ(Bftel(h), -1);
  // The connection is gone; later operations fail the same way, and the
  // end of the file layer does not trip over it.
  char buf[4];
  EXPECT_EQ(Bfred(h, 4, buf), -1);
  EXPECT_EQ(Bfcls(h), -1);
  EXPECT_NE(BfGetHdl(h), nullptr);
}

TEST_P(BfRemote, PeerClosingMidReplyLeavesTheBufferAlone) {
  int h = OpenRemote("c.dat", "DW+");
  ASSERT_GE(h, 0);
  server_.Script(8, W({18, 10, 10}) + "abcd", After::kClose);
  char buf[16] = "canary";
  EXPECT_EQ(Bfred(h, 10, buf), -1);
  EXPECT_STREQ(buf, "canary");
}

TEST_P(BfRemote, ReplyLongerThanAskedIsRefused) {
  struct Case {
    std::int32_t code;
    std::int32_t size;  // asked of Bfred or Bfgets
    std::string raw;
  };
  const std::string big(100, 'x');
  const Case cases[] = {
      // A count beyond the caller's buffer, with its bytes.
      {8, 8, Reply(W({100, 100}) + big)},
      {8, 2, Reply(W({4, 4}) + "abcd")},
      // A length far beyond anything asked: refused before any allocation.
      {8, 8, W({0x7fffffff, 4, 4}) + "abcd"},
      // A count that disagrees with the reply's length.
      {8, 8, Reply(W({2, 4}) + "ab")},
      // A line longer than the buffer, and one without its NUL.
      {12, 8, Reply(W({20, 21}) + std::string(20, 'y') + '\0')},
      {12, 2, Reply(W({3, 4}) + std::string("abc\0", 4))},
      {12, 8, Reply(W({3, 4}) + "abcd")},
      {12, 8, Reply(W({-1, -3}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.raw.substr(0, 16)));
    int h = OpenRemote("l.dat", "DW+");
    ASSERT_GE(h, 0);
    if (c.code == 12) BfGetHdl(h)->mode.dt = BF_TEXT;  // gets needs a text handle
    server_.Script(c.code, c.raw, After::kContinue);
    char buf[24];
    std::memset(buf, '#', sizeof(buf));
    int rc = c.code == 8 ? Bfred(h, c.size, buf) : Bfgets(h, c.size, buf);
    if (c.code == 12 && c.raw == Reply(W({-1, -3}))) {
      EXPECT_EQ(rc, -1);  // a failure status is passed on as it is
    } else {
      EXPECT_EQ(rc, -1);
      EXPECT_EQ(BfGetHdl(h)->conn, -1);  // a lying peer loses its connection
    }
    EXPECT_EQ(std::string(buf, sizeof(buf)), std::string(sizeof(buf), '#'));
    BfGetHdl(h)->mode.dt = BF_DATA;
    Bfcls(h);
  }
}

TEST_P(BfRemote, StalledPeerTimesOut) {
  int h = OpenRemote("st.dat", "DW+");
  ASSERT_GE(h, 0);
  server_.Script(11, "", After::kStall);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Bftel(h), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(BfGetHdl(h)->conn, -1);
}

TEST_P(BfRemote, FailingCloseKeepsTheHandle) {
  int h = OpenRemote("k.dat", "DW");
  ASSERT_GE(h, 0);
  server_.Script(3, Reply(W({-999, 0})), After::kContinue);
  EXPECT_EQ(Bfcls(h), -999);
  ASSERT_NE(BfGetHdl(h), nullptr);
  EXPECT_EQ(BfGetHdl(h)->conn, -1);
}

TEST_P(BfRemote, EndOfTheFileLayerSendsTheEndMessage) {
  int h = OpenRemote("end.dat", "DW");
  ASSERT_GE(h, 0);
  ASSERT_EQ(Bftrm(), 0);
  std::string end = W({8, 999, 0});
  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) {
    for (const auto& r : server_.Requests()) seen = seen || r == end;
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(seen);
}

TEST_P(BfRemote, NoServerListeningGivesMinus1WithTheConnectError) {
  // A port nothing listens on: take one and let it go.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, host(), &a.sin_addr);
  socklen_t len = sizeof(a);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  setenv("BPSRVTBL", ("vessord=" + std::to_string(ntohs(a.sin_port))).c_str(), 1);
  ASSERT_EQ(Bfini(), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Bfopn(host(), "x", "DR", "B"), -1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "BpIntClt():connect() error=[" + std::to_string(ECONNREFUSED) + "]\n");
  EXPECT_EQ(BfGetHdl(0), nullptr);
}

// ---- A peer that drips its reply ----

// Listens on the remote loopback host, takes one request and answers it
// with the given bytes one at a time, a pause between two; it stops by
// itself once all is sent or the client has gone.
class DripServer {
 public:
  bool Start(const std::string& reply, int pause_ms) {
    host_ = korvan_test::RemoteLoopbackHost();
    lfd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (lfd_ < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, host_.c_str(), &a.sin_addr);
    socklen_t len = sizeof(a);
    if (bind(lfd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || listen(lfd_, 1) != 0 ||
        getsockname(lfd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return false;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, reply, pause_ms] {
      pollfd p{lfd_, POLLIN, 0};
      if (poll(&p, 1, 5000) != 1) return;
      int c = accept(lfd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[512];
      (void)recv(c, buf, sizeof buf, 0);  // the request
      for (char ch : reply) {
        if (send(c, &ch, 1, MSG_NOSIGNAL) != 1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
      }
      close(c);
    });
    return true;
  }
  ~DripServer() {
    if (thread_.joinable()) thread_.join();
    if (lfd_ >= 0) close(lfd_);
  }
  const std::string& host() const { return host_; }
  int port() const { return port_; }

 private:
  std::string host_;
  int lfd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Each byte comes well within BPTIMEOUT, but the whole reply would take far
// longer: the exchange fails once BPTIMEOUT has passed since the request.
TEST(BfRemoteDrip, WholeExchangeIsBoundedByTheTimeOut) {
  DripServer srv;
  // A valid open reply (status 0), 12 bytes at 150 ms: 1.8 s in all.
  ASSERT_TRUE(srv.Start(WireWords({8, 0, 0}, false), 150));
  setenv("BPSRVTBL", ("vessord=" + std::to_string(srv.port())).c_str(), 1);
  setenv("BPTIMEOUT", "400", 1);
  unsetenv("BXNETORD");
  ASSERT_EQ(Bfini(), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Bfopn(srv.host().c_str(), "drip.dat", "DR", "B"), -1);
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  EXPECT_LT(took.count(), 1000) << "the dripping reply kept the open going";
  EXPECT_EQ(BfGetHdl(0), nullptr);
  Bftrm();
  unsetenv("BPSRVTBL");
  unsetenv("BPTIMEOUT");
}

// ---- Connection calls on a socket pair ----

class BpCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd_), 0);
    unsetenv("BXNETORD");
    BpIniCfg();
  }
  void TearDown() override {
    if (fd_[0] >= 0) close(fd_[0]);
    if (fd_[1] >= 0) close(fd_[1]);
    unsetenv("BXNETORD");
    BpIniCfg();
  }
  void Put(const std::string& s) { ASSERT_EQ(write(fd_[1], s.data(), s.size()), (ssize_t)s.size()); }
  int fd_[2] = {-1, -1};
};

TEST_F(BpCalls, MessageIsItsLengthThenThePayload) {
  for (bool net : {false, true}) {
    setenv("BXNETORD", net ? "5" : "0", 1);
    BpIniCfg();
    ASSERT_EQ(BpSndMsg(fd_[0], 3, "abc"), 0);
    char buf[16];
    ASSERT_EQ(read(fd_[1], buf, sizeof(buf)), 7);
    EXPECT_EQ(std::string(buf, 7), WireWords({3}, net) + "abc");
  }
}

TEST_F(BpCalls, LengthIsCollectedFromPartialReads) {
  setenv("BXNETORD", "1", 1);
  BpIniCfg();
  std::string msg = WireWords({10}, true) + "0123456789";
  std::thread writer([&] {
    for (char c : msg.substr(0, 4)) {
      Put(std::string(1, c));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Put(msg.substr(4));
  });
  std::int32_t len = 0;
  std::int32_t got = 0;
  char buf[16] = {};
  ASSERT_EQ(BpRecHed(fd_[0], 8, &len, buf, &got), 0);
  writer.join();
  EXPECT_EQ(len, 10);
  ASSERT_GE(got, 1);
  ASSERT_LE(got, 8);  // never more than asked
  while (got < len) {
    std::int32_t k = 0;
    ASSERT_EQ(BpRecRem(fd_[0], len - got, buf + got, &k), 0);
    ASSERT_GT(k, 0);
    got += k;
  }
  EXPECT_EQ(std::string(buf, 10), "0123456789");
}

TEST_F(BpCalls, PeerClosingDuringTheLengthReceivesNothing) {
  Put(std::string("\x01\x00", 2));
  close(fd_[1]);
  fd_[1] = -1;
  std::int32_t len = 0;
  std::int32_t got = 99;
  char buf[8];
  EXPECT_EQ(BpRecHed(fd_[0], 8, &len, buf, &got), 0);
  EXPECT_EQ(got, 0);
  EXPECT_LT(len, 0);
}

TEST_F(BpCalls, SendingToAClosedPeerFailsWithoutASignal) {
  close(fd_[1]);
  fd_[1] = -1;
  EXPECT_EQ(BpSndMsg(fd_[0], 4, "abcd"), -1);  // no SIGPIPE ends the test
}

TEST(BpClient, UnknownServiceOrFamily) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(BpIntClt("127.0.0.1", "nosuch", AF_INET), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  testing::internal::CaptureStdout();
  EXPECT_EQ(BpIntClt("127.0.0.1", "vessord", AF_INET6), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "BpIntClt(): AF_INET 以外が指定された。\n");
}

TEST(BpClient, SettingsAndTheirDefaults) {
  struct Case {
    const char* srvtbl;
    const char* netord;
    const char* ident;
    const char* timeout;
    int vessord, zq, netord_on, id0, id1, timeout_ms;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, 30000, 30004, 0, 1000, 1000, 30000},
      {"zq=4,vessord=5", "2", "1,2", "50", 5, 4, 1, 1, 2, 50},
      {"vessord=70000", "x", "1", "0", 30000, 30004, 0, 1000, 1000, 30000},
      {"vessord=5,nosuch=6", "-1", "1,2,3", "-4", 30000, 30004, 1, 1000, 1000, 30000},
      {"vessord", "0", ",", "12ms", 30000, 30004, 0, 1000, 1000, 30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.srvtbl ? c.srvtbl : "(unset)");
    auto set = [](const char* name, const char* v) {
      if (v) setenv(name, v, 1); else unsetenv(name);
    };
    set("BPSRVTBL", c.srvtbl);
    set("BXNETORD", c.netord);
    set("BPIDWORDS", c.ident);
    set("BPTIMEOUT", c.timeout);
    BpIniCfg();
    EXPECT_EQ(BpSrvPort("vessord"), c.vessord);
    EXPECT_EQ(BpSrvPort("zq"), c.zq);
    EXPECT_EQ(BpSrvPort("pilgrant"), 30001);
    EXPECT_EQ(BpSrvPort("Vessord"), -1);
    EXPECT_EQ(BpCfg.netord, c.netord_on);
    EXPECT_EQ(BpCfg.ident[0], c.id0);
    EXPECT_EQ(BpCfg.ident[1], c.id1);
    EXPECT_EQ(BpCfg.timeout_ms, c.timeout_ms);
  }
  for (const char* n : {"BPSRVTBL", "BXNETORD", "BPIDWORDS", "BPTIMEOUT"}) unsetenv(n);
  BpIniCfg();
}

}  // namespace
