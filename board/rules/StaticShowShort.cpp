/*
 * Hands out a copy of the held buttons when sizes match.
 */
#include "board/rules/StaticShowShort.h"

int CStaticShowShort::GetButtonInfoFromStaticShow(ButtonList& out) const
{
    if (out.size() != m_d_ButtonInfo.size())
        return 1;
    out = m_d_ButtonInfo;
    return 0;
}
