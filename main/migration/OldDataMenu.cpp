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

// The ten buttons of the system menu that need a numbered organisation.
void enableTeamButtons(QWidget* menu)
{
    if (!menu)
        return;
    for (const char16_t* name : {u"登録データ作成", u"学年一括更新", u"氏名一括編集", u"大会データ作成", u"Command1",
                                 u"Command5", u"Command11", u"btnKityu", u"btnNendo", u"btnExpRData"})
        if (auto* b = menu->findChild<QAbstractButton*>(QString::fromUtf16(name)))
            b->setEnabled(true);
}

} // namespace

ImportResult importIntoCurrentState(const QString& folder, const Prompter& ask, const TeamTypeChooser& chooseType)
{
    ProgramState& s = state();
    const ImportResult r = ImportOldVersionData(folder, {s.StartedWithTeamArg, s.CurrentTeamNo}, ask, chooseType);
    if (r.kind == ImportResult::Completed && r.teamWritten) {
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
        if (r.teamWritten) {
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
