// The document property sheet through the real host: its pages in order, the version page,
// and what OK and Cancel leave in the caller's output buffer.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTabWidget>
#include <vector>

#include "common/job_settings.h"
#include "platform/base/lasterror.h"
#include "ui/widgets/tests/accessible_names.h"
#include "ui/widgets/tests/sheet_test_support.h"

namespace qv::ui::testing {
namespace {

class DocumentSheet : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(printer_.get(), nullptr); }
  qv::testing::TempStore store_;
  PrinterHandle printer_{kTwoHeadPrinter};
};

TEST_F(DocumentSheet, ShowsTheFourPagesAndTheVersionTexts) {
  QString title;
  QStringList tabs;
  QStringList versionTexts;
  WhenSheetOpens([&](QDialog* sheet) {
    title = sheet->windowTitle();
    auto* tabWidget = sheet->findChild<QTabWidget*>("12320");
    for (int i = 0; i < tabWidget->count(); ++i) tabs << tabWidget->tabText(i);
    QWidget* version = ShowPage(sheet, 319);
    if (version)
      for (int id : {1100, 1101, 1103})
        if (auto* label = Control<QLabel>(version, id)) versionTexts << label->text();
    ClickSheetButton(sheet, kCancel);
  });
  std::vector<BYTE> output(kJobSettingsSize);
  DocumentProperties(printer_.get(), kTwoHeadPrinter, reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                     DM_PROMPT | DM_COPY);
  EXPECT_EQ(title, QString::fromUtf8("ZAM QV-620のプロパティ"));
  EXPECT_EQ(tabs, (QStringList{"印刷設定", "印刷品質", "カラー設定", "ﾊﾞｰｼﾞｮﾝ情報"}));
  EXPECT_EQ(versionTexts, (QStringList{"ZAM QV-610/QV-620 Printer Driver", "Version 2.00",
                                       QString::fromUtf8("\n\n\t解像度\t\t\t600 dpi\n\n\t")}));
}

// Both models' sheets open with the focus shown on the first page's first control, and a screen
// reader finds a name for every control of every page (the up-down arrows too).
TEST_F(DocumentSheet, OpensWithTheFocusOnTheFirstControlAndEveryControlNamed) {
  for (const char16_t* model : {kTwoHeadPrinter, kOneHeadPrinter}) {
    PrinterHandle printer(model);
    QString focus;
    bool focusShows = false;
    QStringList unnamed;
    WhenSheetOpens([&](QDialog* sheet) {
      sheet->activateWindow();
      for (int i = 0; i < 100 && !sheet->isActiveWindow(); ++i) QTest::qWait(10);
      QTest::qWait(20);
      if (QWidget* focused = QApplication::focusWidget()) focus = focused->objectName();
      focusShows = sheet->testAttribute(Qt::WA_KeyboardFocusChange);
      for (int page : {318, 315, 11, 319}) {
        ShowPage(sheet, page);
        unnamed << UnnamedAccessibles(sheet);
      }
      ClickSheetButton(sheet, kCancel);
    });
    std::vector<BYTE> output(kJobSettingsSize);
    DocumentProperties(printer.get(), model, reinterpret_cast<DEVMODEW*>(output.data()), nullptr, DM_PROMPT | DM_COPY);
    EXPECT_EQ(focus, "4055") << "the paper list";
    EXPECT_TRUE(focusShows);
    unnamed.removeDuplicates();
    EXPECT_EQ(unnamed, QStringList());
  }
}

TEST_F(DocumentSheet, CancelLeavesTheOutputBufferUntouched) {
  WhenSheetOpens([](QDialog* sheet) { ClickSheetButton(sheet, kCancel); });
  std::vector<BYTE> output(kJobSettingsSize, 0xA5);
  const std::vector<BYTE> before = output;
  EXPECT_EQ(DocumentProperties(printer_.get(), kTwoHeadPrinter, reinterpret_cast<DEVMODEW*>(output.data()),
                               nullptr, DM_PROMPT | DM_COPY),
            2);  // IDCANCEL
  EXPECT_EQ(output, before);
}

TEST_F(DocumentSheet, OkFillsTheOutputBufferWithWhatThePagesShow) {
  WhenSheetOpens([](QDialog* sheet) {
    QWidget* quality = ShowPage(sheet, 315);
    QTest::keyClick(Control(quality, 3020), Qt::Key_PageUp);  // brightness 0 → 10
    QWidget* colour = ShowPage(sheet, 11);
    auto* drawType = Control(colour, 4055);
    for (int i = 0; i < 4; ++i) QTest::keyClick(drawType, Qt::Key_Down);  // 指定色 + その他の色
    ClickSheetButton(sheet, kOk);
  });
  std::vector<BYTE> output(kJobSettingsSize, 0xA5);
  EXPECT_EQ(DocumentProperties(printer_.get(), kTwoHeadPrinter, reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                               DM_PROMPT | DM_COPY),
            1);  // IDOK
  auto at = [&](std::size_t offset, std::size_t count) {
    return std::vector<BYTE>(output.begin() + static_cast<std::ptrdiff_t>(offset),
                             output.begin() + static_cast<std::ptrdiff_t>(offset + count));
  };
  EXPECT_EQ(at(68, 4), (std::vector<BYTE>{220, 0, 0x64, 0x01}));   // dmSize 220, dmDriverExtra 356
  EXPECT_EQ(at(220, 4), (std::vector<BYTE>{'8', '1', '4', '0'}));  // the private part's signature
  EXPECT_EQ(at(220 + 68, 4), (std::vector<BYTE>{10, 0, 0, 0}));    // brightness
  EXPECT_EQ(at(220 + 76, 4), (std::vector<BYTE>{8, 0, 0, 0}));     // draw type
  // Head 1 in use in its colour (black by default), head 2 in use for every other colour.
  EXPECT_EQ(at(220 + 80, 12), (std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

// What the label editor's print dialog does: the single-byte call through the spooler, with a
// printer opened for printing only and the job's settings as input; OK hands them back.
TEST_F(DocumentSheet, SingleByteCallThroughTheSpoolerReturnsTheSettingsAfterOk) {
  PrinterHandle printer(kTwoHeadPrinter, PRINTER_ACCESS_USE);
  ASSERT_NE(printer.get(), nullptr);
  char name[] = "ZAM QV-620";
  const LONG size = DocumentPropertiesA(nullptr, printer.get(), name, nullptr, nullptr, 0);
  ASSERT_GT(size, 0);
  std::vector<BYTE> input(static_cast<std::size_t>(size));
  ASSERT_GE(DocumentPropertiesA(nullptr, printer.get(), name, reinterpret_cast<DEVMODEA*>(input.data()), nullptr,
                                DM_OUT_BUFFER),
            0);
  for (const bool withInput : {false, true}) {
    SCOPED_TRACE(withInput);
    WhenSheetOpens([](QDialog* sheet) { ClickSheetButton(sheet, kOk); });
    std::vector<BYTE> output(static_cast<std::size_t>(size), 0xA5);
    const DWORD mode = DM_OUT_BUFFER | DM_PROMPT | (withInput ? DM_IN_BUFFER : 0);
    SetLastError(0);
    QWidget owner;
    EXPECT_EQ(DocumentPropertiesA(reinterpret_cast<HWND>(&owner), printer.get(), name, reinterpret_cast<DEVMODEA*>(output.data()),
                                  withInput ? reinterpret_cast<DEVMODEA*>(input.data()) : nullptr, mode),
              1)
        << GetLastError();
    // The single-byte layout: dmSize 156 at 36, dmDriverExtra 356 at 38, the private part after it.
    EXPECT_EQ(std::vector<BYTE>(output.begin() + 36, output.begin() + 40), (std::vector<BYTE>{156, 0, 0x64, 0x01}));
    EXPECT_EQ(std::vector<BYTE>(output.begin() + 156, output.begin() + 160), (std::vector<BYTE>{'8', '1', '4', '0'}));
  }
}

}  // namespace
}  // namespace qv::ui::testing
