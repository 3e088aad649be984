/*
 * Decides whether the open lines now hold a newer line for this station and, if so, plays two
 * sounds. CheckNewOrderLines compares the highest matching line id with the mark kept in the board
 * state, raises the mark and hands two file paths to the sound object. There the chime starts at
 * once, while the voice path is stored until a single-shot timer fires.
 */
#include "board/BoardSound.h"

#include "app/Guard.h"
#include "board/rules/Numbers.h"
#include "board/rules/OrderRules.h"

#include <QDir>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace board {

struct QtBoardSound::Impl {
    QSoundEffect* notify = nullptr;
    QSoundEffect* voice = nullptr;
    QTimer* voiceDelay = nullptr;
    QString voicePath;
};

QtBoardSound::QtBoardSound(QObject* parent) : QObject(parent), d(std::make_unique<Impl>())
{
    d->notify = new QSoundEffect(this);
    d->voice = new QSoundEffect(this);
    d->voiceDelay = new QTimer(this);
    d->voiceDelay->setSingleShot(true);
    d->voiceDelay->setInterval(100);
    // The path is read when the timer fires, so the voice played is the one stored by the latest
    // playAlert.
    connect(d->voiceDelay, &QTimer::timeout, this, [this] {
        d->voice->stop();
        d->voice->setSource(QUrl::fromLocalFile(d->voicePath));
        d->voice->play();
    });
}

QtBoardSound::~QtBoardSound() = default;

void QtBoardSound::playAlert(const QString& chimePath, const QString& voicePath)
{
    // Close before open: a new announcement restarts both sounds from the beginning.
    d->notify->stop();
    d->notify->setSource(QUrl::fromLocalFile(chimePath));
    d->notify->play();
    d->voicePath = voicePath;
    // Starting a running timer begins its 100 ms again, so two alerts closer together than that
    // speak only once.
    d->voiceDelay->start();
}

QString ChimePath(const QString& baseFolder) { return QDir(baseFolder).filePath(QStringLiteral("media/Notify.wav")); }

QString VoicePath(const QString& baseFolder, const QString& voiceFile, const QString& languageName)
{
    const QString file = languageName == QLatin1String("English") ? QStringLiteral("NewItenEn.wav") : voiceFile;
    return QDir(baseFolder).filePath(QStringLiteral("media/") + file);
}

int HighestStationLineId(const BoardState& state)
{
    // The lines come mostly in ascending id: walked from the end, the dish of a line is
    // looked up only while its id could still raise the highest one found.
    int max = 0;
    const OrderDetailList& lines = state.m_d_Order_detail;
    for (auto it = lines.end(); it != lines.begin();) {
        const OrderDetailInfo& line = *--it;
        if (qv::ToInt(line.menu_item_id) < 0) continue;
        const int id = qv::ToInt(line.order_detail_id);
        // With ids 5, 9, 7 all of this station, the walk from the end takes 7, replaces it with 9
        // and passes 5 without a lookup.
        if (id <= max) continue;
        const auto dish = state.m_d_MenuItem.find(line.menu_item_id);
        if (dish == state.m_d_MenuItem.end()) continue;
        if (IsThisDishInPrintClass(state, dish->second.print_class)) max = id;
    }
    return max;
}

bool CheckNewOrderLines(BoardState& state, IBoardSound* sound, const QString& baseFolder, const QString& languageName)
{
    return QV_GUARD("CQuorvelDlg::CheckNewOrderLines", false, [&] {
        const int max = HighestStationLineId(state);
        if (max <= state.m_nMaxOrderDetailId) return false;
        // The mark moves before playing, and also when there is no sound object, so the same line
        // is not announced again at the next reading.
        state.m_nMaxOrderDetailId = max;
        if (sound) sound->playAlert(ChimePath(baseFolder), VoicePath(baseFolder, QStringLiteral("NewItem.wav"), languageName));
        return true;
    });
}

}  // namespace board
