// The lockable splitter and its handle.
#include "tool/app/locked_splitter.h"

#include <QMouseEvent>

namespace {
// Makes a splitter bar that can be switched between draggable and fixed. Each handle asks its
// splitter's isLocked() at every press, move and release, so a lock takes effect at once; ignored
// events pass to the parent widget.
class LockableHandle : public QSplitterHandle {
 public:
  LockableHandle(Qt::Orientation orientation, LockedSplitter* parent) : QSplitterHandle(orientation, parent), owner_(parent) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override { owner_->isLocked() ? e->ignore() : QSplitterHandle::mousePressEvent(e); }
  void mouseMoveEvent(QMouseEvent* e) override { owner_->isLocked() ? e->ignore() : QSplitterHandle::mouseMoveEvent(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { owner_->isLocked() ? e->ignore() : QSplitterHandle::mouseReleaseEvent(e); }

 private:
  LockedSplitter* owner_;
};
}  // namespace

void LockedSplitter::setLocked(bool locked) {
  locked_ = locked;
  // Only bars that exist now get the cursor, so panes are added before locking.
  for (int i = 0; i < count(); ++i)
    if (QSplitterHandle* bar = handle(i)) bar->setCursor(locked ? Qt::ArrowCursor : (orientation() == Qt::Vertical ? Qt::SplitVCursor : Qt::SplitHCursor));
}

QSplitterHandle* LockedSplitter::createHandle() { return new LockableHandle(orientation(), this); }
