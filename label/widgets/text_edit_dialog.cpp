// The text editor (156).
#include "label/widgets/text_edit_dialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "label/editing/editor_texts.h"
#include "label/editing/text_edit_logic.h"

namespace qv::image {

// Turns the object's stored text into editable lines and hands the edited text back in stored
// form. The constructor converts the text once on its way into the edit and wires the two buttons
// to accept and reject. storedText() converts again on each call, so it reflects what the edit
// holds at that moment, whichever button closed the dialog.
CTextEditDlg::CTextEditDlg(const std::string& storedText, QWidget* parent)
    : QDialog(parent), edit_(new QPlainTextEdit) {
  setObjectName(QString::number(kTextEditDialogId));
  setWindowTitle(QString::fromUtf8(text::kTextEditTitle));
  edit_->setObjectName(QString::number(kTextEditControlId));
  edit_->setAccessibleName(QString::fromUtf8(text::kTextEditAccessibleName));
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);  // both scroll bars; lines break only at Enter
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves the focus on to the buttons instead of typing a tab character into the text.
  edit_->setTabChangesFocus(true);
  edit_->setPlainText(QString::fromStdString(EditTextFromStored(storedText)));

  auto* ok = new QPushButton(QString::fromUtf8(text::kOk));
  ok->setObjectName("1");
  auto* cancel = new QPushButton(QString::fromUtf8(text::kCancel));
  cancel->setObjectName("2");
  // Enter starts a new line in the edit, so no button takes it.
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(edit_, 1);
  layout->addLayout(buttons);
  resize(420, 200);
}

// Lines holding あ and B come back as the bytes 82 A0 0D 0A 42.
std::string CTextEditDlg::storedText() const { return StoredTextFromEdit(edit_->toPlainText().toStdString()); }

}  // namespace qv::image
