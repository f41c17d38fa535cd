/*
 * Creates Qt widgets on one container from control-table rectangles in twips. Each widget is
 * converted to pixels, named, shown and given the builder's default font if one was set. The
 * screen's builder sets the caption and size, and its destructor names the inputs by their labels.
 * Container builders for frames and tab pages skip that naming step. Setters return the builder or
 * a Ctl so calls chain.
 */
#include "FormBuilder.h"

#include "AccessibleNames.h"
#include "CommandButton.h"
#include "MaskedBox.h"
#include "TextEntry.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

FormBuilder::FormBuilder(QWidget* form, const QString& caption, QSize sizeTwips) : container_(form)
{
    // Only this constructor marks the builder as the screen's, so only its destructor runs the
    // naming pass.
    screen_ = true;
    form->setWindowTitle(caption);
    // A 4800 by 3600 twip screen becomes (4800+7)/15 = 320 by (3600+7)/15 = 240 pixels.
    form->resize(twips(sizeTwips.width()), twips(sizeTwips.height()));
}

FormBuilder::FormBuilder(QWidget* container) : container_(container) {}

FormBuilder::~FormBuilder()
{
    // This runs after every control exists, so each label is there to pair with its input.
    if (screen_)
        AccessibleNames::nameInputsByLabels(container_);
}

FormBuilder& FormBuilder::background(unsigned rgb)
{
    container_->setAutoFillBackground(true);
    QPalette p = container_->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(rgb));
    container_->setPalette(p);
    return *this;
}

namespace {
// A window without a control box cannot be closed from the window system (a
// window manager may still show a close button, or offer Alt+F4): the screens
// leave only through their own buttons, which hide or unload them through Forms
// and never close them.
class IgnoreClose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Close)
            return false;
        // Ignoring the event and returning true keeps it from the form, so the window stays open.
        e->ignore();
        return true;
    }
};
} // namespace

FormBuilder& FormBuilder::fixedSingle(bool controlBox)
{
    // The current size is frozen, so the form must be resized before this call.
    container_->setFixedSize(container_->size());
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (controlBox)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    container_->setWindowFlags(f);
    // The filter is parented to the container and is deleted with it.
    if (!controlBox)
        container_->installEventFilter(new IgnoreClose(container_));
    return *this;
}

FormBuilder& FormBuilder::centred()
{
    // With no primary screen, the position is left as it is.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect a = s->availableGeometry();
        container_->move(a.center() - QPoint(container_->width() / 2, container_->height() / 2));
    }
    return *this;
}

FormBuilder& FormBuilder::defaultFont(const QString& family, double pt, bool bold)
{
    // Only controls placed after this call take the font; earlier ones keep theirs.
    font_ = QFont(family);
    font_.setPointSizeF(pt);
    font_.setBold(bold);
    hasFont_ = true;
    return *this;
}

template <class T>
Ctl<T> FormBuilder::place(T* w, const QString& name, const QRect& r)
{
    w->setObjectName(name);
    if (hasFont_)
        w->setFont(font_);
    w->setGeometry(twipsRect(r));
    // A child added to a parent that is already visible stays hidden until shown.
    w->show();
    return Ctl<T>(w);
}

Ctl<QLabel> FormBuilder::label(const QString& name, const QString& caption, const QRect& r)
{
    auto* l = new QLabel(caption, container_);
    return place(l, name, r);
}

Ctl<QLabel> FormBuilder::display(const QString& name, const QRect& r)
{
    // The cast makes place deduce QLabel, so the result is a Ctl<QLabel>; button does the same
    // with QPushButton.
    return place(static_cast<QLabel*>(new DisplayBox(container_)), name, r);
}

Ctl<QLineEdit> FormBuilder::text(const QString& name, const QRect& r)
{
    auto* box = new QLineEdit(container_);
    // One-line text: no control characters, the code page 932 twins.
    TextEntry::install(box);
    return place(box, name, r);
}

Ctl<QLineEdit> FormBuilder::masked(const QString& name, const QRect& r, const QString& mask)
{
    return place<QLineEdit>(new MaskedBox(container_, mask), name, r);
}

Ctl<QPushButton> FormBuilder::button(const QString& name, const QString& caption, const QRect& r)
{
    return place(static_cast<QPushButton*>(new CommandButton(caption, container_)), name, r);
}

Ctl<QRadioButton> FormBuilder::option(const QString& name, const QString& caption, const QRect& r)
{
    return place(new QRadioButton(caption, container_), name, r);
}

Ctl<QCheckBox> FormBuilder::check(const QString& name, const QString& caption, const QRect& r)
{
    return place(new QCheckBox(caption, container_), name, r);
}

Ctl<QGroupBox> FormBuilder::frame(const QString& name, const QString& caption, const QRect& r)
{
    return place(new QGroupBox(caption, container_), name, r);
}

Ctl<QWidget> FormBuilder::panel(const QString& name, const QRect& r)
{
    return place(new QWidget(container_), name, r);
}

Ctl<QListWidget> FormBuilder::list(const QString& name, const QRect& r)
{
    return place(new QListWidget(container_), name, r);
}

Ctl<QComboBox> FormBuilder::combo(const QString& name, const QRect& r)
{
    return place(new QComboBox(container_), name, r);
}

Ctl<QLabel> FormBuilder::shape(const QString& name, const QRect& r, unsigned fillRgb, int radiusPx)
{
    auto* s = new QLabel(container_);
    auto c = place(s, name, r);
    // With the width of 6 and the 0 fill, 0xFF80 becomes #00ff80, always six hex digits.
    c.style(QStringLiteral("background-color: #%1; border-radius: %2px;")
                .arg(fillRgb, 6, 16, QLatin1Char('0'))
                .arg(radiusPx));
    // Lowered below its siblings so the filled shape sits behind controls placed over it.
    s->lower();
    return c;
}

Ctl<QFrame> FormBuilder::line(const QString& name, int x1, int y1, int x2, int y2)
{
    auto* f = new QFrame(container_);
    // A line with y1 equal to y2 is horizontal; any other line is placed as vertical at x1.
    bool horizontal = y1 == y2;
    f->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    f->setFrameShadow(QFrame::Plain);
    // The thickness of 15 twips is one pixel after twips().
    QRect r = horizontal ? QRect(std::min(x1, x2), y1, std::abs(x2 - x1), 15)
                         : QRect(x1, std::min(y1, y2), 15, std::abs(y2 - y1));
    return place(f, name, r);
}

QTimer* FormBuilder::timer(const QString& name, int intervalMs, bool enabled)
{
    // Parented to the container so it is deleted with the screen; a timer has no geometry, so it
    // skips place.
    auto* t = new QTimer(container_);
    t->setObjectName(name);
    t->setInterval(intervalMs);
    if (enabled)
        t->start();
    return t;
}

Ctl<QTabWidget> FormBuilder::tabs(const QString& name, const QStringList& captions, const QRect& r)
{
    auto* t = new QTabWidget(container_);
    auto c = place(t, name, r);
    for (int i = 0; i < captions.size(); ++i) {
        // Pages start without a parent; addTab reparents them to the tab widget.
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("%1page%2").arg(name).arg(i));
        t->addTab(page, captions[i]);
    }
    return c;
}

Ctl<Grid> FormBuilder::grid(const QString& name, const QRect& r, int maxCols, int maxRows)
{
    return place(new Grid(container_, maxCols, maxRows), name, r);
}

Ctl<ListGrid> FormBuilder::listGrid(const QString& name, const QRect& r, int maxCols, int maxRows)
{
    return place(new ListGrid(container_, maxCols, maxRows), name, r);
}

Ctl<LongList> FormBuilder::longList(const QString& name, const QRect& r)
{
    return place(new LongList(container_), name, r);
}

Ctl<QProgressBar> FormBuilder::progress(const QString& name, const QRect& r)
{
    auto* b = new QProgressBar(container_);
    // The range 0 to 100 makes values read as a percentage.
    b->setRange(0, 100);
    b->setValue(0);
    b->setTextVisible(false);
    return place(b, name, r);
}

Ctl<FolderChooser> FormBuilder::folder(const QString& name, const QRect& r)
{
    return place(new FolderChooser(container_, name), name, r);
}

namespace Tabs {
void linkInner(QTabWidget* outer, std::vector<QTabWidget*> inners)
{
    // currentChanged comes only when the page really changes: choosing the page
    // in view again leaves its inner tab where it is.
    QObject::connect(outer, &QTabWidget::currentChanged, outer, [inners = std::vector<QPointer<QTabWidget>>(inners.begin(), inners.end())] {
        // Inner tab controls with no pages are skipped, since index 0 would not exist.
        for (const QPointer<QTabWidget>& t : inners)
            if (t && t->count() > 0)
                t->setCurrentIndex(0);
    });
}
} // namespace Tabs
