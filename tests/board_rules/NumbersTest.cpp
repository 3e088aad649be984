// Lenient decimal conversions and the quantity texts.
#include "board/rules/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

struct IntCase {
    const char* text;
    int value;
};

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

TEST(Numbers, WholeNumberTestComparesWithTheTruncation)
{
    EXPECT_TRUE(qv::IsWholeNumber(3.0));
    EXPECT_TRUE(qv::IsWholeNumber(-2.0));
    EXPECT_FALSE(qv::IsWholeNumber(2.0000001));
    EXPECT_FALSE(qv::IsWholeNumber(-0.5));
    EXPECT_FALSE(qv::IsWholeNumber(std::nan("")));
}

}  // namespace
