// Top-level windows across processes: finding, enumerating, posting, broadcasting, and
// entries that vanish with the process that owned them.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/temp_store.h"
#include "platform/windows/windows.h"

namespace qv::windows {
namespace {

class WindowRegistryTest : public ::testing::Test {
 protected:
  qv::testing::TempStore store;
};

TEST_F(WindowRegistryTest, FindsByClassAndTitleUntilDestroyed) {
  auto tool = Window::Create(u"QV620PAPApp", u"用紙設定ツール");
  auto dialog = Window::Create(u"#32770", u"用紙情報変更");
  ASSERT_TRUE(tool && dialog);
  EXPECT_EQ(FindWindowW(u"QV620PAPApp", u"用紙設定ツール"), tool->handle());
  EXPECT_EQ(FindWindowW(nullptr, u"用紙情報変更"), dialog->handle());
  EXPECT_EQ(FindWindowW(u"QV620PAPApp", nullptr), tool->handle());
  EXPECT_EQ(FindWindowW(u"QV620PAPApp", u"用紙設定"), nullptr);  // exact titles only
  EXPECT_EQ(FindWindowA("QV620PAPApp", nullptr), tool->handle());

  WCHAR title[8];
  EXPECT_EQ(GetWindowTextW(tool->handle(), title, 8), 7);
  EXPECT_EQ(std::u16string(title), u"用紙設定ツール");
  EXPECT_EQ(GetWindowTextW(tool->handle(), title, 3), 2);
  EXPECT_EQ(std::u16string(title), u"用紙");

  tool->setTitle(u"other");
  EXPECT_EQ(FindWindowW(u"QV620PAPApp", u"用紙設定ツール"), nullptr);
  HWND handle = tool->handle();
  tool.reset();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(FindWindowW(u"QV620PAPApp", nullptr), nullptr);
  EXPECT_FALSE(PostMessageW(handle, WM_USER + 1, 0, 0));
}

TEST_F(WindowRegistryTest, EnumeratesLiveWindows) {
  auto a = Window::Create(u"A", u"a");
  auto b = Window::Create(u"B", u"b");
  std::vector<HWND> seen;
  EnumWindows([](HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
  },
              reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, (std::vector<HWND>{a->handle(), b->handle()}));
}

TEST_F(WindowRegistryTest, PostedAndBroadcastMessagesArrive) {
  auto a = Window::Create(u"A", u"a");
  auto b = Window::Create(u"B", u"b");
  EXPECT_TRUE(PostMessageW(a->handle(), WM_USER + 1, 7, -3));
  auto posted = a->take(0);
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->message, WM_USER + 1u);
  EXPECT_EQ(posted->wParam, 7u);
  EXPECT_EQ(posted->lParam, -3);
  EXPECT_FALSE(b->take(0));

  char name[] = "ZAM QV-620";
  SendMessageTimeoutA(HWND_BROADCAST, WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(name), SMTO_NORMAL, 1000,
                      nullptr);
  for (auto* window : {a.get(), b.get()}) {
    auto message = window->take(0);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->message, WM_DEVMODECHANGE);
    EXPECT_EQ(message->text, u"ZAM QV-620");
    EXPECT_EQ(message->lParam, 0);
  }
}

// The socket path a window's registry entry names.
std::string AddressOf(HWND window) {
  char handle[32];
  std::snprintf(handle, sizeof handle, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
  std::ifstream entry(std::filesystem::path(RegistryDirectory()) / (std::string(handle) + ".win"), std::ios::binary);
  std::string address;
  std::getline(entry, address, '\0');
  return address;
}

sockaddr_un PathAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
  return address;
}

// Runs what in a child process as uid (after it was prepared as root); the child's exit status.
template <typename Prepare, typename Act>
int AsUser(uid_t uid, Prepare prepare, Act act) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int prepared = prepare();
    if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
    ::_exit(act(prepared) ? 0 : 1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A window's socket lies in this user's private folder: another user can neither reach it nor
// take its name. A message that still comes from another user (a socket connected before its
// process changed user) is dropped, and the window goes on working.
TEST_F(WindowRegistryTest, AnotherUserCanNeitherReachNorSquatAWindow) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another uid (nobody, 65534)";
  auto window = Window::Create(u"QV620PAPApp", u"用紙設定ツール");
  ASSERT_TRUE(window);
  const std::string address = AddressOf(window->handle());
  ASSERT_FALSE(address.empty());
  ASSERT_EQ(address[0], '/') << "a path, not an abstract name";
  struct stat folder {};
  ASSERT_EQ(::lstat(std::filesystem::path(address).parent_path().c_str(), &folder), 0);
  EXPECT_TRUE(S_ISDIR(folder.st_mode));
  EXPECT_EQ(folder.st_mode & 077, 0u);
  const sockaddr_un target = PathAddress(address);

  // "QVWM", WM_USER + 1, wParam 7, lParam 0: a well-formed message.
  const unsigned char datagram[24] = {0x51, 0x56, 0x57, 0x4D, 0x01, 0x04, 0, 0, 7};
  const auto newSocket = [] { return ::socket(AF_UNIX, SOCK_DGRAM, 0); };
  const auto sendTo = [&](int sender) {
    return ::sendto(sender, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target) ==
           static_cast<ssize_t>(sizeof datagram);
  };
  const auto bindThere = [&](int squatter) {
    ::unlink(address.c_str());  // fails as well: the folder is closed to this user
    return ::bind(squatter, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0;
  };
  EXPECT_EQ(AsUser(65534, newSocket, sendTo), 1) << "another user reached the window's socket";
  EXPECT_EQ(AsUser(65534, newSocket, bindThere), 1) << "another user took the window's name";
  const auto connected = [&] {
    const int sender = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    return ::connect(sender, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 ? sender : -1;
  };
  const auto sendConnected = [&](int sender) {
    return sender >= 0 && ::send(sender, datagram, sizeof datagram, 0) == static_cast<ssize_t>(sizeof datagram);
  };
  ASSERT_EQ(AsUser(65534, connected, sendConnected), 0);  // reached the socket as nobody
  EXPECT_FALSE(window->take(100));
  ASSERT_EQ(AsUser(0, newSocket, sendTo), 0);  // the same user's process is heard
  auto message = window->take(1000);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->message, WM_USER + 1u);
  EXPECT_EQ(message->wParam, 7u);
}

// A program that ends by a signal removes its windows from the registry; one killed outright
// leaves an entry that no longer answers, which counts as gone and is cleared by the next look,
// its name still closed to other users.
TEST_F(WindowRegistryTest, AWindowGoesWithItsProcessHoweverItEnds) {
  const auto entries = [] {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(RegistryDirectory()))
      names.push_back(item.path().filename().string());
    return names;
  };
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(signal);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto window = Window::Create(u"QV620PAPApp", u"用紙設定ツール");
      const std::string address = window ? AddressOf(window->handle()) : std::string();
      (void)!::write(ready[1], address.data(), address.size());
      ::close(ready[1]);
      window->take(10000);  // until the signal comes
      ::_exit(3);
    }
    ::close(ready[1]);
    char buffer[256] = {};
    ASSERT_GT(::read(ready[0], buffer, sizeof buffer - 1), 0);
    ::close(ready[0]);
    const std::string address = buffer;
    ASSERT_EQ(entries().size(), 1u);
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    if (signal != SIGKILL) {
      EXPECT_EQ(entries(), std::vector<std::string>{});
      EXPECT_FALSE(std::filesystem::exists(address));
      continue;
    }
    EXPECT_EQ(entries().size(), 1u) << "nothing runs on SIGKILL";
    if (::geteuid() == 0) {
      const sockaddr_un target = PathAddress(address);
      const auto squat = [&](int squatter) {
        ::unlink(address.c_str());
        return ::bind(squatter, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0;
      };
      EXPECT_EQ(AsUser(65534, [] { return ::socket(AF_UNIX, SOCK_DGRAM, 0); }, squat), 1)
          << "another user took the gone window's name";
    }
    EXPECT_EQ(FindWindowW(u"QV620PAPApp", nullptr), nullptr);
    EXPECT_EQ(entries(), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(address));
  }
}

TEST_F(WindowRegistryTest, TextMessagesCarryTheirTextInOrder) {
  auto window = Window::Create(u"QV620PAPApp", u"用紙設定ツール");
  ASSERT_TRUE(window);
  EXPECT_TRUE(PostMessageW(window->handle(), WM_USER + 1, 0, 0));
  EXPECT_TRUE(PostTextMessage(window->handle(), WM_USER + 10, 7, u"/tmp/ラベル 1.lim"));
  auto first = window->take(0);
  auto second = window->take(0);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->message, WM_USER + 1u);
  EXPECT_EQ(second->message, WM_USER + 10u);
  EXPECT_EQ(second->wParam, 7u);
  EXPECT_EQ(second->text, u"/tmp/ラベル 1.lim");
  HWND gone = window->handle();
  window.reset();
  EXPECT_FALSE(PostTextMessage(gone, WM_USER + 10, 0, u"x.lim"));
}

TEST_F(WindowRegistryTest, WindowOfAnotherProcessIsSeenAndGoesWithIt) {
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto window = Window::Create(u"QV620PAPApp", u"用紙設定ツール");
    char byte = window ? 1 : 0;
    (void)!::write(ready[1], &byte, 1);
    // Tell the parent what a broadcast brought: 1 for the printer name, 2 for anything else.
    auto message = window ? window->take(10000) : std::nullopt;  // bounded, so no child is left behind
    byte = message && message->message == WM_DEVMODECHANGE && message->text == u"ZAM QV-610" ? 1 : 2;
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(done[0], &byte, 1);
    ::_exit(0);  // no destructor runs: the entry file stays behind
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1);
  EXPECT_NE(FindWindowW(u"QV620PAPApp", u"用紙設定ツール"), nullptr);
  SendMessageTimeoutW(HWND_BROADCAST, WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(u"ZAM QV-610"), SMTO_NORMAL,
                      1000, nullptr);
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 1) << "the other process received the broadcast with the printer name";
  (void)!::write(done[1], &byte, 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(FindWindowW(u"QV620PAPApp", u"用紙設定ツール"), nullptr);
  std::size_t entries = 0;
  for (const auto& item : std::filesystem::directory_iterator(RegistryDirectory()))
    if (item.path().extension() == ".win") ++entries;
  EXPECT_EQ(entries, 0u);  // the stale entry was cleared by whoever looked
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

}  // namespace
}  // namespace qv::windows
