#pragma once

#include <QByteArrayView>

namespace exchange {

// A spreadsheet opening a CSV file runs a cell that starts with '=', '+', '-' or '@'
// as a formula (and one that starts with a tab or a carriage return may be taken
// so too), so such a cell is written with an apostrophe in front, which spreadsheets
// read as "text follows". A cell that starts with an apostrophe itself gets one as
// well: reading then takes exactly one apostrophe off every cell that starts with
// one followed by one of those characters or another apostrophe, and gives back the
// text that was written, whatever it was. A plain number (-3, +1.5) is a value, not
// a formula, and is written as it stands.

// Whether `cell` is written with the apostrophe in front.
bool needsGuard(QByteArrayView cell);
// The text a cell read from a file holds: without the apostrophe written in front.
QByteArrayView unguarded(QByteArrayView cell);

} // namespace exchange
