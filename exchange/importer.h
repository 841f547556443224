#pragma once

#include "rowchecks.h"
#include "textencoding.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace exchange {

class ExchangeStore;

// What a file brings: students (student_data), courses (course), or
// registrations, one row per selected course (register_no, student_no,
// register_date, sub_no) into select_father and select_son.
enum class ImportKind { Students, Courses, Registrations };

// "students", "courses", "registrations".
QString kindName(ImportKind kind);

struct ImportOptions {
    Encoding encoding = Encoding::Auto;
    // Rows whose key is stored update that row (a registration's courses are then
    // replaced by the file's); without it they are refused.
    bool update = false;
    // Check every row and report, store nothing.
    bool dryRun = false;
};

enum class RowAction { Add, Update, Refuse };

struct SourceRow;

// What happens to one row of the file. The row as read is there only while the
// listener hears of it.
struct RowReport {
    int line = 0;
    RowAction action = RowAction::Refuse;
    QList<Refusal> refusals;        // empty unless refused
    const SourceRow *source = nullptr;
    QByteArrayView keyUtf8;         // the row's key (student_no, sub_no or register_no)

    QString key() const { return QString::fromUtf8(keyUtf8); }
    // As read, in the file's column order.
    QStringList values() const;
};

struct ImportSummary {
    int rows = 0;       // rows of data read (blank rows are passed over)
    int added = 0;      // students, courses or registrations
    int updated = 0;
    int refused = 0;    // rows
    int selections = 0; // selected courses of the registrations
    bool cancelled = false;
    bool stored = false; // the transaction was committed
};

// Hears an import as it goes; every member has a default that does nothing.
class ImportListener {
public:
    virtual ~ImportListener() = default;
    // The file is open and its header row read: the encoding and the columns.
    virtual void started(const ChosenEncoding &encoding, const QStringList &columns);
    virtual void row(const RowReport &report);
    // `done` of `total` bytes read; returning false cancels: nothing is stored.
    virtual bool progress(qint64 done, qint64 total);
};

// Reads the file as CSV, takes the export's guarding apostrophe off the cells that
// have one (formulaguard.h; every file is read so, since nothing marks our own, and
// only a cell that starts with an apostrophe before a formula's first character or
// another apostrophe is touched), checks every row as the editors check typed input
// and, unless it is a dry run, stores them all in one transaction, or none when any
// row is refused or the import is cancelled. The file streams through: the keys
// met, which find a key repeated in the file and name its first line, are kept in
// temporary tables of the connection, so the program's memory does not grow with
// the file. A dry run writes only to those.
// Throws ExchangeError for a file that cannot be read as a whole and
// store::StoreError for the engine's failures; nothing is stored then.
ImportSummary importFile(ExchangeStore &store, ImportKind kind, const QString &path,
                         const ImportOptions &options, ImportListener &listener);

} // namespace exchange
