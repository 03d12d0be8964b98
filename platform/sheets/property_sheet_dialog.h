// The sheet window of the property-sheet host: one tab per page in the order added, OK,
// Cancel, Apply and Help, and the page protocol that drives each page's procedure.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "platform/sheets/compstui.h"

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace qv::sheets {

// Object names of the sheet's own controls (the ids a Windows property sheet gives them).
inline constexpr char kTabsName[] = "12320";
inline constexpr char kOkName[] = "1";
inline constexpr char kCancelName[] = "2";
inline constexpr char kApplyName[] = "12321";
inline constexpr char kHelpName[] = "9";

class PropertySheetDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PropertySheetDialog(QWidget* parent = nullptr);

  // Records a page; its widget is made when the sheet is built. Returns the page's handle.
  LONG_PTR addPage(const PROPSHEETPAGEW& page);
  // Makes the page widgets, sends each WM_INITDIALOG and activates the first page.
  void build(bool withApply);

  std::size_t pageCount() const { return pages_.size(); }
  // Whether the sheet was closed with OK (after the pages applied).
  bool acceptedWithOk() const { return acceptedWithOk_; }

  // Messages from pages (see SendSheetMessage).
  Q_INVOKABLE qintptr sheetMessage(uint message, quintptr wParam, qintptr lParam);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Page {
    PROPSHEETPAGEW sheet{};
    std::u16string title;
    QWidget* widget = nullptr;
    bool initialised = false;
  };

  INT_PTR send(Page& page, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR notify(Page& page, UINT code);
  Page* current();
  void pageChanged(int index);
  bool applyPages();  // false when the active page refuses to be left
  void okClicked();
  void cancelClicked();
  void applyClicked();
  void helpClicked();
  void updateHelp();

  QTabWidget* tabs_;
  QDialogButtonBox* buttons_;
  QPushButton* apply_ = nullptr;
  QPushButton* help_ = nullptr;
  std::vector<Page> pages_;
  int active_ = -1;
  bool acceptedWithOk_ = false;
  bool focusShown_ = false;  // the first activation showed the focus
};

}  // namespace qv::sheets
