// The about box: the application icon, the version text and OK.
#include "tool/app/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tool/app/bar_pictures.h"

// Mixes Windows line breaks with a bare line feed; the constructor evens them out before display.
const char kAboutText[] = "\r\nZAM QV-610/QV-620 用紙設定ﾂｰﾙ          \r\n\nﾊﾞｰｼﾞｮﾝ  2.00";

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QString::number(kDialogId));
  setWindowTitle(QStringLiteral("用紙設定ﾂｰﾙのﾊﾞｰｼﾞｮﾝ情報"));
  setModal(true);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("128"));
  icon->setPixmap(bar_pictures::ApplicationIcon().pixmap(32, 32));
  icon->setAccessibleName(QStringLiteral("アイコン"));
  // With the carriage returns gone, the label breaks at the line feeds alone. The "\r\n\n" before
  // the version becomes two line feeds, so the blank line there stays, as does the empty first
  // line.
  auto* text = new QLabel(QString::fromUtf8(kAboutText).remove(QLatin1Char('\r')), this);
  text->setObjectName(QStringLiteral("65535"));
  text->setAccessibleName(QStringLiteral("バージョン情報"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("1"));
  ok->setText(QStringLiteral("OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addSpacing(12);
  // The stretch of 1 gives spare width to the text, while the icon keeps its size at the top.
  row->addWidget(text, 1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(row);
  column->addWidget(buttons);
}
