// Fitting texts into their boxes: smaller first, never below the readable size, then "…";
// and the picture button draws its lines and caption that way.
#include "controls/ControlFonts.h"
#include "controls/RoundButton2.h"
#include "controls/TextFit.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {
using controls::FitOneLine;
using controls::FitWrapped;
using controls::kMinReadablePixels;

const QString kEllipsis = QStringLiteral("…");

QFont font(int pixels) { return controls::MakeYaHeiFont(pixels, QFont::Bold); }
int widest(const QFont& f, const QString& text)
{
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, QFontMetrics(f).horizontalAdvance(line));
    return w;
}

TEST(TextFit, OneLineShrinksToTheReadableSizeThenEndsInAnEllipsis)
{
    const QString name = QStringLiteral("Mouth-watering Chicken");
    const int natural = QFontMetrics(font(24)).horizontalAdvance(name);
    struct Case {
        const char* what;
        int width;
        bool smaller, cut;
    };
    const Case cases[] = {
        {"room enough", natural + 4, false, false},
        {"a little short", natural * 9 / 10, true, false},
        {"far too short", natural / 4, true, true},
    };
    for (const Case& c : cases) {
        const controls::FittedText fitted = FitOneLine(font(24), name, c.width);
        EXPECT_LE(widest(fitted.font, fitted.text), c.width) << c.what;
        EXPECT_GE(fitted.font.pixelSize(), kMinReadablePixels) << c.what;
        EXPECT_EQ(fitted.font.pixelSize() < 24, c.smaller) << c.what;
        EXPECT_EQ(fitted.text != name, c.cut) << c.what;
        if (c.cut) {
            EXPECT_TRUE(fitted.text.endsWith(kEllipsis)) << c.what;
            EXPECT_EQ(fitted.font.pixelSize(), kMinReadablePixels) << c.what;
        }
    }
    // A font already below the readable size is not made smaller still, only cut.
    const controls::FittedText small = FitOneLine(font(10), name, 20);
    EXPECT_EQ(small.font.pixelSize(), 10);
    EXPECT_TRUE(small.text.endsWith(kEllipsis));
    // Each line of a text with line breaks on its own.
    const controls::FittedText two = FitOneLine(font(12), QStringLiteral("短\nMouth-watering Chicken"), 60);
    EXPECT_TRUE(two.text.startsWith(QStringLiteral("短\n"))) << two.text.toStdString();
    EXPECT_TRUE(two.text.endsWith(kEllipsis));
}

TEST(TextFit, WrappedBlockShrinksUntilItsLinesFitTheBoxThenCutsTheLastOne)
{
    // A floor button: 160 x 50 at 32 pixels.
    const QString floor = QStringLiteral("二楼包间 Rooms");
    const controls::FittedText fitted = FitWrapped(font(32), floor, 160, 50);
    EXPECT_EQ(fitted.text, floor);  // whole, only smaller
    EXPECT_LT(fitted.font.pixelSize(), 32);
    EXPECT_LE(controls::WrappedHeight(fitted.font, fitted.text, 160), 50);
    EXPECT_LE(widest(fitted.font, fitted.text), 160);

    // Already fitting: unchanged.
    const controls::FittedText fits = FitWrapped(font(20), QStringLiteral("露台"), 160, 50);
    EXPECT_EQ(fits.font.pixelSize(), 20);
    EXPECT_EQ(fits.text, QStringLiteral("露台"));

    // Far too much text: readable size, the lines that fit, the last one ending in "…".
    const QString longText = QStringLiteral("Database unreachable since 23:37: the counts and waiting times shown "
                                            "may be out of date");
    const controls::FittedText cut = FitWrapped(font(32), longText, 120, 40);
    EXPECT_EQ(cut.font.pixelSize(), kMinReadablePixels);
    EXPECT_TRUE(cut.text.endsWith(kEllipsis)) << cut.text.toStdString();
    EXPECT_LE(controls::WrappedHeight(cut.font, cut.text, 120), 40) << cut.text.toStdString();
    EXPECT_LE(widest(cut.font, cut.text), 120) << cut.text.toStdString();
}

TEST(TextFit, TheButtonDrawsItsLinesInsideItsBorderAndCutsWithAnEllipsis)
{
    // A dish button of the 1366 layout: 163 x 65, the second name line near the bottom.
    CRoundButton2 button;
    button.resize(163, 65);
    button.SetButtonFont(controls::MakeYaHeiFont(14, QFont::DemiBold));
    ButtonTextLines lines(2);
    lines[0].left = 5;
    lines[0].top = 26;
    lines[0].text = QStringLiteral("口水鸡");
    lines[1].left = 5;
    lines[1].top = 45;
    lines[1].text = QStringLiteral("Mouth-watering Chicken Kung");
    button.SetTextLines(lines);
    button.SetTextLinesMode(true);
    const auto laid = button.LaidOutTextLines();
    ASSERT_EQ(laid.size(), 2u);
    const QRect work = button.rect().adjusted(3, 3, -3, -3);
    for (const auto& line : laid) {
        const QFontMetrics metrics(line.font);
        EXPECT_TRUE(work.contains(QRect(line.box.topLeft(), QSize(line.box.width(), metrics.height()))))
            << line.text.toStdString() << " box " << line.box.y() << "+" << metrics.height();
        EXPECT_LE(metrics.horizontalAdvance(line.text), line.box.width()) << line.text.toStdString();
    }
    EXPECT_EQ(laid[0].text, QStringLiteral("口水鸡"));
    EXPECT_TRUE(laid[1].text.startsWith(QStringLiteral("Mouth-watering")));
    EXPECT_TRUE(laid[1].text.endsWith(kEllipsis));

    // The caption of a floor button: two words on two lines at a smaller size, both shown.
    CRoundButton2 floor;
    floor.resize(160, 50);
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPixelSize(32);
    calibri.setBold(true);
    floor.SetButtonFont(calibri);
    floor.setText(QStringLiteral("二楼包间 Rooms"));
    const auto caption = floor.LaidOutCaption();
    EXPECT_EQ(caption.text, floor.text());
    EXPECT_TRUE(floor.rect().contains(caption.box));
    EXPECT_LE(controls::WrappedHeight(caption.font, caption.text, caption.box.width()), floor.height());
    EXPECT_GE(controls::PixelSizeOf(caption.font), kMinReadablePixels);
}
}  // namespace
