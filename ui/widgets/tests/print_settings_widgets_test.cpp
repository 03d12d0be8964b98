// The print settings page, the paper-information dialog and the print area dialog driven
// offscreen through their object names: in the real sheet host for the page, on their own for
// the dialogs; what lands in the caller's settings and the printer's table, the messages, and
// the window rules seen from another process.
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QApplication>
#include <QGridLayout>
#include <QRadioButton>
#include <QToolButton>
#include <memory>
#include <set>
#include <vector>

#include "common/job_settings.h"
#include "platform/windows/windows.h"
#include "ui/description_cache.h"
#include "ui/sheet_state.h"
#include "ui/widgets/area_dialog_widget.h"
#include "ui/widgets/paper_info_dialog_widget.h"
#include "ui/widgets/print_settings_page_widget.h"
#include "ui/widgets/tests/sheet_test_support.h"

namespace qv::ui::testing {
namespace {

// A contents part's grid as text: a line a row, its label and value with a tab between.
QString ContentsText(QWidget* page, int id) {
  // The part must have a grid layout, because the cast result is used unchecked. Rows without a
  // label item are skipped, so the text can have fewer lines than the grid has rows.
  auto* grid = qobject_cast<QGridLayout*>(Control<QWidget>(page, id)->layout());
  QStringList lines;
  for (int row = 0; row < grid->rowCount(); ++row) {
    QLayoutItem* label = grid->itemAtPosition(row, 0);
    if (!label) continue;
    // Only the label is trimmed. The value is taken as it stands, and a row without one gives a
    // line with no tab.
    QString line = static_cast<QLabel*>(label->widget())->text().trimmed();
    if (QLayoutItem* value = grid->itemAtPosition(row, 1)) line += '\t' + static_cast<QLabel*>(value->widget())->text();
    lines << line;
  }
  return lines.join('\n');
}

// Saves what a window shows when QV620_SCREENSHOT_DIR names a directory.
void Screenshot(QWidget* widget, const QString& name) {
  const QByteArray directory = qgetenv("QV620_SCREENSHOT_DIR");
  if (!directory.isEmpty()) widget->grab().save(QString::fromLocal8Bit(directory) + "/" + name + ".png");
}

// Whether another process finds a top-level window with this title.
bool SeenFromAnotherProcess(const char16_t* title) {
  // The child reports through its exit status, 0 for found and 1 for not found. It leaves with
  // _exit so that the test program's exit handlers and buffered output are not run a second time.
  pid_t child = fork();
  if (child == 0) _exit(FindWindowW(nullptr, title) ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that ended by a signal has no exit status and counts as not having seen the window.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A top-level window owned by another process for as long as this object lives.
class WindowInAnotherProcess {
 public:
  // Two pipes tie the processes together. The child sends one byte over ready to say whether the
  // window exists, then blocks on hold, which carries no data and serves only to signal its
  // closing. If the pipes or the fork fail, created() stays false.
  WindowInAnotherProcess(const char16_t* className, const char16_t* title) {
    int ready[2], hold[2];
    if (pipe(ready) != 0 || pipe(hold) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      // The child must drop its own copy of hold's write end. Otherwise its read below would never
      // reach end of file, and the destructor would wait for it forever.
      close(hold[1]);
      auto window = qv::windows::Window::Create(className, title);
      char byte = window ? 1 : 0;
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      // Read returns 0 once the parent closes its end, by the destructor or by dying, and that
      // ends the child.
      while (read(hold[0], &byte, 1) > 0) {
      }
      _exit(0);
    }
    // With the parent's write end closed, the read below returns 0 if the child dies before
    // reporting, instead of blocking.
    close(ready[1]);
    close(hold[0]);
    hold_ = hold[1];
    char byte = 0;
    // This blocks until the child has reported, so once the constructor returns the window is
    // either there or known to have failed.
    created_ = read(ready[0], &byte, 1) == 1 && byte == 1;
    close(ready[0]);
  }
  // The pipe must be closed before the wait, since closing it is what lets the child exit. Both
  // guards cover an object whose constructor gave up early.
  ~WindowInAnotherProcess() {
    if (hold_ >= 0) close(hold_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
  }
  bool created() const { return created_; }

 private:
  pid_t child_ = -1;
  int hold_ = -1;
  bool created_ = false;
};

bool IsMessageBox(QWidget* widget) { return qobject_cast<QMessageBox*>(widget) != nullptr; }

// Answers the next message box with OK, keeping its caption and text.
void AnswerMessageBox(QString* caption, QString* text) {
  // This only arms a timer and returns, so it has to come before the click that opens the box.
  // Both strings are written later through the pointers and must live until then. The filter
  // matters because another dialog may be the active modal window while the timer polls.
  WhenModalOpens(IsMessageBox, [caption, text](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    *caption = box->windowTitle();
    *text = box->text();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
}

// Toggles a check box or radio button as the keyboard does (mouse clicks on neighbouring buttons
// in quick succession would count as a double click).
void ClickMark(QWidget* button) {
  // The space key goes to the button as its focused control and flips a check box, or selects a
  // radio button.
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Space);
}

// The text arrives as key events, so the edit's own limits on typed input apply: "123456" typed
// into the copies field leaves "1234". The old content is deleted first so that it does not count
// towards the limit.
void Type(QLineEdit* edit, const char* text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

std::vector<BYTE> Bytes(std::initializer_list<int> values) { return std::vector<BYTE>(values.begin(), values.end()); }
// Nothing checks the bounds, so offset plus size must lie within bytes. Callers with a vector of
// uncertain length check its size first.
std::vector<BYTE> Slice(const std::vector<BYTE>& bytes, std::size_t offset, std::size_t size) {
  return std::vector<BYTE>(bytes.begin() + offset, bytes.begin() + offset + size);
}

// QImage comparison also takes the pixel format into account, so images grabbed from the page are
// converted to the same RGB32 before they are compared with these.
QImage Picture(int id) {
  return QImage(QString(":/qv620/pictures/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
}

// Offsets in the 576-byte job settings.
constexpr std::size_t kOrientation = 76, kPaperSize = 78, kCopies = 86, kFormName = 102, kFields = 72;
// The first 220 bytes are the DEVMODEW and the driver's own fields follow. The paper copy starts
// at 220 + 196 = 416, and a 160-byte record from there ends exactly at 576.
constexpr std::size_t kRotate = 220 + 44, kLock = 220 + 48, kPaperCopy = 220 + 196;

// The parameter is the printer's name. store_ is declared before printer_, so the temporary store
// exists before the printer is opened and outlasts the handle.
class PrintSettingsWidgets : public ::testing::TestWithParam<const char16_t*> {
 protected:
  // A failed assertion here keeps the test body from running with a null handle.
  void SetUp() override { ASSERT_NE(printer_.get(), nullptr); }
  // The views compare characters. Comparing the bare pointers would depend on where the literals
  // are stored.
  bool oneHead() const { return std::u16string_view(GetParam()) == kOneHeadPrinter; }
  // The paper-information dialog has a different object name for each model, and the scripts use
  // it to recognise the window.
  QString paperInfoName() const { return oneHead() ? "348" : "349"; }
  // The sheet over the printer's settings; the script runs on it; the output as the caller gets it.
  std::vector<BYTE> RunSheet(std::function<void(QDialog*, QWidget*)> script, LONG expected) {
    // The script is armed first because DocumentProperties blocks in the sheet's own loop until
    // the script clicks a button. The expected result is 1 after OK and 2 after Cancel.
    WhenSheetOpens([script](QDialog* sheet) { script(sheet, ShowPage(sheet, 318)); });
    // The buffer starts as zeros, which lets a test show that a cancelled sheet wrote nothing into
    // it.
    std::vector<BYTE> output(kJobSettingsSize);
    EXPECT_EQ(DocumentProperties(printer_.get(), GetParam(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                                 DM_PROMPT | DM_COPY),
              expected);
    return output;
  }
  qv::testing::TempStore store_;
  PrinterHandle printer_{GetParam()};
};

// The script changes the controls and copies out pictures and text while the sheet is up. The
// checks after it compare those and the returned bytes at their fixed offsets.
TEST_P(PrintSettingsWidgets, ThePageStoresWhatTheUserChose) {
  QImage picture, turnedPicture;
  QString contents;
  std::vector<BYTE> out = RunSheet(
      [&](QDialog* sheet, QWidget* page) {
        ASSERT_NE(page, nullptr);
        auto* papers = Control<QComboBox>(page, 4055);
        ASSERT_EQ(papers->count(), 13);
        EXPECT_EQ(papers->currentIndex(), 0);
        papers->setFocus();
        // Four steps down from entry 0 select entry 4, whose paper number 261 and form name are
        // checked in the output.
        for (int i = 0; i < 4; ++i) QTest::keyClick(papers, Qt::Key_Down);
        auto* copies = Control<QLineEdit>(page, 4071);
        EXPECT_EQ(copies->text(), "1");
        Type(copies, "123456");
        EXPECT_EQ(copies->text(), "1234");  // at most four digits
        Type(copies, "25");
        // The defaults: portrait, turned by 180°, orientation not locked.
        EXPECT_TRUE(Control<QRadioButton>(page, 4061)->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(page, 1002)->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(page, 1003)->isChecked());
        // The picture is taken before the marks change and again after. Portrait turned by 180°
        // must show picture 327, and landscape not turned 326.
        turnedPicture = Control<QLabel>(page, 4059)->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        ClickMark(Control<QRadioButton>(page, 4062));
        ClickMark(Control<QCheckBox>(page, 1002));
        ClickMark(Control<QCheckBox>(page, 1003));
        picture = Control<QLabel>(page, 4059)->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        // The text is read before OK ends the sheet, while the page's labels are certain to exist.
        contents = ContentsText(page, 4060);
        EXPECT_TRUE(Control<QWidget>(page, 4064)->isVisible());
        Screenshot(sheet, oneHead() ? "318-one-head" : "318-two-head");
        ClickSheetButton(sheet, kOk);
      },
      1);
  EXPECT_EQ(turnedPicture, Picture(327));
  EXPECT_EQ(picture, Picture(326));
  // The leading line break stands for a first row whose label is blank and which has no value.
  EXPECT_TRUE(contents.startsWith(QString::fromUtf8("\n［用紙種類］\tカード\n用紙幅\t103 mm\n"))) << contents.toStdString();

  // Numbers are stored low byte first, so 02 00 is 2, the DEVMODE value for landscape.
  EXPECT_EQ(Slice(out, kOrientation, 2), Bytes({0x02, 0x00}));
  // Bytes 05 01 read as 0x0105, which is 256 + 5 = 261.
  EXPECT_EQ(Slice(out, kPaperSize, 2), Bytes({0x05, 0x01}));  // 261
  EXPECT_EQ(Slice(out, kCopies, 2), Bytes({0x19, 0x00}));
  // "カード２号(103"
  EXPECT_EQ(Slice(out, kFormName, 18),
            Bytes({0xAB, 0x30, 0xFC, 0x30, 0xC9, 0x30, 0x12, 0xFF, 0xF7, 0x53, 0x28, 0x00, 0x31, 0x00, 0x30, 0x00,
                   0x33, 0x00}));
  // The mask joins DM_PAPERLENGTH (4) and DM_PAPERWIDTH (8), both in the lowest byte of the
  // fields.
  EXPECT_EQ(out[kFields] & 0x0C, 0);  // paper length and width no longer claimed
  EXPECT_EQ(Slice(out, kRotate, 4), Bytes({0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Slice(out, kLock, 4), Bytes({0x01, 0x00, 0x00, 0x00}));
  // The paper copy is the chosen paper's record: its name starts "カード".
  EXPECT_EQ(Slice(out, kPaperCopy + 4, 6), Bytes({0xAB, 0x30, 0xFC, 0x30, 0xC9, 0x30}));
}

// The paper contents are a grid: per part, the values sit in one column, whatever the labels'
// widths in the page's font, every label and value shows whole, the lines of both parts stay side
// by side, and the contents take no Tab stop (the button below them is the group's only one).
TEST_P(PrintSettingsWidgets, PaperContentsValuesStandInOneColumnAndEveryLineShows) {
  // Both sets hold right edges of value labels, for the left part (4060) and the right part
  // (4065). A set of size one means that the values of that part end at the same x position.
  std::set<int> leftEdges, rightEdges;
  bool fits = true, sideBySide = true, spaces = false;
  QStringList tabStops;
  RunSheet(
      [&](QDialog* sheet, QWidget* page) {
        // A paper with negative adjustments, whose texts are the widest.
        auto* papers = Control<QComboBox>(page, 4055);
        papers->setCurrentIndex(papers->count() - 1);
        // Changing the paper may leave layout work queued. It has to run before the geometry below
        // is measured.
        QApplication::processEvents();
        for (int id : {4060, 4065}) {
          auto* box = Control<QWidget>(page, id);
          std::set<int> valueRight;
          for (auto* cell : box->findChildren<QLabel*>()) {
            const QRect inBox(cell->mapTo(box, QPoint(0, 0)), cell->size());
            // A label narrower than its size hint would cut its text, and one reaching outside the
            // box would be clipped by it.
            fits &= cell->width() >= cell->sizeHint().width() && box->rect().contains(inBox);
            // Labels that are blank altogether are allowed; only padding around real text counts.
            spaces |= cell->text() != cell->text().trimmed() && !cell->text().trimmed().isEmpty();
            if (cell->objectName().startsWith("value")) valueRight.insert(inBox.right());
          }
          (id == 4060 ? leftEdges : rightEdges) = valueRight;
        }
        for (int row = 0; row < 10; ++row) {
          auto* left = Control<QWidget>(page, 4060)->findChild<QLabel*>(QStringLiteral("label%1").arg(row));
          auto* right = Control<QWidget>(page, 4065)->findChild<QLabel*>(QStringLiteral("label%1").arg(row));
          // The two labels have different parents, so their heights are compared in the page's
          // coordinates. Rows missing on either side are left out.
          if (left && right) sideBySide &= left->mapTo(page, QPoint()).y() == right->mapTo(page, QPoint()).y();
        }
        // The search starts from the group around the contents, which also takes in the button
        // 4064. The comparison below therefore fails both when a label takes the focus and when
        // the button loses it.
        for (auto* control : Control<QWidget>(page, 4060)->parentWidget()->findChildren<QWidget*>())
          if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(page)) tabStops << control->objectName();
        ClickSheetButton(sheet, kCancel);
      },
      2);
  EXPECT_EQ(leftEdges.size(), 1u) << "the left part's values end at " << leftEdges.size() << " places";
  EXPECT_EQ(rightEdges.size(), 1u) << "the right part's values end at " << rightEdges.size() << " places";
  EXPECT_TRUE(fits) << "a contents line is cut off";
  EXPECT_FALSE(spaces) << "a label or value is padded with spaces";
  EXPECT_TRUE(sideBySide);
  EXPECT_EQ(tabStops, QStringList{"4064"});
}

TEST_P(PrintSettingsWidgets, PaperInformationRefusesAnOutOfRangeValueAndTakesAValidOne) {
  QString caption, text, title;
  bool listedElsewhere = false, stillOpen = false, listedAfterwards = true;
  QString right;
  std::vector<BYTE> out = RunSheet(
      [&](QDialog* sheet, QWidget* page) {
        // This script runs inside the click on 4064 further down, which returns only when the
        // dialog is closed. The reference captures stay valid because that click is still in
        // progress.
        WhenModalOpens([this](QWidget* w) { return w->objectName() == paperInfoName(); },
                       [&](QWidget* dialog) {
                         title = dialog->windowTitle();
                         listedElsewhere = SeenFromAnotherProcess(u"用紙情報変更");
                         Screenshot(dialog, paperInfoName());
                         auto* vertical = Control<QLineEdit>(dialog, 4075);
                         // 101 is one past the upper limit of 100, and -300 below is the lowest
                         // value still taken, so both sides of the rule are tested at its edge.
                         Type(vertical, "101");
                         // The answer has to be armed before OK is clicked, because the click
                         // opens the message box and comes back only after it has been answered.
                         AnswerMessageBox(&caption, &text);
                         QTest::mouseClick(Control<QWidget>(dialog, 1), Qt::LeftButton);
                         // The refused value must leave the dialog open, so that the second value
                         // can be typed into the same window.
                         stillOpen = dialog->isVisible();
                         Type(vertical, "-300");
                         QTest::mouseClick(Control<QWidget>(dialog, 1), Qt::LeftButton);
                       });
        QTest::mouseClick(Control<QWidget>(page, 4064), Qt::LeftButton);
        // The dialog has closed by now, so its title must no longer be found, even from this
        // process.
        listedAfterwards = FindWindowW(nullptr, u"用紙情報変更") != nullptr;
        right = ContentsText(page, 4065);
        ClickSheetButton(sheet, kOk);
      },
      1);
  EXPECT_EQ(title, QString::fromUtf8("用紙情報変更"));
  EXPECT_TRUE(listedElsewhere);
  EXPECT_FALSE(listedAfterwards);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(caption, QString::fromUtf8("用紙情報変更"));
  // The message names the field as the dialog labels it, and that label differs between the
  // models.
  EXPECT_EQ(text, oneHead() ? QString::fromUtf8("位置微調 \"縦\"の値が範囲外です\n-300～100 の範囲で設定してください")
                            : QString::fromUtf8("位置微調 \"全体縦\"の値が範囲外です\n-300～100 の範囲で設定してください"));
  // The adjustment counts tenths of a millimetre, so -300 is shown as -30 mm.
  EXPECT_TRUE(right.contains(QString::fromUtf8("-30 mm"))) << right.toStdString();
  // The vertical adjustment lies 96 bytes into the paper record. As a 32-bit two's complement
  // number -300 is 0xFFFFFED4, low byte first.
  EXPECT_EQ(Slice(out, kPaperCopy + 96, 4), Bytes({0xD4, 0xFE, 0xFF, 0xFF}));  // −300
}

// The dialog registers a value and is then cancelled, and the sheet is cancelled too. The
// printer's table and the page must keep the value, while the caller's buffer stays untouched.
TEST_P(PrintSettingsWidgets, RegisterStoresTheTableAndCancelKeepsTheRegisteredValues) {
  QString left;
  bool stillOpen = false;
  std::vector<BYTE> stored;
  std::vector<BYTE> out = RunSheet(
      [&](QDialog* sheet, QWidget* page) {
        WhenModalOpens([this](QWidget* w) { return w->objectName() == paperInfoName(); },
                       [&](QWidget* dialog) {
                         Type(Control<QLineEdit>(dialog, 4077), "-5");
                         // Inside the dialog 4064 is the register button. On the page the same
                         // number is the button that opens the dialog.
                         QTest::mouseClick(Control<QWidget>(dialog, 4064), Qt::LeftButton);
                         stillOpen = dialog->isVisible();
                         // The table is read back through a second handle while the dialog is
                         // still open, so it must have been stored at the click and not on
                         // closing. A missing value becomes an empty vector, which the size check
                         // reports.
                         PrinterHandle reader(GetParam());
                         stored = StoredValue(reader.get(), u"LabelData").value_or(std::vector<BYTE>{});
                         QTest::mouseClick(Control<QWidget>(dialog, 2), Qt::LeftButton);
                       });
        QTest::mouseClick(Control<QWidget>(page, 4064), Qt::LeftButton);
        left = ContentsText(page, 4060);
        ClickSheetButton(sheet, kCancel);
      },
      2);
  EXPECT_TRUE(stillOpen);
  // The table is a 4-byte count and 13 records of 160 bytes, 2084 bytes in total. The test stops
  // here on another size because the slices below are not bounds-checked.
  ASSERT_EQ(stored.size(), 4u + 160 * 13);
  EXPECT_EQ(Slice(stored, 0, 4), Bytes({0x0D, 0x00, 0x00, 0x00}));
  // The horizontal adjustment follows the vertical one at offset 100 of the record, and -5 is
  // stored as 0xFFFFFFFB.
  EXPECT_EQ(Slice(stored, 4 + 100, 4), Bytes({0xFB, 0xFF, 0xFF, 0xFF}));  // paper 0, overall horizontal −5
  EXPECT_TRUE(left.contains(QString::fromUtf8("-0.5 mm"))) << left.toStdString();
  EXPECT_EQ(out, std::vector<BYTE>(kJobSettingsSize));  // the sheet was cancelled
}

TEST_P(PrintSettingsWidgets, ThePaperInformationStaysClosedWhileTheToolRuns) {
  // The window has to exist before the button is clicked and stay until the sheet is closed, so
  // the object spans the whole test.
  WindowInAnotherProcess tool(u"QV620PAPApp", u"用紙設定ツール");
  ASSERT_TRUE(tool.created());
  QString caption, text;
  RunSheet(
      [&](QDialog* sheet, QWidget* page) {
        // If the paper dialog opened instead of the message, this filter would not match and the
        // wait would end in a failure.
        AnswerMessageBox(&caption, &text);
        QTest::mouseClick(Control<QWidget>(page, 4064), Qt::LeftButton);
        ClickSheetButton(sheet, kCancel);
      },
      2);
  EXPECT_EQ(caption, QString::fromUtf8("用紙情報変更"));
  EXPECT_EQ(text, QString::fromUtf8("用紙設定ツールが起動しています。\n用紙設定ツールを終了してください。"));
}

// The tests run once per model, and the function gives the runs readable names.
INSTANTIATE_TEST_SUITE_P(Models, PrintSettingsWidgets, ::testing::Values(kTwoHeadPrinter, kOneHeadPrinter),
                         [](const auto& info) {
                           return std::u16string_view(info.param) == kOneHeadPrinter ? "OneHead" : "TwoHead";
                         });

// Controls (numeric object names) that a screen reader could not name: no text of their own,
// no accessible name and no label pointing at them.
QStringList Unnamed(QWidget* root) {
  // Numeric object names mark the controls that come from a dialog. Unnamed widgets and Qt's own
  // inner children fail the conversion and are passed over.
  QStringList unnamed;
  const QList<QLabel*> labels = root->findChildren<QLabel*>();
  for (QWidget* control : root->findChildren<QWidget*>()) {
    bool numeric = false;
    control->objectName().toInt(&numeric);
    if (!numeric) continue;
    auto* button = qobject_cast<QAbstractButton*>(control);
    bool named = !control->accessibleName().isEmpty() || (button && !button->text().isEmpty());
    for (QLabel* label : labels) named |= label->buddy() == control;
    if (!named) unnamed << control->objectName();
  }
  return unnamed;
}

TEST(OrientationPictures, FourDifferentCardsOfOneSize) {
  std::vector<QImage> pictures;
  for (int id = 325; id <= 328; ++id) {
    pictures.push_back(Picture(id));
    EXPECT_EQ(pictures.back().size(), QSize(100, 120)) << id;
  }
  // Four pictures give six pairs, and no pair may be equal.
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << j;
  // The portrait card is taller than wide, the landscape one wider: its corners are background.
  const QRgb background = pictures[0].pixel(0, 0);
  // The point (50, 12) lies near the top edge, where only the portrait card reaches. The point (5,
  // 60) lies near the left edge, where only the landscape card does.
  EXPECT_NE(pictures[0].pixel(50, 12), background);
  EXPECT_EQ(pictures[1].pixel(50, 12), background);
  EXPECT_NE(pictures[1].pixel(5, 60), background);
  EXPECT_EQ(pictures[0].pixel(5, 60), background);
}

// The dialogs on their own over a sheet state of this process.
class StandaloneDialogs : public PrintSettingsWidgets {
 protected:
  void SetUp() override {
    PrintSettingsWidgets::SetUp();
    state_ = CreateSheetState(cache_, printer_.get(), nullptr);
    ASSERT_NE(state_, nullptr);
  }
  // This runs before the members are destroyed, so the state is given back while the cache and the
  // printer are still there.
  void TearDown() override { DestroySheetState(cache_, state_); }
  DescriptionCache cache_;
  SheetState* state_ = nullptr;
};

TEST_P(StandaloneDialogs, PaperInformationControlsAreLabelledAndStepWithinTheirRanges) {
  // The value is set before the dialog is built, because the constructor fills the edits. Starting
  // at 99, the first click on the up button gives 100 and the second must change nothing.
  state_->jobSettings.priv.paper.verticalAdjustment = 99;
  PaperInfoDialogWidget dialog(*state_);
  EXPECT_EQ(dialog.objectName(), paperInfoName());
  EXPECT_EQ(Control<QLineEdit>(&dialog, 4071)->text(), QString::fromUtf8("名刺４号(55 x 91)"));
  EXPECT_EQ(Control<QLineEdit>(&dialog, 4073)->text(), "55");
  const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
  for (QWidget* control : dialog.findChildren<QWidget*>()) {
    bool ok = false;
    control->objectName().toInt(&ok);
    // Buttons are left out since they carry their own text. Edits and combo boxes need a label
    // whose buddy they are.
    if (!ok || !(qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control))) continue;
    bool labelled = false;
    for (QLabel* label : labels) labelled |= label->buddy() == control;
    EXPECT_TRUE(labelled) << control->objectName().toStdString();
  }
  // Up-downs: 3044 steps the overall vertical adjustment and stops at 100.
  auto* vertical = Control<QLineEdit>(&dialog, 4075);
  EXPECT_EQ(vertical->text(), "99");
  auto* up = Control<QWidget>(&dialog, 3044)->findChild<QToolButton*>("up");
  QTest::mouseClick(up, Qt::LeftButton);
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(vertical->text(), "100");
  Type(vertical, "-12345");
  // The limit is four characters and the minus sign counts as one, so "-12345" stops at "-123".
  EXPECT_EQ(vertical->text(), "-123");
  EXPECT_EQ(Control<QComboBox>(&dialog, oneHead() ? 4055 : 4056)->count(), oneHead() ? 2 : 6);

  // Cancel gives 2 and leaves the job's copy.
  WhenModalOpens([](QWidget* w) { return w->objectName().toInt() >= 348; },
                 [](QWidget* w) { QTest::mouseClick(Control<QWidget>(w, 2), Qt::LeftButton); });
  EXPECT_EQ(dialog.exec(), 2);
  // The edit held -123 when the dialog was cancelled, and the job's copy must still be 99.
  EXPECT_EQ(state_->jobSettings.priv.paper.verticalAdjustment, 99);
}

TEST_P(StandaloneDialogs, EveryControlCanBeFoundByItsLabel) {
  QDialog sheet;
  // The page gets a parent inside a dialog, as in the real host, but nothing is shown. The sheet
  // deletes the container and the page with it.
  auto* page = new PrintSettingsPageWidget(*state_, new QWidget(&sheet));
  page->fill();
  EXPECT_EQ(Unnamed(page), QStringList{});
  PaperInfoDialogWidget paperInfo(*state_);
  EXPECT_EQ(Unnamed(&paperInfo), QStringList{});
  AreaDialogWidget area(*state_);
  EXPECT_EQ(Unnamed(&area), QStringList{});
  // The copies label carries its mnemonic: Alt+C moves to the edit.
  QLabel* copiesLabel = nullptr;
  for (QLabel* label : page->findChildren<QLabel*>())
    if (label->buddy() == Control<QWidget>(page, 4071)) copiesLabel = label;
  ASSERT_NE(copiesLabel, nullptr);
  EXPECT_EQ(copiesLabel->text(), QString::fromUtf8("印刷部数(&C)："));
}

TEST_P(StandaloneDialogs, ThePrintersOwnDefaultsOfferNoPaperInformation) {
  for (const char* title : {"ZAM QV-620 印刷設定", "ZAM QV-620 標準の設定", "ZAM QV-620のプロパティ"}) {
    QDialog sheet;
    // The title is set before the page is built and filled, because it decides whether the button
    // appears. Of the three titles only the one ending in "のプロパティ" keeps it.
    sheet.setWindowTitle(QString::fromUtf8(title));
    auto* container = new QWidget(&sheet);
    auto* page = new PrintSettingsPageWidget(*state_, container);
    page->fill();
    // The sheet is not shown, so isVisible would be false in every case. isHidden tells whether
    // the button itself was hidden.
    EXPECT_EQ(Control<QWidget>(page, 4064)->isHidden(), !QString::fromUtf8(title).endsWith(QString::fromUtf8("のプロパティ")))
        << title;
  }
}

TEST_P(StandaloneDialogs, AreaDialogRefusesAnAreaPastTheSquareAndStoresAValidOne) {
  LONG* area = state_->jobSettings.priv.area;
  // The area is stored as left, top, right and bottom, while the dialog shows left, top, width and
  // height: 110 - 10 = 100 and 220 - 20 = 200.
  area[0] = 10, area[1] = 20, area[2] = 110, area[3] = 220;
  QStringList shown;
  QString caption, text;
  bool stillOpen = false;
  WhenModalOpens([](QWidget* w) { return w->objectName() == "336"; },
                 [&](QWidget* dialog) {
                   for (int id : {4071, 4072, 4073, 4074}) shown << Control<QLineEdit>(dialog, id)->text();
                   Screenshot(dialog, "336");
                   // With the left edge at 10, a width of 291 ends at 301 and is refused. A width
                   // of 290 ends at 300 and is taken.
                   Type(Control<QLineEdit>(dialog, 4073), "291");
                   AnswerMessageBox(&caption, &text);
                   QTest::mouseClick(Control<QWidget>(dialog, 1), Qt::LeftButton);
                   stillOpen = dialog->isVisible();
                   Type(Control<QLineEdit>(dialog, 4073), "290");
                   QTest::mouseClick(Control<QWidget>(dialog, 1), Qt::LeftButton);
                 });
  EXPECT_EQ(RunAreaDialog(*state_, nullptr), 1);
  EXPECT_EQ(shown, (QStringList{"10", "20", "100", "200"}));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(caption, QString::fromUtf8("ｴﾗｰ"));
  EXPECT_EQ(text, QString::fromUtf8("指定した値は有効ではありません。"));
  // The width comes back as a right edge, 10 + 290 = 300. The pointer leads into the sheet state,
  // so the change is seen without reading it again.
  EXPECT_EQ(std::vector<LONG>(area, area + 4), (std::vector<LONG>{10, 20, 300, 220}));

  WhenModalOpens([](QWidget* w) { return w->objectName() == "336"; },
                 [](QWidget* dialog) {
                   Type(Control<QLineEdit>(dialog, 4071), "5");
                   QTest::mouseClick(Control<QWidget>(dialog, 2), Qt::LeftButton);
                 });
  EXPECT_EQ(RunAreaDialog(*state_, nullptr), 2);
  // The 5 typed before Cancel must not reach the state, which keeps the values of the first run.
  EXPECT_EQ(std::vector<LONG>(area, area + 4), (std::vector<LONG>{10, 20, 300, 220}));
}

// The derived fixture needs its own instantiation. The tests written for the base fixture are not
// repeated by it.
INSTANTIATE_TEST_SUITE_P(Models, StandaloneDialogs, ::testing::Values(kTwoHeadPrinter, kOneHeadPrinter),
                         [](const auto& info) {
                           return std::u16string_view(info.param) == kOneHeadPrinter ? "OneHead" : "TwoHead";
                         });

}  // namespace
}  // namespace qv::ui::testing
