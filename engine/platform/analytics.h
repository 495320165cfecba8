#pragma once
// Where the game's analytics go: design events ("Scene:Started:Intro", with an optional number),
// error reports with a severity, and the engine channel's named events with named values
// ("storyPointDone" with "id" and "title").
//
// Game code sends through `analytics()`. Sending can be switched off entirely with
// `setAnalyticsEnabled(false)`; nothing else in the game changes when it is.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class AnalyticsSeverity { Debug, Info, Warning, Error, Critical };

// "debug", "info", "warning", "error", "critical".
const char* analyticsSeverityName(AnalyticsSeverity severity);

using AnalyticsValue = std::variant<int, float, std::string>;

struct AnalyticsField {
    std::string name;
    AnalyticsValue value;
};

// A named event's values, in the order they were given.
using AnalyticsFields = std::vector<AnalyticsField>;

class AnalyticsSink {
public:
    // A sink that goes away while installed uninstalls itself.
    virtual ~AnalyticsSink();

    virtual void designEvent(std::string_view name, std::optional<float> number = std::nullopt) = 0;
    virtual void errorReport(std::string_view message, AnalyticsSeverity severity) = 0;
    virtual void namedEvent(std::string_view name, const AnalyticsFields& values) = 0;
};

// Drops everything.
class NullAnalytics final : public AnalyticsSink {
public:
    void designEvent(std::string_view, std::optional<float> = std::nullopt) override {}
    void errorReport(std::string_view, AnalyticsSeverity) override {}
    void namedEvent(std::string_view, const AnalyticsFields&) override {}
};

// Records every call, in order, for tests to look at.
class CapturingAnalytics final : public AnalyticsSink {
public:
    enum class Kind { Design, Error, Named };

    struct Record {
        Kind kind = Kind::Design;
        std::string name;  // the event name, or the error report's message
        std::optional<float> number;                                   // design events
        AnalyticsSeverity severity = AnalyticsSeverity::Info;          // error reports
        AnalyticsFields values;                                        // named events

        // The named value, or nothing when the event has none by that name.
        const AnalyticsValue* value(std::string_view valueName) const;
    };

    void designEvent(std::string_view name, std::optional<float> number = std::nullopt) override;
    void errorReport(std::string_view message, AnalyticsSeverity severity) override;
    void namedEvent(std::string_view name, const AnalyticsFields& values) override;

    const std::vector<Record>& records() const { return records_; }
    void clear() { records_.clear(); }

    // The first record of that kind and name (message for errors), or nullptr.
    const Record* find(Kind kind, std::string_view name) const;
    const Record* findDesign(std::string_view name) const { return find(Kind::Design, name); }
    const Record* findError(std::string_view message) const { return find(Kind::Error, message); }
    const Record* findNamed(std::string_view name) const { return find(Kind::Named, name); }
    // How many records of that kind carry that name.
    size_t count(Kind kind, std::string_view name) const;

private:
    std::vector<Record> records_;
};

// Appends one JSON object per line to "analytics.jsonl" in the data folder:
//   {"time":"2024-05-01T12:00:00Z","kind":"design","name":"Scene:Started:Intro","number":1}
//   {"time":"…","kind":"error","severity":"critical","message":"isStoryPointDone null"}
//   {"time":"…","kind":"event","name":"storyPointDone","values":{"id":17,"title":"Awake"}}
// "number" is left out when the design event has none; a value that is not a finite number is
// written as null. Values keep their order; a repeated name keeps its first place and the last
// value. Text that is not UTF-8 has its bad bytes replaced.
// Each line is written with one system call as it comes, so a crash loses nothing sent before.
// A failure to write logs once and drops the event; later events try again. Nothing throws.
class JsonLinesAnalytics final : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit JsonLinesAnalytics(std::filesystem::path dataFolder);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void designEvent(std::string_view name, std::optional<float> number = std::nullopt) override;
    void errorReport(std::string_view message, AnalyticsSeverity severity) override;
    void namedEvent(std::string_view name, const AnalyticsFields& values) override;

    const std::filesystem::path& filePath() const { return file_; }

private:
    void appendLine(const std::string& text);
    void closeFile();

    std::filesystem::path folder_;
    std::filesystem::path file_;
    int fd_ = -1;
    bool failureReported_ = false;
    bool lineCut_ = false;  // a write stopped part-way through a line
};

// The sink the game sends to: the one the services object installed, or a null sink while sending
// is switched off. Sending before a sink is installed stops the program naming "analytics".
AnalyticsSink& analytics();
bool analyticsEnabled();
void setAnalyticsEnabled(bool enabled);

// Installs a sink for a scope, then restores the one before (the services object).
class ScopedAnalytics {
public:
    explicit ScopedAnalytics(AnalyticsSink& sink);
    ~ScopedAnalytics();
    ScopedAnalytics(const ScopedAnalytics&) = delete;
    ScopedAnalytics& operator=(const ScopedAnalytics&) = delete;

private:
    AnalyticsSink* previous_;
};

}  // namespace engine
