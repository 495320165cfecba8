#pragma once
// Values quoted in content errors. A message stays one short line whatever the file holds: a
// long text is cut ("abc..." (61234567 characters)) and control characters are escaped.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Characters of a quoted value shown before it is cut.
inline constexpr size_t kQuotedLength = 80;

// `text` in double quotes, cut to kQuotedLength characters plus "..." and the full length.
std::string quoteValue(std::string_view text);
// `text` cut to `length` characters plus "..." when longer (no quotes, no length): for names in object paths.
std::string shortened(std::string_view text, size_t length);

}  // namespace engine
