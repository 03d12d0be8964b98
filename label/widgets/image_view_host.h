// A window that hosts the image edit view with the editor's menus, for trying the view out and
// for tests until the tool's main window hosts it. Not installed.
#pragma once

#include <QMainWindow>

#include <map>
#include <memory>

#include "label/image_document.h"

namespace qv::papers {
class MessageBox;
}

namespace qv::image {

class CQV620PAPView;

class ImageViewHost : public QMainWindow, public DocumentHost {
  Q_OBJECT
 public:
  ImageViewHost(CQV620PAPDoc& document, papers::MessageBox& messages, QWidget* parent = nullptr);
  ~ImageViewHost() override;

  CQV620PAPView* view() const { return view_; }
  // The menu action of a command id (object name: the id).
  QAction* action(int id) const;

  // DocumentHost
  void updateViews(const Rect* area) override;

 public slots:
  bool route(int id);

 private:
  void buildMenus();
  void refreshActions();

  CQV620PAPDoc& document_;
  CQV620PAPView* view_;
  std::map<int, QAction*> actions_;
};

}  // namespace qv::image
