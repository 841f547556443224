// The course editor on the demo database (2,000 courses): opening it until the
// grid is filled, against a plain read of the same statement; and the Save of a
// Modify that changed 10 rows.
#include "benchsupport.h"
#include "dialogs.h"
#include "flexgrid.h"
#include "form3.h"
#include "guibench.h"
#include "module1.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {


// Any message during a run means the figures are not the ones wanted.
class FailingDialogs : public ui::Dialogs {
public:
    void message(const QString &text, Icon, const QString &) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        std::abort();
    }
    bool askYesNo(const QString &, const QString &) override { return true; }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    void beep() override {}
};

void BM_PlainQuery(benchmark::State &state)
{
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase("QSQLITE", "plain");
        connection.setDatabaseName(bench::benchDatabase());
        connection.open();
        for (auto _ : state) {
            QSqlQuery q(connection);
            q.setForwardOnly(true);
            q.exec("SELECT course.* FROM course ORDER BY course.sub_no");
            int rows = 0;
            while (q.next()) {
                for (int c = 0; c < 3; ++c)
                    benchmark::DoNotOptimize(q.value(c).toString());
                ++rows;
            }
            state.counters["rows"] = rows;
        }
    }
    QSqlDatabase::removeDatabase("plain");
}

void BM_DisplayRecord(benchmark::State &state)
{
    bench::openInModule1(bench::benchDatabase());
    QWidget mainWindow;
    Form3 form(&mainWindow);
    form.Load();
    for (auto _ : state) {
        Module1::rs1->MoveFirst();
        form.DisplayRecord();
    }
    state.counters["rows"] = form.RecordCount();
}

void BM_OpenEditor(benchmark::State &state)
{
    bench::openInModule1(bench::benchDatabase());
    QWidget mainWindow;
    for (auto _ : state) {
        auto *form = new Form3(&mainWindow);
        form->Load();
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}

// As the main menu opens it: loaded, then shown maximised and painted once.
void BM_OpenEditorShown(benchmark::State &state)
{
    bench::openInModule1(bench::benchDatabase());
    QWidget mainWindow;
    for (auto _ : state) {
        auto *form = new Form3(&mainWindow);
        form->Load();
        form->showMaximized();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete form;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_SaveModify10Rows(benchmark::State &state)
{
    // Saves change the file: work on a copy.
    QTemporaryDir dir;
    const QString path = dir.filePath("School.MDB");
    QFile::copy(bench::benchDatabase(), path);
    bench::openInModule1(path);
    QWidget mainWindow;
    Form3 form(&mainWindow);
    form.Load();
    auto *grid = form.findChild<ui::FlexGrid *>("MSFlexGrid1");
    auto *box = form.findChild<QLineEdit *>("Text1");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form.Modify();
        ++round;
        for (int row = 100; row < 2000; row += 190) {
            grid->setRow(row);
            grid->setCol(1);
            form.NextPosition(row, 1);
            box->setText(QStringLiteral("Renamed %1").arg(round));
        }
        state.ResumeTiming();
        form.Save();
    }
}

} // namespace

BENCHMARK(BM_PlainQuery)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_DisplayRecord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_OpenEditorShown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SaveModify10Rows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    ui::Dialogs::install(std::make_unique<FailingDialogs>());
    return bench::runGuiBenchmarks(argc, argv);
}
