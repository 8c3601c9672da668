#pragma once
// A JSON reader for the keys and the answers the grader reads: objects,
// arrays, strings (with their escapes, \u as UTF-8), numbers kept as their
// text, true, false and null.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace viewing::exercises {

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    std::string text;  // a number's text as written, or a string's value
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    // The member named, or null where there is none (or this is no object).
    const JsonValue* Find(std::string_view name) const;
};

// Parses the whole of text; on failure returns false with *error saying
// what and where ("line 3: expected ':'").
bool ParseJson(std::string_view text, JsonValue* value, std::string* error);

}  // namespace viewing::exercises
