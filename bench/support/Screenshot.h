#pragma once
// What the screenshot tools share: one grab of a real window, saved as PNG.
#include <QString>

#include <optional>

class QWidget;

namespace qv::bench {

// Lets pending events (layout, paints) run, grabs `widget` into `folder`/`name` and prints
// "wrote <path>" or "FAILED <path>"; false when it could not be saved.
bool saveGrab(QWidget& widget, const QString& folder, const QString& name);

// The output folder, the first argument, made absolute (the tools change their working
// folder) and created. Nothing when fewer than `required` arguments were given: then
// "usage: <program> <arguments>" has gone to standard error.
std::optional<QString> outputFolder(int argc, char** argv, int required, const char* arguments);

}  // namespace qv::bench
