// DevQueryPrintEx: accepted settings, the reasons and how their text is handed back.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "common/description.h"
#include "common/job_settings.h"
#include "platform/codepage/codepage.h"
#include "ui/entry_points.h"
#include "ui/printer_info.h"
#include "ui/query_print.h"
#include "ui/tests/ui_test_support.h"

namespace qv::ui {
namespace {

using testing::kTwoHeadPrinter;
using testing::PrinterHandle;

class QueryPrintTest : public ::testing::Test {
 protected:
  // Settings as the printer defaults them.
  JobSettings Defaults() {
    JobSettings settings{};
    auto description = ParseDescription(testing::ShippedDescription("QV620.PPD"));
    EXPECT_NE(description, nullptr);
    if (description) DefaultJobSettings(settings, kTwoHeadPrinter, *description);
    return settings;
  }
  // The count goes in and out through needed: it is copied into the structure before the call and
  // back after it, whatever the result, so a caller can tell an untouched value from a written
  // one.
  BOOL Query(DEVMODEW* settings, WCHAR* buffer, DWORD capacity, DWORD* needed) {
    DEVQUERYPRINT_INFO info{};
    info.cbSize = sizeof(info);
    info.hPrinter = printer_.get();
    info.pDevMode = settings;
    info.pszErrorStr = buffer;
    info.cchErrorStr = capacity;
    info.cchNeeded = *needed;
    BOOL result = DevQueryPrintEx(&info);
    *needed = info.cchNeeded;
    return result;
  }
  qv::testing::TempStore store_;
  PrinterHandle printer_{kTwoHeadPrinter};
};

TEST_F(QueryPrintTest, PrintableSettingsAndNoSettingsAreAccepted) {
  JobSettings settings = Defaults();
  WCHAR text[64] = {u'?'};
  // An arbitrary marker: an accepted query must leave both the count and the text buffer
  // untouched.
  DWORD needed = 12345;
  EXPECT_TRUE(Query(&settings.pub, text, 64, &needed));
  EXPECT_EQ(needed, 12345u);
  EXPECT_EQ(text[0], u'?');
  EXPECT_TRUE(Query(nullptr, text, 64, &needed));

  // A resolution the printer does not list is merged to its default and so accepted.
  settings.pub.dmPrintQuality = 1200;
  EXPECT_TRUE(Query(&settings.pub, text, 64, &needed));
}

// Acceptance depends on whether the settings can be merged, not on their values: a foreign
// signature or 0 copies pass, while a size below 188 bytes, or an unknown size without a version,
// is refused.
TEST_F(QueryPrintTest, SettingsFromOutsideByShape) {
  struct Case {
    const char* what;
    WORD size;
    WORD specVersion;
    DWORD signature;
    SHORT copies;
    bool accepted;
  };
  const Case cases[] = {
      {"this driver's", 220, 0x401, kPrivateSignature, 1, true},
      {"one byte short of the oldest layout", 187, 0x320, kPrivateSignature, 1, false},
      {"an unknown size without a version", 200, 0, kPrivateSignature, 1, false},
      {"an unknown size with a version", 200, 0x401, kPrivateSignature, 1, true},
      {"another driver's", 220, 0x401, 0x12345678, 1, true},
      {"out-of-range copies", 220, 0x401, kPrivateSignature, 0, true},
  };
  for (const Case& c : cases) {
    JobSettings settings = Defaults();
    settings.pub.dmSize = c.size;
    settings.pub.dmSpecVersion = c.specVersion;
    settings.priv.signature = c.signature;
    settings.pub.dmCopies = c.copies;
    // Zero-filled, so the text reads as empty when an accepted query writes nothing to it.
    std::vector<WCHAR> text(64, u'\0');
    DWORD needed = 0;
    EXPECT_EQ(Query(&settings.pub, text.data(), 64, &needed), c.accepted ? TRUE : FALSE) << c.what;
    EXPECT_EQ(std::u16string(text.data()), c.accepted ? u"" : u"無効な DEVMODE 構造体です。") << c.what;
  }
}

TEST_F(QueryPrintTest, UnmergeableSettingsGiveTheInvalidSettingsText) {
  DEVMODEW broken{};  // no size, no version
  std::vector<WCHAR> text(64, u'\xAAAA');
  DWORD needed = 0;
  EXPECT_FALSE(Query(&broken, text.data(), 64, &needed));
  EXPECT_EQ(std::u16string(text.data()), u"無効な DEVMODE 構造体です。");
  // 18 characters and the terminating zero.
  EXPECT_EQ(needed, 19u);
}

TEST_F(QueryPrintTest, ReasonIsCutToTheBufferAndTerminated) {
  DEVMODEW broken{};
  struct Case {
    DWORD capacity;
    std::u16string expected;
  };
  // The terminator takes one place of the capacity: 5 leaves room for four characters, 1 for none,
  // and 19 holds the whole text exactly.
  const Case cases[] = {{5, u"無効な "}, {1, u""}, {19, u"無効な DEVMODE 構造体です。"}};
  for (const Case& c : cases) {
    // The filler is no zero, so a missing terminator would show as extra characters, and 32 places
    // leave room to inspect the one just after the stated capacity.
    std::vector<WCHAR> text(32, u'\xAAAA');
    DWORD needed = 0;
    EXPECT_FALSE(Query(&broken, text.data(), c.capacity, &needed));
    EXPECT_EQ(std::u16string(text.data()), c.expected) << c.capacity;
    EXPECT_EQ(text[c.capacity], u'\xAAAA') << c.capacity;  // nothing beyond the buffer
    EXPECT_EQ(needed, 19u);
  }
  // No buffer at all: only the needed size.
  DWORD needed = 0;
  // A null buffer with capacity 0 must not be written to, yet the full count is still reported, so
  // a caller can ask for the size first and allocate after.
  EXPECT_FALSE(Query(&broken, nullptr, 0, &needed));
  EXPECT_EQ(needed, 19u);
}

TEST_F(QueryPrintTest, MissingDescriptionGivesItsOwnReason) {
  JobSettings settings = Defaults();
  // The settings are valid, so the refusal comes from the null description alone.
  EXPECT_EQ(PrintRefusalWith(printer_.get(), nullptr, &settings.pub), 214);
  // An unknown printer has no driver and so no description either.
  DEVQUERYPRINT_INFO info{};
  WCHAR text[64] = {};
  info.pDevMode = &settings.pub;
  info.pszErrorStr = text;
  info.cchErrorStr = 64;
  // The printer handle in the structure is still null here, which leads to the same reason.
  EXPECT_FALSE(DevQueryPrintEx(&info));
  EXPECT_EQ(std::u16string(text), u"ﾌﾟﾘﾝﾀ情報ﾌｧｲﾙを読み込めませんでした");
  // 22 UTF-16 units and the terminator; the half-width voicing mark counts as a unit of its own.
  EXPECT_EQ(info.cchNeeded, 23u);
}

}  // namespace
}  // namespace qv::ui

namespace qv::ui {
namespace {

// With the printer's description file gone, queries cannot be answered.
TEST(MissingDescription, CapabilitiesFailAndQueriesGiveTheReason) {
  qv::testing::TempStore store;
  PrinterHandle printer(kTwoHeadPrinter);
  ASSERT_NE(printer.get(), nullptr);
  auto driver = ReadDriverInfo(printer.get(), 2);
  ASSERT_TRUE(driver.has_value());
  std::filesystem::path dataFile = WideToUtf8(driver->as<DRIVER_INFO_2W>()->pDataFile);
  ASSERT_TRUE(std::filesystem::remove(dataFile));
  // The cached form has to go as well, or the description could still be loaded from it. The
  // result is not checked, because there may be no cache file to remove.
  std::filesystem::remove(DescriptionCachePath(dataFile));

  // DrvDeviceCapabilities reports failure as -1, which reads as all ones in a DWORD.
  EXPECT_EQ(DrvDeviceCapabilities(printer.get(), nullptr, DC_COPIES, nullptr, nullptr), 0xFFFFFFFFu);
  JobSettings settings{};
  // This size and version pass the shape check, as the accepted cases above show, so the refusal
  // below has to come from the missing description.
  settings.pub.dmSize = 220;
  settings.pub.dmSpecVersion = 0x401;
  DEVQUERYPRINT_INFO info{};
  WCHAR text[64] = {};
  info.hPrinter = printer.get();
  info.pDevMode = &settings.pub;
  info.pszErrorStr = text;
  info.cchErrorStr = 64;
  EXPECT_FALSE(DevQueryPrintEx(&info));
  EXPECT_EQ(std::u16string(text), u"ﾌﾟﾘﾝﾀ情報ﾌｧｲﾙを読み込めませんでした");
  EXPECT_EQ(info.cchNeeded, 23u);
  JobSettings output{};
  // The default settings are built from the description, so both this call and the conversion to
  // driver defaults below must fail without it, each in its own way: -1 here and FALSE there.
  EXPECT_EQ(DrvDocumentProperties(nullptr, printer.get(), nullptr, &output.pub, nullptr, DM_COPY), -1);
  LONG size = 576;
  EXPECT_FALSE(DrvConvertDevMode(const_cast<LPWSTR>(kTwoHeadPrinter), nullptr, &output.pub, &size,
                                 CDM_DRIVER_DEFAULT));
}

}  // namespace
}  // namespace qv::ui
