#include "guibench.h"

#include "database.h"
#include "module1.h"
#include "units.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace bench {

int runGuiBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Module1::releaseRecordsets();
    Module1::db.reset();
    return 0;
}

void openInModule1(const QString &path)
{
    Module1::releaseRecordsets();
    Module1::db.reset();
    Module1::db = store::Database::OpenDatabase(path);
}

void showPainted(QWidget *window)
{
    window->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window->grab());
}

} // namespace bench
