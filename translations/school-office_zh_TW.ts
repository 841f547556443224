<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>app</name>
    <message>
        <source>Only the owner of the tables or a head of the office may restore.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This database has no row versions: a record another clerk changes while you edit it can be overwritten. &quot;school-db upgrade %1&quot; adds them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This change was saved by %1: only the owner of the tables or a head of the office may undo another login&apos;s change.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>report::DataReport1</name>
    <message>
        <source>First page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>of %1+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export PDF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the report...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pages are still being counted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Counting the report&apos;s pages...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (page %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>selection::Form4</name>
    <message>
        <source>The course selection data is not loaded: cancel, close this window with End and open it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The editing box is hidden: click a Subject_no cell to place the course.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The course %1 is selected twice, please pick it only once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The course %1 is no longer in the course list, please pick another course</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit total</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>students</name>
    <message>
        <source>Students whose number or Chinese name contains “%1”: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first %1 are listed; type more of the number or name to find the others.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a student</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Matching students</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Student number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Class</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ui</name>
    <message>
        <source>The %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 %2s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>was not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>were not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>was not deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>were not deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>someone else changed or deleted it after this window read it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>someone else changed or deleted them after this window read them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The window now shows what is stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 number %2 is already used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another program is using the database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the database is read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the connection to the database was lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The next command connects again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may read this database but not change it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may read this database but not change it (role %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the database was lost; the next command connects again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
