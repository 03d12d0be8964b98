// Help from the sheet: the Help button and F1 open each page's topic in the help folder; a
// missing help page opens nothing.
#include <QDesktopServices>
#include <QUrl>
#include <filesystem>

#include "ui/widgets/tests/sheet_test_support.h"

namespace qv::ui::testing {
namespace {

// Stands in for the desktop's browser.
class Browser : public QObject {
  Q_OBJECT

 public:
  Browser() { QDesktopServices::setUrlHandler("file", this, "open"); }
  ~Browser() override { QDesktopServices::unsetUrlHandler("file"); }
  QStringList opened;

 public slots:
  void open(const QUrl& url) { opened << url.toLocalFile(); }
};

class HelpTopic : public ::testing::TestWithParam<const char16_t*> {
 protected:
  void SetUp() override { ASSERT_NE(printer_.get(), nullptr); }
  // Help of pages 315 and 11, by the Help button and by F1.
  void AskForHelp() {
    WhenSheetOpens([](QDialog* sheet) {
      ShowPage(sheet, 315);
      ClickSheetButton(sheet, kHelp);
      ShowPage(sheet, 11);
      QTest::keyClick(sheet, Qt::Key_F1);
      ShowPage(sheet, 319);
      QTest::keyClick(sheet, Qt::Key_F1);  // the version page has no help
      ClickSheetButton(sheet, kCancel);
    });
    std::vector<BYTE> output(576);
    DocumentProperties(printer_.get(), GetParam(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr, DM_PROMPT);
  }
  std::filesystem::path HelpFolder() const { return store_.path() / "drivers" / "3" / "QV620.chm" / "html"; }

  qv::testing::TempStore store_;
  PrinterHandle printer_{GetParam()};
  Browser browser_;
};

TEST_P(HelpTopic, OpensThePagesTopicInTheHelpFolder) {
  ASSERT_TRUE(std::filesystem::is_directory(HelpFolder())) << HelpFolder();
  AskForHelp();
  const bool twoHead = std::u16string_view(GetParam()) == kTwoHeadPrinter;
  const QString folder = QString::fromStdString(HelpFolder().string());
  EXPECT_EQ(browser_.opened, (QStringList{folder + "/help_page_option.htm",
                                          folder + (twoHead ? "/help_page_spot.htm" : "/help_page_spot1.htm")}));
}

TEST_P(HelpTopic, AMissingHelpPageOpensNothing) {
  std::filesystem::remove_all(HelpFolder());
  AskForHelp();
  EXPECT_TRUE(browser_.opened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothModels, HelpTopic, ::testing::Values(kTwoHeadPrinter, kOneHeadPrinter),
                         [](const auto& info) {
                           return std::u16string_view(info.param) == kOneHeadPrinter ? "OneHead" : "TwoHead";
                         });

}  // namespace
}  // namespace qv::ui::testing

#include "help_topic_test.moc"
