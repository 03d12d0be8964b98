// The print area dialog's four edits and buttons.
#include "ui/widgets/area_dialog_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialog_texts.h"
#include "ui/widgets/dialog_message_box.h"
#include "ui/widgets/qt_text.h"

namespace qv::ui {
namespace {

// Shows four area values in a grid of edits and leaves judging them to the AreaDialog it holds.
// The constructor fills the edits from that object's texts; OK collects them again and offers them
// to accept(), and the dialog closes with 1 only when no message comes back. Each other way out
// goes through reject().
QString Text(int control) { return ToQString(DialogText(kDialogArea, control)); }

// The position in this array is also the index into AreaTexts and edits_, so a change of order
// here must be matched in the texts AreaDialog gives and accepts.
constexpr int kEditIds[4] = {kControlAreaLeft, kControlAreaTop, kControlAreaWidth, kControlAreaHeight};

}  // namespace

AreaDialogWidget::AreaDialogWidget(SheetState& state, QWidget* parent) : QDialog(parent), dialog_(state) {
  setObjectName(QString::number(kDialogArea));
  setWindowTitle(Text(kDialogCaption));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const AreaTexts texts = dialog_.texts();
  for (int i = 0; i < 4; ++i) {
    auto* edit = new QLineEdit(ToQString(texts[i]), this);
    edit->setObjectName(QString::number(kEditIds[i]));
    edit->setMaxLength(kAreaMaxChars);
    edit->setFixedWidth(48);
    auto* label = new QLabel(Text(kEditIds[i]), this);
    label->setBuddy(edit);
    // Fills downwards first: i = 0 to 3 lands at row and column (0,0), (1,0), (0,4) and (1,4).
    // Each group takes three columns, which leaves column 3 free as the gap widened below.
    const int row = i % 2, column = (i / 2) * 4;
    grid->addWidget(label, row, column, Qt::AlignRight);
    grid->addWidget(edit, row, column + 1);
    grid->addWidget(new QLabel(Text(-1), this), row, column + 2);
    edits_[i] = edit;
  }
  grid->setColumnMinimumWidth(3, 16);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(Text(kControlOk), this);
  ok->setObjectName(QString::number(kControlOk));
  ok->setDefault(true);
  auto* cancel = new QPushButton(Text(kControlCancel), this);
  cancel->setObjectName(QString::number(kControlCancel));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &AreaDialogWidget::okClicked);
  connect(cancel, &QPushButton::clicked, this, &AreaDialogWidget::reject);
}

// Qt also calls this for Escape and for closing the window, so every cancel gives 2 instead of
// QDialog's own 0.
void AreaDialogWidget::reject() { done(2); }

void AreaDialogWidget::okClicked() {
  AreaTexts texts;
  for (int i = 0; i < 4; ++i) texts[i] = FromQString(edits_[i]->text());
  // A message means the texts were refused: it is shown and the dialog stays open with the typed
  // texts still in the edits.
  if (auto message = dialog_.accept(texts)) {
    ShowDialogMessage(this, *message);
    return;
  }
  done(1);
}

int RunAreaDialog(SheetState& state, QWidget* owner) {
  AreaDialogWidget dialog(state, owner);
  return dialog.exec();
}

}  // namespace qv::ui
