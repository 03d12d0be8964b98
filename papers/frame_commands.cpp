// The main window's command prompts and enabling rules, written once as tables.
#include "papers/frame_commands.h"

#include <map>

namespace qv::papers {

namespace {

using namespace command;

// Answers, from a command id and a snapshot of the window, whether the command is enabled or
// checked and which texts belong to it. CommandEnabled() finds the id's rule in Rules() and has
// Meets() test it against the FrameState, while CommandStatusText() and CommandToolTip() each cut
// their half out of the entry that CommandPrompt() finds. The tables are constant once built on
// first use, and no window state is kept between calls, so the caller passes the current state
// each time.
const std::map<int, const char*>& Prompts() {
  static const std::map<int, const char*> prompts = {
      {kNew, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
      {kOpen, "既存のﾌｧｲﾙを開く\n開く"},
      {kSave, "作業中のﾌｧｲﾙを上書きして保存\n保存"},
      {kSaveAs, "作業中のﾌｧｲﾙを新しい名前で保存\n名前をつけて保存"},
      {kImport, "用紙情報データをファイルより読み込みます\nインポート"},
      {kExport, "現在の用紙情報をファイルに出力します\nエクスポート"},
      {kPrint, "作業中のﾌｧｲﾙを印刷\n印刷"},
      {kPrintPreview, "印刷ｲﾒｰｼﾞを表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
      {kPrintSetup, "ﾌﾟﾘﾝﾀ/印刷ｵﾌﾟｼｮﾝの変更\n印刷設定"},
      {kExit, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
      {kCut, "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n切り取り"},
      {kCopy, "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟｰ"},
      {kPaste, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n貼り付け"},
      {kNewPaper, "用紙を新規作成\n用紙作成"},
      {kEditPaper, "用紙を編集します\n用紙編集"},
      {kToggleStandardBar, "標準ﾂｰﾙ ﾊﾞｰの 表示/非表示\n標準ﾂｰﾙ ﾊﾞｰの表示切り替え"},
      {kTogglePaperBar, "用紙ﾂｰﾙ ﾊﾞｰの 表示/非表示\n用紙ﾂｰﾙ ﾊﾞｰの表示切り替え"},
      {kToggleObjectBar, "ｵﾌﾞｼﾞｪｸﾄ挿入ﾂｰﾙ ﾊﾞｰの 表示/非表示\nｵﾌﾞｼﾞｪｸﾄ挿入ﾂｰﾙ ﾊﾞｰの表示切り替え"},
      {kToggleStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示切り替え"},
      {kShowPaperList, "用紙一覧を表示します\n用紙リスト表示"},
      {kShowImageView, "イメージ編集画面を表示します\nイメージ編集表示"},
      {kCornerMarks, "ｺｰﾅｰﾄﾝﾎﾞを挿入します\nｺｰﾅｰﾄﾝﾎﾞ挿入"},
      {kInsertImage, "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞを挿入します\nｲﾒｰｼﾞ挿入"},
      {kToolText, "ﾃｷｽﾄを挿入します\nﾃｷｽﾄ挿入"},
      {kToolLine, "線分を挿入します\n線分挿入"},
      {kToolRectangle, "四角形を挿入します\n四角形挿入"},
      {kToolRoundRectangle, "角丸四角形を挿入します\n角丸四角形挿入"},
      {kToolEllipse, "円／楕円を挿入します\n円／楕円挿入"},
      {kEditText, "ﾃｷｽﾄﾃﾞｰﾀを編集します\nﾃｷｽﾄ編集"},
      {kEnlargeFull, "ｵﾌﾞｼﾞｪｸﾄを最大に拡大します\nっ最大拡大"},
      {kEnlargeWidth, "ｵﾌﾞｼﾞｪｸﾄを幅最大に拡大します\n幅最大拡大"},
      {kEnlargeLength, "ｵﾌﾞｼﾞｪｸﾄを長さ最大に拡大します\n長さ最大拡大"},
      {kBringToFront, "ｵﾌﾞｼﾞｪｸﾄを最前面に移動します\n最前面移動"},
      {kSendToBack, "ｵﾌﾞｼﾞｪｸﾄを最下面に移動します\n最下面移動"},
      {kDeleteObject, "選択されたｵﾌﾞｼﾞｪｸﾄを削除します\nｵﾌﾞｼﾞｪｸﾄの削除"},
      {kCornerMarkSettings, "ｺｰﾅｰﾄﾝﾎﾞの位置大きさを設定します\nｺｰﾅｰﾄﾝﾎﾞ設定"},
      {kProperties, "ｵﾌﾞｼﾞｪｸﾄのﾌﾟﾛﾊﾟﾃｨを表示します\nﾌﾟﾛﾊﾟﾃｨ表示"},
      {kHelp, "ﾍﾙﾌﾟの目次を表示します\nﾍﾙﾌﾟ表示"},
      {kAbout, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
      {kUndo, "直前に行った動作を元に戻す\n元に戻す"},
      {kRecentFile1, "指定のﾌｧｲﾙを開く"},
      {kRecentFile1 + 1, "指定のﾌｧｲﾙを開く"},
      {kRecentFile1 + 2, "指定のﾌｧｲﾙを開く"},
      {kRecentFile1 + 3, "指定のﾌｧｲﾙを開く"},
  };
  return prompts;
}

// When each command is enabled: the view it needs and what the image must hold.
enum class Needs { Always,
                   List,
                   Image,
                   ImageWithObjects,
                   ImagePrintable,
                   ImageSelection,
                   ImagePaste,
                   ImageTextSelection,
                   FrontMove,
                   BackMove,
                   Never };

// An id without an entry counts as Always, so kExit and the bar toggles stay enabled in both
// views; a command that depends on the state has to be listed. kShowPaperList and kShowImageView
// each need the other view to be showing.
const std::map<int, Needs>& Rules() {
  static const std::map<int, Needs> rules = {
      {kNew, Needs::Image},
      {kOpen, Needs::Image},
      {kSave, Needs::ImageWithObjects},
      {kSaveAs, Needs::ImageWithObjects},
      {kImport, Needs::List},
      {kExport, Needs::List},
      {kPrint, Needs::ImagePrintable},
      {kPrintPreview, Needs::ImagePrintable},
      {kPrintSetup, Needs::ImagePrintable},
      {kCut, Needs::ImageSelection},
      {kCopy, Needs::ImageSelection},
      {kPaste, Needs::ImagePaste},
      {kNewPaper, Needs::List},
      {kShowPaperList, Needs::Image},
      {kShowImageView, Needs::List},
      {kCornerMarks, Needs::Image},
      {kInsertImage, Needs::Image},
      {kToolText, Needs::Image},
      {kToolLine, Needs::Image},
      {kToolRectangle, Needs::Image},
      {kToolRoundRectangle, Needs::Image},
      {kToolEllipse, Needs::Image},
      {kEditText, Needs::ImageTextSelection},
      {kEnlargeFull, Needs::ImageSelection},
      {kEnlargeWidth, Needs::ImageSelection},
      {kEnlargeLength, Needs::ImageSelection},
      {kBringToFront, Needs::FrontMove},
      {kSendToBack, Needs::BackMove},
      {kDeleteObject, Needs::ImageSelection},
      {kCornerMarkSettings, Needs::Image},
      {kProperties, Needs::ImageSelection},
      {kUndo, Needs::Never},  // nothing handles undo
  };
  return rules;
}

bool Meets(Needs needs, const FrameState& s) {
  // Both −1 and an index past the last object count as no selection; with no objects, no index
  // passes.
  bool selection = s.selectedObject >= 0 && s.selectedObject < s.objectCount;
  switch (needs) {
    case Needs::Always: return true;
    case Needs::Never: return false;
    case Needs::List: return !s.imageShown;
    case Needs::Image: return s.imageShown;
    case Needs::ImageWithObjects: return s.imageShown && s.objectCount >= 1;
    // Corner marks print by themselves, so an image without objects is still printable while they
    // are on.
    case Needs::ImagePrintable: return s.imageShown && (s.objectCount >= 1 || s.cornerMarksOn);
    case Needs::ImageSelection: return s.imageShown && selection;
    case Needs::ImagePaste: return s.imageShown && s.clipboardHoldsObjects;
    // The text flag counts only together with a valid selection, so a flag left set after
    // deselecting enables nothing.
    case Needs::ImageTextSelection: return s.imageShown && selection && s.selectedIsText;
    // The last index is the front and 0 the back. Of three objects, index 2 can only go back,
    // index 0 only forward and index 1 both ways; a single object is first and last at once, so
    // neither move is enabled.
    case Needs::FrontMove: return s.imageShown && selection && s.selectedObject != s.objectCount - 1 && s.objectCount >= 2;
    case Needs::BackMove: return s.imageShown && selection && s.selectedObject > 0 && s.objectCount >= 2;
  }
  // Each enumerator returns from its own case above; this covers only a value outside the
  // enumeration.
  return false;
}

const std::map<int, const char*>& Strings() {
  static const std::map<int, const char*> strings = {
      {kStrIndicatorKana, "ｶﾅ"},
      {kStrIndicatorCaps, "CAP"},
      {kStrIndicatorNum, "NUM"},
      {kStrIndicatorScroll, "SCRL"},
      {kStrIdlePrompt, "ﾚﾃﾞｨ"},
  };
  return strings;
}

}  // namespace

// Checks no id for validity: an unknown one is reported as enabled.
bool CommandEnabled(int id, const FrameState& state) {
  auto rule = Rules().find(id);
  return Meets(rule == Rules().end() ? Needs::Always : rule->second, state);
}

// Test for a value before reading the state: an optional holding false still converts to true in a
// condition, so an unchecked bar would look checked.
std::optional<bool> CommandChecked(int id, const FrameState& state) {
  switch (id) {
    case kToggleStandardBar: return state.standardBarShown;
    case kTogglePaperBar: return state.paperBarShown;
    case kToggleObjectBar: return state.objectBarShown;
    case kToggleStatusBar: return state.statusBarShown;
    case kCornerMarks: return state.cornerMarksOn;
    default: return std::nullopt;
  }
}

std::string CommandPrompt(int id) {
  auto found = Prompts().find(id);
  return found == Prompts().end() ? std::string() : std::string(found->second);
}

// Without a line break find() gives npos and substr() keeps the whole prompt, as for the
// recent-file entries.
std::string CommandStatusText(int id) {
  std::string prompt = CommandPrompt(id);
  return prompt.substr(0, prompt.find('\n'));
}

// For kPrint this gives 印刷, the part after the line break. The npos test is needed because npos +
// 1 wraps to 0, which would return the whole prompt as the tool tip of a recent file.
std::string CommandToolTip(int id) {
  std::string prompt = CommandPrompt(id);
  std::size_t at = prompt.find('\n');
  return at == std::string::npos ? std::string() : prompt.substr(at + 1);
}

// Searches only the indicator and idle texts, so a command id gives an empty string here.
std::string FrameString(int id) {
  auto found = Strings().find(id);
  return found == Strings().end() ? std::string() : std::string(found->second);
}

}  // namespace qv::papers
