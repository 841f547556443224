#include "module1.h"

namespace Module1 {
std::shared_ptr<store::Database> db;
std::shared_ptr<store::Recordset> rs1;
std::shared_ptr<store::Recordset> rs2;
std::shared_ptr<store::Recordset> rsCourse;
std::shared_ptr<store::Recordset> rsStudent;
QString pickedLine;

void releaseRecordsets()
{
    rs1.reset();
    rs2.reset();
    rsCourse.reset();
    rsStudent.reset();
}
} // namespace Module1
