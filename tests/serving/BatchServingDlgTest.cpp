// The batch serving dialog: its data exchange, what it opens with, and the modal run
// answered by typing into the real widgets.
#include "board/BatchServingDlg.h"
#include "controls/MessageBox.h"
#include "controls/RoundButton2.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Exchange = CBatchServingDlg::Exchange;

// Tests the batch serving dialog at three levels: the parser alone, modal runs answered through
// the widgets, and a dialog merely shown to inspect its layout and caption. DoModal returns only
// when the dialog closes, so a modal test queues its steps on a zero timer first and they run
// inside the dialog's event loop. Plain messages go through a hook into the fixture's prompts,
// where the tests count and compare them. Widgets are found by object names that are control
// numbers: 1026 is the edit, 1039 the caption, 1 OK and 2 Cancel.
struct ParseCase {
    const char* text;
    Exchange result;
    float quantity;  // when accepted
};

class BatchQuantityParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BatchQuantityParse, AcceptsOnlyNumbersWhoseIntegerPartIsInRange)
{
    const ParseCase& c = GetParam();
    // No accepted case has this value, so a refused text that still wrote to q would show.
    float q = -12345.0f;
    EXPECT_EQ(CBatchServingDlg::ParseQuantity(QString::fromUtf8(c.text), q), c.result) << c.text;
    if (c.result == Exchange::Ok)
        EXPECT_FLOAT_EQ(q, c.quantity) << c.text;
    else
        EXPECT_FLOAT_EQ(q, -12345.0f) << "a refused text leaves the quantity alone: " << c.text;
}

// Only the integer part is held to 0 to 99999: 99999.5 and -0.5 are cut to 99999 and 0 and pass,
// while -1 does not. 1e400 is too large for a double and counts as not a number, whereas 1e30 is a
// number out of range. Spaces may lead but not follow, and a comma is no decimal point.
INSTANTIATE_TEST_SUITE_P(
    Texts, BatchQuantityParse,
    ::testing::Values(ParseCase{"2.5", Exchange::Ok, 2.5f}, ParseCase{"0", Exchange::Ok, 0.0f},
                      ParseCase{"  3", Exchange::Ok, 3.0f}, ParseCase{"99999", Exchange::Ok, 99999.0f},
                      ParseCase{"99999.5", Exchange::Ok, 99999.5f}, ParseCase{"-0.5", Exchange::Ok, -0.5f},
                      ParseCase{"1e2", Exchange::Ok, 100.0f}, ParseCase{"+4", Exchange::Ok, 4.0f},
                      ParseCase{"100000", Exchange::OutOfRange, 0}, ParseCase{"-1", Exchange::OutOfRange, 0},
                      ParseCase{"-3", Exchange::OutOfRange, 0}, ParseCase{"1e30", Exchange::OutOfRange, 0},
                      ParseCase{"nan", Exchange::OutOfRange, 0}, ParseCase{"inf", Exchange::OutOfRange, 0},
                      ParseCase{"-inf", Exchange::OutOfRange, 0}, ParseCase{"1e400", Exchange::NotANumber, 0},
                      ParseCase{"abc", Exchange::NotANumber, 0}, ParseCase{"", Exchange::NotANumber, 0},
                      ParseCase{"2,5", Exchange::NotANumber, 0}, ParseCase{"3x", Exchange::NotANumber, 0},
                      ParseCase{"2.5 ", Exchange::NotANumber, 0}));

// A run of the dialog driven through its widgets: the steps are queued before exec().
class BatchDialogRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts.clear();
        // The hook keeps the messages from opening boxes that would wait for an answer.
        setPlainMessageHook([this](const QString& text) { prompts.push_back(text); });
    }
    // The hook holds a pointer to this fixture, which is destroyed after the test, so it must be
    // removed here.
    void TearDown() override { setPlainMessageHook({}); }

    // Types text into the edit (replacing what is selected) and presses OK; returns whether
    // the dialog was still open afterwards.
    static void typeAndOk(CBatchServingDlg& dlg, const QString& text)
    {
        QLineEdit* edit = dlg.findChild<QLineEdit*>(QStringLiteral("1026"));
        QPushButton* ok = dlg.findChild<QPushButton*>(QStringLiteral("1"));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(ok, nullptr);
        // Nothing clears the edit first: the typed text replaces the old one only because the
        // dialog has selected it.
        QTest::keyClicks(edit, text);
        // The click is handled before this call returns, so a caller can check the outcome on its
        // next line.
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    std::vector<QString> prompts;
};

TEST_F(BatchDialogRun, TypingReplacesTheSelectedZeroAndOkCloses)
{
    CBatchServingDlg dlg;
    bool checkedOpen = false;
    // The timer fires once DoModal runs its event loop, so the edit is seen as the user first
    // meets it, before any typing.
    QTimer::singleShot(0, &dlg, [&] {
        QLineEdit* edit = dlg.findChild<QLineEdit*>(QStringLiteral("1026"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("0"));
        EXPECT_EQ(edit->selectedText(), QStringLiteral("0")) << "the whole text is selected on opening";
        checkedOpen = true;
        typeAndOk(dlg, QStringLiteral("2.5"));
    });
    EXPECT_EQ(dlg.DoModal(), CBatchServingDlg::IDOK);
    // Shows that the queued step got past its checks; an ASSERT inside it would leave only the
    // lambda.
    EXPECT_TRUE(checkedOpen);
    EXPECT_FLOAT_EQ(dlg.m_fQuantity, 2.5f);
    // Whether the pictures are found depends on the directory the tests run in: with both there
    // are no messages, with neither there are two.
    EXPECT_TRUE(prompts.empty() || prompts.size() == 2) << "only picture messages may appear";
}

struct RefusedText {
    const char* text;
    // Chooses which of the two refusal prompts is expected.
    bool notANumber;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BatchDialogRefuses : public BatchDialogRun, public ::testing::WithParamInterface<RefusedText> {};

TEST_P(BatchDialogRefuses, RefusedTextKeepsTheDialogOpenWithAPrompt)
{
    CBatchServingDlg dlg;
    const QString expectedPrompt = CBatchServingDlg::PromptFor(GetParam().notANumber ? Exchange::NotANumber
                                                                                     : Exchange::OutOfRange);
    bool stillOpen = false;
    QTimer::singleShot(0, &dlg, [&] {
        // Opening the dialog may already have given picture messages; without them the single
        // prompt counted below is the refusal's own.
        prompts.clear();
        typeAndOk(dlg, QString::fromUtf8(GetParam().text));
        stillOpen = dlg.isVisible();
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0], expectedPrompt);
        QLineEdit* edit = dlg.findChild<QLineEdit*>(QStringLiteral("1026"));
        EXPECT_EQ(edit->selectedText(), edit->text()) << "the refused text is selected for retyping";
        // The 1 replaces the selected text, and the accepted value closes the dialog. Without this
        // second try DoModal would not return.
        QTest::keyClicks(edit, QStringLiteral("1"));
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), CBatchServingDlg::IDOK);
    EXPECT_TRUE(stillOpen);
    EXPECT_FLOAT_EQ(dlg.m_fQuantity, 1.0f) << "the retyped quantity";
}

INSTANTIATE_TEST_SUITE_P(Texts, BatchDialogRefuses,
                         ::testing::Values(RefusedText{"100000", false}, RefusedText{"-3", false},
                                           RefusedText{"1e30", false}, RefusedText{"nan", false},
                                           RefusedText{"abc", true}));

TEST_F(BatchDialogRun, MinusHalfIsAcceptedByTheDialog)
{
    CBatchServingDlg dlg;
    // The text is typed key by key, so the edit itself must let the minus sign and the point
    // through before the parser sees them.
    QTimer::singleShot(0, &dlg, [&] { typeAndOk(dlg, QStringLiteral("-0.5")); });
    EXPECT_EQ(dlg.DoModal(), CBatchServingDlg::IDOK);
    EXPECT_FLOAT_EQ(dlg.m_fQuantity, -0.5f);
}

TEST_F(BatchDialogRun, CancelAndCloseGiveIdCancel)
{
    {
        CBatchServingDlg dlg;
        QTimer::singleShot(0, &dlg, [&] {
            QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.DoModal(), CBatchServingDlg::IDCANCEL);
    }
    {
        CBatchServingDlg dlg;
        // Closing the window without a button has to end the modal run as well, with the same
        // result as Cancel.
        QTimer::singleShot(0, &dlg, [&] { dlg.close(); });
        EXPECT_EQ(dlg.DoModal(), CBatchServingDlg::IDCANCEL);
    }
}

TEST_F(BatchDialogRun, LayoutAndCaptions)
{
    CBatchServingDlg dlg;
    dlg.resize(400, 300);
    dlg.show();
    // The size is read back after show(), so the places are worked out from what the dialog really
    // got.
    const int W = dlg.width(), H = dlg.height();
    EXPECT_EQ(dlg.findChild<QWidget*>(QStringLiteral("1026"))->geometry(), QRect((W - 177) / 2, (H - 46) / 2, 177, 46));
    EXPECT_EQ(dlg.findChild<QWidget*>(QStringLiteral("1039"))->geometry(), QRect(0, (H - 46) / 2 - 46, W, 46));
    // At 400 x 300 OK starts at x = (800 - 650) / 4 = 37 and Cancel at (800 + 130) / 4 = 232, both
    // at y = 300 - 46 - 30 = 224. The pair stays centred at other widths, with 65 pixels between
    // the buttons.
    EXPECT_EQ(dlg.findChild<QWidget*>(QStringLiteral("1"))->geometry(), QRect((2 * W - 650) / 4, H - 46 - H / 10, 130, 46));
    EXPECT_EQ(dlg.findChild<QWidget*>(QStringLiteral("2"))->geometry(), QRect((2 * W + 130) / 4, H - 46 - H / 10, 130, 46));
    EXPECT_FALSE(dlg.findChild<QWidget*>(QStringLiteral("1039"))->isEnabled());
    EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("1"))->text(), QStringLiteral("确定"));
    EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("2"))->text(), QStringLiteral("取消"));
    dlg.close();
}

// The caption over the BtnStatic pictures, with both, one or none of them on disk.
struct CaptionPictures {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool normal;
    bool pressed;
    // One message is expected for each picture that is missing.
    int messages;
};

class BatchDialogCaption : public BatchDialogRun, public ::testing::WithParamInterface<CaptionPictures> {};

TEST_P(BatchDialogCaption, CaptionIsADisabledPictureButtonOverTheDialogsPictures)
{
    const CaptionPictures& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Icon")));
    const QRgb normalColour = qRgb(0x20, 0x80, 0xc0);
    // The two colours differ so that the halves of the drawn button can be told apart below.
    const QRgb pressedColour = qRgb(0xc0, 0x40, 0x20);
    auto save = [&](const char* file, QRgb colour) {
        QImage image(80, 40, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QDir(folder.path()).filePath(QString::fromLatin1(file))));
    };
    if (c.normal)
        save("Icon/BtnStatic.png", normalColour);
    if (c.pressed)
        save("Icon/BtnStatic_.png", pressedColour);
    const QString previous = QDir::currentPath();
    // The dialog looks for its Icon folder in the current directory, so the switch comes before it
    // is built and is undone only after it is shown.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    CBatchServingDlg dlg;
    dlg.show();
    QDir::setCurrent(previous);

    EXPECT_EQ(static_cast<int>(prompts.size()), c.messages);
    // The search is by type as well as name, so a plain button called 1039 would give null.
    auto* caption = dlg.findChild<CRoundButton2*>(QStringLiteral("1039"));
    ASSERT_NE(caption, nullptr) << "the caption is a picture button";
    EXPECT_EQ(caption, dlg.m_btnCaption);
    EXPECT_FALSE(caption->isEnabled());
    EXPECT_EQ(caption->text(), QStringLiteral("输入菜品数量"));
    // The mask drops the alpha byte, so opaque black compares equal to 0.
    for (QRgb colour : caption->textColors())
        EXPECT_EQ(colour & 0xffffff, 0u) << "black captions";
    ASSERT_TRUE(caption->buttonFont().has_value());
    // A character cell of 36 pixels: its line height, not its em size.
    EXPECT_LE(QFontMetrics(*caption->buttonFont()).height(), 36);
    // The lower bound leaves a few pixels for rounding but rules out a font whose em size is 36,
    // as its lines would be higher, or one that is much too small.
    EXPECT_GE(QFontMetrics(*caption->buttonFont()).height(), 33);
    // The pictures are members of the dialog, so a button that owned them would free memory it
    // never allocated.
    EXPECT_FALSE(caption->ownsImages()) << "the dialog keeps its pictures";
    EXPECT_EQ(caption->normalImage(), &dlg.m_imgCaption);
    if (c.pressed) {
        EXPECT_EQ(caption->pressedImage(), &dlg.m_imgCaptionPressed);
    } else {
        // With no second picture the button still has a pressed image, but it is not the dialog's
        // member.
        EXPECT_NE(caption->pressedImage(), &dlg.m_imgCaptionPressed) << "made from the first picture";
    }
    // Draws the button's image without waiting for a paint event.
    caption->EnsureRendered();
    const QImage& shown = caption->offscreenImage();
    ASSERT_FALSE(shown.isNull());
    // A corner pixel of the normal half (no text there) is the first picture's colour.
    if (c.normal)
        EXPECT_EQ(shown.pixel(1, 1) & 0xffffff, normalColour & 0xffffff);
    // The pressed half lies below the normal one in the same image, so its first row is at y =
    // height().
    if (c.pressed)
        EXPECT_EQ(shown.pixel(1, caption->height() + 1) & 0xffffff, pressedColour & 0xffffff);
    // Disabled: a click does nothing, the dialog stays open.
    QTest::mouseClick(caption, Qt::LeftButton);
    // The caption takes up the dialog's full width, so a click there is easily made and must not
    // end the dialog.
    EXPECT_TRUE(dlg.isVisible());
    dlg.close();
}

INSTANTIATE_TEST_SUITE_P(Pictures, BatchDialogCaption,
                         ::testing::Values(CaptionPictures{"both", true, true, 0},
                                           CaptionPictures{"noPressed", true, false, 1},
                                           CaptionPictures{"none", false, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchDialogRun, MissingPicturesGiveTheirOwnMessages)
{
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    {
        CBatchServingDlg dlg;
        // The dialog is only shown and not run, so there is no event loop to queue steps for.
        dlg.show();
        dlg.close();
    }
    QDir::setCurrent(previous);
    const std::vector<QString> expected{
        QStringLiteral("Failed on loading pirctures, please check whether the pictures BtnStatic.png are damaged."),
        QStringLiteral("Failed on loading pirctures, please check whether the pictures BtnStatic_.png are damaged.")};
    // The whole list is compared, which also fixes the order, the normal picture before the
    // pressed one, and rules out further messages.
    EXPECT_EQ(prompts, expected);
}

}  // namespace
