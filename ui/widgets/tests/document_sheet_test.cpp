// The document property sheet through the real host: its pages in order, the version page,
// and what OK and Cancel leave in the caller's output buffer.
#include <QLabel>
#include <QTabWidget>
#include <vector>

#include "common/job_settings.h"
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

TEST_F(DocumentSheet, CancelLeavesTheOutputBufferUntouched) {
  WhenSheetOpens([](QDialog* sheet) { ClickSheetButton(sheet, kCancel); });
  std::vector<BYTE> output(kJobSettingsSize, 0xA5);
  const std::vector<BYTE> before = output;
  EXPECT_EQ(DocumentProperties(printer_.get(), kTwoHeadPrinter, reinterpret_cast<DEVMODEW*>(output.data()),
                               nullptr, DM_PROMPT | DM_COPY),
            2);  // IDCANCEL
  EXPECT_EQ(output, before);
}

}  // namespace
}  // namespace qv::ui::testing
