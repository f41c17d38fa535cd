#include "TransferImportPage.h"

#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "FormTMENU.h"
#include "Grid.h"
#include "Guard.h"
#include "Progress.h"
#include "RegistrationImports.h"
#include "State.h"

namespace {

struct Column {
    const char16_t* heading;
    double width;
};
constexpr Column kColumns[6] = {{u"登録番号", 8.0}, {u"漢字氏名", 14.0}, {u"性別", 5.0},
                                {u"生年月日", 10.0}, {u"学種", 6.0},      {u"学年", 5.0}};

} // namespace

TransferImportPage::TransferImportPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    Label70_4 = f.label(QStringLiteral("Label70(4)"), QStringLiteral("ＦＤドライブ"), {150, 300, 1500, 255});
    Drive11 = f.folder(QStringLiteral("Drive11"), {1710, 255, 3900, 345});
    btnFdKityu = f.button(QStringLiteral("btnFdKityu"), QStringLiteral("取り込み"), {5850, 150, 1320, 555}).bold(10);
    btnKityuTorikomi = f.button(QStringLiteral("btnKityuTorikomi"), QStringLiteral("実 行"), {7350, 150, 1320, 555}).bold(10);
    vaSpread3 = f.grid(QStringLiteral("vaSpread3"), {150, 900, 8520, 4800}, 6, 0).font(Fonts::Gothic, 9);
    for (int c = 1; c <= 6; ++c) {
        vaSpread3->setHeader(c, QString::fromUtf16(kColumns[c - 1].heading));
        vaSpread3->setColumnWidthChars(c, kColumns[c - 1].width);
    }

    Guard::onClick(btnFdKityu, this, &TransferImportPage::btnFdKityu_Click);
    Guard::onClick(btnKityuTorikomi, this, &TransferImportPage::btnKityuTorikomi_Click);
}

void TransferImportPage::btnFdKityu_Click()
{
    const auto rows =
        RegistrationImports::TransferPreviewRows(RegistrationImports::ReadTransferFile(Drive11->ensureFolder()));
    if (rows.isEmpty())
        return;
    vaSpread3->setMaxRows(0);
    vaSpread3->setMaxRows(int(rows.size()));
    for (int i = 1; i <= int(rows.size()); ++i)
        for (int c = 1; c <= 6; ++c)
            vaSpread3->setText(c, i, rows[i - 1][c - 1]);
}

void TransferImportPage::btnKityuTorikomi_Click()
{
    if (Progress::running())
        return;
    const QString folder = Drive11->ensureFolder();
    RegistrationImports::TransferImport result;
    {
        Progress progress(nullptr, 1);
        progress.pump();
        result = RegistrationImports::ImportTransferredAthletes(folder, state().CurrentTeamNo);
    }
    show(result.notice);
    // The rows are committed: a failure of the refill is shown on its own and
    // leaves them in place.
    if (result.imported)
        menu.LoadSubmissionLists();
}
