// A window that hosts the image edit view with the editor's menus.
#include "label/widgets/image_view_host.h"

#include <QAction>
#include <QFileDialog>
#include <QMenuBar>

#include "label/editing/editor_commands.h"
#include "label/widgets/image_edit_view.h"

namespace qv::image {
namespace {

// Turns tables of command ids into a menu bar and sends commands from menu actions, shortcuts and
// the view's context menu through one routing method. That method asks the view whether the
// command is available, carries out New, Open and Save itself, and leaves the rest to the view.
// Actions are kept by id, so that their enabled and checked states can be refreshed from the view
// when a menu opens. The window also registers as the document's host and passes its repaint
// requests on to the view.
struct MenuEntry {
  int id;  // 0: separator
  const char* text;
  const char* shortcut = nullptr;
};

}  // namespace

ImageViewHost::ImageViewHost(CQV620PAPDoc& document, papers::MessageBox& messages, QWidget* parent)
    : QMainWindow(parent), document_(document), view_(new CQV620PAPView(document, messages, this)) {
  setObjectName("ImageViewHost");
  setWindowTitle(QStringLiteral("用紙設定ツール"));
  setCentralWidget(view_);
  // The initialiser list has already made the view, so updateViews can be called from here on.
  document_.setHost(this);
  buildMenus();
  connect(view_, &CQV620PAPView::commandRequested, this, &ImageViewHost::route);
  resize(640, 720);
}

// The document is only referenced here and can outlive the window; without this reset it would
// keep a pointer to a destroyed host.
ImageViewHost::~ImageViewHost() { document_.setHost(nullptr); }

void ImageViewHost::updateViews(const Rect* area) { view_->documentUpdated(area); }

QAction* ImageViewHost::action(int id) const {
  // Looks up with find, since operator[] would add a null action for an unknown id and
  // refreshActions would then dereference it.
  const auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

void ImageViewHost::buildMenus() {
  using namespace command;
  // Entries are appended, so a menu can be filled in several calls with submenus added in between,
  // as the object menu is.
  auto fill = [this](QMenu* menu, std::initializer_list<MenuEntry> entries) {
    for (const MenuEntry& e : entries) {
      if (e.id == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(QString::fromUtf8(e.text));
      a->setObjectName(QString::number(e.id));
      // One string may hold several shortcuts separated by semicolons: "Ctrl+X; Shift+Del" gives
      // two key sequences for the same action.
      if (e.shortcut != nullptr) a->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(e.shortcut)));
      // The id is copied because the entry belongs to a temporary list that is gone by the time
      // the action fires.
      const int id = e.id;
      connect(a, &QAction::triggered, this, [this, id] { route(id); });
      actions_[id] = a;
    }
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  fill(file, {{kFileNew, "新規作成(&N)", "Ctrl+N"},
              {kFileOpen, "開く(&O)...", "Ctrl+O"},
              {kFileSave, "上書き保存(&S)", "Ctrl+S"},
              {kFileSaveAs, "名前を付けて保存(&A)..."},
              {0, nullptr},
              {kFilePrint, "印刷(&P)...", "Ctrl+P"},
              {kFilePrintPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
              {kFilePrintSetup, "ﾌﾟﾘﾝﾀの設定(&R)..."}});
  QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
  fill(edit, {{kEditCut, "切り取り(&T)", "Ctrl+X; Shift+Del"},
              {kEditCopy, "ｺﾋﾟｰ(&C)", "Ctrl+C; Ctrl+Ins"},
              {kEditPaste, "貼り付け(&P)", "Ctrl+V; Shift+Ins"}});
  QMenu* object = menuBar()->addMenu(QStringLiteral("ｵﾌﾞｼﾞｪｸﾄ(&O)"));
  QMenu* insert = object->addMenu(QStringLiteral("挿入"));
  fill(insert, {{kToggleCornerMarks, "ｺｰﾅｰﾄﾝﾎﾞ(&T)"}, {kInsertImage, "ｲﾒｰｼﾞ(&I)..."}, {kToolText, "ﾃｷｽﾄ(&S)"}});
  QMenu* shapes = insert->addMenu(QStringLiteral("図形"));
  fill(shapes, {{kToolLine, "線分(&L)"}, {kToolRectangle, "四角形(&R)"}, {kToolRoundRectangle, "角丸四角形(&D)"}, {kToolEllipse, "円／楕円(&C)"}});
  fill(object, {{kEditText, "ﾃｷｽﾄ編集(&E)"}, {0, nullptr}});
  QMenu* enlarge = object->addMenu(QStringLiteral("拡大／縮小"));
  fill(enlarge, {{kEnlargeFull, "最大(&M)"}, {kEnlargeWidth, "幅最大(&W)"}, {kEnlargeLength, "長さ最大(&H)"}});
  QMenu* order = object->addMenu(QStringLiteral("前後関係"));
  fill(order, {{kBringToFront, "最前面に移動(&F)"}, {kSendToBack, "最下面に移動(&B)"}});
  fill(object, {{0, nullptr}, {kDelete, "削除"}, {0, nullptr}, {kCornerMarkSettings, "ｺｰﾅｰﾄﾝﾎﾞ設定(&T)..."}, {kProperties, "ﾌﾟﾛﾊﾟﾃｨ(&P)..."}});
  // Must follow the fill that creates this action and precede refreshActions, which sets check
  // marks on checkable actions only.
  actions_[kToggleCornerMarks]->setCheckable(true);
  for (QMenu* menu : {file, edit, object, insert, shapes, enlarge, order})
    connect(menu, &QMenu::aboutToShow, this, &ImageViewHost::refreshActions);
  refreshActions();
}

void ImageViewHost::refreshActions() {
  for (auto& [id, a] : actions_) {
    a->setEnabled(view_->commandAvailable(id));
    if (a->isCheckable()) a->setChecked(view_->commandChecked(id));
  }
}

bool ImageViewHost::route(int id) {
  using namespace command;
  // Asked again here because an action's enabled state dates from the last refresh, and context
  // menu commands arrive without passing through these actions.
  if (!view_->commandAvailable(id)) return false;
  switch (id) {
    case kFileNew:
      document_.newDocument();
      view_->update();
      return true;
    case kFileOpen: {
      const QString path = QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("QV-610 QV-620 ｲﾒｰｼﾞﾌｧｲﾙ(*.lim)"));
      if (path.isEmpty()) return false;
      document_.open(path.toLocal8Bit().toStdString());
      view_->layOutAgain();
      view_->update();
      return true;
    }
    case kFileSave:
    case kFileSaveAs: {
      const QString path = QFileDialog::getSaveFileName(this, {}, {}, QStringLiteral("QV-610 QV-620 ｲﾒｰｼﾞﾌｧｲﾙ(*.lim)"));
      // A cancelled dialog gives an empty path, which ends the expression before save is called;
      // otherwise the result of save is returned.
      return !path.isEmpty() && document_.save(path.toLocal8Bit().toStdString());
    }
    default:
      return view_->runCommand(id);
  }
}

}  // namespace qv::image
