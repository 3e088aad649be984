// The generated pictures of the station folder: every file the station loads is there at
// the size of the control that wears it, and the looks keep their promises (pressed twins
// differ, text stays readable, the late dish differs by more than colour, table states apart).
#include <QDir>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

QString stationDir()
{
    // The environment wins; the build's own station folder otherwise.
    const char* dir = std::getenv("QV_STATION_DIR");
    return dir && *dir ? QString::fromLocal8Bit(dir) : QStringLiteral(QV_STATION_DIR_DEFAULT);
}

QImage load(const QString& relative)
{
    return QImage(QDir(stationDir()).filePath(relative)).convertToFormat(QImage::Format_ARGB32);
}

struct FileCase {
    const char* folder;
    const char* name;
    int width;
    int height;
};

// Sizes worked from the layout tables: X(v) = W·v/1920, Y(v) = H·v/1080, truncated.
const FileCase kFiles[] = {
    {"1366x768", "btn_label", 92, 35},      {"1920x1080", "btn_label", 130, 50},
    {"1366x768", "DishImage", 163, 65},     {"1920x1080", "DishImage", 230, 92},
    {"1366x768", "btn_f3", 74, 28},         {"1920x1080", "btn_f3", 105, 40},
    {"1366x768", "btn_f5", 74, 28},         {"1920x1080", "btn_f5", 105, 40},
    {"1366x768", "btn_normal", 74, 28},     {"1920x1080", "btn_normal", 105, 40},
    {"1366x768", "btn_up", 28, 28},         {"1920x1080", "btn_up", 40, 40},
    {"1366x768", "btn_down", 28, 28},       {"1920x1080", "btn_down", 40, 40},
    {"1366x768", "DishImage_warn", 163, 65}, {"1920x1080", "DishImage_warn", 230, 92},
    {"1366x768", "OrderImage", 163, 44},    {"1920x1080", "OrderImage", 230, 62},
    {"Icon", "Floor", 160, 50},             {"Icon", "Table1", 100, 100},
    {"Icon", "Table2", 100, 100},           {"Icon", "Table3", 100, 100},
    {"Icon", "Table4", 100, 100},           {"Icon", "bt_up", 100, 100},
    {"Icon", "bt_down", 100, 100},          {"Icon", "Button", 146, 46},
    {"Icon", "Button2", 146, 46},           {"Icon", "ButtonGray", 146, 46},
    {"Icon", "StaticTable", 320, 46},       {"Icon", "BtnStatic", 432, 46},
};

class PicturePair : public ::testing::TestWithParam<FileCase> {};

TEST_P(PicturePair, BothLooksExistAtTheControlSizeAndDiffer)
{
    const FileCase& c = GetParam();
    const QImage normal = load(QStringLiteral("%1/%2.png").arg(QLatin1String(c.folder), QLatin1String(c.name)));
    const QImage pressed = load(QStringLiteral("%1/%2_.png").arg(QLatin1String(c.folder), QLatin1String(c.name)));
    ASSERT_FALSE(normal.isNull()) << c.folder << "/" << c.name;
    ASSERT_FALSE(pressed.isNull()) << c.folder << "/" << c.name << "_";
    EXPECT_EQ(normal.size(), QSize(c.width, c.height)) << c.name;
    EXPECT_EQ(pressed.size(), QSize(c.width, c.height)) << c.name;
    int differing = 0;
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x)
            if (normal.pixel(x, y) != pressed.pixel(x, y)) ++differing;
    EXPECT_GT(differing, normal.width() * normal.height() / 2) << "the pressed look is plainly another: " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Files, PicturePair, ::testing::ValuesIn(kFiles), [](const auto& info) {
    return std::string(info.param.folder[0] == 'I' ? "Icon" : info.param.folder[1] == '3' ? "s1366" : "s1920") + "_" +
           info.param.name;
});

TEST(PictureBackground, EachSkinHasAnOpaqueBackgroundOfItsScreen)
{
    for (auto [folder, size] : {std::pair{"1366x768", QSize(1366, 768)}, std::pair{"1920x1080", QSize(1920, 1080)}}) {
        const QImage bg = load(QStringLiteral("%1/backgroud.png").arg(QLatin1String(folder)));
        ASSERT_FALSE(bg.isNull()) << folder;
        EXPECT_EQ(bg.size(), size) << folder;
        // White static texts stand on it: it must be dark everywhere they may be.
        for (QPoint p : {QPoint(10, size.height() * 615 / 1080), QPoint(size.width() / 2, size.height() / 2)})
            EXPECT_LT(qGray(bg.pixel(p)), 80) << folder;
    }
}

// Relative luminance and contrast ratio of two colours (WCAG).
double luminance(QRgb c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The worst contrast of the text colour against the picture inside the text area (the middle
// of the picture, away from the border), pixel by pixel.
double worstContrast(const QImage& image, QRgb text, const QRect& area)
{
    double worst = 100;
    const double t = luminance(text);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) worst = std::min(worst, contrast(t, luminance(image.pixel(x, y))));
    return worst;
}

struct TextCase {
    const char* file;
    QRgb text;
    // Text area in fractions of the picture (left, top, right, bottom).
    double l, t, r, b;
};

class PictureText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PictureText, TextColourReadsOnThePicture)
{
    const TextCase& c = GetParam();
    const QImage image = load(QString::fromLatin1(c.file));
    ASSERT_FALSE(image.isNull()) << c.file;
    const QRect area(QPoint(int(c.l * image.width()), int(c.t * image.height())),
                     QPoint(int(c.r * image.width()) - 1, int(c.b * image.height()) - 1));
    EXPECT_GE(worstContrast(image, c.text, area), 4.5) << c.file << " worst " << worstContrast(image, c.text, area) << " area " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
}

// Dish names sit in the lower part, the quantity at the top right; captions in the middle.
// On the selected dish looks the names stay black on a light body (from Y(40) of 92 down),
// and the quantity and condiment lines are white on the dark band (Y(10) to Y(38)); on the
// late looks the band's left half carries the hatching and the warning mark, the quantity
// stands at the right.
INSTANTIATE_TEST_SUITE_P(
    Looks, PictureText,
    ::testing::Values(TextCase{"1920x1080/DishImage.png", 0x000000, 0.05, 0.44, 0.95, 0.9},
                      TextCase{"1366x768/DishImage.png", 0x000000, 0.6, 0.12, 0.95, 0.45},
                      TextCase{"1920x1080/DishImage_warn.png", 0x000000, 0.05, 0.44, 0.95, 0.9},
                      TextCase{"1920x1080/DishImage_warn.png", 0x000000, 0.6, 0.12, 0.95, 0.45},
                      TextCase{"1920x1080/DishImage_.png", 0x000000, 0.05, 0.44, 0.95, 0.9},
                      TextCase{"1366x768/DishImage_.png", 0x000000, 0.05, 0.44, 0.95, 0.9},
                      TextCase{"1920x1080/DishImage_warn_.png", 0x000000, 0.05, 0.44, 0.95, 0.9},
                      TextCase{"1366x768/DishImage_warn_.png", 0x000000, 0.05, 0.44, 0.95, 0.9},
                      TextCase{"1920x1080/DishImage_.png", 0xFFFFFF, 0.05, 0.11, 0.95, 0.41},
                      TextCase{"1366x768/DishImage_.png", 0xFFFFFF, 0.05, 0.11, 0.95, 0.41},
                      TextCase{"1920x1080/DishImage_warn_.png", 0xFFFFFF, 0.55, 0.11, 0.95, 0.41},
                      TextCase{"1366x768/DishImage_warn_.png", 0xFFFFFF, 0.55, 0.11, 0.95, 0.41},
                      TextCase{"1920x1080/OrderImage.png", 0x000000, 0.18, 0.3, 0.95, 0.8},
                      TextCase{"1920x1080/OrderImage_.png", 0xFFFFFF, 0.18, 0.3, 0.95, 0.8},
                      TextCase{"1920x1080/btn_label.png", 0xFFFFFF, 0.1, 0.25, 0.9, 0.75},
                      TextCase{"1920x1080/btn_label_.png", 0xFFFFFF, 0.1, 0.25, 0.9, 0.75},
                      TextCase{"1920x1080/btn_f3.png", 0xFFFFFF, 0.1, 0.25, 0.9, 0.75},
                      TextCase{"1920x1080/btn_f5_.png", 0xFFFFFF, 0.1, 0.25, 0.9, 0.75},
                      TextCase{"1920x1080/btn_normal.png", 0xFFFFFF, 0.1, 0.25, 0.9, 0.75},
                      TextCase{"Icon/Floor.png", 0xFFFFFF, 0.1, 0.25, 0.9, 0.75},
                      TextCase{"Icon/Button.png", 0xFFFFFF, 0.1, 0.25, 0.9, 0.75},
                      TextCase{"Icon/Button2_.png", 0xFFFFFF, 0.1, 0.25, 0.9, 0.75},
                      TextCase{"Icon/ButtonGray.png", 0xFFFFFF, 0.1, 0.25, 0.9, 0.75},
                      TextCase{"Icon/StaticTable.png", 0xFFFFFF, 0.1, 0.25, 0.9, 0.75},
                      TextCase{"Icon/BtnStatic.png", 0x000000, 0.1, 0.25, 0.9, 0.75},
                      TextCase{"Icon/Table1.png", 0x000000, 0.1, 0.26, 0.9, 0.9},
                      TextCase{"Icon/Table2_.png", 0x000000, 0.1, 0.26, 0.9, 0.9},
                      TextCase{"Icon/Table3_.png", 0x000000, 0.1, 0.26, 0.9, 0.9},
                      TextCase{"Icon/Table4_.png", 0x000000, 0.1, 0.26, 0.9, 0.9}));

// Share of pixels whose grey level, taken relative to the picture's mean grey, differs by
// more than `threshold` between two pictures of one size: what a colour-blind eye still sees.
double structuralDifference(const QImage& a, const QImage& b, int threshold)
{
    auto meanGrey = [](const QImage& img) {
        double sum = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) sum += qGray(img.pixel(x, y));
        return sum / (img.width() * img.height());
    };
    const double ma = meanGrey(a), mb = meanGrey(b);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs((qGray(a.pixel(x, y)) - ma) - (qGray(b.pixel(x, y)) - mb)) > threshold) ++differing;
    return double(differing) / (a.width() * a.height());
}

TEST(PictureLate, LateDishDiffersFromTheNormalOneByMoreThanColour)
{
    for (const char* skin : {"1366x768", "1920x1080"})
        for (const char* twin : {"", "_"}) {
            const QImage normal = load(QStringLiteral("%1/DishImage%2.png").arg(QLatin1String(skin), QLatin1String(twin)));
            const QImage late = load(QStringLiteral("%1/DishImage_warn%2.png").arg(QLatin1String(skin), QLatin1String(twin)));
            ASSERT_EQ(normal.size(), late.size());
            EXPECT_GT(structuralDifference(normal, late, 40), 0.05) << skin << twin;
        }
}

// A selected dish button must stand out at a glance, also for colour-blind staff: its look
// differs in lightness and shape (a dark band on top, a thick dark frame), not in hue alone.
TEST(PictureSelected, SelectedDishHasADarkBandAndAThickFrame)
{
    for (const char* skin : {"1366x768", "1920x1080"})
        for (const char* name : {"DishImage", "DishImage_warn"}) {
            const QImage normal = load(QStringLiteral("%1/%2.png").arg(QLatin1String(skin), QLatin1String(name)));
            const QImage selected = load(QStringLiteral("%1/%2_.png").arg(QLatin1String(skin), QLatin1String(name)));
            ASSERT_FALSE(selected.isNull()) << skin << name;
            ASSERT_EQ(normal.size(), selected.size());
            const int w = selected.width(), h = selected.height();
            // The band behind the quantity: dark where the normal look is light.
            for (int y = h * 11 / 100; y < h * 41 / 100; ++y)
                for (int x = w * 60 / 100; x < w * 90 / 100; ++x) {
                    ASSERT_LT(qGray(selected.pixel(x, y)), 90) << skin << name << " band " << x << "," << y;
                    ASSERT_GT(qGray(normal.pixel(x, y)), 150) << skin << name << " normal " << x << "," << y;
                }
            // The frame: at least three dark pixels deep on both sides of the body; the normal
            // look's border is thinner and lighter than that.
            const int y = h * 70 / 100;
            auto darkDepth = [y](const QImage& img, bool fromRight) {
                int n = 0;
                for (int d = 0; d < 8; ++d)
                    if (qGray(img.pixel(fromRight ? img.width() - 1 - d : d, y)) < 90) ++n;
                return n;
            };
            for (bool fromRight : {false, true}) {
                EXPECT_GE(darkDepth(selected, fromRight), 3) << skin << name << (fromRight ? " right" : " left");
                EXPECT_LT(darkDepth(normal, fromRight), 3) << skin << name << (fromRight ? " right" : " left");
            }
        }
}

TEST(PictureTables, FourStatesAreToldApartInColourAndShape)
{
    QImage states[4];
    for (int s = 0; s < 4; ++s) states[s] = load(QStringLiteral("Icon/Table%1.png").arg(s + 1));
    auto meanColour = [](const QImage& img) {
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                r += qRed(img.pixel(x, y));
                g += qGreen(img.pixel(x, y));
                b += qBlue(img.pixel(x, y));
            }
        const double n = img.width() * img.height();
        return std::array<double, 3>{r / n, g / n, b / n};
    };
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const auto a = meanColour(states[i]), b = meanColour(states[j]);
            const double distance = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
            EXPECT_GT(distance, 25) << "Table" << i + 1 << " vs Table" << j + 1;
            EXPECT_GT(structuralDifference(states[i], states[j], 30), 0.01) << "Table" << i + 1 << " vs Table" << j + 1;
        }
}

}  // namespace
