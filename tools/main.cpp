#include "commandline.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("school-db");
    QCoreApplication::setApplicationVersion(SCHOOL_VERSION);
    return schooldb::runCommandLine(QCoreApplication::arguments());
}
