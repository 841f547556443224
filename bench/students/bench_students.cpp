// The student editor on the demo databases (10,000 to 1,000,000 students): opened
// until its first student is painted, against the store opening the same set
// alone; Next, Previous, Bottom; and Find of a student far from the one shown, on
// an editor just opened. Run with QT_QPA_PLATFORM=offscreen (the default here).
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

int students(const benchmark::State &state)
{
    return int(state.range(0));
}

// An editor opened, loaded and painted the way the main window opens it.
struct OpenEditor {
    explicit OpenEditor(int students)
    {
        bench::openInModule1(bench::demoDatabase(students));
        form = new Form1(&mainWindow);
        form->Load();
        bench::showPainted(form);
    }
    ~OpenEditor() { delete form; }
    void click(const QString &name) { form->findChild<QPushButton *>(name)->click(); }
    QString shown() const { return form->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->text(); }

    QWidget mainWindow;
    Form1 *form = nullptr;
};

void BM_StoreOpensStudents(benchmark::State &state)
{
    bench::openInModule1(bench::demoDatabase(students(state)));
    for (auto _ : state) {
        auto rs = Module1::db->OpenRecordset(store::statements::students());
        benchmark::DoNotOptimize(rs->Fields(0));
    }
}

void BM_EditorShown(benchmark::State &state)
{
    bench::openInModule1(bench::demoDatabase(students(state)));
    QWidget mainWindow;
    for (auto _ : state) {
        auto *form = new Form1(&mainWindow);
        form->Load();
        bench::showPainted(form);
        state.PauseTiming();
        if (form->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->text().isEmpty())
            state.SkipWithError("no student shown");
        delete form;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Next over the whole set, back to the top when at its end.
void BM_Next(benchmark::State &state)
{
    OpenEditor editor(students(state));
    for (auto _ : state) {
        editor.click(QStringLiteral("Command2_2"));
        if (Module1::rs1->EOF_() || editor.shown().isEmpty()) {
            state.PauseTiming();
            editor.click(QStringLiteral("Command2_0"));
            state.ResumeTiming();
        }
    }
}

void BM_Previous(benchmark::State &state)
{
    OpenEditor editor(students(state));
    editor.click(QStringLiteral("Command2_3"));
    for (auto _ : state)
        editor.click(QStringLiteral("Command2_1"));
}

void BM_Bottom(benchmark::State &state)
{
    OpenEditor editor(students(state));
    for (auto _ : state) {
        state.PauseTiming();
        editor.click(QStringLiteral("Command2_0"));
        state.ResumeTiming();
        editor.click(QStringLiteral("Command2_3"));
    }
}

// A student three quarters down, found on an editor just opened (on its first student).
void BM_FindOnFreshEditor(benchmark::State &state)
{
    const QString target = QStringLiteral("A%1%2")
                               .arg(8 + students(state) * 3 / 4 / 100000, 2, 10, QLatin1Char('0'))
                               .arg((students(state) * 3 / 4 + 1) % 100000, 5, 10, QLatin1Char('0'));
    g_dialogs->answer = target;
    g_dialogs->messages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<OpenEditor>(students(state));
        state.ResumeTiming();
        editor->click(QStringLiteral("Command1"));
        state.PauseTiming();
        if (g_dialogs->messages > 0 || editor->shown() != target)
            state.SkipWithError("the student was not found");
        editor.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_StoreOpensStudents)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorShown)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Next)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Previous)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bottom)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindOnFreshEditor)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    auto dialogs = std::make_unique<BenchDialogs>();
    g_dialogs = dialogs.get();
    ui::Dialogs::install(std::move(dialogs));
    return bench::runGuiBenchmarks(argc, argv);
}
