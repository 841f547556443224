<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>demo</name>
    <message>
        <source>Cannot move the new database to %1: %2</source>
        <translation>無法將新資料庫移到 %1：%2</translation>
    </message>
    <message>
        <source>Cannot create a file beside %1: %2</source>
        <translation>無法在 %1 旁建立檔案：%2</translation>
    </message>
    <message>
        <source>The database already holds rows; demo data goes into an empty database.</source>
        <translation>資料庫已有資料列；示範資料只能放入空的資料庫。</translation>
    </message>
    <message>
        <source>The number of students must be 0 to %1.</source>
        <translation>學生人數必須介於 0 到 %1。</translation>
    </message>
    <message>
        <source>The number of courses must be 0 to %1.</source>
        <translation>課程數必須介於 0 到 %1。</translation>
    </message>
    <message>
        <source>The number of registrations must not be negative.</source>
        <translation>選課單數不得為負數。</translation>
    </message>
    <message>
        <source>Registrations need at least one student and one course.</source>
        <translation>選課單至少需要一位學生和一門課程。</translation>
    </message>
</context>
<context>
    <name>designed</name>
    <message>
        <source>Student_no</source>
        <translation>學號</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Birthplace</source>
        <translation>出生地</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>生日</translation>
    </message>
    <message>
        <source>Sex</source>
        <translation>性別</translation>
    </message>
    <message>
        <source>Id_no</source>
        <translation>身分證字號</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>科別</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>年級</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>學期</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>班級</translation>
    </message>
    <message>
        <source>Local_address</source>
        <translation>戶籍地址</translation>
    </message>
    <message>
        <source>Now_Address</source>
        <translation>現居地址</translation>
    </message>
    <message>
        <source>Telphone</source>
        <translation>電話</translation>
    </message>
    <message>
        <source>Portable Tel</source>
        <translation>行動電話</translation>
    </message>
    <message>
        <source>Graduate_Year</source>
        <translation>畢業年度</translation>
    </message>
    <message>
        <source>Graduate_school</source>
        <translation>畢業學校</translation>
    </message>
    <message>
        <source>Graduate?</source>
        <translation>是否畢業</translation>
    </message>
    <message>
        <source>Guardian</source>
        <translation>監護人</translation>
    </message>
    <message>
        <source>Occupation</source>
        <translation>職業</translation>
    </message>
    <message>
        <source>Relation</source>
        <translation>關係</translation>
    </message>
    <message>
        <source>Guardian_Address</source>
        <translation>監護人地址</translation>
    </message>
</context>
<context>
    <name>exchange</name>
    <message>
        <source>out of memory</source>
        <translation>記憶體不足</translation>
    </message>
    <message>
        <source>the record that begins here runs past 1 MiB: a quote that is never closed, or not a CSV file</source>
        <translation>從此處開始的記錄超過 1 MiB：引號沒有結束，或這不是 CSV 檔</translation>
    </message>
    <message>
        <source>the record that begins here has more than %1 fields: not a CSV file of this table</source>
        <translation>從此處開始的記錄超過 %1 個欄位：不是這個資料表的 CSV 檔</translation>
    </message>
    <message>
        <source>the file holds a NUL byte here: it is not text</source>
        <translation>檔案在此處含有 NUL 位元組：這不是文字檔</translation>
    </message>
    <message>
        <source>a quote in the wrong place: a quoted field must be the whole field, and a quote inside it doubled (&quot;&quot;)</source>
        <translation>引號位置錯誤：加引號的欄位必須是整個欄位，欄位內的引號要寫兩次（&quot;&quot;）</translation>
    </message>
    <message>
        <source>a quoted field that begins in the record here is never closed</source>
        <translation>此處記錄中開始的加引號欄位沒有結束</translation>
    </message>
    <message>
        <source>cannot create the workbook %1</source>
        <translation>無法建立活頁簿 %1</translation>
    </message>
    <message>
        <source>cannot add the sheet %1</source>
        <translation>無法加入工作表 %1</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>the file has a header row and no rows below it</source>
        <translation>檔案只有標題列，下面沒有資料列</translation>
    </message>
    <message>
        <source>is also on line %1 of this file</source>
        <translation>也出現在本檔第 %1 行</translation>
    </message>
    <message>
        <source>is already stored; import with update to change it</source>
        <translation>已經存在；要修改請以 update 匯入</translation>
    </message>
    <message>
        <source>differs from line %1 (%2) of the same register_no</source>
        <translation>與同一 register_no 的第 %1 行（%2）不同</translation>
    </message>
    <message>
        <source>is selected twice in this registration (also on line %1)</source>
        <translation>在這張選課單中選了兩次（也在第 %1 行）</translation>
    </message>
    <message>
        <source>is already stored; import with update to replace it</source>
        <translation>已經存在；要取代請以 update 匯入</translation>
    </message>
    <message>
        <source>the file is empty: it needs a header row naming the columns (%1), then the rows</source>
        <translation>檔案是空的：需要一列標題列寫出欄位名稱（%1），下面再接資料列</translation>
    </message>
    <message>
        <source>the header row is not valid %1 text</source>
        <translation>標題列不是有效的 %1 文字</translation>
    </message>
    <message>
        <source>column %1 of the header row has no name; the columns are: %2</source>
        <translation>標題列第 %1 欄沒有名稱；欄位有：%2</translation>
    </message>
    <message>
        <source>unknown column &quot;%1&quot;; the columns are: %2</source>
        <translation>未知的欄位「%1」；欄位有：%2</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; is named twice</source>
        <translation>欄位「%1」出現兩次</translation>
    </message>
    <message>
        <source>the header row lacks the column &quot;%1&quot;; the columns are: %2</source>
        <translation>標題列缺少欄位「%1」；欄位有：%2</translation>
    </message>
    <message>
        <source>is not valid %1 text</source>
        <translation>不是有效的 %1 文字</translation>
    </message>
    <message numerus="yes">
        <source>has %n field(s) where the header row names %1 columns</source>
        <translation>
            <numerusform>有 %n 個欄位，但標題列列出 %1 個欄位</numerusform>
        </translation>
    </message>
    <message>
        <source>is required</source>
        <translation>為必填</translation>
    </message>
    <message>
        <source>must be 1 or 0 (or &quot;%1&quot; or &quot;%2&quot;)</source>
        <translation>必須是 1 或 0（或「%1」、「%2」）</translation>
    </message>
    <message numerus="yes">
        <source>must be exactly %n character(s), not %1</source>
        <translation>
            <numerusform>必須剛好是 %n 個字元，而不是 %1 個</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>is %n character(s); at most %1 fit</source>
        <translation>
            <numerusform>有 %n 個字元；最多只能放 %1 個</numerusform>
        </translation>
    </message>
    <message>
        <source> with BOM</source>
        <translation>（含 BOM）</translation>
    </message>
    <message>
        <source> (detected)</source>
        <translation>（自動偵測）</translation>
    </message>
    <message>
        <source>the file holds NUL bytes: it is not UTF-8 or Big5 text (a binary file, or UTF-16)</source>
        <translation>檔案含有 NUL 位元組：不是 UTF-8 或 Big5 文字（是二進位檔或 UTF-16）</translation>
    </message>
    <message>
        <source>the text is neither UTF-8 nor Big5; name the encoding if it is one of them</source>
        <translation>文字既不是 UTF-8 也不是 Big5；若是其中之一，請指定編碼</translation>
    </message>
    <message>
        <source>this system&apos;s Qt offers no Big5 codec</source>
        <translation>本系統的 Qt 沒有 Big5 編碼器</translation>
    </message>
    <message>
        <source>no student has this number</source>
        <translation>沒有這個學號的學生</translation>
    </message>
    <message>
        <source>no course has this number</source>
        <translation>沒有這個編號的課程</translation>
    </message>
</context>
<context>
    <name>report</name>
    <message>
        <source>The report cannot be printed on this device.</source>
        <translation>報表無法在這個裝置上列印。</translation>
    </message>
    <message>
        <source>PDF output needs a QGuiApplication.</source>
        <translation>輸出 PDF 需要 QGuiApplication。</translation>
    </message>
</context>
<context>
    <name>schooldb</name>
    <message>
        <source>Usage: %1</source>
        <translation>用法：%1</translation>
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
        <translation>用法：school-db COMMAND FILE [OPTIONS]
      school-db --help | --version
      school-db COMMAND --help

FILE 是資料庫檔案，或以連線 URI 表示的 PostgreSQL 伺服器資料庫：
postgresql://[user@]host[:port]/dbname[?param=value]（以 createdb 建立）；
密碼最好放在 ~/.pgpass、PGPASSWORD 或 PGSERVICE，不要寫在命令列上。

指令：
</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>多餘的引數 %1</translation>
    </message>
    <message>
        <source>unknown option --%1 for %2</source>
        <translation>%2 沒有選項 --%1</translation>
    </message>
    <message>
        <source>--%1 takes no value</source>
        <translation>--%1 不接受值</translation>
    </message>
    <message>
        <source>--%1 needs a value %2</source>
        <translation>--%1 需要一個值 %2</translation>
    </message>
    <message>
        <source>%1 needs a %2</source>
        <translation>%1 需要 %2</translation>
    </message>
    <message>
        <source>school-db: the server asks for a password: put it in ~/.pgpass (mode 0600), or in the PGPASSWORD variable, or name a service of ~/.pg_service.conf in PGSERVICE</source>
        <translation>school-db：伺服器要求密碼：請寫在 ~/.pgpass（權限 0600）或 PGPASSWORD 變數中，或在 PGSERVICE 指定 ~/.pg_service.conf 裡的服務</translation>
    </message>
    <message>
        <source>school-db: no command given</source>
        <translation>school-db：沒有指定指令</translation>
    </message>
    <message>
        <source>school-db: unknown command %1</source>
        <translation>school-db：未知的指令 %1</translation>
    </message>
    <message>
        <source>--%1 needs a whole number of 0 or more, not &quot;%2&quot;</source>
        <translation>--%1 需要 0 以上的整數，而不是「%2」</translation>
    </message>
    <message>
        <source>--seed needs a whole number of 0 to 4294967295, not &quot;%1&quot;</source>
        <translation>--seed 需要 0 到 4294967295 的整數，而不是「%1」</translation>
    </message>
    <message>
        <source>school-db: the database %1 already holds this application&apos;s tables; add --force to replace them and their rows</source>
        <translation>school-db：資料庫 %1 已有本程式的資料表；加上 --force 可連同資料列一起取代</translation>
    </message>
    <message>
        <source>Created the tables in %1</source>
        <translation>已在 %1 建立資料表</translation>
    </message>
    <message>
        <source>school-db: %1 already exists; add --force to replace it</source>
        <translation>school-db：%1 已經存在；加上 --force 可取代它</translation>
    </message>
    <message>
        <source>Created %1</source>
        <translation>已建立 %1</translation>
    </message>
    <message>
        <source>Filled %1: %2, %3, %4</source>
        <translation>已填入 %1：%2、%3、%4</translation>
    </message>
    <message numerus="yes">
        <source>%n student(s)</source>
        <translation>
            <numerusform>%n 位學生</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n course(s)</source>
        <translation>
            <numerusform>%n 門課程</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n registration(s)</source>
        <translation>
            <numerusform>%n 張選課單</numerusform>
        </translation>
    </message>
    <message>
        <source>report needs exactly one of --pdf OUT.pdf and --text</source>
        <translation>report 需要 --pdf OUT.pdf 與 --text 兩者之一</translation>
    </message>
    <message>
        <source>Wrote %1</source>
        <translation>已寫入 %1</translation>
    </message>
    <message>
        <source>%1 is up to date: nothing to do</source>
        <translation>%1 已是最新版本：不需處理</translation>
    </message>
    <message>
        <source>Upgraded %1: %2</source>
        <translation>已升級 %1：%2</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s)</source>
        <translation>
            <numerusform>%n 列</numerusform>
        </translation>
    </message>
    <message>
        <source>Backed up %1 to %2</source>
        <translation>已將 %1 備份到 %2</translation>
    </message>
    <message>
        <source>Checked %1: a whole archive holding the four tables and their columns</source>
        <translation>已檢查 %1：是完整的封存檔，含四個資料表及其欄位</translation>
    </message>
    <message>
        <source>Restored %1 from %2; it holds:</source>
        <translation>已從 %2 還原 %1；內容如下：</translation>
    </message>
    <message>
        <source>What it held before is kept as %1</source>
        <translation>原有內容保留為 %1</translation>
    </message>
    <message>
        <source>Checked %1: sound, with the four tables and their columns:</source>
        <translation>已檢查 %1：完好，含四個資料表及其欄位：</translation>
    </message>
    <message>
        <source>Restored %1 from %2</source>
        <translation>已從 %2 還原 %1</translation>
    </message>
    <message>
        <source>Restored %1 from %2; the replaced file is kept as %3</source>
        <translation>已從 %2 還原 %1；被取代的檔案保留為 %3</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>正常</translation>
    </message>
    <message numerus="yes">
        <source>%n found</source>
        <translation>
            <numerusform>發現 %n 項</numerusform>
        </translation>
    </message>
    <message>
        <source>Integrity check</source>
        <translation>完整性檢查</translation>
    </message>
    <message>
        <source>Foreign key check</source>
        <translation>外部索引鍵檢查</translation>
    </message>
    <message>
        <source>Tables: %1</source>
        <translation>資料表：%1</translation>
    </message>
    <message>
        <source>the four tables with their columns</source>
        <translation>四個資料表及其欄位</translation>
    </message>
    <message numerus="yes">
        <source>  ... and %n more</source>
        <translation>
            <numerusform>  ……另外還有 %n 筆</numerusform>
        </translation>
    </message>
    <message>
        <source>--since needs a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM, not &quot;%1&quot;</source>
        <translation>--since 需要日期 YYYY-MM-DD 或時間 YYYY-MM-DDTHH:MM，而不是「%1」</translation>
    </message>
    <message>
        <source>--table needs one of %1, not &quot;%2&quot;</source>
        <translation>--table 需要 %1 其中之一，而不是「%2」</translation>
    </message>
    <message>
        <source>school-db: %1 keeps no history of changes: it was made before the history was kept</source>
        <translation>school-db：%1 沒有異動記錄：它是在開始保留異動記錄之前建立的</translation>
    </message>
    <message>
        <source>ROLE is one of reader, clerk and head (or school_reader, school_clerk, school_head), not &quot;%1&quot;</source>
        <translation>ROLE 必須是 reader、clerk 或 head（或 school_reader、school_clerk、school_head），而不是「%1」</translation>
    </message>
    <message>
        <source>roles are a server&apos;s: a database file has one user, who may do everything</source>
        <translation>角色只用於伺服器：資料庫檔案只有一位使用者，可以做所有事</translation>
    </message>
    <message>
        <source>Granted %1 to %2</source>
        <translation>已將 %1 授予 %2</translation>
    </message>
    <message>
        <source>%1 already holds %2: nothing to do</source>
        <translation>%1 已具有 %2：不需處理</translation>
    </message>
    <message>
        <source>Revoked %1 from %2</source>
        <translation>已收回 %2 的 %1</translation>
    </message>
    <message>
        <source>%1 does not hold %2: nothing to do</source>
        <translation>%1 沒有 %2：不需處理</translation>
    </message>
    <message>
        <source>Creates FILE as a database holding the four tables, their keys, cascades and triggers; on a server, creates them in its database.</source>
        <translation>將 FILE 建立為資料庫，含四個資料表及其索引鍵、串聯與觸發程序；在伺服器上則建立於其資料庫中。</translation>
    </message>
    <message>
        <source>replace FILE if it exists (on a server: the tables and their rows)</source>
        <translation>若 FILE 已存在則取代（在伺服器上：資料表及其資料列）</translation>
    </message>
    <message>
        <source>Fills an empty database (made by init) with demo data; creates FILE first if it does not exist.</source>
        <translation>在空的資料庫（以 init 建立）填入示範資料；FILE 不存在時先建立。</translation>
    </message>
    <message>
        <source>students to add (default 500, at most 100000)</source>
        <translation>要加入的學生人數（預設 500，最多 100000）</translation>
    </message>
    <message>
        <source>courses to add (default 60, at most 10000)</source>
        <translation>要加入的課程數（預設 60，最多 10000）</translation>
    </message>
    <message>
        <source>registrations to add, 2 to 10 courses each (default 400)</source>
        <translation>要加入的選課單數，每張 2 到 10 門課程（預設 400）</translation>
    </message>
    <message>
        <source>seed of the generator: the same seed gives the same data (default 1)</source>
        <translation>產生器的種子：相同種子產生相同資料（預設 1）</translation>
    </message>
    <message>
        <source>Writes the course selection report of FILE, as printed, without opening a window.</source>
        <translation>不開視窗，輸出 FILE 的選課報表，與列印結果相同。</translation>
    </message>
    <message>
        <source>write the report&apos;s pages to OUT.pdf</source>
        <translation>將報表各頁寫入 OUT.pdf</translation>
    </message>
    <message>
        <source>print the report&apos;s lines to standard output, one band line a line</source>
        <translation>將報表內容輸出到標準輸出，每個區段行一行</translation>
    </message>
    <message>
        <source>Brings a database made by an older version up to date, all at once or not at all; running it again does nothing.</source>
        <translation>將舊版建立的資料庫升級到最新，要嘛全部完成，要嘛完全不變；再執行一次不會有任何動作。</translation>
    </message>
    <message>
        <source>Writes a copy of DB to OUT, as committed at one moment, while the application may be using DB; a server&apos;s database as a pg_dump archive.</source>
        <translation>將 DB 某一時刻已確認的內容複製到 OUT，應用程式可同時使用 DB；伺服器的資料庫則寫成 pg_dump 封存檔。</translation>
    </message>
    <message>
        <source>replace OUT if it exists</source>
        <translation>若 OUT 已存在則取代</translation>
    </message>
    <message>
        <source>Checks BACKUP and, when it is sound, puts it in place of DB, keeping the replaced file as DB.before-restore; on a server, restores the archive in one transaction, keeping what DB held as NAME.before-restore beside BACKUP.</source>
        <translation>檢查 BACKUP，若完好則用它取代 DB，被取代的檔案保留為 DB.before-restore；在伺服器上以單一交易還原封存檔，DB 原有內容保留為 BACKUP 旁的 NAME.before-restore。</translation>
    </message>
    <message>
        <source>Checks DB: the integrity and foreign key checks, the tables, and rows that refer to rows that are gone (on a server the server checks its own storage).</source>
        <translation>檢查 DB：完整性與外部索引鍵檢查、資料表，以及指向已不存在資料列的資料列（在伺服器上由伺服器自行檢查其儲存）。</translation>
    </message>
    <message>
        <source>Prints the changes saved in DB, newest first, one a line: when (UTC), who, the change they belong to, table, key, action, old and new values.</source>
        <translation>列出 DB 中儲存的異動，最新的在前，每筆一行：時間（UTC）、人員、所屬異動、資料表、索引鍵、動作、舊值與新值。</translation>
    </message>
    <message>
        <source>only changes of table T (student_data, course, select_father, select_son)</source>
        <translation>只列資料表 T 的異動（student_data、course、select_father、select_son）</translation>
    </message>
    <message>
        <source>only changes of the row numbered K (a registration: its courses too)</source>
        <translation>只列編號為 K 的資料列的異動（選課單：連同其課程）</translation>
    </message>
    <message>
        <source>only changes at or after DATE (YYYY-MM-DD or YYYY-MM-DDTHH:MM, UTC)</source>
        <translation>只列 DATE 當時或之後的異動（YYYY-MM-DD 或 YYYY-MM-DDTHH:MM，UTC）</translation>
    </message>
    <message>
        <source>Lets the login LOGIN work in the server&apos;s database DB as ROLE: reader (reads), clerk (reads and writes the rows, undoes its own changes) or head (a clerk who may also undo anyone&apos;s change and restore); run by the owner of the tables.</source>
        <translation>讓登入帳號 LOGIN 以角色 ROLE 使用伺服器的資料庫 DB：reader（讀取）、clerk（讀寫資料列，可復原自己的異動）或 head（可復原任何人的異動並還原的 clerk）；由資料表擁有者執行。</translation>
    </message>
    <message>
        <source>Takes the role ROLE (reader, clerk or head) back from the login LOGIN.</source>
        <translation>收回登入帳號 LOGIN 的角色 ROLE（reader、clerk 或 head）。</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>正在讀取 %1</translation>
    </message>
    <message>
        <source>add %1</source>
        <translation>新增 %1</translation>
    </message>
    <message>
        <source>update %1</source>
        <translation>更新 %1</translation>
    </message>
    <message>
        <source>refused: the row %1</source>
        <translation>拒絕：此列%1</translation>
    </message>
    <message>
        <source>refused: %1 &quot;%2&quot; %3</source>
        <translation>拒絕：%1「%2」%3</translation>
    </message>
    <message>
        <source>import takes one of --students, --courses and --registrations at a time</source>
        <translation>import 一次只能用 --students、--courses、--registrations 其中之一</translation>
    </message>
    <message>
        <source>import needs --students FILE, --courses FILE or --registrations FILE</source>
        <translation>import 需要 --students FILE、--courses FILE 或 --registrations FILE</translation>
    </message>
    <message numerus="yes">
        <source>%n student(s) would be added</source>
        <translation>
            <numerusform>將新增 %n 位學生</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n student(s) added</source>
        <translation>
            <numerusform>已新增 %n 位學生</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n course(s) would be added</source>
        <translation>
            <numerusform>將新增 %n 門課程</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n course(s) added</source>
        <translation>
            <numerusform>已新增 %n 門課程</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n registration(s) would be added</source>
        <translation>
            <numerusform>將新增 %n 張選課單</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n registration(s) added</source>
        <translation>
            <numerusform>已新增 %n 張選課單</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n would be updated</source>
        <translation>
            <numerusform>將更新 %n 筆</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n updated</source>
        <translation>
            <numerusform>已更新 %n 筆</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n selected course(s)</source>
        <translation>
            <numerusform>%n 門選修課程</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) refused</source>
        <translation>
            <numerusform>拒絕 %n 列</numerusform>
        </translation>
    </message>
    <message>
        <source>--encoding takes auto, utf-8 or big5, not &quot;%1&quot;</source>
        <translation>--encoding 只接受 auto、utf-8 或 big5，而不是「%1」</translation>
    </message>
    <message>
        <source>school-db: %1; nothing stored</source>
        <translation>school-db：%1；未儲存任何資料</translation>
    </message>
    <message>
        <source>Dry run, nothing stored: %1.</source>
        <translation>試執行，未儲存任何資料：%1。</translation>
    </message>
    <message>
        <source>Imported %1 into %2: %3.</source>
        <translation>已將 %1 匯入 %2：%3。</translation>
    </message>
    <message numerus="yes">
        <source>school-db: %1 of %n row(s) refused; nothing stored</source>
        <translation>
            <numerusform>school-db：%n 列中有 %1 列被拒絕；未儲存任何資料</numerusform>
        </translation>
    </message>
    <message>
        <source>export needs exactly one of --csv OUT and --xlsx OUT</source>
        <translation>export 需要 --csv OUT 與 --xlsx OUT 兩者之一</translation>
    </message>
    <message>
        <source>all writes one workbook: give --xlsx OUT</source>
        <translation>all 會寫成一個活頁簿：請用 --xlsx OUT</translation>
    </message>
    <message>
        <source>unknown TABLE &quot;%1&quot;: student_data, course, select_father, select_son, registrations, classlist or all</source>
        <translation>未知的 TABLE「%1」：可用 student_data、course、select_father、select_son、registrations、classlist 或 all</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>正在寫入 %1</translation>
    </message>
    <message numerus="yes">
        <source>Wrote %n row(s) to %1</source>
        <translation>
            <numerusform>已將 %n 列寫入 %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Reads students, courses or registrations from a CSV file into the database: every row is checked as the editors check typed input, and all rows are stored in one transaction, or none if any row is refused.</source>
        <translation>從 CSV 檔將學生、課程或選課單匯入資料庫：每一列都依編輯視窗檢查輸入的方式檢查，所有資料列在單一交易中儲存；只要有任何一列被拒絕，就全部不儲存。</translation>
    </message>
    <message>
        <source>student_data rows; the header row names the columns (student_no, cname, ...)</source>
        <translation>student_data 資料列；標題列寫出欄位名稱（student_no、cname……）</translation>
    </message>
    <message>
        <source>course rows: sub_no, sub_name, credit</source>
        <translation>course 資料列：sub_no、sub_name、credit</translation>
    </message>
    <message>
        <source>one row per selected course: register_no, student_no, register_date, sub_no</source>
        <translation>每門選修課程一列：register_no、student_no、register_date、sub_no</translation>
    </message>
    <message>
        <source>check every row and say what would be added, updated and refused; store nothing</source>
        <translation>檢查每一列，說明哪些會新增、更新及被拒絕；不儲存任何資料</translation>
    </message>
    <message>
        <source>auto (default: UTF-8 or Big5, told apart), utf-8 or big5</source>
        <translation>auto（預設：自動分辨 UTF-8 或 Big5）、utf-8 或 big5</translation>
    </message>
    <message>
        <source>rows whose key is stored update it (a registration&apos;s courses are replaced); without it they are refused</source>
        <translation>索引鍵已存在的資料列會更新原資料（選課單的課程會被取代）；未加此選項則拒絕這些資料列</translation>
    </message>
    <message>
        <source>Writes a table (student_data, course, select_father, select_son), the registrations with their courses (registrations), the class lists as the report orders them (classlist) or every table (all, XLSX only) to a file.</source>
        <translation>將一個資料表（student_data、course、select_father、select_son）、選課單及其課程（registrations）、依報表順序排列的修課名單（classlist）或所有資料表（all，僅限 XLSX）匯出成檔案。</translation>
    </message>
    <message>
        <source>write CSV in UTF-8 with a BOM; a text starting with = + - @, a tab, a carriage return or an apostrophe gets an apostrophe in front, which import takes off</source>
        <translation>寫成含 BOM 的 UTF-8 CSV；以 = + - @、定位字元、歸位字元或單引號開頭的文字會在前面加上單引號，匯入時會去掉</translation>
    </message>
    <message>
        <source>write an XLSX workbook, values kept as text, one sheet per table</source>
        <translation>寫成 XLSX 活頁簿，值保留為文字，每個資料表一個工作表</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the counts of a summary</comment>
        <translation>，</translation>
    </message>
    <message>
        <source>%1 already exists; add --force to replace it</source>
        <translation>%1 已存在；加上 --force 以取代它</translation>
    </message>
    <message>
        <source>pages</source>
        <translation>頁</translation>
    </message>
    <message>
        <source>replace FILE with a new demo database if it exists</source>
        <translation>若 FILE 已存在，以新的示範資料庫取代它</translation>
    </message>
    <message>
        <source>replace OUT.pdf if it exists</source>
        <translation>若 OUT.pdf 已存在，取代它</translation>
    </message>
    <message>
        <source>school-db: %1 %2% (%3 of %4 %5)</source>
        <translation>school-db：%1 %2%（%4 %5 中的 %3）</translation>
    </message>
    <message>
        <source>school-db: %1 %2 %3</source>
        <translation>school-db：%1 %2 %3</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>筆</translation>
    </message>
</context>
<context>
    <name>selection</name>
    <message numerus="yes">
        <source>This registration has %n credit(s), fewer than the %1 a registration should have at least.
Save it anyway?</source>
        <translation>
            <numerusform>這張選課單共 %n 學分，少於每張選課單至少應有的 %1 學分。
仍要儲存嗎？</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>This registration has %n credit(s), more than the %1 a registration should have at most.
Save it anyway?</source>
        <translation>
            <numerusform>這張選課單共 %n 學分，多於每張選課單最多可有的 %1 學分。
仍要儲存嗎？</numerusform>
        </translation>
    </message>
    <message>
        <source>Registrations of the student %1: %2.</source>
        <translation>學生 %1 的選課單：%2。</translation>
    </message>
    <message>
        <source>The first %1 are listed.</source>
        <translation>僅列出前 %1 筆。</translation>
    </message>
    <message>
        <source>Choose a registration</source>
        <translation>選擇選課單</translation>
    </message>
    <message>
        <source>Registrations of the student</source>
        <translation>該學生的選課單</translation>
    </message>
    <message>
        <source>Register number</source>
        <translation>選課單編號</translation>
    </message>
    <message>
        <source>Register date</source>
        <translation>選課日期</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>學分</translation>
    </message>
</context>
<context>
    <name>selection::CreditTotalLabel</name>
    <message>
        <source>Total credits: %1</source>
        <translation>總學分：%1</translation>
    </message>
    <message>
        <source>(limits %1 to %2)</source>
        <translation>（限 %1 到 %2）</translation>
    </message>
    <message>
        <source>(at least %1)</source>
        <translation>（至少 %1）</translation>
    </message>
    <message>
        <source>(at most %1)</source>
        <translation>（最多 %1）</translation>
    </message>
</context>
<context>
    <name>store</name>
    <message>
        <source>Cannot write %1</source>
        <translation>無法寫入 %1</translation>
    </message>
    <message>
        <source>%1 is open in another program (process %2): close it there first.</source>
        <translation>%1 已在另一個程式中開啟（處理程序 %2）：請先在那裡關閉。</translation>
    </message>
    <message>
        <source>%1 is in use by another program</source>
        <translation>%1 正被另一個程式使用</translation>
    </message>
    <message>
        <source>Cannot keep the replaced file: %1</source>
        <translation>無法保留被取代的檔案：%1</translation>
    </message>
    <message>
        <source>%1
The database %2 was left as it was.</source>
        <translation>%1
資料庫 %2 維持原狀。</translation>
    </message>
    <message>
        <source>A backup is written to a file; %1 names a database on a server.</source>
        <translation>備份必須寫入檔案；%1 是伺服器上的資料庫。</translation>
    </message>
    <message>
        <source>The backup %1 would replace the database itself.</source>
        <translation>備份 %1 會取代資料庫本身。</translation>
    </message>
    <message>
        <source>Could not find the database file &apos;%1&apos;.</source>
        <translation>找不到資料庫檔案「%1」。</translation>
    </message>
    <message>
        <source>Cannot back %1 up to %2</source>
        <translation>無法將 %1 備份到 %2</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>沒有這個檔案</translation>
    </message>
    <message>
        <source>it is a backup of a database on a server (a pg_dump archive): restore it onto a server&apos;s database</source>
        <translation>這是伺服器上資料庫的備份（pg_dump 封存檔）：請還原到伺服器的資料庫</translation>
    </message>
    <message>
        <source>the integrity check found: %1</source>
        <translation>完整性檢查發現：%1</translation>
    </message>
    <message>
        <source>%1 is not a usable backup</source>
        <translation>%1 不是可用的備份</translation>
    </message>
    <message>
        <source>The backup %1 is the database itself.</source>
        <translation>備份 %1 就是資料庫本身。</translation>
    </message>
    <message>
        <source>Cannot copy %1 beside %2</source>
        <translation>無法將 %1 複製到 %2 旁</translation>
    </message>
    <message>
        <source>%1
%2 was left as it was.</source>
        <translation>%1
%2 維持原狀。</translation>
    </message>
    <message>
        <source>The database %1 on the server</source>
        <translation>伺服器上的資料庫 %1</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos;</source>
        <translation>檔案「%1」</translation>
    </message>
    <message>
        <source>%1 is not a database of this application: %2.</source>
        <translation>%1 不是本程式的資料庫：%2。</translation>
    </message>
    <message>
        <source>no such table: %1</source>
        <translation>沒有資料表 %1</translation>
    </message>
    <message>
        <source>the table %1 has no column %2</source>
        <translation>資料表 %1 沒有欄位 %2</translation>
    </message>
    <message>
        <source>The connection to the server was lost; nothing was saved.</source>
        <translation>與伺服器的連線中斷；未儲存任何資料。</translation>
    </message>
    <message>
        <source>Change %1 cannot be undone: its history names a table or column that is not this program&apos;s.</source>
        <translation>異動 %1 無法復原：其記錄指向不屬於本程式的資料表或欄位。</translation>
    </message>
    <message>
        <source>, by %1 at %2 (%3)</source>
        <translation>，由 %1 於 %2（%3）</translation>
    </message>
    <message>
        <source>This change cannot be undone: %1 %2 was changed since%3.</source>
        <translation>這筆異動無法復原：%1 %2 之後已被修改%3。</translation>
    </message>
    <message>
        <source>Change %1 was saved by %2: only a head of the office (role school_head) may undo another login&apos;s change.</source>
        <translation>異動 %1 是由 %2 儲存的：只有主管（角色 school_head）可以復原其他登入帳號的異動。</translation>
    </message>
    <message>
        <source>There is no change %1 in the history.</source>
        <translation>異動記錄中沒有異動 %1。</translation>
    </message>
    <message>
        <source>The database address is not a valid connection URI: %1. It is written postgresql://user@host:port/dbname?param=value.</source>
        <translation>資料庫位址不是有效的連線 URI：%1。正確寫法為 postgresql://user@host:port/dbname?param=value。</translation>
    </message>
    <message>
        <source>%1 has a &apos;%&apos; that is not followed by two hexadecimal digits</source>
        <translation>%1 中有個「%」後面不是兩個十六進位數字</translation>
    </message>
    <message>
        <source>%1 is not a number from 1 to 65535%2</source>
        <translation>%1 不是 1 到 65535 的數字%2</translation>
    </message>
    <message>
        <source>a host written in brackets has no closing &apos;]&apos;</source>
        <translation>以方括號寫的主機缺少結尾的「]」</translation>
    </message>
    <message>
        <source>a host written in brackets is followed by something other than :port</source>
        <translation>以方括號寫的主機後面接的不是 :port</translation>
    </message>
    <message>
        <source>the port after a host</source>
        <translation>主機後面的連接埠</translation>
    </message>
    <message>
        <source> (a &apos;/&apos; or &apos;?&apos; in a user name or password is written %2F or %3F)</source>
        <translation>（使用者名稱或密碼中的「/」或「?」要寫成 %2F 或 %3F）</translation>
    </message>
    <message>
        <source>the host</source>
        <translation>主機</translation>
    </message>
    <message>
        <source>The server address is not valid: %1</source>
        <translation>伺服器位址無效：%1</translation>
    </message>
    <message>
        <source>the user name</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>the password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>the database name</source>
        <translation>資料庫名稱</translation>
    </message>
    <message>
        <source>query parameter %1</source>
        <translation>查詢參數 %1</translation>
    </message>
    <message>
        <source>the sslpassword</source>
        <translation>sslpassword</translation>
    </message>
    <message>
        <source>the port parameter</source>
        <translation>port 參數</translation>
    </message>
    <message>
        <source>The connection to the server was closed.</source>
        <translation>與伺服器的連線已關閉。</translation>
    </message>
    <message>
        <source>The transaction was rolled back: a statement in it had failed.</source>
        <translation>交易已復原：其中有個陳述式失敗。</translation>
    </message>
    <message>
        <source>A database on a server is backed up on the server, with pg_dump.</source>
        <translation>伺服器上的資料庫要在伺服器上以 pg_dump 備份。</translation>
    </message>
    <message>
        <source>The server %1 runs PostgreSQL %2.%3; this program needs PostgreSQL 15 or newer.</source>
        <translation>伺服器 %1 執行的是 PostgreSQL %2.%3；本程式需要 PostgreSQL 15 或更新版本。</translation>
    </message>
    <message>
        <source>The current row no longer exists or has left this record set.</source>
        <translation>目前的資料列已不存在，或已不在這個資料集中。</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; cannot be updated: it is not a column of %2.</source>
        <translation>欄位「%1」無法更新：它不是 %2 的欄位。</translation>
    </message>
    <message>
        <source>The roles %1 do not exist and the owner of the tables may not create roles. A server administrator must run, naming the role that runs init as &lt;owner&gt;:
%2
then run init again.</source>
        <translation>角色 %1 不存在，而資料表擁有者不能建立角色。伺服器管理員必須執行下列指令（以執行 init 的角色取代 &lt;owner&gt;）：
%2
然後再執行一次 init。</translation>
    </message>
    <message>
        <source>Only the roles reader, clerk and head are granted.</source>
        <translation>只能授予 reader、clerk 和 head 角色。</translation>
    </message>
    <message>
        <source>There is no role %1 on the server: create the login first (CREATE ROLE %2 LOGIN PASSWORD …).</source>
        <translation>伺服器上沒有角色 %1：請先建立登入帳號（CREATE ROLE %2 LOGIN PASSWORD …）。</translation>
    </message>
    <message>
        <source>There is no role %1 on the server: run school-db init first.</source>
        <translation>伺服器上沒有角色 %1：請先執行 school-db init。</translation>
    </message>
    <message>
        <source>The row was changed or deleted by someone else after it was read; nothing was written.</source>
        <translation>讀取此資料列後，已有其他人修改或刪除它；未寫入任何資料。</translation>
    </message>
    <message>
        <source>Cannot start %1: %2</source>
        <translation>無法啟動 %1：%2</translation>
    </message>
    <message>
        <source>%1 was cancelled.</source>
        <translation>%1 已取消。</translation>
    </message>
    <message>
        <source>%1 stopped before its end: %2</source>
        <translation>%1 在完成前停止：%2</translation>
    </message>
    <message>
        <source>%1 failed (exit code %2)</source>
        <translation>%1 失敗（結束代碼 %2）</translation>
    </message>
    <message>
        <source>%1 is of PostgreSQL %2, older than the server&apos;s PostgreSQL %3: install the server&apos;s client programs (Debian package postgresql-client-%3).</source>
        <translation>%1 屬於 PostgreSQL %2，比伺服器的 PostgreSQL %3 舊：請安裝與伺服器相同版本的用戶端程式（Debian 套件 postgresql-client-%3）。</translation>
    </message>
    <message>
        <source>The database is in use: another connection is reading or saving in it (%1). Try again when that is done.</source>
        <translation>資料庫正在使用中：另一個連線正在讀取或儲存（%1）。請等它完成後再試一次。</translation>
    </message>
    <message>
        <source>Cannot keep what the database holds as %1: %2</source>
        <translation>無法將資料庫原有內容保留為 %1：%2</translation>
    </message>
    <message>
        <source>Cannot keep what the database holds: %1</source>
        <translation>無法保留資料庫原有內容：%1</translation>
    </message>
    <message>
        <source>it was made before the program kept its tables in the schema %1 (they are in public): restore it with pg_restore into a new, empty database as the owner of the tables, bring that up to date with school-db upgrade, and back that up to restore from</source>
        <translation>它是在本程式把資料表放進結構描述 %1 之前建立的（資料表在 public 中）：請以資料表擁有者身分用 pg_restore 還原到一個新的空資料庫，用 school-db upgrade 升級到最新，再備份該資料庫作為還原來源</translation>
    </message>
    <message>
        <source>Cannot make a folder for the restore: %1</source>
        <translation>無法為還原建立資料夾：%1</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
    <message>
        <source>The client key&apos;s password (sslpassword) holds a line break or ends in a blank, which the PostgreSQL client programs cannot be given.</source>
        <translation>用戶端金鑰的密碼（sslpassword）含有換行或以空白結尾，無法傳給 PostgreSQL 用戶端程式。</translation>
    </message>
    <message>
        <source>Cannot write the client programs&apos; service file: %1</source>
        <translation>無法寫入用戶端程式的服務檔：%1</translation>
    </message>
    <message>
        <source>%1 was not found: install the PostgreSQL client programs (Debian package postgresql-client-15, or the server&apos;s version).</source>
        <translation>找不到 %1：請安裝 PostgreSQL 用戶端程式（Debian 套件 postgresql-client-15，或與伺服器相同的版本）。</translation>
    </message>
    <message>
        <source>it is a backup of a database file, not of a server&apos;s database: restore it onto a database file</source>
        <translation>這是資料庫檔案的備份，不是伺服器資料庫的備份：請還原到資料庫檔案</translation>
    </message>
    <message>
        <source>it holds no table %1</source>
        <translation>其中沒有資料表 %1</translation>
    </message>
    <message>
        <source>Only the owner of the tables or a head of the office (role school_head) may restore; this login is %1.</source>
        <translation>只有資料表擁有者或主管（角色 school_head）可以還原；這個登入帳號%1。</translation>
    </message>
    <message>
        <source>granted none of the program&apos;s roles</source>
        <translation>沒有被授予本程式的任何角色</translation>
    </message>
    <message>
        <source>a %1</source>
        <translation>是 %1</translation>
    </message>
    <message>
        <source>No database is open</source>
        <translation>沒有開啟資料庫</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a database file.</source>
        <translation>「%1」是資料夾，不是資料庫檔案。</translation>
    </message>
    <message>
        <source>Added the row version that lets several clerks edit at once without overwriting each other&apos;s changes</source>
        <translation>加入資料列版本，讓多位職員可同時編輯而不會覆寫彼此的修改</translation>
    </message>
    <message>
        <source>Moved the tables, their history and functions into the program&apos;s own schema</source>
        <translation>將資料表、其異動記錄與函式移到本程式自己的結構描述</translation>
    </message>
    <message>
        <source>Added the history of changes (school-db history, and History in the application&apos;s Data menu); it starts with the next change</source>
        <translation>加入異動記錄（school-db history，以及應用程式「資料」選單中的「異動記錄」）；從下一筆異動開始記錄</translation>
    </message>
    <message>
        <source>Kept the history from the clerks&apos; roles: only the program writes it, only the database&apos;s owner may write without it</source>
        <translation>讓職員角色無法更動異動記錄：只有本程式寫入記錄，只有資料庫擁有者可以不留記錄地寫入</translation>
    </message>
    <message>
        <source>Added the triggers that move the row version whatever program changes a row, so that a clerk&apos;s save sees changes made outside the application too</source>
        <translation>加入觸發程序，不論哪個程式修改資料列都會更新資料列版本，讓職員儲存時也能察覺應用程式以外的修改</translation>
    </message>
    <message>
        <source>Selections of a missing registration</source>
        <translation>所屬選課單已不存在的選課</translation>
    </message>
    <message>
        <source>Registrations of a missing student</source>
        <translation>所屬學生已不存在的選課單</translation>
    </message>
    <message>
        <source>Selections of a missing course</source>
        <translation>所選課程已不存在的選課</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>（無）</translation>
    </message>
    <message>
        <source>select_son id %1 refers to a missing select_father</source>
        <translation>select_son id %1 指向不存在的 select_father</translation>
    </message>
    <message>
        <source>%1 id %2 refers to a missing %3</source>
        <translation>%1 id %2 指向不存在的 %3</translation>
    </message>
    <message>
        <source>not run here: the server checks its own storage as it reads it (its administrator can run pg_amcheck for a full check)</source>
        <translation>未在此執行：伺服器在讀取時會自行檢查其儲存（管理員可執行 pg_amcheck 做完整檢查）</translation>
    </message>
    <message>
        <source>%1 is not written name=value</source>
        <translation>%1 不是寫成 name=value</translation>
    </message>
    <message>
        <source>the name of %1</source>
        <translation>%1 的名稱</translation>
    </message>
    <message>
        <source>the value of %1</source>
        <translation>%1 的值</translation>
    </message>
</context>
</TS>
