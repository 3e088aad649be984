#pragma once
// Hostwick's window: the station's database connection (the data source "brisko_pos"),
// server, port, database, user and password, with Save and a connection test. The password
// is shown masked only and goes nowhere but into the data source.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct DsnSettings;

class HostwickDialog : public QDialog {
    Q_OBJECT
public:
    explicit HostwickDialog(QWidget* parent = nullptr);

    QLineEdit* serverEdit() const { return m_server; }
    QLineEdit* portEdit() const { return m_port; }
    QLineEdit* databaseEdit() const { return m_database; }
    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* testButton() const { return m_test; }
    QLabel* statusLabel() const { return m_status; }

    void save();  // writes the data source and closes
    void testConnection();  // writes the data source, tries it and says how it went

private:
    DsnSettings current() const;

    QLineEdit* m_server = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_database = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_test = nullptr;
    QLabel* m_status = nullptr;
};
