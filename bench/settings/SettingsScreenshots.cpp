// Grabs the real settings dialog (QWidget::grab under offscreen) with the demo restaurant in
// the private POS database, at both layouts and in the three languages, saved as PNG.
//   settings_screenshots <output folder> [station folder with the language files]
// Needs the test server's environment (scripts/posdb-env.sh).
#include "app/LanguageTable.h"
#include "bench/support/Screenshot.h"
#include "platform/ProgramFolder.h"
#include "settings/dialog/SetSystemDlg.h"
#include "tests/support/TestPosDb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
}  // namespace

int main(int argc, char** argv)
{
    // QApplication picks its platform plugin while it is constructed, so the variable has to be in
    // place first; the tool then draws without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Exit codes: 2 when the output folder argument is missing, 1 when the demo data fails to load
    // or a picture could not be saved, 0 otherwise.
    const std::optional<QString> output = qv::bench::outputFolder(argc, argv, 1, "<output folder> [station folder]");
    if (!output)
        return 2;
    const QString out = *output;
    // Resolved while the starting folder is still current. A relative argv[2] would otherwise
    // point into the temporary folder after setCurrent below.
    const QString station =
        QDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QV_STATION_DIR_DEFAULT)).absolutePath();
    if (!TestPosDb::instance().loadDemoData()) {
        std::fprintf(stderr, "could not load the demo data\n");
        return 1;
    }
    // A station folder of its own: the delivered language and dish attribute files.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    QDir().mkpath(QStringLiteral("Languages"));
    // The targets are relative paths, so they land in the temporary folder; this needs both the
    // setCurrent and the mkpath above.
    for (const QString& file : QDir(station + QStringLiteral("/Languages")).entryList(QDir::Files))
        QFile::copy(station + QStringLiteral("/Languages/") + file, QStringLiteral("Languages/") + file);
    qv::platform::setProgramFolderOverride(station);
    bool ok = true;
    struct Language {
        const char* file;
        const char* tag;
        char number;  // the Language value that chooses it
    };
    // The file name goes to LoadLanguage and the number into SetSystem.ini, so the two must name
    // the same language or texts and settings disagree.
    for (const Language& language :
         {Language{"English", "en", '0'}, Language{"简体中文", "zh-hans", '1'}, Language{"繁體中文", "zh-hant", '2'}}) {
        // Rewritten whole for each language, so the runs differ in the Language value alone. The
        // number is a char and is appended as a character: '1' gives "Language=1".
        writeFile(QStringLiteral("SetSystem.ini"),
                  QByteArray("[SETING]\nLanguage=") + language.number +
                      "\nTimeOut=20\nRefreshTime=10\nPrintCount=1\nServingPrint=1\nDetailTime=24\nFullScreen=0\n"
                      "CXSCREEN=1366\nCYSCREEN=768\nDishListCount=2\nDishListChecked0=0\nDishListChecked1=2\n"
                      "ClassListChecked=1-2\nClassListCount=2\nPrintListCount=1\nPrinterListChecked0=1\n");
        // Starts from an empty table, so that no text loaded for the previous language can remain.
        LanguageTable() = CLanguageTable();
        LanguageTable().LoadLanguage(QString::fromUtf8(language.file));
        for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
            SetSystemDlgEnvironment env;
            env.screen = screen;
            CSetSystemDlg dlg(env);
            dlg.OnInitDialog();
            dlg.show();
            // Lets the queued layout and paint events run, so the grab shows the finished dialog.
            QApplication::processEvents();
            const QString path = QDir(out).filePath(QStringLiteral("settings-%1x%2-%3.png")
                                                        .arg(screen.width())
                                                        .arg(screen.height())
                                                        .arg(QString::fromLatin1(language.tag)));
            const bool saved = dlg.grab().save(path);
            std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "FAILED", qPrintable(path), dlg.width(), dlg.height());
            // A failed picture does not end the run: the others are still made, and the exit code
            // reports the failure.
            ok &= saved;
        }
    }
    qv::platform::setProgramFolderOverride({});
    return ok ? 0 : 1;
}
