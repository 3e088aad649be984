#pragma once
// The values the settings dialog edits, checked and converted without any window: the
// integer edits with their ranges, the resolution items and what an edit shows for a
// stored text.
#include "settings/SetingIniInfo.h"

#include <QString>
#include <deque>
#include <functional>

namespace qv::settings {
// One integer edit of the dialog: its control id, the text id of its label, its range.
struct IntegerField {
    int controlId;
    int labelTextId;
    int min;
    int max;
};
inline constexpr IntegerField kTimeOutField{1011, 171, 0, 99999};
inline constexpr IntegerField kPrintCountField{1065, 172, 0, 999};
inline constexpr IntegerField kRefreshTimeField{1071, 200, 1, 9999};
inline constexpr IntegerField kDetailTimeField{1074, 201, 1, 9999};
// The refresh interval is saved only from this many seconds up (text 226).
inline constexpr int kMinRefreshSeconds = 10;

enum class FieldCheck { Ok, NotAnInteger, OutOfRange };
// A decimal integer with optional blanks around it and an optional sign, within
// [min, max]; `value` is set only for Ok.
FieldCheck CheckIntegerField(const QString& text, int min, int max, int& value);
// The message for a refused edit: the field's label, then what it takes (texts 300 and
// 301 of the language in use).
QString FieldValidationMessage(const QString& label, FieldCheck check, int min, int max);

// What an edit shows for a stored value: the integer of the text, or the dialog's own
// default while nothing is stored (so an empty TimeOut or DetailTime opens as 0 and 24
// instead of an edit that refuses to be saved).
QString EditTextFor(const QString& stored, int defaultValue);

// The two resolution items, as the drop-down list shows them.
QString ResolutionText(int cx, int cy);  // "%d * %d"
// CXSCREEN is the integer at the start of the item, CYSCREEN the integer after "* ";
// no item (empty text) gives 0 × 0.
void ParseResolution(const QString& item, int& cx, int& cy);

// What the first start's dialog offers where SetSystem.ini holds no value yet, so that OK as
// offered gives a working board: a time-out of kFirstStartTimeOut minutes, one copy of a
// ticket, serving tickets on, every kitchen station, the dish name and quantity attributes
// (the entries for item_name1 and quantity), and every printer. `stored` tells whether the
// file holds a key of [SETING]; values it holds are kept as they are.
inline constexpr int kFirstStartTimeOut = 20;
struct FirstStartOffer {
    bool checkEveryPrinter = false;  // the dialog ticks each printer row it lists
    bool allClassesOffered = false;  // ClassListChecked became "0", every station
};
FirstStartOffer ApplyFirstStartDefaults(SetingIniInfo& settings, const std::function<bool(const QString&)>& stored,
                                        const std::deque<DishAttributeEntry>& attributes);
}  // namespace qv::settings
