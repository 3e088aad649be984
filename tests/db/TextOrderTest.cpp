// The catalogue and the order map are ordered by TextOrder: it must order ids exactly as
// QString's own operator< does, or the dish and order columns would come out in another order.
#include "db/Records.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

const std::vector<QString>& sampleTexts()
{
    static const std::vector<QString> texts = {
        QString(),                       // null
        QStringLiteral(""),              // empty, not null
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("10"),
        QStringLiteral("9"),
        QStringLiteral("012"),
        QStringLiteral("12"),
        QStringLiteral("-3"),
        QStringLiteral(" 1"),
        QStringLiteral("a"),
        QStringLiteral("B"),
        QStringLiteral("菜"),
        QStringLiteral("菜品"),
        QString::fromUtf8("\xF0\x9F\x98\x80"),  // outside the BMP: a surrogate pair
        QString(QChar(0xFFFD)),
        QString(QChar(0x00E9)),
        QStringLiteral("e\u0301"),
    };
    return texts;
}

TEST(TextOrder, OrdersEveryPairAsQStringDoes)
{
    const TextOrder less;
    for (const QString& a : sampleTexts())
        for (const QString& b : sampleTexts())
            EXPECT_EQ(less(a, b), a < b) << a.toStdString() << " vs " << b.toStdString();
}

TEST(TextOrder, MapsIterateInQStringOrderAndFindByText)
{
    std::map<QString, int> byQString;
    MenuItemSet byTextOrder;
    int n = 0;
    for (const QString& text : sampleTexts()) {
        byQString.emplace(text, n);
        byTextOrder[text].item_id = QString::number(n++);
    }
    ASSERT_EQ(byTextOrder.size(), byQString.size());  // null and empty are one key in both
    auto it = byTextOrder.begin();
    for (const auto& [text, index] : byQString) {
        EXPECT_EQ(it->first, text);
        EXPECT_EQ(byTextOrder.find(text), it);
        ++it;
    }
    EXPECT_EQ(byTextOrder.find(QStringLiteral("2")), byTextOrder.end());
}

}  // namespace
