// The corner-mark dialog driven through its controls.
#include "label/widgets/corner_mark_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "label/widgets/tests/widget_environment.h"
#include "label/widgets/up_down_control.h"
#include "papers/tests/recording_message_box.h"

namespace qv::image {
namespace {

// Drives the corner-mark dialog as a user would, finding each control by its numeric id and
// checking labels, enabled states, edit texts and the settings left after OK. The tests pass in
// their own settings and a recording message box, so a refusal can be read back instead of
// stopping the run. Find() reports a missing control but still returns null, so a wrong id fails
// the expectation first and then the use of the pointer.
template <typename T>
T* Find(QWidget& dialog, int id) {
  T* widget = dialog.findChild<T*>(QString::number(id));
  EXPECT_NE(widget, nullptr) << id;
  return widget;
}

TEST(CornerMarkDialog, MethodSwitchesTheLengthAndVerticalWidthControls) {
  papers::testing::RecordingMessageBox box;
  CornerMarkSettings settings;
  settings.drawMethod = 0;
  CCornerMarkDlg dialog(settings, box);
  EXPECT_EQ(dialog.objectName(), "160");
  EXPECT_EQ(dialog.windowTitle(), "コーナートンボ");
  auto* method = Find<QComboBox>(dialog, 1000);
  ASSERT_EQ(method->count(), 2);
  EXPECT_EQ(method->itemText(1), "用紙端に沿って四角形を描画する");
  EXPECT_EQ(Find<QLabel>(dialog, 1070)->text(), "横線の太さ(&H)：");
  for (int id : {1005, 1006, 1008}) EXPECT_TRUE(Find<QLineEdit>(dialog, id)->isEnabled());
  testing::SavePicture(dialog, "corner_mark_dialog");

  method->setCurrentIndex(1);
  EXPECT_EQ(Find<QLabel>(dialog, 1070)->text(), "線の太さ(&H)：");
  // Method 1 turns off three edits together with their arrows. Where the tests show the pairing,
  // an arrow control's id is its edit's plus 22: 1008 goes with 1030.
  for (int id : {1005, 1006, 1008, 1027, 1028, 1030}) EXPECT_FALSE(Find<QWidget>(dialog, id)->isEnabled()) << id;
  for (int id : {1003, 1004, 1007, 1025, 1026, 1029}) EXPECT_TRUE(Find<QWidget>(dialog, id)->isEnabled()) << id;
  method->setCurrentIndex(0);
  EXPECT_EQ(Find<QLabel>(dialog, 1070)->text(), "横線の太さ(&H)：");
  EXPECT_TRUE(Find<QLineEdit>(dialog, 1006)->isEnabled());
}

TEST(CornerMarkDialog, TypedOutOfRangeValueIsRefusedAtOkAndTheDialogStays) {
  papers::testing::RecordingMessageBox box;
  CornerMarkSettings settings;
  CCornerMarkDlg dialog(settings, box);
  dialog.show();
  auto* distance = Find<QLineEdit>(dialog, 1003);
  distance->clear();
  QTest::keyClicks(distance, "150");
  // Typing is not limited to the range; the value is judged when OK is pressed.
  EXPECT_EQ(distance->text(), "150");
  QSignalSpy accepted(&dialog, &QDialog::accepted);
  QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "用紙設定ツール");
  EXPECT_EQ(box.shown[0].text, "0.1 から 100 までの数値を入力してください。");
  EXPECT_EQ(accepted.count(), 0);
  EXPECT_TRUE(dialog.isVisible());

  // The up arrow starts from the clamped position and rewrites the edit.
  QTest::mouseClick(Find<UpDownControl>(dialog, 1025)->upButton(), Qt::LeftButton);
  // 150 is first clamped to 100, the upper end, where the up arrow cannot add more. The down arrow
  // then takes one step of 0.1, giving 99.9.
  EXPECT_EQ(distance->text(), "100");
  QTest::mouseClick(Find<UpDownControl>(dialog, 1025)->downButton(), Qt::LeftButton);
  EXPECT_EQ(distance->text(), "99.9");
  QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_FLOAT_EQ(dialog.settings().dimensions[2], 99.9f);
  // The method box was not touched, so this is the method that default settings give.
  EXPECT_EQ(dialog.settings().drawMethod, 1);
}

TEST(CornerMarkDialog, WidthArrowsStopAtTheirEnds) {
  papers::testing::RecordingMessageBox box;
  CornerMarkSettings settings;
  // Starts at the upper end, so the up arrow must leave the edit at 10.
  settings.dimensions[0] = 10.0f;
  CCornerMarkDlg dialog(settings, box);
  QTest::mouseClick(Find<UpDownControl>(dialog, 1029)->upButton(), Qt::LeftButton);
  EXPECT_EQ(Find<QLineEdit>(dialog, 1007)->text(), "10");
  QTest::mouseClick(Find<UpDownControl>(dialog, 1030)->downButton(), Qt::LeftButton);
  EXPECT_EQ(Find<QLineEdit>(dialog, 1008)->text(), "0.1");
  EXPECT_EQ(Find<QLineEdit>(dialog, 1007)->maxLength(), 3);
  EXPECT_EQ(Find<QLineEdit>(dialog, 1005)->maxLength(), 4);
}

}  // namespace
}  // namespace qv::image
