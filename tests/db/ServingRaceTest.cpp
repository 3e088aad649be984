// Two stations showing the same kitchen station serve the same line at the same moment,
// each through its own connection: exactly one write may land, the other is refused
// without touching the row, and no serving is lost or counted twice.
#include "db/DBSelect.h"
#include "db/TextNumbers.h"

#include "DbTestFixture.h"

#include <array>
#include <barrier>
#include <cmath>
#include <thread>

namespace {

constexpr int kRounds = 1000;
constexpr double kQuantity = 3.0;

// What one station wants to do in a round: serve one unit, or the rest of the line.
bool servesTheRest(int station, int round) { return (round + station) % 2 == 0; }
double startAmount(int round) { return round % 3 == 0 ? 0.0 : 1.5; }

struct Outcome {
    bool written = false;
    bool refused = false;
    double served = 0.0;     // what the write that landed added
    bool completed = false;  // and whether it set the end time
    bool retryWritten = false;
    bool retryRefused = false;
    double retryServed = 0.0;
    bool retryCompleted = false;
};

class ServingRaceTest : public DbTest {};

// Reads the line as the board does and serves what the station wants; returns whether the
// write landed and fills what it meant.
bool serveOnce(CDBSelect& dbs, int round, int station, const QString& windowStart, bool& refused, double& served,
               bool& completed)
{
    refused = false;
    OrderDetailList lines;
    if (!dbs.SelectOrderLinesOfOrder(QString::number(round + 1), windowStart, lines) || lines.size() != 1)
        return false;
    const OrderDetailInfo& line = lines.front();
    if (!line.end_time.isEmpty())
        return false;  // finished meanwhile: nothing to serve
    const float read = static_cast<float>(qv::db::textToDouble(line.ready_qty.text()));
    const float unserved = static_cast<float>(qv::db::textToDouble(line.quantity.text())) - read;
    completed = servesTheRest(station, round) || unserved <= 1.0f;
    const float amount = completed ? unserved : 1.0f;
    served = amount;
    return dbs.UpdataOrder_detail_Ready_qty(completed, false, line.order_detail_id, read, read + amount, false,
                                            &refused);
}

TEST_F(ServingRaceTest, TwoStationsOnOneLineNeitherLoseNorDoubleAServing)
{
    QString values;
    for (int r = 0; r < kRounds; ++r)
        values += QStringLiteral("%1(%2, %2, 101, %3, %4, 1, NOW())")
                      .arg(r ? QStringLiteral(",") : QString())
                      .arg(r + 1)
                      .arg(kQuantity)
                      .arg(startAmount(r));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO order_detail (order_detail_id, order_head_id, menu_item_id, "
                                         "quantity, ready_qty, is_send, order_time) VALUES ")
                          + values));
    const QString start = windowStart();

    std::array<std::vector<Outcome>, 2> outcomes{std::vector<Outcome>(kRounds), std::vector<Outcome>(kRounds)};
    std::barrier sync(2);
    auto station = [&](int s) {
        CDBSelect dbs;  // one connection per station for the whole evening
        for (int r = 0; r < kRounds; ++r) {
            Outcome& o = outcomes[s][static_cast<size_t>(r)];
            // Both read the line before either writes: each holds the same stale picture.
            OrderDetailList lines;
            const bool read = dbs.SelectOrderLinesOfOrder(QString::number(r + 1), start, lines) && lines.size() == 1;
            sync.arrive_and_wait();
            if (read) {
                const OrderDetailInfo& line = lines.front();
                const float readQty = static_cast<float>(qv::db::textToDouble(line.ready_qty.text()));
                const float unserved = static_cast<float>(kQuantity) - readQty;
                o.completed = servesTheRest(s, r) || unserved <= 1.0f;
                o.served = o.completed ? unserved : 1.0f;
                o.written = dbs.UpdataOrder_detail_Ready_qty(o.completed, false, line.order_detail_id, readQty,
                                                            readQty + static_cast<float>(o.served), false, &o.refused);
            }
            sync.arrive_and_wait();
            // The refused station reads again (its board refreshes) and serves what it still can.
            if (o.refused)
                o.retryWritten = serveOnce(dbs, r, s, start, o.retryRefused, o.retryServed, o.retryCompleted);
            sync.arrive_and_wait();
        }
    };
    std::thread a(station, 0), b(station, 1);
    a.join();
    b.join();

    const QList<QStringList> rows =
        db().query(QStringLiteral("SELECT order_detail_id, ready_qty, end_time IS NOT NULL FROM order_detail ORDER BY "
                                  "order_detail_id"));
    ASSERT_EQ(rows.size(), kRounds);
    int refusals = 0;
    for (int r = 0; r < kRounds; ++r) {
        const Outcome& x = outcomes[0][static_cast<size_t>(r)];
        const Outcome& y = outcomes[1][static_cast<size_t>(r)];
        ASSERT_TRUE(x.written != y.written) << "round " << r << ": both or neither of the first writes landed";
        const Outcome& loser = x.written ? y : x;
        const Outcome& winner = x.written ? x : y;
        ASSERT_FALSE(winner.refused) << r;
        ASSERT_TRUE(loser.refused) << "round " << r << ": the losing write failed instead of being refused";
        ASSERT_FALSE(loser.retryRefused) << r;
        ++refusals;
        double expected = startAmount(r) + winner.served;
        bool finished = winner.completed;
        if (loser.retryWritten) {
            ASSERT_FALSE(winner.completed) << "round " << r << ": a finished line was served again";
            expected += loser.retryServed;
            finished = loser.retryCompleted;
        } else {
            // The retry may only be left out when there was nothing left to serve.
            ASSERT_TRUE(winner.completed) << "round " << r << ": a serving was lost";
        }
        const double stored = qv::db::textToDouble(rows[r][1]);
        ASSERT_NEAR(stored, expected, 1e-6) << "round " << r;
        ASSERT_LE(stored, kQuantity + 1e-6) << "round " << r;
        ASSERT_EQ(rows[r][2], finished ? QStringLiteral("1") : QStringLiteral("0")) << "round " << r;
    }
    EXPECT_EQ(refusals, kRounds);
    EXPECT_TRUE(m_shown.isEmpty());  // a refusal is not a database failure
}

// A line finished by another station, or changed under this one, is left as it is.
TEST_F(ServingRaceTest, WriteIsRefusedWhenTheRowChangedSinceItWasRead)
{
    struct Case {
        const char* what;
        const char* stored;  // ready_qty, end_time now in the row
        bool finished;
        float read;  // what this station read
        bool complete;
        float newQty;
        bool refused;
    };
    const Case cases[] = {
        {"unchanged, partial", "1.000000", false, 1.0f, false, 2.0f, false},
        {"unchanged, complete", "1.000000", false, 1.0f, true, 3.0f, false},
        {"board's %g text of the amount", "1.333000", false, 1.333f, false, 2.333f, false},
        {"another station served a part", "2.000000", false, 1.0f, false, 2.0f, true},
        {"another station finished it", "3.000000", true, 1.0f, true, 3.0f, true},
        {"finished late: stored negative", "-3.000000", true, 0.0f, true, 3.0f, true},
        {"taken back since: served 0 again", "0.000000", false, 2.0f, true, 3.0f, true},
        {"a thousandth apart", "1.001000", false, 1.0f, false, 2.0f, true},
    };
    for (const Case& c : cases) {
        db().reset();
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO order_detail (order_detail_id, order_head_id, menu_item_id, "
                                             "quantity, ready_qty, end_time, is_send, order_time) VALUES (7, 1, 101, 3, "
                                             "%1, %2, 1, NOW())")
                                  .arg(QString::fromLatin1(c.stored), c.finished ? "NOW()" : "NULL")));
        const QString before = db().scalar("SELECT CONCAT(ready_qty, '/', IFNULL(end_time, '-')) FROM order_detail");
        CDBSelect dbs;
        bool refused = false;
        const bool written = dbs.UpdataOrder_detail_Ready_qty(c.complete, false, "7", c.read, c.newQty, false, &refused);
        EXPECT_EQ(written, !c.refused) << c.what;
        EXPECT_EQ(refused, c.refused) << c.what;
        if (c.refused)
            EXPECT_EQ(db().scalar("SELECT CONCAT(ready_qty, '/', IFNULL(end_time, '-')) FROM order_detail"), before)
                << c.what;
        else
            EXPECT_NEAR(db().scalar("SELECT ready_qty FROM order_detail").toDouble(), c.newQty, 1e-6) << c.what;
    }
    EXPECT_TRUE(m_shown.isEmpty());
}

}  // namespace
