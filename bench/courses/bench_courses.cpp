// The course editor on the demo databases (2,000 courses beside 10,000 to
// 1,000,000 students; on a server with SCHOOL_BENCH_POSTGRES set, see
// benchsupport.h): opened until its grid is painted, against the engine reading the
// same statement; Find of a course far down; and the Save of a Modify that changed
// 10 rows; each with the requests it sends to a server (round_trips).
#include "benchsupport.h"
#include "dialogs.h"
#include "flexgrid.h"
#include "form3.h"
#include "guibench.h"
#include "recordset.h"
#include "session.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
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
    QString input(const QString &, const QString &, const QString &) override { return answer; }
    void beep() override {}
    QString answer;
};

FailingDialogs *g_dialogs = nullptr;

const QString kCourses = QStringLiteral("SELECT course.* FROM course ORDER BY course.sub_no");

int students(const benchmark::State &state)
{
    return int(state.range(0));
}

void BM_EngineReadsCourses(benchmark::State &state)
{
    const QString path = bench::demoDatabase(students(state));
    for (auto _ : state)
        state.counters["rows"] = double(bench::engineRead(path, kCourses));
}

void BM_DisplayRecord(benchmark::State &state)
{
    bench::openInSession(bench::demoDatabase(students(state)));
    QWidget mainWindow;
    courses::Form3 form(bench::session(), &mainWindow);
    form.Load();
    for (auto _ : state) {
        form.records()->MoveFirst();
        form.DisplayRecord();
    }
    state.counters["rows"] = form.RecordCount();
}

// As the main menu opens it: loaded, then shown maximised and painted.
void BM_EditorShown(benchmark::State &state)
{
    bench::openInSession(bench::demoDatabase(students(state)));
    QWidget mainWindow;
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        trips.start();
        auto *form = new courses::Form3(bench::session(), &mainWindow);
        form->Load();
        form->setWindowState(Qt::WindowMaximized);
        bench::showPainted(form);
        trips.stop();
        state.PauseTiming();
        delete form;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_SaveModify10Rows(benchmark::State &state)
{
    // Saves change the file: work on a copy.
    bench::openInSession(bench::scratchCopy(students(state)));
    QWidget mainWindow;
    courses::Form3 form(bench::session(), &mainWindow);
    form.Load();
    auto *grid = form.findChild<ui::FlexGrid *>("MSFlexGrid1");
    auto *box = form.findChild<QLineEdit *>("Text1");
    int round = 0;
    bench::RoundTrips trips(state);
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
        trips.start();
        form.Save();
        trips.stop();
    }
}

// Find of a course far down the catalogue, from the first course.
void BM_Find(benchmark::State &state)
{
    bench::openInSession(bench::demoDatabase(students(state)));
    QWidget mainWindow;
    courses::Form3 form(bench::session(), &mainWindow);
    form.Load();
    bench::showPainted(&form);
    g_dialogs->answer = QStringLiteral("1500");
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        state.PauseTiming();
        form.records()->MoveFirst();
        state.ResumeTiming();
        trips.start();
        form.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        trips.stop();
    }
    if (form.records()->Fields(QStringLiteral("sub_no")).toString() != g_dialogs->answer)
        state.SkipWithError("the course was not found");
}

} // namespace

BENCHMARK(BM_EngineReadsCourses)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_DisplayRecord)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_EditorShown)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_Find)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SaveModify10Rows)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    auto dialogs = std::make_unique<FailingDialogs>();
    g_dialogs = dialogs.get();
    ui::Dialogs::install(std::move(dialogs));
    return bench::runGuiBenchmarks(argc, argv);
}
