#pragma once
// Whether the board's last reading of the POS database failed, and since when. While it
// stands the board keeps its last good lists (re-evaluating their time-outs) under a mark
// that says so, and the error boxes of the periodic refresh stay away: only an action of the
// operator that fails shows its box, once.
#include <QDateTime>
#include <QString>

class DatabaseOutage {
public:
    void readFailed(const QDateTime& now);
    void readSucceeded();
    bool isDown() const { return m_since.isValid(); }
    const QDateTime& since() const { return m_since; }
    // Text 229 of the board's language with the time the outage began.
    QString markText() const;

    // Asked before an error box opens: false when the mark already says it.
    bool allowErrorBox();

    // For the length of an operator action (a button, a key): its first failure is shown.
    class ActionScope {
    public:
        explicit ActionScope(DatabaseOutage& outage);
        ~ActionScope();
        ActionScope(const ActionScope&) = delete;
        ActionScope& operator=(const ActionScope&) = delete;

    private:
        DatabaseOutage& m_outage;
        bool m_bOuter;
    };

private:
    QDateTime m_since;
    int m_nActionDepth = 0;
    bool m_bShownInAction = false;
};
