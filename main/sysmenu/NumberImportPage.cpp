#include "NumberImportPage.h"

#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "FormTMENU.h"
#include "Guard.h"
#include "MsgBox.h"
#include "Progress.h"
#include "RegistrationDataPage.h"
#include "RegistrationNumberImport.h"
#include "State.h"
#include "TeamFilter.h"

#include <optional>


NumberImportPage::NumberImportPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    Label24_4 = f.label(QStringLiteral("Label24(4)"), QStringLiteral("競 技 者 登 録 番 号 取 り 込 み 処 理"), {150, 150, 7500, 360})
                    .font(Fonts::Mincho, 12, true);
    Label47_2 = f.label(QStringLiteral("Label47(2)"),
                        QStringLiteral("ナギサ連合の競技者登録処理で発行された登録番号を、競技者ごとに反映します。"),
                        {150, 630, 9000, 300});
    Label30 = f.label(QStringLiteral("Label30"), QStringLiteral("ＦＤドライブ"), {150, 1200, 1500, 255});
    Drive6 = f.folder(QStringLiteral("Drive6"), {1710, 1155, 3900, 345});
    Command5 = f.button(QStringLiteral("Command5"), QStringLiteral("実　行"), {5850, 1050, 1320, 555}).bold(10);
    Label29 = f.display(QStringLiteral("Label29"), {150, 1830, 7020, 315})
                  .style(QStringLiteral("background-color: white;"))
                  .statusLine();
    Label29->setText(QStringLiteral(" 競技者登録番号の反映処理を行います。"));
    Label107_0 = f.label(QStringLiteral("Label107(0)"), QStringLiteral("番号反映件数"), {150, 2340, 1500, 315});
    Label106_1 = f.display(QStringLiteral("Label106(1)"), {1710, 2340, 1200, 315})
                     .alignRight()
                     .style(QStringLiteral("background-color: white;"));
    f.label(QStringLiteral("List2Caption"), QStringLiteral("反映キー"), {150, 2820, 4200, 255});
    List2 = f.longList(QStringLiteral("List2"), {150, 3075, 4200, 2700}).font(Fonts::Gothic, 9);
    f.label(QStringLiteral("List3Caption"), QStringLiteral("登録番号"), {4440, 2820, 1500, 255});
    List3 = f.longList(QStringLiteral("List3"), {4440, 3075, 1500, 2700}).font(Fonts::Gothic, 9);

    Guard::onClick(Command5, this, &NumberImportPage::Command5_Click);
}

QString NumberImportPage::finishedText(int unmatched)
{
    QString text = QStringLiteral(" 競技者登録番号の反映処理が終了しました。");
    if (unmatched > 0)
        text += QStringLiteral("（該当者なし %1 件）").arg(unmatched);
    return text;
}

void NumberImportPage::Command5_Click()
{
    if (Progress::running())
        return;
    // Without a current organisation record the file is not read: its numbers
    // would reach whichever organisation's athletes match.
    if (const auto none = noCurrentTeam(state().CurrentTeamNo)) {
        MsgBox::show(*none);
        return;
    }
    // One run under one Progress: what the click changes is painted at once, before
    // the file and the athletes are read, and the clicks made while it runs are
    // dropped. The count shows each committed part of the numbers written.
    std::optional<Progress> progress(std::in_place, nullptr, 1);
    Label29->clear();
    List2->setTexts({});
    List3->setTexts({});
    progress->pump();
    RegistrationNumberImport::NumberFile file;
    const QString folder = Drive6->ensureFolder();
    if (const auto refused = fileFaultOf([&] { file = RegistrationNumberImport::ReadRegistrationNumbers(folder); })) {
        progress.reset();
        showFileFault(*refused);
        return;
    }
    List2->setTexts(file.keys);
    List3->setTexts(file.numbers);
    Label106_1->setText(QStringLiteral("0"));
    progress->pump();
    int written = 0;
    RegistrationNumberImport::NumberResult result;
    try {
        result = RegistrationNumberImport::ApplyRegistrationNumbers(file, state().CurrentTeamNo, MsgBox::ask, [&](int count) {
            written = count;
            Label106_1->setText(QString::number(count));
            progress->pump();
        });
    } catch (...) {
        // The parts committed before the failure stay written: the lists show them.
        if (written > 0)
            menu.LoadSubmissionLists();
        throw;
    }
    progress->pump();
    Label29->setText(finishedText(result.unmatched));
    // The submission page's lists show the numbers written; the athletes chosen for
    // the submission stay chosen.
    if (auto* p = menu.page<RegistrationDataPage>())
        p->showNumbers(result.numbers);
    progress.reset();
    // What the run left unwritten or wrote with a failing check digit (athletes,
    // holders, records that reached nobody), named once the run has ended.
    if (result.notice)
        showNotice(*result.notice);
}
