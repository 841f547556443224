<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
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
</context>
<context>
    <name>selection</name>
    <message>
        <source>This registration has %1 credits, fewer than the %2 a registration should have at least.
Save it anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This registration has %1 credits, more than the %2 a registration should have at most.
Save it anyway?</source>
        <translation type="unfinished"></translation>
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
</TS>
