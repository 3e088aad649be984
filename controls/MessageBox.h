#pragma once
// The station's own message box (title "ORB", 300 × 200 at 96 dpi, scaled to the screen),
// and the plain system message box used for picture-load failures. Both can be answered by
// a hook instead of being shown, so tests of other parts can observe the messages.
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

class MSGBoxDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    // buttons: 0 OK only, 1 OK and Cancel.
    MSGBoxDlg(const QString& text, int buttons, QWidget* parent = nullptr);

    // Runs modally: kIdOk when OK was chosen, kIdCancel when Cancel, Esc or close.
    int DoModal();

    QLabel* messageLabel() const { return m_pText; }
    QPushButton* okButton() const { return m_pOk; }
    QPushButton* cancelButton() const { return m_pCancel; }

    // The shown text: each backslash-n pair of `text` becomes a line feed.
    static QString DisplayText(const QString& text);

    void reject() override;

private:
    void OnInitDialog();

    QString m_strText;
    int m_nButtons = 0;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QLabel* m_pText = nullptr;
};

// Shows `text` with OK and Cancel; 1 (OK) or 2 (Cancel, Esc, close).
int ShowMsgBoxOkCancel(const QString& text);
// Shows `text` with OK alone; the result (1, or 2 for Esc and close) is mostly ignored.
int ShowMsgBoxOk(const QString& text);

// While set, ShowMsgBoxOk/ShowMsgBoxOkCancel call the hook instead of showing the box and
// return its answer; okCancel tells which of the two was asked. An empty function clears it.
using MsgBoxHook = std::function<int(const QString& text, bool okCancel)>;
void setMsgBoxHook(MsgBoxHook hook);

// The plain system message box (QMessageBox with the application's name as title).
void ShowPlainMessage(const QString& text);
using PlainMessageHook = std::function<void(const QString& text)>;
void setPlainMessageHook(PlainMessageHook hook);
