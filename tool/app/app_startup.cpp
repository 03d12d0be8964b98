// The tool's start-up.
#include "tool/app/app_startup.h"

#include <QDir>
#include <QFileInfo>

#include "platform/codepage/codepage.h"
#include "platform/sheets/application_look.h"
#include "tool/app/bar_pictures.h"
#include "tool/app/form_list_pane.h"
#include "tool/app/image_view_pane.h"
#include "papers/tool_texts.h"
#include "papers/window_placement.h"

using namespace qv::papers;

void PrepareApplication(QApplication& application) {
  qv::sheets::ApplyApplicationLook(application);
  QApplication::setOrganizationName(QString::fromUtf8(kSettingsCompany));
  QApplication::setApplicationName(QString::fromStdString(ToolString(kStrAppTitle)));
  QApplication::setDesktopFileName(QStringLiteral("qv620pap"));
  QApplication::setWindowIcon(bar_pictures::ApplicationIcon());
}

std::unique_ptr<ImagePane> MakeImageView(PaperTool& tool) { return std::make_unique<ImageViewPane>(tool, tool.messages()); }

// The pane needs just the tool; the message box parameter is there so that the function fits
// PaperPaneMaker.
std::unique_ptr<PaperPane> MakePaperList(PaperTool& tool, MessageBox&) { return std::make_unique<FormListPane>(tool); }

namespace {

// One instance per user: a main window of the tool that already runs is told to come to the
// front and given the image file (absolute path), if any. False when none runs.
bool HandOverToRunningTool(const QString& imageFile) {
  // Class and title must both match, so a change to either in the main window has to be made here
  // too.
  HWND running = FindWindowW(kMainWindowClass, kMainWindowTitle);
  if (!running) return false;
  // Posting queues the message and returns without waiting, so a true result says that the other
  // window was told, not that it has acted.
  PostMessageW(running, kActivateMessage, 0, 0);
  if (!imageFile.isEmpty())
    qv::windows::PostTextMessage(running, kOpenFileMessage, 0, qv::Utf8ToWide(imageFile.toStdString()));
  return true;
}

}  // namespace

// The hand-over comes before startUp, so a second instance ends without starting the tool up.
// Until a step sets another result, start holds Refused and no frame, which is what a failed
// startUp returns.
ToolStart StartTool(PaperTool& tool, const ToolArguments& arguments, const ImagePaneMaker& makeImage,
                    const PaperPaneMaker& makePapers) {
  ToolStart start;
  // Made absolute here because a relative path counts from this process's directory, and the
  // running tool may have another. An empty name stays empty and means no file in both uses below.
  QString imageFile = arguments.imageFile.empty() ? QString()
                                                  : QFileInfo(QString::fromStdString(arguments.imageFile)).absoluteFilePath();
  if (HandOverToRunningTool(imageFile)) {
    start.result = StartResult::ActivatedOther;
    return start;
  }
  if (!tool.startUp(arguments.commandLine)) return start;
  start.result = StartResult::Run;
  auto frame = std::make_unique<CMainFrame>(tool, makeImage(tool), makePapers(tool, tool.messages()));
  // On this path the local frame is destroyed on return and start.frame stays null.
  if (!frame->created()) {
    start.result = StartResult::Refused;
    return start;
  }
  // The window gets its placement before the image is opened in it.
  frame->restorePlacement(kShow);
  if (!imageFile.isEmpty()) frame->openImageFile(imageFile);
  start.frame = std::move(frame);
  return start;
}
