// Hostwick: edits the station's database connection (the data source "brisko_pos"):
// server, port, database, user and password, with a connection test.
#include "DsnSettings.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Hostwick — POS database server"));
    const DsnSettings loaded = DsnSettings::load();

    auto* server = new QLineEdit(loaded.server);
    auto* port = new QLineEdit(loaded.port);
    auto* database = new QLineEdit(loaded.database);
    auto* user = new QLineEdit(loaded.user);
    auto* password = new QLineEdit(loaded.password);
    password->setEchoMode(QLineEdit::Password);
    auto* status = new QLabel;
    status->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Server"), server);
    form->addRow(QStringLiteral("Port"), port);
    form->addRow(QStringLiteral("Database"), database);
    form->addRow(QStringLiteral("User"), user);
    form->addRow(QStringLiteral("Password"), password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close);
    QPushButton* test = buttons->addButton(QStringLiteral("Test connection"), QDialogButtonBox::ActionRole);

    auto current = [&] {
        DsnSettings s;
        s.server = server->text();
        s.port = port->text();
        s.database = database->text();
        s.user = user->text();
        s.password = password->text();
        return s;
    };
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (current().save())
            dialog.accept();
        else
            status->setText(QStringLiteral("The data source could not be written."));
    });
    QObject::connect(test, &QPushButton::clicked, &dialog, [&] {
        if (!current().save()) {
            status->setText(QStringLiteral("The data source could not be written."));
            return;
        }
        const QString error = DsnSettings::testConnection();
        status->setText(error.isEmpty() ? QStringLiteral("Connected.") : error);
    });

    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(status);
    layout->addWidget(buttons);
    dialog.resize(420, 0);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
