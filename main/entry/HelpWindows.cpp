/*
 * Builds the two help windows of the individual entry screen from fixed texts with FormBuilder,
 * each with a close button that unloads it through Forms. FormHELP2 draws the record area, its
 * three kinds of time and the arrows leading to the entry record area; FormHELP6 lists eight
 * buttons with their uses, then seven numbered steps. The HelpWindows functions show either window
 * through Forms::showLoaded, and closeAll unloads both.
 */
#include "HelpWindows.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "Forms.h"
#include "Guard.h"

FormHELP2::FormHELP2()
{
    FormBuilder f(this, caption(), {8400, 5700});
    f.fixedSingle(/*controlBox*/ false).centred().background(0xFFFFE0);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(QStringLiteral("Label1"), QStringLiteral("競 技 会 エ ン ト リ ー 処 理"), {120, 120, 8160, 420})
        .bold(12).centred().colour(0x000080).fore(0xFFFFFF);

    // The athlete's record area with its three kinds of time.
    auto area = f.frame(QStringLiteral("Frame1"), QStringLiteral("競技者の記録エリア"), {240, 720, 3240, 2100});
    FormBuilder a(area);
    a.defaultFont(Fonts::PGothic, 9);
    const char* const kinds[] = {"入力されているｴﾝﾄﾘｰﾀｲﾑ", "入力されている長水路ﾀｲﾑ", "入力されている短水路ﾀｲﾑ"};
    // The frame's three rows sit 540 apart from y 360, each label with its ＯＮ button beside it;
    // the button's accessible name repeats the kind, because the caption ＯＮ alone does not tell
    // the buttons apart.
    for (int i = 0; i < 3; ++i) {
        a.label(QStringLiteral("Label2(%1)").arg(i), QString::fromUtf8(kinds[i]), {120, 360 + i * 540, 2280, 420})
            .border().colour(0xFFFFFF);
        a.button(QStringLiteral("Command2(%1)").arg(i), QStringLiteral("ＯＮ"), {2460, 360 + i * 540, 600, 420})
            .accessibleName(QString::fromUtf8(kinds[i]) + QStringLiteral(" ＯＮ"));
    }

    f.label(QStringLiteral("Label3"), QStringLiteral("→　「設定」"), {3600, 1380, 1200, 300});
    f.label(QStringLiteral("Label4"), QStringLiteral("使用する記録が決定"), {4800, 1320, 3240, 420})
        .border().centred().colour(0xC0FFC0);
    f.label(QStringLiteral("Label5"), QStringLiteral("↓　「登録記録反映を実行」"), {4800, 1860, 3240, 300});
    f.label(QStringLiteral("Label6"), QStringLiteral("エントリー記録エリア（競技会ﾃﾞｰﾀ（ＦＤ）作成用）"), {4800, 2280, 3240, 540})
        .border().centred().wrap().colour(0xFFFFFF);
    f.label(QStringLiteral("Label7"), QStringLiteral("※ ｴﾝﾄﾘｰ記録の無いものに　　　限り反映処理を実行"),
            {240, 3120, 7800, 360})
        .fore(0xC00000).bold();
    f.label(QStringLiteral("Label8"),
            QStringLiteral("登録されている記録のうち「設定」で選んだ記録を、エントリーTimeが入力されていない種目に限り、"
                           "エントリー記録として反映します。"),
            {240, 3600, 7800, 720})
        .wrap();

    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {6840, 4920, 1320, 480}).bold();
    // Closing unloads the window through Forms, as closeAll does.
    Guard::onClick(Command1, this, std::function<void()>([this] { Forms::unload(*this); }));
}

// Built like FormHELP2 but taller, with its rows placed by a running y.
FormHELP6::FormHELP6()
{
    FormBuilder f(this, caption(), {8400, 7740});
    f.fixedSingle(/*controlBox*/ false).centred().background(0xFFFFE0);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(QStringLiteral("Label1"), QStringLiteral("競技会エントリー操作手順"), {120, 120, 8160, 420})
        .bold(12).centred().colour(0x000080).fore(0xFFFFFF);

    const char* const buttons[][2] = {
        {"設定", "使用する記録（ｴﾝﾄﾘｰﾀｲﾑ・長水路ﾀｲﾑ・短水路ﾀｲﾑ）を決定します。"},
        {"HELP", "登録記録とエントリー記録の関係を表示します。"},
        {"登録記録反映", "設定した記録を、エントリーTimeの無い種目に反映します。"},
        {"ｴﾝﾄﾘｰ内容確認", "選択した競技者の登録済みエントリーを表示します。"},
        {"ｴﾝﾄﾘｰ削除", "選択した競技者のエントリーを削除します。"},
        {"ｴﾝﾄﾘｰTime削除", "画面に表示している競技者のTimeを削除します。"},
        {"リレーエントリー", "リレーのエントリー画面を表示します。"},
        {"全ｴﾝﾄﾘｰ一括削除", "全競技者のエントリーとエントリーTimeを削除します。"},
    };
    // Eight rows 390 apart from y 720 leave y at 3840. The heading follows at 4020 and the seven
    // steps run from 4410 to 6390, each 330 high, so the last ends at 6720, above Command1 at
    // 7080.
    int y = 720;
    for (int i = 0; i < 8; ++i, y += 390) {
        f.label(QStringLiteral("Label2(%1)").arg(i), QString::fromUtf8(buttons[i][0]), {240, y, 1800, 330})
            .border().centred().colour(0xE0E0E0);
        f.label(QStringLiteral("Label3(%1)").arg(i), QString::fromUtf8(buttons[i][1]), {2160, y, 6000, 330});
    }
    const char* const steps[] = {
        "１．競技者一覧から競技者を選択します。",
        "２．「競技選択」で種目（自由形・背泳ぎ・平泳ぎ・バタフライ・個人メドレー）を選択します。",
        "３．エントリーする距離にチェックを付けます。",
        "４．記録入力エリアをクリックしてタイムを入力します。",
        "　　（エントリータイムが無い場合は、チェックのみでエントリーとなります。）",
        "５．競技者のエントリーが全て終わったら「実行」を押します。",
        "６．競技者ごとに１．～５．を繰り返します。",
    };
    y += 180;
    f.label(QStringLiteral("Label4"), QStringLiteral("エントリーの手順"), {240, y, 3000, 330}).bold();
    y += 390;
    for (int i = 0; i < 7; ++i, y += 330)
        f.label(QStringLiteral("Label5(%1)").arg(i), QString::fromUtf8(steps[i]), {360, y, 7800, 330});

    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {6840, 7080, 1320, 480}).bold();
    Guard::onClick(Command1, this, std::function<void()>([this] { Forms::unload(*this); }));
}

namespace HelpWindows {
void showEntryInfo() { Forms::showLoaded<FormHELP2>(); }
void showEntrySteps() { Forms::showLoaded<FormHELP6>(); }
// Unloads FormHELP2, then FormHELP6.
void closeAll()
{
    Forms::unload<FormHELP2>();
    Forms::unload<FormHELP6>();
}
} // namespace HelpWindows
