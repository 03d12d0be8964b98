// The navigation bar: header buttons of the folders above and below the open folder's items.
#include "tool/app/navigation_bar.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kSmallPicturesBelowWidth = 72;  // narrower than this, items show small pictures
const QColor kBackground(0x80, 0x80, 0x80);
}  // namespace

NavigationBar::NavigationBar(QWidget* parent, int controlId, unsigned options) : QWidget(parent), options_(options) {
  setObjectName(QString::number(controlId));
  setAccessibleName(QStringLiteral("ナビゲーション バー"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kBackground);
  palette.setColor(QPalette::ButtonText, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::white);
  setPalette(palette);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
}

void NavigationBar::setImageList(const QList<QPixmap>& pictures, bool large) {
  (large ? large_ : small_) = pictures;
  rebuild();
}

int NavigationBar::addFolder(const QString& caption, quintptr data) {
  folders_.push_back({caption, data, {}, nullptr});
  rebuild();
  return static_cast<int>(folders_.size()) - 1;
}

void NavigationBar::insertItem(int folder, int position, const QString& text, int picture, quintptr data) {
  if (folder < 0 || folder >= folderCount()) return;
  auto& items = folders_[folder].items;
  position = std::clamp(position, 0, static_cast<int>(items.size()));
  items.insert(items.begin() + position, Item{text, picture, data});
  if (folder == open_) rebuild();
}

void NavigationBar::openFolder(int folder) {
  if (folder < 0 || folder >= folderCount() || folder == open_) return;
  open_ = folder;
  rebuild();
}

int NavigationBar::itemCount(int folder) const {
  return folder >= 0 && folder < folderCount() ? static_cast<int>(folders_[folder].items.size()) : 0;
}

QString NavigationBar::itemText(int folder, int position) const {
  return position >= 0 && position < itemCount(folder) ? folders_[folder].items[position].text : QString();
}

bool NavigationBar::useSmallPictures() const { return width() < kSmallPicturesBelowWidth; }

void NavigationBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (useSmallPictures() != small_shown_)
    rebuild();
  else
    elideTexts();
}

// Item texts wider than the bar end in an ellipsis; the tool tip keeps the whole text.
void NavigationBar::elideTexts() {
  if (!itemArea_ || open_ < 0) return;
  int room = std::max(width() - 16, 8);
  for (int i = 0; i < itemCount(open_); ++i)
    if (auto* button = itemArea_->findChild<QToolButton*>(QStringLiteral("item%1_%2").arg(open_).arg(i)))
      button->setText(button->fontMetrics().elidedText(folders_[open_].items[i].text, Qt::ElideRight,
                                                       small_shown_ ? room - button->iconSize().width() - 8 : room));
}

// Headers of folders up to the open one at the top, its items in the middle, the rest below.
void NavigationBar::rebuild() {
  while (QLayoutItem* item = layout_->takeAt(0)) {
    // Out of the tree at once (a lookup by name finds only the new buttons), deleted later
    // because the clicked header may be the one asking.
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    delete item;
  }
  small_shown_ = useSmallPictures();
  for (int f = 0; f < folderCount(); ++f) {
    auto* header = new QPushButton(folders_[f].caption, this);
    header->setObjectName(QStringLiteral("folder%1").arg(f));
    header->setFocusPolicy(Qt::NoFocus);
    header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);  // the bar may be narrow
    QPalette palette = header->palette();
    palette.setColor(QPalette::ButtonText, Qt::black);
    header->setPalette(palette);
    connect(header, &QPushButton::clicked, this, [this, f] {
      if (f == open_) return;
      openFolder(f);
      emit notification(kFolderChanged, f);
    });
    folders_[f].header = header;
    layout_->addWidget(header);
    if (f != open_) continue;
    auto* scroll = new QScrollArea(this);
    scroll->setMinimumWidth(0);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* area = new QWidget(scroll);
    area->setObjectName(QStringLiteral("folderItems%1").arg(f));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(2, 6, 2, 6);
    column->setSpacing(6);
    const QList<QPixmap>& pictures = small_shown_ && !small_.isEmpty() ? small_ : large_;
    for (int i = 0; i < itemCount(f); ++i) {
      const Item& item = folders_[f].items[i];
      auto* button = new QToolButton(area);
      button->setObjectName(QStringLiteral("item%1_%2").arg(f).arg(i));
      button->setText(item.text);
      button->setToolTip(item.text);
      button->setAccessibleName(item.text);
      button->setAutoRaise(true);
      button->setToolButtonStyle(small_shown_ ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
      if (item.picture >= 0 && item.picture < pictures.size()) {
        button->setIcon(QIcon(pictures[item.picture]));
        button->setIconSize(pictures[item.picture].size());
      }
      button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      QPalette palette = button->palette();
      palette.setColor(QPalette::ButtonText, Qt::white);
      // The panel under the mouse is drawn in the button colour: keep it grey for the white text.
      palette.setColor(QPalette::Button, kBackground.darker(125));
      button->setPalette(palette);
      connect(button, &QToolButton::clicked, this, [this, i] { emit notification(kItemClicked, i); });
      // Enter activates the item, as Space does.
      for (QKeySequence enter : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(enter, button, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, button,
                &QToolButton::click);
      column->addWidget(button);
    }
    column->addStretch(1);
    scroll->setWidget(area);
    itemArea_ = area;
    layout_->addWidget(scroll, 1);
  }
  if (open_ < 0) layout_->addStretch(1);
  elideTexts();
}
