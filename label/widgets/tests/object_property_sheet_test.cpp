// The object property sheet driven through its real pages on the edit view: positions and line
// directions, pen styles and widths, fills, round corners, fonts, the colour popup, Apply and
// Cancel, the defaults after OK, and typed text that must not get into the object.
#include "label/widgets/object_property_sheet.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>

#include "label/editing/editor_commands.h"
#include "label/properties/colour_palette.h"
#include "label/widgets/brush_page.h"
#include "label/widgets/colour_button.h"
#include "label/widgets/colour_popup.h"
#include "label/widgets/font_page.h"
#include "label/widgets/line_style_combo.h"
#include "label/widgets/property_fonts.h"
#include "label/widgets/tests/view_fixture.h"
#include "label/widgets/tests/widget_environment.h"
#include "label/widgets/up_down_control.h"

namespace qv::image {
namespace {

using testing::WhenModalOpens;

// Finds a control by its number, which is its object name, and by its type. Numbers repeat between
// pages (1003 is an edit on the position, pen and round corner pages), so pass the page as parent
// and not the sheet, unless the number is one of the sheet's buttons. A missing control is
// reported with its number and null is returned.
template <typename T>
T* Control(QWidget* parent, int id) {
  T* widget = parent->findChild<T*>(QString::number(id));
  EXPECT_NE(widget, nullptr) << id;
  return widget;
}

// Replaces the edit's text as the keyboard would.
void Type(QLineEdit* edit, const char* text) {
  edit->setFocus();
  edit->selectAll();
  // Backspace clears the selection by itself, since an empty text sends no further keys and would
  // otherwise leave the old value standing.
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// Changes page by a click on its tab, so that the page in front can refuse to be left. The wanted
// page is returned even when the change was refused; compare it with currentWidget() to know which
// one is showing.
QWidget* ShowPage(CObjectProperty& sheet, int id) {
  QTabWidget* tabs = sheet.tabs();
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->widget(i)->objectName() != QString::number(id)) continue;
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    return tabs->widget(i);
  }
  ADD_FAILURE() << "no page " << id;
  return tabs->currentWidget();
}

// The pointer moving over the widget with no button held (offscreen moves the cursor only).
void MoveOver(QWidget* widget, QPoint at) {
  // Sent straight to the widget, with the global position worked out from the local one so that
  // the two agree.
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(widget, &move);
}

// The sheet's own buttons: 1 is OK, 2 is Cancel, and kApplyButtonId is Apply.
void Click(CObjectProperty& sheet, int buttonId) { QTest::mouseClick(Control<QPushButton>(&sheet, buttonId), Qt::LeftButton); }

// Adds the sheet's handling to ViewTest, which supplies the view, the document, the recording
// message box and the drawing helpers. A test usually draws an object, which is then selected,
// changes it in withSheet, and compares the record in the document afterwards.
class PropertySheet : public testing::ViewTest {
 protected:
  PropertySheet() {
    // Qt's standard buttons in Japanese, as the tool shows them.
    static QTranslator* const translator = [] {
      // Runs once for the whole test program, through the static's initialiser. The application
      // owns the translator, so it outlives the single test.
      auto* t = new QTranslator(qApp);
      // Installed just when the file loads; otherwise the standard buttons keep Qt's own texts.
      if (t->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) QApplication::installTranslator(t);
      return t;
    }();
    (void)translator;
    // A fixed list makes the font page's items independent of the fonts on the machine.
    CSetFont::facesSource = [] { return std::vector<std::string>{"IPAGothic", "IPAPGothic", "ＭＳ Ｐゴシック"}; };
  }
  // facesSource is static and would otherwise carry the fixed list into the tests that follow.
  ~PropertySheet() override { CSetFont::facesSource = nullptr; }

  // Opens the sheet on the selected object through the properties command and runs body in
  // it; a sheet body left open is cancelled.
  void withSheet(const std::function<void(CObjectProperty&)>& body) {
    // The handler is set up before the command is routed, because the sheet is modal and route()
    // returns after it has closed. Whatever the body captures by reference is therefore still
    // alive while it runs.
    bool opened = false;
    WhenModalOpens([](QWidget* w) { return w->objectName() == "CObjectProperty"; },
                   [&](QWidget* w) {
                     opened = true;
                     auto& sheet = *static_cast<CObjectProperty*>(w);
                     body(sheet);
                     // A sheet that is still open, after a refused OK for instance, has to be
                     // closed here, or the modal loop would not end. After a successful OK or
                     // Cancel it is already hidden.
                     if (sheet.isVisible()) sheet.reject();
                   });
    EXPECT_TRUE(host_->route(command::kProperties));
    // Without this flag a command that opens no sheet would skip the body, and with it the body's
    // checks, unnoticed.
    EXPECT_TRUE(opened);
  }
  int drawRectangle() { return drawWith(command::kToolRectangle, pagePoint(100, 100), pagePoint(300, 250)); }
  // A text object added as a paste would add it, selected.
  int addText() {
    DrawingObject text;
    text.record.setKind(ObjectKind::Text);
    text.record.setPosition({50, 50, 300, 150});
    text.record.setFont(DefaultFont());
    text.setText("ABC");
    doc().addRecord(text);
    // The new record is the last one, so its index is count() - 1. The sheet works on the
    // selection, so the object has to be selected before withSheet is used.
    viewState().selection = doc().count() - 1;
    viewState().viewFromPosition(viewState().selection);
    return viewState().selection;
  }
  // Refers into the document and is not a copy. A test that compares with an earlier state has to
  // copy the value first, as the position tests do with before.
  const ObjectRecord& record(int index) { return doc().object(index).record; }
  // Changes the object's record as another part of the editor would.
  void change(int index, const std::function<void(ObjectRecord&)>& how) {
    // The record is read-only here, so the change is made on a copy that replaces the original as
    // a whole.
    ObjectRecord changed = record(index);
    how(changed);
    doc().replaceRecord(index, changed);
  }
};

TEST_F(PropertySheet, EachKindOpensItsPagesInOrder) {
  const int rect = drawWith(command::kToolRoundRectangle, pagePoint(100, 100), pagePoint(300, 250));
  ASSERT_GE(rect, 0);
  withSheet([](CObjectProperty& sheet) {
    EXPECT_EQ(sheet.windowTitle(), "ｵﾌﾞｼﾞｪｸﾄのﾌﾟﾛﾊﾟﾃｨ");
    QStringList titles, ids;
    for (int i = 0; i < sheet.tabs()->count(); ++i) {
      titles << sheet.tabs()->tabText(i);
      ids << sheet.tabs()->widget(i)->objectName();
    }
    // The pages for coordinates, pen, brush and round corners, in that order, numbered 149, 151,
    // 152 and 153. The font page, 150, is left out for a shape.
    EXPECT_EQ(titles, (QStringList{"座標", "ﾍﾟﾝ", "ﾌﾞﾗｼ", "角丸"}));
    EXPECT_EQ(ids, (QStringList{"149", "151", "152", "153"}));
    // Nothing has been changed yet, so there is nothing to apply.
    EXPECT_FALSE(Control<QPushButton>(&sheet, kApplyButtonId)->isEnabled());
  });
  addText();
  withSheet([](CObjectProperty& sheet) {
    // A text has the coordinates and the font page alone. The count is asserted first because
    // widget(1) is used next.
    ASSERT_EQ(sheet.tabs()->count(), 2);
    EXPECT_EQ(sheet.tabs()->widget(1)->objectName(), "150");
  });
}

TEST_F(PropertySheet, LineDirectionFollowsTheTypedStartAndEnd) {
  // The record keeps the box around the line, and the flag tells which diagonal it takes: 0 when x
  // and y run the same way, 1 when they run against each other. From 5,10 to 10,5 gives the box
  // 50,50,100,100 with flag 1. Reopened, that reads 10,5 to 5,10: the diagonal survives, but not
  // which end was typed as the start.
  struct Case {
    const char *startX, *startY, *endX, *endY;
    Rect position;  // tenths
    int flag;
    const char* shown[4];  // on reopening
  };
  const Case cases[] = {
      {"10", "10", "5", "5", {50, 50, 100, 100}, 0, {"5", "5", "10", "10"}},
      {"10", "5", "5", "10", {50, 50, 100, 100}, 1, {"10", "5", "5", "10"}},
      {"5", "10", "10", "5", {50, 50, 100, 100}, 1, {"10", "5", "5", "10"}},
      {"-1.2", "3", "7.25", "3", {-12, 30, 73, 30}, 0, {"-1.2", "3", "7.3", "3"}},
  };
  for (const Case& c : cases) {
    const int line = drawWith(command::kToolLine, pagePoint(100, 100), pagePoint(300, 250));
    ASSERT_GE(line, 0);
    withSheet([&](CObjectProperty& sheet) {
      QWidget* page = ShowPage(sheet, 149);
      Type(Control<QLineEdit>(page, 1003), c.startX);
      Type(Control<QLineEdit>(page, 1004), c.startY);
      Type(Control<QLineEdit>(page, 1005), c.endX);
      Type(Control<QLineEdit>(page, 1006), c.endY);
      // The typed 7.25 stays on show while the sheet is open, though it is stored as 73 tenths and
      // reads 7.3 on reopening.
      EXPECT_EQ(Control<QLineEdit>(page, 1005)->text(), c.endX);  // typing is not rewritten
      Click(sheet, 1);
    });
    EXPECT_EQ(record(line).position(), c.position) << c.startX << "," << c.startY;
    EXPECT_EQ(record(line).flag(), c.flag) << c.startX << "," << c.startY;
    // OK has to renew the selection frame as well: the line's new view rectangle, widened by half
    // its pen.
    EXPECT_EQ(viewState().selectionFrame, record(line).viewRect().grown(viewState().halfPenWidth(line)));
    withSheet([&](CObjectProperty& sheet) {
      QWidget* page = ShowPage(sheet, 149);
      // Numbers 1003 to 1006 are start X, start Y, end X and end Y, in the order of shown.
      for (int i = 0; i < 4; ++i) EXPECT_EQ(Control<QLineEdit>(page, 1003 + i)->text(), c.shown[i]) << i;
    });
    // Removes the line so that the next case starts without it.
    viewState().deleteSelected();
  }
}

TEST_F(PropertySheet, ArrowsCountTenthsWithinTheirRange) {
  const int rect = drawRectangle();
  withSheet([&](CObjectProperty& sheet) {
    QWidget* page = ShowPage(sheet, 149);
    auto* startX = Control<QLineEdit>(page, 1003);
    // The arrows stop at 200 although up to 400 may be typed. From 250 the up arrow lands on 200,
    // and one step down from there is 199.9.
    Type(startX, "250");  // held at 200 for the arrows
    QTest::mouseClick(Control<UpDownControl>(page, 1025)->upButton(), Qt::LeftButton);
    EXPECT_EQ(startX->text(), "200");
    QTest::mouseClick(Control<UpDownControl>(page, 1025)->downButton(), Qt::LeftButton);
    EXPECT_EQ(startX->text(), "199.9");
    // Negative values count the same way: -1.2 less a tenth is -1.3, stored as -13.
    Type(startX, "-1.2");
    QTest::mouseClick(Control<UpDownControl>(page, 1025)->downButton(), Qt::LeftButton);
    EXPECT_EQ(startX->text(), "-1.3");
    EXPECT_TRUE(Control<QPushButton>(&sheet, kApplyButtonId)->isEnabled());
    Click(sheet, 1);
  });
  EXPECT_EQ(record(rect).position().left, -13);
}

TEST_F(PropertySheet, BadPositionTextsNeverReachTheObject) {
  const int line = drawWith(command::kToolLine, pagePoint(100, 100), pagePoint(300, 250));
  const Rect before = record(line).position();
  withSheet([&](CObjectProperty& sheet) {
    QWidget* page = ShowPage(sheet, 149);
    auto* endY = Control<QLineEdit>(page, 1006);
    struct Case {
      const char* text;
      const char* message;
    };
    // Two kinds of refusal: a text that is no number, the empty one included, and a number outside
    // the range, tried at 400.1, a tenth past the upper end.
    for (const Case& c : {Case{"abc", "数値を入力してください。"}, Case{"", "数値を入力してください。"},
                          Case{"400.1", "-100 から 400 までの数値を入力してください。"}}) {
      Type(endY, c.text);
      // Emptied before each attempt, so that the count shows one message for one refusal and not
      // two.
      box_.shown.clear();
      ShowPage(sheet, 151);  // leaving is refused
      EXPECT_EQ(sheet.tabs()->currentWidget(), page) << c.text;
      ASSERT_EQ(box_.shown.size(), 1u) << c.text;
      EXPECT_EQ(box_.shown[0].text, c.message);
      EXPECT_EQ(box_.shown[0].caption, "用紙設定ツール");
      // The focus stays on the edit at fault, so the user can correct it at once.
      EXPECT_EQ(sheet.focusWidget(), endY);
      box_.shown.clear();
      Click(sheet, 1);  // and so is OK
      EXPECT_TRUE(sheet.isVisible()) << c.text;
      EXPECT_EQ(box_.lastText(), c.message);
      EXPECT_EQ(record(line).position(), before);
    }
    // A line reduced to a point.
    for (int id : {1003, 1005}) Type(Control<QLineEdit>(page, id), "10");
    // Start and end are now both 10,20. Each text is a valid number by itself, so it is the
    // comparison of the two points that has to refuse them, for Apply and for OK alike.
    for (int id : {1004, 1006}) Type(Control<QLineEdit>(page, id), "20");
    box_.shown.clear();
    Click(sheet, kApplyButtonId);
    EXPECT_EQ(box_.lastText(), "始点、終点座標の関係に誤りがあります！");
    Click(sheet, 1);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(record(line).position(), before);
    // A line may be flat; a rectangle may not.
    Type(Control<QLineEdit>(page, 1006), "30");
    // With the end at 10,30 the line has no width but does have a length, which is enough. This OK
    // closes the sheet.
    Click(sheet, 1);
    EXPECT_FALSE(sheet.isVisible());
  });
  EXPECT_EQ(record(line).position(), (Rect{100, 200, 100, 300}));

  const int rect = drawRectangle();
  withSheet([&](CObjectProperty& sheet) {
    QWidget* page = ShowPage(sheet, 149);
    // The end X becomes the start X as shown, so the rectangle would have no width. The temporary
    // byte array lives until the call is over, so the pointer into it stays valid.
    Type(Control<QLineEdit>(page, 1005), Control<QLineEdit>(page, 1003)->text().toUtf8().constData());
    box_.shown.clear();
    Click(sheet, 1);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(box_.lastText(), "始点、終点座標の関係に誤りがあります！");
  });
  EXPECT_GT(record(rect).position().width(), 0);
}

TEST_F(PropertySheet, StyleChangeResetsTheWidth) {
  const int rect = drawRectangle();
  withSheet([&](CObjectProperty& sheet) {
    QWidget* page = ShowPage(sheet, 151);
    auto* style = Control<QComboBox>(page, 1000);
    auto* width = Control<QLineEdit>(page, 1003);
    EXPECT_EQ(style->currentIndex(), 1);
    EXPECT_TRUE(width->isEnabled());
    Type(width, "2.25");
    EXPECT_EQ(width->text(), "2.25");
    // A style other than solid is drawn at the least width, so the page locks the width controls
    // and puts 0.1 in place of the typed 2.25. setCurrentIndex sends currentIndexChanged but not
    // activated, which a choice by the user sends too.
    style->setCurrentIndex(3);  // 破線
    EXPECT_EQ(style->itemText(3), "破線");
    for (int id : {1003, 1079, 1025}) EXPECT_FALSE(Control<QWidget>(page, id)->isEnabled()) << id;
    EXPECT_EQ(width->text(), "0.1");
    style->setCurrentIndex(1);  // 実線
    for (int id : {1003, 1079, 1025}) EXPECT_TRUE(Control<QWidget>(page, id)->isEnabled()) << id;
    // Back on solid the controls work again, but the former 2.25 does not return.
    EXPECT_EQ(width->text(), "0.1");
    QTest::mouseClick(Control<UpDownControl>(page, 1025)->upButton(), Qt::LeftButton);
    EXPECT_EQ(width->text(), "0.2");
    Type(width, "25");
    box_.shown.clear();
    Click(sheet, 1);
    // 25 lies above the upper end of 20, so OK is refused and the sheet stays open for the next
    // value.
    EXPECT_EQ(box_.lastText(), "0.1 から 20 までの数値を入力してください。");
    EXPECT_TRUE(sheet.isVisible());
    // 1.25 mm is 12.5 tenths, which rounds up to 13: 1.3 is stored, and shown on reopening.
    Type(width, "1.25");  // kept as the nearest tenth
    Click(sheet, 1);
  });
  EXPECT_EQ(record(rect).pen().style, kPenSolid);
  EXPECT_FLOAT_EQ(record(rect).penWidth(), 1.3f);

  withSheet([&](CObjectProperty& sheet) {
    QWidget* page = ShowPage(sheet, 151);
    EXPECT_EQ(Control<QLineEdit>(page, 1003)->text(), "1.3");
    Control<QComboBox>(page, 1000)->setCurrentIndex(4);  // 一点鎖線
    Click(sheet, 1);
  });
  EXPECT_EQ(record(rect).pen().style, kPenDashDot);
  // The style alone was changed, yet the 1.3 of the first OK has to give way to 0.1 in the record
  // too.
  EXPECT_EQ(record(rect).pen().widthX, 1);
  EXPECT_FLOAT_EQ(record(rect).penWidth(), 0.1f);
}

TEST_F(PropertySheet, PopupWithAColourOutsideThePaletteMarksNoCell) {
  const int rect = drawRectangle();
  Pen pen = record(rect).pen();
  // A colour that is in no palette cell, put into the record directly because the popup's cells
  // could not produce it.
  pen.colour = 0x123456;
  change(rect, [&](ObjectRecord& r) { r.setPen(pen); });
  withSheet([&](CObjectProperty& sheet) {
    QWidget* page = ShowPage(sheet, 151);
    auto* button = Control<ColourButton>(page, 1076);
    ASSERT_TRUE(button->fill());
    EXPECT_EQ(*button->fill(), 0x123456u);
    bool popupSeen = false;
    // Waits for one opening, so it is set up anew before each click on the colour button. The
    // popup is modal, and the click returns when it has closed.
    WhenModalOpens([](QWidget* w) { return w->objectName() == "155"; },
                   [&](QWidget* w) {
                     popupSeen = true;
                     auto* popup = static_cast<CColorPopup*>(w);
                     // The popup opens one pixel below the button, aligned with its left edge.
                     EXPECT_EQ(popup->pos(), button->mapToGlobal(QPoint(0, button->height() + 1)));
                     // -1 stands for no cell. With no cell to mark, the focus goes to the button
                     // for other colours.
                     EXPECT_EQ(popup->selectedCell(), -1);
                     EXPECT_EQ(popup->hotCell(), -1);
                     EXPECT_EQ(popup->focusWidget(), Control<QPushButton>(popup, 1073));
                     EXPECT_EQ(Control<QPushButton>(popup, 1073)->text(), "その他の色(&A)...");
                     // Cell n has the number 1074 + n. The pointer is moved over the popup itself,
                     // with the cell's geometry giving the place.
                     const QRect cell12 = Control<QWidget>(popup, 1074 + 12)->geometry();
                     MoveOver(popup, cell12.center());
                     // bottomRight() is the cell's last pixel, so one further right and down is
                     // already in the gap. The cell last touched stays hot there, yet a click in
                     // the gap picks nothing and leaves the popup open.
                     MoveOver(popup, cell12.bottomRight() + QPoint(1, 1));  // beside the cells: still hot
                     EXPECT_EQ(popup->hotCell(), 12);
                     QTest::mouseClick(popup, Qt::LeftButton, {}, cell12.bottomRight() + QPoint(1, 1));  // the gap
                     EXPECT_TRUE(popup->isVisible());
                     QTest::mouseClick(popup, Qt::LeftButton, {}, cell12.center());
                   });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(popupSeen);
    EXPECT_EQ(*button->fill(), PaletteColour(12));
    // Reopened on a palette colour: its cell is marked; the standard dialog picks any colour.
    WhenModalOpens([](QWidget* w) { return w->objectName() == "155"; },
                   [&](QWidget* w) {
                     auto* popup = static_cast<CColorPopup*>(w);
                     EXPECT_EQ(popup->selectedCell(), 12);
                     // Nested in the popup's handler, and set up before the click on 1073, since
                     // that click opens the colour dialog and does not return until it is closed.
                     WhenModalOpens([](QWidget* d) { return qobject_cast<QColorDialog*>(d) != nullptr; },
                                    [](QWidget* d) {
                                      auto* dialog = static_cast<QColorDialog*>(d);
                                      dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
                                      dialog->accept();
                                    });
                     QTest::mouseClick(Control<QPushButton>(popup, 1073), Qt::LeftButton);
                   });
    QTest::mouseClick(button, Qt::LeftButton);
    Click(sheet, 1);
  });
  // Red is the low byte of a stored colour, so the dialog's red 0x12, green 0x34, blue 0x56
  // becomes 0x563412. The 0x123456 set at the start is thus a different colour.
  EXPECT_EQ(record(rect).pen().colour, 0x563412u);
}

TEST_F(PropertySheet, ApplyThenCancelKeepsWhatWasApplied) {
  const int rect = drawRectangle();
  // Copied now, to show at the end that Apply followed by Cancel leaves the defaults alone.
  const ObjectDefaults defaults = viewState().defaults;
  // Drawing has marked the document as changed; cleared so that the check at the end sees the
  // effect of Apply.
  doc().setModified(false);
  withSheet([&](CObjectProperty& sheet) {
    QWidget* pen = ShowPage(sheet, 151);
    Control<QComboBox>(pen, 1000)->setCurrentIndex(2);  // 点線
    QWidget* brush = ShowPage(sheet, 152);
    auto* transparent = Control<QCheckBox>(brush, 1043);
    // A new rectangle starts transparent. While the box is ticked, the colour button and its label
    // are locked, so it has to be cleared before a colour can be chosen.
    EXPECT_TRUE(transparent->isChecked());
    EXPECT_FALSE(Control<QWidget>(brush, 1076)->isEnabled());
    EXPECT_FALSE(Control<QLabel>(brush, 1078)->isEnabled());
    QTest::mouseClick(transparent, Qt::LeftButton);
    EXPECT_TRUE(Control<QWidget>(brush, 1076)->isEnabled());
    WhenModalOpens([](QWidget* w) { return w->objectName() == "155"; },
                   [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, Control<QWidget>(w, 1074 + 33)->geometry().center()); });
    QTest::mouseClick(Control<QWidget>(brush, 1076), Qt::LeftButton);
    auto* apply = Control<QPushButton>(&sheet, kApplyButtonId);
    EXPECT_TRUE(apply->isEnabled());
    Click(sheet, kApplyButtonId);
    // Apply goes grey again once the changes are written, and the sheet stays open.
    EXPECT_FALSE(apply->isEnabled());
    // Both changed pages were written, not only the one in front.
    EXPECT_EQ(record(rect).pen().style, kPenDot);
    // Flag 1 means filled for a rectangle, the opposite of the transparent box on the page.
    EXPECT_EQ(record(rect).flag(), 1);
    EXPECT_EQ(record(rect).brush().colour, PaletteColour(33));
    // A change made after Apply, which Cancel has to drop: the pen stays dotted.
    Control<QComboBox>(pen, 1000)->setCurrentIndex(0);
    Click(sheet, 2);
  });
  EXPECT_EQ(record(rect).pen().style, kPenDot);
  EXPECT_EQ(record(rect).brush().colour, 0xffc0c0u);
  EXPECT_TRUE(doc().modified());
  // Compare the next test, where OK does pass the attributes on to new objects.
  EXPECT_EQ(viewState().defaults, defaults);
}

TEST_F(PropertySheet, NewObjectsTakeTheAttributesOfTheLastOk) {
  const int first = drawWith(command::kToolRoundRectangle, pagePoint(100, 100), pagePoint(300, 250));
  withSheet([&](CObjectProperty& sheet) {
    Control<QComboBox>(ShowPage(sheet, 151), 1000)->setCurrentIndex(5);
    QTest::mouseClick(Control<QCheckBox>(ShowPage(sheet, 152), 1043), Qt::LeftButton);
    QWidget* round = ShowPage(sheet, 153);
    auto* width = Control<QLineEdit>(round, 1003);
    EXPECT_EQ(width->text(), "5");
    struct Case {
      const char* text;
      const char* message;
    };
    // 0 is a whole number outside the range and gets the range message; x and the empty text are
    // no numbers and get the other one.
    for (const Case& c : {Case{"0", "1 から 30 までの整数を入力してください。"}, Case{"x", "整数を入力してください。"}, Case{"", "整数を入力してください。"}}) {
      Type(width, c.text);
      box_.shown.clear();
      Click(sheet, 1);
      EXPECT_TRUE(sheet.isVisible()) << c.text;
      EXPECT_EQ(box_.lastText(), c.message) << c.text;
    }
    Type(width, "29");
    // Two clicks from 29: the first reaches the limit of 30, the second has to stay there.
    QTest::mouseClick(Control<UpDownControl>(round, 1025)->upButton(), Qt::LeftButton);
    QTest::mouseClick(Control<UpDownControl>(round, 1025)->upButton(), Qt::LeftButton);
    EXPECT_EQ(width->text(), "30");
    Type(Control<QLineEdit>(round, 1004), "12");
    Click(sheet, 1);
  });
  EXPECT_EQ(record(first).cornerWidth(), 30);
  EXPECT_EQ(record(first).cornerHeight(), 12);
  // Drawn without opening the sheet, so its pen, fill and corners can come just from the defaults
  // of the last OK.
  const int second = drawWith(command::kToolRoundRectangle, pagePoint(100, 400), pagePoint(300, 500));
  ASSERT_NE(second, first);
  EXPECT_EQ(record(second).pen().style, kPenDashDotDot);
  EXPECT_EQ(record(second).flag(), 1);
  // Transparency was switched off but no colour picked, and the fill is then white.
  EXPECT_EQ(record(second).brush().colour, 0xffffffu);
  EXPECT_EQ(record(second).cornerWidth(), 30);
  EXPECT_EQ(record(second).cornerHeight(), 12);
}

TEST_F(PropertySheet, FontPageStoresTheBuiltFont) {
  const int text = addText();
  withSheet([&](CObjectProperty& sheet) {
    QWidget* page = ShowPage(sheet, 150);
    auto* face = Control<QComboBox>(page, 1000);
    auto* size = Control<QComboBox>(page, 1001);
    // The three faces the fixture puts in place of the installed ones.
    ASSERT_EQ(face->count(), 3);
    EXPECT_EQ(face->currentText(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(size->currentText(), "18");
    EXPECT_EQ(size->count(), 17);
    EXPECT_EQ(size->itemText(16), "72");
    face->setCurrentIndex(0);
    size->setFocus();
    size->lineEdit()->selectAll();
    // Typed key by key, because the length limit acts on the user's input: of 1234 the first three
    // characters remain.
    QTest::keyClicks(size->lineEdit(), "1234");
    EXPECT_EQ(size->currentText(), "123");  // three characters at most
    size->setEditText("24");
    // On this page 1043 is not the brush page's transparent box, though the number is the same.
    // The two boxes clicked here give the bold weight and the strike-out, and italic stays off.
    QTest::mouseClick(Control<QCheckBox>(page, 1043), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>(page, 1056), Qt::LeftButton);
    testing::SavePicture(*page, "font_page");
    Click(sheet, 1);
  });
  const Font font = record(text).font();
  EXPECT_EQ(font.face(), "IPAGothic");
  EXPECT_EQ(font.height, 24);
  EXPECT_EQ(font.weight, 700);
  EXPECT_EQ(font.strikeOut, 1);
  EXPECT_EQ(font.italic, 0);
  // OK on the font page also makes this font the default for new texts.
  EXPECT_EQ(viewState().defaults.font, font);

  // A face that is not installed opens on the first; a size that is no number stores 0.
  Font missing = font;
  missing.setFace("Nowhere Sans");
  change(text, [&](ObjectRecord& r) { r.setFont(missing); });
  withSheet([&](CObjectProperty& sheet) {
    QWidget* page = ShowPage(sheet, 150);
    // The list falls back to its first face, and OK then writes that face into the text although
    // nobody picked it. The missing name is lost.
    EXPECT_EQ(Control<QComboBox>(page, 1000)->currentIndex(), 0);
    Control<QComboBox>(page, 1001)->setEditText("ab");
    Click(sheet, 1);
  });
  EXPECT_EQ(record(text).font().height, 0);
  EXPECT_EQ(record(text).font().face(), "IPAGothic");
}

TEST_F(PropertySheet, ContextMenuOpensTheSheetAndTheViewDrawsTheChoice) {
  const int rect = drawRectangle();
  doc().setModified(false);
  bool opened = false;
  // Set up before the menu is opened, since the sheet, and the colour popup within it, open one
  // inside the other from the single context menu event below.
  WhenModalOpens([](QWidget* w) { return w->objectName() == "CObjectProperty"; },
                 [&](QWidget* w) {
                   opened = true;
                   auto& sheet = *static_cast<CObjectProperty*>(w);
                   QWidget* brush = ShowPage(sheet, 152);
                   QTest::mouseClick(Control<QCheckBox>(brush, 1043), Qt::LeftButton);
                   WhenModalOpens([](QWidget* p) { return p->objectName() == "155"; },
                                  [](QWidget* p) { QTest::mouseClick(p, Qt::LeftButton, {}, Control<QWidget>(p, 1074 + 1)->geometry().center()); });
                   QTest::mouseClick(Control<QWidget>(brush, 1076), Qt::LeftButton);
                   Click(sheet, 1);
                   // Closes a sheet whose OK was refused, so that the test fails on its checks
                   // instead of hanging.
                   if (sheet.isVisible()) sheet.reject();
                 });
  // The menu runs its own event loop while it is open, so the choice is queued beforehand and made
  // from inside that loop. An ASSERT in the lambda ends the lambda and not the test, which is why
  // opened is asserted later.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The menu's actions are named by their command number.
    auto* properties = menu->findChild<QAction*>("32797");
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->text(), "ﾌﾟﾛﾊﾟﾃｨ(&P)...");
    menu->setActiveAction(properties);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  // Lies within the rectangle drawn from 100,100 to 300,250, so the menu opens on it; the same
  // point is read from the picture at the end.
  const QPoint inside = pagePoint(200, 175);
  QContextMenuEvent event(QContextMenuEvent::Mouse, inside, view_->mapToGlobal(inside));
  QApplication::sendEvent(view_, &event);
  // Runs what is still queued before the results are checked.
  QApplication::processEvents();
  ASSERT_TRUE(opened);
  EXPECT_EQ(record(rect).flag(), 1);
  EXPECT_EQ(viewState().defaults.filled, 1);
  EXPECT_EQ(viewState().defaults.brush.colour, 0x0000ffu);
  EXPECT_TRUE(doc().modified());
  // The stored 0x0000ff has to appear as red in the view, which shows that the byte order is
  // turned round for drawing too.
  EXPECT_EQ(view_->grab().toImage().pixel(inside), qRgb(255, 0, 0));
}

TEST(FontFaces, ScalableFamiliesAndTheMappedWindowsNames) {
  const std::vector<std::string> faces = InstalledFaces();
  ASSERT_FALSE(faces.empty());
  const QStringList families = QFontDatabase::families();
  for (std::size_t i = 0; i < faces.size(); ++i) {
    EXPECT_TRUE(FontPageLogic::Storable(faces[i])) << faces[i];
    // A face listed twice would count 2 here.
    EXPECT_EQ(std::count(faces.begin(), faces.end(), faces[i]), 1) << faces[i];
    const QString family = QString::fromStdString(faces[i]);
    // Windows names that are mapped to other fonts are not among Qt's families, so the scalable
    // test applies to real families alone.
    if (families.contains(family)) {
      EXPECT_TRUE(QFontDatabase::isScalable(family)) << faces[i];
    }
  }
  // The two Windows names are offered because of these fonts, so without them the checks below
  // would fail for a reason outside the code.
  ASSERT_TRUE(families.contains("IPAPGothic") && families.contains("IPAGothic"));  // the setup installs them
  EXPECT_NE(std::find(faces.begin(), faces.end(), "ＭＳ Ｐゴシック"), faces.end());
  EXPECT_NE(std::find(faces.begin(), faces.end(), "ＭＳ ゴシック"), faces.end());
}

TEST(LineStyleCombo, ItemsDrawTheirLabelAndSampleLine) {
  CLineStyleCombo combo;
  ASSERT_EQ(combo.count(), 6);
  const QStringList labels = {"透明", "実線", "点線", "破線", "一点鎖線", "二点鎖線"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(combo.itemText(i), labels[i]);
    // The data of each item is its own index, so the index can serve as the pen style.
    EXPECT_EQ(combo.itemData(i).toInt(), i);
  }
  auto draw = [&](int index, bool focused) {
    QImage image(200, 20, QImage::Format_RGB32);
    // Red occurs nowhere in an item, so a spot left unpainted would show up against the expected
    // white.
    image.fill(Qt::red);
    QPainter painter(&image);
    PaintLineStyleItem(painter, image.rect(), index, focused, combo.font());
    return image;
  };
  // Counts black pixels on row 10, where the sample line lies; from is included and to is not.
  auto blackOnMiddle = [](const QImage& image, int from, int to) {
    int black = 0;
    for (int x = from; x < to; ++x) black += image.pixel(x, 10) == qRgb(0, 0, 0) ? 1 : 0;
    return black;
  };
  const QImage solid = draw(1, false);
  EXPECT_EQ(solid.pixel(64, 10), qRgb(255, 255, 255));
  // The line covers columns 65 to 198, which is 134 pixels without a gap. Column 64 is still
  // white.
  EXPECT_EQ(blackOnMiddle(solid, 65, 199), 199 - 65);
  EXPECT_EQ(solid.pixel(130, 9), qRgb(255, 255, 255));  // one pixel wide
  const QImage dashed = draw(3, false);
  const int dashes = blackOnMiddle(dashed, 65, 199);
  // Dashes have gaps, so fewer than 134 pixels are black, but clearly more than a few.
  EXPECT_GT(dashes, 30);
  EXPECT_LT(dashes, 199 - 65);
  EXPECT_EQ(blackOnMiddle(draw(0, false), 65, 200), 0);
  const QImage focused = draw(0, true);
  // The focused item has a black frame along its outermost pixels. Item 0 is drawn so that no
  // sample line gets in the way of the white centre.
  EXPECT_EQ(focused.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(focused.pixel(199, 19), qRgb(0, 0, 0));
  EXPECT_EQ(focused.pixel(100, 10), qRgb(255, 255, 255));
}

TEST(ColourButton, PicturesWithTheColourFourPixelsInside) {
  ColourButton button;
  button.setFill(0x0000ff);
  const QImage up = button.grab().toImage();
  EXPECT_EQ(button.pictureName(), std::string("COLBTNU"));
  // Pixel 4 is the first one inside a border of four, and width - 5 the last; their neighbours at
  // 3 and width - 4 still belong to the button's picture.
  EXPECT_EQ(up.pixel(4, 4), qRgb(255, 0, 0));
  EXPECT_EQ(up.pixel(button.width() - 5, button.height() - 5), qRgb(255, 0, 0));
  EXPECT_NE(up.pixel(3, 3), qRgb(255, 0, 0));
  EXPECT_NE(up.pixel(button.width() - 4, button.height() - 4), qRgb(255, 0, 0));
  // Without a fill, the disabled button shows its own picture with no colour on it.
  button.setFill(std::nullopt);
  button.setEnabled(false);
  EXPECT_EQ(button.pictureName(), std::string("COLBTNX"));
  EXPECT_NE(button.grab().toImage().pixel(4, 4), qRgb(255, 0, 0));
  for (const char* name : {"COLBTNU", "COLBTND", "COLBTNF", "COLBTNX"}) EXPECT_FALSE(ColourButtonPicture(name, {48, 24}).isNull()) << name;
}

// The font sample shows whole, some white left at each side, whatever the size and zoom.
TEST(FontSampleBox, TheSampleIsNeverCutAtItsSides) {
  // Pairs of font height and zoom: small and usual sizes, the largest in the list, and a medium
  // one enlarged four times.
  for (const auto& [height, zoom] : {std::pair{9, 1.0f}, std::pair{18, 1.0f}, std::pair{72, 1.0f}, std::pair{36, 4.0f}}) {
    ScreenMetrics screen;
    screen.zoomX = screen.zoomY = zoom;
    FontSample sample(screen);
    sample.resize(260, 80);
    Font font = DefaultFont();
    font.height = height;
    sample.display(font, 0x000000);
    const QImage picture = sample.grab().toImage();
    // The bounds start inside out, so the first dark pixel sets all four. If there is none, right
    // stays -1 and the ASSERT below catches an empty sample.
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (qGray(picture.pixel(x, y)) < 128) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << height;
    // At least two light columns are left on each side and one light row above and below. In a
    // picture 260 wide the ink has to keep within columns 2 to 257.
    EXPECT_GE(left, 2) << height << " at " << zoom;
    EXPECT_LE(right, picture.width() - 3) << height << " at " << zoom;
    EXPECT_GE(top, 1) << height << " at " << zoom;
    EXPECT_LE(bottom, picture.height() - 2) << height << " at " << zoom;
    // The ink's middle may be up to 4 pixels off the box's middle, since glyphs carry uneven space
    // at their sides.
    EXPECT_NEAR((left + right) / 2.0, picture.width() / 2.0, 4) << "centred";
  }
}

TEST(BrushPreview, TransparentShowsTheWordOnGrey) {
  BrushPreview preview;
  // A colour is passed along with transparent and must not show: the box is grey.
  preview.display(true, 0x00ff00);
  const QImage grey = preview.grab().toImage();
  EXPECT_EQ(grey.pixel(1, 1), qRgb(0x80, 0x80, 0x80));
  // Counts pure black pixels as proof that a word was drawn, without depending on the exact shapes
  // of its letters.
  int black = 0;
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) black += grey.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
  EXPECT_GT(black, 20);
  preview.display(false, 0x00ff00);
  const QImage green = preview.grab().toImage();
  EXPECT_EQ(green.pixel(green.width() / 2, green.height() / 2), qRgb(0, 255, 0));
}

}  // namespace
}  // namespace qv::image

namespace qv::image {
namespace {

// Saves the picture under $QV620_SCREENSHOT_DIR when it is set.
void Screenshot(QWidget& widget, const QString& name) {
  // Unset in an ordinary run, which then writes no pictures. The directory has to exist already,
  // since saving a picture does not create one.
  const QByteArray dir = qgetenv("QV620_SCREENSHOT_DIR");
  if (!dir.isEmpty()) widget.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Every page whole within the sheet, in pictures for the screenshots script.
TEST_F(PropertySheet, ScreenshotsOfEveryPageAndThePopup) {
  drawWith(command::kToolRoundRectangle, pagePoint(100, 100), pagePoint(300, 250));
  // Walks through the sheet's own tabs, so the same steps serve the shape's four pages and the
  // text's two.
  auto shoot = [&](CObjectProperty& sheet) {
    for (int i = 0; i < sheet.tabs()->count(); ++i) {
      QWidget* page = ShowPage(sheet, sheet.tabs()->widget(i)->objectName().toInt());
      QApplication::processEvents();
      // A page smaller than its minimum would have controls cut off or overlapping.
      EXPECT_GE(page->width(), page->minimumSizeHint().width()) << page->objectName().toStdString();
      EXPECT_GE(page->height(), page->minimumSizeHint().height()) << page->objectName().toStdString();
      Screenshot(sheet, "object-property-" + page->objectName());
    }
  };
  withSheet([&](CObjectProperty& sheet) {
    shoot(sheet);
    QWidget* brush = ShowPage(sheet, 152);
    // The colour button is locked while the object is transparent, so the box is cleared first or
    // the popup would not open.
    QTest::mouseClick(Control<QCheckBox>(brush, 1043), Qt::LeftButton);
    WhenModalOpens([](QWidget* w) { return w->objectName() == "155"; },
                   [](QWidget* w) {
                     // The pointer is placed on a cell so that the picture shows the hot marking;
                     // the click on the same cell then closes the popup.
                     MoveOver(w, Control<QWidget>(w, 1074 + 20)->geometry().center());
                     QApplication::processEvents();
                     Screenshot(*w, "colour-popup-155");
                     QTest::mouseClick(w, Qt::LeftButton, {}, Control<QWidget>(w, 1074 + 20)->geometry().center());
                   });
    QTest::mouseClick(Control<QWidget>(brush, 1076), Qt::LeftButton);
    // Taken after the choice, with the brush page showing a filled object.
    Screenshot(sheet, "object-property-152-filled");
  });
  addText();
  withSheet(shoot);
}

}  // namespace
}  // namespace qv::image
