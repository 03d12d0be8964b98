// What the main window needs of the label image side of its right pane: the edit view's widget,
// the document's state the command rules look at, and the commands it carries out.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class ImagePane {
 public:
  virtual ~ImagePane() = default;
  virtual QWidget* widget() = 0;

  virtual int objectCount() const = 0;
  virtual int selectedObject() const = 0;  // −1 for none
  virtual bool selectedIsText() const = 0;
  virtual bool cornerMarksOn() const = 0;
  virtual bool clipboardHoldsObjects() const = 0;

  // The document's new-document operation.
  virtual void newDocument() = 0;
  // Opens a label image file as the Open command would.
  virtual bool openFile(const QString& path) = 0;
  // Offers to save a modified image before the window closes; false keeps it open.
  virtual bool canClose() = 0;
  // A command of the image view or document (new, open, save, print, cut, tools, ...).
  virtual void runCommand(int id) = 0;
  // The document recomputes its page placement for the current paper and orientation.
  virtual void layOut() = 0;
  // 1: a rectangle along the paper edge (two-head printer), 0: cross marks at the corners.
  virtual void setCornerMarkMethod(int method) = 0;

  // Set by the main window: called whenever what the rules look at may have changed, and with
  // each file the image was opened from or saved to (for the recent-file list).
  std::function<void()> changed;
  std::function<void(const QString&)> fileUsed;
  // A loaded file made its paper or its orientation the tool's.
  std::function<void()> paperChosen;
  std::function<void()> orientationChosen;
  // A command the view offers of its own (its context menu), for the window to carry out.
  std::function<void(int)> commandChosen;
};
