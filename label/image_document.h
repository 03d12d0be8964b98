// The label image document (CQV620PAPDoc): the objects on the selected paper, their
// defaults, the corner marks and the editing state the edit view shares, with every
// document operation. Plain C++: views hook in through DocumentHost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "label/corner_marks.h"
#include "label/drawing_object.h"
#include "label/page_geometry.h"
#include "papers/message_box.h"
#include "papers/paper_tool.h"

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

// The selection frame's look (the view's move and resize frame).
inline constexpr int kSelectionFrameStyle = 17;  // solid line, handles outside
inline constexpr int kSelectionHandleSize = 6;

enum class OpenResult {
  Loaded,
  CannotOpen,   // the file cannot be opened: the caller shows its standard open error
  Unusable,     // message 700 was shown
  SizeChanged,  // message 701 was shown
  NoPaper,      // message 702 was shown
  Damaged,      // objects unreadable or a bitmap file missing: no message
};

enum class Enlarge { Full,
                     Width,
                     Length };

// What the document asks of its views and of the main frame. Every call has a do-nothing
// default.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // Repaint all views (area null) or that area of the views, in view pixels.
  virtual void updateViews(const Rect* area) { (void)area; }
  // Open: show the image edit view for the load (on) and put the pane back (off).
  virtual void showImageViewForLoad(bool on) { (void)on; }
  // After a load: the tool's current paper and orientation are those of the file.
  virtual void paperSelected() {}
  virtual void orientationChanged() {}
};

class CQV620PAPDoc {
 public:
  // tool gives the paper names, the table, the current paper and the orientation; messages
  // shows 700–702. Both outlive the document.
  CQV620PAPDoc(papers::PaperTool& tool, papers::MessageBox& messages);

  void setHost(DocumentHost* host) { host_ = host; }

  // --- State -------------------------------------------------------------------------------
  int fileOrientation = kPortrait;  // from the last version 1.1 file read
  CornerMarks cornerMarks;          // dimensions and method survive New
  ObjectDefaults defaults;
  bool defaultsInitialised = false;
  Pen rubberBandPen{kPenSolid, 1, 0, 0xff0000};
  Tool currentTool = Tool::None;
  int selection = -1;
  int objectBeingCreated = -1;
  Rect selectionFrame;              // view pixels, frame around the selected object
  PagePlacement placement;          // set by the view from its client rectangle
  ScreenMetrics screen;             // the view's dpi and zoom
  bool recomputePositions = false;  // after a version 1.0 file: positions from view rects

  const std::vector<DrawingObject>& objects() const { return objects_; }
  DrawingObject& object(int index) { return objects_.at(static_cast<std::size_t>(index)); }
  const DrawingObject& object(int index) const { return objects_.at(static_cast<std::size_t>(index)); }
  int count() const { return static_cast<int>(objects_.size()); }
  bool modified() const { return modified_; }
  void setModified(bool modified) { modified_ = modified; }
  papers::PaperTool& tool() { return tool_; }
  const papers::PaperTool& tool() const { return tool_; }

  // The selected paper as the user sees it (orientation applied); zero without a paper.
  PageExtents extents() const;
  // Print offsets from the selected paper's margins.
  PrintOffsets printOffsets() const;

  // --- Document operations ------------------------------------------------------------------
  // Empties the image: objects, selection, corner marks off, modified flag cleared.
  void newDocument();
  // Loads a label image file; shows 700–702 itself. Any failure after the file opened leaves
  // the document emptied as by New.
  OpenResult open(const std::string& path);
  // Writes the file through a temporary file renamed over it: on failure the old file is
  // intact, the modified flag stays and false is returned.
  bool save(const std::string& path);

  // Arms a tool (selection dropped, views repainted).
  void setTool(Tool tool);
  void toggleCornerMarks();  // the modified flag is not touched

  // Appends a copy of the object (the array grows by one). False when it cannot be added.
  bool addRecord(DrawingObject object);
  // Frees the record's buffer, shifts the following ones down and repaints the page.
  void removeRecord(int index);
  std::size_t clipboardSize(int index) const { return object(index).clipboardSize(); }
  // Frees everything: count 0, selection −1, corner marks off.
  void clearObjects();
  // After the property sheet closed with OK: the selected object's attributes become the
  // defaults; the document is marked modified and the page repainted.
  void copyAttributesToDefaults();

  // --- Object commands ----------------------------------------------------------------------
  // Starts a new object of the current tool at view point p: returns its index (also kept as
  // the object being created), or −1 when no tool is armed.
  int createObject(Point p);
  // Adds an image object for the bitmap file (placed centred at one pixel per dot, shrunk to
  // fit the paper) and selects it. False, nothing added, when the file cannot be read.
  bool insertImage(const std::string& bitmapPath);
  void deleteSelected();
  void bringToFront();
  void sendToBack();
  void enlarge(Enlarge how);

  // --- Geometry of one object ---------------------------------------------------------------
  // The view rectangle from the position rectangle, and back, with the current placement.
  void viewFromPosition(int index);
  void positionFromView(int index);
  // Half the object's stroke in view pixels; 0 for images and texts.
  std::int32_t halfPenWidth(int index) const;

  // Page placement for a new client rectangle; zoom for the screen's dpi.
  void setClientRect(const Rect& client);
  void updateZoom(int dpiX, int dpiY);

 private:
  void update(const Rect* area = nullptr);
  bool loadObjects(const std::string& path, OpenResult& result);
  void failLoad();

  papers::PaperTool& tool_;
  papers::MessageBox& messages_;
  DocumentHost defaultHost_;
  DocumentHost* host_ = &defaultHost_;
  std::vector<DrawingObject> objects_;
  bool modified_ = false;
};

// Reads the bitmap file named in an image object into its bitmap data and bits offset.
bool LoadObjectBitmap(DrawingObject& object);

}  // namespace qv::image
