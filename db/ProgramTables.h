#pragma once
// The program-wide tables the database layer fills once at start-up and everybody reads:
// the macro table (macros_name -> integer value) and the item name table (item id ->
// item_name1, item_name2); and the indication that the current search text comes from a
// barcode scanner.
#include "db/Records.h"

namespace qv::db {

MacroTable& macroTable();
ItemNameTable& itemNameTable();

// Set by the board for the duration of a search typed by the scanner.
void setScannerInput(bool fromScanner);
bool scannerInput();

// The macro that switches scanned searches to order line ids, and its "on" value.
inline constexpr const char* kItemBarCodeMacro = "ITEM_BAR_CODE";
inline constexpr int ITEM_BAR_CODE = 1;

// Barcode mode: the macro is on and the text comes from the scanner.
bool barcodeMode();

}  // namespace qv::db
