// The table serving dialog, the real window offscreen against the private POS database:
// choosing a table, the two lists, undo, reprint and the keys.
#include "tables/TableDlg.h"

#include "app/LanguageTable.h"
#include "app/TextNumbers.h"
#include "controls/ListCtrlCl.h"
#include "controls/RoundButton2.h"
#include "db/DBSelect.h"
#include "tables/StaticTable.h"
#include "tables/TableDialogLauncher.h"
#include "tickets/PrintChannel.h"
#include "tickets/ServingDocument.h"
#include "tests/tables/TablesFixture.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

using namespace qv::tables;

namespace {
// Replaces the selection of one list; an empty row vector just clears it. The other list keeps its
// selection, so tests set both when both matter.
void selectRows(CListCtrlCl* list, const std::vector<int>& rows)
{
    list->clearSelection();
    for (int row : rows)
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The item data of a row is the id of its order line, so this gives the lines in the order they
// are shown.
std::vector<qint64> rowIds(const CListCtrlCl* list)
{
    std::vector<qint64> out;
    for (int row = 0; row < list->GetItemCount(); ++row)
        out.push_back(list->GetItemData(row));
    return out;
}

// The tests tell printers apart only by name; the connection type is the same for all.
PrinterInfo printer(const char* name)
{
    PrinterInfo p;
    p.connectionType = 2;
    p.name = QString::fromLatin1(name);
    return p;
}
}  // namespace

// One restaurant with a single centre and three tables serves all the tests. Only A01 has an
// order, and its lines cover each way a line can be listed, attached to another or left out.
class TableDlgTest : public TablesTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the inserts below use its database.
        TablesTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO rvc_center VALUES (1, 'Hall', '', 0, 0)"));
        db().exec(QStringLiteral("INSERT INTO `tables` VALUES (1, 'A01', 4, 3, '', 1, 1, '', 0, 0, 0),"
                                 "(2, 'A02', 2, 1, '', 1, 1, '', 0, 0, 0), (3, 'B01', 2, 1, '', 1, 1, '', 0, 0, 0)"));
        db().exec(QStringLiteral(
            "INSERT INTO menu_item (item_id, nlu, item_name1, item_name2, price_1, print_class, item_type) VALUES "
            "(101, '101', '宫保鸡丁', 'Kung Pao Chicken', 48, 3, 0), (102, '102', '麻婆豆腐', 'Mapo Tofu', 32, 3, 0),"
            "(103, '103', '拍黄瓜', 'Smashed Cucumber', 18, 5, 0), (105, '105', '凉皮', 'Cold Noodles', 20, 5, 0),"
            "(901, '901', '加辣', 'Extra chili', 0, 0, 1)"));
        // Table A01: an older order in the history, the newest one open now.
        db().exec(QStringLiteral("INSERT INTO history_order_head VALUES (400, 1, 'A01', 1, NOW() - INTERVAL 3 HOUR, "
                                 "50, 2, 'Bo', 9, '', NULL)"));
        // Order 501 is 30 minutes old and history order 400 three hours, so 501 is the one the
        // dialog has to pick for table A01.
        db().exec(QStringLiteral("INSERT INTO order_head VALUES (501, 1, 'A01', 1, NOW() - INTERVAL 30 MINUTE, 120, 4, "
                                 "'Ana', 11, 'Window', NULL)"));
        db().exec(QStringLiteral(
            "INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, end_time, menu_item_id, order_time, "
            "description, quantity, menu_item_name, unit, condiment_belong_item, is_send, product_price, "
            "is_return_item) "
            "VALUES (55, 501, 1, NULL, 101, NOW() - INTERVAL 25 MINUTE, '快', 3, '宫保鸡丁', '份', 0, 1, 48, 0),"
            "(56, 501, 0, NULL, 901, NOW() - INTERVAL 25 MINUTE, '', 1, '加辣', '', 55, 1, 0, 0),"
            "(57, 501, 2, NOW(), 102, NOW() - INTERVAL 25 MINUTE, '', 2, '麻婆豆腐', '份', 0, 1, 32, 0),"
            "(58, 501, 1, NOW(), 103, NOW() - INTERVAL 25 MINUTE, '', 1, '拍黄瓜', '碟', 0, 1, 18, 0),"
            "(59, 501, 0, NULL, -3, NOW() - INTERVAL 20 MINUTE, '', 0, '加菜', '', 0, 1, 0, 0),"
            "(61, 501, 0, NULL, 102, NOW() - INTERVAL 20 MINUTE, '', 1, '麻婆豆腐', '份', 0, 1, 32, 1)"));
        // One line of the same order already moved to the history table.
        db().exec(QStringLiteral(
            "INSERT INTO history_order_detail (order_detail_id, order_head_id, ready_qty, end_time, menu_item_id, "
            "order_time, quantity, menu_item_name, unit, is_send, product_price) "
            "VALUES (60, 501, 1, NOW(), 105, NOW() - INTERVAL 20 MINUTE, 1, '凉皮', '份', 1, 20)"));
        // Item names are loaded once the menu rows exist. The order lines hold only the Chinese
        // name, so the English one on the tickets has to come from the menu.
        CDBSelect().LoadItemNames();
    }

    CTableDlg& open(int width = 1920, int height = 1080)
    {
        // The three hooks replace the outside world: printers come from the test, tickets are
        // collected instead of sent, and pauses are noted instead of waited for. They read the
        // members when called, not when the dialog is made.
        TableDlgEnvironment env;
        env.printers = [this] { return m_printers; };
        env.sendServingTicket = [this](const ServingTicket& d) { m_documents.push_back(d); };
        env.pause = [this](int ms) { m_pauses.push_back(ms); };
        // A second call makes the new dialog and then deletes the one before, so references from
        // an earlier open() are no longer valid.
        m_dialog = std::make_unique<CTableDlg>(nullptr, env);
        // The window start and the number of copies are set after construction and before the
        // dialog is shown. The copies are taken from m_printCount here, so a test has to set that
        // member before calling open().
        m_dialog->m_strWindowStart = windowStart();
        m_dialog->m_nPrintCount = m_printCount;
        m_dialog->resize(width, height);
        m_dialog->show();
        return *m_dialog;
    }

    // Clicks the picker's button of `tableId` and waits for the lists.
    void choose(CTableDlg& dlg, int tableId)
    {
        CStaticTable* picker = dlg.picker();
        for (CRoundButton2* b : picker->tableButtons()) {
            // The button name less the first button id is the index into the floor's tables. This
            // holds only while the picker shows its first floor; after a search the same number
            // would mean another table.
            const ButtonList& list = picker->floors().front().tables;
            if (list[static_cast<size_t>(b->objectName().toInt() - kFirstTableButtonId)].id == tableId) {
                QTest::mouseClick(b, Qt::LeftButton);
                // The choice travels as a posted message, so the lists appear some time after the
                // click. The ASSERT leaves only this helper when the wait fails, not the test that
                // called it.
                ASSERT_TRUE(qv::test::waitUntil([&] { return dlg.listShown(); }, 5000));
                return;
            }
        }
        // An unknown table is reported as a failure, but the test goes on, so its later checks may
        // fail as well.
        ADD_FAILURE() << "no button for table " << tableId;
    }

    // Reads one value of a line in order_detail, where NULL comes back as the text <NULL>. Lines
    // moved to the history table, such as 60, need their own query. The column name goes into the
    // statement as it is, so pass only fixed names.
    QString cell(const char* column, int id)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM order_detail WHERE order_detail_id = %2")
                               .arg(QString::fromLatin1(column))
                               .arg(id));
    }

    std::deque<PrinterInfo> m_printers;
    int m_printCount = 1;
    std::vector<ServingTicket> m_documents;
    std::vector<int> m_pauses;
    // Declared last and therefore destroyed first: the dialog's hooks use the members above, which
    // have to outlive it.
    std::unique_ptr<CTableDlg> m_dialog;
};

TEST_F(TableDlgTest, ChosenTableShowsItsNewestOrderInTwoLists)
{
    CTableDlg& dlg = open();
    EXPECT_FALSE(dlg.listShown());
    // Without a chosen table there is nothing to print, so the button starts disabled; the last
    // checks of this test show it enabled.
    EXPECT_FALSE(dlg.button(CTableDlg::IDC_BUTTON_PRINT)->isEnabled());
    choose(dlg, 1);
    EXPECT_TRUE(dlg.picker()->isHidden());
    EXPECT_EQ(dlg.currentTableId(), 1);
    EXPECT_EQ(dlg.headTexts().orderId, QStringLiteral("501"));
    EXPECT_EQ(dlg.headTexts().checkName, QStringLiteral("Window"));
    EXPECT_EQ(dlg.headTexts().guests, QStringLiteral("4"));

    // Condiment 56 and marker 59 are not listed, returned line 61 is not read.
    CListCtrlCl* served = dlg.servedList();
    CListCtrlCl* unserved = dlg.unservedList();
    EXPECT_EQ(rowIds(served), (std::vector<qint64>{57, 58, 60}));
    // A line served in part stays in the unserved list alone until it has an end time; it is not
    // split over both lists.
    EXPECT_EQ(rowIds(unserved), (std::vector<qint64>{55}));
    EXPECT_EQ(unserved->GetItemText(0, 0), QStringLiteral("宫保鸡丁"));
    EXPECT_EQ(unserved->GetItemText(0, 1), QStringLiteral("101"));
    EXPECT_EQ(unserved->GetItemText(0, 2), QStringLiteral("2.00"));  // 3 ordered, 1 served
    EXPECT_EQ(unserved->GetItemText(0, 4), QStringLiteral("加辣 快"));
    EXPECT_EQ(qv::ToDouble(served->GetItemText(0, 2)), 2.0);
    EXPECT_EQ(served->GetItemText(1, 3), QStringLiteral("碟"));
    QRgb colour = 0;
    ASSERT_TRUE(served->cellBackground(2, 4, colour));
    EXPECT_EQ(colour, 0xE9E9E9u);
    EXPECT_EQ(served->cellTextColour(2, 4), 0x343434u);
    EXPECT_EQ(served->GetColumnTitle(2), QStringLiteral("已上数量"));
    EXPECT_EQ(unserved->GetColumnTitle(2), QStringLiteral("未上数量"));
    EXPECT_TRUE(dlg.button(CTableDlg::IDC_BUTTON_PRINT)->isEnabled());
    EXPECT_TRUE(dlg.button(CTableDlg::IDC_BUTTON_UNDO)->isEnabled());
}

TEST_F(TableDlgTest, TableWithoutAnOrderShowsTwoEmptyLists)
{
    CTableDlg& dlg = open();
    choose(dlg, 2);
    // Table A02 has no order at all. The dialog still changes to the lists, which stay empty and
    // keep nothing from another table.
    EXPECT_EQ(dlg.servedList()->GetItemCount(), 0);
    EXPECT_EQ(dlg.unservedList()->GetItemCount(), 0);
    EXPECT_TRUE(dlg.servedList()->isVisible());
}

TEST_F(TableDlgTest, UndoOfTwoRowsResetsThemAndMovesThemToTheUnservedList)
{
    CTableDlg& dlg = open();
    choose(dlg, 1);
    selectRows(dlg.servedList(), {0, 1});  // 57 and 58
    selectRows(dlg.unservedList(), {0});  // never undone
    QTest::mouseClick(dlg.button(CTableDlg::IDC_BUTTON_UNDO), Qt::LeftButton);
    for (int id : {57, 58}) {
        EXPECT_EQ(qv::ToDouble(cell("ready_qty", id)), 0.0);
        EXPECT_EQ(cell("end_time", id), QStringLiteral("<NULL>"));
    }
    EXPECT_EQ(qv::ToDouble(cell("ready_qty", 55)), 1.0);
    EXPECT_EQ(rowIds(dlg.servedList()), (std::vector<qint64>{60}));
    // The lists are read again after the undo, so 57 and 58 now follow 55 in the unserved list.
    EXPECT_EQ(rowIds(dlg.unservedList()), (std::vector<qint64>{55, 57, 58}));
    EXPECT_EQ(dlg.unservedList()->GetItemText(1, 2), QStringLiteral("2.00"));
}

TEST_F(TableDlgTest, UndoResetsEachLineInTheTableItCameFrom)
{
    CTableDlg& dlg = open();
    choose(dlg, 1);
    // One row from each detail table in the same undo: each has to be reset in its own table, so
    // the dialog must remember where a line was read.
    selectRows(dlg.servedList(), {0, 2});  // 57 (order_detail) and 60 (history_order_detail)
    dlg.OnBnClickedButtonUndo();
    EXPECT_EQ(cell("end_time", 57), QStringLiteral("<NULL>"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT end_time FROM history_order_detail WHERE order_detail_id = 60")),
              QStringLiteral("<NULL>"));
    EXPECT_EQ(rowIds(dlg.servedList()), (std::vector<qint64>{58}));
}

// Undo takes a serving back only while it is as the dialog shows it: what another station
// changed meanwhile stays, the operator is told in the board's language, and the log does not
// call it done.
TEST_F(TableDlgTest, UndoLeavesALineThatChangedSinceItWasShown)
{
    struct Case {
        const char* what;
        const char* change;  // on line 57 after the dialog showed it
    };
    // The first change moves only the end time, the second clears the serving, and the third
    // leaves quantity and end time alone but marks the line as returned. Adding a minute makes
    // sure the new end time differs from the one shown.
    const Case cases[] = {
        {"taken back and served again elsewhere", "UPDATE order_detail SET end_time = NOW() + INTERVAL 1 MINUTE "
                                                  "WHERE order_detail_id = 57"},
        {"taken back elsewhere", "UPDATE order_detail SET ready_qty = 0, end_time = NULL WHERE order_detail_id = 57"},
        {"returned at the POS", "UPDATE order_detail SET is_return_item = 1 WHERE order_detail_id = 57"},
    };
    const QString shown = QStringLiteral("ready_qty = %1, end_time = '%2', is_return_item = 0")
                              .arg(db().scalar("SELECT ready_qty FROM order_detail WHERE order_detail_id = 57"),
                                   db().scalar("SELECT end_time FROM order_detail WHERE order_detail_id = 57"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lines served as the fixture has them.
        db().exec("UPDATE order_detail SET " + shown + " WHERE order_detail_id = 57");
        db().exec("UPDATE order_detail SET ready_qty = 1, end_time = NOW() WHERE order_detail_id = 58");
        CTableDlg& dlg = open();
        choose(dlg, 1);
        // The change comes after the lists were filled, so the dialog still holds the old values
        // when undo is pressed.
        db().exec(QString::fromLatin1(c.change));
        // Taken after the change, because this is the state undo has to leave alone. IFNULL is
        // needed as CONCAT gives NULL when one of its parts is NULL.
        const QString before = db().scalar(
            QStringLiteral("SELECT CONCAT(ready_qty, '/', IFNULL(end_time, '-')) FROM order_detail WHERE order_detail_id = 57"));
        // Earlier messages are dropped, so the list compared below holds only what the undo said.
        m_messages.clear();
        selectRows(dlg.servedList(), {0, 1});  // 57 and 58
        QTest::mouseClick(dlg.button(CTableDlg::IDC_BUTTON_UNDO), Qt::LeftButton);
        EXPECT_EQ(db().scalar(QStringLiteral(
                      "SELECT CONCAT(ready_qty, '/', IFNULL(end_time, '-')) FROM order_detail WHERE order_detail_id = 57")),
                  before);
        EXPECT_EQ(cell("end_time", 58), QStringLiteral("<NULL>")) << "the unchanged line is taken back";
        EXPECT_EQ(m_messages, QStringList{GetText(232)});
    }
}

TEST_F(TableDlgTest, UndoWithoutSelectedServedRowsChangesNothing)
{
    CTableDlg& dlg = open();
    choose(dlg, 1);
    selectRows(dlg.servedList(), {});
    // A selection in the unserved list alone must not count as something to undo.
    selectRows(dlg.unservedList(), {0});
    dlg.OnBnClickedButtonUndo();
    EXPECT_NE(cell("end_time", 57), QStringLiteral("<NULL>"));
    EXPECT_EQ(rowIds(dlg.servedList()), (std::vector<qint64>{57, 58, 60}));
    // In picker mode the undo button is off.
    QTest::keyClick(dlg.searchEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.button(CTableDlg::IDC_BUTTON_UNDO)->isEnabled());
}

TEST_F(TableDlgTest, F2WithTwoPrintersAndTwoCopiesWritesEightTicketsInOrder)
{
    // Two printers, two copies and two lists give 2 * 2 * 2 = 8 tickets. The order is by printer,
    // then by copy, and within a copy the served list comes before the unserved one.
    m_printers = {printer("P1"), printer("P2")};
    m_printCount = 2;
    CTableDlg& dlg = open();
    choose(dlg, 1);
    selectRows(dlg.servedList(), {0});
    selectRows(dlg.unservedList(), {0});
    QTest::keyClick(dlg.servedList(), Qt::Key_F2);  // whichever control has the focus
    ASSERT_EQ(m_documents.size(), 8u);
    // One pause of 100 ms for each copy on each printer, 2 * 2 = 4, and not one for each ticket.
    EXPECT_EQ(m_pauses, (std::vector<int>{100, 100, 100, 100}));
    const char* printers[] = {"P1", "P1", "P1", "P1", "P2", "P2", "P2", "P2"};
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const ServingTicket& d = m_documents[i];
        const bool served = i % 2 == 0;
        EXPECT_EQ(d.printer.name, QString::fromLatin1(printers[i]));
        EXPECT_EQ(d.title, served ? QStringLiteral("已上菜单") : QStringLiteral("未上菜单"));
        ASSERT_EQ(d.items.size(), 1u);
        // The cells of an item are pairs of label and text, found by position: 5 holds the id of
        // the order line, 7 the second name and 9 the total.
        EXPECT_EQ(d.items[0][5].second, served ? QStringLiteral("57") : QStringLiteral("55"));
        EXPECT_EQ(d.serial, QStringLiteral("501"));
        EXPECT_EQ(d.tableName, QStringLiteral("A01"));
        EXPECT_EQ(d.employee, QStringLiteral("Ana"));
        EXPECT_EQ(d.labels.name2, QStringLiteral("菜品名称2"));
        // Both quantity labels are on each ticket, whichever list it was made from.
        EXPECT_EQ(d.labels.quantity, QStringLiteral("已上数量"));
        EXPECT_EQ(d.labels.quantity2, QStringLiteral("未上数量"));
        // Only the very last ticket of the whole reprint carries the mark, not the last one of
        // each printer.
        EXPECT_EQ(d.last, i == 7);
    }
    EXPECT_EQ(m_documents[1].items[0][7].second, QStringLiteral("Kung Pao Chicken"));
    EXPECT_EQ(m_documents[1].items[0][9].second, QStringLiteral("96.000000"));  // 2.00 x 48
    // Nothing in the database changes.
    EXPECT_NE(cell("end_time", 57), QStringLiteral("<NULL>"));
    EXPECT_TRUE(m_plainMessages.isEmpty());

    // F2 while the picker is shown reprints the rows still selected in the hidden lists.
    QTest::keyClick(dlg.searchEdit(), Qt::Key_Escape);
    // Esc hides the lists but keeps their rows and selection, and the reprint relies on that: F2
    // gives the same eight tickets without a list on screen.
    ASSERT_FALSE(dlg.listShown());
    m_documents.clear();
    QTest::keyClick(dlg.searchEdit(), Qt::Key_F2);
    EXPECT_EQ(m_documents.size(), 8u);
}

// The document matches a reprinted row's cells to its members by the ticket's labels, so
// each label has to be the text the row carries: one that differs drops its member.
TEST_F(TableDlgTest, ReprintDocumentCarriesEveryMemberOfTheRow)
{
    m_printers = {printer("P1")};
    CTableDlg& dlg = open();
    choose(dlg, 1);
    // With nothing selected in the served list no ticket is made for it. One printer and the
    // default single copy then leave exactly one document.
    selectRows(dlg.servedList(), {});
    selectRows(dlg.unservedList(), {0});  // line 55: 宫保鸡丁 with its condiment
    QTest::keyClick(dlg.searchEdit(), Qt::Key_F2);
    ASSERT_EQ(m_documents.size(), 1u);
    const ServingTicket& t = m_documents[0];
    // The document is turned into text and parsed again, so the test sees the members as a reader
    // of the finished JSON would.
    const QJsonObject document =
        QJsonDocument::fromJson(
            qv::tickets::BuildServingDocument(t.printer, t, QDateTime::currentDateTime()).ToText().toUtf8())
            .object();
    const QJsonArray items = document.value(QStringLiteral("items")).toArray();
    ASSERT_EQ(items.size(), 1);
    const QJsonObject item = items[0].toObject();
    EXPECT_EQ(item.value(QStringLiteral("name")).toString(), QStringLiteral("宫保鸡丁"));
    EXPECT_EQ(item.value(QStringLiteral("name2")).toString(), QStringLiteral("Kung Pao Chicken"));
    EXPECT_EQ(item.value(QStringLiteral("num")).toDouble(), 2.0);  // 3 ordered, 1 served
    EXPECT_EQ(item.value(QStringLiteral("unit")).toString(), QStringLiteral("份"));
    EXPECT_EQ(item.value(QStringLiteral("desc")).toString(), QStringLiteral("加辣 快"));
    // Two different ids: print_id is the order line, 55, and id is the menu item, 101.
    EXPECT_EQ(item.value(QStringLiteral("print_id")).toInt(), 55);
    EXPECT_EQ(item.value(QStringLiteral("id")).toInt(), 101);
    EXPECT_EQ(item.value(QStringLiteral("price")).toInt(), 48);
    // The total counts the open pieces, 2 * 48 = 96, and not the 3 that were ordered.
    EXPECT_EQ(item.value(QStringLiteral("total")).toInt(), 96);
    // The nine members checked above are all there may be. On failure the whole item is printed,
    // which shows the member that is extra or missing.
    EXPECT_EQ(item.size(), 9) << QJsonDocument(item).toJson().toStdString();  // nothing else
}

TEST_F(TableDlgTest, ReprintReportsMissingPrintersAndCopies)
{
    // Without printers there is one message however many copies are set. With zero copies the
    // message comes once for each printer, so two printers give it twice.
    struct Case {
        std::deque<PrinterInfo> printers;
        int copies;
        QStringList messages;
    } cases[] = {
        {{}, 2, {QStringLiteral("未选中打印机，请检查\"系统设置界面\"->\"选择打印机\"!")}},
        {{printer("P1"), printer("P2")},
         0,
         {QStringLiteral("打印次数是零，请检查\"系统设置界面\"->\"打印次数\"!"),
          QStringLiteral("打印次数是零，请检查\"系统设置界面\"->\"打印次数\"!")}},
    };
    for (const Case& c : cases) {
        m_printers = c.printers;
        // Has to be set before open(), which hands the number to the dialog.
        m_printCount = c.copies;
        m_plainMessages.clear();
        m_documents.clear();
        CTableDlg& dlg = open();
        choose(dlg, 1);
        selectRows(dlg.servedList(), {0});
        dlg.OnBnClickedButtonPrint();
        EXPECT_EQ(m_plainMessages, c.messages);
        EXPECT_TRUE(m_documents.empty());
    }
}

TEST_F(TableDlgTest, KeysQueryGoBackAndClose)
{
    CTableDlg& dlg = open();
    QLineEdit* edit = dlg.searchEdit();
    EXPECT_TRUE(dlg.picker()->floorMode());
    // Enter with a text: only the tables whose names begin with it.
    QTest::keyClicks(edit, QStringLiteral("A0"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(dlg.picker()->floorMode());
    // A01 and A02 match the beginning A0, B01 does not.
    EXPECT_EQ(dlg.picker()->tableButtons().size(), 2u);
    // The text stays selected after a query, so the next key typed replaces it.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("A0"));
    // A text that matches nothing: an empty picker without floor buttons.
    edit->setText(QStringLiteral("Q"));
    QTest::mouseClick(dlg.button(CTableDlg::IDC_BUTTON_QUERY), Qt::LeftButton);
    EXPECT_TRUE(dlg.picker()->tableButtons().empty());
    // Empty box: floor 0, page 0.
    edit->clear();
    // Key_Enter is the key on the number pad and Key_Return the main one; both have to start the
    // query.
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_TRUE(dlg.picker()->floorMode());
    EXPECT_EQ(dlg.picker()->tableButtons().size(), 3u);

    // Choosing works here because the empty query has brought the floor back; the helper reads its
    // index from the floor's tables.
    choose(dlg, 1);
    // Esc in table mode goes back to the picker, floor 0.
    QTest::keyClick(dlg.servedList(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.listShown());
    EXPECT_FALSE(dlg.picker()->isHidden());
    EXPECT_TRUE(dlg.servedList()->isHidden());
    EXPECT_EQ(dlg.picker()->currentFloor(), 0);
    EXPECT_TRUE(dlg.isVisible());
    // Esc in picker mode closes the dialog as cancelled, its lists cleared.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // Closing also removes the columns, so a dialog opened again would have to set its lists up
    // afresh.
    EXPECT_EQ(dlg.servedList()->GetColumnCount(), 0);
}

TEST_F(TableDlgTest, LayoutAtBothScreens)
{
    struct Case {
        int w, h;
        QRect picker, served, unserved, search, back;
    } cases[] = {
        {1920,
         1080,
         {100, 200, 1720, 780},
         {100, 200, 858, 780},
         {962, 200, 858, 780},
         {460, 100, 146, 46},
         {1084, 100, 292, 46}},
        {1366,
         768,
         {71, 142, 1224, 555},
         {100, 142, 581, 525},
         {685, 142, 581, 525},
         {355, 71, 103, 32},
         {807, 71, 206, 32}},
    };
    // The lists keep a margin of 100 and a gap of 4 at both sizes, so their width is (1920 - 200 -
    // 4) / 2 = 858 and (1366 - 200 - 4) / 2 = 581. The picker's margin is scaled instead, 100 *
    // 0.711 = 71.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        CTableDlg& dlg = open(c.w, c.h);
        EXPECT_EQ(dlg.picker()->geometry(), c.picker);
        EXPECT_EQ(dlg.servedList()->geometry(), c.served);
        EXPECT_EQ(dlg.unservedList()->geometry(), c.unserved);
        EXPECT_EQ(dlg.searchEdit()->geometry(), c.search);
        EXPECT_EQ(dlg.button(CTableDlg::IDC_BUTTON_BACK)->geometry(), c.back);
        // The cancel button exists but is not shown; a visible back button stands in the row of
        // the search box.
        EXPECT_TRUE(dlg.button(CTableDlg::IDCANCEL)->isHidden());
        EXPECT_FALSE(dlg.button(CTableDlg::IDC_STATIC_SEARCH)->isEnabled());
        EXPECT_TRUE(m_plainMessages.isEmpty());  // every picture loaded
    }
}

// The reprint as the program wires it: the print channel's printers and SendServingTicket,
// in file mode (.pf files in a folder of the test).
TEST_F(TableDlgTest, ReprintThroughThePrintChannelWritesOneFilePerTicket)
{
    db().exec(QStringLiteral("INSERT INTO print_devices VALUES (1, 'Pass', 2, 80, 0, 0, 0, 0, 0, 0, 'PASS-80', 0),"
                             "(2, 'Bar', 2, 58, 0, 0, 0, 0, 0, 0, 'BAR-58', 0)"));
    // The folder and the files in it are deleted when this object goes out of scope, so all
    // reading has to happen inside the test.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PrintChannelOptions options;
    options.serverAddress = QStringLiteral("127.0.0.1");
    options.printFolder = folder.path();
    options.localPrint = 1;
    // The clock stands still, so the time part is the same in all file names and only the sequence
    // can keep them apart.
    options.clock = [] { return QTime(19, 5, 7, 45); };
    // The options are set before PrintInit, which starts the channel with the two devices inserted
    // above.
    SetPrintChannelOptions(options);
    PrintInit({1, 2});

    TableDlgEnvironment env = PrintChannelReprints(nullptr);  // no board: straight to the channel
    // Only the pause is replaced, to save time; printers and sending stay as the program sets them
    // up.
    env.pause = [](int) {};
    CTableDlg dlg(nullptr, env);
    dlg.m_strWindowStart = windowStart();
    dlg.m_nPrintCount = 2;
    dlg.resize(1920, 1080);
    dlg.show();
    choose(dlg, 1);
    selectRows(dlg.servedList(), {0, 1});
    selectRows(dlg.unservedList(), {0});
    QTest::keyClick(dlg.searchEdit(), Qt::Key_F2);
    // The channel is shut down before the folder is read, so the files are counted after the
    // printing has ended.
    PrintShutdown();

    // serial_time_sequence.pf: the sequence gives the order they were written in.
    QStringList files = QDir(folder.path()).entryList(QDir::Files);
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('_'), 2).toInt() < b.section(QLatin1Char('_'), 2).toInt();
    });
    // Again 2 printers * 2 copies * 2 lists. The count must be right before the loop, which
    // indexes eight names.
    ASSERT_EQ(files.size(), 8);
    const char* printers[] = {"PASS-80", "PASS-80", "PASS-80", "PASS-80", "BAR-58", "BAR-58", "BAR-58", "BAR-58"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(files[i].toStdString());
        QFile file(QDir(folder.path()).filePath(files[i]));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The text starts after the first two bytes and is read as 16-bit units, so the rest of
        // the byte count is halved.
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        EXPECT_TRUE(text.contains(QString::fromLatin1(printers[i])));
        EXPECT_TRUE(text.contains(i % 2 == 0 ? QStringLiteral("已上菜单") : QStringLiteral("未上菜单")));
        EXPECT_TRUE(text.contains(QStringLiteral("A01")));
        // Two served rows on the served tickets, one on the unserved ones.
        EXPECT_EQ(text.count(QStringLiteral("\"id\"")), i % 2 == 0 ? 2 : 1);
    }
}
