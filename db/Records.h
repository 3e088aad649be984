#pragma once
// Records of the POS tables as the station reads them. Every column is kept as text
// (the station converts where it compares), except where a field says otherwise.
#include "app/ParsedText.h"
#include "db/SharedRecords.h"

#include <QString>
#include <deque>
#include <map>
#include <string_view>
#include <vector>

struct OrderDetailInfo {
    bool fromHistory = false;  // row came from history_order_detail
    // The columns the board compares as numbers keep their number beside the text.
    qv::IntText order_detail_id;
    QString order_head_id;
    qv::RealText ready_qty;  // leading '-' stripped when read
    QString end_time;
    QString check_id;
    qv::IntText menu_item_id;
    qv::ParsedText<qint64> order_time;  // number: local wall-clock milliseconds (board/rules/OrderRules)
    qv::IntText eat_type;
    QString description;
    qv::RealText quantity;
    QString menu_item_name;
    QString unit;
    qv::IntText condiment_belong_item;
    QString product_price;
    QString is_send;  // decimal text of the numeric column
    int lateMark = 0; // set by the time-out test
};

// Order lines: the board's m_d_Order_detail, and the lines of a dish or an order, which
// share the records of m_d_Order_detail (SharedRecords).
using OrderDetailList = SharedRecords<OrderDetailInfo>;

struct OrderHeadInfo {
    bool fromHistory = false;
    QString order_head_id;
    QString table_name;
    QString order_start_time;
    QString should_amount;
    QString customer_num;
    QString open_employee_name;
    QString check_name;
    QString check_number;
    QString kds_time;
    double notServedQuantity = 0.0;  // accumulated by the full rebuild
    OrderDetailList lines;  // attached by the full rebuild
};

struct TableInfo {
    int left = 0, top = 0, right = 0, bottom = 0, page = 0;  // owned by the table picker
    QString table_id;
    QString table_name;
    QString seat_num;
    QString table_status;
    QString description;
    QString rvc_center_id;
    QString floor;
    QString icon;
    QString consumption_limit;
    QString row_menu_printer;
    QString party_table;
};

struct RvcCenterInfo {
    int left = 0, top = 0, right = 0, bottom = 0;  // owned by the table picker
    QString picture;                                // owned by the table picker
    QString rvc_center_id;
    QString rvc_center_name;
    QString cc_voucher_header;
    QString consumption_limit;
    QString row_menu_printer;
    std::deque<TableInfo> tables;  // owned by the table picker
};

struct PrintDeviceInfo {
    QString print_device_id;
    QString print_device_name;
};

struct PrinterInfo {
    int connectionType = 0;  // 0 serial, 1 parallel, other: printer by name
    int baudRate = 0;
    int dataBits = 0;
    int stopBits = 0;
    int parity = 0;
    int flowControl = 0;
    int paperWidth = 0;
    int tableNumber = 0;  // print_table_number
    QString name;         // "COM%d", "LPT%d" or printer_name
};

struct PrintClassInfo {
    QString print_class_id;
    QString print_class_name;
};

struct MenuItemInfo {
    QString item_id;
    QString item_name1;
    QString item_name2;
    QString price_1;
    QString print_class;
    QString notServedQuantity;           // "%g" text, filled by the board
    OrderDetailList lines;  // filled by the board
};

// One line table's row of an order line, as a refused serving reads it back.
struct ServingRowState {
    bool inHistory = false;
    double readyQty = 0.0;  // without the late sign
    double quantity = 0.0;
    bool ended = false;
    bool returned = false;
};


// QString's own order (UTF-16 code units, shorter first on a common prefix), compared
// inline: the ids are a few characters, and the board looks them up per order line.
struct TextOrder {
    bool operator()(const QString& a, const QString& b) const
    {
        return std::u16string_view(reinterpret_cast<const char16_t*>(a.constData()), size_t(a.size()))
               < std::u16string_view(reinterpret_cast<const char16_t*>(b.constData()), size_t(b.size()));
    }
};

// Containers as the board and the dialogs hold them.
using MenuItemSet = std::map<QString, MenuItemInfo, TextOrder>;   // keyed by item_id as text
using OrderHeadMap = std::map<QString, OrderHeadInfo, TextOrder>; // keyed by order_head_id as text
using MacroTable = std::map<QString, int>;
using ItemNameTable = std::map<int, std::pair<QString, QString>>;
