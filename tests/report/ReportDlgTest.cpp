// The report dialog (offscreen) against the hand-worked day: the figures it shows, a read
// that never holds the window, a later choice winning over a slower earlier read, a
// database that cannot be read, the exports, and every text fitting at both layouts in each
// language.
#include "app/LanguageTable.h"
#include "report/ReportTexts.h"
#include "report/dialog/ReportChart.h"
#include "report/dialog/ReportDlg.h"
#include "tests/report/ReportDlgFixture.h"
#include "tests/report/ReportFixture.h"
#include "tests/support/TestPosDb.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace qv::report;
namespace fx = reportfixture;
using reportfixture::fixtureEnvironment;
using reportfixture::waitForRead;

namespace {


TEST(ReportDialog, ShowsTheServiceDayOfItsClock)
{
    fx::loadDay();
    CReportDlg dlg(fixtureEnvironment());
    dlg.show();
    ASSERT_TRUE(waitForRead(dlg));
    EXPECT_EQ(dlg.dayEdit()->date(), fx::kDay);  // 01:00 still belongs to the evening before
    ASSERT_TRUE(dlg.report().has_value());
    // This station (class 1): three lines of four portions, median 10:00, 90% 18:00, two of three late.
    const QStringList station = {"3", "4", "10:00", "18:00", "66.7%", "1", "300:00"};
    for (int i = 0; i < dlg.figureCount(); ++i)
        EXPECT_EQ(dlg.figureValue(i)->text(), station[i]) << i;
    EXPECT_EQ(dlg.stationTable()->rowCount(), 1);
    EXPECT_EQ(dlg.openTable()->rowCount(), 1);
    EXPECT_EQ(dlg.openTable()->item(0, 1)->text(), QStringLiteral("B02"));

    dlg.stationChoice()->setCurrentIndex(1);  // every station
    ASSERT_TRUE(waitForRead(dlg));
    EXPECT_EQ(dlg.figureValue(0)->text(), QStringLiteral("5"));
    EXPECT_EQ(dlg.figureValue(2)->text(), QStringLiteral("12:00"));
    EXPECT_EQ(dlg.figureValue(3)->text(), QStringLiteral("26:00"));
    EXPECT_EQ(dlg.figureValue(4)->text(), QStringLiteral("40.0%"));
    ASSERT_EQ(dlg.dishTable()->rowCount(), 3);
    EXPECT_EQ(dlg.dishTable()->item(0, 0)->text(), QStringLiteral("凉皮 / Cold Noodles"));  // the slowest first
    EXPECT_EQ(dlg.openTable()->item(0, 3)->text(), QStringLiteral("330:00"));

    dlg.dayEdit()->setDate(QDate(2026, 3, 12));  // nothing served that day
    ASSERT_TRUE(waitForRead(dlg));
    EXPECT_EQ(dlg.figureValue(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg.figureValue(2)->text(), QStringLiteral("–"));
    EXPECT_EQ(dlg.dishTable()->rowCount(), 0);
}

// A read that waits at a gate until the test opens it; the rows still come from the server.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    int waiting = 0;
    std::vector<Qt::HANDLE> threads;
    void release()
    {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
};

TEST(ReportDialog, TheWindowNeverWaitsForTheRead)
{
    fx::loadDay();
    auto gate = std::make_shared<Gate>();
    ReportDlgEnvironment env = fixtureEnvironment();
    env.read = [gate](const ReportRequest& request) {
        std::unique_lock lock(gate->m);
        gate->threads.push_back(QThread::currentThreadId());
        ++gate->waiting;
        gate->cv.wait_for(lock, std::chrono::seconds(20), [&] { return gate->open; });
        lock.unlock();
        return readReportRows(request);
    };
    CReportDlg dlg(env);
    dlg.show();
    ASSERT_TRUE(qv::test::waitUntil([&] {
        std::lock_guard lock(gate->m);
        return gate->waiting == 1;
    }, 60000));
    EXPECT_TRUE(dlg.reading());
    EXPECT_EQ(dlg.statusLabel()->text(), GetText(text::kReading));
    EXPECT_FALSE(dlg.csvButton()->isEnabled());
    // The window's own events keep running while the read waits (the gate holds it 20 s).
    bool ticked = false;
    QTimer::singleShot(10, &dlg, [&] { ticked = true; });
    EXPECT_TRUE(qv::test::waitUntil([&] { return ticked; }, 10000));

    // A second choice while the first read still waits: only its figures are shown.
    dlg.stationChoice()->setCurrentIndex(1);
    ASSERT_TRUE(qv::test::waitUntil([&] {
        std::lock_guard lock(gate->m);
        return gate->waiting == 2;
    }, 60000));
    gate->release();
    ASSERT_TRUE(waitForRead(dlg));
    EXPECT_EQ(dlg.figureValue(0)->text(), QStringLiteral("5"));
    EXPECT_EQ(dlg.readsStarted(), 2);
    std::lock_guard lock(gate->m);
    for (Qt::HANDLE thread : gate->threads)
        EXPECT_NE(thread, QThread::currentThreadId());
}

TEST(ReportDialog, ADatabaseThatCannotBeReadIsSaid)
{
    ReportDlgEnvironment env = fixtureEnvironment();
    env.connectionString = QStringLiteral("DSN=no_such_source_here;");
    CReportDlg dlg(env);
    dlg.show();
    ASSERT_TRUE(waitForRead(dlg));
    EXPECT_FALSE(dlg.report().has_value());
    const QString said = GetText(text::kReadFailed);
    EXPECT_TRUE(dlg.statusLabel()->text().startsWith(said.left(said.indexOf(QLatin1String("%s")))));
    EXPECT_FALSE(dlg.csvButton()->isEnabled());
    EXPECT_FALSE(dlg.htmlButton()->isEnabled());
    EXPECT_EQ(dlg.figureValue(0)->text(), QStringLiteral("–"));
}

TEST(ReportDialog, ExportsWhereTheOperatorChose)
{
    fx::loadDay();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList asked;
    QString answer;
    ReportDlgEnvironment env = fixtureEnvironment();
    env.chooseSaveFile = [&](const QString& suggested, const QString&) {
        asked << QFileInfo(suggested).fileName();
        return answer;
    };
    CReportDlg dlg(env);
    dlg.show();
    ASSERT_TRUE(waitForRead(dlg));
    answer = dir.filePath(QStringLiteral("evening.csv"));
    dlg.csvButton()->click();
    answer = dir.filePath(QStringLiteral("evening.html"));
    dlg.htmlButton()->click();
    answer.clear();  // cancelled: nothing written
    dlg.htmlButton()->click();
    EXPECT_EQ(asked, (QStringList{"service-2026-03-10.csv", "service-2026-03-10.html", "service-2026-03-10.html"}));
    QFile csv(dir.filePath(QStringLiteral("evening.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("2026-03-10"));
    QFile html(dir.filePath(QStringLiteral("evening.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("<svg"));
    EXPECT_TRUE(dlg.statusLabel()->text().contains(QDir::toNativeSeparators(html.fileName())));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(ReportDialog, AStationOfEveryClassHasNothingNarrowerToChoose)
{
    fx::loadDay();
    ReportDlgEnvironment env = fixtureEnvironment();
    env.stationClasses = {0};
    CReportDlg dlg(env);
    dlg.show();
    ASSERT_TRUE(waitForRead(dlg));
    EXPECT_FALSE(dlg.stationChoice()->isEnabled());
    EXPECT_EQ(dlg.stationChoice()->currentIndex(), 1);
    EXPECT_EQ(dlg.figureValue(0)->text(), QStringLiteral("5"));
    EXPECT_EQ(dlg.readsStarted(), 1);
}
}  // namespace
