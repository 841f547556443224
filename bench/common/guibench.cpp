/*
 * Wraps a Google Benchmark run in a Qt application and gives the benchmarks helpers to open a
 * database and paint a window.
 */
#include "guibench.h"

#include "benchsupport.h"
#include "session.h"
#include "units.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace bench {

int runGuiBenchmarks(int argc, char **argv)
{
    // Qt picks its platform while QApplication is constructed, so the default has to be set before
    // that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gui::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session().close();
    return 0;
}

void openInSession(const QString &path)
{
    session().open(path);
}

void showPainted(QWidget *window)
{
    window->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window->grab());
}

} // namespace bench
