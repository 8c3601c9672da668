#include "text/rules.hpp"

#include "text/escape.hpp"
#include "text/messages.hpp"
#include "text/number_token.hpp"

namespace viewing::text {

std::string PictureFovMessage(std::string_view named) {
    return std::string(named) + " is not between 0 and 180 degrees";
}

std::string FieldOfViewMessage(std::string_view shown) { return PictureFovMessage(Quoted(shown)); }

std::string ReadField(std::string_view text, float* value) {
    const WholeNumber number = ReadWholeNumber(text, value);
    if (number == WholeNumber::Number) return "";
    if (number == WholeNumber::Empty) return "a number is needed";
    return WholeNumberTextMessage(number, text);
}

std::string ReadFovField(std::string_view text, float* fov) {
    std::string complaint = ReadField(text, fov);
    if (complaint.empty() && !IsPictureFov(*fov)) {
        complaint = FieldOfViewMessage(EscapeUtf8(text, NumberToken::kShownBytes));
    }
    return complaint;
}

PointFields ReadPointFields(std::string_view x, std::string_view y, std::string_view z) {
    PointFields p;
    const std::string_view texts[3] = {x, y, z};
    float* const values[3] = {&p.value.x, &p.value.y, &p.value.z};
    for (int i = 0; i < 3; ++i) {
        p.complaints[i] = ReadField(texts[i], values[i]);
        p.ok = p.ok && p.complaints[i].empty();
    }
    return p;
}

}  // namespace viewing::text
