// Base of the driver's page widgets: a page bound to its sheet state, answering the page
// protocol through virtual steps, and telling the sheet when a setting changes.
#pragma once

#include <QWidget>
#include <string_view>

#include "platform/sheets/compstui.h"

namespace qv::ui {

struct SheetState;

class SheetPageWidget : public QWidget {
  Q_OBJECT

 public:
  // The widget's object name is the dialog id.
  SheetPageWidget(SheetState& state, int dialogId, QWidget* parent = nullptr);

  SheetState& state() const { return state_; }
  int dialogId() const { return dialogId_; }

  virtual void fill() {}                                        // PSN_SETACTIVE: controls from the state
  virtual void store() {}                                       // PSN_KILLACTIVE: controls into the state
  virtual LONG apply() { return PSNRET_NOERROR; }               // PSN_APPLY
  virtual std::u16string_view helpTopic() const { return {}; }  // empty: the page has no help
  // Any other message the host passes on (FALSE: not handled).
  virtual INT_PTR message(UINT, WPARAM, LPARAM) { return FALSE; }

  // Opens the page's help topic (PSN_HELP, WM_HELP).
  void showHelp();

 protected:
  // PSM_CHANGED to the sheet holding the page.
  void changed();

 private:
  SheetState& state_;
  int dialogId_;
};

}  // namespace qv::ui
