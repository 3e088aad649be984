#pragma once
#include <QString>
#include <QRgb>
#include <QtGlobal>
#include <vector>

// One positioned text line drawn on a picture button in text-lines mode.
struct ButtonTextLine {
    int left = 0;    // negative: centre the text between this edge and the right edge
    int top = 0;
    int right = 0;   // 0 or less: the button's right edge less 8
    int bottom = 0;  // 0 or less: the button's bottom edge less 3
    QRgb colour = 0; // 0xRRGGBB
    int fontSize = 0;  // 0 or less: the button font; else a bold font of this height
    int tag = 0;     // builder's own marker: 0/1 names, 2 quantity, 3 condiments
    QString text;
};

// The lines of one button, in drawing order.
using ButtonTextLines = std::vector<ButtonTextLine>;
