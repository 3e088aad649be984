#pragma once
// Where the station keeps the files it writes: SetSystem.ini, config.ini, log4cplus.properties
// and logs/. The program's own folder holds what it only reads (pictures, sounds, language
// and dish attribute files) and the defaults of config.ini and log4cplus.properties.
//
// On a station folder the user may write (a folder laid out with cmake --install, the demo's,
// the build tree's) the two are one folder. An installed package's folder belongs to root;
// then each user keeps the station's files in $XDG_CONFIG_HOME/quorvel (~/.config/quorvel).
// QUORVEL_HOME names another folder (several stations of one user, a shared folder, tests).
#include <QString>

namespace qv::platform {

// The folder set with setStationDataFolder(), else the working folder. No trailing '/'.
QString stationDataFolder();
void setStationDataFolder(const QString& folder);  // empty text: the working folder again

// The folder a start uses: `homeVariable` (QUORVEL_HOME) when not empty; else
// `programFolder` when this user may write it; else `configHome`/quorvel.
QString chooseStationDataFolder(const QString& programFolder, const QString& homeVariable, const QString& configHome);

// Readies a station data folder that is not the program folder: makes it and its logs/
// when missing (readable and writable by this user only) and copies the program folder's config.ini
// and log4cplus.properties there when it has none yet. The program folder itself is left
// as installed. False, with the reason in `error`, when a folder or a copy cannot be made.
bool prepareStationDataFolder(const QString& folder, const QString& programFolder, QString* error);

}  // namespace qv::platform
