// The host's sheet window and its page protocol.
#include "platform/sheets/property_sheet_dialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/sheets/sheet_messages.h"

namespace qv::sheets {
namespace {

void FocusFirstControl(QWidget* page) {
  if (!page) return;
  for (QWidget* control : page->findChildren<QWidget*>())
    if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && control->isVisibleTo(page)) {
      control->setFocus(Qt::TabFocusReason);
      control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
      return;
    }
}

}  // namespace

PropertySheetDialog::PropertySheetDialog(QWidget* parent) : QDialog(parent) {
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(kTabsName);
  layout->addWidget(tabs_);
  buttons_ = new QDialogButtonBox(this);
  layout->addWidget(buttons_);
}

LONG_PTR PropertySheetDialog::addPage(const PROPSHEETPAGEW& page) {
  Page added;
  added.sheet = page;
  if (page.pszTitle) {
    const char16_t* end = page.pszTitle;
    while (*end) ++end;
    added.title.assign(page.pszTitle, end);
  }
  added.sheet.pszTitle = nullptr;  // the caller's text may not outlive the call
  pages_.push_back(std::move(added));
  return static_cast<LONG_PTR>(pages_.size());
}

void PropertySheetDialog::build(bool withApply) {
  QPushButton* ok = buttons_->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(kOkName);
  ok->setDefault(true);
  QPushButton* cancel = buttons_->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(kCancelName);
  connect(ok, &QPushButton::clicked, this, &PropertySheetDialog::okClicked);
  connect(cancel, &QPushButton::clicked, this, &PropertySheetDialog::cancelClicked);
  if (withApply) {
    apply_ = buttons_->addButton(QDialogButtonBox::Apply);
    apply_->setObjectName(kApplyName);
    apply_->setEnabled(false);
    connect(apply_, &QPushButton::clicked, this, &PropertySheetDialog::applyClicked);
  }
  bool anyHelp = false;
  for (const Page& page : pages_) anyHelp = anyHelp || (page.sheet.dwFlags & PSP_HASHELP);
  if (anyHelp) {
    help_ = buttons_->addButton(QDialogButtonBox::Help);
    help_->setObjectName(kHelpName);
    connect(help_, &QPushButton::clicked, this, &PropertySheetDialog::helpClicked);
  }

  for (Page& page : pages_) {
    page.widget = new QWidget;
    tabs_->addTab(page.widget, QString::fromUtf16(page.title.data(), static_cast<qsizetype>(page.title.size())));
  }
  // Every page is made at once, so the sheet takes the size of its largest page.
  for (Page& page : pages_) {
    page.initialised = true;
    if (page.sheet.pfnDlgProc)
      page.sheet.pfnDlgProc(WindowOf(page.widget), WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&page.sheet));
  }
  connect(tabs_, &QTabWidget::currentChanged, this, &PropertySheetDialog::pageChanged);
  if (pages_.empty()) return;
  pageChanged(tabs_->currentIndex());
  // The sheet opens with the first control of its first page in focus.
  FocusFirstControl(pages_.front().widget);
  // Ctrl+Tab and Ctrl+PageDown turn to the next page, with Shift or PageUp to the previous one,
  // wherever the focus is.
  const auto turn = [this](int step) {
    const int count = tabs_->count();
    tabs_->setCurrentIndex((tabs_->currentIndex() + step + count) % count);
    FocusFirstControl(tabs_->currentWidget());
  };
  for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn] { turn(1); });
  for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn] { turn(-1); });
}

INT_PTR PropertySheetDialog::send(Page& page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!page.initialised || !page.sheet.pfnDlgProc) return 0;
  return page.sheet.pfnDlgProc(WindowOf(page.widget), message, wParam, lParam);
}

INT_PTR PropertySheetDialog::notify(Page& page, UINT code) {
  NMHDR header{WindowOf(this), 0, code};
  return send(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

PropertySheetDialog::Page* PropertySheetDialog::current() {
  if (active_ < 0 || active_ >= static_cast<int>(pages_.size())) return nullptr;
  return &pages_[static_cast<std::size_t>(active_)];
}

void PropertySheetDialog::pageChanged(int index) {
  // Leaving a page cannot be refused: it stores its controls, then the new one fills its own.
  if (Page* left = current(); left && active_ != index) notify(*left, PSN_KILLACTIVE);
  active_ = index;
  if (Page* entered = current()) notify(*entered, PSN_SETACTIVE);
  updateHelp();
}

void PropertySheetDialog::updateHelp() {
  if (!help_) return;
  const Page* page = current();
  help_->setEnabled(page && (page->sheet.dwFlags & PSP_HASHELP));
}

bool PropertySheetDialog::applyPages() {
  if (Page* page = current(); page && notify(*page, PSN_KILLACTIVE) != 0) return false;
  for (Page& page : pages_) notify(page, PSN_APPLY);
  if (apply_) apply_->setEnabled(false);
  return true;
}

void PropertySheetDialog::okClicked() {
  if (!applyPages()) return;
  acceptedWithOk_ = true;
  accept();
}

void PropertySheetDialog::cancelClicked() { reject(); }

void PropertySheetDialog::applyClicked() {
  // The active page stays open: it fills itself again from what it just stored.
  if (applyPages())
    if (Page* page = current()) notify(*page, PSN_SETACTIVE);
}

void PropertySheetDialog::helpClicked() {
  if (Page* page = current(); page && (page->sheet.dwFlags & PSP_HASHELP)) notify(*page, PSN_HELP);
}

void PropertySheetDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (Page* page = current()) send(*page, WM_HELP, 0, 0);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool PropertySheetDialog::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // Activation gives the focus back without showing it; the sheet shows where it is at once, as
  // after a Tab, though the window has not seen a key yet.
  if (event->type() == QEvent::WindowActivate && !focusShown_) {
    focusShown_ = true;
    QMetaObject::invokeMethod(this, [this] {
      setAttribute(Qt::WA_KeyboardFocusChange);
      if (QWidget* focus = focusWidget()) focus->update();
    }, Qt::QueuedConnection);
  }
  return handled;
}

qintptr PropertySheetDialog::sheetMessage(uint message, quintptr, qintptr) {
  if (message == PSM_CHANGED) {
    if (apply_) apply_->setEnabled(true);
    return 1;
  }
  return 0;
}

}  // namespace qv::sheets
