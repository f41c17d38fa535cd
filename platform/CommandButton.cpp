/*
 * Makes an unmodified Enter or Return click the focused button, which never becomes the dialog's
 * automatic default.
 */
#include "CommandButton.h"

#include <QKeyEvent>

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        if (isEnabled())
            click();
        // Accepted even when disabled, so the key is not passed on to the parent.
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}
