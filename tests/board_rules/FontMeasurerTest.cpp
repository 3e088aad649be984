// The QFontMetrics measurer: the four fonts and their sizes, and real widths.
#include "board/rules/FontMeasurer.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Builds measurers from a set of board font sizes and a layout height, then checks the fonts and
// text widths they give. Each size is scaled by height / 1080 in truncating integer arithmetic: at
// height 768 a dish size of 20 becomes 14 pixels and a table size of 30 becomes 21. The width
// tests use height 1080, where sizes pass through unchanged.
TEST(FontMeasurer, FourFontsScaledToTheLayoutHeight)
{
    BoardFontSizes sizes;
    sizes.dish = 20;
    sizes.table = 30;
    sizes.desk = 27;
    sizes.tableDish = 10;
    const FontMeasurer measurer(sizes, 768);
    const std::pair<MeasureFont, int> expected[] = {
        {MeasureFont::Dish, 20 * 768 / 1080},
        {MeasureFont::Table, 30 * 768 / 1080},
        {MeasureFont::Desk, 27 * 768 / 1080},
        {MeasureFont::TableDish, 10 * 768 / 1080},
    };
    for (const auto& [which, pixels] : expected) {
        const QFont& f = measurer.font(which);
        EXPECT_EQ(f.pixelSize(), pixels);
        EXPECT_EQ(f.weight(), QFont::DemiBold);
        EXPECT_EQ(f.families(), (QStringList{"Microsoft YaHei", "微软雅黑", "Noto Sans CJK SC"}));
    }
}

TEST(FontMeasurer, WidthsGrowWithTheTextAndTheSize)
{
    BoardFontSizes sizes;
    sizes.dish = 20;
    sizes.table = 40;
    const FontMeasurer measurer(sizes, 1080);
    const int two = measurer.textWidth(QStringLiteral("x2"), MeasureFont::Dish);
    EXPECT_GT(two, 0);
    EXPECT_GT(measurer.textWidth(QStringLiteral("x2.50"), MeasureFont::Dish), two);
    EXPECT_GT(measurer.textWidth(QStringLiteral("x2"), MeasureFont::Table), two);
    EXPECT_GT(measurer.textWidth(QStringLiteral("2x份"), MeasureFont::Dish), 0);
    EXPECT_EQ(measurer.textWidth(QString(), MeasureFont::Dish), 0);
}

TEST(FontMeasurer, ZeroSizeStillMakesAUsableFont)
{
    BoardFontSizes sizes;
    sizes.dish = 0;
    const FontMeasurer measurer(sizes, 1080);
    // A size of 0 also scales to 0, which QFont does not accept as a pixel size, so one pixel is
    // the floor.
    EXPECT_EQ(measurer.font(MeasureFont::Dish).pixelSize(), 1);
    EXPECT_GE(measurer.textWidth(QStringLiteral("x2"), MeasureFont::Dish), 0);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must run before QGuiApplication is constructed, which is when Qt picks its platform plugin.
    // A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
