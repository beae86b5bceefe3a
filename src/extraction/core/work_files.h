// The work files left in the work directory by the scans (index files)
// and the viewers (display file), deleted when the program ends.
#pragma once

#include <string_view>

namespace zv {

inline constexpr std::string_view kDisplayFileName = "DISPLAY.TMP";

// Deletes "MAIL.IDX", "MSG.IDX", "OTH.IDX" and "DISPLAY.TMP" in that
// order; a missing file or one that cannot be deleted is passed over.
// The scan journal is never among them: one left behind belongs to a
// scan that never ended and is needed at the next start.
void RemoveWorkFiles(std::string_view work_dir);

}  // namespace zv
