/*
 * Runs the print menu's reports. kindOf looks up the report kind stored in the program state, and
 * PrintSelectedReport opens a canvas titled with that kind's caption and runs its list function.
 * Kind 3 takes a separate route: it runs the registration application's checks and asks the fee
 * question first. The program state is both input and output. PrintRequestFromState copies the
 * organisation values into the request, and KeepLoadedTeam writes the request's team back after
 * the list runs. PrintRelayList prints the current organisation's relay records only when at least
 * one was loaded.
 */
#include "PrintSelect.h"

#include "EntryLists.h"
#include "MsgBox.h"
#include "RegistrationApplication.h"
#include "RelayList.h"
#include "ReportOutput.h"
#include "State.h"
#include "SwimmerLists.h"

namespace PrintSelect {

namespace {

using ReportLayout::ReportResult;

// The reports of the menu: kind, the name the dialog shows (and the print job
// carries), and the report.
struct Kind {
    int kind;
    const char* caption;
    // Null for kind 3. PrintSelectedReport sends that kind to the registration application, so
    // this pointer is never called for it.
    ReportResult (*list)(const SortOrder&, DANTSET::PrintRequest&, ReportCanvas&, const Notifier&);
};
// Kind 4 has no entry, so kindOf returns null for it and PrintSelectedReport returns without doing
// anything.
const Kind kKinds[] = {
    {1, "競技者登録情報明細表", PRINT010::PrintSwimmerDetailList},
    {2, "競技者登録情報一覧表", PRINT020::PrintSwimmerList},
    {3, "競技者登録申請書　・　作成", nullptr},
    {5, "競技会申込み(ｴﾝﾄﾘｰTIME)一覧表", PRINT050::PrintEntryTimeList},
    {6, "競技会申込み（ｴﾝﾄﾘｰ）データ一覧表", PRINT060::PrintEntryFlagList},
};

// Searches the table in order and returns a pointer into the static table, or null for a kind that
// is not listed.
const Kind* kindOf(int kind)
{
    for (const Kind& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

} // namespace

// The list receives this request by reference, and PrintSelectedReport stores its team part back
// through KeepLoadedTeam.
DANTSET::PrintRequest PrintRequestFromState()
{
    const ProgramState& s = state();
    return {s.CurrentTeamNo,
            {s.TeamNo, s.TeamName, s.TeamShortName, s.TeamBoardName, s.PrintCourseKind, s.TeamFee, s.FeeElementary,
             s.FeeJuniorHigh, s.FeeHighSchool, s.FeeTechCollege, s.FeeUniversity, s.FeeGeneral, s.TeamRegStatus}};
}

// Mirrors PrintRequestFromState field for field; CurrentTeamNo is not touched.
void KeepLoadedTeam(const DANTSET::PrintTeam& t)
{
    ProgramState& s = state();
    s.TeamNo = t.TeamNo;
    s.TeamName = t.TeamName;
    s.TeamShortName = t.TeamShortName;
    s.TeamBoardName = t.TeamBoardName;
    s.PrintCourseKind = t.PrintCourseKind;
    s.TeamFee = t.TeamFee;
    s.FeeElementary = t.FeeElementary;
    s.FeeJuniorHigh = t.FeeJuniorHigh;
    s.FeeHighSchool = t.FeeHighSchool;
    s.FeeTechCollege = t.FeeTechCollege;
    s.FeeUniversity = t.FeeUniversity;
    s.FeeGeneral = t.FeeGeneral;
    s.TeamRegStatus = t.TeamRegStatus;
}

ReportLayout::ReportTeam ReportTeamFromState()
{
    const ProgramState& s = state();
    return {s.CurrentTeamNo, s.TeamNo, s.TeamName, s.TeamShortName};
}

QString ReportCaption(int kind)
{
    const Kind* k = kindOf(kind);
    // An unknown kind gives an empty string. The captions are UTF-8 literals, which is why
    // fromUtf8 is used.
    return k ? QString::fromUtf8(k->caption) : QString();
}

void ShowBox(const Notice& box) { MsgBox::show(box.text, MsgBox::OK, box.icon, box.title); }

void PrintSelectedReport(const SortOrder& order)
{
    const Kind* k = kindOf(state().PrintReportKind);
    if (!k)
        return;
    ReportResult result;
    // The application needs its own request, a pre-check and a user question, so it does not go
    // through the table's list pointer.
    if (k->kind == 3) {
        // What the application lacks is told before the fee question.
        PRINT030::Request request{state().CurrentTeamNo, state().ResponsibleDisciplineNo, false};
        // A stop box means no canvas is opened; the fee question is asked only after every check
        // passes.
        if (const auto stop = PRINT030::ApplicationStop(request)) {
            ShowBox(*stop);
            return;
        }
        // Only a Yes answer adds the organisation fee to the grand total.
        request.payTeamFee = MsgBox::show(QStringLiteral("団体登録料を今年度の新規として支払いますか？"), MsgBox::YesNo,
                                     MsgBox::Information) == MsgBox::AnsYes;
        const auto canvas = ReportOutput::open(QStringLiteral("競技者登録申請書"));
        result = PRINT030::PrintRegistrationApplication(order, request, *canvas);
    } else {
        const auto canvas = ReportOutput::open(QString::fromUtf8(k->caption));
        DANTSET::PrintRequest request = PrintRequestFromState();
        result = k->list(order, request, *canvas, &ShowBox);
        // The team values are written back whatever the result, so the state holds what the
        // request holds after the run.
        KeepLoadedTeam(request.team);
        state().PrintMenuLabel = result.caption;
    }
    // Both branches that reach a result end here with the box the report handed back.
    ShowBox(result.box);
}

bool PrintRelayList()
{
    std::vector<FdEntrySub::RelayEntryRecord> records;
    // A count below one means there is no relay data: a notice is shown and false returned, and no
    // canvas is opened.
    if (FdEntrySub::DBRelayLoad(state().CurrentTeamNo, records) < 1) {
        ShowBox(Notice{QStringLiteral("ﾘﾚｰﾃﾞｰﾀはありません"), MsgBox::NoIcon});
        return false;
    }
    {
        // The canvas goes out of scope at the closing brace, before the menu label is set and the
        // notice is shown.
        const auto canvas = ReportOutput::open(QStringLiteral("競技会申込み(ﾘﾚｰ)ﾃﾞｰﾀ一覧表"));
        FdEntrySub::PrintRelay(records, ReportTeamFromState(), *canvas);
    }
    state().PrintMenuLabel = QStringLiteral("競技会申込み(ﾘﾚｰ)ﾃﾞｰﾀ一覧表印刷");
    ShowBox(Notice{QStringLiteral("競技会申込み(ﾘﾚｰ)ﾃﾞｰﾀ 一覧表を印刷しました"), MsgBox::NoIcon});
    return true;
}

} // namespace PrintSelect
