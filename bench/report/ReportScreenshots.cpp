// Grabs the real report dialog (QWidget::grab under offscreen) over the demo restaurant with
// an evening of served lines, at both layouts in each language, and writes the English
// HTML export beside them.
//   report_screenshots <output folder> <station folder>
// Needs the test server's environment (scripts/posdb-env.sh); scripts/report-screenshots.sh
// runs it and renders the HTML page with a headless browser.
#include "app/LanguageTable.h"
#include "bench/support/Screenshot.h"
#include "report/ReportExport.h"
#include "report/dialog/ReportDlg.h"
#include "tests/support/TestPosDb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <cstdio>

namespace {
bool loadEvening()
{
    TestPosDb& db = TestPosDb::instance();
    if (!db.loadDemoData())
        return false;
    // 700 lines served over the last ten hours, the grill and the hot kitchen slower than
    // dim sum, the slow ones past the time-out (stored negative).
    return db.exec(QStringLiteral(
        "INSERT INTO history_order_detail (order_detail_id, order_head_id, ready_qty, end_time, menu_item_id, "
        "order_time, quantity, is_send) SELECT 80000 + seq, 7001 + seq % 24, IF(w > 1320, -q, q), "
        "ot + INTERVAL w SECOND, item, ot, q, 1 FROM (SELECT seq, 1 + seq % 2 AS q, item, "
        "NOW() - INTERVAL (2400 + (seq * 7919) % 34000) SECOND AS ot, "
        "180 + (seq * 104729) % 900 + IF(item < 1019, 420, IF(item >= 1031 AND item < 1046, 600, 0)) AS w "
        "FROM (SELECT seq, 1001 + (seq * 37) % 60 AS item FROM seq_1_to_700) a) s;\n"));
}
}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::optional<QString> output = qv::bench::outputFolder(argc, argv, 2, "<output folder> <station folder>");
    if (!output)
        return 2;
    const QString out = *output;
    if (!loadEvening()) {
        std::fprintf(stderr, "could not load the demo data\n");
        return 1;
    }
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    bool ok = true;
    const std::pair<const char*, const char*> languages[] = {
        {"简体中文", "zh-hans"}, {"English", "en"}, {"繁體中文", "zh-hant"}};
    for (const auto& [language, tag] : languages) {
        LanguageTable().LoadLanguage(QString::fromUtf8(language));
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            qv::report::ReportDlgEnvironment env;
            env.stationClasses = {0};
            qv::report::CReportDlg dlg(env);
            dlg.fitToSize(size);
            dlg.show();
            QElapsedTimer waited;
            waited.start();
            while (dlg.reading() && waited.elapsed() < 20000) {
                QApplication::processEvents(QEventLoop::AllEvents, 50);
                QThread::msleep(10);
            }
            if (!dlg.report()) {
                std::fprintf(stderr, "the report was not read: %s\n", qPrintable(dlg.statusLabel()->text()));
                return 1;
            }
            ok &= qv::bench::saveGrab(
                dlg, out, QStringLiteral("report-%1x%2-%3.png").arg(size.width()).arg(size.height()).arg(tag));
            if (QLatin1String(tag) == QLatin1String("en") && size.width() == 1920)
                ok &= dlg.exportTo(QDir(out).filePath(QStringLiteral("report-example.html")));
        }
    }
    return ok ? 0 : 1;
}
