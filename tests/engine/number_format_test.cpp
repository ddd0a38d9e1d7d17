#include "engine/number_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace engine {
namespace {

template <class T>
struct FormCase {
    T value;
    const char* text;
};

TEST(FormatNumber, FloatsUseShortestDigitsOfTheirOwnType) {
    const FormCase<float> cases[] = {
        {300.0f, "300"},  // integer-valued: no point, no exponent
        {0.5f, "0.5"},
        {0.7f, "0.7"},  // not 0.699999988
        {-2.25f, "-2.25"},
        {0.0001f, "0.0001"},  // the paused time scale stays fixed
        {0.001f, "0.001"},
        {1e-5f, "1e-05"},  // below 1e-4: scientific
        {1e-7f, "1e-07"},  // the time scale after a result
        {1.5e-7f, "1.5e-07"},
        {100000.0f, "100000"},  // fixed, though "1e+05" is shorter
        {1234567.0f, "1234567"},
        {1e7f, "1e+07"},            // past the 7 digits a float holds
        {12345678.0f, "12345678"},  // its shortest digits are all needed
        {1e8f, "1e+08"},
        {123.456f, "123.456"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {0.0f, "0"},
        {-0.0f, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_number(c.value), c.text) << c.text;
}

TEST(FormatNumber, DoublesUseShortestDigitsOfTheirOwnType) {
    const FormCase<double> cases[] = {
        {300.0, "300"},
        {0.1 + 0.2, "0.30000000000000004"},
        {double(0.7f), "0.699999988079071"},  // a float's value seen as a double
        {0.0001, "0.0001"},
        {1e-7, "1e-07"},
        {1.5e-5, "1.5e-05"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1e+15"},                             // past the 15 digits a double holds
        {1234567890123456.8, "1234567890123456.8"},  // all 17 digits needed
        {1e300, "1e+300"},
        {-1e-300, "-1e-300"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-0.0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_number(c.value), c.text) << c.text;
}

TEST(FormatNumber, IntegersAndNonFiniteValues) {
    EXPECT_EQ(format_number(int32_t{0}), "0");
    EXPECT_EQ(format_number(int32_t{-7}), "-7");
    EXPECT_EQ(format_number(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(format_number(std::numeric_limits<int32_t>::max()), "2147483647");
    EXPECT_EQ(format_number(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(format_number(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(format_number(-std::numeric_limits<float>::infinity()), "-inf");
}

// Every finite bit pattern must read back to itself; random patterns reach every exponent, so
// this covers each branch of the fixed layout as well as the scientific one.
template <class T, class Bits>
void expect_round_trips(std::optional<T> (*parse)(std::string_view)) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 100000; ++i) {
        const T value = std::bit_cast<T>(static_cast<Bits>(random()));
        if (!std::isfinite(value) || value == 0) continue;
        const std::string text = format_number(value);
        const std::optional<T> back = parse(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(std::bit_cast<Bits>(*back), std::bit_cast<Bits>(value)) << text;
    }
}

TEST(FormatNumber, EveryFiniteValueReadsBack) {
    expect_round_trips<float, uint32_t>(parse_float);
    expect_round_trips<double, uint64_t>(parse_double);
}

TEST(FormatDecimals3, RoundsToThreeDecimalsWithoutTrailingZeros) {
    const FormCase<double> cases[] = {
        {1.0, "1"},
        {0.0, "0"},
        {-0.0, "0"},
        {-0.0004, "0"},  // rounds to zero: no minus sign
        {2.5, "2.5"},
        {-12.3456, "-12.346"},
        {0.1234, "0.123"},
        {0.9996, "1"},      // carries into the integer part
        {0.0005, "0.001"},  // the double is a little above the half
        {1.0005, "1"},      // the double is a little below the half
        {0.0625, "0.063"},  // exactly half: away from zero
        {-0.0625, "-0.063"},
        {1.1875, "1.188"},
        {0.5625, "0.563"},
        {double(0.7f), "0.7"},  // float colours and positions read as written
        {double(0.8f), "0.8"},
        {1e7, "10000000"},
        {1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_decimals3(c.value), c.text) << c.text;
}

TEST(FormatDecimals3, JoinsWithCommas) {
    EXPECT_EQ(format_vec3(1, -0.0, 0.0625), "1,0,0.063");
    EXPECT_EQ(format_vec3(-3.25, 1e-9, 270), "-3.25,0,270");
    EXPECT_EQ(format_decimals3_list({1, 0, 0, 1}), "1,0,0,1");
    EXPECT_EQ(format_decimals3_list({}), "");
}

TEST(ParseNumber, Int32TakesWholeTextInRange) {
    EXPECT_EQ(parse_int32("0"), 0);
    EXPECT_EQ(parse_int32("-12"), -12);
    EXPECT_EQ(parse_int32("007"), 7);
    EXPECT_EQ(parse_int32("2147483647"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(parse_int32("-2147483648"), std::numeric_limits<int32_t>::min());
    for (const char* bad :
         {"", " ", "2147483648", "-2147483649", " 1", "1 ", "+1", "1x", "0x10", "1.0", "1e3", "-"})
        EXPECT_FALSE(parse_int32(bad).has_value()) << '"' << bad << '"';
}

TEST(ParseNumber, FloatingTypesTakeWholeFiniteText) {
    EXPECT_EQ(parse_float("0.5"), 0.5f);
    EXPECT_EQ(parse_float("0.7"), 0.7f);
    EXPECT_EQ(parse_float("1e-07"), 1e-7f);
    EXPECT_EQ(parse_float("300"), 300.0f);
    EXPECT_EQ(parse_float(".25"), 0.25f);
    EXPECT_EQ(parse_float("3.4028235e+38"), std::numeric_limits<float>::max());
    EXPECT_TRUE(std::signbit(*parse_float("-0")));
    EXPECT_EQ(parse_double("1e308"), 1e308);
    EXPECT_EQ(parse_double("0.30000000000000004"), 0.1 + 0.2);

    for (const char* bad : {"", " 0.5", "0.5 ", "0.5f", "+0.5", "1,5", ".", "e5", "1e", "0x1p3",
                            "nan", "inf", "-inf", "infinity"}) {
        EXPECT_FALSE(parse_float(bad).has_value()) << '"' << bad << '"';
        EXPECT_FALSE(parse_double(bad).has_value()) << '"' << bad << '"';
    }
    EXPECT_FALSE(parse_float("1e39").has_value());  // beyond float, fine for double
    EXPECT_TRUE(parse_double("1e39").has_value());
    EXPECT_FALSE(parse_double("1e309").has_value());
    EXPECT_FALSE(parse_float("1e-50").has_value());  // underflows to zero
}

TEST(ParseNumber, BoolIsExactlyTrueOrFalse) {
    EXPECT_EQ(parse_bool("true"), true);
    EXPECT_EQ(parse_bool("false"), false);
    for (const char* bad : {"", "True", "FALSE", "1", "0", "yes", "true ", " false"})
        EXPECT_FALSE(parse_bool(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
}  // namespace engine
