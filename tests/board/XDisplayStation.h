#pragma once
// The station program on a real X display (Xvfb): an X server of the test's own, the
// program started in a station folder laid out by the board rig, keys sent with xdotool
// through the X server, the program's trace log read back. SetUp skips the test when no
// X server can be started here.
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QList>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace xdisplay {

// Until `done` holds or `ms` have passed; the other side is another process.
inline bool waitFor(const std::function<bool()>& done, int ms) { return qv::test::waitUntil(done, ms, 50); }

class XDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (m_xvfb.isEmpty() || m_xdotool.isEmpty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        // -displayfd: the server picks a free display and writes its number to stdout.
        m_server.start(m_xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp")});
        QByteArray out;
        const bool started = m_server.waitForStarted(10000) && waitFor([&] {
            m_server.waitForReadyRead(100);
            out += m_server.readAllStandardOutput();
            return out.contains('\n') || m_server.state() == QProcess::NotRunning;
        }, 20000);
        if (!started || !out.contains('\n')) GTEST_SKIP() << "Xvfb could not start";
        m_display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
        if (ownServer) TestPosDb::instance().useOwnServer();  // before this process's first connection
        TestPosDb::instance().reset();
        posdata::printClasses();
    }

    void TearDown() override
    {
        for (QProcess* p : {m_program.get(), &m_server}) {
            if (!p || p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(5000);
        }
    }

    // Lays out a station folder (the rig's settings, skins and attribute file) and starts
    // the station program in it on the X display, with the program's own trace set-up.
    void startStation()
    {
        rig.settings[QStringLiteral("CXSCREEN")] = QStringLiteral("1366");
        rig.settings[QStringLiteral("CYSCREEN")] = QStringLiteral("768");
        rig.open(false);
        const QDir station(QStringLiteral(QV_STATION_DIR_DEFAULT));
        const QDir folder(rig.folder());
        QFile::copy(station.filePath(QStringLiteral("log4cplus.properties")),
                    folder.filePath(QStringLiteral("log4cplus.properties")));
        folder.mkpath(QStringLiteral("logs"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("TMPDIR"), rig.folder());  // its own single-instance lock
        env.insert(QStringLiteral("QUORVEL_HOME"), rig.folder());  // its settings and logs
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(env);
        m_program->setWorkingDirectory(rig.folder());
        m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program->start(station.filePath(QStringLiteral("Quorvel")), {});
        ASSERT_TRUE(m_program->waitForStarted(10000));
    }

    QString trace() const
    {
        QFile file(QDir(rig.folder()).filePath(QStringLiteral("logs/trace.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    int xdotool(const QStringList& args, QString* out = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(m_xdotool, args);
        if (!p.waitForFinished(20000)) return -1;
        if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        return p.exitCode();
    }

    // The program's visible top-level windows as (id, name), through its _NET_WM_PID: the
    // legacy names xdotool --name matches are unreliable for the program's non-ASCII titles.
    QList<std::pair<QString, QString>> programWindows()
    {
        QList<std::pair<QString, QString>> windows;
        QString ids;
        if (!m_program || xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                   QString::number(m_program->processId())},
                                  &ids) != 0)
            return windows;
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QString name;
            xdotool({QStringLiteral("getwindowname"), id}, &name);
            windows.append({id, name});
        }
        return windows;
    }

    // The first visible window of the program with this exact name ("" when there is none).
    QString programWindow(const QString& name)
    {
        for (const auto& [id, windowName] : programWindows())
            if (windowName == name) return id;
        return QString();
    }

    // Waits for the board (its title holds the version) and gives it the keyboard.
    bool focusBoard()
    {
        QString window;
        if (xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("Version")},
                    &window) != 0)
            return false;
        window = window.section(QLatin1Char('\n'), 0, 0);
        return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}) == 0;
    }

    // Lines of the trace log holding `text`.
    int traceCount(const QString& text) const { return static_cast<int>(trace().count(text)); }

    static QString readyQty(int line)
    {
        return TestPosDb::instance().scalar(
            QStringLiteral("SELECT ready_qty FROM order_detail WHERE order_detail_id = %1").arg(line));
    }

    static bool served(int line)
    {
        return TestPosDb::instance().scalar(
                   QStringLiteral("SELECT end_time IS NOT NULL FROM order_detail WHERE order_detail_id = %1").arg(line)) ==
               QStringLiteral("1");
    }

    BoardRig rig;
    // The program and the test on a database server of this test alone, to be stopped.
    bool ownServer = false;
    QString m_xvfb, m_xdotool, m_display;
    QProcess m_server;
    std::unique_ptr<QProcess> m_program;
};

}  // namespace xdisplay
