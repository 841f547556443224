// The student editor on the demo databases (10,000 to 1,000,000 students; on a
// server with SCHOOL_BENCH_POSTGRES set, see benchsupport.h): opened until its first
// student is painted, against the store opening the same set alone; Top, Next,
// Previous, Bottom; and Find of a student far from the one shown, on an editor just
// opened; an Add save and a Delete; each with the requests it sends to a server
// (round_trips); a Modify save (with the row versions checked and without
// them, on a database made before them); Find by part of a number or name at 100,000 students
// (against the search alone and the sqlite3 shell running its statement).
// Run with QT_QPA_PLATFORM=offscreen (the default here).
#include "benchsupport.h"
#include "dialect.h"
#include "dialogs.h"
#include "form1.h"
#include "guibench.h"
#include "recordset.h"
#include "session.h"
#include "studentsearch.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

// Answers every Find prompt with one number and keeps every message silent.
class BenchDialogs : public ui::Dialogs {
public:
    void message(const QString &, Icon, const QString &) override { ++messages; }
    bool askYesNo(const QString &, const QString &) override { return yes; }
    QString input(const QString &, const QString &, const QString &) override { return answer; }
    void beep() override {}
    QString answer;
    bool yes = false;
    int messages = 0;
};

BenchDialogs *g_dialogs = nullptr;

int students(const benchmark::State &state)
{
    return int(state.range(0));
}

// An editor opened, loaded and painted the way the main window opens it.
struct OpenEditor {
    explicit OpenEditor(const QString &location)
    {
        bench::openInSession(location);
        form = new students::Form1(bench::session(), &mainWindow);
        form->Load();
        bench::showPainted(form);
    }
    ~OpenEditor() { delete form; }
    void click(const QString &name) { form->findChild<QPushButton *>(name)->click(); }
    QString shown() const { return form->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->text(); }

    QWidget mainWindow;
    students::Form1 *form = nullptr;
};

void BM_StoreOpensStudents(benchmark::State &state)
{
    bench::openInSession(bench::demoDatabase(students(state)));
    for (auto _ : state) {
        auto rs = bench::session().database().OpenRecordset(store::statements::students());
        benchmark::DoNotOptimize(rs->Fields(0));
    }
}

void BM_EditorShown(benchmark::State &state)
{
    bench::openInSession(bench::demoDatabase(students(state)));
    QWidget mainWindow;
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        trips.start();
        auto *form = new students::Form1(bench::session(), &mainWindow);
        form->Load();
        bench::showPainted(form);
        trips.stop();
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
    OpenEditor editor(bench::demoDatabase(students(state)));
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        trips.start();
        editor.click(QStringLiteral("Command2_2"));
        trips.stop();
        if (editor.form->records()->EOF_() || editor.shown().isEmpty()) {
            state.PauseTiming();
            editor.click(QStringLiteral("Command2_0"));
            state.ResumeTiming();
        }
    }
}

void BM_Previous(benchmark::State &state)
{
    OpenEditor editor(bench::demoDatabase(students(state)));
    editor.click(QStringLiteral("Command2_3"));
    bench::RoundTrips trips(state);
    trips.start();
    for (auto _ : state)
        editor.click(QStringLiteral("Command2_1"));
    trips.stop();
}

// A jump from one end of the set to the other: `from` pressed untimed, then `to`.
void jumpBetweenEnds(benchmark::State &state, const QString &from, const QString &to)
{
    OpenEditor editor(bench::demoDatabase(students(state)));
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        state.PauseTiming();
        editor.click(from);
        state.ResumeTiming();
        trips.start();
        editor.click(to);
        trips.stop();
    }
}

void BM_Bottom(benchmark::State &state)
{
    jumpBetweenEnds(state, QStringLiteral("Command2_0"), QStringLiteral("Command2_3"));
}

void BM_Top(benchmark::State &state)
{
    jumpBetweenEnds(state, QStringLiteral("Command2_3"), QStringLiteral("Command2_0"));
}

// A student three quarters down, found on an editor just opened (on its first student).
void BM_FindOnFreshEditor(benchmark::State &state)
{
    const QString target = QStringLiteral("A%1%2")
                               .arg(8 + students(state) * 3 / 4 / 100000, 2, 10, QLatin1Char('0'))
                               .arg((students(state) * 3 / 4 + 1) % 100000, 5, 10, QLatin1Char('0'));
    g_dialogs->answer = target;
    g_dialogs->messages = 0;
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<OpenEditor>(bench::demoDatabase(students(state)));
        state.ResumeTiming();
        trips.start();
        editor->click(QStringLiteral("Command1"));
        trips.stop();
        state.PauseTiming();
        if (g_dialogs->messages > 0 || editor->shown() != target)
            state.SkipWithError("the student was not found");
        editor.reset();
        state.ResumeTiming();
    }
}

// Searches by part of a number or name, from a few matches to every student and none,
// on the 100,000-student database (the counts below are of that one).
constexpr int kSearchStudents = 100000;
struct Search {
    const char *label;
    const char *text;
};
const Search kSearches[] = {
    {"two Chinese characters, 19 students", "胡華"},
    {"one Chinese character, 2,033 students", "秀"},
    {"part of a number in lower case, 1,000 students", "a0899"},
    {"a number in lower case, one student", "a0863539"},
    {"part of every number, 100,000 students", "a08"},
    {"no student", "zz"},
};

const Search &searchOf(benchmark::State &state)
{
    const Search &search = kSearches[state.range(0)];
    state.SetLabel(search.label);
    return search;
}

// Find with a text no student has as a number, from the first student: the exact
// look-up, the search, the chooser's answer (the last row listed), the student shown
// and painted.
void BM_FindByName(benchmark::State &state)
{
    const QString text = QString::fromUtf8(searchOf(state).text);
    OpenEditor editor(bench::demoDatabase(kSearchStudents));
    g_dialogs->answer = text;
    g_dialogs->messages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.click(QStringLiteral("Command2_0"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        editor.click(QStringLiteral("Command1"));
        QCoreApplication::processEvents();
    }
    const bool none = QString::fromUtf8(searchOf(state).text) == QLatin1String("zz");
    if ((g_dialogs->messages > 0) != none || (!none && editor.shown() == QLatin1String("A0800001")))
        state.SkipWithError("the search did not end as expected");
}

// The search alone: its statement, the rows listed, the count of a cut list.
void BM_SearchStudents(benchmark::State &state)
{
    const QString text = QString::fromUtf8(searchOf(state).text);
    bench::openInSession(bench::demoDatabase(kSearchStudents));
    for (auto _ : state)
        benchmark::DoNotOptimize(students::searchStudents(bench::session().database(), text));
}

// The sqlite3 shell running the search's statement with the same bound pattern, all
// its rows read (output discarded); the time is the shell's own timer for the statement.
void BM_SqliteShellStudentsMatching(benchmark::State &state)
{
    const store::Query query = store::statements::studentsMatching(QString::fromUtf8(searchOf(state).text), store::sqliteDialect());
    QString script;
    for (int i = 0; i < query.where.values.size(); ++i)
        script += QStringLiteral(".parameter set ?%1 '%2'\n").arg(i + 1).arg(query.where.values[i].toString().replace(u'\'', QStringLiteral("''")));
    script += QStringLiteral(".timer on\n.output /dev/null\n") + query.text() + QStringLiteral(";\n");
    static const QRegularExpression runTime(QStringLiteral("Run Time: real ([0-9.]+)"));
    if (bench::onServer()) {
        state.SkipWithError("the sqlite3 shell reads database files only");
        return;
    }
    for (auto _ : state) {
        QProcess shell;
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(QStringLiteral("sqlite3"), {bench::demoDatabase(kSearchStudents)});
        shell.write(script.toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
        const QRegularExpressionMatch match = runTime.match(QString::fromUtf8(shell.readAll()));
        if (!match.hasMatch()) {
            state.SkipWithError("the shell gave no time");
            return;
        }
        state.SetIterationTime(match.captured(1).toDouble());
    }
}

// Modify of the student shown and its Save: one row written, checked against the
// version read when the database has row versions, and read again. On a copy, so
// the shared demo database stays as made.
void BM_ModifySave(benchmark::State &state)
{
    bench::openInSession(bench::scratchCopy(students(state), state.range(1) != 0));
    QWidget mainWindow;
    students::Form1 form(bench::session(), &mainWindow);
    form.Load();
    bench::showPainted(&form);
    const auto click = [&form](const char *name) { form.findChild<QPushButton *>(QLatin1String(name))->click(); };
    auto *name = form.findChild<QLineEdit *>(QStringLiteral("Text1_1"));
    const int messagesBefore = g_dialogs->messages;
    int serial = 0;
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        state.PauseTiming();
        click("Command4");
        name->setText(QStringLiteral("名%1").arg(++serial));
        state.ResumeTiming();
        trips.start();
        click("Command6");
        trips.stop();
    }
    if (form.ModifyRecord() || g_dialogs->messages > messagesBefore)
        state.SkipWithError("the save was refused");
}

// A new student typed in after Add, and its Save. On a copy, as above.
void BM_AddSave(benchmark::State &state)
{
    OpenEditor editor(bench::scratchCopy(students(state)));
    static int serial = 0;   // numbers stay new across repetitions on the one copy
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        state.PauseTiming();
        editor.click(QStringLiteral("Command3"));
        editor.form->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->setText(QStringLiteral("N%1").arg(++serial, 7, 10, QLatin1Char('0')));
        editor.form->findChild<QLineEdit *>(QStringLiteral("Text1_1"))->setText(QStringLiteral("新生"));
        state.ResumeTiming();
        trips.start();
        editor.click(QStringLiteral("Command6"));
        trips.stop();
    }
    if (editor.form->AddRecord())
        state.SkipWithError("the save was refused");
}

// Delete of the student shown, answered Yes, and its neighbour shown. On a copy.
void BM_Delete(benchmark::State &state)
{
    OpenEditor editor(bench::scratchCopy(students(state)));
    g_dialogs->yes = true;
    const int messagesBefore = g_dialogs->messages;
    bench::RoundTrips trips(state);
    for (auto _ : state) {
        trips.start();
        editor.click(QStringLiteral("Command5"));
        trips.stop();
    }
    g_dialogs->yes = false;
    if (g_dialogs->messages > messagesBefore)
        state.SkipWithError("the delete was refused");
}

} // namespace

BENCHMARK(BM_StoreOpensStudents)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorShown)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Next)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Previous)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Top)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bottom)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindOnFreshEditor)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ModifySave)->Apply(bench::withAndWithoutRowVersions)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AddSave)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Delete)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindByName)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchStudents)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SqliteShellStudentsMatching)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    auto dialogs = std::make_unique<BenchDialogs>();
    g_dialogs = dialogs.get();
    ui::Dialogs::install(std::move(dialogs));
    return bench::runGuiBenchmarks(argc, argv);
}
