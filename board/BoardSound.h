#pragma once
// The new-dish alert: a chime and a spoken announcement when a refresh brings an order line
// newer than any announced before. The sound itself sits behind a small interface, so tests
// see which files would play and a missing sound device stays silent.
#include "board/rules/BoardState.h"

#include <QObject>
#include <QString>
#include <memory>

namespace board {

class IBoardSound {
public:
    virtual ~IBoardSound() = default;
    // Plays the chime, then (about 100 ms later, overlapping it) the voice file. Each play
    // restarts its sound from the beginning; missing files play nothing.
    virtual void playAlert(const QString& chimePath, const QString& voicePath) = 0;
};

// Qt Multimedia: one sound effect for the chime and one for the voice; the voice starts
// from a single-shot timer, so the window's thread is not held up.
class QtBoardSound : public QObject, public IBoardSound {
public:
    explicit QtBoardSound(QObject* parent = nullptr);
    ~QtBoardSound() override;
    void playAlert(const QString& chimePath, const QString& voicePath) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The sound files below the working folder: media/Notify.wav, and media/NewItem.wav, or
// media/NewItenEn.wav (so named) when the language name is exactly "English".
QString ChimePath(const QString& baseFolder);
QString VoicePath(const QString& baseFolder, const QString& voiceFile, const QString& languageName);

// Highest order_detail_id among the lines of this station's dishes in the current
// catalogue (marker lines and lines of missing or foreign dishes do not count); 0 for none.
int HighestStationLineId(const BoardState& state);

// The new-line check after each reading of the open lines: when the highest id above is
// greater than m_nMaxOrderDetailId, records it and plays the alert once. Returns true when
// it announced.
bool CheckNewOrderLines(BoardState& state, IBoardSound* sound, const QString& baseFolder,
                        const QString& languageName);

}  // namespace board
