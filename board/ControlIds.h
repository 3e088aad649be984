#pragma once
// Control ids of the serving board. Each widget carries its id as objectName ("1060"), so
// tests and tools find every control by its id.
#include "board/rules/DishViews.h"

#include <QString>

namespace board::ids {

// View buttons.
inline constexpr int kViewAll = 1030;
inline constexpr int kViewTimeout = 1041;
inline constexpr int kViewAddDish = 1042;
inline constexpr int kViewTakeout = 1044;

// Each view's button and the text of its caption, by the board's view.
struct ViewButton {
    int id;
    unsigned captionText;
};
inline constexpr ViewButton kViewButtons[board::kViewCount] = {
    {kViewAll, 220}, {kViewTimeout, 137}, {kViewAddDish, 138}, {kViewTakeout, 140}};

// Fixed action buttons.
inline constexpr int kRefresh = 1063;
inline constexpr int kSettings = 1002;
inline constexpr int kClose = 1061;
inline constexpr int kBatchServing = 1000;
inline constexpr int kShowAllDesk = 1001;  // table serving dialog (F4); never placed or shown
inline constexpr int kReport = 1096;  // speed-of-service report (F6)
inline constexpr int kSelectAllTables = 1079;
inline constexpr int kCompleteTables = 1060;
inline constexpr int kSelectAllTableDishes = 1092;
inline constexpr int kCompleteTableDishes = 1093;

// Page controls: previous, next, page number of the four areas.
inline constexpr int kDishPrev = 1039;
inline constexpr int kDishNext = 1081;
inline constexpr int kDishPage = 1082;
inline constexpr int kTablePrev = 1083;
inline constexpr int kTableNext = 1084;
inline constexpr int kTablePage = 1085;
inline constexpr int kOrderHeadPrev = 1086;
inline constexpr int kOrderHeadNext = 1087;
inline constexpr int kOrderHeadPage = 1088;
inline constexpr int kTableDishPrev = 1089;
inline constexpr int kTableDishNext = 1090;
inline constexpr int kTableDishPage = 1091;

// Statics and the search edit.
inline constexpr int kTablesLabel = 1080;
inline constexpr int kSearchLabel = 1095;
inline constexpr int kSelectedDishLine = 1094;
inline constexpr int kSearchEdit = 1003;

// Buttons of the four areas: first id + slot (dish grid) or record index.
inline constexpr int kDishButtonFirst = 7000;
inline constexpr int kTableButtonFirst = 8000;
inline constexpr int kOrderHeadButtonFirst = 9000;
inline constexpr int kTableDishButtonFirst = 10000;
inline constexpr int kAreaIdRange = 1000;  // 7000..7999 and so on

// System-menu command of the About entry.
inline constexpr int kAboutCommand = 16;

inline QString name(int id) { return QString::number(id); }

}  // namespace board::ids
