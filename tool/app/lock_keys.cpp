// Reading the lock keys' states from the X server's keyboard indicators (XKB).
#include "tool/app/lock_keys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

std::optional<LockStates> ReadLockStates() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return std::nullopt;
  LockStates states{};
  for (std::size_t i = 0; i < kLockKeys.size(); ++i) {
    Bool on = False;
    const Atom name = XInternAtom(display, kLockKeys[i].indicatorName, True);
    // A keyboard without the indicator has no such lock: it stays off.
    if (name != None && XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr)) states[i] = on;
  }
  return states;
}
