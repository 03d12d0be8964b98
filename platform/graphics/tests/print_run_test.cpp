// The print run against the stand-in engine: where a whole job goes, what the preview gets, and
// that a job cut short or cancelled delivers nothing and leaves no job file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QPainter>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/print_run.h"
#include "platform/graphics/tests/fake_engine_calls.h"
#include "platform/spooler/job_files.h"
#include "platform/tests/spooler_fixture.h"

namespace qv::graphics {
namespace {

namespace fs = std::filesystem;

// The stand-in engine's page is 40 × 30 pixels in bands of 16 rows, each band written as
// "band TOP HEIGHT\n" and its rows of 40 BGR pixels.
std::string BlackPageJob() {
  return "band 0 16\n" + std::string(16 * 120, '\0') + "band 16 14\n" + std::string(14 * 120, '\0');
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class PrintRunTest : public qv::testing::SpoolerTest {
 protected:
  PrintRunTest() : SpoolerTest(QV620_FAKE_ENGINE_DIR) {}

  void SetUp() override {
    port_ = storePath() / "port.prn";
    output_ = storePath() / "out.prn";
    ScopedPrinter admin(u"ZAM QV-620", PRINTER_ALL_ACCESS);
    ASSERT_TRUE(admin);
    qv::testing::SetPort(admin, u"file:" + port_.u16string());
    qv::testing::WriteFile(output_, "previous job");
    qv::testing::WriteFile(port_, "previous job");
  }

  // Black pages, as many as the request asks for.
  static PageStep BlackPage(std::size_t, const PageGeometry&, PageDrawer& drawer, std::string&) {
    drawer = [](QPainter& painter, const PageGeometry& page) {
      painter.fillRect(0, 0, page.width, page.height, QColor(0, 0, 0));
    };
    return PageStep::Ready;
  }

  PrintRunRequest Request(Delivery delivery, std::size_t pages = 1) const {
    PrintRunRequest request;
    request.documentName = u"test";
    request.delivery = delivery;
    if (delivery == Delivery::OutputFile) request.outputFile = output_.u16string();
    request.pageCount = pages;
    return request;
  }

  // This process's job files in the spool folder (the port's lock files are no job's).
  std::vector<std::string> JobFilesLeft() const {
    std::vector<std::string> left;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(storePath() / "spool", error)) {
      const std::string name = entry.path().filename().string();
      if (qv::spooler::JobFileOwner(name) == ::getpid()) left.push_back(name);
    }
    return left;
  }

  fs::path port_, output_;
};

TEST_F(PrintRunTest, AWholeJobGoesWhereItIsSentAndThePreviewGetsItsBytes) {
  const std::string job = BlackPageJob();
  struct Case {
    const char* what;
    Delivery delivery;
    bool preview;
    std::string port, output, received;  // what each place holds afterwards
  };
  const Case cases[] = {
      {"to the port", Delivery::Port, false, job, "previous job", ""},
      {"to the port after its preview", Delivery::Port, true, job, "previous job", ""},
      {"to the output file", Delivery::OutputFile, true, "previous job", job, ""},
      {"kept for the caller", Delivery::Keep, true, "previous job", "previous job", job},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qv::testing::WriteFile(port_, "previous job");
    qv::testing::WriteFile(output_, "previous job");
    JobPrinter printer(u"ZAM QV-620");
    std::string received, previewed;
    bool deliveredFirst = false;
    PrintRunHooks hooks;
    hooks.receive = [&](const std::vector<std::uint8_t>& bytes) {
      received = Text(bytes);
      // A reader that stops early can end the process (SIGPIPE): the job file is gone already.
      EXPECT_TRUE(JobFilesLeft().empty());
      return Handover::Taken;
    };
    if (c.preview) {
      hooks.preview = [&](const std::vector<std::uint8_t>& bytes) {
        previewed = Text(bytes);
        // The job is delivered before its preview is made.
        deliveredFirst = c.delivery == Delivery::Keep
                             ? received == job
                             : qv::testing::ReadFile(c.delivery == Delivery::OutputFile ? output_ : port_) == job;
        return true;
      };
    }
    hooks.failed = [](const RunFailure& failure) { ADD_FAILURE() << failure.error; };
    const PrintRunResult result = RunPrint(printer, Request(c.delivery), BlackPage, hooks);
    EXPECT_EQ(result.outcome, RunOutcome::Printed);
    EXPECT_EQ(qv::testing::ReadFile(port_), c.port);
    EXPECT_EQ(qv::testing::ReadFile(output_), c.output);
    EXPECT_EQ(received, c.received);
    EXPECT_EQ(previewed, c.preview ? job : "");
    EXPECT_EQ(deliveredFirst, c.preview);
    EXPECT_TRUE(JobFilesLeft().empty());
  }
}

// Whatever stops a job on the way, the port, the output file and the caller get nothing and no
// job file stays behind; only a failure is told, each once, at the step that failed.
TEST_F(PrintRunTest, AJobStoppedOnTheWayDeliversNothingAndLeavesNoJobFile) {
  struct Case {
    const char* what;
    Delivery delivery;
    int failPage;     // the supplier fails this page, counted from 0 (−1: none)
    int cancelAfter;  // cancelled once this many pages are done (−1: never)
    RunOutcome outcome;
    std::string told;  // "STAGE error" of the failures told
  };
  const Case cases[] = {
      {"a page fails, to the port", Delivery::Port, 1, -1, RunOutcome::Failed, "Page no page 2"},
      {"a page fails, to the output file", Delivery::OutputFile, 1, -1, RunOutcome::Failed, "Page no page 2"},
      {"a page fails, kept", Delivery::Keep, 0, -1, RunOutcome::Failed, "Page no page 1"},
      {"cancelled between pages", Delivery::Keep, -1, 1, RunOutcome::Cancelled, ""},
      {"cancelled after the last page", Delivery::OutputFile, -1, 3, RunOutcome::Cancelled, ""},
      {"cancelled while a page is read", Delivery::Port, 2, 2, RunOutcome::Cancelled, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JobPrinter printer(u"ZAM QV-620");
    int drawn = 0;
    bool delivered = false;
    std::string told;
    std::vector<std::string> filesWhileDrawing;
    PrintRunHooks hooks;
    hooks.pageDone = [&](std::size_t) { ++drawn; };
    hooks.pagesEnded = [&] { filesWhileDrawing = JobFilesLeft(); };
    hooks.cancelled = [&] { return c.cancelAfter >= 0 && drawn >= c.cancelAfter; };
    hooks.receive = [&](const std::vector<std::uint8_t>&) {
      delivered = true;
      return Handover::Taken;
    };
    hooks.preview = [&](const std::vector<std::uint8_t>&) {
      delivered = true;
      return true;
    };
    hooks.failed = [&](const RunFailure& failure) {
      told += (failure.stage == RunStage::Page ? "Page " : "other ") + failure.error;
    };
    const PageSupplier pages = [&](std::size_t index, const PageGeometry& area, PageDrawer& drawer,
                                   std::string& error) {
      if (static_cast<int>(index) == c.failPage) {
        error = "no page " + std::to_string(index + 1);
        return PageStep::Failed;
      }
      return BlackPage(index, area, drawer, error);
    };
    const PrintRunResult result = RunPrint(printer, Request(c.delivery, 3), pages, hooks);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(told, c.told);
    EXPECT_FALSE(delivered);
    EXPECT_EQ(qv::testing::ReadFile(port_), "previous job");
    EXPECT_EQ(qv::testing::ReadFile(output_), "previous job");
    // A job kept whole (here for its preview) is drawn into a job file of its own.
    if (c.delivery != Delivery::OutputFile) {
      EXPECT_FALSE(filesWhileDrawing.empty());
    }
    EXPECT_TRUE(JobFilesLeft().empty());
  }
}

// Copies and head colours reach the engine as its escapes, before the document starts.
TEST_F(PrintRunTest, CopiesAndHeadColoursGoToTheEngineFirst) {
  struct Case {
    int copies;
    std::vector<std::pair<ULONG, LONG>> colours;
    std::string escapes;
  };
  const Case cases[] = {
      {1, {}, ""},
      {3, {{QV_ESCAPE_HEAD2_COLOUR, 0xFF0000}, {QV_ESCAPE_HEAD1_COLOUR, -1}},
       "Escape(17,3) Escape(9301,16711680) Escape(9300,4294967295) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    testing::FakeEngineCalls();
    JobPrinter printer(u"ZAM QV-620");
    PrintRunRequest request = Request(Delivery::OutputFile);
    request.copies = c.copies;
    request.headColours = c.colours;
    ASSERT_EQ(RunPrint(printer, request, BlackPage, {}).outcome, RunOutcome::Printed);
    const std::string calls = testing::FakeEngineCalls();
    const std::size_t surface = calls.find("EnableSurface ");
    ASSERT_NE(surface, std::string::npos) << calls;
    EXPECT_EQ(calls.substr(surface + 14, calls.find("StartDoc") - surface - 14), c.escapes);
  }
}

// A job asked to start afresh has the engine enabled again before its device is; others use
// the engine as it is.
TEST_F(PrintRunTest, AJobStartedAfreshEnablesTheEngineAgainFirst) {
  for (const bool afresh : {false, true, false}) {
    SCOPED_TRACE(afresh);
    JobPrinter printer(u"ZAM QV-620");
    PrintRunRequest request = Request(Delivery::OutputFile);
    ASSERT_EQ(RunPrint(printer, request, BlackPage, {}).outcome, RunOutcome::Printed);  // loaded by now
    testing::FakeEngineCalls();
    request.engineAfresh = afresh;
    ASSERT_EQ(RunPrint(printer, request, BlackPage, {}).outcome, RunOutcome::Printed);
    const std::string calls = testing::FakeEngineCalls();
    EXPECT_EQ(calls.rfind(afresh ? "EnableDriver EnablePDEV" : "EnablePDEV", 0), 0u) << calls;
    EXPECT_EQ(calls.find("EnableDriver", afresh ? 1 : 0), std::string::npos) << calls;
  }
}

TEST_F(PrintRunTest, AFailedOpenIsToldOnceAndMakesNoJobFile) {
  JobPrinter printer(u"no such printer");
  std::vector<RunStage> stages;
  std::string error;
  PrintRunHooks hooks;
  hooks.failed = [&](const RunFailure& failure) {
    stages.push_back(failure.stage);
    error = failure.error;
  };
  hooks.preview = [](const std::vector<std::uint8_t>&) { return true; };
  const PrintRunResult result = RunPrint(printer, Request(Delivery::Keep), BlackPage, hooks);
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_EQ(stages, std::vector<RunStage>{RunStage::Open});
  EXPECT_EQ(error, "unknown printer no such printer");
  EXPECT_TRUE(JobFilesLeft().empty());
}

}  // namespace
}  // namespace qv::graphics
