// Grabs the real board (QWidget::grab under offscreen) with the demo restaurant loaded into
// the private POS database: both layouts, every view and each delivered language, saved as
// PNG named board-<layout>-<view>-<language>.png (en, zh-hans, zh-hant).
//   board_screenshots <output folder> [station folder with the delivered pictures] [text size]
// A text size sets every [FONT] size of config.ini (20 when not given) and names the files
// "...-size<N>.png".
// Needs the test server's environment (scripts/posdb-env.sh).
#include "app/LanguageTable.h"
#include "bench/support/Screenshot.h"
#include "board/ControlIds.h"
#include "controls/RoundButton2.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::optional<QString> output = qv::bench::outputFolder(argc, argv, 1, "<output folder> [station folder]");
    if (!output)
        return 2;
    const QString out = *output;
    const QString station = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : QString();
    const QString textSize = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QString suffix = textSize.isEmpty() ? QString() : QStringLiteral("-size") + textSize;
    if (!TestPosDb::instance().loadDemoData()) {
        std::fprintf(stderr, "could not load the demo data\n");
        return 1;
    }
    bool ok = true;
    struct Language {
        const char* name;
        const char* tag;
    };
    const QString languages = station.isEmpty() ? QStringLiteral(QV_STATION_DIR_DEFAULT) : station;
    for (const Language& language :
         {Language{"English", "en"}, Language{"简体中文", "zh-hans"}, Language{"繁體中文", "zh-hant"}}) {
        LanguageTable() = CLanguageTable();
        {
            const QString previous = QDir::currentPath();
            QDir::setCurrent(languages);
            LanguageTable().LoadLanguage(QString::fromUtf8(language.name));
            QDir::setCurrent(previous);
        }
        const QString tag = QLatin1Char('-') + QLatin1String(language.tag) + suffix;
        struct Layout {
            const char* cx;
            const char* name;
            board::ScreenInfo screen;
        };
        for (const Layout& l : {Layout{"1366", "1366x768", {1920, 1080, 1040, 30, 4}},
                                Layout{"1920", "1920x1080", {2560, 1440, 1400, 30, 4}}}) {
            BoardRig rig;
            rig.skinSource = station;
            rig.screen = l.screen;
            rig.settings[QStringLiteral("CXSCREEN")] = QString::fromLatin1(l.cx);
            rig.settings[QStringLiteral("TimeOut")] = QStringLiteral("20");
            if (!textSize.isEmpty())
                for (const char* key : {"operate_button_textsize", "dish_button_textsize", "table_button_textsize",
                                        "desk_button_textsize", "table_dish_button_textsize"})
                    rig.fonts[QString::fromLatin1(key)] = textSize;
            CQuorvelDlg& dlg = rig.open(false);
            // The language's own dish attribute file, as delivered.
            const QString attributes = QStringLiteral("DishAttributeEntry%1.ini").arg(QString::fromUtf8(language.name));
            QFile::remove(QDir(rig.folder()).filePath(attributes));
            QFile::copy(QDir(languages).filePath(attributes), QDir(rig.folder()).filePath(attributes));
            dlg.OnInitDialog();
            dlg.show();
            rig.tick();
            // A dish with several tables, as a cook would pick it.
            dlg.dishButton(0)->click();
            ok &= qv::bench::saveGrab(dlg, out, QStringLiteral("board-%1-all%2.png").arg(l.name, tag));
            const std::pair<int, const char*> views[] = {{board::ids::kViewTimeout, "timeout"},
                                                         {board::ids::kViewAddDish, "adddish"},
                                                         {board::ids::kViewTakeout, "takeout"}};
            for (const auto& [id, name] : views) {
                rig.button(id)->click();
                ok &= qv::bench::saveGrab(dlg, out, QStringLiteral("board-%1-%2%3.png").arg(l.name, name, tag));
            }
            rig.button(board::ids::kViewAll)->click();
            // The second page of the dish grid.
            if (!rig.button(board::ids::kDishNext)->isHidden()) {
                rig.button(board::ids::kDishNext)->click();
                ok &= qv::bench::saveGrab(dlg, out, QStringLiteral("board-%1-page2%2.png").arg(l.name, tag));
            }
        }
    }
    return ok ? 0 : 1;
}
