// The derived pressed look: each colour channel through 1.5·v − 0.3, alpha kept.
#include "controls/PressedImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Plain ints rather than bytes, so that a failure prints numbers and not characters.
struct ChannelCase {
    int in;
    int out;
};

class PressedChannelValues : public ::testing::TestWithParam<ChannelCase> {};

// Worked from 1.5·v − 76.5 by hand: below 51 clamps to 0, above 220 to 255, halves round up.
TEST_P(PressedChannelValues, MapsAsWorkedOut)
{
    EXPECT_EQ(controls::PressedChannel(static_cast<std::uint8_t>(GetParam().in)), GetParam().out) << GetParam().in;
}

// The rows sit around the clamps and the halves: 52 gives 78 − 76.5 = 1.5, so 2; 220 gives 330 −
// 76.5 = 253.5, so 254; 221 gives exactly 255.
INSTANTIATE_TEST_SUITE_P(Values, PressedChannelValues,
                         ::testing::Values(ChannelCase{0, 0}, ChannelCase{50, 0}, ChannelCase{51, 0},
                                           ChannelCase{52, 2}, ChannelCase{53, 3}, ChannelCase{100, 74},
                                           ChannelCase{128, 116}, ChannelCase{170, 179}, ChannelCase{200, 224},
                                           ChannelCase{220, 254}, ChannelCase{221, 255}, ChannelCase{255, 255}));

// Checks all 256 entries against the formula in floating point, so a slip between the hand-worked
// values shows too.
TEST(PressedChannelTable, AgreesWithTheRealFormulaEverywhere)
{
    const auto& table = controls::PressedChannelTable();
    for (int v = 0; v < 256; ++v) {
        const double exact = 1.5 * v - 76.5;
        // Adding 0.5 before floor rounds halves up, and these values are exact in a double: 128
        // gives 115.5, then 116. Clamping comes last because small inputs go negative, such as
        // −1.5 for 50.
        const double expected = std::clamp(std::floor(exact + 0.5), 0.0, 255.0);
        EXPECT_EQ(table[static_cast<size_t>(v)], static_cast<int>(expected)) << v;
    }
}

struct FormatCase {
    const char* name;
    QImage::Format format;
    // Whether the format stores alpha; the result must have an alpha channel exactly when this is
    // true.
    bool alpha;
};

class PressedImageFormats : public ::testing::TestWithParam<FormatCase> {};

// Translucent pixels are mapped on their straight colour, not on the premultiplied product.
TEST_P(PressedImageFormats, MapsStraightColoursAndKeepsAlpha)
{
    const FormatCase& c = GetParam();
    QImage source(4, 1, QImage::Format_ARGB32);
    const QRgb pixels[4] = {qRgba(200, 100, 52, 255), qRgba(200, 100, 52, 128), qRgba(255, 60, 170, 64),
                            qRgba(10, 240, 120, 255)};
    // Formats without alpha get opaque pixels, so the conversion below has no transparency to
    // drop.
    for (int x = 0; x < 4; ++x) source.setPixel(x, 0, c.alpha ? pixels[x] : (pixels[x] | 0xFF000000u));
    const QImage input = source.convertToFormat(c.format);
    const QImage out = controls::MakePressedImage(input);
    ASSERT_EQ(out.size(), input.size());
    EXPECT_EQ(out.hasAlphaChannel(), c.alpha);
    // What the input really holds, read back as straight (not premultiplied) values.
    const QImage straight = input.convertToFormat(QImage::Format_ARGB32);
    // Expectations come from the converted input, not from the pixels array, because premultiplied
    // storage rounds: 170 at alpha 64 is kept as 43 and reads back as about 171.
    for (int x = 0; x < 4; ++x) {
        const QRgb in = straight.pixel(x, 0);
        const QRgb got = out.pixel(x, 0);
        EXPECT_EQ(qRed(got), controls::PressedChannel(static_cast<std::uint8_t>(qRed(in)))) << c.name << x;
        EXPECT_EQ(qGreen(got), controls::PressedChannel(static_cast<std::uint8_t>(qGreen(in)))) << c.name << x;
        EXPECT_EQ(qBlue(got), controls::PressedChannel(static_cast<std::uint8_t>(qBlue(in)))) << c.name << x;
        EXPECT_EQ(qAlpha(got), qAlpha(in)) << c.name << x;
    }
    if (c.alpha && c.format == QImage::Format_ARGB32) {
        // Exact inputs: the half-transparent pixel keeps its straight colour mapping.
        EXPECT_EQ(out.pixel(1, 0), qRgba(224, 74, 2, 128));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PressedImageFormats,
    ::testing::Values(FormatCase{"argb32", QImage::Format_ARGB32, true},
                      FormatCase{"premultiplied", QImage::Format_ARGB32_Premultiplied, true},
                      FormatCase{"rgb32", QImage::Format_RGB32, false}, FormatCase{"rgb888", QImage::Format_RGB888, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A null image has no pixels to map, and the result must be null as well.
TEST(PressedImage, NullGivesNull) { EXPECT_TRUE(controls::MakePressedImage(QImage()).isNull()); }

}  // namespace
