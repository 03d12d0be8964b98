// The image edit view (CQV620PAPView): the selected paper as a white page on a light-yellow
// ground, where the user draws, selects, moves and resizes objects with the mouse, copies them
// through the clipboard and prints the label.
#pragma once

#include <QWidget>

#include <memory>

#include "label/editing/editor_commands.h"
#include "label/editing/image_view_state.h"
#include "label/editing/selection_frame.h"
#include "label/image_document.h"

namespace qv::papers {
class MessageBox;
}

namespace qv::image {

class LabelPrinting;

class CQV620PAPView : public QWidget {
  Q_OBJECT
 public:
  // Both outlive the view. The view is not the document's host: the host's updateViews calls
  // documentUpdated.
  CQV620PAPView(CQV620PAPDoc& document, papers::MessageBox& messages, QWidget* parent = nullptr);
  ~CQV620PAPView() override;

  CQV620PAPDoc& document() { return document_; }
  // The placement, selection, tool and defaults the view keeps beside the document.
  ImageViewState& viewState() { return state_; }
  const ImageViewState& viewState() const { return state_; }

  // The document asks for a repaint: that area, or without one the selection frame's area.
  void documentUpdated(const Rect* area);
  // The pane switched back to this view, or the main frame made a paper current: the page is
  // placed again and the objects move with its origin.
  void layOutAgain();

  // Commands of the image editor (ids in editor_commands.h).
  // The clipboard is asked only when withClipboard is set: other processes may own it.
  EditorState state(bool withClipboard = true) const;
  bool commandAvailable(int id) const { return CommandAvailable(id, state(id == command::kEditPaste)); }
  bool commandChecked(int id) const;
  static bool ClipboardHoldsObject();

  LabelPrinting& printing() { return *printing_; }

 public slots:
  // Runs a command the view or the document carries out; false when it is not offered now or
  // belongs to the main frame (New, Open, Save).
  bool runCommand(int id);
  void copy();
  void cut();
  void paste();
  void editText();
  void editCornerMarks();
  void insertImage();
  // The object property sheet on the selected object; after OK the next new objects take its
  // attributes.
  void editProperties();

 signals:
  // A command chosen in the context menu, for the main frame to route.
  void commandRequested(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void placePage();
  void drawObjectOnScreen(QPainter& painter, int index);
  void drawFrame(QPainter& painter);
  void drawRubberBand(QPainter& painter);
  void finishCreation(Point p);
  void cancelTracking();
  void updateCursor(Point p);
  void repaintArea(const Rect& area);
  bool openTextEditor();

  CQV620PAPDoc& document_;
  ImageViewState state_;
  papers::MessageBox& messages_;
  std::unique_ptr<LabelPrinting> printing_;
  SelectionFrame tracker_;  // while a move or resize is tracked
};

// Rectangles between the document's and Qt's forms (right and bottom exclusive here).
QRect ToQRect(const Rect& rect);
Rect FromQRect(const QRect& rect);

}  // namespace qv::image
