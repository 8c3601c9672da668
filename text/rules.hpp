#pragma once
// The rules the program, the page and the Python package share: the fields
// of view a picture is drawn for and what is said of another, the raster a
// point and a ray are on unless told otherwise, and how a typed field is
// read as a number.

#include <cstdint>
#include <string>
#include <string_view>

#include "viewing/vector.hpp"

namespace viewing::text {

inline constexpr std::int32_t kDefaultRasterWidth = 800;
inline constexpr std::int32_t kDefaultRasterHeight = 600;

// 0 < degrees < 180: a wider field has no perspective left, a narrower none
// at all. NaN is none of them.
inline bool IsPictureFov(float degrees) { return degrees > 0 && degrees < 180; }

// Why a field of view is not a picture's, the field named as named: the
// program and the page quote the text given (FieldOfViewMessage), Python
// names the number.
std::string PictureFovMessage(std::string_view named);

// shown is a token or a text already escaped, as for NotANumberMessage; it
// is quoted.
std::string FieldOfViewMessage(std::string_view shown);

// The text of one field read as one number (ReadWholeNumber) into *value;
// returns why it is not one, empty when it is. A message names the text as
// a page shows it (WholeNumberTextMessage).
std::string ReadField(std::string_view text, float* value);

// A field of view, read as ReadField reads it, then judged by IsPictureFov.
std::string ReadFovField(std::string_view text, float* fov);

struct PointFields {
    viewing::Vector value{};
    std::string complaints[3];  // ReadField's, each empty where usable
    bool ok = true;             // every one empty
};
PointFields ReadPointFields(std::string_view x, std::string_view y, std::string_view z);

}  // namespace viewing::text
