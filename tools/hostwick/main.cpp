// Hostwick: edits the station's database connection (the data source "brisko_pos"):
// server, port, database, user and password, with a connection test.
#include "HostwickDialog.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HostwickDialog dialog;
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
