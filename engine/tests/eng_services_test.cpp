// Graphics engine services: bitmap layout, erase, handles, palettes and the test hooks.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ddi/ddi.h"

namespace {

// The stride of 15 is exactly 5 × 3 bytes, so it must be kept as given and not rounded up to 16.
// After deletion the handle is dead: deleting it again fails and locking it gives null.
TEST(EngServices, TopDownBitmapWithTheGivenStride) {
  HBITMAP bitmap = EngCreateBitmap({5, 3}, 15, BMF_24BPP, BMF_TOPDOWN | BMF_NOZEROINIT | BMF_USERMEM, nullptr);
  ASSERT_TRUE(bitmap);
  SURFOBJ* surface = EngLockSurface(bitmap);
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->sizlBitmap.cx, 5);
  EXPECT_EQ(surface->sizlBitmap.cy, 3);
  EXPECT_EQ(surface->lDelta, 15);
  EXPECT_EQ(surface->pvScan0, surface->pvBits);
  EXPECT_EQ(surface->cjBits, 45u);
  EXPECT_EQ(surface->iBitmapFormat, BMF_24BPP);
  EXPECT_EQ(surface->hsurf, bitmap);
  EngUnlockSurface(surface);
  EXPECT_TRUE(EngDeleteSurface(bitmap));
  EXPECT_FALSE(EngDeleteSurface(bitmap));
  EXPECT_EQ(EngLockSurface(bitmap), nullptr);
}

// Row y is found at pvScan0 + y * lDelta. With a stride of -12, row 0 starts 3 × 12 = 36 bytes
// into the buffer and row 3 starts at pvBits.
TEST(EngServices, BottomUpBitmapStartsAtItsLastRow) {
  HBITMAP bitmap = EngCreateBitmap({3, 4}, 0, BMF_24BPP, 0, nullptr);
  ASSERT_TRUE(bitmap);
  SURFOBJ* surface = EngLockSurface(bitmap);
  EXPECT_EQ(surface->lDelta, -12);  // 9 bytes rounded up to 12
  EXPECT_EQ(static_cast<BYTE*>(surface->pvScan0), static_cast<BYTE*>(surface->pvBits) + 36);
  EXPECT_EQ(static_cast<BYTE*>(surface->pvBits)[0], 0);  // zeroed without BMF_NOZEROINIT
  EngDeleteSurface(bitmap);
}

TEST(EngServices, BadBitmapRequestsGiveNull) {
  EXPECT_EQ(EngCreateBitmap({0, 3}, 0, BMF_24BPP, 0, nullptr), nullptr);
  EXPECT_EQ(EngCreateBitmap({3, -1}, 0, BMF_24BPP, 0, nullptr), nullptr);
  EXPECT_EQ(EngCreateBitmap({3, 3}, 0, 99, 0, nullptr), nullptr);
  EXPECT_EQ(EngCreateBitmap({10, 3}, 8, BMF_24BPP, 0, nullptr), nullptr);  // stride below a row
  // 100000 × 100000 × 4 is 40,000,000,000 bytes, more than a 32-bit size can express, so the
  // request must fail and not wrap to a small allocation.
  EXPECT_EQ(EngCreateBitmap({100000, 100000}, 0, BMF_32BPP, 0, nullptr), nullptr);
}

TEST(EngServices, AllocationLimitMakesLargeBitmapsFail) {
  // The limit is in bytes: 20 rows of 60 make 1200 and fail, 10 rows of 30 make 300 and fit. It
  // outlasts the call, so it has to be lifted with 0 for the tests that follow.
  qv::graphics::SetBitmapAllocationLimit(1000);
  EXPECT_EQ(EngCreateBitmap({20, 20}, 60, BMF_24BPP, BMF_TOPDOWN, nullptr), nullptr);
  HBITMAP small = EngCreateBitmap({10, 10}, 30, BMF_24BPP, BMF_TOPDOWN, nullptr);
  EXPECT_TRUE(small);
  qv::graphics::SetBitmapAllocationLimit(0);
  EngDeleteSurface(small);
}

// A page-sized band (here 1299 x 2148 dots, a card at 600 dpi) is placed on whole huge pages of
// its own, and erasing reaches every byte of it.
TEST(EngServices, PageSizedBandIsAlignedToHugePagesAndErasedWhole) {
  const SIZEL size{1299, 2148};
  HBITMAP bitmap = EngCreateBitmap(size, 3 * size.cx, BMF_24BPP, BMF_TOPDOWN | BMF_NOZEROINIT | BMF_USERMEM, nullptr);
  ASSERT_TRUE(bitmap);
  SURFOBJ* surface = EngLockSurface(bitmap);
  ASSERT_TRUE(surface);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(surface->pvBits) % (std::uintptr_t{2} << 20), 0u);
  ASSERT_TRUE(EngEraseSurface(surface, nullptr, 0xFFFFFF));
  const auto* bytes = static_cast<const BYTE*>(surface->pvBits);
  // The bitmap was created without zeroing, so the white bytes have to come from the erase. The
  // total is 3 × 1299 × 2148 = 8,370,756, the last row included.
  std::size_t white = 0;
  for (ULONG i = 0; i < surface->cjBits; ++i) white += bytes[i] == 0xFF;
  EXPECT_EQ(white, std::size_t{3} * 1299 * 2148);
  EXPECT_TRUE(EngDeleteSurface(bitmap));
}

TEST(EngServices, EraseFillsTheClippedRectangleWithBgrBytes) {
  HBITMAP bitmap = EngCreateBitmap({4, 2}, 12, BMF_24BPP, BMF_TOPDOWN, nullptr);
  SURFOBJ* surface = EngLockSurface(bitmap);
  // The rectangle reaches past the 4 × 2 bitmap and is cut to pixels 1 … 3 of row 1. That row
  // starts at byte 12, so bytes 12 … 14 stay zero and the fill begins at byte 15.
  RECTL rectangle{1, 1, 9, 9};
  ASSERT_TRUE(EngEraseSurface(surface, &rectangle, 0x00332211));
  const auto* bits = static_cast<const BYTE*>(surface->pvBits);
  const BYTE expected[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0, 0, 0, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11};
  EXPECT_EQ(std::vector<BYTE>(bits, bits + 24), std::vector<BYTE>(expected, expected + 24));
  EXPECT_TRUE(EngEraseSurface(surface, nullptr, 0xFFFFFF));
  EXPECT_EQ(std::vector<BYTE>(bits, bits + 24), std::vector<BYTE>(24, 0xFF));
  EXPECT_FALSE(EngEraseSurface(nullptr, nullptr, 0));
  EngDeleteSurface(bitmap);
}

TEST(EngServices, AssociateBandingAndPalettes) {
  HBITMAP bitmap = EngCreateBitmap({4, 4}, 12, BMF_24BPP, BMF_TOPDOWN, nullptr);
  int device = 0;
  EXPECT_TRUE(EngAssociateSurface(bitmap, &device, 0));
  EXPECT_EQ(qv::graphics::AssociatedDevice(bitmap), &device);
  EXPECT_EQ(EngLockSurface(bitmap)->hdev, &device);
  EXPECT_FALSE(qv::graphics::IsBandingSurface(bitmap));
  EXPECT_TRUE(EngMarkBandingSurface(bitmap));
  EXPECT_TRUE(qv::graphics::IsBandingSurface(bitmap));
  EngDeleteSurface(bitmap);
  EXPECT_FALSE(EngMarkBandingSurface(bitmap));

  // Palettes are counted against the number already live, so the check does not depend on what ran
  // earlier. The forced creation failure below lasts until it is switched off again.
  const std::size_t before = qv::graphics::LivePaletteCount();
  HPALETTE palette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  ASSERT_TRUE(palette);
  EXPECT_EQ(qv::graphics::LivePaletteCount(), before + 1);
  EXPECT_TRUE(EngDeletePalette(palette));
  EXPECT_FALSE(EngDeletePalette(palette));
  qv::graphics::SetPaletteCreationFailure(true);
  EXPECT_EQ(EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0), nullptr);
  qv::graphics::SetPaletteCreationFailure(false);
}

}  // namespace
