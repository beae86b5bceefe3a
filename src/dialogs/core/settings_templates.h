// Templates of the settings dialogs: the base date dialog, the three
// directory dialogs, the mail keyword dialog and the board and other
// keyword list and detail dialogs.
#pragma once

#include "resources/core/dialog_template.h"

namespace zv {

const DialogTemplate& BaseDateTemplate();         // "SETTINGDATE"
const DialogTemplate& DefaultLogTemplate();       // "SETDEFLOG"
const DialogTemplate& AccumulationDirTemplate();  // "SETDEFSMRY"
const DialogTemplate& WorkDirTemplate();          // "SETDEFWORK"
const DialogTemplate& MailKeywordTemplate();      // "SETMALKEY"
const DialogTemplate& BoardListTemplate();        // "SETMSGKEY"
const DialogTemplate& BoardDetailTemplate();      // "SETMSGDTL"
const DialogTemplate& OtherListTemplate();        // "SETOTHKEY"
const DialogTemplate& OtherDetailTemplate();      // "SETOTHDTL"

}  // namespace zv
