// The paper settings page's controls.
#include "ui/widgets/paper_settings_page_widget.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "ui/dialog_texts.h"
#include "ui/strings.h"
#include "ui/widgets/qt_text.h"

namespace qv::ui {

// Builds a page of one button and its explaining text, with no settings to fill or store. A click
// asks page_ to start the tool, and a box opens only if that returns a message.
PaperSettingsPageWidget::PaperSettingsPageWidget(SheetState& state, QWidget* parent)
    : SheetPageWidget(state, kDialogPaperSettings, parent), page_(state) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setHorizontalSpacing(16);
  auto* start = new QPushButton(LabelText(DialogText(kDialogPaperSettings, kControlStartTool)), this);
  start->setObjectName(QString::number(kControlStartTool));
  start->setMinimumWidth(96);
  auto* text = new QLabel(LabelText(DialogText(kDialogPaperSettings, kControlPaperSettingsText)), this);
  text->setWordWrap(true);
  // Lets a screen reader give the explanation with the button, as the label is not tied to it
  // otherwise.
  start->setAccessibleDescription(text->text());
  layout->addWidget(start, 0, 0, Qt::AlignTop);
  layout->addWidget(text, 0, 1, Qt::AlignTop);
  layout->setColumnStretch(1, 1);
  // The empty row 1 takes the spare height, which keeps button and text at the top.
  layout->setRowStretch(1, 1);
  connect(start, &QPushButton::clicked, this, [this] {
    if (std::optional<DialogMessage> message = page_.startTool()) {
      QMessageBox box(QMessageBox::NoIcon, ToQString(message->caption), LabelText(message->text), QMessageBox::Ok, this);
      box.exec();
    }
  });
}

}  // namespace qv::ui
