#pragma once
// Opening the table serving dialog from the board: a new dialog over the board's window
// for every opening, given the board's order window start and its print count.
#include "tables/TableDlg.h"

class CQuorvelDlg;

namespace qv::tables {
// Reprints to the printers of the print channel (PrinterList) through SendServingTicket.
TableDlgEnvironment PrintChannelReprints();
// Runs the dialog modally over `board`; returns when the dialog has closed.
void ShowTableDialog(CQuorvelDlg& board, const TableDlgEnvironment& environment);
// The board window of this process (the station shows one), or null.
CQuorvelDlg* RunningBoard();
}  // namespace qv::tables
