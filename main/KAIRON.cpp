// The main program KAIRON.
#include "AppError.h"
#include "Database.h"
#include "Fonts.h"
#include "MsgBox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::installSubstitutions();
    MsgBox::setApplicationTitle(QStringLiteral("KAIRON"));
    try {
        Db db(DbFile::Main);
    } catch (const AppError& e) {
        MsgBox::critical(e.description() + QStringLiteral("\n\n") + QStringLiteral("KAIRON"));
        return 1;
    }
    MsgBox::information(QStringLiteral("データベースを開きました。画面はまだこの版にありません。"));
    return 0;
}
