#pragma once
// Every shown text by numeric id: the loaded language file first, the built-in table
// (Simplified Chinese) for any id the file does not define.
#include <QFont>
#include <QString>
#include <map>
#include <optional>

class QObject;

class CLanguageTable {
public:
    CLanguageTable() = default;

    // Reads "Languages/<name>.lng" below the working folder. A file that cannot be opened
    // leaves the built-in texts in force and no dialog font.
    void LoadLanguage(const QString& name);

    QString GetText(int id) const;

    // Sets the control's text (its "text" property, else "title", else the window title)
    // to GetText(id) and gives it the dialog font when there is one.
    void SetCtrlText(QObject* control, int id) const;

    // 1 until a language file has been opened.
    int builtIn() const { return m_nBuiltIn; }
    bool IsBuiltIn() const { return m_nBuiltIn != 0; }
    // The font the file's header describes; empty while the built-in texts are in force.
    const std::optional<QFont>& dialogFont() const { return m_DialogFont; }
    QString languageName() const { return m_strLanguage; }

    // Font size used when a file's header has no DialogFontSize line.
    static constexpr int kDefaultDialogFontSize = 12;
    // The largest DialogFontSize in force: a larger one leaves no room for any text.
    static constexpr int kMaxDialogFontSize = 36;
    // Pixel height of a font of `points` at `dpi`, rounded to nearest like a multiply-divide.
    static int fontHeight(int points, int dpi);
    // Vertical resolution of the primary screen; 96 without a GUI application or screen.
    static int screenDpiY();

private:
    int m_nBuiltIn = 1;
    std::optional<QFont> m_DialogFont;
    QString m_strLanguage;
    std::map<unsigned, QString> m_mapText;
};

// The program-wide table, filled once at start-up.
CLanguageTable& LanguageTable();
QString GetText(int id);

namespace qv {
// Puts `value` in place of the first `placeholder` ("%s", "%d") of a text from the language
// files; nothing else in the text is taken as a format. False when the text has none.
bool fillPlaceholder(QString& text, QLatin1String placeholder, const QString& value);
}  // namespace qv
