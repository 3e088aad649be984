/*
 * Holds the program-wide tables and the scanner flag, and combines the flag with a macro's value
 * to decide barcode mode.
 */
#include "db/ProgramTables.h"

#include <atomic>

namespace qv::db {

namespace {
std::atomic<bool> g_scannerInput{false};
}

MacroTable& macroTable()
{
    // Built on the first call, whichever thread makes it.
    static MacroTable table;
    return table;
}

ItemNameTable& itemNameTable()
{
    static ItemNameTable table;
    return table;
}

void setScannerInput(bool fromScanner) { g_scannerInput = fromScanner; }
bool scannerInput() { return g_scannerInput; }

bool barcodeMode()
{
    const auto it = macroTable().find(QString::fromLatin1(kItemBarCodeMacro));
    return scannerInput() && it != macroTable().end() && it->second == ITEM_BAR_CODE;
}

}  // namespace qv::db
