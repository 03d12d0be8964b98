// The text editor driven through its edit and buttons.
#include "label/widgets/text_edit_dialog.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "label/widgets/tests/widget_environment.h"

namespace qv::image {
namespace {

TEST(TextEditDialog, ShowsTheStoredTextAndKeepsEnterAsALineBreak) {
  CTextEditDlg dialog("\x82\xa0\r\nB");  // "あ", a line break, "B"
  EXPECT_EQ(dialog.objectName(), "156");
  EXPECT_EQ(dialog.windowTitle(), "ﾃｷｽﾄ編集");
  auto* edit = dialog.findChild<QPlainTextEdit*>("1003");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->toPlainText(), "あ\nB");
  EXPECT_EQ(dialog.findChild<QPushButton*>("2")->text(), "ｷｬﾝｾﾙ");
  dialog.show();
  edit->moveCursor(QTextCursor::End);
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClicks(edit, "C");
  EXPECT_TRUE(dialog.isVisible());  // Enter did not close the dialog
  testing::SavePicture(dialog, "text_edit_dialog");
  QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.storedText(), "\x82\xa0\r\nB\r\nC");

  CTextEditDlg emptied("old");
  emptied.findChild<QPlainTextEdit*>("1003")->clear();
  EXPECT_EQ(emptied.storedText(), "");
}

}  // namespace
}  // namespace qv::image
