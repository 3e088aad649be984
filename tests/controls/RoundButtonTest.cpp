// The picture button rendered offscreen: both halves, the derived pressed look, forced
// state, caption and text-lines layout, background capture, ownership and bad pictures.
#include "controls/RoundButton2.h"
#include "controls/TextFit.h"

#include "controls/PressedImage.h"
#include "controls/ScreenDpi.h"
#include "PixelHelpers.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>

using pixels::Dark;
using pixels::InkBox;
using pixels::Light;
using pixels::Solid;

namespace {

// Most buttons and their test pictures share this size, so a picture maps pixel for pixel and an
// exact colour can be expected anywhere. With two halves stacked, the off-screen picture of such a
// button is 230 x 184.
constexpr int kW = 230;
constexpr int kH = 92;

// Differs from the solid colours of the test pictures, so a pixel that shows it can only have come
// from the parent behind the button.
const QColor kParentColour(10, 120, 40);

// A parent with a known background, holding buttons at (20, 30).
class ButtonFixture : public ::testing::Test {
protected:
    // Runs before each test, so each one gets its own parent. The font is pinned to 16 pixels
    // because a caption without a font of its own falls back on the parent's, and the layout
    // checks must not depend on the desktop's default size.
    void SetUp() override
    {
        parent = std::make_unique<QWidget>();
        parent->resize(400, 300);
        QPalette p = parent->palette();
        p.setColor(QPalette::Window, kParentColour);
        parent->setPalette(p);
        parent->setAutoFillBackground(true);
        QFont f = parent->font();
        f.setPixelSize(16);
        parent->setFont(f);
    }

    // The parent owns the button and deletes it with itself. Tests that build several in a loop
    // may delete one sooner, since a deleted QWidget leaves its parent's child list.
    CRoundButton2* makeButton(int w = kW, int h = kH)
    {
        auto* b = new CRoundButton2(parent.get());
        b->setGeometry(20, 30, w, h);
        return b;
    }

    // What the button shows now, painted through its paint event.
    static QImage shown(CRoundButton2* b) { return b->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<QWidget> parent;
    // These two are members, not heap objects, so they may be handed to a button only with the
    // last argument of SetImages false. A button that owned them would delete them.
    QImage normal = Solid(kW, kH, QColor(220, 220, 220));
    QImage pressed = Solid(kW, kH, QColor(30, 60, 120));
};

TEST_F(ButtonFixture, ShowsNormalHalfAtRestAndPressedHalfWhileHeldDown)
{
    CRoundButton2* b = makeButton();
    b->SetImages(&normal, &pressed, false);
    EXPECT_EQ(shown(b).pixel(kW / 2, kH / 2), qRgb(220, 220, 220));
    // setDown changes the down state without a mouse event, so the window needn't be on screen for
    // this test.
    b->setDown(true);
    EXPECT_EQ(b->shownHalf(), 1);
    EXPECT_EQ(shown(b).pixel(kW / 2, kH / 2), qRgb(30, 60, 120));
    b->setDown(false);
    EXPECT_EQ(shown(b).pixel(kW / 2, kH / 2), qRgb(220, 220, 220));
    // The off-screen picture holds both looks, one above the other.
    const QImage& mem = b->offscreenImage();
    ASSERT_EQ(mem.size(), QSize(kW, 2 * kH));
    EXPECT_EQ(pixels::Opaque(mem.pixel(5, 5)), qRgb(220, 220, 220));
    // Row kH + 5 is 97, the sixth row of the lower half. The pressed look is stored there even
    // though the button was last shown at rest.
    EXPECT_EQ(pixels::Opaque(mem.pixel(5, kH + 5)), qRgb(30, 60, 120));
}

TEST_F(ButtonFixture, PicturesAreStretchedOverTheWholeButton)
{
    QImage small = Solid(10, 10, QColor(250, 0, 0));
    CRoundButton2* b = makeButton();
    b->SetImages(&small, &pressed, false);
    const QImage img = shown(b);
    // The corners are checked because a 10 x 10 picture that was merely placed or centred would
    // leave them bare. A single flat colour stays exact under stretching, so no tolerance is
    // needed.
    for (QPoint p : {QPoint(0, 0), QPoint(kW - 1, 0), QPoint(0, kH - 1), QPoint(kW - 1, kH - 1)})
        EXPECT_EQ(img.pixel(p), qRgb(250, 0, 0)) << p.x() << "," << p.y();
}

// Every channel value 0..255 appears in the normal picture; the derived pressed look must
// carry exactly PressedChannel of each, with red, green and blue mapped independently.
struct DerivedCase {
    const char* name;
    // Separates the two ways to have no pressed picture: a null pointer, and a valid pointer to a
    // QImage that is itself null. Both must end in the same derived look.
    bool fromFailedLoad;  // a pressed picture that failed to load, instead of none
};

class DerivedPressed : public ButtonFixture, public ::testing::WithParamInterface<DerivedCase> {};

TEST_P(DerivedPressed, MissingPressedPictureGivesTheExactDerivedChannels)
{
    // Picture and button are both 256 wide, so column x on screen is column x of the ramp, with no
    // blending between neighbours. Blue takes each value once as well, since 7 is odd: x = 100
    // gives red 100, green 155 and blue 700 % 256 = 188. The three channels differ in nearly all
    // columns, so a swapped or mixed channel shows up.
    auto ramp = std::make_unique<QImage>(256, 4, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 4; ++y) ramp->setPixel(x, y, qRgb(x, 255 - x, (x * 7) % 256));
    CRoundButton2* b = makeButton(256, 4);
    QImage* missing = nullptr;
    std::unique_ptr<QImage> failed;
    if (GetParam().fromFailedLoad) {
        // A failed load still returns an object, a null QImage, which is why the test asks
        // isNull() and not whether the pointer is null.
        failed = CRoundButton2::LoadPicture(QStringLiteral("/nonexistent/Table2_.png"));
        ASSERT_TRUE(failed->isNull());
        missing = failed.release();  // handed over with the normal one: the button drops it
    }
    const bool own = GetParam().fromFailedLoad;
    // One flag covers both pictures, so the ramp has to be released whenever the failed picture
    // is. In the other case the unique_ptr keeps the ramp alive while the button reads it.
    b->SetImages(own ? ramp.release() : ramp.get(), missing, own);
    ASSERT_NE(b->pressedImage(), nullptr);
    // Forcing the pressed state makes the grab show the lower half, where the derived picture is.
    b->SetPressed(true);
    const QImage img = shown(b);
    for (int x = 0; x < 256; ++x) {
        const QRgb p = img.pixel(x, 2);
        ASSERT_EQ(qRed(p), controls::PressedChannel(static_cast<std::uint8_t>(x))) << "x=" << x;
        ASSERT_EQ(qGreen(p), controls::PressedChannel(static_cast<std::uint8_t>(255 - x))) << "x=" << x;
        ASSERT_EQ(qBlue(p), controls::PressedChannel(static_cast<std::uint8_t>((x * 7) % 256))) << "x=" << x;
    }
}

// The case name becomes part of the test name, and GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Pressed, DerivedPressed,
                         ::testing::Values(DerivedCase{"none", false}, DerivedCase{"failedLoad", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonFixture, ForcedStateHoldsWhateverTheMouseDoes)
{
    CRoundButton2* b = makeButton();
    b->SetImages(&normal, &pressed, false);
    parent->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get()));
    QSignalSpy clicks(b, &QAbstractButton::clicked);

    b->SetPressed(true);
    EXPECT_EQ(b->forcedState(), 1);
    EXPECT_EQ(shown(b).pixel(10, 10), qRgb(30, 60, 120)) << "pressed look with the mouse released";
    // The press changes the down state but not the picture. The look is compared before, during
    // and after it, because each mouse event is a chance for the forced half to be dropped.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown(b).pixel(10, 10), qRgb(30, 60, 120));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown(b).pixel(10, 10), qRgb(30, 60, 120));
    // The spy has seen one press and release inside the button, so exactly one click. Forcing
    // replaces the look and leaves the click handling alone.
    EXPECT_EQ(clicks.count(), 1) << "a forced button still clicks";

    // SetPressed(false) is not a return to following the mouse: it forces the normal half. The
    // checks below show this, with isDown() true while the normal picture stays on screen.
    b->SetPressed(false);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(b->isDown());
    EXPECT_EQ(shown(b).pixel(10, 10), qRgb(220, 220, 220)) << "normal look while held down";
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
}

// Qt delivers the second press of a quick pair as MouseButtonDblClick. A button that reacted to
// MouseButtonPress alone would lose every second click of a fast user, and the count would be 1.
TEST_F(ButtonFixture, DoubleClickIsTwoClicks)
{
    CRoundButton2* b = makeButton();
    parent->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get()));
    QSignalSpy clicks(b, &QAbstractButton::clicked);
    const QPointF at(10, 10);
    const QPointF global = b->mapToGlobal(at);
    // The event order of a double click: press, release, double click, release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // The buttons argument of a mouse event is the state after the event, so a release must no
        // longer list the left button as held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        // sendEvent delivers synchronously, so the event can live on the stack.
        QApplication::sendEvent(b, &e);
    }
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(ButtonFixture, PaintOfAFreshButtonIsOnlyTheCopy)
{
    CRoundButton2* b = makeButton();
    b->SetImages(&normal, &pressed, false);
    b->SetTextLinesMode(true);
    b->SetButtonFont(parent->font());
    b->SetTextLines({ButtonTextLine{10, 10, 0, 0, 0x000000, 0, 0, QStringLiteral("x2")}});
    shown(b);
    // Four setters ran before the first paint, yet they cost one rebuild: a setter marks the
    // picture stale, and the next paint does the work once.
    EXPECT_EQ(b->rebuildCount(), 1);
    const int paints = b->paintCount();
    shown(b);
    // Pressing needs no rebuild, because both halves are already in the off-screen picture and the
    // paint just copies the other one.
    b->setDown(true);
    shown(b);
    // Two calls of shown() since the count was taken, hence + 2. The rebuild count below stays
    // where it was.
    EXPECT_EQ(b->paintCount(), paints + 2);
    EXPECT_EQ(b->rebuildCount(), 1) << "paints without a stale mark only copy";
    b->SetStale();
    shown(b);
    EXPECT_EQ(b->rebuildCount(), 2);
    // Nothing calls SetStale here, so the size change alone must trigger the third rebuild. The
    // new picture is 240 x 184.
    b->resize(kW + 10, kH);
    shown(b);
    EXPECT_EQ(b->rebuildCount(), 3) << "a new size needs a new picture";
    EXPECT_EQ(b->offscreenImage().size(), QSize(kW + 10, 2 * kH));
}

// ---- rebuilds on re-dressing ----------------------------------------------------------------

// Everything the board hands a button on each refresh.
struct Dress {
    QImage* normal = nullptr;
    QImage* pressed = nullptr;
    // Passed to SetTextColors in this order: the first colour belongs to the normal half, the
    // second to the pressed half.
    std::array<QRgb, 2> colours{0x000000, 0xFFFFFF};
    int fontPixels = 18;
    ButtonTextLines lines;
    bool linesMode = true;
    // Handed to SetPressed, so false means forced to the normal half, not left to follow the
    // mouse.
    bool forced = false;
};

// All the loaded pictures have the same size, so a case that swaps one tests the change of picture
// and not a change of dimensions.
struct DressPictures {
    QImage normal = Solid(kW, kH, QColor(220, 220, 220));
    QImage pressed = Solid(kW, kH, QColor(30, 60, 120));
    QImage otherNormal = Solid(kW, kH, QColor(200, 230, 200));
    QImage otherPressed = Solid(kW, kH, QColor(90, 20, 20));
    QImage failed;  // a pressed picture that did not load
};

struct RedressCase {
    const char* name;
    // A plain function pointer, which a lambda without captures converts to. The pictures are
    // passed in because Dress holds pointers into them, and they exist only once the fixture has
    // been built.
    void (*change)(Dress&, DressPictures&);
    // Expected result of isStale() after dressing again, and so also whether the rebuild count
    // goes from 1 to 2.
    bool rebuilds;
};
// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of the raw bytes of the struct.
void PrintTo(const RedressCase& c, std::ostream* os) { *os << c.name; }

class Redress : public ButtonFixture, public ::testing::WithParamInterface<RedressCase> {
protected:
    // The values run left, top, right, bottom, colour, fontSize, tag, text. The three lines differ
    // in each of size, tag and alignment of their box, so that swapping two of them is a real
    // change. changeLine relies on the third being present.
    Dress base()
    {
        Dress d;
        d.normal = &pics.normal;
        d.pressed = &pics.pressed;
        d.lines = {ButtonTextLine{10, 40, 220, 65, 0x000000, 0, 0, QStringLiteral("宫保鸡丁")},
                   ButtonTextLine{10, 65, 220, 90, 0x000000, 14, 1, QStringLiteral("Kung Pao")},
                   ButtonTextLine{180, 10, 225, 45, 0x000000, 0, 2, QStringLiteral("x2")}};
        return d;
    }
    // Calls the setters in the same order each time, whether or not a value changed, as a refresh
    // would. A setter therefore has to compare with what it already holds: one that marked the
    // picture stale on each call would make the "sameAgain" case fail.
    static void dress(CRoundButton2* b, const Dress& d)
    {
        b->SetImages(d.normal, d.pressed, false);
        b->SetTextColors(d.colours[0], d.colours[1]);
        QFont f;
        f.setFamilies({QStringLiteral("Noto Sans CJK SC")});
        // The font is built anew on each call, so an equal font in a different object must count
        // as unchanged too.
        f.setPixelSize(d.fontPixels);
        b->SetButtonFont(f);
        // A copy: equal lines in other objects are still the same lines.
        const ButtonTextLines lines = d.lines;
        b->SetTextLines(lines);
        b->SetTextLinesMode(d.linesMode);
        b->SetPressed(d.forced);
    }
    DressPictures pics;
};

TEST_P(Redress, RebuildsOnlyWhenSomethingChangedAndThenShowsTheNewDress)
{
    const RedressCase& c = GetParam();
    CRoundButton2* b = makeButton();
    Dress d = base();
    dress(b, d);
    shown(b);
    ASSERT_EQ(b->rebuildCount(), 1);
    c.change(d, pics);
    dress(b, d);
    // Must be read before shown(), because the paint rebuilds the picture and clears the mark.
    EXPECT_EQ(b->isStale(), c.rebuilds) << c.name;
    const QImage after = shown(b);
    EXPECT_EQ(b->rebuildCount(), c.rebuilds ? 2 : 1) << c.name;
    // Whether rebuilt or not, the button shows what a fresh one dressed so shows.
    CRoundButton2* fresh = makeButton();
    dress(fresh, d);
    // Guards both directions. If a change were wrongly taken for none, the rebuild count might
    // agree with a wrong table entry, but the old picture would differ from that of a button which
    // never had another dress.
    EXPECT_EQ(after, shown(fresh)) << c.name;
}

// Edits the last line of base(), the one reading "x2", so the cases below change one field of one
// line and leave the rest equal.
void changeLine(Dress& d, void (*edit)(ButtonTextLine&)) { edit(d.lines[2]); }

// Each case changes one thing. "derivedPressedAgain" goes from a loaded pressed picture to a
// derived one, so it does rebuild. "forcedPressed" must rebuild although both halves exist,
// because text lines are drawn only into the half shown at rebuild time. "lineRight" moves an edge
// by a single pixel, from 225 to 224, and "lineTag" changes no text or position; both still count
// as changes. "linesReordered" holds the same three lines, so the comparison has to respect their
// order.
INSTANTIATE_TEST_SUITE_P(
    Cases, Redress,
    ::testing::Values(
        RedressCase{"sameAgain", [](Dress&, DressPictures&) {}, false},
        RedressCase{"samePressedAgain", [](Dress& d, DressPictures&) { d.forced = false; }, false},
        RedressCase{"derivedPressedAgain", [](Dress& d, DressPictures&) { d.pressed = nullptr; }, true},
        RedressCase{"otherNormalPicture", [](Dress& d, DressPictures& p) { d.normal = &p.otherNormal; }, true},
        RedressCase{"otherPressedPicture", [](Dress& d, DressPictures& p) { d.pressed = &p.otherPressed; }, true},
        RedressCase{"forcedPressed", [](Dress& d, DressPictures&) { d.forced = true; }, true},
        RedressCase{"otherColours", [](Dress& d, DressPictures&) { d.colours = {0x000000, 0x00FF00}; }, true},
        RedressCase{"otherFont", [](Dress& d, DressPictures&) { d.fontPixels = 24; }, true},
        RedressCase{"captionMode", [](Dress& d, DressPictures&) { d.linesMode = false; }, true},
        RedressCase{"lineText", [](Dress& d, DressPictures&) { changeLine(d, [](ButtonTextLine& l) { l.text = "x3"; }); }, true},
        RedressCase{"lineLeft", [](Dress& d, DressPictures&) { changeLine(d, [](ButtonTextLine& l) { l.left = 170; }); }, true},
        RedressCase{"lineTop", [](Dress& d, DressPictures&) { changeLine(d, [](ButtonTextLine& l) { l.top = 12; }); }, true},
        RedressCase{"lineRight", [](Dress& d, DressPictures&) { changeLine(d, [](ButtonTextLine& l) { l.right = 224; }); }, true},
        RedressCase{"lineBottom", [](Dress& d, DressPictures&) { changeLine(d, [](ButtonTextLine& l) { l.bottom = 20; }); }, true},
        RedressCase{"lineColour", [](Dress& d, DressPictures&) { changeLine(d, [](ButtonTextLine& l) { l.colour = 0xFFFFFF; }); }, true},
        RedressCase{"lineFontSize", [](Dress& d, DressPictures&) { changeLine(d, [](ButtonTextLine& l) { l.fontSize = 20; }); }, true},
        RedressCase{"lineTag", [](Dress& d, DressPictures&) { changeLine(d, [](ButtonTextLine& l) { l.tag = 3; }); }, true},
        RedressCase{"lineAdded", [](Dress& d, DressPictures&) { d.lines.push_back(d.lines.front()); }, true},
        RedressCase{"lineRemoved", [](Dress& d, DressPictures&) { d.lines.pop_back(); }, true},
        RedressCase{"linesReordered", [](Dress& d, DressPictures&) { std::swap(d.lines[0], d.lines[2]); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonFixture, SamePicturesAgainKeepTheDerivedPressedLook)
{
    // Without a loaded pressed picture the button derives one; giving the same normal picture
    // again (with none, or with a failed load) neither derives it anew nor rebuilds.
    QImage failed;
    // The cast gives both list elements the type QImage*; a bare nullptr beside &failed would
    // leave the element type of the list undeducible.
    for (QImage* again : {static_cast<QImage*>(nullptr), &failed}) {
        CRoundButton2* b = makeButton();
        b->SetImages(&normal, nullptr, false);
        shown(b);
        const QImage* derived = b->pressedImage();
        b->SetImages(&normal, again, false);
        EXPECT_FALSE(b->isStale());
        // Comparing addresses shows that the derived picture object itself was kept.
        EXPECT_EQ(b->pressedImage(), derived);
        shown(b);
        EXPECT_EQ(b->rebuildCount(), 1);
        b->SetImages(&normal, &pressed, false);
        EXPECT_TRUE(b->isStale()) << "a loaded pressed picture replaces the derived one";
        // The button keeps the pointer it was given and doesn't copy the picture, so a shared
        // picture must stay alive as long as the button may draw it.
        EXPECT_EQ(b->pressedImage(), &pressed);
        delete b;
    }
}

TEST_F(ButtonFixture, ExplicitStaleMarkAlwaysRebuilds)
{
    // A caption is set with setText, which the setters do not see: SetStale is the request.
    CRoundButton2* b = makeButton();
    b->SetImages(&normal, &pressed, false);
    b->SetTextColors(0x000000, 0x000000);
    b->setText(QStringLiteral("完成 (1)"));
    const QImage before = shown(b);
    b->setText(QStringLiteral("完成 (2)"));
    b->SetTextColors(0x000000, 0x000000);
    // The caption now reads (2), but the colours are equal to the old ones and leave no mark. A
    // paint at this point would still copy the picture with (1).
    EXPECT_FALSE(b->isStale());
    b->SetStale();
    EXPECT_NE(shown(b), before);
    EXPECT_EQ(b->rebuildCount(), 2);
}

// ---- text lines -----------------------------------------------------------------------------

class TextLines : public ButtonFixture {
protected:
    // Used for both halves, so any light pixel in either of them is text and can simply be
    // counted.
    QImage black = Solid(kW, kH, Qt::black);
    CRoundButton2* linesButton(const ButtonTextLines& lines)
    {
        CRoundButton2* b = makeButton();
        b->SetImages(&black, &black, false);
        QFont f = parent->font();
        f.setPixelSize(20);
        // Needed for the lines to appear at all: a button without a font of its own draws none.
        b->SetButtonFont(f);
        b->SetTextLinesMode(true);
        b->SetTextLines(lines);
        return b;
    }
    // A right or bottom of 0 stands for the default edge of the working rectangle, not for an edge
    // at pixel 0.
    static ButtonTextLine white(int left, int top, int right, int bottom, const QString& text, int size = 0)
    {
        return ButtonTextLine{left, top, right, bottom, 0xFFFFFF, size, 0, text};
    }
};

TEST_F(TextLines, AreDrawnOnlyIntoTheHalfShownAtRebuild)
{
    for (int forced : {0, 1}) {
        CRoundButton2* b = linesButton({white(10, 10, 0, 0, QStringLiteral("HHHH")), white(10, 50, 0, 0, QStringLiteral("x3"))});
        // The state has to be set before the first paint, since it decides which half receives the
        // lines.
        b->SetPressed(forced == 1);
        const QImage img = shown(b);
        EXPECT_GT(pixels::InkCount(img, img.rect(), Light), 20) << "the shown half carries the lines, forced " << forced;
        const QImage& mem = b->offscreenImage();
        const QRect top(0, 0, kW, kH), bottom(0, kH, kW, kH);
        const QRect& other = forced == 1 ? top : bottom;
        const QRect& mine = forced == 1 ? bottom : top;
        // Pins the reason why a change of the forced state needs a rebuild: merely copying the
        // other half would show a button without its lines.
        EXPECT_EQ(pixels::InkCount(mem, other, Light), 0) << "the other half stays bare, forced " << forced;
        EXPECT_GT(pixels::InkCount(mem, mine, Light), 20);
        delete b;
    }
}

struct LinePlacement {
    const char* name;
    ButtonTextLine line;
    // Expected ink: horizontal centre (when centred) or left bound, and the x limit it must stay inside.
    bool centred;
    int expectedX;
    int maxRight;  // exclusive
};

class TextLinePlacement : public TextLines, public ::testing::WithParamInterface<LinePlacement> {};

TEST_P(TextLinePlacement, FollowsTheLineRectangleRules)
{
    const LinePlacement& c = GetParam();
    CRoundButton2* b = linesButton({c.line});
    b->SetPressed(false);
    const QImage img = shown(b);
    const QRect ink = InkBox(img, img.rect(), Light);
    ASSERT_FALSE(ink.isEmpty());
    if (c.centred) {
        // QRect::right() is the last pixel inside, so 1 is added: ink over 10..19 has its centre
        // at 15. A negative left enters the average as it is. With left -1 and the default right
        // edge 222 the expected centre is 221 / 2 = 110; from -40 to 100 it is 30. The tolerance
        // of 3 covers the empty margins of the glyphs.
        EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, c.expectedX, 3.0) << c.name;
    } else {
        EXPECT_GE(ink.left(), c.expectedX) << c.name;
        // Glyphs may start a little to the right of their origin, so up to 4 pixels of gap are
        // accepted.
        EXPECT_LE(ink.left(), c.expectedX + 4) << c.name;
    }
    // The limit is exclusive: with the default right edge of 222 the last inked column may be 221.
    // The long row of M is far wider than that and proves the cut.
    EXPECT_LT(ink.right(), c.maxRight) << c.name;
    EXPECT_GE(ink.top(), c.line.top) << c.name;
}

// The default right edge is W − 8 (the working rectangle, 3 inside, less 5).
INSTANTIATE_TEST_SUITE_P(
    Rules, TextLinePlacement,
    ::testing::Values(
        LinePlacement{"negativeLeftCentresToDefaultRight", {-1, 20, 0, 0, 0xFFFFFF, 0, 0, QStringLiteral("MID")}, true,
                      (-1 + kW - 8) / 2, kW - 8},
        LinePlacement{"negativeLeftCentresToGivenRight", {-40, 20, 100, 60, 0xFFFFFF, 0, 0, QStringLiteral("AB")}, true,
                      30, 100},
        LinePlacement{"positiveLeftStartsThere", {60, 20, 0, 0, 0xFFFFFF, 0, 0, QStringLiteral("Left")}, false, 60,
                      kW - 8},
        LinePlacement{"longTextIsCutAtTheDefaultRight",
                      {5, 20, 0, 0, 0xFFFFFF, 0, 0, QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM")}, false, 5, kW - 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextLines, DefaultBottomIsTheWorkingRectangleBottom)
{
    // Many lines: the text is cut at H − 3 when the bottom is 0, at the given bottom otherwise.
    const QString tall = QStringLiteral("H\nH\nH\nH\nH\nH\nH\nH");
    // Eight lines at 20 pixels need well over the available height, so the text is certain to hit
    // either limit. For a bottom of 0 the limit is 92 - 3 = 89.
    for (auto [bottom, limit] : {std::pair{0, kH - 3}, std::pair{40, 40}}) {
        CRoundButton2* b = linesButton({white(10, 5, 0, bottom, tall)});
        b->SetPressed(false);
        const QImage img = shown(b);
        const QRect ink = InkBox(img, img.rect(), Light);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_LT(ink.bottom(), limit) << "bottom " << bottom;
        // Without this lower bound, a button that dropped most of the lines would pass. Ink must
        // end in rows 78..88 for the default bottom, and in rows 29..39 for a bottom of 40.
        EXPECT_GT(ink.bottom(), limit - 12) << "the text reaches down to the cut, bottom " << bottom;
        delete b;
    }
}

TEST_F(TextLines, LineFontSizeIsScaledByTheScreenResolution)
{
    auto inkHeight = [this](int dpi) {
        // The override is process-wide state. It has to be in force when the button renders, and
        // it is cleared before returning so that later tests see the real resolution.
        controls::SetDpiOverride(dpi);
        CRoundButton2* b = linesButton({white(10, 5, 0, 0, QStringLiteral("H"), 30)});
        b->SetPressed(false);
        const QImage img = shown(b);
        delete b;
        controls::SetDpiOverride(std::nullopt);
        return InkBox(img, img.rect(), Light).height();
    };
    const int at96 = inkHeight(96);
    const int at144 = inkHeight(144);
    // Makes sure there is ink to compare: two empty results would also satisfy the ratio below.
    ASSERT_GT(at96, 10);
    // 144 / 96 = 1.5. Only the ratio is checked, since the height of an H at a given size depends
    // on the installed font; 2.5 pixels allow for rounding to whole pixels.
    EXPECT_NEAR(at144, at96 * 1.5, 2.5);
}

TEST_F(TextLines, WithoutAFontOfItsOwnNoLineIsDrawn)
{
    CRoundButton2* b = makeButton();
    b->SetImages(&black, &black, false);
    b->SetTextLinesMode(true);
    // The first line even names a size of 24, which is not enough: the font must come from
    // SetButtonFont. A caption behaves differently and falls back on the parent's font.
    b->SetTextLines({white(10, 10, 0, 0, QStringLiteral("HHHH"), 24), white(10, 50, 0, 0, QStringLiteral("x3"))});
    b->SetPressed(false);
    const QImage img = shown(b);
    EXPECT_EQ(pixels::InkCount(img, img.rect(), Light), 0);
}

// ---- caption --------------------------------------------------------------------------------

class Caption : public ButtonFixture {
protected:
    QImage black = Solid(kW, kH, Qt::black);
    CRoundButton2* captionButton(const QString& text, int w = kW, int h = kH)
    {
        CRoundButton2* b = makeButton(w, h);
        b->SetImages(&black, &black, false);
        b->SetTextColors(0xFFFFFF, 0xFFFFFF);
        b->setText(text);
        // setText leaves no stale mark, so the helper sets one itself; tests can then render at
        // once and get this caption.
        b->SetStale();
        return b;
    }
};

TEST_F(Caption, WithoutAFontOfItsOwnUsesTheParentsFont)
{
    CRoundButton2* plain = captionButton(QStringLiteral("Settings"));
    CRoundButton2* withParentFont = captionButton(QStringLiteral("Settings"));
    withParentFont->SetButtonFont(parent->font());
    CRoundButton2* bigger = captionButton(QStringLiteral("Settings"));
    QFont big = parent->font();
    big.setPixelSize(30);
    bigger->SetButtonFont(big);
    const QImage a = shown(plain);
    EXPECT_EQ(a, shown(withParentFont));
    // Shows that the font matters to the picture, so the equality above isn't true of just any
    // font. The ink count after it rules out two blank images.
    EXPECT_NE(a, shown(bigger));
    EXPECT_GT(pixels::InkCount(a, a.rect(), Light), 20);
}

TEST_F(Caption, IsDrawnInBothHalvesWithTheirColours)
{
    CRoundButton2* b = captionButton(QStringLiteral("OK"));
    b->SetTextColors(0xFFFFFF, 0xFF0000);
    // Renders the off-screen picture without a paint event, which is enough here because both
    // halves are read from it directly.
    b->EnsureRendered();
    const QImage& mem = b->offscreenImage();
    EXPECT_GT(pixels::InkCount(mem, QRect(0, 0, kW, kH), Light), 10);
    // High red with low green excludes white as well as the black background. That 0xFF0000 comes
    // out red also fixes the byte order of the colours as 0xRRGGBB.
    EXPECT_GT(pixels::InkCount(mem, QRect(0, kH, kW, kH), [](QRgb p) { return qRed(p) > 160 && qGreen(p) < 60; }), 10);
}

TEST_F(Caption, LongCaptionWrapsAndStaysVerticallyCentred)
{
    CRoundButton2* b = captionButton(QStringLiteral("Return to the previous screen now"), 105, 92);
    const QImage img = shown(b);
    const QRect ink = InkBox(img, img.rect(), Light);
    ASSERT_FALSE(ink.isEmpty());
    // The caption has no font of its own, so the parent's 16-pixel font gives the line height to
    // measure against.
    const int lineHeight = QFontMetrics(parent->font()).height();
    EXPECT_GT(ink.height(), lineHeight * 1.5) << "several lines";
    EXPECT_LE(ink.right(), 104);
    // Ink rarely fills its line evenly, with ascenders above and descenders below, so the centre
    // may be off by half a line plus one pixel.
    EXPECT_NEAR((ink.top() + ink.bottom()) / 2.0, 92 / 2.0, lineHeight / 2.0 + 1);
}

TEST_F(Caption, CaptionTallerThanTheButtonIsSetSmallerThenCutWithAnEllipsis)
{
    const QString text = QStringLiteral("Take two three four five six seven eight nine ten");
    CRoundButton2* b = captionButton(text, 60, 40);
    // Same width, ten times the height: it shows what the text needs when nothing forces it to
    // shrink or be cut.
    CRoundButton2* roomy = captionButton(text, 60, 400);
    const QImage img = shown(b);
    const QImage all = shown(roomy);
    const QRect ink = InkBox(img, img.rect(), Light);
    const QRect allInk = InkBox(all, all.rect(), Light);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(allInk.height(), 40) << "the whole caption is taller than the button";
    // What is drawn stays whole inside the button: no line cut through at the bottom.
    const CRoundButton2::LaidOutText laid = b->LaidOutCaption();
    EXPECT_TRUE(laid.text.endsWith(QStringLiteral("…"))) << laid.text.toStdString();
    // Shrinking has a floor. The ellipsis comes in when the text still doesn't fit at the smallest
    // readable size.
    EXPECT_GE(controls::PixelSizeOf(laid.font), controls::kMinReadablePixels);
    EXPECT_LE(controls::WrappedHeight(laid.font, laid.text, 60), 40);
    EXPECT_GE(ink.top(), 1);
    // The button has rows 0..39, and the ink must keep clear of the first and the last. Ink
    // touching the edge would suggest a line sliced by the border.
    EXPECT_LE(ink.bottom(), 38);
    EXPECT_LT(pixels::InkCount(img, img.rect(), Light), pixels::InkCount(all, all.rect(), Light));
    // With room enough the caption is drawn as it is.
    EXPECT_EQ(roomy->LaidOutCaption().text, text);
}

TEST_F(Caption, CjkCaptionWrapsBetweenCharacters)
{
    // Twenty characters without a space, about 320 pixels at size 16 against a width of 105.
    // Wrapping at spaces alone would leave one line running off the button.
    CRoundButton2* b = captionButton(QStringLiteral("请输入要查询的桌台号请输入要查询的桌台号"), 105, 92);
    const QImage img = shown(b);
    const QRect ink = InkBox(img, img.rect(), Light);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), QFontMetrics(parent->font()).height());
    EXPECT_LE(ink.right(), 104);
}

// ---- background and pictures ------------------------------------------------------------

// A parent that paints itself and counts its paints.
class PaintingParent : public QWidget {
public:
    // Can be changed between grabs, so a second capture of the background would show up as a
    // different colour.
    QColor colour = QColor(200, 30, 30);
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Counts each paint, including those made to capture the background for a child button.
        ++paints;
        QPainter(this).fillRect(rect(), colour);
    }
};

TEST(ButtonBackground, TranslucentPictureShowsTheParentCapturedOnce)
{
    PaintingParent parent;
    parent.resize(300, 200);
    // The parent is on the stack and deletes this child in its destructor, so the test must not
    // delete it.
    auto* b = new CRoundButton2(&parent);
    b->setGeometry(40, 50, 100, 40);
    QImage clear(100, 40, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QImage half(100, 40, QImage::Format_ARGB32);
    // Alpha 128 is about one half, so the result mixes the picture with the parent behind it.
    half.fill(QColor(0, 0, 255, 128));
    b->SetImages(&clear, &half, false);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    const QImage first = b->grab().toImage();
    EXPECT_TRUE(b->hasCapturedBackground());
    EXPECT_EQ(pixels::Opaque(first.pixel(50, 20)), qRgb(200, 30, 30));
    b->SetPressed(true);
    const QImage down = b->grab().toImage();
    const QRgb blend = down.pixel(50, 20);
    // Red comes from the parent alone: 200 · 127 / 255 is about 100.
    EXPECT_NEAR(qRed(blend), 100, 3);
    EXPECT_NEAR(qBlue(blend), 143, 3);  // 255·0.5 + 30·0.5

    // A later rebuild reuses the first capture.
    parent.colour = QColor(0, 200, 0);
    // The changed state makes the next paint rebuild. The parent's new green is the trap: it would
    // appear if the background were captured again.
    b->SetPressed(false);
    // Taken after the window was shown and grabbed, so the paints made up to here don't count
    // against the button.
    const int parentPaints = parent.paints;
    EXPECT_EQ(pixels::Opaque(b->grab().toImage().pixel(50, 20)), qRgb(200, 30, 30));
    EXPECT_EQ(parent.paints, parentPaints) << "no second capture";
}

TEST(ButtonBackground, OpaquePictureNeedsNoCapture)
{
    PaintingParent parent;
    parent.resize(300, 200);
    auto* b = new CRoundButton2(&parent);
    b->setGeometry(40, 50, 100, 40);
    QImage opaque = Solid(100, 40, QColor(1, 2, 3));
    // The pressed look is derived from an opaque picture, so neither half lets the parent through
    // and capturing it would be wasted work.
    b->SetImages(&opaque, nullptr, false);
    b->grab();
    EXPECT_FALSE(b->hasCapturedBackground());
}

struct BadFile {
    const char* name;
    QByteArray content;  // empty: no file at all
};

class BadPicture : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadPicture, LoadsAsNullAndTheButtonDrawsWithoutIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DishImage.png"));
    if (!GetParam().content.isEmpty()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().content);
    }
    QWidget parent;
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, kParentColour);
    parent.setPalette(p);
    auto* b = new CRoundButton2(&parent);
    b->setGeometry(0, 0, 50, 20);
    std::unique_ptr<QImage> image = CRoundButton2::LoadPicture(path);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isNull());
    // Loaded a second time because the button takes ownership of both pictures, and each needs to
    // be an object of its own.
    std::unique_ptr<QImage> pressed = CRoundButton2::LoadPicture(path);
    b->SetImages(image.release(), pressed.release(), true);
    b->setText(QStringLiteral("OK"));
    for (bool down : {false, true}) {
        b->SetPressed(down);
        const QImage shown = b->grab().toImage();
        EXPECT_EQ(shown.size(), QSize(50, 20));
        // Pixel (1, 1) lies in the corner, away from the centred caption, so it shows what is
        // behind the text: the parent's colour, for both states.
        EXPECT_EQ(pixels::Opaque(shown.pixel(1, 1)), kParentColour.rgb()) << "drawn without the picture";
    }
}

// Encodes a real picture in memory and keeps the first half of the bytes. The file starts as a
// proper PNG and then breaks off, so it gets past format detection and fails while the content is
// read.
QByteArray truncatedPng()
{
    QImage image = Solid(64, 64, QColor(9, 9, 9));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.left(bytes.size() / 2);
}

// The cases fail at different stages: no file to open, no format recognised, a signature with
// nothing after it, and picture data that ends too soon. All must give the same null picture.
INSTANTIATE_TEST_SUITE_P(Files, BadPicture,
                         ::testing::Values(BadFile{"missing", {}}, BadFile{"truncated", truncatedPng()},
                                           BadFile{"notAPicture", QByteArray("this is no picture at all\n")},
                                           BadFile{"pngSignatureOnly", QByteArray("\x89PNG\r\n\x1a\n", 8)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- ownership ----------------------------------------------------------------------------

int g_deleted = 0;

// QImage has a virtual destructor, so a delete through a QImage pointer still reaches this one and
// is counted. Pictures the button derives are plain QImages and don't count.
struct CountedImage : QImage {
    explicit CountedImage(QColor c) : QImage(Solid(8, 8, c)) {}
    ~CountedImage() override { ++g_deleted; }
};

TEST(ButtonOwnership, OwnedPicturesGoWithTheButtonSharedOnesStay)
{
    struct Case {
        const char* name;
        bool own;
        bool withPressed;
        int deletedWithButton;
    };
    // A derived pressed picture isn't a CountedImage, so "ownedNormalDerivedPressed" expects 1 and
    // not 2.
    for (const Case& c : {Case{"ownedPair", true, true, 2}, Case{"sharedPair", false, true, 0},
                          Case{"ownedNormalDerivedPressed", true, false, 1},
                          Case{"sharedNormalDerivedPressed", false, false, 0}}) {
        g_deleted = 0;
        auto normal = std::make_unique<CountedImage>(Qt::white);
        auto pressed = std::make_unique<CountedImage>(Qt::black);
        {
            CRoundButton2 b;
            b.SetImages(normal.get(), c.withPressed ? pressed.get() : nullptr, c.own);
            // The button has taken the picture over, so the unique_ptr must let go or it would be
            // deleted twice. In the shared cases the unique_ptr stays the owner.
            if (c.own) normal.release();
            if (c.own && c.withPressed) pressed.release();
            EXPECT_NE(b.pressedImage(), nullptr) << c.name;
        }
        // Read after the inner block has destroyed the button but before the unique_ptrs go out of
        // scope, as their own deletions would be counted too.
        EXPECT_EQ(g_deleted, c.deletedWithButton) << c.name;
    }
}

TEST(ButtonOwnership, ReplacingPicturesReleasesOnlyWhatTheButtonOwns)
{
    g_deleted = 0;
    // Declared before the button, so they outlive it. Being on the stack, they must not be deleted
    // by anyone.
    CountedImage sharedNormal(Qt::white), sharedPressed(Qt::black);
    CRoundButton2 b;
    b.SetImages(new CountedImage(Qt::red), new CountedImage(Qt::blue), true);
    b.SetImages(&sharedNormal, &sharedPressed, false);
    EXPECT_EQ(g_deleted, 2) << "the owned pair goes when replaced";
    b.SetImages(new CountedImage(Qt::green), nullptr, true);
    EXPECT_EQ(g_deleted, 2) << "the shared pair is never deleted by the button";
    EXPECT_EQ(b.normalImage()->pixel(0, 0), QColor(Qt::green).rgb());
    // The old and the new picture are the same object here. Releasing the old one before taking
    // the new one would leave the button with a deleted picture, so the setter has to notice that
    // they are equal.
    b.SetImages(const_cast<QImage*>(b.normalImage()), nullptr, true);
    EXPECT_EQ(g_deleted, 2) << "giving the same owned picture again keeps it";
    EXPECT_EQ(b.normalImage()->pixel(0, 0), QColor(Qt::green).rgb());
}

TEST(ButtonOwnership, NullNormalKeepsTheCurrentPictures)
{
    QImage n = Solid(8, 8, Qt::white);
    CRoundButton2 b;
    b.SetImages(&n, nullptr, false);
    const QImage* derived = b.pressedImage();
    // A null normal picture makes the whole call a no-op: the missing pressed argument doesn't
    // cause a new derivation either, and the earlier pointer stays valid.
    b.SetImages(nullptr, nullptr, false);
    EXPECT_EQ(b.normalImage(), &n);
    EXPECT_EQ(b.pressedImage(), derived);
}

TEST(ButtonOwnership, MakePressedImageOfNullIsNull)
{
    EXPECT_EQ(CRoundButton2::MakePressedImage(nullptr), nullptr);
    QImage empty;
    // A null image is not a null pointer: the result is an object holding a null image, the same
    // form LoadPicture uses for a failed load.
    auto derived = CRoundButton2::MakePressedImage(&empty);
    ASSERT_NE(derived, nullptr);
    EXPECT_TRUE(derived->isNull());
}

}  // namespace
