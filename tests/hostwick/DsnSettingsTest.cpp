// Hostwick writes the data source that the station connects through.
#include "DsnSettings.h"
#include "tests/support/TestPosDb.h"

#include <QFile>
#include <gtest/gtest.h>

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
