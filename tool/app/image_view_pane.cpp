// The label image document and its edit view in the main window's right pane.
#include "tool/app/image_view_pane.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "label/editing/editor_commands.h"
#include "label/widgets/image_edit_view.h"
#include "papers/frame_commands.h"
#include "papers/tool_texts.h"

namespace {
using namespace qv::papers::command;
// Joins the image document and its edit view behind the ImagePane interface. Commands from the
// view go to commandChosen if the window has set it, otherwise to runCommand, which handles the
// file commands here and passes the rest to the view. The document reports back through
// DocumentHost, and those calls become view updates and the window's callbacks. path_ follows the
// file last opened or saved; the New command, opening and closing go through saveModified() first.
const QString kFilter = QStringLiteral("QV-610 QV-620 ｲﾒｰｼﾞﾌｧｲﾙ(*.lim)");
constexpr char kCannotOpen[] = "ファイルを開けませんでした。";
constexpr char kCannotSave[] = "ファイルを保存できませんでした。";
std::string Local(const QString& path) { return path.toLocal8Bit().toStdString(); }
}  // namespace

ImageViewPane::ImageViewPane(qv::papers::PaperTool& tool, qv::papers::MessageBox& messages)
    : messages_(messages), document_(tool, messages), view_(new qv::image::CQV620PAPView(document_, messages)) {
  document_.setHost(this);
  QObject::connect(view_, &qv::image::CQV620PAPView::commandRequested, view_, [this](int id) {
    if (commandChosen)
      commandChosen(id);
    else
      runCommand(id);
  });
}

// The host is cleared first so that the document cannot call updateViews() on a view being
// deleted; the view goes before document_, which it refers to.
ImageViewPane::~ImageViewPane() {
  document_.setHost(nullptr);
  delete view_;
}

QWidget* ImageViewPane::widget() { return view_; }
int ImageViewPane::objectCount() const { return document_.count(); }
int ImageViewPane::selectedObject() const { return view_->viewState().selection; }
bool ImageViewPane::selectedIsText() const { return view_->state().selectedKind == qv::image::ObjectKind::Text; }
bool ImageViewPane::cornerMarksOn() const { return document_.cornerMarks().enabled; }
bool ImageViewPane::clipboardHoldsObjects() const { return qv::image::CQV620PAPView::ClipboardHoldsObject(); }

// Asks nothing about unsaved changes: a caller that wants the offer runs saveModified() first.
// With path_ cleared, the next Save asks for a name.
void ImageViewPane::newDocument() {
  document_.newDocument();
  path_.clear();
  view_->update();
  if (changed) changed();
}

bool ImageViewPane::openFile(const QString& path) {
  if (!saveModified()) return false;
  qv::image::OpenResult result = document_.open(Local(path));
  if (result == qv::image::OpenResult::CannotOpen)
    qv::papers::Warn(messages_, qv::papers::ToolString(qv::papers::kStrAppTitle), kCannotOpen);
  // Only a load that succeeds replaces path_ and reaches the recent files; after any other result
  // path_ still names the former file.
  bool loaded = result == qv::image::OpenResult::Loaded;
  if (loaded) {
    path_ = path;
    if (fileUsed) fileUsed(path);
  }
  view_->layOutAgain();
  view_->update();
  if (changed) changed();
  return loaded;
}

bool ImageViewPane::saveModified() {
  if (!document_.modified()) return true;
  QString name = path_.isEmpty() ? QStringLiteral("無題") : QFileInfo(path_).fileName();
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(qv::papers::ToolString(qv::papers::kStrAppTitle)),
                  QStringLiteral("%1 への変更を保存しますか？").arg(name),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, view_->window());
  switch (box.exec()) {
    // A save that fails or is cancelled counts as Cancel, so the image is not thrown away.
    case QMessageBox::Yes: return save(false);
    case QMessageBox::No: return true;
    default: return false;
  }
}

bool ImageViewPane::save(bool askForName) {
  QString path = path_;
  if (askForName || path.isEmpty()) {
    path = QFileDialog::getSaveFileName(view_->window(), {}, path_, kFilter);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".lim");
  }
  if (!document_.save(Local(path))) {
    qv::papers::Warn(messages_, qv::papers::ToolString(qv::papers::kStrAppTitle), kCannotSave);
    return false;
  }
  // path_ changes only after the document is written, so a failed Save As keeps the old name.
  path_ = path;
  if (fileUsed) fileUsed(path);
  return true;
}

bool ImageViewPane::canClose() { return saveModified(); }

void ImageViewPane::runCommand(int id) {
  switch (id) {
    case kNew:
      if (saveModified()) newDocument();
      break;
    case kOpen: {
      QString path = QFileDialog::getOpenFileName(view_->window(), {}, {}, kFilter);
      if (!path.isEmpty()) openFile(path);
      break;
    }
    case kSave: save(false); break;
    case kSaveAs: save(true); break;
    default: view_->runCommand(id); break;
  }
  if (changed) changed();
}

void ImageViewPane::layOut() { view_->layOutAgain(); }

void ImageViewPane::setCornerMarkMethod(int method) {
  // Works on a copy of the present marks so that only the method changes.
  qv::image::CornerMarks marks = document_.cornerMarks();
  marks.method = method;
  document_.setCornerMarks(marks);
}

void ImageViewPane::updateViews(const qv::image::Rect* area) {
  view_->documentUpdated(area);
  // A null area stands for the whole image, so the entire view is repainted.
  if (!area) view_->update();
  if (changed) changed();
}

void ImageViewPane::paperSelected() {
  if (paperChosen) paperChosen();
}

void ImageViewPane::orientationChanged() {
  if (orientationChosen) orientationChosen();
}
