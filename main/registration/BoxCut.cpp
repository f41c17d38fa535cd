#include "BoxCut.h"

#include "FieldChecks.h"

#include <QLineEdit>

void CutBoxToFit(QLineEdit* box, int mode)
{
    QString t = box->text();
    const int n = FitByteLength(t, mode);
    if (n != 0)
        box->setText(t.left(n));
}
