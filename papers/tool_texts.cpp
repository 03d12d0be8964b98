// String table of the paper settings tool's paper management.
#include "papers/tool_texts.h"

#include <map>

namespace qv::papers {

namespace {
// Turns resource numbers and counts into finished message texts. ToolString looks a number up in
// one table, which is built on first use and shared from then on, while the Format functions fill
// the placeholders of a fixed text or a table entry. Results are new strings, so a caller may
// change them without touching the table.
const std::map<int, const char*>& Table() {
  // Entries 300 to 304 belong to kStrPaperTypeFirst plus the paper type and 305 to 310 to
  // kStrRibbonTypeFirst plus the ribbon type, so their order must follow those values, and a sixth
  // paper type would run into 305.
  static const std::map<int, const char*> table = {
      {kStrAppTitle, "用紙設定ツール"},
      {kStrWizardCaption, "Wizard"},
      {300, "名刺"},
      {301, "はがき"},
      {302, "カード"},
      {303, "封筒"},
      {304, "その他"},
      {305, "幅広"},
      {306, "幅狭"},
      {307, "幅広（メタリック）"},
      {308, "幅狭（メタリック）"},
      {309, "幅広（剥離板使用）"},
      {310, "幅狭（剥離板使用）"},
      {kStrImportCaption, "用紙のインポート"},
      {kStrReadFailed, "ファイルの読み込みに失敗しました。"},
      {kStrNotPaperFile, "読み込んだファイルは用紙情報ファイルではありません。"},
      {kStrExportCaption, "用紙のエクスポート"},
      {kStrWriteFailed, "ファイルの書き込みに失敗しました。"},
      {kStrObjectCaption, "オブジェクトの削除"},
      {kStrObjectQuestion, "登録されたオブジェクトはすべて削除されます。\r\nよろしいですか？"},
      {kStrOldFileHeader, "ZAM QV-610 / QV-620 LABEL DATA FILE\r\n"},
      {kStrFileHeader9x, "ZAM QV-610 / QV-620 LABEL 0001 FILE\r\n"},
      {kStrFileHeaderNt, "ZAM QV-610 / QV-620 LABEL 0002 FILE\r\n"},
      {kStrWizardHelp1, "＜用紙作成　－　その１＞\r\nこのウィザードを使うと新規に用紙を登録できます。\r\n用紙名、用紙の幅、長さなどを指定します。\r\n\r\n各種微調値については、指定できません。\r\n本ウィザードにて用紙登録後、必要に応じて用紙情報を編集してください。\r\n\r\n【用紙名】\r\n任意の用紙名を指定します。最大３０文字で入力してください。\r\n既に登録してある用紙名と同じ用紙名にならないように入力します。\r\n\r\n【用紙の種類】\r\n名刺、はがき、カード、封筒、その他から選択して下さい。\r\n用紙の種類により、用紙の幅、長さの初期値が決定します。"},
      {kStrWizardHelp2, "＜用紙作成　－　その２＞\r\n【幅】\r\n設定範囲：４５mm～１２０ｍｍ\r\n実際に印刷可能な幅は中央の１０４ｍｍです。\r\n幅の指定が１０４ｍｍを超えた場合は、以下の条件を満たすように左右の余白で調整する必要があります。\r\n条件：左余白＋右余白≧指定幅－１０４\r\n\r\n【長さ】\r\n指定範囲：５５ｍｍ～３００ｍｍ\r\n\r\n【上下余白】\r\n指定範囲：０ｍｍ～長さ－１０ｍｍ\r\n但し、上下余白を加算した長さが、用紙の長さ以下になるように設定してください。\r\n上余白＋下余白≦長さ－１０ｍｍ\r\n\r\n【左右余白】\r\n指定範囲：０～幅－１０ｍｍ\r\n但し、左右余白を加算した長さが、用紙の幅以下になるように設定してください。\r\n左余白＋右余白≦幅－１０ｍｍ\r\n\r\n※リボン幅の情報は、ここで指定した用紙幅により、幅狭、幅広のどちらかに決定されます。必要に応じて用紙編集にて変更してください。\r\n（用紙幅が６０ｍｍ以上で、リボン幅は幅広の設定となります。）"},
      {kStrHeldPaperCaption, "カットした用紙の破棄"},
      {kStrHeldPaperQuestion, "カットした用紙がペーストされていません。\r\n破棄しますか？"},
      {kStrImportQuestion, "ファイルの用紙 %d 件で、現在の用紙 %d 件を置き換えます。\r\nよろしいですか？"},
  };
  return table;
}

std::string ReplaceAll(std::string text, const std::string& key, const std::string& value) {
  // The search resumes behind the inserted value, so a value containing the key is not replaced
  // again. The key must not be empty: find would match everywhere and the loop would not end.
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}
}  // namespace

std::string ToolString(int id) {
  auto found = Table().find(id);
  return found == Table().end() ? std::string() : std::string(found->second);
}

std::string FormatRangeMessage(int low, int high) {
  // 45 and 120 give "45 から 120 までの整数を入力してください。".
  return ReplaceAll(ReplaceAll(text::kEnterIntegerRange, "%1", std::to_string(low)), "%2",
                    std::to_string(high));
}

std::string FormatLengthMessage(int maxChars) {
  return ReplaceAll(text::kEnterAtMost, "%1", std::to_string(maxChars));
}

std::string FormatImportQuestion(int filePapers, int currentPapers) {
  std::string text = ToolString(kStrImportQuestion);
  for (int count : {filePapers, currentPapers}) {
    // Each pass fills the first %d still left, so the order of the counts matters: 12 and 8 put 12
    // at the file's papers and 8 at the current ones.
    std::size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
  }
  return text;
}

}  // namespace qv::papers
