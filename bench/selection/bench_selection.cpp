// The course selection editor on the demo databases (10,000 to 1,000,000
// registrations; on a server with SCHOOL_BENCH_POSTGRES set, see benchsupport.h):
// opened until painted, Next, Find of a registration far from the one shown on an
// editor just opened, and an Add save of ten courses (with the row versions checked
// and without them, on a database made before them), each with the requests it sends
// to a server (round_trips); against the store's own time to open the editor's three
// record sets.
#include "benchsupport.h"
#include "dialogs.h"
#include "flexgrid.h"
#include "form4.h"
#include "guibench.h"
#include "recordset.h"
#include "session.h"
#include "statement.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QQueue>
#include <benchmark/benchmark.h>

namespace {

// Answers prompts from a queue and shows nothing.
class SilentDialogs : public ui::Dialogs {
public:
    QQueue<QString> answers;
    void message(const QString &, Icon, const QString &) override {}
    bool askYesNo(const QString &, const QString &) override { return false; }
    QString input(const QString &, const QString &, const QString &) override
    {
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    void beep() override {}
};

SilentDialogs *installSilentDialogs()
{
    auto dialogs = std::make_unique<SilentDialogs>();
    SilentDialogs *raw = dialogs.get();
    ui::Dialogs::install(std::move(dialogs));
    return raw;
}

int registrations(const benchmark::State &state)
{
    return int(state.range(0));
}

// The editor, loaded and shown on the first registration.
struct OpenEditor {
    QWidget mainWindow;
    std::unique_ptr<selection::Form4> form;
    explicit OpenEditor(const QString &path)
    {
        bench::openInSession(path);
        form = std::make_unique<selection::Form4>(bench::session(), &mainWindow);
        form->Load();
        bench::showPainted(form.get());
    }
    void click(const char *name) { form->findChild<QPushButton *>(QLatin1String(name))->click(); }
};

void BM_StoreOpensThreeSets(benchmark::State &state)
{
    bench::openInSession(bench::demoDatabase(registrations(state)));
    for (auto _ : state) {
        auto students = bench::session().database().OpenRecordset(store::statements::students());
        auto courses = bench::session().database().OpenRecordset(store::statements::courses());
        auto headers = bench::session().database().OpenRecordset(store::statements::registrationHeaders());
        benchmark::DoNotOptimize(headers->Fields(0));
    }
}

// The store's part of the re-find after a save: the headers requeried and the
// registration found in them.
void BM_StoreRequeryHeaders(benchmark::State &state)
{
    bench::openInSession(bench::demoDatabase(registrations(state)));
    auto headers = bench::session().database().OpenRecordset(store::statements::registrationHeaders());
    headers->MoveLast();
    const QString last = headers->Fields(QStringLiteral("register_no")).toString();
    for (auto _ : state) {
        headers->Requery();
        headers->FindFirst(QStringLiteral("register_no"), last);
    }
}

void BM_EditorShown(benchmark::State &state)
{
    installSilentDialogs();
    bench::openInSession(bench::demoDatabase(registrations(state)));
    QWidget mainWindow;
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        trips.start();
        auto form = std::make_unique<selection::Form4>(bench::session(), &mainWindow);
        form->Load();
        bench::showPainted(form.get());
        trips.stop();
        state.PauseTiming();
        if (form->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->text().isEmpty())
            state.SkipWithError("no registration shown");
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_Next(benchmark::State &state)
{
    installSilentDialogs();
    OpenEditor editor(bench::demoDatabase(registrations(state)));
    bench::RoundTrips trips(state);
    trips.start();
    for (auto _ : state)
        editor.click("Command2_2");
    trips.stop();
}

// A registration three quarters down, found on an editor just opened (on its first).
void BM_FindOnFreshEditor(benchmark::State &state)
{
    SilentDialogs *dialogs = installSilentDialogs();
    const QString path = bench::demoDatabase(registrations(state));
    QString target;
    {
        store::Statement read = store::Database::OpenDatabase(path)->Read(
            QStringLiteral("SELECT register_no FROM select_father ORDER BY register_no LIMIT 1 OFFSET ?"),
            {registrations(state) * 3 / 4});
        target = read.next() ? read.text(0) : QString();
    }
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<OpenEditor>(path);
        dialogs->answers.enqueue(target);
        state.ResumeTiming();
        trips.start();
        editor->click("Command1");
        trips.stop();
        state.PauseTiming();
        if (editor->form->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->text() != target)
            state.SkipWithError("the registration was not found");
        editor.reset();
        state.ResumeTiming();
    }
}

// Saves run on a copy, so the shared demo database stays as made.
void BM_AddSaveTenCourses(benchmark::State &state)
{
    installSilentDialogs();
    OpenEditor editor(bench::scratchCopy(registrations(state), state.range(1) != 0));
    auto *grid = editor.form->findChild<ui::FlexGrid *>(QStringLiteral("MSFlexGrid1"));
    auto *text2 = editor.form->findChild<QLineEdit *>(QStringLiteral("Text2"));
    auto box = [&](int i) { return editor.form->findChild<QLineEdit *>(QStringLiteral("Text1_%1").arg(i)); };
    auto *list = editor.form->findChild<QListWidget *>(QStringLiteral("List1"));
    const QString student = box(1)->text();
    QStringList courses;
    for (int i = 0; i < 10; ++i)
        courses << list->item(i * 50)->text().left(4);
    static int serial = 0;   // numbers stay new across repetitions on the one copy
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        state.PauseTiming();
        editor.click("Command3");
        box(0)->setText(QStringLiteral("9%1").arg(++serial, 11, 10, QLatin1Char('0')));
        box(1)->setText(student);
        box(4)->setText(QStringLiteral("2026/12/15"));
        for (int row = 1; row <= 10; ++row) {
            const QString &subNo = courses[row - 1];
            grid->setRow(row);
            grid->setCol(0);
            text2->setText(subNo);
            grid->setText(subNo);
        }
        state.ResumeTiming();
        trips.start();
        editor.click("Command6");
        trips.stop();
    }
    if (editor.form->AddRecord())
        state.SkipWithError("the save was refused");
}

} // namespace

BENCHMARK(BM_StoreOpensThreeSets)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_StoreRequeryHeaders)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_EditorShown)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_Next)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_FindOnFreshEditor)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_AddSaveTenCourses)->Apply(bench::withAndWithoutRowVersions)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    return bench::runGuiBenchmarks(argc, argv);
}
