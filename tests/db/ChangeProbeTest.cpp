// The fast refresh's change probe against the test server: every kind of change another
// connection makes to the open lines or the orders is seen by the first look after it, and
// quiet tables give no change.
#include "db/ChangeProbe.h"
#include "db/DBSelect.h"
#include "tests/db/DbTestFixture.h"
#include "tests/support/WaitUntil.h"

#include <optional>

namespace {

using qv::db::ChangeProbe;
using Answer = ChangeProbe::Answer;

const char* answerName(Answer a)
{
    return a == Answer::Changed ? "Changed" : a == Answer::Unchanged ? "Unchanged" : "Failed";
}

class ChangeProbeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Open lines 1..4 in order_detail (2 partly served), 11..12 in history_order_detail,
        // one served line 5, one returned line 6, one order head.
        ASSERT_TRUE(db().exec(QStringLiteral(
            "INSERT INTO order_head (order_head_id, table_id, table_name, order_start_time) VALUES (501, 1, 'T1', "
            "NOW());\n"
            "INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, end_time, menu_item_id, order_time, "
            "quantity, is_return_item) SELECT seq, 501, IF(seq = 2, 1, 0), IF(seq = 5, NOW(), NULL), 100 + seq, "
            "NOW() - INTERVAL 5 MINUTE, 3, IF(seq = 6, 1, 0) FROM seq_1_to_6;\n"
            "INSERT INTO history_order_detail (order_detail_id, order_head_id, menu_item_id, order_time, quantity) "
            "SELECT seq, 501, 100 + seq, NOW() - INTERVAL 5 MINUTE, 1 FROM seq_11_to_12")));
    }

    Answer look(ChangeProbe& probe)
    {
        CDBSelect dbs;
        return probe.look(dbs);
    }

    bool mark(ChangeProbe& probe)
    {
        CDBSelect dbs;
        return probe.takeMark(dbs);
    }

    static std::optional<int> newestAge()
    {
        CDBSelect dbs;
        qv::db::TablesStamp stamp;
        return qv::db::selectTablesStamp(dbs, stamp) ? stamp.newestAgeSeconds : std::nullopt;
    }

    // The server forgets the tables' change times, as after a restart: within this second,
    // only the change that follows can move the stamp.
    static void forgetChangeTimes()
    {
        for (const char* table : {"order_detail", "history_order_detail", "order_head", "history_order_head"})
            ASSERT_TRUE(db().exec(QStringLiteral("ALTER TABLE %1 FORCE").arg(QLatin1String(table))));
        ASSERT_FALSE(newestAge().has_value());
    }
};

TEST_F(ChangeProbeTest, EveryChangeOfTheOpenLinesAndOrdersMovesTheStamp)
{
    // Applied one after the other, each on what the ones before left.
    const struct {
        const char* what;
        const char* sql;
    } changes[] = {
        {"a new line", "INSERT INTO order_detail (order_detail_id, order_head_id, menu_item_id, order_time, quantity) "
                       "VALUES (7, 501, 107, NOW(), 1)"},
        {"a new line in the history table",
         "INSERT INTO history_order_detail (order_detail_id, order_head_id, menu_item_id, order_time, quantity) "
         "VALUES (13, 501, 113, NOW(), 1)"},
        {"a partial serving", "UPDATE order_detail SET ready_qty = 2 WHERE order_detail_id = 2"},
        {"a complete serving", "UPDATE order_detail SET ready_qty = 3, end_time = NOW() WHERE order_detail_id = 3"},
        {"a serving taken back", "UPDATE order_detail SET ready_qty = 0, end_time = NULL WHERE order_detail_id = 3"},
        {"a serving in the history table", "UPDATE history_order_detail SET ready_qty = 1, end_time = NOW() "
                                           "WHERE order_detail_id = 11"},
        {"the quantity raised", "UPDATE order_detail SET quantity = 5 WHERE order_detail_id = 1"},
        {"a line returned", "UPDATE order_detail SET is_return_item = 1 WHERE order_detail_id = 4"},
        {"a return cancelled", "UPDATE order_detail SET is_return_item = 0 WHERE order_detail_id = 6"},
        {"a line held back from the kitchen", "UPDATE order_detail SET is_send = 0 WHERE order_detail_id = 7"},
        {"a line deleted", "DELETE FROM order_detail WHERE order_detail_id = 1"},
        {"a line moved to the history table",
         "INSERT INTO history_order_detail SELECT * FROM order_detail WHERE order_detail_id = 2;\n"
         "DELETE FROM order_detail WHERE order_detail_id = 2"},
        {"a line moved back", "INSERT INTO order_detail SELECT * FROM history_order_detail WHERE order_detail_id = 2;\n"
                              "DELETE FROM history_order_detail WHERE order_detail_id = 2"},
        {"an order moved to another table", "UPDATE order_head SET table_name = 'T9' WHERE order_head_id = 501"},
    };
    for (const auto& c : changes) {
        forgetChangeTimes();
        ChangeProbe probe;
        ASSERT_TRUE(mark(probe)) << c.what;
        EXPECT_STREQ(answerName(look(probe)), "Unchanged") << c.what;
        ASSERT_TRUE(db().exec(QString::fromUtf8(c.sql))) << c.what;
        EXPECT_STREQ(answerName(look(probe)), "Changed") << c.what;
        // Until the board has read again, the change stays a change.
        EXPECT_STREQ(answerName(look(probe)), "Changed") << c.what;
    }
}

TEST_F(ChangeProbeTest, AChangeInTheSecondAlreadySeenIsStillSeen)
{
    ChangeProbe probe;
    ChangeProbe stampOnly(-1);  // without the recent seconds: the gap they close
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE order_detail SET ready_qty = 2 WHERE order_detail_id = 2")));
    ASSERT_TRUE(mark(probe));
    ASSERT_TRUE(mark(stampOnly));
    CDBSelect dbs;
    qv::db::TablesStamp before, after;
    ASSERT_TRUE(qv::db::selectTablesStamp(dbs, before));
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE order_detail SET quantity = 4 WHERE order_detail_id = 1")));
    ASSERT_TRUE(qv::db::selectTablesStamp(dbs, after));
    EXPECT_EQ(look(probe), Answer::Changed);
    // Mostly both writes fall into one second, and the stamp alone misses the second one.
    if (after.text == before.text)
        EXPECT_EQ(look(stampOnly), Answer::Unchanged);
}

TEST_F(ChangeProbeTest, ACommitBehindAnUnchangedStampIsSeen)
{
    // A transaction that began before the mark and commits after it stamps the table with
    // the second it began: the stamp may stay as the mark saw it.
    CDBSelect other;
    ASSERT_TRUE(other.ExecSql(QStringLiteral("START TRANSACTION")));
    ASSERT_TRUE(other.ExecSql(QStringLiteral("UPDATE order_detail SET ready_qty = 2 WHERE order_detail_id = 2")));
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE order_detail SET quantity = 4 WHERE order_detail_id = 1")));
    ChangeProbe probe;
    ASSERT_TRUE(mark(probe));
    ASSERT_TRUE(other.ExecSql(QStringLiteral("COMMIT")));
    EXPECT_EQ(look(probe), Answer::Changed);
}

TEST_F(ChangeProbeTest, QuietTablesAreNoChange)
{
    ChangeProbe probe;
    EXPECT_EQ(look(probe), Answer::Changed);  // no mark yet: the board has read nothing
    forgetChangeTimes();
    ASSERT_TRUE(mark(probe));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(look(probe), Answer::Unchanged);

    // After a change, once its time is no longer recent, the looks are quiet again.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE order_detail SET quantity = 4 WHERE order_detail_id = 1")));
    ASSERT_TRUE(mark(probe));
    ASSERT_TRUE(qv::test::waitUntil([] { return newestAge().value_or(0) > ChangeProbe::kRecentSeconds; }, 5000, 50));
    EXPECT_EQ(look(probe), Answer::Unchanged);
    EXPECT_TRUE(m_shown.isEmpty());
}

}  // namespace
