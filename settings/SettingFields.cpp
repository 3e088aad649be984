/*
 * Converts between the settings' stored text and what the dialog edits, and fills in first-start
 * values. Checking and wording are separate steps: CheckIntegerField yields a result that
 * FieldValidationMessage turns into text.
 */
#include "settings/SettingFields.h"

#include "app/LanguageTable.h"
#include "app/TextNumbers.h"

#include <QRegularExpression>

namespace qv::settings {
FieldCheck CheckIntegerField(const QString& text, int min, int max, int& value)
{
    // The whole text must be one integer: " +12 " passes, "12a" and "" do not. On failure value
    // stays untouched.
    static const QRegularExpression integer(QStringLiteral("^\\s*([+-]?\\d+)\\s*$"));
    const QRegularExpressionMatch match = integer.match(text);
    if (!match.hasMatch())
        return FieldCheck::NotAnInteger;
    bool ok = false;
    const qlonglong number = match.captured(1).toLongLong(&ok);
    if (!ok)
        return FieldCheck::OutOfRange;  // more digits than any range holds
    // Compared as 64 bits, so the cast below cannot cut off a number that passed.
    if (number < min || number > max)
        return FieldCheck::OutOfRange;
    value = static_cast<int>(number);
    return FieldCheck::Ok;
}

QString FieldValidationMessage(const QString& label, FieldCheck check, int min, int max)
{
    // Filled by hand: a translated text may hold other '%' signs.
    QString what = GetText(300);
    what.replace(QStringLiteral("%1"), QString::number(min)).replace(QStringLiteral("%2"), QString::number(max));
    if (check == FieldCheck::NotAnInteger)
        what.prepend(GetText(301) + QLatin1Char(' '));
    return label.trimmed() + QLatin1Char('\n') + what;
}

QString EditTextFor(const QString& stored, int defaultValue)
{
    // Only blank text gets the default; other text without a leading number shows as 0.
    if (stored.trimmed().isEmpty())
        return QString::number(defaultValue);
    return QString::number(qv::ToInt(stored));
}

QString ResolutionText(int cx, int cy) { return QStringLiteral("%1 * %2").arg(cx).arg(cy); }

void ParseResolution(const QString& item, int& cx, int& cy)
{
    cx = qv::ToInt(item);
    const qsizetype star = item.indexOf(QLatin1Char('*'));
    // Skips the star and the blank after it: in "1024 * 768" the star is at 5, so the height is
    // read from 7. Without a star the height is 0.
    cy = star >= 0 ? qv::ToInt(item.mid(star + 2)) : 0;
}

// Each key is tested by itself, so a partly filled file keeps its stored values and gains only the
// missing ones.
FirstStartOffer ApplyFirstStartDefaults(SetingIniInfo& settings, const std::function<bool(const QString&)>& stored,
                                        const std::deque<DishAttributeEntry>& attributes)
{
    FirstStartOffer offer;
    if (!stored(QStringLiteral("TimeOut")))
        settings.TimeOut = QString::number(kFirstStartTimeOut);
    if (!stored(QStringLiteral("PrintCount")))
        settings.PrintCount = QStringLiteral("1");
    if (!stored(QStringLiteral("ServingPrint")))
        settings.ServingPrint = true;
    if (!stored(QStringLiteral("ClassListChecked"))) {
        // 0 is the entry that stands for all classes.
        settings.ClassListChecked = {0};
        offer.allClassesOffered = true;
    }
    if (!stored(QStringLiteral("DishListCount"))) {
        settings.d_DishAttributeList.clear();
        // Stores positions, so the result depends on the order of attributes: matches in rows 1
        // and 3 give {1, 3}, and no match leaves the list empty.
        for (size_t row = 0; row < attributes.size(); ++row) {
            const QString field = attributes[row].sqlField.trimmed();
            if (field.compare(QLatin1String("item_name1"), Qt::CaseInsensitive) == 0 ||
                field.compare(QLatin1String("quantity"), Qt::CaseInsensitive) == 0)
                settings.d_DishAttributeList.push_back(static_cast<int>(row));
        }
    }
    // Printers are not filled in here; the caller gets only this flag.
    offer.checkEveryPrinter = !stored(QStringLiteral("PrintListCount"));
    return offer;
}
}  // namespace qv::settings
