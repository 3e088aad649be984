#pragma once
#include <QString>
// "Quorvel --report YYYY-MM-DD --out FILE [--all-stations]": one service day's figures
// into a CSV or HTML file (by its extension), without a window. Reads the station's
// SetSystem.ini (its print classes, its language) from the station's data folder.
namespace qv::report {

// Exit statuses of the command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;  // arguments wrong: nothing read, nothing written
inline constexpr int kExitDatabase = 3;  // the database could not be read: nothing written
inline constexpr int kExitWrite = 4;  // the file could not be written

// True when the command line asks for a report (then main() runs no window).
bool isReportCommand(int argc, char** argv);
// Runs the command; its exit status. Messages go to standard error, the saved file's
// name to standard output.
// callerFolder: the working folder the command was started from; a relative --out is
// taken from there (the program has made its own folder the working folder by then).
int runReportCommand(int argc, char** argv, const QString& callerFolder);

}  // namespace qv::report
