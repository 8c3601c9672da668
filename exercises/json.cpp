/*
 * Parses a whole JSON text into a tree of JsonValue by recursive descent. ParseJson runs a Reader,
 * whose Value looks at one character to choose the method for what follows; Array and Object call
 * Value again for their contents. The methods share the cursor at_: each starts on the first
 * character of its piece and on success leaves the cursor just after it. A failure records its
 * message through Fail and is passed up as false at once, so the message is the one from the place
 * that failed.
 */
#include "exercises/json.hpp"

#include <cstdint>

namespace viewing::exercises {
namespace {

// Holds a view of the text and not a copy, so the characters must outlive the reader. One Reader
// reads one document, since at_ is not set back.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Document(JsonValue* value) {
        if (!Value(value, 0)) return false;
        Space();
        return at_ == text_.size() || Fail("text after the value");
    }

    std::string error;

private:
    // Bounds the recursion, so that a long run of '[' gives an error and does not use up the
    // stack. The outermost value has depth 0, so 65 arrays one inside the other are read and a
    // value inside the 65th is refused.
    static constexpr int kDeepest = 64;

    // Counts the newlines before the cursor to find the line, so at_ must still be at the trouble
    // when this is called. It returns false so that callers can return its result directly.
    bool Fail(const std::string& what) {
        int line = 1;
        for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) line += text_[i] == '\n';
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    }
    void Space() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    bool Literal(std::string_view word) {
        // substr stops at the end of the text, so a cut-off "tru" compares unequal and nothing
        // past the end is read.
        if (text_.substr(at_, word.size()) != word) return Fail("expected a value");
        at_ += word.size();
        return true;
    }
    bool Value(JsonValue* value, int depth) {
        if (depth > kDeepest) return Fail("nested too deeply");
        Space();
        if (at_ == text_.size()) return Fail("expected a value");
        const char c = text_[at_];
        if (c == '{') return Object(value, depth);
        if (c == '[') return Array(value, depth);
        if (c == '"') {
            value->type = JsonValue::Type::String;
            return String(&value->text);
        }
        if (c == 't' || c == 'f') {
            value->type = JsonValue::Type::Bool;
            value->boolean = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        // The type is not set here, since a fresh JsonValue is already Null.
        if (c == 'n') return Literal("null");
        // Whatever starts no other value ends here too; Number then finds no digit and reports
        // "expected a value".
        return Number(value);
    }
    // Checks the form and keeps the characters without converting them, so the grader can read a
    // problem's number as a whole number and show an answer as it was written. For "-0.5e3" it
    // steps over the sign, "0", ".5" and "e3" in turn.
    bool Number(JsonValue* value) {
        const std::size_t start = at_;
        auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ > from;
        };
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        if (!digits()) return Fail("expected a value");
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!digits()) return Fail("expected digits after '.'");
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (!digits()) return Fail("expected the exponent's digits");
        }
        value->type = JsonValue::Type::Number;
        value->text = std::string(text_.substr(start, at_ - start));
        return true;
    }
    bool Hex4(std::uint32_t* code) {
        *code = 0;
        // The cursor moves with i, so on a bad digit it still stands on that character. The digits
        // 00e9 build up as 0, 0, 14, 233.
        for (int i = 0; i < 4; ++i, ++at_) {
            if (at_ == text_.size()) return Fail("unfinished \\u escape");
            const char c = text_[at_];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return Fail("bad \\u escape");
            *code = *code * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }
    // Writes one code point as one to four bytes, the lead byte carrying the top bits and each
    // later byte six more. 0xe9 is below 0x800 and becomes 0xc3 0xa9.
    static void Utf8(std::uint32_t code, std::string* out) {
        if (code < 0x80) {
            *out += static_cast<char>(code);
        } else if (code < 0x800) {
            *out += static_cast<char>(0xc0 | (code >> 6));
            *out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            *out += static_cast<char>(0xe0 | (code >> 12));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            *out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            *out += static_cast<char>(0xf0 | (code >> 18));
            *out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            *out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }
    bool String(std::string* out) {
        ++at_;  // the opening quote
        for (;;) {
            if (at_ == text_.size()) return Fail("unfinished string");
            const char c = text_[at_++];
            if (c == '"') return true;
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and all
            // UTF-8 beyond ASCII would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (at_ == text_.size()) return Fail("unfinished string");
            const char e = text_[at_++];
            // The two strings run in step: the character at index i of kFrom stands for the one at
            // index i of kTo. A change to one needs the same change in the other.
            static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
            if (const std::size_t i = kFrom.find(e); i != std::string_view::npos) {
                *out += kTo[i];
            } else if (e == 'u') {
                std::uint32_t code;
                if (!Hex4(&code)) return false;
                if (code >= 0xd800 && code < 0xdc00 && text_.substr(at_, 2) == "\\u") {
                    at_ += 2;
                    std::uint32_t low;
                    if (!Hex4(&low)) return false;
                    code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                }
                Utf8(code, out);
            } else {
                return Fail("bad escape in a string");
            }
        }
    }
    bool Array(JsonValue* value, int depth) {
        value->type = JsonValue::Type::Array;
        ++at_;
        Space();
        // An empty array is settled before the loop, because in the loop a value must follow. That
        // is why "[1,]" fails: after the comma Value meets ']'.
        if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
        for (;;) {
            value->items.emplace_back();
            // The element is parsed in place in the vector. The nested call adds only to that
            // element's own items, so the pointer stays good.
            if (!Value(&value->items.back(), depth + 1)) return false;
            Space();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
            } else if (at_ < text_.size() && text_[at_] == ']') {
                return ++at_, true;
            } else {
                return Fail("expected ',' or ']'");
            }
        }
    }
    bool Object(JsonValue* value, int depth) {
        value->type = JsonValue::Type::Object;
        ++at_;
        Space();
        if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
        for (;;) {
            Space();
            // After a comma a name must follow, so "{"a": 1,}" stops here at the '}'.
            if (at_ == text_.size() || text_[at_] != '"') return Fail("expected a member's name");
            std::string name;
            if (!String(&name)) return false;
            Space();
            if (at_ == text_.size() || text_[at_] != ':') return Fail("expected ':'");
            ++at_;
            if (!Value(&value->members[name], depth + 1)) return false;
            Space();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
            } else if (at_ < text_.size() && text_[at_] == '}') {
                return ++at_, true;
            } else {
                return Fail("expected ',' or '}'");
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

const JsonValue* JsonValue::Find(std::string_view name) const {
    // The map's default comparison takes only std::string keys, hence the copy. The pointer
    // returned points into this value and must not outlive it.
    const auto found = members.find(std::string(name));
    return found == members.end() ? nullptr : &found->second;
}

// The value is emptied first, so nothing from an earlier parse is left in it. On failure it may
// hold the part read so far, and callers should use only the error.
bool ParseJson(std::string_view text, JsonValue* value, std::string* error) {
    Reader reader(text);
    *value = JsonValue{};
    if (reader.Document(value)) return true;
    *error = reader.error;
    return false;
}

}  // namespace viewing::exercises
