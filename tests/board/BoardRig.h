#pragma once
// The real board window under Qt's offscreen platform, against the private POS database of
// the test process: a station folder of its own (working folder, settings, skins, dish
// attribute file), a pretend screen, an injectable process clock, message boxes answered by
// a hook and recorded, and a sound that only records what would play.
#include "board/QuorvelDlg.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

class CRoundButton2;
class QLabel;

class RecordingSound : public board::IBoardSound {
public:
    void playAlert(const QString& chimePath, const QString& voicePath) override
    {
        played.push_back({chimePath, voicePath});
    }
    std::vector<std::pair<QString, QString>> played;
};

class BoardRig {
public:
    BoardRig();
    ~BoardRig();

    // SetSystem.ini [SETING] keys (the defaults below are written unless replaced).
    std::map<QString, QString> settings;
    // config.ini [POS] FAST_REFRESH=1 when set.
    bool fastRefresh = false;
    // config.ini [POS] DOUBLE_TAP_MS when not negative.
    int doubleTapMs = -1;
    // config.ini [FONT] keys; nothing written for an empty map.
    std::map<QString, QString> fonts;
    // config.ini [DB] keys (the database time-outs); nothing written for an empty map.
    std::map<QString, QString> database;
    // Dish attribute entries (sql fields) of DishAttributeEntry.ini; all three switched on
    // unless the test changes DishListChecked.
    QStringList attributeFields{QStringLiteral("item_name1"), QStringLiteral("item_name2"), QStringLiteral("quantity")};

    // Skin pictures: made for both folders, except the files named here (e.g. "btn_up_.png").
    QStringList missingPictures;
    // A station folder whose 1366x768/, 1920x1080/, Icon/ and media/ are copied instead
    // (the delivered pictures, for screenshots). Empty: the plain test pictures.
    QString skinSource;

    board::ScreenInfo screen{1920, 1080, 1040, 30, 4};
    int messageBoxAnswer = 2;  // Cancel: no Hostwick
    qint64 processMs = 100000;
    bool programClock = false;  // the program's own process clock instead of processMs
    QStringList messages;       // texts of the program's message box
    QStringList plainMessages;  // texts of the board's plain system box
    QStringList otherPlainMessages;  // plain boxes of other windows
    std::shared_ptr<RecordingSound> sound = std::make_shared<RecordingSound>();
    int tableDialogRuns = 0;
    int settingsToolStarts = 0;  // OK on text 159
    // Last changes to the board's environment before it is built (the print wiring, ...).
    std::function<void(BoardEnvironment&)> configureEnvironment;

    // Writes the files and builds the board; start-up runs when init is true.
    CQuorvelDlg& open(bool init = true);
    CQuorvelDlg& board() { return *m_board; }
    void close();

    QString folder() const { return m_dir.path(); }

    // Controls by id.
    CRoundButton2* button(int id) const;
    QLabel* label(int id) const;
    QString caption(int id) const;
    int visibleDishButtons() const;
    int visibleButtons(const std::vector<CRoundButton2*>& buttons) const;

    // Runs timer 1's handler, the periodic rebuild.
    void tick();

private:
    void writeFiles();
    void makeSkins();

    QTemporaryDir m_dir;
    QString m_previousFolder;
    std::unique_ptr<CQuorvelDlg> m_board;
};

// Rows of the POS database for the board tests.
namespace posdata {
// n dishes with ids first.., names "菜<i>" / "Dish <i>", print class 3; one order per dish
// (order_head_id 100 + i, table "T<i>") with one line (order_detail_id 1000 + i) of
// quantity 1, ordered minutesAgo ago.
void dishesWithOneLineEach(int n, int first = 1, int minutesAgo = 5);
void dish(int id, const QString& name1, const QString& name2, int printClass = 3);
void order(int id, const QString& table, int eatType = 0);
void line(int id, int head, int dish, double quantity, double ready = 0, int minutesAgo = 5, int eatType = 0,
          const QString& unit = QStringLiteral("份"));
void printClasses();
// The server forgets the order tables' change times, as after a restart (the fast refresh's
// probe then sees only the changes written after this).
void forgetChangeTimes();
}  // namespace posdata
