// End to end with a real scheduler: a cupsd of the test's own on 127.0.0.1, the queue made by
// qv620 cups install, a PDF printed with lp, and the stream a socket "printer" receives
// decoded. The scheduler is stopped at the end, also when the test fails.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "cups/tests/filter_process.h"
#include "platform/testing/temp_store.h"

namespace qv::cups {
namespace {

namespace fs = std::filesystem;
using testing::FileText;
using testing::RunProgram;

// Sends a PDF through a private cupsd and checks the bytes that come out at the printer's end.
// Scheduler lays out a server root in a temporary folder and runs cupsd on a loopback port,
// InstallFilter supplies the filter it runs, and SocketPrinter plays the device, collecting the
// job on a background thread. The test drives them through the qv620, lpoptions and lp programs
// and decodes the collected bytes at the end. The printer has to be listening before the queue is
// installed, because its port number goes into the queue's URI.
constexpr char kQueue[] = "qv620test";

// Leaves sin_port at zero, so bind lets the kernel choose an unused port and getsockname reads the
// choice back. The probe socket is closed before returning, which frees the port for cupsd to
// listen on.
int FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

// Tells whether something is listening on the loopback port: connect succeeds as soon as a
// listener exists, even before it calls accept. Start polls with this to learn when cupsd is up.
bool Accepts(int port) {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return ok;
}

// A raw socket printer: takes one connection and keeps what it is sent until it closes.
class SocketPrinter {
 public:
  // Binds and listens before the thread starts, so port() is valid once the constructor returns
  // and a connection made early waits in the backlog until accept takes it.
  SocketPrinter() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    received_ = std::async(std::launch::async, [this] {
      std::string bytes;
      const int peer = ::accept(listener_, nullptr, nullptr);
      // A failed accept yields an empty string. That is also how the thread ends when the
      // destructor shuts the listener down and no job ever came.
      if (peer < 0) return bytes;
      char chunk[65536];
      // Reads until the sender closes the connection (read gives 0) or an error occurs, so the job
      // is complete only when the backend has hung up.
      for (ssize_t got; (got = ::read(peer, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(got));
      ::close(peer);
      return bytes;
    });
  }
  // The shutdown wakes a thread still blocked in accept; closing the descriptor alone need not.
  // The future comes from std::async, so its destructor waits for the thread, and a test that
  // failed before printing would hang here without the wake-up.
  ~SocketPrinter() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
  }
  int port() const { return port_; }
  // The job, or nothing when none arrived in time.
  std::optional<std::string> job(std::chrono::seconds wait) {
    // On a timeout the future stays valid and the call may be repeated. Once a job has been
    // returned, get() has emptied the future and job() must not be called again.
    if (received_.wait_for(wait) != std::future_status::ready) return std::nullopt;
    return received_.get();
  }

 private:
  int listener_ = -1;
  int port_ = 0;
  // Declared last and so destroyed first, while the members the thread uses still exist.
  std::future<std::string> received_;
};

// A scheduler with its configuration, spool and logs in a folder of its own.
class Scheduler {
 public:
  // Builds the whole server root and both configuration files, but starts nothing. Filters can be
  // added between this and Start().
  explicit Scheduler(const fs::path& root) : root_(root), port_(FreePort()) {
    for (const char* dir : {"etc/ppd", "spool", "tmp", "cache", "state", "log", "serverbin/filter"}) fs::create_directories(root_ / dir);
    // Mode 1777, as for /tmp: the filters run as lp, not as root, and must be able to create files
    // here.
    fs::permissions(root_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
    // These folders are linked whole, and one the system lacks is skipped. The filter folder is
    // instead a real one with a link for each system filter, so that AddFilter can put another
    // beside them without writing to /usr/lib/cups.
    for (const char* dir : {"backend", "cgi-bin", "daemon", "notifier", "monitor", "driver"}) {
      if (fs::exists(fs::path("/usr/lib/cups") / dir)) fs::create_directory_symlink(fs::path("/usr/lib/cups") / dir, root_ / "serverbin" / dir);
    }
    for (const auto& filter : fs::directory_iterator("/usr/lib/cups/filter")) {
      fs::create_symlink(filter.path(), root_ / "serverbin" / "filter" / filter.path().filename());
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before cupsd reads it.
    std::ofstream(root_ / "etc" / "cups-files.conf")
        << "ServerRoot " << (root_ / "etc").string() << "\nServerBin " << (root_ / "serverbin").string()
        << "\nDataDir /usr/share/cups\nRequestRoot " << (root_ / "spool").string() << "\nTempDir "
        << (root_ / "tmp").string() << "\nCacheDir " << (root_ / "cache").string() << "\nStateDir "
        << (root_ / "state").string() << "\nAccessLog " << (root_ / "log/access_log").string() << "\nErrorLog "
        << (root_ / "log/error_log").string() << "\nPageLog " << (root_ / "log/page_log").string()
        << "\nUser lp\nGroup lp\nSystemGroup root\n";
    // Listens on loopback only and asks for no authentication, so that the install and remove
    // commands can administer the server without a password prompt.
    std::ofstream(root_ / "etc" / "cupsd.conf")
        << "Listen 127.0.0.1:" << port_ << "\nLogLevel debug\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
  }
  ~Scheduler() { Stop(); }

  // Installs a program as a filter of the scheduler's own.
  void AddFilter(const fs::path& program) { fs::create_symlink(program, root_ / "serverbin" / "filter" / program.filename()); }

  bool Start() {
    // With -f cupsd stays in the foreground, so the forked process is the server itself and pid_
    // is what Stop() must signal. If cupsd cannot be executed the child leaves with 127, by _exit
    // so that it does not run the test program's own exit handlers.
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (root_ / "etc/cupsd.conf").c_str(), "-s",
              (root_ / "etc/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Waits up to 200 × 50 ms, about ten seconds plus the time of the attempts. On false pid_ is
    // still set, and Stop() ends and reaps the child.
    for (int i = 0; i < 200; ++i) {
      if (Accepts(port_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // May be called repeatedly or without a Start(): pid_ is −1 unless a child is waiting to be
  // reaped. It blocks until cupsd has gone, so the server no longer uses its folder when the
  // destructor returns.
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string log() const { return FileText(root_ / "log" / "error_log"); }

 private:
  fs::path root_;
  int port_;
  pid_t pid_ = -1;
};

// A copy of the built filter with its libraries and data, laid out as an installation in a
// folder the scheduler's user can read whatever the build folder's permissions are.
fs::path InstallFilter(const fs::path& root) {
  // The copy keeps the build's relative layout (lib, lib/cups/filter, share/qv620), so whatever is
  // looked up relative to the filter is found in the same place.
  const fs::path build = qv::testing::BinDirectory() / "..";
  const fs::path prefix = root / "prefix";
  fs::create_directories(prefix / "lib" / "cups" / "filter");
  fs::create_directories(prefix / "share");
  for (const auto& entry : fs::directory_iterator(build / "lib")) {
    // is_regular_file and copy_file both follow symbolic links, so a versioned library name that
    // is a link arrives as a full file under that name.
    if (entry.is_regular_file() && entry.path().string().find(".so") != std::string::npos) {
      fs::copy_file(entry.path(), prefix / "lib" / entry.path().filename());
    }
  }
  fs::copy(build / "share" / "qv620", prefix / "share" / "qv620", fs::copy_options::recursive);
  const fs::path filter = prefix / "lib" / "cups" / "filter" / "rastertoqv620";
  fs::copy_file(build / "lib" / "cups" / "filter" / "rastertoqv620", filter);
  return filter;
}

TEST(CupsScheduler, ApplicationsPrintThroughTheQueue) {
  // Root is needed because cupsd is started here as a system service that runs its filters as lp;
  // pdftoraster turns the PDF into the raster that the filter under test reads.
  if (::geteuid() != 0 || !fs::exists("/usr/sbin/cupsd") || !fs::exists("/usr/lib/cups/filter/pdftoraster") ||
      !fs::exists("/usr/bin/lp")) {
    GTEST_SKIP() << "needs root, cupsd, cups-filters and lp";
  }
  qv::testing::TempStore store;
  qv::testing::TempDir dir;
  // Opens the temporary folder to other users, since lp must pass through it to reach the spool,
  // the filter and its libraries.
  fs::permissions(dir.path(), fs::perms(0755));
  // Declared after dir, so it is destroyed first and cupsd has stopped before the folder's own
  // destructor runs.
  Scheduler scheduler(dir.path() / "cups");
  scheduler.AddFilter(InstallFilter(dir.path()));
  ASSERT_TRUE(scheduler.Start()) << scheduler.log();
  SocketPrinter printer;

  const fs::path out = dir.path() / "out";
  const std::string qv620 = (qv::testing::BinDirectory() / "qv620").string();
  auto result = RunProgram({qv620, "--home", store.path().string(), "cups", "install", "ZAM QV-620", "--queue", kQueue,
                            "--uri", "socket://127.0.0.1:" + std::to_string(printer.port()), "--server", scheduler.server()},
                           {}, {}, out);
  ASSERT_EQ(result.status, 0) << result.err << scheduler.log();

  result = RunProgram({"/usr/bin/lpoptions", "-h", scheduler.server(), "-p", kQueue, "-l"}, {}, {}, out);
  ASSERT_EQ(result.status, 0) << result.err;
  // In the lpoptions listing the asterisk marks a default: paper 257 and draw type 4 here.
  const std::string options = FileText(out);
  EXPECT_NE(options.find("PageSize/Media Size: *257 258"), std::string::npos) << options;
  EXPECT_NE(options.find("QVDrawType/Draw type: 0 1 2 3 *4 5 6 7 8 9"), std::string::npos) << options;

  const fs::path pdf = qv::testing::SourceDirectory() / "data" / "sample_label.pdf";
  // lp returns once the job is queued, not when it is printed, hence the long wait on the printer
  // below.
  result = RunProgram({"/usr/bin/lp", "-h", scheduler.server(), "-d", kQueue, "-n", "2", pdf.string()}, {}, {}, out);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::optional<std::string> job = printer.job(std::chrono::seconds(120));
  ASSERT_TRUE(job) << "no job reached the printer\n"
                   << scheduler.log();
  std::ofstream(dir.path() / "job.prn", std::ios::binary) << *job;

  result = RunProgram({qv620, "--home", store.path().string(), "decode", (dir.path() / "job.prn").string()}, {}, {}, out);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string decoded = FileText(out);
  // The label on the first paper, two copies in the issue command, both heads printing.
  EXPECT_NE(decoded.find("page 1: 2 copies, 1298 x 2148 dots, head 1 "), std::string::npos) << decoded;
  // The copies must remain a count within one page; a job that repeated the page for the second
  // copy would show a page 2 here.
  EXPECT_EQ(decoded.find("page 2:"), std::string::npos);
  EXPECT_EQ(decoded.find("head 1 0 dots"), std::string::npos);
  EXPECT_EQ(decoded.find("head 2 0 dots"), std::string::npos);

  result = RunProgram({qv620, "cups", "remove", kQueue, "--server", scheduler.server()}, {}, {}, out);
  EXPECT_EQ(result.status, 0) << result.err;
}

}  // namespace
}  // namespace qv::cups
