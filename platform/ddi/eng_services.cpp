// Graphics engine services for rendering engines: bitmap surfaces, erase, palettes.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "platform/ddi/bitmap_memory.h"
#include "platform/ddi/ddi.h"

namespace {

// Creates, erases and frees the bitmap surfaces and palettes a rendering engine draws with. A
// surface's handle is the address of its Surface record, and the SURFOBJ from EngLockSurface lies
// inside that record, so it ends with EngDeleteSurface. Functions that take a handle look it up
// under registryMutex before using the record. EngEraseSurface instead works straight on the
// SURFOBJ, without lock or lookup.
struct Surface {
  SURFOBJ object{};
  void* ownedBits = nullptr;  // memory allocated here, freed with the surface
  bool banding = false;
};

struct Palette {
  ULONG mode = 0;
};

// Handles are checked against these sets so that a stale or foreign handle is refused, not used.
std::mutex registryMutex;
// Key and value are the same address; the value keeps the type that the opaque handle has lost.
// registryMutex guards this map and the palette set.
std::unordered_map<HSURF, Surface*> surfaces;
std::unordered_set<HPALETTE> palettes;
std::atomic<std::size_t> bitmapLimit{0};
std::atomic<bool> paletteFailure{false};

// The caller must hold registryMutex. The handle is only compared as a key, never dereferenced.
Surface* FindSurface(HSURF handle) {
  auto found = surfaces.find(handle);
  return found == surfaces.end() ? nullptr : found->second;
}

// Bytes of one packed row, or 0 for an unknown format.
std::uint64_t PackedRowBytes(ULONG format, std::uint64_t width) {
  switch (format) {
    // Partial bytes count as whole ones: 9 pixels take (9 + 7) / 8 = 2 bytes here, and 5 pixels at
    // 4 bits take (5 + 1) / 2 = 3.
    case BMF_1BPP: return (width + 7) / 8;
    case BMF_4BPP: return (width + 1) / 2;
    case BMF_8BPP: return width;
    case BMF_16BPP: return width * 2;
    case BMF_24BPP: return width * 3;
    case BMF_32BPP: return width * 4;
    default: return 0;
  }
}

}  // namespace

extern "C" {

HBITMAP EngCreateBitmap(SIZEL size, LONG stride, ULONG format, FLONG flags, void* bits) {
  if (size.cx <= 0 || size.cy <= 0 || stride < 0) return nullptr;
  const std::uint64_t packed = PackedRowBytes(format, static_cast<std::uint64_t>(size.cx));
  // The width is positive by now, so 0 can only mean an unknown format.
  if (packed == 0) return nullptr;
  // Five 24-bit pixels pack into 15 bytes and get a row of 16. A caller's stride is used
  // unrounded, but must hold the packed row.
  const std::uint64_t rowBytes = stride == 0 ? (packed + 3) / 4 * 4 : static_cast<std::uint64_t>(stride);
  if (rowBytes < packed) return nullptr;
  const std::uint64_t total = rowBytes * static_cast<std::uint64_t>(size.cy);
  // cjBits is a ULONG and lDelta a LONG, so both values must fit before the casts below.
  if (total > std::numeric_limits<ULONG>::max() || rowBytes > std::numeric_limits<LONG>::max()) return nullptr;

  auto* surface = new (std::nothrow) Surface;
  if (!surface) return nullptr;
  if (!bits) {
    const std::size_t limit = bitmapLimit.load();
    // The limit covers only memory allocated here, not the caller's bits; a bitmap of exactly the
    // limit still passes.
    if (limit != 0 && total > limit) {
      delete surface;
      return nullptr;
    }
    // Either way the block can be released with std::free, which EngDeleteSurface relies on.
    bits = (flags & BMF_NOZEROINIT) ? qv::ddi::AllocateBitmapBits(total) : std::calloc(1, total);
    if (!bits) {
      delete surface;
      return nullptr;
    }
    // Stays null for the caller's memory, so deleting the surface leaves that memory alone.
    surface->ownedBits = bits;
  }
  SURFOBJ& object = surface->object;
  object.hsurf = surface;
  object.sizlBitmap = size;
  object.cjBits = static_cast<ULONG>(total);
  object.pvBits = bits;
  if (flags & BMF_TOPDOWN) {
    object.pvScan0 = bits;
    object.lDelta = static_cast<LONG>(rowBytes);
  } else {
    // The top row is the last in memory. With 3 rows of 16 bytes, pvScan0 is pvBits + 32 and
    // lDelta is −16, so row y is at pvScan0 + y × lDelta in both directions.
    object.pvScan0 = static_cast<BYTE*>(bits) + rowBytes * static_cast<std::uint64_t>(size.cy - 1);
    object.lDelta = -static_cast<LONG>(rowBytes);
  }
  object.iBitmapFormat = format;
  object.iType = STYPE_BITMAP;
  object.fjBitmap = static_cast<WORD>(flags & BMF_TOPDOWN);
  // Inserting can throw when memory runs out; the caller then gets null, as for other failures,
  // and nothing is leaked.
  try {
    std::lock_guard lock(registryMutex);
    surfaces.emplace(surface, surface);
  } catch (...) {
    std::free(surface->ownedBits);
    delete surface;
    return nullptr;
  }
  return surface;
}

BOOL EngDeleteSurface(HSURF handle) {
  Surface* surface;
  {
    std::lock_guard lock(registryMutex);
    surface = FindSurface(handle);
    if (!surface) return FALSE;
    // Removed under the lock before the memory is freed, so of two threads deleting the same
    // surface only one gets to free it.
    surfaces.erase(handle);
  }
  std::free(surface->ownedBits);
  delete surface;
  return TRUE;
}

SURFOBJ* EngLockSurface(HSURF handle) {
  std::lock_guard lock(registryMutex);
  Surface* surface = FindSurface(handle);
  return surface ? &surface->object : nullptr;
}

// Nothing to release: EngLockSurface holds the mutex only during its lookup.
void EngUnlockSurface(SURFOBJ*) {}

BOOL EngAssociateSurface(HSURF handle, HDEV device, FLONG) {
  std::lock_guard lock(registryMutex);
  Surface* surface = FindSurface(handle);
  if (!surface || !device) return FALSE;
  surface->object.hdev = device;
  return TRUE;
}

BOOL EngMarkBandingSurface(HSURF handle) {
  std::lock_guard lock(registryMutex);
  Surface* surface = FindSurface(handle);
  if (!surface) return FALSE;
  surface->banding = true;
  return TRUE;
}

BOOL EngEraseSurface(SURFOBJ* object, RECTL* rectangle, ULONG colour) {
  if (!object || !object->pvScan0) return FALSE;
  const LONG width = object->sizlBitmap.cx;
  const LONG height = object->sizlBitmap.cy;
  RECTL area{0, 0, width, height};
  if (rectangle) {
    // Right and bottom are exclusive. On a surface 8 pixels wide, −5 to 10 becomes 0 to 8.
    area.left = std::max<LONG>(rectangle->left, 0);
    area.top = std::max<LONG>(rectangle->top, 0);
    area.right = std::min<LONG>(rectangle->right, width);
    area.bottom = std::min<LONG>(rectangle->bottom, height);
  }
  // Nothing left after clipping counts as success, not as an error.
  if (area.left >= area.right || area.top >= area.bottom) return TRUE;
  const std::size_t count = static_cast<std::size_t>(area.right - area.left);
  for (LONG y = area.top; y < area.bottom; ++y) {
    // lDelta is negative for bottom-up surfaces; y is widened first so that the product is not cut
    // to 32 bits.
    BYTE* row = static_cast<BYTE*>(object->pvScan0) + static_cast<std::ptrdiff_t>(y) * object->lDelta;
    switch (object->iBitmapFormat) {
      case BMF_24BPP: {
        BYTE* pixel = row + static_cast<std::size_t>(area.left) * 3;
        // The value has red in its low byte while memory has blue first: 0x00FF8000 is stored as
        // FF, 80, 00.
        const BYTE blue = static_cast<BYTE>(colour >> 16), green = static_cast<BYTE>(colour >> 8),
                   red = static_cast<BYTE>(colour);
        // Greys, white and black among them, have three equal bytes, so the whole run can be
        // filled at once.
        if (blue == green && green == red) {
          std::memset(pixel, blue, count * 3);
        } else {
          for (std::size_t i = 0; i < count; ++i, pixel += 3) {
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
          }
        }
        break;
      }
      case BMF_32BPP: {
        BYTE* pixel = row + static_cast<std::size_t>(area.left) * 4;
        for (std::size_t i = 0; i < count; ++i, pixel += 4) {
          pixel[0] = static_cast<BYTE>(colour >> 16);
          pixel[1] = static_cast<BYTE>(colour >> 8);
          pixel[2] = static_cast<BYTE>(colour);
          // The fourth byte is cleared; the top byte of colour is not used.
          pixel[3] = 0;
        }
        break;
      }
      case BMF_16BPP: {
        BYTE* pixel = row + static_cast<std::size_t>(area.left) * 2;
        for (std::size_t i = 0; i < count; ++i, pixel += 2) {
          // The value is stored as it is, low byte first, with no conversion from red, green and
          // blue.
          pixel[0] = static_cast<BYTE>(colour);
          pixel[1] = static_cast<BYTE>(colour >> 8);
        }
        break;
      }
      case BMF_8BPP:
        std::memset(row + area.left, static_cast<BYTE>(colour), count);
        break;
      default: {  // 1 and 4 bits per pixel: pixel by pixel
        const int bitsPerPixel = object->iBitmapFormat == BMF_1BPP ? 1 : 4;
        const unsigned mask = (1u << bitsPerPixel) - 1;
        for (LONG x = area.left; x < area.right; ++x) {
          const std::size_t bit = static_cast<std::size_t>(x) * bitsPerPixel;
          // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 starts at bit 8, so it
          // is in byte 1 with shift 4; x = 3 has shift 0. The mask keeps the neighbouring pixels
          // in the byte.
          const unsigned shift = 8 - bitsPerPixel - static_cast<unsigned>(bit % 8);
          BYTE& target = row[bit / 8];
          target = static_cast<BYTE>((target & ~(mask << shift)) | ((colour & mask) << shift));
        }
        break;
      }
    }
  }
  return TRUE;
}

// Only the mode is recorded; the colours and masks are not read.
HPALETTE EngCreatePalette(ULONG mode, ULONG, ULONG*, FLONG, FLONG, FLONG) {
  if (paletteFailure.load()) return nullptr;
  auto* palette = new (std::nothrow) Palette;
  if (!palette) return nullptr;
  palette->mode = mode;
  try {
    std::lock_guard lock(registryMutex);
    palettes.insert(palette);
  } catch (...) {
    delete palette;
    return nullptr;
  }
  return palette;
}

BOOL EngDeletePalette(HPALETTE handle) {
  {
    std::lock_guard lock(registryMutex);
    // Erasing is both the check and the removal, so an unknown or already deleted handle never
    // reaches the delete below.
    if (!palettes.erase(handle)) return FALSE;
  }
  delete static_cast<Palette*>(handle);
  return TRUE;
}

}  // extern "C"

namespace qv::graphics {

// Applies to bitmaps created afterwards; living surfaces are not touched.
void SetBitmapAllocationLimit(std::size_t limitBytes) { bitmapLimit.store(limitBytes); }
void SetPaletteCreationFailure(bool failPalettes) { paletteFailure.store(failPalettes); }

std::size_t LiveSurfaceCount() {
  std::lock_guard lock(registryMutex);
  return surfaces.size();
}

std::size_t LivePaletteCount() {
  std::lock_guard lock(registryMutex);
  return palettes.size();
}

bool IsBandingSurface(HSURF handle) {
  std::lock_guard lock(registryMutex);
  Surface* surface = FindSurface(handle);
  return surface && surface->banding;
}

HDEV AssociatedDevice(HSURF handle) {
  std::lock_guard lock(registryMutex);
  Surface* surface = FindSurface(handle);
  return surface ? surface->object.hdev : nullptr;
}

}  // namespace qv::graphics
