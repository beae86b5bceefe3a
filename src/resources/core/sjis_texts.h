// The Japanese byte strings that the core compares with file data or
// writes into files, as Shift-JIS (code page 932) byte literals, each
// with its text in the comment above it. The core never converts text;
// these constants are the only place where its Japanese words live.
//
// To add one: write the constant below, then add a line to kSjisTexts
// at the end of this file; the test converts every line of the table
// and compares it with its UTF-8 text.
#pragma once

#include <string_view>

namespace zv::sjis {

// 番号またはコマンド — prompt of the BBS service (18 bytes)
inline constexpr std::string_view kPromptNumberOrCommand =
    "\x94\xd4\x8d\x86\x82\xdc\x82\xbd\x82\xcd\x83\x52\x83\x7d\x83\x93\x83\x68";
// コマンド — prompt of the BBS service (8 bytes)
inline constexpr std::string_view kPromptCommand =
    "\x83\x52\x83\x7d\x83\x93\x83\x68";
// 発信者： — line of a mail's sender; default mail keyword
inline constexpr std::string_view kSenderMark =
    "\x94\xad\x90\x4d\x8e\xd2\x81\x46";
// 文書名： — line of a mail's document name
inline constexpr std::string_view kDocumentNameMark =
    "\x95\xb6\x8f\x91\x96\xbc\x81\x46";
// ★タイトル — title line of a board or other message
inline constexpr std::string_view kTitleMark =
    "\x81\x9a\x83\x5e\x83\x43\x83\x67\x83\x8b";
// ﾒｰﾙ — kind word of a message-list line (half-width)
inline constexpr std::string_view kKindMail = "\xd2\xb0\xd9";
// ﾒｯｾｰｼﾞ — kind word of a message-list line (half-width)
inline constexpr std::string_view kKindMessage = "\xd2\xaf\xbe\xb0\xbc\xde";
// ﾌﾘｰ — kind word of a message-list line (half-width)
inline constexpr std::string_view kKindFree = "\xcc\xd8\xb0";
// メッセージ： — title-list label prefix of a board entry
inline constexpr std::string_view kMessageLabel =
    "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x81\x46";
// 任意指定： — title-list label prefix of an other entry
inline constexpr std::string_view kOtherLabel =
    "\x94\x43\x88\xd3\x8e\x77\x92\xe8\x81\x46";
// 　【抽出】 — title-list label suffix, extracted list
inline constexpr std::string_view kExtractedSuffix =
    "\x81\x40\x81\x79\x92\x8a\x8f\x6f\x81\x7a";
// 　【累積】 — title-list label suffix, accumulated list
inline constexpr std::string_view kAccumulatedSuffix =
    "\x81\x40\x81\x79\x97\xdd\x90\xcf\x81\x7a";
// 受信メール — default display title of the mail entry
inline constexpr std::string_view kDefaultMailTitle =
    "\x8e\xf3\x90\x4d\x83\x81\x81\x5b\x83\x8b";
// ボードＭＳＧタイトル — default display title of a board entry
inline constexpr std::string_view kDefaultBoardTitle =
    "\x83\x7b\x81\x5b\x83\x68\x82\x6c\x82\x72\x82\x66\x83\x5e\x83\x43\x83\x67"
    "\x83\x8b";
// ボードＭＳＧキーワード — default keyword of a board entry
inline constexpr std::string_view kDefaultBoardKeyword =
    "\x83\x7b\x81\x5b\x83\x68\x82\x6c\x82\x72\x82\x66\x83\x4c\x81\x5b\x83\x8f"
    "\x81\x5b\x83\x68";
// 任意抽出ＭＳＧタイトル — default display title of an other entry
inline constexpr std::string_view kDefaultOtherTitle =
    "\x94\x43\x88\xd3\x92\x8a\x8f\x6f\x82\x6c\x82\x72\x82\x66\x83\x5e\x83\x43"
    "\x83\x67\x83\x8b";
// 任意抽出ＭＳＧキーワード — default keyword of an other entry
inline constexpr std::string_view kDefaultOtherKeyword =
    "\x94\x43\x88\xd3\x92\x8a\x8f\x6f\x82\x6c\x82\x72\x82\x66\x83\x4c\x81\x5b"
    "\x83\x8f\x81\x5b\x83\x68";
// The mail entry's default keyword is the sender line's mark.
inline constexpr std::string_view kDefaultMailKeyword = kSenderMark;

// Ends the date of every header line ("---<<Mail06/12/95>>--- ...").
inline constexpr std::string_view kSelectingTextMark =
    ">>--- Selecting Text ---------------";
// What the readers of accumulation files test a header line for: the
// mark's first 25 bytes.
inline constexpr std::string_view kSelectingTextMarkAsRead =
    kSelectingTextMark.substr(0, 25);
// The header prefixes of the three sets, each directly followed by the date.
inline constexpr std::string_view kMailHeaderPrefix = "---<<Mail";
inline constexpr std::string_view kBoardHeaderPrefix = "---<<Message";
inline constexpr std::string_view kOtherHeaderPrefix = "---<<Other";

struct SjisText {
  std::string_view name;   // the constant's name, for test messages
  std::string_view bytes;  // Shift-JIS
  std::string_view utf8;   // the same text in UTF-8
};

// Every constant above with its UTF-8 text.
inline constexpr SjisText kSjisTexts[] = {
    {"kPromptNumberOrCommand", kPromptNumberOrCommand, "番号またはコマンド"},
    {"kPromptCommand", kPromptCommand, "コマンド"},
    {"kSenderMark", kSenderMark, "発信者："},
    {"kDocumentNameMark", kDocumentNameMark, "文書名："},
    {"kTitleMark", kTitleMark, "★タイトル"},
    {"kKindMail", kKindMail, "ﾒｰﾙ"},
    {"kKindMessage", kKindMessage, "ﾒｯｾｰｼﾞ"},
    {"kKindFree", kKindFree, "ﾌﾘｰ"},
    {"kMessageLabel", kMessageLabel, "メッセージ："},
    {"kOtherLabel", kOtherLabel, "任意指定："},
    {"kExtractedSuffix", kExtractedSuffix, "　【抽出】"},
    {"kAccumulatedSuffix", kAccumulatedSuffix, "　【累積】"},
    {"kDefaultMailTitle", kDefaultMailTitle, "受信メール"},
    {"kDefaultBoardTitle", kDefaultBoardTitle, "ボードＭＳＧタイトル"},
    {"kDefaultBoardKeyword", kDefaultBoardKeyword, "ボードＭＳＧキーワード"},
    {"kDefaultOtherTitle", kDefaultOtherTitle, "任意抽出ＭＳＧタイトル"},
    {"kDefaultOtherKeyword", kDefaultOtherKeyword, "任意抽出ＭＳＧキーワード"},
};

}  // namespace zv::sjis
