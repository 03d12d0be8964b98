// The window registry: one entry file per top-level window naming its class, its title and the
// local socket the window receives on. The sockets live in the user's private runtime folder,
// where no other user can bind or reach a name (abstract names are visible to all and free to
// take once their process is gone). An entry whose socket does not answer is stale and is removed
// by whoever finds it; an interrupted process removes its own entries.
#include "platform/windows/windows.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/interrupt_cleanup.h"
#include "platform/spooler/private_job_folder.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/store_owner.h"

namespace qv::windows {

namespace {

constexpr char kEntrySuffix[] = ".win";
constexpr std::size_t kMaxEntryBytes = 8192;
constexpr std::size_t kMaxMessageUnits = 16384;
constexpr std::uint32_t kMessageMagic = 0x4D575651;  // "QVWM"
constexpr std::size_t kMessageHeader = 4 + 4 + 8 + 8;

struct Entry {
  HWND handle = nullptr;
  std::string path;
  std::string address;
  std::u16string className;
  std::u16string title;
};

std::string HandleText(HWND handle) {
  char text[32];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(handle)));
  return text;
}

constexpr char kSocketPrefix[] = "window-";
constexpr char kSocketSuffix[] = ".sock";

// The folder of this user's window sockets: the private runtime folder (0700, this user's,
// checked as for job files); empty when there is none.
std::string SocketFolder() { return qv::spooler::PrivateJobFolder(); }

// Whether an entry's address is a window socket of this user's own folder; an entry naming any
// other place (another user's socket, a file) is not one to send to.
bool IsOwnSocketAddress(const std::string& address) {
  const std::string folder = SocketFolder();
  if (folder.empty() || address.size() <= folder.size() + 1 || address.compare(0, folder.size(), folder) != 0 ||
      address[folder.size()] != '/')
    return false;
  const std::string name = address.substr(folder.size() + 1);
  return name.find('/') == std::string::npos && name.starts_with(kSocketPrefix) && name.ends_with(kSocketSuffix);
}

bool FillAddress(const std::string& address, sockaddr_un& socketAddress, socklen_t& length) {
  std::memset(&socketAddress, 0, sizeof socketAddress);
  socketAddress.sun_family = AF_UNIX;
  if (address.empty() || address.size() + 1 > sizeof socketAddress.sun_path) return false;
  std::memcpy(socketAddress.sun_path, address.data(), address.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size() + 1);
  return true;
}

// Made as the store's other folders are; never a link or a folder of another user's.
bool EnsureDirectory(const std::string& directory) {
  if (!qv::spooler::CreatePrivateDirectories(directory)) return false;
  ::chmod(directory.c_str(), 0700);
  return true;
}

std::optional<Entry> ReadEntry(const std::filesystem::path& path) {
  int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::string bytes(kMaxEntryBytes, '\0');
  ssize_t got = ::read(file, bytes.data(), bytes.size());
  ::close(file);
  if (got <= 0) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(got));
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = 0; at < bytes.size() && parts.size() < 3; ++at)
    if (bytes[at] == '\0') {
      parts.push_back(bytes.substr(start, at - start));
      start = at + 1;
    }
  if (parts.size() != 3 || parts[0].empty()) return std::nullopt;
  std::string stem = path.stem().string();
  char* end = nullptr;
  unsigned long long value = std::strtoull(stem.c_str(), &end, 16);
  if (end == stem.c_str() || *end != '\0' || value == 0) return std::nullopt;
  Entry entry;
  entry.handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
  entry.path = path.string();
  entry.address = parts[0];
  entry.className = Utf8ToWide(parts[1]);
  entry.title = Utf8ToWide(parts[2]);
  return entry;
}

bool Reachable(const std::string& address) {
  if (!IsOwnSocketAddress(address)) return false;
  sockaddr_un socketAddress;
  socklen_t length;
  if (!FillAddress(address, socketAddress, length)) return false;
  int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  bool reachable = ::connect(probe, reinterpret_cast<sockaddr*>(&socketAddress), length) == 0;
  ::close(probe);
  return reachable;
}

// A window whose process is gone: its entry, and its socket when it is one of ours.
void RemoveStale(const Entry& entry) {
  ::unlink(entry.path.c_str());
  if (IsOwnSocketAddress(entry.address)) ::unlink(entry.address.c_str());
}

// Live entries in handle order; stale ones are removed on the way.
std::vector<Entry> LiveEntries() {
  std::vector<Entry> entries;
  std::error_code error;
  std::filesystem::directory_iterator it(RegistryDirectory(), error);
  if (error) return entries;
  for (const auto& item : it) {
    if (item.path().extension() != kEntrySuffix) continue;
    std::optional<Entry> entry = ReadEntry(item.path());
    if (!entry) continue;
    if (!Reachable(entry->address)) {
      RemoveStale(*entry);
      continue;
    }
    entries.push_back(std::move(*entry));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return reinterpret_cast<std::uintptr_t>(a.handle) < reinterpret_cast<std::uintptr_t>(b.handle);
  });
  return entries;
}

std::optional<Entry> FindEntry(HWND handle) {
  const std::string directory = RegistryDirectory();
  if (handle == nullptr || handle == HWND_BROADCAST || directory.empty()) return std::nullopt;
  std::filesystem::path path = std::filesystem::path(directory) / (HandleText(handle) + kEntrySuffix);
  std::optional<Entry> entry = ReadEntry(path);
  if (!entry) return std::nullopt;
  if (!Reachable(entry->address)) {
    RemoveStale(*entry);
    return std::nullopt;
  }
  return entry;
}

bool Deliver(const std::string& address, UINT message, WPARAM wParam, LPARAM lParam, std::u16string_view text) {
  if (!IsOwnSocketAddress(address)) return false;
  sockaddr_un socketAddress;
  socklen_t length;
  if (!FillAddress(address, socketAddress, length)) return false;
  text = text.substr(0, kMaxMessageUnits);
  std::vector<BYTE> datagram(kMessageHeader + 2 * text.size());
  std::uint32_t magic = kMessageMagic;
  std::uint32_t number = message;
  std::uint64_t first = wParam;
  std::int64_t second = lParam;
  std::memcpy(datagram.data(), &magic, 4);
  std::memcpy(datagram.data() + 4, &number, 4);
  std::memcpy(datagram.data() + 8, &first, 8);
  std::memcpy(datagram.data() + 16, &second, 8);
  if (!text.empty()) std::memcpy(datagram.data() + kMessageHeader, text.data(), 2 * text.size());
  int sender = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sender < 0) return false;
  ssize_t sent = ::sendto(sender, datagram.data(), datagram.size(), MSG_DONTWAIT,
                          reinterpret_cast<sockaddr*>(&socketAddress), length);
  ::close(sender);
  return sent == static_cast<ssize_t>(datagram.size());
}

// Whether a received datagram comes from a process of this user. The receiving socket has
// SO_PASSCRED, so the kernel attaches the sender's real credentials to every datagram;
// one without them, or with someone else's uid, is not taken.
bool FromThisUser(const msghdr& header) {
  if (header.msg_flags & MSG_CTRUNC) return false;
  for (const cmsghdr* item = CMSG_FIRSTHDR(&header); item != nullptr;
       item = CMSG_NXTHDR(const_cast<msghdr*>(&header), const_cast<cmsghdr*>(item))) {
    if (item->cmsg_level != SOL_SOCKET || item->cmsg_type != SCM_CREDENTIALS) continue;
    if (item->cmsg_len < CMSG_LEN(sizeof(ucred))) return false;
    ucred credentials;
    std::memcpy(&credentials, CMSG_DATA(item), sizeof credentials);
    return credentials.uid == ::getuid();
  }
  return false;
}

bool CarriesString(UINT message) { return message == WM_DEVMODECHANGE || message == WM_WININICHANGE; }

BOOL Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::u16string_view text) {
  if (window == HWND_BROADCAST) {
    for (const Entry& entry : LiveEntries()) Deliver(entry.address, message, wParam, CarriesString(message) ? 0 : lParam, text);
    return TRUE;
  }
  std::optional<Entry> entry = FindEntry(window);
  if (!entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return Deliver(entry->address, message, wParam, CarriesString(message) ? 0 : lParam, text) ? TRUE : FALSE;
}

int CopyOut(const std::u16string& text, LPWSTR out, int size) {
  if (out == nullptr || size <= 0) return 0;
  int count = std::min<int>(static_cast<int>(text.size()), size - 1);
  std::copy_n(text.data(), count, out);
  out[count] = 0;
  return count;
}

std::u16string WideText(LPCWSTR text) {
  return text == nullptr ? std::u16string() : std::u16string(text, WideLength(text, 1u << 20));
}

}  // namespace

BOOL PostTextMessage(HWND window, UINT message, WPARAM wParam, std::u16string_view text) {
  return Send(window, message, wParam, 0, text);
}

std::string RegistryDirectory() {
  // Another user's store is only read: the windows of its users are listed privately.
  const std::string store = qv::spooler::StoreDirectory();
  if (qv::spooler::IsForeignStore(store)) {
    const std::string folder = qv::spooler::PrivateJobFolder();
    return folder.empty() ? std::string() : folder + "/windows";
  }
  return store + "/windows";
}

std::unique_ptr<Window> Window::Create(std::u16string_view className, std::u16string_view title) {
  static std::atomic<unsigned> counter{0};
  std::string directory = RegistryDirectory();
  if (!EnsureDirectory(directory)) return nullptr;
  const std::string folder = SocketFolder();
  if (folder.empty()) return nullptr;
  std::unique_ptr<Window> window(new Window());
  std::uintptr_t value = (static_cast<std::uintptr_t>(::getpid()) << 24) | ((++counter) & 0xFFFFFF);
  window->handle_ = reinterpret_cast<HWND>(value);
  window->address_ = folder + "/" + kSocketPrefix + HandleText(window->handle_) + kSocketSuffix;
  window->socket_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (window->socket_ < 0) return nullptr;
  const int passCredentials = 1;
  if (::setsockopt(window->socket_, SOL_SOCKET, SO_PASSCRED, &passCredentials, sizeof passCredentials) != 0)
    return nullptr;
  sockaddr_un socketAddress;
  socklen_t length;
  if (!FillAddress(window->address_, socketAddress, length)) return nullptr;
  // A socket of the same name is one of a gone process of this user that had the same id.
  ::unlink(window->address_.c_str());
  if (::bind(window->socket_, reinterpret_cast<sockaddr*>(&socketAddress), length) != 0) return nullptr;
  window->bound_ = true;
  window->entryPath_ = directory + "/" + HandleText(window->handle_) + kEntrySuffix;
  window->className_ = std::u16string(className);
  window->title_ = std::u16string(title);
  // An interrupted program (Ctrl-C, kill, a closed terminal) takes its windows with it.
  qv::spooler::InstallInterruptCleanup();
  qv::spooler::RemoveOnInterrupt(window->address_);
  if (!window->publish()) return nullptr;
  qv::spooler::RemoveOnInterrupt(window->entryPath_);
  return window;
}

Window::~Window() {
  if (!entryPath_.empty()) {
    ::unlink(entryPath_.c_str());
    qv::spooler::ForgetOnInterrupt(entryPath_);
  }
  if (bound_) {
    ::unlink(address_.c_str());
    qv::spooler::ForgetOnInterrupt(address_);
  }
  if (socket_ >= 0) ::close(socket_);
}

bool Window::publish() {
  std::string bytes = address_;
  bytes.push_back('\0');
  bytes += WideToUtf8(className_);
  bytes.push_back('\0');
  bytes += WideToUtf8(title_);
  bytes.push_back('\0');
  if (bytes.size() > kMaxEntryBytes) return false;
  // Written beside the entry and renamed over it, so readers never see half an entry.
  std::string temporary = entryPath_ + ".tmp";
  int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return false;
  bool written = ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(file);
  if (!written || ::rename(temporary.c_str(), entryPath_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

void Window::setTitle(std::u16string_view title) {
  title_ = std::u16string(title);
  publish();
}

std::optional<Message> Window::take(int waitMilliseconds) {
  // Only this user's own processes may talk to a window: the folder of its socket is closed to
  // others, and the sender is checked as well. Messages from anyone else are dropped and the
  // wait goes on for the rest of its time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(waitMilliseconds, 0));
  for (;;) {
    int wait = waitMilliseconds;
    if (waitMilliseconds > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      wait = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
    }
    pollfd watch{socket_, POLLIN, 0};
    if (::poll(&watch, 1, wait) <= 0) return std::nullopt;
    std::optional<Message> message = receive();
    if (message) return message;
  }
}

std::optional<Message> Window::receive() {
  std::vector<BYTE> datagram(kMessageHeader + 2 * kMaxMessageUnits);
  iovec part{datagram.data(), datagram.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
  msghdr header{};
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  header.msg_control = control;
  header.msg_controllen = sizeof control;
  ssize_t got = ::recvmsg(socket_, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
  if (got < 0) return std::nullopt;
  if (!FromThisUser(header)) return std::nullopt;
  if (got < static_cast<ssize_t>(kMessageHeader)) return std::nullopt;
  std::uint32_t magic, number;
  std::uint64_t first;
  std::int64_t second;
  std::memcpy(&magic, datagram.data(), 4);
  if (magic != kMessageMagic) return std::nullopt;
  std::memcpy(&number, datagram.data() + 4, 4);
  std::memcpy(&first, datagram.data() + 8, 8);
  std::memcpy(&second, datagram.data() + 16, 8);
  Message message;
  message.message = number;
  message.wParam = static_cast<WPARAM>(first);
  message.lParam = static_cast<LPARAM>(second);
  std::size_t units = (static_cast<std::size_t>(got) - kMessageHeader) / 2;
  message.text.resize(units);
  if (units) std::memcpy(message.text.data(), datagram.data() + kMessageHeader, 2 * units);
  return message;
}

}  // namespace qv::windows

extern "C" {

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  for (const auto& entry : qv::windows::LiveEntries()) {
    if (className != nullptr && entry.className != qv::windows::WideText(className)) continue;
    if (windowName != nullptr && entry.title != qv::windows::WideText(windowName)) continue;
    return entry.handle;
  }
  return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  std::u16string wideClass = className ? qv::AnsiToWide(className) : std::u16string();
  std::u16string wideTitle = windowName ? qv::AnsiToWide(windowName) : std::u16string();
  return FindWindowW(className ? wideClass.c_str() : nullptr, windowName ? wideTitle.c_str() : nullptr);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM parameter) {
  if (proc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (const auto& entry : qv::windows::LiveEntries())
    if (!proc(entry.handle, parameter)) break;
  return TRUE;
}

int GetWindowTextW(HWND window, LPWSTR text, int size) {
  auto entry = qv::windows::FindEntry(window);
  return entry ? qv::windows::CopyOut(entry->title, text, size) : qv::windows::CopyOut(u"", text, size);
}

int GetClassNameW(HWND window, LPWSTR text, int size) {
  auto entry = qv::windows::FindEntry(window);
  return entry ? qv::windows::CopyOut(entry->className, text, size) : qv::windows::CopyOut(u"", text, size);
}

BOOL IsWindow(HWND window) { return qv::windows::FindEntry(window) ? TRUE : FALSE; }

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return qv::windows::Send(window, message, wParam, lParam, {});
}

LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT,
                            DWORD_PTR* result) {
  if (result) *result = 0;
  std::u16string text;
  if (qv::windows::CarriesString(message) && lParam != 0)
    text = qv::windows::WideText(reinterpret_cast<LPCWSTR>(lParam));
  return qv::windows::Send(window, message, wParam, lParam, text);
}

LRESULT SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT,
                            DWORD_PTR* result) {
  if (result) *result = 0;
  std::u16string text;
  if (qv::windows::CarriesString(message) && lParam != 0) text = qv::AnsiToWide(reinterpret_cast<LPCSTR>(lParam));
  return qv::windows::Send(window, message, wParam, lParam, text);
}

}  // extern "C"
