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

QColor ColourOf(std::uint32_t colourRef) {
  return QColor(colourRef & 0xff, (colourRef >> 8) & 0xff, (colourRef >> 16) & 0xff);
}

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

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

CQV620PAPView::CQV620PAPView(CQV620PAPDoc& document, papers::MessageBox& messages, QWidget* parent)
    : QWidget(parent), document_(document), messages_(messages), printing_(std::make_unique<LabelPrinting>(document, messages)) {
  setAccessibleName(QStringLiteral("イメージ編集"));
  setObjectName(QStringLiteral("CQV620PAPView"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(120, 120);
}

CQV620PAPView::~CQV620PAPView() = default;

// --- Placement -------------------------------------------------------------------------------

void CQV620PAPView::placePage() {
  const Rect client{0, 0, width(), height()};
  if (client.width() <= 0 || client.height() <= 0) return;
  document_.setClientRect(client);
  document_.updateZoom(logicalDpiX(), logicalDpiY());
  for (int i = 0; i < document_.count(); ++i) document_.viewFromPosition(i);
  resetFrame();
}

void CQV620PAPView::resetFrame() {
  const int s = document_.selection;
  if (s < 0 || s >= document_.count()) return;
  document_.selectionFrame = document_.object(s).record.viewRect().grown(document_.halfPenWidth(s));
}

void CQV620PAPView::layOutAgain() {
  const Rect oldPage = document_.placement.page;
  document_.setClientRect(document_.placement.client);
  const int dx = document_.placement.page.left - oldPage.left;
  const int dy = document_.placement.page.top - oldPage.top;
  for (int i = 0; i < document_.count(); ++i) {
    ObjectRecord& record = document_.object(i).record;
    const Rect v = record.viewRect();
    record.setViewRect({v.left + dx, v.top + dy, v.right + dx, v.bottom + dy});
  }
  if (isVisible()) {
    resetFrame();
    update();
  }
}

void CQV620PAPView::resizeEvent(QResizeEvent*) { placePage(); }

// --- Repaints --------------------------------------------------------------------------------

void CQV620PAPView::repaintArea(const Rect& area) { update(ToQRect(area.normalized())); }

void CQV620PAPView::documentUpdated(const Rect* area) {
  if (area != nullptr) {
    repaintArea(*area);
    return;
  }
  // The frame with its handles, and one pixel of the outline beyond.
  repaintArea(document_.selectionFrame.normalized().grown(SelectionFrame::kHandleSize + 1));
}

// --- Painting --------------------------------------------------------------------------------

void CQV620PAPView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect client = rect();
  const QRect page = ToQRect(document_.placement.page);
  const QRect dirty = event->rect();

  // Ground and shadow round the page, never over it.
  QRegion outside = QRegion(client) - QRegion(page);
  painter.setClipRegion(outside);
  painter.fillRect(client, kBackground);
  painter.fillRect(page.translated(kShadowOffset, kShadowOffset), kShadow);
  painter.setClipping(false);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  if (page.width() > 0 && page.height() > 0) painter.drawRect(page.adjusted(0, 0, -1, -1));

  document_.updateZoom(logicalDpiX(), logicalDpiY());
  if (document_.recomputePositions) {
    for (int i = 0; i < document_.count(); ++i) document_.positionFromView(i);
    document_.recomputePositions = false;
  }
  if (document_.cornerMarks.enabled)
    DrawCornerMarks(painter, document_.cornerMarks, document_.placement.page, document_.placement.scale);

  for (int i = 0; i < document_.count(); ++i) {
    if (i == document_.selection || i == document_.objectBeingCreated) continue;
    const Rect reach = document_.object(i).record.viewRect().normalized().grown(document_.halfPenWidth(i) + kObjectMargin);
    if (!ToQRect(reach).intersects(dirty)) continue;
    drawObjectOnScreen(painter, i);
  }
  const int s = document_.selection;
  if (s >= 0 && s < document_.count()) {
    syncSelectedWithFrame();
    drawObjectOnScreen(painter, s);
    resetFrame();
    drawFrame(painter);
  }
  drawRubberBand(painter);
}

void CQV620PAPView::drawObjectOnScreen(QPainter& painter, int index) {
  DrawingObject& object = document_.object(index);
  if (object.kind() != ObjectKind::Text) document_.viewFromPosition(index);
  painter.save();
  DrawObject(painter, object, object.record.viewRect(), DrawTarget::Screen(document_.screen));
  painter.restore();
}

// The object takes the frame's place: its view rectangle becomes the frame less the half pen
// width, and every edge the frame moved is converted back to the position.
void CQV620PAPView::syncSelectedWithFrame() {
  const int s = document_.selection;
  if (s < 0 || s >= document_.count()) return;
  ObjectRecord& record = document_.object(s).record;
  const int a = document_.halfPenWidth(s);
  const Rect grown = record.viewRect().grown(a);
  const Rect frame = document_.selectionFrame;
  if (frame == grown) return;
  const Rect view = frame.grown(-a);
  record.setViewRect(view);
  const Rect converted = ViewToPosition(view, document_.screen, document_.placement.page);
  Rect position = record.position();
  if (frame.left != grown.left) position.left = converted.left;
  if (frame.top != grown.top) position.top = converted.top;
  if (frame.right != grown.right) position.right = converted.right;
  if (frame.bottom != grown.bottom) position.bottom = converted.bottom;
  record.setPosition(position);
  document_.setModified(true);
}

void CQV620PAPView::drawFrame(QPainter& painter) {
  painter.save();
  SelectionFrame frame;
  frame.rect = ToEdit(document_.selectionFrame);
  const EditRect r = frame.rect.normalized();
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(r.left, r.top, std::max(r.width() - 1, 0), std::max(r.height() - 1, 0)));
  for (int i = 0; i < 8; ++i) {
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
  const int c = document_.objectBeingCreated;
  if (c < 0 || c >= document_.count()) return;
  const DrawingObject& object = document_.object(c);
  const Rect v = object.record.viewRect();
  painter.save();
  painter.setPen(QPen(ColourOf(document_.rubberBandPen.colour), 0));
  painter.setBrush(Qt::NoBrush);
  const Rect n = v.normalized();
  const QRect box(n.left, n.top, std::max<int>(static_cast<int>(n.width()) - 1, 0), std::max<int>(static_cast<int>(n.height()) - 1, 0));
  switch (object.kind()) {
    case ObjectKind::Line:
      painter.drawLine(v.left, v.top, v.right, v.bottom);
      break;
    case ObjectKind::RoundRectangle: {
      const float k = document_.placement.scale * kDotsPerMillimetre;
      const int w = Truncate(static_cast<float>(object.record.cornerWidth()) * k);
      const int h = Truncate(static_cast<float>(object.record.cornerHeight()) * k);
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

std::vector<Rect> CQV620PAPView::viewRects() const {
  std::vector<Rect> rects;
  for (const DrawingObject& object : document_.objects()) rects.push_back(object.record.viewRect());
  return rects;
}

void CQV620PAPView::selectAt(Point p) {
  std::vector<EditRect> rects;
  for (const Rect& r : viewRects()) rects.push_back(ToEdit(r));
  const int hit = TopmostHit(rects, {p.x, p.y});
  document_.selection = hit;
  if (hit >= 0) resetFrame();
}

void CQV620PAPView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && tracker_.tracking()) {
    cancelTracking();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const Point p = PointOf(event);
  if (document_.currentTool != Tool::None) {
    if (document_.createObject(p) >= 0) createdFrom_ = p;
    return;
  }
  const int s = document_.selection;
  if (s < 0 || s >= document_.count()) {
    selectAt(p);
    if (document_.selection >= 0) documentUpdated(nullptr);
    return;
  }
  tracker_.rect = ToEdit(document_.selectionFrame);
  if (tracker_.hitTest({p.x, p.y}) == FrameHit::Nothing) {
    const Rect oldArea = document_.selectionFrame.normalized().grown(SelectionFrame::kHandleSize + kDragMargin);
    document_.selection = -1;
    selectAt(p);
    repaintArea(oldArea);
    if (document_.selection >= 0) documentUpdated(nullptr);
    return;
  }
  const bool line = document_.object(s).kind() == ObjectKind::Line;
  tracker_.minimumWidth = tracker_.minimumHeight = line ? 0 : 1;
  tracker_.beginTracking({p.x, p.y});
}

void CQV620PAPView::mouseMoveEvent(QMouseEvent* event) {
  const Point p = PointOf(event);
  const int c = document_.objectBeingCreated;
  if (c >= 0 && c < document_.count()) {
    ObjectRecord& record = document_.object(c).record;
    const Rect old = record.viewRect();
    record.setViewRect({old.left, old.top, p.x, p.y});
    document_.positionFromView(c);
    repaintArea(United(old, record.viewRect()).grown(kDragMargin));
    return;
  }
  if (tracker_.tracking()) {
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
  const int c = document_.objectBeingCreated;
  if (c >= 0 && c < document_.count()) {
    finishCreation(p);
    return;
  }
  if (!tracker_.tracking()) return;
  const Rect oldArea = document_.selectionFrame.normalized().grown(SelectionFrame::kHandleSize + 1);
  if (tracker_.endTracking()) {
    document_.selectionFrame = FromEdit(tracker_.rect);
    document_.setModified(true);
    syncSelectedWithFrame();
    resetFrame();
    repaintArea(oldArea);
    documentUpdated(nullptr);
  } else {
    repaintArea(oldArea);
  }
}

void CQV620PAPView::finishCreation(Point p) {
  const int c = document_.objectBeingCreated;
  ObjectRecord& record = document_.object(c).record;
  const Rect first = record.viewRect();
  record.setViewRect({first.left, first.top, p.x, p.y});
  document_.positionFromView(c);
  const Rect dragged = record.viewRect();
  Rect area = dragged.normalized().grown(kFinishMargin);
  document_.currentTool = Tool::None;
  document_.objectBeingCreated = -1;
  if (dragged.width() == 0 && dragged.height() == 0) {
    document_.removeRecord(c);
    repaintArea(area);
    return;
  }
  if (record.kind() == ObjectKind::Line)
    record.setFlag(LineDirectionFlag({dragged.left, dragged.top}, {dragged.right, dragged.bottom}));
  record.setViewRect(dragged.normalized());
  document_.positionFromView(c);
  document_.viewFromPosition(c);  // onto the position grid
  document_.selection = c;
  resetFrame();
  document_.setModified(true);
  area = United(area, document_.selectionFrame.grown(kFinishMargin));
  repaintArea(area);
  if (record.kind() == ObjectKind::Text) openTextEditor();
}

void CQV620PAPView::cancelTracking() {
  const Rect area = United(FromEdit(tracker_.rect), document_.selectionFrame).grown(SelectionFrame::kHandleSize + 1);
  tracker_.cancelTracking();
  repaintArea(area);
}

void CQV620PAPView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int s = document_.selection;
  if (s >= 0 && s < document_.count() && document_.object(s).kind() == ObjectKind::Text) {
    openTextEditor();
  }
}

void CQV620PAPView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && tracker_.tracking()) {
    cancelTracking();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CQV620PAPView::updateCursor(Point p) {
  if (document_.currentTool != Tool::None) {
    setCursor(Qt::CrossCursor);
    return;
  }
  const int s = document_.selection;
  if (s >= 0 && s < document_.count()) {
    SelectionFrame frame;
    frame.rect = ToEdit(document_.selectionFrame);
    setCursor(CursorFor(frame.hitTest({p.x, p.y})));
    return;
  }
  setCursor(Qt::ArrowCursor);
}

void CQV620PAPView::contextMenuEvent(QContextMenuEvent* event) {
  const int s = document_.selection;
  if (s < 0 || s >= document_.count()) return;
  QMenu menu(this);
  menu.setObjectName(QString::number(kContextMenuId));
  auto add = [&](QMenu* into, int id, const char* text) {
    QAction* action = into->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::number(id));
    action->setEnabled(commandAvailable(id));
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
  const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
  menu.exec(at);
}

// --- Commands --------------------------------------------------------------------------------

EditorState CQV620PAPView::state(bool withClipboard) const {
  EditorState s;
  s.selection = document_.selection;
  s.objectCount = document_.count();
  if (s.selection >= 0 && s.selection < s.objectCount) s.selectedKind = document_.object(s.selection).kind();
  s.cornerMarksEnabled = document_.cornerMarks.enabled;
  s.clipboardHoldsObject = withClipboard && ClipboardHoldsObject();
  return s;
}

bool CQV620PAPView::commandChecked(int id) const {
  if (id == command::kToggleCornerMarks) return document_.cornerMarks.enabled;
  return false;
}

bool CQV620PAPView::runCommand(int id) {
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
      document_.setTool(static_cast<Tool>(id - kToolText + 1));
      return true;
    case kEditText: editText(); return true;
    case kEnlargeFull: document_.enlarge(Enlarge::Full); return true;
    case kEnlargeWidth: document_.enlarge(Enlarge::Width); return true;
    case kEnlargeLength: document_.enlarge(Enlarge::Length); return true;
    case kBringToFront: document_.bringToFront(); return true;
    case kSendToBack: document_.sendToBack(); return true;
    case kDelete: document_.deleteSelected(); return true;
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
  const int s = document_.selection;
  if (s < 0 || s >= document_.count()) return false;
  DrawingObject& object = document_.object(s);
  CTextEditDlg dialog(object.text, this);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (accepted) object.setText(dialog.storedText());
  repaintArea(object.record.viewRect().normalized().grown(kFinishMargin));
  return accepted;
}

void CQV620PAPView::editText() { openTextEditor(); }

void CQV620PAPView::editCornerMarks() {
  CornerMarks& marks = document_.cornerMarks;
  CornerMarkSettings settings;
  settings.dimensions = {marks.horizontalWidth, marks.verticalWidth, marks.horizontalDistance,
                         marks.verticalDistance, marks.horizontalLength, marks.verticalLength};
  settings.drawMethod = marks.method;
  CCornerMarkDlg dialog(settings, messages_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const CornerMarkSettings& chosen = dialog.settings();
  marks.horizontalWidth = chosen.dimensions[0];
  marks.verticalWidth = chosen.dimensions[1];
  marks.horizontalDistance = chosen.dimensions[2];
  marks.verticalDistance = chosen.dimensions[3];
  marks.horizontalLength = chosen.dimensions[4];
  marks.verticalLength = chosen.dimensions[5];
  marks.method = chosen.drawMethod;
  repaintArea(document_.placement.page.grown(kShadowOffset));
}

void CQV620PAPView::editProperties() {
  const int s = document_.selection;
  if (s < 0 || s >= document_.count()) return;
  CObjectProperty sheet(document_, s, messages_, this);
  sheet.applied = [this] { update(); };
  if (sheet.exec() != QDialog::Accepted) return;
  document_.copyAttributesToDefaults();
  update();
}

void CQV620PAPView::insertImage() {
  document_.currentTool = Tool::None;
  QFileDialog dialog(this, QString::fromUtf8(kInsertImageTitle));
  dialog.setObjectName(QStringLiteral("InsertImageDialog"));
  dialog.setNameFilter(QStringLiteral("ビットマップ　イメージ (*.bmp *.BMP)"));
  dialog.setDefaultSuffix(QString::fromUtf8(kInsertImageExtension));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::ReadOnly, false);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The record keeps the path in the system code page.
  const std::string path = dialog.selectedFiles().front().toLocal8Bit().toStdString();
  document_.insertImage(path);
}

// --- Clipboard -------------------------------------------------------------------------------

bool CQV620PAPView::ClipboardHoldsObject() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  return data != nullptr && data->hasFormat(ClipboardFormat());
}

void CQV620PAPView::copy() {
  const int s = document_.selection;
  if (s < 0 || s >= document_.count()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) {
    papers::Warn(messages_, papers::ToolString(papers::kStrAppTitle), ImageString(kStrClipboardOpen));
    return;
  }
  const DrawingObject& object = document_.object(s);
  ClipRecordBytes record{};
  std::copy(object.record.bytes().begin(), object.record.bytes().end(), record.begin());
  const std::vector<std::uint8_t> block = EncodeClipboardBlock(record, object.text);
  // What is already on the clipboard stays beside the object.
  auto* data = new QMimeData;
  if (const QMimeData* current = clipboard->mimeData()) {
    for (const QString& format : current->formats())
      if (format != ClipboardFormat()) data->setData(format, current->data(format));
  }
  data->setData(ClipboardFormat(), QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
  clipboard->setMimeData(data);
}

void CQV620PAPView::cut() {
  const int s = document_.selection;
  if (s < 0 || s >= document_.count()) return;
  copy();
  const Rect area = document_.selectionFrame.normalized().grown(SelectionFrame::kHandleSize + 1);
  document_.removeRecord(s);
  document_.selection = -1;
  document_.setModified(true);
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
  if (!block) return;
  DrawingObject object;
  object.record = ObjectRecord::FromBytes(block->record.data());
  if (object.kind() == ObjectKind::Text) object.setText(block->text);
  if (object.kind() == ObjectKind::Image && !LoadObjectBitmap(object)) return;
  if (!document_.addRecord(std::move(object))) return;
  const int added = document_.count() - 1;
  document_.viewFromPosition(added);
  const Rect oldArea = document_.selectionFrame.normalized().grown(SelectionFrame::kHandleSize + 1);
  document_.selection = added;
  resetFrame();
  document_.setModified(true);
  repaintArea(oldArea);
  documentUpdated(nullptr);
}

}  // namespace qv::image
