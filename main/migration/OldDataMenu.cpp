// The old-data import as the system menu's button runs it: the boxes, the dialog
// and the menu's status controls around the import module.
#include "FormDSelect.h"
#include "FormMAIN1.h"
#include "MsgBox.h"
#include "OLDATAR.h"
#include "OldDataMenu.h"
#include "Progress.h"
#include "State.h"
#include "TeamLoaders.h"
#include "TeamRecord.h"
#include "Text.h"
#include "WorkProgress.h"

#include <QAbstractButton>
#include <QLabel>
#include <optional>

namespace OLDATAR {

namespace {

QLabel* menuLabel(QWidget* menu, const char* name)
{
    return menu ? menu->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
}

void setLabel(QLabel* label, const QString& text)
{
    if (!label)
        return;
    label->setText(text);
    label->repaint();
}

// The buttons of the system menu that need a numbered organisation.
void enableTeamButtons(QWidget* menu)
{
    if (!menu)
        return;
    for (const char16_t* name : {u"登録データ作成", u"大会データ作成", u"Command1", u"Command5", u"btnKityu",
                                 u"btnNendo", u"btnExpRData"})
        if (auto* b = menu->findChild<QAbstractButton*>(QString::fromUtf16(name)))
            b->setEnabled(true);
}

} // namespace

ImportResult importIntoCurrentState(const QString& folder, const Prompter& ask, const TeamTypeChooser& chooseType)
{
    ProgramState& s = state();
    ImportResult r = ImportOldVersionData(folder, {s.StartedWithTeamArg, s.CurrentTeamNo, s.ProvedTeamRow}, ask, chooseType);
    if (r.kind == ImportResult::Completed && r.teamWritten) {
        // A club's record written beside the current organisation's (which still
        // carries its number) is another organisation's: the program goes on
        // working on the organisation it was started for, and says so.
        const QString current = Text::trim(s.CurrentTeamNo);
        if (!current.isEmpty() && current != Text::trim(r.teamNo) && TeamRows::exists(s.CurrentTeamNo)) {
            r.text += QStringLiteral("\r\r  処理する団体は「%1」のままです。団体番号「%2」の団体の処理は、団体番号 %2 を"
                                     "指定して起動し、初期パスワードを入れて行って下さい。  ")
                          .arg(current, Text::trim(r.teamNo));
            return r;
        }
        s.CurrentTeamNo = r.teamNo;
        s.ResponsibleDisciplineNo = r.responsibleDisciplineNo;
        if (r.registered)
            s.TeamRegStatus = QStringLiteral("1");
    }
    return r;
}

void runFromMenu(QWidget* owner, const QString& folder)
{
    QWidget* menu = owner ? owner->window() : nullptr;
    QLabel* status = menuLabel(menu, "Label17");
    QLabel* count = menuLabel(menu, "Label18");

    bool started = false;
    // The panel is up from the click and counts what the import counts before its
    // question and what it stores once the user has said yes; it is down while the
    // question waits.
    std::optional<Progress> progress;
    const auto showPanel = [&progress] {
        progress.emplace(nullptr, 1);
        WorkProgress::report(0, 0); // the panel painted at once
    };
    showPanel();
    auto ask = [&](const Question& q) {
        progress.reset();
        const int answer = MsgBox::ask(q);
        if (answer == MsgBox::AnsYes) {
            started = true;
            setLabel(status, QStringLiteral("  競技者登録データ作成処理中です。　"));
            showPanel();
        }
        return answer;
    };
    const ImportResult r = importIntoCurrentState(folder, ask, &chooseTeamType);
    progress.reset();
    if (r.kind == ImportResult::Declined) {
        if (started)
            setLabel(status, QString());
        return;
    }
    if (r.oldSwimmerRows > 0)
        setLabel(count, QString::number(r.oldSwimmerRows));
    if (r.kind == ImportResult::Completed) {
        if (r.teamWritten && Text::trim(state().CurrentTeamNo) == Text::trim(r.teamNo)) {
            enableTeamButtons(menu);
            EnableTeamButtons(1);
        }
        MsgBox::show(r.text, MsgBox::OK, r.icon);
        setLabel(status, QStringLiteral("　　処理は終了しました。"));
    } else {
        MsgBox::show(r.text, MsgBox::OK, r.icon);
        setLabel(status, QString());
    }
}

} // namespace OLDATAR
