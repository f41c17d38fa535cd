/*
 * Builds the start menu window and routes its buttons. Four buttons open other screens through
 * Navigation by screen id, one starts the program TEBIKI0 from the program folder, and the last
 * ends the whole program. No state is kept beyond the widgets themselves.
 */
#include "FormTIMFIRST.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "Navigation.h"
#include "Process.h"
#include "TimesScreens.h"

#include <QApplication>

FormTIMFIRST::FormTIMFIRST()
{
    FormBuilder f(this, TimesDb::title(), {5190, 4155});
    nameWindow(QStringLiteral("記録管理メニュー"));
    f.background(0xFFFFC0).fixedSingle().centred().defaultFont(Fonts::PGothic, 9);
    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("KAＩＲＯＮ/Ｗｉｎ記録管理メニュー"), {600, 240, 3975, 360})
                 .font(Fonts::PGothic, 12, true).fore(0x0000FF).colour(0xC0FFC0).centred();
    // Sizes and positions are in twips, like the window size above.
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("記録抽出処理"), {960, 720, 3255, 495});
    Command6 = f.button(QStringLiteral("Command6"), QStringLiteral("抽出内容一覧照会"), {960, 1320, 3255, 495});
    Command3 = f.button(QStringLiteral("Command3"), QStringLiteral("記録管理確認・追加機能"), {960, 1920, 3255, 495});
    Command4 = f.button(QStringLiteral("Command4"), QStringLiteral("大会データ（情報）管理"), {960, 2520, 3255, 495});
    Command5 = f.button(QStringLiteral("Command5"), QStringLiteral("総合HELP"), {960, 3360, 1215, 495});
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終　了"), {2280, 3360, 1935, 495});

    Guard::onClick(Command2, this, &FormTIMFIRST::Command2_Click);
    Guard::onClick(Command6, this, &FormTIMFIRST::Command6_Click);
    Guard::onClick(Command3, this, &FormTIMFIRST::Command3_Click);
    Guard::onClick(Command4, this, &FormTIMFIRST::Command4_Click);
    Guard::onClick(Command5, this, &FormTIMFIRST::Command5_Click);
    Guard::onClick(Command1, this, &FormTIMFIRST::Command1_Click);
}

void FormTIMFIRST::Command2_Click() { Navigation::open(TimesScreenId::Accumulation); }
void FormTIMFIRST::Command6_Click() { Navigation::open(TimesScreenId::Extracted); }
void FormTIMFIRST::Command3_Click() { Navigation::open(TimesScreenId::Lookup); }
void FormTIMFIRST::Command4_Click() { Navigation::open(TimesScreenId::Contests); }

// Starts a separate program found in the program folder, rather than opening a window of this one.
void FormTIMFIRST::Command5_Click() { Process::startFromProgramFolder(QStringLiteral("TEBIKI0")); }

void FormTIMFIRST::Command1_Click() { endProgram(); }

void FormTIMFIRST::endProgram()
{
    // Every top-level window is hidden first, so none stays on screen while the event loop winds
    // down. quit then asks the loop to return, which ends the program once control gets back to
    // it.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::quit();
}
