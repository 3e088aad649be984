// The bound buffer width of a text column, from whatever sizes a driver reports.
#include "db/OdbcHandles.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using qv::odbc::boundTextWidth;

// Gives boundTextWidth the type and sizes a driver may report for a column and checks the buffer
// width it returns. Sizes that are unknown, too large or would overflow must give 0, so that the
// column is read piecewise.
TEST(BoundTextWidth, SizesADriverMayReport)
{
    constexpr SQLULEN kHuge = std::numeric_limits<SQLULEN>::max();
    struct Case {
        const char* what;
        SQLSMALLINT type;
        SQLULEN size;
        SQLLEN octets, display;
        SQLLEN width;  // 0: read with SQLGetData
    };
    // Text takes the larger of four bytes per character and the octet length, plus one for the
    // NUL: 20 * 4 + 1 = 81, or 200 + 1 = 201. Numbers take at least 64 + 1 = 65, or the display
    // size plus one, as in 67 + 1 = 68.
    const Case cases[] = {
        {"varchar(20): four bytes per character and the NUL", SQL_VARCHAR, 20, 20, 20, 81},
        {"octet length above four per character wins", SQL_WVARCHAR, 10, 200, 10, 201},
        {"a number gets room for its text", SQL_DECIMAL, 12, 14, 14, 65},
        {"a wide number keeps its display size", SQL_DECIMAL, 65, 67, 67, 68},
        {"text too wide for a bound array", SQL_VARCHAR, 5000, 5000, 5000, 0},
        {"long types always read piece by piece", SQL_LONGVARCHAR, 10, 10, 10, 0},
        {"unknown size", SQL_VARCHAR, 0, SQL_NO_TOTAL, 0, 0},
        {"2^61 + 1 characters: times four overflowed", SQL_VARCHAR, (SQLULEN{1} << 61) + 1, 0, 0, 0},
        {"2^62 characters", SQL_WCHAR, SQLULEN{1} << 62, 0, 0, 0},
        {"the largest size there is", SQL_VARCHAR, kHuge, 0, 0, 0},
        {"the largest size as a number", SQL_DECIMAL, kHuge, 0, 0, 0},
        {"largest octet length", SQL_VARCHAR, 1, std::numeric_limits<SQLLEN>::max(), 0, 0},
        {"largest display size", SQL_INTEGER, 1, 0, std::numeric_limits<SQLLEN>::max(), 0},
        {"negative sizes from a confused driver", SQL_INTEGER, 0, -5, -5, 65},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundTextWidth(c.type, c.size, c.octets, c.display), c.width) << c.what;
}

}  // namespace
