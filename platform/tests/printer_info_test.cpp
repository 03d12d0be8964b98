// Printer information buffers (GetPrinter/SetPrinter/EnumPrinters), adding and deleting
// printers and the default printer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

using PrinterInfoTest = SpoolerTest;

// Fetches a level 2 structure through the wide or single-byte function given as the template
// argument, and checks the size contract on the way: a query without a buffer fails, a buffer one
// byte short fails, and the exact size succeeds.
template <BOOL (*Get)(HANDLE, DWORD, BYTE*, DWORD, DWORD*)>
std::vector<BYTE> GetInfo(HANDLE printer) {
  DWORD needed = 0;
  EXPECT_FALSE(Get(printer, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> buffer(needed);
  // The refused call must report the full size again, because the next call passes needed as it
  // stands after this one.
  EXPECT_FALSE(Get(printer, 2, buffer.data(), needed - 1, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_TRUE(Get(printer, 2, buffer.data(), needed, &needed));
  // The structure's pointers lead into this same buffer. Returning the vector keeps its storage,
  // so they stay valid for as long as the caller holds it; a copy would still point into the first
  // buffer.
  return buffer;
}

// Public settings with a 4-byte private part, as an application would pass them.
std::vector<BYTE> WideSettings() {
  // Zero filling terminates the two names, which are copied below without terminators, and gives
  // the fields not set here a known value for the byte comparisons.
  std::vector<BYTE> bytes(sizeof(DEVMODEW) + 4, 0);
  auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
  // 20 bytes are the 10 UTF-16 units of the name; the 6 bytes of the form name below are 3 units.
  std::memcpy(dm->dmDeviceName, u"ZAM QV-620", 20);
  dm->dmSpecVersion = DM_SPECVERSION_401;
  dm->dmSize = sizeof(DEVMODEW);
  // Must equal the number of bytes added after the public part, since it is how a reader learns
  // where the private part ends.
  dm->dmDriverExtra = 4;
  dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
  dm->dmOrientation = DMORIENT_LANDSCAPE;
  dm->dmPaperSize = 259;
  std::memcpy(dm->dmFormName, u"はがき", 6);
  dm->dmLogPixels = 600;
  // The last field of the public part. Its four different bytes show whether the end of the
  // structure survives storing and conversion, and in the right order.
  dm->dmPanningHeight = 0x11223344;
  std::memcpy(bytes.data() + sizeof(DEVMODEW), "\x38\x31\x34\x30", 4);
  return bytes;
}

TEST_F(PrinterInfoTest, LevelTwoBufferHoldsStructureStringsAndSettings) {
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  auto buffer = GetInfo<GetPrinterW>(printer);
  const auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
  EXPECT_EQ(std::u16string(info->pPrinterName), u"ZAM QV-620");
  EXPECT_EQ(std::u16string(info->pDriverName), u"ZAM QV-620");
  EXPECT_EQ(std::u16string(info->pPortName),
            qv::Utf8ToWide("file:" + (storePath() / "output" / "QV620.prn").string()));
  EXPECT_EQ(std::u16string(info->pDatatype), u"RAW");
  EXPECT_EQ(info->pServerName, nullptr);
  EXPECT_EQ(info->pDevMode, nullptr);  // no user-interface library to ask for defaults
  EXPECT_EQ(info->Attributes, PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT);
  // Each string must lie behind the structure and inside the buffer. The comment and the
  // parameters are included, so they have to be real strings here and not null.
  for (const WCHAR* s : {info->pPrinterName, info->pPortName, info->pComment, info->pParameters}) {
    EXPECT_GE(reinterpret_cast<const BYTE*>(s), buffer.data() + sizeof(PRINTER_INFO_2W));
    EXPECT_LT(reinterpret_cast<const BYTE*>(s), buffer.data() + buffer.size());
  }
  // Only the default printer carries the default attribute, so the second one reports just the
  // local one.
  ScopedPrinter other(Open(u"ZAM QV-610"));
  auto otherBuffer = GetInfo<GetPrinterW>(other);
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2W*>(otherBuffer.data())->Attributes,
            PRINTER_ATTRIBUTE_LOCAL);
}

TEST_F(PrinterInfoTest, SetPrinterReplacesSettingsAndComment) {
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  auto buffer = GetInfo<GetPrinterW>(printer);
  // The call takes a whole structure, so the test edits the one it has just read; name, driver and
  // port go back as they were.
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
  auto settings = WideSettings();
  std::u16string comment = u"試験";
  info->pComment = comment.data();
  info->pDevMode = reinterpret_cast<DEVMODEW*>(settings.data());
  ASSERT_TRUE(SetPrinterW(printer, 2, buffer.data(), 0)) << GetLastError();

  auto after = GetInfo<GetPrinterW>(printer);
  const auto* stored = reinterpret_cast<PRINTER_INFO_2W*>(after.data());
  EXPECT_EQ(std::u16string(stored->pComment), u"試験");
  ASSERT_NE(stored->pDevMode, nullptr);
  // The settings share a buffer with strings of varying length, yet callers read them through a
  // DEVMODEW pointer, so their place must be aligned for that type.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(stored->pDevMode) % alignof(DEVMODEW), 0u);
  const auto* bytes = reinterpret_cast<const BYTE*>(stored->pDevMode);
  // settings.size() covers the public part and the 4 private bytes, so both are compared.
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + settings.size()), settings);
  EXPECT_LE(bytes + settings.size(), after.data() + after.size());
}

TEST_F(PrinterInfoTest, SingleByteFormConvertsNamesAndSettings) {
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  {
    // The settings are stored in wide form first, so what GetPrinterA returns below has to be the
    // result of a conversion.
    auto buffer = GetInfo<GetPrinterW>(printer);
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
    auto settings = WideSettings();
    std::u16string comment = u"試験";
    info->pComment = comment.data();
    info->pDevMode = reinterpret_cast<DEVMODEW*>(settings.data());
    ASSERT_TRUE(SetPrinterW(printer, 2, buffer.data(), 0));
  }
  auto buffer = GetInfo<GetPrinterA>(printer);
  const auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
  EXPECT_STREQ(info->pPrinterName, "ZAM QV-620");
  EXPECT_STREQ(info->pComment, "\x8E\x8E\x8C\xB1");
  ASSERT_NE(info->pDevMode, nullptr);
  // 156-byte public part with single-byte names, then the private part unchanged.
  std::vector<BYTE> expected(160, 0);
  // Expected bytes by offset: device name at 0, the fixed fields from 32, form name at 70,
  // dmLogPixels at 102 and dmPanningHeight at 152. Each name field shrinks from 64 bytes to 32,
  // which takes the public part from 220 bytes to 156.
  std::memcpy(&expected[0], "ZAM QV-620", 10);
  // All little-endian: 0x9C is the size 156, no longer that of DEVMODEW, 0x04 the private size,
  // fields 3 is orientation 1 plus paper size 2, and 0x0103 is paper 259.
  const BYTE middle[] = {0x01, 0x04, 0x00, 0x00, 0x9C, 0x00, 0x04, 0x00,   // spec, version, sizes
                         0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x03, 0x01};  // fields, orient, paper
  std::memcpy(&expected[32], middle, sizeof middle);
  std::memcpy(&expected[70], "\x82\xCD\x82\xAA\x82\xAB", 6);
  // 600 is 0x0258, low byte first.
  expected[102] = 0x58;  // dmLogPixels 600
  expected[103] = 0x02;
  std::memcpy(&expected[152], "\x44\x33\x22\x11", 4);
  std::memcpy(&expected[156], "\x38\x31\x34\x30", 4);
  const auto* bytes = reinterpret_cast<const BYTE*>(info->pDevMode);
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 160), expected);

  // And back: the single-byte settings stored through SetPrinterA read as the wide form.
  auto* mutableInfo = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
  // One changed field proves that the wide settings read below come from this SetPrinterA call and
  // not from the earlier wide one.
  mutableInfo->pDevMode->dmOrientation = DMORIENT_PORTRAIT;
  ASSERT_TRUE(SetPrinterA(printer, 2, buffer.data(), 0));
  auto wide = GetInfo<GetPrinterW>(printer);
  const auto* wideInfo = reinterpret_cast<PRINTER_INFO_2W*>(wide.data());
  // Apart from the orientation, the way to single bytes and back must lose nothing: names,
  // structure size and private bytes all match the first wide form.
  auto settings = WideSettings();
  reinterpret_cast<DEVMODEW*>(settings.data())->dmOrientation = DMORIENT_PORTRAIT;
  const auto* wideBytes = reinterpret_cast<const BYTE*>(wideInfo->pDevMode);
  EXPECT_EQ(std::vector<BYTE>(wideBytes, wideBytes + settings.size()), settings);
  EXPECT_EQ(std::u16string(wideInfo->pComment), u"試験");
}

TEST_F(PrinterInfoTest, SetPrinterRefusals) {
  auto settings = WideSettings();
  ScopedPrinter admin(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  // Taken before any attempt, while no settings are stored; its size is the baseline for the check
  // in the loop.
  auto original = GetInfo<GetPrinterW>(admin);
  struct Case {
    const char* label;
    DWORD access;
    WORD dmSize;
    const char16_t* port;
    DWORD error;
  };
  // One fault per case. The settings vector holds sizeof(DEVMODEW) + 4 bytes, so a claimed size of
  // 500 reaches past its end, while 10 does not even cover the device name.
  const Case cases[] = {
      {"use access", PRINTER_ACCESS_USE, sizeof(DEVMODEW), nullptr, ERROR_ACCESS_DENIED},
      {"settings too large", PRINTER_ALL_ACCESS, 500, nullptr, ERROR_INVALID_PARAMETER},
      {"settings too small", PRINTER_ALL_ACCESS, 10, nullptr, ERROR_INVALID_PARAMETER},
      {"unknown port", PRINTER_ALL_ACCESS, sizeof(DEVMODEW), u"LPT1:", ERROR_UNKNOWN_PORT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScopedPrinter printer(Open(u"ZAM QV-620", c.access));
    auto buffer = GetInfo<GetPrinterW>(printer);
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
    // The vector is shared by all cases, so dmSize is set on every pass; otherwise a wrong size
    // would carry over into the unknown port case.
    reinterpret_cast<DEVMODEW*>(settings.data())->dmSize = c.dmSize;
    info->pDevMode = reinterpret_cast<DEVMODEW*>(settings.data());
    std::u16string port = c.port ? c.port : u"";
    // Cases without a port keep the one just read, which is valid.
    if (c.port) info->pPortName = port.data();
    EXPECT_FALSE(SetPrinterW(printer, 2, buffer.data(), 0));
    EXPECT_EQ(GetLastError(), c.error);
    // Stored settings would add their bytes to the buffer, so an unchanged size shows that the
    // refused call kept none of them.
    EXPECT_EQ(GetInfo<GetPrinterW>(printer).size(), original.size());  // nothing stored
  }
  EXPECT_FALSE(SetPrinterW(admin, 3, original.data(), 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  EXPECT_FALSE(GetPrinterW(admin, 1, original.data(), 4096, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  // Level 0 carries a command in the last argument and no structure, so null is accepted here.
  EXPECT_TRUE(SetPrinterW(admin, 0, nullptr, PRINTER_CONTROL_PURGE));
}

// Lists printer names at level 1 or 2 by asking for the size first and then fetching. The names
// are copied into strings because the structures point into a buffer that ends with this function.
std::vector<std::u16string> EnumNames(DWORD flags, DWORD level, DWORD* count) {
  DWORD needed = 0, returned = 0;
  // The result is not checked, because it depends on the list: the query fails when there is
  // something to return and succeeds when there is nothing.
  EnumPrintersW(flags, nullptr, level, nullptr, 0, &needed, &returned);
  // The extra byte keeps data() from being null when needed is 0; the call is still told the exact
  // size.
  std::vector<BYTE> buffer(needed + 1);
  EXPECT_TRUE(EnumPrintersW(flags, nullptr, level, buffer.data(), needed, &needed, &returned));
  *count = returned;
  std::vector<std::u16string> names;
  for (DWORD i = 0; i < returned; ++i) {
    // The two levels have structures of different sizes, so the buffer must be indexed with the
    // type that belongs to the level.
    if (level == 1)
      names.emplace_back(reinterpret_cast<PRINTER_INFO_1W*>(buffer.data())[i].pName);
    else
      names.emplace_back(reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())[i].pPrinterName);
  }
  return names;
}

TEST_F(PrinterInfoTest, EnumPrintersListsDefaultFirst) {
  using Names = std::vector<std::u16string>;
  DWORD count = 0;
  // Asking for connections as well adds nothing; asked for alone, further down, they give an empty
  // list.
  EXPECT_EQ(EnumNames(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, 2, &count),
            (Names{u"ZAM QV-620", u"ZAM QV-610"}));
  EXPECT_EQ(count, 2u);
  ASSERT_TRUE(SetDefaultPrinterW(u"ZAM QV-610"));
  EXPECT_EQ(EnumNames(PRINTER_ENUM_LOCAL, 1, &count), (Names{u"ZAM QV-610", u"ZAM QV-620"}));
  EXPECT_EQ(EnumNames(PRINTER_ENUM_DEFAULT, 2, &count), (Names{u"ZAM QV-610"}));
  EXPECT_EQ(EnumNames(PRINTER_ENUM_CONNECTIONS, 2, &count), Names{});

  // returned starts at 7 to show that a refused call sets it to 0.
  DWORD needed = 0, returned = 7;
  EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(returned, 0u);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed,
                            &returned));
  ASSERT_EQ(returned, 2u);
  const auto* infos = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
  EXPECT_STREQ(infos[0].pDriverName, "ZAM QV-610");
  EXPECT_STREQ(infos[1].pDriverName, "ZAM QV-620");

  std::vector<BYTE> level1(1024);
  ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 1, level1.data(), 1024, &needed,
                            &returned));
  // Commas separate the parts of the description; AddAndDeletePrinters checks that a printer name
  // with a comma is refused.
  EXPECT_STREQ(reinterpret_cast<PRINTER_INFO_1A*>(level1.data())->pDescription,
               "ZAM QV-610,ZAM QV-610,");
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, level1.data(), 1024, &needed,
                             &returned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
}

// Stores the pointers without copying the text, so the strings must outlive every use of the
// structure. All other members stay null or zero.
PRINTER_INFO_2W NewPrinter(LPWSTR name, LPWSTR driver, LPWSTR port) {
  PRINTER_INFO_2W info{};
  info.pPrinterName = name;
  info.pDriverName = driver;
  info.pPortName = port;
  return info;
}

TEST_F(PrinterInfoTest, AddAndDeletePrinters) {
  std::u16string name = u"事務所 QV", driver = u"ZAM QV-610", port = u"socket://192.0.2.1:9100";
  auto info = NewPrinter(name.data(), driver.data(), port.data());
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
  ASSERT_NE(added, nullptr) << GetLastError();
  // Storing a value through the new handle shows that AddPrinterW grants administer access; the
  // value also serves the check at the end that deletion removes it.
  const DWORD one = 1;
  EXPECT_EQ(SetPrinterDataW(added, u"LabelData", REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_SUCCESS);
  EXPECT_EQ(qv::spooler::PortOf(added), port);
  DWORD count = 0;
  // The default printer comes first and the added one last.
  EXPECT_EQ(EnumNames(PRINTER_ENUM_LOCAL, 2, &count).back(), name);

  // Some of these strings serve twice: comma.data() + 2 is the valid name "b", and the unknown
  // driver's name is used as a free printer name. That way each case has a single fault.
  std::u16string unknownDriver = u"ZAM QV-630", badPort = u"LPT1:", comma = u"a,b", empty;
  struct Case {
    const char* label;
    PRINTER_INFO_2W info;
    DWORD error;
  };
  const Case cases[] = {
      {"existing", NewPrinter(name.data(), driver.data(), port.data()), ERROR_PRINTER_ALREADY_EXISTS},
      {"unknown driver", NewPrinter(comma.data() + 2, unknownDriver.data(), port.data()),
       ERROR_UNKNOWN_PRINTER_DRIVER},
      {"unknown port", NewPrinter(unknownDriver.data(), driver.data(), badPort.data()),
       ERROR_UNKNOWN_PORT},
      {"comma in name", NewPrinter(comma.data(), driver.data(), port.data()),
       ERROR_INVALID_PRINTER_NAME},
      {"empty name", NewPrinter(empty.data(), driver.data(), port.data()), ERROR_INVALID_PRINTER_NAME},
      {"no port", NewPrinter(unknownDriver.data(), driver.data(), nullptr), ERROR_INVALID_PARAMETER},
  };
  // Taken by value because AddPrinterW wants a pointer to a structure that is not const.
  for (auto c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&c.info)), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(AddPrinterW(nullptr, 1, reinterpret_cast<BYTE*>(&info)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);

  // Opened without administer access, so it cannot delete the printer. It stays open to show that
  // deletion through the other handle makes this one invalid too.
  ScopedPrinter user(Open(name.c_str()));
  EXPECT_FALSE(DeletePrinter(user));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(DeletePrinter(added));
  EXPECT_EQ(GetPrinterDataW(user, u"LabelData", nullptr, nullptr, 0, nullptr), ERROR_INVALID_HANDLE);
  ClosePrinter(added);
  HANDLE gone = nullptr;
  EXPECT_FALSE(OpenPrinterW(name.c_str(), &gone, nullptr));
  // A printer added again under the name starts without the old values.
  added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
  ASSERT_NE(added, nullptr);
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataW(added, u"LabelData", nullptr, nullptr, 0, &needed),
            ERROR_FILE_NOT_FOUND);
  ClosePrinter(added);
}

TEST_F(PrinterInfoTest, DefaultPrinter) {
  DWORD size = 0;
  EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // Counted in characters with the terminator: "ZAM QV-620" has 10, so 11 are needed and the size
  // of 10 tried below is one short.
  EXPECT_EQ(size, 11u);
  WCHAR name[11];
  size = 10;
  EXPECT_FALSE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(size, 11u);
  EXPECT_FALSE(SetDefaultPrinterW(u"ZAM QV-999"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);

  // Deleting the default printer makes the first remaining one the default.
  ScopedPrinter qv620(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  ASSERT_TRUE(DeletePrinter(qv620));
  // size is still 11 from the failed call above, which also fits the other name of 10 characters.
  ASSERT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(std::u16string(name), u"ZAM QV-610");

  // Without printers there is no default and nothing to list.
  ScopedPrinter qv610(Open(u"ZAM QV-610", PRINTER_ALL_ACCESS));
  ASSERT_TRUE(DeletePrinter(qv610));
  EXPECT_FALSE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  DWORD needed = 5, returned = 5;
  // With nothing to list, no buffer is needed, so even the size query succeeds; the starting
  // values of 5 show that both counts are really set to 0.
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);
}

TEST_F(PrinterInfoTest, ImpersonationDoesNothing) {
  // The token only has to be something other than null and be accepted back, so that a caller that
  // checks both results carries on.
  HANDLE token = RevertToPrinterSelf();
  EXPECT_NE(token, nullptr);
  EXPECT_TRUE(ImpersonatePrinterClient(token));
}

}  // namespace
}  // namespace qv::testing
