/*
 * Registers the print screens in the navigation table, each opener refusing without a current
 * organisation, and starts the prints that other screens launch. Each print asks first, then runs
 * its reading or printing inside Guard::run. When Guard::run reports a failure, the function
 * returns, and the result box is shown only after a run without failure.
 */
#include "PrintScreens.h"

#include "AppError.h"
#include "BlankTransferApplication.h"
#include "EntryFileList.h"
#include "FormPRINT.h"
#include "FormSortSelect.h"
#include "Forms.h"
#include "MessageBoxes.h"
#include "Guard.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "PrintSelect.h"
#include "ReportOutput.h"
#include "ScreenIds.h"
#include "State.h"
#include "formSprint.h"

namespace PrintScreens {

namespace {

// The print screens print the current organisation's athletes under its record's
// heading: without a current organisation record they do not open.
template <class Screen>
void addScreen(const QString& id)
{
    Navigation::add(id, [] {
        // Returning false tells Navigation the screen did not open, which FormPRINT relies on to
        // stay open.
        if (!currentTeamOrRefuse())
            return false;
        Forms::show(Forms::load<Screen>());
        return true;
    });
}

} // namespace

void registerAll()
{
    addScreen<FormPRINT>(ScreenId::PrintMenu);
    addScreen<FormSortSelect>(ScreenId::SortSelect);
    addScreen<formSprint>(ScreenId::TransferApplication);
}

bool openPrintMenu(int returnScreen)
{
    const int before = state().ReturnScreen;
    state().ReturnScreen = returnScreen;
    if (Navigation::open(ScreenId::PrintMenu))
        return true;
    // ReturnScreen is restored when the menu does not open, so the caller's earlier return target
    // stays in place.
    state().ReturnScreen = before;
    return false;
}

void printBlankTransferApplication()
{
    if (!currentTeamOrRefuse())
        return;
    const QString question = QStringLiteral("異動願印刷ボタンが押されました。") + QLatin1Char('\r') + QStringLiteral("印刷しますか？");
    if (MsgBox::show(question, MsgBox::YesNo, MsgBox::Information, QStringLiteral("KAIRON/Win")) != MsgBox::AnsYes)
        return;
    BlankTransferApplication::Persons persons;
    // A failed read returns here once Guard has shown its box, so nothing is printed.
    if (Guard::run([&] { persons = BlankTransferApplication::ReadPersons(state().CurrentTeamNo); }, Guard::Box{}))
        return;
    ReportLayout::ReportResult result;
    {
        const auto canvas = ReportOutput::open(QStringLiteral("年度・期中異動願い"));
        result = BlankTransferApplication::Print(persons, PrintSelect::ReportTeamFromState(), *canvas);
    }
    PrintSelect::ShowBox(result.box);
}

void printEntryFileList(const QString& folder)
{
    if (MsgBox::show(QStringLiteral("競技会申し込み(ｴﾝﾄﾘｰ)ﾃﾞｰﾀ 一覧表 を印刷しますか?"), MsgBox::YesNo, MsgBox::Information) !=
        MsgBox::AnsYes)
        return;
    Notice box;
    // A failure shows the error's text without an icon.
    if (Guard::run(
            [&] {
                const auto canvas = ReportOutput::open(QStringLiteral("競技会申し込み(ｴﾝﾄﾘｰ)ﾃﾞｰﾀ一覧表"));
                // The canvas is released when this lambda returns, inside the guarded run.
                box = FdEntrySub::PrintEntryFileList(folder, *canvas);
            },
            Guard::Box{MsgBox::NoIcon}))
        return;
    PrintSelect::ShowBox(box);
}

} // namespace PrintScreens
