#pragma once
// The rules the program, the page and the Python package share: the fields
// of view a picture is drawn for and what is said of another, the raster a
// point and a ray are on unless told otherwise, and how a typed field is
// read as a number.

#include <cstdint>
#include <string>
#include <string_view>

#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::text {

inline constexpr std::int32_t kDefaultRasterWidth = 800;
inline constexpr std::int32_t kDefaultRasterHeight = 600;

// Why a raster gives the projection no picture, empty where it gives one.
// A scale of 0 puts every point on one row or column and makes every ray
// through the raster infinite: the horizontal scale is 0 below 2 pixels
// across (a half of 0), the vertical one below 2 pixels high and on a raster
// taller than wide (an integer quotient width / height of 0).
std::string RasterComplaint(std::int32_t width, std::int32_t height);

// How far the frame's axes are from orthogonal: |U.V|, |V.N| and |U.N| of
// the matrix's rows, each dot product of floats summed in double. Near the
// vertical the model's V - d N cancels, and V leans toward N.
struct FrameSkew {
    double uv = 0, vn = 0, un = 0;
    double Largest() const;
};
FrameSkew SkewOf(const viewing::ViewMatrix& matrix);

// Past this the frame is not orthonormal to float precision (a float's
// rounding leaves each dot product within a few 2^-24).
inline constexpr double kLargestSkew = 0x1p-20;

// The line said of a frame whose skew passes kLargestSkew, empty for
// another.
std::string SkewMessage(const FrameSkew& skew);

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
