#pragma once
// The application object: prepares the process, runs the serving board as one modal
// dialog and tears down when it closes.
//
// What blocks or needs windows goes through hooks that main() wires: the first-run
// settings dialog, the "already running" notice, and the board. Tests wire their own.
#include "board/BoardSession.h"
#include "settings/SetingIniInfo.h"

#include <QString>
#include <functional>
#include <memory>

namespace qv::platform {
class SingleInstanceLock;
}

struct QuorvelAppHooks {
    // Runs the settings dialog modally in first-run mode. Default: nothing.
    std::function<void()> runFirstRunSettings;
    // Shows the "already running" text in a modal box with an OK button only.
    std::function<void(const QString& text)> showAlreadyRunning;
    // Builds the board for the settings the rest of the program runs with.
    std::function<std::unique_ptr<IBoardSession>(const SetingIniInfo& settings)> createBoard;
};

class CQuorvelApp {
public:
    static constexpr const char* kInstanceLockName = "KESTRAVO_KDS_CLIENT";
    static constexpr const char* kStartBanner = "***********************ORB Start**************************";

    explicit CQuorvelApp(QuorvelAppHooks hooks = {});
    ~CQuorvelApp();

    // The whole run. Always false: nothing follows the board.
    bool InitInstance();

    // The language file chosen by a Language value: "English", "简体中文", "繁體中文";
    // empty (built-in texts) for any other value, an empty one included.
    static QString LanguageFileNameFor(const QString& languageValue);
    // The database time-outs of config.ini [DB] (the program's defaults for keys left out)
    // for every connection of the process.
    static void ApplyDatabaseTimeouts();

    // Defaults used when a hook is not wired.
    static void ShowAlreadyRunningBox(const QString& text);

private:
    QuorvelAppHooks m_hooks;
    // Held from the single-instance check until the process ends.
    std::unique_ptr<qv::platform::SingleInstanceLock> m_instanceLock;
};
