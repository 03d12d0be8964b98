// Entry points called from several threads at once, on printers with different description
// files, so that the cached description and uncached ones are in use at the same time.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/job_settings.h"
#include "ui/description_cache.h"
#include "ui/entry_points.h"
#include "ui/tests/ui_test_support.h"

namespace qv::ui {
namespace {

using testing::kOneHeadPrinter;
using testing::kTwoHeadPrinter;
using testing::PrinterHandle;

TEST(ConcurrentCalls, CapabilitiesQueriesAndSettingsFromSeveralThreads) {
  qv::testing::TempStore store;
  { PrinterHandle warmUp(kTwoHeadPrinter); }  // creates the store before the threads start
  constexpr int kThreads = 6;
  constexpr int kRounds = 25;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const bool twoHead = t % 2 == 0;
      PrinterHandle printer(twoHead ? kTwoHeadPrinter : kOneHeadPrinter, PRINTER_ACCESS_USE);
      if (!printer.get()) {
        ++wrong;
        return;
      }
      for (int round = 0; round < kRounds; ++round) {
        if (DrvDeviceCapabilities(printer.get(), nullptr, DC_PAPERS, nullptr, nullptr) != 13) ++wrong;
        JobSettings settings{};
        if (DrvDocumentProperties(nullptr, printer.get(), nullptr, &settings.pub, nullptr, DM_COPY) != 1 ||
            settings.priv.model != (twoHead ? kModelCodeTwoHead : kModelCodeOneHead)) {
          ++wrong;
        }
        DEVQUERYPRINT_INFO info{};
        info.hPrinter = printer.get();
        info.pDevMode = &settings.pub;
        if (!DevQueryPrintEx(&info)) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(TheDescriptionCache().useCount(), 0);
}

}  // namespace
}  // namespace qv::ui
