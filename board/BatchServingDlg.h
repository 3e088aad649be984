#pragma once
// The small modal dialog in which the operator types how much of one order line is served
// now (a batch serving). It only collects one number; ServingDish checks it against the line.
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QString>

class CRoundButton2;
class QLineEdit;
class QPushButton;

class CBatchServingDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids, also the widgets' objectNames.
    static constexpr int IDC_EDIT_QUANTITY = 1026;
    static constexpr int IDC_STATIC_CAPTION = 1039;
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    explicit CBatchServingDlg(QWidget* parent = nullptr);
    ~CBatchServingDlg() override;

    // Runs the dialog modally: IDOK with m_fQuantity set, or IDCANCEL.
    int DoModal();

    // Reads the edit into m_fQuantity (save) or writes m_fQuantity into it; a refused text
    // shows its prompt, puts the focus back on the edit and gives false.
    bool DoDataExchange(bool save);

    // The checks of the data exchange on a text: a decimal number whose integer part,
    // taken as unsigned, lies in 0..99999. Non-finite values are refused as well.
    enum class Exchange { Ok, NotANumber, OutOfRange };
    static Exchange ParseQuantity(const QString& text, float& quantity);
    static QString PromptFor(Exchange result);

    void SetControlPos();
    void BeautifyButton();

    // Members in the order the dialog declares them. The caption button shows the two
    // pictures without owning them; the dialog keeps them for its whole life.
    QLineEdit* m_edtQuantity = nullptr;
    float m_fQuantity = 0.0f;
    QImage m_imgCaption;
    QImage m_imgCaptionPressed;
    QFont m_editFont;
    CRoundButton2* m_btnCaption = nullptr;  // disabled caption over the BtnStatic pictures
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    void OnEnChangeEditQuantity() {}
    bool m_bInitialised = false;
};
