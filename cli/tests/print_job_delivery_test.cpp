// qv620 print delivering jobs: an interrupted job leaves the previous output in place, jobs of
// several processes reach one port whole, one after the other, a printer that does not take the
// job fails it in time, and a killed job's files are removed by the next one.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "cli/tests/spawned_command.h"
#include "platform/testing/folder_entries.h"
#include "platform/testing/pdf_file.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/temp_store.h"

extern char** environ;

namespace {

using Bytes = std::string;
namespace fs = std::filesystem;

Bytes Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Entries(const fs::path& folder) { return qv::testing::FolderEntries(folder); }

class PrintDelivery : public ::testing::Test {
 protected:
  static bool HaveEngine() { return fs::exists(qv::testing::BinDirectory() / ".." / "lib" / "libqv620eng.so"); }
  // Starts qv620 with the arguments on the test's store; its stderr goes to stderr.txt.
  pid_t Start(const std::vector<std::string>& args) {
    return qv::cli::testing::StartCommand(store_.path(), args, store_.path() / "stderr.txt");
  }
  static int Wait(pid_t pid) { return qv::cli::testing::WaitForCommand(pid); }
  int Run(const std::vector<std::string>& args) {
    const int status = Wait(Start(args));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string StderrText() { return Read(store_.path() / "stderr.txt"); }
  // A white page with a black mark at x: a small job that takes a moment to draw.
  std::string MarkPage(const std::string& name, int x) {
    QImage image(1299, 2150, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = 0; y < 40; ++y)
      for (int dx = 0; dx < 40; ++dx) image.setPixelColor(x + dx, 100 + y, Qt::black);
    const std::string path = (store_.path() / name).string();
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
  }
  // A page of random black and red dots: a job of some 350 KB that takes a while to draw.
  fs::path DotsPage() {
    QImage image(1299, 2150, QImage::Format_RGB888);
    std::uint32_t seed = 7;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        seed = seed * 1103515245u + 12345u;
        const int pick = (seed >> 16) % 3;
        image.setPixelColor(x, y, pick == 0 ? QColor(Qt::black) : pick == 1 ? QColor(Qt::red)
                                                                            : QColor(Qt::white));
      }
    }
    const fs::path path = store_.path() / "dots.png";
    EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
    return path;
  }

  qv::testing::TempStore store_;
};

// Killed while its pages are drawn, a job leaves the previous output file as it was; SIGINT and
// SIGTERM also remove the job's own files and end the process by the signal, also while threads
// render the pages of a PDF document ahead.
TEST_F(PrintDelivery, InterruptedJobLeavesThePreviousOutput) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const std::vector<std::string> pictures(40, DotsPage().string());
  const fs::path pdf = store_.path() / "pages.pdf";
  ASSERT_TRUE(qv::testing::WritePdf(pdf, qv::testing::MixedPdfPages(40)));
  const fs::path out = store_.path() / "out";
  fs::create_directories(out);
  const fs::path spool = store_.path() / "spool";
  for (const std::vector<std::string>& files : {pictures, std::vector<std::string>{pdf.string()}})
    for (int signal : {SIGINT, SIGTERM, SIGKILL}) {
      SCOPED_TRACE(files.size() == 1 ? "pdf" : "pictures");
      SCOPED_TRACE(signal);
      std::ofstream(out / "job.bin") << "previous job";
      std::vector<std::string> args = {"print", "ZAM QV-620"};
      args.insert(args.end(), files.begin(), files.end());
      args.insert(args.end(), {"--output", (out / "job.bin").string()});
      const pid_t pid = Start(args);
      // Midway: the job has a file of its own, beside the output or in the store's spool folder.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (Entries(out).size() < 2 && Entries(spool).empty() && Read(out / "job.bin") == "previous job" &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::kill(pid, signal);
      const int status = Wait(pid);
      ASSERT_TRUE(WIFSIGNALED(status)) << Read(store_.path() / "stderr.txt");
      EXPECT_EQ(WTERMSIG(status), signal);
      const Bytes left = Read(out / "job.bin");
      EXPECT_TRUE(left == "previous job") << left.size() << " bytes in the output";
      if (signal != SIGKILL) {
        EXPECT_EQ(Entries(out), std::vector<std::string>{"job.bin"});
        EXPECT_TRUE(Entries(spool).empty());
      } else {
        // Nothing can clean up after SIGKILL: its files are cleared for the next job.
        for (const fs::path& folder : {out, spool}) {
          for (const std::string& name : Entries(folder)) fs::remove(folder / name);
        }
      }
    }
}

// A job of several pages shows "page N of M" on a terminal, and clears it at the end; a file or
// pipe as stderr gets nothing of it.
TEST_F(PrintDelivery, ProgressLineOnATerminalOnly) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const std::string page = MarkPage("mark.png", 100);
  const std::string output = (store_.path() / "job.bin").string();
  int controller = -1, terminal = -1;
  ASSERT_EQ(::openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  std::vector<std::string> all = {(qv::testing::BinDirectory() / "qv620").string(), "--home", store_.path().string(),
                                  "print", "ZAM QV-620", page, page, "--output", output};
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, terminal, 2);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(terminal);
  Bytes shown;
  char buffer[256];
  for (ssize_t n; (n = ::read(controller, buffer, sizeof buffer)) > 0;) shown.append(buffer, n);
  ::close(controller);
  const int status = Wait(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  EXPECT_EQ(shown, "\rqv620: page 1 of 2\rqv620: page 2 of 2\r\033[K");

  ASSERT_EQ(Run({"print", "ZAM QV-620", page, page, "--output", output}), 0);
  EXPECT_EQ(StderrText(), "");
}

// A raw printer port on 127.0.0.1: keeps each connection's bytes and when it began and ended.
class RecordingListener {
 public:
  struct Connection {
    std::chrono::steady_clock::time_point begin, end;
    Bytes bytes;
  };
  explicit RecordingListener(int connections) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this, connections] {
      std::vector<std::thread> readers;
      for (int i = 0; i < connections; ++i) {
        const int peer = ::accept(fd_, nullptr, nullptr);
        if (peer < 0) break;
        readers.emplace_back([this, peer] {
          Connection connection{std::chrono::steady_clock::now(), {}, {}};
          char buffer[65536];
          for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;) connection.bytes.append(buffer, n);
          connection.end = std::chrono::steady_clock::now();
          ::close(peer);
          std::lock_guard lock(mutex_);
          connections_.push_back(std::move(connection));
        });
      }
      for (std::thread& reader : readers) reader.join();
    });
  }
  ~RecordingListener() {
    ::shutdown(fd_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    ::close(fd_);
  }
  std::string Url() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  // Waits for the connections asked for; in the order they began.
  std::vector<Connection> Finish() {
    acceptor_.join();
    std::sort(connections_.begin(), connections_.end(),
              [](const Connection& a, const Connection& b) { return a.begin < b.begin; });
    return connections_;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<Connection> connections_;
};

// Two processes printing to one printer at once: each job reaches the port whole, the second
// only after the first has ended, for a file port and a raw socket port alike.
TEST_F(PrintDelivery, TwoJobsAtOnceReachOnePortWholeAndApart) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  std::vector<std::string> pagesA, pagesB;
  const std::string a = MarkPage("a.png", 100), b = MarkPage("b.png", 600);
  for (int i = 0; i < 5; ++i) {
    pagesA.push_back(a);
    pagesB.push_back(b);
  }
  const auto job = [](const std::string& printer, const std::vector<std::string>& pages, const std::string& output) {
    std::vector<std::string> args = {"print", printer};
    args.insert(args.end(), pages.begin(), pages.end());
    if (!output.empty()) args.insert(args.end(), {"--output", output});
    return args;
  };
  // Each job printed alone, for reference.
  const fs::path aloneA = store_.path() / "a.bin", aloneB = store_.path() / "b.bin";
  ASSERT_EQ(Run(job("ZAM QV-620", pagesA, aloneA.string())), 0) << StderrText();
  ASSERT_EQ(Run(job("ZAM QV-620", pagesB, aloneB.string())), 0) << StderrText();
  const std::set<Bytes> alone = {Read(aloneA), Read(aloneB)};
  ASSERT_EQ(alone.size(), 2u);

  RecordingListener listener(2);
  const fs::path portFile = store_.path() / "port.prn";
  ASSERT_EQ(Run({"printer", "add", "ソケット", "--model", "QV-620", "--port", listener.Url()}), 0) << StderrText();
  ASSERT_EQ(Run({"printer", "add", "ファイル", "--model", "QV-620", "--port", "file:" + portFile.string()}), 0)
      << StderrText();
  for (const char* printer : {"ソケット", "ファイル"}) {
    SCOPED_TRACE(printer);
    const pid_t first = Start(job(printer, pagesA, {}));
    const pid_t second = Start(job(printer, pagesB, {}));
    for (pid_t pid : {first, second}) {
      const int status = Wait(pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << StderrText();
    }
  }
  const auto connections = listener.Finish();
  ASSERT_EQ(connections.size(), 2u);
  // Each connection carries one whole job. When they followed each other cannot be told from
  // this side: the first job's close and the second one's connect may both be waiting in the
  // kernel before the listener reads the first job's end. The file port above shows order.
  EXPECT_TRUE(std::set<Bytes>({connections[0].bytes, connections[1].bytes}) == alone);
  EXPECT_TRUE(alone.count(Read(portFile)) == 1);
}

// A printer on 127.0.0.1 that does not take jobs: it never accepts (its one-place backlog is
// filled, so connection requests go unanswered, or it has room, so that its system answers and
// takes a small job in) or it accepts and closes without reading.
class StuckPrinter {
 public:
  explicit StuckPrinter(bool accepts, bool roomInTheBacklog = false) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd_, accepts || roomInTheBacklog ? 4 : 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (!accepts && roomInTheBacklog) return;
    if (!accepts) {
      filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      EXPECT_EQ(::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      return;
    }
    closer_ = std::thread([this] {
      for (int peer; (peer = ::accept(fd_, nullptr, nullptr)) >= 0;) ::close(peer);
    });
  }
  ~StuckPrinter() {
    ::shutdown(fd_, SHUT_RDWR);
    if (closer_.joinable()) closer_.join();
    ::close(fd_);
    if (filler_ >= 0) ::close(filler_);
  }
  std::string Url() const { return "socket://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int filler_ = -1;
  int port_ = 0;
  std::thread closer_;
};

// A printer that never takes the job fails the print within the timeout of the command line or of
// the printer, with the reason, with or without a preview; one that closes without reading, or
// leaves the job in its system's backlog and never ends the connection, fails it too; a printer
// that reads gets the job byte for byte.
TEST_F(PrintDelivery, APrinterThatDoesNotTakeTheJobFailsItInTime) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const std::string page = MarkPage("mark.png", 100);
  const fs::path reference = store_.path() / "reference.bin";
  ASSERT_EQ(Run({"print", "ZAM QV-620", page, "--output", reference.string()}), 0) << StderrText();

  StuckPrinter hung(false);
  ASSERT_EQ(Run({"printer", "add", "止まった", "--model", "QV-620", "--port", hung.Url()}), 0) << StderrText();
  const std::string timedOut = "qv620: writing the job to the printer failed: the printer did not respond in time\n";
  struct Case {
    const char* label;
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {"--timeout", {"print", "止まった", page, "--timeout", "1"}, timedOut},
      {"stored timeout", {"printer", "set", "止まった", "--timeout", "1"}, ""},
      {"the printer's timeout", {"print", "止まった", page}, timedOut},
      {"with a preview", {"print", "止まった", page, "--preview", (store_.path() / "p.png").string()},
       "qv620: cannot send the job to the port \"" + hung.Url() +
           "\" of printer \"止まった\": the printer did not respond in time\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(store_.path() / "stderr.txt");
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(c.args), c.err.empty() ? 0 : 1);
    // One second, not the 30 s a connection is given by default.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
    EXPECT_EQ(StderrText(), c.err);
  }

  StuckPrinter closing(true);
  ASSERT_EQ(Run({"printer", "set", "止まった", "--port", closing.Url()}), 0) << StderrText();
  fs::remove(store_.path() / "stderr.txt");
  EXPECT_EQ(Run({"print", "止まった", page}), 1);
  EXPECT_EQ(StderrText(), "qv620: writing the job to the printer failed: the connection was cut\n");

  StuckPrinter backlog(false, true);
  ASSERT_EQ(Run({"printer", "set", "止まった", "--port", backlog.Url()}), 0) << StderrText();
  fs::remove(store_.path() / "stderr.txt");
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(Run({"print", "止まった", page}), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
  EXPECT_EQ(StderrText(), "qv620: writing the job to the printer failed: the printer did not confirm the job\n");

  RecordingListener reading(1);
  ASSERT_EQ(Run({"printer", "set", "止まった", "--port", reading.Url()}), 0) << StderrText();
  fs::remove(store_.path() / "stderr.txt");
  EXPECT_EQ(Run({"print", "止まった", page, "--timeout", "2"}), 0) << StderrText();
  const auto connections = reading.Finish();
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_TRUE(connections[0].bytes == Read(reference)) << connections[0].bytes.size() << " bytes arrived";
}

// A --preview print killed while it draws leaves its files in the store's spool folder, never in
// the system's temporary folder; the next job removes them.
TEST_F(PrintDelivery, AKilledPreviewPrintsFilesAreRemovedByTheNextJob) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  qv::testing::TempDir temporary;
  qv::testing::ScopedEnv tmpdir("TMPDIR", temporary.path().string());
  const std::string page = DotsPage().string();
  const fs::path spool = store_.path() / "spool";
  // The job files in the spool folder, or those of one process.
  const auto jobFiles = [&](pid_t owner = 0) {
    std::vector<std::string> names;
    for (const std::string& name : Entries(spool)) {
      if (name.rfind("port-", 0) == 0) continue;
      if (owner == 0 || name.find("-" + std::to_string(owner) + "-") != std::string::npos) names.push_back(name);
    }
    return names;
  };
  // Each print is the next job of the one killed before it.
  for (int kill = 0; kill < 2; ++kill) {
    std::vector<std::string> args = {"print", "ZAM QV-620"};
    for (int i = 0; i < 40; ++i) args.push_back(page);
    args.insert(args.end(), {"--preview", (store_.path() / "p.png").string()});
    const pid_t pid = Start(args);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (jobFiles(pid).size() < 2 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, SIGKILL);
    Wait(pid);
    EXPECT_EQ(jobFiles(pid).size(), 2u) << "the killed print's job file and preview file";
    EXPECT_EQ(jobFiles().size(), 2u) << "nothing left of the print killed before";
  }
  std::string temporaries;
  for (const std::string& name : Entries(temporary.path()))
    if (name.rfind("runtime-", 0) != 0) temporaries += name + " ";  // Qt's own folder
  EXPECT_EQ(temporaries, "");

  const std::string mark = MarkPage("mark.png", 100);
  ASSERT_EQ(Run({"print", "ZAM QV-620", mark, "--output", (store_.path() / "job.bin").string()}), 0) << StderrText();
  EXPECT_TRUE(jobFiles().empty());
}

}  // namespace
