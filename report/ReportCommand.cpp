/*
 * Runs the report from the command line in one pass: check the arguments, read the rows, compute
 * the figures, write the file. Each stage that fails prints its reason and returns its own exit
 * status, so a later stage runs only on good input. The settings and the language table come
 * first, because even the usage message takes its text from them.
 */
#include "report/ReportCommand.h"

#include "app/LanguageTable.h"
#include "report/ReportExport.h"
#include "report/ReportReader.h"
#include "report/ReportTexts.h"
#include "report/ServiceFigures.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace qv::report {

namespace {
void say(FILE* to, const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
    std::fflush(to);
}

int usage(const QString& why)
{
    if (!why.isEmpty())
        say(stderr, why);
    say(stderr, GetText(text::kUsage));
    return kExitUsage;
}

struct Arguments {
    QString day;
    QString out;
    bool allStations = false;
    bool complete = false;
};

// An option takes the next argument as its value whatever it looks like, and a repeated option
// keeps the last value. With "--report --out x" the day becomes "--out", and x is then refused as
// unknown.
Arguments parse(const QStringList& args)
{
    Arguments a;
    bool sawDay = false, sawOut = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--report") && i + 1 < args.size()) {
            a.day = args[++i];
            sawDay = true;
        } else if (arg == QLatin1String("--out") && i + 1 < args.size()) {
            a.out = args[++i];
            sawOut = true;
        } else if (arg == QLatin1String("--all-stations")) {
            a.allStations = true;
        } else {
            return {};  // an unknown argument, or an option without its value
        }
    }
    // Stays false on the early return above, so the caller has one flag to test.
    a.complete = sawDay && sawOut && !a.out.isEmpty();
    return a;
}
}  // namespace

bool isReportCommand(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--report") == 0)
            return true;
    return false;
}

int runReportCommand(int argc, char** argv, const QString& callerFolder)
{
    QCoreApplication app(argc, argv);
    // The station's language and print classes, as the board would run with them.
    SetingIniInfo settings;
    LoadSetingIniInfo(settings, true);
    LanguageTable().LoadLanguage(LanguageNameOf(ShownLanguageIndex(settings.Language)));

    const Arguments args = parse(QCoreApplication::arguments());
    if (!args.complete)
        return usage({});
    const QDate day = QDate::fromString(args.day, Qt::ISODate);
    // The length test also refuses text that goes on after a ten-character date, such as a time of
    // day.
    if (!day.isValid() || args.day.size() != 10)
        return usage(reportText(text::kBadDate, {args.day}));
    // An absolute path is kept as it is; only a relative one is joined to callerFolder.
    const QString out = QFileInfo(QDir(callerFolder), args.out).absoluteFilePath();
    // Checked before the database is opened, so a wrong extension costs no read.
    if (exportFormatOf(out) == ExportFormat::None)
        return usage(reportText(text::kBadExtension, {args.out}));

    ReportRequest request;
    request.day = day;
    request.now = QDateTime::currentDateTime();
    const std::vector<int> classes(settings.ClassListChecked.begin(), settings.ClassListChecked.end());
    chooseStations(request, classes, args.allStations);

    ReadResult read = readReportRows(request);
    if (!read.ok) {
        say(stderr, reportText(text::kReadFailed, {read.error.trimmed()}));
        return kExitDatabase;
    }
    const ServiceReport report = computeReport(request, std::move(read.rows));
    QString error;
    if (!writeReportFile(report, out, &error)) {
        say(stderr, error);
        return kExitWrite;
    }
    say(stdout, reportText(text::kSaved, {QDir::toNativeSeparators(out)}));
    return kExitOk;
}

}  // namespace qv::report
