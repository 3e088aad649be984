#pragma once
// The board's notice while serving slips wait behind a failed delivery (the print folder or
// the database away): one small label in the free band of the top bar, how many slips and
// since when, in the board's language; it goes away once they went out. Not a box: the
// staff keep serving, the slips stay queued on disk.
#include "tickets/PrintWorker.h"

#include <QLabel>
#include <functional>

class PrintBacklogNotice : public QLabel {
public:
    using Source = std::function<PrintBacklog()>;
    // Looks at `source` every intervalMs on the window thread.
    PrintBacklogNotice(QWidget* board, Source source, int intervalMs = 1000);

    // The notice's text for a backlog (empty when nothing is held up).
    static QString NoticeText(const PrintBacklog& backlog);
    // Looks now (the timer calls it).
    void refresh();

private:
    void place();
    Source m_source;
};
