// Controls of the paper bar.
#include "tool/app/paper_bar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {
// Lays out the printer list, paper list, paper counter and orientation buttons in one row. The
// controls are created first and placed afterwards, because a caption needs an existing control as
// its buddy. No signals are connected and no lists filled here: the owner does that through the
// accessors, or finds a control by its object name, which is its number as text.
QLabel* Label(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  // remove() changes the string in place, hence the copy: the label still shows "用紙名：" while the
  // control is named "用紙名".
  buddy->setAccessibleName(QString(text).remove(QStringLiteral("：")));
  return label;
}
}  // namespace

PaperBar::PaperBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::number(kDialogId));
  printers_ = new QComboBox(this);
  printers_->setObjectName(QString::number(kPrinterCombo));
  printers_->setMinimumContentsLength(16);
  printers_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  papers_ = new QComboBox(this);
  papers_->setObjectName(QString::number(kPaperCombo));
  papers_->setMinimumContentsLength(18);
  papers_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  papers_->setMaxVisibleItems(20);
  counter_ = new QLabel(this);
  counter_->setObjectName(QString::number(kCounter));
  counter_->setAlignment(Qt::AlignCenter);
  // Room for three digits on both sides, so the row does not shift while paging from 9 to 10 or 99
  // to 100.
  counter_->setMinimumWidth(counter_->fontMetrics().horizontalAdvance(QStringLiteral("000 / 000")) + 8);
  counter_->setAccessibleName(QStringLiteral("用紙番号"));
  portrait_ = new QRadioButton(QStringLiteral("縦"), this);
  portrait_->setObjectName(QString::number(kPortrait));
  landscape_ = new QRadioButton(QStringLiteral("横"), this);
  landscape_->setObjectName(QString::number(kLandscape));
  auto* group = new QButtonGroup(this);
  group->addButton(portrait_);
  group->addButton(landscape_);
  // Not made with Label(), which would name the portrait button after the caption alone.
  auto* orientation = new QLabel(QStringLiteral("用紙の向き："), this);
  orientation->setBuddy(portrait_);
  portrait_->setAccessibleName(QStringLiteral("用紙の向き 縦"));
  landscape_->setAccessibleName(QStringLiteral("用紙の向き 横"));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(4);
  row->addWidget(Label(QStringLiteral("ﾌﾟﾘﾝﾀ："), printers_, this));
  row->addWidget(printers_);
  row->addSpacing(8);
  row->addWidget(Label(QStringLiteral("用紙名："), papers_, this));
  row->addWidget(papers_);
  row->addWidget(counter_);
  row->addSpacing(8);
  row->addWidget(orientation);
  row->addWidget(portrait_);
  row->addWidget(landscape_);
}
