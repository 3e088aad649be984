// The document model and its compact text.
#include "tickets/JsonValue.h"

#include "TicketsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds documents through operator[] and the setters and compares their compact text with literal
// strings, so a change in layout, escaping, number format or key order shows up as a byte
// difference. Most tests start from a fresh value, shape it, and read it back with ToText(); one
// follows kind() and typeCode() through a series of changes on the same value. Rounding is checked
// twice, directly through PrintfFixed and through a value set with SetDouble.
TEST(JsonValueTest, ExampleDocumentByteForByte)
{
    // A fresh value is null; the first operator[] with a key turns it into an object, so no
    // explicit call is needed before members are added.
    JsonValue doc;
    doc["template"].SetString(QStringLiteral("send_order"));
    doc["serial"].SetInt(15);
    JsonValue& items = doc["items"];
    items.MakeArray();
    JsonValue item;
    // A null QString must still come out as the string "" and not as null.
    item["name"].SetString(QString());
    // SetDouble prints a whole number with two decimals, 2.00, while SetInt above prints a bare
    // 15.
    item["num"].SetDouble(2);
    items.Append(item);
    EXPECT_EQ(doc.ToText(),
              QStringLiteral(R"({"template":"send_order","serial":15,"items":[{"name":"","num":2.00}]})"));
}

// Numbers come out as printf's "%.*f" gives them: rounded from the exact binary value, a tie
// to the even digit. A rounding of the decimal text (ties away from zero) fails the ties.
TEST(JsonValueTest, DoublesRoundAsPrintfDoes)
{
    // 0.125 is stored exactly, so it is a true tie and goes to the even digit, 0.12; 0.375 is one
    // too and goes to 0.38. 2.675 and 1.005 are stored slightly below their decimal text, so they
    // round down to 2.67 and 1.00. -0.001 rounds to zero but keeps its sign.
    const struct {
        double x;
        int precision;
        const char* printf;
    } cases[] = {
        {0.125, 2, "0.12"},
        {0.625, 2, "0.62"},
        {1.125, 2, "1.12"},
        {-0.125, 2, "-0.12"},
        {2.675, 2, "2.67"},
        {0.375, 2, "0.38"},
        {0.126, 2, "0.13"},
        {1.005, 2, "1.00"},
        {-0.001, 2, "-0.00"},
        {1e16, 2, "10000000000000000.00"},
        {0.0078125, 6, "0.007812"},
        {0.0234375, 6, "0.023438"},
        {18.75, 6, "18.750000"},
        {1.5, 0, "2"},
        {2.5, 0, "2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintfFixed(c.x, c.precision), QString::fromLatin1(c.printf)) << c.x;
        // A value set with SetDouble prints two decimals, so the rows of other precisions can be
        // checked through PrintfFixed alone.
        if (c.precision == 2) {
            JsonValue v;
            v.SetDouble(c.x);
            EXPECT_EQ(v.ToText(), QString::fromLatin1(c.printf)) << c.x;
        }
    }
}

// Member order is the order of first use of a key, and writing to a known key replaces its value
// where it stands.
TEST(JsonValueTest, KeysKeepTheirFirstPlace)
{
    JsonValue doc;
    doc["template"].SetInt(1);
    doc["printer_type"].SetInt(2);
    doc["head"].SetInt(3);
    doc["serial"].SetInt(4);
    // The key exists already: its number becomes a string in second place, and the size stays 4
    // instead of growing to 5.
    doc["printer_type"].SetString(QStringLiteral("again"));
    EXPECT_EQ(doc.ToText(), QStringLiteral(R"({"template":1,"printer_type":"again","head":3,"serial":4})"));
    EXPECT_EQ(doc.size(), 4u);
}

// One row of the table below: set shapes a fresh value, text is the exact output wanted, and what
// names the row in a failure message.
struct ScalarCase {
    const char* what;
    std::function<void(JsonValue&)> set;
    QString text;
};

TEST(JsonValueTest, ScalarTexts)
{
    // The number codes decide how SetNumber's arguments are read: the integer -1 under code 21
    // prints as 2^64 - 1, code 20 keeps the sign, and code 4 prints the third argument with two
    // decimals. The unknown code 99 gives an empty text, not null. Among control characters, those
    // with a short escape are escaped, while U+0001 passes through as it is.
    const std::vector<ScalarCase> cases = {
        {"fresh value", [](JsonValue&) {}, QStringLiteral("null")},
        {"negative integer", [](JsonValue& v) { v.SetInt(-7); }, QStringLiteral("-7")},
        {"int32 minimum", [](JsonValue& v) { v.SetInt(INT32_MIN); }, QStringLiteral("-2147483648")},
        {"whole double", [](JsonValue& v) { v.SetDouble(3); }, QStringLiteral("3.00")},
        {"rounded double", [](JsonValue& v) { v.SetDouble(0.126); }, QStringLiteral("0.13")},
        {"half", [](JsonValue& v) { v.SetDouble(0.5); }, QStringLiteral("0.50")},
        {"12.346", [](JsonValue& v) { v.SetDouble(12.346); }, QStringLiteral("12.35")},
        {"negative double", [](JsonValue& v) { v.SetDouble(-1.5); }, QStringLiteral("-1.50")},
        {"true", [](JsonValue& v) { v.SetBool(true); }, QStringLiteral("true")},
        {"false", [](JsonValue& v) { v.SetBool(false); }, QStringLiteral("false")},
        {"empty string", [](JsonValue& v) { v.SetString(QString()); }, QStringLiteral("\"\"")},
        {"escapes", [](JsonValue& v) { v.SetString(QStringLiteral("a\"b\\\n")); }, QStringLiteral("\"a\\\"b\\\\\\n\"")},
        {"short escapes", [](JsonValue& v) { v.SetString(QStringLiteral("\b\f\r\t")); },
         QStringLiteral("\"\\b\\f\\r\\t\"")},
        {"other controls and slash unchanged",
         [](JsonValue& v) { v.SetString(QString(QChar(1)) + QStringLiteral("/\x7f")); },
         QStringLiteral("\"") + QChar(1) + QStringLiteral("/\x7f\"")},
        {"Chinese unchanged", [](JsonValue& v) { v.SetString(QStringLiteral("上菜信息宫保鸡丁")); },
         QStringLiteral("\"上菜信息宫保鸡丁\"")},
        {"emoji unchanged", [](JsonValue& v) { v.SetString(QStringLiteral("🍜")); }, QStringLiteral("\"🍜\"")},
        {"unsigned code 21", [](JsonValue& v) { v.SetNumber(21, -1); }, QStringLiteral("18446744073709551615")},
        {"signed code 20", [](JsonValue& v) { v.SetNumber(20, INT64_MIN); }, QStringLiteral("-9223372036854775808")},
        {"float code 4", [](JsonValue& v) { v.SetNumber(4, 0, 2.5); }, QStringLiteral("2.50")},
        {"unknown number code", [](JsonValue& v) { v.SetNumber(99, 5, 5); }, QString()},
        {"empty array", [](JsonValue& v) { v.MakeArray(); }, QStringLiteral("[]")},
        {"array of an empty object",
         [](JsonValue& v) {
             v.MakeArray();
             JsonValue empty;
             // ToText leaves the member out but keeps the object around it, so the array still has
             // one element, {}.
             empty["k"].SetUndefined();  // an object whose only member is left out
             v.Append(empty);
         },
         QStringLiteral("[{}]")},
    };
    for (const ScalarCase& c : cases) {
        // Each case gets its own value, because a type code can outlive a change of kind and would
        // otherwise leak into the next row.
        JsonValue v;
        c.set(v);
        EXPECT_EQ(v.ToText(), c.text) << c.what;
    }
}

// The steps build on one another: the same value goes from null to number, string, array and
// object and back, so their order matters.
TEST(JsonValueTest, TypeCodesAndKinds)
{
    JsonValue v;
    EXPECT_EQ(v.typeCode(), 1);
    EXPECT_EQ(v.kind(), kJsonNull);
    v.SetInt(3);
    EXPECT_EQ(v.typeCode(), 3);
    EXPECT_EQ(v.kind(), kJsonNumber);
    // The same number 3 gets code 5 here and code 3 from SetInt: the code records which setter was
    // used, not whether the value is whole.
    v.SetDouble(3);
    EXPECT_EQ(v.typeCode(), 5);
    v.SetString(QStringLiteral("x"));
    EXPECT_EQ(v.typeCode(), 8);
    EXPECT_EQ(v.kind(), kJsonString);
    v.MakeArray();
    EXPECT_EQ(v.typeCode(), 0x2000);
    EXPECT_EQ(v.kind(), kJsonArray);
    v["k"].SetInt(1);  // a non-object becomes an object, keeping its code
    EXPECT_EQ(v.kind(), kJsonObject);
    EXPECT_EQ(v.typeCode(), 0x2000);
    EXPECT_EQ(v.ToText(), QStringLiteral(R"({"k":1})"));
    // Reset drops the members as well as the kind, so the text is null again and not {}.
    v.Reset();
    EXPECT_EQ(v.kind(), kJsonNull);
    EXPECT_EQ(v.ToText(), QStringLiteral("null"));
}

// Copy construction, Assign and Append must each take the whole tree, so that later changes to the
// source don't show in the copy.
TEST(JsonValueTest, CopiesAreDeep)
{
    JsonValue original;
    original["list"].MakeArray();
    JsonValue inner;
    inner["name"].SetString(QStringLiteral("a"));
    original["list"].Append(inner);
    // Append has already taken its copy, so the list must still hold "a".
    inner["name"].SetString(QStringLiteral("changed after append"));

    JsonValue copy = original;
    JsonValue assigned;
    assigned.Assign(original);
    // MakeArray on an array that has elements empties it; the original then prints "list":[] while
    // both copies keep their item.
    original["list"].MakeArray();
    original["extra"].SetInt(1);

    const QString expected = QStringLiteral(R"({"list":[{"name":"a"}]})");
    EXPECT_EQ(copy.ToText(), expected);
    EXPECT_EQ(assigned.ToText(), expected);
    EXPECT_EQ(original.ToText(), QStringLiteral(R"({"list":[],"extra":1})"));

    // Assigning a member of itself to a value is safe.
    JsonValue self;
    self["a"]["b"].SetInt(2);
    // The argument is a reference into the tree that is being replaced. Its contents must be taken
    // before the old tree goes, or the member b would be lost with it.
    self.Assign(self["a"]);
    EXPECT_EQ(self.ToText(), QStringLiteral(R"({"b":2})"));
}

// Undefined members stand first and between others here, so a comma tied to position alone would
// give {,"b":1 or a doubled comma.
TEST(JsonValueTest, UndefinedMembersAreLeftOutWithTheirComma)
{
    JsonValue doc;
    doc["a"].SetUndefined();
    doc["b"].SetInt(1);
    doc["c"].SetUndefined();
    doc["d"].SetInt(2);
    EXPECT_EQ(doc.ToText(), QStringLiteral(R"({"b":1,"d":2})"));
}

TEST(JsonValueTest, KeysAreQuotedWithTheSameEscapes)
{
    JsonValue doc;
    // The key holds a quote, a backslash, a tab and a Chinese character: the first three are
    // escaped as in string values, the last stays as it is.
    doc[QStringLiteral("a\"\\\t名")].SetString(QStringLiteral("v"));
    EXPECT_EQ(doc.ToText(), QStringLiteral("{\"a\\\"\\\\\\t名\":\"v\"}"));
}

}  // namespace
