// The print settings page (dialog 318) without its window: the values its controls show, what
// each control change does to the sheet state, and what it stores when the page is left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog_message.h"
#include "ui/paper_contents.h"

namespace qv::ui {

struct SheetState;

// Control ids of the page.
inline constexpr int kControlPaperList = 4055;
inline constexpr int kControlCopies = 4071;
inline constexpr int kControlCopiesUpDown = 3040;
inline constexpr int kControlPortrait = 4061;
inline constexpr int kControlLandscape = 4062;
inline constexpr int kControlRotate180 = 1002;
inline constexpr int kControlOrientationLock = 1003;
inline constexpr int kControlPaperInfo = 4064;
inline constexpr int kControlOrientationPicture = 4059;
inline constexpr int kControlContentsLeft = 4060;
inline constexpr int kControlContentsRight = 4065;

inline constexpr int kCopiesMin = 1;
inline constexpr int kCopiesMax = 9999;
inline constexpr int kCopiesMaxChars = 4;

// Pictures 325 (portrait), 326 (landscape), 327 (portrait turned), 328 (landscape turned).
inline constexpr int kPictureOrientationFirst = 325;
inline constexpr int kPictureWidth = 100;
inline constexpr int kPictureHeight = 120;

// The paper settings tool's main window, whose presence keeps the paper information closed.
inline constexpr char16_t kToolWindowClass[] = u"QV620PAPApp";
inline constexpr char16_t kToolWindowTitle[] = u"用紙設定ツール";

class PrintSettingsPage {
 public:
  explicit PrintSettingsPage(SheetState& state) : state_(state) {}

  // Whether "用紙情報変更..." is offered under a sheet window of this title: not when the sheet
  // edits the printer's own defaults, whose titles end in "標準の設定", "印刷設定" or "の既定".
  static bool PaperInfoButtonShown(std::u16string_view sheetTitle);

  // The page becomes active: every control value from the sheet state.
  void fill();
  // The page is left: the control values into the job settings.
  void store();

  const std::vector<std::u16string>& paperNames() const { return paperNames_; }
  int paperRow() const { return paperRow_; }
  const std::u16string& copiesText() const { return copiesText_; }
  bool landscape() const { return landscape_; }
  bool rotate180() const { return rotate180_; }
  bool orientationLock() const { return orientationLock_; }

  // Control changes; each returns whether the sheet is to be told of a change.
  bool choosePaper(int row);
  bool editCopies(std::u16string_view text);
  bool setLandscape(bool landscape);
  bool setRotate180(bool on);
  bool setOrientationLock(bool on);

  // The orientation picture for the checked controls.
  int pictureId() const { return kPictureOrientationFirst + (landscape_ ? 1 : 0) + (rotate180_ ? 2 : 0); }
  // The contents text of the job's paper copy.
  PaperContents contents() const;

  enum class PaperInfoForm { ToolRunning,
                             OneHead,
                             TwoHead };
  // What "用紙情報変更..." opens: nothing while the tool runs, else the model's form.
  PaperInfoForm paperInfoForm() const;
  static DialogMessage ToolRunningMessage();

 private:
  SheetState& state_;
  std::vector<std::u16string> paperNames_;
  int paperRow_ = 0;
  std::u16string copiesText_;
  bool landscape_ = false;
  bool rotate180_ = false;
  bool orientationLock_ = false;
};

// Whether the paper settings tool's main window exists (in any process).
bool PaperToolRunning();

// Copies as the page stores them: the edit read as an unsigned number, kept as 16 bits,
// 1 for anything not above 0.
SHORT CopiesFromText(std::u16string_view text);

}  // namespace qv::ui
