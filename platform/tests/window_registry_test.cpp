// Top-level windows across processes: finding, enumerating, posting, broadcasting, and
// entries that vanish with the process that owned them.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Socket names in the abstract namespace are visible to every user: a message sent to a
// window's socket by another user's process is dropped, and the window goes on working.
TEST_F(WindowRegistryTest, MessagesFromAnotherUserAreDropped) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to send from another uid (nobody, 65534)";
  auto window = Window::Create(u"QV620PAPApp", u"用紙設定ツール");
  ASSERT_TRUE(window);
  char handle[32];
  std::snprintf(handle, sizeof handle, "%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window->handle())));
  std::ifstream entry(std::filesystem::path(RegistryDirectory()) / (std::string(handle) + ".win"), std::ios::binary);
  std::string address;
  std::getline(entry, address, '\0');
  ASSERT_FALSE(address.empty());

  // "QVWM", WM_USER + 1, wParam 7, lParam 0: a well-formed message.
  const unsigned char datagram[24] = {0x51, 0x56, 0x57, 0x4D, 0x01, 0x04, 0, 0, 7};
  const auto sendAs = [&](uid_t uid) {
    pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
      sockaddr_un target{};
      target.sun_family = AF_UNIX;
      std::memcpy(target.sun_path + 1, address.data(), address.size());
      int sender = ::socket(AF_UNIX, SOCK_DGRAM, 0);
      ssize_t sent = ::sendto(sender, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&target),
                              static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + address.size()));
      ::_exit(sent == static_cast<ssize_t>(sizeof datagram) ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(sendAs(65534), 0);  // the datagram reached the socket
  EXPECT_FALSE(window->take(100));
  ASSERT_EQ(sendAs(0), 0);  // the same user's process is heard
  auto message = window->take(1000);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->message, WM_USER + 1u);
  EXPECT_EQ(message->wParam, 7u);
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
