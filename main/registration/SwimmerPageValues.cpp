// The athlete page's values put in and read back, and the checks made as its
// fields are entered and left.
#include "SwimmerPage.h"

#include "AppError.h"
#include "Clock.h"
#include "FieldChecks.h"
#include "FieldRules.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Forms.h"
#include "Guard.h"
#include "InfoDialogs.h"
#include "LimitTimes.h"
#include "MessageBoxes.h"
#include "MsgBox.h"
#include "State.h"
#include "LongDropDown.h"
#include "SwimmerFieldSizes.h"
#include "SwimmerPicker.h"
#include "Text.h"
#include "UCTIMEORG1.h"
#include "SwimmerValues.h"
#include "UCzip.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QStringListModel>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// An option group with none of its buttons chosen.
template <size_t N>
void clearOptions(const std::array<QRadioButton*, N>& group)
{
    for (QRadioButton* b : group) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

template <size_t N>
int chosen(const std::array<QRadioButton*, N>& group)
{
    for (size_t i = 0; i < N; ++i)
        if (group[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

template <size_t N>
void choose(const std::array<QRadioButton*, N>& group, int index)
{
    clearOptions(group);
    if (index >= 0 && index < static_cast<int>(N))
        group[index]->setChecked(true);
}


} // namespace

// ---- values --------------------------------------------------------------------------

SwimmerPageValues SwimmerPage::values() const
{
    SwimmerPageValues v;
    v.regNo = FM1TRNO->text();
    v.storedRegNo = storedRegNo_;
    v.oldRegNo = Text11->text();
    v.kanjiFamily = 氏名漢字1->text();
    v.kanjiGiven = 氏名漢字2->text();
    v.kanaFamily = 氏名カナ1->text();
    v.kanaGiven = 氏名カナ2->text();
    v.sex = chosen(Option1);
    v.year = FM1YYYY->text();
    v.month = FM1MMMM->text();
    v.day = FM1DDDD->text();
    v.category = Combo4->currentIndex();
    v.grade = Label12->text();
    v.regKind = chosen(Option3);
    for (int k = 0; k < 6; ++k)
        v.disciplines[k] = Check1[k]->isChecked();
    v.otherTeam = Text6->text();
    v.idCard = Check6->isChecked();
    v.midYearTransfer = chkIdo->isChecked();
    v.password = Text3->text();
    v.transferredOut = chkSumi->isChecked();
    v.workZip = xZip2->zp();
    v.workAddress1 = Text7->text();
    v.workAddress2 = Text8->text();
    v.workPhone = xTel2->text();
    v.homeZip = xZip3->zp();
    v.homeAddress1 = Text9->text();
    v.homeAddress2 = Text10->text();
    v.homePhone = xTel3->text();
    v.email = Text2->text();
    v.mobile = Text4->text();
    v.height = Text5->text();
    v.weight = Text13->text();
    v.blood = chosen(Option2);
    v.footSize = std::max(0, Combo3->currentIndex());
    v.nationality = chosen(Option4);
    return v;
}

// A stored part of the kanji or kana name longer than its box (an import keeps a
// name whole) is shown whole (HoldBoxToField), for the user to finish the name
// without losing a character.
void SwimmerPage::showNamePart(QLineEdit* box, const QString& part)
{
    box->setText(part);
    // A name longer than the box is shown from its start.
    box->setCursorPosition(0);
}

void SwimmerPage::setValues(const SwimmerPageValues& v)
{
    FM1TRNO->setText(v.regNo);
    storedRegNo_ = v.storedRegNo;
    Text11->setText(v.oldRegNo);
    showNamePart(氏名漢字1, v.kanjiFamily);
    showNamePart(氏名漢字2, v.kanjiGiven);
    showNamePart(氏名カナ1, v.kanaFamily);
    showNamePart(氏名カナ2, v.kanaGiven);
    choose(Option1, v.sex);
    FM1YYYY->setText(v.year);
    FM1MMMM->setText(v.month);
    FM1DDDD->setText(v.day);
    Combo4->setCurrentIndex(v.category >= 0 && v.category < Combo4->count() ? v.category : -1);
    Label12->setText(v.grade);
    choose(Option3, v.regKind);
    for (int k = 0; k < 6; ++k)
        Check1[k]->setChecked(v.disciplines[k]);
    Text6->setText(v.otherTeam);
    // Choosing a registration kind sets the ID-card box's state; the stored
    // request is shown after it.
    Check6->setEnabled(v.regKind <= 0);
    Check6->setChecked(v.idCard);
    chkIdo->setChecked(v.midYearTransfer);
    Text3->setText(v.password);
    chkSumi->setChecked(v.transferredOut);
    xZip2->setzp(v.workZip.isEmpty() ? UCzip::emptyMask() : v.workZip);
    Text7->setText(v.workAddress1);
    Text8->setText(v.workAddress2);
    xTel2->setText(v.workPhone);
    xZip3->setzp(v.homeZip.isEmpty() ? UCzip::emptyMask() : v.homeZip);
    Text9->setText(v.homeAddress1);
    Text10->setText(v.homeAddress2);
    xTel3->setText(v.homePhone);
    Text2->setText(v.email);
    Text4->setText(v.mobile);
    Text5->setText(v.height);
    Text13->setText(v.weight);
    choose(Option2, v.blood);
    Combo3->setCurrentIndex(v.footSize >= 0 && v.footSize < Combo3->count() ? v.footSize : 0);
    choose(Option4, v.nationality);
}

void SwimmerPage::clearFields()
{
    for (QLineEdit* b : {FM1TRNO, Text11, 氏名漢字1, 氏名漢字2, 氏名カナ1, 氏名カナ2, FM1YYYY, FM1MMMM, FM1DDDD, Label12, Text6,
                         Text3, Text7, Text8, Text9, Text10, xTel2, xTel3, Text2, Text4, Text5, Text13})
        b->clear();
    storedRegNo_.clear();
    clearOptions(Option1);
    Combo4->clear();
    Combo4->addItems(SchoolCategoryEntries());
    Combo4->setCurrentIndex(-1);
    clearOptions(Option3);
    for (QCheckBox* c : Check1)
        c->setChecked(false);
    Check6->setEnabled(true);
    Check6->setChecked(false);
    chkIdo->setChecked(false);
    chkSumi->setChecked(false);
    xZip2->setzp(UCzip::emptyMask());
    xZip3->setzp(UCzip::emptyMask());
    for (UCTIMEORG1* t : timeBoxes)
        t->setTm1(QString());
    clearOptions(Option2);
    Combo3->setCurrentIndex(0);
    clearOptions(Option4);
    Label12->setEnabled(true);
    Label13->setEnabled(true);
}

void SwimmerPage::showRefusal(const Refusal& r)
{
    // After a No to the same-person question only the focus moves.
    if (r.text.isEmpty())
        focusControl(r.field);
    else
        rules_->refuse(r);
}

void SwimmerPage::focusControl(const QString& name)
{
    QWidget* w = findChild<QWidget*>(name);
    if (!w)
        return;
    for (int k = 0; k < count(); ++k)
        if (tabPages[k]->isAncestorOf(w))
            setCurrentIndex(k);
    w->setFocus(Qt::OtherFocusReason);
}

// ---- field checks ---------------------------------------------------------------------

bool SwimmerPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == xLabel80)
            showInfoDialog<FormHELP1>(window());
        else if (watched == xLabel81)
            showInfoDialog<FormHELP4>(window());
        else if (watched == xLabel11)
            showInfoDialog<FormHELP5>(window());
        else if (watched == xLabel77)
            showInfoDialog<FormIHELP>(window());
    }
    return QTabWidget::eventFilter(watched, event);
}

namespace {

// A plain box with an OK button, no icon and no title of its own; the focus comes
// back to the field as it is.
Refusal plainBox(const QString& text)
{
    Refusal r{text, MsgBox::NoIcon};
    r.selectAll = false;
    return r;
}

} // namespace

Outcome SwimmerPage::FM1TRNO_LostFocus() const
{
    // The number without blanks at either end, as it is stored; blanks only are none.
    const QString t = SwimmerValues::registrationNumber(FM1TRNO->text());
    if (t.isEmpty())
        return std::nullopt;
    if (t.size() == 7) {
        // Only a number typed here is tested for its check digit: the athlete's
        // stored number, left as it is, is kept (SwimmerValues::checkDigitTested).
        int bad = 0;
        CheckRegistrationNumber(t, bad);
        if (bad != 0 && (SwimmerValues::checkDigitTested(t, storedRegNo_) || !Text::isDigits(t, 7)))
            return plainBox(regNoCheckDigitWarning());
    }
    if (t.size() < 7)
        return plainBox(QStringLiteral("   登録番号に誤り（桁が不足：７桁の数字）があります。"));
    return std::nullopt;
}

Outcome SwimmerPage::FM1YYYY_LostFocus() const
{
    const QString y = FM1YYYY->text();
    if (y.isEmpty())
        return std::nullopt;
    const QString thisYear = QString::number(Clock::today().year()).rightJustified(4, QLatin1Char('0'));
    if ((y.size() == 4 && y >= thisYear) || y.size() < 4)
        return plainBox(QStringLiteral("   生年月日　年数入力値に誤りがあります、確認して下さい。"));
    return std::nullopt;
}

Outcome SwimmerPage::FM1DDDD_LostFocus()
{
    for (QLineEdit* b : {FM1MMMM, FM1DDDD}) {
        const QString t = Text::trim(b->text());
        if (t.size() == 1)
            b->setText(QLatin1Char('0') + t);
    }
    if (FM1DDDD->text().size() != 2 || FM1MMMM->text().size() != 2 || FM1YYYY->text().size() != 4)
        return std::nullopt;
    const QString date = FM1YYYY->text() + QLatin1Char('/') + FM1MMMM->text() + QLatin1Char('/') + FM1DDDD->text();
    Outcome refused = CheckBirthDate(date);
    if (refused) {
        // A wrong date empties the three boxes; the year box takes the focus.
        FM1YYYY->clear();
        FM1MMMM->clear();
        FM1DDDD->clear();
        refused->field = FM1YYYY->objectName();
        refused->selectAll = false;
    }
    return refused;
}

void SwimmerPage::Combo4_GotFocus()
{
    const QString date = FM1YYYY->text() + QLatin1Char('/') + FM1MMMM->text() + QLatin1Char('/') + FM1DDDD->text();
    QString category, grade;
    DeriveSchoolGrade(date, category, grade);
    if (category.isEmpty())
        return;
    if (const std::optional<int> index = Text::wholeVal(category, 0, Combo4->count() - 1))
        Combo4->setCurrentIndex(*index);
    Label12->setText(Text::trim(grade));
}

void SwimmerPage::Combo4_LostFocus()
{
    const int c = Combo4->currentIndex();
    const bool noGrade = c == 0 || c == 5;
    if (noGrade)
        Label12->clear();
    Label12->setEnabled(!noGrade);
    Label13->setEnabled(!noGrade);
}

void SwimmerPage::Label12_GotFocus()
{
    QTimer::singleShot(0, Label12, [box = Label12] { box->selectAll(); });
}

// The grade comes back selected, so that typing the right one replaces it.
Outcome SwimmerPage::Label12_LostFocus() const
{
    const QString g = Label12->text();
    if (Text::trim(g).isEmpty())
        return std::nullopt;
    // A category without grades leaves the box disabled: nothing to refuse.
    if (SwimmerValues::highestGrade(Combo4->currentIndex()).isEmpty() || SwimmerValues::isGrade(Combo4->currentIndex(), g))
        return std::nullopt;
    return Refusal{QStringLiteral("学年の入力に誤りがあります。"), MsgBox::Exclamation};
}

Outcome SwimmerPage::kana_LostFocus(const QString& text)
{
    if (!HasWrongWidthChars(text, 1))
        return std::nullopt;
    return kanaWidthRefusal();
}

void SwimmerPage::Option3_Click() { updateIdCardBox(); }

void SwimmerPage::updateIdCardBox()
{
    const bool main = Option3[0]->isChecked();
    Check6->setEnabled(main);
    if (!main)
        Check6->setChecked(false);
}
