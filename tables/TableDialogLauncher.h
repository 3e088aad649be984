#pragma once
// Opening the table serving dialog from the board: a new dialog over the board's window
// for every opening, given the board's order window start and its print count.
#include "tables/TableDlg.h"

class CQuorvelDlg;

namespace qv::tables {
// Reprints to the printers of the print channel (PrinterList): through `boardQueue` once the
// board's printing has opened it, like the board's own tickets, else (no queue, or not
// opened) straight through SendServingTicket. The queue outlives the environment's use.
TableDlgEnvironment PrintChannelReprints(PrintQueue* boardQueue);
// Runs the dialog modally over `board`; returns when the dialog has closed.
void ShowTableDialog(CQuorvelDlg& board, const TableDlgEnvironment& environment);
}  // namespace qv::tables
