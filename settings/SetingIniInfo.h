/*
 * Plain holders for the station's settings and for one dish attribute column.
 */
#pragma once
#include <QString>
#include <deque>

struct SetingIniInfo {
    bool ServingPrint = true;
    QString PrintCount;
    QString TimeOut;
    QString RefreshTime;
    QString DetailTime;
    QString Language;
    int CXSCREEN = 0;
    int CYSCREEN = 0;
    /* Row indexes into the list of DishAttributeEntry, not field names. */
    std::deque<int> d_DishAttributeList;
    std::deque<int> PrinterListChecked;
    std::deque<int> ClassListChecked;
    int FullScreen = 0;
};

struct DishAttributeEntry {
    QString name;
    QString width;
    QString sqlField;
};
