// Templates of the information dialogs: version information, the
// distribution terms and the five fish dialogs.
#pragma once

#include "resources/core/dialog_template.h"

namespace zv {

const DialogTemplate& AboutTemplate();  // "ABOUTDISP"
const DialogTemplate& TermsTemplate();  // "SENDINGDISP"
const DialogTemplate& RainbowTemplate();
const DialogTemplate& YamameTemplate();
const DialogTemplate& IwanaTemplate();
const DialogTemplate& BulckTemplate();  // the brook trout
const DialogTemplate& AmagoTemplate();

// Ids of the controls the dialogs dress.
enum InfoControlId : int {
  kAboutEmblem = 100,   // graphic button with "ZV1"; opens nothing
  kAboutName = 101,     // "ZORVIK"
  kAboutVersion = 102,  // "Version 2.02"
  kAboutCredit1 = 104,  // the maker's interest group
  kAboutCredit2 = 105,  // member ID on the BBS service
  kAboutCredit3 = 106,  // member ID on the other online service
  kTermsFree = 100,     // the three paragraphs of the terms
  kTermsCopies = 102,
  kTermsNoWarranty = 103,
  kTermsSignature = 104,
  kFishLine = 100,  // first-person line of a fish dialog
  kFishText = 101,  // its wrapped second text
};

}  // namespace zv
