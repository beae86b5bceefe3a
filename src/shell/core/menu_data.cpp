/*
 * Holds the main window's menu bar as constant tables: one array of id and text pairs for each
 * popup, gathered with their titles by kMainMenu. MainMenuData gives out a view of that table, so
 * nothing is built or copied at run time. The ids are the command ids that the dispatcher switches
 * on.
 */
#include "shell/core/menu_data.h"

#include <array>

#include "shell/core/commands.h"

namespace zv {

namespace {

constexpr MenuItemData kFile[] = {
    {kCmdSelectLog, "ﾛｸﾞﾌｧｲﾙ指定"},
    {kCmdBaseDate, "日付指定"},
    {kCmdExportMessages, "ﾒｯｾｰｼﾞ書出し..."},
    {0, ""},
    {kCmdExit, "ﾌﾟﾛｸﾞﾗﾑ終了"},
};
constexpr MenuItemData kEdit[] = {
    {kCmdExtract, "ﾒｯｾｰｼﾞ抽出"},
    {kCmdImportLogs, "ﾛｸﾞ一括取込..."},
};
constexpr MenuItemData kView[] = {
    {kCmdLogDump, "入力ﾛｸﾞ表示"},
    {kCmdExtractedList, "抽出ﾒｯｾｰｼﾞ表示"},
    {kCmdAccumulatedList, "累積ﾒｯｾｰｼﾞ表示"},
    {kCmdSearchMessages, "ﾒｯｾｰｼﾞ検索..."},
};
constexpr MenuItemData kOptions[] = {
    {kCmdDefaultLog, "ﾃﾞｨﾌｫﾙﾄ･ﾛｸﾞﾌｧｲﾙ"}, {kCmdAccumulationDir, "累積ﾃﾞｨﾚｸﾄﾘ"},
    {kCmdWorkDir, "作業ﾃﾞｨﾚｸﾄﾘ"},        {0, ""},
    {kCmdMailKeyword, "ﾒｰﾙ･ｷｰﾜｰﾄﾞ"},     {kCmdBoardKeyword, "ﾒｯｾｰｼﾞ･ｷｰﾜｰﾄﾞ"},
    {kCmdOtherKeyword, "任意ｷｰﾜｰﾄﾞ"},
};
constexpr MenuItemData kHelp[] = {
    {kCmdHelpContents, "ヘルプの目次"},
    {kCmdHelpOnHelp, "ヘルプの使い方"},
    {0, ""},
    {kCmdAbout, "バージョン情報"},
    {0, ""},
    {kCmdTerms, "配布条件"},
};

// The popups refer to the arrays above through spans, which own nothing, so those arrays need
// static storage. The size is written out: a sixth popup needs it raised.
constexpr std::array<MenuPopupData, 5> kMainMenu = {{
    {"ﾌｧｲﾙ", kFile},
    {"編集", kEdit},
    {"表示", kView},
    {"ｵﾌﾟｼｮﾝ", kOptions},
    {"ﾍﾙﾌﾟ", kHelp},
}};

}  // namespace

std::span<const MenuPopupData> MainMenuData() { return kMainMenu; }

}  // namespace zv
