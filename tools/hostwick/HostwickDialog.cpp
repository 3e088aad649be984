/*
 * Shows the stored data source in a form and writes the edited fields back. Both actions save
 * first: Save then closes the dialog, and the test connects through what was just stored. Edits
 * that were tested therefore stay stored even when the test fails or the user leaves with Close. A
 * failed write keeps the window open and names the file in the status line.
 */
#include "HostwickDialog.h"
#include "DsnSettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

HostwickDialog::HostwickDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hostwick — POS database server"));
    const DsnSettings loaded = DsnSettings::load();

    m_server = new QLineEdit(loaded.server, this);
    m_port = new QLineEdit(loaded.port, this);
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_database = new QLineEdit(loaded.database, this);
    m_user = new QLineEdit(loaded.user, this);
    m_password = new QLineEdit(loaded.password, this);
    // Masked, and not to be copied out or read back by input methods.
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    // Selectable, so that the driver's message can be copied from the window.
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Server"), m_server);
    form->addRow(QStringLiteral("Port"), m_port);
    form->addRow(QStringLiteral("Database"), m_database);
    form->addRow(QStringLiteral("User"), m_user);
    form->addRow(QStringLiteral("Password"), m_password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, this);
    m_save = buttons->button(QDialogButtonBox::Save);
    m_test = buttons->addButton(QStringLiteral("Test connection"), QDialogButtonBox::ActionRole);
    // Close has the reject role and Save the accept role, so the box's signals serve them. The
    // test button's action role emits neither signal, which is why its click is connected
    // directly.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &HostwickDialog::save);
    connect(m_test, &QPushButton::clicked, this, &HostwickDialog::testConnection);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    // A height of 0 is raised to the layout's minimum, so only the width is really chosen here.
    resize(460, 0);
}

DsnSettings HostwickDialog::current() const
{
    // Texts are taken as typed; DsnSettings::save does the trimming.
    DsnSettings s;
    s.server = m_server->text();
    s.port = m_port->text();
    s.database = m_database->text();
    s.user = m_user->text();
    s.password = m_password->text();
    return s;
}

void HostwickDialog::save()
{
    // accept() runs only after a complete write, so the program's exit code 0 means that the
    // values were stored.
    if (current().save())
        accept();
    else
        m_status->setText(
            QStringLiteral("The data source could not be written to %1.").arg(DsnSettings::userOdbcIniPath()));
}

void HostwickDialog::testConnection()
{
    if (!current().save()) {
        m_status->setText(
            QStringLiteral("The data source could not be written to %1.").arg(DsnSettings::userOdbcIniPath()));
        return;
    }
    const QString error = DsnSettings::testConnection();
    // An empty text is the test's sign of success.
    m_status->setText(error.isEmpty() ? QStringLiteral("Connected.") : error);
}
