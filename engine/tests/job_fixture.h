// End-to-end support: a store with the built-in printers (file ports), the engine enabled
// through DrvEnableDriver, and jobs driven through its hook table as the graphics engine does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/tests/engine_fixture.h"
#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"
#include "platform/ddi/ddi.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/scoped_env.h"

namespace qv::engine::testing {

// Paints a band: the surface's bits, the band's origin on the page.
using BandPainter = std::function<void(SURFOBJ* surface, POINTL origin)>;

inline void PaintBlack(SURFOBJ* surface, int x, int y) {
  auto* pixel = static_cast<BYTE*>(surface->pvScan0) + static_cast<std::ptrdiff_t>(y) * surface->lDelta + x * 3;
  pixel[0] = pixel[1] = pixel[2] = 0;
}

// Paints black page pixels x0 … x1 − 1, y0 … y1 − 1 where they fall into the band.
inline BandPainter BlackRectangle(int x0, int y0, int x1, int y1) {
  return [=](SURFOBJ* surface, POINTL origin) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const int bx = x - origin.x, by = y - origin.y;
        if (bx >= 0 && by >= 0 && bx < surface->sizlBitmap.cx && by < surface->sizlBitmap.cy) PaintBlack(surface, bx, by);
      }
  };
}

inline BandPainter WhitePage() {
  return [](SURFOBJ*, POINTL) {};
}

class EngineJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DrvEnableDriver(DDI_DRIVER_VERSION_NT5, sizeof driver_, &driver_));
  }

  template <typename Hook>
  Hook hook(ULONG index) const {
    for (ULONG i = 0; i < driver_.c; ++i)
      if (driver_.pdrvfn[i].iFunc == index) return reinterpret_cast<Hook>(driver_.pdrvfn[i].pfn);
    ADD_FAILURE() << "no hook " << index;
    return nullptr;
  }

  // One device context on a printer: the instance, its surface and the SURFOBJ for the hooks.
  struct Device {
    HANDLE printer = nullptr;
    DHPDEV instance = nullptr;
    HSURF surface = nullptr;
    SURFOBJ* object = nullptr;
    GDIINFO gdiInfo{};
    DEVINFO devInfo{};
  };

  HANDLE openPrinter(const char16_t* name) {
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(name, &printer, nullptr)) << GetLastError();
    return printer;
  }

  // Enables an instance (and its surface) on an open printer with the given job settings.
  Device enable(HANDLE printer, const JobSettings* settings = nullptr, const char16_t* name = u"ZAM QV-620") {
    Device device;
    device.printer = printer;
    std::u16string deviceName = name;
    device.instance = hook<PFN_DrvEnablePDEV>(INDEX_DrvEnablePDEV)(
        settings ? const_cast<DEVMODEW*>(&settings->pub) : nullptr, deviceName.data(), 0, nullptr,
        sizeof device.gdiInfo, reinterpret_cast<ULONG*>(&device.gdiInfo), sizeof device.devInfo, &device.devInfo,
        engineDevice(), deviceName.data(), printer);
    if (!device.instance) return device;
    hook<PFN_DrvCompletePDEV>(INDEX_DrvCompletePDEV)(device.instance, engineDevice());
    device.surface = hook<PFN_DrvEnableSurface>(INDEX_DrvEnableSurface)(device.instance);
    if (device.surface) {
      device.object = EngLockSurface(device.surface);
      device.object->dhpdev = device.instance;
    }
    return device;
  }

  void disable(Device& device) {
    if (!device.instance) return;
    hook<PFN_DrvDisableSurface>(INDEX_DrvDisableSurface)(device.instance);
    hook<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV)(device.instance);
    device.instance = nullptr;
  }

  static bool startSpoolJob(HANDLE printer) {
    std::u16string name = u"ラベル";
    DOC_INFO_1W info{name.data(), nullptr, nullptr};
    return StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info)) != 0;
  }

  // Prints one page band by band; false as soon as a hook fails.
  bool printPage(Device& device, const BandPainter& paint) {
    SURFOBJ* object = device.object;
    if (!hook<PFN_DrvStartPage>(INDEX_DrvStartPage)(object)) return false;
    POINTL origin{};
    if (!hook<PFN_DrvStartBanding>(INDEX_DrvStartBanding)(object, &origin)) return false;
    for (int bands = 0; origin.x != -1 && bands < 100; ++bands) {
      paint(object, origin);
      if (!hook<PFN_DrvNextBand>(INDEX_DrvNextBand)(object, &origin)) return false;
    }
    return hook<PFN_DrvSendPage>(INDEX_DrvSendPage)(object);
  }

  // A whole document: spool job, the engine's document hooks, the pages.
  Bytes printDocument(Device& device, std::initializer_list<BandPainter> pages) {
    EXPECT_TRUE(startSpoolJob(device.printer));
    std::u16string title = u"文書";
    EXPECT_TRUE(hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(device.object, title.data(), 1));
    for (const BandPainter& page : pages) EXPECT_TRUE(printPage(device, page));
    EXPECT_TRUE(hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(device.object, 0));
    EXPECT_TRUE(EndDocPrinter(device.printer));
    return portBytes(device.printer);
  }

  // What the printer's file port received in its last job.
  static Bytes portBytes(HANDLE printer) {
    std::string port = WideToUtf8(spooler::PortOf(printer));
    if (port.rfind("file:", 0) == 0) port = port.substr(5);
    std::ifstream in(port, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // The bytes of the job being written: its file beside the port file or in the store's spool
  // folder (the one file of the store that is neither the database nor a driver file).
  Bytes jobInProgressBytes() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(store_.path())) {
      const std::string name = entry.path().filename().string();
      const std::string folder = entry.path().parent_path().filename().string();
      if (entry.is_regular_file() && (name.rfind(".QV620.prn.", 0) == 0 || folder == "spool")) {
        std::ifstream in(entry.path(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
      }
    }
    return {};
  }

  ULONG escape(Device& device, ULONG number, std::optional<LONG> input, LONG* output = nullptr) {
    LONG value = input.value_or(0);
    return hook<PFN_DrvEscape>(INDEX_DrvEscape)(device.object, number, input ? sizeof value : 0,
                                                input ? &value : nullptr, output ? sizeof *output : 0, output);
  }

  HDEV engineDevice() { return &engineDevice_; }

  qv::testing::ScopedEnv dataDirectory_{"QV620_DATADIR", (qv::testing::SourceDirectory() / "data").string()};
  qv::testing::TempStore store_;
  DRVENABLEDATA driver_{};
  int engineDevice_ = 0;
};

inline Bytes Preamble() { return Bytes(3000, 0); }
inline Bytes IssueOneCopy() { return Command("\x1bXS;I,0001,0000C2500"); }

}  // namespace qv::engine::testing
