#pragma once

#include "testdb.h"

#include <QStringList>

// The report's edge cases in one small database, courses stored out of key order:
//   0003 (no name, no credit)  selected once, by a student without a class
//   0001 Math, credit 3        selected under three registrations, two of them
//                              by the same student
//   0002 Art                   nobody selected it
//   0004 Music                 selected only under a registration with no header
//                              and under one whose student is gone
void fillEdgeCases(TestDb &db);

// A selection without a header, which the schema's foreign key refuses and a
// database made without it may hold: the key is turned off (a file) or dropped (a
// server) for it.
void addSelectionWithoutHeader(TestDb &db, const QString &registerNo, const QVariant &subNo);

// One course "0001" selected by `students` students, for reports of several pages.
void fillLongCourse(TestDb &db, int students);

// Runs pdftotext (layout mode) on a file; the pages' texts, or an empty list when
// the tool fails.
QStringList pdfPages(const QString &pdfFile);
