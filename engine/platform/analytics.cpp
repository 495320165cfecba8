/*
 * Routes events to one current sink, and implements two: one keeps records in memory to be
 * searched, the other appends each event to a file as a line of JSON. ScopedAnalytics installs a
 * sink and later puts the former one back; analytics() hands out the current sink, or a null one
 * while reporting is off. In the file writer, each event method builds a JSON object, dumpLine
 * turns it into text, and appendLine opens the file when needed and writes. A failed write closes
 * the file, so the next event tries to open it again.
 */
#include "engine/platform/analytics.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/service_slot.h"
#include "engine/platform/files.h"

namespace engine {
namespace {

using OrderedJson = nlohmann::ordered_json;

struct CurrentSink {
    AnalyticsSink* sink = nullptr;
    bool enabled = true;
};

// Built at first use, so a sink installed during static initialization finds it ready.
CurrentSink& current() {
    static CurrentSink state;
    return state;
}

std::string utcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    char text[32] = "";
    // If the conversion fails, text stays empty and so does the returned time.
    if (::gmtime_r(&now, &parts) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// ordered_json keeps insertion order, so time and kind come before the event's own fields.
OrderedJson lineStart(const char* kind) {
    OrderedJson line = OrderedJson::object();
    line["time"] = utcTimestamp();
    line["kind"] = kind;
    return line;
}

// JSON has no NaN or infinity; say "no number" rather than write an unreadable line.
// A float goes through its shortest decimal text so 1.1f is written as 1.1, not 1.100000023841858.
OrderedJson number(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    // Starts as the plain widened value, so a failed to_chars still leaves a number to return.
    double shortest = static_cast<double>(value);
    if (written.ec == std::errc()) std::from_chars(text, written.ptr, shortest);
    return shortest;
}

OrderedJson toJson(const AnalyticsValue& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) return number(*f);
    return std::get<std::string>(value);
}

// An indent of -1 keeps the JSON on one line and newlines inside strings are escaped, so the only
// raw newline is the one added at the end.
std::string dumpLine(const OrderedJson& line) {
    // Replacing bad UTF-8 keeps dump() from throwing on odd event names.
    return line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

}  // namespace

const char* analyticsSeverityName(AnalyticsSeverity severity) {
    switch (severity) {
        case AnalyticsSeverity::Debug: return "debug";
        case AnalyticsSeverity::Info: return "info";
        case AnalyticsSeverity::Warning: return "warning";
        case AnalyticsSeverity::Error: return "error";
        case AnalyticsSeverity::Critical: return "critical";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

AnalyticsSink::~AnalyticsSink() {
    // Destroying a sink that isn't the current one leaves the current one in place.
    if (current().sink == this) current().sink = nullptr;
}

// --- CapturingAnalytics ---

const AnalyticsValue* CapturingAnalytics::Record::value(std::string_view valueName) const {
    for (const AnalyticsField& field : values) {
        if (field.name == valueName) return &field.value;
    }
    return nullptr;
}

void CapturingAnalytics::designEvent(std::string_view name, std::optional<float> number) {
    Record record;
    record.kind = Kind::Design;
    record.name = std::string(name);
    record.number = number;
    records_.push_back(std::move(record));
}

void CapturingAnalytics::errorReport(std::string_view message, AnalyticsSeverity severity) {
    Record record;
    record.kind = Kind::Error;
    record.name = std::string(message);
    record.severity = severity;
    records_.push_back(std::move(record));
}

void CapturingAnalytics::namedEvent(std::string_view name, const AnalyticsFields& values) {
    Record record;
    record.kind = Kind::Named;
    record.name = std::string(name);
    record.values = values;
    records_.push_back(std::move(record));
}

const CapturingAnalytics::Record* CapturingAnalytics::find(Kind kind, std::string_view name) const {
    for (const Record& record : records_) {
        if (record.kind == kind && record.name == name) return &record;
    }
    return nullptr;
}

size_t CapturingAnalytics::count(Kind kind, std::string_view name) const {
    size_t n = 0;
    for (const Record& record : records_) {
        if (record.kind == kind && record.name == name) ++n;
    }
    return n;
}

// --- JsonLinesAnalytics ---

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path dataFolder)
    : folder_(dataFolder), file_(std::move(dataFolder) / kFileName) {}

JsonLinesAnalytics::~JsonLinesAnalytics() { closeFile(); }

void JsonLinesAnalytics::closeFile() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second call do nothing and tells appendLine to open the file again.
    fd_ = -1;
}

void JsonLinesAnalytics::designEvent(std::string_view name, std::optional<float> value) {
    OrderedJson line = lineStart("design");
    line["name"] = std::string(name);
    // An absent value leaves the key out, while NaN or infinity writes it as null.
    if (value) line["number"] = number(*value);
    appendLine(dumpLine(line));
}

void JsonLinesAnalytics::errorReport(std::string_view message, AnalyticsSeverity severity) {
    OrderedJson line = lineStart("error");
    line["severity"] = analyticsSeverityName(severity);
    line["message"] = std::string(message);
    appendLine(dumpLine(line));
}

void JsonLinesAnalytics::namedEvent(std::string_view name, const AnalyticsFields& values) {
    OrderedJson line = lineStart("event");
    line["name"] = std::string(name);
    OrderedJson fields = OrderedJson::object();
    // A repeated name keeps its first place but takes the last value: a=1, b=2, a=3 is written as
    // a=3, b=2.
    for (const AnalyticsField& field : values) fields[field.name] = toJson(field.value);
    line["values"] = std::move(fields);
    appendLine(dumpLine(line));
}

void JsonLinesAnalytics::appendLine(const std::string& text) {
    // After a cut line, start on a fresh one so only that line is lost.
    const std::string line = lineCut_ ? "\n" + text : text;
    std::string error;
    if (fd_ < 0) {
        FileStatus folder = createFolders(folder_);
        if (folder.ok()) {
            fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (fd_ < 0) error = file_.string() + ": " + std::strerror(errno);
        } else {
            error = folder.error;
        }
    }
    if (fd_ >= 0) {
        // One write with O_APPEND keeps the line whole; a short write means the disk is full.
        ssize_t written;
        // A write interrupted with EINTR has written nothing, so repeating it can't double the
        // line.
        do {
            written = ::write(fd_, line.data(), line.size());
        } while (written < 0 && errno == EINTR);
        if (written == static_cast<ssize_t>(line.size())) {
            lineCut_ = false;
            return;
        }
        error = file_.string() + ": " + (written < 0 ? std::strerror(errno) : "short write");
        // If 40 of 100 bytes got out, the next line starts with a newline. A write that returned
        // an error added nothing, so the flag stays as it was.
        if (written > 0) lineCut_ = true;
        closeFile();  // reopen at the next event
    }
    // Once set, the flag silences later failures, even after a good write, so a full disk doesn't
    // log a warning for each event.
    if (!failureReported_) {
        log::warning("Couldn't write analytics file: " + error);
        failureReported_ = true;
    }
}

// --- the current sink ---

AnalyticsSink& analytics() {
    static NullAnalytics nullSink;
    const CurrentSink& state = current();
    // Tested before the sink, so no sink has to be installed while reporting is off.
    if (!state.enabled) return nullSink;
    if (!state.sink) missingService("analytics");
    return *state.sink;
}

bool analyticsEnabled() { return current().enabled; }

void setAnalyticsEnabled(bool enabled) { current().enabled = enabled; }

ScopedAnalytics::ScopedAnalytics(AnalyticsSink& sink) : previous_(current().sink) { current().sink = &sink; }

// Nested scopes must end in reverse order, and the former sink must outlive the scope that puts it
// back.
ScopedAnalytics::~ScopedAnalytics() { current().sink = previous_; }

}  // namespace engine
