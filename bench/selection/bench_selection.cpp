// The course selection editor on the 100,000-registration demo database: opening it,
// Next, Find of the last registration, and an Add save of ten courses, against the
// store's own time to open the editor's three record sets.
#include "benchsupport.h"
#include "dialogs.h"
#include "flexgrid.h"
#include "form4.h"
#include "guibench.h"
#include "module1.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QQueue>
#include <QTemporaryDir>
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

QString demoPath()
{
    return bench::benchDatabase();
}

// The editor, loaded and shown on the first registration.
struct OpenEditor {
    QWidget mainWindow;
    std::unique_ptr<Form4> form;
    explicit OpenEditor(const QString &path)
    {
        bench::openInModule1(path);
        form = std::make_unique<Form4>(&mainWindow);
        form->Load();
    }
    void click(const char *name) { form->findChild<QPushButton *>(QLatin1String(name))->click(); }
};

void BM_StoreOpensThreeSets(benchmark::State &state)
{
    bench::openInModule1(demoPath());
    for (auto _ : state) {
        auto students = Module1::db->OpenRecordset(store::statements::students());
        auto courses = Module1::db->OpenRecordset(store::statements::courses());
        auto headers = Module1::db->OpenRecordset(store::statements::registrationHeaders());
        benchmark::DoNotOptimize(headers->RecordCount());
    }
}

// The store's part of the re-find after a save: the headers requeried and the
// registration found in them.
void BM_StoreRequeryHeaders(benchmark::State &state)
{
    bench::openInModule1(demoPath());
    auto headers = Module1::db->OpenRecordset(store::statements::registrationHeaders());
    headers->MoveLast();
    const QString last = headers->Fields(QStringLiteral("register_no")).toString();
    for (auto _ : state) {
        headers->Requery();
        headers->FindFirst(QStringLiteral("register_no"), last);
    }
}

void BM_OpenEditor(benchmark::State &state)
{
    installSilentDialogs();
    const QString path = demoPath();
    bench::openInModule1(path);
    QWidget mainWindow;
    for (auto _ : state) {
        Form4 form(&mainWindow);
        form.Load();
        benchmark::DoNotOptimize(form.findChild<QLineEdit *>(QStringLiteral("Text1_0"))->text());
    }
}

void BM_Next(benchmark::State &state)
{
    installSilentDialogs();
    OpenEditor editor(demoPath());
    for (auto _ : state)
        editor.click("Command2_2");
}

void BM_FindLast(benchmark::State &state)
{
    SilentDialogs *dialogs = installSilentDialogs();
    OpenEditor editor(demoPath());
    editor.click("Command2_3");
    const QString last = editor.form->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->text();
    editor.click("Command2_0");
    for (auto _ : state) {
        dialogs->answers.enqueue(last);
        editor.click("Command1");
    }
}

// Saves run on a copy, so the shared demo database stays as made.
void BM_AddSaveTenCourses(benchmark::State &state)
{
    installSilentDialogs();
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("School.MDB"));
    QFile::copy(demoPath(), copy);
    OpenEditor editor(copy);
    auto *grid = editor.form->findChild<ui::FlexGrid *>(QStringLiteral("MSFlexGrid1"));
    auto *text2 = editor.form->findChild<QLineEdit *>(QStringLiteral("Text2"));
    auto box = [&](int i) { return editor.form->findChild<QLineEdit *>(QStringLiteral("Text1_%1").arg(i)); };
    auto *list = editor.form->findChild<QListWidget *>(QStringLiteral("List1"));
    const QString student = box(1)->text();
    QStringList courses;
    for (int i = 0; i < 10; ++i)
        courses << list->item(i * 50)->text().left(4);
    int serial = 0;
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
        editor.click("Command6");
    }
    if (editor.form->AddRecord())
        state.SkipWithError("the save was refused");
}

} // namespace

BENCHMARK(BM_StoreOpensThreeSets)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_StoreRequeryHeaders)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_Next)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_FindLast)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_AddSaveTenCourses)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    return bench::runGuiBenchmarks(argc, argv);
}
