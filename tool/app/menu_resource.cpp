// The main window's menu and accelerators.
#include "tool/app/menu_resource.h"

#include "tool/papers/frame_commands.h"

namespace {
using namespace qv::papers::command;

// Keeps the main window's menu and shortcut keys as two constant tables, handed out as spans by
// two functions. The menu is a tree written flat, so the order of the rows is part of the data: a
// row belongs to the nearest row above it with a smaller depth. kToolLine at depth 3 thus falls
// under 図形 (2), 挿入 (1) and ｵﾌﾞｼﾞｪｸﾄ (0). The keys after "\t" are text to show; the working keys
// stand in the second table, and the two must be changed together.
constexpr MenuEntry kMenu[] = {
    {0, kPopup, "ﾌｧｲﾙ(&F)"},
    {1, kNew, "新規作成(&N)\tCtrl+N"},
    {1, kOpen, "開く(&O)...\tCtrl+O"},
    {1, kSave, "上書き保存(&S)\tCtrl+S"},
    {1, kSaveAs, "名前を付けて保存(&A)..."},
    {1, kSeparator, ""},
    {1, kImport, "用紙情報インポート(&I)..."},
    {1, kExport, "用紙情報エクスポート(&E)..."},
    {1, kSeparator, ""},
    {1, kPrint, "印刷(&P)...\tCtrl+P"},
    {1, kPrintPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {1, kPrintSetup, "ﾌﾟﾘﾝﾀの設定(&R)..."},
    {1, kSeparator, ""},
    {1, kRecentFiles, "最近使ったﾌｧｲﾙ"},
    {1, kSeparator, ""},
    {1, kExit, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"},
    {0, kPopup, "編集(&E)"},
    {1, kCut, "切り取り(&T)\tCtrl+X"},
    {1, kCopy, "ｺﾋﾟｰ(&C)\tCtrl+C"},
    {1, kPaste, "貼り付け(&P)\tCtrl+V"},
    {0, kPopup, "用紙(&P)"},
    {1, kNewPaper, "用紙の新規作成(&C)..."},
    {1, kEditPaper, "用紙の編集(&E)..."},
    {0, kPopup, "表示(&V)"},
    {1, kPopup, "ﾂｰﾙ ﾊﾞｰ(&T)"},
    {2, kToggleStandardBar, "標準ボタン(&G)"},
    {2, kTogglePaperBar, "用紙(&P)"},
    {2, kToggleObjectBar, "ｵﾌﾞｼﾞｪｸﾄ挿入(&O)"},
    {1, kToggleStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
    {1, kSeparator, ""},
    {1, kShowPaperList, "用紙リスト(&F)"},
    {1, kShowImageView, "イメージ編集(&I)"},
    {0, kPopup, "ｵﾌﾞｼﾞｪｸﾄ(&O)"},
    {1, kPopup, "挿入"},
    {2, kCornerMarks, "ｺｰﾅｰﾄﾝﾎﾞ(&T)"},
    {2, kInsertImage, "ｲﾒｰｼﾞ(&I)..."},
    {2, kToolText, "ﾃｷｽﾄ(&S)"},
    {2, kPopup, "図形"},
    {3, kToolLine, "線分(&L)"},
    {3, kToolRectangle, "四角形(&R)"},
    {3, kToolRoundRectangle, "角丸四角形(&D)"},
    {3, kToolEllipse, "円／楕円(&C)"},
    {1, kEditText, "ﾃｷｽﾄ編集(&E)"},
    {1, kSeparator, ""},
    {1, kPopup, "拡大／縮小"},
    {2, kEnlargeFull, "最大(&M)"},
    {2, kEnlargeWidth, "幅最大(&W)"},
    {2, kEnlargeLength, "長さ最大(&H)"},
    {1, kPopup, "前後関係"},
    {2, kBringToFront, "最前面に移動(&F)"},
    {2, kSendToBack, "最下面に移動(&B)"},
    {1, kDeleteObject, "削除"},
    {1, kSeparator, ""},
    {1, kCornerMarkSettings, "ｺｰﾅｰﾄﾝﾎﾞ設定(&T)..."},
    {1, kProperties, "ﾌﾟﾛﾊﾟﾃｨ(&P)..."},
    {0, kPopup, "ﾍﾙﾌﾟ(&H)"},
    {1, kHelp, "目次"},
    {1, kSeparator, ""},
    {1, kAbout, "用紙設定ﾂｰﾙ のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
};

// One row per key, so a command with two keys appears twice, as kCut does for Ctrl+X and
// Shift+Del. kUndo, kNextPane and kPreviousPane have no menu row and are listed here alone.
constexpr Accelerator kAccelerators[] = {
    {kNew, "Ctrl+N"},         {kOpen, "Ctrl+O"},         {kSave, "Ctrl+S"},
    {kPrint, "Ctrl+P"},       {kCut, "Ctrl+X"},          {kCut, "Shift+Del"},
    {kCopy, "Ctrl+C"},        {kCopy, "Ctrl+Ins"},       {kPaste, "Ctrl+V"},
    {kPaste, "Shift+Ins"},    {kUndo, "Ctrl+Z"},         {kUndo, "Alt+Backspace"},
    {kNextPane, "F6"},        {kPreviousPane, "Shift+F6"},
};
}  // namespace

// The span refers to a static array, so it stays valid for the whole run.
std::span<const MenuEntry> MainMenu() { return kMenu; }
std::span<const Accelerator> MainAccelerators() { return kAccelerators; }
