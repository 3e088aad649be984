// CQuorvelDlg: construction, start-up stages, geometry, painting, destruction.
#include "board/QuorvelDlg.h"

#include "app/ErrorLog.h"
#include "app/Guard.h"
#include "app/LanguageTable.h"
#include "app/Log.h"
#include "board/BoardLayout.h"
#include "board/ControlIds.h"
#include "board/ServingActions.h"
#include "board/rules/FontMeasurer.h"
#include "board/rules/Numbers.h"
#include "controls/MessageBox.h"
#include "controls/RoundButton2.h"
#include "db/DBSelect.h"
#include "db/DbErrorNotifier.h"
#include "db/ProgramTables.h"
#include "platform/Launcher.h"
#include "platform/ProcessList.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace {
const char* const kModule = "QuorvelDlg";

// The process clock of the scanner rule: milliseconds since the program started, monotonic.
// It starts while the program loads, not at its first reading: the first reading comes with the first key or search change, and a
// clock that only started then read 0 there, which made the first Enter look like the end of
// a barcode scanner's burst.
const QElapsedTimer g_processClock = [] {
    QElapsedTimer t;
    t.start();
    return t;
}();

qint64 processMilliseconds() { return g_processClock.elapsed(); }

board::ScreenInfo primaryScreenInfo(const QWidget* w)
{
    board::ScreenInfo s;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        s.width = screen->geometry().width();
        s.height = screen->geometry().height();
        s.workAreaHeight = screen->availableGeometry().height();
    }
    s.captionHeight = w->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    s.frameHeight = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return s;
}

std::atomic<bool> g_databaseAvailable{false};

}  // namespace

void board::AfterDatabaseSettingsTool()
{
    // The station's choices stay as stored (the screen size among them, so no first-run
    // dialog follows); only a list that holds nothing yet is filled with every class or
    // printer of the database, as for a new station.
    SetingIniInfo record;
    LoadSetingIniInfo(record, false);
    CDBSelect db;
    if (db.Connect()) {
        if (record.ClassListChecked.empty()) {
            std::deque<PrintClassInfo> classes;
            if (db.SelectInfoFromPrintClass(classes))
                for (const PrintClassInfo& c : classes)
                    record.ClassListChecked.push_back(qv::ToInt(c.print_class_id));
        }
        if (record.PrinterListChecked.empty()) {
            std::deque<PrintDeviceInfo> printers;
            if (db.SelectInfoFromPrint_devices(printers))
                for (const PrintDeviceInfo& p : printers)
                    record.PrinterListChecked.push_back(qv::ToInt(p.print_device_id));
        }
    }
    if (!WriteSetingIniInfo(record))
        QV_ERROR(kModule, "the settings after the database settings tool could not be written");
}

namespace {

// The program's icon when the station folder brings none: a serving bell on a dark tile.
QIcon drawnIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1d, 0x2b, 0x3a));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.setBrush(QColor(0xf3, 0x9c, 0x12));
    p.drawChord(QRectF(12, 16, 40, 40), 0, 180 * 16);  // the bell's dome
    p.drawRect(QRectF(8, 36, 48, 6));  // its plate
    p.drawEllipse(QRectF(28, 11, 8, 8));  // the knob
    p.end();
    return QIcon(pixmap);
}

// [FONT] sizes are used as pixel heights: keep them where a font can be made and drawn.
// A size that gives no font at all (text, 0, negative) counts as the default 20.
int saneTextSize(int size) { return size < 1 ? 20 : std::min(size, 300); }
}  // namespace

void board::SetDatabaseAvailable(bool available) { g_databaseAvailable = available; }
bool board::DatabaseAvailable() { return g_databaseAvailable; }

CQuorvelDlg::CQuorvelDlg(BoardEnvironment environment, QWidget* parent) : QDialog(parent), m_env(std::move(environment))
{
    m_strBaseFolder = m_env.baseFolder.isEmpty() ? QDir::currentPath() : m_env.baseFolder;
    if (!m_env.processClockMs)
        m_env.processClockMs = processMilliseconds;
    m_processClockMs = [this] { return m_env.processClockMs(); };
    if (m_env.clock) {
        m_clock = m_env.clock;
    } else {
        // The time-out test asks for the time once per order line; the system's local time
        // costs a time-zone file check each time, so one reading serves for 100 ms.
        m_clock = [cache = std::make_shared<std::pair<QElapsedTimer, QDateTime>>()] {
            if (!cache->first.isValid() || cache->first.elapsed() >= 100) {
                cache->second = QDateTime::currentDateTime();
                cache->first.start();
            }
            return cache->second;
        };
    }
    m_sound = m_env.sound;
    if (!m_sound)
        m_sound = std::make_shared<board::QtBoardSound>(this);
    if (!m_env.plainMessage)
        m_env.plainMessage = [](const QString& text) { ShowPlainMessage(text); };

    setObjectName(QStringLiteral("102"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    m_getText = [](unsigned id) { return GetText(static_cast<int>(id)); };
    m_messageBox = [](const QString& text, bool okCancel) {
        return okCancel ? ShowMsgBoxOkCancel(text) : ShowMsgBoxOk(text);
    };

    for (int id = 1; id <= kChangeProbeTimer; ++id) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("timer%1").arg(id));
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
        m_timers[static_cast<size_t>(id)] = timer;
    }
    createControls();
    m_serving = std::make_unique<ServingActions>(*this, *this);
    qApp->installEventFilter(this);
}

CQuorvelDlg::~CQuorvelDlg()
{
    qApp->removeEventFilter(this);
    qv::db::setErrorNotifier({});
    // The print worker loops while m_bRunning is set; clearing it is its stop signal. It
    // uses the queue, so it has ended before the board's storage goes.
    m_bRunning = false;
    if (m_env.stopPrinting)
        m_env.stopPrinting();
    m_hostwickWaiter.stop();
    m_measurer = nullptr;
}

QString CQuorvelDlg::text(unsigned id) const { return GetText(static_cast<int>(id)); }

QString CQuorvelDlg::skinFolder() const { return QDir(m_strBaseFolder).filePath(board::SkinFolderName(m_bSkin1920)); }

QTimer* CQuorvelDlg::boardTimer(int id) const
{
    return id >= 1 && id <= kChangeProbeTimer ? m_timers[static_cast<size_t>(id)] : nullptr;
}

CRoundButton2* CQuorvelDlg::dishButton(int slot) const
{
    return slot >= 0 && slot < board::kDishSlots ? m_btnDish[static_cast<size_t>(slot)] : nullptr;
}

bool CQuorvelDlg::OnInitDialog()
{
    if (m_bInitialised)
        return true;
    m_bInitialised = true;
    QV_INFO(kModule, "OnInitDialog start ");

    // 1. The controls of the window exist since construction. Database failures that the
    // operator must see (connection and network errors) open the program's message box.
    QV_INFO(kModule, "OnInitDialog 1 ");
    qv::db::setErrorNotifier([this](const QString& message) {
        // While the outage mark stands, the periodic refresh opens no box; an operator
        // action that fails shows one.
        auto show = [this](const QString& text) {
            if (m_outage.allowErrorBox())
                ShowMsgBoxOk(text);
            else
                QV_INFO(kModule, "error box left out, the outage mark says it: " << text);
        };
        // Workers (the settings tool's follow-up, the print worker) read the database too;
        // their failures are shown by the user-interface thread, without waiting for it.
        if (QThread::currentThread() == qApp->thread())
            show(message);
        else
            QMetaObject::invokeMethod(
                this, [show, message] { show(message); }, Qt::QueuedConnection);
    });
    // 2. The About entry (command 16) lives in the window's context menu.
    QV_INFO(kModule, "OnInitDialog 2 ");
    // 3. Icon.
    QV_INFO(kModule, "OnInitDialog 3 ");
    const QString iconPath = QDir(m_strBaseFolder).filePath(QStringLiteral("Icon/Quorvel.png"));
    setWindowIcon(QFile::exists(iconPath) ? QIcon(iconPath) : drawnIcon());
    // 4. Title.
    QV_INFO(kModule, "OnInitDialog 4 ");
    setWindowTitle(QStringLiteral("%1 Version %2").arg(GetText(204), QStringLiteral(QUORVEL_VERSION)));
    // 5. Text sizes.
    QV_INFO(kModule, "OnInitDialog 5 ");
    readFontSizes();
    // 6. Settings and the dish attributes the buttons show.
    QV_INFO(kModule, "OnInitDialog 6 ");
    loadSettings();
    // 7. Geometry and background.
    QV_INFO(kModule, "OnInitDialog 7 ");
    applyWindowGeometry();
    loadBackground();
    // 8. Controls.
    QV_INFO(kModule, "OnInitDialog 8 ");
    SetControlPos(false);
    BeautifyButton();
    findChild<QLabel*>(board::ids::name(board::ids::kTablesLabel))->setText(GetText(139));
    findChild<QLabel*>(board::ids::name(board::ids::kSearchLabel))->setText(GetText(136));
    m_editSearch->setFocus();
    update();
    // 9.-11. Database, catalogue, order window.
    QV_INFO(kModule, "OnInitDialog 9 ");
    checkDatabase();
    // 12. Measuring fonts.
    createMeasuringFonts();
    QV_INFO(kModule, "OnInitDialog end ");
    return true;
}

void CQuorvelDlg::readFontSizes()
{
    m_bFastRefresh = ReadConfigFastRefresh();
    m_serving->setDoubleTapMs(ReadConfigDoubleTapMs());
    const ConfigFontSizes sizes = ReadConfigFontSizes();
    m_fontSizes.operate = saneTextSize(sizes.operate_button_textsize);
    m_fontSizes.dish = saneTextSize(sizes.dish_button_textsize);
    m_fontSizes.table = saneTextSize(sizes.table_button_textsize);
    m_fontSizes.desk = saneTextSize(sizes.desk_button_textsize);
    m_fontSizes.tableDish = saneTextSize(sizes.table_dish_button_textsize);
}

void CQuorvelDlg::loadSettings()
{
    m_SetingIniInfo = SetingIniInfo{};
    LoadSetingIniInfo(m_SetingIniInfo, true);
    m_d_DishAttributeEntry.clear();
    LoadDishAttributeEntries(m_d_DishAttributeEntry, LanguageTable().languageName());
    m_strLanguageName = LanguageTable().languageName();
    m_bShowItemName1 = m_bShowItemName2 = m_bShowQuantity = m_bAnyDishAttribute = false;
    int position = 0;
    for (int index : m_SetingIniInfo.d_DishAttributeList) {
        QV_INFO(kModule, "nSubItem = " << position);
        QV_INFO(kModule, "m_SetingIniInfo.d_DishAttributeList[nSubItem] = " << index);
        ++position;
        if (index < 0 || index >= static_cast<int>(m_d_DishAttributeEntry.size()))
            continue;
        m_bAnyDishAttribute = true;
        const QString& field = m_d_DishAttributeEntry[static_cast<size_t>(index)].sqlField;
        if (field == QLatin1String("quantity"))
            m_bShowQuantity = true;
        else if (field == QLatin1String("item_name1"))
            m_bShowItemName1 = true;
        else if (field == QLatin1String("item_name2"))
            m_bShowItemName2 = true;
    }
}

void CQuorvelDlg::applyWindowGeometry()
{
    const board::ScreenInfo screen = m_env.screen ? *m_env.screen : primaryScreenInfo(this);
    const board::WindowGeometry g =
        board::ComputeWindowGeometry(screen, m_SetingIniInfo.FullScreen, m_SetingIniInfo.CXSCREEN);
    m_nClientWidth = g.clientWidth;
    m_nClientHeight = g.clientHeight;
    m_bSkin1920 = g.skin1920;
    // Full screen keeps the screen size as the size a resize puts back.
    m_nWindowWidth = g.windowWidth;
    m_nWindowHeight = g.windowHeight;
    if (g.fullScreen) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setGeometry(0, 0, g.clientWidth, g.clientHeight);
        setWindowState(Qt::WindowFullScreen);
    } else {
        move(0, 0);
        resize(g.clientWidth, g.clientHeight);
    }
}

void CQuorvelDlg::loadBackground()
{
    m_hBackground.reset();
    m_nBackgroundWidth = m_nBackgroundHeight = 0;
    m_backgroundScaled = QPixmap();
    QImage image(QDir(skinFolder()).filePath(QStringLiteral("backgroud.png")));
    if (image.isNull())
        return;
    m_nBackgroundWidth = image.width();
    m_nBackgroundHeight = image.height();
    m_hBackground = std::move(image);
}

void CQuorvelDlg::checkDatabase()
{
    CDBSelect db;
    if (!db.Connect()) {
        LogFunLine("CQuorvelDlg::OnInitDialog", __LINE__);
        QV_ERROR(kModule, "fun CQuorvelDlg::OnInitDialog  line " << __LINE__);
        if (ShowMsgBoxOkCancel(GetText(159)) == 1)
            startHostwickAndWait();
        return;
    }
    const bool details = db.CheckOrderDetailColumns();
    const bool history = db.CheckHistoryOrderDetailColumns();
    if (!details || !history) {
        ShowMsgBoxOkCancel(GetText(158));
        return;
    }
    startBoardTimer(1, 200);
    m_bDBConnected = 1;
    QV_INFO(kModule, "SetTimer - " << 1 << " (200) ");
    QV_INFO(kModule, "SetTimer - " << 2);
    if (m_bFastRefresh) {
        startBoardTimer(kChangeProbeTimer, 1000);
        QV_INFO(kModule, "SetTimer - " << kChangeProbeTimer << " (1000) fast refresh");
    }

    QV_INFO(kModule, "OnInitDialog 10 ");
    loadCatalogue(db);
    QV_INFO(kModule, "OnInitDialog 11 ");
    startOrderWindow(db);
}

void CQuorvelDlg::loadCatalogue(CDBSelect& db)
{
    board::SetDatabaseAvailable(true);
    m_d_Condiment.clear();
    db.SelectAllCondimentFromMenu_Item(m_d_Condiment);
    m_d_PrintClass.clear();
    const std::vector<int> ids(m_SetingIniInfo.ClassListChecked.begin(), m_SetingIniInfo.ClassListChecked.end());
    if (!ids.empty())
        db.SelectInfoFromPrintClass(ids, m_d_PrintClass);
    m_strPrintClassList.clear();
    const bool allClasses = std::find(ids.begin(), ids.end(), 0) != ids.end();
    if (!allClasses) {
        // Ids go into a statement: keep them integers.
        QStringList list;
        for (const PrintClassInfo& c : m_d_PrintClass)
            list << QString::number(qv::ToInt(c.print_class_id));
        m_strPrintClassList = list.join(QLatin1Char(','));
    }
}

void CQuorvelDlg::startOrderWindow(CDBSelect& db)
{
    const int hours = qv::ToInt(m_SetingIniInfo.DetailTime);
    const QDateTime start = m_clock().addSecs(-static_cast<qint64>(hours) * 3600);
    m_SetingIniInfo.DetailTime = start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    db.LoadMacros();
    db.LoadItemNames();
    m_serving->setItemNameTable(&qv::db::itemNameTable());
    db.Close();
    m_bRunning = true;
    if (m_env.startPrinting)
        m_env.startPrinting(*this);
}

namespace {
// A rebuild measures every quantity text of the board, and those are a few short texts
// ("x1", "x2", "1.50×", ...) over and over: remember each width once per font.
class CachedMeasurer : public ITextMeasurer {
public:
    explicit CachedMeasurer(const ITextMeasurer& measurer) : m_measurer(measurer) {}
    int textWidth(const QString& text, MeasureFont font) const override
    {
        auto& cache = m_cache[static_cast<size_t>(font) % m_cache.size()];
        const auto found = cache.constFind(text);
        if (found != cache.constEnd())
            return *found;
        if (cache.size() > 4096)
            cache.clear();  // table names and minutes vary; stay small
        const int width = m_measurer.textWidth(text, font);
        cache.insert(text, width);
        return width;
    }

private:
    const ITextMeasurer& m_measurer;
    mutable std::array<QHash<QString, int>, 4> m_cache;
};
}  // namespace

void CQuorvelDlg::createMeasuringFonts()
{
    m_fontMeasure = std::make_unique<FontMeasurer>(m_fontSizes, m_nClientHeight);
    m_cachedMeasure = std::make_unique<CachedMeasurer>(*m_fontMeasure);
    m_measurer = m_cachedMeasure.get();
}

void CQuorvelDlg::startHostwickAndWait()
{
    if (m_env.startDatabaseSettingsTool) {
        m_env.startDatabaseSettingsTool();
        return;
    }
    if (!qv::platform::startDetached(QStringLiteral("Hostwick")))
        return;
    // Wait for the tool to end on a worker; its follow-up settings rewrite only touches
    // files and a connection of its own. The new values count from the next start. The
    // follow-up tries the database itself, so the wait has no connection step.
    qv::settings::HostwickWaiter::Steps steps;
    steps.isToolRunning = [] { return qv::platform::isProcessRunning(QStringLiteral("Hostwick")); };
    m_hostwickWaiter.start(std::move(steps), [](bool) { board::AfterDatabaseSettingsTool(); });
}

void CQuorvelDlg::showAbout()
{
    QDialog about(this);
    about.setObjectName(QStringLiteral("100"));
    about.setWindowTitle(GetText(101).remove(QStringLiteral("(&A)")).remove(QStringLiteral("...")));
    auto* layout = new QVBoxLayout(&about);
    auto* icon = new QLabel(&about);
    icon->setPixmap(windowIcon().pixmap(32, 32));
    layout->addWidget(icon);
    layout->addWidget(new QLabel(QStringLiteral("Quorvel 1.0"), &about));
    auto* ok = new QPushButton(QStringLiteral("OK"), &about);
    connect(ok, &QPushButton::clicked, &about, &QDialog::accept);
    layout->addWidget(ok);
    about.exec();
}

void CQuorvelDlg::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    QAction* about = menu.addAction(GetText(101));
    about->setData(board::ids::kAboutCommand);
    connect(about, &QAction::triggered, this, &CQuorvelDlg::showAbout);
    menu.exec(e->globalPos());
}

void CQuorvelDlg::paintEvent(QPaintEvent*)
{
    if (!m_hBackground)
        return;  // no background picture: nothing is erased
    if (m_backgroundScaled.size() != QSize(m_nClientWidth, m_nClientHeight))
        m_backgroundScaled = QPixmap::fromImage(
            m_hBackground->scaled(m_nClientWidth, m_nClientHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backgroundScaled);
}

void CQuorvelDlg::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (!m_bRunning || m_bRestoringSize || isFullScreen())
        return;
    if (size() == QSize(m_nClientWidth, m_nClientHeight) && pos() == QPoint(0, 0))
        return;
    // The operator cannot resize or move the board: put it back and lay it out again.
    m_bRestoringSize = true;
    move(0, 0);
    resize(m_nClientWidth, m_nClientHeight);
    SetControlPos(true);
    // SetControlPos dresses the grid in the plain dish pictures: show the page as it was.
    if (!m_d_ShowDishButton.empty())
        ShowDishPage();
    m_bRestoringSize = false;
}

void CQuorvelDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_bInitialised)
        OnInitDialog();
}

void CQuorvelDlg::closeEvent(QCloseEvent* e)
{
    // The close box ends the program through the cancel command.
    e->accept();
    OnBnClickedCancel();
}

void CQuorvelDlg::reject()
{
    // Esc never reaches here (the key filter swallows it); a reject is the cancel command.
    OnBnClickedCancel();
}
