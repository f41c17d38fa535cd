#pragma once
// Small helpers of the registration-screen tests: organisation and athlete rows,
// the screen opened as the opening screen opens it, typing and leaving fields.
#include "Database.h"
#include "FieldChecks.h"
#include "FormMAIN1.h"
#include "Forms.h"
#include "Messages.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "RegistrationScreens.h"
#include "ScreenIds.h"
#include "StartupScreens.h"
#include "State.h"
#include "SwimmerRecord.h"
#include "TeamLoaders.h"
#include "TestSupport.h"
#include "UCzip.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace kit {

inline QString u(const char* s) { return QString::fromUtf8(s); }

// The warnings and the question of the athlete page's check, as the boxes say them.
inline const QString checkDigitWarning = QStringLiteral("   登録番号の内容に誤り（ナギサ連合発行の番号ではない）があります。");
inline const QString oldNumberWarning = QStringLiteral("   旧登録番号の入力に誤り（入力桁数が不足）があります。");
inline const QString gradeWarning = QStringLiteral("学年の入力に誤りがあります");
inline const QString kanaLengthWarning = QStringLiteral("氏名カナは、姓と名を合わせて 15 文字までです。");
inline const QString duplicateWarning = QStringLiteral("競技者が重複しています。");
// The same-person question for the name shown as "family given".
inline QString samePersonQuestion(const char* family, const char* given)
{
    return QStringLiteral("同姓同名（氏名漢字＆生年月日＆性別）のデータが存在します。\r%1 %2 ：　登録内容を書き換えますか？")
        .arg(QString::fromUtf8(family), QString::fromUtf8(given));
}

// Adds a row with the given fields (everything else Null); its rowid.
inline long long insertRow(const QString& table, const QVariantMap& fields) { return addRow(table, fields); }

// Adds an organisation row with the given fields (everything else Null).
inline void insertTeam(const QVariantMap& fields) { insertRow(QStringLiteral("登録団体情報"), fields); }

// An organisation row that passes every check of the save.
inline QVariantMap validTeam(const QString& no = QStringLiteral("13001"))
{
    return {
        {u("団体番号"), no},          {u("所属区分"), u("7")},          {u("種別"), u("1     ")},
        {u("団体名"), u("ナギサ水泳クラブ")}, {u("団体名カナ"), u("ﾅｷﾞｻｽｲｴｲ")}, {u("略称"), u("ナギサ")},
        {u("カナ名"), u("NAGISA")},   {u("代表者"), u("渚　太郎")},     {u("代表郵便"), u("100-0001")},
        {u("代表住所上"), u("東京都千代田区１－１")}, {u("代表電話"), u("03-1111-2222")},
        {u("広報者"), u("渚　花子")}, {u("広報郵便"), u("100-0002")}, {u("広報住所上"), u("東京都港区２－２")},
        {u("広報電話"), u("03-3333-4444")}, {u("競連絡者"), u("競泳　一郎")}, {u("連絡責任"), u("0")},
        {u("機密保護"), u("QRTP")},   {u("使用日付"), u("2003/04/01")},
    };
}

// A registration number with the right check digit, and one with a wrong one.
inline QString goodRegNo() { return u("123456") + QString::number(RegistrationCheckDigit(u("123456"))); }
inline QString badRegNo() { return u("123456") + QString::number((RegistrationCheckDigit(u("123456")) + 1) % 10); }

// An athlete page that passes every rule: 山田 太郎, male, 2010/05/06, 小学 4, 主登録, 競泳.
inline SwimmerPageValues validSwimmer()
{
    SwimmerPageValues v;
    v.regNo = goodRegNo();
    v.kanjiFamily = u("山田");
    v.kanjiGiven = u("太郎");
    v.kanaFamily = u("ﾔﾏﾀﾞ");
    v.kanaGiven = u("ﾀﾛｳ");
    v.sex = 0;
    v.year = u("2010");
    v.month = u("05");
    v.day = u("06");
    v.category = 1;
    v.grade = u("4");
    v.regKind = 0;
    v.disciplines[0] = true;
    return v;
}

inline void insertSwimmer(const QString& teamNo, const QString& name, const QString& sex = QStringLiteral("1"),
                          const QString& birth = QStringLiteral("1990/01/01"), const QString& kana = QStringLiteral("ｱ"),
                          const QString& transferred = QStringLiteral("0"))
{
    insertRow(QStringLiteral("競技者情報"), {{QStringLiteral("団体番号"), teamNo}, {QStringLiteral("氏名漢字"), name},
                                            {QStringLiteral("男女性別"), sex},      {QStringLiteral("生年月日"), birth},
                                            {QStringLiteral("氏名カナ"), kana},     {QStringLiteral("異動済み"), transferred}});
}

inline QString teamField(const QString& field, const QString& no = QStringLiteral("13001"))
{
    return fieldOf(QStringLiteral("登録団体情報"), field, QStringLiteral("団体番号 = '%1'").arg(no)).toString();
}

// The table of screens with the start-up and the registration subsystem's screens.
inline void registerScreens()
{
    Navigation::reset();
    StartupScreens::registerAll();
    RegistrationScreens::registerAll();
}

// The registration screen as the basic-functions launcher shows it.
inline FormMAIN1& openScreen()
{
    FormMAIN1& f = Forms::load<FormMAIN1>();
    f.reloadTeam();
    state().LoadedTeamNo = f.団体番号->text();
    Forms::show(f);
    QApplication::setActiveWindow(&f);
    if (!QTest::qWaitForWindowActive(&f))
        qWarning("registration screen not active");
    f.選手検索->hide();
    f.SSTab1[0]->setCurrentIndex(0);
    f.団体番号->setFocus();
    QCoreApplication::processEvents();
    return f;
}

// Types a text into a box as the user does: focus, select all, keys.
inline void type(QLineEdit* box, const QString& text)
{
    box->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    box->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Delete);
        return;
    }
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(box, text);
    } else {
        // Japanese text arrives through the input method as committed text.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(box, &commit);
    }
}

// Types digits into a postal-code control from its first place.
inline void typeZip(UCzip* zip, const QString& digits)
{
    zip->box()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    zip->box()->selectAll();
    QTest::keyClick(zip->box(), Qt::Key_Delete);
    zip->box()->setCursorPosition(0);
    QTest::keyClicks(zip->box(), digits);
}

// Types the organisation page of validTeam(no) as the user fills it in: the number,
// the affiliation, the boxes the save requires, the two postal codes and, on the
// contact tab, the name of the contact on show.
inline void fillPage(FormMAIN1& f, const QString& no, int category, const QString& contactName)
{
    const QVariantMap v = validTeam(no);
    type(f.団体番号, no);
    f.種別->setCurrentIndex(category);
    const std::pair<const char*, const char*> boxes[] = {
        {"団体名称", "団体名"}, {"txtDKana", "団体名カナ"}, {"団体名略", "略称"}, {"カナ名称", "カナ名"},
        {"代表者名", "代表者"}, {"代表TEL", "代表電話"},   {"所在地1", "代表住所上"}, {"広報者名", "広報者"},
        {"広報TEL", "広報電話"}, {"広報住所1", "広報住所上"}};
    for (auto [name, field] : boxes)
        type(f.findChild<QLineEdit*>(u(name)), v.value(u(field)).toString());
    typeZip(f.代表郵便, v.value(u("代表郵便")).toString().remove(QLatin1Char('-')));
    typeZip(f.広報郵便, v.value(u("広報郵便")).toString().remove(QLatin1Char('-')));
    f.SSTab1[0]->setCurrentIndex(1);
    type(f.txtSbtName, contactName);
}

// Leaves the focused field for another control.
inline void leaveTo(QWidget* other)
{
    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline void click(QAbstractButton* b)
{
    // Check boxes and option buttons take a click on their box or caption, at the left.
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    else
        QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Expects the line of a message-table code in its box.
inline void expectMessage(const QString& code)
{
    MsgBox::expect(MessageLine(code), code.startsWith('I') ? MsgBox::Information : MsgBox::Critical, MsgBox::AnsOK,
                   messageBoxTitle());
}

inline QWidget* focused() { return QApplication::focusWidget(); }

// The texts of the time boxes' and the athlete save's boxes, as the user reads them.
inline QString noPeriodText() { return u("ピリオドが入力されていません。"); }
inline QString badTimeText() { return u("入力したタイムに誤りがあります。"); }
inline QString limitText(const QString& limit)
{
    return u("入力したタイムは、タイムの妥当性チェックにより、認められません。\r妥当性チェック基準タイムは　") + limit +
           u("  です。 ");
}
inline QString overwriteText()
{
    return u("この選手データを上書きで登録しますか？\r \r 'いいえ' を選ぶと新規データとして登録されます");
}

} // namespace kit
