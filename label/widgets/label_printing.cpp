// Printing the label image and what the printer makes of it.
#include "label/widgets/label_printing.h"

#include <QMessageBox>

#include <cstring>

#include "common/job_settings.h"
#include "platform/codepage/codepage.h"
#include "platform/graphics/job_printer.h"
#include "platform/graphics/print_run.h"
#include "platform/spooler/devmode_forms.h"
#include "platform/spooler/spooler.h"
#include "label/editing/editor_texts.h"
#include "label/image_document.h"
#include "label/object_painter.h"
#include "label/widgets/print_dialog.h"
#include "label/widgets/print_preview_window.h"
#include "papers/message_box.h"
#include "papers/tool_texts.h"
#include "stream/head_picture.h"
#include "stream/head_picture_qimage.h"
#include "stream/stream_decoder.h"

namespace qv::image {
namespace {

// Prepares the printer's job settings and runs the label as a one-page job, sent to the printer's
// port, written to an output file or kept for a preview. Printing and previewing both open the
// current printer, fetch its settings, fill a request and hand it to the same job routine, which
// draws the document. The preview decodes the bytes of that job back into pictures, so it shows
// the job's own output and not a separate drawing. A chosen printer name and stored settings, when
// not empty, take precedence over the tool's printer and the driver's defaults.
constexpr SHORT kFirstPaperSizeNumber = 257;

}  // namespace

LabelPrinting::LabelPrinting(CQV620PAPDoc& document, papers::MessageBox& messages) : document_(document), messages_(messages) {}

const std::string& LabelPrinting::currentPrinter() const {
  return printerName.empty() ? document_.tool().printerName() : printerName;
}

std::vector<BYTE> LabelPrinting::jobSettings() const {
  // Stored settings are returned as they are, with no paper or orientation put in, and the printer
  // need not be opened for them.
  if (!settings.empty()) return settings;
  return jobSettings(graphics::JobPrinter(AnsiToWide(currentPrinter())));
}

// Works on a printer the caller has already opened. An empty result means failure: the printer did
// not open, the driver gave no settings, or they were too short.
std::vector<BYTE> LabelPrinting::jobSettings(const graphics::JobPrinter& printer) const {
  if (!settings.empty()) return settings;
  if (!printer) return {};
  std::u16string name = printer.name();
  std::vector<BYTE> bytes;
  // With a mode of zero the call only returns the size needed. That includes the driver's private
  // data, so it can exceed sizeof(DEVMODEW).
  const LONG size = DocumentPropertiesW(nullptr, printer.handle(), name.data(), nullptr, nullptr, 0);
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    if (DocumentPropertiesW(nullptr, printer.handle(), name.data(), reinterpret_cast<DEVMODEW*>(bytes.data()), nullptr,
                            DM_OUT_BUFFER) < 0)
      bytes.clear();
  }
  // Also catches the buffer that was never filled or was cleared above, so the cast below never
  // reads past the end.
  if (bytes.size() < sizeof(DEVMODEW)) return {};
  // The label is laid out on the image's paper in the image's orientation: the job takes both
  // on the tool's printer. Another printer's paper numbers name its own papers: it keeps its own.
  auto* devMode = reinterpret_cast<DEVMODEW*>(bytes.data());
  const papers::PaperTool& tool = document_.tool();
  if (currentPrinter() != tool.printerName()) return bytes;
  // Paper indexes count from zero: index 0 gives paper number 257, index 3 gives 260.
  devMode->dmPaperSize = static_cast<SHORT>(kFirstPaperSizeNumber + tool.currentPaper());
  devMode->dmOrientation = static_cast<SHORT>(tool.orientation());
  // A driver heeds only the members flagged in dmFields, so without these bits the two values
  // above could be ignored.
  devMode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
  return bytes;
}

// Sets the failed hook itself, replacing one the caller may have set, but leaves the preview hook
// alone. The hook keeps a reference to error, so hooks must not be used after error is gone.
bool LabelPrinting::runLabelJob(graphics::JobPrinter& printer, const graphics::PrintRunRequest& request,
                                graphics::PrintRunHooks& hooks, std::string& error) {
  // Every job of the tool, a preview's too, starts as the command line's one job does, with the
  // 3000 zero bytes of a process's first document, whatever the tool printed or previewed before.
  graphics::PrintRunRequest job = request;
  job.engineAfresh = true;
  const CQV620PAPDoc& document = document_;
  // The supplier only hands over a drawer and reports the page ready; the painting happens when
  // the drawer is called. The page number is ignored, so each page would carry the same label.
  const graphics::PageSupplier page = [&document](std::size_t, const graphics::PageGeometry&,
                                                  graphics::PageDrawer& drawer, std::string&) {
    drawer = [&document](QPainter& painter, const graphics::PageGeometry&) { DrawForPrinter(painter, document); };
    return graphics::PageStep::Ready;
  };
  hooks.failed = [&error](const graphics::RunFailure& failure) {
    error = failure.stage == graphics::RunStage::JobFile ? "no temporary file for the preview" : failure.error;
  };
  return graphics::RunPrint(printer, job, page, hooks).outcome == graphics::RunOutcome::Printed;
}

bool LabelPrinting::printLabel(const std::string& outputFile, std::string& error) {
  graphics::JobPrinter printer(AnsiToWide(currentPrinter()));
  // The request below points into this buffer, so it has to live until the job has run.
  const std::vector<BYTE> job = jobSettings(printer);
  if (job.empty()) {
    error = "the printer's job settings cannot be read";
    return false;
  }
  graphics::PrintRunRequest request;
  request.jobSettings = reinterpret_cast<const DEVMODEW*>(job.data());
  request.documentName = u"用紙設定ツール";
  request.delivery = outputFile.empty() ? graphics::Delivery::Port : graphics::Delivery::OutputFile;
  request.outputFile = Utf8ToWide(outputFile);
  request.copies = copies;
  request.pageCount = 1;
  graphics::PrintRunHooks hooks;
  return runLabelJob(printer, request, hooks, error);
}

// Pages are appended to what the vector already holds, so callers pass an empty one.
bool LabelPrinting::renderPreview(std::vector<PrintedLabel>& pages, std::string& error) {
  graphics::JobPrinter printer(AnsiToWide(currentPrinter()));
  const std::vector<BYTE> job = jobSettings(printer);
  if (job.empty()) {
    error = "the printer's job settings cannot be read";
    return false;
  }
  stream::HeadColours colours{0, 0};
  // The size is checked before the private part is looked for; settings without one leave both
  // head colours at 0.
  if (const BYTE* privatePart = job.size() >= kJobSettingsSize ? PrivatePartOf(reinterpret_cast<const DEVMODEW*>(job.data())) : nullptr) {
    PrivateSettings priv;
    // Copied out because a position inside a byte buffer need not be aligned for this structure.
    std::memcpy(&priv, privatePart, sizeof priv);
    // Keeps the low 24 bits of each colour: 0x01FF0000 becomes 0xFF0000.
    colours = {priv.head1Colour & 0xffffff, priv.head2Colour & 0xffffff};
  }
  // The job is made once, whatever the copies chosen, and kept for the preview: nothing of it
  // reaches the printer.
  graphics::PrintRunRequest request;
  request.jobSettings = reinterpret_cast<const DEVMODEW*>(job.data());
  request.documentName = u"用紙設定ツール";
  request.delivery = graphics::Delivery::Keep;
  request.pageCount = 1;
  graphics::PrintRunHooks hooks;
  // Captures locals by reference, which holds because the hook is run within runLabelJob below.
  // Pages are added as they are decoded, so a failure partway can leave some in the vector
  // although the result is false.
  hooks.preview = [&](const std::vector<std::uint8_t>& bytes) {
    stream::Decoded decoded;
    stream::DecodeError decodeError;
    const bool ok = stream::Decode(bytes, decoded, decodeError, [&](const stream::Page& page) {
      pages.push_back({stream::ToQImage(stream::PictureOfPage(page, colours)), page.width, page.height});
    });
    if (!ok) error = "the printer's output cannot be read: " + decodeError.message;
    return ok;
  };
  return runLabelJob(printer, request, hooks, error);
}

void LabelPrinting::print(QWidget* parent) {
  CPrintDialog dialog(*this, CPrintDialog::Mode::Print, parent);
  if (dialog.exec() != QDialog::Accepted) return;
  std::string error;
  // The empty file name selects the printer's port.
  if (!printLabel({}, error)) {
    papers::Warn(messages_, papers::ToolString(papers::kStrAppTitle), text::kPrintFailed);
  }
}

void LabelPrinting::setup(QWidget* parent) {
  CPrintDialog dialog(*this, CPrintDialog::Mode::Setup, parent);
  dialog.exec();
}

void LabelPrinting::preview(QWidget* parent) {
  std::vector<PrintedLabel> pages;
  std::string error;
  // A job can succeed without yielding a page, and front() on an empty vector would be undefined.
  if (!renderPreview(pages, error) || pages.empty()) {
    papers::Warn(messages_, papers::ToolString(papers::kStrAppTitle), text::kPrintFailed);
    return;
  }
  CPrintPreviewWindow window(*this, pages.front(), parent);
  window.exec();
}

}  // namespace qv::image
