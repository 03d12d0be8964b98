// The label image document (CQV620PAPDoc): the objects on the selected paper and the corner
// marks, as stored and printed, with the modified flag. Every change passes one edit gate that
// sets the modified flag as the kind of change asks and tells the observers. Plain C++: views
// hook in through DocumentHost and DocumentObserver.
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

enum class OpenResult {
  Loaded,
  CannotOpen,   // the file cannot be opened: the caller shows its standard open error
  Unusable,     // message 700 was shown
  SizeChanged,  // message 701 was shown
  NoPaper,      // message 702 was shown
  Damaged,      // objects unreadable or a bitmap file missing: no message
};

// What one change of the image is. The kind that opens a step names it and says what the step
// does to the modified flag (the table in image_document.cpp).
enum class EditKind {
  Add,          // an object appended
  Create,       // an object dragged out with a tool
  InsertImage,  // an image object from a bitmap file
  Paste,
  Delete,
  Cut,
  Reorder,  // bring to front, send to back
  Change,   // an object's record replaced
  Move,     // the selection frame moved or resized the selected object
  Enlarge,
  Properties,   // the object property sheet
  Text,         // a text through the text editor: the modified flag stays
  CornerMarks,  // toggled, their settings or the printer's draw method: the modified flag stays
  New,          // emptied (also when the main frame changes printer, paper or orientation): cleared
  Open,         // a file loaded (or the image emptied by a failed load): cleared
};

// Hears of every step that passed the edit gate, once per step, after the modified flag
// followed it.
class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;
  virtual void documentEdited(EditKind kind) = 0;
};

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
  // Observers outlive their registration; each hears every step once.
  void addObserver(DocumentObserver* observer);
  void removeObserver(DocumentObserver* observer);

  // --- State -------------------------------------------------------------------------------
  int fileOrientation = kPortrait;  // from the last version 1.1 file read

  const std::vector<DrawingObject>& objects() const { return objects_; }
  const DrawingObject& object(int index) const { return objects_.at(static_cast<std::size_t>(index)); }
  int count() const { return static_cast<int>(objects_.size()); }
  // Dimensions and method survive New.
  const CornerMarks& cornerMarks() const { return cornerMarks_; }
  bool modified() const { return modified_; }
  void setModified(bool modified) { modified_ = modified; }
  // After a version 1.0 file: the view recomputes the positions from the stored view rects.
  bool recomputePositions() const { return recomputePositions_; }
  papers::PaperTool& tool() { return tool_; }
  const papers::PaperTool& tool() const { return tool_; }

  // The selected paper as the user sees it (orientation applied); zero without a paper.
  PageExtents extents() const;
  // Print offsets from the selected paper's margins.
  PrintOffsets printOffsets() const;
  // Where the view last placed the page: printing takes the paper's size in dots from it, so
  // that the corner marks print where the screen shows them.
  const PagePlacement& printPlacement() const { return printPlacement_; }
  void setPrintPlacement(const PagePlacement& placement) { printPlacement_ = placement; }

  // --- The edit gate ------------------------------------------------------------------------
  // Every change of the objects or the corner marks passes here. The changes made between the
  // first beginEdit and its matching endEdit are one step, named by that first kind; steps
  // opened inside it join it. When the step ends having changed something, the modified flag
  // follows its kind and every observer hears of it once; a step that changed nothing leaves
  // no trace.
  void beginEdit(EditKind kind);
  void endEdit();
  // The step counts as a change although no object changed (the property sheet's OK).
  void markChanged();
  bool editing() const { return editDepth_ > 0; }

  // One step for the scope's lifetime.
  class Edit {
   public:
    Edit(CQV620PAPDoc& document, EditKind kind) : document_(document) { document_.beginEdit(kind); }
    ~Edit() { document_.endEdit(); }
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;

   private:
    CQV620PAPDoc& document_;
  };

  // --- Document operations ------------------------------------------------------------------
  // Empties the image: objects, corner marks off, modified flag cleared (EditKind::New).
  void newDocument();
  // Loads a label image file; shows 700–702 itself. Any failure after the file opened leaves
  // the document emptied as by New (EditKind::Open).
  OpenResult open(const std::string& path);
  // Writes the file through a temporary file renamed over it: on failure the old file is
  // intact, the modified flag stays and false is returned.
  bool save(const std::string& path);

  // --- Changes: each is a step of the kind named, or joins the step open ------------------
  // Appends a copy of the object (the array grows by one). False when it cannot be added
  // (Add).
  bool addRecord(DrawingObject object);
  // Frees the record's buffer, shifts the following ones down and repaints the page (Delete).
  void removeRecord(int index);
  // Moves the record at from to index to, the ones between shifting by one (Reorder).
  void moveRecord(int from, int to);
  // The object's record becomes record; its text and bitmap stay (Change).
  void replaceRecord(int index, const ObjectRecord& record);
  // The text object's text and the record's text length (Text).
  void setText(int index, std::string text);
  // The corner marks, and their enabled flag alone, repainting the page (CornerMarks).
  void setCornerMarks(const CornerMarks& marks);
  void toggleCornerMarks();
  std::size_t clipboardSize(int index) const { return object(index).clipboardSize(); }

  // --- Layout: where the view shows the objects; not a change of the image ----------------
  // The object's view rectangle from its position with the view's metrics and page.
  void layOutObject(int index, const ScreenMetrics& screen, const Rect& page);
  // Every view rectangle moved with the page's origin.
  void shiftViewRects(int dx, int dy);
  // After a version 1.0 file: every position from its view rectangle, once.
  void recomputePositionsFromViews(const ScreenMetrics& screen, const Rect& page);

  // Repaints the views: that area (view pixels) or, without one, all of them.
  void update(const Rect* area = nullptr);

 private:
  bool loadObjects(const std::string& path, OpenResult& result);
  void clearObjects();
  void failLoad();

  papers::PaperTool& tool_;
  papers::MessageBox& messages_;
  DocumentHost defaultHost_;
  DocumentHost* host_ = &defaultHost_;
  std::vector<DocumentObserver*> observers_;
  std::vector<DrawingObject> objects_;
  CornerMarks cornerMarks_;
  PagePlacement printPlacement_;
  bool recomputePositions_ = false;
  bool modified_ = false;
  // The step open: its depth, its kind and whether it changed anything yet.
  int editDepth_ = 0;
  EditKind editKind_ = EditKind::Change;
  bool editChanged_ = false;
};

// Reads the bitmap file named in an image object into its bitmap data and bits offset.
bool LoadObjectBitmap(DrawingObject& object);

}  // namespace qv::image
