// Hostwick writes the data source that the station connects through.
#include "DsnSettings.h"
#include "tests/support/TestPosDb.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Hostwick, SavedSettingsAreWhatTheStationConnectsWith)
{
    TestPosDb& db = TestPosDb::instance();
    DsnSettings s = DsnSettings::load();
    EXPECT_EQ(s.database, db.databaseName());
    EXPECT_TRUE(DsnSettings::testConnection().isEmpty());

    // A wrong port is written to the data source and the connection test reports it.
    const QString goodPort = s.port;
    s.port = QStringLiteral("1");
    ASSERT_TRUE(s.save());
    QFile ini(db.odbcIniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("PORT=1")));
    EXPECT_FALSE(DsnSettings::testConnection().isEmpty());

    s.port = goodPort;
    ASSERT_TRUE(s.save());
    EXPECT_EQ(DsnSettings::load().port, goodPort);
    EXPECT_TRUE(DsnSettings::testConnection().isEmpty());
}

TEST(Hostwick, TheConnectionTestOfAHungServerEndsAndSaysSo)
{
    // A server that accepts the connection and then never answers (a stuck process): the
    // test must still come back, with a failure to show, instead of holding Hostwick.
    TestPosDb& db = TestPosDb::instance();
    db.useOwnServer();
    db.pauseOwnServer();
    std::atomic<bool> done{false};
    QString result;
    std::thread test([&] {
        result = DsnSettings::testConnection();
        done = true;
    });
    const bool ended = qv::test::waitUntil([&] { return done.load(); }, 30000);
    db.resumeOwnServer();  // lets a connection test that still waits come back, so it can be joined
    test.join();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(result.isEmpty());
}
