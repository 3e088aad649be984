// Two stations showing the same kitchen station serve the same line at the same moment,
// each through its own connection: exactly one write may land, the other is refused
// without touching the row, and no serving is lost or counted twice.
#include "app/TextNumbers.h"
#include "db/DBSelect.h"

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

// What the POS does to the open line at the moment the stations write: nothing, raise its
// quantity by one, or take it back (a returned line).
enum class PosChange { None, Raise, Return };
PosChange posChange(int round)
{
    switch (round % 5) {
    case 1: return PosChange::Raise;
    case 3: return PosChange::Return;
    default: return PosChange::None;
    }
}

struct Outcome {
    bool written = false;
    bool refused = false;
    double served = 0.0;     // what the write that landed added
    bool completed = false;  // and whether it set the end time
    bool retried = false;
    bool retryWritten = false;
    bool retryRefused = false;
    double retryServed = 0.0;
    bool retryCompleted = false;
};

class ServingRaceTest : public DbTest {};

// Reads the line as the board does and serves what the station wants; returns whether the
// write landed and fills what it meant. False without a write when nothing is left to serve.
bool serveOnce(CDBSelect& dbs, int round, int station, const QString& windowStart, bool& refused, double& served,
               bool& completed)
{
    refused = false;
    OrderDetailList lines;
    if (!dbs.SelectOrderLinesOfOrder(QString::number(round + 1), windowStart, lines) || lines.size() != 1)
        return false;  // returned meanwhile: the order's lines no longer list it
    const OrderDetailInfo& line = lines.front();
    if (!line.end_time.isEmpty())
        return false;  // finished meanwhile: nothing to serve
    const float read = static_cast<float>(qv::ToDouble(line.ready_qty.text()));
    const float quantity = static_cast<float>(qv::ToDouble(line.quantity.text()));
    const float unserved = quantity - read;
    completed = servesTheRest(station, round) || unserved <= 1.0f;
    const float amount = completed ? unserved : 1.0f;
    served = amount;
    return dbs.UpdataOrder_detail_Ready_qty(completed, false, line.order_detail_id, read, quantity, read + amount,
                                            false, &refused);
}

// Two stations serve each line at the same moment from the same stale picture while the POS
// raises or takes back some of those lines: no serving lands on a line that changed under
// it, none is lost or counted twice, and no line is closed with fewer portions than it has.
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
    // Phases of a round: both read; both write while the POS changes the line; station 0
    // reads again and retries when refused; then station 1 does.
    std::barrier sync(3);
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
                const float readQty = static_cast<float>(qv::ToDouble(line.ready_qty.text()));
                const float quantity = static_cast<float>(qv::ToDouble(line.quantity.text()));
                const float unserved = quantity - readQty;
                o.completed = servesTheRest(s, r) || unserved <= 1.0f;
                o.served = o.completed ? unserved : 1.0f;
                o.written = dbs.UpdataOrder_detail_Ready_qty(o.completed, false, line.order_detail_id, readQty,
                                                            quantity, readQty + static_cast<float>(o.served), false,
                                                            &o.refused);
            }
            sync.arrive_and_wait();
            // A refused station reads again (its board refreshes) and serves what it still
            // can, one station after the other.
            for (int turn = 0; turn < 2; ++turn) {
                if (turn == s && o.refused) {
                    o.retried = true;
                    o.retryWritten = serveOnce(dbs, r, s, start, o.retryRefused, o.retryServed, o.retryCompleted);
                }
                sync.arrive_and_wait();
            }
        }
    };
    auto pos = [&] {
        CDBSelect dbs;
        for (int r = 0; r < kRounds; ++r) {
            sync.arrive_and_wait();
            // The POS changes only a line that is still open, as the stations write.
            const QString id = QString::number(r + 1);
            if (posChange(r) == PosChange::Raise)
                dbs.ExecSql("UPDATE order_detail SET quantity = quantity + 1 WHERE end_time IS NULL AND "
                            "order_detail_id = " + id);
            else if (posChange(r) == PosChange::Return)
                dbs.ExecSql("UPDATE order_detail SET is_return_item = 1 WHERE end_time IS NULL AND order_detail_id = " +
                            id);
            for (int phase = 0; phase < 3; ++phase)
                sync.arrive_and_wait();
        }
    };
    std::thread a(station, 0), b(station, 1), p(pos);
    a.join();
    b.join();
    p.join();

    const QList<QStringList> rows = db().query(
        QStringLiteral("SELECT order_detail_id, ready_qty, end_time IS NOT NULL, quantity, is_return_item FROM "
                       "order_detail ORDER BY order_detail_id"));
    ASSERT_EQ(rows.size(), kRounds);
    int refusals = 0;
    int changedUnder = 0;
    for (int r = 0; r < kRounds; ++r) {
        const Outcome& x = outcomes[0][static_cast<size_t>(r)];
        const Outcome& y = outcomes[1][static_cast<size_t>(r)];
        const double stored = qv::ToDouble(rows[r][1]);
        const bool finished = rows[r][2] == QStringLiteral("1");
        const double quantity = qv::ToDouble(rows[r][3]);
        const bool returned = rows[r][4] == QStringLiteral("1");
        ASSERT_FALSE(x.written && y.written) << "round " << r << ": both first writes landed";
        if (posChange(r) == PosChange::None)
            ASSERT_TRUE(x.written || y.written) << "round " << r << ": neither write landed on an unchanged line";
        if (!x.written && !y.written)
            ++changedUnder;
        double expected = startAmount(r);
        int completions = 0;
        for (const Outcome* o : {&x, &y}) {
            ASSERT_EQ(o->written || o->refused, true) << "round " << r << ": a write failed instead of being refused";
            ASSERT_EQ(o->retried, o->refused) << r;
            ASSERT_FALSE(o->retryRefused) << "round " << r << ": a retry on a fresh reading was refused";
            if (o->refused)
                ++refusals;
            if (o->written) {
                expected += o->served;
                completions += o->completed;
            }
            if (o->retryWritten) {
                ASSERT_FALSE(returned) << "round " << r << ": a returned line was served";
                expected += o->retryServed;
                completions += o->retryCompleted;
            } else if (o->retried && !returned) {
                // The retry may only be left out when there was nothing left to serve.
                ASSERT_TRUE(finished) << "round " << r << ": a serving was lost";
            }
        }
        ASSERT_LE(completions, 1) << "round " << r << ": the line was finished twice";
        ASSERT_NEAR(stored, expected, 1e-6) << "round " << r;
        ASSERT_LE(stored, quantity + 1e-6) << "round " << r;
        ASSERT_EQ(finished, completions == 1) << "round " << r;
        if (finished)
            ASSERT_NEAR(stored, quantity, 1e-6) << "round " << r << ": closed with fewer portions than it has";
        if (posChange(r) != PosChange::Raise)
            ASSERT_NEAR(quantity, kQuantity, 1e-6) << r;
        if (posChange(r) != PosChange::Return)
            ASSERT_FALSE(returned) << r;
    }
    EXPECT_GE(refusals, kRounds) << "in each round at least the slower station was refused";
    // The POS raise or return landed before both writes in some rounds: both were refused.
    EXPECT_GT(changedUnder, 0);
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
        const char* quantity = "3";  // in the row now; the station read 3
        int returned = 0;            // is_return_item now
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
        {"raised at the POS: not closed with one portion short", "1.000000", false, 1.0f, true, 3.0f, true, "4"},
        {"raised at the POS, partial", "0.000000", false, 0.0f, false, 1.0f, true, "4"},
        {"lowered at the POS", "1.000000", false, 1.0f, true, 3.0f, true, "2"},
        {"returned at the POS", "1.000000", false, 1.0f, true, 3.0f, true, "3", 1},
        {"returned at the POS, partial", "0.000000", false, 0.0f, false, 1.0f, true, "3", 1},
    };
    for (const Case& c : cases) {
        db().reset();
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO order_detail (order_detail_id, order_head_id, menu_item_id, "
                                             "quantity, ready_qty, end_time, is_send, order_time, is_return_item) "
                                             "VALUES (7, 1, 101, %3, %1, %2, 1, NOW(), %4)")
                                  .arg(QString::fromLatin1(c.stored), c.finished ? "NOW()" : "NULL",
                                       QString::fromLatin1(c.quantity), QString::number(c.returned))));
        const QString before = db().scalar("SELECT CONCAT(ready_qty, '/', IFNULL(end_time, '-')) FROM order_detail");
        CDBSelect dbs;
        bool refused = false;
        const bool written =
            dbs.UpdataOrder_detail_Ready_qty(c.complete, false, "7", c.read, 3.0f, c.newQty, false, &refused);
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
