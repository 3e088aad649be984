// Lenient decimal conversions and the quantity texts.
#include "board/rules/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Runs tables of texts and values through the number conversions and the quantity formatters. The
// parsing half pins how far a number is read before the rest of the text is ignored, and what
// overflow and underflow give. The formatting half checks hand-picked values first, then compares
// thousands of generated ones with what QString::asprintf prints.
struct IntCase {
    const char* text;
    int value;
};

// Leading white space and one sign are accepted, but a space after the sign ends the number, so "-
// 4" gives 0. Values out of range clamp to INT_MAX or INT_MIN instead of wrapping.
TEST(Numbers, ToIntReadsTheIntegerPrefixLikeAtoi)
{
    const IntCase cases[] = {
        {"42", 42},       {"  42", 42},   {"\t-7", -7},     {"+5", 5},       {"12abc", 12},
        {"3.9", 3},       {"abc", 0},     {"", 0},          {"-", 0},        {"- 4", 0},
        {"0012", 12},     {"-0", 0},      {"99999999999", INT_MAX},          {"-99999999999", INT_MIN},
        {"２", 0},  // full-width digit is not a digit here
    };
    for (const auto& c : cases)
        EXPECT_EQ(qv::ToInt(QString::fromUtf8(c.text)), c.value) << c.text;
}

struct DoubleCase {
    const char* text;
    double value;
};

// An exponent without digits is dropped and the number before it kept: "1e+" reads as 1. The words
// "inf" and "nan" give 0, where atof would accept them.
TEST(Numbers, ToDoubleReadsTheDecimalPrefixLikeAtof)
{
    const DoubleCase cases[] = {
        {"1.5", 1.5},   {"  2", 2.0},   {"-0.25", -0.25}, {"+3.", 3.0},    {".5", 0.5},
        {"1e2", 100.0}, {"1e", 1.0},    {"1e+", 1.0},     {"2.5kg", 2.5},  {"abc", 0.0},
        {"", 0.0},      {".", 0.0},     {"-", 0.0},       {"inf", 0.0},    {"nan", 0.0},
        {"1,5", 1.0},  // a comma never is the decimal point, whatever the locale
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(qv::ToDouble(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Numbers, ToDoubleOfAHugeExponentIsInfiniteNotZero)
{
    EXPECT_TRUE(std::isinf(qv::ToDouble(QStringLiteral("1e999"))));
    EXPECT_TRUE(std::isinf(qv::ToDouble(QStringLiteral("-1e999"))));
    EXPECT_LT(qv::ToDouble(QStringLiteral("-1e999")), 0.0);
    EXPECT_TRUE(std::isinf(qv::ToDouble(QString(400, QLatin1Char('9')))));
    EXPECT_EQ(qv::ToDouble(QStringLiteral("1e-999")), 0.0);
    // Written out, this is 1e-401, below the smallest double, so it underflows to 0. The number
    // has to be judged by its magnitude, not by its count of digits.
    EXPECT_EQ(qv::ToDouble(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1")), 0.0);
    EXPECT_EQ(qv::ToDouble(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1e-5")), 0.0);
}

struct TextCase {
    double value;
    const char* quantity;  // QuantityText
    const char* bare;      // BareQuantityText
    const char* g;         // FormatG
};

TEST(Numbers, QuantityTextsFollowWholeOrTwoDecimals)
{
    const TextCase cases[] = {
        {2.0, "x2", "2", "2"},
        {1.5, "x1.50", "1.50", "1.5"},
        {0.0, "x0", "0", "0"},
        {0.333333, "x0.33", "0.33", "0.333333"},
        {10.006, "x10.01", "10.01", "10.006"},
        {-1.0, "x-1", "-1", "-1"},
        {1234567.0, "x1234567", "1234567", "1.23457e+06"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qv::QuantityText(c.value), QString::fromUtf8(c.quantity)) << c.value;
        EXPECT_EQ(qv::BareQuantityText(c.value), QString::fromUtf8(c.bare)) << c.value;
        EXPECT_EQ(qv::FormatG(c.value), QString::fromUtf8(c.g)) << c.value;
    }
}

// -0.5 truncates to zero and so differs from itself truncated; NaN fails because it equals
// nothing, not even itself.
TEST(Numbers, WholeNumberTestComparesWithTheTruncation)
{
    EXPECT_TRUE(qv::IsWholeNumber(3.0));
    EXPECT_TRUE(qv::IsWholeNumber(-2.0));
    EXPECT_FALSE(qv::IsWholeNumber(2.0000001));
    EXPECT_FALSE(qv::IsWholeNumber(-0.5));
    EXPECT_FALSE(qv::IsWholeNumber(std::nan("")));
}

// The texts are built without the formatter; they must stay byte for byte what
// QString::asprintf prints for "%g", "%.0f" and "%.2f", exact ties (rounded away from zero
// there) and binary neighbours included.
TEST(Numbers, QuantityTextsAreWhatPrintfPrints)
{
    // 1.005 and 2.675 are stored slightly below their decimal text and round down, while -0.125 is
    // stored exactly, a true tie, and goes to -0.13.
    const struct {
        double value;
        const char* bare;
        const char* g;
    } known[] = {
        {0.5, "0.50", "0.5"},         {1.005, "1.00", "1.005"},        {2.675, "2.67", "2.675"},
        {1e-7, "0.00", "1e-07"},      {123456789.0, "123456789", "1.23457e+08"},
        {-0.125, "-0.13", "-0.125"},  {-2.5, "-2.50", "-2.5"},   {1234565.0, "1234565", "1.23457e+06"},         {0.005, "0.01", "0.005"},
        {-0.0, "-0", "-0"},           {999999.5, "999999.50", "1e+06"}, {100000.0, "100000", "100000"},
        {0.0001, "0.00", "0.0001"},   {0.00001, "0.00", "1e-05"},      {1e300, nullptr, "1e+300"},
    };
    for (const auto& c : known) {
        // 1e300 would need 301 digits as a bare quantity, so its expected text is left null here;
        // the generated comparison further down covers it.
        if (c.bare) {
            EXPECT_EQ(qv::BareQuantityText(c.value), QString::fromUtf8(c.bare)) << c.value;
            EXPECT_EQ(qv::QuantityText(c.value), QStringLiteral("x") + QString::fromUtf8(c.bare)) << c.value;
        }
        EXPECT_EQ(qv::FormatG(c.value), QString::fromUtf8(c.g)) << c.value;
    }

    std::vector<double> values = {0.5, 1.005, 2.675, 1e-7, 123456789.0, 1e300, -1e300, 1.7976931348623157e308,
                                  4.9e-324, 0.045, 1.115, 2.5, 3.5, -0.5, -1.005, -2.675, -123456789.0,
                                  0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0, 999999.4999, 1e15 + 0.3, 1e16, 12345.675,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::nan("")};
    for (int i = -2000; i <= 2000; ++i)
        values.push_back(i * 0.005);  // every half cent between -10 and 10, exact ties among them
    // Odd multiples of 0.125 are exact in binary and end in 5 at the third decimal, so each is a
    // true tie for two decimals. The second series includes 1234565, a tie for the six digits of
    // "%g".
    for (int i = 1; i < 3000; i += 2)
        values.push_back(i * 0.125), values.push_back(1234560.0 + i % 10);
    // Steps through the magnitudes in both signs, crossing the points where "%g" changes between
    // plain and exponent notation.
    for (double v = 1e-9; v < 1e12; v *= 7.3)
        values.push_back(v), values.push_back(-v);
    for (double v : values) {
        const QString pf = qv::IsWholeNumber(v) ? QString::asprintf("%.0f", v) : QString::asprintf("%.2f", v);
        // ASSERT rather than EXPECT, so that one broken rule stops at its first value instead of
        // reporting thousands.
        ASSERT_EQ(qv::BareQuantityText(v), pf) << v;
        ASSERT_EQ(qv::QuantityText(v), QStringLiteral("x") + pf) << v;
        ASSERT_EQ(qv::FormatG(v), QString::asprintf("%g", v)) << v;
    }
}

}  // namespace
