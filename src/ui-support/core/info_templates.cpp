/*
 * Holds the information dialogs as compile-time constants and hands out references to them. Each
 * DialogTemplate is joined to a control table; the fish dialogs get their tables from FishControls
 * and their common frame from Fish, so a change in either helper reaches all five. Control ids
 * repeat between dialogs, 100 for instance, so an id identifies a control only together with its
 * dialog.
 */
#include "ui-support/core/info_templates.h"

#include <array>

namespace zv {

namespace {

constexpr ControlKind kStatic = ControlKind::StaticLeft;
constexpr ControlKind kDefault = ControlKind::DefPushButton;
constexpr ControlKind kGraphic = ControlKind::OwnerDrawn;

// OK is centred for the width set in kAbout, (180 - 36) / 2 = 72, so the two numbers change
// together.
constexpr ControlTemplate kAboutControls[] = {
    {1, kDefault, "OK", 72, 75, 36, 12},
    {kAboutEmblem, kGraphic, kClassGraphicButton, 10, 10, 16, 14},
    {kAboutName, kStatic, "ZORVIK", 34, 12, 137, 11},
    {kAboutVersion, kStatic, "Version 2.02", 120, 23, 51, 8},
    {kAboutCredit1, kStatic, "制作　渓流鱒の会", 50, 45, 81, 8},
    {kAboutCredit2, kStatic, "BBS会員ID ZVK00001", 53, 53, 82, 6},
    {kAboutCredit3, kStatic, "NET会員ID ZV-00001", 53, 60, 80, 6},
};

// The terms of the MIT licence (LICENSE) in three paragraphs: what
// anyone may do with the program, the notice that must go with every
// copy, and no warranty; then the signature.
constexpr ControlTemplate kTermsControls[] = {
    {1, kDefault, "OK", 98, 118, 36, 12},
    {kTermsFree, kStatic,
     "ZORVIK は MIT ライセンスのフリーソフトウェアです。どなたでも無料で、"
     "使用、複製、改変、結合、掲載、配布、サブライセンス、販売ができます。",
     10, 8, 212, 28},
    {kTermsCopies, kStatic,
     "ただし、著作権表示「Copyright (c) 2026 The ZORVIK developers」と"
     "この許諾表示を、すべての複製または重要な部分に記載してください。",
     10, 38, 212, 28},
    {kTermsNoWarranty, kStatic,
     "このソフトウェアは「現状のまま」提供され、何の保証もありません。"
     "作者も著作権者も、使用によって生じたいかなる損害にも責任を負いません。",
     10, 68, 212, 28},
    {kTermsSignature, kStatic, "BBS ID ZVK00001   1996.3", 108, 100, 111, 8},
};

// Designated initialisers must stay in the order in which DialogTemplate declares its members.
constexpr DialogTemplate kAbout{
    .name = "ABOUTDISP",
    .caption = "バージョン情報",
    .x = 60,
    .y = 25,
    .w = 180,
    .h = 95,
    .style = kModalDialogStyle,
    .font = {},
    .controls = kAboutControls,
};

// The width of 232 centres OK at (232 - 36) / 2 = 98. The paragraphs in kTermsControls are 28 high
// and start 30 apart, so a longer text needs everything below it moved, and perhaps a greater
// height here.
constexpr DialogTemplate kTerms{
    .name = "SENDINGDISP",
    .caption = "配　布　条　件",
    .x = 34,
    .y = 3,
    .w = 232,
    .h = 140,
    .style = kModalDialogStyle,
    .font = {},
    .controls = kTermsControls,
};

// The fish dialogs differ only in their texts and the first line's width.
constexpr std::array<ControlTemplate, 3> FishControls(std::string_view line,
                                                      int line_w,
                                                      std::string_view text,
                                                      int text_w, int text_h) {
  // The text starts at y 20 and OK at y 50, so text_h can reach 30 before they overlap; the
  // largest in use is 23. The two outer pairs of braces belong to std::array and the array inside
  // it.
  return {{{1, kDefault, "OK", 72, 50, 36, 12},
           {kFishLine, kStatic, line, 10, 10, line_w, 8},
           {kFishText, kStatic, text, 10, 20, text_w, text_h}}};
}

constexpr auto kRainbowControls =
    FishControls("私はレインボウトラウト君でぇ～す！", 138,
                 "ブルックトラウト君と同じ移民鱒だけど、"
                 "皆は虹鱒って呼んでますネ。",
                 162, 17);
constexpr auto kYamameControls =
    FishControls("私はヤマメちゃんでぇ～す！", 109,
                 "アマゴちゃんに似てるけど、朱色の点がないのよね。"
                 "渓流の女王様って私のことヨ。",
                 161, 17);
constexpr auto kIwanaControls =
    FishControls("私は岩魚君でぇ～す！", 109,
                 "昔はアメマスだったんだけど、"
                 "知らない間に川に取り残されちゃった。",
                 162, 17);
constexpr auto kBulckControls =
    FishControls("私はブルックトラウトくんでぇ～す！", 138,
                 "移民鱒の仲間で、岩魚君とは従兄弟同士なんでぇす。", 161, 17);
// One ideographic space after "でしょ。" and no closing full stop.
constexpr auto kAmagoControls = FishControls(
    "私はアマゴちゃんでぇ～す！", 109,
    "ヤマメちゃんに似てるけど、よぉ～く見ると朱色の点があるでしょ。"
    "　渓流の宝石って私のことヨ",
    160, 23);

// The span does not keep its array alive, so each control table is a named constant with static
// storage; the result of FishControls must not be passed in directly.
constexpr DialogTemplate Fish(std::string_view name, std::string_view caption,
                              std::span<const ControlTemplate> controls) {
  return {.name = name,
          .caption = caption,
          .x = 14,
          .y = 16,
          .w = 180,
          .h = 70,
          .style = kModalDialogStyle,
          .font = {},
          .controls = controls};
}

constexpr DialogTemplate kRainbow =
    Fish("RAINBOW", "レインボウトラウト", kRainbowControls);
constexpr DialogTemplate kYamame = Fish("YAMAME", "ヤマメ", kYamameControls);
constexpr DialogTemplate kIwana = Fish("IWANA", "岩魚", kIwanaControls);
constexpr DialogTemplate kBulck =
    Fish("BULCK", "ブルックトラウト", kBulckControls);
constexpr DialogTemplate kAmago = Fish("AMAGO", "アマゴ", kAmagoControls);

}  // namespace

// These constants need no run-time initialisation, so the references can be used even while other
// static objects are being set up, and repeated calls return the same object.
const DialogTemplate& AboutTemplate() { return kAbout; }
const DialogTemplate& TermsTemplate() { return kTerms; }
const DialogTemplate& RainbowTemplate() { return kRainbow; }
const DialogTemplate& YamameTemplate() { return kYamame; }
const DialogTemplate& IwanaTemplate() { return kIwana; }
const DialogTemplate& BulckTemplate() { return kBulck; }
const DialogTemplate& AmagoTemplate() { return kAmago; }

}  // namespace zv
