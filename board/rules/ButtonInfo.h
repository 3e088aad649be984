#pragma once
#include "board/rules/ButtonTextLine.h"
#include <QString>
#include <QtGlobal>
#include <deque>

// The record behind one board button.
struct ButtonInfo {
    int id = -1;
    QRgb captionColour = 0;
    int fontHeight = 0;
    int left = 0, top = 0, width = 0, height = 0;  // used by the table picker only
    int page = 0;
    double quantity = 0.0;
    int selected = 0;
    int late = 0;
    bool remaining = false;
    QString picture;
    ButtonTextLines lines;
    QString note;
};

using ButtonList = std::deque<ButtonInfo>;
