<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>demo</name>
    <message>
        <source>Cannot move the new database to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create a file beside %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database already holds rows; demo data goes into an empty database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of students must be 0 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of courses must be 0 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of registrations must not be negative.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registrations need at least one student and one course.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>exchange</name>
    <message>
        <source>out of memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the record that begins here runs past 1 MiB: a quote that is never closed, or not a CSV file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the record that begins here has more than %1 fields: not a CSV file of this table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file holds a NUL byte here: it is not text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a quote in the wrong place: a quoted field must be the whole field, and a quote inside it doubled (&quot;&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a quoted field that begins in the record here is never closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot create the workbook %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot add the sheet %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file has a header row and no rows below it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is also on line %1 of this file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is already stored; import with update to change it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>differs from line %1 (%2) of the same register_no</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is selected twice in this registration (also on line %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is already stored; import with update to replace it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is empty: it needs a header row naming the columns (%1), then the rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the header row is not valid %1 text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>column %1 of the header row has no name; the columns are: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown column &quot;%1&quot;; the columns are: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; is named twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the header row lacks the column &quot;%1&quot;; the columns are: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not valid %1 text</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>has %n field(s) where the header row names %1 columns</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>is required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>must be 1 or 0 (or &quot;%1&quot; or &quot;%2&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>must be exactly %n character(s), not %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>is %n character(s); at most %1 fit</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source> with BOM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (detected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file holds NUL bytes: it is not UTF-8 or Big5 text (a binary file, or UTF-16)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the text is neither UTF-8 nor Big5; name the encoding if it is one of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this system&apos;s Qt offers no Big5 codec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no student has this number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no course has this number</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>report</name>
    <message>
        <source>The report cannot be printed on this device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF output needs a QGuiApplication.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>schooldb</name>
    <message>
        <source>Usage: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: school-db COMMAND FILE [OPTIONS]
       school-db --help | --version
       school-db COMMAND --help

FILE is a database file, or a PostgreSQL server&apos;s database as a connection URI,
postgresql://[user@]host[:port]/dbname[?param=value] (made by createdb); the
password is best left to ~/.pgpass, PGPASSWORD or PGSERVICE, off the command line.

Commands:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option --%1 for %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes no value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 needs a value %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs a %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>school-db: the server asks for a password: put it in ~/.pgpass (mode 0600), or in the PGPASSWORD variable, or name a service of ~/.pg_service.conf in PGSERVICE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>school-db: no command given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>school-db: unknown command %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 needs a whole number of 0 or more, not &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--seed needs a whole number of 0 to 4294967295, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>school-db: %1 %2% (%3 of %n row(s))</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>school-db: the database %1 already holds this application&apos;s tables; add --force to replace them and their rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Created the tables in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>school-db: %1 already exists; add --force to replace it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Created %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filled %1: %2, %3, %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n student(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n course(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n registration(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>report needs exactly one of --pdf OUT.pdf and --text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrote %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is up to date: nothing to do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgraded %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n row(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Backed up %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checked %1: a whole archive holding the four tables and their columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored %1 from %2; it holds:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What it held before is kept as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checked %1: sound, with the four tables and their columns:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored %1 from %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored %1 from %2; the replaced file is kept as %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n found</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Integrity check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Foreign key check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tables: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the four tables with their columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>  ... and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>--since needs a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--table needs one of %1, not &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>school-db: %1 keeps no history of changes: it was made before the history was kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ROLE is one of reader, clerk and head (or school_reader, school_clerk, school_head), not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>roles are a server&apos;s: a database file has one user, who may do everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Granted %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already holds %2: nothing to do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revoked %1 from %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not hold %2: nothing to do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creates FILE as a database holding the four tables, their keys, cascades and triggers; on a server, creates them in its database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>replace FILE if it exists (on a server: the tables and their rows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fills an empty database (made by init) with demo data; creates FILE first if it does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>students to add (default 500, at most 100000)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>courses to add (default 60, at most 10000)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>registrations to add, 2 to 10 courses each (default 400)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seed of the generator: the same seed gives the same data (default 1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes the course selection report of FILE, as printed, without opening a window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write the report&apos;s pages to OUT.pdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>print the report&apos;s lines to standard output, one band line a line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brings a database made by an older version up to date, all at once or not at all; running it again does nothing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes a copy of DB to OUT, as committed at one moment, while the application may be using DB; a server&apos;s database as a pg_dump archive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>replace OUT if it exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checks BACKUP and, when it is sound, puts it in place of DB, keeping the replaced file as DB.before-restore; on a server, restores the archive in one transaction, keeping what DB held as NAME.before-restore beside BACKUP.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checks DB: the integrity and foreign key checks, the tables, and rows that refer to rows that are gone (on a server the server checks its own storage).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prints the changes saved in DB, newest first, one a line: when (UTC), who, the change they belong to, table, key, action, old and new values.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only changes of table T (student_data, course, select_father, select_son)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only changes of the row numbered K (a registration: its courses too)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only changes at or after DATE (YYYY-MM-DD or YYYY-MM-DDTHH:MM, UTC)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lets the login LOGIN work in the server&apos;s database DB as ROLE: reader (reads), clerk (reads and writes the rows, undoes its own changes) or head (a clerk who may also undo anyone&apos;s change and restore); run by the owner of the tables.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Takes the role ROLE (reader, clerk or head) back from the login LOGIN.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>update %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>refused: the row %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>refused: %1 &quot;%2&quot; %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>import takes one of --students, --courses and --registrations at a time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>import needs --students FILE, --courses FILE or --registrations FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n student(s) would be added</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n student(s) added</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n course(s) would be added</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n course(s) added</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n registration(s) would be added</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n registration(s) added</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n would be updated</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n updated</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n selected course(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) refused</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>--encoding takes auto, utf-8 or big5, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>school-db: %1; nothing stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dry run, nothing stored: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported %1 into %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>school-db: %1 of %n row(s) refused; nothing stored</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>export needs exactly one of --csv OUT and --xlsx OUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all writes one workbook: give --xlsx OUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown TABLE &quot;%1&quot;: student_data, course, select_father, select_son, registrations, classlist or all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Wrote %n row(s) to %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Reads students, courses or registrations from a CSV file into the database: every row is checked as the editors check typed input, and all rows are stored in one transaction, or none if any row is refused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>student_data rows; the header row names the columns (student_no, cname, ...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>course rows: sub_no, sub_name, credit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one row per selected course: register_no, student_no, register_date, sub_no</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check every row and say what would be added, updated and refused; store nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>auto (default: UTF-8 or Big5, told apart), utf-8 or big5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rows whose key is stored update it (a registration&apos;s courses are replaced); without it they are refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes a table (student_data, course, select_father, select_son), the registrations with their courses (registrations), the class lists as the report orders them (classlist) or every table (all, XLSX only) to a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write CSV in UTF-8 with a BOM; a text starting with = + - @, a tab, a carriage return or an apostrophe gets an apostrophe in front, which import takes off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write an XLSX workbook, values kept as text, one sheet per table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the counts of a summary</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>selection</name>
    <message numerus="yes">
        <source>This registration has %n credit(s), fewer than the %1 a registration should have at least.
Save it anyway?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>This registration has %n credit(s), more than the %1 a registration should have at most.
Save it anyway?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>selection::CreditTotalLabel</name>
    <message>
        <source>Total credits: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(limits %1 to %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(at least %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(at most %1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>store</name>
    <message>
        <source>Cannot write %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is open in another program (process %2): close it there first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is in use by another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot keep the replaced file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
The database %2 was left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A backup is written to a file; %1 names a database on a server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup %1 would replace the database itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not find the database file &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot back %1 up to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a backup of a database on a server (a pg_dump archive): restore it onto a server&apos;s database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the integrity check found: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a usable backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup %1 is the database itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot copy %1 beside %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
%2 was left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 on the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a database of this application: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such table: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the table %1 has no column %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server was lost; nothing was saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change %1 cannot be undone: its history names a table or column that is not this program&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, by %1 at %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This change cannot be undone: %1 %2 was changed since%3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change %1 was saved by %2: only a head of the office (role school_head) may undo another login&apos;s change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no change %1 in the history.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database address is not a valid connection URI: %1. It is written postgresql://user@host:port/dbname?param=value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has a &apos;%&apos; that is not followed by two hexadecimal digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a number from 1 to 65535%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a host written in brackets has no closing &apos;]&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a host written in brackets is followed by something other than :port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the port after a host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (a &apos;/&apos; or &apos;?&apos; in a user name or password is written %2F or %3F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server address is not valid: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the user name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the database name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>query parameter %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the sslpassword</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the port parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server was closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transaction was rolled back: a statement in it had failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A database on a server is backed up on the server, with pg_dump.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server %1 runs PostgreSQL %2.%3; this program needs PostgreSQL 15 or newer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current row no longer exists or has left this record set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; cannot be updated: it is not a column of %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The roles %1 do not exist and the owner of the tables may not create roles. A server administrator must run, naming the role that runs init as &lt;owner&gt;:
%2
then run init again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the roles reader, clerk and head are granted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no role %1 on the server: create the login first (CREATE ROLE %2 LOGIN PASSWORD …).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no role %1 on the server: run school-db init first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The row was changed or deleted by someone else after it was read; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 stopped before its end: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 failed (exit code %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is of PostgreSQL %2, older than the server&apos;s PostgreSQL %3: install the server&apos;s client programs (Debian package postgresql-client-%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database is in use: another connection is reading or saving in it (%1). Try again when that is done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot keep what the database holds as %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot keep what the database holds: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it was made before the program kept its tables in the schema %1 (they are in public): restore it with pg_restore into a new, empty database as the owner of the tables, bring that up to date with school-db upgrade, and back that up to restore from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot make a folder for the restore: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The client key&apos;s password (sslpassword) holds a line break or ends in a blank, which the PostgreSQL client programs cannot be given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the client programs&apos; service file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not found: install the PostgreSQL client programs (Debian package postgresql-client-15, or the server&apos;s version).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a backup of a database file, not of a server&apos;s database: restore it onto a database file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds no table %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the owner of the tables or a head of the office (role school_head) may restore; this login is %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>granted none of the program&apos;s roles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No database is open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a database file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added the row version that lets several clerks edit at once without overwriting each other&apos;s changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved the tables, their history and functions into the program&apos;s own schema</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added the history of changes (school-db history, and History in the application&apos;s Data menu); it starts with the next change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kept the history from the clerks&apos; roles: only the program writes it, only the database&apos;s owner may write without it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added the triggers that move the row version whatever program changes a row, so that a clerk&apos;s save sees changes made outside the application too</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selections of a missing registration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registrations of a missing student</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selections of a missing course</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(none)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>select_son id %1 refers to a missing select_father</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 id %2 refers to a missing %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not run here: the server checks its own storage as it reads it (its administrator can run pg_amcheck for a full check)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not written name=value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the value of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
