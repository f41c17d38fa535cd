#include "TransferImportPage.h"

#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "FormTMENU.h"
#include "ListGrid.h"
#include "Guard.h"
#include "Progress.h"
#include "TransferImport.h"
#include "State.h"

#include <optional>

TransferImportPage::TransferImportPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    Label70_4 = f.label(QStringLiteral("Label70(4)"), QStringLiteral("ＦＤドライブ"), {150, 300, 1500, 255});
    Drive11 = f.folder(QStringLiteral("Drive11"), {1710, 255, 3900, 345});
    btnFdKityu = f.button(QStringLiteral("btnFdKityu"), QStringLiteral("取り込み"), {5850, 150, 1320, 555}).bold(10);
    btnKityuTorikomi = f.button(QStringLiteral("btnKityuTorikomi"), QStringLiteral("実 行"), {7350, 150, 1320, 555}).bold(10);
    // The list is named by what it holds, not by the drive's caption above it nor
    // exactly as its page's tab (a reader says both as it enters).
    vaSpread3 = f.listGrid(QStringLiteral("vaSpread3"), {150, 900, 8520, 4800}, 6, 0)
                    .font(Fonts::Gothic, 9)
                    .accessibleName(QStringLiteral("取込対象の異動者一覧"));
    vaSpread3->setColumns({QStringLiteral("登録番号"), QStringLiteral("漢字氏名"), QStringLiteral("性別"),
                           QStringLiteral("生年月日"), QStringLiteral("学種"), QStringLiteral("学年")},
                          {6.75, 8.75, 4.25, 7.75, 5.5, 4.0});

    Guard::onClick(btnFdKityu, this, &TransferImportPage::btnFdKityu_Click);
    Guard::onClick(btnKityuTorikomi, this, &TransferImportPage::btnKityuTorikomi_Click);
}

void TransferImportPage::btnFdKityu_Click()
{
    if (Progress::running())
        return;
    const QString folder = Drive11->ensureFolder();
    std::optional<Progress> progress(std::in_place, nullptr, 1);
    // The panel is painted on the click: the file's lines are counted before the
    // first is read, and the counting tells this count again.
    WorkProgress::report(0, 0);
    TransferImport::TransferPreview preview;
    const auto refused = fileFaultOf([&] { preview = TransferImport::ReadTransferPreview(folder); });
    progress->pump(); // the clicks made while it ran are dropped
    progress.reset();
    if (refused) {
        showFileFault(*refused);
        return;
    }
    if (preview.swimmers == 0)
        return;
    vaSpread3->setMaxRows(0);
    vaSpread3->setMaxRows(preview.swimmers);
    vaSpread3->takeRowTexts(1, std::move(preview.rows));
    if (preview.notice)
        showNotice(*preview.notice);
}

void TransferImportPage::btnKityuTorikomi_Click()
{
    if (Progress::running())
        return;
    const QString folder = Drive11->ensureFolder();
    TransferImport::Result result;
    std::optional<AppError> refused;
    {
        Progress progress(nullptr, 1);
        // The panel is painted on the click, as for the preview.
        WorkProgress::report(0, 0);
        refused = fileFaultOf([&] { result = TransferImport::ImportTransferredSwimmers(folder, state().CurrentTeamNo); });
        progress.pump(); // the clicks made while it ran are dropped
    }
    if (refused) {
        showFileFault(*refused);
        return;
    }
    showNotice(result.notice);
    // The rows are committed: a failure of the refill is shown on its own and
    // leaves them in place.
    if (result.imported) {
        // The lists with the athletes brought in take a while: the panel counts them.
        Progress progress(nullptr, 1);
        menu.LoadSubmissionLists();
    }
}
