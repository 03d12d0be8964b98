// The tool's start-up.
#include "tool/app/app_startup.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/codepage/codepage.h"
#include "platform/graphics/font_substitution.h"
#include "tool/app/bar_pictures.h"
#include "tool/app/form_list_pane.h"
#include "tool/app/image_view_pane.h"
#include "papers/tool_texts.h"
#include "papers/window_placement.h"

using namespace qv::papers;

void PrepareApplication(QApplication& application) {
  qv::graphics::InstallFontSubstitutions();
  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
  QApplication::setOrganizationName(QString::fromUtf8(kSettingsCompany));
  QApplication::setApplicationName(QString::fromStdString(ToolString(kStrAppTitle)));
  QApplication::setDesktopFileName(QStringLiteral("qv620pap"));
  QApplication::setWindowIcon(bar_pictures::ApplicationIcon());
}

std::unique_ptr<ImagePane> MakeImageView(PaperTool& tool) { return std::make_unique<ImageViewPane>(tool, tool.messages()); }

std::unique_ptr<PaperPane> MakePaperList(PaperTool& tool, MessageBox&) { return std::make_unique<FormListPane>(tool); }

ToolStart StartTool(PaperTool& tool, const ToolArguments& arguments, const ImagePaneMaker& makeImage,
                    const PaperPaneMaker& makePapers) {
  ToolStart start;
  start.result = tool.startUp(arguments.commandLine);
  QString imageFile = arguments.imageFile.empty() ? QString()
                                                  : QFileInfo(QString::fromStdString(arguments.imageFile)).absoluteFilePath();
  if (start.result == StartResult::ActivatedOther) {
    if (!imageFile.isEmpty())
      if (HWND running = FindWindowW(kMainWindowClass, kMainWindowTitle))
        qv::windows::PostTextMessage(running, kOpenFileMessage, 0, qv::Utf8ToWide(imageFile.toStdString()));
    return start;
  }
  if (start.result != StartResult::Run) return start;
  auto frame = std::make_unique<CMainFrame>(tool, makeImage(tool), makePapers(tool, tool.messages()));
  if (!frame->created()) {
    start.result = StartResult::Refused;
    return start;
  }
  frame->restorePlacement(kShow);
  if (!imageFile.isEmpty()) frame->openImageFile(imageFile);
  start.frame = std::move(frame);
  return start;
}
