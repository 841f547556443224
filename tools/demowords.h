#pragma once

#include <QStringList>

// The word pools the demo rows are drawn from: Traditional Chinese names, places
// and occupations of a school office's region, course titles in Chinese and English.
namespace tools::words {

const QStringList &surnames();
const QStringList &givenNameCharacters();
const QStringList &birthplaces();
const QStringList &districts();     // city or county with its district
const QStringList &roads();
const QStringList &roadSections();
const QStringList &subjects();
const QStringList &schools();
const QStringList &occupations();
const QStringList &relations();
const QStringList &chineseCourses();
const QStringList &englishCourses();

} // namespace tools::words
