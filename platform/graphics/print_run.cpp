// The print run: the job's steps in order, each failure told once, whole jobs delivered only.
#include "platform/graphics/print_run.h"

#include <QString>

#include <fstream>
#include <iterator>

#include "platform/base/lasterror.h"
#include "platform/graphics/job_file.h"
#include "platform/graphics/spooler_document.h"
#include "platform/spooler/interrupt_cleanup.h"

namespace qv::graphics {
namespace {

std::string Utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class Run {
 public:
  Run(JobPrinter& printer, const PrintRunRequest& request, const PrintRunHooks& hooks)
      : printer_(printer), request_(request), hooks_(hooks) {}

  PrintRunResult Print(const PageSupplier& pages);

 private:
  // The job is made in a file of its own first when it is kept, or when a preview comes before
  // it goes to the port.
  bool KeepsJob() const {
    return request_.delivery == Delivery::Keep || (request_.delivery == Delivery::Port && hooks_.preview);
  }
  bool Cancelled() const { return hooks_.cancelled && hooks_.cancelled(); }
  PrintRunResult Fail(RunStage stage, std::string error, DWORD reason = ERROR_SUCCESS) {
    RunFailure failure{stage, std::move(error), reason};
    if (hooks_.failed) hooks_.failed(failure);
    return {RunOutcome::Failed, std::move(failure)};
  }
  // A failure the hook that failed has told already.
  static PrintRunResult Untold(RunStage stage) { return {RunOutcome::Failed, RunFailure{stage, {}, ERROR_SUCCESS}}; }
  static PrintRunResult Stopped() { return {RunOutcome::Cancelled, std::nullopt}; }
  PrintRunResult DrawPages(PrintJob& job, const PageSupplier& pages);
  PrintRunResult Deliver(JobFile& file);

  JobPrinter& printer_;
  const PrintRunRequest& request_;
  const PrintRunHooks& hooks_;
};

PrintRunResult Run::Print(const PageSupplier& pages) {
  // A job delivered before by this process no longer makes a signal a success.
  spooler::StartUndeliveredJob();
  PrintJob job;
  if (!job.Open(printer_, request_.jobSettings, request_.engineAfresh)) return Fail(RunStage::Open, job.Error());
  if (request_.copies > 1) job.SetCopyCount(request_.copies);
  for (const auto& [escape, colour] : request_.headColours) job.SetHeadColour(escape, colour);

  JobFile file;
  std::u16string target = request_.delivery == Delivery::OutputFile ? request_.outputFile : std::u16string();
  if (KeepsJob()) {
    DWORD error = ERROR_SUCCESS;
    if (!file.Create(hooks_.preview ? "preview" : "job", error)) {
      return Fail(RunStage::JobFile, "cannot make a temporary file for the job", error);
    }
    target = QString::fromStdString(file.path()).toStdU16String();
  }
  SetLastError(ERROR_SUCCESS);
  if (!job.StartDocument(request_.documentName, target)) {
    // The output file may never have been opened: whatever is there stays.
    return Fail(target.empty() ? RunStage::OpenPort : RunStage::StartDocument, job.Error(), GetLastError());
  }
  job.ObserveBands(hooks_.bands);
  PrintRunResult drawn = DrawPages(job, pages);
  job.ObserveBands({});
  if (hooks_.pagesEnded) hooks_.pagesEnded();
  // A job cut short never reached the output file: the previous one is still there.
  if (drawn.outcome != RunOutcome::Printed) return drawn;
  if (Cancelled()) return Stopped();
  if (!job.EndDocument()) return Fail(RunStage::EndDocument, job.Error(), GetLastError());
  job.Close();
  return Deliver(file);
}

PrintRunResult Run::DrawPages(PrintJob& job, const PageSupplier& pages) {
  for (std::size_t index = 0; !request_.pageCount || index < *request_.pageCount; ++index) {
    if (hooks_.pageStarting) hooks_.pageStarting(index);
    PageDrawer drawer;
    std::string error;
    const PageStep step = pages(index, job.Geometry(), drawer, error);
    if (step == PageStep::NoMore) break;
    if (step == PageStep::Failed) return Cancelled() ? Stopped() : Fail(RunStage::Page, error);
    if (!job.AddPage(drawer)) {
      const DWORD reason = GetLastError();
      return Cancelled() ? Stopped() : Fail(RunStage::Drawing, job.Error(), reason);
    }
    if (Cancelled()) return Stopped();
    if (hooks_.pageDone) hooks_.pageDone(index);
  }
  return {};
}

PrintRunResult Run::Deliver(JobFile& file) {
  if (!KeepsJob() && !hooks_.preview) return {};
  const std::vector<std::uint8_t> bytes = ReadBytes(KeepsJob() ? file.path() : Utf8(request_.outputFile));
  // A reader that stops early ends the process (SIGPIPE): no file is left behind.
  file.Remove();
  if (Cancelled()) return Stopped();
  if (request_.delivery == Delivery::Keep && hooks_.receive) {
    switch (hooks_.receive(bytes)) {
      case Handover::Taken:
        // The reader has the whole job: a signal from now on no longer stops it.
        spooler::MarkJobDelivered();
        break;
      case Handover::Cancelled: return Stopped();
      case Handover::Failed: return Untold(RunStage::Receive);
    }
  } else if (request_.delivery == Delivery::Port &&
             !SendWholeDocument(printer_.handle(),
                                request_.keptDocumentName.empty() ? request_.documentName : request_.keptDocumentName,
                                bytes)) {
    return Fail(RunStage::SendToPort, "cannot send the job to the port of printer " + Utf8(printer_.name()),
                GetLastError());
  }
  if (hooks_.preview && !hooks_.preview(bytes)) return Untold(RunStage::Preview);
  return {};
}

}  // namespace

PrintRunResult RunPrint(JobPrinter& printer, const PrintRunRequest& request, const PageSupplier& pages,
                        const PrintRunHooks& hooks) {
  return Run(printer, request, hooks).Print(pages);
}

}  // namespace qv::graphics
