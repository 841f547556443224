/*
 * Counts the registrations that name the records about to be deleted and, if there are any, asks
 * for a second confirmation. The counts are gathered first, one store call per number, then worded
 * by kind and by how many records are in use, and put to the user with No as the default. With
 * nothing in use no dialog appears and the delete may go ahead.
 */
#include "deleteinuse.h"

#include "dialogs.h"
#include "inuse.h"

#include <QCoreApplication>

namespace ui {

namespace {

// A long drag would make the question taller than the screen.
constexpr int kNumbersNamed = 10;

QString tr(const char *text, const char *disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("ui", text, disambiguation, n);
}

// The records named by registrations, and how many registrations name them.
struct InUse {
    QStringList numbers;
    qint64 registrations = 0;
};

InUse inUse(store::Database &db, NamedRecord kind, const QStringList &numbers)
{
    // Both counting functions need the same signature, since the conditional picks one pointer for
    // the loop.
    const auto count = kind == NamedRecord::Student ? store::registrationsOfStudent : store::registrationsSelecting;
    InUse use;
    for (const QString &number : numbers) {
        // A number with a count of zero is left out, so the question names only records in use.
        // The counts are added per record: a registration selecting two of the courses counts
        // twice, hence "time(s)" in the plural question.
        if (const qint64 registrations = count(db, number)) {
            use.numbers << number;
            use.registrations += registrations;
        }
    }
    return use;
}

QString listed(const QStringList &numbers)
{
    const QString separator = QStringLiteral(", ");
    // Ten numbers are listed in full; eleven give the first ten, a separator and an ellipsis.
    if (numbers.size() <= kNumbersNamed)
        return numbers.join(separator);
    return numbers.mid(0, kNumbersNamed).join(separator) + separator + QChar(0x2026);
}

QString question(NamedRecord kind, const InUse &use)
{
    const int n = int(use.registrations);
    if (kind == NamedRecord::Student)
        return tr("Student %1 has %n registration(s). Deleting the student hides them from every list and from "
                  "the class lists. Delete it anyway?",
                  nullptr, n)
            .arg(use.numbers.first());
    // Decided by the courses in use, not those being deleted: five courses with one in use get
    // this singular wording.
    if (use.numbers.size() == 1)
        return tr("Course %1 is selected in %n registration(s). Deleting it hides those selections from every "
                  "list and from the class lists. Delete it anyway?",
                  nullptr, n)
            .arg(use.numbers.first());
    return tr("Courses %1 are selected %n time(s) in registrations. Deleting them hides those selections from "
              "every list and from the class lists. Delete them anyway?",
              nullptr, n)
        .arg(listed(use.numbers));
}

} // namespace

bool confirmDeleteInUse(store::Database &db, NamedRecord kind, const QStringList &numbers)
{
    const InUse use = inUse(db, kind, numbers);
    // Must come before question, which takes the first number of the list.
    if (use.numbers.isEmpty())
        return true;
    return Dialogs::instance().askYesNoDefaultNo(question(kind, use), tr("Delete record"));
}

} // namespace ui
