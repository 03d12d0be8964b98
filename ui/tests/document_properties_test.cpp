// The document settings entry points: sizes, the silent path with its copy-out rule, and the
// sheet protocol driven by a stand-in host.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/description.h"
#include "common/job_settings.h"
#include "platform/testing/scoped_env.h"
#include "ui/description_cache.h"
#include "ui/entry_points.h"
#include "ui/sheet_host.h"
#include "ui/sheet_state.h"
#include "ui/tests/ui_test_support.h"

namespace qv::ui {
namespace {

using testing::kTwoHeadPrinter;
using testing::PrinterHandle;

// Drives the document and device settings entry points as a caller and as a property sheet host
// would. RecordingCallback plays the host's page function and notes the added pages in g_pages;
// StandInHost takes a whole sheet from INIT through SET_RESULT to DESTROY and answers with
// g_answer. These globals are shared by the tests, so SetUp resets them. Other tests send the
// reasons by hand with one PROPSHEETUI_INFO, whose UserData carries the sheet's state from one
// call to the next.
struct AddedPage {
  int dialogId;
  std::u16string title;
  DWORD flags;
  LPARAM param;
  bool hasProcedure;
};

// The sheet callback of the stand-in host: records the pages; fails the page numbered
// g_failPage (1-based, 0: none).
std::vector<AddedPage> g_pages;
int g_failPage = 0;

// Copies what the tests need while the caller's page is still valid. The result acts as the page
// handle: 101 for the first page, 103 for the third, and 0 for failure.
LONG_PTR RecordingCallback(HANDLE, UINT function, LPARAM param1, LPARAM) {
  if (function != CPSFUNC_ADD_PROPSHEETPAGEW) return 0;
  const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(param1);
  g_pages.push_back({page->dialogId, page->pszTitle ? page->pszTitle : u"", page->dwFlags,
                     page->lParam, page->pfnDlgProc != nullptr});
  // The page is recorded before this check, so the count includes the failing page itself and
  // g_failPage = 1 means the first.
  if (static_cast<int>(g_pages.size()) == g_failPage) return 0;
  return 100 + static_cast<LONG_PTR>(g_pages.size());
}

// A host that runs a sheet through its reasons and answers with g_answer.
LONG g_answer = CPSUI_OK;
LONG StandInHost(HWND, PFNPROPSHEETUI entry, LPARAM param, DWORD* result) {
  PROPSHEETUI_INFO info{};
  info.cbSize = sizeof(info);
  info.pfnComPropSheet = &RecordingCallback;
  info.lParamInit = param;
  info.Reason = PROPSHEETUI_REASON_INIT;
  // A failed INIT leaves no state behind, so the later reasons, DESTROY among them, must not be
  // sent.
  if (entry(&info, 0) < 0) return -1;
  SETRESULT_INFO set{};
  set.Result = g_answer;
  info.Reason = PROPSHEETUI_REASON_SET_RESULT;
  entry(&info, reinterpret_cast<LPARAM>(&set));
  // The answer is read from info.Result after DESTROY, so the sheet must leave it there when it
  // frees its state.
  info.Reason = PROPSHEETUI_REASON_DESTROY;
  entry(&info, 0);
  *result = static_cast<DWORD>(info.Result);
  return 1;
}

class DocumentPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(printer_.get(), nullptr);
    g_pages.clear();
    g_failPage = 0;
    g_answer = CPSUI_OK;
  }
  // The host set by a test outlives the fixture; without this, the test that expects no host could
  // find StandInHost.
  void TearDown() override { SetSheetHostForTesting(nullptr); }
  LONG Properties(DEVMODEW* output, DEVMODEW* input, DWORD mode) {
    return DrvDocumentProperties(nullptr, printer_.get(), const_cast<LPWSTR>(kTwoHeadPrinter), output,
                                 input, mode);
  }
  // Members are built in this order and destroyed in reverse, so the store exists before the
  // printer is opened and until it is closed.
  qv::testing::TempStore store_;
  PrinterHandle printer_{kTwoHeadPrinter};
};

TEST_F(DocumentPropertiesTest, SizeQueries) {
  JobSettings output{};
  // No output or mode 0 makes the call a size query, which gives 220 + 356 = 576. It works even
  // without a printer handle.
  EXPECT_EQ(Properties(nullptr, nullptr, DM_COPY), 576);
  EXPECT_EQ(Properties(&output.pub, nullptr, 0), 576);
  EXPECT_EQ(DrvDocumentProperties(nullptr, nullptr, nullptr, nullptr, nullptr, 0), 576);
  EXPECT_EQ(DrvAdvancedDocumentProperties(nullptr, printer_.get(), nullptr, nullptr, nullptr), 576);
}

TEST_F(DocumentPropertiesTest, SilentCopyGivesTheMergedSettings) {
  JobSettings output{};
  ASSERT_EQ(Properties(&output.pub, nullptr, DM_COPY), 1);
  EXPECT_EQ(std::u16string(output.pub.dmDeviceName), u"ZAM QV-620");
  EXPECT_EQ(output.pub.dmSize, 220);
  EXPECT_EQ(output.pub.dmDriverExtra, 356);
  EXPECT_EQ(output.priv.signature, kPrivateSignature);
  EXPECT_EQ(std::u16string(output.pub.dmFormName), u"名刺４号(55 x 91)");

  // The caller's settings are merged in.
  JobSettings input = output;
  // The changed field is also flagged in dmFields, which is how a DEVMODE says that a member is
  // set.
  input.pub.dmCopies = 12;
  input.pub.dmFields |= DM_COPIES;
  JobSettings second{};
  ASSERT_EQ(Properties(&second.pub, &input.pub, DM_COPY | DM_IN_BUFFER), 1);
  EXPECT_EQ(second.pub.dmCopies, 12);

  // Settings that cannot be merged give no state: −1.
  DEVMODEW broken{};
  // An input that is passed is examined even without DM_IN_BUFFER: this all-zero record makes the
  // call fail although only a copy is asked for.
  EXPECT_EQ(Properties(&second.pub, &broken, DM_COPY), -1);
}

TEST_F(DocumentPropertiesTest, SheetEntryWithoutSheetInformationIsTheSilentPath) {
  JobSettings output{};
  std::memset(&output, 0x55, sizeof(output));
  struct Case {
    DWORD mode;
    bool withOutput;
    LONG result;
    bool written;
  };
  // Mode 0 or a missing output gives the size, as in the direct call. DM_IN_BUFFER alone succeeds
  // with 1 but leaves the output as it was.
  const Case cases[] = {
      {0, true, 576, false},
      {DM_COPY, false, 576, false},
      {DM_IN_BUFFER, true, 1, false},  // neither update nor copy: nothing written
      {DM_UPDATE, true, 1, true},
      {DM_COPY, true, 1, true},
  };
  for (const Case& c : cases) {
    // Filled again for each case, so that dmSize reads 0x5555 unless this very call wrote the
    // output.
    std::memset(&output, 0x55, sizeof(output));
    DOCUMENTPROPERTYHEADER header{};
    header.hPrinter = printer_.get();
    header.pdmOut = c.withOutput ? &output.pub : nullptr;
    header.fMode = c.mode;
    // A marker that must be replaced by 576 in each case, even when no settings are written.
    header.cbOut = 7;
    EXPECT_EQ(DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)), c.result) << c.mode;
    EXPECT_EQ(header.cbOut, 576u) << c.mode;
    EXPECT_EQ(output.pub.dmSize, c.written ? 220 : 0x5555) << c.mode;
  }
  EXPECT_EQ(DrvDocumentPropertySheets(nullptr, 0), -1);
}

TEST_F(DocumentPropertiesTest, SmallerInputLayoutsGetTheirLayoutBack) {
  JobSettings full{};
  ASSERT_EQ(Properties(&full.pub, nullptr, DM_COPY), 1);
  struct Case {
    WORD publicSize;
    WORD specVersion;
    WORD privateSize;
    WORD driverVersion;
    std::vector<BYTE> header;  // bytes 64 … 71 of the output
  };
  // The header bytes are little-endian words: spec version, driver version, public size, private
  // size. In the last case 0x64 0x01 is 0x0164 = 356, not the 400 of the input, and driver version
  // 0x999 is answered with 0x203.
  const Case cases[] = {
      // NT 3.51 layout: everything the input's.
      {188, 0x320, 32, 0x350, {0x20, 0x03, 0x50, 0x03, 0xBC, 0x00, 0x20, 0x00}},
      // A 212-byte public part with a full private part: this library's driver version.
      {212, 0x400, 356, 0x203, {0x00, 0x04, 0x03, 0x02, 0xD4, 0x00, 0x64, 0x01}},
      // A larger private part than this library's is answered with this library's size.
      {220, 0x401, 400, 0x999, {0x01, 0x04, 0x03, 0x02, 0xDC, 0x00, 0x64, 0x01}},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> input(c.publicSize + c.privateSize, 0);
    std::memcpy(input.data(), &full.pub, c.publicSize);
    // The private part starts right after the shortened public part. The copy stops at 356 bytes
    // because full.priv has no more; with 400 the last 44 bytes stay zero.
    std::memcpy(input.data() + c.publicSize, &full.priv, std::min<std::size_t>(c.privateSize, 356));
    auto* in = reinterpret_cast<DEVMODEW*>(input.data());
    // Set after the copy above, which has just brought in the full layout's own sizes and
    // versions.
    in->dmSize = c.publicSize;
    in->dmSpecVersion = c.specVersion;
    in->dmDriverExtra = c.privateSize;
    in->dmDriverVersion = c.driverVersion;

    std::vector<BYTE> output(1000, 0xAA);
    ASSERT_EQ(Properties(reinterpret_cast<DEVMODEW*>(output.data()), in, DM_COPY | DM_IN_BUFFER), 1);
    EXPECT_EQ(std::vector<BYTE>(output.begin() + 64, output.begin() + 72), c.header) << c.publicSize;
    const std::size_t privateCopied = std::min<std::size_t>(c.privateSize, 356);
    EXPECT_EQ(std::memcmp(output.data() + c.publicSize, &full.priv, privateCopied), 0) << c.publicSize;
    // The end of the written record is 188 + 32 = 220, 212 + 356 = 568 and 220 + 356 = 576 for the
    // three cases.
    EXPECT_EQ(output[c.publicSize + privateCopied], 0xAA) << c.publicSize;  // nothing beyond
  }
}

TEST_F(DocumentPropertiesTest, SheetsOnDifferentDescriptionsShareOnlyTheCachedOne) {
  DescriptionCache& cache = TheDescriptionCache();
  PrinterHandle other(testing::kOneHeadPrinter);
  SheetState* first = CreateSheetState(cache, printer_.get(), nullptr);
  ASSERT_NE(first, nullptr);
  // Taken as a starting point, so the checks below depend on how the count changes and not on its
  // absolute value.
  const std::uint16_t usesWithFirst = cache.useCount();
  SheetState* second = CreateSheetState(cache, other.get(), nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(cache.cached(), first->description);
  EXPECT_NE(second->description, first->description);  // its own, uncached
  EXPECT_EQ(second->model, kModelCodeOneHead);
  // The second sheet's description lies outside the cache, so it adds no use; destroying that
  // sheet must leave the cached one alone.
  EXPECT_EQ(cache.useCount(), usesWithFirst);
  DestroySheetState(cache, second);  // frees its description
  EXPECT_EQ(cache.cached(), first->description);
  DestroySheetState(cache, first);
  EXPECT_EQ(cache.useCount(), usesWithFirst - 1);
}

TEST_F(DocumentPropertiesTest, PromptWithoutAHostFails) {
  // A library directory without the host library in it.
  qv::testing::TempDir emptyLibraries;
  // Pointing the library directory at an empty one makes the host unavailable whatever is
  // installed on the machine.
  qv::testing::ScopedEnv libraries("QV620_LIBDIR", emptyLibraries.path().string());
  ASSERT_FALSE(SheetHostAvailable());
  JobSettings output{};
  std::memset(&output, 0x55, sizeof(output));
  // The two calls report the same failure differently: -1 here and 0 from the advanced one.
  EXPECT_EQ(Properties(&output.pub, nullptr, DM_COPY | DM_PROMPT), -1);
  EXPECT_EQ(DrvAdvancedDocumentProperties(nullptr, printer_.get(), nullptr, &output.pub, nullptr), 0);
  EXPECT_EQ(output.pub.dmSize, 0x5555);  // untouched
}

TEST_F(DocumentPropertiesTest, PromptThroughAHostReportsItsAnswer) {
  SetSheetHostForTesting(&StandInHost);
  EXPECT_TRUE(SheetHostAvailable());
  JobSettings output{};
  std::memset(&output, 0x55, sizeof(output));
  g_answer = CPSUI_CANCEL;
  // The host's cancel becomes 2, the value of IDCANCEL, and OK becomes 1, the value of IDOK.
  EXPECT_EQ(Properties(&output.pub, nullptr, DM_COPY | DM_PROMPT), 2);
  EXPECT_EQ(output.pub.dmSize, 0x5555);  // cancel leaves the output alone

  g_answer = CPSUI_OK;
  EXPECT_EQ(Properties(&output.pub, nullptr, DM_COPY | DM_PROMPT), 1);
  EXPECT_EQ(output.pub.dmSize, 220);
  EXPECT_EQ(DrvAdvancedDocumentProperties(nullptr, printer_.get(), nullptr, &output.pub, nullptr), 1);
}

TEST_F(DocumentPropertiesTest, DocumentSheetAddsItsFourPages) {
  DOCUMENTPROPERTYHEADER header{};
  header.hPrinter = printer_.get();
  header.pszPrinterName = const_cast<LPWSTR>(kTwoHeadPrinter);
  PROPSHEETUI_INFO info{};
  info.pfnComPropSheet = &RecordingCallback;
  info.lParamInit = reinterpret_cast<LPARAM>(&header);
  info.Reason = PROPSHEETUI_REASON_INIT;
  ASSERT_EQ(DrvDocumentPropertySheets(&info, 0), 1);
  EXPECT_EQ(info.Result, 1u);
  ASSERT_EQ(g_pages.size(), 4u);
  const int dialogs[] = {318, 315, 11, 319};
  const char16_t* titles[] = {u"印刷設定", u"印刷品質", u"カラー設定", u"ﾊﾞｰｼﾞｮﾝ情報"};
  const DWORD flags[] = {PSP_HASHELP, PSP_HASHELP, PSP_HASHELP, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g_pages[i].dialogId, dialogs[i]);
    EXPECT_EQ(g_pages[i].title, titles[i]);
    EXPECT_EQ(g_pages[i].flags, flags[i]);
    // The pages get the state's address as their parameter, the same value that INIT leaves in
    // UserData.
    EXPECT_EQ(g_pages[i].param, static_cast<LPARAM>(info.UserData));
  }
  EXPECT_TRUE(g_pages[3].hasProcedure);  // the version page
  auto* state = reinterpret_cast<SheetState*>(info.UserData);
  ASSERT_TRUE(SheetStateValid(state));
  // The state keeps the handles that RecordingCallback returned, 100 plus the page's number.
  EXPECT_EQ(state->pages[0], 101);
  EXPECT_EQ(state->pages[2], 103);
  EXPECT_EQ(std::u16string(state->printerName), u"ZAM QV-620");
  EXPECT_EQ(std::u16string(state->driverName), u"ZAM QV-620");
  EXPECT_EQ(state->model, 1);
  // 515 is 0x203, the driver version that the settings records also carry.
  EXPECT_EQ(state->printerSettings.version, 515);
  EXPECT_EQ(state->printerSettings.size, 32);
  EXPECT_EQ(state->papers.size(), 13u);
  EXPECT_EQ(state->selectedPaper.nameString(), u"名刺４号(55 x 91)");

  PROPSHEETUI_INFO_HEADER infoHeader{};
  info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
  ASSERT_EQ(DrvDocumentPropertySheets(&info, reinterpret_cast<LPARAM>(&infoHeader)), 1);
  EXPECT_EQ(infoHeader.Flags, PSUIHDRF_PROPTITLE);
  EXPECT_EQ(std::u16string(infoHeader.pTitle), u"ZAM QV-620");
  EXPECT_EQ(infoHeader.IconID, 64082u);

  // An unknown reason is refused but leaves the state alone; the steps below go on using it.
  info.Reason = 7;
  EXPECT_EQ(DrvDocumentPropertySheets(&info, 0), -1);

  // A state whose second self reference is damaged is refused.
  state->self2 = nullptr;
  info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
  EXPECT_EQ(DrvDocumentPropertySheets(&info, reinterpret_cast<LPARAM>(&infoHeader)), -1);
  // Repaired before DESTROY, so that the state is valid again when it is to be freed.
  state->self2 = state;
  info.Reason = PROPSHEETUI_REASON_DESTROY;
  EXPECT_EQ(DrvDocumentPropertySheets(&info, 0), 1);
  EXPECT_EQ(info.UserData, 0u);
  // UserData is now 0, so a second DESTROY finds no state and fails instead of freeing twice.
  EXPECT_EQ(DrvDocumentPropertySheets(&info, 0), -1);
}

TEST_F(DocumentPropertiesTest, FailingPageDestroysTheState) {
  DOCUMENTPROPERTYHEADER header{};
  header.hPrinter = printer_.get();
  // Reason stays 0 from the initialisation, which is PROPSHEETUI_REASON_INIT, so the calls below
  // start a sheet.
  PROPSHEETUI_INFO info{};
  info.pfnComPropSheet = &RecordingCallback;
  info.lParamInit = reinterpret_cast<LPARAM>(&header);
  // The first page is accepted and the second fails; INIT must then give up as a whole and leave
  // UserData at 0.
  g_failPage = 2;
  EXPECT_EQ(DrvDocumentPropertySheets(&info, 0), -1);
  EXPECT_EQ(info.UserData, 0u);

  // A printer handle that is not a printer gives no state.
  header.hPrinter = nullptr;
  // Page failure is switched off, so the -1 below can come from the missing printer handle alone.
  g_failPage = 0;
  EXPECT_EQ(DrvDocumentPropertySheets(&info, 0), -1);
}

TEST_F(DocumentPropertiesTest, DeviceSheetAddsPaperSettingsAndVersionPages) {
  DEVICEPROPERTYHEADER header{};
  header.hPrinter = printer_.get();
  header.pszPrinterName = const_cast<LPWSTR>(kTwoHeadPrinter);
  PROPSHEETUI_INFO info{};
  info.pfnComPropSheet = &RecordingCallback;
  info.lParamInit = reinterpret_cast<LPARAM>(&header);
  // A leftover value that INIT must replace with 0; the document sheet starts with 1 instead.
  // SET_RESULT later turns it into 1.
  info.Result = 5;
  ASSERT_EQ(DrvDevicePropertySheets(&info, 0), 1);
  EXPECT_EQ(info.Result, 0u);
  ASSERT_EQ(g_pages.size(), 2u);
  EXPECT_EQ(g_pages[0].dialogId, 320);
  EXPECT_EQ(g_pages[0].title, u"用紙設定");
  EXPECT_EQ(g_pages[1].dialogId, 319);

  PROPSHEETUI_INFO_HEADER infoHeader{};
  info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
  ASSERT_EQ(DrvDevicePropertySheets(&info, reinterpret_cast<LPARAM>(&infoHeader)), 1);
  EXPECT_EQ(infoHeader.Flags, 6);
  EXPECT_EQ(infoHeader.IconID, 64062u);

  SETRESULT_INFO set{};
  set.Result = CPSUI_OK;
  info.Reason = PROPSHEETUI_REASON_SET_RESULT;
  ASSERT_EQ(DrvDevicePropertySheets(&info, reinterpret_cast<LPARAM>(&set)), 1);
  EXPECT_EQ(info.Result, 1u);
  info.Reason = PROPSHEETUI_REASON_DESTROY;
  EXPECT_EQ(DrvDevicePropertySheets(&info, 0), 1);
  // Unlike the document entry, which takes a header in the second argument, this call has no
  // silent path shown here: without sheet information it fails.
  EXPECT_EQ(DrvDevicePropertySheets(nullptr, 0), -1);
}

}  // namespace
}  // namespace qv::ui
