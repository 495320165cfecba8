/*
 * Copies each log line into every live Capture, then prints it to stderr unless captures exist and
 * all are silent. Captures join a shared list when constructed and leave it when destroyed.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"

namespace engine::log {
namespace {

// Built on first use, so a Capture made during static initialisation finds it ready. The pointers
// are not owned.
std::vector<Capture*>& captures() {
    static std::vector<Capture*> list;
    return list;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

Capture::Capture(bool silent) : silent_(silent) { captures().push_back(this); }

Capture::~Capture() {
    auto& list = captures();
    // Removes by address, so captures may end in any order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool Capture::contains(std::string_view text) const { return count(text) > 0; }

bool Capture::containsPrefix(std::string_view prefix) const {
    return std::any_of(messages_.begin(), messages_.end(),
                       [&](const LogMessage& m) { return std::string_view(m.text).starts_with(prefix); });
}

size_t Capture::count(std::string_view text) const {
    // Compares whole lines: "door" does not count "door open".
    return static_cast<size_t>(std::count_if(messages_.begin(), messages_.end(),
                                             [&](const LogMessage& m) { return m.text == text; }));
}

void write(LogLevel level, std::string_view text, const GameObject* context) {
    // The name is copied, so a captured message stays readable after its object is freed.
    LogMessage message{level, std::string(text), context ? context->name() : std::string()};
    // One non-silent capture is enough to print, and the line still prints once however many there
    // are.
    bool print = captures().empty();
    for (Capture* capture : captures()) {
        capture->messages_.push_back(message);
        if (!capture->silent_) print = true;
    }
    if (!print) return;
    // An object with an empty name prints like no context.
    if (message.context.empty()) {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), message.text.c_str());
    } else {
        std::fprintf(stderr, "[%s] %s (%s)\n", levelName(level), message.text.c_str(), message.context.c_str());
    }
}

void info(std::string_view text, const GameObject* context) { write(LogLevel::Info, text, context); }
void warning(std::string_view text, const GameObject* context) { write(LogLevel::Warning, text, context); }
void error(std::string_view text, const GameObject* context) { write(LogLevel::Error, text, context); }

}  // namespace engine::log
