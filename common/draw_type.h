// Draw types: how a job distributes the page's colours over the printer's heads. One table,
// read by the engine's colour separation, its job commands and the colour settings page.
#pragma once

#include <array>
#include <cstddef>

namespace qv {

// What one head prints under a draw type.
enum class HeadPrint {
  Nothing,       // the head is not used
  Colour,        // the pixels of the head's own colour (its colour slot)
  Greyscale,     // a halftoned greyscale of what no colour slot took
  OtherColours,  // every non-white pixel no colour slot took
};

// The colour slots of the job settings: Head 1 colour, Head 2 colour and the colour both heads
// print together (Head 1+2), in that order.
enum ColourSlot : int { kHead1Slot = 0,
                        kHead2Slot = 1,
                        kBothHeadsSlot = 2 };
inline constexpr int kColourSlotCount = 3;

struct DrawType {
  HeadPrint head1;  // Head 1, plane 0
  HeadPrint head2;  // Head 2, plane 1

  bool usesHead1() const { return head1 != HeadPrint::Nothing; }
  bool usesHead2() const { return head2 != HeadPrint::Nothing; }
  // Both heads print; then the Head 1+2 colour is printed first by both of them.
  bool usesBothHeads() const { return usesHead1() && usesHead2(); }
  bool printsGreyscale() const { return head1 == HeadPrint::Greyscale || head2 == HeadPrint::Greyscale; }
};

// Draw types 0 … 9. Odd codes are the even ones with the two heads' roles swapped (head reversal).
inline constexpr int kDrawTypeCount = 10;
inline constexpr std::array<DrawType, kDrawTypeCount> kDrawTypes = {{
    {HeadPrint::Colour, HeadPrint::Nothing},       // 0 chosen colour on Head 1
    {HeadPrint::Nothing, HeadPrint::Colour},       // 1 chosen colour on Head 2
    {HeadPrint::Greyscale, HeadPrint::Nothing},    // 2 greyscale on Head 1
    {HeadPrint::Nothing, HeadPrint::Greyscale},    // 3 greyscale on Head 2
    {HeadPrint::Colour, HeadPrint::Colour},        // 4 chosen colours on both heads
    {HeadPrint::Colour, HeadPrint::Colour},        // 5 the same, reversed
    {HeadPrint::Colour, HeadPrint::Greyscale},     // 6 chosen colour + greyscale
    {HeadPrint::Greyscale, HeadPrint::Colour},     // 7 the same, reversed
    {HeadPrint::Colour, HeadPrint::OtherColours},  // 8 chosen colour + all other colours
    {HeadPrint::OtherColours, HeadPrint::Colour},  // 9 the same, reversed
}};

// The draw type of a stored code; null for codes outside the table (damaged settings).
constexpr const DrawType* FindDrawType(long code) {
  return code >= 0 && code < kDrawTypeCount ? &kDrawTypes[static_cast<std::size_t>(code)] : nullptr;
}

}  // namespace qv
