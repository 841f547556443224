/*
 * Holds the report's fixed layout as data: the height of each band, the controls placed in it and
 * the font each control is drawn with. A control's field says where its content comes from, and
 * only labels carry text here. Positions, heights and font sizes are all in twips, so a painter
 * needs a single scale for them.
 */
#include "bandlayout.h"

#include "fonts.h"

namespace report {

int sectionHeight(Section section)
{
    switch (section) {
    case Section::ReportHeader: return 6;
    case Section::PageHeader: return 870;
    case Section::Command1_Header: return 6;
    case Section::Command2_Grouping_Header: return 360;
    case Section::Command2_Detail: return 264;
    case Section::Command2_Grouping_Footer: return 306;
    case Section::Command1_Footer: return 294;
    case Section::PageFooter: return 6;
    case Section::ReportFooter: return 360;
    }
    return 0;
}

const QList<Control> &controlsOf(Section section)
{
    // The lists are built once, on first use, and live until the program ends, so the returned
    // references stay valid.
    static const QList<Control> none;
    // Values after the text are left, width, top and height; left out, top is 0 and height 240.
    // The title takes the first 564 twips, and the date line starts below it.
    static const QList<Control> pageHeader{
        {"Label7", Field::Label, "Subject_selected Student list", 1134, 5102, 0, 564},
        {"Label10", Field::Today, QString(), 0, 1134, 567},
        {"Label8", Field::Label, "Print", 1134, 564, 567},
    };
    static const QList<Control> groupingHeader{
        {"Label1", Field::Label, "Subject_no", 0, 1134},
        {"Label2", Field::Label, "Subject_name", 1134, 1440},
        {"Label3", Field::Label, "Credit", 2835, 567},
        {"Label4", Field::Label, "Student_no", 3402, 1133},
        {"Label5", Field::Label, "Cninese_name", 4535, 1440},
        {"Label6", Field::Label, "Class", 6236, 1134},
    };
    // The left edges match those of the heading labels above (0, 1134, 2835, 3402, 4535, 6236);
    // move a column in both lists or the values no longer stand under their headings.
    static const QList<Control> detail{
        {"txtsub_no", Field::CourseNo, QString(), 0, 1134},
        {"txtsub_name", Field::CourseName, QString(), 1134, 1440},
        {"txtcredit", Field::Credit, QString(), 2835, 567},
        {"txtstudent_no", Field::StudentNo, QString(), 3402, 1133},
        {"txtcname", Field::StudentName, QString(), 4535, 1440},
        {"txtclass", Field::StudentClass, QString(), 6236, 1440},
    };
    static const QList<Control> groupingFooter{
        {"Label9", Field::Label, ":Total select_no", 3402, 1133},
        {"txtAggregate1", Field::Aggregate1, QString(), 4535, 1128},
    };
    static const QList<Control> courseFooter{
        {"Line1", Field::Rule, QString(), 0, 5102},
    };
    switch (section) {
    case Section::PageHeader: return pageHeader;
    case Section::Command2_Grouping_Header: return groupingHeader;
    case Section::Command2_Detail: return detail;
    case Section::Command2_Grouping_Footer: return groupingFooter;
    case Section::Command1_Footer: return courseFooter;
    default: return none;
    }
}

QFont controlFont(const Control &control)
{
    constexpr double kTwipsPerPoint = 20.0;
    // The title is recognised by its name alone, so renaming it in the list would give it the
    // ordinary face and size.
    const bool title = control.name == QLatin1String("Label7");
    const double points = title ? 19.8 : 9.0;
    QFont font = title ? gui::romanFont(points, true) : gui::chineseFont(points);
    // Replaces the point size with one in painter units: 9 pt becomes 180 and 19.8 pt becomes 396.
    font.setPixelSize(qRound(points * kTwipsPerPoint));
    font.setUnderline(control.field == Field::Aggregate1);
    return font;
}

} // namespace report
