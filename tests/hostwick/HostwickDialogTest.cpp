// Hostwick's window writes the data source the station connects through: typed in, saved,
// and then the station's own connection class gets in. A failed test says why in words and
// never shows the password.
#include "DsnSettings.h"
#include "HostwickDialog.h"
#include "db/DBSelect.h"
#include "tests/support/TestPosDb.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// Selecting everything first makes the keystrokes replace the field's old text instead of adding
// to it.
void type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Permission bits only, without the file type. A path that cannot be read gives 0, which fails a
// comparison with the expected mode.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(HostwickWindow, SavedDataSourceIsWhatTheStationConnectsWith)
{
    TestPosDb& db = TestPosDb::instance();
    const DsnSettings good = DsnSettings::load();
    DsnSettings broken = good;
    broken.port = QStringLiteral("1");
    // Starts from a data source that cannot connect, so the success at the end can only come from
    // what the window saved.
    ASSERT_TRUE(broken.save());
    {
        CDBSelect station;
        EXPECT_FALSE(station.Connect());
    }
    // Opens the file to group and others (0644), so that the mode check at the end shows that
    // saving narrows it again.
    ASSERT_TRUE(QFile::setPermissions(db.odbcIniPath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));

    // Built after the broken settings are saved, since the fields are expected to show what is
    // stored at that moment.
    HostwickDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.portEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.databaseEdit()->text(), db.databaseName());
    type(dialog.portEdit(), good.port);
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    // Accepted shows that saving also closed the window with success.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A new object, so the connection is made with the data source as it is now.
    CDBSelect station;
    EXPECT_TRUE(station.Connect());
    EXPECT_EQ(DsnSettings::load().port, good.port);
    // The file holds the password: its owner's alone.
    EXPECT_EQ(modeOf(db.odbcIniPath()), 0600u);
}

TEST(HostwickWindow, FailedTestSaysWhyAndNeverShowsThePassword)
{
    TestPosDb::instance();
    const DsnSettings good = DsnSettings::load();
    // A distinctive text, so finding it in the status could not be a coincidence.
    const QString secret = QStringLiteral("not-the-password-4711");
    struct Case {
        const char* name;
        QString port, database, password;
        const char* words;
    };
    // Each case departs from the working settings in one field, so the words can be traced to that
    // one cause.
    const Case cases[] = {
        {"wrong password", good.port, good.database, secret, "refused the user name or the password"},
        {"unknown database", good.port, QStringLiteral("no_such_db"), good.password,
         "no database named \"no_such_db\""},
        {"nothing listens", QStringLiteral("1"), good.database, good.password, "Nothing answers at 127.0.0.1:1"},
    };
    // A new window for each case keeps typed fields and the status of one case out of the next.
    for (const Case& c : cases) {
        HostwickDialog dialog;
        dialog.show();
        type(dialog.portEdit(), c.port);
        type(dialog.databaseEdit(), c.database);
        type(dialog.passwordEdit(), c.password);
        EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        EXPECT_NE(dialog.passwordEdit()->displayText(), c.password);
        QTest::mouseClick(dialog.testButton(), Qt::LeftButton);
        // Nothing waits between the click and this read, so the outcome must be in the label by
        // the time mouseClick returns.
        const QString status = dialog.statusLabel()->text();
        EXPECT_TRUE(status.contains(QString::fromUtf8(c.words))) << c.name << ": " << status.toStdString();
        EXPECT_FALSE(status.contains(c.password)) << c.name;
        // A failed test leaves the window open, so the settings can be corrected.
        EXPECT_TRUE(dialog.isVisible()) << c.name;
    }
    // Put back, the test connects.
    HostwickDialog dialog;
    type(dialog.portEdit(), good.port);
    type(dialog.databaseEdit(), good.database);
    type(dialog.passwordEdit(), good.password);
    QTest::mouseClick(dialog.testButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.statusLabel()->text(), QStringLiteral("Connected."));
}

// Needs no database: the state, the native code and the settings are handed straight to
// explainFailure.
TEST(HostwickWindow, FailureWordsFromTheDriversAnswer)
{
    // These values differ from the test database's, so the expected words prove that the message
    // quotes the settings passed in.
    DsnSettings s;
    s.server = QStringLiteral("pos-server");
    s.port = QStringLiteral("3307");
    s.database = QStringLiteral("pos");
    struct Case {
        const char* state;
        int native;
        const char* words;
    };
    // Three rows share the state HY000, so the native code has to tell them apart. IM002 comes
    // with code 0 and must be known by its state. An unknown code with 08001 falls back to naming
    // server and port, and with neither state nor code only the plain sentence is left.
    const Case cases[] = {
        {"28000", 1045, "refused the user name or the password"},
        {"HY000", 2003, "Nothing answers at pos-server:3307"},
        {"HY000", 2005, "\"pos-server\" cannot be found"},
        {"42000", 1049, "no database named \"pos\""},
        {"HY000", 2013, "did not answer in time"},
        {"IM002", 0, "\"brisko_pos\" is not set up"},
        {"08001", 9999, "No connection to the database server at pos-server:3307"},
        {"", 0, "The connection to the database failed."},
    };
    for (const Case& c : cases) {
        const QString text =
            DsnSettings::explainFailure(QString::fromLatin1(c.state), c.native, QStringLiteral("driver says"), s);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.words))) << c.native << ": " << text.toStdString();
        // The driver's own text must survive, in parentheses at the end, whichever explanation was
        // chosen.
        EXPECT_TRUE(text.endsWith(QStringLiteral("(driver says)"))) << text.toStdString();
    }
}
}  // namespace
