// What the operator can type into the board's fields — SQL metacharacters, very long texts
// and control characters — in the dish search and the batch quantity on the real window,
// and the table-name search of the database layer: nothing in the database changes but what
// the action means, and the window goes on working.
#include "tests/serving_window/ServingWindowFixture.h"

#include "db/DBSelect.h"

#include <QLineEdit>

using namespace board;

namespace {

QString controlText()
{
    QString text = QStringLiteral("宫\x01\x1b\t\r\n\x7f");
    text += QChar(0);
    text += QStringLiteral("丁");
    return text;
}

// Hostile texts, each named for the failure message.
struct Typed {
    const char* what;
    QString text;
};
std::vector<Typed> hostileTexts()
{
    return {
        {"quote closing the literal", QStringLiteral("' OR '1'='1")},
        {"statement after a quote", QStringLiteral("\\'; UPDATE order_detail SET ready_qty=9; -- ")},
        {"wildcards", QStringLiteral("%_%")},
        {"escape character", QStringLiteral("!%")},
        {"10,000 characters", QString(10000, QChar(0x5B6B))},
        {"control characters", controlText()},
    };
}

class TypedFields : public ServingWindow {
protected:
    void prepareDatabase() override
    {
        ServingWindow::prepareDatabase();
        posdata::dish(7, QStringLiteral("宫保鸡丁"), QStringLiteral("Kung Pao"));
        // A dish whose code holds the LIKE wildcards.
        TestPosDb::instance().exec(QStringLiteral("INSERT INTO menu_item (item_id, slu_id, nlu, item_name1, item_name2, "
                                                  "price_1, print_class, item_type) VALUES (8, 1, '9%_1', '果汁', "
                                                  "'Juice', 10, 3, 0)"));
        posdata::order(101, QStringLiteral("A1"));
        posdata::line(1001, 101, 7, 3, 1);
        posdata::line(1002, 101, 8, 1);
    }
    // Every row the station could change.
    static QList<QStringList> rows()
    {
        QList<QStringList> all = TestPosDb::instance().query(QStringLiteral(
            "SELECT order_detail_id, ready_qty, IFNULL(end_time, '-'), quantity FROM order_detail ORDER BY 1"));
        all += TestPosDb::instance().query(QStringLiteral("SELECT item_id, item_name1 FROM menu_item ORDER BY 1"));
        all += TestPosDb::instance().query(QStringLiteral("SELECT COUNT(*) FROM order_head"));
        return all;
    }
    void search(CQuorvelDlg& dlg, const QString& text)
    {
        dlg.searchEdit()->setText(text);  // as pasted: one change
        dlg.OnTimer(3);                   // the search timer's handler
    }
};

TEST_F(TypedFields, DishSearchFindsLiterallyAndChangesNothing)
{
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(ids(dlg.m_d_DishButton), (std::vector<int>{7, 8}));
    const auto before = rows();
    for (const Typed& t : hostileTexts()) {
        search(dlg, t.text);
        EXPECT_TRUE(dlg.m_d_DishButton.empty()) << t.what << ": only a dish named so would match";
        EXPECT_EQ(rows(), before) << t.what;
        EXPECT_TRUE(dlg.isVisible()) << t.what;
    }
    // Wildcards are letters: "9%_" finds the juice by its code and nothing else.
    search(dlg, QStringLiteral("9%_"));
    EXPECT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{8});
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join(QStringLiteral(" | ")).toStdString();

    // The board still serves: Enter on the found dish writes exactly that line.
    search(dlg, QString());
    ASSERT_EQ(ids(dlg.m_d_DishButton), (std::vector<int>{7, 8}));
    clickDish(0);
    key(Qt::Key_Return);
    EXPECT_EQ(readyQty(1001), QStringLiteral("3.000000"));
    EXPECT_TRUE(hasEndTime(1001));
    EXPECT_EQ(readyQty(1002), QStringLiteral("0.000000"));
}

TEST_F(TypedFields, BatchQuantityRefusesWhatIsNotANumber)
{
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    const auto before = rows();
    std::vector<BatchAnswerer::Step> steps;
    for (const Typed& t : hostileTexts()) {
        // Printable texts key by key, the others as pasted.
        const bool printable = std::all_of(t.text.begin(), t.text.end(), [](QChar c) { return c.isPrint(); });
        steps.push_back({t.text, true, {}, !printable || t.text.size() > 100});
    }
    steps.push_back({QString(), false});  // then Cancel
    {
        BatchAnswerer answers(dlg, steps);
        clickId(ids::kBatchServing);
        EXPECT_EQ(answers.stepsTaken(), static_cast<int>(steps.size()));
        EXPECT_EQ(answers.unexpectedDialogs(), 0);
    }
    EXPECT_EQ(rows(), before) << "no refused text reached the rows";
    EXPECT_TRUE(dlg.isVisible());

    // A serving with a real quantity after all that writes what it means.
    {
        BatchAnswerer answers(dlg, {{QStringLiteral("1")}});
        clickId(ids::kBatchServing);
    }
    EXPECT_EQ(readyQty(1001), QStringLiteral("2.000000"));
    EXPECT_FALSE(hasEndTime(1001));
}

// The table dialog's name search, at the database layer that runs it.
TEST_F(TypedFields, TableNameSearchMatchesLiterally)
{
    TestPosDb::instance().exec(QStringLiteral("INSERT INTO `tables` (table_id, table_name, rvc_center_id) VALUES "
                                              "(1, 'A1', 1), (2, '%_x', 1)"));
    const auto before = rows();
    CDBSelect db;
    for (const Typed& t : hostileTexts()) {
        std::deque<TableInfo> found;
        EXPECT_TRUE(db.SelectTablesByName(t.text, found)) << t.what;
        EXPECT_TRUE(found.empty()) << t.what;
    }
    std::deque<TableInfo> found;
    ASSERT_TRUE(db.SelectTablesByName(QStringLiteral("%_"), found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().table_name, QStringLiteral("%_x"));
    EXPECT_EQ(rows(), before);
}

}  // namespace
