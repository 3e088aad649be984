// The settings dialog's rules that need no window: the station list, the integer edits,
// the resolution items and the language the station shows.
#include "settings/ClassListRule.h"
#include "settings/SettingFields.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

using namespace qv::settings;

namespace {
// Row 0 is the "all" row and the rows after it are stations. The rule runs after a row has changed
// and corrects the other rows to fit.
TEST(ClassListRule, AllRowFollowsTheStations)
{
    struct Case {
        const char* name;
        std::vector<bool> after;  // the states once row `changed` has changed
        int changed;
        std::vector<bool> expected;
    };
    // Checking row 0 switches all rows on, and unchecking it touches nothing else. Unchecking
    // station 2 in {1,1,0,1} clears row 0, giving {0,1,0,1}. Row 0 is never set from the stations:
    // with all three checked one by one it stays off.
    const Case cases[] = {
        {"checking all checks every station", {true, false, false, true}, 0, {true, true, true, true}},
        {"unchecking all leaves the stations", {false, true, true, true}, 0, {false, true, true, true}},
        {"unchecking a station unchecks all", {true, true, false, true}, 2, {false, true, false, true}},
        {"checking a station while another is off keeps all off",
         {true, true, false, false},
         1,
         {false, true, false, false}},
        {"checking the last station does not check all", {false, true, true, true}, 3, {false, true, true, true}},
        {"all alone", {true}, 0, {true}},
        {"a row beyond the list changes nothing", {true, false}, 5, {true, false}},
    };
    for (const Case& c : cases) {
        std::vector<bool> checks = c.after;
        // The vector is changed in place. A row number past its end, such as 5 in a list of two,
        // must leave it alone.
        ApplyClassListRule(checks, c.changed);
        EXPECT_EQ(checks, c.expected) << c.name;
    }
}

TEST(SettingFields, IntegerEditsTakeWholeNumbersInTheirRange)
{
    struct Case {
        const char* text;
        IntegerField field;
        FieldCheck check;
        int value;
    };
    // Blanks around the number and a plus sign are accepted, trailing text is not. A number too
    // long for an int is still a number, so it counts as out of range and not as "not an integer".
    // A refused text leaves the value at 0.
    const Case cases[] = {
        {"0", kTimeOutField, FieldCheck::Ok, 0},
        {"99999", kTimeOutField, FieldCheck::Ok, 99999},
        {"100000", kTimeOutField, FieldCheck::OutOfRange, 0},
        {"-1", kTimeOutField, FieldCheck::OutOfRange, 0},
        {" 15 ", kTimeOutField, FieldCheck::Ok, 15},
        {"+7", kTimeOutField, FieldCheck::Ok, 7},
        {"", kTimeOutField, FieldCheck::NotAnInteger, 0},
        {"12abc", kTimeOutField, FieldCheck::NotAnInteger, 0},
        {"1.5", kTimeOutField, FieldCheck::NotAnInteger, 0},
        {"99999999999999999999", kTimeOutField, FieldCheck::OutOfRange, 0},
        {"9", kRefreshTimeField, FieldCheck::Ok, 9},  // the 10-second limit is a check of its own
        {"0", kRefreshTimeField, FieldCheck::OutOfRange, 0},
        {"10000", kRefreshTimeField, FieldCheck::OutOfRange, 0},
        {"0", kDetailTimeField, FieldCheck::OutOfRange, 0},
        {"9999", kDetailTimeField, FieldCheck::Ok, 9999},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(CheckIntegerField(QString::fromLatin1(c.text), c.field.min, c.field.max, value), c.check) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(SettingFields, ValidationMessageNamesTheFieldAndItsRangeInTheStationsLanguage)
{
    // The built-in (Simplified Chinese) texts are in force here.
    EXPECT_EQ(FieldValidationMessage(QStringLiteral(" 超时时间(分钟:)"), FieldCheck::OutOfRange, 0, 99999),
              QStringLiteral("超时时间(分钟:)\n请输入 0 到 99999 之间的整数。"));
    // For a text that is no number, an extra sentence comes before the same range sentence.
    EXPECT_EQ(FieldValidationMessage(QStringLiteral("x"), FieldCheck::NotAnInteger, 1, 9),
              QStringLiteral("x\n这不是整数。 请输入 1 到 9 之间的整数。"));
}

TEST(SettingFields, FirstStartOffersWorkingValuesWhereTheFileHoldsNone)
{
    // The positions matter below: the dish list stores row numbers in this list, so item_name1 is
    // 0 and quantity is 2.
    const std::deque<DishAttributeEntry> attributes{
        {QStringLiteral("菜品名称"), QStringLiteral("200"), QStringLiteral("item_name1")},
        {QStringLiteral("菜品简称"), QStringLiteral("150"), QStringLiteral("item_name2")},
        {QStringLiteral("数量"), QStringLiteral("80"), QStringLiteral("quantity")}};
    // Nothing stored: the working values.
    SetingIniInfo fresh;
    fresh.ServingPrint = false;  // as a missing key loads
    // The callback answers whether a key is stored. Here it says no to each key, so the defaults
    // are filled in.
    FirstStartOffer offer = ApplyFirstStartDefaults(
        fresh, [](const QString&) { return false; }, attributes);
    EXPECT_EQ(fresh.TimeOut, QString::number(kFirstStartTimeOut));
    EXPECT_GT(kFirstStartTimeOut, 0);
    EXPECT_EQ(fresh.PrintCount, QStringLiteral("1"));
    EXPECT_TRUE(fresh.ServingPrint);
    EXPECT_EQ(fresh.ClassListChecked, std::deque<int>{0});
    // Rows 0 and 2 are item_name1 and quantity; the short name in row 1 is not part of the first
    // offer.
    EXPECT_EQ(fresh.d_DishAttributeList, (std::deque<int>{0, 2}));
    EXPECT_TRUE(offer.checkEveryPrinter);
    EXPECT_TRUE(offer.allClassesOffered);

    // Values the file holds stay, even those that look unset (an operator's choice).
    SetingIniInfo kept;
    kept.TimeOut = QStringLiteral("0");
    kept.PrintCount = QStringLiteral("3");
    kept.ServingPrint = false;
    kept.ClassListChecked = {4};
    kept.d_DishAttributeList = {};
    // With each key reported as stored, even "0", false and an empty list are kept, and the offer
    // flags stay off.
    offer = ApplyFirstStartDefaults(
        kept, [](const QString&) { return true; }, attributes);
    EXPECT_EQ(kept.TimeOut, QStringLiteral("0"));
    EXPECT_EQ(kept.PrintCount, QStringLiteral("3"));
    EXPECT_FALSE(kept.ServingPrint);
    EXPECT_EQ(kept.ClassListChecked, std::deque<int>{4});
    EXPECT_TRUE(kept.d_DishAttributeList.empty());
    EXPECT_FALSE(offer.checkEveryPrinter);
    EXPECT_FALSE(offer.allClassesOffered);

    // The attribute rows are found by their field, in any order and case.
    const std::deque<DishAttributeEntry> other{{QStringLiteral("Qty"), {}, QStringLiteral(" QUANTITY")},
                                               {QStringLiteral("Short"), {}, QStringLiteral("item_name2")},
                                               {QStringLiteral("Name"), {}, QStringLiteral("item_name1")}};
    SetingIniInfo reordered;
    // Only DishListCount is reported missing, so the dish list is filled while the empty TimeOut
    // is left alone.
    ApplyFirstStartDefaults(
        reordered, [](const QString& key) { return key != QLatin1String("DishListCount"); }, other);
    // The numbers match the first case but the fields have swapped: row 0 is now quantity, found
    // despite its blank and capitals, and row 2 is item_name1.
    EXPECT_EQ(reordered.d_DishAttributeList, (std::deque<int>{0, 2}));
    EXPECT_TRUE(reordered.TimeOut.isEmpty());  // stored as empty: kept
}

// The default replaces a missing or blank value only. Other text goes through the lenient
// conversion, so "12abc" shows 12 and "abc" shows 0, not 24.
TEST(SettingFields, EditsShowTheStoredIntegerOrTheDefault)
{
    EXPECT_EQ(EditTextFor(QString(), 24), QStringLiteral("24"));
    EXPECT_EQ(EditTextFor(QStringLiteral("  "), 0), QStringLiteral("0"));
    EXPECT_EQ(EditTextFor(QStringLiteral("48"), 24), QStringLiteral("48"));
    EXPECT_EQ(EditTextFor(QStringLiteral("12abc"), 24), QStringLiteral("12"));
    EXPECT_EQ(EditTextFor(QStringLiteral("abc"), 24), QStringLiteral("0"));
}

TEST(SettingFields, ResolutionItems)
{
    struct Case {
        const char* item;
        int cx, cy;
    };
    const Case cases[] = {{"1366 * 768", 1366, 768}, {"1920 * 1080", 1920, 1080}, {"", 0, 0}, {"1600", 1600, 0}};
    for (const Case& c : cases) {
        // Starting at -1 proves that the parser writes both numbers, also the zeros for an empty
        // item or a missing height.
        int cx = -1, cy = -1;
        ParseResolution(QString::fromLatin1(c.item), cx, cy);
        EXPECT_EQ(cx, c.cx) << c.item;
        EXPECT_EQ(cy, c.cy) << c.item;
    }
    EXPECT_EQ(ResolutionText(1920, 1080), QStringLiteral("1920 * 1080"));
}

TEST(SettingsLanguage, TheStationKeepsTheLanguageItShows)
{
    struct Case {
        const char* value;
        int shown;  // the radio button the dialog checks
        const char* name;  // what a rewrite puts into config.ini ("" : nothing)
    };
    // Empty or blank text shows the built-in language, index 1, and is also named so. For 3 and -1
    // the dialog shows index 1 too, but the empty name means that config.ini is not touched. "abc"
    // converts to 0 and therefore counts as English.
    const Case cases[] = {{"0", 0, "English"},  {"1", 1, "简体中文"}, {"2", 2, "繁體中文"}, {"", 1, "简体中文"},
                          {" ", 1, "简体中文"}, {"3", 1, ""},         {"-1", 1, ""},        {"abc", 0, "English"}};
    for (const Case& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(ShownLanguageIndex(value), c.shown) << c.value;
        EXPECT_EQ(ConfigLanguageNameFor(value), QString::fromUtf8(c.name)) << c.value;
    }
}
}  // namespace
