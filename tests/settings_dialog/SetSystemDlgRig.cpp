/*
 * Sets up a repeatable world around a real settings dialog and drives it as a user would. The
 * constructor fills a fresh database, writes the program and station files and points the
 * environment callbacks and message hooks at the rig's own members, so a test steers the dialog by
 * changing flags and reads back what it did. Tests write SetSystem.ini first, then call open(),
 * then click or type, and finally compare the saved file. The hooks and the program folder
 * override are global, so the destructor takes them back.
 */
#include "SetSystemDlgRig.h"

#include "controls/ListCtrlCl.h"
#include "controls/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsStore.h"
#include "tests/support/TestPosDb.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

SetSystemDlgRig::SetSystemDlgRig()
{
    TestPosDb& db = TestPosDb::instance();
    db.reset();
    db.exec(QStringLiteral("INSERT INTO print_class VALUES (3, '热菜'), (5, '凉菜'), (7, 'Bar')"));
    db.exec(QStringLiteral("INSERT INTO print_devices (print_device_id, print_device_name) VALUES (12, '出品打印机'), "
                           "(4, 'Pass printer')"));
    folder.write(QStringLiteral("program/DishAttributeEntry.ini"),
                 "[AttributeEntry]\nnum=3\nAttribute0=菜品名称\nSqlField0=item_name1\nAttribute1=菜品简称\nSqlField1="
                 "item_name2\n"
                 "Attribute2=数量\nSqlField2=quantity\n");
    qv::platform::setProgramFolderOverride(folder.file(QStringLiteral("program")));
    folder.write(QStringLiteral("config.ini"), "[POS]\r\nLOCAL_PRINT=0\r\nLANGUAGE=简体中文\r\n");

    env.screen = QSize(1920, 1080);
    // The callbacks read the flags when called, so a test can change the outcome after the dialog
    // is open.
    env.databaseAvailable = [this] { return databaseAvailable.load(); };
    env.isHostwickRunning = [this] { return toolRunning.load(); };
    env.startHostwick = [this] {
        ++toolStarts;
        // The pretended tool keeps running until the test clears this flag, which decides when the
        // dialog's wait ends.
        toolRunning = true;
        return true;
    };
    env.hostwickPollInterval = std::chrono::milliseconds(5);
    setMsgBoxHook([this](const QString& text, bool) {
        messages << text;
        return messageBoxAnswer;
    });
    setPlainMessageHook([this](const QString& text) { plainMessages << text; });
}

SetSystemDlgRig::~SetSystemDlgRig()
{
    // The dialog goes before the hooks are cleared, because its callbacks capture this rig.
    m_dialog.reset();
    setMsgBoxHook({});
    setPlainMessageHook({});
    qv::platform::setProgramFolderOverride({});
}

void SetSystemDlgRig::writeSettings(const QByteArray& body) const
{
    folder.write(QStringLiteral("SetSystem.ini"), "[SETING]\n" + body);
}

SetingIniInfo SetSystemDlgRig::saved() const
{
    SetingIniInfo record;
    LoadSetingIniInfo(record, false);
    return record;
}

bool SetSystemDlgRig::settingsFileExists() const { return QFile::exists(folder.file(QStringLiteral("SetSystem.ini"))); }

QByteArray SetSystemDlgRig::settingsFile() const { return folder.read(QStringLiteral("SetSystem.ini")); }

CSetSystemDlg& SetSystemDlgRig::open(bool firstRun)
{
    // The old dialog is destroyed before its successor is built, so references returned by an
    // earlier open() dangle from here on.
    m_dialog.reset();
    m_dialog = std::make_unique<CSetSystemDlg>(env, firstRun);
    m_dialog->OnInitDialog();
    m_dialog->show();
    return *m_dialog;
}

QLineEdit* SetSystemDlgRig::edit(int id) const { return control<QLineEdit>(id); }

void SetSystemDlgRig::setEdit(int id, const QString& text) const
{
    QLineEdit* e = edit(id);
    // With everything selected, the first key replaces the old text instead of adding to it.
    e->selectAll();
    QTest::keyClicks(e, text);
    if (e->text() != text)  // an empty text is no key at all
        e->setText(text);
}

void SetSystemDlgRig::clickOk() const { QTest::mouseClick(control<QPushButton>(CSetSystemDlg::IDOK), Qt::LeftButton); }

void SetSystemDlgRig::clickDatabaseSettings() const
{
    QTest::mouseClick(control<QPushButton>(CSetSystemDlg::IDC_BUTTON_DATABASE), Qt::LeftButton);
}

void SetSystemDlgRig::toggleRow(CListCtrlApplication* list, int row) const
{
    list->setFocus();
    // The space key acts on the current cell, so the row must be made current first.
    list->setCurrentCell(row, 0);
    QTest::keyClick(list, Qt::Key_Space);
}

std::vector<bool> SetSystemDlgRig::checks(CListCtrlApplication* list) const
{
    std::vector<bool> out;
    for (int row = 0; row < list->GetItemCount(); ++row)
        out.push_back(list->GetCheck(row));
    return out;
}

QStringList SetSystemDlgRig::texts(CListCtrlApplication* list, int column) const
{
    QStringList out;
    for (int row = 0; row < list->GetItemCount(); ++row)
        out << list->GetItemText(row, column);
    return out;
}
