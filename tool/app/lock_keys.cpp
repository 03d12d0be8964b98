// Reading the lock keys' states from the X server's keyboard indicators (XKB).
#include "tool/app/lock_keys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

std::optional<LockStates> ReadLockStates() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return std::nullopt;
  // The indicators' names are looked up once per display: the status bar asks often.
  static Display* namedFor = nullptr;
  static std::array<Atom, kLockKeys.size()> names{};
  if (namedFor != display) {
    for (std::size_t i = 0; i < kLockKeys.size(); ++i) names[i] = XInternAtom(display, kLockKeys[i].indicatorName, True);
    namedFor = display;
  }
  LockStates states{};
  for (std::size_t i = 0; i < kLockKeys.size(); ++i) {
    Bool on = False;
    // A keyboard without the indicator has no such lock: it stays off.
    if (names[i] != None && XkbGetNamedIndicator(display, names[i], nullptr, &on, nullptr, nullptr)) states[i] = on;
  }
  return states;
}
