// The image edit view (CQV620PAPView).
#include "label/widgets/image_edit_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>

#include "label/editing/clipboard_block.h"
#include "label/editing/edit_geometry.h"
#include "label/image_texts.h"
#include "label/object_painter.h"
#include "label/widgets/corner_mark_dialog.h"
#include "label/widgets/label_printing.h"
#include "label/widgets/object_property_sheet.h"
#include "label/widgets/text_edit_dialog.h"
#include "papers/message_box.h"
#include "papers/tool_texts.h"
#include "platform/graphics/colour_value.h"

namespace qv::image {
namespace {

// Margins of the repaints round a changed object, in view pixels.
constexpr int kObjectMargin = 6;   // painting and hit testing
constexpr int kDragMargin = 10;    // following the pointer, changing the selection
constexpr int kFinishMargin = 20;  // an object finished
constexpr int kShadowOffset = 8;

const QColor kBackground(0xff, 0xff, 0xc0);  // 0xc0ffff
const QColor kShadow(0x80, 0x80, 0x80);

EditRect ToEdit(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
Rect FromEdit(const EditRect& r) { return {r.left, r.top, r.right, r.bottom}; }
Rect United(const Rect& a, const Rect& b) { return FromEdit(ToEdit(a).united(ToEdit(b))); }
Point PointOf(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

// Opposite handles share a cursor, since they resize along the same line. The middle shows the
// move cursor, and a point that hits nothing gets the arrow.
Qt::CursorShape CursorFor(FrameHit hit) {
  switch (hit) {
    case FrameHit::TopLeft:
    case FrameHit::BottomRight: return Qt::SizeFDiagCursor;
    case FrameHit::TopRight:
    case FrameHit::BottomLeft: return Qt::SizeBDiagCursor;
    case FrameHit::Top:
    case FrameHit::Bottom: return Qt::SizeVerCursor;
    case FrameHit::Left:
    case FrameHit::Right: return Qt::SizeHorCursor;
    case FrameHit::Middle: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// The private format as a MIME type: the platform registers it under the name. X names
// formats by Latin-1 atoms, so the name travels percent-encoded; as it is, another program
// would see its kana and kanji as question marks and could not paste.
QString ClipboardFormat() {
  return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"")
      .arg(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(kClipboardFormatName))));
}

}  // namespace

// The right and bottom of a Rect lie just outside it, while QRect counts its last pixel as inside.
// A Rect from 10 to 30 becomes a QRect 20 wide whose right() is 29.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
// Adds the width to the left edge because right() is one less. A rectangle sent through both
// conversions comes back the same.
Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Ties Qt's events to the editing state. Mouse events change state_ or tracker_ and ask for
// repaints of the areas touched, and paintEvent() draws the document from them. state_ holds the
// selection, its frame, the current tool and the object being created; tracker_ holds a drag of
// the frame until it ends. Commands arrive by number through runCommand(). The document and the
// message box are references and must outlive the view.
CQV620PAPView::CQV620PAPView(CQV620PAPDoc& document, papers::MessageBox& messages, QWidget* parent)
    : QWidget(parent),
      document_(document),
      state_(document),
      messages_(messages),
      printing_(std::make_unique<LabelPrinting>(document, messages)) {
  setAccessibleName(QStringLiteral("イメージ編集"));
  setObjectName(QStringLiteral("CQV620PAPView"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt then does not clear the background, so paintEvent() has to cover the whole area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(120, 120);
}

// Defined here, where LabelPrinting is a complete type, because destroying the unique_ptr needs
// its destructor.
CQV620PAPView::~CQV620PAPView() = default;

// --- Placement -------------------------------------------------------------------------------

void CQV620PAPView::placePage() {
  const Rect client{0, 0, width(), height()};
  // A view without area gives no scale to place the page by, so the last placement stays.
  if (client.width() <= 0 || client.height() <= 0) return;
  state_.setClientRect(client);
  // The order matters: the zoom is worked out for the new client rectangle, the objects' view
  // rectangles follow from their positions, and only then is the selection frame reset.
  state_.updateZoom(logicalDpiX(), logicalDpiY());
  for (int i = 0; i < document_.count(); ++i) state_.viewFromPosition(i);
  state_.resetFrame();
}

void CQV620PAPView::layOutAgain() {
  state_.layOutAgain();
  // A hidden view gets the new layout in its state but no new frame and no repaint.
  if (isVisible()) {
    state_.resetFrame();
    update();
  }
}

void CQV620PAPView::resizeEvent(QResizeEvent*) { placePage(); }

// --- Repaints --------------------------------------------------------------------------------

void CQV620PAPView::repaintArea(const Rect& area) { update(ToQRect(area.normalized())); }

// A null area stands for the place of the selection frame. Callers therefore set the selection
// first.
void CQV620PAPView::documentUpdated(const Rect* area) {
  if (area != nullptr) {
    repaintArea(*area);
    return;
  }
  // The frame with its handles, and one pixel of the outline beyond.
  repaintArea(state_.selectionFrame.normalized().grown(SelectionFrame::kHandleSize + 1));
}

// --- Painting --------------------------------------------------------------------------------

void CQV620PAPView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect client = rect();
  const QRect page = ToQRect(state_.placement.page);
  const QRect dirty = event->rect();

  // Ground and shadow round the page, never over it.
  QRegion outside = QRegion(client) - QRegion(page);
  // The clip keeps the shadow, which overlaps the page except for an 8-pixel strip, from being
  // painted over it.
  painter.setClipRegion(outside);
  painter.fillRect(client, kBackground);
  painter.fillRect(page.translated(kShadowOffset, kShadowOffset), kShadow);
  painter.setClipping(false);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  // The one-pixel outline adds a pixel to width and height, so the rectangle is made one smaller
  // to stay within the page.
  if (page.width() > 0 && page.height() > 0) painter.drawRect(page.adjusted(0, 0, -1, -1));

  state_.updateZoom(logicalDpiX(), logicalDpiY());
  document_.recomputePositionsFromViews(state_.screen, state_.placement.page);
  const CornerMarks& marks = document_.cornerMarks();
  if (marks.enabled) DrawCornerMarks(painter, marks, state_.placement.page, state_.placement.scale);

  for (int i = 0; i < document_.count(); ++i) {
    // The selected object is left for last, so it shows above the others while selected, whatever
    // its place in the order.
    if (i == state_.selection) continue;
    state_.viewFromPosition(i);  // the repaint's area is tested against where it shows
    // A thick line spreads half its pen width beyond the rectangle. Without that allowance a
    // repaint that touches only the stroke's edge would leave the object out.
    const Rect reach = document_.object(i).record.viewRect().normalized().grown(state_.halfPenWidth(i) + kObjectMargin);
    if (!ToQRect(reach).intersects(dirty)) continue;
    drawObjectOnScreen(painter, i);
  }
  if (state_.hasSelection()) {
    // The object is brought in step with the frame before it is drawn. The frame is reset before
    // drawFrame(), which reads it.
    state_.syncSelectedWithFrame();
    drawObjectOnScreen(painter, state_.selection);
    state_.resetFrame();
    drawFrame(painter);
  }
  drawRubberBand(painter);
}

void CQV620PAPView::drawObjectOnScreen(QPainter& painter, int index) {
  // Every kind, texts too, is shown where its position puts it, as the printer prints it: a view
  // rectangle kept from another page placement (a file's, or the paper's selected before an
  // open) would show the object elsewhere.
  state_.viewFromPosition(index);
  const DrawingObject& object = document_.object(index);
  // DrawObject() works on the shared painter, so its pen, brush and other settings are undone
  // before the next object is drawn.
  painter.save();
  DrawObject(painter, object, object.record.viewRect(), DrawTarget::Screen(state_.screen));
  painter.restore();
}

void CQV620PAPView::drawFrame(QPainter& painter) {
  painter.save();
  SelectionFrame frame;
  frame.rect = ToEdit(state_.selectionFrame);
  const EditRect r = frame.rect.normalized();
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  // Drawing adds one pixel, hence the -1. A level or upright line has a frame of height or width
  // 0, and the max() keeps that from becoming -1.
  painter.drawRect(QRect(r.left, r.top, std::max(r.width() - 1, 0), std::max(r.height() - 1, 0)));
  for (int i = 0; i < 8; ++i) {
    // The loop relies on the eight handles having the values 0 to 7 in FrameHit.
    const auto handle = static_cast<FrameHit>(i);
    if (!frame.handleShown(handle)) continue;
    const EditRect h = frame.handleRect(handle);
    painter.fillRect(QRect(h.left, h.top, h.width(), h.height()), Qt::black);
  }
  if (tracker_.tracking()) {
    // Where the drag would put the frame.
    const EditRect t = tracker_.rect.normalized();
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.drawRect(QRect(t.left, t.top, std::max(t.width() - 1, 0), std::max(t.height() - 1, 0)));
  }
  painter.restore();
}

void CQV620PAPView::drawRubberBand(QPainter& painter) {
  // state_.created holds an object only from the press with a tool to the release, so at other
  // times there is nothing to draw.
  if (!state_.created) return;
  const DrawingObject& object = *state_.created;
  const Rect v = object.record.viewRect();
  painter.save();
  painter.setPen(QPen(graphics::QColorOfValue(state_.rubberBandPen.colour), 0));
  painter.setBrush(Qt::NoBrush);
  // Dragging up or to the left gives a rectangle with its edges swapped. The shapes need them in
  // order, while the line below uses the raw corners.
  const Rect n = v.normalized();
  const QRect box(n.left, n.top, std::max<int>(static_cast<int>(n.width()) - 1, 0), std::max<int>(static_cast<int>(n.height()) - 1, 0));
  switch (object.kind()) {
    case ObjectKind::Line:
      // Ordered corners would lose the direction: a line dragged from bottom left to top right
      // would show as the other diagonal.
      painter.drawLine(v.left, v.top, v.right, v.bottom);
      break;
    case ObjectKind::RoundRectangle: {
      const float k = state_.placement.scale * kDotsPerMillimetre;
      const int w = Truncate(static_cast<float>(object.record.cornerWidth()) * k);
      const int h = Truncate(static_cast<float>(object.record.cornerHeight()) * k);
      // The record holds the corner's full width and height, while Qt takes radii, so both are
      // halved: 9 pixels give a radius of 4.5.
      painter.drawRoundedRect(box, w / 2.0, h / 2.0);
      break;
    }
    case ObjectKind::Ellipse:
      painter.drawEllipse(box);
      break;
    default:
      painter.drawRect(box);
  }
  painter.restore();
}

// --- Mouse -----------------------------------------------------------------------------------

void CQV620PAPView::mousePressEvent(QMouseEvent* event) {
  // The right button during a drag gives the drag up, as Escape does.
  if (event->button() == Qt::RightButton && tracker_.tracking()) {
    cancelTracking();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const Point p = PointOf(event);
  // With a tool chosen the press starts a new object, even over an existing one. Selecting and
  // dragging need Tool::None.
  if (state_.currentTool != Tool::None) {
    state_.createObject(p);
    return;
  }
  // With nothing selected the press only selects. A drag starts with a later press, inside the
  // frame.
  if (!state_.hasSelection()) {
    state_.selectAt(p);
    if (state_.selection >= 0) documentUpdated(nullptr);
    return;
  }
  // The tracker keeps its own copy of the frame, which must be renewed before the hit test because
  // the frame may have moved since the last drag.
  tracker_.rect = ToEdit(state_.selectionFrame);
  if (tracker_.hitTest({p.x, p.y}) == FrameHit::Nothing) {
    // Taken before the selection changes, so the old frame and its handles can still be erased.
    const Rect oldArea = state_.selectionFrame.normalized().grown(SelectionFrame::kHandleSize + kDragMargin);
    // Cleared first, so a press on empty ground leaves nothing selected.
    state_.selection = -1;
    state_.selectAt(p);
    repaintArea(oldArea);
    if (state_.selection >= 0) documentUpdated(nullptr);
    return;
  }
  const bool line = document_.object(state_.selection).kind() == ObjectKind::Line;
  // A line may be perfectly level or upright, with no height or width. Other objects keep at least
  // one pixel each way.
  tracker_.minimumWidth = tracker_.minimumHeight = line ? 0 : 1;
  tracker_.beginTracking({p.x, p.y});
}

void CQV620PAPView::mouseMoveEvent(QMouseEvent* event) {
  const Point p = PointOf(event);
  if (state_.created) {
    // The place before the move is kept, so the repaint covers the old outline as well as the new
    // one.
    const Rect old = state_.created->record.viewRect();
    state_.dragCreatedTo(p);
    repaintArea(United(old, state_.created->record.viewRect()).grown(kDragMargin));
    return;
  }
  if (tracker_.tracking()) {
    // As with a new object, the old place is needed to erase the dotted outline. The frame itself
    // stays put until the release.
    const Rect before = FromEdit(tracker_.rect.normalized());
    tracker_.track({p.x, p.y});
    repaintArea(United(before, FromEdit(tracker_.rect)).grown(SelectionFrame::kHandleSize + 1));
    return;
  }
  updateCursor(p);
}

void CQV620PAPView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Point p = PointOf(event);
  // Creation is tested first, in the same order as in mouseMoveEvent().
  if (state_.created) {
    finishCreation(p);
    return;
  }
  if (!tracker_.tracking()) return;
  // Read before frameMovedTo() changes the frame, since this is the area the object leaves.
  const Rect oldArea = state_.selectionFrame.normalized().grown(SelectionFrame::kHandleSize + 1);
  // When the tracker reports no change the object stays where it is, and the repaint only removes
  // the dotted outline.
  if (tracker_.endTracking()) {
    state_.frameMovedTo(FromEdit(tracker_.rect));
    repaintArea(oldArea);
    documentUpdated(nullptr);
  } else {
    repaintArea(oldArea);
  }
}

void CQV620PAPView::finishCreation(Point p) {
  state_.dragCreatedTo(p);
  // Read while state_.created still holds the object, before state_.finishCreation() takes over.
  Rect area = state_.created->record.viewRect().normalized().grown(kFinishMargin);
  // The new object and, for a text, what the editor gives it are one step.
  CQV620PAPDoc::Edit edit(document_, EditKind::Create);
  const int c = state_.finishCreation(p);
  // A negative index means no object came of the drag, so only the rubber band is erased.
  if (c < 0) {
    repaintArea(area);
    return;
  }
  area = United(area, state_.selectionFrame.grown(kFinishMargin));
  repaintArea(area);
  // Opens while the edit above is still in scope, which is what joins the text to the creation as
  // one step.
  if (document_.object(c).kind() == ObjectKind::Text) openTextEditor();
}

void CQV620PAPView::cancelTracking() {
  // Worked out before the tracker gives up the drag, while its rectangle still tells where the
  // dotted outline is.
  const Rect area = United(FromEdit(tracker_.rect), state_.selectionFrame).grown(SelectionFrame::kHandleSize + 1);
  tracker_.cancelTracking();
  repaintArea(area);
}

void CQV620PAPView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // No hit test is needed: the first click of the pair has already selected what lies under the
  // pointer, or cleared the selection.
  if (state_.hasSelection() && document_.object(state_.selection).kind() == ObjectKind::Text) openTextEditor();
}

void CQV620PAPView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && tracker_.tracking()) {
    cancelTracking();
    return;
  }
  // Other keys go to the base class, which ignores them so that a parent widget can use them.
  QWidget::keyPressEvent(event);
}

void CQV620PAPView::updateCursor(Point p) {
  // The tool comes first, as in mousePressEvent(), so the cursor tells what a press would do.
  if (state_.currentTool != Tool::None) {
    setCursor(Qt::CrossCursor);
    return;
  }
  if (state_.hasSelection()) {
    SelectionFrame frame;
    frame.rect = ToEdit(state_.selectionFrame);
    setCursor(CursorFor(frame.hitTest({p.x, p.y})));
    return;
  }
  setCursor(Qt::ArrowCursor);
}

void CQV620PAPView::contextMenuEvent(QContextMenuEvent* event) {
  if (!state_.hasSelection()) return;
  QMenu menu(this);
  menu.setObjectName(QString::number(kContextMenuId));
  auto add = [&](QMenu* into, int id, const char* text) {
    QAction* action = into->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::number(id));
    // Asked as the menu is built, so entries that cannot run now appear greyed.
    action->setEnabled(commandAvailable(id));
    // The menu does not run the command itself. It emits the number and leaves the rest to whoever
    // is connected.
    connect(action, &QAction::triggered, this, [this, id] { emit commandRequested(id); });
  };
  QMenu* enlarge = menu.addMenu(QStringLiteral("拡大/縮小"));
  add(enlarge, command::kEnlargeFull, "最大(&M)");
  add(enlarge, command::kEnlargeWidth, "幅最大(&W)");
  add(enlarge, command::kEnlargeLength, "長さ最大(&H)");
  QMenu* order = menu.addMenu(QStringLiteral("前後関係"));
  add(order, command::kBringToFront, "最前面に移動(&F)");
  add(order, command::kSendToBack, "最下面に移動(&B)");
  menu.addSeparator();
  add(&menu, command::kDelete, "削除");
  menu.addSeparator();
  add(&menu, command::kProperties, "ﾌﾟﾛﾊﾟﾃｨ(&P)...");
  // A menu opened from the keyboard has no useful pointer position, so it appears near the view's
  // top left corner.
  const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
  menu.exec(at);
}

// --- Commands --------------------------------------------------------------------------------

EditorState CQV620PAPView::state(bool withClipboard) const {
  EditorState s;
  s.selection = state_.selection;
  s.objectCount = document_.count();
  // The kind is filled in only for a selection, because index -1 names no object.
  if (state_.hasSelection()) s.selectedKind = document_.object(s.selection).kind();
  s.cornerMarksEnabled = document_.cornerMarks().enabled;
  // Looking at the clipboard means asking the system, so a caller that does not need the answer
  // can leave it out; the flag is then false.
  s.clipboardHoldsObject = withClipboard && ClipboardHoldsObject();
  return s;
}

bool CQV620PAPView::commandChecked(int id) const {
  if (id == command::kToggleCornerMarks) return document_.cornerMarks().enabled;
  return false;
}

bool CQV620PAPView::runCommand(int id) {
  // Checked here as well as in the menus, so a command sent by another route cannot run without
  // what it needs. The result is false both for an unavailable command and for one not handled
  // here.
  if (!commandAvailable(id)) return false;
  using namespace command;
  switch (id) {
    case kToggleCornerMarks:
      document_.toggleCornerMarks();
      update();
      return true;
    case kInsertImage: insertImage(); return true;
    case kToolText:
    case kToolLine:
    case kToolRectangle:
    case kToolRoundRectangle:
    case kToolEllipse:
      // Relies on the five tool numbers following one another in the order of Tool, whose first
      // tool has the value 1: kToolText gives 1 and kToolText + 2 gives 3.
      state_.setTool(static_cast<Tool>(id - kToolText + 1));
      return true;
    case kEditText: editText(); return true;
    case kEnlargeFull: state_.enlarge(Enlarge::Full); return true;
    case kEnlargeWidth: state_.enlarge(Enlarge::Width); return true;
    case kEnlargeLength: state_.enlarge(Enlarge::Length); return true;
    case kBringToFront: state_.bringToFront(); return true;
    case kSendToBack: state_.sendToBack(); return true;
    case kDelete: state_.deleteSelected(); return true;
    case kCornerMarkSettings: editCornerMarks(); return true;
    case kEditCopy: copy(); return true;
    case kEditCut: cut(); return true;
    case kEditPaste: paste(); return true;
    case kFilePrint: printing_->print(this); return true;
    case kFilePrintPreview: printing_->preview(this); return true;
    case kFilePrintSetup: printing_->setup(this); return true;
    case kProperties: editProperties(); return true;
    default: return false;  // New, Open, Save and Save As are the main frame's
  }
}

bool CQV620PAPView::openTextEditor() {
  if (!state_.hasSelection()) return false;
  const int s = state_.selection;
  CTextEditDlg dialog(document_.object(s).text, this);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // The document is touched only after OK. Cancelling leaves the text as it was.
  if (accepted) document_.setText(s, dialog.storedText());
  repaintArea(document_.object(s).record.viewRect().normalized().grown(kFinishMargin));
  return accepted;
}

void CQV620PAPView::editText() { openTextEditor(); }

void CQV620PAPView::editCornerMarks() {
  // The dialog knows only the dimensions and the method. Starting from a copy of the marks carries
  // their other fields, such as enabled, through unchanged.
  CornerMarks marks = document_.cornerMarks();
  CornerMarkSettings settings;
  settings.dimensions = marks.dimensions();
  settings.drawMethod = marks.method;
  CCornerMarkDlg dialog(settings, messages_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const CornerMarkSettings& chosen = dialog.settings();
  marks.setDimensions(chosen.dimensions);
  marks.method = chosen.drawMethod;
  document_.setCornerMarks(marks);
  repaintArea(state_.placement.page.grown(kShadowOffset));
}

void CQV620PAPView::editProperties() {
  if (!state_.hasSelection()) return;
  // Everything the sheet applies, until it closes, is one step.
  CQV620PAPDoc::Edit edit(document_, EditKind::Properties);
  CObjectProperty sheet(state_, state_.selection, messages_, this);
  // Runs while the sheet is still open, so applied changes show behind it at once.
  sheet.applied = [this] { update(); };
  if (sheet.exec() != QDialog::Accepted) return;
  // Reached only after OK, so a cancelled sheet does not change the defaults.
  state_.copyAttributesToDefaults();
  update();
}

void CQV620PAPView::insertImage() {
  // The current tool is dropped before the dialog opens, so cancelling it leaves no tool chosen
  // either.
  state_.currentTool = Tool::None;
  QFileDialog dialog(this, QString::fromUtf8(kInsertImageTitle));
  dialog.setObjectName(QStringLiteral("InsertImageDialog"));
  dialog.setNameFilter(QStringLiteral("ビットマップ　イメージ (*.bmp *.BMP)"));
  dialog.setDefaultSuffix(QString::fromUtf8(kInsertImageExtension));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::ReadOnly, false);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The record keeps the path in the system code page.
  const std::string path = dialog.selectedFiles().front().toLocal8Bit().toStdString();
  state_.insertImage(path);
}

// --- Clipboard -------------------------------------------------------------------------------

bool CQV620PAPView::ClipboardHoldsObject() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  // Looks only for the private format, without decoding it, so a block that turns out to be
  // unreadable still counts here.
  return data != nullptr && data->hasFormat(ClipboardFormat());
}

void CQV620PAPView::copy() {
  if (!state_.hasSelection()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) {
    papers::Warn(messages_, papers::ToolString(papers::kStrAppTitle), ImageString(kStrClipboardOpen));
    return;
  }
  const DrawingObject& object = document_.object(state_.selection);
  const std::vector<std::uint8_t> block = EncodeClipboardBlock(object.record.bytes(), object.text);
  // What is already on the clipboard stays beside the object.
  auto* data = new QMimeData;
  if (const QMimeData* current = clipboard->mimeData()) {
    // The other formats are copied now because setMimeData() below replaces the current contents.
    // The private format is left out, since the new block takes its place.
    for (const QString& format : current->formats())
      if (format != ClipboardFormat()) data->setData(format, current->data(format));
  }
  // The QByteArray makes its own copy, so the data outlives the local block.
  data->setData(ClipboardFormat(), QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
  // The clipboard takes ownership of the object, so it is not deleted here.
  clipboard->setMimeData(data);
}

void CQV620PAPView::cut() {
  if (!state_.hasSelection()) return;
  // Must come before cutSelected(), which takes away the object that copy() reads.
  copy();
  // The frame's area is noted while there is still a selection to erase.
  const Rect area = state_.selectionFrame.normalized().grown(SelectionFrame::kHandleSize + 1);
  state_.cutSelected();
  repaintArea(area);
}

void CQV620PAPView::paste() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) {
    papers::Warn(messages_, papers::ToolString(papers::kStrAppTitle), ImageString(kStrClipboardOpen));
    return;
  }
  const QMimeData* data = clipboard->mimeData();
  if (data == nullptr || !data->hasFormat(ClipboardFormat())) {
    papers::Warn(messages_, papers::ToolString(papers::kStrAppTitle), ImageString(kStrClipboardData));
    return;
  }
  const QByteArray bytes = data->data(ClipboardFormat());
  const auto block = DecodeClipboardBlock({reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
  // A block that cannot be decoded ends the paste without a message, and the document stays
  // unchanged.
  if (!block) return;
  DrawingObject object;
  object.record = ObjectRecord::FromBytes(block->record.data());
  // Only a text object takes the block's text; for other kinds it is ignored.
  if (object.kind() == ObjectKind::Text) object.setText(block->text);
  // The frame of the object selected so far. After the paste the frame belongs to the new
  // selection, so both places are repainted.
  const Rect oldArea = state_.selectionFrame.normalized().grown(SelectionFrame::kHandleSize + 1);
  if (!state_.paste(std::move(object))) return;
  repaintArea(oldArea);
  documentUpdated(nullptr);
}

}  // namespace qv::image
