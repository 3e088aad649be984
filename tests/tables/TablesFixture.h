#pragma once
// Shared set-up of the table lookup tests against the private POS database: a fresh schema
// per test, the station folder as working folder (its Icon/ pictures), the daily error file
// in a temporary folder, and the message boxes recorded instead of shown.
#include "app/ErrorLog.h"
#include "controls/MessageBox.h"
#include "db/DbErrorNotifier.h"
#include "db/ProgramTables.h"
#include "tests/support/TestPosDb.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_logFolder.isValid());
        QDir(m_logFolder.path()).mkpath(QStringLiteral("logs"));
        qv::errorlog::setBaseFolder(m_logFolder.path());
        qv::db::setErrorNotifier([this](const QString& message) { m_dbMessages << message; });
        setPlainMessageHook([this](const QString& text) { m_plainMessages << text; });
        setMsgBoxHook([this](const QString& text, bool) {
            m_messages << text;
            return 2;
        });
        qv::db::itemNameTable().clear();
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(stationFolder());
        db().reset();
    }

    void TearDown() override
    {
        QDir::setCurrent(m_previousFolder);
        setPlainMessageHook({});
        setMsgBoxHook({});
        qv::db::setErrorNotifier({});
        qv::errorlog::setBaseFolder({});
    }

    static QString stationFolder()
    {
        const char* dir = std::getenv("QV_STATION_DIR");
        return dir && *dir ? QString::fromLocal8Bit(dir) : QStringLiteral(QV_STATION_DIR_DEFAULT);
    }
    static TestPosDb& db() { return TestPosDb::instance(); }
    static QString windowStart()
    {
        return QDateTime::currentDateTime().addSecs(-24 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    // `count` tables of one centre, ids from `firstId`, named prefix + three digits.
    static void addTables(int centre, int firstId, int count, const QString& prefix, int status = 1)
    {
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows << QStringLiteral("(%1, '%2%3', 4, %4, '', %5, %5, '', 0, 0, 0)")
                        .arg(firstId + i)
                        .arg(prefix)
                        .arg(i + 1, 3, 10, QLatin1Char('0'))
                        .arg(status)
                        .arg(centre);
        db().exec(QStringLiteral("INSERT INTO `tables` VALUES ") + rows.join(QLatin1Char(',')));
    }

    QTemporaryDir m_logFolder;
    QString m_previousFolder;
    QStringList m_dbMessages;
    QStringList m_plainMessages;
    QStringList m_messages;
};
