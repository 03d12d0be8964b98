// The label image document: objects, corner marks, the modified flag, the edit gate and the
// file operations.
#include "label/image_document.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "label/bitmap_file.h"
#include "label/image_texts.h"
#include "label/lim_file.h"
#include "label/lim_io.h"
#include "papers/tool_texts.h"

namespace qv::image {
namespace {

// What a step of each kind does to the modified flag.
enum class OnModified { Set,
                        Keep,
                        Clear };
struct EditRule {
  EditKind kind;
  OnModified modified;
};
// Every kind has one row. A new kind needs a row here if its step must keep or clear the flag,
// because RuleOf answers Set for a kind it does not find.
constexpr std::array kEditRules = {
    EditRule{EditKind::Add, OnModified::Set},
    EditRule{EditKind::Create, OnModified::Set},
    EditRule{EditKind::InsertImage, OnModified::Set},
    EditRule{EditKind::Paste, OnModified::Set},
    EditRule{EditKind::Delete, OnModified::Set},
    EditRule{EditKind::Cut, OnModified::Set},
    EditRule{EditKind::Reorder, OnModified::Set},
    EditRule{EditKind::Change, OnModified::Set},
    EditRule{EditKind::Move, OnModified::Set},
    EditRule{EditKind::Enlarge, OnModified::Set},
    EditRule{EditKind::Properties, OnModified::Set},
    EditRule{EditKind::Text, OnModified::Keep},
    EditRule{EditKind::CornerMarks, OnModified::Keep},
    EditRule{EditKind::New, OnModified::Clear},
    EditRule{EditKind::Open, OnModified::Clear},
};

OnModified RuleOf(EditKind kind) {
  for (const EditRule& rule : kEditRules)
    if (rule.kind == kind) return rule.modified;
  return OnModified::Set;
}

bool IsKind(const DrawingObject& object, ObjectKind kind) { return object.kind() == kind; }

// The file's paper name against a paper-name list entry: exact bytes up to the terminator.
// A field without terminator holds the first 32 bytes of a longer name.
bool PaperNameMatches(const std::string& listed, const LimFile& file) {
  const std::string stored = file.paperNameText();
  // A shorter name had its terminator in the field, so it must match whole. A full field matches
  // any listed name that begins with its 32 bytes; if two do, open takes the first in the list.
  if (stored.size() < kLimPaperNameBytes) return listed == stored;
  return listed.size() >= kLimPaperNameBytes && listed.compare(0, kLimPaperNameBytes, stored) == 0;
}

// Shows the loader's message with the tool's caption.
void Show(papers::MessageBox& messages, int id, papers::Icon icon) {
  messages.show(papers::ToolString(papers::kStrAppTitle), ImageString(id), papers::Buttons::Ok, icon);
}

// Restores the pane whatever way a load ends.
struct PaneForLoad {
  DocumentHost* host;
  explicit PaneForLoad(DocumentHost* h) : host(h) { host->showImageViewForLoad(true); }
  ~PaneForLoad() { host->showImageViewForLoad(false); }
};

}  // namespace

CQV620PAPDoc::CQV620PAPDoc(papers::PaperTool& tool, papers::MessageBox& messages) : tool_(tool), messages_(messages) {}

PageExtents CQV620PAPDoc::extents() const {
  // The index is checked before it is used, so with no valid paper selected the result is an empty
  // value.
  if (tool_.currentPaper() < 0 || tool_.currentPaper() >= tool_.paperCount()) return {};
  return ExtentsOf(tool_.paper(tool_.currentPaper()).record, tool_.orientation());
}

PrintOffsets CQV620PAPDoc::printOffsets() const {
  if (tool_.currentPaper() < 0 || tool_.currentPaper() >= tool_.paperCount()) return {};
  return PrintOffsetsOf(tool_.paper(tool_.currentPaper()).record, tool_.orientation());
}

void CQV620PAPDoc::update(const Rect* area) { host_->updateViews(area); }

void CQV620PAPDoc::addObserver(DocumentObserver* observer) { observers_.push_back(observer); }

void CQV620PAPDoc::removeObserver(DocumentObserver* observer) { std::erase(observers_, observer); }

// --- The edit gate ----------------------------------------------------------------------------

void CQV620PAPDoc::beginEdit(EditKind kind) {
  // Inner steps only raise the depth. When a Cut step calls removeRecord, the depth goes from 1 to
  // 2 and the kind stays Cut, not Delete.
  if (editDepth_++ > 0) return;
  editKind_ = kind;
  editChanged_ = false;
}

void CQV620PAPDoc::endEdit() {
  // The order of the tests matters: an endEdit without a beginEdit returns before the depth can
  // fall below 0, an inner end only lowers it, and an outermost end without a change stops here.
  if (editDepth_ == 0 || --editDepth_ > 0 || !editChanged_) return;
  editChanged_ = false;
  switch (RuleOf(editKind_)) {
    case OnModified::Set: modified_ = true; break;
    case OnModified::Clear: modified_ = false; break;
    case OnModified::Keep: break;
  }
  // An observer may remove itself while it hears of the step.
  const std::vector<DocumentObserver*> observers = observers_;
  for (DocumentObserver* observer : observers) observer->documentEdited(editKind_);
}

void CQV620PAPDoc::markChanged() {
  // Without an open step there is no kind to decide about the modified flag, so the call does
  // nothing.
  if (editDepth_ > 0) editChanged_ = true;
}

// --- Document operations ------------------------------------------------------------------------

void CQV620PAPDoc::newDocument() {
  {
    // The inner scope ends the step before the repaint, so the flag is already cleared and the
    // observers have been told when the views draw. The step is marked even if the image was
    // empty, so the flag is cleared then too.
    Edit edit(*this, EditKind::New);
    markChanged();
    clearObjects();
  }
  update();
}

void CQV620PAPDoc::clearObjects() {
  // Swapping with a temporary vector releases the memory; clear() would keep the capacity.
  std::vector<DrawingObject>().swap(objects_);
  cornerMarks_.enabled = false;
}

// Runs inside open's step, which ends only when open returns. The flag is therefore cleared here
// as well, before the repaint. A recomputation still pending from an earlier file is dropped with
// its objects.
void CQV620PAPDoc::failLoad() {
  clearObjects();
  modified_ = false;
  recomputePositions_ = false;
  update();
}

// Goes in stages, each with its own result: read the bytes, decode the header, find the paper by
// name, compare its size, decode the objects, load their bitmaps, take everything over. The paper
// is checked from the header alone, so its messages come before damage in the objects is looked
// for.
OpenResult CQV620PAPDoc::open(const std::string& path) {
  // Declared before the step and so destroyed after it: the observers hear of the load while the
  // image view is still shown.
  PaneForLoad pane(host_);
  bool tooLarge = false;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadLimBytes(path, &tooLarge);
  // This return comes before the step opens, so the present image stays untouched. A file that is
  // too large goes on without bytes and loses the image like other failures.
  if (!bytes && !tooLarge) return OpenResult::CannotOpen;
  Edit edit(*this, EditKind::Open);
  // Marked at once, so that every return below ends a changed step, failed loads included.
  markChanged();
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
  // The name alone is not enough: if either dimension differs from the listed paper, the file is
  // refused.
  if (record.width != header.file.paperWidth || record.length != header.file.paperLength) {
    Show(messages_, kStrSizeChanged, papers::Icon::Warning);
    failLoad();
    return OpenResult::SizeChanged;
  }
  LimReadResult read = DecodeLimFile(*bytes);
  // Only a version 1.1 file has its orientation checked and passed to the tool; otherwise the tool
  // keeps its own.
  const bool version11 = read.file.version == 11;
  const int orientation = read.file.orientation;
  if (read.status != LimStatus::Ok || (version11 && orientation != kPortrait && orientation != kLandscape)) {
    failLoad();
    return OpenResult::Damaged;
  }
  for (DrawingObject& object : read.file.objects) {
    // The bitmaps go into the decoded objects, not yet the document's, so one missing bitmap
    // refuses the whole file and leaves no partial image.
    if (IsKind(object, ObjectKind::Image) && !LoadObjectBitmap(object)) {
      failLoad();
      return OpenResult::Damaged;
    }
  }
  // Everything read: only now does the file change the document and the tool.
  if (read.file.cornerMarkValue != 0) {
    cornerMarks_.enabled = true;
    // 2 selects the edge rectangle and other nonzero values the cross marks. For 0 the marks stay
    // off, as clearObjects left them, and the method in use before is kept.
    cornerMarks_.method = read.file.cornerMarkValue == 2 ? kEdgeRectangle : kCrossMarks;
  }
  cornerMarks_.setDimensions(read.file.cornerDimensions);
  objects_ = std::move(read.file.objects);
  recomputePositions_ = !version11;
  modified_ = false;
  update();
  // The tool gets the paper before the host is told, because extents() and printOffsets() read the
  // tool's current paper.
  tool_.setCurrentPaper(paper);
  host_->paperSelected();
  if (version11) {
    fileOrientation = orientation;
    tool_.setOrientation(orientation);
  }
  // Called after every successful load, even when the file did not set the orientation.
  host_->orientationChanged();
  return OpenResult::Loaded;
}

bool CQV620PAPDoc::save(const std::string& path) {
  // The file header needs the paper's name and size, so nothing can be saved without a selected
  // paper.
  if (tool_.currentPaper() < 0 || tool_.currentPaper() >= tool_.paperCount()) return false;
  const papers::Paper& paper = tool_.paper(tool_.currentPaper());
  LimFile file;
  file.setPaperName(paper.name);
  file.paperWidth = paper.record.width;
  file.paperLength = paper.record.length;
  file.orientation = static_cast<std::int16_t>(tool_.orientation());
  file.cornerMarkValue = cornerMarks_.fileValue();
  file.cornerDimensions = cornerMarks_.dimensions();
  try {
    file.objects.reserve(objects_.size());
    // Only the record and the text are copied. The bitmap data is left empty, as open reads it
    // again from the bitmap file named in the record.
    for (const DrawingObject& object : objects_) file.objects.push_back({object.record, object.text, {}});
    if (!ReplaceFile(path, EncodeLimFile(file))) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Set directly and not through the edit gate, so observers are not told of a save.
  modified_ = false;
  update();
  return true;
}

// --- Changes ----------------------------------------------------------------------------------

bool CQV620PAPDoc::addRecord(DrawingObject object) {
  Edit edit(*this, EditKind::Add);
  try {
    objects_.push_back(std::move(object));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Reached only when the object was added; after a failed allocation the step ends unmarked and
  // leaves the flag alone.
  markChanged();
  return true;
}

void CQV620PAPDoc::removeRecord(int index) {
  // A bad index is ignored before a step opens, unlike in replaceRecord and setText, which throw.
  if (index < 0 || index >= count()) return;
  Edit edit(*this, EditKind::Delete);
  objects_.erase(objects_.begin() + index);
  markChanged();
  update();
}

void CQV620PAPDoc::moveRecord(int from, int to) {
  if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) return;
  Edit edit(*this, EditKind::Reorder);
  const auto first = objects_.begin();
  if (from < to) {
    // Moving 0 to 2 in A B C D rotates the first three elements left by one: B C A D.
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else {
    // Moving 3 to 1 in A B C D rotates the last three so that D comes first among them: A D B C.
    std::rotate(first + to, first + from, first + from + 1);
  }
  markChanged();
}

void CQV620PAPDoc::replaceRecord(int index, const ObjectRecord& record) {
  Edit edit(*this, EditKind::Change);
  // at() throws std::out_of_range for a bad index. The step then closes during unwinding, still
  // unmarked, so no observer hears of it.
  objects_.at(static_cast<std::size_t>(index)).record = record;
  markChanged();
}

void CQV620PAPDoc::setText(int index, std::string text) {
  Edit edit(*this, EditKind::Text);
  objects_.at(static_cast<std::size_t>(index)).setText(std::move(text));
  markChanged();
}

void CQV620PAPDoc::setCornerMarks(const CornerMarks& marks) {
  Edit edit(*this, EditKind::CornerMarks);
  cornerMarks_ = marks;
  // Marked without comparing, so setting equal marks also counts as a step.
  markChanged();
}

void CQV620PAPDoc::toggleCornerMarks() {
  CornerMarks marks = cornerMarks_;
  marks.enabled = !marks.enabled;
  setCornerMarks(marks);
  update();
}

// --- Layout -------------------------------------------------------------------------------------

void CQV620PAPDoc::layOutObject(int index, const ScreenMetrics& screen, const Rect& page) {
  ObjectRecord& record = objects_.at(static_cast<std::size_t>(index)).record;
  record.setViewRect(PositionToView(record.position(), screen, page));
}

void CQV620PAPDoc::shiftViewRects(int dx, int dy) {
  for (DrawingObject& object : objects_) {
    const Rect v = object.record.viewRect();
    object.record.setViewRect({v.left + dx, v.top + dy, v.right + dx, v.bottom + dy});
  }
}

void CQV620PAPDoc::recomputePositionsFromViews(const ScreenMetrics& screen, const Rect& page) {
  // Without this check, each later call would overwrite the stored positions with ones derived
  // from the view.
  if (!recomputePositions_) return;
  for (DrawingObject& object : objects_) object.record.setPosition(ViewToPosition(object.record.viewRect(), screen, page));
  recomputePositions_ = false;
}

bool LoadObjectBitmap(DrawingObject& object) {
  std::optional<BitmapData> bitmap = ReadBitmapFile(object.record.bitmapPath());
  // The object is changed only after a successful read, so on failure it keeps its old data and
  // offset.
  if (!bitmap) return false;
  object.bitmap = std::move(bitmap->data);
  // The offset is taken from the file just read, so it fits the new data even if the bitmap file
  // has changed since the record was stored.
  object.record.setBitsOffset(bitmap->bitsOffset);
  return true;
}

}  // namespace qv::image
