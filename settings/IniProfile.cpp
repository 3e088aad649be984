#include "settings/IniProfile.h"

#include "app/TextNumbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
// Values stay the file's bytes; no wide-character build of the parser is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION  // this build of the header keeps its template bodies behind this
#include <SimpleIni.h>
#include <climits>

namespace {
constexpr int kValueBufferBytes = 512;

// Something at the path that is not a file (a folder, a device) reads as a missing file:
// the parser would otherwise take the size the system reports for it at face value.
bool isReadableAsFile(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

// Values are kept as the file's bytes (UTF-8 in our files); the store never converts them.
void loadRaw(CSimpleIniA& ini, const QString& path)
{
    ini.SetUnicode(false);
    ini.SetMultiKey(true);  // a repeated key reads as its first value
    ini.SetSpaces(false);   // "key=value", as the station's other tools write it
    const QFileInfo info(path);
    if (info.exists() && info.isFile())
        ini.LoadFile(QFile::encodeName(path).constData());
}
}  // namespace

namespace qv::settings {
struct IniSnapshot::Impl {
    CSimpleIniA ini;
    const char* value(const QString& section, const QString& key) const
    {
        const QByteArray s = section.toUtf8();
        const QByteArray k = key.toUtf8();
        return ini.GetValue(s.constData(), k.constData(), nullptr);
    }
};

IniSnapshot::IniSnapshot(const QString& path)
    : d(new Impl)
{
    loadRaw(d->ini, path);
}

IniSnapshot::~IniSnapshot()
{
    delete d;
}

QString IniSnapshot::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const char* value = d->value(section, key);
    if (!value)
        return defaultValue;
    QByteArray bytes(value);
    bytes.truncate(kValueBufferBytes - 1);
    return QString::fromUtf8(bytes);
}

int IniSnapshot::readInt(const QString& section, const QString& key, int defaultValue) const
{
    const char* value = d->value(section, key);
    if (!value)
        return defaultValue;
    return qv::ToInt(QString::fromUtf8(value));
}

QString IniSnapshot::readWhole(const QString& section, const QString& key) const
{
    const char* value = d->value(section, key);
    return value ? QString::fromUtf8(value) : QString();
}

bool IniSnapshot::contains(const QString& section, const QString& key) const
{
    return d->value(section, key) != nullptr;
}

QString IniProfile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return IniSnapshot(m_strPath).readString(section, key, defaultValue);
}

int IniProfile::readInt(const QString& section, const QString& key, int defaultValue) const
{
    return IniSnapshot(m_strPath).readInt(section, key, defaultValue);
}

bool IniProfile::writeString(const QString& section, const QString& key, const QString& value) const
{
    if (!isReadableAsFile(m_strPath))
        return false;
    CSimpleIniA ini;
    loadRaw(ini, m_strPath);
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    const QByteArray v = value.toUtf8();
    if (ini.SetValue(s.constData(), k.constData(), v.constData(), nullptr, true) < 0)
        return false;
    return ini.SaveFile(QFile::encodeName(m_strPath).constData(), false) >= 0;
}

struct IniBatch::Impl {
    CSimpleIniA ini;
    bool failed = false;
};

IniBatch::IniBatch(QString path, Start start) : m_strPath(std::move(path)), d(new Impl)
{
    if (start == Start::FromFile) {
        loadRaw(d->ini, m_strPath);
    } else {
        d->ini.SetUnicode(false);
        d->ini.SetMultiKey(true);
        d->ini.SetSpaces(false);
    }
}

IniBatch::~IniBatch() { delete d; }

void IniBatch::set(const QString& section, const QString& key, const QString& value)
{
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    const QByteArray v = value.toUtf8();
    if (d->ini.SetValue(s.constData(), k.constData(), v.constData(), nullptr, true) < 0)
        d->failed = true;
}

bool IniBatch::save()
{
    std::string text;
    if (d->failed || d->ini.Save(text, false) < 0)
        return false;
    // Written beside and renamed over the old file, so a failed save leaves that intact.
    QSaveFile file(m_strPath);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace qv::settings
