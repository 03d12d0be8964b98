// What the image edit view keeps beside the document: the page placement and screen metrics,
// the selection and its frame, the armed tool, the object being dragged out and the defaults
// new objects take, with the editor's operations on them. Plain C++, so the editing rules
// are tested without a screen; every change of the image goes through the document's gate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "label/drawing_object.h"
#include "label/image_document.h"
#include "label/page_geometry.h"

namespace qv::image {

// Insertion tools; None is selection.
enum class Tool : int { None = 0,
                        Text = 1,
                        Line = 2,
                        Rectangle = 3,
                        RoundRectangle = 4,
                        Ellipse = 5 };

// Attributes given to new objects.
struct ObjectDefaults {
  Brush brush;                // solid white
  Font font = DefaultFont();  // 18 points, "ＭＳ Ｐゴシック"
  std::uint32_t textFormat = 0;
  std::uint32_t textColour = 0;
  std::int32_t cornerWidth = 5;  // millimetres
  std::int32_t cornerHeight = 5;
  std::int32_t filled = 0;
  float penWidth = 0.1f;  // millimetres
  Pen pen;                // solid, 1, black
  bool operator==(const ObjectDefaults&) const = default;
};

enum class Enlarge { Full,
                     Width,
                     Length };

class ImageViewState : private DocumentObserver {
 public:
  // The document outlives the state.
  explicit ImageViewState(CQV620PAPDoc& document);
  ~ImageViewState() override;
  ImageViewState(const ImageViewState&) = delete;
  ImageViewState& operator=(const ImageViewState&) = delete;

  CQV620PAPDoc& document() { return document_; }
  const CQV620PAPDoc& document() const { return document_; }

  // --- State -------------------------------------------------------------------------------
  ObjectDefaults defaults;
  bool defaultsInitialised = false;
  Pen rubberBandPen{kPenSolid, 1, 0, 0xff0000};
  Tool currentTool = Tool::None;
  int selection = -1;
  Rect selectionFrame;      // view pixels, frame around the selected object
  PagePlacement placement;  // from the view's client rectangle
  ScreenMetrics screen;     // the view's dpi and zoom
  // The object being dragged out: not part of the document until the drag ends.
  std::optional<DrawingObject> created;

  bool hasSelection() const { return selection >= 0 && selection < document_.count(); }

  // --- Placement ----------------------------------------------------------------------------
  // Page placement for a new client rectangle; zoom for the screen's dpi.
  void setClientRect(const Rect& client);
  void updateZoom(int dpiX, int dpiY);
  // The view rectangle from the position rectangle, with the current placement.
  void viewFromPosition(int index);
  // Half the object's stroke in view pixels; 0 for images and texts.
  std::int32_t halfPenWidth(int index) const;
  std::int32_t halfPenWidth(const ObjectRecord& record) const;
  // The frame round the selected object: its view rectangle grown by the half pen width.
  void resetFrame();
  // The page placed again in the same client rectangle; the objects move with its origin.
  void layOutAgain();

  // --- Selection and its frame --------------------------------------------------------------
  // Selects the topmost object at p (−1 when none is there) and frames it.
  void selectAt(Point p);
  // The selected object takes the frame's place (EditKind::Move when it differs): its view
  // rectangle becomes the frame less the half pen width, and every edge the frame moved is
  // converted back to the position. False when nothing differed.
  bool syncSelectedWithFrame();
  // A drag of the frame ended with it at frame: the object follows and the document is
  // marked modified.
  void frameMovedTo(const Rect& frame);

  // --- Object commands ----------------------------------------------------------------------
  // Arms a tool (selection dropped, views repainted).
  void setTool(Tool tool);
  // Starts a new object of the current tool at view point p; false when no tool is armed.
  bool createObject(Point p);
  // The object being created follows the pointer to p.
  void dragCreatedTo(Point p);
  // Ends the drag at p: a dragged-out object is normalised, snapped to the position grid,
  // added and selected (EditKind::Create, or the step open); returns its index, or −1 when it
  // has no size and is dropped. The tool is disarmed either way.
  int finishCreation(Point p);
  // Adds an image object for the bitmap file (placed centred at one pixel per dot, shrunk to
  // fit the paper) and selects it. False, nothing added, when the file cannot be read.
  bool insertImage(const std::string& bitmapPath);
  // Appends the object at the position it was copied from and selects it; false when it
  // cannot be added (an image whose bitmap file cannot be read).
  bool paste(DrawingObject object);
  // Removes the selected object and deselects (EditKind::Cut, or Delete with deleteSelected).
  void cutSelected();
  void deleteSelected();
  void bringToFront();
  void sendToBack();
  void enlarge(Enlarge how);
  // After the property sheet closed with OK: the selected object's attributes become the
  // defaults; the document is marked modified and the page repainted.
  void copyAttributesToDefaults();

 private:
  void documentEdited(EditKind kind) override;
  void removeSelected(EditKind kind);

  CQV620PAPDoc& document_;
};

}  // namespace qv::image
