#include "foundation/core/desktop_claims.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/core/workspace_lock.h"

namespace zv {

namespace {

struct Claim {
  std::string dir;
  WorkspaceLock lock;
};

std::vector<Claim>& Claims() {
  static std::vector<Claim> claims;
  return claims;
}

}  // namespace

bool ClaimForDesktop(std::string_view dir) {
  WorkspaceLock lock;
  if (lock.TryAcquireFile(WorkspaceLockPath(dir, kDesktopLockName))) {
    Claims().push_back({std::string(dir), std::move(lock)});
    return true;
  }
  return !lock.error().empty();
}

bool MoveDesktopClaim(std::string_view from, std::string_view to) {
  std::vector<Claim>& claims = Claims();
  if (claims.empty() || from == to) return true;
  if (!ClaimForDesktop(to)) return false;
  // The last claim of `from`: a work directory that is the start-up
  // directory too keeps the start-up directory's own claim.
  for (auto it = claims.rbegin(); it != claims.rend(); ++it) {
    if (it->dir == from) {
      claims.erase(std::next(it).base());
      break;
    }
  }
  return true;
}

void ReleaseDesktopClaims() { Claims().clear(); }

}  // namespace zv
