#pragma once
// The real settings dialog under Qt's offscreen platform: a working folder of its own
// (SetSystem.ini, config.ini), a program folder with a dish attribute file, the private
// POS database with three stations and two printers, message boxes answered by hooks and
// recorded, and a database settings tool that only pretends to run.
#include "TempFolder.h"

#include "settings/SetingIniInfo.h"
#include "settings/dialog/SetSystemDlg.h"

#include <QStringList>
#include <atomic>
#include <memory>

class QLineEdit;

class SetSystemDlgRig {
public:
    SetSystemDlgRig();
    ~SetSystemDlgRig();

    // SetSystem.ini as the test wants it ([SETING] added in front).
    void writeSettings(const QByteArray& body) const;
    SetingIniInfo saved() const;  // read back by the settings store
    bool settingsFileExists() const;
    QByteArray settingsFile() const;

    // Builds the dialog and runs its opening (what DoModal does before the modal loop).
    CSetSystemDlg& open(bool firstRun = false);
    CSetSystemDlg& dialog() { return *m_dialog; }
    template <class W> W* control(int id) const { return m_dialog->findChild<W*>(QString::number(id)); }
    QLineEdit* edit(int id) const;
    void setEdit(int id, const QString& text) const;
    void clickOk() const;
    void clickDatabaseSettings() const;
    // Toggles a list row's check box with the space key, as the staff would.
    void toggleRow(CListCtrlApplication* list, int row) const;
    std::vector<bool> checks(CListCtrlApplication* list) const;
    QStringList texts(CListCtrlApplication* list, int column = 0) const;

    WorkingFolder folder;
    SetSystemDlgEnvironment env;
    std::atomic<bool> databaseAvailable{true};
    std::atomic<bool> toolRunning{false};
    std::atomic<int> toolStarts{0};
    QStringList messages;  // the program's message box
    QStringList plainMessages;  // the plain system box
    int messageBoxAnswer = 1;

private:
    std::unique_ptr<CSetSystemDlg> m_dialog;
};
