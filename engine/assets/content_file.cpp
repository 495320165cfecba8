#include "engine/assets/content_file.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/quoted.h"

namespace engine {
namespace {

// Parsed files are stored flat: every value is a Node in one array, the elements and members of
// lists and records are runs in one array of links, and all texts share one buffer. Reading is
// as cheap as a tree of nodes, and a whole file is freed in a few steps, not one per value.
struct Node {
    ValueKind kind = ValueKind::Null;
    uint32_t first = 0;  // lists and records: first link; texts: first character
    uint32_t count = 0;  // lists and records: links; texts: characters
    bool boolean = false;
    int64_t integer = 0;
    double number = 0;
};

struct Link {
    uint32_t node = 0;
    uint32_t keyFirst = 0;   // the member's name, for records
    uint32_t keyLength = 0;
};

class Document final : public ValueSource {
public:
    std::vector<Node> nodes;
    std::vector<Link> links;
    std::string texts;

    const Node& at(const void* node) const { return *static_cast<const Node*>(node); }
    std::string_view text(uint32_t first, uint32_t length) const { return std::string_view(texts).substr(first, length); }
    const Link& link(const void* node, size_t index) const { return links[at(node).first + index]; }

    ValueKind kind(const void* node) const override { return at(node).kind; }
    bool boolean(const void* node) const override { return at(node).boolean; }
    double number(const void* node) const override {
        const Node& n = at(node);
        return n.kind == ValueKind::Integer ? static_cast<double>(n.integer) : n.number;
    }
    int64_t integer(const void* node) const override { return at(node).integer; }
    std::string_view string(const void* node) const override { return text(at(node).first, at(node).count); }
    size_t size(const void* node) const override {
        const Node& n = at(node);
        return n.kind == ValueKind::List || n.kind == ValueKind::Record ? n.count : 0;
    }
    const void* element(const void* node, size_t index) const override { return &nodes[link(node, index).node]; }
    std::string_view memberName(const void* node, size_t index) const override {
        const Link& l = link(node, index);
        return text(l.keyFirst, l.keyLength);
    }
    const void* memberValue(const void* node, size_t index) const override { return &nodes[link(node, index).node]; }
    const void* member(const void* node, std::string_view name) const override {
        const Node& n = at(node);
        for (uint32_t i = 0; i < n.count; ++i) {
            const Link& l = links[n.first + i];
            if (text(l.keyFirst, l.keyLength) == name) return &nodes[l.node];
        }
        return nullptr;
    }
};

// Fills a Document from the JSON library's parse events.
class DocumentBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    DocumentBuilder(Document& document, std::string_view text) : document_(document), text_(text) {}

    bool null() override { return add(Node{}); }
    bool boolean(bool value) override { return add(Node{ValueKind::Bool, 0, 0, value, 0, 0}); }
    bool number_integer(number_integer_t value) override {
        return add(Node{ValueKind::Integer, 0, 0, false, value, 0});
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return add(Node{ValueKind::Integer, 0, 0, false, static_cast<int64_t>(value), 0});
        }
        return add(Node{ValueKind::Number, 0, 0, false, 0, static_cast<double>(value)});
    }
    bool number_float(number_float_t value, const string_t&) override {
        return add(Node{ValueKind::Number, 0, 0, false, 0, value});
    }
    bool string(string_t& value) override {
        const uint32_t first = store(value);
        return add(Node{ValueKind::String, first, static_cast<uint32_t>(value.size()), false, 0, 0});
    }
    bool binary(binary_t&) override { return add(Node{}); }
    bool start_object(std::size_t) override { return open(ValueKind::Record); }
    bool key(string_t& name) override {
        keyFirst_ = store(name);
        keyLength_ = static_cast<uint32_t>(name.size());
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(ValueKind::List); }
    bool end_array() override { return close(); }
    // The library's own words, in ours: "malformed JSON at line 3, column 5: syntax error while
    // parsing value - invalid literal; last read: 'tru'", with no exception class or number, the
    // place counted here from the byte the parser stopped at, and whatever it quotes cut short.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
        std::string_view what = error.what();
        if (what.starts_with("[json.exception.")) what.remove_prefix(std::min(what.find("] ") + 2, what.size()));
        if (what.starts_with("parse error")) {
            const size_t colon = what.find(": ");
            what.remove_prefix(colon == std::string_view::npos ? what.size() : colon + 2);
        }
        const std::string_view before = text_.substr(0, std::min(position, text_.size()));
        const size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
        const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
        error_ = "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(before.size() - lineStart) +
                 ": " + shortened(what, kMessageLength);
        return false;
    }
    const std::string& error() const { return error_; }

private:
    struct Open {
        uint32_t node;
        size_t firstPending;
    };

    uint32_t store(const std::string& text) {
        const auto first = static_cast<uint32_t>(document_.texts.size());
        document_.texts += text;
        return first;
    }
    bool add(const Node& node) {
        const auto index = static_cast<uint32_t>(document_.nodes.size());
        document_.nodes.push_back(node);
        if (!open_.empty()) pending_.push_back(Link{index, keyFirst_, keyLength_});
        return true;
    }
    bool open(ValueKind kind) {
        Node node;
        node.kind = kind;
        add(node);
        open_.push_back(Open{static_cast<uint32_t>(document_.nodes.size() - 1), pending_.size()});
        return true;
    }
    // A container's elements become one run of links once they are all known.
    bool close() {
        const Open done = open_.back();
        open_.pop_back();
        Node& node = document_.nodes[done.node];
        node.first = static_cast<uint32_t>(document_.links.size());
        node.count = static_cast<uint32_t>(pending_.size() - done.firstPending);
        document_.links.insert(document_.links.end(), pending_.begin() + static_cast<std::ptrdiff_t>(done.firstPending),
                               pending_.end());
        pending_.resize(done.firstPending);
        if (node.kind == ValueKind::Record && node.count > 1) return uniqueKeys(node);
        return true;
    }
    // A key written twice would silently lose one of its values: refuse the file instead.
    bool uniqueKeys(const Node& record) {
        std::vector<std::string_view> keys;
        keys.reserve(record.count);
        for (uint32_t i = 0; i < record.count; ++i) {
            const Link& l = document_.links[record.first + i];
            keys.push_back(document_.text(l.keyFirst, l.keyLength));
        }
        std::sort(keys.begin(), keys.end());
        auto twice = std::adjacent_find(keys.begin(), keys.end());
        if (twice == keys.end()) return true;
        error_ = "malformed JSON: the key " + quoteValue(*twice) + " appears twice in one record";
        return false;
    }

    // Longest library message kept: one that quotes a whole 60 MB token is cut.
    static constexpr size_t kMessageLength = 200;

    Document& document_;
    std::string_view text_;
    std::vector<Open> open_;
    std::vector<Link> pending_;  // members of the open containers, innermost last
    uint32_t keyFirst_ = 0;
    uint32_t keyLength_ = 0;
    std::string error_;
};

using Json = nlohmann::ordered_json;

// Builds a Json value from writer events.
class JsonBuilder final : public ValueWriter {
public:
    void null() override { put(Json()); }
    void boolean(bool value) override { put(Json(value)); }
    void integer(int64_t value) override { put(Json(value)); }
    void number(double value) override { put(Json(value)); }
    void string(std::string_view value) override { put(Json(std::string(value))); }
    void beginList() override { open_.push_back(put(Json::array())); }
    void endList() override { open_.pop_back(); }
    void beginRecord() override { open_.push_back(put(Json::object())); }
    void key(std::string_view name) override { key_ = name; }
    void endRecord() override { open_.pop_back(); }

    const Json& result() const { return root_; }

private:
    // Only the innermost open container grows, so pointers to the ones around it stay valid.
    Json* put(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& container = *open_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        Json& slot = container[key_];
        slot = std::move(value);
        return &slot;
    }

    Json root_;
    std::vector<Json*> open_;
    std::string key_;
};

}  // namespace

ContentFile parseContent(std::string_view text) {
    ContentFile file;
    if (text.size() >= std::numeric_limits<uint32_t>::max()) {
        file.error = "larger than the content file limit";
        return file;
    }
    auto document = std::make_shared<Document>();
    // Rough sizes from the text's length save most of the growing.
    document->nodes.reserve(text.size() / 16);
    document->links.reserve(text.size() / 16);
    document->texts.reserve(text.size() / 4);
    DocumentBuilder builder(*document, text);
    const bool parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                                  true, true);
    if (!parsed || document->nodes.empty()) {
        file.error = builder.error().empty() ? "malformed JSON" : builder.error();
        return file;
    }
    file.root = ValueReader(document.get(), &document->nodes.front());
    file.document = std::move(document);
    return file;
}

ContentFile readContentFile(const std::filesystem::path& path) {
    ContentFile file;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        file.missing = true;
        file.error = "no such file";
        return file;
    }
    if (!std::filesystem::is_regular_file(status)) {
        file.error = "not a file";
        return file;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaximumContentFileSize) {
        file.error = error ? "unreadable: " + error.message() : "larger than the content file limit";
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        file.error = "unreadable";
        return file;
    }
    return parseContent(text);
}

std::string writeContent(const std::function<void(ValueWriter&)>& produce) {
    JsonBuilder builder;
    produce(builder);
    return builder.result().dump(2) + "\n";
}

}  // namespace engine
