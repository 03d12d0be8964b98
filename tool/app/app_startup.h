// Start-up of the paper settings tool: the application's look, texts and fonts, the single
// instance, the printers and papers, and the main window with its placement.
#pragma once

#include <QApplication>
#include <functional>
#include <memory>

#include "tool/app/main_window.h"
#include "papers/paper_tool.h"
#include "papers/tool_arguments.h"

// The suite's look (interface font, Japanese standard buttons and file dialogs), the
// application's names and icon.
void PrepareApplication(QApplication& application);

using ImagePaneMaker = std::function<std::unique_ptr<ImagePane>(qv::papers::PaperTool&)>;
using PaperPaneMaker = std::function<std::unique_ptr<PaperPane>(qv::papers::PaperTool&, qv::papers::MessageBox&)>;
// The views the program itself uses.
std::unique_ptr<ImagePane> MakeImageView(qv::papers::PaperTool& tool);
std::unique_ptr<PaperPane> MakePaperList(qv::papers::PaperTool& tool, qv::papers::MessageBox& box);

enum class StartResult {
  Run,             // the tool runs: printers found and papers loaded
  ActivatedOther,  // another instance runs; it was told to come to the front
  Refused,         // unsupported platform, no printer, no papers: end without a message
};

struct ToolStart {
  StartResult result = StartResult::Refused;
  std::unique_ptr<CMainFrame> frame;  // shown, when result is Run
};

// Starts the tool: while another instance runs, it is brought to the front and handed the image
// file, and this one ends; otherwise the window opens on the printer asked for, with the image
// file opened.
ToolStart StartTool(qv::papers::PaperTool& tool, const qv::papers::ToolArguments& arguments,
                    const ImagePaneMaker& makeImage = MakeImageView, const PaperPaneMaker& makePapers = MakePaperList);
