/*
 * Hashes a Message-ID's bytes as they stand, so letter case counts.
 */
#include "export/core/message_id_set.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace zv {

std::uint64_t MessageIdHash(std::string_view message_id) {
  return XXH3_64bits(message_id.data(), message_id.size());
}

}  // namespace zv
