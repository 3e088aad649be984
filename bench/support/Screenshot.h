#pragma once
// What the screenshot tools share: one grab of a real window, saved as PNG.
#include <QString>

class QWidget;

namespace qv::bench {

// Lets pending events (layout, paints) run, grabs `widget` into `folder`/`name` and prints
// "wrote <path>" or "FAILED <path>"; false when it could not be saved.
bool saveGrab(QWidget& widget, const QString& folder, const QString& name);

}  // namespace qv::bench
