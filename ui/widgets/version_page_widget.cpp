// The version page's static texts.
#include "ui/widgets/version_page_widget.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/dialog_texts.h"
#include "ui/strings.h"
#include "ui/widgets/qt_text.h"

namespace qv::ui {
namespace {

// The id both selects the dialog text and becomes the object name. The parent owns the returned
// label.
QLabel* Static(int id, QWidget* parent) {
  auto* label = new QLabel(LabelText(DialogText(kDialogVersion, id)), parent);
  label->setObjectName(QString::number(id));
  label->setAccessibleName(label->text().trimmed());
  return label;
}

}  // namespace

// Rows appear in the order they are added, and their texts are read once, here.
VersionPageWidget::VersionPageWidget(SheetState& state, QWidget* parent)
    : SheetPageWidget(state, kDialogVersion, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->addWidget(Static(kVersionProduct, this));
  layout->addWidget(Static(kVersionNumber, this));
  auto* line = new QFrame(this);
  line->setObjectName(QString::number(kVersionSeparator));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  QLabel* resolution = Static(kVersionResolution, this);
  // QLabel's default format would render text that looks like markup as rich text; this shows it
  // literally.
  resolution->setTextFormat(Qt::PlainText);
  layout->addWidget(resolution);
  // The stretch takes the spare height, keeping the rows together at the top.
  layout->addStretch();
}

}  // namespace qv::ui
