#include "platform/engine/JsonReader.h"

#include <vector>

namespace mk {
namespace {

using json = nlohmann::json;

// Builds the value from the parser's events with an explicit stack (like the library's own builder)
// and refuses to open a container past the depth limit. The key of each open object is kept so that
// an error can name the field being read.
class Builder : public nlohmann::json_sax<json> {
  public:
    Builder(json& root, size_t maxDepth, JsonReadError& error)
        : root_(root), maxDepth_(maxDepth), error_(error) {}

    bool null() override { return value(nullptr); }
    bool boolean(bool v) override { return value(v); }
    bool number_integer(number_integer_t v) override { return value(v); }
    bool number_unsigned(number_unsigned_t v) override { return value(v); }
    bool number_float(number_float_t v, const string_t&) override { return value(v); }
    bool string(string_t& v) override { return value(std::move(v)); }
    bool binary(binary_t&) override { return false; } // JSON text holds none

    bool start_object(std::size_t) override { return open(json::value_t::object); }
    bool key(string_t& k) override {
        keys_.back() = k;
        element_ = &(*stack_.back())[std::move(k)];
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::value_t::array); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& ex) override {
        error_.byte = position == 0 ? 0 : position - 1;
        error_.field = path();
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 4: syntax error ..." -> the
        // part after the library's own position, which is given separately.
        if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        if (what.rfind("parse error", 0) == 0) {
            if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
        }
        // The library quotes the bytes it last read: left out, since they are outside text (perhaps
        // not UTF-8, perhaps a secret); line and column say where.
        if (auto quote = what.find("; last read: '"); quote != std::string::npos) {
            auto end = what.find("'; ", quote + 14);
            what.erase(quote, end == std::string::npos ? std::string::npos : end + 1 - quote);
        }
        if (what.rfind("number overflow", 0) == 0) {
            // Pointed at the number's first character rather than past its end.
            if (token.size() <= position) error_.byte = position - token.size();
            what = "number out of range (" + what + ")";
        }
        error_.reason = what;
        return false;
    }

    // Set when the depth limit ended the parse (the parser reports no error of its own then).
    bool tooDeep = false;

  private:
    template <class V> bool value(V&& v) {
        place(json(std::forward<V>(v)));
        return true;
    }

    json* place(json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.get_ref<json::array_t&>().push_back(std::move(v));
            return &top.get_ref<json::array_t&>().back();
        }
        *element_ = std::move(v);
        return element_;
    }

    bool open(json::value_t type) {
        if (stack_.size() >= maxDepth_) {
            tooDeep = true;
            error_.field = path();
            error_.reason = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        stack_.push_back(place(json(type)));
        keys_.emplace_back();
        return true;
    }

    bool close() {
        stack_.pop_back();
        keys_.pop_back();
        return true;
    }

    // The path of the value being read now. Each open array's newest element is the one being read,
    // except at the innermost level, where the value at fault has not been added yet.
    std::string path() const {
        std::string out;
        constexpr size_t kShown = 16; // a path deeper than this ends in "..."
        for (size_t i = 0; i < stack_.size(); ++i) {
            if (i == kShown) {
                out += "...";
                break;
            }
            const json& c = *stack_[i];
            if (c.is_array()) {
                size_t n = c.size();
                if (i + 1 < stack_.size() && n > 0) --n;
                out = JsonReader::element(out, n);
            } else if (!keys_[i].empty() || c.size() > 0) {
                out = JsonReader::member(out, keys_[i]);
            }
        }
        return out;
    }

    json& root_;
    size_t maxDepth_;
    JsonReadError& error_;
    std::vector<json*> stack_;
    std::vector<std::string> keys_;
    json* element_ = nullptr;
};

void locate(std::string_view text, JsonReadError& error) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < error.byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    error.line = line;
    error.column = column;
}

} // namespace

std::string JsonReadError::text() const {
    std::string out;
    if (line > 0) out = "line " + std::to_string(line) + ", column " + std::to_string(column);
    if (!field.empty()) out += (out.empty() ? "field " : ", field ") + field;
    if (!out.empty()) out += ": ";
    return out + reason;
}

std::string JsonReader::member(std::string_view path, std::string_view key) {
    std::string out;
    out.reserve(path.size() + key.size() + 1);
    out += path;
    if (!path.empty()) out += '.';
    out += key;
    return out;
}

std::string JsonReader::element(std::string_view path, size_t index) {
    std::string out(path);
    out += '[';
    out += std::to_string(index);
    out += ']';
    return out;
}

std::optional<json> JsonReader::parse(std::string_view text, JsonReadError& error, size_t maxDepth) {
    error = {};
    json root;
    Builder builder(root, maxDepth == 0 ? 1 : maxDepth, error);
    bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, false);
    if (ok) return root;
    if (builder.tooDeep) {
        // The parser stopped at the container that went too deep; find its offset for the message.
        size_t depth = 0, limit = maxDepth == 0 ? 1 : maxDepth;
        bool inString = false, escaped = false;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                if (++depth > limit) {
                    error.byte = i;
                    break;
                }
            } else if (c == '}' || c == ']') {
                if (depth > 0) --depth;
            }
        }
    }
    if (error.reason.empty()) error.reason = "not valid JSON";
    locate(text, error);
    return std::nullopt;
}

std::optional<json> JsonReader::parse(std::string_view text, std::string& error, size_t maxDepth) {
    JsonReadError e;
    auto v = parse(text, e, maxDepth);
    if (!v) error = e.text();
    return v;
}

} // namespace mk
