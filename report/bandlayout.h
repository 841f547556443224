#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace report {

// The nine sections of `DataReport1`, in band order.
enum class Section {
    ReportHeader,
    PageHeader,
    Command1_Header,
    Command2_Grouping_Header,
    Command2_Detail,
    Command2_Grouping_Footer,
    Command1_Footer,
    PageFooter,
    ReportFooter,
};

// A section's height in twips; 6 is a band that prints nothing visible.
int sectionHeight(Section section);

// What a control shows.
enum class Field {
    Label,        // its fixed text
    Today,        // the current date in the short date format
    CourseNo,     // sub_no, sub_name, credit of the current course
    CourseName,
    Credit,
    StudentNo,    // student_no, cname, class of the selection row
    StudentName,
    StudentClass,
    Aggregate1,   // the group's count
    Rule,         // a horizontal line
};

// One control of a section; positions in twips from the section's top left.
struct Control {
    QString name;
    Field field;
    QString text; // labels only
    int left;
    int width;
    int top = 0;
    int height = 240;
};

// The controls of a section, in the order they are printed.
const QList<Control> &controlsOf(Section section);
// The font of a control: 新細明體 9 pt, the title in Times New Roman bold 19.8 pt,
// the count underlined. Sized in twips (pixel size), for painters scaled to twips.
QFont controlFont(const Control &control);

// Page geometry in twips.
constexpr int kMargin = 1440;
constexpr int kReportWidth = 8243;

} // namespace report
