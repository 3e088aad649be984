/*
 * Turns the command line into an existing output folder and writes window grabs into it, reporting
 * each result on standard output.
 */
#include "bench/support/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace qv::bench {

bool saveGrab(QWidget& widget, const QString& folder, const QString& name)
{
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name);
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

std::optional<QString> outputFolder(int argc, char** argv, int required, const char* arguments)
{
    // argc counts the program name too, hence the extra one. Callers must require at least 1,
    // because argv[1] is read below.
    if (argc < required + 1) {
        std::fprintf(stderr, "usage: %s %s\n", argv[0], arguments);
        return std::nullopt;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    return folder;
}

}  // namespace qv::bench
