// The desktop program's hold on its workspace while it runs: the desktop
// lock (kDesktopLockName) of its start-up directory and of its work
// directory. A second desktop program finds either taken and ends, so
// two programs never share one display file. Nothing else takes these
// locks; a run of zorvik-cli goes on beside the desktop program.
#pragma once

#include <string_view>

namespace zv {

// Claims dir for this program; false when another program holds it. A
// lock file that cannot be made (a directory not there yet) keeps
// nobody out.
bool ClaimForDesktop(std::string_view dir);

// Moves one claim from `from` to `to` (the work directory changed): `to`
// claimed first, then `from` let go. False, with nothing changed, when
// another program holds `to`. True at once while this program holds no
// claims at all (a program that is not the desktop one).
bool MoveDesktopClaim(std::string_view from, std::string_view to);

// Lets go of every claim.
void ReleaseDesktopClaims();

}  // namespace zv
