// Every text of the report dialog fits its control, at both layouts and in each language,
// with the hand-worked day's figures shown. (Apart from the threaded dialog tests: the
// thread sanitizer has nothing to find here and makes the painting very slow.)
#include "app/LanguageTable.h"
#include "report/dialog/ReportDlg.h"
#include "tests/report/ReportDlgFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace qv::report;
namespace fx = reportfixture;
using reportfixture::fixtureEnvironment;
using reportfixture::waitForRead;

namespace {

// Loads a language, shows the report dialog at two screen sizes and compares the pixel width of
// its texts with the room their controls give. SetUp switches the shared language table before the
// test body builds the dialog, and TearDown switches it again so the language does not carry over
// to later tests. The dialog reads its rows while events run, so the body waits for a read before
// it measures. expectFits reports a misfit without stopping, so one run lists them together.
class ReportDialogTexts : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // The language is loaded with the station directory as the current one; the old directory
        // is put back for the tests that follow.
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(QV_STATION_DIR_DEFAULT)));
        LanguageTable().LoadLanguage(QString::fromUtf8(GetParam()));
        QDir::setCurrent(previous);
        // If the table were still the built-in one, the body would measure the wrong texts, so the
        // test stops here.
        ASSERT_FALSE(LanguageTable().IsBuiltIn()) << GetParam();
    }
    void TearDown() override { LanguageTable().LoadLanguage(QStringLiteral("none")); }
};

void expectFits(const QWidget* w, const QString& text, int room, const std::string& what)
{
    EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(text), room) << what << ": " << text.toStdString();
}

TEST_P(ReportDialogTexts, EveryTextFits)
{
    fx::loadDay();
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        const std::string layout = std::to_string(size.width());
        ReportDlgEnvironment env = fixtureEnvironment();
        CReportDlg dlg(env);
        dlg.fitToSize(size);
        dlg.show();
        ASSERT_TRUE(waitForRead(dlg));
        // The second wait lets the rows for the new choice arrive before they are measured.
        dlg.stationChoice()->setCurrentIndex(1);
        ASSERT_TRUE(waitForRead(dlg));
        QApplication::processEvents();
        // A dialog that grew with its contents would give its controls more room than the layout
        // has, and hide a misfit.
        EXPECT_EQ(dlg.size(), size);
        for (QPushButton* b : {dlg.csvButton(), dlg.htmlButton(), dlg.closeButton()})
            expectFits(b, b->text(), b->width() - 8, layout + " button");
        for (int i = 0; i < dlg.figureCount(); ++i) {
            expectFits(dlg.figureCaption(i), dlg.figureCaption(i)->text(), dlg.figureCaption(i)->width(),
                       layout + " figure");
            expectFits(dlg.figureValue(i), dlg.figureValue(i)->text(), dlg.figureValue(i)->width(), layout + " value");
        }
        for (QLabel* h : dlg.headings())
            expectFits(h, h->text(), h->width(), layout + " heading");
        expectFits(dlg.statusLabel(), dlg.statusLabel()->text(), dlg.statusLabel()->width(), layout + " status");
        // The box shows one entry at a time, so the others are measured from its item list.
        for (int i = 0; i < dlg.stationChoice()->count(); ++i)
            expectFits(dlg.stationChoice(), dlg.stationChoice()->itemText(i), dlg.stationChoice()->width() - 24,
                       layout + " station choice");
        for (QTableWidget* table : {dlg.stationTable(), dlg.dishTable(), dlg.openTable()}) {
            const QHeaderView* header = table->horizontalHeader();
            for (int c = 0; c < table->columnCount(); ++c) {
                expectFits(header, table->horizontalHeaderItem(c)->text(), header->sectionSize(c) - 4,
                           layout + " column");
                for (int r = 0; r < table->rowCount(); ++r)
                    expectFits(table, table->item(r, c)->text(), header->sectionSize(c) - 2, layout + " cell");
            }
            // The columns stay inside the table: nothing is cut at its right edge.
            EXPECT_LE(header->length(), table->viewport()->width()) << layout;
        }
    }
}

// Test names take only ASCII letters, digits and underscores, so the index names the case: 0 is
// English.
INSTANTIATE_TEST_SUITE_P(Languages, ReportDialogTexts, ::testing::Values("English", "简体中文", "繁體中文"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::to_string(info.index); });

}  // namespace
