// Number text.
// Needs: a number of a known type (int32, float, double), or a text claimed to hold one.
// Gives: the text a query answers (shortest round-trip digits, or 3 rounded decimals), and
// strict parses that accept a whole text or nothing.
// How: std::to_chars in scientific form yields the shortest round-trip digits and the decimal
// exponent; the notation is then chosen by the exponent (not by the shorter string, which
// would write 0.0001 as 1e-04 and 100000 as 1e+05) and the fixed form is laid out from those
// digits. Three decimals come from to_chars with precision 3, which rounds the exact binary
// value with halves to even; the only exact halves are odd multiples of 1/16, which are moved
// one step away from zero first so that they round away from zero.

#include "engine/number_format.hpp"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace engine {

namespace {

// Up to this many integer digits stay in fixed notation: the type's decimal precision.
template <class T>
constexpr int fixed_digits_limit = std::is_same_v<T, float> ? 7 : 15;

std::string non_finite_text(double value) {
    if (std::isnan(value)) return "nan";
    return value < 0 ? "-inf" : "inf";
}

template <class T>
std::string format_floating(T value) {
    if (!std::isfinite(value)) return non_finite_text(value);
    if (value == 0) return "0";  // both zeros

    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    assert(ec == std::errc{});
    const std::string_view sci(buf, end - buf);

    // sci reads [-]d[.ddd]e(+|-)XX
    const size_t e_pos = sci.find('e');
    assert(e_pos != std::string_view::npos);
    const bool negative = sci.front() == '-';
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, e_pos - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    std::string_view exp_text = sci.substr(e_pos + 1);
    const bool exp_negative = exp_text.front() == '-';
    exp_text.remove_prefix(1);  // the sign
    int exponent = 0;
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    if (exp_negative) exponent = -exponent;

    const int n = static_cast<int>(digits.size());
    const int limit = std::max(n, fixed_digits_limit<T>);
    if (exponent < -4 || exponent >= limit) return std::string(sci);

    std::string out = negative ? "-" : "";
    if (exponent >= n - 1) {
        out += digits;
        out.append(exponent - (n - 1), '0');
    } else if (exponent >= 0) {
        out.append(digits, 0, exponent + 1);
        out += '.';
        out.append(digits, exponent + 1);
    } else {
        out += "0.";
        out.append(-exponent - 1, '0');
        out += digits;
    }
    return out;
}

// True when value lies exactly halfway between two multiples of 0.001.
bool is_thousandth_half(double value) {
    const double sixteenths = value * 16;  // exact: a power-of-two scale
    return std::isfinite(sixteenths) && sixteenths == std::floor(sixteenths) &&
           std::fmod(sixteenths, 2.0) != 0;
}

template <class T>
std::optional<T> parse_whole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

}  // namespace

std::string format_number(int32_t value) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    assert(ec == std::errc{});
    return std::string(buf, end);
}

std::string format_number(float value) {
    return format_floating(value);
}

std::string format_number(double value) {
    return format_floating(value);
}

std::string format_decimals3(double value) {
    if (!std::isfinite(value)) return non_finite_text(value);
    if (is_thousandth_half(value))
        value =
            std::nextafter(value, std::copysign(std::numeric_limits<double>::infinity(), value));

    // The exact value of a large double has up to 309 integer digits.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
    assert(ec == std::errc{});
    std::string out(buf, end);
    while (out.back() == '0') out.pop_back();  // there is always a point before them
    if (out.back() == '.') out.pop_back();
    if (out == "-0") out = "0";
    return out;
}

std::string format_decimals3_list(std::initializer_list<double> values) {
    std::string out;
    for (double v : values) {
        if (!out.empty()) out += ',';
        out += format_decimals3(v);
    }
    return out;
}

std::string format_vec3(double x, double y, double z) {
    return format_decimals3_list({x, y, z});
}

std::optional<int32_t> parse_int32(std::string_view text) {
    return parse_whole<int32_t>(text);
}

std::optional<float> parse_float(std::string_view text) {
    return parse_whole<float>(text);
}

std::optional<double> parse_double(std::string_view text) {
    return parse_whole<double>(text);
}

std::optional<bool> parse_bool(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

}  // namespace engine
