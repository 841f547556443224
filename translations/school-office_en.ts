<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>app::HistoryWindow</name>
    <message numerus="yes">
        <source>%n change(s).</source>
        <translation>
            <numerusform>%n change.</numerusform>
            <numerusform>%n changes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Wrote %n change(s) to %1.</source>
        <translation>
            <numerusform>Wrote %n change to %1.</numerusform>
            <numerusform>Wrote %n changes to %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui</name>
    <message numerus="yes">
        <source>Student %1 has %n registration(s). Deleting the student hides them from every list and from the class lists. Delete it anyway?</source>
        <translation>
            <numerusform>Student %1 has %n registration. Deleting the student hides it from every list and from the class lists. Delete it anyway?</numerusform>
            <numerusform>Student %1 has %n registrations. Deleting the student hides them from every list and from the class lists. Delete it anyway?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Course %1 is selected in %n registration(s). Deleting it hides those selections from every list and from the class lists. Delete it anyway?</source>
        <translation>
            <numerusform>Course %1 is selected in %n registration. Deleting it hides that selection from every list and from the class lists. Delete it anyway?</numerusform>
            <numerusform>Course %1 is selected in %n registrations. Deleting it hides those selections from every list and from the class lists. Delete it anyway?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Courses %1 are selected %n time(s) in registrations. Deleting them hides those selections from every list and from the class lists. Delete them anyway?</source>
        <translation>
            <numerusform>Courses %1 are selected %n time in registrations. Deleting them hides that selection from every list and from the class lists. Delete them anyway?</numerusform>
            <numerusform>Courses %1 are selected %n times in registrations. Deleting them hides those selections from every list and from the class lists. Delete them anyway?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s)</source>
        <translation>
            <numerusform>%n row</numerusform>
            <numerusform>%n rows</numerusform>
        </translation>
    </message>
</context>
</TS>
