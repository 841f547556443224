<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>app</name>
    <message>
        <source>Only the owner of the tables or a head of the office may restore.</source>
        <translation>只有資料表的擁有者或辦公室主管可以還原。</translation>
    </message>
    <message>
        <source>Cannot make the folder %1.</source>
        <translation>無法建立資料夾 %1。</translation>
    </message>
    <message>
        <source>A file named &apos;%1&apos; already exists. Choose another name, or open it with Database &gt; Open.</source>
        <translation>已有名為「%1」的檔案。請選擇其他名稱，或以「資料庫 &gt; 開啟」開啟它。</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; cannot be created: %2.</source>
        <translation>無法建立資料夾「%1」：%2。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a database file.</source>
        <translation>「%1」是資料夾，不是資料庫檔案。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be read: you have no permission to read it.</source>
        <translation>無法讀取「%1」：您沒有讀取它的權限。</translation>
    </message>
    <message>
        <source>No recent databases</source>
        <translation>沒有最近使用的資料庫</translation>
    </message>
    <message>
        <source>C&amp;lear list</source>
        <translation>清除清單(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Database</source>
        <translation>資料庫(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>開啟(&amp;O)…</translation>
    </message>
    <message>
        <source>&amp;New…</source>
        <translation>新增(&amp;N)…</translation>
    </message>
    <message>
        <source>&amp;Recent databases</source>
        <translation>最近使用的資料庫(&amp;R)</translation>
    </message>
    <message>
        <source>Recent databases</source>
        <translation>最近使用的資料庫</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>關閉(&amp;C)</translation>
    </message>
    <message>
        <source>Connect to &amp;server…</source>
        <translation>連線到伺服器(&amp;S)…</translation>
    </message>
    <message>
        <source>This database has no row versions: a record another clerk changes while you edit it can be overwritten. &quot;school-db upgrade %1&quot; adds them.</source>
        <translation>這個資料庫沒有資料列版本：您編輯時其他職員所修改的紀錄可能被覆寫。執行「school-db upgrade %1」可以加上版本。</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV 檔案 (*.csv)</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>資料</translation>
    </message>
    <message>
        <source>Imported %1: %2 %3 added, %4 updated</source>
        <translation>已匯入 %1：新增 %2 筆%3，更新 %4 筆</translation>
    </message>
    <message>
        <source>, %1 selected courses</source>
        <translation>，選修課程 %1 筆</translation>
    </message>
    <message>
        <source>Importing %1…</source>
        <translation>正在匯入 %1…</translation>
    </message>
    <message>
        <source>
Nothing was stored.</source>
        <translation>
沒有儲存任何資料。</translation>
    </message>
    <message>
        <source>The import was cancelled. Nothing was stored.</source>
        <translation>已取消匯入。沒有儲存任何資料。</translation>
    </message>
    <message>
        <source>%1 rows of %2 are refused. Nothing was stored.</source>
        <translation>%2 有 %1 列被拒絕。沒有儲存任何資料。</translation>
    </message>
    <message>
        <source>Exporting to %1…</source>
        <translation>正在匯出到 %1…</translation>
    </message>
    <message>
        <source>Wrote %1 rows to %2.</source>
        <translation>已將 %1 列寫入 %2。</translation>
    </message>
    <message>
        <source>The export was cancelled; no file was written.</source>
        <translation>已取消匯出；沒有寫入任何檔案。</translation>
    </message>
    <message>
        <source>D&amp;ata</source>
        <translation>資料(&amp;A)</translation>
    </message>
    <message>
        <source>Import &amp;students…</source>
        <translation>匯入學生(&amp;S)…</translation>
    </message>
    <message>
        <source>Import &amp;courses…</source>
        <translation>匯入課程(&amp;C)…</translation>
    </message>
    <message>
        <source>Import &amp;registrations…</source>
        <translation>匯入選課(&amp;R)…</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>匯出(&amp;E)…</translation>
    </message>
    <message>
        <source>In a file you name; the file above stays as it is.</source>
        <translation>建立在您指定的檔案中；上面的檔案保持原狀。</translation>
    </message>
    <message>
        <source>At the place above.</source>
        <translation>建立在上面的位置。</translation>
    </message>
    <message>
        <source>Create a new &amp;empty database</source>
        <translation>建立新的空白資料庫(&amp;E)</translation>
    </message>
    <message>
        <source>For your school&apos;s own records. </source>
        <translation>用來存放貴校自己的紀錄。</translation>
    </message>
    <message>
        <source>Create a database with &amp;demo data</source>
        <translation>建立含示範資料的資料庫(&amp;D)</translation>
    </message>
    <message>
        <source>Made-up students, courses and registrations to try the program. </source>
        <translation>以虛構的學生、課程與選課資料試用本程式。</translation>
    </message>
    <message>
        <source>&amp;Open another database file…</source>
        <translation>開啟其他資料庫檔案(&amp;O)…</translation>
    </message>
    <message>
        <source>A database file you already have.</source>
        <translation>您已有的資料庫檔案。</translation>
    </message>
    <message>
        <source>&amp;Connect to a server…</source>
        <translation>連線到伺服器(&amp;C)…</translation>
    </message>
    <message>
        <source>A database shared on a PostgreSQL server, by its connection URI.</source>
        <translation>以連線 URI 使用 PostgreSQL 伺服器上共用的資料庫。</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>結束(&amp;Q)</translation>
    </message>
    <message>
        <source>Close the program.</source>
        <translation>關閉本程式。</translation>
    </message>
    <message>
        <source>&lt;p&gt;The database&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;could not be opened.&lt;/p&gt;&lt;p&gt;What would you like to do?&lt;/p&gt;</source>
        <translation>&lt;p&gt;無法開啟資料庫&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;您要做什麼？&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Welcome to School Office.&lt;/p&gt;&lt;p&gt;There is no database at&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;What would you like to do?&lt;/p&gt;</source>
        <translation>&lt;p&gt;歡迎使用 School Office。&lt;/p&gt;&lt;p&gt;下列位置沒有資料庫：&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;您要做什麼？&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Input data (window &quot;Student_data&quot;)</source>
        <translation>輸入資料（視窗「Student_data」）</translation>
    </message>
    <message>
        <source>Alt+F</source>
        <translation>Alt+F</translation>
    </message>
    <message>
        <source>Find a student by number, or by part of a number or name</source>
        <translation>依學號，或學號、姓名的一部分尋找學生</translation>
    </message>
    <message>
        <source>Up, Down, Enter, Esc</source>
        <translation>上、下、Enter、Esc</translation>
    </message>
    <message>
        <source>In the list of matching students: choose one, or cancel</source>
        <translation>在符合的學生清單中：選擇一位，或取消</translation>
    </message>
    <message>
        <source>Alt+T, Alt+P, Alt+N, Alt+B</source>
        <translation>Alt+T、Alt+P、Alt+N、Alt+B</translation>
    </message>
    <message>
        <source>Top, Previous, Next, Bottom</source>
        <translation>第一筆、上一筆、下一筆、最後一筆</translation>
    </message>
    <message>
        <source>Alt+A, Alt+M, Alt+D</source>
        <translation>Alt+A、Alt+M、Alt+D</translation>
    </message>
    <message>
        <source>Add, Modify, Delete</source>
        <translation>新增、修改、刪除</translation>
    </message>
    <message>
        <source>Alt+S, Alt+C</source>
        <translation>Alt+S、Alt+C</translation>
    </message>
    <message>
        <source>Save, Cancel</source>
        <translation>儲存、取消</translation>
    </message>
    <message>
        <source>Alt+E</source>
        <translation>Alt+E</translation>
    </message>
    <message>
        <source>End: close the editor</source>
        <translation>結束：關閉編輯視窗</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>In a box: on to the next box</source>
        <translation>在欄位中：移到下一個欄位</translation>
    </message>
    <message>
        <source>Tab, Shift+Tab</source>
        <translation>Tab、Shift+Tab</translation>
    </message>
    <message>
        <source>Next or previous box or button</source>
        <translation>下一個或上一個欄位或按鈕</translation>
    </message>
    <message>
        <source>Course Management (window &quot;Course Input&quot;)</source>
        <translation>課程管理（視窗「Course Input」）</translation>
    </message>
    <message>
        <source>Arrow keys</source>
        <translation>方向鍵</translation>
    </message>
    <message>
        <source>Move through the grid&apos;s cells</source>
        <translation>在表格的儲存格間移動</translation>
    </message>
    <message>
        <source>Enter, Space</source>
        <translation>Enter、空白鍵</translation>
    </message>
    <message>
        <source>On a grid cell: open the yellow box there</source>
        <translation>在表格儲存格上：在該處開啟黃色欄位</translation>
    </message>
    <message>
        <source>In the yellow box: on to the next cell, then the next row</source>
        <translation>在黃色欄位中：移到下一個儲存格，再到下一列</translation>
    </message>
    <message>
        <source>Select course Management (window &quot;Course management&quot;)</source>
        <translation>選課管理（視窗「Course management」）</translation>
    </message>
    <message>
        <source>Alt+B, Alt+P, Alt+N, Alt+L</source>
        <translation>Alt+B、Alt+P、Alt+N、Alt+L</translation>
    </message>
    <message>
        <source>First, Previous, Next, Last</source>
        <translation>第一筆、上一筆、下一筆、最後一筆</translation>
    </message>
    <message>
        <source>In a header box: on to the next box; in the student number box it looks the student up, by number or by part of a number or name; in the date box it goes to the first course cell</source>
        <translation>在表頭欄位中：移到下一個欄位；在學號欄位中會依學號，或學號、姓名的一部分查詢學生；在日期欄位中會移到第一個課程儲存格</translation>
    </message>
    <message>
        <source>On a grid cell: open the yellow box there; on a course cell during Add or Modify the course list opens</source>
        <translation>在表格儲存格上：在該處開啟黃色欄位；新增或修改時在課程儲存格上會開啟課程清單</translation>
    </message>
    <message>
        <source>Up, Down, Enter</source>
        <translation>上、下、Enter</translation>
    </message>
    <message>
        <source>In the course list: choose a course and take it into the row</source>
        <translation>在課程清單中：選擇課程並填入該列</translation>
    </message>
    <message>
        <source>&lt;p&gt;Keys of the editors. An underlined letter on a button is its key with Alt.&lt;/p&gt;</source>
        <translation>&lt;p&gt;編輯視窗的按鍵。按鈕上加底線的字母，與 Alt 一起按即是該按鈕的快速鍵。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>School Office %1
Student records, courses, course registrations and the course selection report.

Database: %2
Engine: %3
Qt: %4</source>
        <translation>School Office %1
學生資料、課程、選課與選課報表。

資料庫：%2
資料庫引擎：%3
Qt：%4</translation>
    </message>
    <message>
        <source>none open</source>
        <translation>未開啟</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>說明(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Keyboard keys</source>
        <translation>鍵盤按鍵(&amp;K)</translation>
    </message>
    <message>
        <source>Keyboard keys</source>
        <translation>鍵盤按鍵</translation>
    </message>
    <message>
        <source>&amp;About School Office</source>
        <translation>關於 School Office(&amp;A)</translation>
    </message>
    <message>
        <source>About School Office</source>
        <translation>關於 School Office</translation>
    </message>
    <message>
        <source>This change was saved by %1: only the owner of the tables or a head of the office may undo another login&apos;s change.</source>
        <translation>這項變更是由 %1 儲存的：只有資料表的擁有者或辦公室主管可以復原其他登入者的變更。</translation>
    </message>
    <message>
        <source>Import students</source>
        <translation>匯入學生</translation>
    </message>
    <message>
        <source>Import courses</source>
        <translation>匯入課程</translation>
    </message>
    <message>
        <source>Import registrations</source>
        <translation>匯入選課</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>The row </source>
        <translation>此列</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; %3</source>
        <translation>%1「%2」%3</translation>
    </message>
    <message>
        <source>Refused: </source>
        <translation>拒絕：</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>匯入</translation>
    </message>
    <message>
        <source>The program speaks the language you chose from its next start.</source>
        <translation>下次啟動程式時，將使用您選擇的語言。</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>語言(&amp;L)</translation>
    </message>
    <message>
        <source>Translate the &amp;designed windows too</source>
        <translation>同時翻譯原設計的視窗(&amp;D)</translation>
    </message>
    <message>
        <source>Usage: school-office [--database FILE|URI]

The school office: student records, courses, course registrations and the
course selection report.

Options:
  --database FILE|URI
                   the database file to open, or a database on a PostgreSQL
                   server by its connection URI
                   (postgresql://user@host:port/dbname); without it,
                   School.MDB beside the executable if there is one, else the
                   database opened last, else School.MDB in the user&apos;s data
                   folder. When the file is missing, a start dialog offers to
                   create it. The server&apos;s password is asked for when
                   ~/.pgpass, PGPASSWORD or PGSERVICE do not give it.
  -h, --help       show this help and exit
  -v, --version    show the version and exit
</source>
        <translation>用法：school-office [--database FILE|URI]

學校辦公室：學生資料、課程、選課與選課報表。

選項：
  --database FILE|URI
                   要開啟的資料庫檔案，或以連線 URI 指定的 PostgreSQL
                   伺服器上的資料庫（postgresql://user@host:port/dbname）；
                   未指定時，依序使用執行檔旁的 School.MDB（若有）、
                   上次開啟的資料庫、使用者資料夾中的 School.MDB。
                   檔案不存在時，會出現啟動對話框詢問是否建立。
                   若 ~/.pgpass、PGPASSWORD 或 PGSERVICE 未提供
                   伺服器密碼，會詢問密碼。
  -h, --help       顯示這份說明後結束
  -v, --version    顯示版本後結束
</translation>
    </message>
    <message>
        <source>The database file or server URI to open.</source>
        <translation>要開啟的資料庫檔案或伺服器 URI。</translation>
    </message>
    <message>
        <source>History is off: this database was made before changes were recorded.</source>
        <translation>歷史紀錄未啟用：這個資料庫建立於開始記錄變更之前。</translation>
    </message>
    <message>
        <source>History</source>
        <translation>歷史紀錄</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 已存在。要取代它嗎？</translation>
    </message>
    <message>
        <source>Back up</source>
        <translation>備份</translation>
    </message>
    <message>
        <source>Backing up %1…</source>
        <translation>正在備份 %1…</translation>
    </message>
    <message>
        <source>%1 was backed up to %2.</source>
        <translation>已將 %1 備份到 %2。</translation>
    </message>
    <message>
        <source>Replace what the database %1 holds with the backup %2?
What it holds now is kept as %3.</source>
        <translation>要以備份 %2 取代資料庫 %1 的內容嗎？
目前的內容會保留為 %3。</translation>
    </message>
    <message>
        <source>Replace the open database %1 with the backup %2?
The file it replaces is kept as %3.</source>
        <translation>要以備份 %2 取代開啟中的資料庫 %1 嗎？
被取代的檔案會保留為 %3。</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Restoring %1…</source>
        <translation>正在還原 %1…</translation>
    </message>
    <message>
        <source>
What it held before is kept as %1.</source>
        <translation>
原本的內容保留為 %1。</translation>
    </message>
    <message>
        <source>%1 was restored from %2.%3</source>
        <translation>已從 %2 還原 %1。%3</translation>
    </message>
    <message>
        <source>&amp;History…</source>
        <translation>歷史紀錄(&amp;H)…</translation>
    </message>
    <message>
        <source>&amp;Back up…</source>
        <translation>備份(&amp;B)…</translation>
    </message>
    <message>
        <source>Res&amp;tore…</source>
        <translation>還原(&amp;T)…</translation>
    </message>
    <message>
        <source>The automatic backup failed: </source>
        <translation>自動備份失敗：</translation>
    </message>
    <message>
        <source>Backed up to </source>
        <translation>已備份到 </translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>（空白）</translation>
    </message>
    <message>
        <source>%1, selected courses</source>
        <translation>%1，所選課程</translation>
    </message>
    <message>
        <source>%1: %2 → %3</source>
        <translation>%1：%2 → %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Export changes to</source>
        <translation>匯出異動紀錄至</translation>
    </message>
    <message>
        <source>%1 was restored from the automatic backup %2.</source>
        <translation>已從自動備份 %2 還原 %1。</translation>
    </message>
    <message>
        <source>The file that could not be opened is kept as %1.</source>
        <translation>無法開啟的檔案已保留為 %1。</translation>
    </message>
    <message>
        <source>&amp;Restore the automatic backup of %1</source>
        <translation>還原 %1 的自動備份(&amp;R)</translation>
    </message>
    <message>
        <source>Puts the backup in the file&apos;s place; the file is kept beside it.</source>
        <translation>以備份取代該檔案；原檔案保留在旁邊。</translation>
    </message>
    <message>
        <source>Find a course by number, or by part of its name</source>
        <translation>依課程代碼或部分課程名稱尋找課程</translation>
    </message>
    <message>
        <source>Find a registration by number, or a student&apos;s registrations by the student&apos;s number or part of a name</source>
        <translation>依編號尋找選課單，或依學號或部分姓名尋找該學生的選課單</translation>
    </message>
    <message>
        <source>F1 in an editor shows that editor&apos;s keys. F10 in the main window opens its first menu; the arrow keys move through the menus.</source>
        <translation>在編輯視窗中按 F1 會顯示該視窗的按鍵。在主視窗按 F10 會開啟第一個選單；方向鍵可在選單間移動。</translation>
    </message>
</context>
<context>
    <name>app::ExportDialog</name>
    <message>
        <source>&amp;Students (student_data)</source>
        <translation>學生(&amp;S) (student_data)</translation>
    </message>
    <message>
        <source>&amp;Courses (course)</source>
        <translation>課程(&amp;C) (course)</translation>
    </message>
    <message>
        <source>Re&amp;gistrations (select_father)</source>
        <translation>選課單(&amp;G) (select_father)</translation>
    </message>
    <message>
        <source>Selected c&amp;ourses (select_son)</source>
        <translation>選修課程(&amp;O) (select_son)</translation>
    </message>
    <message>
        <source>Registrations &amp;with their courses, as import reads them</source>
        <translation>選課單與其課程，依匯入讀取的格式(&amp;W)</translation>
    </message>
    <message>
        <source>C&amp;lass lists, in the report&apos;s order</source>
        <translation>班級名單，依報表的順序(&amp;L)</translation>
    </message>
    <message>
        <source>Every &amp;table, one sheet each (XLSX)</source>
        <translation>所有資料表，每表一個工作表 (XLSX)(&amp;T)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message>
        <source>What</source>
        <translation>內容</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>CS&amp;V, UTF-8 with BOM</source>
        <translation>CSV，含 BOM 的 UTF-8(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;XLSX workbook, values kept as text</source>
        <translation>XLSX 活頁簿，數值保留為文字(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>匯出(&amp;E)…</translation>
    </message>
</context>
<context>
    <name>app::Form2</name>
    <message>
        <source>School office logo</source>
        <translation>學校辦公室標誌</translation>
    </message>
</context>
<context>
    <name>app::HistoryWindow</name>
    <message>
        <source>When</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>使用者</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>變更</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>資料表</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>動作</translation>
    </message>
    <message>
        <source>History</source>
        <translation>歷史紀錄</translation>
    </message>
    <message>
        <source>All tables</source>
        <translation>所有資料表</translation>
    </message>
    <message>
        <source>&amp;Table:</source>
        <translation>資料表(&amp;T)：</translation>
    </message>
    <message>
        <source>student, course or registration number</source>
        <translation>學號、課程代號或選課單號</translation>
    </message>
    <message>
        <source>&amp;Key:</source>
        <translation>編號(&amp;K)：</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>顯示(&amp;S)</translation>
    </message>
    <message>
        <source>Changes, newest first</source>
        <translation>變更，最新的在前</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>復原(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>關閉(&amp;C)</translation>
    </message>
    <message>
        <source>The newest %1 changes.</source>
        <translation>最新的 %1 項變更。</translation>
    </message>
    <message numerus="yes">
        <source>%n change(s).</source>
        <translation>
            <numerusform>%n 項變更。</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo change %1 (%2 of %3 %4 and every row saved with it)?</source>
        <translation>要復原變更 %1（%3 %4 的%2，以及與它一起儲存的每一列）嗎？</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Change %1 was undone.</source>
        <translation>已復原變更 %1。</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>What changed</source>
        <translation>異動內容</translation>
    </message>
    <message>
        <source>Student or course number</source>
        <translation>學號或課程代碼</translation>
    </message>
    <message>
        <source>student or course number</source>
        <translation>學號或課程代碼</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>尋找(&amp;F)：</translation>
    </message>
    <message>
        <source>E&amp;xport…</source>
        <translation>匯出(&amp;X)…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message numerus="yes">
        <source>Wrote %n change(s) to %1.</source>
        <translation>
            <numerusform>已將 %n 筆異動寫入 %1。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>app::ImportPreview</name>
    <message>
        <source>Rows of the file</source>
        <translation>檔案中的資料列</translation>
    </message>
    <message>
        <source>Checking the file</source>
        <translation>正在檢查檔案</translation>
    </message>
    <message>
        <source>&amp;Encoding:</source>
        <translation>編碼(&amp;E)：</translation>
    </message>
    <message>
        <source>Automatic (UTF-8 or Big5)</source>
        <translation>自動（UTF-8 或 Big5）</translation>
    </message>
    <message>
        <source>&amp;Update rows already stored</source>
        <translation>更新已儲存的資料列(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>匯入(&amp;I)</translation>
    </message>
    <message>
        <source>
Nothing can be imported from this file.</source>
        <translation>
這個檔案沒有可以匯入的資料。</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>正在檢查…</translation>
    </message>
    <message>
        <source>%1 rows: %2 to add, %3 to update, %4 refused.</source>
        <translation>共 %1 列：%2 列新增、%3 列更新、%4 列拒絕。</translation>
    </message>
    <message>
        <source> %1 selected courses.</source>
        <translation>選修課程 %1 筆。</translation>
    </message>
    <message>
        <source>
A file with refused rows stores nothing: correct the rows marked and import again.</source>
        <translation>
有被拒絕資料列的檔案不會儲存任何資料：請更正標示的資料列後重新匯入。</translation>
    </message>
</context>
<context>
    <name>app::ServerDialog</name>
    <message>
        <source>Connect to Server</source>
        <translation>連線到伺服器</translation>
    </message>
    <message>
        <source>Connection &amp;URI:</source>
        <translation>連線 URI(&amp;U)：</translation>
    </message>
    <message>
        <source>Connection URI</source>
        <translation>連線 URI</translation>
    </message>
    <message>
        <source>For example postgresql://clerk@db.school.lan/school, or
postgresql:///school?host=/run/postgresql on this computer.
Leave the password out: it is asked for when the server wants one.</source>
        <translation>例如 postgresql://clerk@db.school.lan/school，或本機的
postgresql:///school?host=/run/postgresql。
請勿填入密碼：伺服器需要時會詢問。</translation>
    </message>
    <message>
        <source>C&amp;onnect</source>
        <translation>連線(&amp;O)</translation>
    </message>
    <message>
        <source>A connection URI starts with postgresql:// or postgres://.</source>
        <translation>連線 URI 以 postgresql:// 或 postgres:// 開頭。</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>測試(&amp;T)</translation>
    </message>
    <message>
        <source>Connected to %1.</source>
        <translation>已連線至 %1。</translation>
    </message>
</context>
<context>
    <name>app::StartDialog</name>
    <message>
        <source>School Office</source>
        <translation>School Office</translation>
    </message>
</context>
<context>
    <name>app::accessgate</name>
    <message>
        <source>Open or create a database first.</source>
        <translation>請先開啟或建立資料庫。</translation>
    </message>
</context>
<context>
    <name>courses</name>
    <message>
        <source>The course records are not open</source>
        <translation>課程資料尚未開啟</translation>
    </message>
    <message>
        <source>Courses whose number or name contains “%1”: %2.</source>
        <translation>代碼或名稱包含「%1」的課程：%2。</translation>
    </message>
    <message>
        <source>The first %1 are listed; type more of the number or name to find the others.</source>
        <translation>僅列出前 %1 筆；請輸入更多代碼或名稱以找出其他課程。</translation>
    </message>
</context>
<context>
    <name>courses::Form3</name>
    <message>
        <source>Courses</source>
        <translation>課程</translation>
    </message>
</context>
<context>
    <name>designed</name>
    <message>
        <source>Student data and select course</source>
        <translation>學生資料與選課</translation>
    </message>
    <message>
        <source>Management system</source>
        <translation>管理系統</translation>
    </message>
    <message>
        <source>For WIN95/98 </source>
        <translation>WIN95/98 適用 </translation>
    </message>
    <message>
        <source>Student data</source>
        <translation>學生資料</translation>
    </message>
    <message>
        <source>Course Operation</source>
        <translation>課程作業</translation>
    </message>
    <message>
        <source>System Operation</source>
        <translation>系統作業</translation>
    </message>
    <message>
        <source>Input data</source>
        <translation>輸入資料</translation>
    </message>
    <message>
        <source>Course Management</source>
        <translation>課程管理</translation>
    </message>
    <message>
        <source>Select course Management</source>
        <translation>選課管理</translation>
    </message>
    <message>
        <source>Print subject_select student list </source>
        <translation>列印選課學生名單 </translation>
    </message>
    <message>
        <source>End</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Student data and select course System</source>
        <translation>學生資料與選課系統</translation>
    </message>
    <message>
        <source>Course Input</source>
        <translation>課程輸入</translation>
    </message>
    <message>
        <source>Find   &amp;F</source>
        <translation>尋找(&amp;F)</translation>
    </message>
    <message>
        <source>Add   &amp;A</source>
        <translation>新增(&amp;A)</translation>
    </message>
    <message>
        <source>Modify &amp;M</source>
        <translation>修改(&amp;M)</translation>
    </message>
    <message>
        <source>Delete  &amp;D</source>
        <translation>刪除(&amp;D)</translation>
    </message>
    <message>
        <source>Sav e  &amp;S</source>
        <translation>儲存(&amp;S)</translation>
    </message>
    <message>
        <source>Cancel  &amp;C</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>End    &amp;E</source>
        <translation>結束(&amp;E)</translation>
    </message>
    <message>
        <source>No any student_data now</source>
        <translation>目前沒有任何學生資料</translation>
    </message>
    <message>
        <source> On add function，cann&apos;t select old data</source>
        <translation>新增時不能選取舊資料</translation>
    </message>
    <message>
        <source>On modify function，cann&apos;t select new data</source>
        <translation>修改時不能選取新資料</translation>
    </message>
    <message>
        <source>Please input subject_no(4 code)</source>
        <translation>請輸入課程代號（4 碼）</translation>
    </message>
    <message>
        <source>Search sub_no</source>
        <translation>搜尋課程代號</translation>
    </message>
    <message>
        <source>no the subject number</source>
        <translation>沒有這個課程代號</translation>
    </message>
    <message>
        <source>Are you sure delete the record?</source>
        <translation>確定要刪除這筆紀錄嗎？</translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation>刪除紀錄</translation>
    </message>
    <message>
        <source>DataReport1</source>
        <translation>選課報表</translation>
    </message>
    <message>
        <source>Register number</source>
        <translation>選課單號</translation>
    </message>
    <message>
        <source>Student number</source>
        <translation>學號</translation>
    </message>
    <message>
        <source>Chinese name</source>
        <translation>中文姓名</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>班級</translation>
    </message>
    <message>
        <source>Register Date</source>
        <translation>選課日期</translation>
    </message>
    <message>
        <source>Course management</source>
        <translation>選課管理</translation>
    </message>
    <message>
        <source>Please choice &apos;Add&apos; or &apos;Cancel&apos; button</source>
        <translation>請按「新增」或「取消」按鈕</translation>
    </message>
    <message>
        <source>Move_key</source>
        <translation>移動鍵</translation>
    </message>
    <message>
        <source>Find &amp;F</source>
        <translation>尋找(&amp;F)</translation>
    </message>
    <message>
        <source>First &amp;B</source>
        <translation>第一筆(&amp;B)</translation>
    </message>
    <message>
        <source>Previous &amp;P</source>
        <translation>上一筆(&amp;P)</translation>
    </message>
    <message>
        <source>Next &amp;N</source>
        <translation>下一筆(&amp;N)</translation>
    </message>
    <message>
        <source>Last &amp;L</source>
        <translation>最後一筆(&amp;L)</translation>
    </message>
    <message>
        <source>Function_key</source>
        <translation>功能鍵</translation>
    </message>
    <message>
        <source>Add &amp;A</source>
        <translation>新增(&amp;A)</translation>
    </message>
    <message>
        <source>Modify&amp;M</source>
        <translation>修改(&amp;M)</translation>
    </message>
    <message>
        <source>Delete &amp;D</source>
        <translation>刪除(&amp;D)</translation>
    </message>
    <message>
        <source>Save &amp;S</source>
        <translation>儲存(&amp;S)</translation>
    </message>
    <message>
        <source>Cancel &amp;C</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>End &amp;E</source>
        <translation>結束(&amp;E)</translation>
    </message>
    <message>
        <source>No select_course detail</source>
        <translation>沒有選課明細</translation>
    </message>
    <message>
        <source>No student_data，you can not create select_course data</source>
        <translation>沒有學生資料，無法建立選課資料</translation>
    </message>
    <message>
        <source>No course_data，you can not create select_data</source>
        <translation>沒有課程資料，無法建立選課資料</translation>
    </message>
    <message>
        <source>Please input register_no(12 code))</source>
        <translation>請輸入選課單號（12 碼）</translation>
    </message>
    <message>
        <source>Register_no Search</source>
        <translation>搜尋選課單號</translation>
    </message>
    <message>
        <source>no data of the register_no,now</source>
        <translation>目前沒有這個選課單號的資料</translation>
    </message>
    <message>
        <source>This is the firsr data</source>
        <translation>這是第一筆資料</translation>
    </message>
    <message>
        <source>This is the last data</source>
        <translation>這是最後一筆資料</translation>
    </message>
    <message>
        <source>No student_no data,please input again</source>
        <translation>沒有這個學號的資料，請重新輸入</translation>
    </message>
    <message>
        <source> Register and student number cann&apos;t be empty</source>
        <translation>選課單號與學號不可空白</translation>
    </message>
    <message>
        <source>Delete all view_data--&gt;Press 0，delete selected data---&gt;Press 1</source>
        <translation>刪除畫面上全部資料--&gt;請按 0，刪除選取的資料---&gt;請按 1</translation>
    </message>
    <message>
        <source>delete style select</source>
        <translation>選擇刪除方式</translation>
    </message>
    <message>
        <source>Student_data</source>
        <translation>學生資料</translation>
    </message>
    <message>
        <source>0:female  1:male</source>
        <translation>0：女  1：男</translation>
    </message>
    <message>
        <source>Fill &quot;Yes&quot; or &quot;no&quot;</source>
        <translation>填「Yes」或「no」</translation>
    </message>
    <message>
        <source>Top &amp;T</source>
        <translation>第一筆(&amp;T)</translation>
    </message>
    <message>
        <source>Bottom&amp;B</source>
        <translation>最後一筆(&amp;B)</translation>
    </message>
    <message>
        <source>Please select &apos;Add&apos; or &apos;Cancel&apos; button</source>
        <translation>請按「新增」或「取消」按鈕</translation>
    </message>
    <message>
        <source>No any student data now</source>
        <translation>目前沒有任何學生資料</translation>
    </message>
    <message>
        <source>Please input student_no(8 Code))</source>
        <translation>請輸入學號（8 碼）</translation>
    </message>
    <message>
        <source>Student_no Search</source>
        <translation>搜尋學號</translation>
    </message>
    <message>
        <source>Sorry,Cann&apos;t find data of the student</source>
        <translation>抱歉，找不到這位學生的資料</translation>
    </message>
    <message>
        <source>This is first data</source>
        <translation>這是第一筆資料</translation>
    </message>
    <message>
        <source>This is bottom data</source>
        <translation>這是最後一筆資料</translation>
    </message>
    <message>
        <source>Student_no and Chinese_name field sould fill data</source>
        <translation>學號與中文姓名欄位必須填寫</translation>
    </message>
</context>
<context>
    <name>report::DataReport1</name>
    <message>
        <source>First page</source>
        <translation>第一頁</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>上一頁</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>下一頁</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>最後一頁</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>頁</translation>
    </message>
    <message>
        <source>of %1+</source>
        <translation>/ %1+</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>縮放</translation>
    </message>
    <message>
        <source>Page width</source>
        <translation>頁寬</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>列印...</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>列印</translation>
    </message>
    <message>
        <source>Export PDF...</source>
        <translation>匯出 PDF...</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>匯出 PDF</translation>
    </message>
    <message>
        <source>Reading the report...</source>
        <translation>正在讀取報表...</translation>
    </message>
    <message>
        <source>Report page</source>
        <translation>報表頁面</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>/ %1</translation>
    </message>
    <message>
        <source>The pages are still being counted.</source>
        <translation>仍在計算頁數。</translation>
    </message>
    <message>
        <source>Counting the report&apos;s pages...</source>
        <translation>正在計算報表頁數...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>第 %1 頁</translation>
    </message>
    <message>
        <source>%1 (page %2)</source>
        <translation>%1（第 %2 頁）</translation>
    </message>
    <message>
        <source>Exporting %1...</source>
        <translation>正在匯出 %1...</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>正在列印...</translation>
    </message>
    <message>
        <source>The report was written to %1.</source>
        <translation>報表已寫入 %1。</translation>
    </message>
</context>
<context>
    <name>selection::Form4</name>
    <message>
        <source>Selected courses</source>
        <translation>選修課程</translation>
    </message>
    <message>
        <source>Subject_no</source>
        <translation>課程代號</translation>
    </message>
    <message>
        <source>Course list</source>
        <translation>課程清單</translation>
    </message>
    <message>
        <source>The course selection data is not loaded: cancel, close this window with End and open it again.</source>
        <translation>選課資料尚未載入：請取消，以「結束」關閉這個視窗後再重新開啟。</translation>
    </message>
    <message>
        <source>The editing box is hidden: click a Subject_no cell to place the course.</source>
        <translation>編輯欄位已隱藏：請按一下課程代號儲存格以放入課程。</translation>
    </message>
    <message>
        <source>The course %1 is selected twice, please pick it only once</source>
        <translation>課程 %1 被選了兩次，請只選一次</translation>
    </message>
    <message>
        <source>The course %1 is no longer in the course list, please pick another course</source>
        <translation>課程 %1 已不在課程清單中，請選擇其他課程</translation>
    </message>
    <message>
        <source>Credit total</source>
        <translation>學分合計</translation>
    </message>
</context>
<context>
    <name>students</name>
    <message>
        <source>The student records are not open</source>
        <translation>學生資料尚未開啟</translation>
    </message>
    <message>
        <source>Students whose number or Chinese name contains “%1”: %2.</source>
        <translation>學號或中文姓名包含「%1」的學生：%2 位。</translation>
    </message>
    <message>
        <source>The first %1 are listed; type more of the number or name to find the others.</source>
        <translation>只列出前 %1 位；請多輸入一些學號或姓名以找出其他學生。</translation>
    </message>
    <message>
        <source>Choose a student</source>
        <translation>選擇學生</translation>
    </message>
    <message>
        <source>Matching students</source>
        <translation>符合的學生</translation>
    </message>
    <message>
        <source>Student number</source>
        <translation>學號</translation>
    </message>
    <message>
        <source>Chinese name</source>
        <translation>中文姓名</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>班級</translation>
    </message>
</context>
<context>
    <name>students::Form1</name>
    <message>
        <source>%1 takes one of: %2.</source>
        <translation>%1 只接受下列其中之一：%2。</translation>
    </message>
</context>
<context>
    <name>ui</name>
    <message>
        <source>course</source>
        <translation>課程</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知的錯誤</translation>
    </message>
    <message>
        <source>The %1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>The %1s</source>
        <translation>這些%1</translation>
    </message>
    <message>
        <source>The %1 %2s</source>
        <translation>這 %1 筆%2</translation>
    </message>
    <message>
        <source>was not saved</source>
        <translation>未儲存</translation>
    </message>
    <message>
        <source>were not saved</source>
        <translation>未儲存</translation>
    </message>
    <message>
        <source>was not deleted</source>
        <translation>未刪除</translation>
    </message>
    <message>
        <source>were not deleted</source>
        <translation>未刪除</translation>
    </message>
    <message>
        <source>%1 %2: %3.</source>
        <translation>%1%2：%3。</translation>
    </message>
    <message>
        <source>someone else changed or deleted it after this window read it</source>
        <translation>在這個視窗讀取後，其他人已修改或刪除了它</translation>
    </message>
    <message>
        <source>someone else changed or deleted them after this window read them</source>
        <translation>在這個視窗讀取後，其他人已修改或刪除了它們</translation>
    </message>
    <message>
        <source>The window now shows what is stored.</source>
        <translation>視窗現在顯示已儲存的內容。</translation>
    </message>
    <message>
        <source>The %1 number %2 is already used.</source>
        <translation>%1編號 %2 已被使用。</translation>
    </message>
    <message>
        <source>another program is using the database</source>
        <translation>其他程式正在使用資料庫</translation>
    </message>
    <message>
        <source>the database is read-only</source>
        <translation>資料庫為唯讀</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>磁碟已滿</translation>
    </message>
    <message>
        <source>the connection to the database was lost</source>
        <translation>與資料庫的連線已中斷</translation>
    </message>
    <message>
        <source>The next command connects again.</source>
        <translation>下一個指令會重新連線。</translation>
    </message>
    <message>
        <source>You may read this database but not change it.</source>
        <translation>您可以讀取這個資料庫，但不能修改。</translation>
    </message>
    <message>
        <source>You may read this database but not change it (role %1).</source>
        <translation>您可以讀取這個資料庫，但不能修改（角色 %1）。</translation>
    </message>
    <message>
        <source>The connection to the database was lost; the next command connects again.</source>
        <translation>與資料庫的連線已中斷；下一個指令會重新連線。</translation>
    </message>
    <message>
        <source>

Password for %1:</source>
        <translation>

%1 的密碼：</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Cannot connect to %1.
%2</source>
        <translation>無法連線到 %1。
%2</translation>
    </message>
    <message>
        <source>The course %1 is already selected under this registration.</source>
        <translation>這張選課單已選了課程 %1。</translation>
    </message>
    <message>
        <source>registration</source>
        <translation>選課單</translation>
    </message>
    <message>
        <source>student</source>
        <translation>學生</translation>
    </message>
    <message>
        <source>Choose a course</source>
        <translation>選擇課程</translation>
    </message>
    <message>
        <source>Matching courses</source>
        <translation>符合的課程</translation>
    </message>
    <message>
        <source>Course number</source>
        <translation>課程代碼</translation>
    </message>
    <message>
        <source>Course name</source>
        <translation>課程名稱</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>學分</translation>
    </message>
    <message numerus="yes">
        <source>Student %1 has %n registration(s). Deleting the student hides them from every list and from the class lists. Delete it anyway?</source>
        <translation>
            <numerusform>學生 %1 有 %n 張選課單。刪除該學生會使這些選課單從所有清單及各課程名單中消失。仍要刪除嗎？</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Course %1 is selected in %n registration(s). Deleting it hides those selections from every list and from the class lists. Delete it anyway?</source>
        <translation>
            <numerusform>課程 %1 被 %n 張選課單選修。刪除它會使這些選課從所有清單及各課程名單中消失。仍要刪除嗎？</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Courses %1 are selected %n time(s) in registrations. Deleting them hides those selections from every list and from the class lists. Delete them anyway?</source>
        <translation>
            <numerusform>課程 %1 在選課單中共被選修 %n 次。刪除它們會使這些選課從所有清單及各課程名單中消失。仍要刪除嗎？</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation>刪除資料</translation>
    </message>
    <message>
        <source>Row count</source>
        <translation>筆數</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s)</source>
        <translation>
            <numerusform>共 %n 筆</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::filedialogs</name>
    <message>
        <source>School databases (*.MDB *.mdb);;All files (*)</source>
        <translation>學校資料庫 (*.MDB *.mdb);;所有檔案 (*)</translation>
    </message>
    <message>
        <source>Backups (*.backup *.MDB *.mdb *.dump);;All files (*)</source>
        <translation>備份 (*.backup *.MDB *.mdb *.dump);;所有檔案 (*)</translation>
    </message>
    <message>
        <source>Open Database</source>
        <translation>開啟資料庫</translation>
    </message>
    <message>
        <source>New Database</source>
        <translation>新增資料庫</translation>
    </message>
    <message>
        <source>Back Up Database</source>
        <translation>備份資料庫</translation>
    </message>
    <message>
        <source>Restore Database from Backup</source>
        <translation>從備份還原資料庫</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>匯入</translation>
    </message>
    <message>
        <source>CSV files (*.csv *.CSV *.txt);;All files (*)</source>
        <translation>CSV 檔案 (*.csv *.CSV *.txt);;所有檔案 (*)</translation>
    </message>
    <message>
        <source>Export to</source>
        <translation>匯出至</translation>
    </message>
    <message>
        <source>Excel workbooks (*.xlsx);;CSV files (*.csv)</source>
        <translation>Excel 活頁簿 (*.xlsx);;CSV 檔案 (*.csv)</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>匯出 PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 檔案 (*.pdf)</translation>
    </message>
</context>
</TS>
