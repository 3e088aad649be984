#pragma once
// A short-name view's own copy of button records, handed back to the board on request.
#include <QRgb>

#include "board/rules/ButtonInfo.h"

class CStaticShowShort {
public:
    ButtonList m_d_ButtonInfo;

    // 1 without touching out when the sizes differ; else out := a copy, 0.
    int GetButtonInfoFromStaticShow(ButtonList& out) const;
};
