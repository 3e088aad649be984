// The start-up sequence with its hooks wired by the test: first-run dialog, language,
// single-instance check, logging banner, board run and shutdown order.
#include "TempFolder.h"

#include "app/LanguageTable.h"
#include "app/QuorvelApp.h"
#include "platform/SingleInstance.h"
#include "settings/SettingsStore.h"

#include <QStringEncoder>
#include <locale>
#include <vector>

namespace {
// Runs the start-up sequence in CQuorvelApp::InitInstance with hooks that record calls instead of
// opening windows. The fixture makes one temporary folder both the working folder and TMPDIR, so
// settings, language files, trace log and instance lock belong to the running test. The hooks and
// RecordingBoard add their steps to a Recorder, and the tests compare that list to prove the order
// of the steps. Every InitInstance call here is expected to return false, whether the board ran or
// not.
QByteArray utf16le(const QString& text)
{
    QStringEncoder enc(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(enc.encode(text));
}

// The pattern puts the level before the message, so the banner is found as INFO, a space and the
// banner text.
const char* kTraceProperties =
    "log4cplus.logger.pos=INFO, F\n"
    "log4cplus.additivity.pos=false\n"
    "log4cplus.appender.F=log4cplus::FileAppender\n"
    "log4cplus.appender.F.File=trace.log\n"
    "log4cplus.appender.F.layout=log4cplus::PatternLayout\n"
    "log4cplus.appender.F.layout.ConversionPattern=%p %m%n\n";

// The hooks and the board keep references to it, so a test declares it before the app and it
// outlives both.
struct Recorder {
    std::vector<std::string> events;
    int firstRunCalls = 0;
    std::vector<QString> alreadyRunningTexts;
    SetingIniInfo boardSettings;
    // Copy of the trace log taken while the board is being created: what it contains was written
    // before the board existed.
    QByteArray traceAtBoardStart;
};

class RecordingBoard : public IBoardSession {
public:
    explicit RecordingBoard(Recorder& r) : m_r(r) {}
    // Recording the destructor shows whether the worker was stopped before the board was released.
    ~RecordingBoard() override { m_r.events.push_back("destroy"); }
    void runModal() override { m_r.events.push_back("run"); }
    void stopPrintWorker() override { m_r.events.push_back("stop"); }

private:
    Recorder& m_r;
};

class QuorvelAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The instance lock lives in the temporary folder: keep it private to this test.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_folder.path().toLocal8Bit());
        m_folder.write(QStringLiteral("log4cplus.properties"), kTraceProperties);
    }
    void TearDown() override
    {
        // An unset variable reads as empty, so an empty saved value means removing TMPDIR again.
        if (m_oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }

    // The optional firstRun runs after the call is recorded and stands for what the user does in
    // the dialog. It is empty by default and is tested first, because calling an empty
    // std::function throws.
    QuorvelAppHooks hooks(Recorder& r, std::function<void()> firstRun = {})
    {
        QuorvelAppHooks h;
        h.runFirstRunSettings = [&r, firstRun] {
            ++r.firstRunCalls;
            r.events.push_back("first-run");
            if (firstRun)
                firstRun();
        };
        h.showAlreadyRunning = [&r](const QString& text) { r.alreadyRunningTexts.push_back(text); };
        h.createBoard = [this, &r](const SetingIniInfo& s) -> std::unique_ptr<IBoardSession> {
            r.events.push_back("create");
            r.boardSettings = s;
            r.traceAtBoardStart = m_folder.read(QStringLiteral("trace.log"));
            return std::make_unique<RecordingBoard>(r);
        };
        return h;
    }

    WorkingFolder m_folder;
    QByteArray m_oldTmp;
};

TEST_F(QuorvelAppTest, FirstRunDialogOnlyWithoutSavedScreenSize)
{
    struct Case {
        const char* name;
        const char* ini;  // nullptr: no SetSystem.ini at all
        int firstRunCalls;
        int boardWidth, boardHeight;
    };
    // The dialog is due when either size is missing or 0. Missing keys still give the board 1366 x
    // 768, so the choice cannot rest on the values alone, while a saved 0 reaches the board as 0
    // because this dialog saves nothing.
    const Case cases[] = {
        {"no settings file", nullptr, 1, 1366, 768},
        {"no screen keys", "[SETING]\nTimeOut=5\n", 1, 1366, 768},
        {"height 0", "[SETING]\nCXSCREEN=1366\nCYSCREEN=0\n", 1, 1366, 0},
        {"width 0", "[SETING]\nCXSCREEN=0\nCYSCREEN=768\n", 1, 0, 768},
        {"both saved", "[SETING]\nCXSCREEN=1920\nCYSCREEN=1080\n", 0, 1920, 1080},
    };
    for (const Case& c : cases) {
        // The first case needs the file to be absent, and no case may see the settings of the one
        // before.
        QFile::remove(m_folder.file(QStringLiteral("SetSystem.ini")));
        if (c.ini)
            m_folder.write(QStringLiteral("SetSystem.ini"), c.ini);
        Recorder r;
        CQuorvelApp app(hooks(r));
        EXPECT_FALSE(app.InitInstance()) << c.name;
        EXPECT_EQ(r.firstRunCalls, c.firstRunCalls) << c.name;
        EXPECT_EQ(r.boardSettings.CXSCREEN, c.boardWidth) << c.name;
        EXPECT_EQ(r.boardSettings.CYSCREEN, c.boardHeight) << c.name;
    }
}

TEST_F(QuorvelAppTest, BoardRunsWithValuesSavedByFirstRunDialog)
{
    Recorder r;
    // This runs inside InitInstance. The board can only get 1920 x 1080 if the settings are read
    // again after the dialog, as the defaults are 1366 x 768. RefreshTime is saved as the number
    // 30 and comes back as text.
    CQuorvelApp app(hooks(r, [] {
        SettingsDialogValues v;
        v.CXSCREEN = 1920;
        v.CYSCREEN = 1080;
        v.RefreshTime = 30;
        EXPECT_TRUE(SaveSettingsFromDialog(v));
    }));
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(r.firstRunCalls, 1);
    EXPECT_EQ(r.boardSettings.CXSCREEN, 1920);
    EXPECT_EQ(r.boardSettings.CYSCREEN, 1080);
    EXPECT_EQ(r.boardSettings.RefreshTime, QStringLiteral("30"));
}

TEST_F(QuorvelAppTest, BannerThenBoardThenWorkerStoppedBeforeRelease)
{
    m_folder.write(QStringLiteral("SetSystem.ini"), "[SETING]\nCXSCREEN=1366\nCYSCREEN=768\n");
    try {
        // The constructor throws runtime_error on a system without this locale; the test then goes
        // on with the locale it had.
        std::locale::global(std::locale("C.UTF-8"));  // start from a non-classic global locale
    } catch (const std::runtime_error&) {
    }
    Recorder r;
    {
        CQuorvelApp app(hooks(r));
        EXPECT_FALSE(app.InitInstance());
    }
    EXPECT_EQ(r.events, (std::vector<std::string>{"create", "run", "stop", "destroy"}));
    EXPECT_TRUE(r.traceAtBoardStart.contains(QByteArray("INFO ") + CQuorvelApp::kStartBanner + "\n"));
    // The name "C" means that start-up put the classic locale back as the global one.
    EXPECT_EQ(std::locale().name(), "C");
    EXPECT_TRUE(r.alreadyRunningTexts.empty());
}

TEST_F(QuorvelAppTest, BannerHasTheAgreedShape)
{
    const std::string banner = CQuorvelApp::kStartBanner;
    // The two rows of stars differ in length: 23 before the text and 26 after it, 58 characters in
    // all.
    EXPECT_EQ(banner, std::string(23, '*') + "ORB Start" + std::string(26, '*'));
}

TEST_F(QuorvelAppTest, SecondInstanceShowsText160OnceAndStops)
{
    // Text 160 comes through the language table of the chosen language.
    m_folder.write(QStringLiteral("SetSystem.ini"), "[SETING]\nLanguage=1\nCXSCREEN=1366\nCYSCREEN=768\n");
    m_folder.write(QStringLiteral("Languages/简体中文.lng"), utf16le(QStringLiteral("[STRING_TABLE]\n160=already running 160\n")));
    // Stands for a station already running. SetUp has set TMPDIR by now, so this lock and the
    // app's own use the same folder.
    qv::platform::SingleInstanceLock first{QString::fromLatin1(CQuorvelApp::kInstanceLockName)};
    ASSERT_EQ(first.tryAcquire(), qv::platform::SingleInstanceLock::Result::Acquired);

    Recorder r;
    CQuorvelApp app(hooks(r));
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(r.alreadyRunningTexts.size(), 1u);
    EXPECT_EQ(r.alreadyRunningTexts[0], QStringLiteral("already running 160"));
    EXPECT_EQ(r.events, std::vector<std::string>{});
    // The refused start must end before the banner is logged.
    EXPECT_FALSE(m_folder.read(QStringLiteral("trace.log")).contains("ORB Start"));
    // The refused app must not release a lock that it does not own.
    EXPECT_TRUE(first.isHeld());
}

TEST_F(QuorvelAppTest, FirstRunDialogStillComesBeforeTheSingleInstanceCheck)
{
    qv::platform::SingleInstanceLock first{QString::fromLatin1(CQuorvelApp::kInstanceLockName)};
    ASSERT_EQ(first.tryAcquire(), qv::platform::SingleInstanceLock::Result::Acquired);
    Recorder r;
    CQuorvelApp app(hooks(r));
    EXPECT_FALSE(app.InitInstance());
    // No settings file exists, so the dialog is due; "create" is absent because the lock check
    // then ends the start.
    EXPECT_EQ(r.events, std::vector<std::string>{"first-run"});
    EXPECT_EQ(r.alreadyRunningTexts.size(), 1u);
}

TEST_F(QuorvelAppTest, LanguageValueChoosesTheFile)
{
    struct Case {
        const char* value;
        const char* file;
    };
    // Leading digits count, so "2abc" is read as 2. Text without a number gives no file, and is
    // not taken as 0, which would choose English.
    const Case cases[] = {{"0", "English"}, {"1", "简体中文"}, {"2", "繁體中文"}, {"3", ""},
                          {"-1", ""},       {"", ""},          {"  ", ""},          {"2abc", "繁體中文"}};
    for (const Case& c : cases)
        EXPECT_EQ(CQuorvelApp::LanguageFileNameFor(QString::fromUtf8(c.value)), QString::fromUtf8(c.file)) << c.value;
}

TEST_F(QuorvelAppTest, LanguageTwoLoadsTraditionalChineseFile)
{
    m_folder.write(QStringLiteral("SetSystem.ini"), "[SETING]\nLanguage=2\nCXSCREEN=1366\nCYSCREEN=768\n");
    m_folder.write(QStringLiteral("Languages/繁體中文.lng"), utf16le(QStringLiteral("[STRING_TABLE]\n204=上菜管理系統ORB test\n")));
    Recorder r;
    QString titleAtBoard;
    QuorvelAppHooks h = hooks(r);
    // The original hook is copied out before it is replaced; the wrapper would otherwise call
    // itself.
    auto create = h.createBoard;
    h.createBoard = [&](const SetingIniInfo& s) {
        // Reading the text here, through the global GetText, proves that the language was loaded
        // before the board is created.
        titleAtBoard = GetText(204);
        return create(s);
    };
    CQuorvelApp app(std::move(h));
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(titleAtBoard, QStringLiteral("上菜管理系統ORB test"));
    EXPECT_EQ(LanguageTable().languageName(), QStringLiteral("繁體中文"));
}

TEST_F(QuorvelAppTest, MissingLoggingConfigurationDoesNotStopStartUp)
{
    // SetUp wrote this file for every test, so it has to be removed again.
    QFile::remove(m_folder.file(QStringLiteral("log4cplus.properties")));
    m_folder.write(QStringLiteral("SetSystem.ini"), "[SETING]\nCXSCREEN=1366\nCYSCREEN=768\n");
    Recorder r;
    CQuorvelApp app(hooks(r));
    EXPECT_FALSE(app.InitInstance());
    // The app still exists at this point, so "destroy" in the list shows that InitInstance itself
    // releases the board.
    EXPECT_EQ(r.events, (std::vector<std::string>{"create", "run", "stop", "destroy"}));
}

TEST_F(QuorvelAppTest, UnusableLockFileDoesNotKeepTheStationFromRunning)
{
    m_folder.write(QStringLiteral("SetSystem.ini"), "[SETING]\nCXSCREEN=1366\nCYSCREEN=768\n");
    // A folder with the lock file's name keeps the lock from being opened. That is a different
    // outcome from a lock held by another station, so no message appears and the board runs.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("KESTRAVO_KDS_CLIENT.lock")));
    Recorder r;
    CQuorvelApp app(hooks(r));
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(r.alreadyRunningTexts.empty());
    EXPECT_EQ(r.events, (std::vector<std::string>{"create", "run", "stop", "destroy"}));
}

TEST_F(QuorvelAppTest, NoBoardHookEndsQuietly)
{
    m_folder.write(QStringLiteral("SetSystem.ini"), "[SETING]\nCXSCREEN=1366\nCYSCREEN=768\n");
    // No hook is set at all. The saved sizes keep the dialog from being due, so the start gets as
    // far as the missing createBoard.
    CQuorvelApp app;
    EXPECT_FALSE(app.InitInstance());
}
}  // namespace
