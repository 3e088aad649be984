#pragma once
// The orderly end of the station from outside the window (SIGTERM, SIGINT, SIGHUP): the same
// way as the board's close button, after the dialogs open over the board were cancelled.
namespace board {
// Cancels every modal dialog above the board and closes the board like its close button;
// with no board yet, cancels the dialogs open. Window thread only.
void CloseStationOrderly();
// Makes SIGTERM, SIGINT and SIGHUP call CloseStationOrderly on the window thread.
void CloseStationOnTerminationSignals();
}  // namespace board
