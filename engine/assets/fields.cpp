/*
 * Keeps a type's declared fields and operations in declaration order, which the joined name texts
 * for messages also follow. Fields are found by name through an index of positions in that list,
 * operations by a linear scan.
 */
#include "engine/assets/fields.h"

#include <cassert>

namespace engine {

const FieldInfo* FieldList::find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : fields_[it->second].get();
}

const OperationInfo* FieldList::findOperation(std::string_view name) const {
    for (const auto& operation : operations_) {
        if (operation->name() == name) return operation.get();
    }
    return nullptr;
}

std::string FieldList::fieldNames() const {
    if (fields_.empty()) return "(none)";
    std::string names;
    for (const auto& field : fields_) {
        if (!names.empty()) names += ", ";
        names += field->name();
    }
    return names;
}

std::string FieldList::operationNames() const {
    std::string names;
    for (const auto& operation : operations_) {
        if (!names.empty()) names += ", ";
        names += operation->name();
    }
    return names;
}

void FieldList::add(std::shared_ptr<const FieldInfo> field) {
    // The position is recorded before the push, so it is the slot the field is about to take.
    // emplace leaves an existing entry alone: with assertions off, a repeated name is dropped and
    // the first declaration stays.
    const bool fresh = index_.emplace(field->name(), fields_.size()).second;
    assert(fresh && "a type declares each field name once (a base's field may not be declared again)");
    if (!fresh) return;
    // Taken before the move below empties `field`. It points at the shared object itself, so
    // growth of fields_ does not disturb it.
    if (field->required()) required_.push_back(field.get());
    fields_.push_back(std::move(field));
}

void FieldList::addOperation(std::shared_ptr<const OperationInfo> operation) {
    assert(!findOperation(operation->name()) && "a type declares each operation name once");
    operations_.push_back(std::move(operation));
}

}  // namespace engine
