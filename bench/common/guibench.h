#pragma once

#include <QString>

class QWidget;

namespace bench {

// Runs the benchmarks named on the command line under a QApplication (on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise, with the font
// substitutes the application installs), then releases the shared record sets and
// database so they close before the application does.
int runGuiBenchmarks(int argc, char **argv);

// Opens `path` into Module1::db as the main window would, dropping every record set
// an earlier benchmark left.
void openInModule1(const QString &path);

// Shows the window and paints all of it, as a screen would: its events handled,
// then grabbed offscreen.
void showPainted(QWidget *window);

} // namespace bench
