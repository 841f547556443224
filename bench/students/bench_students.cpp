// The student editor on the 100,000-student demo database: opening it until the
// first student is shown (against the store opening the same set alone), Next,
// Bottom, and Find of the last student. Run with QT_QPA_PLATFORM=offscreen.
#include "benchsupport.h"
#include "dialogs.h"
#include "form1.h"
#include "guibench.h"
#include "module1.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

// Answers every Find prompt with one number and keeps every message silent.
class BenchDialogs : public ui::Dialogs {
public:
    void message(const QString &, Icon, const QString &) override { ++messages; }
    bool askYesNo(const QString &, const QString &) override { return false; }
    QString input(const QString &, const QString &, const QString &) override { return answer; }
    void beep() override {}
    QString answer;
    int messages = 0;
};

BenchDialogs *g_dialogs = nullptr;

void openDatabase()
{
    if (!Module1::db)
        Module1::db = store::Database::OpenDatabase(bench::benchDatabase());
}

// An editor opened and loaded the way the main window opens it.
struct OpenEditor {
    OpenEditor()
    {
        openDatabase();
        form = new Form1(&mainWindow);
        form->Load();
        form->show();
        QCoreApplication::processEvents();
    }
    ~OpenEditor() { delete form; }
    void click(const QString &name) { form->findChild<QPushButton *>(name)->click(); }
    QString shown() const { return form->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->text(); }

    QWidget mainWindow;
    Form1 *form = nullptr;
};

void BM_StoreOpensStudents(benchmark::State &state)
{
    openDatabase();
    for (auto _ : state) {
        auto rs = Module1::db->OpenRecordset(store::statements::students());
        benchmark::DoNotOptimize(rs->Fields(0));
    }
}

void BM_EditorShowsFirstStudent(benchmark::State &state)
{
    openDatabase();
    QWidget mainWindow;
    for (auto _ : state) {
        auto *form = new Form1(&mainWindow);
        form->Load();
        form->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (form->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->text().isEmpty())
            state.SkipWithError("no student shown");
        delete form;
        state.ResumeTiming();
    }
}

void BM_Next(benchmark::State &state)
{
    OpenEditor editor;
    const int last = Module1::rs1->RecordCount() - 1;
    for (auto _ : state) {
        if (Module1::rs1->AbsolutePosition() == last) {
            state.PauseTiming();
            editor.click(QStringLiteral("Command2_0"));
            state.ResumeTiming();
        }
        editor.click(QStringLiteral("Command2_2"));
    }
}

void BM_Bottom(benchmark::State &state)
{
    OpenEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.click(QStringLiteral("Command2_0"));
        state.ResumeTiming();
        editor.click(QStringLiteral("Command2_3"));
    }
}

void BM_FindLastStudent(benchmark::State &state)
{
    OpenEditor editor;
    editor.click(QStringLiteral("Command2_3"));
    g_dialogs->answer = editor.shown();
    g_dialogs->messages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.click(QStringLiteral("Command2_0"));
        state.ResumeTiming();
        editor.click(QStringLiteral("Command1"));
    }
    if (g_dialogs->messages > 0 || editor.shown() != g_dialogs->answer)
        state.SkipWithError("the last student was not found");
}

BENCHMARK(BM_StoreOpensStudents)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorShowsFirstStudent)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Next)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bottom)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindLastStudent)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Made before the timings start.
    bench::benchDatabase();
    auto dialogs = std::make_unique<BenchDialogs>();
    g_dialogs = dialogs.get();
    ui::Dialogs::install(std::move(dialogs));
    return bench::runGuiBenchmarks(argc, argv);
}
