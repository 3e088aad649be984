#pragma once
// A column the POS keeps as text whose number the station needs again and again: the text
// as read, and the number read from it once, the first time it is asked for. Assigning a
// new text forgets the number, so the two never disagree. Reads as the QString it holds.
#include "app/TextNumbers.h"

#include <QString>
#include <string>

namespace qv {

template <class T>
class ParsedText {
public:
    ParsedText() = default;
    explicit ParsedText(const QString& text) : m_strText(text) {}
    explicit ParsedText(QString&& text) : m_strText(std::move(text)) {}
    explicit ParsedText(const char* text) : m_strText(QString::fromUtf8(text)) {}

    ParsedText& operator=(const QString& text)
    {
        m_strText = text;
        m_parsed = false;
        return *this;
    }
    ParsedText& operator=(QString&& text)
    {
        m_strText = std::move(text);
        m_parsed = false;
        return *this;
    }
    ParsedText& operator=(const char* text) { return *this = QString::fromUtf8(text); }

    // The text with the number a reader already took from it (the same reading as number()).
    void assign(QString text, T number)
    {
        m_strText = std::move(text);
        m_value = number;
        m_parsed = true;
    }

    operator const QString&() const { return m_strText; }
    const QString& text() const { return m_strText; }
    bool isEmpty() const { return m_strText.isEmpty(); }
    qsizetype size() const { return m_strText.size(); }
    int toInt(bool* ok = nullptr) const { return m_strText.toInt(ok); }
    double toDouble(bool* ok = nullptr) const { return m_strText.toDouble(ok); }
    std::string toStdString() const { return m_strText.toStdString(); }

    // The number, read with `parse` (QStringView -> T) on first use.
    template <class Parse>
    T number(Parse&& parse) const
    {
        if (!m_parsed) {
            m_value = parse(QStringView(m_strText));
            m_parsed = true;
        }
        return m_value;
    }

    friend bool operator==(const ParsedText& a, const ParsedText& b) { return a.m_strText == b.m_strText; }
    friend bool operator==(const ParsedText& a, const QString& b) { return a.m_strText == b; }
    friend bool operator==(const QString& a, const ParsedText& b) { return a == b.m_strText; }
    friend bool operator==(const ParsedText& a, const char* b) { return a.m_strText == QString::fromUtf8(b); }

private:
    QString m_strText;
    mutable T m_value{};
    mutable bool m_parsed = false;
};

using IntText = ParsedText<int>;
using RealText = ParsedText<double>;

// The lenient readings of such a column, from its cached number.
inline int ToInt(const IntText& text) { return text.number([](QStringView t) { return ToInt(t); }); }
inline double ToDouble(const RealText& text) { return text.number([](QStringView t) { return ToDouble(t); }); }

}  // namespace qv
