// Socket ports that do not take a job (never accepting, never reading, closing without reading),
// the port timeouts that bound the wait, and the job files a killed process leaves behind.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/codepage/codepage.h"
#include "platform/spooler/interrupt_cleanup.h"
#include "platform/spooler/job_files.h"
#include "platform/spooler/port.h"
#include "platform/spooler/port_timeouts.h"
#include "platform/spooler/spool_job.h"
#include "platform/spooler/store.h"
#include "platform/testing/folder_entries.h"
#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using PortDeliveryTest = SpoolerTest;

// How a printer on 127.0.0.1 treats the job's connection.
enum class Peer {
  NeverAccepts,      // its backlog is full: the connection is never made
  LeftInTheBacklog,  // the connection is made by its system, but the printer never takes it
  AcceptsNeverReads,
  ClosesWithoutReading,
  ReadsAllThenCloses,
  ReadsAllStaysOpen,
};

class FakePrinter {
 public:
  explicit FakePrinter(Peer peer) : peer_(peer) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer == Peer::AcceptsNeverReads) {
      // Small buffers on its side, so that the job soon stops moving.
      const int small = 4096;
      ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A backlog of 0 holds one connection; once that is taken, further connection requests are
    // dropped unanswered, as by a printer that hangs.
    EXPECT_EQ(::listen(listener_, peer == Peer::NeverAccepts ? 0 : 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (peer == Peer::NeverAccepts) {
      filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      EXPECT_EQ(::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      return;
    }
    if (peer == Peer::LeftInTheBacklog) return;
    server_ = std::thread([this] { Serve(); });
  }
  ~FakePrinter() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    if (server_.joinable()) server_.join();
    ::close(listener_);
    if (filler_ >= 0) ::close(filler_);
  }
  // With waitForEnd false, the port of a printer that keeps the connection open.
  std::u16string Url(bool waitForEnd = true) const {
    return qv::Utf8ToWide("socket://127.0.0.1:" + std::to_string(port_) + (waitForEnd ? "" : "?waiteof=false"));
  }
  // What the printer read, once it is done with the connection.
  std::string Received() {
    stop_ = true;
    if (server_.joinable()) server_.join();
    return received_;
  }

 private:
  void Serve() {
    const int peer = ::accept(listener_, nullptr, nullptr);
    if (peer < 0) return;
    if (peer_ == Peer::ReadsAllThenCloses || peer_ == Peer::ReadsAllStaysOpen) {
      char buffer[65536];
      for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;) received_.append(buffer, static_cast<std::size_t>(n));
    }
    if (peer_ != Peer::ClosesWithoutReading && peer_ != Peer::ReadsAllThenCloses) {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(peer);
  }

  Peer peer_;
  int listener_ = -1;
  int filler_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread server_;
  std::string received_;
};

void StoreTimeout(HANDLE printer, DWORD seconds) {
  ASSERT_EQ(SetPrinterDataW(printer, qv::spooler::kPortTimeoutValue, REG_DWORD, reinterpret_cast<const BYTE*>(&seconds),
                            sizeof seconds),
            ERROR_SUCCESS);
}


std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// A job counts as delivered only when the printer took all of it and ended the connection (or,
// for a port with "?waiteof=false", took all of it); a printer that hangs, stops reading, goes
// away without reading or never ends the connection fails the job with the reason, within the
// printer's timeout.
TEST_F(PortDeliveryTest, AJobIsDeliveredOnlyWhenThePeerTookEveryByte) {
  constexpr std::size_t kLarge = 16u << 20;  // far more than the socket buffers of both sides
  struct Case {
    const char* label;
    Peer peer;
    std::size_t size;
    DWORD error;  // ERROR_SUCCESS: delivered whole
    bool waitForEnd = true;
  };
  const Case cases[] = {
      {"never accepts", Peer::NeverAccepts, 100, WSAETIMEDOUT},
      {"left in the backlog", Peer::LeftInTheBacklog, 100, qv::spooler::kJobNotConfirmed},
      {"accepts, never reads", Peer::AcceptsNeverReads, kLarge, WSAETIMEDOUT},
      {"accepts, never reads, may stay open", Peer::AcceptsNeverReads, kLarge, WSAETIMEDOUT, false},
      {"closes without reading a small job", Peer::ClosesWithoutReading, 1000, ERROR_NETNAME_DELETED},
      {"closes without reading a large job", Peer::ClosesWithoutReading, kLarge, ERROR_NETNAME_DELETED},
      {"reads all, then closes", Peer::ReadsAllThenCloses, kLarge, ERROR_SUCCESS},
      {"reads all, then closes, may stay open", Peer::ReadsAllThenCloses, kLarge, ERROR_SUCCESS, false},
      {"reads all, stays open", Peer::ReadsAllStaysOpen, 100000, qv::spooler::kJobNotConfirmed},
      {"reads all, stays open, may stay open", Peer::ReadsAllStaysOpen, 100000, ERROR_SUCCESS, false},
  };
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  StoreTimeout(printer, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakePrinter fake(c.peer);
    SetPort(printer, fake.Url(c.waitForEnd));
    const std::string job = Pattern(c.size);
    const auto began = Clock::now();
    const bool delivered = PrintBytes(printer, job);
    const DWORD error = delivered ? ERROR_SUCCESS : GetLastError();
    // The stored second, not the defaults (30 s to connect, 60 s without progress).
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(20));
    EXPECT_EQ(error, c.error);
    if (c.error == ERROR_SUCCESS) {
      const std::string received = fake.Received();
      EXPECT_TRUE(received == job) << received.size() << " bytes arrived";
    }
  }
}

// Only CUPS's "waiteof" option, true or false, may follow a socket port's address.
TEST(SocketPortTexts, TakeOnlyTheWaitForTheEndOption) {
  struct Case {
    const char* port;
    bool known;
  };
  const Case cases[] = {
      {"socket://192.0.2.10:9100", true},         {"socket://192.0.2.10:9100?waiteof=false", true},
      {"socket://192.0.2.10:9100?waiteof=true", true}, {"socket://192.0.2.10:9100?waiteof=no", false},
      {"socket://192.0.2.10:9100?", false},       {"socket://192.0.2.10:9100?contimeout=5", false},
      {"socket://192.0.2.10?waiteof=false", false}, {"socket://[::1]:9100?waiteof=false", true},
  };
  for (const Case& c : cases) EXPECT_EQ(qv::spooler::IsKnownPort(c.port), c.known) << c.port;
  // One printer however its options are written: one lock.
  EXPECT_EQ(qv::spooler::SpoolJob::LockPath("/s", "socket://192.0.2.10:9100?waiteof=false"),
            qv::spooler::SpoolJob::LockPath("/s", "socket://192.0.2.10:9100"));
}

// Runs job in a child process of its own (made before any thread of the test): its exit status,
// or the signal that ended it as 128 + the signal.
int Finish(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// A signal that comes while the delivering step runs waits for its outcome: a step that delivered
// makes the process a success, as does any signal after it until another job starts; a step
// that failed lets the signal end the process as before, its files removed.
TEST(DeliveredJobs, ASignalAfterDeliveryIsASuccess) {
  TempDir folder;
  const std::string file = (folder.path() / "partial").string();
  struct Case {
    const char* what;
    void (*job)(int signal);
    bool success;
  };
  const Case cases[] = {
      {"during a step that delivers", [](int signal) {
         qv::spooler::DeliverUninterrupted([&] { return ::raise(signal) == 0; });
       }, true},
      {"during a step that fails", [](int signal) {
         qv::spooler::DeliverUninterrupted([&] { return ::raise(signal) != 0; });
       }, false},
      {"after a step that delivered", [](int signal) {
         qv::spooler::DeliverUninterrupted([] { return true; });
         ::raise(signal);
       }, true},
      {"after a job delivered by its last byte", [](int signal) {
         qv::spooler::MarkJobDelivered();
         ::raise(signal);
       }, true},
      {"when another job has started", [](int signal) {
         qv::spooler::MarkJobDelivered();
         qv::spooler::StartUndeliveredJob();
         ::raise(signal);
       }, false},
  };
  for (const Case& c : cases) {
    for (const int signal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(signal));
      WriteFile(file, "half a job");
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        qv::spooler::InstallInterruptCleanup();
        qv::spooler::RemoveOnInterrupt(file);
        c.job(signal);
        ::_exit(7);  // the signal did not end the process
      }
      EXPECT_EQ(Finish(child), c.success ? 0 : 128 + signal);
      EXPECT_FALSE(fs::exists(file));
    }
  }
}

// A job interrupted while it is sent resets the connection: the printer gets no more of it (the
// system would otherwise go on sending all it holds queued, and the printer print it all).
TEST_F(PortDeliveryTest, AnInterruptedJobResetsTheConnection) {
  int ports[2];
  ASSERT_EQ(::pipe(ports), 0);
  const std::string job = Pattern(32u << 20);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ports[1]);
    int port = 0;
    if (::read(ports[0], &port, sizeof port) != sizeof port) ::_exit(2);
    qv::spooler::InstallInterruptCleanup();
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(const_cast<LPWSTR>(u"ZAM QV-620"), &printer, &defaults)) ::_exit(3);
    std::u16string url = qv::Utf8ToWide("socket://127.0.0.1:" + std::to_string(port));
    SetPort(printer, url);
    ::_exit(PrintBytes(printer, job) ? 0 : 4);
  }
  ::close(ports[0]);

  // A printer that reads slowly until it has seen a little of the job, then as fast as it can.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const int port = ntohs(address.sin_port);
  ASSERT_EQ(::write(ports[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));
  ::close(ports[1]);
  const int peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  std::size_t received = 0;
  char buffer[65536];
  while (received < (256u << 10)) {
    const ssize_t n = ::read(peer, buffer, 4096);
    ASSERT_GT(n, 0);
    received += static_cast<std::size_t>(n);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // By now the sender's system holds megabytes of the job queued.
  ::kill(child, SIGINT);
  EXPECT_EQ(Finish(child), 128 + SIGINT);
  ssize_t n = 0;
  while ((n = ::read(peer, buffer, sizeof buffer)) > 0) received += static_cast<std::size_t>(n);
  const int why = errno;
  EXPECT_TRUE(n < 0 && why == ECONNRESET) << "the connection ended in order after " << received << " bytes";
  EXPECT_LT(received, job.size());
  ::close(peer);
  ::close(listener);
}

// Jobs of two stores to one device (here a pipe read by the test) reach it one after the other:
// the device itself is locked, not a file of each store.
TEST_F(PortDeliveryTest, JobsOfTwoStoresToOneDeviceArriveWhole) {
  TempDir other;
  TempDir devices;
  const fs::path device = devices.path() / "lp0";
  ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
  // Open for reading first, so that the jobs' opens for writing do not wait for a reader.
  const int reader = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  constexpr std::size_t kJob = 4u << 20;  // many times what the pipe holds
  std::vector<pid_t> children;
  for (const std::string& store : {storePath().string(), other.path().string()}) {
    const char mark = children.empty() ? 'A' : 'B';
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      qv::spooler::SetStoreDirectory(store);
      HANDLE printer = nullptr;
      PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
      if (!OpenPrinterW(const_cast<LPWSTR>(u"ZAM QV-620"), &printer, &defaults)) ::_exit(3);
      SetPort(printer, qv::Utf8ToWide(device.string()));
      ::_exit(PrintBytes(printer, std::string(kJob, mark)) ? 0 : 4);
    }
    children.push_back(child);
  }
  std::string arrived;
  char buffer[4096];
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (arrived.size() < 2 * kJob && Clock::now() < deadline) {
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n > 0) arrived.append(buffer, static_cast<std::size_t>(n));
    // Slowly, so that both jobs are under way at once.
    std::this_thread::sleep_for(std::chrono::microseconds(n > 0 ? 200 : 1000));
  }
  for (const pid_t child : children) EXPECT_EQ(Finish(child), 0);
  ::close(reader);
  ASSERT_EQ(arrived.size(), 2 * kJob);
  const std::string a(kJob, 'A'), b(kJob, 'B');
  EXPECT_TRUE(arrived == a + b || arrived == b + a) << "the jobs were mixed";
}

// The timeout of a job: this process's setting over the printer's stored one over the defaults;
// a stored value that is not a REG_DWORD of 1 … 86400 seconds leaves the defaults.
TEST_F(PortDeliveryTest, TimeoutsComeFromTheProcessThePrinterOrTheDefaults) {
  using qv::spooler::StoredValue;
  const auto dword = [](DWORD value) {
    return StoredValue{REG_DWORD, {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)}};
  };
  struct Case {
    const char* label;
    std::optional<StoredValue> stored;
    int seconds;
  };
  const Case cases[] = {
      {"none", std::nullopt, 0},
      {"five seconds", dword(5), 5},
      {"the longest", dword(86400), 86400},
      {"zero: the defaults", dword(0), 0},
      {"too long", dword(86401), 0},
      {"negative", dword(0xFFFFFFFFu), 0},
      {"binary", StoredValue{REG_BINARY, {5, 0, 0, 0}}, 0},
      {"short", StoredValue{REG_DWORD, {5, 0}}, 0},
      {"long", StoredValue{REG_DWORD, {5, 0, 0, 0, 0}}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(qv::spooler::StoredPortTimeout(c.stored), c.seconds) << c.label;

  auto store = qv::spooler::Store::Open(storePath().string());
  ASSERT_TRUE(store);
  const auto timeouts = [&] { return qv::spooler::PortTimeoutsOf(*store, "ZAM QV-620"); };
  EXPECT_EQ(timeouts().connectSeconds, 30);
  EXPECT_EQ(timeouts().stallSeconds, 60);
  ASSERT_EQ(store->SetValue("ZAM QV-620", "PortTimeout", dword(3)), ERROR_SUCCESS);
  EXPECT_EQ(timeouts().connectSeconds, 3);
  EXPECT_EQ(timeouts().stallSeconds, 3);
  qv::spooler::SetPortTimeout(7);
  EXPECT_EQ(timeouts().connectSeconds, 7);
  EXPECT_EQ(timeouts().stallSeconds, 7);
  qv::spooler::SetPortTimeout(0);
  EXPECT_EQ(timeouts().connectSeconds, 3);
}

// Job files of processes that are gone are removed when the next job starts; those of running
// processes, the port locks and anything else in the folder stay, and a link is removed, never
// what it points to.
TEST_F(PortDeliveryTest, TheNextJobRemovesTheJobFilesOfProcessesThatAreGone) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  int hold[2];
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t running = ::fork();
  if (running == 0) {
    char byte;
    ::close(hold[1]);
    (void)::read(hold[0], &byte, 1);  // until the test closes its end
    ::_exit(0);
  }
  ASSERT_GT(running, 0);
  ::close(hold[0]);

  const fs::path spool = storePath() / "spool";
  fs::create_directories(spool);
  const std::string dead = std::to_string(gone), live = std::to_string(running);
  TempDir elsewhere;
  WriteFile(elsewhere.path() / "kept.prn", "not the store's");
  const std::vector<std::string> stale = {"job-" + dead + "-a1B2c3", "preview-" + dead + "-d4E5f6",
                                          ".preview-" + dead + "-d4E5f6.g7H8i9", "job-" + dead + "-link"};
  const std::vector<std::string> kept = {"job-" + live + "-j1K2l3",
                                         "preview-" + live + "-m4N5o6",
                                         "port-socket___127.0.0.1_9100-0123456789abcdef.lock",
                                         "job-" + dead,
                                         "jobs-" + dead + "-p7Q8r9",
                                         "job-x" + dead + "-s1T2u3",
                                         "notes.txt"};
  for (const auto& name : stale) {
    if (name.ends_with("-link")) {
      fs::create_symlink(elsewhere.path() / "kept.prn", spool / name);
    } else {
      WriteFile(spool / name, std::string(200000, 'x'));
    }
  }
  for (const auto& name : kept) WriteFile(spool / name, "keep");

  ScopedPrinter printer(Open(u"ZAM QV-620"));
  const fs::path output = elsewhere.path() / "job.prn";
  EXPECT_TRUE(PrintBytes(printer, "payload", qv::Utf8ToWide(output.string()))) << GetLastError();
  EXPECT_EQ(ReadFile(output), "payload");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(spool)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  // The job's own file is gone, and an output file leaves no lock file.
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(ReadFile(elsewhere.path() / "kept.prn"), "not the store's");

  ::close(hold[1]);
  ::waitpid(running, nullptr, 0);
}

// Only "KIND-PID-…" and ".KIND-PID-…" of the job kinds name an owner.
TEST(JobFileNames, OwnerComesFromKindAndProcessId) {
  struct Case {
    const char* name;
    pid_t owner;
  };
  const Case cases[] = {
      {"job-123-AbC123", 123},   {"preview-9-x", 9},    {"input-5-x", 5},    {".preview-77-x.y", 77}, {"..preview-77-x", 0},
      {"job-123", 0},            {"job--x", 0},         {"job-0-x", 0},          {"job-12a-x", 0},
      {"port-123-ab.lock", 0},   {"jobs-123-x", 0},     {"", 0},                 {"job-99999999999-x", 0},
      {"job-2147483648-x", 0},   {"job-2147483647-x", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(qv::spooler::JobFileOwner(c.name), c.owner) << c.name;
}

// A partial file beside an output file and the filter's folder name their process the same way:
// "PID-" and mkstemp's six characters at the end, after their own mark.
TEST(JobFileNames, LeftoversNameTheirProcessAtTheEnd) {
  using qv::spooler::Leftover;
  struct Case {
    Leftover kind;
    const char* name;
    pid_t owner;
  };
  const Case cases[] = {
      {Leftover::PartialFile, ".job.bin.qv620-123-AbC123", 123},
      {Leftover::PartialFile, ".a.qv620-b.qv620-7-xxxxxx", 7},
      {Leftover::PartialFile, "..qv620-5-xxxxxx", 0},
      {Leftover::PartialFile, "job.bin.qv620-123-AbC123", 0},
      {Leftover::PartialFile, ".qv620-123-AbC123", 0},
      {Leftover::PartialFile, ".job.bin.qv620-123-AbC12", 0},
      {Leftover::PartialFile, ".job.bin.qv620-123-AbC1234", 0},
      {Leftover::PartialFile, ".job.bin.qv620--AbC123", 0},
      {Leftover::PartialFile, ".job.bin.qv620-0-AbC123", 0},
      {Leftover::PartialFile, ".job.bin.qv620-2147483648-AbC123", 0},
      {Leftover::PartialFile, ".job.bin.AbC123", 0},
      {Leftover::PartialFile, "job-123-AbC123", 0},
      {Leftover::FilterFolder, "qv620-filter-44-Zz9Zz9", 44},
      {Leftover::FilterFolder, "qv620-filter-Zz9Zz9", 0},
      {Leftover::FilterFolder, "qv620-filter-4x-Zz9Zz9", 0},
      {Leftover::FilterFolder, "qv620-filters-44-Zz9Zz9", 0},
      {Leftover::JobFile, "qv620-filter-44-Zz9Zz9", 0},
      {Leftover::JobFile, "job-123-AbC123", 123},
  };
  for (const Case& c : cases) EXPECT_EQ(qv::spooler::LeftoverOwner(c.kind, c.name), c.owner) << c.name;
  // What this process makes is known as its own.
  for (const Leftover kind : {Leftover::PartialFile, Leftover::FilterFolder}) {
    std::string name = qv::spooler::LeftoverPattern(kind, "job.bin");
    name.replace(name.size() - 6, 6, "q1W2e3");
    EXPECT_EQ(qv::spooler::LeftoverOwner(kind, name), ::getpid()) << name;
  }
  // An output file of the longest name a file may have still has a partial file beside it.
  std::string longest = qv::spooler::LeftoverPattern(Leftover::PartialFile, std::string(255, 'n'));
  EXPECT_LE(longest.size(), 255u);
  longest.replace(longest.size() - 6, 6, "q1W2e3");
  EXPECT_EQ(qv::spooler::LeftoverOwner(Leftover::PartialFile, longest), ::getpid());
}

// Only entries of the kind whose process is gone are removed: a folder of the filter's with all
// in it (a link in it removed, never followed), a partial file; a user's own files that look
// like job files stay in an output file's folder, and so does what a running process made.
TEST(Leftovers, OnlyThoseOfProcessesThatAreGoneGo) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone), live = "1";  // init runs as long as the machine
  TempDir folder, elsewhere;
  WriteFile(elsewhere.path() / "kept", "kept");
  const fs::path& f = folder.path();
  WriteFile(f / (".job.bin.qv620-" + dead + "-a1B2c3"), "partial");
  WriteFile(f / (".job.bin.qv620-" + live + "-a1B2c3"), "a running job's");
  WriteFile(f / ("job-" + dead + "-a1B2c3"), "the user's own");
  fs::create_directories(f / ("qv620-filter-" + dead + "-d4E5f6") / "spool");
  WriteFile(f / ("qv620-filter-" + dead + "-d4E5f6") / "spool" / "job-1-x", "job");
  fs::create_symlink(elsewhere.path(), f / ("qv620-filter-" + dead + "-d4E5f6") / "runtime");
  fs::create_directories(f / ("qv620-filter-" + live + "-g7H8i9"));
  WriteFile(f / ("qv620-filter-" + dead + "-j1K2l3"), "a file, not the filter's folder");
  fs::create_directories(f / (".folder.qv620-" + dead + "-m4N5o6"));

  qv::spooler::RemoveLeftovers(f.string(), qv::spooler::Leftover::PartialFile);
  qv::spooler::RemoveLeftovers(f.string(), qv::spooler::Leftover::FilterFolder);
  std::vector<std::string> kept = {".folder.qv620-" + dead + "-m4N5o6", ".job.bin.qv620-" + live + "-a1B2c3",
                                   "job-" + dead + "-a1B2c3", "qv620-filter-" + dead + "-j1K2l3",
                                   "qv620-filter-" + live + "-g7H8i9"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(qv::testing::FolderEntries(f), kept);
  EXPECT_EQ(qv::testing::FolderEntries(elsewhere.path()), std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace qv::testing
