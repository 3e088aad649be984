#pragma once
// The station's settings files: SetSystem.ini ([SETING], in the working folder), config.ini
// (shared with the POS installation, in the working folder) and the dish attribute file of
// the language in use (beside the program).
#include "settings/SetingIniInfo.h"

#include <QString>
#include <deque>

// Fills `record` from SetSystem.ini. screenDefaults false: a missing CXSCREEN/CYSCREEN
// reads as 0 (how start-up finds a first run); true: as 1366 × 768.
void LoadSetingIniInfo(SetingIniInfo& record, bool screenDefaults);

// Rewrites SetSystem.ini and config.ini [POS] LANGUAGE from a record (after the database
// settings tool ran), every choice of the record kept: the screen size and full-screen
// switch (a screen size of 0 is left out, so the next start still asks for one), the class
// list and each printer with its count. Both files or neither.
bool WriteSetingIniInfo(const SetingIniInfo& record);
bool WriteClassListChecked(const std::deque<int>& ids);
bool WritePrinterListChecked(const std::deque<int>& ids);

// What the settings dialog saves, already taken from its controls.
struct SettingsDialogValues {
    int Language = 0;
    int TimeOut = 0;
    int RefreshTime = 10;
    int PrintCount = 0;
    int DetailTime = 24;
    bool ServingPrint = false;
    bool FullScreen = false;
    int CXSCREEN = 0;
    int CYSCREEN = 0;
    std::deque<int> DishListChecked;     // checked rows of the dish attribute list
    std::deque<int> ClassListChecked;    // ids of the checked class rows (0 for "all")
    std::deque<int> PrinterListChecked;  // ids of the checked printers
    // The dialog could not fill the printer or the class list (no database): the save
    // keeps what SetSystem.ini holds for that list instead of writing an empty one.
    bool keepStoredPrinters = false;
    bool keepStoredClasses = false;
};
// The dialog's full save: SetSystem.ini recreated, config.ini [POS] LANGUAGE set. Each
// file is read at most once and written once. False when a file could not be written;
// then neither is changed.
bool SaveSettingsFromDialog(const SettingsDialogValues& values);

// Appends the entries of the dish attribute file of the language in use. False only when
// the program folder cannot be had; a missing file appends nothing.
bool LoadDishAttributeEntries(std::deque<DishAttributeEntry>& list);
// The same for a given language name ("" for the file without a language).
bool LoadDishAttributeEntries(std::deque<DishAttributeEntry>& list, const QString& languageName);
// "<program folder>/DishAttributeEntry<language>.ini"; empty without a program folder.
QString DishAttributeFilePath(const QString& languageName);

// The language name of a Language value: 0 "English", 1 "简体中文", 2 "繁體中文", else "".
QString LanguageNameOf(int language);
// The language a Language text shows at start-up, as 0, 1 or 2: an empty value or one
// outside 0..2 loads no file, and the built-in texts are Simplified Chinese (1).
int ShownLanguageIndex(const QString& languageValue);
// The config.ini language name written for a Language text: as LanguageNameOf, except
// that an empty value names the built-in Simplified Chinese.
QString ConfigLanguageNameFor(const QString& languageValue);

// config.ini readers.
struct ConfigFontSizes {
    int operate_button_textsize = 20;
    int dish_button_textsize = 20;
    int table_button_textsize = 20;
    int desk_button_textsize = 20;
    int table_dish_button_textsize = 20;
};
ConfigFontSizes ReadConfigFontSizes();
int ReadConfigLocalPrint();
// [POS] FAST_REFRESH: 1 makes the board probe the open lines every second and rebuild as soon
// as they change; missing or anything else keeps the plain refresh period.
bool ReadConfigFastRefresh();
// [POS] DOUBLE_TAP_MS: a serving command this soon after the previous serving is a double tap
// and does nothing; 500 when missing, 0 to 5000.
int ReadConfigDoubleTapMs();

// config.ini [DB] LOGIN_TIMEOUT, READ_TIMEOUT, WRITE_TIMEOUT: how many seconds a database
// call may wait for the server. 0 stands for a key that is missing or holds no number above
// 0 (the program's default then counts); values above 300 count as 300.
struct ConfigDatabaseTimeouts {
    int loginSeconds = 0;
    int readSeconds = 0;
    int writeSeconds = 0;
};
ConfigDatabaseTimeouts ReadConfigDatabaseTimeouts();

// Paths in use (working folder).
QString SetSystemIniPath();
QString ConfigIniPath();
