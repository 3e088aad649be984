#include "app/QuorvelApp.h"
#include "app/LanguageTable.h"
#include "app/Log.h"
#include "app/LogSetup.h"
#include "app/TextNumbers.h"
#include "db/ConnectionTimeouts.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "platform/StationFolder.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QMessageBox>
#include <cstdio>

CQuorvelApp::CQuorvelApp(QuorvelAppHooks hooks)
    : m_hooks(std::move(hooks))
{
}

CQuorvelApp::~CQuorvelApp() = default;

QString CQuorvelApp::LanguageFileNameFor(const QString& languageValue)
{
    if (languageValue.trimmed().isEmpty())
        return {};
    const int language = qv::ToInt(languageValue);
    return language >= 0 && language <= 2 ? LanguageNameOf(language) : QString();
}

void CQuorvelApp::ShowAlreadyRunningBox(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void CQuorvelApp::ApplyDatabaseTimeouts()
{
    const ConfigDatabaseTimeouts configured = ReadConfigDatabaseTimeouts();
    qv::db::ConnectionTimeouts timeouts;
    if (configured.loginSeconds > 0)
        timeouts.loginSeconds = configured.loginSeconds;
    if (configured.readSeconds > 0)
        timeouts.readSeconds = configured.readSeconds;
    if (configured.writeSeconds > 0)
        timeouts.writeSeconds = configured.writeSeconds;
    qv::db::setConnectionTimeouts(timeouts);
}

bool CQuorvelApp::InitInstance()
{
    // The trace log is ready before anything could write to it (the first-run dialog and
    // its database reads do); the start banner still waits for the single-instance check.
    const qv::log::LogSetup logSetup =
        qv::log::configureTraceLog(qv::platform::stationDataFolder(), qv::platform::programFolder());
    for (const QString& refused : logSetup.refusedFiles)
        std::fprintf(stderr, "Quorvel: the trace file %s is a symbolic link; it is not written\n",
                     QFile::encodeName(refused).constData());

    // Before anything can open a connection (the first-run settings dialog lists printers).
    ApplyDatabaseTimeouts();
    // Settings as the first run sees them: no saved screen size reads as 0.
    SetingIniInfo settings;
    LoadSetingIniInfo(settings, false);

    const QString language = LanguageFileNameFor(settings.Language);
    if (!language.isEmpty())
        LanguageTable().LoadLanguage(language);

    if (settings.CXSCREEN == 0 || settings.CYSCREEN == 0) {
        if (m_hooks.runFirstRunSettings)
            m_hooks.runFirstRunSettings();
    }

    // What the rest of the program runs with.
    settings = SetingIniInfo();
    LoadSetingIniInfo(settings, true);

    // A second start ends here, before any log record or database access. A lock that
    // cannot be had at all (no temporary folder) does not keep the station from running.
    m_instanceLock = std::make_unique<qv::platform::SingleInstanceLock>(QString::fromLatin1(kInstanceLockName));
    if (m_instanceLock->tryAcquire() == qv::platform::SingleInstanceLock::Result::AlreadyHeld) {
        m_instanceLock.reset();
        const QString text = GetText(160);
        if (m_hooks.showAlreadyRunning)
            m_hooks.showAlreadyRunning(text);
        else
            ShowAlreadyRunningBox(text);
        return false;
    }

    QV_INFO("Quorvel", kStartBanner);

    if (m_hooks.createBoard) {
        std::unique_ptr<IBoardSession> board = m_hooks.createBoard(settings);
        if (board) {
            board->runModal();
            board->stopPrintWorker();
            board.reset();
        }
    }
    return false;
}
