// Whole jobs through the hook table onto a file port: preamble, setup, raster, issue, escapes,
// resets, geometry and output failures.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>

#include "common/paper_table.h"
#include "engine/instance_heap.h"
#include "engine/tests/job_fixture.h"

namespace qv::engine::testing {
namespace {

// Plane 0 rows 0 and 1 with their first byte FF: a block 8 dots wide and 2 rows high.
Bytes FirstByteBlock(char letter = 'A') {
  // The header gives the head, the position, the width in dots, the rows and the plane letter. The
  // four-byte length counts the coded rows without the closing 0A 00: here 4 of the 6 bytes. 00 FF
  // is a literal run of one byte, and 7F 01 repeats that row once to make two rows.
  return Concat({Text(std::string("\x1bSG0;0000,0000,0008,0002,") + letter + ","), Hex("00 00 00 04"), Text(","),
                 Hex("00 FF 7F 01 0A 00")});
}

// A blank page yields no raster block, so only setup and issue remain. The preamble belongs to the
// enabled driver and not to a document: it comes out once, and again only after another
// DrvEnableDriver.
TEST_F(EngineJobTest, WhitePageOnTheFirstPaperIsPreambleSetupAndIssue) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  Device device = enable(printer);
  ASSERT_TRUE(device.object);
  EXPECT_EQ(Dump(printDocument(device, {WhitePage()})), Dump(Concat({Preamble(), TwoHeadDefaultJobSetup(), IssueOneCopy()})));
  // A second document of the same process gets no preamble.
  EXPECT_EQ(Dump(printDocument(device, {WhitePage()})), Dump(Concat({TwoHeadDefaultJobSetup(), IssueOneCopy()})));
  disable(device);
  ClosePrinter(printer);
}

TEST_F(EngineJobTest, TwoPagesInStandardAndVariableDataMode) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  {
    Device device = enable(printer);
    ASSERT_TRUE(device.object);
    // In standard mode both pages carry their whole raster with the letter A. The second page
    // repeats just the last command of the setup, not all of it.
    const Bytes stream = printDocument(device, {BlackRectangle(0, 0, 8, 2), BlackRectangle(0, 0, 8, 2)});
    EXPECT_EQ(Dump(stream), Dump(Concat({Preamble(), TwoHeadDefaultJobSetup(), FirstByteBlock(), IssueOneCopy(),
                                         Command("\x1b"
                                                 "C"),
                                         FirstByteBlock(), IssueOneCopy()})));
    disable(device);
  }
  {
    JobSettings settings = DefaultSettings(kModelCodeTwoHead);
    // Transfer 1 selects the variable-data mode. From page 2 on, a block holds the XOR with the
    // page before, carries the letter B and has no clearing command in front of it.
    settings.priv.transfer = 1;
    Device device = enable(printer, &settings);
    ASSERT_TRUE(device.object);
    // Page 2 marks the second byte instead: its block holds page 1 XOR page 2 = FF FF.
    const Bytes stream = printDocument(device, {BlackRectangle(0, 0, 8, 2), BlackRectangle(8, 0, 16, 2)});
    // The first byte was black and is now white, the second the reverse, so both differ: FF and FF
    // over 16 dots. Sending only the new page's mark would leave the old one in place.
    const Bytes difference = Concat({Text("\x1bSG0;0000,0000,0016,0002,B,"), Hex("00 00 00 06"), Text(","),
                                     Hex("00 FF 00 FF 7F 01 0A 00")});
    EXPECT_EQ(Dump(stream), Dump(Concat({TwoHeadDefaultJobSetup(), FirstByteBlock(), IssueOneCopy(), difference,
                                         IssueOneCopy()})));
    disable(device);
  }
  ClosePrinter(printer);
}

TEST_F(EngineJobTest, SingleHeadModelSendsPlaneOneAsHeadOne) {
  HANDLE printer = openPrinter(u"ZAM QV-610");
  Device device = enable(printer, nullptr, u"ZAM QV-610");
  ASSERT_TRUE(device.object);
  const Bytes stream = printDocument(device, {BlackRectangle(0, 0, 8, 2)});
  // Compared with the two-head setup, the commands for head 0 are gone and the remaining head is
  // addressed as 1. The raster block below likewise starts with SG1, although the model has one
  // head.
  const Bytes setup = Concat({
      Command("\x1bRO;040,0,1,000"),
      Command("\x1bRO;020,0,1"),
      Command("\x1b"
              "D0910,0550,0910"),
      Command("\x1bRO;014,0000,0000"),
      Command("\x1b"
              "AX;+000,+000,+00,+0000,+000"),
      Command("\x1b"
              "AY;+00,0,1"),
      Command("\x1bRM;2,+00+001"),
      Command("\x1bRM;9,+00+001"),
      Command("\x1bRO;011,11"),
      Command("\x1bRO;005,1"),
      Command("\x1bRO;025,0"),
      Command("\x1b"
              "C"),
  });
  const Bytes block = Concat({Text("\x1bSG1;0000,0000,0008,0002,A,"), Hex("00 00 00 04"), Text(","), Hex("00 FF 7F 01 0A 00")});
  EXPECT_EQ(Dump(stream), Dump(Concat({Preamble(), setup, block, IssueOneCopy()})));
  disable(device);
  ClosePrinter(printer);
}

TEST_F(EngineJobTest, LandscapeTurnsThePageAQuarter) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  JobSettings settings = DefaultSettings(kModelCodeTwoHead);
  settings.pub.dmOrientation = DMORIENT_LANDSCAPE;
  Device device = enable(printer, &settings);
  ASSERT_TRUE(device.object);
  // 91 mm at 600 dpi is 2149.6 dots, rounded to 2150, and 55 mm is 1299. Landscape swaps them for
  // the page, while the expected setup is the same as in portrait because the turn is made in the
  // planes.
  EXPECT_EQ(device.gdiInfo.ulHorzRes, 2150u);
  EXPECT_EQ(device.gdiInfo.ulVertRes, 1299u);
  EXPECT_EQ(device.gdiInfo.ulHorzSize, 91u);
  EXPECT_EQ(device.object->sizlBitmap.cx, 2150);
  EXPECT_EQ(device.object->sizlBitmap.cy, 1299);
  // Page columns 0-1 become plane rows 0-1; the page's bottom rows become the first columns.
  const Bytes stream = printDocument(device, {BlackRectangle(0, 1291, 2, 1299)});
  EXPECT_EQ(Dump(stream), Dump(Concat({Preamble(), TwoHeadDefaultJobSetup(), FirstByteBlock(), IssueOneCopy()})));
  disable(device);
  ClosePrinter(printer);
}

TEST_F(EngineJobTest, PostcardCapabilities) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  JobSettings settings = DefaultSettings(kModelCodeTwoHead);
  settings.pub.dmPaperSize = 260;  // "はがき(100 x 148)"
  // Filled with non-null values so that the later check can tell that the driver cleared the
  // entries and did not merely leave them alone.
  HSURF patterns[3] = {&settings, &settings, &settings};
  std::u16string name = u"ZAM QV-620";
  GDIINFO gdi{};
  DEVINFO dev{};
  // Calls the hooks directly in the order an instance goes through: enable, complete, enable
  // surface, and then surface and instance disabled in reverse. The pattern array and capability
  // structures can be inspected this way.
  DHPDEV instance = hook<PFN_DrvEnablePDEV>(INDEX_DrvEnablePDEV)(
      &settings.pub, name.data(), 3, patterns, sizeof gdi, reinterpret_cast<ULONG*>(&gdi), sizeof dev, &dev,
      engineDevice(), name.data(), printer);
  ASSERT_TRUE(instance);
  EXPECT_EQ(gdi.ulHorzSize, 100u);
  EXPECT_EQ(gdi.ulVertSize, 148u);
  EXPECT_EQ(gdi.ulHorzRes, 2362u);
  EXPECT_EQ(gdi.ulVertRes, 3496u);
  EXPECT_EQ(gdi.ulLogPixelsX, 600u);
  EXPECT_EQ(dev.lfDefaultFont.lfHeight, -83);
  EXPECT_NE(dev.hpalDefault, nullptr);
  for (HSURF pattern : patterns) EXPECT_EQ(pattern, nullptr);
  hook<PFN_DrvCompletePDEV>(INDEX_DrvCompletePDEV)(instance, engineDevice());
  HSURF surface = hook<PFN_DrvEnableSurface>(INDEX_DrvEnableSurface)(instance);
  ASSERT_TRUE(surface);
  EXPECT_EQ(EngLockSurface(surface)->sizlBitmap.cx, 2362);
  EXPECT_EQ(EngLockSurface(surface)->sizlBitmap.cy, 3496);
  // The rows are packed: 3 × 2362 = 7086 is not a multiple of 4, so a stride rounded up to four
  // bytes would show here.
  EXPECT_EQ(EngLockSurface(surface)->lDelta, 3 * 2362);
  EXPECT_TRUE(qv::graphics::IsBandingSurface(surface));
  EXPECT_EQ(qv::graphics::AssociatedDevice(surface), engineDevice());
  hook<PFN_DrvDisableSurface>(INDEX_DrvDisableSurface)(instance);
  hook<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV)(instance);
  ClosePrinter(printer);
}

TEST_F(EngineJobTest, GdiInfoIsCutToTheCallersSize) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  std::u16string name = u"ZAM QV-620";
  ULONG caps[76];
  // A recognisable fill shows how far the driver writes. The caller offers 8 bytes, so the first
  // two values are filled in and the third must keep the pattern. Null job settings are accepted
  // as well.
  std::fill(std::begin(caps), std::end(caps), 0xCCCCCCCCu);
  DHPDEV instance = hook<PFN_DrvEnablePDEV>(INDEX_DrvEnablePDEV)(nullptr, name.data(), 0, nullptr, 8, caps, 0, nullptr,
                                                                 engineDevice(), name.data(), printer);
  ASSERT_TRUE(instance);
  EXPECT_EQ(caps[0], 0x400u);
  EXPECT_EQ(caps[1], DT_RASPRINTER);
  EXPECT_EQ(caps[2], 0xCCCCCCCCu);
  hook<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV)(instance);
  ClosePrinter(printer);
}

TEST_F(EngineJobTest, QueryDriverInfo) {
  struct Case {
    DWORD mode, size;
    BOOL result;
    DWORD error, needed;
  };
  const Case cases[] = {{DRVQUERY_USERMODE, 4, TRUE, 0, 4},
                        {DRVQUERY_USERMODE, 3, FALSE, ERROR_INSUFFICIENT_BUFFER, 4},
                        {DRVQUERY_USERMODE, 0, FALSE, ERROR_INSUFFICIENT_BUFFER, 4},
                        {2, 4, FALSE, ERROR_INVALID_PARAMETER, 0}};
  for (const Case& c : cases) {
    DWORD buffer = 0, needed = 0;
    // Cleared for each case because the successful one expects the error to be still 0, and would
    // otherwise see the value left by other calls.
    SetLastError(0);
    // A size of 0 goes with a null buffer, the usual way to ask for the needed size. On failure
    // the buffer must stay as it was, while an unknown mode also leaves the needed size at 0.
    EXPECT_EQ(DrvQueryDriverInfo(c.mode, c.size ? &buffer : nullptr, c.size, &needed), c.result) << c.size;
    EXPECT_EQ(GetLastError(), c.error) << c.size;
    EXPECT_EQ(needed, c.needed) << c.size;
    EXPECT_EQ(buffer, c.result ? 1u : 0u) << c.size;
  }
}

TEST_F(EngineJobTest, EnableDriverChecksTheEngineAndFillsThirteenHooks) {
  DRVENABLEDATA data{};
  SetLastError(0);
  // 0x1FFFF is one below the lowest accepted engine version. A newer engine, 0x30000, is accepted
  // further down, yet the driver still reports its own version, 0x20000.
  EXPECT_FALSE(DrvEnableDriver(0x1FFFF, sizeof data, &data));
  EXPECT_EQ(GetLastError(), ERROR_BAD_DRIVER_LEVEL);
  EXPECT_FALSE(DrvEnableDriver(DDI_DRIVER_VERSION_NT5, 11, &data));
  EXPECT_EQ(GetLastError(), ERROR_BAD_DRIVER_LEVEL);
  ASSERT_TRUE(DrvEnableDriver(0x30000, sizeof data, &data));
  EXPECT_EQ(data.iDriverVersion, 0x20000u);
  ASSERT_EQ(data.c, 13u);
  // The hooks are compared by position, so reordering the table fails this test even if the same
  // functions are still offered.
  const ULONG order[13] = {0, 7, 1, 2, 3, 4, 35, 33, 32, 34, 24, 57, 58};
  for (ULONG i = 0; i < 13; ++i) {
    EXPECT_EQ(data.pdrvfn[i].iFunc, order[i]);
    EXPECT_NE(data.pdrvfn[i].pfn, nullptr);
  }
  DrvDisableDriver();
}

TEST_F(EngineJobTest, LibraryExportsTheEntryPoints) {
  const auto library = qv::testing::BinDirectory() / ".." / "lib" / "libqv620eng.so";
  // This program also calls the entry points directly. Loading with RTLD_LOCAL and looking the
  // names up through the module handle makes the test exercise what the shared library itself
  // exports.
  void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(module) << dlerror();
  for (const char* name : {kDrvQueryDriverInfoName, kDrvEnableDriverName, kDrvDisableDriverName})
    EXPECT_TRUE(dlsym(module, name)) << name;
  auto query = reinterpret_cast<PFN_DrvQueryDriverInfo>(dlsym(module, kDrvQueryDriverInfoName));
  DWORD value = 0, needed = 0;
  EXPECT_TRUE(query(DRVQUERY_USERMODE, &value, sizeof value, &needed));
  EXPECT_EQ(value, 1u);
  dlclose(module);
}

TEST_F(EngineJobTest, QueryEscapeSupportPerModel) {
  struct Case {
    const char16_t* printer;
    WORD escape;
    ULONG result;
  };
  // Support depends on the model: the one-head printer answers for 9301 but not for 9300 or 9310.
  // For SETCOPYCOUNT the answer is the largest count, 9999, and not a plain 1, so callers must
  // treat any nonzero result as support.
  const Case cases[] = {
      {u"ZAM QV-620", 9300, 1},
      {u"ZAM QV-610", 9300, 0},
      {u"ZAM QV-620", 9310, 1},
      {u"ZAM QV-610", 9310, 0},
      {u"ZAM QV-610", 9301, 1},
      {u"ZAM QV-620", SETCOPYCOUNT, 9999},
      {u"ZAM QV-620", QUERYESCSUPPORT, 1},
      {u"ZAM QV-620", 9302, 0},
      {u"ZAM QV-620", 16, 0},
  };
  for (const Case& c : cases) {
    HANDLE printer = openPrinter(c.printer);
    Device device = enable(printer, nullptr, c.printer);
    ASSERT_TRUE(device.object);
    WORD asked = c.escape;
    EXPECT_EQ(hook<PFN_DrvEscape>(INDEX_DrvEscape)(device.object, QUERYESCSUPPORT, sizeof asked, &asked, 0, nullptr), c.result)
        << c.escape;
    disable(device);
    ClosePrinter(printer);
  }
  // Without an instance the query still answers.
  WORD asked = SETCOPYCOUNT;
  EXPECT_EQ(hook<PFN_DrvEscape>(INDEX_DrvEscape)(nullptr, QUERYESCSUPPORT, sizeof asked, &asked, 0, nullptr), 9999u);
}

TEST_F(EngineJobTest, CopyCountEscapeClampsAndReachesTheIssue) {
  struct Case {
    std::optional<LONG> request;
    ULONG result;
    LONG copies;
    const char* issue;
  };
  // Requests are clamped to 1 … 9999, and the clamped count is both returned through the output
  // and used in the issue command. Without a request the escape fails with 0xFFFFFFFF, leaves the
  // output alone, and the job still prints one copy.
  const Case cases[] = {{0, 1, 1, "\x1bXS;I,0001,0000C2500"},
                        {-5, 1, 1, "\x1bXS;I,0001,0000C2500"},
                        {20000, 1, 9999, "\x1bXS;I,9999,0000C2500"},
                        {37, 1, 37, "\x1bXS;I,0037,0000C2500"},
                        {std::nullopt, 0xFFFFFFFFu, -7, "\x1bXS;I,0001,0000C2500"}};
  HANDLE printer = openPrinter(u"ZAM QV-620");
  for (const Case& c : cases) {
    Device device = enable(printer);
    ASSERT_TRUE(device.object);
    // A value that no clamped count can take, so an output the escape did not write is
    // recognisable.
    LONG copies = -7;
    EXPECT_EQ(escape(device, SETCOPYCOUNT, c.request, &copies), c.result);
    EXPECT_EQ(copies, c.copies);
    const Bytes stream = printDocument(device, {WhitePage()});
    const Bytes issue = Command(c.issue);
    ASSERT_GE(stream.size(), issue.size());
    // Only the end of the stream is compared, because the preamble appears in the first case
    // alone.
    EXPECT_EQ(Dump(Bytes(stream.end() - static_cast<std::ptrdiff_t>(issue.size()), stream.end())), Dump(issue));
    disable(device);
  }
  ClosePrinter(printer);
}

TEST_F(EngineJobTest, HeadColourEscapesReportAndChangeTheColours) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  Device device = enable(printer);
  ASSERT_TRUE(device.object);
  LONG colour = 0;
  EXPECT_EQ(escape(device, 9301, std::nullopt, &colour), 1u);
  EXPECT_EQ(colour, 0x0000FF);
  // A colour of -1 switches the head colour off, and a later query reports the same -1.
  EXPECT_EQ(escape(device, 9301, -1, &colour), 1u);
  EXPECT_EQ(escape(device, 9301, std::nullopt, &colour), 1u);
  EXPECT_EQ(colour, -1);
  EXPECT_EQ(escape(device, 9310, std::nullopt, &colour), 1u);
  EXPECT_EQ(colour, -1);  // Head 1+2 colour is off by default
  // The output receives the colour in force before the call, which lets a caller restore it.
  // COLORREF 0x00FF00 is green, and the painter below sets the middle byte of each pixel to match.
  EXPECT_EQ(escape(device, 9300, 0x00FF00, &colour), 1u);
  EXPECT_EQ(colour, 0);  // black, before the change
  // Now green prints with Head 1.
  const Bytes green = printDocument(device, {[](SURFOBJ* surface, POINTL) {
                                      auto* pixel = static_cast<BYTE*>(surface->pvScan0);
                                      for (int x = 0; x < 8; ++x) pixel[3 * x + 1] = 255, pixel[3 * x] = pixel[3 * x + 2] = 0;
                                    }});
  // The painter touches one row of 8 pixels, so the block has one row and its length is 2. An
  // empty raster here would mean that the escape changed the reported colour but not the
  // separation.
  const Bytes oneRow = Concat({Text("\x1bSG0;0000,0000,0008,0001,A,"), Hex("00 00 00 02"), Text(","), Hex("00 FF 0A 00")});
  EXPECT_EQ(Dump(green), Dump(Concat({Preamble(), TwoHeadDefaultJobSetup(), oneRow, IssueOneCopy()})));
  disable(device);
  ClosePrinter(printer);

  HANDLE single = openPrinter(u"ZAM QV-610");
  Device oneHead = enable(single, nullptr, u"ZAM QV-610");
  ASSERT_TRUE(oneHead.object);
  EXPECT_EQ(escape(oneHead, 9300, std::nullopt, &colour), 0u);
  EXPECT_EQ(escape(oneHead, 9310, std::nullopt, &colour), 0u);
  EXPECT_EQ(escape(oneHead, 9301, std::nullopt, &colour), 1u);
  disable(oneHead);
  ClosePrinter(single);
}

// DrvResetPDEV hands a running document to a new instance: the document starts on the first and
// ends on the second. Without a change of geometry the next page needs only the short command; a
// new orientation sends the whole setup again, but no preamble.
TEST_F(EngineJobTest, ResetKeepsTheSetupUnlessTheGeometryChanges) {
  struct Case {
    const char* name;
    short orientation;
    bool setupAgain;
  };
  const Case cases[] = {{"same paper", DMORIENT_PORTRAIT, false}, {"orientation changed", DMORIENT_LANDSCAPE, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(DrvEnableDriver(DDI_DRIVER_VERSION_NT5, sizeof driver_, &driver_));  // a preamble again
    HANDLE printer = openPrinter(u"ZAM QV-620");
    Device first = enable(printer);
    ASSERT_TRUE(first.object);
    ASSERT_TRUE(startSpoolJob(printer));
    std::u16string title = u"文書";
    ASSERT_TRUE(hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(first.object, title.data(), 1));
    ASSERT_TRUE(printPage(first, WhitePage()));

    JobSettings settings = DefaultSettings(kModelCodeTwoHead);
    settings.pub.dmOrientation = c.orientation;
    Device second = enable(printer, &settings);
    ASSERT_TRUE(second.object);
    // The new instance must exist before the reset, and the old one may be disabled only after it,
    // since the state is carried from one to the other. The page printed next relies on the second
    // instance alone.
    ASSERT_TRUE(hook<PFN_DrvResetPDEV>(INDEX_DrvResetPDEV)(first.instance, second.instance));
    disable(first);
    ASSERT_TRUE(printPage(second, WhitePage()));
    ASSERT_TRUE(hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(second.object, 0));
    // The spool job has to end before the port's bytes are read, as the file is delivered with the
    // end of the job.
    ASSERT_TRUE(EndDocPrinter(printer));
    const Bytes secondPage = c.setupAgain ? Concat({TwoHeadDefaultJobSetup(), IssueOneCopy()})
                                          : Concat({Command("\x1b"
                                                            "C"),
                                                    IssueOneCopy()});
    EXPECT_EQ(Dump(portBytes(printer)),
              Dump(Concat({Preamble(), TwoHeadDefaultJobSetup(), IssueOneCopy(), secondPage})))
        << c.name;
    disable(second);
    ClosePrinter(printer);
  }
}

// In variable-data mode the planes of the last page are part of the document's state. If the reset
// lost them, the second instance would send the repeated page as a full block instead of nothing
// but its issue command.
TEST_F(EngineJobTest, ResetCarriesThePreviousPagePlanesOfVariableData) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  JobSettings settings = DefaultSettings(kModelCodeTwoHead);
  settings.priv.transfer = 1;
  Device first = enable(printer, &settings);
  ASSERT_TRUE(first.object);
  ASSERT_TRUE(startSpoolJob(printer));
  ASSERT_TRUE(hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(first.object, nullptr, 1));
  ASSERT_TRUE(printPage(first, BlackRectangle(0, 0, 8, 2)));
  Device second = enable(printer, &settings);
  ASSERT_TRUE(second.object);
  ASSERT_TRUE(hook<PFN_DrvResetPDEV>(INDEX_DrvResetPDEV)(first.instance, second.instance));
  // The old instance is gone before the second page is printed, so the carried planes must outlive
  // it.
  disable(first);
  // The same page again: no difference, so no block at all.
  ASSERT_TRUE(printPage(second, BlackRectangle(0, 0, 8, 2)));
  ASSERT_TRUE(hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(second.object, 0));
  ASSERT_TRUE(EndDocPrinter(printer));
  EXPECT_EQ(Dump(portBytes(printer)),
            Dump(Concat({Preamble(), TwoHeadDefaultJobSetup(), FirstByteBlock(), IssueOneCopy(), IssueOneCopy()})));
  disable(second);
  ClosePrinter(printer);
}

TEST_F(EngineJobTest, ShortMemoryGivesSmallerBandsPlacedOnThePage) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  // The whole 1299 × 2150 page does not fit; half of it, 1072 rows, does.
  qv::graphics::SetBitmapAllocationLimit(1299u * 2150 * 3 - 1);
  Device device = enable(printer);
  qv::graphics::SetBitmapAllocationLimit(0);
  ASSERT_TRUE(device.object);
  // Half of 2150 is 1075, and 1072 is the largest multiple of 8 within that.
  EXPECT_EQ(device.object->sizlBitmap.cy, 1072);
  // Rows 1100-1101 lie in the second band; row 1100 is 466 tenths of a millimetre down.
  const Bytes stream = printDocument(device, {BlackRectangle(0, 1100, 8, 1102)});
  // Row 1100 is row 28 of the second band, so the band's origin has to be added for its place on
  // the page: 1100 × 25.4 / 600 = 46.57 mm, written as 0466. Without the origin the block would
  // land near the top edge.
  const Bytes block = Concat({Text("\x1bSG0;0000,0466,0008,0002,A,"), Hex("00 00 00 04"), Text(","), Hex("00 FF 7F 01 0A 00")});
  EXPECT_EQ(Dump(stream), Dump(Concat({Preamble(), TwoHeadDefaultJobSetup(), block, IssueOneCopy()})));
  disable(device);

  const std::size_t surfaces = qv::graphics::LiveSurfaceCount();
  // No band size fits into 100 bytes. The instance is still created but gets no surface; the
  // failed attempts must leave no surface behind, and disabling such an instance has to work.
  qv::graphics::SetBitmapAllocationLimit(100);
  Device starved = enable(printer);
  qv::graphics::SetBitmapAllocationLimit(0);
  EXPECT_TRUE(starved.instance);
  EXPECT_FALSE(starved.surface);
  EXPECT_EQ(qv::graphics::LiveSurfaceCount(), surfaces);
  disable(starved);
  ClosePrinter(printer);
}

TEST_F(EngineJobTest, FailedOutputFailsEveryLaterCallAndWritesNothingMore) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  Device device = enable(printer);
  ASSERT_TRUE(device.object);
  ASSERT_TRUE(startSpoolJob(printer));
  ASSERT_TRUE(hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(device.object, nullptr, 1));
  // The port file may grow to two buffers; the third write fails.
  ::signal(SIGXFSZ, SIG_IGN);
  // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored the write returns an error instead. The old limit is kept because it applies to
  // every file this process writes.
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  // Only the soft limit is lowered, so the process can raise it again afterwards without special
  // rights.
  limit.rlim_cur = 8192;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  ASSERT_TRUE(hook<PFN_DrvStartPage>(INDEX_DrvStartPage)(device.object));
  POINTL origin{};
  ASSERT_TRUE(hook<PFN_DrvStartBanding>(INDEX_DrvStartBanding)(device.object, &origin));
  // Rows that differ from each other and do not compress: far more than 8192 bytes of raster.
  std::uint32_t noise = 12345;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 1299; ++x) {
      noise = noise * 1103515245u + 12345u;
      if (noise & 0x10000) PaintBlack(device.object, x, y);
    }
  // The raster is produced and written when the band is handed over, so this is the first call
  // that can report the failure; starting the page and banding had succeeded.
  EXPECT_FALSE(hook<PFN_DrvNextBand>(INDEX_DrvNextBand)(device.object, &origin));
  ::setrlimit(RLIMIT_FSIZE, &old);
  // The file limit has been lifted by now, so a new write could succeed. The calls fail because
  // the instance remembers the earlier error; otherwise the job would continue with a gap in its
  // data. Ending the document twice gives the same answer.
  EXPECT_FALSE(hook<PFN_DrvSendPage>(INDEX_DrvSendPage)(device.object));
  EXPECT_FALSE(hook<PFN_DrvStartPage>(INDEX_DrvStartPage)(device.object));
  EXPECT_FALSE(hook<PFN_DrvStartBanding>(INDEX_DrvStartBanding)(device.object, &origin));
  EXPECT_FALSE(hook<PFN_DrvNextBand>(INDEX_DrvNextBand)(device.object, &origin));
  EXPECT_FALSE(hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(device.object, 0));
  EXPECT_FALSE(hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(device.object, 0));
  // What reached the job before the failure, and nothing after it.
  const Bytes stream = jobInProgressBytes();
  // Exactly the two complete buffers arrived: the 3000-byte preamble followed by the start of the
  // job. Any extra byte would mean that output went on after the error.
  ASSERT_EQ(stream.size(), 8192u);
  EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 3000), Preamble());
  EndDocPrinter(printer);
  EXPECT_FALSE(std::filesystem::exists(WideToUtf8(spooler::PortOf(printer)).substr(5)));  // never delivered
  disable(device);
  ClosePrinter(printer);
}

TEST_F(EngineJobTest, HooksRefuseInvalidInstances) {
  SURFOBJ stranger{};
  // Readable memory filled with zeros, so a hook may look into it without a crash but must
  // recognise that it holds no instance. The loop tries this and a null surface object.
  std::uint32_t notAnInstance[64] = {};
  stranger.dhpdev = notAnInstance;
  POINTL origin{};
  for (SURFOBJ* object : {static_cast<SURFOBJ*>(nullptr), &stranger}) {
    SetLastError(0);
    EXPECT_FALSE(hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(object, nullptr, 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(hook<PFN_DrvStartPage>(INDEX_DrvStartPage)(object));
    EXPECT_FALSE(hook<PFN_DrvStartBanding>(INDEX_DrvStartBanding)(object, &origin));
    EXPECT_FALSE(hook<PFN_DrvNextBand>(INDEX_DrvNextBand)(object, &origin));
    EXPECT_FALSE(hook<PFN_DrvSendPage>(INDEX_DrvSendPage)(object));
    EXPECT_FALSE(hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(object, 0));
    LONG copies = 3;
    // Setting copies needs an instance and returns 0 here, unlike the support query, which answers
    // without one.
    EXPECT_EQ(hook<PFN_DrvEscape>(INDEX_DrvEscape)(object, SETCOPYCOUNT, sizeof copies, &copies, 0, nullptr), 0u);
  }
  SetLastError(0);
  EXPECT_FALSE(hook<PFN_DrvResetPDEV>(INDEX_DrvResetPDEV)(notAnInstance, notAnInstance));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(hook<PFN_DrvEnableSurface>(INDEX_DrvEnableSurface)(notAnInstance), nullptr);
  // These hooks return nothing, so the test is simply that they come back from a foreign or null
  // instance without touching it as their own.
  hook<PFN_DrvDisableSurface>(INDEX_DrvDisableSurface)(notAnInstance);
  hook<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV)(nullptr);
  hook<PFN_DrvCompletePDEV>(INDEX_DrvCompletePDEV)(notAnInstance, engineDevice());
}

TEST_F(EngineJobTest, EnableFailsCleanlyAndDisableReleasesEverything) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  // Taken before the failing attempts. Later exactly one more surface and palette must be live,
  // which shows that none of the failures left one behind.
  const std::size_t surfaces = qv::graphics::LiveSurfaceCount(), palettes = qv::graphics::LivePaletteCount();
  std::u16string name = u"ZAM QV-620";
  auto enablePDEV = hook<PFN_DrvEnablePDEV>(INDEX_DrvEnablePDEV);
  EXPECT_EQ(enablePDEV(nullptr, name.data(), 0, nullptr, 0, nullptr, 0, nullptr, engineDevice(), name.data(), nullptr), nullptr);
  qv::graphics::SetPaletteCreationFailure(true);
  EXPECT_EQ(enablePDEV(nullptr, name.data(), 0, nullptr, 0, nullptr, 0, nullptr, engineDevice(), name.data(), printer), nullptr);
  qv::graphics::SetPaletteCreationFailure(false);
  JobSettings giant = DefaultSettings(kModelCodeTwoHead);  // a paper copy of 2 km, same name
  // Paper sizes are in micrometres, so this is 2 km each way, or about 47 million dots at 600 dpi.
  // The instance must be refused and not run on with overflowing sizes.
  giant.priv.paper.width = giant.priv.paper.length = 2000000000;
  EXPECT_EQ(enablePDEV(&giant.pub, name.data(), 0, nullptr, 0, nullptr, 0, nullptr, engineDevice(), name.data(), printer), nullptr);
  DEVMODEW tooSmall{};
  tooSmall.dmSize = 10;
  EXPECT_EQ(enablePDEV(&tooSmall, name.data(), 0, nullptr, 0, nullptr, 0, nullptr, engineDevice(), name.data(), printer), nullptr);

  Device device = enable(printer);
  ASSERT_TRUE(device.object);
  EXPECT_EQ(qv::graphics::LiveSurfaceCount(), surfaces + 1);
  EXPECT_EQ(qv::graphics::LivePaletteCount(), palettes + 1);
  // Prints a page with raster so that the final counts are checked on an instance that has done
  // work, not on one just created.
  printDocument(device, {BlackRectangle(0, 0, 100, 100)});
  disable(device);
  EXPECT_EQ(qv::graphics::LiveSurfaceCount(), surfaces);
  EXPECT_EQ(qv::graphics::LivePaletteCount(), palettes);
  ClosePrinter(printer);
}

}  // namespace
}  // namespace qv::engine::testing

namespace qv::engine::testing {
namespace {

// The area block of area (10, 5, 20, 15) mm on the first paper (see the command tests).
Bytes AreaBlock() {
  // Positions in the header are tenths of a millimetre: 10 mm from the left is 0100 and 5 mm from
  // the top is 0050. Width and height are in dots.
  return Concat({Text("\x1bSG0;0100,0050,0240,0248,A,"), Hex("00 00 00 04"), Text(","), Hex("83 FF 7F F8 0A 00")});
}

TEST_F(EngineJobTest, AreaPrintAddsTheSolidBlockAfterHeadZeroOrBeforeHeadOne) {
  struct Case {
    const char* name;
    int drawType;
    Bytes page;
  };
  // Red in the second byte of rows 0-1: Head 2's block starts at column 0 (8 is not exact).
  const Bytes head2Block = Concat({Text("\x1bSG1;0000,0000,0016,0002,A,"), Hex("00 00 00 05"), Text(","),
                                   Hex("01 00 FF 7F 01 0A 00")});
  // The solid area belongs to head 0. It follows that head's raster when there is some and
  // otherwise comes first, but in both cases before head 1's block. Draw type 1 prints no black
  // pixels, yet still sends the area.
  const Case cases[] = {
      {"draw type 4: head 0, area, head 1", 4, Concat({FirstByteBlock(), AreaBlock(), head2Block})},
      {"draw type 1: area, head 1", 1, Concat({AreaBlock(), head2Block})},
  };
  for (const Case& c : cases) {
    // Enabling the driver again makes each case start with a preamble, so both can expect the same
    // beginning.
    ASSERT_TRUE(DrvEnableDriver(DDI_DRIVER_VERSION_NT5, sizeof driver_, &driver_));
    HANDLE printer = openPrinter(u"ZAM QV-620");
    JobSettings settings = DefaultSettings(kModelCodeTwoHead);
    settings.priv.drawType = c.drawType;
    settings.priv.areaPrint = 1;
    const LONG area[4] = {10, 5, 20, 15};
    std::copy(area, area + 4, settings.priv.area);
    Device device = enable(printer, &settings);
    ASSERT_TRUE(device.object);
    const BandPainter black = BlackRectangle(0, 0, 8, 2);
    // Paints black into dots 0 … 7 and red into dots 8 … 15 of the same two rows. One page thus
    // feeds both heads, and the draw type alone decides which of them appear in the stream.
    const Bytes stream = printDocument(device, {[&](SURFOBJ* surface, POINTL origin) {
                                         black(surface, origin);
                                         for (int y = 0; y < 2; ++y)
                                           for (int x = 8; x < 16; ++x) {
                                             auto* pixel = static_cast<BYTE*>(surface->pvScan0) + y * surface->lDelta + x * 3;
                                             pixel[0] = pixel[1] = 0;
                                             pixel[2] = 255;
                                           }
                                       }});
    // With area print the setup is the default one for both draw types (heads 0 … 1, RO;020,1,0).
    EXPECT_EQ(Dump(stream), Dump(Concat({Preamble(), TwoHeadDefaultJobSetup(), c.page, IssueOneCopy()}))) << c.name;
    disable(device);
    ClosePrinter(printer);
  }
}

TEST_F(EngineJobTest, ShortInstanceMemoryDropsTheBandOrRefusesTheDocumentName) {
  HANDLE printer = openPrinter(u"ZAM QV-620");
  Device device = enable(printer);
  ASSERT_TRUE(device.object);
  // Plane buffers (163 × 2150 bytes) no longer fit: the page is issued without its raster.
  InstanceHeap::SetAllocationLimitForTesting(100000);
  // One plane takes 163 × 2150 = 350,450 bytes against a limit of 100,000. Losing the raster is
  // not treated as an output failure: the document still completes and the page is still issued.
  const Bytes stream = printDocument(device, {BlackRectangle(0, 0, 8, 2)});
  EXPECT_EQ(Dump(stream), Dump(Concat({Preamble(), TwoHeadDefaultJobSetup(), IssueOneCopy()})));
  InstanceHeap::SetAllocationLimitForTesting(100);
  // 200 UTF-16 units take 400 bytes, above the limit of 100, so the copy of the name cannot be
  // made and the start is refused. Starting without a name needs no copy and succeeds under the
  // same limit.
  std::u16string longName(200, u'名');
  SetLastError(0);
  EXPECT_FALSE(hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(device.object, longName.data(), 2));
  EXPECT_TRUE(hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(device.object, nullptr, 3));
  // The limit holds beyond this instance, so it is lifted before the test ends.
  InstanceHeap::SetAllocationLimitForTesting(0);
  disable(device);
  ClosePrinter(printer);
}

TEST_F(EngineJobTest, VariableDataOnATallPaperSendsOneUnlimitedDifferenceBlock) {
  HANDLE printer = nullptr;
  // The handle is opened with full access because the test writes the printer's paper table
  // through it.
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(u"ZAM QV-620", &printer, &access));
  PaperRecord tall = BuiltInPaper(0);
  tall.setName(u"長尺 120 x 300");
  // 120,000 and 300,000 micrometres are 120 × 300 mm. The length gives 300 / 25.4 × 600 = 7086.6,
  // rounded to 7087 rows. The assertion on that number shows that the table's paper is in use,
  // although the job settings came from the shipped defaults.
  tall.width = 120000;
  tall.length = 300000;
  ASSERT_TRUE(WritePaperTable(printer, PaperTable({tall})));
  JobSettings settings = DefaultSettings(kModelCodeTwoHead);
  settings.priv.transfer = 1;
  Device device = enable(printer, &settings);
  ASSERT_TRUE(device.object);
  ASSERT_EQ(device.gdiInfo.ulVertRes, 7087u);  // more than 3550 plane rows
  // The band's origin is ignored, so the marks would be repeated in every band of a divided page.
  // The expected blocks hold them once, which requires the whole page to fit in one band.
  const BandPainter marks = [](SURFOBJ* surface, POINTL) {
    for (int y : {0, 100})
      for (int x = 0; x < 8; ++x) PaintBlack(surface, x, y);
  };
  // Page 1: two blocks (row 0; rows 99-100 from the exact row 99, 42 tenths down). Page 2 is
  // blank, so its difference is page 1 again, now one block of 101 rows.
  const Bytes page1 = Concat({Text("\x1bSG0;0000,0000,0008,0001,A,"), Hex("00 00 00 02"), Text(","), Hex("00 FF 0A 00"),
                              Text("\x1bSG0;0000,0042,0008,0002,A,"), Hex("00 00 00 04"), Text(","), Hex("00 00 00 FF 0A 00")});
  // The rows add up to 101: the mark, one blank row, that row repeated 0x62 = 98 times, and the
  // mark again. The coded part is 8 bytes. In this mode the blank stretch does not split the
  // block.
  const Bytes page2 = Concat({Text("\x1bSG0;0000,0000,0008,0101,B,"), Hex("00 00 00 08"), Text(","),
                              Hex("00 FF 00 00 7F 62 00 FF 0A 00")});
  // Differs from the default setup only in the paper command, whose sizes are tenths of a
  // millimetre: 3000 and 1200 for 300 × 120 mm, where the first built-in paper has 0910 and 0550.
  const Bytes setup = Concat({
      Command("\x1bRO;040,0,0,000"),
      Command("\x1bRO;040,0,1,000"),
      Command("\x1bRO;020,1,0"),
      Command("\x1b"
              "D3000,1200,3000"),
      Command("\x1bRO;014,0000,0000"),
      Command("\x1b"
              "AX;+000,+000,+00,+0000,+000"),
      Command("\x1b"
              "AY;+00,0,0"),
      Command("\x1b"
              "AZ;0,+000,+000"),
      Command("\x1bRM;2,+00+000"),
      Command("\x1bRM;9,+00+000"),
      Command("\x1b"
              "AY;+00,0,1"),
      Command("\x1b"
              "AZ;1,+000,+000"),
      Command("\x1bRM;2,+00+001"),
      Command("\x1bRM;9,+00+001"),
      Command("\x1bRO;011,11"),
      Command("\x1bRO;005,1"),
      Command("\x1bRO;025,0"),
      Command("\x1b"
              "C"),
  });
  const Bytes stream = printDocument(device, {marks, WhitePage()});
  EXPECT_EQ(Dump(stream), Dump(Concat({Preamble(), setup, page1, IssueOneCopy(), page2, IssueOneCopy()})));
  disable(device);
  ClosePrinter(printer);
}

}  // namespace
}  // namespace qv::engine::testing
