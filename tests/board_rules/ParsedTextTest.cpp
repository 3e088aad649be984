// A text column with its number read once: the number follows every new text, copies carry
// it, and the column still reads and compares as its text.
#include "app/ParsedText.h"
#include "db/Records.h"

#include <gtest/gtest.h>

namespace {

TEST(ParsedText, NumberFollowsEveryNewText)
{
    struct Case {
        const char* text;
        int integer;
        double real;
    };
    const Case cases[] = {{"12", 12, 12.0}, {" -3x", -3, -3.0}, {"1.5", 1, 1.5}, {"abc", 0, 0.0}, {"", 0, 0.0},
                          {"1e3", 1, 1000.0}, {"99999999999", 2147483647, 99999999999.0}};
    qv::IntText id;
    qv::RealText quantity;
    for (const Case& c : cases) {
        id = QString::fromUtf8(c.text);
        quantity = QString::fromUtf8(c.text);
        EXPECT_EQ(qv::ToInt(id), c.integer) << c.text;
        EXPECT_EQ(qv::ToInt(id), qv::ToInt(QStringView(id.text()))) << c.text;  // cached, still the same reading
        EXPECT_DOUBLE_EQ(qv::ToDouble(quantity), c.real) << c.text;
        EXPECT_EQ(id.text(), QString::fromUtf8(c.text));
    }
}

TEST(ParsedText, RecordCopiesKeepTextAndNumberTogether)
{
    OrderDetailInfo line;
    line.quantity.assign(QStringLiteral("3"), 3.0);
    line.ready_qty = QStringLiteral("1");
    line.menu_item_id = QStringLiteral("7");
    EXPECT_EQ(qv::ToInt(line.menu_item_id), 7);
    OrderDetailInfo copy = line;
    copy.ready_qty = QStringLiteral("2.5");  // the copy's new text, not the original's
    EXPECT_DOUBLE_EQ(qv::ToDouble(copy.quantity) - qv::ToDouble(copy.ready_qty), 0.5);
    EXPECT_DOUBLE_EQ(qv::ToDouble(line.ready_qty), 1.0);
    EXPECT_EQ(copy.menu_item_id, QStringLiteral("7"));
    EXPECT_TRUE(copy.menu_item_id == line.menu_item_id);
    copy.menu_item_id = QStringLiteral("-3");
    EXPECT_EQ(qv::ToInt(copy.menu_item_id), -3);
    EXPECT_FALSE(copy.menu_item_id == line.menu_item_id);
}

}  // namespace
