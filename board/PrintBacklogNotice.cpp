/*
 * Polls a backlog source on a timer and shows or hides a label over the board to match. Each
 * refresh turns the source's answer into text; an empty text hides the label, any other is fitted
 * to the current board size and raised above its sibling widgets.
 */
#include "board/PrintBacklogNotice.h"

#include "app/LanguageTable.h"

#include <QFontMetrics>
#include <QTimer>

PrintBacklogNotice::PrintBacklogNotice(QWidget* board, Source source, int intervalMs)
    : QLabel(board), m_source(std::move(source))
{
    setObjectName(QStringLiteral("printBacklogNotice"));
    setAlignment(Qt::AlignCenter);
    // Mouse events go to what lies beneath, so the label does not block the board.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QLabel { background: #8A4B00; color: white; font-weight: bold;"
                                 " border: 2px solid white; border-radius: 6px; padding: 0 8px; }"));
    hide();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &PrintBacklogNotice::refresh);
    timer->start(intervalMs);
}

QString PrintBacklogNotice::NoticeText(const PrintBacklog& backlog)
{
    if (!backlog.held())
        return {};
    QString text = GetText(250);
    qv::fillPlaceholder(text, QLatin1String("%d"), QString::number(static_cast<qulonglong>(backlog.waiting)));
    qv::fillPlaceholder(text, QLatin1String("%s"), backlog.since.toString(QStringLiteral("HH:mm")));
    return text;
}

void PrintBacklogNotice::refresh()
{
    const QString text = NoticeText(m_source ? m_source() : PrintBacklog{});
    if (text.isEmpty()) {
        hide();
        return;
    }
    setToolTip(text);
    // Placing comes first because it sets the font and width that the shortening below measures
    // with. The 20 pixels there are the style's 8 padding and 2 border on both sides.
    place();
    setText(QFontMetrics(font()).elidedText(text, Qt::ElideRight, width() - 20));
    show();
    raise();
}

void PrintBacklogNotice::place()
{
    // Between the view buttons and the search label of the top bar (design space 1920 x 1080).
    const QWidget* board = parentWidget();
    const int w = board->width(), h = board->height();
    const QRect band(w * 560 / 1920, h * 6 / 1080, w * 560 / 1920, h * 38 / 1080);
    QFont f = font();
    // Half the band's height, but at least 11 pixels: a board 768 high gives a band of 27 and a
    // font of 13.
    f.setPixelSize(std::max(11, band.height() * 8 / 16));
    setFont(f);
    setGeometry(band);
}
