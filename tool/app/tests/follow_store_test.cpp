// The main window coming to the front takes the papers another program stored meanwhile; with
// a dialog open over it the papers stay for that dialog's registration to refuse.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <thread>

#include "common/paper_table.h"
#include "platform/spooler/spooler.h"
#include "tool/app/tests/app_fixture.h"

namespace qv::app::testing {
namespace {

// Another program appends a copy of the first paper as "Outside": from another thread, so on a
// connection of its own.
void AppendElsewhere() {
  std::thread other([] {
    char raw[] = "RAW";
    PRINTER_DEFAULTSA defaults{raw, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterA(kTwoHeadPrinter, &printer, &defaults));
    std::optional<PaperTable> table = ReadPaperTable(printer);
    ASSERT_TRUE(table);
    PaperRecord added = table->records()[0];
    std::memset(added.name, 0, sizeof added.name);
    std::memcpy(added.name, u"Outside", sizeof(u"Outside"));
    table->records().push_back(added);
    EXPECT_TRUE(WritePaperTable(printer, *table));
    ClosePrinter(printer);
  });
  other.join();
}

// Makes window the active one, so that the others lose activation.
void Activate(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

using FollowStore = AppTest;

TEST_F(FollowStore, ComingToTheFrontReloadsThePapersUnlessADialogHoldsAnEdit) {
  CMainFrame& frame = open("\"/PZAM QV-620\"");
  auto* papers = frame.findChild<QComboBox*>(QStringLiteral("1001"));
  ASSERT_NE(papers, nullptr);
  const int before = papers->count();
  QWidget elsewhere;
  Activate(frame);
  Activate(elsewhere);
  AppendElsewhere();
  EXPECT_EQ(papers->count(), before);
  Activate(frame);
  ASSERT_EQ(papers->count(), before + 1);
  EXPECT_EQ(papers->itemText(before), QStringLiteral("Outside"));
  EXPECT_EQ(tool.paperCount(), before + 1);

  // A modal dialog over the window: activation leaves the papers to its registration.
  Activate(elsewhere);
  AppendElsewhere();
  QDialog dialog(&frame);
  dialog.setModal(true);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  Activate(frame);
  EXPECT_EQ(tool.paperCount(), before + 1);
  dialog.hide();
  EXPECT_TRUE(box.shown.empty());
}

}  // namespace
}  // namespace qv::app::testing
