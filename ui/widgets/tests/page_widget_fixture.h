// A page widget standing alone over a sheet state of either model, for tests that drive its
// controls without the sheet around it.
#pragma once

#include <memory>

#include "ui/description_cache.h"
#include "ui/sheet_state.h"
#include "ui/tests/ui_test_support.h"
#include "ui/widgets/tests/sheet_test_support.h"

namespace qv::ui::testing {

class PageWidgetFixture : public ::testing::TestWithParam<const char16_t*> {
 protected:
  void SetUp() override {
    printer_ = std::make_unique<PrinterHandle>(GetParam());
    ASSERT_NE(printer_->get(), nullptr);
    state_ = CreateSheetState(cache_, printer_->get(), nullptr);
    ASSERT_NE(state_, nullptr);
  }
  void TearDown() override {
    page_.reset();
    if (state_) DestroySheetState(cache_, state_);
  }
  // Makes the page over the state as WM_INITDIALOG does, then activates it.
  template <class Page>
  Page* Open() {
    auto* page = new Page(*state_);
    page_.reset(page);
    page->fill();
    page->show();
    return page;
  }
  bool oneHead() const { return std::u16string_view(GetParam()) == kOneHeadPrinter; }
  SheetState& state() { return *state_; }

  qv::testing::TempStore store_;
  DescriptionCache cache_;
  std::unique_ptr<PrinterHandle> printer_;
  SheetState* state_ = nullptr;
  std::unique_ptr<QWidget> page_;
};

inline std::string ModelName(const ::testing::TestParamInfo<const char16_t*>& info) {
  return std::u16string_view(info.param) == kOneHeadPrinter ? "OneHead" : "TwoHead";
}

}  // namespace qv::ui::testing
