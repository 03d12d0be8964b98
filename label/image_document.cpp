// The label image document: objects, defaults, corner marks, editing state and operations.
#include "label/image_document.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "label/bitmap_file.h"
#include "label/image_texts.h"
#include "label/lim_file.h"
#include "label/lim_io.h"
#include "papers/tool_texts.h"

namespace qv::image {
namespace {

constexpr std::int32_t kEnlargeRepaintMargin = 6;

bool IsKind(const DrawingObject& object, ObjectKind kind) { return object.kind() == kind; }

// The file's paper name against a paper-name list entry: exact bytes up to the terminator.
// A field without terminator holds the first 32 bytes of a longer name.
bool PaperNameMatches(const std::string& listed, const LimFile& file) {
  const std::string stored = file.paperNameText();
  if (stored.size() < kLimPaperNameBytes) return listed == stored;
  return listed.size() >= kLimPaperNameBytes && listed.compare(0, kLimPaperNameBytes, stored) == 0;
}

// Shows the loader's message with the tool's caption.
void Show(papers::MessageBox& messages, int id, papers::Icon icon) {
  messages.show(papers::ToolString(papers::kStrAppTitle), ImageString(id), papers::Buttons::Ok, icon);
}

// Copies the attributes of its kind between a record and the defaults.
void CopyDefaultsInto(ObjectRecord& record, const ObjectDefaults& defaults) {
  const ObjectKind kind = record.kind();
  if (HasPen(kind)) {
    record.setPen(defaults.pen);
    record.setPenWidth(defaults.penWidth);
  }
  if (HasFill(kind)) {
    record.setBrush(defaults.brush);
    record.setFlag(defaults.filled);
  }
  if (kind == ObjectKind::RoundRectangle) record.setCorner(defaults.cornerWidth, defaults.cornerHeight);
  if (kind == ObjectKind::Text) {
    record.setFont(defaults.font);
    record.setTextColour(defaults.textColour);
    record.setTextFormat(defaults.textFormat);
  }
}

// Restores the pane whatever way a load ends.
struct PaneForLoad {
  DocumentHost* host;
  explicit PaneForLoad(DocumentHost* h) : host(h) { host->showImageViewForLoad(true); }
  ~PaneForLoad() { host->showImageViewForLoad(false); }
};

// The object defaults take their first values once per run of the tool.
void InitialiseDefaultsOnce(ObjectDefaults& defaults, bool& initialised) {
  if (initialised) return;
  defaults = ObjectDefaults{};
  initialised = true;
}

}  // namespace

CQV620PAPDoc::CQV620PAPDoc(papers::PaperTool& tool, papers::MessageBox& messages) : tool_(tool), messages_(messages) {}

PageExtents CQV620PAPDoc::extents() const {
  if (tool_.currentPaper() < 0 || tool_.currentPaper() >= tool_.paperCount()) return {};
  return ExtentsOf(tool_.paper(tool_.currentPaper()).record, tool_.orientation());
}

PrintOffsets CQV620PAPDoc::printOffsets() const {
  if (tool_.currentPaper() < 0 || tool_.currentPaper() >= tool_.paperCount()) return {};
  return PrintOffsetsOf(tool_.paper(tool_.currentPaper()).record, tool_.orientation());
}

void CQV620PAPDoc::update(const Rect* area) { host_->updateViews(area); }

void CQV620PAPDoc::newDocument() {
  modified_ = false;
  clearObjects();
  update();
}

void CQV620PAPDoc::clearObjects() {
  std::vector<DrawingObject>().swap(objects_);
  selection = -1;
  objectBeingCreated = -1;
  cornerMarks.enabled = false;
}

void CQV620PAPDoc::failLoad() {
  clearObjects();
  modified_ = false;
  recomputePositions = false;
  update();
}

OpenResult CQV620PAPDoc::open(const std::string& path) {
  PaneForLoad pane(host_);
  bool tooLarge = false;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadLimBytes(path, &tooLarge);
  if (!bytes && !tooLarge) return OpenResult::CannotOpen;
  clearObjects();
  const LimHeaderResult header = bytes ? DecodeLimHeader(*bytes) : LimHeaderResult{};
  if (header.status != LimStatus::Ok) {
    Show(messages_, kStrFileUnusable, papers::Icon::Stop);
    failLoad();
    return OpenResult::Unusable;
  }
  // Only the first paper of the name counts.
  int paper = -1;
  for (int i = 0; i < tool_.paperCount() && paper < 0; ++i) {
    if (PaperNameMatches(tool_.paper(i).name, header.file)) paper = i;
  }
  if (paper < 0) {
    Show(messages_, kStrNoPaper, papers::Icon::Warning);
    failLoad();
    return OpenResult::NoPaper;
  }
  const PaperRecord& record = tool_.paper(paper).record;
  if (record.width != header.file.paperWidth || record.length != header.file.paperLength) {
    Show(messages_, kStrSizeChanged, papers::Icon::Warning);
    failLoad();
    return OpenResult::SizeChanged;
  }
  LimReadResult read = DecodeLimFile(*bytes);
  const bool version11 = read.file.version == 11;
  const int orientation = read.file.orientation;
  if (read.status != LimStatus::Ok || (version11 && orientation != kPortrait && orientation != kLandscape)) {
    failLoad();
    return OpenResult::Damaged;
  }
  for (DrawingObject& object : read.file.objects) {
    if (IsKind(object, ObjectKind::Image) && !LoadObjectBitmap(object)) {
      failLoad();
      return OpenResult::Damaged;
    }
  }
  // Everything read: only now does the file change the document and the tool.
  if (read.file.cornerMarkValue != 0) {
    cornerMarks.enabled = true;
    cornerMarks.method = read.file.cornerMarkValue == 2 ? kEdgeRectangle : kCrossMarks;
  }
  const auto& d = read.file.cornerDimensions;
  cornerMarks.horizontalWidth = d[0];
  cornerMarks.verticalWidth = d[1];
  cornerMarks.horizontalDistance = d[2];
  cornerMarks.verticalDistance = d[3];
  cornerMarks.horizontalLength = d[4];
  cornerMarks.verticalLength = d[5];
  objects_ = std::move(read.file.objects);
  recomputePositions = !version11;
  modified_ = false;
  update();
  tool_.setCurrentPaper(paper);
  host_->paperSelected();
  if (version11) {
    fileOrientation = orientation;
    tool_.setOrientation(orientation);
  }
  host_->orientationChanged();
  return OpenResult::Loaded;
}

bool CQV620PAPDoc::save(const std::string& path) {
  if (tool_.currentPaper() < 0 || tool_.currentPaper() >= tool_.paperCount()) return false;
  const papers::Paper& paper = tool_.paper(tool_.currentPaper());
  LimFile file;
  file.setPaperName(paper.name);
  file.paperWidth = paper.record.width;
  file.paperLength = paper.record.length;
  file.orientation = static_cast<std::int16_t>(tool_.orientation());
  file.cornerMarkValue = cornerMarks.fileValue();
  file.cornerDimensions = {cornerMarks.horizontalWidth, cornerMarks.verticalWidth, cornerMarks.horizontalDistance,
                           cornerMarks.verticalDistance, cornerMarks.horizontalLength, cornerMarks.verticalLength};
  try {
    file.objects.reserve(objects_.size());
    for (const DrawingObject& object : objects_) file.objects.push_back({object.record, object.text, {}});
    if (!ReplaceFile(path, EncodeLimFile(file))) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  modified_ = false;
  update();
  return true;
}

void CQV620PAPDoc::setTool(Tool tool) {
  currentTool = tool;
  selection = -1;
  update();
}

void CQV620PAPDoc::toggleCornerMarks() {
  cornerMarks.enabled = !cornerMarks.enabled;
  update();
}

bool CQV620PAPDoc::addRecord(DrawingObject object) {
  try {
    objects_.push_back(std::move(object));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CQV620PAPDoc::removeRecord(int index) {
  if (index < 0 || index >= count()) return;
  objects_.erase(objects_.begin() + index);
  for (int* slot : {&selection, &objectBeingCreated}) {
    if (*slot == index) {
      *slot = -1;
    } else if (*slot > index) {
      --*slot;
    }
  }
  update();
}

void CQV620PAPDoc::copyAttributesToDefaults() {
  if (selection < 0 || selection >= count()) return;
  // The first creation must not reset what the user has chosen here before drawing anything.
  InitialiseDefaultsOnce(defaults, defaultsInitialised);
  const ObjectRecord& record = object(selection).record;
  const ObjectKind kind = record.kind();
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
  modified_ = true;
  update();
}

int CQV620PAPDoc::createObject(Point p) {
  static constexpr ObjectKind kKindOfTool[] = {ObjectKind::Text, ObjectKind::Text, ObjectKind::Line,
                                               ObjectKind::Rectangle, ObjectKind::RoundRectangle, ObjectKind::Ellipse};
  const int tool = static_cast<int>(currentTool);
  if (tool < 1 || tool > 5) return -1;
  InitialiseDefaultsOnce(defaults, defaultsInitialised);
  DrawingObject created;
  created.record.setKind(kKindOfTool[tool]);
  created.record.setViewRect({p.x, p.y, p.x, p.y});
  created.record.setPosition(ViewToPosition(created.record.viewRect(), screen, placement.page));
  CopyDefaultsInto(created.record, defaults);
  if (!addRecord(std::move(created))) return -1;
  selection = -1;
  objectBeingCreated = count() - 1;
  return objectBeingCreated;
}

bool CQV620PAPDoc::insertImage(const std::string& bitmapPath) {
  currentTool = Tool::None;
  DrawingObject image;
  image.record.setKind(ObjectKind::Image);
  if (!image.record.setBitmapPath(bitmapPath) || !LoadObjectBitmap(image)) return false;
  const std::optional<BitmapLayout> layout = DescribeBitmap(image.bitmap, image.record.bitsOffset());
  if (!layout) return false;
  image.record.setPosition(InsertedImagePosition(layout->width, layout->height, extents()));
  image.record.setViewRect(PositionToView(image.record.position(), screen, placement.page));
  if (!addRecord(std::move(image))) return false;
  selection = count() - 1;
  selectionFrame = object(selection).record.viewRect();
  modified_ = true;
  update();
  return true;
}

void CQV620PAPDoc::deleteSelected() {
  if (selection < 0 || selection >= count()) return;
  removeRecord(selection);
  selection = -1;
  modified_ = true;
  update();
}

void CQV620PAPDoc::bringToFront() {
  if (selection < 0 || selection >= count() - 1) return;
  std::rotate(objects_.begin() + selection, objects_.begin() + selection + 1, objects_.end());
  selection = -1;
  modified_ = true;
  update();
}

void CQV620PAPDoc::sendToBack() {
  if (selection <= 0 || selection >= count()) return;
  std::rotate(objects_.begin(), objects_.begin() + selection, objects_.begin() + selection + 1);
  selection = -1;
  modified_ = true;
  update();
}

void CQV620PAPDoc::enlarge(Enlarge how) {
  if (selection < 0 || selection >= count()) return;
  ObjectRecord& record = object(selection).record;
  const std::int32_t a = halfPenWidth(selection);
  const Rect page = placement.page;
  const Rect old = record.viewRect();
  Rect view = old;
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
  if (how != Enlarge::Length) {
    position.left = converted.left;
    position.right = converted.right;
  }
  if (how != Enlarge::Width) {
    position.top = converted.top;
    position.bottom = converted.bottom;
  }
  record.setPosition(position);
  selectionFrame = view.grown(a);
  modified_ = true;
  const Rect oldArea = old.grown(a + kEnlargeRepaintMargin);
  const Rect newArea = view.grown(a + kEnlargeRepaintMargin);
  update(&oldArea);
  update(&newArea);
}

void CQV620PAPDoc::viewFromPosition(int index) {
  ObjectRecord& record = object(index).record;
  record.setViewRect(PositionToView(record.position(), screen, placement.page));
}

void CQV620PAPDoc::positionFromView(int index) {
  ObjectRecord& record = object(index).record;
  record.setPosition(ViewToPosition(record.viewRect(), screen, placement.page));
}

std::int32_t CQV620PAPDoc::halfPenWidth(int index) const {
  const ObjectRecord& record = object(index).record;
  return HasPen(record.kind()) ? HalfPenWidth(record.penWidth(), screen) : 0;
}

void CQV620PAPDoc::setClientRect(const Rect& client) { placement = PlacePage(client, extents()); }

void CQV620PAPDoc::updateZoom(int dpiX, int dpiY) {
  screen.dpiX = dpiX;
  screen.dpiY = dpiY;
  ComputeZoom(screen, placement.page, extents());
}

bool LoadObjectBitmap(DrawingObject& object) {
  std::optional<BitmapData> bitmap = ReadBitmapFile(object.record.bitmapPath());
  if (!bitmap) return false;
  object.bitmap = std::move(bitmap->data);
  object.record.setBitsOffset(bitmap->bitsOffset);
  return true;
}

}  // namespace qv::image
