// Driving the driver's sheets offscreen: the real host and the real page widgets, found by
// their object names, with scripts that run once a sheet or a modal dialog is up.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

#include "platform/spooler/spooler.h"
#include "platform/testing/temp_store.h"
#include "ui/tests/ui_test_support.h"

namespace qv::ui::testing {

// The sheet host's own buttons.
inline constexpr char kOk[] = "1";
inline constexpr char kCancel[] = "2";
inline constexpr char kApply[] = "12321";
inline constexpr char kHelp[] = "9";

// Runs script once the modal widget for which accept() holds is up (checked every 10 ms, given
// up after 10 s). Start it before the call that opens the window; script runs inside its loop.
void WhenModalOpens(std::function<bool(QWidget*)> accept, std::function<void(QWidget*)> script);
// The same for the property sheet.
void WhenSheetOpens(std::function<void(QDialog*)> script);

// Switches the sheet to the tab holding the page with that dialog id (clicking the tab) and
// returns the page; null when the sheet has no such page.
QWidget* ShowPage(QDialog* sheet, int dialogId);
// A control by object name (its resource id), failing the test when it is missing.
template <class T = QWidget>
T* Control(QWidget* parent, int id) {
  T* control = parent->findChild<T*>(QString::number(id));
  EXPECT_NE(control, nullptr) << "no control " << id;
  return control;
}
// Clicks a sheet button (kOk, kCancel, kApply, kHelp).
void ClickSheetButton(QDialog* sheet, const char* name);

// DrvDocumentProperties through the real host, as an application's print dialog calls it.
LONG DocumentProperties(HANDLE printer, const char16_t* device, DEVMODEW* output, DEVMODEW* input,
                        DWORD mode);

}  // namespace qv::ui::testing
