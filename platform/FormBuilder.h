#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QTabWidget>
#include <QWidget>
#include <vector>

#include "FolderChooser.h"
#include "Grid.h"
#include "ListGrid.h"
#include "LongList.h"

// Builds a screen from its control table: positions and sizes in twips
// (15 twips to a pixel), captions, fonts and colours. Colours are 0xRRGGBB.
// A control's objectName is its name in the control table ("Label2(7)" for an
// element of a control array), so tests find it by that name.

inline int twips(int t) { return (t + 7) / 15; }
inline QRect twipsRect(const QRect& r) { return QRect(twips(r.x()), twips(r.y()), twips(r.width()), twips(r.height())); }

template <class T>
class Ctl {
public:
    explicit Ctl(T* w) : w_(w) {}
    operator T*() const { return w_; }
    T* operator->() const { return w_; }
    T* get() const { return w_; }

    Ctl& font(const QString& family, double pt, bool bold = false)
    {
        QFont f(family);
        f.setPointSizeF(pt);
        f.setBold(bold);
        w_->setFont(f);
        return *this;
    }
    Ctl& size(double pt) { QFont f = w_->font(); f.setPointSizeF(pt); w_->setFont(f); return *this; }
    Ctl& bold(double pt = 0)
    {
        QFont f = w_->font();
        f.setBold(true);
        if (pt > 0)
            f.setPointSizeF(pt);
        w_->setFont(f);
        return *this;
    }
    Ctl& colour(unsigned rgb) { return style(QStringLiteral("background-color: #%1;").arg(rgb, 6, 16, QLatin1Char('0'))); }
    Ctl& fore(unsigned rgb) { return style(QStringLiteral("color: #%1;").arg(rgb, 6, 16, QLatin1Char('0'))); }
    Ctl& border() { return style(QStringLiteral("border: 1px solid #404040;")); }
    Ctl& sunken()
    {
        if constexpr (std::is_base_of_v<QLabel, T>)
            w_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return *this;
    }
    Ctl& centred()
    {
        if constexpr (std::is_base_of_v<QLabel, T> || std::is_base_of_v<QLineEdit, T>)
            w_->setAlignment(Qt::AlignCenter);
        return *this;
    }
    Ctl& alignRight()
    {
        if constexpr (std::is_base_of_v<QLabel, T> || std::is_base_of_v<QLineEdit, T>)
            w_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return *this;
    }
    Ctl& wrap()
    {
        if constexpr (std::is_base_of_v<QLabel, T>)
            w_->setWordWrap(true);
        return *this;
    }
    Ctl& maxLength(int n)
    {
        if constexpr (std::is_base_of_v<QLineEdit, T>)
            w_->setMaxLength(n);
        return *this;
    }
    Ctl& password(QChar c = QLatin1Char('*'))
    {
        if constexpr (std::is_base_of_v<QLineEdit, T>) {
            w_->setEchoMode(QLineEdit::Password);
            w_->setStyleSheet(w_->styleSheet() + QStringLiteral("lineedit-password-character: %1;").arg(c.unicode()));
        }
        return *this;
    }
    Ctl& mask(const QString& m)
    {
        if constexpr (std::is_base_of_v<QLineEdit, T>)
            w_->setInputMask(m);
        return *this;
    }
    Ctl& readOnly()
    {
        if constexpr (std::is_base_of_v<QLineEdit, T>)
            w_->setReadOnly(true);
        return *this;
    }
    Ctl& visible(bool v) { w_->setVisible(v); w_->setProperty("designHidden", !v); return *this; }
    Ctl& enabled(bool e) { w_->setEnabled(e); return *this; }
    Ctl& checked(bool c = true)
    {
        if constexpr (std::is_base_of_v<QAbstractButton, T>) {
            w_->setCheckable(true);
            w_->setChecked(c);
        }
        return *this;
    }
    Ctl& tip(const QString& t) { w_->setToolTip(t); return *this; }
    // The name a screen reader says for the control, where the caption beside it
    // is not the whole of it (one caption for several boxes, a frame's caption).
    Ctl& accessibleName(const QString& n) { w_->setAccessibleName(n); return *this; }
    // What a control does or what state it is in, said after its name, where the
    // caption alone does not tell (a button of one character).
    Ctl& accessibleDescription(const QString& d) { w_->setAccessibleDescription(d); return *this; }
    // A screen's status line, the display box without a caption that tells where
    // the work stands (running, ended, refused): said by that name.
    Ctl& statusLine() { w_->setAccessibleName(QStringLiteral("処理状況")); return *this; }
    Ctl& style(const QString& css) { w_->setStyleSheet(w_->styleSheet() + css); return *this; }

private:
    T* w_;
};

class FormBuilder {
public:
    // Sets the screen's caption and client size (twips) on `form`.
    FormBuilder(QWidget* form, const QString& caption, QSize sizeTwips);
    // A builder that places controls inside a container (frame, tab page, picture).
    explicit FormBuilder(QWidget* container);
    // The screen's builder, made first and let go last in the screen's constructor,
    // gives every input of the screen the caption placed beside it as its
    // accessible name (AccessibleNames), unless it was given one.
    ~FormBuilder();

    FormBuilder& background(unsigned rgb);
    // Fixed single border: no resizing, no minimise or maximise box.
    FormBuilder& fixedSingle(bool controlBox = true);
    FormBuilder& centred();
    // The screen's default font for the controls built after this call.
    FormBuilder& defaultFont(const QString& family, double pt, bool bold = false);

    Ctl<QLabel> label(const QString& name, const QString& caption, const QRect& twips);
    Ctl<QLineEdit> text(const QString& name, const QRect& twips);
    // A sunken box that only shows a value (a count, a date): said by the caption
    // beside it, or its `.accessibleName`, with the text shown as its value.
    Ctl<QLabel> display(const QString& name, const QRect& twips);
    // A box to type into a fixed pattern (MaskedBox), with a text box's rules.
    Ctl<QLineEdit> masked(const QString& name, const QRect& twips, const QString& mask);
    Ctl<QPushButton> button(const QString& name, const QString& caption, const QRect& twips);
    Ctl<QRadioButton> option(const QString& name, const QString& caption, const QRect& twips);
    Ctl<QCheckBox> check(const QString& name, const QString& caption, const QRect& twips);
    Ctl<QGroupBox> frame(const QString& name, const QString& caption, const QRect& twips);
    Ctl<QWidget> panel(const QString& name, const QRect& twips);
    Ctl<QListWidget> list(const QString& name, const QRect& twips);
    Ctl<QComboBox> combo(const QString& name, const QRect& twips);
    // A filled rectangle; radius > 0 rounds it.
    Ctl<QLabel> shape(const QString& name, const QRect& twips, unsigned fillRgb, int radiusPx = 0);
    // A line from (x1, y1) to (x2, y2), horizontal or vertical.
    Ctl<QFrame> line(const QString& name, int x1, int y1, int x2, int y2);
    QTimer* timer(const QString& name, int intervalMs, bool enabled = true);
    // A tab control with one page per caption; page i is tabs->widget(i), named
    // "<name>page<i>"; build its controls with FormBuilder(page).
    Ctl<QTabWidget> tabs(const QString& name, const QStringList& captions, const QRect& twips);
    // The editable grid; a list with columns that is only read is a listGrid.
    Ctl<Grid> grid(const QString& name, const QRect& twips, int maxCols, int maxRows);
    // A read-only list with columns, whatever its length (it may hold every
    // athlete): only the rows in view are drawn.
    Ctl<ListGrid> listGrid(const QString& name, const QRect& twips, int maxCols, int maxRows);
    // A read-only list of one text a row that may hold every athlete.
    Ctl<LongList> longList(const QString& name, const QRect& twips);
    Ctl<QProgressBar> progress(const QString& name, const QRect& twips);
    Ctl<FolderChooser> folder(const QString& name, const QRect& twips);

    QWidget* container() const { return container_; }

private:
    template <class T> Ctl<T> place(T* w, const QString& name, const QRect& twips);
    QWidget* container_;
    QFont font_;
    bool hasFont_ = false;
    bool screen_ = false;
};

namespace Tabs {
// Keeps inner tab controls in step with the outer one: when the outer page really
// changes (not when the same page is chosen again), each inner tab control goes
// back to its first page.
void linkInner(QTabWidget* outer, std::vector<QTabWidget*> inners);
} // namespace Tabs
