// CQuorvelDlg: the database away and back. A refresh whose reading failed keeps the lists
// of the last good one (their time-outs are evaluated again against the clock) and shows
// a mark that says since when the board has not been live; the first good reading takes
// the mark away.
#include "board/QuorvelDlg.h"

#include "app/Log.h"
#include "board/ControlIds.h"
#include "controls/TextFit.h"

#include <QLabel>

namespace {
const char* const kModule = "QuorvelDlg";

// What the rebuild attached to the records; it attaches again from the lines.
void detachLines(MenuItemSet& menu, OrderHeadMap& orders)
{
    for (auto& [id, dish] : menu) {
        dish.lines.clear();
        dish.notServedQuantity.clear();
    }
    for (auto& [id, order] : orders) {
        order.lines.clear();
        order.notServedQuantity = 0.0;
    }
}
}  // namespace

void CQuorvelDlg::afterDatabaseRead(bool read, LastGoodLists&& last, const QDateTime& readingStarted)
{
    if (read) {
        if (m_outage.isDown())
            QV_INFO(kModule, "database back, reading since " << m_outage.since().toString(Qt::ISODate) << " failed");
        m_outage.readSucceeded();
    } else {
        if (!m_outage.isDown())
            QV_ERROR(kModule, "the board's reading failed: the last good lists stay, marked");
        m_outage.readFailed(readingStarted);
        detachLines(last.menu, last.orders);
        m_d_MenuItem = std::move(last.menu);
        m_OrderHeadMap = std::move(last.orders);
        m_d_Order_detail = std::move(last.lines);
    }
    showOutageMark();
}

void CQuorvelDlg::showOutageMark()
{
    if (!m_outage.isDown()) {
        if (m_outageMark)
            m_outageMark->hide();
        return;
    }
    if (!m_outageMark) {
        m_outageMark = new QLabel(this);
        m_outageMark->setObjectName(QStringLiteral("outageMark"));
        m_outageMark->setAlignment(Qt::AlignCenter);
        m_outageMark->setAttribute(Qt::WA_TransparentForMouseEvents);  // the buttons under it still work
        m_outageMark->setStyleSheet(QStringLiteral("QLabel { background: #B00020; color: white; font-weight: bold;"
                                                   " border: 2px solid white; border-radius: 6px; padding: 0 8px; }"));
    }
    // The free band left of the strip's buttons at the foot of the table strip.
    const int width = m_nClientWidth > 0 ? m_nClientWidth : this->width();
    const int height = m_nClientHeight > 0 ? m_nClientHeight : this->height();
    QRect band(width * 10 / 1920, height * 1030 / 1080, width * 1030 / 1920, height * 44 / 1080);
    if (const QWidget* selectAll = findChild<QWidget*>(QString::number(board::ids::kSelectAllTables))) {
        band.setTop(selectAll->y());
        band.setHeight(selectAll->height());
        band.setRight(selectAll->x() - width * 20 / 1920);
    }
    QFont font = m_outageMark->font();
    font.setPixelSize(std::max(controls::kMinReadablePixels, band.height() * 9 / 16));
    font.setBold(true);  // as its style sheet draws it: measured so
    const QString text = m_outage.markText();
    // Within the band's padding and border: smaller first, "…" only below a readable size.
    const controls::FittedText fitted = controls::FitOneLine(font, text, band.width() - 20);
    m_outageMark->setFont(fitted.font);
    m_outageMark->setToolTip(text);
    m_outageMark->setText(fitted.text);
    m_outageMark->setGeometry(band);
    m_outageMark->show();
    m_outageMark->raise();
}
