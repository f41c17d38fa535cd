/*
 * Attaches to each normal-echo screen-kit line edit under the area a check, on leaving it, of its
 * text by CheckFileText.
 */
#include "FileTextRules.h"

#include "FieldChecks.h"
#include "FieldRules.h"
#include "TextEntry.h"

#include <QLineEdit>

void RefuseUnwritableText(FieldRules& rules, QWidget* area)
{
    for (QLineEdit* box : area->findChildren<QLineEdit*>()) {
        if (!TextEntry::installed(box) || box->echoMode() != QLineEdit::Normal)
            continue;
        rules.onLeave(box, [box] { return CheckFileText(box->text()); });
    }
}
