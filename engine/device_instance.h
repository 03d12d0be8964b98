// The device instance of one printer device context: job settings, paper, page geometry,
// output buffer, plane buffers and state, all in the instance's private heap.
#pragma once

#include <cstddef>
#include <type_traits>

#include "common/description.h"
#include "common/job_settings.h"
#include "common/paper_table.h"
#include "common/printer_settings.h"
#include "engine/instance_heap.h"
#include "platform/ddi/ddi.h"

namespace qv::engine {

inline constexpr DWORD kInstanceSignature = 0x30343138;  // "8140"
inline constexpr std::size_t kOutputBufferCapacity = 4096;
inline constexpr std::size_t kInstanceHeapInitialSize = 8192;

// State flags.
inline constexpr DWORD kDocumentOpen = 0x1;
inline constexpr DWORD kOutputFailed = 0x2;
inline constexpr DWORD kSetupSent = 0x4;
inline constexpr DWORD kPageOpen = 0x8;

// The paper as the page is laid out: micrometres, after the quarter turn of landscape.
struct FormDescription {
  WCHAR formName[32];
  WCHAR displayName[32];
  LONG left, top, right, bottom;
  LONG width, length;
  LONG reserved;
  LONG rotated;
  LONG paperIndex;
  const PaperRecord* paper;  // the job's paper copy
};

struct OutputBuffer {
  DWORD size;
  DWORD writePosition;
  DWORD used;
  BYTE data[kOutputBufferCapacity];
};

struct Instance {
  DWORD leadingSignature;
  JobSettings settings;
  PrinterSettings* printerSettings;
  void* module;
  InstanceHeap* heap;
  HANDLE printer;
  WCHAR* documentName;
  PaperTable* paperTable;
  LONG scale;
  LONG logicalResolution;
  LONG copies;
  HDEV device;
  HSURF surface;
  HPALETTE palette;
  Description* description;
  DWORD flags;
  FormDescription form;
  LONG pageCount;
  OutputBuffer output;
  RECTL band;
  LONG bandCount;
  LONG pageWidth, pageHeight;
  BYTE* plane[2];
  BYTE* work[2];
  BYTE* previousPlane[2];
  LONG resolution;        // dots per inch of the job
  BOOL firstPageOfBands;  // the page being output is the first since the job setup
  DWORD trailingSignature;
};
static_assert(std::is_trivially_destructible_v<Instance>);

// The instance behind a handle, or null (last error ERROR_INVALID_PARAMETER) when the handle
// is null or either signature is wrong.
Instance* ValidInstance(DHPDEV handle);
Instance* InstanceOfSurface(SURFOBJ* surface);
// The same test without touching the last error.
Instance* InstanceIfValid(DHPDEV handle);

// Plane geometry: columns run across the paper, rows along the feed.
std::size_t PlaneColumns(const Instance& instance);
std::size_t PlaneRows(const Instance& instance);
std::size_t PlaneBytesPerRow(const Instance& instance);
std::size_t PlaneSize(const Instance& instance);

bool VariableDataMode(const Instance& instance);

}  // namespace qv::engine
