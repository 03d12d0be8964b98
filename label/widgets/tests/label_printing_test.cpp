// Printing the label through the printer's engine, the print dialog, and the preview of what
// the heads print.
#include "label/widgets/label_printing.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "platform/testing/temp_store.h"
#include "label/image_document.h"
#include "label/widgets/print_dialog.h"
#include "label/widgets/print_preview_window.h"
#include "label/widgets/tests/view_fixture.h"
#include "label/widgets/tests/widget_environment.h"
#include "papers/paper_tool.h"
#include "papers/tests/recording_message_box.h"

namespace qv::image {
namespace {

using testing::WhenModalOpens;

// Members are built in declaration order and destroyed in reverse, so box_ has to stay above
// tool_, which is constructed from it, and document_ is released first, while the tool and the box
// it was made with still exist.
class LabelPrint : public ::testing::Test {
 protected:
  LabelPrint() : tool_(box_) {
    tool_.builtInWhenUnstored = true;
    // A constructor cannot use the ASSERT macros, so the outcome is kept in ready_ and the tests
    // assert it first. The papers are loaded once the printer has been found; if that fails, &&
    // skips the loading.
    ready_ = tool_.enumeratePrinters("ZAM QV-620") && tool_.loadPapers(false);
    tool_.setCurrentPaper(0);  // 55 × 91 mm, no margins
    document_ = std::make_unique<CQV620PAPDoc>(tool_, box_);
  }
  // Looks for the engine's library beside the test's bin directory. Tests that render or print
  // skip themselves without it, while those that just build job settings run regardless.
  static bool HaveEngine() {
    return std::filesystem::exists(qv::testing::BinDirectory() / ".." / "lib" / "libqv620eng.so");
  }
  // A black filled rectangle without outline at the tenths of a millimetre given.
  void AddBlackBox(const Rect& tenths, std::uint32_t colour = 0x000000) {
    DrawingObject box;
    box.record.setKind(ObjectKind::Rectangle);
    box.record.setPosition(tenths);
    // With no outline the ink comes from the fill alone, which is what the dot bounds in the tests
    // are worked out for.
    box.record.setPen({kPenNone, 1, 0, 0});
    box.record.setPenWidth(0.1f);
    box.record.setFlag(1);
    // The colour has red in its low byte: 0x0000ff is red, as the Head 2 check relies on.
    box.record.setBrush({0, colour, 0});
    // A failed ASSERT here returns from this helper and not from the test that called it.
    ASSERT_TRUE(document_->addRecord(box));
  }
  // Unites a 1 × 1 rectangle for each pixel that is not pure white. A blank picture gives a null
  // rectangle, and the right and bottom of the result are the last inked dots, not one past them.
  static QRect InkBounds(const QImage& picture) {
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, y) != qRgb(255, 255, 255)) bounds |= QRect(x, y, 1, 1);
    return bounds;
  }

  qv::testing::TempStore store_;
  papers::testing::RecordingMessageBox box_;
  papers::PaperTool tool_;
  bool ready_ = false;
  std::unique_ptr<CQV620PAPDoc> document_;
};

TEST_F(LabelPrint, PreviewShowsTheObjectOnTheDotsTheConversionGives) {
  ASSERT_TRUE(ready_);
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  // 10.0–30.0 mm across, 20.0–25.0 mm down: dots round(100 × 2.363) = 236 to round(300 × 2.363)
  // = 709 and round(472.6) = 473 to round(590.75) = 591; a shape without outline fills one
  // dot less right and below.
  AddBlackBox({100, 200, 300, 250});
  LabelPrinting printing(*document_, box_);
  std::vector<PrintedLabel> pages;
  std::string error;
  ASSERT_TRUE(printing.renderPreview(pages, error)) << error;
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].picture.size(), QSize(1298, 2148));
  // Both corners are inclusive. An edge at 709 would end on dot 708, and the dot a shape without
  // outline loses makes it 707; in the same way 591 gives 590, then 589.
  EXPECT_EQ(InkBounds(pages[0].picture), QRect(QPoint(236, 473), QPoint(707, 589)));
  EXPECT_EQ(pages[0].picture.pixel(400, 500), qRgb(0, 0, 0));

  // Red goes to Head 2, which the preview shows in its head colour (red by default).
  AddBlackBox({100, 400, 300, 450}, 0x0000ff);
  // Emptied so that the count below is that of this run.
  pages.clear();
  ASSERT_TRUE(printing.renderPreview(pages, error)) << error;
  ASSERT_EQ(pages.size(), 1u);
  // The second box runs from round(400 × 2.363) = 945 to round(450 × 2.363) = 1063 dots down, so
  // row 1000 lies in it; row 500 is still in the first box, which has to stay black.
  EXPECT_EQ(pages[0].picture.pixel(400, 1000), qRgb(255, 0, 0));
  EXPECT_EQ(pages[0].picture.pixel(400, 500), qRgb(0, 0, 0));

  // The preview window shows it, fitted, and zooms up to one dot a pixel.
  CPrintPreviewWindow window(printing, pages[0]);
  window.show();
  auto* picture = window.findChild<QLabel*>("picture");
  // Taken before the first zoom click, because it is the width that zooming out has to come back
  // to.
  const int fitted = picture->pixmap().width();
  EXPECT_LT(fitted, 1298);
  // Two steps lead from the fitted size to 1298 pixels, the full width of the page in dots, and
  // two steps lead back.
  QTest::mouseClick(window.findChild<QPushButton*>("zoomIn"), Qt::LeftButton);
  QTest::mouseClick(window.findChild<QPushButton*>("zoomIn"), Qt::LeftButton);
  EXPECT_EQ(picture->pixmap().width(), 1298);
  QTest::mouseClick(window.findChild<QPushButton*>("zoomOut"), Qt::LeftButton);
  QTest::mouseClick(window.findChild<QPushButton*>("zoomOut"), Qt::LeftButton);
  EXPECT_EQ(picture->pixmap().width(), fitted);
  testing::SavePicture(window, "print_preview");
}

// The dialog's widgets are found by their control numbers as object names: 1139 is the printer
// list, 1154 the copies, 1 is OK. The choices are then read back from printing, which the dialog
// was given.
TEST_F(LabelPrint, PrintDialogChoosesPrinterAndCopiesForTheJob) {
  ASSERT_TRUE(ready_);
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  AddBlackBox({100, 200, 300, 250});
  LabelPrinting printing(*document_, box_);
  CPrintDialog dialog(printing, CPrintDialog::Mode::Print);
  EXPECT_EQ(dialog.objectName(), "1538");
  auto* printers = dialog.findChild<QComboBox*>("1139");
  ASSERT_NE(printers, nullptr);
  ASSERT_GE(printers->count(), 2);  // the store's printers of both models
  EXPECT_EQ(printers->currentText(), "ZAM QV-620");
  dialog.findChild<QSpinBox*>("1154")->setValue(3);
  testing::SavePicture(dialog, "print_dialog");
  QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
  EXPECT_EQ(printing.copies, 3);
  EXPECT_EQ(printing.currentPrinter(), "ZAM QV-620");

  const std::string job = (store_.path() / "job.bin").string();
  std::string error;
  // The job goes to a file instead of a device, so its bytes can be searched.
  ASSERT_TRUE(printing.printLabel(job, error)) << error;
  std::ifstream file(job, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The three copies travel in the job itself, as a count padded to four digits: 3 becomes 0003.
  EXPECT_NE(bytes.find(std::string("\x1bXS;I,0003,", 10)), std::string::npos);  // issued three times
}

// The command line's job starts with 3000 zero bytes, then the job setup; so does every job
// the tool prints, after previews and jobs before it in the same run.
TEST_F(LabelPrint, EveryPrintedJobStartsAsTheCommandLinesJobDoes) {
  ASSERT_TRUE(ready_);
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  AddBlackBox({100, 200, 300, 250});
  LabelPrinting printing(*document_, box_);
  // The jobs share one path, so each is read into memory before the next is printed.
  const std::string job = (store_.path() / "job.bin").string();
  // The lambda returns the bytes, and ASSERT works just in functions returning void, hence EXPECT.
  const auto printJob = [&] {
    std::string error;
    EXPECT_TRUE(printing.printLabel(job, error)) << error;
    std::ifstream file(job, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  };
  const auto preview = [&] {
    std::vector<PrintedLabel> pages;
    std::string error;
    EXPECT_TRUE(printing.renderPreview(pages, error)) << error;
    EXPECT_EQ(pages.size(), 1u);
  };
  const auto startsAsTheCommandLinesJob = [](const std::string& bytes) {
    // The size test comes first so that index 3000 exists. A first non-zero byte at 3000 means
    // that bytes 0 to 2999 are zero, neither more nor fewer.
    return bytes.size() > 3000 && bytes.find_first_not_of('\0') == 3000 && bytes[3000] == '\x1b';
  };
  const std::string first = printJob();
  EXPECT_TRUE(startsAsTheCommandLinesJob(first));
  preview();
  const std::string afterPreview = printJob();
  EXPECT_TRUE(startsAsTheCommandLinesJob(afterPreview));
  // Compared inside EXPECT_TRUE, so a mismatch does not dump two binary jobs into the test log.
  EXPECT_TRUE(afterPreview == first);
  const std::string afterPrint = printJob();
  EXPECT_TRUE(startsAsTheCommandLinesJob(afterPrint));
  EXPECT_TRUE(afterPrint == first);
}

TEST_F(LabelPrint, PropertiesButtonOpensThePrintersDocumentProperties) {
  ASSERT_TRUE(ready_);
  LabelPrinting printing(*document_, box_);
  CPrintDialog dialog(printing, CPrintDialog::Mode::Setup);
  EXPECT_EQ(dialog.objectName(), "1539");
  EXPECT_EQ(dialog.findChild<QSpinBox*>("1154"), nullptr);  // setup has no copies
  dialog.show();
  QString sheetTitle;
  // Set up before the click, because the click does not return until the sheet has closed. The
  // print dialog is itself open, so the condition has to exclude it.
  WhenModalOpens([&](QWidget* w) { return w != &dialog; },
                 [&](QWidget* w) {
                   sheetTitle = w->windowTitle();
                   QTest::mouseClick(w->findChild<QPushButton*>("2"), Qt::LeftButton);  // cancel
                 });
  QTest::mouseClick(dialog.findChild<QPushButton*>("1025"), Qt::LeftButton);
  EXPECT_EQ(sheetTitle, "ZAM QV-620のプロパティ");
  QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
  // Cancelled: the job keeps the printer's defaults on the image's paper.
  EXPECT_TRUE(printing.settings.empty());
  const std::vector<BYTE> job = printing.jobSettings();
  // The settings come as raw bytes with a DEVMODEW at the front; the size is checked before they
  // are read as one.
  ASSERT_GE(job.size(), sizeof(DEVMODEW));
  const auto* settings = reinterpret_cast<const DEVMODEW*>(job.data());
  // Paper 0 of the tool is 257 here, and a later test gets 260 for paper 3: 257 plus the index.
  // Orientation 1 is portrait.
  EXPECT_EQ(settings->dmPaperSize, 257);
  EXPECT_EQ(settings->dmOrientation, 1);
}

// OK on the printer's sheet: the job prints with what the sheet hands back.
TEST_F(LabelPrint, PropertiesOkHandsTheSheetsSettingsToTheJob) {
  ASSERT_TRUE(ready_);
  LabelPrinting printing(*document_, box_);
  CPrintDialog dialog(printing, CPrintDialog::Mode::Setup);
  dialog.show();
  bool opened = false;
  WhenModalOpens([&](QWidget* w) { return w != &dialog; },
                 [&](QWidget* w) {
                   // Noted because the checks on the settings mean nothing if the sheet did not
                   // open.
                   opened = true;
                   QTest::mouseClick(w->findChild<QPushButton*>("1"), Qt::LeftButton);  // OK
                 });
  QTest::mouseClick(dialog.findChild<QPushButton*>("1025"), Qt::LeftButton);
  ASSERT_TRUE(opened);
  QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
  ASSERT_GE(printing.settings.size(), sizeof(DEVMODEW));
  const auto* settings = reinterpret_cast<const DEVMODEW*>(printing.settings.data());
  // A DEVMODEW of 220 bytes followed by 356 bytes of the driver's own, 576 in total. Both parts
  // have to come back from the sheet.
  EXPECT_EQ(settings->dmSize, 220);
  EXPECT_EQ(settings->dmDriverExtra, 356);
}

TEST_F(LabelPrint, JobTakesTheImagesPaperOnlyOnTheToolsPrinter) {
  ASSERT_TRUE(ready_);
  // Values other than the defaults, so that the image's paper (257 + 3 = 260, landscape) can be
  // told from the printer's own (257, portrait).
  tool_.setCurrentPaper(3);
  tool_.setOrientation(2);
  LabelPrinting printing(*document_, box_);
  const std::vector<BYTE> own = printing.jobSettings();
  ASSERT_GE(own.size(), sizeof(DEVMODEW));
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(own.data())->dmPaperSize, 260);
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(own.data())->dmOrientation, 2);
  // The same object is asked again: the settings follow printerName at the time of the call, and
  // the image's paper is dropped for a printer that is not the tool's.
  printing.printerName = "ZAM QV-610";
  const std::vector<BYTE> other = printing.jobSettings();
  ASSERT_GE(other.size(), sizeof(DEVMODEW));
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(other.data())->dmPaperSize, 257);  // its own default
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(other.data())->dmOrientation, 1);
}

}  // namespace
}  // namespace qv::image
