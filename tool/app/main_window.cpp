// The main window: its bars and panes, the frame operations, commands and selections.
#include "tool/app/main_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"
#include "tool/app/about_dialog.h"
#include "tool/app/banner_view.h"
#include "tool/app/bar_pictures.h"
#include "tool/app/lock_keys.h"
#include "tool/app/locked_splitter.h"
#include "tool/app/menu_resource.h"
#include "tool/app/navigation_bar.h"
#include "tool/app/paper_bar.h"
#include "tool/app/right_pane_frame.h"
#include "papers/tool_texts.h"
#include "papers/window_placement.h"

namespace {

using namespace qv::papers;
using namespace qv::papers::command;

// Builds the main window and carries commands through one path. createActions makes an action for
// each command number, which the menu and bars then share; a trigger runs runCommand, which checks
// that the command is enabled, carries it out or hands it to the image pane, and refreshes the
// actions from a new FrameState. Choices of printer, paper and orientation are put to selections_
// first, and the controls go back if it refuses. Panes report through callbacks, the tool through
// observer calls, and other processes through registryWindow_'s messages.
constexpr int kRecentFileCount = 4;
constexpr char kRecentSection[] = "Recent File List";
constexpr int kNavigationBarId = 59648;  // the outer splitter's first pane
constexpr unsigned kNavigationOptions = 0x1FC;
constexpr QSize kObjectButtonMinimum{31, 30};

QString Ui(const std::string& utf8) { return QString::fromStdString(utf8); }
// Printer and paper names come from the tool in the ANSI code page, so they pass through wide
// characters before Qt can take them as UTF-8.
QString FromAnsi(const std::string& ansi) { return QString::fromStdString(qv::WideToUtf8(qv::AnsiToWide(ansi))); }

// Object bar: the command at each position, 0 for a separator.
constexpr int kObjectBarButtons[] = {kCornerMarks, 0, kInsertImage, 0, kToolText, 0,
                                     kToolLine, kToolRectangle, kToolRoundRectangle, kToolEllipse};
// Read by the same position as kObjectBarButtons: index 4 there is kToolText and here its label.
// An entry added to one array needs its partner in the other, separators included.
constexpr const char* kObjectBarTexts[] = {"トンボ", "", "イメージ", "", "テキスト", "", "線分", "四角形", "角丸四角形", "円"};
constexpr int kStandardBarButtons[] = {kNew, kOpen, kSave, 0, kCut, kCopy, kPaste, 0, kAbout};

// Commands the image view or its document carries out.
constexpr int kImageCommands[] = {kNew, kOpen, kSave, kSaveAs, kPrint, kPrintPreview, kPrintSetup, kCut, kCopy,
                                  kPaste, kCornerMarks, kInsertImage, kToolText, kToolLine, kToolRectangle,
                                  kToolRoundRectangle, kToolEllipse, kEditText, kEnlargeFull, kEnlargeWidth,
                                  kEnlargeLength, kBringToFront, kSendToBack, kDeleteObject, kCornerMarkSettings,
                                  kProperties};

// runCommand hands these ids to the image pane and returns, so an id listed here never reaches the
// switch there.
bool IsImageCommand(int id) { return std::find(std::begin(kImageCommands), std::end(kImageCommands), id) != std::end(kImageCommands); }

// A profile string: a value written by hand with commas reads back as a list.
QString ProfileString(QSettings& settings, const QString& key) {
  QVariant value = settings.value(key);
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
  return value.toString();
}

}  // namespace

std::unique_ptr<QSettings> ToolSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(kSettingsCompany),
                                     Ui(ToolString(kStrAppTitle)));
}

QString ShareDirectory() { return QString::fromStdString(qv::spooler::DataDirectory()); }

// The callbacks are in place before the bars and panes are built, and createActions comes before
// createMenu and createBars, which look the actions up by number.
CMainFrame::CMainFrame(PaperTool& tool, std::unique_ptr<ImagePane> image, std::unique_ptr<PaperPane> papers, QWidget* parent)
    : QMainWindow(parent), tool_(tool), image_(std::move(image)), papers_(std::move(papers)), selections_(tool, *this) {
  setObjectName(QString::fromUtf16(kMainWindowClass));
  // The caption is the application title alone, without the document's name.
  setWindowTitle(QString::fromUtf16(kMainWindowTitle));
  setWindowIcon(bar_pictures::ApplicationIcon());
  registryWindow_ = qv::windows::Window::Create(kMainWindowClass, kMainWindowTitle);
  // Without a registry window the tool still works but gets no messages from other processes.
  if (registryWindow_) {
    messages_ = new QSocketNotifier(registryWindow_->descriptor(), QSocketNotifier::Read, this);
    connect(messages_, &QSocketNotifier::activated, this, &CMainFrame::takeMessages);
  }
  image_->changed = [this] { updateCommands(); };
  image_->fileUsed = [this](const QString& path) { addRecentFile(path); };
  // The loaded file has already changed the tool's paper, so the list and the combo box are
  // brought to it here and the page is laid out.
  image_->paperChosen = [this] {
    selectListRow(tool_.currentPaper());
    makePaperCurrent(tool_.currentPaper());
  };
  image_->orientationChosen = [this] { setOrientationButtons(tool_.orientation()); };
  image_->commandChosen = [this](int id) { runCommand(id); };
  papers_->makePaperCurrent = [this](int index) { makePaperCurrent(index); };
  papers_->editPaper = [this] { runCommand(kEditPaper); };
  // The paper pane's questions about objects in the image, and its call to empty it, come back to
  // this window.
  papers_->image = this;
  tool_.subscribe(*this);

  createActions();
  createMenu();
  createBars();
  createPanes();
  // The command state includes whether the clipboard holds objects, and other programs can change
  // that at any time.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::updateCommands);
  updateCommands();
  resize(900, 600);
}

CMainFrame::~CMainFrame() { tool_.unsubscribe(*this); }

// ---------------------------------------------------------------------------------------------
// Building the window

void CMainFrame::createActions() {
  auto add = [this](int id, const QString& text) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::number(id));
    action->setStatusTip(Ui(CommandStatusText(id)));
    action->setToolTip(Ui(CommandToolTip(id)));
    // CommandChecked gives a value only for commands with an on/off state, so even an empty
    // FrameState tells which actions need a check mark.
    action->setCheckable(CommandChecked(id, FrameState{}).has_value());
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    actions_[id] = action;
    addAction(action);  // its keys work wherever the focus is in the window
    return action;
  };
  // Menu texts carry their keys after a tab; the action takes just the part before it. Entries
  // with ids of 0 or less get no action.
  for (const MenuEntry& entry : MainMenu())
    if (entry.id > 0) add(entry.id, QString::fromUtf8(entry.text).section(QLatin1Char('\t'), 0, 0));
  for (int id : {kUndo, kNextPane, kPreviousPane}) add(id, QString());
  // setShortcuts replaces what was set before, so all keys of one command are gathered before it
  // is called.
  std::map<int, QList<QKeySequence>> keys;
  for (const Accelerator& accelerator : MainAccelerators())
    keys[accelerator.id].append(QKeySequence(QString::fromLatin1(accelerator.keys)));
  // Each accelerator's id needs an action made above: operator[] would otherwise insert a null
  // pointer.
  for (auto& [id, sequences] : keys) actions_[id]->setShortcuts(sequences);
  // Recent-file actions stay out of actions_, so updateCommands does not touch them;
  // fillRecentFiles sets their text, path and visibility, and a trigger opens the path kept in
  // data().
  for (int i = 0; i < kRecentFileCount; ++i) {
    auto* recent = new QAction(this);
    recent->setObjectName(QString::number(kRecentFile1 + i));
    recent->setStatusTip(Ui(CommandStatusText(kRecentFile1 + i)));
    connect(recent, &QAction::triggered, this, [this, recent] { openImageFile(recent->data().toString()); });
    recentActions_.push_back(recent);
  }
}

void CMainFrame::createMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("128"));
  std::vector<QMenu*> open;  // the menu at each depth
  for (const MenuEntry& entry : MainMenu()) {
    // Cuts the stack back to the entry's parent. Right after a submenu at depth 1 the stack holds
    // two menus; a next entry of depth 2 goes into that submenu, while one of depth 1 leaves one
    // menu and goes into the top-level one.
    open.resize(entry.depth);
    QString text = QString::fromUtf8(entry.text);
    if (entry.id == kPopup) {
      QMenu* menu = entry.depth == 0 ? bar->addMenu(text) : open.back()->addMenu(text);
      connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommands);
      open.push_back(menu);
      if (entry.depth == 0 && !fileMenu_) fileMenu_ = menu;
    } else if (entry.id == kSeparator) {
      open.back()->addSeparator();
    } else if (entry.id == kRecentFiles) {
      // The entry's own text is a greyed placeholder that fillRecentFiles shows only while no file
      // is remembered; the numbered entries follow it in the same menu.
      recentPlace_ = open.back()->addAction(text);
      recentPlace_->setEnabled(false);
      for (QAction* recent : recentActions_) open.back()->addAction(recent);
    } else {
      QAction* action = actions_.at(entry.id);
      // The menu shows the keys after the tab; the action's shortcut does the work.
      QString keys = text.section(QLatin1Char('\t'), 1);
      if (!keys.isEmpty()) action->setShortcutVisibleInContextMenu(true);
      open.back()->addAction(action);
    }
  }
  fillRecentFiles();
}

void CMainFrame::createBars() {
  standardBar_ = addToolBar(QStringLiteral("標準"));
  standardBar_->setObjectName(QStringLiteral("128"));
  standardBar_->setIconSize(bar_pictures::kStandardCell);
  for (int id : kStandardBarButtons) {
    if (id == 0) {
      standardBar_->addSeparator();
      continue;
    }
    actions_.at(id)->setIcon(QIcon(bar_pictures::StandardBarPicture(id)));
    standardBar_->addAction(actions_.at(id));
  }

  paperBarHolder_ = addToolBar(QStringLiteral("用紙"));
  paperBarHolder_->setObjectName(QStringLiteral("paperBar"));
  paperBar_ = new PaperBar(paperBarHolder_);
  paperBarHolder_->addWidget(paperBar_);

  QStatusBar* status = statusBar();
  status->setObjectName(QString::number(kToggleStatusBar));
  idleText_ = new QLabel(Ui(FrameString(kStrIdlePrompt)), status);
  status->addWidget(idleText_, 1);
  // The lock keys' boxes show the locks that are on; where the platform does not tell their
  // states (no X server), there are none.
  if (ReadLockStates()) {
    for (std::size_t i = 0; i < kLockKeys.size(); ++i) {
      const int id = kLockKeys[i].textId;
      auto* indicator = new QLabel(status);
      indicator->setObjectName(QString::number(id));
      indicator->setAccessibleName(Ui(FrameString(id)));
      indicator->setAlignment(Qt::AlignCenter);
      indicator->setFrameShape(QFrame::Panel);
      indicator->setFrameShadow(QFrame::Sunken);
      // The width is taken from the text, so the box keeps its size while it is blank and the bar
      // does not shift when a lock changes.
      indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(Ui(FrameString(id))) + 8);
      status->addPermanentWidget(indicator);  // blank while the key's lock is off
      lockBoxes_[i] = indicator;
    }
    auto* poll = new QTimer(this);  // a lock may change in another window too
    connect(poll, &QTimer::timeout, this, &CMainFrame::showLockStates);
    poll->start(kLockPollMilliseconds);
    showLockStates();
  }

  addToolBarBreak();
  objectBar_ = addToolBar(QStringLiteral("オブジェクトの挿入"));
  objectBar_->setObjectName(QStringLiteral("146"));
  objectBar_->setWindowTitle(QStringLiteral("オブジェクトの挿入"));
  objectBar_->setIconSize(bar_pictures::kObjectCell);
  objectBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  objectBar_->setAllowedAreas(Qt::AllToolBarAreas);
  std::vector<QToolButton*> buttons;
  for (std::size_t i = 0; i < std::size(kObjectBarButtons); ++i) {
    int id = kObjectBarButtons[i];
    if (id == 0) {
      objectBar_->addSeparator();
      continue;
    }
    QAction* action = actions_.at(id);
    action->setIcon(QIcon(bar_pictures::ObjectBarPicture(id)));
    action->setIconText(QString::fromUtf8(kObjectBarTexts[i]));
    objectBar_->addAction(action);
    if (auto* button = qobject_cast<QToolButton*>(objectBar_->widgetForAction(action))) buttons.push_back(button);
  }
  // Every button gets the greatest width and the greatest height found, and at least 31 × 30:
  // hints of 40 × 38 and 52 × 36 make all of them 52 × 38.
  QSize size = kObjectButtonMinimum;
  for (QToolButton* button : buttons) size = size.expandedTo(button->sizeHint());
  for (QToolButton* button : buttons) button->setFixedSize(size);
  objectBarShown_ = paperBarShown_ = standardBarShown_ = true;
  // Each bar's button for what does not fit (a check box to screen readers) says what it is.
  for (QToolBar* bar : {standardBar_, paperBarHolder_, objectBar_})
    if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
      more->setAccessibleName(bar->windowTitle() + QStringLiteral(" の続き"));

  fillPrinterCombo();
  refillPaperCombo();
  setOrientationButtons(1);
  // activated and clicked come only from the user, so setting the boxes and buttons from code does
  // not start another change.
  connect(paperBar_->printers(), &QComboBox::activated, this, [this](int index) { changePrinter(index); });
  connect(paperBar_->papers(), &QComboBox::activated, this, [this](int index) { changePaper(index); });
  connect(paperBar_->portrait(), &QRadioButton::clicked, this, [this] { changeOrientation(1); });
  connect(paperBar_->landscape(), &QRadioButton::clicked, this, [this] { changeOrientation(2); });
}

void CMainFrame::showLockStates() {
  const std::optional<LockStates> states = ReadLockStates();
  // A failed read leaves the boxes as they last were.
  if (!states) return;
  for (std::size_t i = 0; i < kLockKeys.size(); ++i)
    if (lockBoxes_[i]) lockBoxes_[i]->setText((*states)[i] ? Ui(FrameString(kLockKeys[i].textId)) : QString());
}

void CMainFrame::createPanes() {
  outer_ = new QSplitter(Qt::Horizontal, this);
  outer_->setObjectName(QStringLiteral("outerSplitter"));
  outer_->setChildrenCollapsible(true);
  navigation_ = new NavigationBar(outer_, kNavigationBarId, kNavigationOptions);
  inner_ = new LockedSplitter(Qt::Vertical, outer_);
  inner_->setObjectName(QStringLiteral("innerSplitter"));
  inner_->setFrameShape(QFrame::StyledPanel);
  // The text is given as a function because it changes with the printer and the view;
  // banner_->update() is called after such a change.
  banner_ = new CBarView([this] { return bannerText(); }, inner_);
  rightPane_ = new CRightPaneFrame(image_->widget(), papers_->widget(), inner_);
  outer_->addWidget(navigation_);
  outer_->addWidget(inner_);
  inner_->addWidget(banner_);
  inner_->addWidget(rightPane_);
  setCentralWidget(outer_);

  QList<QPixmap> large, small;
  for (auto item : {bar_pictures::kSheets, bar_pictures::kNotebook, bar_pictures::kDrawing, bar_pictures::kPrinter}) {
    large.append(bar_pictures::NavigationPicture(item, true));
    small.append(bar_pictures::NavigationPicture(item, false));
  }
  navigation_->setImageList(large, true);
  navigation_->setImageList(small, false);
  // The banner takes its face from a tree control's default font (no hidden tree is made for it:
  // a screen reader would find it).
  banner_->setBannerFont(QApplication::font("QTreeView"));

  navigation_->setAnimationTimer(-1);
  navigation_->addFolder(QStringLiteral("プリンタ"), 0);
  navigation_->addFolder(QStringLiteral("編集"), 0);
  // A printer's item number is its index in the tool; navigationNotified passes it back from
  // lParam to changePrinter.
  for (std::size_t i = 0; i < tool_.printers().size(); ++i)
    navigation_->insertItem(0, static_cast<int>(i), FromAnsi(tool_.printers()[i].name), bar_pictures::kPrinter, 0);
  navigation_->insertItem(1, 0, QStringLiteral("用紙リスト"), bar_pictures::kSheets, 0);
  navigation_->insertItem(1, 1, QStringLiteral("イメージ編集"), bar_pictures::kDrawing, 0);
  navigation_->insertItem(1, 2, QStringLiteral("用紙設定"), bar_pictures::kNotebook, 0);
  navigation_->insertItem(1, 3, QStringLiteral("印刷"), bar_pictures::kPrinter, 0);
  navigation_->openFolder(1);
  connect(navigation_, &NavigationBar::notification, this, &CMainFrame::navigationNotified);

  navigation_->setMinimumWidth(0);
  banner_->setMinimumHeight(0);
  outer_->setStretchFactor(0, 0);
  outer_->setStretchFactor(1, 1);
  outer_->setSizes({120, 200});
  inner_->setStretchFactor(0, 0);
  inner_->setStretchFactor(1, 1);
  inner_->setSizes({25, 200});
  // Locked after both panes are added, because setLocked changes the cursor only of handles that
  // already exist.
  inner_->setLocked(true);

  // Called on the pane itself: rebuildPaperList would do nothing if the list were not the view
  // shown yet.
  papers_->rebuild();
  showPaperList();
  setCornerMarkMethodFromModel();
}

void CMainFrame::fillPrinterCombo() {
  QComboBox* combo = paperBar_->printers();
  QSignalBlocker quiet(combo);
  combo->clear();
  for (const Printer& printer : tool_.printers()) combo->addItem(FromAnsi(printer.name));
  combo->setCurrentIndex(tool_.currentPrinter());
  // The drop-down list shows long printer names whole.
  combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
}

QSplitter* CMainFrame::outerSplitter() const { return outer_; }

QAction* CMainFrame::action(int id) const {
  auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

QString CMainFrame::bannerText() const {
  // The banner is created before the right pane, so rightPane_ may still be null when the text is
  // asked for.
  QString view = rightPane_ && rightPane_->viewType() == CRightPaneFrame::kImageView ? QStringLiteral("イメージ編集")
                                                                                     : QStringLiteral("用紙リスト");
  return FromAnsi(tool_.printerName()) + QStringLiteral("   ") + view;
}

// ---------------------------------------------------------------------------------------------
// Frame operations

void CMainFrame::showPaperList() {
  rightPane_->showView(CRightPaneFrame::kPaperList);
  banner_->update();
  updateCommands();
}

void CMainFrame::showImageView() {
  if (rightPane_->showView(CRightPaneFrame::kImageView)) layOutImage();
  banner_->update();
  updateCommands();
}

void CMainFrame::rebuildPaperList() {
  // Does nothing while the image is shown; rebuildPaperListEverywhere is the variant for changes
  // made from either view.
  if (rightPane_->viewType() != CRightPaneFrame::kPaperList) return;
  papers_->rebuild();
  papers_->widget()->update();
}

void CMainFrame::rebuildPaperListEverywhere() {
  // The list has to be the shown view for rebuildPaperList to act, so it is brought up for the
  // rebuild and the image is then put back and laid out again.
  if (rightPane_->viewType() == CRightPaneFrame::kImageView) {
    rightPane_->showView(CRightPaneFrame::kPaperList);
    rebuildPaperList();
    rightPane_->showView(CRightPaneFrame::kImageView);
    layOutImage();
  } else {
    rebuildPaperList();
  }
}

void CMainFrame::selectListRow(int index) { papers_->selectRow(index); }

void CMainFrame::refillPaperCombo() {
  QComboBox* combo = paperBar_->papers();
  QSignalBlocker quiet(combo);
  combo->clear();
  for (const Paper& paper : tool_.papers()) combo->addItem(FromAnsi(paper.name));
  combo->setCurrentIndex(tool_.currentPaper());
  // Papers are counted from 0 in the tool and from 1 on the bar: index 4 of 30 reads 5 / 30.
  paperBar_->counter()->setText(QStringLiteral("%1 / %2").arg(tool_.currentPaper() + 1).arg(tool_.paperCount()));
}

// A paper chosen in the list, in the combo box or by a loaded file comes through here. The tool is
// told before image_->layOut(), which places the page for the tool's current paper, and the
// blocker keeps the combo box from signalling the new index.
void CMainFrame::makePaperCurrent(int index) {
  QSignalBlocker quiet(paperBar_->papers());
  paperBar_->papers()->setCurrentIndex(index);
  tool_.setCurrentPaper(index);
  paperBar_->counter()->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(tool_.paperCount()));
  image_->layOut();
}

// 1 is portrait and any other value landscape. setChecked sends no clicked signal, so
// changeOrientation is not run again.
void CMainFrame::setOrientationButtons(int value) {
  (value == 1 ? paperBar_->portrait() : paperBar_->landscape())->setChecked(true);
}

void CMainFrame::refreshBars() {
  // The shown flags hold the user's choice, so a bar hidden here for a moment comes back only if
  // it was on. Hiding and showing makes the window arrange the bars anew.
  for (auto [bar, shown] : {std::pair{standardBar_, standardBarShown_}, {paperBarHolder_, paperBarShown_}, {objectBar_, objectBarShown_}}) {
    bar->hide();
    bar->setVisible(shown);
  }
  updateCommands();
}

void CMainFrame::layOutImage() {
  image_->layOut();
  image_->widget()->update();
}

void CMainFrame::setCornerMarkMethodFromModel() {
  image_->setCornerMarkMethod(tool_.form() == HeadForm::TwoHead ? 1 : 0);
}

// Answers the tool's notice whoever changed the paper. It only shows the state and sets nothing in
// the tool, so it cannot set off a further notice.
void CMainFrame::currentPaperChanged() {
  QSignalBlocker quiet(paperBar_->papers());
  paperBar_->papers()->setCurrentIndex(tool_.currentPaper());
  paperBar_->counter()->setText(QStringLiteral("%1 / %2").arg(tool_.currentPaper() + 1).arg(tool_.paperCount()));
}

void CMainFrame::printerChanged() {
  QSignalBlocker quiet(paperBar_->printers());
  paperBar_->printers()->setCurrentIndex(tool_.currentPrinter());
  banner_->update();
}

void CMainFrame::empty() {
  // Discards the image without an offer to save: newDocument() asks nothing, unlike the New
  // command.
  image_->newDocument();
  refreshBars();
}

bool CMainFrame::openImageFile(const QString& path) {
  showImageView();
  bool opened = image_->openFile(path);
  // The image pane's fileUsed may have recorded the file already; addRecentFile drops the earlier
  // entry, so a second call leaves the list unchanged.
  if (opened) addRecentFile(path);
  updateCommands();
  return opened;
}

// ---------------------------------------------------------------------------------------------
// Selections

void CMainFrame::changePrinter(int index, bool fromNavigation) {
  Change change = selections_.changePrinter(index);
  QComboBox* combo = paperBar_->printers();
  // The user's pick has already moved the combo box, so a change that is not made has to be shown
  // back as the tool's present printer.
  if (change != Change::Done) {
    QSignalBlocker quiet(combo);
    combo->setCurrentIndex(tool_.currentPrinter());
    return;
  }
  // A click in the navigation bar leaves the combo box on the old printer.
  if (fromNavigation) {
    QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
  }
  rebuildPaperListEverywhere();
  banner_->update();
  refillPaperCombo();
  // Set before layOutImage so that the last repaint shows the marks of the new printer's model.
  setCornerMarkMethodFromModel();
  layOutImage();
  updateCommands();
}

void CMainFrame::changePaper(int index) {
  Change change = selections_.changePaper(index);
  // Refused puts the combo box back on the tool's paper; a result that is neither Refused nor Done
  // leaves everything as it is.
  if (change == Change::Refused) {
    QSignalBlocker quiet(paperBar_->papers());
    paperBar_->papers()->setCurrentIndex(tool_.currentPaper());
  }
  if (change != Change::Done) return;
  selectListRow(index);
  makePaperCurrent(index);
  updateCommands();
}

void CMainFrame::changeOrientation(int value) {
  Change change = selections_.changeOrientation(value);
  // A click has already moved the radio button, so a refusal sets it back from the tool's value.
  if (change == Change::Refused) setOrientationButtons(tool_.orientation());
  if (change != Change::Done) return;
  layOutImage();
  updateCommands();
}

void CMainFrame::navigationNotified(qint64 wParam, qint64 lParam) {
  bool imageShown = rightPane_->viewType() == CRightPaneFrame::kImageView;
  // Print is started below without runCommand's enabled check, so NavigationClick is told whether
  // there is anything to print: an object or the corner marks.
  bool printable = image_->objectCount() > 0 || image_->cornerMarksOn();
  switch (NavigationClick(wParam, lParam, navigation_->shownFolder(), imageShown, printable)) {
    case NavigationAction::ChangePrinter: changePrinter(static_cast<int>(lParam), true); break;
    case NavigationAction::ShowPaperList: showPaperList(); break;
    case NavigationAction::ShowImageView: showImageView(); break;
    // Posted, so the click ends before the dialog opens.
    case NavigationAction::EditPaper: QMetaObject::invokeMethod(
        this, [this] { runCommand(kEditPaper); }, Qt::QueuedConnection);
        break;
    case NavigationAction::Print: image_->runCommand(kPrint); break;
    case NavigationAction::Nothing: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Commands

FrameState CMainFrame::state() const {
  FrameState s;
  // The null check keeps this usable before createPanes has made the right pane.
  s.imageShown = rightPane_ && rightPane_->viewType() == CRightPaneFrame::kImageView;
  s.objectCount = image_->objectCount();
  s.selectedObject = image_->selectedObject();
  s.selectedIsText = image_->selectedIsText();
  s.cornerMarksOn = image_->cornerMarksOn();
  s.clipboardHoldsObjects = image_->clipboardHoldsObjects();
  s.standardBarShown = standardBarShown_;
  s.paperBarShown = paperBarShown_;
  s.objectBarShown = objectBarShown_;
  // isVisibleTo tells whether the bar would show with the window, so the answer is right even
  // while the window itself is hidden; isVisible() would say false then.
  s.statusBarShown = statusBar()->isVisibleTo(this);
  return s;
}

void CMainFrame::updateCommands() {
  FrameState s = state();
  for (auto& [id, action] : actions_) {
    action->setEnabled(CommandEnabled(id, s));
    // setChecked does not emit triggered, so bringing the marks up to date runs no command.
    if (std::optional<bool> checked = CommandChecked(id, s)) action->setChecked(*checked);
  }
}

void CMainFrame::runCommand(int id) {
  // The enabled states may be stale when a command is asked for, so they are renewed before the
  // check. An id without an action skips the check.
  updateCommands();
  QAction* command = action(id);
  if (command && !command->isEnabled()) return;
  if (IsImageCommand(id)) {
    image_->runCommand(id);
    if (id == kNew) refreshBars();
    updateCommands();
    return;
  }
  switch (id) {
    case kImport:
      papers_->importPapers(this);
      rebuildPaperList();
      refillPaperCombo();
      break;
    case kExport: papers_->exportPapers(this); break;
    case kExit: close(); break;
    case kNewPaper: {
      // The wizard may make another paper current, so the one current before it is kept for
      // afterNewPaper.
      int remembered = tool_.currentPaper();
      papers_->runNewPaperWizard(this);
      selections_.afterNewPaper(remembered);
      rebuildPaperList();
      refillPaperCombo();
      break;
    }
    case kEditPaper:
      papers_->runPaperEditDialog(this);
      // The image may be the view shown when the dialog ends, so the list is rebuilt whichever
      // view is up.
      rebuildPaperListEverywhere();
      refillPaperCombo();
      break;
    case kToggleStandardBar:
    case kTogglePaperBar:
    case kToggleObjectBar: toggleBar(id); break;
    case kToggleStatusBar: statusBar()->setVisible(!statusBar()->isVisibleTo(this)); break;
    case kShowPaperList: showPaperList(); break;
    case kShowImageView: showImageView(); break;
    case kHelp: openHelp(); break;
    case kAbout: {
      AboutDialog about(this);
      about.exec();
      break;
    }
    case kNextPane: switchPane(1); break;
    case kPreviousPane: switchPane(-1); break;
    default: break;
  }
  updateCommands();
}

void CMainFrame::toggleBar(int id) {
  // A reference, so the flip below changes the member that updateCommands and refreshBars read.
  bool& shown = id == kToggleStandardBar ? standardBarShown_ : id == kTogglePaperBar ? paperBarShown_
                                                                                     : objectBarShown_;
  QToolBar* bar = id == kToggleStandardBar ? standardBar_ : id == kTogglePaperBar ? paperBarHolder_
                                                                                  : objectBar_;
  shown = !shown;
  bar->setVisible(shown);
}

void CMainFrame::switchPane(int) {
  // Two panes take turns: the navigation bar and the view on the right.
  QWidget* view = rightPane_->currentWidget();
  bool inNavigation = navigation_->isAncestorOf(QApplication::focusWidget());
  (inNavigation ? view : static_cast<QWidget*>(navigation_))->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::openHelp() {
  QString index = ShareDirectory() + QStringLiteral("/QV620PAP.chm/index.html");
  // A missing help file is not reported.
  if (QFileInfo::exists(index)) QDesktopServices::openUrl(QUrl::fromLocalFile(index));
}

// ---------------------------------------------------------------------------------------------
// Recent files

void CMainFrame::addRecentFile(const QString& path) {
  QString absolute = QFileInfo(path).absoluteFilePath();
  auto settings = ToolSettings();
  QStringList files;
  for (int i = 0; i < kRecentFileCount; ++i) {
    QString file = settings->value(QStringLiteral("%1/File%2").arg(kRecentSection).arg(i + 1)).toString();
    // The opened file leaves its old slot and goes to the front: with A, B, C, D stored, opening C
    // gives C, A, B, D, and opening E gives E, A, B, C, since only four slots are written.
    if (!file.isEmpty() && file != absolute) files.append(file);
  }
  files.prepend(absolute);
  // Slots beyond the list are written empty, so that no older entry stays behind.
  for (int i = 0; i < kRecentFileCount; ++i)
    settings->setValue(QStringLiteral("%1/File%2").arg(kRecentSection).arg(i + 1), i < files.size() ? files[i] : QString());
  // settings is still open here, but QSettings objects for the same file in one process share
  // their values, so the new list is seen.
  fillRecentFiles();
}

void CMainFrame::fillRecentFiles() {
  auto settings = ToolSettings();
  int shown = 0;
  for (int i = 0; i < kRecentFileCount; ++i) {
    QString file = settings->value(QStringLiteral("%1/File%2").arg(kRecentSection).arg(i + 1)).toString();
    QAction* recent = recentActions_[i];
    recent->setVisible(!file.isEmpty());
    // The menu text shows only the file's name, with its number as the key; data() keeps the full
    // path for opening.
    recent->setData(file);
    recent->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()));
    shown += file.isEmpty() ? 0 : 1;
  }
  if (recentPlace_) recentPlace_->setVisible(shown == 0);
}

// ---------------------------------------------------------------------------------------------
// Messages from other processes, placement and closing

void CMainFrame::takeMessages() {
  // One wake-up of the notifier may stand for several messages, so all that wait are taken.
  while (std::optional<qv::windows::Message> message = registryWindow_->take(0)) {
    if (message->message == kActivateMessage) {
      if (isMinimized()) {
        showNormal();
      } else {
        show();
        raise();
      }
      activateWindow();
    } else if (message->message == kOpenFileMessage && !message->text.empty()) {
      QString path = QString::fromStdString(qv::WideToUtf8(message->text));
      // Queued so that the loop has finished before a file is opened, which may put up a dialog to
      // save the present image.
      QMetaObject::invokeMethod(
          this, [this, path] { openImageFile(path); }, Qt::QueuedConnection);
    }
  }
}

void CMainFrame::rememberNormalGeometry() {
  // Maximized, minimized and full-screen sizes are skipped, so normalGeometry_ keeps the size to
  // go back to. The visibility test leaves out moves and resizes made before the window is shown.
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) && isVisible())
    normalGeometry_ = geometry();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  rememberNormalGeometry();
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A dialog open over the window holds an edit: its registration refuses and reloads instead.
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    tool_.followStore(QApplication::activeModalWidget() != nullptr);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  rememberNormalGeometry();
  placePaperBar();
}

void CMainFrame::placePaperBar() {
  // The paper bar shares the standard bar's row while both fit; in a narrower window it moves
  // to a row of its own, as bands of a bar area wrap, rather than hiding standard buttons.
  const int standard = standardBar_->isVisibleTo(this) ? standardBar_->sizeHint().width() : 0;
  const bool fits = standard + paperBarHolder_->sizeHint().width() <= width();
  const bool onOwnRow = toolBarBreak(paperBarHolder_);
  // Breaks are changed only when the row really differs, because each change lays the bars out
  // again. With bars 300 and 500 wide, a window of 900 keeps one row and one of 700 gets the
  // break.
  if (fits && onOwnRow) removeToolBarBreak(paperBarHolder_);
  if (!fits && !onOwnRow) insertToolBarBreak(paperBarHolder_);
}

void CMainFrame::savePlacement() {
  rememberNormalGeometry();
  QRect normal = normalGeometry_.isValid() ? normalGeometry_ : geometry();
  WindowPlacement placement;
  placement.flags = isMaximized() ? kRestoreToMaximized : 0;
  placement.showCommand = isMinimized() ? kShowMinimized : isMaximized() ? kShowMaximized
                                                                         : kShowNormal;
  placement.left = normal.left();
  placement.top = normal.top();
  // The stored right and bottom lie one past the last pixel: left 100 and width 900 give 1000.
  // QRect::right() would give 999, and since restorePlacement subtracts left from right, the
  // window would come back a pixel narrower.
  placement.right = normal.left() + normal.width();
  placement.bottom = normal.top() + normal.height();
  auto settings = ToolSettings();
  settings->setValue(QStringLiteral("%1/%2").arg(kSettingsSection, kWindowPosEntry), Ui(FormatWindowPos(placement)));
  // The bars' state is kept as the framework keeps it; nothing reads it back.
  settings->setValue(QStringLiteral("%1/State").arg(kBarStateSection), saveState());
}

void CMainFrame::restorePlacement(unsigned showCommand) {
  auto settings = ToolSettings();
  QString stored = ProfileString(*settings, QStringLiteral("%1/%2").arg(kSettingsSection, kWindowPosEntry));
  std::optional<WindowPlacement> placement = PlacementToRestore(stored.toStdString(), showCommand);
  // The stored show command counts only if PlacementToRestore gives a placement; otherwise the
  // caller's stands.
  unsigned command = placement ? placement->showCommand : showCommand;
  if (placement) {
    normalGeometry_ = QRect(placement->left, placement->top, placement->right - placement->left,
                            placement->bottom - placement->top);
    // A place on a screen that is no longer there moves onto the primary screen, as the
    // system does with a placement it is given.
    bool onScreen = false;
    // Touching one screen's available area is enough to count as on screen; only a window wholly
    // outside is moved, and it keeps its size.
    for (QScreen* screen : QGuiApplication::screens()) onScreen |= screen->availableGeometry().intersects(normalGeometry_);
    if (!onScreen && QGuiApplication::primaryScreen())
      normalGeometry_.moveTopLeft(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    // Set before showing, so a window that starts maximized has this size to go back to.
    setGeometry(normalGeometry_);
  }
  switch (command) {
    case kShowMaximized: showMaximized(); break;
    case kShowMinimized:
    case 6:
    case 7: showMinimized(); break;
    default: show(); break;
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Stored before the questions, so the placement is kept even if the close is then refused.
  savePlacement();
  // A cut paper not yet pasted is lost with the tool: only after Yes.
  if (!selections_.mayEnd() || !image_->canClose()) {
    event->ignore();
    return;
  }
  // From here the window is no longer one a second start or the driver finds.
  delete messages_;
  messages_ = nullptr;
  // Reset only after the notifier is gone, because the notifier watches this window's descriptor.
  registryWindow_.reset();
  event->accept();
}
