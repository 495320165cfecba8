#pragma once
// A component that writes every hook it receives into a shared journal, "name.hook".
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    explicit Recorder(Journal& journal, std::string label = {}) : journal_(journal), label_(std::move(label)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void note(const std::string& what) { journal_.push_back((label_.empty() ? name() : label_) + "." + what); }

private:
    Journal& journal_;
    std::string label_;
};

// Keeps the journal entries that start with a prefix (to look at one object or one hook).
inline Journal only(const Journal& journal, const std::string& part) {
    Journal kept;
    for (const auto& line : journal) {
        if (line.find(part) != std::string::npos) kept.push_back(line);
    }
    return kept;
}

}  // namespace testing_support
