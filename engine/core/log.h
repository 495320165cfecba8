#pragma once
// The game's log. Every line may name a context object (the scene object it is about);
// tests capture lines to assert on the exact texts the game prints.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class LogLevel { Info, Warning, Error };

struct LogMessage {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string context;  // name of the context object, empty when there is none
};

namespace log {

void info(std::string_view text, const GameObject* context = nullptr);
void warning(std::string_view text, const GameObject* context = nullptr);
void error(std::string_view text, const GameObject* context = nullptr);
void write(LogLevel level, std::string_view text, const GameObject* context = nullptr);

// Collects every line written while it lives (nested captures each see every line).
// Lines are still printed unless `silent` is true.
class Capture {
public:
    explicit Capture(bool silent = true);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<LogMessage>& messages() const { return messages_; }
    bool contains(std::string_view text) const;            // some line equals text
    bool containsPrefix(std::string_view prefix) const;    // some line starts with prefix
    size_t count(std::string_view text) const;             // lines equal to text
    void clear() { messages_.clear(); }

private:
    friend void write(LogLevel, std::string_view, const GameObject*);
    std::vector<LogMessage> messages_;
    bool silent_;
};

}  // namespace log
}  // namespace engine
