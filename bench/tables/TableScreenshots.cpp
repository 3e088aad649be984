// Grabs the real table serving dialog (QWidget::grab under offscreen) with the demo
// restaurant loaded into the private POS database: the picker and one table, at both
// layouts and in each delivered language, saved as tables-<layout>-<view>-<language>.png.
//   table_screenshots <output folder> <station folder with the delivered pictures>
// Needs the test server's environment (scripts/posdb-env.sh).
#include "app/LanguageTable.h"
#include "bench/support/Screenshot.h"
#include "controls/ListCtrlCl.h"
#include "controls/RoundButton2.h"
#include "db/DBSelect.h"
#include "tables/StaticTable.h"
#include "tables/TableDlg.h"
#include "tests/support/TestPosDb.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>

namespace {
bool loadDemo()
{
    TestPosDb& db = TestPosDb::instance();
    if (!db.loadDemoData())
        return false;
    // An evening in progress: occupied tables with their amounts, a few reserved or paying,
    // and some dishes already served.
    const char* const evening[] = {
        "UPDATE `tables` t JOIN order_head h ON h.table_id = t.table_id SET t.table_status = 3",
        "UPDATE `tables` SET table_status = 4 WHERE table_id IN "
        "(SELECT table_id FROM order_head WHERE order_head_id % 5 = 0)",
        "UPDATE `tables` SET table_status = 2 WHERE table_status = 1 AND table_id % 7 = 0",
        "UPDATE order_head h SET should_amount = (SELECT COALESCE(SUM(quantity * product_price), 0) "
        "FROM order_detail d WHERE d.order_head_id = h.order_head_id)",
        "UPDATE order_detail SET ready_qty = quantity, end_time = NOW() "
        "WHERE menu_item_id > 0 AND menu_item_id < 9000 AND order_detail_id % 3 = 0",
    };
    for (const char* statement : evening)
        if (!db.exec(QString::fromUtf8(statement)))
            return false;
    return true;
}

// The first occupied table of the floor shown with served and unserved dishes.
CRoundButton2* busyTable(CStaticTable& picker)
{
    const ButtonList& list = picker.floors().front().tables;
    for (CRoundButton2* button : picker.tableButtons()) {
        const ButtonInfo& record =
            list[static_cast<size_t>(button->objectName().toInt() - qv::tables::kFirstTableButtonId)];
        if (record.lines.size() == 4)
            return button;
    }
    return nullptr;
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
    if (!loadDemo()) {
        std::fprintf(stderr, "could not load the demo data\n");
        return 1;
    }
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    CDBSelect().LoadItemNames();
    bool ok = true;
    struct Language {
        const char* name;
        const char* tag;
    };
    for (const Language& language :
         {Language{"English", "en"}, Language{"简体中文", "zh-hans"}, Language{"繁體中文", "zh-hant"}}) {
        LanguageTable() = CLanguageTable();
        LanguageTable().LoadLanguage(QString::fromUtf8(language.name));
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            const QString tag = QLatin1String(language.tag);
            CTableDlg dlg;
            dlg.m_strWindowStart =
                QDateTime::currentDateTime().addSecs(-6 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            dlg.m_nPrintCount = 1;
            dlg.resize(size);
            dlg.show();
            ok &= qv::bench::saveGrab(dlg, out, QStringLiteral("tables-%1-picker-%2.png").arg(name, tag));
            CRoundButton2* table = busyTable(*dlg.picker());
            if (!table) {
                std::fprintf(stderr, "no occupied table on the first floor\n");
                return 1;
            }
            table->click();
            QApplication::processEvents();
            if (dlg.unservedList()->GetItemCount() > 0)
                dlg.unservedList()->selectRow(0);
            ok &= qv::bench::saveGrab(dlg, out, QStringLiteral("tables-%1-table-%2.png").arg(name, tag));
        }
    }
    return ok ? 0 : 1;
}
