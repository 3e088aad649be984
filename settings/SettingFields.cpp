#include "settings/SettingFields.h"

#include "settings/IniProfile.h"

#include <QRegularExpression>

namespace qv::settings {
FieldCheck CheckIntegerField(const QString& text, int min, int max, int& value)
{
    static const QRegularExpression integer(QStringLiteral("^\\s*([+-]?\\d+)\\s*$"));
    const QRegularExpressionMatch match = integer.match(text);
    if (!match.hasMatch())
        return FieldCheck::NotAnInteger;
    bool ok = false;
    const qlonglong number = match.captured(1).toLongLong(&ok);
    if (!ok)
        return FieldCheck::OutOfRange;  // more digits than any range holds
    if (number < min || number > max)
        return FieldCheck::OutOfRange;
    value = static_cast<int>(number);
    return FieldCheck::Ok;
}

QString FieldValidationMessage(const QString& label, FieldCheck check, int min, int max)
{
    QString what = QStringLiteral("Please enter an integer between %1 and %2.").arg(min).arg(max);
    if (check == FieldCheck::NotAnInteger)
        what.prepend(QStringLiteral("This is not a whole number. "));
    return label.trimmed() + QLatin1Char('\n') + what;
}

QString EditTextFor(const QString& stored, int defaultValue)
{
    if (stored.trimmed().isEmpty())
        return QString::number(defaultValue);
    return QString::number(toIntLenient(stored));
}

QString ResolutionText(int cx, int cy) { return QStringLiteral("%1 * %2").arg(cx).arg(cy); }

void ParseResolution(const QString& item, int& cx, int& cy)
{
    cx = toIntLenient(item);
    const qsizetype star = item.indexOf(QLatin1Char('*'));
    cy = star >= 0 ? toIntLenient(item.mid(star + 2)) : 0;
}
}  // namespace qv::settings
