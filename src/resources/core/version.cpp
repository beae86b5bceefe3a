/*
 * Gives out the version text set by the build's ZORVIK_VERSION.
 */
#include "resources/core/version.h"

#include "zorvik_version.h"

namespace zv {

std::string_view ProgramVersion() { return ZORVIK_VERSION; }

}  // namespace zv
