// The message box with a language file in force: its captions and fonts. A test program of
// its own, since the language table is program-wide and stays loaded.
#include "controls/MessageBox.h"

#include "app/LanguageTable.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(MessageBoxLanguage, BuiltInTextsKeepTheTemplateCaptions)
{
    ASSERT_TRUE(LanguageTable().IsBuiltIn());
    MSGBoxDlg box(QStringLiteral("x"), 1);
    EXPECT_EQ(box.okButton()->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.cancelButton()->text(), QStringLiteral("取消"));
    EXPECT_NE(box.messageLabel()->font().pixelSize(), 20);
}

TEST(MessageBoxLanguage, LanguageFileGivesCaptionsAndTheBigFont)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Languages")));
    QFile file(dir.filePath(QStringLiteral("Languages/English.lng")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xEF\xBB\xBF") +
               QStringLiteral("DialogFontName=DejaVu Sans\nDialogFontSize=9\n[STRING_TABLE]\n180=OK\n181=Cancel\n").toUtf8());
    file.close();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    LanguageTable().LoadLanguage(QStringLiteral("English"));
    QDir::setCurrent(previous);
    ASSERT_FALSE(LanguageTable().IsBuiltIn());

    MSGBoxDlg box(QStringLiteral("x"), 1);
    EXPECT_EQ(box.okButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(box.cancelButton()->text(), QStringLiteral("Cancel"));
    for (QWidget* w : {static_cast<QWidget*>(box.messageLabel()), static_cast<QWidget*>(box.okButton()),
                       static_cast<QWidget*>(box.cancelButton())}) {
        // A character cell of 20 pixels: the font's line height, not its em size.
        EXPECT_LE(QFontMetrics(w->font()).height(), 20) << w->objectName().toStdString();
        EXPECT_GE(QFontMetrics(w->font()).height(), 18) << w->objectName().toStdString();
        EXPECT_EQ(w->font().family(), QStringLiteral("DejaVu Sans")) << w->objectName().toStdString();
    }
    EXPECT_EQ(box.font().family(), QStringLiteral("DejaVu Sans"));
}

}  // namespace
