#pragma once

#include <QByteArray>
#include <QList>

// The word pools the demo rows are drawn from: Traditional Chinese names, places
// and occupations of a school office's region, course titles in Chinese and English.
namespace demo::words {

// Words as UTF-8, as they are stored.
using Words = QList<QByteArray>;

const Words &surnames();
const Words &givenNameCharacters();
const Words &birthplaces();
const Words &districts();     // city or county with its district
const Words &roads();
const Words &roadSections();
const Words &subjects();
const Words &schools();
const Words &occupations();
const Words &relations();
const Words &chineseCourses();
const Words &englishCourses();

} // namespace demo::words
