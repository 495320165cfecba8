#pragma once
// Reading one value of a content file: a number, a text, a list, a record of named members.
// A file format (the JSON loader) implements ValueSource; codecs and loaders read through the
// cheap ValueReader handle, so nothing outside the loader's own sources sees the JSON library.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class ValueKind { Absent, Null, Bool, Integer, Number, String, List, Record };

// The nodes of one parsed file. Nodes are opaque: only the source that made them reads them.
class ValueSource {
public:
    virtual ~ValueSource() = default;
    virtual ValueKind kind(const void* node) const = 0;
    virtual bool boolean(const void* node) const = 0;
    virtual double number(const void* node) const = 0;     // an Integer or a Number
    virtual int64_t integer(const void* node) const = 0;   // an Integer
    virtual std::string_view string(const void* node) const = 0;
    virtual size_t size(const void* node) const = 0;       // elements of a list, members of a record
    virtual const void* element(const void* node, size_t index) const = 0;
    virtual std::string_view memberName(const void* node, size_t index) const = 0;
    virtual const void* memberValue(const void* node, size_t index) const = 0;
    virtual const void* member(const void* node, std::string_view name) const = 0;  // nullptr when absent
};

class ValueReader {
public:
    ValueReader() = default;  // an absent value
    ValueReader(const ValueSource* source, const void* node) : source_(node ? source : nullptr), node_(node) {}

    // False for an absent value (a record member that is not there).
    explicit operator bool() const { return node_ != nullptr; }
    ValueKind kind() const { return node_ ? source_->kind(node_) : ValueKind::Absent; }
    bool isNull() const { return kind() == ValueKind::Null; }
    bool isBool() const { return kind() == ValueKind::Bool; }
    bool isNumber() const {
        const ValueKind k = kind();
        return k == ValueKind::Integer || k == ValueKind::Number;
    }
    bool isString() const { return kind() == ValueKind::String; }
    bool isList() const { return kind() == ValueKind::List; }
    bool isRecord() const { return kind() == ValueKind::Record; }

    // Each reads the value as that kind; ask the kind first.
    bool boolean() const { return source_->boolean(node_); }
    double number() const { return source_->number(node_); }
    int64_t integer() const { return source_->integer(node_); }
    std::string_view string() const { return source_->string(node_); }

    // Lists and records.
    size_t size() const { return node_ ? source_->size(node_) : 0; }
    ValueReader operator[](size_t index) const { return {source_, source_->element(node_, index)}; }
    std::string_view memberName(size_t index) const { return source_->memberName(node_, index); }
    ValueReader memberValue(size_t index) const { return {source_, source_->memberValue(node_, index)}; }
    // The named member of a record; absent when there is none (or this is no record).
    ValueReader member(std::string_view name) const {
        return isRecord() ? ValueReader(source_, source_->member(node_, name)) : ValueReader();
    }

    // A short description for error messages: "\"ten\"", "12", "true", "null", "a list", "a record".
    std::string brief() const;

private:
    const ValueSource* source_ = nullptr;
    const void* node_ = nullptr;
};

// Writing values, event by event (a record is beginRecord, then key and value pairs, then endRecord).
class ValueWriter {
public:
    virtual ~ValueWriter() = default;
    virtual void null() = 0;
    virtual void boolean(bool value) = 0;
    virtual void integer(int64_t value) = 0;
    virtual void number(double value) = 0;
    virtual void string(std::string_view value) = 0;
    virtual void beginList() = 0;
    virtual void endList() = 0;
    virtual void beginRecord() = 0;
    virtual void key(std::string_view name) = 0;
    virtual void endRecord() = 0;

    // A float written so that it reads back as exactly the same float, in its shortest form (0.1, not 0.100000001).
    void floatNumber(float value);
};

}  // namespace engine
