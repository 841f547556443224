#pragma once

#include <QString>

class QWidget;

namespace bench {

// Runs the benchmarks named on the command line under a QApplication (on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise, with the font
// substitutes the application installs), then closes the session's database so it
// closes before the application does.
int runGuiBenchmarks(int argc, char **argv);

// Opens `path` into the benchmarks' session as the main window would; the editors an
// earlier benchmark left drop their record sets.
void openInSession(const QString &path);

// Shows the window and paints all of it, as a screen would: its events handled,
// then grabbed offscreen.
void showPainted(QWidget *window);

} // namespace bench
