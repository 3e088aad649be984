#pragma once
// Header of the owner-drawn report list: column titles over a flat or graded colour band,
// painted row by row from a base colour, and a height that is the default one times a factor.
#include <QHeaderView>
#include <QRgb>
#include <QString>
#include <QStringList>

class CHeaderCtrlCl : public QHeaderView {
    Q_OBJECT
public:
    explicit CHeaderCtrlCl(QWidget* parent = nullptr);

    // Column titles, one per column; painted only for columns that have one.
    QStringList m_HChar;
    // One character per column: '0' left, '1' centre, '2' right; anything else centre.
    QString m_Format;

    void SetBkColor(int r, int g, int b);
    void SetGradient(int step);
    void SetHeight(float factor);
    void SetFontHeight(int height);
    void SetFontWidth(int width);
    void SetTextColor(QRgb colour);

    int baseRed() const { return m_R; }
    int baseGreen() const { return m_G; }
    int baseBlue() const { return m_B; }
    int gradient() const { return m_nGradient; }
    float heightFactor() const { return m_fHeight; }
    int fontHeight() const { return m_nFontHeight; }
    int fontWidth() const { return m_nFontWidth; }
    QRgb textColor() const { return m_crText; }

    // The height the header takes before the factor is applied.
    int defaultHeight() const;
    QSize sizeHint() const override;

    // The colour of pixel row `row` (from 0 at the top) of the band.
    QColor bandColor(int row) const;
    // Alignment of column `column`'s title from m_Format.
    static Qt::Alignment FormatAlignment(const QString& format, int column);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintBand(QPainter& painter, const QRect& rect) const;

    int m_R = 171, m_G = 199, m_B = 235;
    int m_nGradient = 8;
    float m_fHeight = 1.0f;
    int m_nFontHeight = 15;
    int m_nFontWidth = 0;
    QRgb m_crText = 0xFFFFFF;
};
