// The outlook-style navigation bar on the left of the main window: folders stacked as header
// buttons, the open folder's items as large pictures with their texts, clicks reported to the
// owner as notifications.
#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <vector>

class QToolButton;
class QPushButton;
class QVBoxLayout;

class NavigationBar : public QWidget {
  Q_OBJECT
 public:
  // What a notification's wParam says happened.
  static constexpr qint64 kItemClicked = 1;
  static constexpr qint64 kFolderChanged = 2;

  NavigationBar(QWidget* parent, int controlId, unsigned options);

  void setImageList(const QList<QPixmap>& pictures, bool large);
  // Elapse of the folder animation; 0 or less switches it off (no timer runs).
  void setAnimationTimer(int milliseconds) { animationMilliseconds_ = milliseconds; }
  // Folders are numbered from 0 in the order they are added.
  int addFolder(const QString& caption, quintptr data);
  void insertItem(int folder, int position, const QString& text, int picture, quintptr data);
  void openFolder(int folder);
  int shownFolder() const { return open_; }
  int folderCount() const { return static_cast<int>(folders_.size()); }
  int itemCount(int folder) const;
  QString itemText(int folder, int position) const;

 signals:
  // wParam kItemClicked with lParam the item's position in the open folder; kFolderChanged
  // with the folder number.
  void notification(qint64 wParam, qint64 lParam);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Item {
    QString text;
    int picture = 0;
    quintptr data = 0;
  };
  struct Folder {
    QString caption;
    quintptr data = 0;
    std::vector<Item> items;
    QPushButton* header = nullptr;
  };
  void rebuild();
  void elideTexts();
  bool useSmallPictures() const;

  std::vector<Folder> folders_;
  QList<QPixmap> large_;
  QList<QPixmap> small_;
  int open_ = -1;
  int animationMilliseconds_ = 0;
  unsigned options_ = 0;
  QVBoxLayout* layout_ = nullptr;
  QWidget* itemArea_ = nullptr;
  bool small_shown_ = false;
};
