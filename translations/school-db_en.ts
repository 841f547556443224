<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>exchange</name>
    <message numerus="yes">
        <source>has %n field(s) where the header row names %1 columns</source>
        <translation>
            <numerusform>has %n field where the header row names %1 columns</numerusform>
            <numerusform>has %n fields where the header row names %1 columns</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>must be exactly %n character(s), not %1</source>
        <translation>
            <numerusform>must be exactly %n character, not %1</numerusform>
            <numerusform>must be exactly %n characters, not %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>is %n character(s); at most %1 fit</source>
        <translation>
            <numerusform>is %n character; at most %1 fit</numerusform>
            <numerusform>is %n characters; at most %1 fit</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>schooldb</name>
    <message numerus="yes">
        <source>%n student(s)</source>
        <translation>
            <numerusform>%n student</numerusform>
            <numerusform>%n students</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n course(s)</source>
        <translation>
            <numerusform>%n course</numerusform>
            <numerusform>%n courses</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n registration(s)</source>
        <translation>
            <numerusform>%n registration</numerusform>
            <numerusform>%n registrations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s)</source>
        <translation>
            <numerusform>%n row</numerusform>
            <numerusform>%n rows</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n found</source>
        <translation>
            <numerusform>%n found</numerusform>
            <numerusform>%n found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>  ... and %n more</source>
        <translation>
            <numerusform>  ... and %n more</numerusform>
            <numerusform>  ... and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n student(s) would be added</source>
        <translation>
            <numerusform>%n student would be added</numerusform>
            <numerusform>%n students would be added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n student(s) added</source>
        <translation>
            <numerusform>%n student added</numerusform>
            <numerusform>%n students added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n course(s) would be added</source>
        <translation>
            <numerusform>%n course would be added</numerusform>
            <numerusform>%n courses would be added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n course(s) added</source>
        <translation>
            <numerusform>%n course added</numerusform>
            <numerusform>%n courses added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n registration(s) would be added</source>
        <translation>
            <numerusform>%n registration would be added</numerusform>
            <numerusform>%n registrations would be added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n registration(s) added</source>
        <translation>
            <numerusform>%n registration added</numerusform>
            <numerusform>%n registrations added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n would be updated</source>
        <translation>
            <numerusform>%n would be updated</numerusform>
            <numerusform>%n would be updated</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n updated</source>
        <translation>
            <numerusform>%n updated</numerusform>
            <numerusform>%n updated</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n selected course(s)</source>
        <translation>
            <numerusform>%n selected course</numerusform>
            <numerusform>%n selected courses</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) refused</source>
        <translation>
            <numerusform>%n row refused</numerusform>
            <numerusform>%n rows refused</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>school-db: %1 of %n row(s) refused; nothing stored</source>
        <translation>
            <numerusform>school-db: %1 of %n row refused; nothing stored</numerusform>
            <numerusform>school-db: %1 of %n rows refused; nothing stored</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Wrote %n row(s) to %1</source>
        <translation>
            <numerusform>Wrote %n row to %1</numerusform>
            <numerusform>Wrote %n rows to %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>selection</name>
    <message numerus="yes">
        <source>This registration has %n credit(s), fewer than the %1 a registration should have at least.
Save it anyway?</source>
        <translation>
            <numerusform>This registration has %n credit, fewer than the %1 a registration should have at least.
Save it anyway?</numerusform>
            <numerusform>This registration has %n credits, fewer than the %1 a registration should have at least.
Save it anyway?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>This registration has %n credit(s), more than the %1 a registration should have at most.
Save it anyway?</source>
        <translation>
            <numerusform>This registration has %n credit, more than the %1 a registration should have at most.
Save it anyway?</numerusform>
            <numerusform>This registration has %n credits, more than the %1 a registration should have at most.
Save it anyway?</numerusform>
        </translation>
    </message>
</context>
</TS>
