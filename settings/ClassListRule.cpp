/*
 * Keeps row 0 of a check list in step with the other rows.
 */
#include "settings/ClassListRule.h"

#include <algorithm>

namespace qv::settings {
void ApplyClassListRule(std::vector<bool>& checked, int changedRow)
{
    if (changedRow < 0 || changedRow >= static_cast<int>(checked.size()))
        return;
    if (changedRow == 0) {
        if (checked[0])
            std::fill(checked.begin(), checked.end(), true);
        return;
    }
    // The range check and the row 0 branch guarantee two rows here.
    if (std::find(checked.begin() + 1, checked.end(), false) != checked.end())
        checked[0] = false;
}
}  // namespace qv::settings
