// Every text fits the box it is shown in, measured with the font the widget really has: the
// message box and the batch serving dialog with each delivered language file, and the page
// numbers of the board in both skins.
#include "app/LanguageTable.h"
#include "board/BatchServingDlg.h"
#include "board/ControlIds.h"
#include "controls/MessageBox.h"
#include "controls/RoundButton2.h"
#include "controls/ScreenDpi.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::string show(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Wrapped text of a label or caption inside `area`.
void expectWrappedFits(const QFont& font, const QString& text, int alignment, const QRect& area, const QString& what)
{
    const QRect need = QFontMetrics(font).boundingRect(area, alignment | Qt::TextWordWrap, text);
    EXPECT_TRUE(area.contains(need)) << what.toStdString() << ": needs " << show(need) << " in " << show(area);
}

// One line of a push button: its width within the style's contents rectangle, its glyphs
// within the button's height.
void expectButtonFits(const QPushButton* button, const QString& what)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics(button->font());
    const QRect ink = metrics.tightBoundingRect(button->text());
    EXPECT_LE(metrics.horizontalAdvance(button->text()), contents.width()) << what.toStdString();
    EXPECT_LE(ink.height(), contents.height()) << what.toStdString();
    EXPECT_LE(metrics.height(), button->height()) << what.toStdString() << ": the character cell";
}

class LanguageFiles : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        controls::SetDpiOverride(96);
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(QV_STATION_DIR_DEFAULT)));
        LanguageTable().LoadLanguage(QString::fromUtf8(GetParam()));
        QDir::setCurrent(previous);
        ASSERT_FALSE(LanguageTable().IsBuiltIn()) << GetParam();
    }
    void TearDown() override { controls::SetDpiOverride(std::nullopt); }
};

TEST_P(LanguageFiles, EveryTextFitsTheMessageBox)
{
    int texts = 0;
    std::vector<int> ids;
    for (int id = 101; id <= 227; ++id)
        ids.push_back(id);
    ids.push_back(270);  // the settings save that could not write its files
    for (int id : ids) {
        const QString text = LanguageTable().GetText(id);
        if (text.isEmpty()) continue;
        ++texts;
        for (int buttons : {0, 1}) {
            MSGBoxDlg box(text, buttons);
            const QLabel* label = box.messageLabel();
            // The text may not run under the buttons either.
            const int buttonsTop = std::min(box.okButton()->geometry().top(),
                                            buttons ? box.cancelButton()->geometry().top() : INT_MAX);
            ASSERT_LE(label->geometry().bottom(), buttonsTop);
            expectWrappedFits(label->font(), label->text(), static_cast<int>(label->alignment()), label->contentsRect(),
                              QStringLiteral("text %1").arg(id));
            expectButtonFits(box.okButton(), QStringLiteral("OK of text %1").arg(id));
            if (buttons) expectButtonFits(box.cancelButton(), QStringLiteral("Cancel of text %1").arg(id));
        }
    }
    EXPECT_GT(texts, 80);
}

TEST_P(LanguageFiles, TheBatchDialogsTextsFit)
{
    // The dialog's pictures are in the station folder; it dresses its controls when it opens.
    QStringList plain;
    setPlainMessageHook([&](const QString& text) { plain << text; });
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(QV_STATION_DIR_DEFAULT)));
    CBatchServingDlg dialog;
    dialog.show();
    QDir::setCurrent(previous);
    setPlainMessageHook({});
    EXPECT_TRUE(plain.isEmpty()) << plain.join('|').toStdString();
    const CRoundButton2* caption = dialog.findChild<CRoundButton2*>(QStringLiteral("1039"));
    ASSERT_NE(caption, nullptr);
    ASSERT_TRUE(caption->buttonFont().has_value());
    EXPECT_EQ(caption->text(), LanguageTable().GetText(205));
    expectWrappedFits(*caption->buttonFont(), caption->text(), Qt::AlignHCenter, caption->rect(),
                      QStringLiteral("caption"));
    // On one line.
    const QFontMetrics captionMetrics(*caption->buttonFont());
    EXPECT_LT(captionMetrics.boundingRect(caption->rect(), Qt::AlignHCenter | Qt::TextWordWrap, caption->text()).height(),
              2 * captionMetrics.height());
    for (const char* id : {"1", "2"}) {
        const QPushButton* button = dialog.findChild<QPushButton*>(QString::fromLatin1(id));
        ASSERT_NE(button, nullptr);
        expectButtonFits(button, QStringLiteral("button %1").arg(QString::fromLatin1(id)));
    }
    const QLineEdit* edit = dialog.findChild<QLineEdit*>(QStringLiteral("1026"));
    ASSERT_NE(edit, nullptr);
    EXPECT_LE(QFontMetrics(edit->font()).height(), edit->height());
    dialog.reject();
}

INSTANTIATE_TEST_SUITE_P(Delivered, LanguageFiles, ::testing::Values("English", "简体中文", "繁體中文"),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "English" : info.index == 1 ? "Simplified"
                                                                                              : "Traditional");
                         });

// The page numbers of the four areas fit their statics, in both skins, up to two digits.
struct SkinCase {
    const char* name;
    int width, height;
};

class PageNumbers : public ::testing::TestWithParam<SkinCase> {};

TEST_P(PageNumbers, FitTheirStatics)
{
    TestPosDb::instance().reset();
    posdata::printClasses();
    posdata::dishesWithOneLineEach(31);
    BoardRig rig;
    rig.settings[QStringLiteral("CXSCREEN")] = QString::number(GetParam().width);
    rig.settings[QStringLiteral("CYSCREEN")] = QString::number(GetParam().height);
    rig.screen = board::ScreenInfo{GetParam().width, GetParam().height, GetParam().height - 40, 30, 4};
    CQuorvelDlg& dlg = rig.open();
    dlg.show();
    rig.tick();
    QTest::mouseClick(rig.button(board::ids::kDishNext), Qt::LeftButton);
    QLabel* dishPage = rig.label(board::ids::kDishPage);
    ASSERT_TRUE(dishPage->isVisible());
    EXPECT_EQ(dishPage->text(), QStringLiteral("2"));
    for (int id : {board::ids::kDishPage, board::ids::kTablePage, board::ids::kOrderHeadPage,
                   board::ids::kTableDishPage}) {
        QLabel* label = rig.label(id);
        for (const QString& number : {label->text(), QStringLiteral("88")}) {
            if (number.isEmpty()) continue;
            const QRect need = QFontMetrics(label->font()).boundingRect(label->contentsRect(),
                                                                         static_cast<int>(label->alignment()), number);
            EXPECT_TRUE(label->contentsRect().contains(need))
                << id << " \"" << number.toStdString() << "\" needs " << show(need) << " in "
                << show(label->contentsRect());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, PageNumbers,
                         ::testing::Values(SkinCase{"Skin1366", 1366, 768}, SkinCase{"Skin1920", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
