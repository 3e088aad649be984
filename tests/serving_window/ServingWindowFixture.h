#pragma once
// The real board window, shown offscreen against the private POS database, driven the way
// the pass drives it: clicks on the area buttons and the fixed buttons, keys on the window,
// and the batch serving dialog answered through its own widgets while it runs modally.
#include "board/BatchServingDlg.h"
#include "board/ControlIds.h"
#include "controls/MessageBox.h"
#include "controls/RoundButton2.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Answers every batch serving dialog the board opens, one step at a time: a step types its
// text over the selected content of edit 1026 and presses OK, or presses Cancel. A step
// applies to whichever dialog is showing, so a text the dialog refuses leaves the dialog
// open for the next step. Dialogs beyond the steps are cancelled (and counted), so a test
// never hangs on a dialog it did not expect.
class BatchAnswerer {
public:
    struct Step {
        QString text;  // typed before OK
        bool ok = true;
        std::function<void()> whileOpen;  // runs while the dialog waits, before the answer
        bool paste = false;  // put in as one change (texts no key can type)
    };

    BatchAnswerer(CQuorvelDlg& board, std::vector<Step> steps) : m_board(board), m_steps(std::move(steps))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    ~BatchAnswerer() { m_timer.stop(); }

    int stepsTaken() const { return m_next; }
    int unexpectedDialogs() const { return m_unexpected; }
    // Distinct dialogs seen (a new dialog object for every attempt).
    int dialogsSeen() const { return m_dialogs; }
    // What each dialog showed in its edit, selected, when it was first seen.
    const std::vector<QString>& openingSelections() const { return m_openingSelections; }

private:
    void poll()
    {
        CBatchServingDlg* dialog = nullptr;
        for (CBatchServingDlg* d : m_board.findChildren<CBatchServingDlg*>())
            if (d->isVisible())
                dialog = d;
        if (!dialog)
            return;
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("1026"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
        auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("2"));
        if (!edit || !ok || !cancel) {
            ADD_FAILURE() << "batch dialog without its controls";
            dialog->reject();
            return;
        }
        // Each attempt is a new dialog, possibly at the same address as the last one: mark it.
        if (!dialog->property("qvAnswered").toBool()) {
            dialog->setProperty("qvAnswered", true);
            ++m_dialogs;
            m_openingSelections.push_back(edit->selectedText());
        }
        if (m_next >= static_cast<int>(m_steps.size())) {
            ++m_unexpected;
            QTest::mouseClick(cancel, Qt::LeftButton);
            return;
        }
        const Step step = m_steps[static_cast<size_t>(m_next++)];
        if (step.whileOpen)
            step.whileOpen();
        if (!step.ok) {
            QTest::mouseClick(cancel, Qt::LeftButton);
            return;
        }
        // The dialog opens (and comes back after a refused text) with its text selected:
        // typing replaces it, as the operator's typing does.
        if (!edit->hasSelectedText())
            edit->selectAll();
        if (step.paste)
            edit->insert(step.text);
        else
            QTest::keyClicks(edit, step.text);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    CQuorvelDlg& m_board;
    std::vector<Step> m_steps;
    int m_next = 0;
    int m_unexpected = 0;
    int m_dialogs = 0;
    std::vector<QString> m_openingSelections;
    QTimer m_timer;
};

class ServingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        prepareDatabase();
        rig.settings[QStringLiteral("ServingPrint")] = QStringLiteral("1");
        // The batch dialog's caption pictures, beside the board's skins.
        QDir(rig.folder()).mkpath(QStringLiteral("Icon"));
        for (const char* name : {"Icon/BtnStatic.png", "Icon/BtnStatic_.png"}) {
            QImage picture(120, 40, QImage::Format_RGB32);
            picture.fill(QColor(0xe0, 0xd0, 0xa0));
            picture.save(QDir(rig.folder()).filePath(QString::fromLatin1(name)));
        }
        setPlainMessageHook([this](const QString& text) { plainPrompts << text; });
    }
    void TearDown() override { setPlainMessageHook({}); }

    virtual void prepareDatabase()
    {
        TestPosDb::instance().reset();
        posdata::printClasses();
    }

    CQuorvelDlg& openAndRefresh()
    {
        CQuorvelDlg& dlg = rig.open();
        dlg.show();
        rig.tick();
        return dlg;
    }

    // User actions.
    void click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not shown";
        // A deliberate press, not a double tap on the one before.
        rig.processMs += 1000;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void clickId(int id) { click(rig.button(id)); }
    void clickDish(int slot) { click(rig.board().dishButton(slot)); }
    void clickStrip(int index) { click(rig.board().tableButtons().at(static_cast<size_t>(index))); }
    void clickOrder(int index) { click(rig.board().orderHeadButtons().at(static_cast<size_t>(index))); }
    void clickTableDish(int index) { click(rig.board().tableDishButtons().at(static_cast<size_t>(index))); }
    // A key on the window, long enough after the last typing not to count as a scanner.
    void key(Qt::Key k)
    {
        rig.processMs += 1000;
        QTest::keyClick(rig.board().searchEdit(), k);
    }

    // Rows read back.
    static QString cell(int id, const QString& column, const QString& table = QStringLiteral("order_detail"))
    {
        return TestPosDb::instance().scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE order_detail_id = %3").arg(column, table).arg(id));
    }
    static QString readyQty(int id, const QString& table = QStringLiteral("order_detail"))
    {
        return cell(id, QStringLiteral("ready_qty"), table);
    }
    static bool hasEndTime(int id, const QString& table = QStringLiteral("order_detail"))
    {
        return cell(id, QStringLiteral("end_time IS NOT NULL"), table) == QStringLiteral("1");
    }
    // Every serving column of both line tables, for "nothing was written" checks.
    static QList<QStringList> servingColumns()
    {
        return TestPosDb::instance().query(QStringLiteral(
            "SELECT 'd', order_detail_id, ready_qty, COALESCE(end_time, '-') FROM order_detail UNION ALL "
            "SELECT 'h', order_detail_id, ready_qty, COALESCE(end_time, '-') FROM history_order_detail "
            "ORDER BY 1, 2"));
    }

    // Board records.
    static const ButtonInfo* record(const ButtonList& list, int id)
    {
        for (const ButtonInfo& r : list)
            if (r.id == id)
                return &r;
        return nullptr;
    }
    static QString quantityText(const ButtonInfo& record)
    {
        for (const ButtonTextLine& line : record.lines)
            if (line.tag == 2)
                return line.text;
        return QStringLiteral("<no quantity line>");
    }
    // The quantity text the dish button at `slot` is drawing now.
    QString dishButtonQuantityText(int slot)
    {
        for (const ButtonTextLine& line : rig.board().dishButton(slot)->textLines())
            if (line.tag == 2)
                return line.text;
        return QStringLiteral("<no quantity line>");
    }
    static std::vector<int> ids(const ButtonList& list)
    {
        std::vector<int> out;
        for (const ButtonInfo& r : list)
            out.push_back(r.id);
        return out;
    }
    static std::vector<int> selectedIds(const ButtonList& list)
    {
        std::vector<int> out;
        for (const ButtonInfo& r : list)
            if (r.selected)
                out.push_back(r.id);
        return out;
    }
    int pressedDishSlot()
    {
        int found = -1;
        for (int slot = 0; slot < 30; ++slot) {
            CRoundButton2* b = rig.board().dishButton(slot);
            if (!b->isHidden() && b->forcedState() == 1) {
                if (found != -1)
                    return -2;
                found = slot;
            }
        }
        return found;
    }

    // Tickets: the value of one label in an item.
    static QString itemValue(const TicketItem& item, const char* label)
    {
        for (const auto& [name, value] : item)
            if (name == QString::fromUtf8(label))
                return value;
        return QStringLiteral("<no %1>").arg(QString::fromUtf8(label));
    }
    // (order_detail_id, served) of every item of every queued ticket, ticket by ticket.
    std::vector<std::vector<std::pair<QString, QString>>> queuedTickets()
    {
        std::vector<std::vector<std::pair<QString, QString>>> out;
        for (const ServingTicket& ticket : rig.board().m_printQueue.snapshot()) {
            std::vector<std::pair<QString, QString>> items;
            for (const TicketItem& item : ticket.items)
                items.emplace_back(itemValue(item, "order_detail_id"), itemValue(item, "上菜数量"));
            out.push_back(items);
        }
        return out;
    }

    BoardRig rig;
    QStringList plainPrompts;
};

using TicketLines = std::vector<std::vector<std::pair<QString, QString>>>;

// The three views of one button per order line.
enum class LineView { Timeout, AddDish, Takeout };

// Dish 7 with two lines of `view`: 1001 at order 101 (A1) and 1003 at order 102 (A2), the
// second with two units. Returns the id of the view's button.
inline int seedTwoLinesOfDishSeven(LineView view)
{
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    posdata::order(101, QStringLiteral("A1"));
    posdata::order(102, QStringLiteral("A2"));
    switch (view) {
    case LineView::Timeout:
        posdata::line(1001, 101, 7, 1, 0, 45);
        posdata::line(1003, 102, 7, 2, 0, 45);
        return board::ids::kViewTimeout;
    case LineView::AddDish:
        posdata::line(1000, 101, -3, 0);
        posdata::line(1001, 101, 7, 1);
        posdata::line(1002, 102, -3, 0);
        posdata::line(1003, 102, 7, 2);
        return board::ids::kViewAddDish;
    case LineView::Takeout:
        posdata::line(1001, 101, 7, 1, 0, 5, 1);
        posdata::line(1003, 102, 7, 2, 0, 5, 1);
        return board::ids::kViewTakeout;
    }
    return board::ids::kViewAll;
}
