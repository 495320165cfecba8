#include "engine/assets/quoted.h"

#include <cstdio>

namespace engine {
namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters, not bytes: a UTF-8 sequence counts once.
size_t characters(std::string_view text) {
    size_t count = 0;
    for (char c : text) count += continuation(c) ? 0 : 1;
    return count;
}

// The first `length` characters of `text`, never half a UTF-8 sequence.
std::string_view head(std::string_view text, size_t length) {
    size_t end = 0;
    for (size_t seen = 0; end < text.size(); ++end) {
        if (!continuation(text[end]) && seen++ == length) break;
    }
    return text.substr(0, end);
}

// Control characters as escapes, so a message stays on its line; quotes too inside quotes.
void appendEscaped(std::string& out, std::string_view text, bool inQuotes) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (inQuotes && (c == '"' || c == '\\')) {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            out += code;
        } else {
            out += c;
        }
    }
}

}  // namespace

std::string quoteValue(std::string_view text) {
    std::string out = "\"";
    std::string_view shown = head(text, kQuotedLength);
    appendEscaped(out, shown, true);
    if (shown.size() == text.size()) return out + "\"";
    out += "...\" (";
    out += std::to_string(characters(text));
    out += " characters)";
    return out;
}

std::string shortened(std::string_view text, size_t length) {
    std::string_view shown = head(text, length);
    std::string out;
    appendEscaped(out, shown, false);
    if (shown.size() != text.size()) out += "...";
    return out;
}

}  // namespace engine
