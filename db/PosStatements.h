#pragma once
// The statement texts the station runs against the POS database, built in one place so
// tests can compare them character for character. Every value spliced here is program
// data already reduced to its safe form (integers re-formatted, times re-formatted);
// texts typed by the operator travel as bound parameters ('?').
#include <QString>
#include <optional>
#include <vector>

namespace qv::db::sql {

// The time text of the order window in the form "yyyy-MM-dd HH:mm:ss", re-formatted;
// empty when the text is not such a time.
std::optional<QString> windowStart(const QString& text);

// The LIKE pattern "text%" with '!', '%' and '_' escaped by '!' (statements say ESCAPE '!').
QString likePrefix(const QString& text);

// Catalogue.
QString tablesOfRvcCenter(qlonglong rvcCenterId);
QString tablesByNamePrefix();  // one parameter: the pattern
QString rvcCenters();
QString printDevices();
QString printDevice(int deviceId);
QString allPrintClasses();
QString printClassesOf(const std::vector<int>& ids);  // ids must not be empty
QString condiments();
QString classFilter(const QString& integerClassList);  // "" when the list is empty
QString menuItems(const QString& classFilterText);
QString menuItemsOfOrderLine(const QString& classFilterText);  // parameters: line id twice
QString menuItemsByPrefix(const QString& classFilterText);     // parameters: pattern twice
QString macros();
QString itemNames();

// Orders.
extern const char* const kOpenLineColumns;
extern const char* const kOrderHeadColumns;
QString openOrderLines(const QString& windowStartText, int lowerBound);
QString allOrderHeads(const QString& windowStartText);
QString orderHeadsOfTable(qlonglong tableId, const QString& windowStartText);
QString orderLinesOfOrder(qlonglong orderHeadId, const QString& windowStartText);
// Matches the row only while it has no end time, is not returned and still holds readQty (as
// the readers see it, without the late sign) of the ordered readQuantity, within what the
// board's own text forms of a quantity can differ.
QString servingUpdate(bool complete, bool fromHistory, float readyQty, float readQty, float readQuantity,
                      qlonglong orderDetailId);
// Takes a serving back only while the line is as the undoing station showed it: finished at
// that end time (a re-formatted time text; empty: at any), not returned, holding readQty.
QString servingUndo(bool fromHistory, qlonglong orderDetailId, float readQty, const QString& endTimeText);
// The line as both line tables hold it now (columns in_history, ready_qty, quantity, ended,
// is_return_item): why a guarded serving found nothing to write.
QString servingRowState(qlonglong orderDetailId);

// Schema probes.
extern const char* const kProbeOrderDetailReadyQty;
extern const char* const kProbeOrderDetailEndTime;
extern const char* const kProbeHistoryReadyQty;
extern const char* const kProbeHistoryEndTime;

}  // namespace qv::db::sql
