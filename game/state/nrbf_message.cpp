#include "game/state/nrbf_message.h"

#include <algorithm>

namespace game::nrbf {

std::optional<std::size_t> ClassInfo::memberIndex(std::string_view memberName) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == memberName) return i;
    }
    return std::nullopt;
}

const Object* Message::find(std::int32_t id) const {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : &found->second;
}

namespace {

// The references an object holds, in order.
std::vector<Value> referencesOf(const Object& object) {
    std::vector<Value> result;
    const auto add = [&](const Value& value) {
        if (value.kind == Value::Kind::Reference) result.push_back(value);
    };
    if (const auto* record = std::get_if<ClassObject>(&object.body)) {
        for (const Value& value : record->members) add(value);
    } else if (const auto* array = std::get_if<ArrayObject>(&object.body)) {
        for (const ArrayItem& item : array->items) add(item.value);
    }
    return result;
}

}  // namespace

// Depth-first search without recursion (a hostile file may chain many objects); a reference to
// an object still on the current path closes a cycle.
std::optional<Value> Message::findCycle() const {
    enum class Mark : std::uint8_t { OnPath, Done };
    struct Frame {
        std::int32_t id;
        std::vector<Value> references;
        std::size_t next = 0;
    };
    std::unordered_map<std::int32_t, Mark> marks;
    std::vector<std::int32_t> ids;
    ids.reserve(objects.size());
    for (const auto& entry : objects) ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());  // the same input always names the same cycle

    for (const std::int32_t startId : ids) {
        if (marks.contains(startId)) continue;
        std::vector<Frame> path;
        const auto enter = [&](std::int32_t id) {
            marks[id] = Mark::OnPath;
            path.push_back(Frame{id, referencesOf(objects.at(id)), 0});
        };
        enter(startId);
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.next == top.references.size()) {
                marks[top.id] = Mark::Done;
                path.pop_back();
                continue;
            }
            const Value reference = top.references[top.next++];  // a copy: enter() may move the frames
            const auto mark = marks.find(reference.objectId);
            if (mark == marks.end()) {
                if (objects.contains(reference.objectId)) enter(reference.objectId);
            } else if (mark->second == Mark::OnPath) {
                return reference;
            }
        }
    }
    return std::nullopt;
}

}  // namespace game::nrbf
