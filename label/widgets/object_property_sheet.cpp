// The object property sheet.
#include "label/widgets/object_property_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "label/properties/brush_page_logic.h"
#include "label/properties/font_page_logic.h"
#include "label/properties/pen_page_logic.h"
#include "label/properties/position_page_logic.h"
#include "label/properties/property_pages.h"
#include "label/properties/property_texts.h"
#include "label/properties/round_page_logic.h"
#include "label/widgets/brush_page.h"
#include "label/widgets/font_page.h"
#include "label/widgets/pen_page.h"
#include "label/widgets/position_page.h"
#include "label/widgets/round_page.h"

namespace qv::image {
namespace {

// Shows one tab for each property page that suits the object's kind and writes the edits back on
// OK or Apply. A page is activated when its tab first comes to the front or is returned to, and it
// must pass its check before another tab can replace it. OK and Apply share one routine, which
// checks the front page and then applies the shown pages in tab order. The pages share the sheet's
// context, and the index of the front page decides which one is checked.
PropertyPage* MakePage(int id, PropertySheetContext& context) {
  switch (id) {
    case kPositionPageId: return new CPosSet(context);
    case kPenPageId: return new CPenSet(context);
    case kBrushPageId: return new CBrushSet(context);
    case kRoundPageId: return new CRoundSet(context);
    case kFontPageId: return new CSetFont(context);
    // Every id that PagesOfKind returns needs a case above, because the constructor uses the new
    // page at once.
    default: return nullptr;
  }
}

}  // namespace

CObjectProperty::CObjectProperty(ImageViewState& view, int index, papers::MessageBox& messages, QWidget* parent)
    : QDialog(parent), context_{view, index, messages, {}}, tabs_(new QTabWidget(this)) {
  setObjectName(QStringLiteral("CObjectProperty"));
  setWindowTitle(QString::fromUtf8(text::kObjectPropertyTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  for (int id : PagesOfKind(view.document().object(index).kind())) {
    PropertyPage* page = MakePage(id, context_);
    pages_.push_back(page);
    tabs_->addTab(page, page->title());
    // The button is created after the pages, so a page must not emit changed while it is being
    // constructed.
    connect(page, &PropertyPage::changed, this, [this] { applyButton_->setEnabled(true); });
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  applyButton_ = buttons->button(QDialogButtonBox::Apply);
  applyButton_->setObjectName(QString::number(kApplyButtonId));
  applyButton_->setEnabled(false);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CObjectProperty::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CObjectProperty::reject);
  connect(applyButton_, &QPushButton::clicked, this, &CObjectProperty::apply);
  connect(tabs_, &QTabWidget::currentChanged, this, &CObjectProperty::pageChanged);
  // Tab changes are connected only after the tabs are added, so the first page has to be activated
  // by hand.
  if (!pages_.empty()) pages_.front()->activate();
}

CObjectProperty::~CObjectProperty() = default;

PropertyPage* CObjectProperty::page(int dialogId) const {
  // Pages are found by their object name, the dialog id in decimal; an id this object's kind has
  // no page for gives null.
  for (PropertyPage* p : pages_)
    if (p->objectName() == QString::number(dialogId)) return p;
  return nullptr;
}

void CObjectProperty::pageChanged(int index) {
  if (index == current_ || index < 0) return;
  // A page whose edits do not pass cannot be left.
  if (const auto refusal = pages_[static_cast<std::size_t>(current_)]->check()) {
    {
      // The tab widget has already switched when this runs, so the old tab is put back with
      // signals blocked, before the refusal is shown.
      const QSignalBlocker blocker(tabs_);
      tabs_->setCurrentIndex(current_);
    }
    pages_[static_cast<std::size_t>(current_)]->refuse(*refusal);
    return;
  }
  current_ = index;
  pages_[static_cast<std::size_t>(index)]->activate();
}

bool CObjectProperty::applyPages() {
  if (pages_.empty()) return true;
  // Checking the front page is enough here: the other visited pages passed their check when they
  // were left.
  if (const auto refusal = pages_[static_cast<std::size_t>(current_)]->check()) {
    pages_[static_cast<std::size_t>(current_)]->refuse(*refusal);
    return false;
  }
  // The pages applied together are one change of the image.
  CQV620PAPDoc::Edit edit(context_.document(), EditKind::Properties);
  bool done = true;
  for (std::size_t i = 0; i < pages_.size() && done; ++i) {
    // Pages that were not shown are skipped, since they hold no edits. The first page that refuses
    // ends the loop.
    if (!pages_[i]->shown() || pages_[i]->apply()) continue;
    done = false;
    // Without the blocker, pageChanged would run with the old current_ and check that page again
    // before the switch.
    const QSignalBlocker blocker(tabs_);
    tabs_->setCurrentIndex(static_cast<int>(i));
    current_ = static_cast<int>(i);
  }
  // The callback also runs after a refusal, because pages before the refusing one have been
  // applied by then and the view must show it.
  if (applied) applied();
  return done;
}

bool CObjectProperty::apply() {
  if (!applyPages()) return false;
  // Reached only on success; after a refusal the button stays enabled for another try.
  applyButton_->setEnabled(false);
  return true;
}

void CObjectProperty::accept() {
  // A refusal leaves the sheet open.
  if (applyPages()) QDialog::accept();
}

}  // namespace qv::image
