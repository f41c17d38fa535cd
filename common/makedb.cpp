// The install step: makes an empty database file from schema SQL when the file
// is absent. A database that is already there is never replaced.
//   makedb <database file> <schema .sql>
#include "AppError.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makedb <database file> <schema.sql>\n");
        return 2;
    }
    QFile sql(args[2]);
    if (!sql.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makedb: cannot read %s\n", qPrintable(args[2]));
        return 1;
    }
    try {
        if (Schema::createIfAbsent(args[1], QString::fromUtf8(sql.readAll())))
            std::printf("makedb: created %s\n", qPrintable(args[1]));
    } catch (const AppError& e) {
        std::fprintf(stderr, "makedb: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
