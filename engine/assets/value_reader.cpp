/*
 * Describes a value in a few words for error messages, and writes a float as the double its
 * shortest decimal text stands for.
 */
#include "engine/assets/value_reader.h"

#include <charconv>
#include <cstdlib>

#include "engine/assets/quoted.h"

namespace engine {

namespace {

std::string numberText(double value) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double:
    // 0.5 stays "0.5", not "0.500000".
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("a number");
}

}  // namespace

std::string ValueReader::brief() const {
    switch (kind()) {
        case ValueKind::Absent: return "nothing";
        case ValueKind::Null: return "null";
        case ValueKind::Bool: return boolean() ? "true" : "false";
        case ValueKind::Integer: return std::to_string(integer());
        case ValueKind::Number: return numberText(number());
        case ValueKind::String: return quoteValue(string());
        case ValueKind::List: return "a list";
        case ValueKind::Record: return "a record";
    }
    return "?";
}

void ValueWriter::floatNumber(float value) {
    // The shortest text that reads back as this float, then that text as a double: 0.1f is written "0.1".
    char buffer[32];
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (error != std::errc()) {
        number(static_cast<double>(value));
        return;
    }
    *end = '\0';
    number(std::strtod(buffer, nullptr));
}

}  // namespace engine
