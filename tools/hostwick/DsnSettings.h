#pragma once
// The settings of the ODBC data source "brisko_pos" that the station connects through,
// read and written with the driver manager's profile functions (odbc.ini on Linux, the
// registry on Windows).
#include <QString>

struct DsnSettings {
    QString server = QStringLiteral("127.0.0.1");
    QString port = QStringLiteral("3306");
    QString database = QStringLiteral("brisko_pos");
    QString user;
    QString password;

    static constexpr const char* kDsn = "brisko_pos";

    // Values of the data source as the driver manager sees them (defaults where unset).
    static DsnSettings load();
    // Writes every value (and the driver, when the data source has none); false when the
    // driver manager refused a write. The user's odbc.ini holds the password, so it is
    // kept readable by its owner only.
    bool save() const;
    // Tries a connection through the data source; empty on success, else what went wrong
    // in words, followed by the driver's own text.
    static QString testConnection();

    // The user's data source file: $ODBCINI, else ~/.odbc.ini.
    static QString userOdbcIniPath();
    // What a failed connection means, from the driver's state, native code and text.
    static QString explainFailure(const QString& sqlState, int nativeError, const QString& driverText,
                                  const DsnSettings& settings);
};
