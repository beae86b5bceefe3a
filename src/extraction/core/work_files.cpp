/*
 * Joins each fixed work file name to the work directory and removes those whose path passes
 * PathFits, one after another.
 */
#include "extraction/core/work_files.h"

#include "extraction/core/scanners.h"
#include "foundation/core/file_system.h"
#include "settings/core/date_templates.h"

namespace zv {

void RemoveWorkFiles(std::string_view work_dir) {
  for (std::string_view name :
       {kMailIndexName, kBoardIndexName, kOtherIndexName, kDisplayFileName}) {
    const std::string path = JoinPath(work_dir, name);
    if (PathFits(path)) RemoveFile(path);  // failures pass without a word
  }
}

}  // namespace zv
