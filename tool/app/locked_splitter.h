// A splitter whose bar can be locked: while locked, presses, moves and the resize cursor over
// its bar are left to the default handling, so the bar can be neither dragged nor seen as one.
#pragma once

#include <QSplitter>

class LockedSplitter : public QSplitter {
  Q_OBJECT
 public:
  using QSplitter::QSplitter;
  void setLocked(bool locked);
  bool isLocked() const { return locked_; }

 protected:
  QSplitterHandle* createHandle() override;

 private:
  bool locked_ = false;
};
