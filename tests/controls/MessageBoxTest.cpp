// The station's message box: size by screen resolution, text, button placement, modal
// results from the real widgets, and the hooks that answer instead of showing.
#include "controls/MessageBox.h"

#include "controls/ScreenDpi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Sets the resolution override for one scope and clears it in the destructor, so a test that
// leaves early cannot hand its dpi to the next one. It resets to no override rather than to an
// earlier value, so scopes must not be nested. Declare it before the box, whose sizes are read
// straight after construction.
class DpiScope {
public:
    explicit DpiScope(int dpi) { controls::SetDpiOverride(dpi); }
    ~DpiScope() { controls::SetDpiOverride(std::nullopt); }
};

// One resolution with the geometry it must give, in pixels, each rectangle as x, y, width, height.
struct SizeCase {
    int dpi;
    QSize box;
    // Its top is worked from the bottom edge with lengths that are already rounded: at 120 dpi 250
    // − 38 − 50 = 162, where scaling 130 directly would give 163.
    QRect lone;   // the OK button of the OK-only box
    // Takes what the rounded margins and the button leave over: at 120 dpi the width is 375 − 13 −
    // 13 = 349 and the height 162 − 63 = 99.
    QRect text;   // the message text
};

class MessageBoxSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MessageBoxSize, ScalesWithTheScreenResolution)
{
    const SizeCase& c = GetParam();
    DpiScope dpi(c.dpi);
    MSGBoxDlg box(QStringLiteral("x"), 0);
    EXPECT_EQ(box.size(), c.box);
    EXPECT_EQ(box.okButton()->geometry(), c.lone);
    // The box is never shown here, so isVisible() would be false for every child; isHidden() tells
    // an explicitly hidden button apart.
    EXPECT_TRUE(box.cancelButton()->isHidden());
    EXPECT_EQ(box.messageLabel()->geometry(), c.text);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("ORB"));
}

// 120 dpi: every length × 1.25, halves away from zero (30 → 38, 40 → 50).
INSTANTIATE_TEST_SUITE_P(Dpi, MessageBoxSize,
                         ::testing::Values(SizeCase{96, {300, 200}, {100, 130, 100, 30}, {10, 50, 280, 80}},
                                           SizeCase{120, {375, 250}, {125, 162, 125, 38}, {13, 63, 349, 99}},
                                           SizeCase{144, {450, 300}, {150, 195, 150, 45}, {15, 75, 420, 120}}));

TEST(MessageBoxLayout, QuestionButtonsShareTheLoneOksRowBelowTheText)
{
    DpiScope dpi(96);
    MSGBoxDlg lone(QStringLiteral("x"), 0);
    MSGBoxDlg question(QStringLiteral("x"), 1);
    EXPECT_FALSE(question.cancelButton()->isHidden());
    EXPECT_NE(question.okButton()->geometry(), lone.okButton()->geometry());
    // QRect::right() is left + width − 1, so this compares 139 with 160.
    EXPECT_LT(question.okButton()->geometry().right(), question.cancelButton()->geometry().left());
    // Side by side on the lone OK's row, centred, and not over the message text.
    EXPECT_EQ(question.okButton()->geometry(), QRect(40, 130, 100, 30));
    // Margins of 40 and a gap of 20 fill the width: 40 + 100 + 20 + 100 + 40 = 300.
    EXPECT_EQ(question.cancelButton()->geometry(), QRect(160, 130, 100, 30));
    EXPECT_LE(question.messageLabel()->geometry().bottom(), question.okButton()->geometry().top());
    EXPECT_EQ(question.okButton()->text(), QStringLiteral("确定"));
    EXPECT_EQ(question.cancelButton()->text(), QStringLiteral("取消"));
    // The default button is the one Return presses, which the questionEnter case below relies on.
    EXPECT_TRUE(question.okButton()->isDefault());
}

struct TextCase {
    const char* given;
    const char* shown;
};

class MessageBoxText : public ::testing::TestWithParam<TextCase> {};

TEST_P(MessageBoxText, BackslashNBreaksTheLine)
{
    MSGBoxDlg box(QString::fromUtf8(GetParam().given), 1);
    EXPECT_EQ(box.messageLabel()->text(), QString::fromUtf8(GetParam().shown));
}

// In the first row the box receives four characters, a, backslash, n, b, and shows three. A real
// line break passes unchanged, and a backslash before another letter stays.
INSTANTIATE_TEST_SUITE_P(Texts, MessageBoxText,
                         ::testing::Values(TextCase{"a\\nb", "a\nb"}, TextCase{"a\nb", "a\nb"},
                                           TextCase{"数据库连接失败\\n是否设置?", "数据库连接失败\n是否设置?"},
                                           TextCase{"\\n\\n", "\n\n"}, TextCase{"back\\slash", "back\\slash"},
                                           TextCase{"", ""}));

// Runs ShowMsgBoxOk/OkCancel for real and acts on the box once it is open.
int runAndAct(bool okCancel, const std::function<void(MSGBoxDlg*)>& act)
{
    // The call below blocks in the box's own event loop, so the action has to be queued first; the
    // zero timer fires once that loop runs.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<MSGBoxDlg*>(QApplication::activeModalWidget());
        // ASSERT macros need a function returning void, so the check sits in the lambda and not in
        // runAndAct, which returns int.
        ASSERT_NE(box, nullptr);
        act(box);
    });
    return okCancel ? ShowMsgBoxOkCancel(QStringLiteral("question")) : ShowMsgBoxOk(QStringLiteral("notice"));
}

// One user action and the value the call must return: 1 for OK, 2 for anything that dismisses the
// box. Esc and closing the window give 2 even on the notice, which has no Cancel to press.
struct ResultCase {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool okCancel;
    std::function<void(MSGBoxDlg*)> act;
    int result;
};

class MessageBoxResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(MessageBoxResult, ModalRunReturnsTheChoice)
{
    EXPECT_EQ(runAndAct(GetParam().okCancel, GetParam().act), GetParam().result) << GetParam().name;
}

void pressEsc(MSGBoxDlg* box) { QTest::keyClick(box, Qt::Key_Escape); }
// The key goes to the box, not to a button, so it also proves that Return finds the default
// button.
void pressEnter(MSGBoxDlg* box) { QTest::keyClick(box, Qt::Key_Return); }
void clickOk(MSGBoxDlg* box) { QTest::mouseClick(box->okButton(), Qt::LeftButton); }
void clickCancel(MSGBoxDlg* box) { QTest::mouseClick(box->cancelButton(), Qt::LeftButton); }
void closeWindow(MSGBoxDlg* box) { box->close(); }

INSTANTIATE_TEST_SUITE_P(
    Choices, MessageBoxResult,
    ::testing::Values(ResultCase{"questionOk", true, clickOk, 1}, ResultCase{"questionCancel", true, clickCancel, 2},
                      ResultCase{"questionEsc", true, pressEsc, 2}, ResultCase{"questionEnter", true, pressEnter, 1},
                      ResultCase{"questionClosed", true, closeWindow, 2}, ResultCase{"noticeOk", false, clickOk, 1},
                      ResultCase{"noticeEsc", false, pressEsc, 2}, ResultCase{"noticeClosed", false, closeWindow, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxHook, AnswersInsteadOfShowingAndRecordsTheText)
{
    std::vector<std::pair<QString, bool>> asked;
    // The hook holds a reference to the local vector and must be cleared before the test ends. Its
    // two different answers show that the caller gets the hook's value back.
    setMsgBoxHook([&asked](const QString& text, bool okCancel) {
        asked.emplace_back(text, okCancel);
        return okCancel ? 2 : 1;
    });
    EXPECT_EQ(ShowMsgBoxOkCancel(QStringLiteral("q")), 2);
    EXPECT_EQ(ShowMsgBoxOk(QStringLiteral("n")), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    setMsgBoxHook({});
    // Stops the test here if a call was missed, before the elements are indexed.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(QStringLiteral("q"), true));
    EXPECT_EQ(asked[1], std::make_pair(QStringLiteral("n"), false));
    // Cleared: the real box opens again.
    EXPECT_EQ(runAndAct(true, clickOk), 1);
}

TEST(PlainMessage, HookSeesTheTextAndTheRealBoxShowsIt)
{
    std::vector<QString> seen;
    setPlainMessageHook([&seen](const QString& text) { seen.push_back(text); });
    const QString text = QStringLiteral("Failed on loading pirctures, please check whether the pictures are damaged.");
    ShowPlainMessage(text);
    // Without this the second call below would go to the hook again and no box would open.
    setPlainMessageHook({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], text);

    QString shownText;
    // Looks for a plain QWidget, since this test does not depend on the box's class. The text is
    // copied out before Esc closes the box and lets ShowPlainMessage return.
    QTimer::singleShot(0, [&shownText] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        // Labels without text are skipped so that they cannot overwrite the message found.
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty()) shownText = label->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    ShowPlainMessage(text);
    EXPECT_EQ(shownText, text);
}

}  // namespace
