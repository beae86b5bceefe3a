#include "resources/core/version.h"

namespace zv {

std::string_view ProgramVersion() { return "1.0.0"; }

}  // namespace zv
