#include "Form初画面.h"

#include "Artwork.h"
#include "Clock.h"
#include "CommandButton.h"
#include "CommandLine.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "MDBManager.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "PASSWRD.h"
#include "Process.h"
#include "ProgressWindow.h"
#include "ScreenIds.h"
#include "Settings.h"
#include "StartupHooks.h"
#include "State.h"
#include "Text.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

namespace {

constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kLightGreen = 0xC0FFC0;

// A button whose caption wraps onto a second line when it is wider than the
// button, as the launcher captions do; its text stays the caption itself.
class WrappingButton : public CommandButton {
public:
    using CommandButton::CommandButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString caption = opt.text;
        opt.text.clear();
        p.drawControl(QStyle::CE_PushButton, opt);
        const QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, caption);
    }
};

} // namespace

Form初画面::Form初画面(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form初画面"));
    FormBuilder f(this, QStringLiteral("競技者登録管理システム　( KAIRON )"), {8715, 6480});
    f.background(0xE0E0E0).fixedSingle(false).centred().defaultFont(Fonts::PGothic, 9);

    xLabel1 = f.label(QStringLiteral("xLabel1"), QStringLiteral("競技者登録管理システム(KAIRON/Win)"), {240, 360, 5055, 375})
                  .fore(kRed).bold(12);
    xLabel7 = f.label(QStringLiteral("xLabel7"), QStringLiteral("Windows95/98/2000/ME/NT/XP"), {240, 720, 3795, 315})
                  .fore(kRed).bold(12);
    // Where the font runs wider than the label, the label grows to the right, where there is room.
    xLabel7->resize(std::max(xLabel7->width(), xLabel7->sizeHint().width()), xLabel7->height());
    Label6 = f.label(QStringLiteral("Label6"), QStringLiteral("日/時"), {5310, 120, 735, 255}).bold(11.25);
    Text2 = f.text(QStringLiteral("Text2"), {6090, 120, 2430, 240})
                .colour(0xFFFFFF).fore(0x000080).centred().bold(9.75).readOnly();
    Text2->setFocusPolicy(Qt::NoFocus);
    Text2->setCursor(Qt::PointingHandCursor);
    Text2->installEventFilter(this);

    // Four thin lines at the top right.
    const unsigned topLines[] = {0xFF0000, 0xFFFF00, 0x00FFFF, 0x0000FF};
    for (int i = 0; i < 4; ++i)
        f.shape(QStringLiteral("Line%1").arg(i + 1), {6120, 405 + 30 * i, 2400, 30}, topLines[i]);

    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral(" 総合初画面メニュー"), {2640, 1560, 3525, 345})
                 .colour(kLightGreen).border().centred().bold(14.25);
    Frame1 = f.frame(QStringLiteral("Frame1"), QStringLiteral("パスワード"), {960, 1530, 1575, 975})
                 .fore(0x0000FF).bold(9.75)
                 .tip(QStringLiteral("ｼｽﾃﾑｲﾝｽﾄｰﾙ時のﾊﾟｽﾜｰﾄﾞは半角大文字で") + QLatin1Char('"') +
                      Settings::defaultSystemPassword() + QLatin1Char('"'));
    Text9 = f.text(QStringLiteral("Text9"), {1440, 1800, 615, 270})
                .password()
                .centred()
                .maxLength(4)
                .size(12)
                .accessibleName(QStringLiteral("パスワード"));
    Text9->setAttribute(Qt::WA_InputMethodEnabled, false);
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("P-変"), {1440, 2160, 615, 255});

    // The panel behind the launch buttons: a sunken box that only shows its colour,
    // nothing a screen reader meets as a box to type into.
    Text1 = f.shape(QStringLiteral("Text1"), {2640, 2070, 3555, 3030}, 0xC0C0FF);
    Text1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto launcher = [&](const char* name, const QString& caption, QRect place) {
        auto* b = new WrappingButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        b->setGeometry(twipsRect(place));
        return Ctl<QPushButton>(b)
            .font(Fonts::PGothic, 11.25, true)
            .colour(kLightGreen)
            .style(QStringLiteral("border: 1px solid #607060; border-radius: 3px;"))
            .get();
    };
    xCmdBtn2 = launcher("xCmdBtn2", QStringLiteral("基 本 機 能"), {2730, 2190, 1665, 645});
    xCmdBtn7 = launcher("xCmdBtn7", QStringLiteral("登録費・設定"), {4440, 2190, 1665, 645});
    xCmdBtn5 = launcher("xCmdBtn5", QStringLiteral("記 録 管 理"), {2730, 2910, 1665, 645});
    xCmdBtn6 = launcher("xCmdBtn6", QStringLiteral("拡張機能(ﾃﾞｰﾀ作成ﾅﾋﾞ)"), {4440, 2910, 1665, 645});
    xCmdBtn4 = launcher("xCmdBtn4", QStringLiteral("印 刷 機 能"), {2730, 3630, 1665, 645});
    xCmdBtn9 = launcher("xCmdBtn9", QStringLiteral("HELP"), {4440, 3630, 1665, 645});
    xCmdBtn1 = launcher("xCmdBtn1", QStringLiteral("KAIRON/Win  終了"), {2730, 4350, 3375, 645});

    xLabel13 = f.label(QStringLiteral("xLabel13"), QStringLiteral("　　　　SYSTEM-LEVEL"), {6240, 1680, 2055, 495})
                   .fore(kRed).alignRight().bold(9.75);
    xLabel14 = f.label(QStringLiteral("xLabel14"), QStringLiteral("V10/L10"), {7320, 2400, 975, 255}).fore(kRed).bold(9.75);
    Label3 = f.label(QStringLiteral("Label3"), QStringLiteral("2002/04/23"), {6990, 2910, 1335, 255}).fore(kRed).bold(9.75);
    // Lines framing the version labels.
    f.shape(QStringLiteral("Line5"), {6240, 2250, 2100, 15}, 0x808080);
    f.shape(QStringLiteral("Line6"), {6240, 3225, 2100, 15}, 0x808080);
    f.shape(QStringLiteral("Line7"), {6195, 1650, 15, 1590}, 0x808080);

    Label5 = f.label(QStringLiteral("Label5"), QStringLiteral("ｼｽﾃﾑ提供元"), {6390, 4500, 1425, 255}).border().centred();
    Label7 = f.label(QStringLiteral("Label7"), QStringLiteral("ナギサ連合"), {6390, 4830, 2085, 255}).border().centred();
    Picture11_0 = f.label(QStringLiteral("Picture11(0)"), QString(), {135, 4275, 2370, 840});
    Picture11_0->setPixmap(Artwork::logo());
    Picture11_0->setAlignment(Qt::AlignCenter);
    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("Nagisa Union"), {1560, 5400, 5535, 255}).centred().bold(12);
    {
        QPalette p = Label2->palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
        Label2->setPalette(p);
    }
    // Five thin coloured bars under "Nagisa Union".
    const unsigned bars[] = {0xFF0000, 0xFFC000, 0x00C000, 0x00C0FF, 0x0000FF};
    for (int i = 0; i < 5; ++i)
        f.shape(QStringLiteral("Line%1").arg(8 + i), {1560, 5730 + 90 * i, 5535, 45}, bars[i]);

    Timer1 = f.timer(QStringLiteral("Timer1"), 1000);

    // The password box is first in the tab order and holds the focus when shown.
    QWidget* order[] = {Text9, Command1, xCmdBtn2, xCmdBtn7, xCmdBtn5, xCmdBtn6, xCmdBtn4, xCmdBtn9, xCmdBtn1};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    Text9->setFocus();

    connect(Timer1, &QTimer::timeout, this, &Form初画面::Timer1_Timer);
    Guard::onClick(xCmdBtn2, this, &Form初画面::xCmdBtn2_Click);
    Guard::onClick(xCmdBtn4, this, &Form初画面::xCmdBtn4_Click);
    Guard::onClick(xCmdBtn5, this, &Form初画面::xCmdBtn5_Click);
    Guard::onClick(xCmdBtn6, this, &Form初画面::xCmdBtn6_Click);
    Guard::onClick(xCmdBtn7, this, &Form初画面::xCmdBtn7_Click);
    Guard::onClick(xCmdBtn9, this, &Form初画面::xCmdBtn9_Click);
    Guard::onClick(xCmdBtn1, this, &Form初画面::xCmdBtn1_Click);
    Guard::onClick(Command1, this, &Form初画面::Command1_Click);
}

void Form初画面::setTeamButtonsEnabled(bool enabled)
{
    xCmdBtn7->setEnabled(enabled);
    xCmdBtn4->setEnabled(enabled);
    xCmdBtn6->setEnabled(enabled);
}

bool Form初画面::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text2 && event->type() == QEvent::MouseButtonPress) {
        Text2_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The start-up sequence. A failure of the roll-over is shown and ends the
// program (rollOverFailed): no work may begin before the new year's marks are
// reset, or the next start's roll-over would reset the marks set meanwhile.
// Another error stops the sequence at the failing step: the rest is skipped and
// the screen is shown as it stands, every launcher enabled and asking the
// password.
void Form初画面::Form_Load()
{
    Guard::run([this] {
        std::optional<Notice> unreadableYear;
        try {
            // A roll-over over many athletes takes a while before anything is
            // shown: its window says so and how far it is.
            ProgressWindow window(QStringLiteral("RollOverProgress"), QStringLiteral("KAIRON"),
                                  startupHooks().rollOverWindowDelayMs);
            window.setText(QStringLiteral("新年度の処理中です。しばらくお待ちください。"));
            unreadableYear =
                MDBManager::RunFiscalYearRollOver([&window](int percent) { window.show(percent, 100); }).unreadableYear;
        } catch (const AppError&) {
            rollOverFailed_ = true;
            throw;
        }
        // A recorded year that is no year keeps the roll-over from running: the
        // user is told so, and the start goes on.
        if (unreadableYear)
            MsgBox::show(*unreadableYear);

        ProgramState& s = state();
        s.NormalStart = true;
        s.StartedWithTeamArg = false;

        // The whole argument text, untrimmed, selects the organisation; an
        // argument of blanks alone names none and starts as one without.
        const QString argument = CommandLine::text();
        if (!Text::trim(argument).isEmpty()) {
            s.CurrentTeamNo = argument;
            s.NormalStart = false;
            s.StartedWithTeamArg = true;
        } else {
            s.CurrentTeamNo.clear();
        }

        s.ReturnScreen = ReturnTo::Start;

        s.LoadedTeamNo = startupHooks().loadRegistrationHidden();

        if (Text::trim(s.CurrentTeamNo).isEmpty() || s.CurrentTeamNo == QLatin1String("xxxxx"))
            startupHooks().enableTeamButtons(0);

        Timer1->setInterval(1000);

        s.MainContactFlags = Text::spaces(6);
        s.ConcurrentContactDigits = Text::spaces(6);
        s.LoggedIn = QStringLiteral("0");
        s.ProvedTeamRow.reset();
    });
    if (rollOverFailed_)
        return;
    Timer1_Timer();
}

void Form初画面::Timer1_Timer()
{
    Text2->setText(Clock::now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
}

void Form初画面::Text2_Click() { Guard::run([] { Navigation::open(ScreenId::DateClock); }); }

bool Form初画面::passwordGate(bool skipWhenLoggedIn)
{
    ProgramState& s = state();
    s.PasswordInput = Text9->text();
    Outcome warning;
    if (skipWhenLoggedIn && s.LoggedIn != QLatin1String("0"))
        s.PasswordInput = QStringLiteral("OK");
    else
        warning = CheckSystemPassword(s.PasswordInput);
    if (s.PasswordInput == QLatin1String("OK"))
        return true;
    // Shown once the check has closed the database.
    if (warning)
        MsgBox::show(*warning);
    Text9->setFocus();
    return false;
}

void Form初画面::launch(bool skipWhenLoggedIn, const std::function<void()>& action)
{
    if (passwordGate(skipWhenLoggedIn))
        action();
}

bool Form初画面::openScreen(const QString& id)
{
    if (!Navigation::open(id))
        return false;
    Forms::hide(*this);
    return true;
}

void Form初画面::xCmdBtn2_Click()
{
    launch(true, [this] {
        if (openScreen(ScreenId::Registration))
            state().ReturnScreen = ReturnTo::OpeningScreen;
    });
}

void Form初画面::xCmdBtn4_Click()
{
    launch(false, [this] {
        state().ReturnScreen = ReturnTo::OpeningScreen;
        openScreen(ScreenId::PrintMenu);
    });
}

void Form初画面::xCmdBtn5_Click()
{
    launch(false, [] { Process::startFromProgramFolder(QStringLiteral("TOKEI")); });
}

void Form初画面::xCmdBtn6_Click()
{
    launch(false, [this] {
        if (openScreen(ScreenId::Extended))
            state().ReturnScreen = ReturnTo::OpeningScreen;
    });
}

void Form初画面::xCmdBtn7_Click()
{
    launch(false, [this] {
        state().ReturnScreen = ReturnTo::OpeningScreen;
        openScreen(ScreenId::Fees);
    });
}

void Form初画面::xCmdBtn9_Click() { Process::startFromProgramFolder(QStringLiteral("TEBIKI0")); }

void Form初画面::xCmdBtn1_Click()
{
    if (startupHooks().endProgram)
        startupHooks().endProgram();
}

void Form初画面::Command1_Click() { openScreen(ScreenId::PasswordChange); }
