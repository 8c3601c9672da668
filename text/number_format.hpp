#pragma once
// The result block's number format: fixed point with two decimals, right
// aligned in at least five characters ("%5.2f"), rounded to the nearest
// hundredth with an exact half going to the even digit. A minus sign appears
// only when a digit is nonzero: -0 and -0.004 print as " 0.00", never "-0.00".

#include <string>

namespace viewing::text {

std::string FormatFixed2(double value);

}  // namespace viewing::text
