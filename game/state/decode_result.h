#pragma once
// Outcome of reading outside bytes: either the value or an error that says what was wrong and where.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace game {

struct DecodeError {
    std::size_t offset = 0;  // byte offset in the input where the fault was found
    std::string message;     // what was wrong, ending with the byte offset

    static DecodeError at(std::size_t offset, std::string_view what) {
        return DecodeError{offset, std::string(what) + " (at byte " + std::to_string(offset) + ")"};
    }
};

template <class T>
class DecodeResult {
public:
    DecodeResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    DecodeResult(DecodeError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Asking for the value of a failed result (or the error of a good one) throws std::bad_variant_access.
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const DecodeError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, DecodeError> state_;
};

}  // namespace game
