// Print jobs through the printer's port: files, raw TCP sockets and devices.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/file.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/codepage/codepage.h"
#include "platform/testing/folder_entries.h"
#include "platform/testing/scoped_env.h"
#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

using PrintJobTest = SpoolerTest;

std::string ReadAll(int fd) {
  std::string data;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, n);
  return data;
}

// A TCP listener on 127.0.0.1 with an ephemeral port, closed at the end of the test.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() {
    if (printer_.joinable()) printer_.join();
    Close();
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int Accept() { return ::accept(fd_, nullptr, nullptr); }
  // Takes count jobs one after another as a printer does: reads each to its end, then closes
  // the connection (which tells the sender the job was taken).
  void ServeInTurn(int count) {
    printer_ = std::thread([this, count] {
      for (int i = 0; i < count; ++i) {
        const int peer = Accept();
        if (peer < 0) return;
        received_.push_back(ReadAll(peer));
        ::close(peer);
      }
    });
  }
  // The jobs ServeInTurn took, in their order.
  std::vector<std::string> Received() {
    if (printer_.joinable()) printer_.join();
    return received_;
  }
  std::u16string Url() const {
    return qv::Utf8ToWide("socket://127.0.0.1:" + std::to_string(port_));
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread printer_;
  std::vector<std::string> received_;
};

DWORD StartDoc(HANDLE printer, const std::u16string& outputFile = {}) {
  std::u16string name = u"ラベル";
  std::u16string file = outputFile;
  DOC_INFO_1W info{name.data(), outputFile.empty() ? nullptr : file.data(), nullptr};
  return StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info));
}

bool Write(HANDLE printer, const std::string& bytes) {
  DWORD written = 0;
  const BOOL ok = WritePrinter(printer, bytes.data(), static_cast<DWORD>(bytes.size()), &written);
  if (ok) {
    EXPECT_EQ(written, bytes.size());
  }
  return ok;
}

TEST_F(PrintJobTest, FilePortReceivesTheJobAndIsTruncatedAtStart) {
  const auto output = storePath() / "output" / "QV610.prn";
  WriteFile(output, "an older, longer job");
  ScopedPrinter printer(Open(u"ZAM QV-610"));
  ASSERT_NE(StartDoc(printer), 0u) << GetLastError();
  EXPECT_TRUE(StartPagePrinter(printer));
  EXPECT_TRUE(Write(printer, std::string("\x1B"
                                         "A\n\0",
                                         4)));
  EXPECT_TRUE(Write(printer, ""));
  EXPECT_TRUE(Write(printer, "Z"));
  EXPECT_TRUE(EndPagePrinter(printer));
  EXPECT_TRUE(EndDocPrinter(printer));
  EXPECT_EQ(ReadFile(output), std::string("\x1B"
                                          "A\n\0Z",
                                          5));
}

// A store holds every job its user printed: a new one is private to that user whatever the
// umask, its database and journal files included, and so is each job file.
TEST_F(PrintJobTest, NewStoreAndItsJobsArePrivateUnderAnyUmask) {
  const mode_t previous = ::umask(0);
  const auto fresh = storePath() / "new" / "qv620";
  qv::spooler::SetStoreDirectory(fresh.string());
  {
    ScopedPrinter printer(Open(u"ZAM QV-610"));
    ASSERT_NE(StartDoc(printer), 0u) << GetLastError();
    EXPECT_TRUE(Write(printer, "job"));
    EXPECT_TRUE(EndDocPrinter(printer));
  }
  ::umask(previous);
  const auto mode = [](const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  };
  for (const auto& directory :
       {storePath() / "new", fresh, fresh / "output", fresh / "drivers", fresh / "drivers" / "3", fresh / "spool"}) {
    EXPECT_EQ(mode(directory), 0700u) << directory;
  }
  EXPECT_EQ(mode(fresh / "spooler.db"), 0600u);
  EXPECT_EQ(mode(fresh / "output" / "QV610.prn"), 0600u);
  for (const char* journal : {"spooler.db-wal", "spooler.db-shm"}) {
    if (std::filesystem::exists(fresh / journal)) {
      EXPECT_EQ(mode(fresh / journal), 0600u) << journal;
    }
  }
}

TEST_F(PrintJobTest, OutputFileOverridesThePort) {
  TempDir elsewhere;
  const auto file = elsewhere.path() / "job.prn";
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  ASSERT_NE(StartDoc(printer, qv::Utf8ToWide(file.string())), 0u);
  EXPECT_TRUE(Write(printer, "payload"));
  EXPECT_TRUE(EndDocPrinter(printer));
  EXPECT_EQ(ReadFile(file), "payload");
  EXPECT_FALSE(std::filesystem::exists(storePath() / "output" / "QV620.prn"));
}

TEST_F(PrintJobTest, SocketPortDeliversTheBytes) {
  Listener listener;
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  SetPort(printer, listener.Url());
  ASSERT_NE(StartDoc(printer), 0u) << GetLastError();
  EXPECT_TRUE(Write(printer, std::string("\x1B"
                                         "B\n\0",
                                         4)));
  EXPECT_TRUE(Write(printer, "raster"));
  listener.ServeInTurn(1);
  EXPECT_TRUE(EndDocPrinter(printer));  // the job is sent as it ends
  EXPECT_EQ(listener.Received(), std::vector<std::string>{std::string("\x1B"
                                                                       "B\n\0raster",
                                                                       10)});
}

TEST_F(PrintJobTest, PeerClosingMidJobFailsTheJobWithItsReason) {
  Listener listener;
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  SetPort(printer, listener.Url());
  ASSERT_NE(StartDoc(printer), 0u);
  const std::string band(65536, 'x');
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(Write(printer, band));  // 16 MB, far more than socket buffers
  // The printer takes a little of the job and goes away.
  std::thread peer([&] {
    const int fd = listener.Accept();
    char some[1024];
    EXPECT_GT(::read(fd, some, sizeof some), 0);
    ::close(fd);
  });
  EXPECT_FALSE(EndDocPrinter(printer));
  EXPECT_EQ(GetLastError(), ERROR_NETNAME_DELETED);
  peer.join();
}

TEST_F(PrintJobTest, PortsThatCannotBeOpened) {
  Listener listener;
  const std::u16string refused = listener.Url();
  listener.Close();
  struct Case {
    const char* label;
    std::u16string port;
    DWORD error;
  };
  const Case cases[] = {
      {"nobody listening", refused, ERROR_CONNECTION_REFUSED},
      {"a folder as the file", u"file:/tmp", ERROR_DIRECTORY},
      {"missing device", u"/dev/qv620-no-such-device", ERROR_DEV_NOT_EXIST},
      {"device in a missing folder", u"/dev/qv620-no-such-folder/lp0", ERROR_PATH_NOT_FOUND},
      {"file in a missing folder", u"file:/nonexistent-qv620/job.prn", ERROR_PATH_NOT_FOUND},
  };
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SetPort(printer, c.port);
    // What can be seen before the job is made fails it at once; a peer only once it is sent.
    if (StartDoc(printer) != 0) {
      EXPECT_TRUE(Write(printer, "job"));
      EXPECT_FALSE(EndDocPrinter(printer));
    }
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// The file holds the previous job until the new one is whole; an abandoned job never replaces it
// and leaves nothing beside it.
TEST_F(PrintJobTest, FileIsReplacedOnlyByAWholeJob) {
  TempDir elsewhere;
  const auto file = elsewhere.path() / "job.prn";
  WriteFile(file, "previous job");
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere.path()))
      names.push_back(entry.path().filename().string());
    return names;
  };
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  ASSERT_NE(StartDoc(printer, qv::Utf8ToWide(file.string())), 0u);
  EXPECT_TRUE(Write(printer, "half a"));
  EXPECT_EQ(ReadFile(file), "previous job");
  EXPECT_TRUE(AbortPrinter(printer));
  EXPECT_EQ(ReadFile(file), "previous job");
  EXPECT_EQ(entries(), std::vector<std::string>{"job.prn"});

  ASSERT_NE(StartDoc(printer, qv::Utf8ToWide(file.string())), 0u);
  EXPECT_TRUE(Write(printer, "new job"));
  EXPECT_EQ(ReadFile(file), "previous job");
  EXPECT_TRUE(EndDocPrinter(printer));
  EXPECT_EQ(ReadFile(file), "new job");
  EXPECT_EQ(entries(), std::vector<std::string>{"job.prn"});
}

// Each job is spooled whole into a private job file and reaches the port after the jobs that
// ended before it, never mixed with them; the job file is gone once the job is delivered.
TEST_F(PrintJobTest, JobsOfOnePortArriveWholeOneAfterTheOther) {
  Listener listener;
  ScopedPrinter first(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  SetPort(first, listener.Url());
  ScopedPrinter second(Open(u"ZAM QV-620"));
  ASSERT_NE(StartDoc(first), 0u);
  ASSERT_NE(StartDoc(second), 0u);
  EXPECT_TRUE(Write(first, "first "));
  EXPECT_TRUE(Write(second, "second "));
  const auto spool = storePath() / "spool";
  std::vector<std::filesystem::path> jobFiles;
  for (const auto& entry : std::filesystem::directory_iterator(spool)) jobFiles.push_back(entry.path());
  ASSERT_EQ(jobFiles.size(), 2u);
  for (const auto& file : jobFiles) {
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << file;
  }
  EXPECT_TRUE(Write(first, "job"));
  EXPECT_TRUE(Write(second, "job"));
  listener.ServeInTurn(2);
  EXPECT_TRUE(EndDocPrinter(second));
  EXPECT_TRUE(EndDocPrinter(first));
  EXPECT_EQ(listener.Received(), (std::vector<std::string>{"second job", "first job"}));
  for (const auto& file : jobFiles) EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

// While another process delivers a file (holds the lock of the file's folder), a job to a file
// of that folder waits; it fails with a timeout when the lock stays taken, and goes through once
// it is free. Nothing is made for the lock.
TEST_F(PrintJobTest, ABusyPortMakesTheJobWaitThenTimeOut) {
  TempDir elsewhere;
  const std::string file = (elsewhere.path() / "job.prn").string();
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  std::filesystem::create_directories(storePath() / "spool");
  const int lock = ::open(elsewhere.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  {
    ScopedEnv wait("QV620_PORT_WAIT", "0");
    // Another name for the same file meets the same lock.
    for (const std::u16string& target : {qv::Utf8ToWide(file), qv::Utf8ToWide(elsewhere.path().string() + "/./job.prn")}) {
      ASSERT_NE(StartDoc(printer, target), 0u);
      EXPECT_TRUE(Write(printer, "payload"));
      EXPECT_FALSE(EndDocPrinter(printer));
      EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
      EXPECT_FALSE(std::filesystem::exists(file));
    }
  }
  ASSERT_NE(StartDoc(printer, qv::Utf8ToWide(file)), 0u);
  EXPECT_TRUE(Write(printer, "payload"));
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::close(lock);
  });
  EXPECT_TRUE(EndDocPrinter(printer)) << GetLastError();
  release.join();
  EXPECT_EQ(ReadFile(file), "payload");
  EXPECT_EQ(qv::testing::FolderEntries(elsewhere.path()), std::vector<std::string>{"job.prn"});
  EXPECT_TRUE(qv::testing::FolderEntries(storePath() / "spool").empty());
}

TEST_F(PrintJobTest, DevicePortIsOpenedForWriting) {
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  SetPort(printer, u"/dev/null");
  ASSERT_NE(StartDoc(printer), 0u) << GetLastError();
  EXPECT_TRUE(Write(printer, "discarded"));
  EXPECT_TRUE(EndDocPrinter(printer));
}

TEST_F(PrintJobTest, CallsOutsideAJob) {
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  DWORD written = 5;
  EXPECT_FALSE(WritePrinter(printer, "x", 1, &written));
  EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);
  EXPECT_EQ(written, 0u);
  EXPECT_FALSE(EndDocPrinter(printer));
  EXPECT_FALSE(StartPagePrinter(printer));
  ASSERT_NE(StartDoc(printer), 0u);
  EXPECT_EQ(StartDoc(printer), 0u);  // one document at a time
  EXPECT_TRUE(AbortPrinter(printer));
  EXPECT_FALSE(WritePrinter(printer, "x", 1, &written));
  EXPECT_EQ(StartDocPrinterW(printer, 2, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  int notAHandle = 0;
  EXPECT_FALSE(WritePrinter(&notAHandle, "x", 1, &written));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace qv::testing
