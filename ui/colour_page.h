// The colour settings page (dialog 11) without its window: the draw type and head colours it
// edits in the sheet's colour working copy, which controls it enables and shows, and what each
// control change does.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace qv::ui {

struct SheetState;

// Control ids of the page.
inline constexpr int kControlDrawType = 4055;
inline constexpr int kControlHeadReverse = 1002;
inline constexpr int kControlHead1Box = 1006;
inline constexpr int kControlHead2Box = 1007;
inline constexpr int kControlHead12Box = 1008;
inline constexpr int kControlHead1Colour = 4064;
inline constexpr int kControlHead2Colour = 4065;
inline constexpr int kControlHead12Colour = 4066;
inline constexpr int kControlHead12 = 1004;
inline constexpr int kControlSwap = 4068;
inline constexpr int kControlAreaPrint = 1003;
inline constexpr int kControlAreaSettings = 4067;
inline constexpr int kControlScratch = 4087;
inline constexpr int kControlIllustration = 1014;
inline constexpr int kLabelHead1 = -1;
inline constexpr int kLabelHead2 = -2;

// Colour-layout illustrations: two heads (300 × 195) and one head (300 × 200).
inline constexpr int kPictureTwoHeadLayout = 100;
inline constexpr int kPictureOneHeadLayout = 329;

inline constexpr COLORREF kGreyBox = 0x00808080;
inline constexpr COLORREF kYellow = 0x0000FFFF;

// What a head's colour box shows.
enum class BoxFill { Colour,
                     Grey,
                     None };

// What a draw type means for the page: the two heads' boxes and buttons, "入れ換え(&X)", and
// which heads are in use.
struct DrawTypeView {
  BoxFill head1Box;
  BoxFill head2Box;
  bool head1Button;
  bool head2Button;
  bool swap;
  bool head1Use;
  bool head2Use;
};
// The view of draw type 0 … 9; other values are taken as 4.
const DrawTypeView& DrawTypeViewOf(LONG drawType);

// The heads a colour button belongs to.
enum class Head { One,
                  Two,
                  Both };

// State of one control as the page shows it.
struct ControlState {
  bool visible = true;
  bool enabled = true;
  bool checked = false;
};

class ColourPage {
 public:
  explicit ColourPage(SheetState& state) : state_(state) {}

  // WM_INITDIALOG: the working copy from the job settings.
  void initialise();
  // PSN_SETACTIVE: the one-head model keeps only draw types 1 and 3.
  void fill();
  // PSN_KILLACTIVE: the working copy back into the job settings.
  void store();

  bool twoHead() const;
  std::vector<std::u16string_view> rows() const;
  int row() const;
  LONG drawType() const;
  // Every control's state but the boxes' colours.
  ControlState control(int id) const;
  // The colour a box is filled with; buttonFace for none.
  COLORREF boxColour(int boxId, COLORREF buttonFace) const;
  COLORREF colour(Head head) const;
  int illustration() const { return twoHead() ? kPictureTwoHeadLayout : kPictureOneHeadLayout; }
  std::u16string_view helpTopic() const;
  // The 16 custom colours of the colour chooser.
  std::array<COLORREF, 16> customColours() const;

  // Control changes; each returns whether the sheet is to be told of a change.
  bool chooseRow(int row, bool headReverseChecked);
  bool toggleHeadReverse();
  bool swapColours();
  bool setHead12(bool checked);
  bool setAreaPrint(bool checked);
  bool setScratch(bool checked);
  // After the colour chooser's OK: the chosen colour and its custom colours.
  bool chooseColour(Head head, COLORREF colour, const std::array<COLORREF, 16>& custom);
  // After the area dialog's OK.
  bool areaChosen() { return true; }

 private:
  LONG& working(int index) const;
  void applyDrawType(LONG drawType);

  SheetState& state_;
};

}  // namespace qv::ui
