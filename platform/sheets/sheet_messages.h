// Messages from a page to the sheet that holds it (PSM_CHANGED and the like).
#pragma once

#include <QMetaObject>
#include <QWidget>

#include "platform/sheets/compstui.h"

namespace qv::sheets {

// Delivers message to the sheet window of page (the host's dialog); 0 when the page is not
// inside a sheet of this host.
inline LRESULT SendSheetMessage(QWidget* page, UINT message, WPARAM wParam, LPARAM lParam) {
  QWidget* sheet = page ? page->window() : nullptr;
  if (!sheet || sheet == page) return 0;
  qintptr result = 0;
  if (!QMetaObject::invokeMethod(sheet, "sheetMessage", Qt::DirectConnection,
                                 Q_RETURN_ARG(qintptr, result), Q_ARG(uint, message),
                                 Q_ARG(quintptr, wParam), Q_ARG(qintptr, lParam)))
    return 0;
  return static_cast<LRESULT>(result);
}

// The HWND a page procedure receives for its page widget, and back.
inline HWND WindowOf(QWidget* widget) { return static_cast<HWND>(widget); }
inline QWidget* WidgetOf(HWND window) { return static_cast<QWidget*>(window); }

}  // namespace qv::sheets
