// Hostile job settings through the whole engine: odd record shapes, foreign private parts and
// extreme values in every private field, enabled and printed through the hooks.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "common/description.h"
#include "common/paper_table.h"
#include "engine/tests/job_fixture.h"

namespace qv::engine::testing {
namespace {

constexpr LONG kExtremes[] = {0, 1, -1, 2, 3, 9, 10, 99, 100, 101, -100, -101, 255, 256, 9999, 10000,
                              0x7FFF, -0x8000, 0xFFFF, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};

class Chooser {
 public:
  explicit Chooser(unsigned seed) : random_(seed) {}
  LONG extreme() { return kExtremes[random_() % std::size(kExtremes)]; }
  // Mostly a small value of the field's own range, sometimes an extreme one.
  LONG value(LONG low, LONG high) {
    if (random_() % 3 == 0) return extreme();
    return low + static_cast<LONG>(random_() % static_cast<unsigned>(high - low + 1));
  }
  unsigned next() { return static_cast<unsigned>(random_()); }

 private:
  std::mt19937 random_;
};

// Every private field but the paper copy's size, which decides how big the page is.
void Scramble(PrivateSettings& p, Chooser& choose) {
  p.colorDevice = choose.value(0, 1);
  p.rotate180 = choose.value(0, 1);
  p.orientationLock = choose.value(0, 1);
  p.quality = choose.value(0, 1);
  p.ribbonSave = choose.value(-1, 4);
  p.halftone = choose.value(0, 2);
  p.transfer = choose.value(0, 2);
  p.brightness = choose.value(-120, 120);
  p.contrast = choose.value(-120, 120);
  p.drawType = choose.value(-1, 10);
  p.head1Use = choose.value(0, 1);
  p.head2Use = choose.value(0, 1);
  p.head12Use = choose.value(0, 1);
  p.head1Colour = static_cast<COLORREF>(choose.next());
  p.head2Colour = static_cast<COLORREF>(choose.next());
  p.head12Colour = static_cast<COLORREF>(choose.next());
  for (COLORREF& colour : p.customColours) colour = static_cast<COLORREF>(choose.next());
  p.tolerance = choose.value(-10, 300);
  p.areaPrint = choose.value(0, 1);
  for (LONG& edge : p.area) edge = choose.value(-20, 200);
  p.scratch = choose.extreme();
  PaperRecord& paper = p.paper;
  paper.topMargin = choose.value(-2, 4);
  paper.bottomMargin = choose.value(-2, 4);
  paper.leftMargin = choose.value(-2, 4);
  paper.rightMargin = choose.value(-2, 4);
  paper.paperType = choose.value(-1, 3);
  paper.verticalAdjustment = choose.value(-100, 100);
  paper.horizontalAdjustment = choose.value(-100, 100);
  paper.head1VerticalAdjustment = choose.value(-1000, 1000);
  paper.head1HorizontalAdjustment = choose.value(-1000, 1000);
  paper.head2VerticalAdjustment = choose.value(-1000, 1000);
  paper.head2HorizontalAdjustment = choose.value(-1000, 1000);
  paper.head1Density = choose.value(-10, 20);
  paper.head2Density = choose.value(-10, 20);
  paper.optionBits = choose.extreme();
  paper.whiteText = choose.value(0, 1);
  paper.head1RibbonType = choose.value(-1, 10);
  paper.head1TakeupVoltage = choose.value(-100, 1000);
  paper.head1SupplyVoltage = choose.value(-100, 1000);
  paper.head2RibbonType = choose.value(-1, 10);
  paper.head2TakeupVoltage = choose.value(-100, 1000);
  paper.head2SupplyVoltage = choose.value(-100, 1000);
}

// Colours, grey, black and white in stripes, so every separation path sees pixels.
BandPainter Stripes(unsigned seed) {
  return [seed](SURFOBJ* surface, POINTL) {
    std::mt19937 random(seed);
    const int width = surface->sizlBitmap.cx, height = surface->sizlBitmap.cy;
    for (int y = 0; y < height; y += 7) {
      const BYTE b = static_cast<BYTE>(random()), g = static_cast<BYTE>(random()), r = static_cast<BYTE>(random());
      auto* row = static_cast<BYTE*>(surface->pvScan0) + static_cast<std::ptrdiff_t>(y) * surface->lDelta;
      for (int x = 0; x < width; x += 3) row[x * 3] = b, row[x * 3 + 1] = g, row[x * 3 + 2] = r;
    }
  };
}

class EngineRobustnessTest : public EngineJobTest {
 protected:
  // Enables with the settings, prints one page when enabled; whether it was enabled.
  bool enableAndPrint(HANDLE printer, const DEVMODEW* settings, unsigned seed, const char16_t* name) {
    std::u16string deviceName = name;
    GDIINFO gdiInfo{};
    DEVINFO devInfo{};
    DHPDEV instance = hook<PFN_DrvEnablePDEV>(INDEX_DrvEnablePDEV)(
        const_cast<DEVMODEW*>(settings), deviceName.data(), 0, nullptr, sizeof gdiInfo,
        reinterpret_cast<ULONG*>(&gdiInfo), sizeof devInfo, &devInfo, engineDevice(), deviceName.data(), printer);
    if (!instance) return false;
    Device device;
    device.printer = printer;
    device.instance = instance;
    hook<PFN_DrvCompletePDEV>(INDEX_DrvCompletePDEV)(instance, engineDevice());
    device.surface = hook<PFN_DrvEnableSurface>(INDEX_DrvEnableSurface)(instance);
    EXPECT_TRUE(device.surface);
    if (device.surface) {
      device.object = EngLockSurface(device.surface);
      device.object->dhpdev = instance;
      EXPECT_TRUE(startSpoolJob(printer));
      std::u16string title = u"文書";
      EXPECT_TRUE(hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(device.object, title.data(), 1));
      EXPECT_TRUE(printPage(device, Stripes(seed)));
      EXPECT_TRUE(hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(device.object, 0));
      EXPECT_TRUE(EndDocPrinter(printer));
      EXPECT_FALSE(portBytes(printer).empty());
    }
    disable(device);
    return true;
  }
};

// The engine's own record shape with every private field scrambled, on both models; paper
// copies keep the table's name so the engine takes them as they are.
TEST_F(EngineRobustnessTest, ScrambledPrivateFieldsPrintAPageOrAreRefused) {
  for (int model : {kModelCodeTwoHead, kModelCodeOneHead}) {
    const char16_t* name = model == kModelCodeOneHead ? u"ZAM QV-610" : u"ZAM QV-620";
    HANDLE printer = openPrinter(name);
    const JobSettings defaults = DefaultSettings(model);
    int enabled = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(seed);
      Chooser choose(seed * 7919 + static_cast<unsigned>(model));
      JobSettings settings = defaults;
      Scramble(settings.priv, choose);
      settings.pub.dmOrientation = static_cast<SHORT>(choose.value(0, 3));
      settings.pub.dmCopies = static_cast<SHORT>(choose.extreme());
      settings.pub.dmPrintQuality = static_cast<SHORT>(choose.extreme());
      settings.pub.dmScale = static_cast<SHORT>(choose.extreme());
      settings.pub.dmFields = static_cast<DWORD>(choose.next());
      // A small paper keeps the page quick to print.
      settings.priv.paper.width = choose.value(1000, 30000);
      settings.priv.paper.length = choose.value(1000, 30000);
      if (settings.priv.paper.width <= 0 || settings.priv.paper.length <= 0 ||
          settings.priv.paper.width > 60000 || settings.priv.paper.length > 60000)
        settings.priv.paper.width = settings.priv.paper.length = 20000;
      if (enableAndPrint(printer, &settings.pub, seed, name)) ++enabled;
    }
    EXPECT_GT(enabled, 10);
    ClosePrinter(printer);
  }
}

// Paper copies of every size: none, negative, tiny, the largest page and beyond. A page the
// engine cannot draw is refused at enable; any other one prints.
TEST_F(EngineRobustnessTest, PaperCopiesOfEverySizeAreRefusedOrEnabled) {
  struct Case {
    LONG width, length;
    bool enabled;
  };
  const Case cases[] = {
      {0, 0, false},
      {-1, 50000, false},
      {50000, -1, false},
      {INT_MIN, INT_MIN, false},
      {INT_MAX, 1000, false},
      {1000, INT_MAX, false},
      {1388000, 1000, false},
      {1000, 1388000, false},
      {1000, 1000, true},
      {120000, 2000, true},
  };
  HANDLE printer = openPrinter(u"ZAM QV-620");
  JobSettings defaults = DefaultSettings(kModelCodeTwoHead);
  for (SHORT orientation : {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.width << " x " << c.length << " orientation " << orientation);
      defaults.pub.dmOrientation = orientation;
      defaults.pub.dmFields |= DM_ORIENTATION;
      JobSettings settings = defaults;
      settings.priv.paper.width = c.width;
      settings.priv.paper.length = c.length;
      settings.priv.paper.topMargin = settings.priv.paper.bottomMargin = 0;
      settings.priv.paper.leftMargin = settings.priv.paper.rightMargin = 0;
      EXPECT_EQ(enableAndPrint(printer, &settings.pub, 1, u"ZAM QV-620"), c.enabled);
    }
  ClosePrinter(printer);
}

// Margins anywhere a LONG reaches, in both orientations: the page the margins leave prints,
// one they leave nothing of (or cannot say) is refused.
TEST_F(EngineRobustnessTest, MarginsOfAnySizeInBothOrientations) {
  const LONG margins[] = {INT_MIN, 0, 5, INT_MAX};
  HANDLE printer = openPrinter(u"ZAM QV-620");
  JobSettings settings = DefaultSettings(kModelCodeTwoHead);
  settings.pub.dmFields |= DM_ORIENTATION;
  settings.priv.paper.width = settings.priv.paper.length = 20000;
  int enabled = 0;
  for (SHORT orientation : {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE})
    for (LONG top : margins)
      for (LONG bottom : margins)
        for (LONG left : margins)
          for (LONG right : margins) {
            SCOPED_TRACE(::testing::Message() << top << " " << bottom << " " << left << " " << right << " orientation " << orientation);
            settings.pub.dmOrientation = orientation;
            PaperRecord& paper = settings.priv.paper;
            paper.topMargin = top, paper.bottomMargin = bottom, paper.leftMargin = left, paper.rightMargin = right;
            const bool small = top <= 5 && bottom <= 5 && left <= 5 && right <= 5;
            const bool printed = enableAndPrint(printer, &settings.pub, 9, u"ZAM QV-620");
            if (printed) ++enabled;
            if (!small) {
              EXPECT_FALSE(printed);
            }
          }
  EXPECT_GT(enabled, 0);
  ClosePrinter(printer);
}

// A document reset from one scrambled instance to another in the middle, variable data on
// either side, pages of other sizes: every page still prints, and colour escapes with any value
// change the heads between pages.
TEST_F(EngineRobustnessTest, ResetsAndEscapesBetweenScrambledInstances) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  const JobSettings defaults = DefaultSettings(kModelCodeTwoHead);
  int documents = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    Chooser choose(seed * 31337);
    JobSettings settings[2] = {defaults, defaults};
    for (JobSettings& s : settings) {
      Scramble(s.priv, choose);
      // Pages both instances can make, so that the document goes through the reset.
      s.priv.transfer = static_cast<LONG>(choose.next() % 2);
      s.priv.paper.width = 10000 + static_cast<LONG>(choose.next() % 20000);
      s.priv.paper.length = 10000 + static_cast<LONG>(choose.next() % 20000);
      PaperRecord& paper = s.priv.paper;
      paper.topMargin = paper.bottomMargin = paper.leftMargin = paper.rightMargin = static_cast<LONG>(choose.next() % 3);
    }
    Device first = enable(printer, &settings[0]);
    Device second = enable(printer, &settings[1]);
    if (!first.object || !second.object) {
      disable(first);
      disable(second);
      continue;
    }
    ++documents;
    ASSERT_TRUE(startSpoolJob(printer));
    std::u16string title = u"文書";
    EXPECT_TRUE(hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(first.object, title.data(), 1));
    EXPECT_TRUE(printPage(first, Stripes(seed)));
    for (ULONG number : {ULONG{QV_ESCAPE_HEAD1_COLOUR}, ULONG{QV_ESCAPE_HEAD2_COLOUR}, ULONG{QV_ESCAPE_HEAD12_COLOUR}}) {
      LONG answer = 0;
      escape(first, number, choose.extreme(), &answer);
    }
    EXPECT_TRUE(printPage(first, Stripes(seed + 1)));
    EXPECT_TRUE(hook<PFN_DrvResetPDEV>(INDEX_DrvResetPDEV)(first.instance, second.instance));
    disable(first);
    LONG copies = 0;
    escape(second, SETCOPYCOUNT, choose.extreme(), &copies);
    EXPECT_GE(copies, 1);
    EXPECT_LE(copies, 9999);
    EXPECT_TRUE(printPage(second, Stripes(seed + 2)));
    EXPECT_TRUE(hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(second.object, 0));
    EXPECT_TRUE(EndDocPrinter(printer));
    disable(second);
  }
  EXPECT_GT(documents, 10);
  ClosePrinter(printer);
}

// Records of every shape around the known sizes, private parts of every size holding our own
// bytes, a foreign driver's or garbage; each buffer is exactly as long as the record says.
TEST_F(EngineRobustnessTest, RecordsOfEveryShapeAreMergedOrRefused) {
  const WORD publicSizes[] = {0, 70, 72, 187, 188, 189, 200, 212, 219, 220, 221, 300};
  const WORD privateSizes[] = {0, 1, 32, 195, 196, 355, 356, 357, 1024};
  HANDLE printer = openPrinter(u"ZAM QV-620");
  const JobSettings defaults = DefaultSettings(kModelCodeTwoHead);
  std::mt19937 random(2024);
  int enabled = 0;
  for (WORD publicSize : publicSizes)
    for (WORD privateSize : privateSizes)
      for (int content = 0; content < 3; ++content) {
        SCOPED_TRACE(::testing::Message() << publicSize << "+" << privateSize << " content " << content);
        std::vector<BYTE> buffer(std::max<std::size_t>(publicSize + privateSize, offsetof(DEVMODEW, dmFields)));
        for (BYTE& byte : buffer) byte = static_cast<BYTE>(random());
        if (content != 2) {  // our own public part; garbage otherwise
          std::memcpy(buffer.data(), &defaults.pub, std::min<std::size_t>(publicSize, sizeof defaults.pub));
          if (content == 0)
            std::memcpy(buffer.data() + publicSize, &defaults.priv, std::min<std::size_t>(privateSize, sizeof defaults.priv));
        }
        auto* record = reinterpret_cast<DEVMODEW*>(buffer.data());
        record->dmSize = publicSize;
        record->dmDriverExtra = privateSize;
        // A page only for records the merge can take; the rest must be refused quickly.
        if (enableAndPrint(printer, record, 3, u"ZAM QV-620")) {
          ++enabled;
          EXPECT_GE(publicSize, kOlderPublicSize);
        }
      }
  EXPECT_GT(enabled, 0);
  ClosePrinter(printer);
}

// Stored values a user can set by hand: a paper table whose records hold extreme values and
// printer settings records of any length and content. The engine prints on them or refuses.
TEST_F(EngineRobustnessTest, HostileStoredTableAndPrinterSettingsPrintOrAreRefused) {
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(u"ZAM QV-620", &printer, &access));
  int enabled = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    Chooser choose(seed * 104729);
    std::vector<PaperRecord> records(1 + choose.next() % 3);
    for (PaperRecord& record : records) {
      PrivateSettings scratch{};
      scratch.paper = BuiltInPaper(static_cast<int>(choose.next() % kBuiltInPaperCount));
      Scramble(scratch, choose);
      record = scratch.paper;
      for (WCHAR& unit : record.name) unit = static_cast<WCHAR>(choose.next());  // no terminator at all
      record.width = choose.value(1000, 30000);
      record.length = choose.value(1000, 30000);
      if (record.width > 60000 || record.length > 60000) record.width = record.length = 5000;
    }
    std::vector<BYTE> table = PaperTable(records).toLabelData();
    const DWORD count = seed % 2 ? static_cast<DWORD>(choose.extreme()) : static_cast<DWORD>(records.size());
    std::memcpy(table.data(), &count, sizeof count);
    ASSERT_EQ(SetPrinterDataW(printer, kLabelDataValue, REG_BINARY, table.data(), static_cast<DWORD>(table.size())),
              ERROR_SUCCESS);
    std::vector<BYTE> record(choose.next() % 80);
    for (BYTE& byte : record) byte = static_cast<BYTE>(choose.next());
    SetPrinterDataW(printer, u"PrinterData", REG_BINARY, record.data(), static_cast<DWORD>(record.size()));
    const DWORD size = seed % 3 ? static_cast<DWORD>(record.size()) : static_cast<DWORD>(choose.extreme());
    SetPrinterDataW(printer, u"PrinterDataSize", REG_DWORD, reinterpret_cast<const BYTE*>(&size), sizeof size);
    JobSettings settings = DefaultSettings(kModelCodeTwoHead);
    settings.pub.dmPaperSize = static_cast<SHORT>(kFirstPaperNumber - 1 + static_cast<int>(choose.next() % 5));
    if (enableAndPrint(printer, seed % 4 ? &settings.pub : nullptr, seed, u"ZAM QV-620")) ++enabled;
  }
  EXPECT_GT(enabled, 0);
  ClosePrinter(printer);
}

// A description file edited by hand: resolutions and model codes of any size, the colour flag
// off. The engine prints at what it can or refuses the device.
TEST_F(EngineRobustnessTest, HostileDescriptionsPrintOrAreRefused) {
  struct Case {
    const char* text;
    bool defaultsEnabled;  // with the driver's own defaults
  };
  const Case cases[] = {
      {"*LanguageLevel: \"1\"\n*DefaultResolution: 2147483647dpi\n*Resolution 2147483647dpi: \"a\"\n", false},
      {"*LanguageLevel: \"1\"\n*DefaultResolution: 99999999999999dpi\n*Resolution 600dpi: \"a\"\n", false},
      {"*LanguageLevel: \"1\"\n*DefaultResolution: 40000dpi\n*Resolution 40000dpi: \"a\"\n", false},
      {"*LanguageLevel: \"1\"\n*DefaultResolution: 32767dpi\n*Resolution 32767dpi: \"a\"\n", false},
      {"*LanguageLevel: \"1\"\n*DefaultResolution: 1dpi\n*Resolution 1dpi: \"a\"\n", true},
      {"*LanguageLevel: \"1\"\n*DefaultResolution: 0dpi\n*Resolution 0dpi: \"a\"\n", true},
      {"*LanguageLevel: \"99999999999\"\n*ColorDevice: False\n", true},
      {"*LanguageLevel: \"-2\"\n", true},
      {"*LanguageLevel: \"2\"\n*ColorDevice: False\n*DefaultResolution: dpi\n*Resolution dpi: \"a\"\n", true},
  };
  const std::filesystem::path driverFolder = store_.path() / "drivers" / "3";
  HANDLE printer = openPrinter(u"ZAM QV-620");  // makes the store and its driver folder
  ASSERT_TRUE(std::filesystem::exists(driverFolder / "QV620.PPD"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    {
      std::ofstream out(driverFolder / "QV620.PPD", std::ios::binary | std::ios::trunc);
      out << c.text;
    }
    std::filesystem::remove(DescriptionCachePath(driverFolder / "QV620.PPD"));
    JobSettings settings = DefaultSettings(kModelCodeTwoHead);
    for (SHORT quality : {SHORT{0}, SHORT{-1}, SHORT{600}, SHORT{0x7FFF}}) {
      settings.pub.dmPrintQuality = quality;
      enableAndPrint(printer, &settings.pub, 5, u"ZAM QV-620");
    }
    EXPECT_EQ(enableAndPrint(printer, nullptr, 5, u"ZAM QV-620"), c.defaultsEnabled);
  }
  ClosePrinter(printer);
}

}  // namespace
}  // namespace qv::engine::testing
