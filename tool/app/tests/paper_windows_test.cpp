// The paper list, the paper edit dialog, the new-paper wizard and the file dialogs, driven
// offscreen through their object names on a real store; a second process (qv620 papers
// --json) checks what reached the printer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/graphics/font_substitution.h"
#include "platform/testing/temp_store.h"
#include "tool/app/create_form_wizard.h"
#include "tool/app/form_list.h"
#include "tool/app/paper_edit_dialog_window.h"
#include "tool/app/paper_import_export.h"
#include "ui/widgets/tests/accessible_names.h"
#include "tool/app/spin_edit.h"
#include "papers/paper_list_columns.h"
#include "papers/tests/recording_message_box.h"

namespace qv::app {
namespace {

using namespace qv::papers;
using qv::papers::testing::RecordingMessageBox;

// Creates the one QApplication that the widgets of all tests in this program share. It is built in
// SetUp, which googletest runs after main has begun and before the first test, so no widget may be
// constructed during static initialization.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps a reference to argc and the argv pointer for its whole lifetime, so these
    // are static; plain locals would dangle as soon as SetUp returned.
    static int argc = 1;
    static char name[] = "test_papdialogs";
    static char* argv[] = {name, nullptr};
    application_ = new QApplication(argc, argv);
    qv::graphics::InstallFontSubstitutions();
    // The application owns the translator as its parent, because installTranslator takes no
    // ownership. If the catalogue cannot be loaded, the translator is just not installed.
    auto* translator = new QTranslator(application_);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QApplication::installTranslator(translator);
    QFont font(QStringLiteral("IPAPGothic"));
    // A size in pixels rather than points keeps text widths independent of the screen's DPI, which
    // the column width and label overlap tests depend on.
    font.setPixelSize(12);
    QApplication::setFont(font);
  }

 private:
  QApplication* application_ = nullptr;
};
// Registration happens during static initialization and googletest takes ownership of the object.
// Only the small environment object is created this early; the QApplication waits for SetUp.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The frame as the paper windows see it; the list is rebuilt when the table changed.
class TestHost : public PaperListHost {
 public:
  explicit TestHost(PaperTool& tool) : tool_(tool) {}
  // The answer hasObjects() gives. Tests set it to true to provoke the question about deleting
  // objects, and empty() clears it.
  bool objects = false;
  // Host calls in the order they arrive, so that a test can compare the whole sequence, for
  // example "empty" before "current 2", or demand that nothing was called.
  std::vector<std::string> log;
  std::function<void()> rebuild;
  bool hasObjects() const override { return objects; }
  void empty() override {
    objects = false;
    log.push_back("empty");
  }
  // Passes the index on to the tool as well as logging it, so a test can check both that the
  // window asked the host and that tool.currentPaper() moved.
  void makePaperCurrent(int index) override {
    tool_.setCurrentPaper(index);
    log.push_back("current " + std::to_string(index));
  }
  void papersChanged() override {
    log.push_back("changed");
    // Calling an empty std::function throws std::bad_function_call, so the hook is optional only
    // because of this test.
    if (rebuild) rebuild();
  }

 private:
  // Held by reference, so the tool must outlive the host.
  PaperTool& tool_;
};

// Output of a second process: qv620 papers PRINTER --json on the same store.
std::string PapersJson(const std::filesystem::path& store, const std::string& printer) {
  std::string command = "'";
  // The single quotes keep a printer name with a space, such as ZAM QV-620, one shell argument;
  // neither the path nor the name may contain a single quote itself. With stderr merged in, an
  // error message of the process ends up in the returned text.
  command += (qv::testing::BinDirectory() / "qv620").string() + "' --home '" + store.string() + "' papers '" + printer +
             "' --json 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  // The empty text yields no values in JsonValues, so a pipe that could not be opened shows up in
  // the callers' size and content checks.
  if (!pipe) return {};
  std::string out;
  char chunk[4096];
  // Appends exactly the n bytes read, since the chunk is not zero-terminated; fread returning 0
  // ends the loop.
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  ::pclose(pipe);
  return out;
}

// The values of one field of every paper in the JSON, in order.
std::vector<std::string> JsonValues(const std::string& json, const std::string& field) {
  std::vector<std::string> values;
  // This is a text search, not a JSON parser. The opening quote in the key keeps "name" from
  // matching inside a longer field such as "printer_name", and the key expects exactly one space
  // after the colon.
  std::string key = "\"" + field + "\": ";
  for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
    std::size_t start = at + key.size();
    // A value runs to the next comma or line end, so a string that itself contains a comma would
    // be cut there. From "name": "Envelope", the piece taken is "Envelope" with its quotes, and
    // the next step reduces it to Envelope.
    std::size_t end = json.find_first_of(",\n", start);
    std::string value = json.substr(start, end - start);
    // Only quoted values lose their first and last character. Numbers stay text, so a width is
    // compared as "120000".
    if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
    values.push_back(value);
  }
  return values;
}

// Acts on the next modal dialog once it is the one expected. Another modal box on the way (a
// message of the dialog) is closed as a failure; the expected dialog still open a while after
// the act, or none coming at all, fails the test instead of hanging it.
void WhenModal(const QString& objectName, const std::function<void(QWidget*)>& act) {
  // Call this before the code that opens the dialog. A modal dialog blocks its caller in a nested
  // event loop, and this timer fires inside that loop, which is what lets a test operate the
  // dialog.
  auto* timer = new QTimer;
  timer->setInterval(10);
  // Shared ownership keeps the clock alive in the slot after WhenModal has returned, which it does
  // at once.
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  QObject::connect(timer, &QTimer::timeout, [timer, objectName, act, waited] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() != objectName) {
      ADD_FAILURE() << "unexpected modal " << modal->objectName().toStdString() << " "
                    << modal->windowTitle().toStdString();
      // Rejecting ends the nested loop of the unexpected dialog. The timer keeps running, so the
      // expected dialog is still awaited afterwards.
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      return;
    }
    if (!modal) {
      // The minute counts from the call of WhenModal, not from the last dialog seen.
      if (waited->elapsed() < 60000) return;
      ADD_FAILURE() << "no modal dialog " << objectName.toStdString();
      timer->stop();
      timer->deleteLater();
      return;
    }
    // The timer stops before act runs, because act may open further dialogs with event loops of
    // their own, in which a running timer would fire again and act twice. Deletion is deferred
    // since this code is itself running from the timer's signal.
    timer->stop();
    timer->deleteLater();
    act(modal);
    // QPointer turns null when the dialog is destroyed, so the later check does not touch a dialog
    // that has already gone.
    QPointer<QWidget> acted(modal);
    QTimer::singleShot(20000, [acted, objectName] {
      // A dialog that is destroyed or merely hidden counts as finished; only one still visible
      // after 20 seconds is reported and rejected, which releases the blocked caller.
      if (!acted || !acted->isVisible()) return;
      ADD_FAILURE() << objectName.toStdString() << " still open";
      if (auto* dialog = qobject_cast<QDialog*>(acted.data())) dialog->reject();
    });
  });
  timer->start();
}

// The same for the next popup menu.
void WhenPopup(const std::function<void(QMenu*)>& act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  auto attempts = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, attempts] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Polls every 10 ms for up to 6000 empty attempts, about a minute, before giving up. As with
    // WhenModal, the wait has to be armed before the menu is opened.
    if (!menu && ++*attempts <= 6000) return;
    timer->stop();
    timer->deleteLater();
    if (!menu) {
      ADD_FAILURE() << "no popup menu";
      return;
    }
    act(menu);
    // Triggering an action from code does not close the menu, so it is closed here; otherwise the
    // menu's event loop would keep the caller waiting.
    menu->close();
  });
  timer->start();
}

// Chooses path in a file dialog by typing its name in the dialog's folder, as a user would,
// and accepts it. (Selecting the file instead may type an empty name while the dialog still
// fills its views from a thread.)
void ChooseFile(QFileDialog* dialog, const QString& path) {
  QFileInfo file(path);
  dialog->setDirectory(file.absolutePath());
  // This is the object name of the name field in Qt's own file dialog. A native platform dialog
  // has no such child, and the assertion below then reports it.
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  name->setText(file.fileName());
  // QFileDialog declares accept() protected, while it is public in QDialog. The call is virtual,
  // so the file dialog's own version with its file checks still runs.
  static_cast<QDialog*>(dialog)->accept();
  // A file dialog that refuses the name stays open, so being still visible means that the path was
  // not accepted.
  EXPECT_FALSE(dialog->isVisible()) << path.toStdString();
}

void SaveShot(QWidget* widget, const std::string& name) {
  // Screenshots are taken only when the variable names a directory; a normal run writes nothing,
  // and no test result depends on them.
  if (const char* dir = std::getenv("QV620_SCREENSHOT_DIR"))
    widget->grab().save(QString::fromStdString(std::string(dir) + "/qv620pap-" + name + ".png"));
}

// Common ground of the window tests: a temporary store, a recording message box, a tool with the
// two-head printer selected and its papers loaded, and a logging host. Tests compare the tool's
// table in memory with what a second process reads from the same store.
class PaperWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool.builtInWhenUnstored = true;
    // The printer comes first, since the papers are loaded for the selected printer. A failed
    // assertion in SetUp makes googletest skip the test body.
    ASSERT_TRUE(tool.enumeratePrinters("ZAM QV-620"));
    ASSERT_TRUE(tool.loadPapers(true));
  }
  // If no printer has the name, the selection stays as it was and the last assertion reports it.
  // These assertions leave only this helper; the calling test runs on.
  void UsePrinter(const std::string& name) {
    for (int i = 0; i < static_cast<int>(tool.printers().size()); ++i) {
      if (tool.printers()[i].name == name) {
        ASSERT_TRUE(tool.selectPrinter(i));
      }
    }
    ASSERT_EQ(tool.printerName(), name);
  }
  // Each call starts a new process for the printer selected at that moment, so the result reflects
  // what has been stored and not the tool's memory.
  std::string Json() { return PapersJson(store.path(), tool.printerName()); }
  std::vector<std::string> StoredNames() { return JsonValues(Json(), "name"); }
  std::vector<std::string> ToolNames() {
    std::vector<std::string> names;
    // Paper names are held in the ANSI code page. Converting them to UTF-8 makes them comparable
    // with the JSON values and with the literals in this file.
    for (const Paper& paper : tool.papers()) names.push_back(AnsiToUtf8(paper.name));
    return names;
  }

  // The order of these members matters. The store must exist before the tool works on it, and the
  // tool and the host refer to members declared above them; destruction runs in reverse, so each
  // reference stays valid to the end.
  qv::testing::TempStore store{qv::testing::PrinterEvents::kRun};
  RecordingMessageBox box;
  PaperTool tool{box};
  TestHost host{tool};
};

// ---------------------------------------------------------------------------------------------
// Paper list

// Controls (named by their resource ids) that a screen reader could not name: no buddy label,
// no accessible name and, for buttons and check boxes, no text of their own.
QStringList UnnamedControls(QWidget* root) {
  QStringList unnamed;
  const QList<QLabel*> labels = root->findChildren<QLabel*>();
  for (QWidget* control : root->findChildren<QWidget*>()) {
    bool numeric = false;
    control->objectName().toInt(&numeric);
    // Only objects whose name is a number count as controls, which passes over the inner widgets
    // Qt creates. isVisibleTo(root) asks whether a control would show if root did, so controls the
    // form hides on purpose are not reported.
    if (!numeric || qobject_cast<QLabel*>(control) || !control->isVisibleTo(root)) continue;
    auto* button = qobject_cast<QAbstractButton*>(control);
    // Text of its own names only a button or check box; a line edit's text is its content, so an
    // edit needs an accessible name or a buddy label.
    bool named = !control->accessibleName().isEmpty() || (button && !button->text().isEmpty());
    for (QLabel* label : labels) named |= label->buddy() == control;
    if (!named) unnamed << control->objectName();
  }
  return unnamed;
}

class FormListTest : public PaperWindowsTest {
 protected:
  void SetUp() override {
    // The base must run first: the list is constructed on a tool that already has its printer and
    // papers.
    PaperWindowsTest::SetUp();
    list = std::make_unique<CFormList>(tool, host);  // it follows the tool by itself
    list->resize(900, 300);
    list->show();
    list->initialUpdate();
  }
  void ClickRow(int row) {
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
    // widget, whose origin differs by the header.
    QRect rect = list->visualRect(list->model()->index(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }
  // As a member of the derived fixture it is destroyed before the base's tool and host, which it
  // uses.
  std::unique_ptr<CFormList> list;
};

TEST_F(FormListTest, ColumnsFollowThePrinterModel) {
  EXPECT_EQ(list->objectName(), "CFormList");
  // The two-head model shows 24 columns; after switching to the one-head printer further down, the
  // same list must have rebuilt itself with 16.
  ASSERT_EQ(list->header()->count(), 24);
  EXPECT_EQ(list->model()->headerData(23, Qt::Horizontal).toString(), QString::fromUtf8("ﾍｯﾄﾞ2送り側電圧微調"));
  EXPECT_EQ(list->header()->sectionSize(0), 200);
  EXPECT_FALSE(list->header()->sectionsClickable());
  EXPECT_EQ(list->model()->rowCount(), tool.paperCount());
  EXPECT_EQ(list->selectedRow(), tool.currentPaper());
  SaveShot(list.get(), "paper-list-two-head");

  // No refresh is called here or after UsePrinter: the list has to notice the tool's change on its
  // own.
  tool.setCurrentPaper(3);
  EXPECT_EQ(list->selectedRow(), 3);
  UsePrinter("ZAM QV-610");
  ASSERT_EQ(list->header()->count(), 16);
  EXPECT_EQ(list->model()->headerData(10, Qt::Horizontal).toString(), QString::fromUtf8("濃度微調"));
  EXPECT_EQ(list->model()->data(list->model()->index(0, 2)).toString(), QStringLiteral("55 mm"));
  SaveShot(list.get(), "paper-list-one-head");
}

// Every value of the registered papers is readable in full in the list's own font: a column is
// at least as wide as the given width and widens for the widest cell it shows.
TEST_F(FormListTest, NoCellIsShortenedAtTheGivenWidths) {
  std::vector<Paper> papers = tool.papers();
  // A copy of a real paper, so that the fields not overwritten here keep valid values. Sizes in
  // the record are thousandths of a millimetre: 120000 is 120 mm.
  Paper widest = papers[0];
  widest.name = Utf8ToAnsi("封筒長形３号の長い名前の用紙(120 x 300)").value();
  widest.record.width = 120000;
  widest.record.length = 300000;
  widest.record.verticalAdjustment = -300;
  widest.record.head1VerticalAdjustment = -999;
  widest.record.head2RibbonType = 5;
  papers.push_back(widest);
  // Measured with the list's own font, since another font would give widths that say nothing about
  // what is drawn.
  QFontMetrics metrics(list->font());
  for (const char* printer : {"ZAM QV-620", "ZAM QV-610"}) {
    UsePrinter(printer);
    // The enlarged table is put in again after each printer change, and the widest paper, its last
    // entry, is made the current one.
    tool.replacePapers(papers, static_cast<int>(papers.size()) - 1);
    QAbstractItemModel* model = list->model();
    for (int column = 0; column < model->columnCount(); ++column) {
      const int size = list->header()->sectionSize(column);
      const int header = metrics.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString());
      EXPECT_GE(size, column == 0 ? 200 : header + 15) << printer << " column " << column;
      // The room for text is the column less an inset on both sides, and less 20 pixels for the
      // icon in column 0. At that column's minimum of 200, this leaves 180 pixels minus the two
      // insets.
      const int room = size - 2 * CellInset(column) - (column == 0 ? 20 : 0);  // the label's icon
      for (int row = 0; row < model->rowCount(); ++row) {
        const QString text = model->data(model->index(row, column)).toString();
        EXPECT_LE(metrics.horizontalAdvance(text), room) << printer << " column " << column << ": " << text.toStdString();
      }
    }
    SaveShot(list.get(), std::string("paper-list-widest-") + (tool.form() == HeadForm::OneHead ? "one-head" : "two-head"));
  }
}

TEST_F(FormListTest, ClickingARowAsksAboutObjects) {
  tool.setCurrentPaper(0);
  // Brings the list's selection in line with paper 0 before the question is armed, so that the
  // click on row 2 is the only change the list sees.
  list->refillRows();
  host.objects = true;
  box.answers = {Answer::No};
  ClickRow(2);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "オブジェクトの削除");
  EXPECT_EQ(list->selectedRow(), 0);  // put back, no second question
  EXPECT_EQ(tool.currentPaper(), 0);
  // Answering No must stop before the host is involved: no objects deleted and no other paper made
  // current.
  EXPECT_TRUE(host.log.empty());

  box.answers = {Answer::Yes};
  ClickRow(2);  // asked afresh
  EXPECT_EQ(box.shown.size(), 2u);
  // The order counts: the objects are removed before the other paper becomes current.
  EXPECT_EQ(host.log, (std::vector<std::string>{"empty", "current 2"}));
  EXPECT_EQ(tool.currentPaper(), 2);
  EXPECT_EQ(list->selectedRow(), 2);
}

TEST_F(FormListTest, ContextMenuReordersAndASecondProcessSeesIt) {
  std::vector<std::string> before = ToolNames();
  // Row 2 has to be neither first nor last for both move commands to be enabled. With only three
  // papers it would be the last row and moving to the bottom would be disabled.
  ASSERT_GE(before.size(), 4u);
  tool.setCurrentPaper(2);
  list->refillRows();
  list->setFocus();
  // A keyboard request opens the menu at the view's corner.
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
  // Proves that the menu callback really ran; without it, a menu that did not open would leave the
  // expectations inside unchecked.
  bool checked = false;
  WhenPopup([this, &checked](QMenu* menu) {
    EXPECT_EQ(menu->objectName(), "108");
    EXPECT_EQ(menu->pos(), list->viewport()->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(list->action(kCmdMoveToTop)->isEnabled());
    EXPECT_TRUE(list->action(kCmdMoveToBottom)->isEnabled());
    EXPECT_TRUE(list->action(kCmdCutPaper)->isEnabled());
    // Nothing has been cut yet, so there is nothing to paste.
    EXPECT_FALSE(list->action(kCmdPastePaper)->isEnabled());
    checked = true;
    list->action(kCmdMoveToTop)->trigger();
  });
  QApplication::sendEvent(list.get(), &request);
  EXPECT_TRUE(checked);
  // Moving row 2 to the top turns a, b, c, d into c, a, b, d: the rows above it shift down by one
  // and the rest keep their places.
  std::vector<std::string> top = {before[2], before[0], before[1]};
  std::vector<std::string> names = ToolNames();
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), top);
  EXPECT_EQ(list->selectedRow(), 0);
  EXPECT_EQ(list->model()->data(list->model()->index(0, 0)).toString().toStdString(), before[2]);
  std::vector<std::string> stored = StoredNames();
  ASSERT_EQ(stored.size(), before.size());
  EXPECT_EQ(std::vector<std::string>(stored.begin(), stored.begin() + 3), top);

  // On the first row: move to top is disabled; cut, then paste below the last row.
  list->updateCommands();
  EXPECT_FALSE(list->action(kCmdMoveToTop)->isEnabled());
  list->action(kCmdCutPaper)->trigger();
  // Cutting already removes the paper from the store; it does not wait for the paste.
  EXPECT_EQ(StoredNames().size(), before.size() - 1);
  // Taken after the cut, so it is the last row of the shortened table. With four papers at the
  // start, three remain, last is 2, and the pasted paper lands on row 3, below the selected one.
  int last = tool.paperCount() - 1;
  list->selectRow(last);
  list->updateCommands();
  EXPECT_FALSE(list->action(kCmdMoveToBottom)->isEnabled());
  ASSERT_TRUE(list->action(kCmdPastePaper)->isEnabled());
  list->action(kCmdPastePaper)->trigger();
  stored = StoredNames();
  ASSERT_EQ(stored.size(), before.size());
  EXPECT_EQ(stored.back(), before[2]);
  EXPECT_EQ(list->selectedRow(), last + 1);
  // None of the moves, the cut or the paste may ask or report anything.
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(FormListTest, APrinterRemovedMeanwhileGivesTheMessageAndTheListGoesOn) {
  std::vector<std::string> before = ToolNames();
  std::string remove = "'";
  remove += (qv::testing::BinDirectory() / "qv620").string() + "' --home '" + store.path().string() +
            "' printer remove 'ZAM QV-620' >/dev/null 2>&1";
  // The printer disappears from the store through another process while this tool still has its
  // papers in memory, so the next attempt to store them fails.
  ASSERT_EQ(std::system(remove.c_str()), 0);
  list->selectRow(0);
  // Refreshes the enabled state for row 0; triggering a disabled action does nothing, and the
  // failure would then not be provoked.
  list->updateCommands();
  list->action(kCmdMoveToBottom)->trigger();
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.lastText(), "用紙の登録に失敗しました。");
  // The move stays in effect in memory even though storing failed: the former first paper is now
  // the last row, and it stays selected.
  EXPECT_EQ(list->model()->data(list->model()->index(tool.paperCount() - 1, 0)).toString().toStdString(), before[0]);
  EXPECT_EQ(list->selectedRow(), tool.paperCount() - 1);
  ClickRow(0);  // still working
  EXPECT_EQ(tool.currentPaper(), 0);
}

TEST_F(FormListTest, DoubleClickAsksForTheEditDialog) {
  QSignalSpy edit(list.get(), &CFormList::editPaperRequested);
  QRect rect = list->visualRect(list->model()->index(1, 2));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_EQ(edit.count(), 1);
}

TEST_F(FormListTest, EnterAsksForTheEditDialogAsADoubleClickDoes) {
  QSignalSpy edit(list.get(), &CFormList::editPaperRequested);
  list->activateWindow();
  list->setFocus();
  // Window activation arrives through the event loop, so the test waits up to a second for the
  // focus before it sends keys.
  for (int i = 0; i < 100 && !list->hasFocus(); ++i) QTest::qWait(10);
  QTest::keyClick(list.get(), Qt::Key_Return);
  // The Enter key of the number pad is a separate key code with the keypad modifier and has to be
  // accepted as well, hence two requests in total.
  QTest::keyClick(list.get(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(edit.count(), 2);
}

TEST_F(FormListTest, RowsAreOwnerDrawnToTheRightEdge) {
  list->resize(2400, 200);  // wider than every column together
  list->selectRow(0);
  QImage shot = list->viewport()->grab().toImage();
  QRect first = list->visualRect(list->model()->index(0, 0));
  QRect second = list->visualRect(list->model()->index(1, 0));
  QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
  // Samples three pixels in from the right edge, beyond the last column. The selected row must be
  // highlighted there and the next row keep the row background, which shows that rows are painted
  // across the full width.
  EXPECT_EQ(shot.pixelColor(shot.width() - 3, first.center().y()), highlight);
  EXPECT_EQ(shot.pixelColor(shot.width() - 3, second.center().y()), CFormList::TextBackground());
  EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), CFormList::ListBackground());
}

// ---------------------------------------------------------------------------------------------
// Paper edit dialog

class EditDialogWindowTest : public PaperWindowsTest {
 protected:
  void Open() {
    // Builds a new dialog for the printer and paper selected now, replacing any earlier one. It is
    // shown without exec(), so the test carries on and operates it directly.
    dialog = std::make_unique<CEditFormDlg>(tool, host);
    dialog->show();
  }
  void Click(const char* name) {
    auto* button = dialog->findChild<QAbstractButton*>(QString::fromUtf8(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Replaces the text in one step instead of sending keys, so values that a user could hardly
  // type, such as "12a", also reach the validation.
  void Type(int control, const QString& text) {
    QWidget* widget = dialog->findChild<QWidget*>(QString::number(control));
    ASSERT_NE(widget, nullptr) << control;
    if (auto* spin = qobject_cast<SpinEdit*>(widget)) spin->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(text);
  }
  // A control that is missing or of another type reads as an empty string.
  QString Shown(int control) {
    QWidget* widget = dialog->findChild<QWidget*>(QString::number(control));
    if (auto* spin = qobject_cast<SpinEdit*>(widget)) return spin->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    return {};
  }
  bool Focused(int control) {
    QWidget* widget = dialog->findChild<QWidget*>(QString::number(control));
    // Asks the dialog rather than the application, so the answer does not depend on the window
    // being active. A spin control hands the focus to its inner line edit, which is why a focused
    // descendant counts too.
    QWidget* focus = dialog->focusWidget();
    return widget && focus && (focus == widget || widget->isAncestorOf(focus));
  }
  std::unique_ptr<CEditFormDlg> dialog;
};

TEST_F(EditDialogWindowTest, BothFormsCarryTheirIdsLimitsAndLabels) {
  tool.setCurrentPaper(1);
  Open();
  SaveShot(dialog.get(), "130");
  EXPECT_EQ(dialog->objectName(), "130");
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("用紙"));
  // Paper indexes start at 0 and the counter at 1, so the current paper 1 is shown as 2.
  EXPECT_EQ(Shown(kCtlCounter), QStringLiteral("2 / %1").arg(tool.paperCount()));
  // Walks the field table of the form, so a field added there is checked for its control, tooltip,
  // limits and text length without a change to this test.
  for (const EditField& field : EditFields(HeadForm::TwoHead)) {
    QWidget* widget = dialog->findChild<QWidget*>(QString::number(field.control));
    ASSERT_NE(widget, nullptr) << field.control;
    EXPECT_FALSE(widget->toolTip().isEmpty()) << field.control;
    if (auto* spin = qobject_cast<SpinEdit*>(widget)) {
      EXPECT_EQ(spin->low(), field.low);
      EXPECT_EQ(spin->high(), field.high);
      EXPECT_EQ(spin->findChild<QLineEdit*>()->maxLength(), field.maxChars) << field.control;
    }
  }
  EXPECT_EQ(dialog->findChild<QLineEdit*>("1003")->maxLength(), 60);
  auto* width = dialog->findChild<SpinEdit*>("1004");
  width->setValue(120);
  width->stepBy(1);  // the spin stops at its range
  EXPECT_EQ(width->text(), "120");
  EXPECT_EQ(dialog->findChild<QComboBox*>("1002")->count(), 6);
  EXPECT_EQ(dialog->findChild<QAbstractButton*>("1045")->toolTip(), QString::fromUtf8("最初の用紙へ移動"));
  EXPECT_EQ(dialog->findChild<QAbstractButton*>("1")->text(), QString::fromUtf8("終了"));
  EXPECT_EQ(dialog->findChild<QAbstractButton*>("2")->text(), QString::fromUtf8("ｷｬﾝｾﾙ"));
  dialog->reject();

  UsePrinter("ZAM QV-610");
  Open();
  EXPECT_EQ(dialog->objectName(), "161");
  // The one-head form has no such control, which distinguishes it from the two-head form beyond
  // its object name.
  EXPECT_EQ(dialog->findChild<QWidget*>("1016"), nullptr);
  EXPECT_EQ(dialog->findChild<QComboBox*>("1002")->count(), 2);
  SaveShot(dialog.get(), "161");
  dialog->reject();
}

TEST_F(EditDialogWindowTest, ValidationOrderThroughTheControls) {
  tool.setCurrentPaper(0);
  Open();
  // Two faults are entered at once to show which one is reported first. The width is complained
  // about for "12a" (no number) and for 121 (above 120); only when it is 120 does the message
  // about 1000 in control 1011 appear.
  Type(1011, "1000");  // out of range, exchanged after the width
  Type(1004, "12a");
  Click("1049");
  EXPECT_EQ(box.lastText(), "正の整数を入力してください。");
  EXPECT_TRUE(Focused(1004));
  Type(1004, "121");
  Click("1049");
  EXPECT_EQ(box.lastText(), "45 から 120 までの整数を入力してください。");
  Type(1004, "120");
  Click("1049");
  EXPECT_EQ(box.lastText(), "-999 から 999 までの整数を入力してください。");
  EXPECT_TRUE(Focused(1011));
  Type(1011, "-5");
  // The leading space alone makes this name invalid.
  Type(1003, QString::fromUtf8(" 名刺"));
  Click("1049");
  EXPECT_EQ(box.shown.back().caption, "用紙の登録");
  EXPECT_EQ(box.lastText(), "用紙名が無効です。");
  Type(1003, QString::fromUtf8("新しい名刺"));
  Click("1049");  // 120 wide without margins: 120 printable
  EXPECT_EQ(box.lastText(), "余白の設定、または用紙サイズと余白の関係が有効範囲外です。");
  // Margins of 8 on both sides leave 120 - 16 = 104 of the width printable, which is accepted.
  Type(1008, "8");
  Type(1009, "8");
  // An unchanged number of messages is the sign that registration went through.
  std::size_t shown = box.shown.size();
  Click("1049");
  EXPECT_EQ(box.shown.size(), shown);
  std::string json = Json();
  EXPECT_EQ(JsonValues(json, "name").at(0), "新しい名刺");
  // The size typed in millimetres is stored in thousandths, 120 as 120000, while margins and
  // adjustments are stored as typed.
  EXPECT_EQ(JsonValues(json, "width").at(0), "120000");
  EXPECT_EQ(JsonValues(json, "horizontal_adjustment").at(0), "-5");
  EXPECT_EQ(JsonValues(json, "left_margin").at(0), "8");
  dialog->reject();
}

// いいえ to the register question on 終了: the dialog ends and the edit is not stored.
TEST_F(EditDialogWindowTest, CloseAnsweredNoEndsWithoutRegistering) {
  tool.setCurrentPaper(0);
  Open();
  const std::string json = Json();
  Type(1017, "4");
  box.answers = {Answer::No};
  Click("1");
  EXPECT_EQ(box.lastText(), "変更内容が登録されていません。\r\n登録しますか？");
  EXPECT_EQ(box.shown.back().icon, Icon::Question);
  EXPECT_FALSE(dialog->isVisible());
  // Declining to register still ends the dialog as accepted; it is not treated as a cancel.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Json(), json);
}

// The dialog opens on its first field (the paper name); Enter in a field neither registers nor
// closes, while Enter on a button presses it.
TEST_F(EditDialogWindowTest, OpensOnTheFirstFieldAndEnterInAFieldRegistersNothing) {
  tool.setCurrentPaper(0);
  Open();
  dialog->activateWindow();
  // Activation comes through the event loop; wait for it up to a second before checking the focus
  // and sending keys.
  for (int i = 0; i < 100 && !dialog->isActiveWindow(); ++i) QTest::qWait(10);
  EXPECT_TRUE(Focused(kCtlName));
  // Remembered before typing, because control 1017 edits this value and Enter in a field must
  // leave the stored one alone.
  const std::string density = JsonValues(Json(), "head2_density").at(0);
  Type(1017, "3");
  for (int field : {1017, 1004, kCtlName}) {
    QWidget* widget = dialog->findChild<QWidget*>(QString::number(field));
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
  }
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(box.shown.empty()) << box.lastText();
  EXPECT_EQ(JsonValues(Json(), "head2_density").at(0), density);
  auto* registration = dialog->findChild<QAbstractButton*>(QStringLiteral("1049"));
  registration->setFocus();
  QTest::keyClick(registration, Qt::Key_Space);
  // The typed 3 is still in the field after all the Enter keys and is stored only now.
  EXPECT_EQ(JsonValues(Json(), "head2_density").at(0), "3");
  dialog->reject();
}

TEST_F(EditDialogWindowTest, NavigationCopyAndDeleteThroughTheButtons) {
  tool.setCurrentPaper(0);
  int count = tool.paperCount();
  Open();
  // The navigation buttons are 1047 for the next, 1048 for the last and 1045 for the first paper.
  Click("1047");
  EXPECT_EQ(Shown(kCtlCounter), QStringLiteral("2 / %1").arg(count));
  Click("1048");
  // QString::arg replaces every %1 at once, so this one argument gives "n / n", the last paper.
  EXPECT_EQ(Shown(kCtlCounter), QStringLiteral("%1 / %1").arg(count));
  const QString storedDensity = Shown(1017);
  Type(1017, "3");
  box.answers = {Answer::No};
  Click("1045");  // the pending change is offered; No drops it and goes to the first paper
  EXPECT_EQ(box.lastText(), "変更内容が登録されていません。\r\n登録しますか？");
  EXPECT_EQ(box.shown.back().icon, Icon::Question);
  EXPECT_EQ(Shown(kCtlCounter), QStringLiteral("1 / %1").arg(count));
  // The value in the store is still the one read before typing, and returning to the paper below
  // shows it again.
  EXPECT_EQ(JsonValues(Json(), "head2_density").at(count - 1), storedDensity.toStdString());
  Click("1048");
  EXPECT_EQ(Shown(1017), storedDensity);
  Type(1017, "3");
  box.answers = {Answer::Yes};
  Click("1045");
  EXPECT_EQ(Shown(kCtlCounter), QStringLiteral("1 / %1").arg(count));
  // Yes registers the change on the paper being left, the last one, before the dialog moves to the
  // first.
  EXPECT_EQ(JsonValues(Json(), "head2_density").at(count - 1), "3");

  std::string first = AnsiToUtf8(tool.paper(0).name);
  // The copy is appended at the end with a prefix to its name, stored at once and shown, so both
  // numbers of the counter grow by one.
  Click("1051");
  EXPECT_EQ(Shown(kCtlCounter), QStringLiteral("%1 / %1").arg(count + 1));
  EXPECT_EQ(StoredNames().back(), "ｺﾋﾟ-" + first);
  EXPECT_EQ(Shown(1003).toStdString(), "ｺﾋﾟ-" + first);

  box.answers = {Answer::Yes};
  Click("1052");  // the copy, the last paper: the new last is shown
  EXPECT_EQ(box.lastText(), "ｺﾋﾟ-" + first + "　を削除します。\r\nよろしいですか？");
  EXPECT_EQ(Shown(kCtlCounter), QStringLiteral("%1 / %1").arg(count));
  EXPECT_EQ(StoredNames().size(), static_cast<std::size_t>(count));

  Click("1");  // 終了 on the shown paper: it becomes current
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(tool.currentPaper(), count - 1);
  EXPECT_EQ(host.log, (std::vector<std::string>{"empty"}));  // the image's paper is no longer current
}

TEST_F(EditDialogWindowTest, NewPaperButtonRunsTheWizard) {
  tool.setCurrentPaper(0);
  Open();
  int count = tool.paperCount();
  // Armed before the click, because the click returns only after the wizard it opens has closed.
  WhenModal(QStringLiteral("CCreateFormSheet"), [](QWidget* modal) {
    auto* sheet = qobject_cast<CCreateFormSheet*>(modal);
    sheet->findChild<QLineEdit*>("1003")->setText(QStringLiteral("Wizard paper"));
    // Only the name is entered; the sizes on the second page are left at their defaults, which
    // must be acceptable as they stand.
    QTest::mouseClick(sheet->button(QWizard::NextButton), Qt::LeftButton);
    QTest::mouseClick(sheet->button(QWizard::FinishButton), Qt::LeftButton);
  });
  Click("1050");
  EXPECT_EQ(tool.paperCount(), count + 1);
  EXPECT_EQ(Shown(kCtlCounter), QStringLiteral("%1 / %1").arg(count + 1));
  EXPECT_EQ(Shown(1003), QStringLiteral("Wizard paper"));
  EXPECT_EQ(StoredNames().back(), "Wizard paper");
  dialog->reject();
}

// ---------------------------------------------------------------------------------------------
// New-paper wizard

class WizardWindowTest : public PaperWindowsTest {
 protected:
  void SetUp() override {
    PaperWindowsTest::SetUp();
    sheet = std::make_unique<CCreateFormSheet>(tool);
    sheet->show();
  }
  QWidget* Page(int id) { return sheet->findChild<QWidget*>(QString::number(id)); }
  // Control numbers repeat between the pages: 1003 is the name on page 103 and the width on page
  // 104. Size boxes are therefore looked up within page 104. Searching the whole sheet for a
  // QLineEdit called 1003 still finds the name, as the width is a SpinEdit.
  QString Box(int control) { return Page(104)->findChild<SpinEdit*>(QString::number(control))->text(); }
  void SetBox(int control, const char* text) {
    Page(104)->findChild<SpinEdit*>(QString::number(control))->setText(QString::fromUtf8(text));
  }
  void Press(QWizard::WizardButton which) { QTest::mouseClick(sheet->button(which), Qt::LeftButton); }
  std::unique_ptr<CCreateFormSheet> sheet;
};

TEST_F(EditDialogWindowTest, EveryControlOfBothFormsHasAName) {
  // Run for both forms, since each printer type builds its own set of controls. Comparing with an
  // empty list makes a failure print the unnamed ones.
  Open();
  EXPECT_EQ(UnnamedControls(dialog.get()), QStringList()) << "two-head form";
  EXPECT_EQ(qv::ui::testing::UnnamedAccessibles(dialog.get()), QStringList()) << "two-head form";
  dialog->reject();
  UsePrinter("ZAM QV-610");
  Open();
  EXPECT_EQ(UnnamedControls(dialog.get()), QStringList()) << "one-head form";
  EXPECT_EQ(qv::ui::testing::UnnamedAccessibles(dialog.get()), QStringList()) << "one-head form";
  dialog->reject();
}

// The diagram's margin labels sit inside the paper, clear of its outline and of the printable
// area's, in the page's font.
TEST(PaperIllustrationDiagram, MarginLabelsOverlapNoLine) {
  const PaperIllustrationLayout at = IllustrationLayout();
  const QFontMetrics metrics(IllustrationFont());
  // One pixel smaller on each side than the paper, so a label touching the outline is no longer
  // contained.
  const QRect inside = at.paper.adjusted(1, 1, -1, -1);
  // One pixel larger on each side than the printable area, so a label on its border line or inside
  // it counts as overlapping. The labels must lie in the margin between the two rectangles.
  const QRect printableLine = at.printable.adjusted(-1, -1, 1, 1);
  const std::pair<QRect, const char*> labels[] = {{at.top, "上"}, {at.bottom, "下"}, {at.left, "左"}, {at.right, "右"}};
  for (const auto& [band, text] : labels) {
    // The rectangle the text covers when centred in its band, not the band itself, which may be
    // larger than the text.
    const QRect ink = metrics.boundingRect(band, Qt::AlignCenter, QString::fromUtf8(text));
    EXPECT_TRUE(inside.contains(ink)) << text;
    EXPECT_FALSE(printableLine.intersects(ink)) << text;
  }
}

TEST_F(WizardWindowTest, EveryControlOfBothPagesHasAName) {
  EXPECT_EQ(UnnamedControls(Page(103)), QStringList());
  EXPECT_EQ(qv::ui::testing::UnnamedAccessibles(sheet.get()), QStringList());
  // The first page lets Next through only with a usable name, so one is entered to reach the
  // second page.
  sheet->findChild<QLineEdit*>("1003")->setText(QStringLiteral("New paper"));
  Press(QWizard::NextButton);
  // The wizard numbers its pages from 0, while their widgets carry the object names 103 and 104;
  // page 1 is widget 104.
  ASSERT_EQ(sheet->currentId(), 1);
  EXPECT_EQ(UnnamedControls(Page(104)), QStringList());
  EXPECT_EQ(qv::ui::testing::UnnamedAccessibles(sheet.get()), QStringList());
}

TEST_F(WizardWindowTest, PagesHelpTextsAndTypeDefaults) {
  EXPECT_EQ(sheet->currentId(), 0);
  EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8("用紙の作成　－ その１"));
  EXPECT_FALSE(sheet->button(QWizard::BackButton)->isVisible());
  EXPECT_TRUE(Page(103)->findChild<QPlainTextEdit*>("1009")->toPlainText().startsWith(QString::fromUtf8("＜用紙作成　－　その１＞\n")));
  SaveShot(sheet.get(), "103");
  sheet->findChild<QLineEdit*>("1003")->setText(QStringLiteral("Envelope"));
  auto* type = Page(103)->findChild<QComboBox*>("1000");
  type->setFocus();
  // Three steps down from the first entry select index 3, which is also the paper_type found in
  // the store at the end.
  for (int i = 0; i < 3; ++i) QTest::keyClick(type, Qt::Key_Down);  // "封筒"
  EXPECT_EQ(type->currentText(), QString::fromUtf8("封筒"));
  Press(QWizard::NextButton);
  ASSERT_EQ(sheet->currentId(), 1);
  EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8("用紙の作成　－ その２"));
  EXPECT_FALSE(sheet->button(QWizard::NextButton)->isVisible());
  EXPECT_TRUE(sheet->button(QWizard::FinishButton)->isVisible());
  EXPECT_TRUE(Page(104)->findChild<QPlainTextEdit*>("1009")->toPlainText().startsWith(QString::fromUtf8("＜用紙作成　－　その２＞\n【幅】")));
  std::vector<QString> shown;
  for (int control : {1003, 1004, 1005, 1006, 1007, 1008}) shown.push_back(Box(control));
  EXPECT_EQ(shown, (std::vector<QString>{"120", "235", "0", "0", "8", "8"}));
  SaveShot(sheet.get(), "104");

  SetBox(1003, "70");  // typed, then Back and Next: the type's default again
  Press(QWizard::BackButton);
  EXPECT_EQ(sheet->findChild<QLineEdit*>("1003")->text(), QStringLiteral("Envelope"));
  Press(QWizard::NextButton);
  EXPECT_EQ(Box(1003), "120");
  // With a width of 120, margins of 7 and 8 leave 105 printable, which is refused; back at 8 and 8
  // the remaining 104 passes.
  SetBox(1007, "7");
  Press(QWizard::FinishButton);
  EXPECT_EQ(box.lastText(), "余白の設定、または用紙サイズと余白の関係が有効範囲外です。");
  EXPECT_EQ(box.shown.back().caption, "用紙の作成");
  // A refused Finish keeps the wizard on this page with the values in place, so that they can be
  // corrected.
  EXPECT_EQ(sheet->currentId(), 1);
  SetBox(1007, "8");
  Press(QWizard::FinishButton);
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  std::string json = Json();
  EXPECT_EQ(JsonValues(json, "name").back(), "Envelope");
  EXPECT_EQ(JsonValues(json, "width").back(), "120000");
  EXPECT_EQ(JsonValues(json, "length").back(), "235000");
  EXPECT_EQ(JsonValues(json, "left_margin").back(), "8");
  EXPECT_EQ(JsonValues(json, "paper_type").back(), "3");
  EXPECT_EQ(JsonValues(json, "head1_ribbon_type").back(), "0");
  // The new paper is appended and also becomes the current one.
  EXPECT_EQ(tool.currentPaper(), tool.paperCount() - 1);
}

TEST_F(WizardWindowTest, RefusedNamesStayOnPageOneAndCancelChangesNothing) {
  int count = tool.paperCount();
  std::string json = Json();
  // The name of an existing paper must be refused as a duplicate.
  sheet->findChild<QLineEdit*>("1003")->setText(QString::fromStdString(AnsiToUtf8(tool.paper(0).name)));
  Press(QWizard::NextButton);
  EXPECT_EQ(box.lastText(), "用紙名が重複しています。");
  EXPECT_EQ(sheet->currentId(), 0);
  // A name made only of spaces counts as invalid, not as a name.
  sheet->findChild<QLineEdit*>("1003")->setText(QStringLiteral("   "));
  Press(QWizard::NextButton);
  EXPECT_EQ(box.lastText(), "用紙名が無効です。");
  sheet->findChild<QLineEdit*>("1003")->setText(QStringLiteral("Narrow"));
  Press(QWizard::NextButton);
  ASSERT_EQ(sheet->currentId(), 1);
  // A changed value on the second page, so the cancel has something to discard; count and store
  // must be as before.
  SetBox(1003, "59");
  Press(QWizard::CancelButton);
  EXPECT_EQ(tool.paperCount(), count);
  EXPECT_EQ(Json(), json);
}

// ---------------------------------------------------------------------------------------------
// Export and import

TEST_F(PaperWindowsTest, ExportThenImportThroughTheFileDialogs) {
  qv::testing::TempDir dir;
  std::string file = (dir.path() / "papers.ldt").string();
  // The stored state before anything happens. Each successful import below must bring exactly this
  // text back.
  std::string json = Json();
  WhenModal(QStringLiteral("ExportPapers"), [file](QWidget* modal) {
    auto* dialog = static_cast<QFileDialog*>(modal);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("用紙情報の保存"));
    EXPECT_EQ(dialog->nameFilters(), QStringList{QString::fromUtf8("用紙情報ﾌｧｲﾙ(*.ldt)")});
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("LDT"));
    ChooseFile(dialog, QString::fromStdString(file));
  });
  // Returns only after the callback armed above has accepted the dialog, so the file can be read
  // directly afterwards.
  ExportPapersWithDialog(tool, nullptr);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A header of 41 bytes is followed by 160 bytes for each paper; ten papers would make 41 + 1600
  // = 1641 bytes.
  ASSERT_EQ(bytes.size(), 41u + 160u * tool.paperCount());
  // The header is 37 characters of text including the line end, then the number of papers in four
  // bytes, lowest byte first. The comparison fills only the lowest byte, so it holds for fewer
  // than 256 papers.
  EXPECT_EQ(bytes.substr(0, 41), std::string("ZAM QV-610 / QV-620 LABEL 0002 FILE\r\n") +
                                     static_cast<char>(tool.paperCount()) + std::string(3, '\0'));

  // Shortens the stored table by one paper so that it differs from the file; otherwise an import
  // that did nothing would pass unnoticed.
  ASSERT_TRUE(tool.edit([](PaperEdit& edit) {
    edit.papers.pop_back();
    return true;
  }));
  ASSERT_NE(Json(), json);
  host.objects = true;
  box.answers = {Answer::Yes};
  WhenModal(QStringLiteral("ImportPapers"), [file](QWidget* modal) {
    auto* dialog = static_cast<QFileDialog*>(modal);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("用紙情報の読み込み"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    ChooseFile(dialog, QString::fromStdString(file));
  });
  EXPECT_TRUE(ImportPapersWithDialog(tool, &host, nullptr));
  ASSERT_GE(box.shown.size(), 2u);
  // With objects present there are two questions: the one about deleting the objects comes first,
  // the one about replacing the papers last.
  EXPECT_EQ(box.shown[box.shown.size() - 2].text, "登録されたオブジェクトはすべて削除されます。\r\nよろしいですか？");
  EXPECT_EQ(box.shown.back().caption, "用紙のインポート");
  const int filePapers = static_cast<int>(JsonValues(json, "name").size());
  EXPECT_EQ(box.lastText(), "ファイルの用紙 " + std::to_string(filePapers) + " 件で、現在の用紙 " +
                                std::to_string(filePapers - 1) + " 件を置き換えます。\r\nよろしいですか？");
  // The objects are emptied exactly once.
  EXPECT_EQ(host.log, (std::vector<std::string>{"empty"}));
  EXPECT_EQ(Json(), json);

  // No to the replace question: neither the table nor the image change.
  ASSERT_TRUE(tool.edit([](PaperEdit& edit) {
    edit.papers.pop_back();
    return true;
  }));
  const std::string shorter = Json();
  host.objects = true;
  host.log.clear();
  // Yes to deleting the objects, then No to replacing the papers. The host must not be emptied
  // after the first answer alone, so the log stays empty and the objects remain.
  box.answers = {Answer::Yes, Answer::No};
  WhenModal(QStringLiteral("ImportPapers"), [file](QWidget* modal) {
    ChooseFile(static_cast<QFileDialog*>(modal), QString::fromStdString(file));
  });
  EXPECT_FALSE(ImportPapersWithDialog(tool, &host, nullptr));
  EXPECT_EQ(box.shown.back().caption, "用紙のインポート");
  EXPECT_EQ(box.shown.back().buttons, Buttons::YesNo);
  EXPECT_TRUE(host.log.empty());
  EXPECT_TRUE(host.objects);
  EXPECT_EQ(Json(), shorter);
  EXPECT_EQ(tool.paperCount(), filePapers - 1);
  // Without objects only the replace question is left to answer.
  host.objects = false;
  box.answers = {Answer::Yes};
  WhenModal(QStringLiteral("ImportPapers"), [file](QWidget* modal) {
    ChooseFile(static_cast<QFileDialog*>(modal), QString::fromStdString(file));
  });
  EXPECT_TRUE(ImportPapersWithDialog(tool, &host, nullptr));
  EXPECT_EQ(Json(), json);

  // A file that is no paper-information file changes nothing.
  std::string other = (dir.path() / "other.ldt").string();
  // As long as a real header, 37 characters and four bytes, and different only in the word DATA
  // where 0002 belongs. The refusal must therefore come from the content and not from the size.
  std::ofstream(other, std::ios::binary) << "ZAM QV-610 / QV-620 LABEL DATA FILE\r\n"
                                         << std::string(4, '\0');
  WhenModal(QStringLiteral("ImportPapers"), [other](QWidget* modal) {
    ChooseFile(static_cast<QFileDialog*>(modal), QString::fromStdString(other));
  });
  EXPECT_FALSE(ImportPapersWithDialog(tool, &host, nullptr));
  EXPECT_EQ(box.shown.back().caption, "用紙のインポート");
  EXPECT_EQ(box.lastText(), "読み込んだファイルは用紙情報ファイルではありません。");
  EXPECT_EQ(Json(), json);

  // A printer removed meanwhile: the file is read, the store says it failed.
  ASSERT_TRUE(tool.edit([](PaperEdit& edit) {
    edit.papers.pop_back();
    return true;
  }));
  std::string remove = "'";
  remove += (qv::testing::BinDirectory() / "qv620").string() + "' --home '" + store.path().string() +
            "' printer remove 'ZAM QV-620' >/dev/null 2>&1";
  ASSERT_EQ(std::system(remove.c_str()), 0);
  WhenModal(QStringLiteral("ImportPapers"), [file](QWidget* modal) {
    ChooseFile(static_cast<QFileDialog*>(modal), QString::fromStdString(file));
  });
  // Reports success because the file was read and its papers were taken over in memory, as the
  // count below confirms; the failed storing is told by the message. The host may be null.
  EXPECT_TRUE(ImportPapersWithDialog(tool, nullptr, nullptr));
  EXPECT_EQ(box.lastText(), "用紙の登録に失敗しました。");
  EXPECT_EQ(static_cast<std::size_t>(tool.paperCount()), JsonValues(json, "name").size());
}

// The one-head printer from a fresh store: a paper made with the wizard, edited in the dialog,
// moved to the top, exported and imported again; a second process sees each step.
TEST_F(PaperWindowsTest, OneHeadPaperFromWizardToImport) {
  UsePrinter("ZAM QV-610");
  // Used without being shown: the test only needs its header, selection and commands.
  CFormList list(tool, host);
  list.initialUpdate();
  EXPECT_EQ(list.header()->count(), 16);
  int count = tool.paperCount();

  WhenModal(QStringLiteral("CCreateFormSheet"), [](QWidget* modal) {
    auto* sheet = static_cast<CCreateFormSheet*>(modal);
    sheet->findChild<QLineEdit*>("1003")->setText(QString::fromUtf8("試験用ラベル"));
    QTest::mouseClick(sheet->button(QWizard::NextButton), Qt::LeftButton);
    // The width box is searched within page 104, because 1003 on the first page is the name.
    sheet->findChild<QWidget*>("104")->findChild<SpinEdit*>("1003")->setText(QStringLiteral("59"));
    QTest::mouseClick(sheet->button(QWizard::FinishButton), Qt::LeftButton);
  });
  ASSERT_TRUE(RunNewPaperWizard(tool, nullptr));
  std::string json = Json();
  ASSERT_EQ(JsonValues(json, "name").size(), static_cast<std::size_t>(count + 1));
  EXPECT_EQ(JsonValues(json, "name").back(), "試験用ラベル");
  EXPECT_EQ(JsonValues(json, "width").back(), "59000");
  EXPECT_EQ(JsonValues(json, "head2_ribbon_type").back(), "1");

  WhenModal(QStringLiteral("161"), [](QWidget* modal) {
    static_cast<CEditFormDlg*>(modal)->findChild<SpinEdit*>("1017")->setText(QStringLiteral("-7"));
    // Button 1049 registers the change first, so closing with button 1 has nothing pending to ask
    // about.
    QTest::mouseClick(modal->findChild<QAbstractButton*>("1049"), Qt::LeftButton);
    QTest::mouseClick(modal->findChild<QAbstractButton*>("1"), Qt::LeftButton);
  });
  RunPaperEditDialog(tool, host, nullptr);
  // On the one-head form the density in control 1017 goes to the head 2 field of the record, and
  // head 1 keeps 0.
  EXPECT_EQ(JsonValues(Json(), "head2_density").back(), "-7");
  EXPECT_EQ(JsonValues(Json(), "head1_density").back(), "0");

  // There were count papers before the wizard ran, so the new one at the end has index count.
  list.selectRow(count);
  list.updateCommands();
  list.action(kCmdMoveToTop)->trigger();
  json = Json();
  EXPECT_EQ(JsonValues(json, "name").front(), "試験用ラベル");
  EXPECT_EQ(JsonValues(json, "head2_density").front(), "-7");

  qv::testing::TempDir dir;
  // Given without an extension so that the dialog has to add its own.
  std::string file = (dir.path() / "one-head").string();
  WhenModal(QStringLiteral("ExportPapers"), [file](QWidget* modal) {
    ChooseFile(static_cast<QFileDialog*>(modal), QString::fromStdString(file));
  });
  ExportPapersWithDialog(tool, nullptr);
  ASSERT_TRUE(std::filesystem::exists(file + ".LDT"));  // the default extension
  ASSERT_TRUE(tool.edit([](PaperEdit& edit) {
    // Removes the paper just moved to the top, so the import has to restore both the paper and its
    // position.
    edit.papers.erase(edit.papers.begin());
    return true;
  }));
  ASSERT_NE(Json(), json);
  WhenModal(QStringLiteral("ImportPapers"), [file](QWidget* modal) {
    ChooseFile(static_cast<QFileDialog*>(modal), QString::fromStdString(file + ".LDT"));
  });
  EXPECT_TRUE(ImportPapersWithDialog(tool, &host, nullptr));
  EXPECT_EQ(Json(), json);
  // The host has no objects here, and none of the earlier steps, from wizard to export, may have
  // shown a message either.
  ASSERT_EQ(box.shown.size(), 1u);  // the replace question only
  const std::size_t papers = JsonValues(json, "name").size();
  EXPECT_EQ(box.shown[0].text, "ファイルの用紙 " + std::to_string(papers) + " 件で、現在の用紙 " +
                                   std::to_string(papers - 1) + " 件を置き換えます。\r\nよろしいですか？");
}

}  // namespace
}  // namespace qv::app
