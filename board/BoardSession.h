#pragma once
// What the application needs of the serving board: one modal run, then the print worker
// stopped. The board builds it (makeBoardSession); the application only holds it.

// One run of the serving board. The application destroys it only after
// stopPrintWorker() returned, so the worker never outlives the board's storage.
class IBoardSession {
public:
    virtual ~IBoardSession() = default;
    virtual void runModal() = 0;         // returns when the board closes
    virtual void stopPrintWorker() = 0;  // stops and joins the print worker, if any
};
