/*
 * Builds the forgotten-password confirmation screen with five caption and value label pairs. When
 * fillFromRecord is called, it copies ReadForgottenPasswordInfo into the value labels. The print
 * button asks for confirmation, opens a report canvas and draws the sheet through
 * PrintForgottenPasswordSheet, aborting the canvas if drawing fails. Any print failure gives the
 * single printer notice. The end button unloads this screen and opens the password-change screen.
 */
#include "FormPSLST.h"

#include "AppError.h"
#include "ForgottenPasswordSheet.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Forms.h"
#include "Guard.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "PASSWRD.h"
#include "ReportOutput.h"
#include "ScreenIds.h"
#include "State.h"

#include <QLabel>
#include <QPushButton>

namespace {
} // namespace

FormPSLST::FormPSLST(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormPSLST"));
    FormBuilder f(this, QStringLiteral("パスワード失念時確認"), {7200, 5595});
    f.background(0xFFE0C0).fixedSingle(false).defaultFont(Fonts::PGothic, 9);

    f.shape(QStringLiteral("Shape1"), {1440, 180, 4320, 540}, 0xC0FFC0, 10);
    Label4 = f.label(QStringLiteral("Label4"), QStringLiteral("パスワード失念時の確認情報"), {1680, 315, 3840, 300})
                 .colour(0xC0FFC0).fore(0xFF0000).centred().bold(11.25);

    // Caption and value label of each item: (caption index, value index, caption, caption top, value top).
    struct Item {
        int caption;
        int value;
        const char* text;
        int captionTop;
        int valueTop;
    };
    // Caption and value indices do not pair one to one. The value index is the slot fillFromRecord
    // writes: 0 short name, 1 representative, 2 phone, 3 use date, 4 stored code. The use-date
    // caption, for example, is Label2(0). Each value label's top sits slightly above its caption's
    // top.
    const Item items[] = {
        {2, 0, "システム管理チーム名称 ：", 960, 930},
        {3, 1, "システム管理代表者   　：", 1680, 1560},
        {4, 2, "チーム代表者電話番号　：", 2160, 2040},
        {0, 3, "システム使用開始日付　：", 2880, 2760},
        {1, 4, "登録・管理　パスワード　：", 3720, 3600},
    };
    for (const Item& it : items) {
        Label2[it.caption] = f.label(QStringLiteral("Label2(%1)").arg(it.caption), QString::fromUtf8(it.text),
                                     {720, it.captionTop, 2400, 255});
        // Only the stored-code label, value index 4, is taller (420 against 375), uses 12 points
        // instead of 11.25, and is the only one given true as the font flag.
        const bool code = it.value == 4;
        Label3[it.value] = f.label(QStringLiteral("Label3(%1)").arg(it.value), QString(),
                                   {3120, it.valueTop, 3600, code ? 420 : 375})
                               .colour(0xC0C0C0)
                               .border()
                               .font(Fonts::Gothic, code ? 12 : 11.25, code)
                               .get();
        // The alignment is set after the builder has finished, so the text sits at the left and is
        // centred vertically.
        Label3[it.value]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    btnPrintPass = f.button(QStringLiteral("btnPrintPass"), QStringLiteral("PASSWORD失念印刷"), {3660, 4920, 2175, 450});
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {6000, 4920, 975, 450});

    // The end button is connected directly, without the Guard wrapper used for the print button.
    connect(Command1, &QPushButton::clicked, this, &FormPSLST::Command1_Click);
    // A print that fails, whatever the failure, gives the one printer notice.
    Guard::onClick(btnPrintPass, this, &FormPSLST::btnPrintPass_Click,
                   Guard::Box{MsgBox::NoIcon, {}, QStringLiteral("プリンターに接続されていないか、何らかの問題があります。"),
                              /*anyFailure*/ true});
}

void FormPSLST::fillFromRecord()
{
    const auto info = ReadForgottenPasswordInfo();
    // When there is no organisation row, the labels keep whatever text they already hold.
    if (!info)
        return;
    Label3[0]->setText(info->shortName);
    Label3[1]->setText(info->representative);
    Label3[2]->setText(info->phone);
    Label3[3]->setText(info->useDate);
    Label3[4]->setText(info->code);
}

void FormPSLST::Command1_Click()
{
    Forms::unload(*this);
    Navigation::open(ScreenId::PasswordChange);
}

void FormPSLST::btnPrintPass_Click()
{
    const QString question = QStringLiteral("パスワード失念印刷ボタンが押されました。") + QLatin1Char('\r') +
                             QStringLiteral("印刷を開始しますか？");
    // Any answer other than Yes returns before a canvas is opened, so nothing is sent to the
    // report output.
    if (MsgBox::show(question, MsgBox::YesNo, MsgBox::Information, passwordBoxTitle()) != MsgBox::AnsYes)
        return;

    // The canvas is opened only after the user confirms. If drawing fails, the second function
    // aborts the canvas, which drops the whole job.
    const std::unique_ptr<ReportCanvas> canvas = ReportOutput::open(QStringLiteral("パスワード失念"));
    // The job is dropped whole: nothing half drawn comes out later.
    Guard::cleaningUp([&] { PrintForgottenPasswordSheet(state().TeamShortName, state().TeamNo, *canvas); },
                      [&] { canvas->abort(); });
    MsgBox::information(QStringLiteral(" パスワード失念の印刷を終了しました。"), passwordBoxTitle());
}
