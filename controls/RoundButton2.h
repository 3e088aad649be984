#pragma once
// The picture button every clickable surface of the station is made of: a picture stretched
// over the button, a second picture while pressed or selected, and text on top (its caption,
// centred, or positioned text lines). Both looks and all text are rendered into one
// off-screen picture of W × 2H (normal look on top, pressed look below) when the button is
// stale; a paint is one copy of the shown half.
#include "board/rules/ButtonTextLine.h"

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <array>
#include <vector>
#include <deque>
#include <memory>
#include <optional>

class CRoundButton2 : public QAbstractButton {
    Q_OBJECT
public:
    explicit CRoundButton2(QWidget* parent = nullptr);
    ~CRoundButton2() override;

    // `normal`, when not null, becomes the normal picture; `pressed` becomes the pressed one
    // when it is not null and loaded (not a null QImage), otherwise the button derives one with
    // MakePressedImage and owns it. With own = true the button takes both given pictures and
    // deletes them when they are replaced or the button goes; with own = false they stay the
    // caller's, who keeps them alive while the button shows them. A null `normal` keeps the
    // pictures shown so far.
    void SetImages(QImage* normal, QImage* pressed, bool own);
    void SetTextColors(QRgb normal, QRgb pressed);
    // The button's own font; without one, captions use the parent's font and no text lines
    // are drawn.
    void SetButtonFont(const QFont& font);
    void SetTextLines(const ButtonTextLines& lines);
    void SetTextLinesMode(bool on);
    // Forces the shown half for good: true the pressed look, false the normal look.
    void SetPressed(bool pressed);
    // The setters above mark the button stale only when they change something. The caption
    // is the button's text(); callers change it with setText and mark it stale; a stale mark
    // always rebuilds the picture at the next paint.
    void SetStale(bool stale = true);

    // A new picture with stronger contrast (see controls::MakePressedImage); null for null.
    static std::unique_ptr<QImage> MakePressedImage(const QImage* image);
    // Loads a picture file; a missing or damaged file gives a null QImage, never a failure.
    static std::unique_ptr<QImage> LoadPicture(const QString& path);

    // State for tests and callers.
    int forcedState() const { return m_nForcedState; }
    bool isStale() const { return m_bStale; }
    bool textLinesMode() const { return m_bTextLines; }
    bool ownsImages() const { return m_bOwnImages; }
    const QImage* normalImage() const { return m_pImage; }
    const QImage* pressedImage() const { return m_pPressedImage; }
    const ButtonTextLines& textLines() const { return m_lines; }
    const std::optional<QFont>& buttonFont() const { return m_font; }
    std::array<QRgb, 2> textColors() const { return m_crText; }
    // 0 normal, 1 pressed: the half a paint now would show.
    int shownHalf() const;
    // The off-screen picture (W × 2H) as last built; null before the first paint.
    const QImage& offscreenImage() const { return m_dcMem; }
    // How many times the off-screen picture was built, and how many paints were done.
    int rebuildCount() const { return m_nRebuildCount; }
    int paintCount() const { return m_nPaintCount; }
    bool hasCapturedBackground() const { return !m_dcBack.isNull(); }

    // Builds the off-screen picture now if it is stale (what a paint does before its copy).
    void EnsureRendered();

    // Text as the button draws it, in the normal half (top 0): each text line (or the caption)
    // with its box, its font and its text after fitting ("…" at the end where it was cut).
    struct LaidOutText {
        QRect box;  // where it is drawn (and clipped)
        QFont font;
        QString text;
        int alignment = 0;
    };
    std::vector<LaidOutText> LaidOutTextLines() const;
    LaidOutText LaidOutCaption() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild(int shownHalf);
    void captureBackground();
    void drawCaption(QPainter& painter, int half);
    void drawTextLines(QPainter& painter, int half);
    std::vector<LaidOutText> layOutTextLines(int top) const;
    LaidOutText layOutCaption(int top) const;
    QFont captionFont() const;

    QRect m_rcItem;
    std::optional<QFont> m_font;
    std::array<QRgb, 2> m_crText{0, 0};
    QImage* m_pImage = nullptr;
    QImage* m_pPressedImage = nullptr;
    // Pictures the button deletes: the given ones when own was true, and a derived pressed one.
    std::unique_ptr<QImage> m_ownedImage;
    std::unique_ptr<QImage> m_ownedPressedImage;
    QImage m_dcMem;
    QImage m_dcBack;
    bool m_bStale = true;
    bool m_bOwnImages = true;
    // The pressed picture is one the button derived from the normal one.
    bool m_bDerivedPressed = false;
    int m_nForcedState = -1;
    bool m_bTextLines = false;
    ButtonTextLines m_lines;
    bool m_bCapturing = false;
    int m_nRebuildCount = 0;
    int m_nPaintCount = 0;
};
