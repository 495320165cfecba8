#pragma once
// Content files on disk: reading and parsing them into values read through ValueReader, and
// writing values back as text. This is the one place that knows the file format (JSON; // and
// /* */ comments are allowed), so the JSON library is included by content_file.cpp alone.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/value_reader.h"

namespace engine {

struct ContentFile {
    std::shared_ptr<const void> document;  // keeps the parsed values alive while readers use them
    ValueReader root;
    std::string error;                     // empty when the file was read and parsed
    bool missing = false;                  // the file does not exist

    bool ok() const { return error.empty(); }
};

// Files larger than this are refused (outside input is bounded).
inline constexpr std::uintmax_t kMaximumContentFileSize = 64u * 1024 * 1024;

ContentFile readContentFile(const std::filesystem::path& path);
ContentFile parseContent(std::string_view text);
// Text of the value `produce` writes, indented for reading and review.
std::string writeContent(const std::function<void(ValueWriter&)>& produce);

}  // namespace engine
