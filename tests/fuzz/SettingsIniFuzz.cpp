// The settings readers over any file content: SetSystem.ini (both default rules),
// config.ini and the dish attribute file, and the profile functions under them.
#include "platform/ProgramFolder.h"
#include "settings/IniProfile.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    static const bool ready = [] {
        qv::platform::setProgramFolderOverride(dir.path());
        return QDir::setCurrent(dir.path());
    }();
    (void)ready;
    return dir;
}

void write(const QString& name, const QByteArray& bytes)
{
    QFile f(folder().filePath(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const char* name : {"SetSystem.ini", "config.ini", "DishAttributeEntry.ini"})
        write(QString::fromLatin1(name), bytes);

    for (bool screenDefaults : {false, true}) {
        SetingIniInfo record;
        LoadSetingIniInfo(record, screenDefaults);
        // Loading caps the lists a damaged file could make endless.
        if (record.ClassListChecked.size() > 10000 || record.PrinterListChecked.size() > 10000)
            std::abort();
    }
    std::deque<DishAttributeEntry> entries;
    LoadDishAttributeEntries(entries, QString());
    if (entries.size() > 10000)
        std::abort();
    (void)ReadConfigFontSizes();
    (void)ReadConfigLocalPrint();
    const qv::settings::IniSnapshot ini(folder().filePath(QStringLiteral("SetSystem.ini")));
    if (ini.readString(QStringLiteral("SETING"), QStringLiteral("TimeOut")).toUtf8().size() > 511)
        std::abort();
    return 0;
}
