/*
 * Sets up a private station for the board tests and runs the real dialog in it. A test changes the
 * rig's fields first; open() then turns them into ini files and pictures in the rig's own folder,
 * makes that the current and program folder, and creates the dialog with substitutes for clock,
 * sound, dialogs and tools. Hooks and folders belong to the whole process, so the destructor puts
 * them back. The posdata functions write rows to the shared test database, which the board reads
 * at its next rebuild.
 */
#include "tests/board/BoardRig.h"

#include "board/ControlIds.h"
#include "board/rules/ButtonBuilders.h"
#include "controls/MessageBox.h"
#include "controls/RoundButton2.h"
#include "db/ProgramTables.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestPosDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {
// ASSERT_TRUE needs a function returning void and leaves only this one: the caller goes on after a
// failed open, with the test marked as failed. Truncating lets a second open() replace the file.
void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

// The position is the pair number that also selects the colour in skinPicture(), so both lists and
// the loop over 9 in makeSkins() must change together.
const char* const kPictureFiles[] = {"btn_label", "DishImage", "btn_f3", "btn_f5", "btn_normal",
                                     "btn_up", "btn_down", "DishImage_warn", "OrderImage"};

// Plain but distinct pictures: each pair its own colour, the pressed one darker, the
// 1920 skin marked by a white top-left pixel.
QImage skinPicture(int pair, bool pressed, bool skin1920)
{
    static const QRgb colours[] = {0xff3a6ea5, 0xfff2e6c9, 0xffc0392b, 0xff27ae60, 0xff5d6d7e,
                                   0xff7f8c8d, 0xff7f8c8d, 0xffe67e22, 0xffd5dbdb};
    QImage image(120, 60, QImage::Format_ARGB32);
    const QColor base = QColor::fromRgba(colours[pair]);
    image.fill(pressed ? base.darker(140) : base);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawRect(0, 0, image.width() - 1, image.height() - 1);
    p.end();
    // Set after the frame, which runs through (0, 0) and would tint the marker.
    image.setPixel(0, 0, skin1920 ? 0xffffffff : 0xff000000);
    return image;
}
}  // namespace

BoardRig::BoardRig()
{
    // Defaults that a test overrides by key before open(). They are text, so a test can also store
    // malformed values. RefreshTime 10 leads to a rebuild timer of 20000 ms.
    settings = {{QStringLiteral("Language"), QStringLiteral("1")},
                {QStringLiteral("TimeOut"), QStringLiteral("30")},
                {QStringLiteral("RefreshTime"), QStringLiteral("10")},
                {QStringLiteral("PrintCount"), QStringLiteral("1")},
                {QStringLiteral("ServingPrint"), QStringLiteral("0")},
                {QStringLiteral("DetailTime"), QStringLiteral("24")},
                {QStringLiteral("FullScreen"), QStringLiteral("0")},
                {QStringLiteral("CXSCREEN"), QStringLiteral("1920")},
                {QStringLiteral("CYSCREEN"), QStringLiteral("1080")},
                {QStringLiteral("DishListCount"), QStringLiteral("3")},
                {QStringLiteral("DishListChecked0"), QStringLiteral("0")},
                {QStringLiteral("DishListChecked1"), QStringLiteral("1")},
                {QStringLiteral("DishListChecked2"), QStringLiteral("2")},
                {QStringLiteral("ClassListChecked"), QStringLiteral("0")},
                {QStringLiteral("ClassListCount"), QStringLiteral("1")}};
    m_previousFolder = QDir::currentPath();
    // The hooks capture this rig, so they must be cleared before it goes away. Recording the text
    // and answering at once keeps a test from waiting on a box.
    setMsgBoxHook([this](const QString& text, bool) {
        messages << text;
        return messageBoxAnswer;
    });
    // Other windows' plain boxes (the batch dialog's pictures in a station without Icon/).
    setPlainMessageHook([this](const QString& text) { otherPlainMessages << text; });
    // These outlive a rig; without the reset a test would see what an earlier one in the same
    // process left behind.
    board::resetNoAttributeNotice();
    qv::db::macroTable().clear();
    qv::db::itemNameTable().clear();
}

BoardRig::~BoardRig()
{
    // The board goes first, while the hooks and folders it may use are still in place.
    close();
    setMsgBoxHook({});
    setPlainMessageHook({});
    qv::platform::setProgramFolderOverride(QString());
    QDir::setCurrent(m_previousFolder);
}

void BoardRig::close() { m_board.reset(); }

namespace {
void copyFolder(const QString& from, const QString& to)
{
    QDir source(from);
    QDir().mkpath(to);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir()) copyFolder(entry.filePath(), target);
        else QFile::copy(entry.filePath(), target);
    }
}
}  // namespace

void BoardRig::makeSkins()
{
    if (!skinSource.isEmpty()) {
        for (const char* name : {"1366x768", "1920x1080", "Icon", "media"})
            copyFolder(QDir(skinSource).filePath(name), QDir(m_dir.path()).filePath(name));
        return;
    }
    for (bool skin1920 : {false, true}) {
        QDir folder(m_dir.path());
        const QString name = board::SkinFolderName(skin1920);
        folder.mkpath(name);
        folder.cd(name);
        for (int pair = 0; pair < 9; ++pair)
            for (bool pressed : {false, true}) {
                // The pressed picture has a trailing underscore: DishImage_warn gives
                // DishImage_warn.png and DishImage_warn_.png. missingPictures holds these full
                // names, so one half of a pair can be left out.
                const QString file = QString::fromLatin1(kPictureFiles[pair]) + (pressed ? "_" : "") + ".png";
                if (missingPictures.contains(file)) continue;
                skinPicture(pair, pressed, skin1920).save(folder.filePath(file));
            }
        if (!missingPictures.contains(QStringLiteral("backgroud.png"))) {
            QImage background(192, 108, QImage::Format_RGB32);
            background.fill(QColor(0x1d, 0x2b, 0x3a));
            background.setPixel(0, 0, skin1920 ? 0xffffffff : 0xff000000);
            background.save(folder.filePath(QStringLiteral("backgroud.png")));
        }
    }
}

void BoardRig::writeFiles()
{
    QString ini = QStringLiteral("[SETING]\n");
    for (const auto& [key, value] : settings) ini += key + QLatin1Char('=') + value + QLatin1Char('\n');
    writeText(QDir(m_dir.path()).filePath(QStringLiteral("SetSystem.ini")), ini);

    QString config = QStringLiteral("[POS]\nLANGUAGE=简体中文\nLOCAL_PRINT=1\n");
    if (fastRefresh) config += QStringLiteral("FAST_REFRESH=1\n");
    // A negative value leaves the key out, so the board's own default applies; 0 is written.
    if (doubleTapMs >= 0) config += QStringLiteral("DOUBLE_TAP_MS=%1\n").arg(doubleTapMs);
    if (!fonts.empty()) {
        config += QStringLiteral("[FONT]\n");
        for (const auto& [key, value] : fonts) config += key + QLatin1Char('=') + value + QLatin1Char('\n');
    }
    if (!database.empty()) {
        config += QStringLiteral("[DB]\n");
        for (const auto& [key, value] : database)
            config += key + QLatin1Char('=') + value + QLatin1Char('\n');
    }
    writeText(QDir(m_dir.path()).filePath(QStringLiteral("config.ini")), config);

    QString attributes = QStringLiteral("[AttributeEntry]\nnum=%1\n").arg(attributeFields.size());
    for (int i = 0; i < attributeFields.size(); ++i)
        attributes += QStringLiteral("Attribute%1=%2\nWidth%1=100\nSqlField%1=%2\n").arg(i).arg(attributeFields[i]);
    // The built-in texts are in force, so the file without a language name is read.
    writeText(QDir(m_dir.path()).filePath(QStringLiteral("DishAttributeEntry.ini")), attributes);
    makeSkins();
}

// The files and both folder settings must be ready before the dialog is constructed. With init
// false the caller runs OnInitDialog() itself, as the test without a database does. The reference
// holds until close() or the next open().
CQuorvelDlg& BoardRig::open(bool init)
{
    EXPECT_TRUE(m_dir.isValid());
    writeFiles();
    QDir::setCurrent(m_dir.path());
    qv::platform::setProgramFolderOverride(m_dir.path());
    BoardEnvironment env;
    env.screen = screen;
    env.baseFolder = m_dir.path();
    if (!programClock) env.processClockMs = [this] { return processMs; };
    env.sound = sound;
    env.plainMessage = [this](const QString& text) { plainMessages << text; };
    env.showTableDialog = [this](CQuorvelDlg&) { ++tableDialogRuns; };
    env.startDatabaseSettingsTool = [this] { ++settingsToolStarts; };
    if (configureEnvironment) configureEnvironment(env);
    m_board = std::make_unique<CQuorvelDlg>(std::move(env));
    if (init) m_board->OnInitDialog();
    return *m_board;
}

// Needs an open board. Controls are found by object name, and an id without such a child gives
// null.
CRoundButton2* BoardRig::button(int id) const { return m_board->findChild<CRoundButton2*>(board::ids::name(id)); }
QLabel* BoardRig::label(int id) const { return m_board->findChild<QLabel*>(board::ids::name(id)); }

QString BoardRig::caption(int id) const
{
    const CRoundButton2* b = button(id);
    return b ? b->text() : QStringLiteral("<no button %1>").arg(id);
}

int BoardRig::visibleDishButtons() const
{
    int n = 0;
    // One page has 30 slots. isHidden() tells of the button's own state; isVisible() would be
    // false for each button while the window is not shown.
    for (int slot = 0; slot < 30; ++slot)
        if (m_board->dishButton(slot) && !m_board->dishButton(slot)->isHidden()) ++n;
    return n;
}

int BoardRig::visibleButtons(const std::vector<CRoundButton2*>& buttons) const
{
    int n = 0;
    for (const CRoundButton2* b : buttons)
        if (b && !b->isHidden()) ++n;
    return n;
}

// Runs the periodic rebuild's handler directly, so a test need not wait for the timer.
void BoardRig::tick() { m_board->OnTimer(1); }

namespace posdata {
void dish(int id, const QString& name1, const QString& name2, int printClass)
{
    TestPosDb::instance().exec(QStringLiteral("INSERT INTO menu_item (item_id, slu_id, nlu, item_name1, item_name2, "
                                              "price_1, print_class, item_type) VALUES (%1, 1, '%1', '%2', '%3', 10, %4, 0)")
                                   .arg(id)
                                   .arg(name1, name2)
                                   .arg(printClass));
}

void order(int id, const QString& table, int eatType)
{
    Q_UNUSED(eatType);
    TestPosDb::instance().exec(QStringLiteral("INSERT INTO order_head (order_head_id, table_id, table_name, "
                                              "order_start_time, customer_num, open_employee_name, check_number) "
                                              "VALUES (%1, %1, '%2', NOW() - INTERVAL 1 HOUR, 2, 'Lin', %1)")
                                   .arg(id)
                                   .arg(table));
}

// Insert the dish first: the line copies its name by subquery, and without the dish the name is
// empty. Each arg fills the lowest marker left, so the calls follow the marker numbers, not the
// parameters. The board shows quantity less ready: 4 and 1.5 give 2.5.
void line(int id, int head, int dishId, double quantity, double ready, int minutesAgo, int eatType, const QString& unit)
{
    TestPosDb::instance().exec(
        QStringLiteral("INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, order_time, "
                       "eat_type, description, quantity, menu_item_name, unit, condiment_belong_item, is_send, "
                       "product_price) VALUES (%1, %2, %3, %4, NOW() - INTERVAL %5 MINUTE, %6, '', %7, "
                       "COALESCE((SELECT item_name1 FROM menu_item WHERE item_id = %4), ''), '%8', 0, 1, 10)")
            .arg(id)
            .arg(head)
            .arg(ready)
            .arg(dishId)
            .arg(minutesAgo)
            .arg(eatType)
            .arg(quantity)
            .arg(unit));
}

void printClasses()
{
    TestPosDb::instance().exec(QStringLiteral("INSERT INTO print_class VALUES (3, 'Hot kitchen'), (5, 'Cold kitchen')"));
}

// Rebuilds each order table without altering a row, which makes the server drop the change time it
// keeps for it. Followed by tick(), it lets the next probe react to later writes only.
void forgetChangeTimes()
{
    for (const char* table : {"order_detail", "history_order_detail", "order_head", "history_order_head"})
        TestPosDb::instance().exec(QStringLiteral("ALTER TABLE %1 FORCE").arg(QLatin1String(table)));
}

void dishesWithOneLineEach(int n, int first, int minutesAgo)
{
    for (int i = first; i < first + n; ++i) {
        dish(i, QStringLiteral("菜%1").arg(i), QStringLiteral("Dish %1").arg(i));
        order(100 + i, QStringLiteral("T%1").arg(i));
        line(1000 + i, 100 + i, i, 1, 0, minutesAgo);
    }
}
}  // namespace posdata
