// Document, page and band hooks: preamble, job setup, bands separated and sent, issue, flushes.
#include <algorithm>
#include <cstring>

#include "engine/colour_separation.h"
#include "engine/device_instance.h"
#include "engine/hooks.h"
#include "engine/job_commands.h"
#include "engine/output_buffer.h"
#include "engine/raster_blocks.h"

namespace qv::engine {
namespace {

// Carries a document from its start to its end as printer commands collected in the instance's
// output buffer. StartPage or StartBanding opens a page and emits the job setup if it is still
// due; NextBand then separates and sends the drawn band, moves on, and issues the page after the
// last one. SendPage issues a page that is still open, and EndDoc flushes and frees the buffers.
// The hooks share the instance's flags: kPageOpen keeps a page from being counted or issued twice,
// kSetupSent tells the first page from later ones, and kOutputFailed stops the page and band
// hooks.
constexpr int kPreambleBlocks = 60;
constexpr std::size_t kPreambleBlockSize = 50;

// Nulling the pointer matters as much as the free: OutputBand allocates a buffer only where it
// finds null.
void FreePlane(Instance& instance, BYTE*& plane) {
  instance.heap->free(plane);
  plane = nullptr;
}

// Leaves previousPlane alone, because variable data mode needs it from one page to the next;
// EndDoc frees it.
void FreeBandBuffers(Instance& instance) {
  for (int k = 0; k < 2; ++k) {
    FreePlane(instance, instance.plane[k]);
    FreePlane(instance, instance.work[k]);
  }
}

// Leaves the difference in current and the new page in previous, ready for the next page. With
// previous 0x0F and current 0x3C, current becomes 0x33 and previous 0x3C. Eight bytes go at a
// time, through memcpy because the buffers need not be aligned; the second loop takes the
// remaining bytes.
void XorWithPrevious(BYTE* current, BYTE* previous, std::size_t size) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t now, before;
    std::memcpy(&now, current + i, 8);
    std::memcpy(&before, previous + i, 8);
    const std::uint64_t difference = now ^ before;
    std::memcpy(current + i, &difference, 8);
    std::memcpy(previous + i, &now, 8);
  }
  for (; i < size; ++i) {
    const BYTE now = current[i];
    current[i] = static_cast<BYTE>(now ^ previous[i]);
    previous[i] = now;
  }
}

// Sends one head's plane, in variable data mode as its difference to the previous page.
void EmitHeadPlane(Instance& instance, ByteSink& sink, int head, std::size_t rowBegin, std::size_t rowEnd) {
  const std::size_t rows = PlaneRows(instance), bytesPerRow = PlaneBytesPerRow(instance);
  BYTE* plane = instance.plane[head];
  HeadPlaneOutput output;
  output.head = head;
  output.plane = plane;
  output.rows = rows;
  output.bytesPerRow = bytesPerRow;
  output.firstRow = rowBegin;
  output.xOffsetTenths = BlockXOffsetTenths(instance.settings.priv.paper);
  if (VariableDataMode(instance) && instance.previousPlane[head]) {
    BYTE* begin = plane + rowBegin * bytesPerRow;
    BYTE* previous = instance.previousPlane[head] + rowBegin * bytesPerRow;
    // Only this band's rows are compared and stored, so the rows of later bands still hold the
    // previous page when their turn comes.
    const std::size_t size = (rowEnd - rowBegin) * bytesPerRow;
    // The first page after the job setup has nothing to differ from: it is sent whole and only
    // remembered.
    if (instance.firstPageOfBands) {
      std::memcpy(previous, begin, size);
    } else {
      XorWithPrevious(begin, previous, size);
      output.letter = 'B';
      output.unlimited = rows > kUnlimitedBlockPlaneRows;
    }
  }
  EmitHeadPlaneBlocks(sink, output, instance.work[head], 2 * PlaneSize(instance));
}

// Separates the band just drawn into the head planes and sends them.
void OutputBand(Instance& instance, SURFOBJ* surface) {
  const LONG width = instance.band.right - instance.band.left;
  const LONG height = instance.band.bottom - instance.band.top;
  if (width <= 0 || height <= 0 || !surface->pvScan0) return;
  const bool firstBandOfPage = instance.bandCount == 0;
  // Decided on the first band and kept for the whole page, since NextBand sets kSetupSent right
  // after that band and the flag would give the wrong answer for the second.
  if (firstBandOfPage) instance.firstPageOfBands = !(instance.flags & kSetupSent);
  OutputSink sink(instance);
  // Later pages start on a cleared image buffer; the bands of one page add to it.
  if (!VariableDataMode(instance) && (instance.flags & kSetupSent) && firstBandOfPage) EmitClear(sink);

  // The band buffers stay with the instance until the document ends, so that later bands
  // and pages reuse them instead of taking fresh memory page by page; planes start blank.
  const std::size_t size = PlaneSize(instance);
  bool allocated = true;
  for (int k = 0; k < 2 && allocated; ++k) {
    if (instance.plane[k])
      std::memset(instance.plane[k], 0, size);
    else
      instance.plane[k] = static_cast<BYTE*>(instance.heap->allocate(size));
    // Twice the plane size, the same figure EmitHeadPlane passes on as the work buffer's capacity;
    // change both together.
    if (!instance.work[k]) instance.work[k] = static_cast<BYTE*>(instance.heap->allocate(2 * size));
    if (VariableDataMode(instance) && !instance.previousPlane[k])
      instance.previousPlane[k] = static_cast<BYTE*>(instance.heap->allocate(size));
    allocated = instance.plane[k] && instance.work[k] && (!VariableDataMode(instance) || instance.previousPlane[k]);
  }
  if (allocated) {
    const bool rotated = instance.form.rotated != 0;
    HeadPlanes planes;
    planes.plane[0] = instance.plane[0];
    planes.plane[1] = instance.plane[1];
    planes.rows = PlaneRows(instance);
    planes.bytesPerRow = PlaneBytesPerRow(instance);
    planes.columns = PlaneColumns(instance);
    // On a rotated form the bands advance along the page's x axis, which is the feed direction, so
    // the left edge gives the row.
    planes.firstRow = static_cast<std::size_t>(rotated ? instance.band.left : instance.band.top);
    planes.rotated = rotated;
    // A zero lDelta is taken as tightly packed rows of three bytes per pixel.
    const std::ptrdiff_t stride = surface->lDelta != 0 ? surface->lDelta : 3 * static_cast<std::ptrdiff_t>(width);
    SeparateBand({static_cast<std::uint8_t*>(surface->pvScan0), stride, width, height},
                 SeparationSettings::FromJob(instance.settings), planes);

    const std::size_t rowEnd = std::min(planes.rows, planes.firstRow + static_cast<std::size_t>(rotated ? width : height));
    const HeadRange heads = SentHeadRange(instance.settings);
    const bool area = instance.settings.priv.areaPrint != 0;
    // The area block goes out once per band: with heads 0 to 1 the order is plane 0, area, plane
    // 1; with head 1 alone it precedes that plane.
    if (area && heads.first == 1) EmitAreaBlock(sink, instance.settings, rotated);
    for (int head = heads.first; head <= heads.last; ++head) {
      if (planes.firstRow < rowEnd) EmitHeadPlane(instance, sink, head, planes.firstRow, rowEnd);
      if (head == 0 && area) EmitAreaBlock(sink, instance.settings, rotated);
    }
  } else {
    FreeBandBuffers(instance);
  }
}

bool Failed(const Instance& instance) { return (instance.flags & kOutputFailed) != 0; }

// Leaves kSetupSent clear on purpose: OutputBand must still find it clear to recognise the first
// page, and NextBand sets it afterwards.
void EmitSetupIfDue(Instance& instance) {
  if (instance.flags & kSetupSent) return;
  OutputSink sink(instance);
  EmitJobSetup(sink, instance.settings);
}

// Reads the copy count only now, so a count set through Escape while the page is being drawn still
// applies to it.
void EmitPageIssue(Instance& instance) {
  OutputSink sink(instance);
  EmitIssue(sink, instance.copies, instance.settings.priv.ribbonSave, instance.settings.priv.rotate180 != 0);
}

// The rectangle is in surface coordinates, so it starts at 0,0 wherever the band lies on the page.
void EraseBand(Instance& instance, SURFOBJ* surface) {
  RECTL area{0, 0, instance.band.right - instance.band.left, instance.band.bottom - instance.band.top};
  EngEraseSurface(surface, &area, 0xFFFFFF);
}

}  // namespace

BOOL StartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD) {
  Instance* instance = InstanceOfSurface(surface);
  if (!instance) return FALSE;
  instance->flags |= kDocumentOpen;
  instance->pageCount = 0;
  instance->heap->free(instance->documentName);
  instance->documentName = nullptr;
  if (documentName) {
    std::size_t length = 0;
    while (documentName[length]) ++length;
    auto* copy = static_cast<WCHAR*>(instance->heap->allocate((length + 1) * sizeof(WCHAR)));
    if (!copy) return FALSE;
    std::memcpy(copy, documentName, length * sizeof(WCHAR));
    instance->documentName = copy;
  }
  DWORD expected = kFirstDocumentMarker;
  // DrvEnableDriver arms the marker and the exchange disarms it, so just one StartDoc per arming
  // sends the preamble of 60 × 50 = 3000 zero bytes, even when documents start on several threads.
  if (FirstDocumentMarker().compare_exchange_strong(expected, 0)) {
    static constexpr std::uint8_t kZeros[kPreambleBlockSize] = {};
    for (int i = 0; i < kPreambleBlocks; ++i) AppendOutput(*instance, kZeros, sizeof kZeros);
  }
  return TRUE;
}

BOOL StartPage(SURFOBJ* surface) {
  Instance* instance = InstanceOfSurface(surface);
  if (!instance) return FALSE;
  if (Failed(*instance)) return FALSE;
  if (instance->flags & kPageOpen) return TRUE;
  ++instance->pageCount;
  instance->flags |= kPageOpen;
  EmitSetupIfDue(*instance);
  return !Failed(*instance);
}

BOOL StartBanding(SURFOBJ* surface, POINTL* origin) {
  Instance* instance = InstanceOfSurface(surface);
  if (!instance) return FALSE;
  // Does StartPage's work when that hook has not opened the page, so page count and setup come out
  // the same either way.
  if (!(instance->flags & kPageOpen)) {
    ++instance->pageCount;
    EmitSetupIfDue(*instance);
  }
  if (Failed(*instance)) return FALSE;
  instance->band = {0, 0, std::min(surface->sizlBitmap.cx, instance->pageWidth),
                    std::min(surface->sizlBitmap.cy, instance->pageHeight)};
  instance->bandCount = 0;
  EraseBand(*instance, surface);
  if (origin) *origin = {0, 0};
  instance->flags |= kPageOpen;
  return TRUE;
}

BOOL NextBand(SURFOBJ* surface, POINTL* origin) {
  Instance* instance = InstanceOfSurface(surface);
  if (!instance) return FALSE;
  if (Failed(*instance)) return FALSE;
  // Must run before kSetupSent is set and before the band moves, as it reads both.
  OutputBand(*instance, surface);
  instance->flags |= kSetupSent;
  RECTL& band = instance->band;
  // With a surface 1000 rows high and an unrotated page of 2500, the bands are 0–1000, 1000–2000
  // and 2000–2500; the next top, 2500, ends the page.
  if (instance->form.rotated) {
    band.left = band.right;
    band.right = std::min(band.left + surface->sizlBitmap.cx, instance->pageWidth);
  } else {
    band.top = band.bottom;
    band.bottom = std::min(band.top + surface->sizlBitmap.cy, instance->pageHeight);
  }
  ++instance->bandCount;
  if (band.left < instance->pageWidth && band.top < instance->pageHeight) {
    EraseBand(*instance, surface);
    if (origin) *origin = {band.left, band.top};
  } else {
    EmitPageIssue(*instance);
    if (origin) *origin = {-1, -1};
    // With the page closed here, a following SendPage does not issue it a second time.
    instance->flags &= ~kPageOpen;
  }
  return !Failed(*instance);
}

BOOL SendPage(SURFOBJ* surface) {
  Instance* instance = InstanceOfSurface(surface);
  if (!instance) return FALSE;
  if (Failed(*instance)) return FALSE;
  if (instance->flags & kPageOpen) {
    EmitPageIssue(*instance);
    FlushOutput(*instance);
    instance->flags &= ~kPageOpen;
  }
  return !Failed(*instance);
}

BOOL EndDoc(SURFOBJ* surface, FLONG) {
  Instance* instance = InstanceOfSurface(surface);
  if (!instance) return FALSE;
  if (Failed(*instance)) return FALSE;
  FlushOutput(*instance);
  // Clearing kSetupSent makes the next document on this instance send its job setup again and
  // start with whole planes.
  instance->flags &= ~(kDocumentOpen | kSetupSent | kPageOpen);
  FreePlane(*instance, instance->previousPlane[0]);
  FreePlane(*instance, instance->previousPlane[1]);
  FreeBandBuffers(*instance);
  return !Failed(*instance);
}

}  // namespace qv::engine
