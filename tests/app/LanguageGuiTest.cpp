// SetCtrlText on real widgets, and the font's resolution from a screen.
#include "app/LanguageTable.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Writes a small UTF-16 language file into a temporary folder, loads it into a table and checks
// what that does to real widgets. The tests pass widgets to SetCtrlText and read back text and
// font, or compare the pixel size of dialogFont with fontHeight for the current screen, so they
// hold at whatever resolution they run on. One test uses a table with nothing loaded, to show that
// the widget then keeps its own font.
CLanguageTable loadedTable(const QString& text)
{
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    QDir().mkpath(dir.filePath(QStringLiteral("Languages")));
    QFile f(dir.filePath(QStringLiteral("Languages/Gui.lng")));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QStringEncoder enc(QStringConverter::Utf16LE);
    // The encoder adds no byte order mark by itself, so FF FE goes in front by hand.
    f.write(QByteArray("\xFF\xFE", 2) + QByteArray(enc.encode(text)));
    f.close();
    const QString previous = QDir::currentPath();
    // LoadLanguage gets only a name, so the file must be found from the working folder; the old
    // folder is restored before dir deletes this one.
    QDir::setCurrent(dir.path());
    CLanguageTable table;
    table.LoadLanguage(QStringLiteral("Gui"));
    QDir::setCurrent(previous);
    return table;
}

TEST(LanguageGui, SetCtrlTextSetsTextAndDialogFont)
{
    const CLanguageTable table = loadedTable(QStringLiteral("DialogFontName=Noto Sans CJK SC\nDialogFontSize=16\n[STRING_TABLE]\n180=OK\n"));
    ASSERT_TRUE(table.dialogFont().has_value());
    QPushButton ok;
    QLabel cancel;
    QGroupBox group;
    QWidget window;
    table.SetCtrlText(&ok, 180);
    table.SetCtrlText(&cancel, 181);
    // Only 180 is in the loaded file. 181, 173 and 184 must fall back to the built-in texts.
    table.SetCtrlText(&group, 173);
    table.SetCtrlText(&window, 184);
    EXPECT_EQ(ok.text(), QStringLiteral("OK"));
    EXPECT_EQ(cancel.text(), QStringLiteral("取消"));
    EXPECT_EQ(group.title(), QStringLiteral("基本设置"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("系统设置页面    Version：24.5.15.80"));
    EXPECT_EQ(ok.font().families().value(0), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(ok.font().pixelSize(), table.dialogFont()->pixelSize());
    table.SetCtrlText(nullptr, 180);  // no control: nothing happens
}

TEST(LanguageGui, BuiltInTextsLeaveTheControlsFont)
{
    CLanguageTable table;  // nothing loaded
    QPushButton ok;
    ok.setFont(QFont(QStringLiteral("Serif"), 30));
    table.SetCtrlText(&ok, 180);
    EXPECT_EQ(ok.text(), QStringLiteral("确定"));
    EXPECT_EQ(ok.font().pointSize(), 30);
}

TEST(LanguageGui, FontHeightFollowsTheScreen)
{
    const int dpi = CLanguageTable::screenDpiY();
    EXPECT_GT(dpi, 0);
    const CLanguageTable table = loadedTable(QStringLiteral("DialogFontSize=24\n"));
    ASSERT_TRUE(table.dialogFont().has_value());
    EXPECT_EQ(table.dialogFont()->pixelSize(), CLanguageTable::fontHeight(24, dpi));
}
// A DialogFontSize no font can be made of counts as the default; one too large for any
// control counts as the largest size, so texts stay visible.
TEST(LanguageGui, DialogFontSizeOutsideItsRangeIsBroughtIn)
{
    const int dpi = CLanguageTable::screenDpiY();
    struct Case {
        const char* line;
        int points;
    };
    // 36 and 37 sit on either side of the upper limit: 36 is kept, 37 is brought down.
    const Case cases[] = {{"DialogFontSize=2147483647", CLanguageTable::kMaxDialogFontSize},
                          {"DialogFontSize=37", CLanguageTable::kMaxDialogFontSize},
                          {"DialogFontSize=36", 36},
                          {"DialogFontSize=0", CLanguageTable::kDefaultDialogFontSize},
                          {"DialogFontSize=-20", CLanguageTable::kDefaultDialogFontSize},
                          {"DialogFontSize=9", 9}};
    for (const Case& c : cases) {
        const CLanguageTable table =
            loadedTable(QString::fromLatin1(c.line) + QStringLiteral("\n[STRING_TABLE]\n180=OK\n"));
        ASSERT_TRUE(table.dialogFont().has_value()) << c.line;
        EXPECT_EQ(table.dialogFont()->pixelSize(), CLanguageTable::fontHeight(c.points, dpi)) << c.line;
        // A font size out of range must not stop the string section after it from being read.
        EXPECT_EQ(table.GetText(180), QStringLiteral("OK")) << c.line;
    }
}
}  // namespace
