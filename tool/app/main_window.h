// The paper settings tool's main window: menu, tool bars, paper bar and status bar around the
// navigation bar on the left and, on the right, the banner above the pane that shows the paper
// list or the label image edit view. It carries out the window's commands and keeps the label
// image consistent with the printer, paper and orientation chosen.
#pragma once

#include <QMainWindow>
#include <array>
#include <map>
#include <memory>

#include "platform/windows/windows.h"
#include "tool/app/image_pane.h"
#include "tool/app/paper_pane.h"
#include "papers/frame_commands.h"
#include "papers/frame_selections.h"
#include "papers/paper_tool.h"

class QAction;
class QLabel;
class QMenu;
class QSettings;
class QSocketNotifier;
class QSplitter;
class QToolBar;
class CBarView;
class CRightPaneFrame;
class LockedSplitter;
class NavigationBar;
class PaperBar;

// Class and title of the tool's main window; a second start finds the first by them.
inline constexpr char16_t kMainWindowClass[] = u"QV620PAPApp";
inline constexpr char16_t kMainWindowTitle[] = u"用紙設定ツール";
// A second start brings the first window to the front with this message.
inline constexpr UINT kActivateMessage = WM_USER + 1;
// A second start hands the label image file named on its command line over with this message.
inline constexpr UINT kOpenFileMessage = WM_USER + 10;
// The navigation bar's notifications.
inline constexpr UINT kNavigationMessage = WM_USER + 2;

// The tool's settings in the user's profile (company "KORVANE ZAM", the application title).
std::unique_ptr<QSettings> ToolSettings();
// The folder of the tool's shipped files, the drivers' data folder (share/qv620).
QString ShareDirectory();

class CMainFrame : public QMainWindow, private qv::papers::LabelImage, private qv::papers::PaperToolObserver {
  Q_OBJECT
 public:
  CMainFrame(qv::papers::PaperTool& tool, std::unique_ptr<ImagePane> image, std::unique_ptr<PaperPane> papers,
             QWidget* parent = nullptr);
  ~CMainFrame() override;

  // False when the window could not be created (its class not listed among the windows).
  bool created() const { return registryWindow_ != nullptr; }
  HWND handle() const { return registryWindow_ ? registryWindow_->handle() : nullptr; }

  // Frame operations other windows call.
  void showPaperList();
  void showImageView();
  void rebuildPaperList();
  void rebuildPaperListEverywhere();
  void selectListRow(int index);
  void refillPaperCombo();
  void makePaperCurrent(int index);
  void setOrientationButtons(int value);
  void refreshBars();
  void layOutImage();
  void setCornerMarkMethodFromModel();
  void restorePlacement(unsigned showCommand);
  bool openImageFile(const QString& path);

  // What the user does in the paper bar and the navigation bar.
  void changePrinter(int index, bool fromNavigation = false);
  void changePaper(int index);
  void changeOrientation(int value);
  void navigationNotified(qint64 wParam, qint64 lParam);

  void runCommand(int id);
  // Re-evaluates every command's enabling and check mark.
  void updateCommands();
  qv::papers::FrameState state() const;

  QAction* action(int id) const;
  NavigationBar* navigationBar() const { return navigation_; }
  CRightPaneFrame* rightPane() const { return rightPane_; }
  CBarView* banner() const { return banner_; }
  PaperBar* paperBar() const { return paperBar_; }
  QSplitter* outerSplitter() const;
  LockedSplitter* innerSplitter() const { return inner_; }
  ImagePane& image() const { return *image_; }
  PaperPane& papers() const { return *papers_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Coming to the front, the tool takes the papers other programs stored meanwhile.
  void changeEvent(QEvent* event) override;
  QMenu* createPopupMenu() override { return nullptr; }

 private:
  // The label image as the object question sees it.
  bool hasObjects() const override { return image_->objectCount() > 0; }
  void empty() override;
  // Changes the paper list and dialogs make reach the paper bar and the banner.
  void papersChanged() override { refillPaperCombo(); }
  void currentPaperChanged() override;
  void printerChanged() override;

  void createActions();
  void createMenu();
  void showLockStates();
  void createBars();
  void placePaperBar();
  void createPanes();
  void fillPrinterCombo();
  void takeMessages();
  void rememberNormalGeometry();
  void savePlacement();
  void toggleBar(int id);
  void openHelp();
  void addRecentFile(const QString& path);
  void fillRecentFiles();
  void switchPane(int step);
  QString bannerText() const;

  qv::papers::PaperTool& tool_;
  std::unique_ptr<ImagePane> image_;
  std::unique_ptr<PaperPane> papers_;
  qv::papers::FrameSelections selections_;

  bool objectBarShown_ = true;
  bool paperBarShown_ = true;
  bool standardBarShown_ = true;

  std::map<int, QAction*> actions_;
  QMenu* fileMenu_ = nullptr;
  QAction* recentPlace_ = nullptr;
  std::vector<QAction*> recentActions_;
  QToolBar* standardBar_ = nullptr;
  QToolBar* paperBarHolder_ = nullptr;
  PaperBar* paperBar_ = nullptr;
  QToolBar* objectBar_ = nullptr;
  QLabel* idleText_ = nullptr;
  std::array<QLabel*, 4> lockBoxes_{};  // the status bar's lock keys, none without an X server
  static constexpr int kLockPollMilliseconds = 250;
  NavigationBar* navigation_ = nullptr;
  QSplitter* outer_ = nullptr;
  LockedSplitter* inner_ = nullptr;
  CBarView* banner_ = nullptr;
  CRightPaneFrame* rightPane_ = nullptr;
  QRect normalGeometry_;

  std::unique_ptr<qv::windows::Window> registryWindow_;
  QSocketNotifier* messages_ = nullptr;
};
