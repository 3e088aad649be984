/*
 * Keeps the start time of an outage, set by the first failed read and cleared by the next good
 * one, and derives from it the mark text and whether an error box may open.
 */
#include "board/rules/DatabaseOutage.h"

#include "app/LanguageTable.h"

void DatabaseOutage::readFailed(const QDateTime& now)
{
    if (!m_since.isValid())
        m_since = now;
}

void DatabaseOutage::readSucceeded() { m_since = QDateTime(); }

QString DatabaseOutage::markText() const
{
    QString text = GetText(229);
    const QString time = m_since.toString(QStringLiteral("HH:mm"));
    if (!qv::fillPlaceholder(text, QLatin1String("%s"), time))
        text += QLatin1Char(' ') + time;
    return text;
}

bool DatabaseOutage::allowErrorBox()
{
    if (!isDown())
        return true;
    if (m_nActionDepth > 0 && !m_bShownInAction) {
        m_bShownInAction = true;
        return true;
    }
    return false;
}

DatabaseOutage::ActionScope::ActionScope(DatabaseOutage& outage) : m_outage(outage), m_bOuter(outage.m_nActionDepth == 0)
{
    ++m_outage.m_nActionDepth;
    // Only the outermost scope clears the flag, so nested actions share one box.
    if (m_bOuter)
        m_outage.m_bShownInAction = false;
}

DatabaseOutage::ActionScope::~ActionScope()
{
    --m_outage.m_nActionDepth;
}
