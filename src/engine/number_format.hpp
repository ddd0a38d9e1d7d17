#pragma once
// Number text as queries answer it and as scripts and content write it.
//
// format_number writes the fewest significant digits that read back to the same value of the
// argument's own type, without trailing zeros: 300, 0.5, a float 0.7f as 0.7 (a double made
// from 0.7f keeps its extra digits). Fixed notation is used from 1e-4 up to the type's decimal
// precision (7 digits for float, 15 for double; an integer-valued number whose shortest digits
// are longer stays fixed too), scientific with a signed, at least two-digit exponent outside:
// 0.0001, 1e-05, 1e-07, 12345678, 1e+08. Negative zero is written 0; not-a-number and the
// infinities as nan, inf and -inf.
//
// The parsers take the whole text or nothing: no blanks, no leading '+', no trailing
// characters, nothing out of the type's range, and for the floating types only finite values.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string format_number(int32_t value);
std::string format_number(float value);
std::string format_number(double value);

// Rounded to 3 decimals (halves away from zero), trailing zeros and a trailing point dropped,
// a result that rounds to zero written 0: 1, 0.5, 0.063 for 0.0625, 0 for -0.0004. For
// positions, rotations, colours and fill amounts.
std::string format_decimals3(double value);

// format_decimals3 of each value, joined with commas: "1,0,0,1".
std::string format_decimals3_list(std::initializer_list<double> values);
std::string format_vec3(double x, double y, double z);

std::optional<int32_t> parse_int32(std::string_view text);
// Accepts what format_number writes and the usual decimal forms (0.5, .5, 1e-07, -2).
std::optional<float> parse_float(std::string_view text);
std::optional<double> parse_double(std::string_view text);
// Exactly "true" or "false".
std::optional<bool> parse_bool(std::string_view text);

}  // namespace engine
