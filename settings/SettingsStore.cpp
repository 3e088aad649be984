/*
 * Reads and writes the station's two ini files and reads the dish attribute file. The loaders take
 * a snapshot of a file and turn its texts into records, bringing extreme values into a usable
 * range. Saves go through SaveSequence, which collects keys in memory, writes SetSystem.ini in one
 * go, then sets the language in config.ini and undoes the first write if the second fails. Dishes
 * and printers are stored as numbered keys with a count, classes as one text joined by dashes. The
 * dialog's save starts from an empty file, so it must first read back any list it has to keep.
 */
#include "settings/SettingsStore.h"
#include "settings/BrowseDir.h"
#include "settings/IniProfile.h"
#include "settings/IniValueInPlace.h"

#include "app/LanguageTable.h"
#include "app/TextNumbers.h"
#include "platform/ProgramFolder.h"
#include "platform/StationFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using qv::settings::IniBatch;
using qv::settings::IniProfile;
using qv::settings::IniSnapshot;

namespace {
const QString kSeting = QStringLiteral("SETING");
const QString kPos = QStringLiteral("POS");
const QString kFont = QStringLiteral("FONT");
const QString kAttributeEntry = QStringLiteral("AttributeEntry");
constexpr int kAttributeMaxChars = 259;
// A count key of a damaged file must not make a reader loop or allocate without end.
constexpr int kMaxListEntries = 10000;
// The dialog accepts 1 to 9999 hours of orders.
constexpr int kMaxDetailTimeHours = 9999;
// The language of the built-in texts (Simplified Chinese).
constexpr int kBuiltInLanguage = 1;

// Reads the shape that putIndexedList writes: with DishListCount=3 it takes DishListChecked0,
// DishListChecked1 and DishListChecked2. A count of zero or below adds nothing. The values are
// appended to `out`, so the caller clears it first.
void appendIndexedList(const IniSnapshot& ini, const QString& countKey, const QString& itemKey, std::deque<int>& out)
{
    const int n = std::min(qv::ToInt(ini.readString(kSeting, countKey)), kMaxListEntries);
    for (int i = 0; i < n; ++i)
        out.push_back(qv::ToInt(ini.readString(kSeting, itemKey + QString::number(i))));
}

// The keys of one save, in order, into one copy of SetSystem.ini that is written once at
// the end, together with config.ini [POS] LANGUAGE: both files change, or neither does.
class SaveSequence {
public:
    // Start::Empty drops every key that is not put again, as the full saves want; Start::FromFile
    // keeps the other keys, for a save that changes a single list.
    explicit SaveSequence(IniBatch::Start start) : m_ini(SetSystemIniPath(), start) {}
    void put(const QString& key, const QString& value) { m_ini.set(kSeting, key, value); }
    void put(const QString& key, int value) { put(key, QString::number(value)); }
    // Without this call the name stays empty and finish() leaves config.ini alone.
    void putLanguageName(const QString& name) { m_languageName = name; }
    // The ids {4, 7} become itemKey0=4, itemKey1=7 and countKey=2. When the save began from the
    // file and the new list is shorter, higher numbered entries may remain; the count keeps
    // readers from reaching them.
    void putIndexedList(const QString& itemKey, const QString& countKey, const std::deque<int>& ids)
    {
        for (size_t i = 0; i < ids.size(); ++i)
            put(itemKey + QString::number(i), ids[i]);
        put(countKey, static_cast<int>(ids.size()));
    }
    // The order carries the promise that both files change or neither does: prepare config.ini,
    // keep the old bytes of SetSystem.ini, replace SetSystem.ini, write config.ini, and put the
    // old bytes back if that last step fails.
    bool finish()
    {
        // config.ini belongs to the installation and is changed in place: make sure it can
        // be written before SetSystem.ini is replaced.
        std::optional<qv::settings::IniValueEdit> config;
        // A language number outside 0 to 2 has no name, so such a save writes SetSystem.ini and
        // does not touch config.ini.
        if (!m_languageName.isEmpty()) {
            config.emplace(ConfigIniPath(), kPos, QStringLiteral("LANGUAGE"), m_languageName);
            if (!config->prepare())
                return false;
        }
        // The old content has to be taken before m_ini.save() replaces it. A file that exists but
        // cannot be opened ends the save here, since there would be nothing to go back to.
        QFile previous(SetSystemIniPath());
        const bool existed = previous.exists();
        QByteArray previousBytes;
        if (existed) {
            if (!previous.open(QIODevice::ReadOnly))
                return false;
            previousBytes = previous.readAll();
            previous.close();
        }
        if (!m_ini.save())
            return false;
        if (!config || config->write())
            return true;
        // config.ini refused the bytes after all: SetSystem.ini goes back to what it was.
        if (!existed) {
            // There was no file before this save, so going back means removing the new one.
            QFile::remove(SetSystemIniPath());
        } else {
            QSaveFile back(SetSystemIniPath());
            // QSaveFile normally fills a temporary file and renames it on commit. The fallback
            // lets it write the file directly where the folder does not allow a new file to be
            // created.
            back.setDirectWriteFallback(true);
            if (back.open(QIODevice::WriteOnly) && back.write(previousBytes) == previousBytes.size())
                back.commit();
        }
        // The save has failed even when the old content is back in place, so the caller still
        // learns of it.
        return false;
    }

private:
    IniBatch m_ini;
    QString m_languageName;
};

// The printer and class choices as SetSystem.ini holds them now, byte for byte, for a save
// that could not offer the lists.
struct StoredLists {
    QString classList;
    // Unset means the key is absent, which differs from a key with an empty value: an absent count
    // is not written back.
    std::optional<QString> classCount;
    std::vector<std::pair<QString, QString>> printers;  // key, value
    std::optional<QString> printerCount;

    // Has to run before a save that starts empty is finished, because that save replaces the file
    // these values come from.
    static StoredLists read()
    {
        const IniSnapshot ini(SetSystemIniPath());
        StoredLists stored;
        stored.classList = ini.readWhole(kSeting, QStringLiteral("ClassListChecked"));
        if (ini.contains(kSeting, QStringLiteral("ClassListCount")))
            stored.classCount = ini.readWhole(kSeting, QStringLiteral("ClassListCount"));
        if (ini.contains(kSeting, QStringLiteral("PrintListCount"))) {
            const QString printerCount = ini.readWhole(kSeting, QStringLiteral("PrintListCount"));
            stored.printerCount = printerCount;
            // The clamped number limits the loop alone; the count text itself is kept as it was
            // found. A count of -2 gives no entries, one of 50000 stops at 10000.
            const int n = std::clamp(qv::ToInt(printerCount), 0, kMaxListEntries);
            for (int i = 0; i < n; ++i) {
                const QString key = QStringLiteral("PrinterListChecked") + QString::number(i);
                // A numbered key that is missing is passed over, so a gap in the file stays a gap
                // after the save.
                if (ini.contains(kSeting, key))
                    stored.printers.emplace_back(key, ini.readWhole(kSeting, key));
            }
        }
        return stored;
    }
};

// The ids {3, 5} first give "-3-5" and, with the leading dash removed, "3-5", which
// LoadSetingIniInfo splits again. An empty list gives an empty text.
QString joinClassIds(const std::deque<int>& ids)
{
    QString joined;
    for (int id : ids)
        joined += QStringLiteral("-%1").arg(id);
    if (joined.startsWith(QLatin1Char('-')))
        joined.remove(0, 1);
    return joined;
}

}  // namespace

QString SetSystemIniPath() { return qv::platform::stationDataFolder() + QStringLiteral("/SetSystem.ini"); }

QString ConfigIniPath() { return qv::platform::stationDataFolder() + QStringLiteral("/config.ini"); }

QString LanguageNameOf(int language)
{
    switch (language) {
    case 0:
        return QStringLiteral("English");
    case 1:
        return QStringLiteral("简体中文");
    case 2:
        return QStringLiteral("繁體中文");
    default:
        return {};
    }
}

// "2" gives 2, while "7" and an empty text both give 1. The result is always 0, 1 or 2, so the
// dialog can use it directly as the index of a radio button.
int ShownLanguageIndex(const QString& languageValue)
{
    if (languageValue.trimmed().isEmpty())
        return kBuiltInLanguage;
    const int language = qv::ToInt(languageValue);
    return language >= 0 && language <= 2 ? language : kBuiltInLanguage;
}

// Unlike ShownLanguageIndex, a number outside 0 to 2 is not turned into the built-in language: "7"
// gives an empty name, and the save then leaves the name in config.ini as it is.
QString ConfigLanguageNameFor(const QString& languageValue)
{
    // The built-in texts are Simplified Chinese: an empty value names that language, not
    // the English that its number would give.
    if (languageValue.trimmed().isEmpty())
        return LanguageNameOf(kBuiltInLanguage);
    return LanguageNameOf(qv::ToInt(languageValue));
}

void LoadSetingIniInfo(SetingIniInfo& record, bool screenDefaults)
{
    const IniSnapshot ini(SetSystemIniPath());
    record.ServingPrint = qv::ToInt(ini.readString(kSeting, QStringLiteral("ServingPrint"))) != 0;
    record.PrintCount = ini.readString(kSeting, QStringLiteral("PrintCount"));
    record.TimeOut = ini.readString(kSeting, QStringLiteral("TimeOut"));
    record.RefreshTime = ini.readString(kSeting, QStringLiteral("RefreshTime"));
    record.DetailTime = ini.readString(kSeting, QStringLiteral("DetailTime"));
    record.Language = ini.readString(kSeting, QStringLiteral("Language"));
    // The same lower limit that the dialog enforces on OK: a stored "5" is used as "10".
    if (qv::ToInt(record.RefreshTime) < 10)
        record.RefreshTime = QStringLiteral("10");
    // The order window reaches back DetailTime hours: a value past the dialog's range makes a
    // start time no statement can hold (a year past 9999 or below 0), and the board then
    // reads nothing while the database is healthy.
    if (!record.DetailTime.isEmpty()) {
        // 12000 becomes "9999" and -5 becomes "0". An empty text stays empty, so the dialog can
        // still tell that nothing was stored and show its own default.
        const int hours = qv::ToInt(record.DetailTime);
        if (hours > kMaxDetailTimeHours)
            record.DetailTime = QString::number(kMaxDetailTimeHours);
        else if (hours < 0)
            record.DetailTime = QStringLiteral("0");
    }

    record.FullScreen = qv::ToInt(ini.readString(kSeting, QStringLiteral("FullScreen")));
    record.CXSCREEN = ini.readInt(kSeting, QStringLiteral("CXSCREEN"), screenDefaults ? 1366 : 0);
    record.CYSCREEN = ini.readInt(kSeting, QStringLiteral("CYSCREEN"), screenDefaults ? 768 : 0);

    // The lists below are appended to, so a record that is loaded a second time would otherwise
    // hold its entries twice.
    record.d_DishAttributeList.clear();
    record.PrinterListChecked.clear();
    record.ClassListChecked.clear();
    appendIndexedList(ini, QStringLiteral("DishListCount"), QStringLiteral("DishListChecked"), record.d_DishAttributeList);
    appendIndexedList(ini, QStringLiteral("PrintListCount"), QStringLiteral("PrinterListChecked"), record.PrinterListChecked);

    const QString classes = ini.readString(kSeting, QStringLiteral("ClassListChecked"));
    // Splitting an empty text still yields one empty piece, which would add a class nobody chose.
    // ClassListCount is not consulted here: the number of pieces decides, so "3-5" gives the two
    // ids 3 and 5.
    if (!classes.isEmpty()) {
        const QStringList pieces = classes.split(QLatin1Char('-'));
        for (const QString& piece : pieces)
            record.ClassListChecked.push_back(qv::ToInt(piece));
    }
}

// Starts from an empty file, so a setting survives only if it is put here. A new key in
// SetSystem.ini has to be added both here and in SaveSettingsFromDialog, or a full save removes
// it.
bool WriteSetingIniInfo(const SetingIniInfo& record)
{
    SaveSequence save(IniBatch::Start::Empty);
    save.put(QStringLiteral("Language"), record.Language);
    save.putLanguageName(ConfigLanguageNameFor(record.Language));
    save.put(QStringLiteral("TimeOut"), record.TimeOut);
    save.put(QStringLiteral("RefreshTime"), record.RefreshTime);
    save.put(QStringLiteral("PrintCount"), record.PrintCount);
    save.put(QStringLiteral("ServingPrint"), record.ServingPrint ? 1 : 0);
    save.put(QStringLiteral("DetailTime"), record.DetailTime);
    save.put(QStringLiteral("FullScreen"), record.FullScreen);
    // Width and height go together: if either is 0, neither is written.
    if (record.CXSCREEN != 0 && record.CYSCREEN != 0) {
        save.put(QStringLiteral("CXSCREEN"), record.CXSCREEN);
        save.put(QStringLiteral("CYSCREEN"), record.CYSCREEN);
    }
    save.putIndexedList(QStringLiteral("DishListChecked"), QStringLiteral("DishListCount"), record.d_DishAttributeList);
    // A count is never written without its entries.
    if (!record.ClassListChecked.empty())
        save.put(QStringLiteral("ClassListChecked"), joinClassIds(record.ClassListChecked));
    save.put(QStringLiteral("ClassListCount"), static_cast<int>(record.ClassListChecked.size()));
    save.putIndexedList(QStringLiteral("PrinterListChecked"), QStringLiteral("PrintListCount"),
                        record.PrinterListChecked);
    return save.finish();
}

// Replaces the class choice alone. The other keys come from the file, and as no language name is
// given, config.ini is not involved.
bool WriteClassListChecked(const std::deque<int>& ids)
{
    SaveSequence save(IniBatch::Start::FromFile);
    save.put(QStringLiteral("ClassListChecked"), joinClassIds(ids));
    save.put(QStringLiteral("ClassListCount"), static_cast<int>(ids.size()));
    return save.finish();
}

// Works as WriteClassListChecked does, with numbered keys: going from three printers to one
// rewrites entry 0 and sets the count to 1.
bool WritePrinterListChecked(const std::deque<int>& ids)
{
    SaveSequence save(IniBatch::Start::FromFile);
    save.putIndexedList(QStringLiteral("PrinterListChecked"), QStringLiteral("PrintListCount"), ids);
    return save.finish();
}

bool SaveSettingsFromDialog(const SettingsDialogValues& v)
{
    // Lists the dialog could not fill (no database) must not wipe the station's choices.
    std::optional<StoredLists> stored;
    // One read serves both lists. Either flag fills `stored`, which is what makes the dereferences
    // in the two branches below valid.
    if (v.keepStoredClasses || v.keepStoredPrinters)
        stored = StoredLists::read();

    SaveSequence save(IniBatch::Start::Empty);
    save.put(QStringLiteral("Language"), v.Language);
    save.putLanguageName(LanguageNameOf(v.Language));
    save.put(QStringLiteral("TimeOut"), v.TimeOut);
    save.put(QStringLiteral("RefreshTime"), v.RefreshTime);
    save.put(QStringLiteral("PrintCount"), v.PrintCount);
    save.put(QStringLiteral("ServingPrint"), v.ServingPrint ? 1 : 0);
    save.put(QStringLiteral("DetailTime"), v.DetailTime);
    save.put(QStringLiteral("FullScreen"), v.FullScreen ? 1 : 0);
    save.put(QStringLiteral("CXSCREEN"), v.CXSCREEN);
    save.put(QStringLiteral("CYSCREEN"), v.CYSCREEN);
    save.putIndexedList(QStringLiteral("DishListChecked"), QStringLiteral("DishListCount"), v.DishListChecked);
    // The stored texts go back unparsed, and keys that were absent stay absent. In the other
    // branch the dialog's list counts, and an empty one is saved as a count of 0.
    if (v.keepStoredClasses) {
        if (!stored->classList.isEmpty())
            save.put(QStringLiteral("ClassListChecked"), stored->classList);
        if (stored->classCount)
            save.put(QStringLiteral("ClassListCount"), *stored->classCount);
    } else {
        if (!v.ClassListChecked.empty())
            save.put(QStringLiteral("ClassListChecked"), joinClassIds(v.ClassListChecked));
        save.put(QStringLiteral("ClassListCount"), static_cast<int>(v.ClassListChecked.size()));
    }
    if (v.keepStoredPrinters) {
        for (const auto& [key, value] : stored->printers)
            save.put(key, value);
        if (stored->printerCount)
            save.put(QStringLiteral("PrintListCount"), *stored->printerCount);
    } else {
        save.putIndexedList(QStringLiteral("PrinterListChecked"), QStringLiteral("PrintListCount"),
                            v.PrinterListChecked);
    }
    return save.finish();
}

// "English" gives DishAttributeEntryEnglish.ini and an empty name gives DishAttributeEntry.ini.
QString DishAttributeFilePath(const QString& languageName)
{
    const QString folder = qv::platform::programFolder();
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/DishAttributeEntry") + languageName + QStringLiteral(".ini");
}

// Entries keep the order of their numbers in the file. That order matters, because the dialog
// saves a checked attribute as its row number and not by its name.
bool LoadDishAttributeEntries(std::deque<DishAttributeEntry>& list, const QString& languageName)
{
    const QString path = DishAttributeFilePath(languageName);
    if (path.isEmpty())
        return false;
    const IniSnapshot ini(path);
    // A missing or negative num gives no entries and still counts as success; a very large one is
    // cut to 10000.
    const int num = std::min(ini.readInt(kAttributeEntry, QStringLiteral("num"), 0), kMaxListEntries);
    for (int i = 0; i < num; ++i) {
        const QString n = QString::number(i);
        DishAttributeEntry entry;
        entry.name = ini.readString(kAttributeEntry, QStringLiteral("Attribute") + n).left(kAttributeMaxChars);
        entry.width = ini.readString(kAttributeEntry, QStringLiteral("Width") + n).left(kAttributeMaxChars);
        entry.sqlField = ini.readString(kAttributeEntry, QStringLiteral("SqlField") + n).left(kAttributeMaxChars);
        list.push_back(entry);
    }
    return true;
}

bool LoadDishAttributeEntries(std::deque<DishAttributeEntry>& list)
{
    return LoadDishAttributeEntries(list, LanguageTable().languageName());
}

// Each size that config.ini does not give falls back to 20 on its own, without affecting the
// others.
ConfigFontSizes ReadConfigFontSizes()
{
    const IniSnapshot ini(ConfigIniPath());
    ConfigFontSizes sizes;
    sizes.operate_button_textsize = ini.readInt(kFont, QStringLiteral("operate_button_textsize"), 20);
    sizes.dish_button_textsize = ini.readInt(kFont, QStringLiteral("dish_button_textsize"), 20);
    sizes.table_button_textsize = ini.readInt(kFont, QStringLiteral("table_button_textsize"), 20);
    sizes.desk_button_textsize = ini.readInt(kFont, QStringLiteral("desk_button_textsize"), 20);
    sizes.table_dish_button_textsize = ini.readInt(kFont, QStringLiteral("table_dish_button_textsize"), 20);
    return sizes;
}

int ReadConfigLocalPrint()
{
    return IniProfile(ConfigIniPath()).readInt(kPos, QStringLiteral("LOCAL_PRINT"), 0);
}

int ReadConfigDoubleTapMs()
{
    // The limits hold for whatever the file says: 7000 is used as 5000 and -1 as 0.
    const int ms = IniProfile(ConfigIniPath()).readInt(kPos, QStringLiteral("DOUBLE_TAP_MS"), 500);
    return std::clamp(ms, 0, 5000);
}

bool ReadConfigFastRefresh()
{
    return IniProfile(ConfigIniPath()).readInt(kPos, QStringLiteral("FAST_REFRESH"), 0) == 1;
}

ConfigDatabaseTimeouts ReadConfigDatabaseTimeouts()
{
    // A time-out of minutes would freeze the station as long: keep it within five.
    static constexpr int kMaxSeconds = 300;
    const IniSnapshot ini(ConfigIniPath());
    const auto seconds = [&ini](const char* key) {
        // A stored 45 stays 45, 500 becomes 300, and 0 or -3 becomes 0, which stands for the
        // program's default.
        const int value = ini.readInt(QStringLiteral("DB"), QString::fromLatin1(key), 0);
        return value < 1 ? 0 : std::min(value, kMaxSeconds);
    };
    ConfigDatabaseTimeouts timeouts;
    timeouts.loginSeconds = seconds("LOGIN_TIMEOUT");
    timeouts.readSeconds = seconds("READ_TIMEOUT");
    timeouts.writeSeconds = seconds("WRITE_TIMEOUT");
    return timeouts;
}
