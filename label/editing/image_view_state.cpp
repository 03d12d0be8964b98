// The image edit view's state beside the document and the editor's operations on it.
#include "label/editing/image_view_state.h"

#include "label/bitmap_file.h"
#include "label/editing/edit_geometry.h"

namespace qv::image {
namespace {

// Carries out the editor's operations on a document and keeps the selection, its frame and the
// half-drawn object in step with it. An object has a view rectangle in pixels and a stored
// position; the operations convert between the two through placement and screen, so both must be
// set up before objects are created or moved. New and changed records are handed to the document
// within an Edit, and a new object lives in created until its drag ends.
constexpr std::int32_t kEnlargeRepaintMargin = 6;

// Copies the attributes of its kind from the defaults into a new object's record.
void CopyDefaultsInto(ObjectRecord& record, const ObjectDefaults& defaults) {
  // The record's kind must be set before this call, since it decides which attributes are copied.
  const ObjectKind kind = record.kind();
  if (HasPen(kind)) {
    record.setPen(defaults.pen);
    record.setPenWidth(defaults.penWidth);
  }
  if (HasFill(kind)) {
    record.setBrush(defaults.brush);
    // The flag means "filled" for these kinds; for a line, finishCreation stores the drag
    // direction in it.
    record.setFlag(defaults.filled);
  }
  if (kind == ObjectKind::RoundRectangle) record.setCorner(defaults.cornerWidth, defaults.cornerHeight);
  if (kind == ObjectKind::Text) {
    record.setFont(defaults.font);
    record.setTextColour(defaults.textColour);
    record.setTextFormat(defaults.textFormat);
  }
}

// The object defaults take their first values once per run of the tool.
void InitialiseDefaultsOnce(ObjectDefaults& defaults, bool& initialised) {
  if (initialised) return;
  defaults = ObjectDefaults{};
  initialised = true;
}

}  // namespace

// The document holds this object's address until the destructor takes it back, which is why the
// class cannot be copied.
ImageViewState::ImageViewState(CQV620PAPDoc& document) : document_(document) { document_.addObserver(this); }

ImageViewState::~ImageViewState() { document_.removeObserver(this); }

void ImageViewState::documentEdited(EditKind kind) {
  // An emptied or loaded image has nothing selected and nothing half drawn.
  if (kind != EditKind::New && kind != EditKind::Open) return;
  selection = -1;
  created.reset();
}

// --- Placement -------------------------------------------------------------------------------

void ImageViewState::setClientRect(const Rect& client) {
  placement = PlacePage(client, document_.extents());
  document_.setPrintPlacement(placement);
}

void ImageViewState::updateZoom(int dpiX, int dpiY) {
  screen.dpiX = dpiX;
  screen.dpiY = dpiY;
  // Uses the page from placement, so setClientRect has to run before this for the zoom to match
  // the window.
  ComputeZoom(screen, placement.page, document_.extents());
}

void ImageViewState::viewFromPosition(int index) { document_.layOutObject(index, screen, placement.page); }

std::int32_t ImageViewState::halfPenWidth(const ObjectRecord& record) const {
  return HasPen(record.kind()) ? HalfPenWidth(record.penWidth(), screen) : 0;
}

std::int32_t ImageViewState::halfPenWidth(int index) const { return halfPenWidth(document_.object(index).record); }

void ImageViewState::resetFrame() {
  if (!hasSelection()) return;
  // A view rectangle from 10 to 50 with a half pen width of 2 gives a frame from 8 to 52.
  selectionFrame = document_.object(selection).record.viewRect().grown(halfPenWidth(selection));
}

void ImageViewState::layOutAgain() {
  // Saved before setClientRect overwrites it. View rectangles are only shifted by the origin's
  // move, not scaled: a page whose left edge goes from 20 to 35 moves them by 15.
  const Rect oldPage = placement.page;
  setClientRect(placement.client);
  document_.shiftViewRects(placement.page.left - oldPage.left, placement.page.top - oldPage.top);
}

// --- Selection and its frame -----------------------------------------------------------------

void ImageViewState::selectAt(Point p) {
  std::vector<EditRect> rects;
  for (const DrawingObject& object : document_.objects()) {
    const Rect r = object.record.viewRect();
    // Pushed in document order, so the index TopmostHit returns is also the object's index.
    rects.push_back({r.left, r.top, r.right, r.bottom});
  }
  selection = TopmostHit(rects, {p.x, p.y});
  // After a miss selectionFrame keeps its old value, so it has a meaning only while hasSelection()
  // holds.
  if (selection >= 0) resetFrame();
}

bool ImageViewState::syncSelectedWithFrame() {
  if (!hasSelection()) return false;
  // A working copy: the document sees the changes only through replaceRecord.
  ObjectRecord record = document_.object(selection).record;
  const int a = halfPenWidth(selection);
  const Rect grown = record.viewRect().grown(a);
  const Rect frame = selectionFrame;
  if (frame == grown) return false;
  const Rect view = frame.grown(-a);
  record.setViewRect(view);
  const Rect converted = ViewToPosition(view, screen, placement.page);
  Rect position = record.position();
  // Only edges that moved take the converted value. The others keep their stored position, which a
  // round trip through whole pixels could alter; dragging the right edge changes position.right
  // alone.
  if (frame.left != grown.left) position.left = converted.left;
  if (frame.top != grown.top) position.top = converted.top;
  if (frame.right != grown.right) position.right = converted.right;
  if (frame.bottom != grown.bottom) position.bottom = converted.bottom;
  record.setPosition(position);
  CQV620PAPDoc::Edit edit(document_, EditKind::Move);
  document_.replaceRecord(selection, record);
  return true;
}

void ImageViewState::frameMovedTo(const Rect& frame) {
  CQV620PAPDoc::Edit edit(document_, EditKind::Move);
  // Must be set before syncSelectedWithFrame, which compares this frame with the object's
  // rectangle. The document is marked changed even if the two turn out equal.
  selectionFrame = frame;
  document_.markChanged();
  syncSelectedWithFrame();
  resetFrame();
}

// --- Object commands -------------------------------------------------------------------------

void ImageViewState::setTool(Tool tool) {
  currentTool = tool;
  selection = -1;
  document_.update();
}

bool ImageViewState::createObject(Point p) {
  // Indexed by the Tool value. Slot 0 is a filler for Tool::None, which the range check below
  // turns away.
  static constexpr ObjectKind kKindOfTool[] = {ObjectKind::Text, ObjectKind::Text, ObjectKind::Line,
                                               ObjectKind::Rectangle, ObjectKind::RoundRectangle, ObjectKind::Ellipse};
  const int tool = static_cast<int>(currentTool);
  if (tool < 1 || tool > 5) return false;
  InitialiseDefaultsOnce(defaults, defaultsInitialised);
  DrawingObject object;
  object.record.setKind(kKindOfTool[tool]);
  // Starts without size at p; left and top stay there as the fixed corner for dragCreatedTo.
  object.record.setViewRect({p.x, p.y, p.x, p.y});
  object.record.setPosition(ViewToPosition(object.record.viewRect(), screen, placement.page));
  CopyDefaultsInto(object.record, defaults);
  created = std::move(object);
  selection = -1;
  return true;
}

void ImageViewState::dragCreatedTo(Point p) {
  if (!created) return;
  ObjectRecord& record = created->record;
  const Rect first = record.viewRect();
  // Left unsorted on purpose of the drag: right may lie below left here, and finishCreation reads
  // a line's direction from that.
  record.setViewRect({first.left, first.top, p.x, p.y});
  record.setPosition(ViewToPosition(record.viewRect(), screen, placement.page));
}

int ImageViewState::finishCreation(Point p) {
  if (!created) return -1;
  dragCreatedTo(p);
  DrawingObject object = std::move(*created);
  created.reset();
  currentTool = Tool::None;
  ObjectRecord& record = object.record;
  const Rect dragged = record.viewRect();
  // Dropped only when both sizes are zero, so an exactly horizontal or vertical line is kept.
  if (dragged.width() == 0 && dragged.height() == 0) return -1;
  // Has to come before normalized(), which sorts the corners and loses the direction.
  if (record.kind() == ObjectKind::Line) record.setFlag(LineDirectionFlag({dragged.left, dragged.top}, {dragged.right, dragged.bottom}));
  record.setViewRect(dragged.normalized());
  record.setPosition(ViewToPosition(record.viewRect(), screen, placement.page));
  record.setViewRect(PositionToView(record.position(), screen, placement.page));  // onto the position grid
  CQV620PAPDoc::Edit edit(document_, EditKind::Create);
  if (!document_.addRecord(std::move(object))) return -1;
  selection = document_.count() - 1;
  resetFrame();
  return selection;
}

bool ImageViewState::insertImage(const std::string& bitmapPath) {
  currentTool = Tool::None;
  DrawingObject image;
  image.record.setKind(ObjectKind::Image);
  // The file is loaded and its layout read before the document is touched, so a failure here adds
  // nothing.
  if (!image.record.setBitmapPath(bitmapPath) || !LoadObjectBitmap(image)) return false;
  const std::optional<BitmapLayout> layout = DescribeBitmap(image.bitmap, image.record.bitsOffset());
  if (!layout) return false;
  image.record.setPosition(InsertedImagePosition(layout->width, layout->height, document_.extents()));
  image.record.setViewRect(PositionToView(image.record.position(), screen, placement.page));
  {
    // The braces end the Edit before the repaint is requested.
    CQV620PAPDoc::Edit edit(document_, EditKind::InsertImage);
    if (!document_.addRecord(std::move(image))) return false;
    selection = document_.count() - 1;
    // No half pen width is added, since images have no stroke.
    selectionFrame = document_.object(selection).record.viewRect();
  }
  document_.update();
  return true;
}

bool ImageViewState::paste(DrawingObject object) {
  if (object.kind() == ObjectKind::Image && !LoadObjectBitmap(object)) return false;
  // Pixels are worked out afresh from the position, because the copied ones may belong to another
  // placement or zoom.
  object.record.setViewRect(PositionToView(object.record.position(), screen, placement.page));
  CQV620PAPDoc::Edit edit(document_, EditKind::Paste);
  if (!document_.addRecord(std::move(object))) return false;
  selection = document_.count() - 1;
  resetFrame();
  return true;
}

void ImageViewState::removeSelected(EditKind kind) {
  // Callers check hasSelection() first; the index is passed on unchecked.
  CQV620PAPDoc::Edit edit(document_, kind);
  document_.removeRecord(selection);
  selection = -1;
}

void ImageViewState::cutSelected() {
  if (!hasSelection()) return;
  removeSelected(EditKind::Cut);
}

void ImageViewState::deleteSelected() {
  if (!hasSelection()) return;
  removeSelected(EditKind::Delete);
  document_.update();
}

void ImageViewState::bringToFront() {
  if (selection < 0 || selection >= document_.count() - 1) return;
  document_.moveRecord(selection, document_.count() - 1);
  // The old index no longer names the moved object, so the selection is dropped.
  selection = -1;
  document_.update();
}

void ImageViewState::sendToBack() {
  // Covers both no selection (−1) and an object already at the back (0).
  if (selection <= 0 || selection >= document_.count()) return;
  document_.moveRecord(selection, 0);
  selection = -1;
  document_.update();
}

void ImageViewState::enlarge(Enlarge how) {
  if (!hasSelection()) return;
  ObjectRecord record = document_.object(selection).record;
  const std::int32_t a = halfPenWidth(selection);
  const Rect page = placement.page;
  const Rect old = record.viewRect();
  Rect view = old;
  // True for Full and Width. The rectangle is inset by half the pen so that the stroke ends at the
  // page edge: a page from 0 to 200 with a half width of 3 gives 3 to 197.
  if (how != Enlarge::Length) {
    view.left = page.left + a;
    view.right = page.right - a;
  }
  if (how != Enlarge::Width) {
    view.top = page.top + a;
    view.bottom = page.bottom - a;
  }
  record.setViewRect(view);
  const Rect converted = ViewToPosition(view, screen, page);
  Rect position = record.position();
  // As with a dragged frame, the direction that was not enlarged keeps its stored position.
  if (how != Enlarge::Length) {
    position.left = converted.left;
    position.right = converted.right;
  }
  if (how != Enlarge::Width) {
    position.top = converted.top;
    position.bottom = converted.bottom;
  }
  record.setPosition(position);
  {
    CQV620PAPDoc::Edit edit(document_, EditKind::Enlarge);
    document_.replaceRecord(selection, record);
    selectionFrame = view.grown(a);
  }
  // Covers the stroke and the margin beyond it: a half width of 2 repaints 8 pixels outside the
  // rectangle. The old area needs its own repaint, as the object may no longer cover it.
  const Rect oldArea = old.grown(a + kEnlargeRepaintMargin);
  const Rect newArea = view.grown(a + kEnlargeRepaintMargin);
  document_.update(&oldArea);
  document_.update(&newArea);
}

void ImageViewState::copyAttributesToDefaults() {
  if (!hasSelection()) return;
  // The first creation must not reset what the user has chosen here before drawing anything.
  InitialiseDefaultsOnce(defaults, defaultsInitialised);
  const ObjectRecord& record = document_.object(selection).record;
  const ObjectKind kind = record.kind();
  // Mirrors CopyDefaultsInto: attributes the kind lacks stay as they were, so a line leaves the
  // default font alone.
  if (HasPen(kind)) {
    defaults.pen = record.pen();
    defaults.penWidth = record.penWidth();
  }
  if (HasFill(kind)) {
    defaults.filled = record.flag();
    defaults.brush = record.brush();
  }
  if (kind == ObjectKind::RoundRectangle) {
    defaults.cornerWidth = record.cornerWidth();
    defaults.cornerHeight = record.cornerHeight();
  }
  if (kind == ObjectKind::Text) {
    defaults.textColour = record.textColour();
    defaults.font = record.font();
    defaults.textFormat = record.textFormat();
  }
  {
    CQV620PAPDoc::Edit edit(document_, EditKind::Properties);
    // No record is replaced here; the Edit only encloses the changed mark.
    document_.markChanged();
  }
  document_.update();
}

}  // namespace qv::image
