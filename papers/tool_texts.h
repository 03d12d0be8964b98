// Texts of the paper settings tool's paper management: the string table by resource number
// and the fixed texts of its paper dialogs and checks (UTF-8).
#pragma once

#include <string>

namespace qv::papers {

// String table entries by resource number; an unknown number gives an empty string.
std::string ToolString(int id);

inline constexpr int kStrAppTitle = 57344;  // "用紙設定ツール"
inline constexpr int kStrWizardCaption = 102;
inline constexpr int kStrPaperTypeFirst = 300;   // 300 + paper type
inline constexpr int kStrRibbonTypeFirst = 305;  // 305 + ribbon type
inline constexpr int kStrImportCaption = 513;
inline constexpr int kStrReadFailed = 514;
inline constexpr int kStrNotPaperFile = 515;
inline constexpr int kStrExportCaption = 516;
inline constexpr int kStrWriteFailed = 517;
inline constexpr int kStrObjectCaption = 519;
inline constexpr int kStrObjectQuestion = 520;
inline constexpr int kStrOldFileHeader = 600;  // never written nor accepted
inline constexpr int kStrFileHeader9x = 602;
inline constexpr int kStrFileHeaderNt = 603;
inline constexpr int kStrWizardHelp1 = 1400;
inline constexpr int kStrWizardHelp2 = 1401;
inline constexpr int kStrHeldPaperCaption = 530;
inline constexpr int kStrHeldPaperQuestion = 531;
inline constexpr int kStrImportQuestion = 532;  // %d papers of the file, %d papers now

namespace text {
// Captions.
inline constexpr char kRegisterCaption[] = "用紙の登録";
inline constexpr char kCreateCaption[] = "用紙の作成";
inline constexpr char kDeleteCaption[] = "用紙の削除";
inline constexpr char kPendingCaption[] = "用紙変更内容の登録";
// Paper name checks.
inline constexpr char kNameMissing[] = "用紙名を入力して下さい。";
inline constexpr char kNameInvalid[] = "用紙名が無効です。";
inline constexpr char kNameTooLong[] = "用紙名が３０文字を超えています。";
inline constexpr char kNameDuplicate[] = "用紙名が重複しています。";
inline constexpr char kCopyNameDuplicate[] = "コピー用紙名が重複しています。";
// Size and adjustment checks.
inline constexpr char kWidthOutOfRange[] = "用紙幅が有効範囲外です。";
inline constexpr char kLengthOutOfRange[] = "用紙長が有効範囲外です。";
inline constexpr char kMarginsOutOfRange[] = "余白の設定、または用紙サイズと余白の関係が有効範囲外です。";
inline constexpr char kPositionOutOfRange[] = "位置微調値が有効範囲外です。";
inline constexpr char kDensityOutOfRange[] = "濃度微調値が有効範囲外です。";
inline constexpr char kVoltageOutOfRange[] = "ﾘﾎﾞﾝﾓｰﾀ駆動電圧微調値が有効範囲外です。";
// Questions.
inline constexpr char kDeleteQuestionTail[] = "　を削除します。\r\nよろしいですか？";
inline constexpr char kPendingQuestion[] = "変更内容が登録されていません。\r\n登録しますか？";
// Table store.
inline constexpr char kStoreFailed[] = "用紙の登録に失敗しました。";
// A registration refused: another program stored the printer's papers since they were read.
inline constexpr char kStoredTableChanged[] = "他のプログラムが用紙を変更しました。\r\n最新の用紙を読み込みます。";
// The framework's data-exchange messages (%1, %2 replaced).
inline constexpr char kEnterInteger[] = "整数を入力してください。";
inline constexpr char kEnterPositiveInteger[] = "正の整数を入力してください。";
inline constexpr char kEnterIntegerRange[] = "%1 から %2 までの整数を入力してください。";
inline constexpr char kEnterAtMost[] = "%1 文字以内で入力してください。";
// Prefix of a copied paper's name, in the system code page: "ｺﾋﾟ-".
inline constexpr char kCopyPrefixAnsi[] = "\xBA\xCB\xDF-";
}  // namespace text

// "%1"/"%2" replaced by the numbers, as the framework formats its messages.
std::string FormatRangeMessage(int low, int high);
std::string FormatLengthMessage(int maxChars);
// The import question with the number of papers the file holds and of those it replaces.
std::string FormatImportQuestion(int filePapers, int currentPapers);

}  // namespace qv::papers
