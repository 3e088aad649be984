#pragma once
// The kitchen-station list of the settings dialog: row 0 stands for every station ("all").
#include <vector>

namespace qv::settings {
// Applies the list's rule after row `changedRow` took the state `checked[changedRow]`:
// row 0 becoming checked checks every row; any other row changing unchecks row 0 while
// some row other than 0 is unchecked. Checking the last unchecked row leaves row 0 alone,
// and unchecking row 0 changes nothing else.
void ApplyClassListRule(std::vector<bool>& checked, int changedRow);
}  // namespace qv::settings
