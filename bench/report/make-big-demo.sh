#!/usr/bin/env bash
# Builds a demo database of 1,000,000 students, 2,000 courses, 1,000,000
# registrations and about 6,000,000 selections for the report benchmark: the
# students are the 100,000 of `school-db demo` ten times over under new numbers,
# each registration picks 2 to 10 distinct courses.
# usage: make-big-demo.sh SCHOOL_DB OUT.MDB
set -euo pipefail
school_db=$1
out=$2
work=$(mktemp -d "$(dirname "$out")/big-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$school_db" demo "$work/seed.MDB" --students 100000 --courses 2000 --registrations 0 >/dev/null
"$school_db" init "$work/big.MDB" >/dev/null
sqlite3 "$work/big.MDB" <<SQL
PRAGMA journal_mode=OFF;
PRAGMA synchronous=OFF;
PRAGMA cache_size=-500000;
ATTACH '$work/seed.MDB' AS seed;
BEGIN;
INSERT INTO student_data (student_no, cname, birthplace, birthday, sex, id_no, subject, year,
    period, class, local_address, now_address, telephone, portable_tel, graduate_year,
    graduate_school, graduated, guardian, occupation, relation, guardian_address, guardian_tel)
WITH RECURSIVE copy(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM copy WHERE n < 9)
SELECT 'A' || printf('%07d', copy.n * 100000 + s.id), cname, birthplace, birthday, sex, id_no,
    subject, year, period, class, local_address, now_address, telephone, portable_tel,
    graduate_year, graduate_school, graduated, guardian, occupation, relation,
    guardian_address, guardian_tel
FROM copy, seed.student_data AS s ORDER BY copy.n, s.id;
INSERT INTO course (sub_no, sub_name, credit) SELECT sub_no, sub_name, credit FROM seed.course ORDER BY id;
CREATE TEMP TABLE plan (register_no TEXT, first INTEGER, step INTEGER, courses INTEGER);
WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 1000000)
INSERT INTO plan SELECT printf('%012d', 200100000000 + n), abs(random()) % 2000,
    1 + abs(random()) % 199, 2 + abs(random()) % 9 FROM r;
INSERT INTO select_father (register_no, student_no, register_date)
SELECT register_no, 'A' || printf('%07d', 1 + abs(random()) % 1000000), '2001/03/01'
FROM plan ORDER BY rowid;
-- first + j * step stays below 2000 apart for j < 10, so a registration's courses are distinct.
WITH RECURSIVE pick(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM pick WHERE j < 9)
INSERT INTO select_son (register_no, sub_no)
SELECT p.register_no, printf('%04d', 1 + (p.first + pick.j * p.step) % 2000)
FROM plan AS p JOIN pick ON pick.j < p.courses ORDER BY p.rowid, pick.j;
COMMIT;
SQL
mv "$work/big.MDB" "$out"
