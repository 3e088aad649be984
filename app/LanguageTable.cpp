/*
 * Looks up the shown text for an id and applies it, with the dialog font, to controls. Loading a
 * language fills the map and the font; lookups then only read them and fall back to the built-in
 * table for an id the map lacks. Nothing here locks, so a load must not run while another thread
 * looks up a text.
 */
#include "app/LanguageTable.h"
#include "app/BuiltinStrings.h"
#include "app/LanguageFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

void CLanguageTable::LoadLanguage(const QString& name)
{
    const QString path = QStringLiteral("Languages/%1.lng").arg(name);
    m_mapText.clear();
    m_strLanguage = name;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_nBuiltIn = 0;
    const qv::lang::LanguageFileContent content = qv::lang::parseLanguageText(qv::lang::decodeLanguageBytes(file.readAll()));
    file.close();
    m_mapText = content.texts;

    // A size no font can be made of (0, negative) or one that no control can show counts
    // as the default or as the largest size.
    const int points = content.hasFontSize && content.dialogFontSize > 0
                           ? std::min(content.dialogFontSize, kMaxDialogFontSize)
                           : kDefaultDialogFontSize;
    QFont font;
    if (!content.dialogFontName.isEmpty())
        font.setFamilies({content.dialogFontName, QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"),
                          QStringLiteral("Noto Sans CJK SC")});
    const int height = fontHeight(points, screenDpiY());
    // Qt accepts only pixel sizes above 0; otherwise the font keeps its default size.
    if (height > 0)
        font.setPixelSize(height);
    font.setWeight(QFont::Normal);
    m_DialogFont = font;
}

QString CLanguageTable::GetText(int id) const
{
    if (id > 0) {
        const auto it = m_mapText.find(static_cast<unsigned>(id));
        // An empty text from the file counts as defined and does not fall back to the built-in
        // one.
        if (it != m_mapText.end())
            return it->second;
    }
    return qv::lang::builtinText(id);
}

void CLanguageTable::SetCtrlText(QObject* control, int id) const
{
    if (!control)
        return;
    const QMetaObject* meta = control->metaObject();
    // A QGroupBox, for example, has a title but no text; a plain window has neither and gets its
    // caption set.
    const char* property = "windowTitle";
    if (meta->indexOfProperty("text") >= 0)
        property = "text";
    else if (meta->indexOfProperty("title") >= 0)
        property = "title";
    control->setProperty(property, GetText(id));
    if (m_DialogFont && meta->indexOfProperty("font") >= 0)
        control->setProperty("font", *m_DialogFont);  // a font change repaints the widget
}

int CLanguageTable::fontHeight(int points, int dpi)
{
    const long long product = static_cast<long long>(points) * dpi;
    // Half of 96, added before the division to round: 10 points at 120 dpi give (1200 + 48) / 96 =
    // 13. Negative products are mirrored, giving -13.
    const long long half = 48;
    return static_cast<int>(product >= 0 ? (product + half) / 96 : -((-product + half) / 96));
}

int CLanguageTable::screenDpiY()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const int dpi = qRound(screen->logicalDotsPerInchY());
            if (dpi > 0)
                return dpi;
        }
    }
    return 96;
}

CLanguageTable& LanguageTable()
{
    static CLanguageTable table;
    return table;
}

QString GetText(int id)
{
    return LanguageTable().GetText(id);
}

bool qv::fillPlaceholder(QString& text, QLatin1String placeholder, const QString& value)
{
    const qsizetype at = text.indexOf(placeholder);
    if (at < 0)
        return false;
    // The inserted value is not searched in this call, but a later call starts from the beginning
    // and would find a placeholder inside it.
    text.replace(at, placeholder.size(), value);
    return true;
}
