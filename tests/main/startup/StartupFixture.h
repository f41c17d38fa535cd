#pragma once
// Shared pieces of the start-up tests: organisation rows and recording links.
#include "ScreenProbe.h"
#include "Database.h"
#include "Form初画面.h"
#include "FormPSLST.h"
#include "Forms.h"
#include "Navigation.h"
#include "PASSWRD.h"
#include "ScreenIds.h"
#include "StartupHooks.h"
#include "StartupScreens.h"
#include "State.h"
#include "TestSupport.h"
#include "Text.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVariantMap>

// Adds an organisation row: the number, the stored password (the default
// initial password unless given), use date 2019/04/09, use count "0", and any
// other fields given.
inline void addTeam(const QString& number, QVariantMap fields = {})
{
    fields.insert(QStringLiteral("団体番号"), number);
    if (!fields.contains(QStringLiteral("機密保護")))
        fields.insert(QStringLiteral("機密保護"), QStringLiteral("QRTP"));
    if (!fields.contains(QStringLiteral("使用日付")))
        fields.insert(QStringLiteral("使用日付"), QStringLiteral("2019/04/09"));
    if (!fields.contains(QStringLiteral("使用回数")))
        fields.insert(QStringLiteral("使用回数"), QStringLiteral("0"));
    addRow(QStringLiteral("登録団体情報"), fields);
}

// The stored code of an own password under the rows' use date.
inline QString codeOf(const QString& digits) { return MakePasswordCode(digits, QStringLiteral("2019/04/09")); }

// The navigation table with the start-up screens alone.
inline void registerStartupNavigation()
{
    Navigation::reset();
    StartupScreens::registerAll();
}

// The screens of the other parts and the start-up hooks, recording what the
// opening screen asked for. The start-up hook does what loading the current
// organisation does to the state: an empty CurrentTeamNo becomes the number of
// the first numbered organisation row (else the first row), trimmed.
struct RecordedLinks {
    QStringList calls;

    RecordedLinks()
    {
        registerStartupNavigation();
        StartupHooks& l = startupHooks();
        l.loadRegistrationHidden = [this] {
            calls << QStringLiteral("load");
            if (state().CurrentTeamNo.isEmpty()) {
                Db db(DbFile::Main);
                Query q(db, QStringLiteral("SELECT 団体番号 FROM 登録団体情報 "
                                           "ORDER BY COALESCE(TRIM(団体番号), '') = '', rowid LIMIT 1"));
                q.exec();
                if (q.next())
                    state().CurrentTeamNo = Text::trim(q.text(QStringLiteral("団体番号")));
            }
            return Text::trim(state().CurrentTeamNo);
        };
        l.endProgram = [this] { calls << QStringLiteral("end"); };
        auto record = [this](const QString& id, const char* call) {
            Navigation::add(id, [this, call] {
                calls << QString::fromUtf8(call);
                return true;
            });
        };
        record(ScreenId::Registration, "registration");
        record(ScreenId::Fees, "fees");
        record(ScreenId::PrintMenu, "print");
        record(ScreenId::Extended, "extended");
    }
    ~RecordedLinks()
    {
        resetStartupHooks();
        Navigation::reset();
    }
};


// Loads the opening screen (running the start-up sequence) and shows it.
inline Form初画面& startOpeningScreen()
{
    // Registering again gives the same openers, the other screens' kept.
    StartupScreens::registerAll();
    Form初画面& f = Forms::load<Form初画面>();
    Forms::show(f);
    return f;
}

// The forgotten-password sheet's screen as the opening screen shows it, filled
// from the current organisation's row.
inline FormPSLST& openSheetScreen()
{
    FormPSLST& f = Forms::load<FormPSLST>();
    Forms::show(f);
    f.fillFromRecord();
    return f;
}

// The boxes of the sheet's print: the question, the end and the printer's failure.
inline const QString kSheetQuestion = QStringLiteral("パスワード失念印刷ボタンが押されました。") + QLatin1Char('\r') +
                                      QStringLiteral("印刷を開始しますか？");
inline const QString kSheetDone = QStringLiteral(" パスワード失念の印刷を終了しました。");
inline const QString kSheetFailed = QStringLiteral("プリンターに接続されていないか、何らかの問題があります。");
