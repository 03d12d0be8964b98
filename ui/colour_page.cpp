// The colour page's rules: the draw-type table, enabling and the control changes.
#include "ui/colour_page.h"

#include <algorithm>

#include "common/draw_type.h"
#include "ui/sheet_state.h"
#include "ui/strings.h"

namespace qv::ui {
namespace {

// Indices of the colour working copy.
enum Working { kDrawType,
               kHead1Use,
               kHead1Colour,
               kHead2Use,
               kHead2Colour,
               kHead12Use,
               kHead12Colour };

// What the page shows of a head: its colour where it prints its own colour, grey where it
// prints greyscale, nothing where it prints nothing or every other colour.
constexpr BoxFill FillOf(HeadPrint print) {
  return print == HeadPrint::Colour ? BoxFill::Colour : print == HeadPrint::Greyscale ? BoxFill::Grey
                                                                                      : BoxFill::None;
}

// A head gets its colour button only when it prints its own colour, and swapping needs both heads
// to do so. The use flags come from the draw type itself, not from these two tests.
DrawTypeView ViewOf(const DrawType& type) {
  const bool head1Colour = type.head1 == HeadPrint::Colour, head2Colour = type.head2 == HeadPrint::Colour;
  return {FillOf(type.head1), FillOf(type.head2), head1Colour, head2Colour,
          head1Colour && head2Colour, type.usesHead1(), type.usesHead2()};
}

// The position in this table is the draw type, so it relies on kDrawTypes being in draw type
// order. The entries live as long as the library, which lets DrawTypeViewOf return references.
const std::array<DrawTypeView, kDrawTypeCount> kViews = [] {
  std::array<DrawTypeView, kDrawTypeCount> views{};
  for (std::size_t d = 0; d < views.size(); ++d) views[d] = ViewOf(kDrawTypes[d]);
  return views;
}();

// Row of the two-head combo for draw type d is kRowOfPair[d / 2]; a row's draw type without
// head reversal is kPairOfRow[row] * 2.
constexpr int kRowOfPair[5] = {1, 2, 0, 3, 4};
// This is the inverse of kRowOfPair, so the two must change together: draw type 5 is pair 2 and
// shown in row 0, and row 0 leads back to pair 2, draw type 4.
constexpr int kPairOfRow[5] = {2, 0, 1, 3, 4};
constexpr int kTwoHeadRows = 5;
// Rows 0 and 1 stand for draw types 1 and 3.
constexpr int kOneHeadRows = 2;

bool ValidDrawType(LONG d) { return FindDrawType(d) != nullptr; }

}  // namespace

// The fallback also keeps the index inside kViews when the job settings bring an unlisted draw
// type.
const DrawTypeView& DrawTypeViewOf(LONG drawType) {
  return kViews[static_cast<std::size_t>(ValidDrawType(drawType) ? drawType : 4)];
}

// Although const, this hands out a writable slot, because constness does not reach through the
// state_ reference. Queries and setters can therefore share it.
LONG& ColourPage::working(int index) const { return state_.colourWorking[index]; }

bool ColourPage::twoHead() const { return state_.model == 1; }

// Area print, scratch and the custom colours are not copied here: their setters write straight to
// the job settings, so they do not wait for store.
void ColourPage::initialise() {
  const auto& p = state_.jobSettings.priv;
  working(kDrawType) = p.drawType;
  working(kHead1Use) = p.head1Use;
  working(kHead1Colour) = static_cast<LONG>(p.head1Colour);
  working(kHead2Use) = p.head2Use;
  working(kHead2Colour) = static_cast<LONG>(p.head2Colour);
  working(kHead12Use) = p.head12Use;
  working(kHead12Colour) = static_cast<LONG>(p.head12Colour);
}

void ColourPage::fill() {
  LONG d = working(kDrawType);
  // With one head, a stored draw type such as 4 becomes 1, since the combo has rows for 1 and 3
  // only.
  if (!twoHead() && d != 1 && d != 3) d = 1;
  if (twoHead() && !ValidDrawType(d)) d = 4;
  // Applied even when the draw type is unchanged, so that use flags loaded from the job settings
  // are made to agree with it.
  applyDrawType(d);
}

void ColourPage::store() {
  auto& p = state_.jobSettings.priv;
  p.drawType = working(kDrawType);
  p.head1Use = working(kHead1Use);
  p.head1Colour = static_cast<COLORREF>(working(kHead1Colour));
  p.head2Use = working(kHead2Use);
  p.head2Colour = static_cast<COLORREF>(working(kHead2Colour));
  p.head12Use = working(kHead12Use);
  p.head12Colour = static_cast<COLORREF>(working(kHead12Colour));
}

// The draw type is changed through here so that the two head use flags follow it. The colours and
// the head 12 values stay as they are and reappear when the user returns to a type that shows
// them.
void ColourPage::applyDrawType(LONG drawType) {
  working(kDrawType) = drawType;
  const DrawTypeView& view = DrawTypeViewOf(drawType);
  working(kHead1Use) = view.head1Use ? 1 : 0;
  working(kHead2Use) = view.head2Use ? 1 : 0;
}

std::vector<std::u16string_view> ColourPage::rows() const {
  std::vector<std::u16string_view> texts;
  const int first = twoHead() ? kStringDrawTypeFirst : kStringOneHeadDrawTypeFirst;
  const int count = twoHead() ? kTwoHeadRows : kOneHeadRows;
  // The row texts must have consecutive string ids, in the order of the combo rows.
  for (int i = 0; i < count; ++i) texts.push_back(LoadUiString(first + i));
  return texts;
}

LONG ColourPage::drawType() const { return working(kDrawType); }

int ColourPage::row() const {
  const LONG d = working(kDrawType);
  if (!twoHead()) return d == 3 ? 1 : 0;
  // Halving drops the head reversal: draw types 2 and 3 are both pair 1 and give row 2. Taking 4
  // for an unlisted value keeps the index within the five pairs.
  return kRowOfPair[(ValidDrawType(d) ? d : 4) / 2];
}

ControlState ColourPage::control(int id) const {
  const LONG d = working(kDrawType);
  const DrawTypeView& view = DrawTypeViewOf(d);
  const auto& p = state_.jobSettings.priv;
  // The head 12 controls and scratch are available from draw type 4 upwards.
  const bool both = d >= 4;
  const bool head12 = working(kHead12Use) != 0;
  ControlState s;
  switch (id) {
    case kControlHeadReverse:
      s.checked = (d & 1) != 0;
      break;
    case kControlHead1Colour:
      s.enabled = view.head1Button;
      break;
    case kControlHead2Colour:
      s.enabled = view.head2Button;
      break;
    case kControlSwap:
      s.enabled = view.swap;
      break;
    case kControlHead12:
      // While scratch is on the box is locked, because setScratch has ticked it and the user must
      // not untick it separately.
      s.enabled = both && !p.scratch;
      s.checked = head12;
      break;
    case kControlHead12Box:
      s.enabled = both;
      break;
    case kControlHead12Colour:
      s.enabled = both && head12;
      break;
    case kControlAreaPrint:
      s.checked = p.areaPrint != 0;
      break;
    case kControlAreaSettings:
      s.enabled = p.areaPrint != 0;
      break;
    case kControlScratch:
      s.enabled = both;
      s.checked = p.scratch != 0;
      break;
    default:
      break;
  }
  // This runs after the first switch and changes visibility alone, so the enabled and checked
  // values worked out above still stand for a hidden control.
  if (!twoHead()) {
    // One head: shown as the head 2 box with its button; everything about two heads hidden.
    switch (id) {
      case kLabelHead1:
      case kLabelHead2:
      case kControlHead1Box:
      case kControlHead1Colour:
      case kControlHead12:
      case kControlHead12Box:
      case kControlHead12Colour:
      case kControlSwap:
      case kControlHeadReverse:
      case kControlAreaPrint:
      case kControlAreaSettings:
      case kControlScratch:
        s.visible = false;
        break;
      default:
        break;
    }
  }
  return s;
}

COLORREF ColourPage::colour(Head head) const {
  switch (head) {
    case Head::One:
      return static_cast<COLORREF>(working(kHead1Colour));
    case Head::Two:
      return static_cast<COLORREF>(working(kHead2Colour));
    case Head::Both:
      return static_cast<COLORREF>(working(kHead12Colour));
  }
  return 0;
}

// A box id other than head 1 or head 2 is answered as the head 12 box.
COLORREF ColourPage::boxColour(int boxId, COLORREF buttonFace) const {
  const DrawTypeView& view = DrawTypeViewOf(working(kDrawType));
  auto fill = [&](BoxFill kind, Head head) {
    if (kind == BoxFill::Colour) return colour(head);
    return kind == BoxFill::Grey ? kGreyBox : buttonFace;
  };
  if (boxId == kControlHead1Box) return fill(view.head1Box, Head::One);
  if (boxId == kControlHead2Box) return fill(view.head2Box, Head::Two);
  // The draw type is tested as well because the head 12 flag survives a change to a type below 4,
  // where the box must stay empty.
  const bool shown = working(kDrawType) >= 4 && working(kHead12Use) != 0;
  return shown ? colour(Head::Both) : buttonFace;
}

std::u16string_view ColourPage::helpTopic() const {
  return twoHead() ? u"::html/help_page_spot.htm" : u"::html/help_page_spot1.htm";
}

std::array<COLORREF, 16> ColourPage::customColours() const {
  std::array<COLORREF, 16> colours{};
  std::copy(std::begin(state_.jobSettings.priv.customColours), std::end(state_.jobSettings.priv.customColours),
            colours.begin());
  return colours;
}

// A row outside the combo, such as -1 for no selection, returns false and leaves the working copy
// untouched.
bool ColourPage::chooseRow(int row, bool headReverseChecked) {
  LONG d;
  if (twoHead()) {
    if (row < 0 || row >= kTwoHeadRows) return false;
    // Row 2 with head reversal ticked is pair 1, so 1 * 2 + 1 gives draw type 3; unticked it gives
    // 2.
    d = kPairOfRow[row] * 2 + (headReverseChecked ? 1 : 0);
  } else {
    if (row < 0 || row >= kOneHeadRows) return false;
    // The head reversal tick is ignored here, as its control is hidden with one head.
    d = 2 * row + 1;
  }
  applyDrawType(d);
  return true;
}

bool ColourPage::toggleHeadReverse() {
  const LONG d = working(kDrawType);
  // Flips the lowest bit, 6 to 7 and 7 to 6, so the pair and with it the combo row stay the same.
  applyDrawType((d & 1) ? d - 1 : d + 1);
  return true;
}

bool ColourPage::swapColours() {
  // Only the colours trade places; draw type and use flags are unaffected.
  std::swap(working(kHead1Colour), working(kHead2Colour));
  return true;
}

bool ColourPage::setHead12(bool checked) {
  // Each tick starts again from yellow, replacing a colour chosen earlier. Unticking keeps the
  // colour and clears just the flag.
  if (checked) working(kHead12Colour) = static_cast<LONG>(kYellow);
  working(kHead12Use) = checked ? 1 : 0;
  return true;
}

bool ColourPage::setAreaPrint(bool checked) {
  state_.jobSettings.priv.areaPrint = checked ? 1 : 0;
  return true;
}

bool ColourPage::setScratch(bool checked) {
  state_.jobSettings.priv.scratch = checked ? 1 : 0;
  // Switching scratch on forces head 12 on, with its colour reset to yellow. Switching it off
  // leaves head 12 as it is and unlocks its box.
  if (checked) setHead12(true);
  return true;
}

bool ColourPage::chooseColour(Head head, COLORREF chosen, const std::array<COLORREF, 16>& custom) {
  // The custom colours are kept even when the chosen colour equals the current one and the method
  // returns false.
  std::copy(custom.begin(), custom.end(), std::begin(state_.jobSettings.priv.customColours));
  const int index = head == Head::One ? kHead1Colour : head == Head::Two ? kHead2Colour
                                                                         : kHead12Colour;
  if (static_cast<COLORREF>(working(index)) == chosen) return false;
  working(index) = static_cast<LONG>(chosen);
  return true;
}

}  // namespace qv::ui
