/*
 * Writes an exercise set to JSON text by hand-built concatenation and reads the problems back from
 * it. Writing derives the statement, key and solution from each problem's givens. Reading takes
 * only the kind and givens as input, computes the key again from them, and compares it with the
 * answers in the text. Givens and ReadProblem branch on the kind in the same way, so a field added
 * to one has to be added to the other.
 */
#include "exercises/set_json.hpp"

#include <charconv>

#include "exercises/json.hpp"
#include "exercises/key.hpp"
#include "exercises/statement.hpp"
#include "text/escape.hpp"
#include "text/float_text.hpp"

namespace viewing::exercises {
namespace {

using text::JsonString;
using text::ShortestFloat;

// A three-element array in the order x, y, z, which ReadFloats relies on when it reads the vector
// back.
std::string Triple(const viewing::Vector& v) {
    std::string text = "[";
    text += ShortestFloat(v.x) + ", " + ShortestFloat(v.y) + ", " + ShortestFloat(v.z) + "]";
    return text;
}

// Two members without enclosing braces, so that they can stand directly in a problem or, wrapped
// in braces by Givens, as one element of the cameras array.
std::string CameraMembers(const viewing::Camera& camera) {
    return "\"look_from\": " + Triple(camera.LookFrom) + ", \"look_at\": " + Triple(camera.LookAt);
}

// Builds the members that depend on the kind, leaving out those the kind does not use. Each path
// ends in a comma and a line break, because SetJson appends the statement member straight after
// it.
std::string Givens(const Problem& p) {
    if (p.kind == Kind::NoFrame) {
        std::string text = "      \"cameras\": [";
        for (std::size_t i = 0; i < p.cameras.size(); ++i) {
            text += i == 0 ? "\n" : ",\n";
            text += "        {" + CameraMembers(p.cameras[i]) + "}";
        }
        return text + "\n      ],\n";
    }
    std::string text = "      " + CameraMembers(p.camera) + ",\n";
    if (p.kind != Kind::Frame && p.kind != Kind::Ray) text += "      \"point\": " + Triple(p.point) + ",\n";
    // The raster fields begin here. Screen adds only these, Ray adds its pixel as well, and the
    // kinds left over (clip, NDC and window) add near, far and the conventions.
    if (p.kind == Kind::Frame || p.kind == Kind::ViewPoint) return text;
    text += "      \"fov\": " + ShortestFloat(p.fov) + ", \"width\": " + std::to_string(p.width) +
            ", \"height\": " + std::to_string(p.height) + ",\n";
    if (p.kind == Kind::Ray) {
        text += "      \"pixel\": [" + ShortestFloat(p.pixel_x) + ", " + ShortestFloat(p.pixel_y) + "],\n";
    } else if (p.kind != Kind::Screen) {
        // The conventions are written by name and not by index; ReadProblem finds the index again
        // by searching the same table.
        text += "      \"near\": " + ShortestFloat(p.near) + ", \"far\": " + ShortestFloat(p.far) +
                ", \"conventions\": " + JsonString(kConventionNames[static_cast<std::size_t>(p.conventions)]) + ",\n";
    }
    return text;
}

// Readers of the givens: each false where the member is missing or not of
// its form.
bool ReadFloat(const JsonValue* value, float* out) {
    if (value == nullptr || value->type != JsonValue::Type::Number) return false;
    const char* end = value->text.data() + value->text.size();
    const auto result = std::from_chars(value->text.data(), end, *out);
    // The whole text must be consumed, not just a valid prefix. A number out of float's range sets
    // ec and fails too, leaving *out as it was.
    return result.ec == std::errc() && result.ptr == end;
}

bool ReadInt(const JsonValue* value, std::int32_t* out) {
    if (value == nullptr || value->type != JsonValue::Type::Number) return false;
    const char* end = value->text.data() + value->text.size();
    const auto result = std::from_chars(value->text.data(), end, *out);
    // The check on ptr is what refuses fractions and exponents: for 1.5 the parse stops at the
    // point with 1 read, and for 1e3 at the e, so neither counts as an integer.
    return result.ec == std::errc() && result.ptr == end;
}

// The array must have exactly count elements. A bad element stops the loop with the earlier ones
// already stored, so out is only meaningful when this returns true.
bool ReadFloats(const JsonValue* value, float* out, std::size_t count) {
    if (value == nullptr || value->type != JsonValue::Type::Array || value->items.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!ReadFloat(&value->items[i], &out[i])) return false;
    }
    return true;
}

// Passing the address of x with a count of 3 fills a whole vector, which depends on x, y and z
// lying next to each other as floats in that order.
bool ReadCamera(const JsonValue& value, viewing::Camera* camera) {
    return ReadFloats(value.Find("look_from"), &camera->LookFrom.x, 3) &&
           ReadFloats(value.Find("look_at"), &camera->LookAt.x, 3);
}

// Fills in the fields that belong to the problem's kind and leaves the others as they were in *p.
// The kind is read first because it decides which members are required; on false *p may be partly
// filled.
bool ReadProblem(const JsonValue& value, Problem* p) {
    const JsonValue* kind = value.Find("kind");
    if (kind == nullptr || kind->type != JsonValue::Type::String || !KindNamed(kind->text)) return false;
    p->kind = *KindNamed(kind->text);
    // This kind has four cameras in place of the single one, and none of the fields read further
    // down.
    if (p->kind == Kind::NoFrame) {
        const JsonValue* cameras = value.Find("cameras");
        if (cameras == nullptr || cameras->type != JsonValue::Type::Array || cameras->items.size() != 4) return false;
        for (std::size_t i = 0; i < 4; ++i) {
            if (!ReadCamera(cameras->items[i], &p->cameras[i])) return false;
        }
        return true;
    }
    if (!ReadCamera(value, &p->camera)) return false;
    if (p->kind != Kind::Frame && p->kind != Kind::Ray && !ReadFloats(value.Find("point"), &p->point.x, 3)) {
        return false;
    }
    // The early returns follow those in Givens: a kind leaves as soon as its last member is read,
    // so members it does not use are neither required nor looked at.
    if (p->kind == Kind::Frame || p->kind == Kind::ViewPoint) return true;
    if (!ReadFloat(value.Find("fov"), &p->fov) || !ReadInt(value.Find("width"), &p->width) ||
        !ReadInt(value.Find("height"), &p->height)) {
        return false;
    }
    if (p->kind == Kind::Ray) {
        float pixel[2];
        if (!ReadFloats(value.Find("pixel"), pixel, 2)) return false;
        p->pixel_x = pixel[0];
        p->pixel_y = pixel[1];
        return true;
    }
    if (p->kind == Kind::Screen) return true;
    const JsonValue* conventions = value.Find("conventions");
    if (!ReadFloat(value.Find("near"), &p->near) || !ReadFloat(value.Find("far"), &p->far) || conventions == nullptr) {
        return false;
    }
    // The position in the table becomes the stored value. A name that is not in the table falls
    // through to false.
    for (std::size_t i = 0; i < kConventionNames.size(); ++i) {
        if (conventions->text == kConventionNames[i]) {
            p->conventions = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// The answers written with the problem are the ones it gives now.
bool SameKey(const JsonValue& value, const Problem& p) {
    // Needs p already filled by ReadProblem, since the key is computed from it. Answers must match
    // in number, order and name; the printed, hex and decimals members are not compared.
    const JsonValue* answers = value.Find("answers");
    const std::vector<Answer> key = Key(p);
    if (answers == nullptr || answers->type != JsonValue::Type::Array || answers->items.size() != key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const JsonValue* name = answers->items[i].Find("name");
        const JsonValue* exact = answers->items[i].Find("exact");
        // The exact value is compared as text, so another spelling of the same float is refused:
        // 0.50 does not match where ShortestFloat gives 0.5.
        if (name == nullptr || name->text != key[i].name || exact == nullptr ||
            exact->text != ShortestFloat(key[i].value)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string SetJson(const ExerciseSet& set) {
    std::string text = "{\n  \"exercises\": 1,\n  \"seed\": " + std::to_string(set.options.seed) +
                       ",\n  \"count\": " + std::to_string(set.options.count) + ",\n  \"kinds\": [";
    for (std::size_t i = 0; i < set.options.kinds.size(); ++i) {
        text += (i == 0 ? "" : ", ") + JsonString(KindName(set.options.kinds[i]));
    }
    text += "],\n  \"problems\": [";
    // Separators go before each element and not after it, so the last one has no trailing comma
    // and an empty list still closes correctly. The answers loop below does the same.
    for (std::size_t i = 0; i < set.problems.size(); ++i) {
        const Problem& p = set.problems[i];
        text += i == 0 ? "\n" : ",\n";
        text +=
            "    {\n      \"number\": " + std::to_string(i + 1) + ", \"kind\": " + JsonString(KindName(p.kind)) + ",\n";
        text += Givens(p);
        text += "      \"statement\": " + JsonString(Statement(p)) + ",\n      \"answers\": [";
        const std::vector<Answer> key = Key(p);
        for (std::size_t j = 0; j < key.size(); ++j) {
            const Answer& a = key[j];
            text += j == 0 ? "\n" : ",\n";
            // The exact value is a JSON string, not a number, and this is the text SameKey
            // compares when the set is read.
            text += "        {\"name\": " + JsonString(a.name) + ", \"printed\": " + JsonString(Printed(a)) +
                    ", \"exact\": " + JsonString(ShortestFloat(a.value)) +
                    ", \"hex\": " + JsonString(HexFloat(a.value)) + ", \"decimals\": " + std::to_string(a.decimals) +
                    "}";
        }
        text += "\n      ],\n      \"solution\": " + JsonString(WorkedSolution(p)) + "\n    }";
    }
    return text + "\n  ]\n}\n";
}

// Stops at the first problem that fails and names it, counting from 1 as SetJson does. Of the
// options only count is set, from the number of problems found; the seed and kinds in the text are
// not read back.
bool ReadSetJson(std::string_view text, ExerciseSet* set, std::string* error) {
    JsonValue document;
    if (!ParseJson(text, &document, error)) return false;
    const JsonValue* problems = document.Find("problems");
    if (problems == nullptr || problems->type != JsonValue::Type::Array) {
        *error = "not an exercise set: no \"problems\"";
        return false;
    }
    // Clearing waits until the document has parsed and has its array, so a failure before this
    // leaves the set's problems alone. A later failure leaves the problems accepted so far.
    set->problems.clear();
    for (std::size_t i = 0; i < problems->items.size(); ++i) {
        // A new Problem for each element, so that fields one kind fills do not carry over to the
        // next problem.
        Problem p;
        const std::string number = "problem " + std::to_string(i + 1);
        if (!ReadProblem(problems->items[i], &p)) {
            *error = number + ": its givens are missing or not numbers";
            return false;
        }
        if (!SameKey(problems->items[i], p)) {
            *error = number + ": its answers are not the ones its givens give";
            return false;
        }
        set->problems.push_back(p);
    }
    set->options.count = static_cast<int>(set->problems.size());
    return true;
}

}  // namespace viewing::exercises
