// A sheet state over a fresh store's printer of either model, destroyed with the fixture.
#pragma once

#include <gtest/gtest.h>

#include "ui/description_cache.h"
#include "ui/sheet_state.h"
#include "ui/tests/ui_test_support.h"

namespace qv::ui::testing {

// Runs a test against the printer named by its parameter: SetUp opens the handle and builds the
// state from it and the cache, and TearDown undoes both. A test may call open again with other
// settings or access, because open first closes what is there.
class SheetStateFixture : public ::testing::TestWithParam<const char16_t*> {
 protected:
  void SetUp() override { open(GetParam()); }
  void TearDown() override { close(); }
  void open(const char16_t* printerName, const DEVMODEW* input = nullptr, DWORD access = PRINTER_ALL_ACCESS) {
    close();
    printer_ = std::make_unique<PrinterHandle>(printerName, access);
    ASSERT_NE(printer_->get(), nullptr);
    state_ = CreateSheetState(cache_, printer_->get(), input);
    ASSERT_NE(state_, nullptr);
  }
  void close() {
    // The state goes before the handle it was created from. Clearing both pointers lets close run
    // with nothing open, as it does in the first open.
    if (state_) DestroySheetState(cache_, state_);
    state_ = nullptr;
    printer_.reset();
  }
  SheetState& state() { return *state_; }
  bool oneHead() const { return std::u16string_view(GetParam()) == kOneHeadPrinter; }

  qv::testing::TempStore store_;
  DescriptionCache cache_;
  std::unique_ptr<PrinterHandle> printer_;
  SheetState* state_ = nullptr;
};

inline std::string ModelName(const ::testing::TestParamInfo<const char16_t*>& info) {
  return std::u16string_view(info.param) == kOneHeadPrinter ? "OneHead" : "TwoHead";
}

}  // namespace qv::ui::testing
