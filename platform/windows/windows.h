// Top-level windows seen across processes: finding a window by class and title, enumerating
// windows, posting messages and broadcasting. Backed by a per-user registry of local sockets (one
// per window, in the user's private runtime folder) whose entries go with the process owning them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

using WNDENUMPROC = BOOL (*)(HWND window, LPARAM parameter);
using DWORD_PTR = std::uintptr_t;

// Every registered top-level window, as a target of posting and sending.
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0xFFFF));

inline constexpr UINT SMTO_NORMAL = 0x0000;
inline constexpr UINT SMTO_BLOCK = 0x0001;
inline constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
inline constexpr UINT WM_WININICHANGE = 0x001A;

extern "C" {
// className and windowName may be null (any). Exact, case-sensitive comparison.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
HWND FindWindowA(LPCSTR className, LPCSTR windowName);  // system code page text
// Calls proc for each live top-level window until it returns FALSE.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM parameter);
// Title and class of a window, truncated to size − 1 units and terminated; 0 for none.
int GetWindowTextW(HWND window, LPWSTR text, int size);
int GetClassNameW(HWND window, LPWSTR text, int size);
BOOL IsWindow(HWND window);
// Queues a message for the window (or every window with HWND_BROADCAST). FALSE when the window
// no longer exists.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers like PostMessageW and does not wait for the receiver; *result is set to 0. For
// WM_DEVMODECHANGE and WM_WININICHANGE lParam is a NUL-terminated string that travels with
// the message (UTF-16 for the W form, system code page text for the A form).
LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout, DWORD_PTR* result);
LRESULT SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout, DWORD_PTR* result);
}

namespace qv::windows {

// A message as its receiver takes it. For string messages text holds the string and lParam 0.
struct Message {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::u16string text;
};

// A top-level window of this process as others see it: registered on creation, gone on
// destruction (or when the process ends, however it ends).
class Window {
 public:
  // nullptr when the registry cannot be reached or there is no private runtime folder
  // ($XDG_RUNTIME_DIR/qv620, else qv620-UID under $TMPDIR, as for job files).
  static std::unique_ptr<Window> Create(std::u16string_view className, std::u16string_view title);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND handle() const { return handle_; }
  void setTitle(std::u16string_view title);
  // Readable when a message waits, for an event loop to watch.
  int descriptor() const { return socket_; }
  // The next waiting message; waits up to waitMilliseconds (−1: without limit) for one.
  std::optional<Message> take(int waitMilliseconds = 0);

 private:
  Window() = default;
  bool publish();
  std::optional<Message> receive();  // one waiting datagram, if it is a message of this user
  HWND handle_ = nullptr;
  int socket_ = -1;
  std::string address_;  // the socket's path
  bool bound_ = false;   // the socket file at address_ is this window's
  std::string entryPath_;
  std::u16string className_;
  std::u16string title_;
};

// Posts a message of a program's own that carries text (such as a file name handed to a running
// window); the receiver finds it in Message::text. FALSE when the window no longer exists.
BOOL PostTextMessage(HWND window, UINT message, WPARAM wParam, std::u16string_view text);

// Directory of the registry: "windows" in the store directory; for another user's store (which
// is only read) "windows" in the private runtime folder.
std::string RegistryDirectory();

}  // namespace qv::windows
