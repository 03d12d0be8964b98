// What the window tests share: an application for the whole test program, a fresh store with
// one printer of each model, settings of their own, stand-ins for the right pane's views that
// record what the window asked of them, and answering the boxes the window opens.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "platform/testing/temp_store.h"
#include "tool/app/app_startup.h"
#include "papers/tests/recording_message_box.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace qv::app::testing {

// The label image as the window sees it, with objects a test puts in.
class RecordingImage : public ImagePane {
 public:
  QWidget* widget() override { return &widget_; }
  int objectCount() const override { return objects; }
  int selectedObject() const override { return selected; }
  bool selectedIsText() const override { return false; }
  bool cornerMarksOn() const override { return cornerMarks; }
  bool clipboardHoldsObjects() const override { return false; }
  void newDocument() override {
    ++emptied;
    objects = 0;
    selected = -1;
  }
  bool openFile(const QString& path) override {
    opened.push_back(path);
    return true;
  }
  bool canClose() override { return true; }
  void runCommand(int id) override { commands.push_back(id); }
  void layOut() override { ++layouts; }
  void setCornerMarkMethod(int method) override { cornerMarkMethod = method; }

  int objects = 0;
  int selected = -1;
  bool cornerMarks = false;
  int emptied = 0;
  int layouts = 0;
  int cornerMarkMethod = -1;
  std::vector<QString> opened;
  std::vector<int> commands;

 private:
  QWidget widget_;
};

// The paper side, recording the rows selected and the dialogs asked for.
class RecordingPapers : public PaperPane {
 public:
  QWidget* widget() override { return &widget_; }
  void rebuild() override { ++rebuilds; }
  void selectRow(int index) override { selectedRows.push_back(index); }
  void runNewPaperWizard(QWidget*) override {
    dialogs.push_back("wizard");
    if (wizard) wizard();
  }
  void runPaperEditDialog(QWidget*) override { dialogs.push_back("edit"); }
  void importPapers(QWidget*) override { dialogs.push_back("import"); }
  void exportPapers(QWidget*) override { dialogs.push_back("export"); }

  int rebuilds = 0;
  std::vector<int> selectedRows;
  std::vector<std::string> dialogs;
  std::function<void()> wizard;  // what the wizard does to the papers

 private:
  QWidget widget_;
};

// Receives the URLs the desktop would open.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls.append(url); }
};

class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // Starts the tool with the arguments (after the program name) and the recording views.
  ToolStart start(std::vector<std::string> arguments, papers::PaperTool& into);
  // Starts the tool on a printer; the window and its views.
  CMainFrame& open(const std::string& commandLine = {});
  RecordingImage& image() { return *image_; }
  RecordingPapers& papers() { return *papers_; }
  std::unique_ptr<QSettings> settings() { return ToolSettings(); }

  qv::testing::TempStore store{qv::testing::PrinterEvents::kRun};
  qv::testing::TempDir profile;
  papers::testing::RecordingMessageBox box;
  papers::PaperTool tool{box};
  std::unique_ptr<CMainFrame> frame;

 private:
  RecordingImage* image_ = nullptr;
  RecordingPapers* papers_ = nullptr;
};

// Runs act while a modal dialog (or box) whose object name or class is as given opens, and
// calls answer with it once it is the active modal widget.
void WhenModal(const std::function<bool(QWidget*)>& which, const std::function<void(QWidget*)>& answer,
               const std::function<void()>& act);

inline constexpr char kTwoHeadPrinter[] = "ZAM QV-620";
inline constexpr char kOneHeadPrinter[] = "ZAM QV-610";

}  // namespace qv::app::testing
