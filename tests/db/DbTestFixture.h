#pragma once
// Shared set-up of the database tests: a fresh POS schema on the test server for every
// test, the error notifier observed, the daily error file pointed at a temporary folder.
#include "app/ErrorLog.h"
#include "db/DbErrorNotifier.h"
#include "db/ProgramTables.h"
#include "tests/support/TestPosDb.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_logFolder.isValid());
        ASSERT_TRUE(QDir(m_logFolder.path()).mkpath(QStringLiteral("logs")));
        qv::errorlog::setBaseFolder(m_logFolder.path());
        // A fixed clock keeps every line of one test in one daily file.
        qv::errorlog::setClock([] { return QDateTime(QDate(2024, 5, 15), QTime(10, 0, 0)); });
        qv::db::setErrorNotifier([this](const QString& message) { m_shown << message; });
        qv::db::macroTable().clear();
        qv::db::itemNameTable().clear();
        qv::db::setScannerInput(false);
        db().reset();
    }

    void TearDown() override
    {
        qv::db::setErrorNotifier({});
        qv::db::setScannerInput(false);
        qv::errorlog::setClock({});
        qv::errorlog::setBaseFolder({});
    }

    static TestPosDb& db() { return TestPosDb::instance(); }

    // A window start that every fixture row with a recent order_time lies after.
    static QString windowStart(int hoursBack = 24)
    {
        return QDateTime::currentDateTime().addSecs(-3600LL * hoursBack).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    // The lines written to today's daily error file, without their time stamps.
    QStringList errorLogLines() const
    {
        QFile f(qv::errorlog::currentFilePath());
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty())
                continue;
            const qsizetype close = line.indexOf(QLatin1String("] "));
            out << (close >= 0 ? line.mid(close + 2) : line);
        }
        return out;
    }

    QTemporaryDir m_logFolder;
    QStringList m_shown;  // messages the notifier was asked to show
};
