// The button builders: which records they make, their text lines (rectangles, tags,
// colours, font sizes, texts), the late and selected rules and the once-per-run notice.
#include "BoardFixture.h"
#include "board/rules/ButtonBuilders.h"

#include <gtest/gtest.h>

namespace {

using namespace boardtest;
using board::kBlack;
using board::kWhite;

// One row per text line, in the order the builder appends them. The rectangle is in scaled client
// pixels, and text is UTF-8, decoded only when it is compared.
struct Expected {
    int tag;
    const char* text;
    int left, top, right, bottom;
};

// Compares tag, text and rectangle position by position, so the order of the lines counts. Font
// size and colour are left out; callers that care about them check them separately.
void expectLines(const ButtonInfo& record, const std::vector<Expected>& expected, const std::string& what)
{
    // A failed ASSERT only leaves this helper, so the calling test runs on. Stopping here keeps
    // the loop from indexing past the shorter of the two vectors.
    ASSERT_EQ(record.lines.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        const ButtonTextLine& l = record.lines[i];
        const Expected& e = expected[i];
        EXPECT_EQ(l.tag, e.tag) << what << " line " << i;
        EXPECT_EQ(l.text, QString::fromUtf8(e.text)) << what << " line " << i;
        EXPECT_EQ(l.left, e.left) << what << " line " << i;
        EXPECT_EQ(l.top, e.top) << what << " line " << i;
        EXPECT_EQ(l.right, e.right) << what << " line " << i;
        EXPECT_EQ(l.bottom, e.bottom) << what << " line " << i;
    }
}

TEST(LocalImage, NameAndWarnSuffix)
{
    // The _warn suffix belongs to the value 1 alone: 2 gives the plain picture again, so the
    // argument is not treated as a general true/false flag.
    EXPECT_EQ(board::LoadLocalImage(QStringLiteral("DishImage"), 0), QStringLiteral("res\\DishImage.png"));
    EXPECT_EQ(board::LoadLocalImage(QStringLiteral("DishImage"), 1), QStringLiteral("res\\DishImage_warn.png"));
    EXPECT_EQ(board::LoadLocalImage(QStringLiteral("DishImage"), 2), QStringLiteral("res\\DishImage.png"));
}

TEST(Scaling, DesignUnitsTruncateTowardZero)
{
    Board b;
    b.state.m_nClientWidth = 1366;
    b.state.m_nClientHeight = 768;
    // Design units refer to a 1920 x 1080 layout. 230 * 1366 / 1920 is 163.6 and gives 163;
    // vertically, 92 * 768 / 1080 is 65.4 and gives 65.
    EXPECT_EQ(board::ScaleX(b.state, 230), 163);
    EXPECT_EQ(board::ScaleX(b.state, 10), 7);
    EXPECT_EQ(board::ScaleY(b.state, 92), 65);
    EXPECT_EQ(board::ScaleY(b.state, 40), 28);
    // The fixture's measurer charges 10 pixels a character plus a small constant per font: 2 for
    // Desk, 1 for Table, 3 for the table-dish font and 0 for the dish font. A builder that
    // measures with the wrong font therefore shows up as a shifted left edge.
    EXPECT_EQ(board::MeasureText(b.state, QStringLiteral("abc"), MeasureFont::Desk), 32);
    // Without a measurer the width is 0 instead of a crash.
    b.state.m_measurer = nullptr;
    EXPECT_EQ(board::MeasureText(b.state, QStringLiteral("abc"), MeasureFont::Desk), 0);
}

// ---- dish buttons --------------------------------------------------------------------

class DishImage : public ::testing::Test {
protected:
    // The notice count belongs to the process, not to the board, so it has to be cleared before
    // and after each test; otherwise the message check would depend on which tests ran earlier.
    void SetUp() override { board::resetNoAttributeNotice(); }
    void TearDown() override { board::resetNoAttributeNotice(); }

    // The unserved quantity goes both into the dish total and into its single order line. That
    // line is one minute old, well inside the 30-minute time-out, so the dish is not late unless a
    // test changes it.
    MenuItemInfo rice(const QString& unserved = QStringLiteral("2"))
    {
        MenuItemInfo d = dish("5", "Rice", "R");
        d.notServedQuantity = unserved;
        OrderDetailInfo l = line("10", "1", "5", unserved);
        l.order_time = orderTimeAgo(60);
        d.lines.push_back(l);
        return d;
    }
    Board b;
};

// The three flags are copied to the show settings of a fresh board; lines holds what the record
// must then contain, in order.
struct FlagCase {
    bool name1, name2, quantity;
    std::vector<Expected> lines;
};

// Tags follow the slot, not the name: with name1 hidden, "R" moves up to tag 0 and the 40 to 65
// rectangle. With both names hidden the record still exists and carries only the quantity, tag 2.
TEST_F(DishImage, AttributeFlagsChooseTheLines)
{
    const FlagCase cases[] = {
        {true, true, true, {{0, "Rice", 10, 40, 220, 65}, {1, "R", 10, 65, 220, 90}, {2, "x2", 205, 10, 230, 45}}},
        {true, false, true, {{0, "Rice", 10, 40, 220, 65}, {2, "x2", 205, 10, 230, 45}}},
        {false, true, true, {{0, "R", 10, 40, 220, 65}, {2, "x2", 205, 10, 230, 45}}},
        {false, false, true, {{2, "x2", 205, 10, 230, 45}}},
        {true, true, false, {{0, "Rice", 10, 40, 220, 65}, {1, "R", 10, 65, 220, 90}}},
    };
    for (const auto& c : cases) {
        // Builders append to the board's list, so each case gets its own board and the size check
        // can demand exactly one record.
        Board board;
        board.state.m_bShowItemName1 = c.name1;
        board.state.m_bShowItemName2 = c.name2;
        board.state.m_bShowQuantity = c.quantity;
        board.state.m_fontSizes.dish = 30;
        board::CreateOneDishImage(board.state, rice());
        ASSERT_EQ(board.state.m_d_DishButton.size(), 1u);
        const ButtonInfo& r = board.state.m_d_DishButton.front();
        const std::string what = std::to_string(c.name1) + std::to_string(c.name2) + std::to_string(c.quantity);
        expectLines(r, c.lines, what);
        // At the full 1080 layout height the configured size of 30 passes through unscaled.
        // Nothing is selected, so the quantity is black like the names.
        for (const auto& l : r.lines) {
            EXPECT_EQ(l.fontSize, 30) << what;
            EXPECT_EQ(l.colour, kBlack) << what;
        }
        EXPECT_EQ(r.id, 5);
        EXPECT_DOUBLE_EQ(r.quantity, 2.0);
        EXPECT_EQ(r.picture, QStringLiteral("res\\DishImage.png"));
    }
}

TEST_F(DishImage, RectanglesScaleToTheLayoutSize)
{
    b.state.m_nClientWidth = 1366;
    b.state.m_nClientHeight = 768;
    board::CreateOneDishImage(b.state, rice(QStringLiteral("1.5")));
    ASSERT_EQ(b.state.m_d_DishButton.size(), 1u);
    // x1.50 is 5 characters: 50 pixels with the dish font.
    expectLines(b.state.m_d_DishButton.front(),
                {{0, "Rice", 7, 28, 156, 46}, {1, "R", 7, 46, 156, 64}, {2, "x1.50", 163 - 50 - 5, 7, 163, 32}},
                "1366");
    EXPECT_EQ(b.state.m_d_DishButton.front().lines.front().fontSize, 14);
}

// A whole quantity is printed without decimals, anything else with exactly two, so 1.5 becomes
// x1.50 and takes five characters of width.
TEST_F(DishImage, QuantityTextWholeOrTwoDecimals)
{
    const std::pair<const char*, const char*> cases[] = {{"2", "x2"}, {"1.5", "x1.50"}, {"0.25", "x0.25"}, {"3", "x3"}};
    for (const auto& [unserved, text] : cases) {
        Board board;
        board::CreateOneDishImage(board.state, rice(QString::fromUtf8(unserved)));
        ASSERT_EQ(board.state.m_d_DishButton.size(), 1u) << unserved;
        const ButtonTextLine* q = lineWithTag(board.state.m_d_DishButton.front(), 2);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->text, QString::fromUtf8(text));
    }
}

TEST_F(DishImage, NoRecordWithoutUnservedQuantity)
{
    // Zero, negative, non-numeric and empty quantities all end the same way, with no button added.
    for (const char* unserved : {"0", "-1", "abc", ""}) {
        Board board;
        board::CreateOneDishImage(board.state, rice(QString::fromUtf8(unserved)));
        EXPECT_TRUE(board.state.m_d_DishButton.empty()) << unserved;
    }
}

TEST_F(DishImage, NoAttributeShowsMessage209OnceAndBuildsNothing)
{
    b.state.m_bShowItemName1 = b.state.m_bShowItemName2 = b.state.m_bShowQuantity = false;
    // Three refreshes with every attribute hidden raise the message once but advance the counter
    // each time, which is why the counter reads 3 while one message is recorded.
    for (int refresh = 0; refresh < 3; ++refresh)
        board::CreateOneDishImage(b.state, rice());
    EXPECT_TRUE(b.state.m_d_DishButton.empty());
    ASSERT_EQ(b.messages.size(), 1u);
    // With no text lookup set on the board, the builder falls back to this built-in wording.
    EXPECT_EQ(b.messages.front(), QStringLiteral("请先设置短名称显示项"));
    EXPECT_EQ(board::noAttributeNoticeCount(), 3);

    // The count is process-wide: another board of the same run stays silent too.
    Board other;
    other.state.m_bShowItemName1 = other.state.m_bShowItemName2 = other.state.m_bShowQuantity = false;
    board::CreateOneDishImage(other.state, rice());
    EXPECT_TRUE(other.messages.empty());

    // The language table gives the text when the window provides it.
    board::resetNoAttributeNotice();
    // Echoing the id back in the text proves that the builder asks the lookup for message 209 and
    // prefers its answer to the built-in wording.
    other.state.m_getText = [](unsigned id) { return QStringLiteral("text %1").arg(id); };
    board::CreateOneDishImage(other.state, rice());
    ASSERT_EQ(other.messages.size(), 1u);
    EXPECT_EQ(other.messages.front(), QStringLiteral("text 209"));
}

// Age and menu item of the dish's only order line, with the late flag they must produce.
struct LateCase {
    qint64 secondsAgo;
    const char* menuItem;
    int late;
};

TEST_F(DishImage, LateWhenALineIsPastTheTimeOut)
{
    const LateCase cases[] = {
        {31 * 60, "5", 1},   // 31 minutes with a 30-minute time-out
        {30 * 60, "5", 0},   // exactly 30 is not late
        {31 * 60, "-3", 0},  // marker lines do not count
        {31 * 60, "0", 1},   // menu item 0 does
    };
    for (const auto& c : cases) {
        Board board;
        // The dish itself stays id 5 throughout; only its line's menu_item_id changes, so the
        // marker case is decided per line and the button is still built.
        MenuItemInfo d = rice();
        d.lines.front().menu_item_id = QString::fromUtf8(c.menuItem);
        d.lines.front().order_time = orderTimeAgo(c.secondsAgo);
        board::CreateOneDishImage(board.state, d);
        ASSERT_EQ(board.state.m_d_DishButton.size(), 1u);
        EXPECT_EQ(board.state.m_d_DishButton.front().late, c.late) << c.secondsAgo << " " << c.menuItem;
        EXPECT_EQ(board.state.m_d_DishButton.front().picture,
                  c.late ? QStringLiteral("res\\DishImage_warn.png") : QStringLiteral("res\\DishImage.png"));
    }
}

// The second line has a time that cannot be parsed, and that counts as late. One such line is
// enough although the dish's first line is only a minute old.
TEST_F(DishImage, OneLateLineAmongRecentOnesMakesTheDishLate)
{
    MenuItemInfo d = rice();
    OrderDetailInfo old = line("11", "2", "5");
    old.order_time = QStringLiteral("not a time");
    d.lines.push_back(old);
    board::CreateOneDishImage(b.state, d);
    ASSERT_EQ(b.state.m_d_DishButton.size(), 1u);
    EXPECT_EQ(b.state.m_d_DishButton.front().late, 1);
}

// The list being built starts without selections, so the flag is looked up by id in
// m_d_ShowDishButton, the records already on display. A refresh that replaced that list before
// building would lose the user's selection.
TEST_F(DishImage, SelectionComesFromTheGridsPreviousContent)
{
    ButtonInfo shown;
    shown.id = 5;
    shown.selected = 1;
    ButtonInfo other;
    other.id = 6;
    // The unselected id 6 stands first so that a lookup by position rather than by id would fail.
    b.state.m_d_ShowDishButton = {other, shown};
    board::CreateOneDishImage(b.state, rice());
    ASSERT_EQ(b.state.m_d_DishButton.size(), 1u);
    const ButtonInfo& r = b.state.m_d_DishButton.front();
    EXPECT_EQ(r.selected, 1);
    // Selection turns only the quantity white on a dish button; the name lines stay black.
    EXPECT_EQ(lineWithTag(r, 2)->colour, kWhite);
    EXPECT_EQ(lineWithTag(r, 0)->colour, kBlack);

    // The same through a prebuilt index.
    Board again;
    again.state.m_d_ShowDishButton = {other, shown};
    // Passing the index replaces the search through the shown list for each dish. It must be built
    // from the same list to give the same answer.
    const board::SelectedById carry(again.state.m_d_ShowDishButton);
    board::CreateOneDishImage(again.state, rice(), &carry);
    EXPECT_EQ(again.state.m_d_DishButton.front().selected, 1);

    Board none;
    // With nothing on display yet, a new record starts unselected.
    board::CreateOneDishImage(none.state, rice());
    EXPECT_EQ(none.state.m_d_DishButton.front().selected, 0);
    EXPECT_EQ(lineWithTag(none.state.m_d_DishButton.front(), 2)->colour, kBlack);
}

// Id 3 occurs twice, selected and then unselected, and the first one decides. An id that is not in
// the list reads as 0, so callers need no separate check.
TEST(SelectedByIdIndex, FirstRecordOfAnIdWins)
{
    ButtonInfo a, b2, c;
    a.id = 3;
    a.selected = 1;
    b2.id = 3;
    b2.selected = 0;
    c.id = 4;
    // The list is a temporary that is gone before of() is called, so the index has to keep its own
    // data and not a reference to the list.
    const board::SelectedById carry(ButtonList{a, b2, c});
    EXPECT_EQ(carry.of(3), 1);
    EXPECT_EQ(carry.of(4), 0);
    EXPECT_EQ(carry.of(99), 0);
}

// ---- line views ----------------------------------------------------------------------

class LineViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.addDish(dish("5", "Rice", "R"));
        b.addDish(dish("-3", "Marker", "M"));  // even a catalogue entry does not make a marker a dish
    }
    Board b;
};

// The record is late because of the view it belongs to, without a time test. Its quantity is
// ordered minus ready, 3 - 1.5 = 1.5, and the lines carry font size 0 in place of a configured
// size.
TEST_F(LineViews, TimeOutRecordIsAlwaysLateWithButtonFontLines)
{
    OrderDetailInfo l = line("42", "1", "5", QStringLiteral("3"), QStringLiteral("1.5"));
    board::CreateOneTimeOutImage(b.state, l);
    ASSERT_EQ(b.state.m_d_TimeOutButton.size(), 1u);
    const ButtonInfo& r = b.state.m_d_TimeOutButton.front();
    EXPECT_EQ(r.id, 42);
    EXPECT_DOUBLE_EQ(r.quantity, 1.5);
    EXPECT_EQ(r.late, 1);
    EXPECT_EQ(r.selected, 0);
    EXPECT_EQ(r.picture, QStringLiteral("res\\DishImage_warn.png"));
    expectLines(r, {{0, "Rice", 10, 40, 220, 65}, {1, "R", 10, 65, 220, 90}, {2, "x1.50", 175, 10, 230, 45}}, "timeout");
    for (const auto& t : r.lines) {
        EXPECT_EQ(t.fontSize, 0);
        EXPECT_EQ(t.colour, kBlack);
    }
}

// Names come from the dish catalogue, and item 77 is not in it; each of the three views then adds
// nothing instead of a button without names.
TEST_F(LineViews, NoRecordForAMissingDish)
{
    const OrderDetailInfo l = line("42", "1", "77");
    board::CreateOneTimeOutImage(b.state, l);
    board::CreateOneAddDishImage(b.state, l);
    board::CreateOneTakeOutImage(b.state, l);
    EXPECT_TRUE(b.state.m_d_TimeOutButton.empty());
    EXPECT_TRUE(b.state.m_d_AddDishButton.empty());
    EXPECT_TRUE(b.state.m_d_TakeOutButton.empty());
}

TEST_F(LineViews, AddDishAndTakeoutSkipMarkersAndFollowTheTimeOut)
{
    // Item -3 does have a catalogue entry here, so the lines must be rejected by their id; the
    // failed dish lookup alone would not stop them.
    board::CreateOneAddDishImage(b.state, line("1", "1", "-3"));
    board::CreateOneTakeOutImage(b.state, line("1", "1", "-3"));
    EXPECT_TRUE(b.state.m_d_AddDishButton.empty());
    EXPECT_TRUE(b.state.m_d_TakeOutButton.empty());

    OrderDetailInfo recent = line("2", "1", "5");
    OrderDetailInfo old = line("3", "1", "5");
    old.order_time = orderTimeAgo(31 * 60);
    // Adding the recent line first and the old one second also pins down that records keep the
    // order of the calls.
    for (const OrderDetailInfo& l : {recent, old}) {
        board::CreateOneAddDishImage(b.state, l);
        board::CreateOneTakeOutImage(b.state, l);
    }
    for (const ButtonList* list : {&b.state.m_d_AddDishButton, &b.state.m_d_TakeOutButton}) {
        ASSERT_EQ(list->size(), 2u);
        EXPECT_EQ((*list)[0].late, 0);
        EXPECT_EQ((*list)[0].picture, QStringLiteral("res\\DishImage.png"));
        EXPECT_EQ((*list)[1].late, 1);
        EXPECT_EQ((*list)[1].picture, QStringLiteral("res\\DishImage_warn.png"));
        EXPECT_EQ((*list)[1].id, 3);
    }
}

// ---- table strip ---------------------------------------------------------------------

class DetailImage : public ::testing::Test {
protected:
    void SetUp() override { b.addOrder(order("1", "A12")); }
    Board b;
};

// The unit, ordered and ready quantities as the order line stores them, and the quantity text they
// must give.
struct UnitCase {
    const char* unit;
    const char* quantity;
    const char* ready;
    const char* text;
};

// A unit that is empty or "0" gives the number and a multiplication sign; a real unit follows a
// plain letter x. The number is ordered minus ready: 2 - 0.5 gives 1.50x份, and 3 - 1 without a
// unit gives 2×.
TEST_F(DetailImage, QuantityTextWithUnitOrMultiplicationSign)
{
    const UnitCase cases[] = {
        {"份", "2", "0", "2x份"}, {"0", "2", "0", "2×"},         {"", "3", "1", "2×"},
        {"份", "2", "0.5", "1.50x份"}, {"bottle", "1", "0", "1xbottle"},
    };
    for (const auto& c : cases) {
        Board board;
        OrderDetailInfo l = line("10", "1", "5", c.quantity, c.ready);
        l.unit = QString::fromUtf8(c.unit);
        board::CreateOneDetailImage(board.state, l);
        ASSERT_EQ(board.state.m_d_TableButton.size(), 1u);
        const ButtonTextLine* q = lineWithTag(board.state.m_d_TableButton.front(), 2);
        ASSERT_NE(q, nullptr);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(q->text, text) << c.text;
        // The width counts QString characters, not UTF-8 bytes: "2x份" is 3 characters, so 31
        // pixels and a left edge of 194.
        EXPECT_EQ(q->left, 230 - (static_cast<int>(text.size()) * 10 + 1) - 5) << c.text;  // table font
        EXPECT_EQ(q->top, 10);
        EXPECT_EQ(q->bottom, 40);
        EXPECT_EQ(q->right, 230);
    }
    // Guards the table above: the sign must be U+00D7, since a look-alike letter x in the source
    // would quietly change what is tested.
    EXPECT_EQ(QString::fromUtf8("2×").at(1).unicode(), 0x00D7);
}

TEST_F(DetailImage, TableNameAndWaitingMinutes)
{
    b.state.m_fontSizes.table = 24;
    OrderDetailInfo l = line("10", "1", "5");
    // One second short of 62 minutes, so the text shows that the minutes are cut off and not
    // rounded.
    l.order_time = orderTimeAgo(61 * 60 + 59);
    board::CreateOneDetailImage(b.state, l);
    ASSERT_EQ(b.state.m_d_TableButton.size(), 1u);
    const ButtonInfo& r = b.state.m_d_TableButton.front();
    // "61 min" is 6 characters: 61 pixels with the table font.
    expectLines(r, {{1, "A12", 8, 50, 220, 90}, {1, "61 min", 230 - 61 - 5, 50, 230 - 5, 90}, {2, "1x份", 230 - 31 - 5, 10, 230, 40}},
                "detail");
    for (const auto& t : r.lines) {
        EXPECT_EQ(t.fontSize, 24);
        EXPECT_EQ(t.colour, kBlack);
    }
    EXPECT_EQ(r.id, 10);
    EXPECT_EQ(r.late, 1);  // 61 minutes with a 30-minute time-out
}

// The waiting time is right-aligned to the button's edge; its rectangle must hold the
// whole measured text at every layout width (it used to end 10 units early and clip "min").
TEST(DetailImageWaitingTime, RectangleHoldsTheMeasuredText)
{
    const struct {
        int width;
        int height;
        qint64 secondsAgo;
    } cases[] = {{1920, 1080, 38 * 60}, {1366, 768, 38 * 60}, {1024, 768, 5 * 60}, {1920, 1080, 1234 * 60},
                 {800, 600, 0}};
    for (const auto& c : cases) {
        Board board;
        board.state.m_nClientWidth = c.width;
        board.state.m_nClientHeight = c.height;
        OrderDetailInfo l = line("10", "1", "5");
        l.order_time = orderTimeAgo(c.secondsAgo);
        board::CreateOneDetailImage(board.state, l);
        ASSERT_EQ(board.state.m_d_TableButton.size(), 1u);
        const ButtonInfo& r = board.state.m_d_TableButton.front();
        ASSERT_GE(r.lines.size(), 2u);
        const ButtonTextLine& wait = r.lines[1];
        const QString minutes = QString::asprintf("%d min", static_cast<int>(c.secondsAgo / 60));
        EXPECT_EQ(wait.text, minutes);
        // Measuring through the board's own measurer gives the same width the builder works with,
        // so the checks hold for any text length.
        const int measured = board.measurer.textWidth(wait.text, MeasureFont::Table);
        const int edge = board::ScaleX(board.state, 230);
        EXPECT_EQ(wait.left, edge - measured - 5) << c.width;
        EXPECT_EQ(wait.right, edge - 5) << c.width;
        EXPECT_GE(wait.right - wait.left, measured) << c.width << " " << minutes.toStdString();
    }
}

// When the time cannot be parsed there are no minutes to show: the second line repeats the table
// name, right-aligned by its own width of 31, and the record is treated as late.
TEST_F(DetailImage, UnreadableTimeShowsTheTableNameTwiceAndIsLate)
{
    OrderDetailInfo l = line("10", "1", "5");
    l.order_time = QStringLiteral("not a time");
    board::CreateOneDetailImage(b.state, l);
    ASSERT_EQ(b.state.m_d_TableButton.size(), 1u);
    const ButtonInfo& r = b.state.m_d_TableButton.front();
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[1].text, QStringLiteral("A12"));
    EXPECT_EQ(r.lines[1].left, 230 - 31 - 5);
    EXPECT_EQ(r.late, 1);
    EXPECT_EQ(r.picture, QStringLiteral("res\\DishImage_warn.png"));
}

// Either a mark already on the line or the time-out makes the record late. Selection is carried
// over by line id from m_d_TableButtonBak, so that list must be filled before the builders run.
TEST_F(DetailImage, LateMarkOrTimeOutAndSelectionFromTheBackup)
{
    OrderDetailInfo marked = line("10", "1", "5");
    marked.lateMark = 1;  // recent, but marked late by an earlier test
    OrderDetailInfo fresh = line("11", "1", "5");
    ButtonInfo bak;
    bak.id = 11;
    bak.selected = 1;
    b.state.m_d_TableButtonBak = {bak};
    board::CreateOneDetailImage(b.state, marked);
    board::CreateOneDetailImage(b.state, fresh);
    ASSERT_EQ(b.state.m_d_TableButton.size(), 2u);
    EXPECT_EQ(b.state.m_d_TableButton[0].late, 1);
    EXPECT_EQ(b.state.m_d_TableButton[0].selected, 0);
    EXPECT_EQ(b.state.m_d_TableButton[1].late, 0);
    EXPECT_EQ(b.state.m_d_TableButton[1].selected, 1);
    EXPECT_EQ(lineWithTag(b.state.m_d_TableButton[1], 2)->colour, kWhite);
    EXPECT_EQ(b.state.m_d_TableButton[1].lines[0].colour, kBlack);
}

// Unlike an unknown dish in the other views, an unknown order does not suppress the button; only
// its name is blank.
TEST_F(DetailImage, UnknownOrderGivesAnEmptyTableName)
{
    board::CreateOneDetailImage(b.state, line("10", "999", "5"));
    ASSERT_EQ(b.state.m_d_TableButton.size(), 1u);
    EXPECT_EQ(b.state.m_d_TableButton.front().lines[0].text, QString());
}

// ---- table-dish column ---------------------------------------------------------------

class TableDishImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.addDish(dish("5", "Rice", "R"));
        // The dish exists but has no names, which is a different case from an id that is not in
        // the catalogue.
        b.addDish(dish("6", "", ""));
        OrderDetailInfo chili = line("20", "1", "900");
        chili.menu_item_name = QStringLiteral("Chili");
        chili.condiment_belong_item = QStringLiteral("10");
        OrderDetailInfo salt = chili;
        salt.order_detail_id = QStringLiteral("21");
        salt.menu_item_name = QStringLiteral("Salt");
        OrderDetailInfo elsewhere = chili;
        elsewhere.order_detail_id = QStringLiteral("22");
        elsewhere.menu_item_name = QStringLiteral("Sugar");
        elsewhere.condiment_belong_item = QStringLiteral("11");
        b.state.m_d_CondimentDetail = {chili, elsewhere, salt};
    }
    Board b;
};

// In this column the caller decides the selection through the last argument. Selecting whitens the
// quantity and the condiment line, and leaves the names black.
TEST_F(TableDishImage, ChosenLineStartsSelectedInWhite)
{
    OrderDetailInfo l = line("10", "1", "5", QStringLiteral("2"));
    l.description = QStringLiteral("no onion");
    board::CreateOneTableDishImage(b.state, l, true);
    board::CreateOneTableDishImage(b.state, line("11", "1", "5", QStringLiteral("1.5")), false);
    ASSERT_EQ(b.state.m_d_TableDishButton.size(), 2u);

    const ButtonInfo& chosen = b.state.m_d_TableDishButton[0];
    EXPECT_EQ(chosen.selected, 1);
    EXPECT_EQ(chosen.late, 0);
    EXPECT_EQ(chosen.picture, QStringLiteral("res\\DishImage.png"));
    // x2 measured with the table-dish font: 20 + 3.
    expectLines(chosen,
                {{0, "Rice", 10, 40, 220, 65}, {1, "R", 10, 65, 220, 90}, {3, "ChiliSaltno onion", 10, 7, 190, 45},
                 {2, "x2", 230 - 23 - 5, 10, 230, 45}},
                "chosen");
    EXPECT_EQ(lineWithTag(chosen, 2)->colour, kWhite);
    EXPECT_EQ(lineWithTag(chosen, 3)->colour, kWhite);
    EXPECT_EQ(lineWithTag(chosen, 0)->colour, kBlack);
    EXPECT_EQ(lineWithTag(chosen, 0)->fontSize, 20);  // both names: table-dish size
    EXPECT_EQ(lineWithTag(chosen, 3)->fontSize, 14);  // Y(int(20 x 0.7))
    EXPECT_EQ(lineWithTag(chosen, 2)->fontSize, 20);

    const ButtonInfo& other = b.state.m_d_TableDishButton[1];
    EXPECT_EQ(other.selected, 0);
    EXPECT_EQ(lineWithTag(other, 2)->colour, kBlack);
    EXPECT_EQ(lineWithTag(other, 2)->text, QStringLiteral("x1.50"));
    EXPECT_EQ(lineWithTag(other, 3)->text, QStringLiteral("Sugar"));
}

// With a single name shown, the name line carries size 0 instead of the table-dish size. The
// condiment line is kept even with no text, so the record still has three lines.
TEST_F(TableDishImage, OneNameUsesTheButtonFontAndAnEmptyCondimentLineStays)
{
    b.state.m_bShowItemName2 = false;
    b.state.m_nClientWidth = 1366;
    b.state.m_nClientHeight = 768;
    board::CreateOneTableDishImage(b.state, line("12", "1", "5"), false);
    ASSERT_EQ(b.state.m_d_TableDishButton.size(), 1u);
    const ButtonInfo& r = b.state.m_d_TableDishButton.front();
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(lineWithTag(r, 0)->fontSize, 0);
    const ButtonTextLine* condiments = lineWithTag(r, 3);
    ASSERT_NE(condiments, nullptr);
    EXPECT_TRUE(condiments->text.isEmpty());
    // The 70 percent size is cut to a whole number first and then scaled by height: 20 gives 14,
    // and 768 * 14 / 1080 gives 9.
    EXPECT_EQ(condiments->fontSize, 768 * 14 / 1080);
    EXPECT_EQ(condiments->right, 1366 * 190 / 1920);
}

// A dish with two empty names is refused just like an unknown one, even when the line is the
// chosen one.
TEST_F(TableDishImage, NoRecordForAMissingDishOrOneWithoutNames)
{
    board::CreateOneTableDishImage(b.state, line("10", "1", "6"), true);
    board::CreateOneTableDishImage(b.state, line("10", "1", "77"), true);
    EXPECT_TRUE(b.state.m_d_TableDishButton.empty());
}

// ---- order column --------------------------------------------------------------------

TEST(OrderHeadImage, TableNameTotalSkinAndSelection)
{
    // The skin flag changes only the picture's folder; the rectangles follow the client size,
    // which is the same in both rounds.
    for (bool skin1920 : {false, true}) {
        Board b;
        b.state.m_bSkin1920 = skin1920;
        b.state.m_fontSizes.desk = 22;
        ButtonInfo bak;
        bak.id = 77;
        bak.selected = 1;
        // Selection is matched by order id against the backup list, so order 77 comes back
        // selected and 78, which is not in it, does not.
        b.state.m_d_OrderHeadButtonBak = {bak};
        OrderHeadInfo o = order("77", "A12");
        o.notServedQuantity = 2.5;
        OrderHeadInfo p = order("78", "B3");
        p.notServedQuantity = 4;
        board::CreateOneOrderHeadImage(b.state, o);
        board::CreateOneOrderHeadImage(b.state, p);
        ASSERT_EQ(b.state.m_d_OrderHeadButton.size(), 2u);
        const ButtonInfo& r = b.state.m_d_OrderHeadButton[0];
        EXPECT_EQ(r.id, 77);
        EXPECT_DOUBLE_EQ(r.quantity, 2.5);
        EXPECT_EQ(r.selected, 1);
        EXPECT_EQ(r.late, 0);
        EXPECT_EQ(r.picture, skin1920 ? QStringLiteral("1920x1080\\OrderImage.png")
                                      : QStringLiteral("1366x768\\OrderImage.png"));
        // x2.50 with the desk font: 50 + 2.
        expectLines(r, {{1, "A12", 40, 20, 145, 50}, {2, "x2.50", 225 - 52 - 5, 20, 225, 50}}, "order");
        // On an order button selection whitens both lines, the table name included, whereas dish
        // buttons keep their names black.
        for (const auto& t : r.lines) {
            EXPECT_EQ(t.colour, kWhite);
            EXPECT_EQ(t.fontSize, 22);
        }
        const ButtonInfo& s = b.state.m_d_OrderHeadButton[1];
        EXPECT_EQ(s.selected, 0);
        for (const auto& t : s.lines)
            EXPECT_EQ(t.colour, kBlack);
        EXPECT_EQ(lineWithTag(s, 2)->text, QStringLiteral("x4"));
    }
}

}  // namespace
