#include "game/state/general_number_format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace game {

std::string formatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";  // also -0

    // to_chars never looks at the locale; general format with precision 7 is printf's %.7g.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    if (result.ec != std::errc()) return "NaN";  // cannot happen with this buffer size
    std::string text(buffer, result.ptr);
    if (const auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

}  // namespace game
