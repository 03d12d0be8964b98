// A fresh store with the tool pointed at one of its printers, and helpers to look at what the
// tool stored there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/spooler/spooler.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/temp_store.h"
#include "papers/paper_tool.h"
#include "papers/tests/recording_message_box.h"

namespace qv::papers::testing {

using qv::testing::ScopedEnv;

inline std::optional<std::vector<BYTE>> StoredValue(const std::string& printerName, const char* value,
                                                    DWORD* type = nullptr) {
  HANDLE printer = nullptr;
  if (!OpenPrinterA(printerName.c_str(), &printer, nullptr)) return std::nullopt;
  DWORD needed = 0;
  GetPrinterDataA(printer, value, nullptr, nullptr, 0, &needed);
  std::vector<BYTE> bytes(needed);
  DWORD result = GetPrinterDataA(printer, value, type, bytes.data(), needed, &needed);
  ClosePrinter(printer);
  if (result != ERROR_SUCCESS) return std::nullopt;
  return bytes;
}

inline bool StoreValue(const std::string& printerName, const char* value, DWORD type, const std::vector<BYTE>& bytes) {
  char raw[] = "RAW";
  PRINTER_DEFAULTSA defaults{raw, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  if (!OpenPrinterA(printerName.c_str(), &printer, &defaults)) return false;
  DWORD result = SetPrinterDataA(printer, value, type, bytes.data(), static_cast<DWORD>(bytes.size()));
  ClosePrinter(printer);
  return result == ERROR_SUCCESS;
}

// A paper named name (ASCII) with width in mm, as the wizard would make it.
inline PaperRecord Paper(const std::string& name, int widthMm, PlatformFamily family = PlatformFamily::Nt) {
  PaperRecord r{};
  r.recordSize = 160;
  SetNameOfRecord(r, name, family);
  r.width = widthMm * 1000;
  r.length = 150000;
  r.paperType = 4;
  r.optionBits = 1;
  r.whiteText = 1;
  return r;
}

class ToolStoreTest : public ::testing::Test {
 protected:
  static constexpr char kPrinter[] = "ZAM QV-620";

  // The tool on the two-head printer, with table as its in-memory table.
  void UseTable(const std::vector<PaperRecord>& papers, PlatformFamily family = PlatformFamily::Nt) {
    tool.platform = family;
    ASSERT_TRUE(tool.enumeratePrinters(kPrinter));
    ASSERT_EQ(tool.printerName(), kPrinter);
    std::vector<papers::Paper> table;
    for (const PaperRecord& r : papers) table.push_back({r, NameOfRecord(r, family)});
    tool.replacePapers(std::move(table), 0);
  }

  // Changes the papers in memory only, as a window's working values would before a store.
  void ChangeRecord(int index, const std::function<void(PaperRecord&)>& change) {
    std::vector<papers::Paper> papers = tool.papers();
    change(papers[index].record);
    tool.replacePapers(std::move(papers), tool.currentPaper());
  }

  // Points the tool's current printer at a name the system does not know.
  void LoseCurrentPrinter() {
    std::vector<Printer> printers = tool.printers();
    printers[tool.currentPrinter()].name = "no such printer";
    tool.replacePrinters(std::move(printers), tool.currentPrinter());
  }

  std::vector<BYTE> LabelData() { return StoredValue(kPrinter, "LabelData").value_or(std::vector<BYTE>{}); }

  qv::testing::TempStore store;
  RecordingMessageBox box;
  PaperTool tool{box};
};

}  // namespace qv::papers::testing
