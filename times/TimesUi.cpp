#include "TimesUi.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <algorithm>

namespace TimesUi {

void installJapaneseBoxButtons()
{
    static QTranslator qtTexts;
    if (qtTexts.isEmpty() && qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
}

QPoint centredOn(const QWidget& opener, QSize size)
{
    QRect r(QPoint(), size);
    r.moveCenter(opener.frameGeometry().center());
    if (const QScreen* s = opener.screen()) {
        const QRect a = s->availableGeometry();
        r.moveLeft(std::clamp(r.left(), a.left(), std::max(a.left(), a.right() + 1 - r.width())));
        r.moveTop(std::clamp(r.top(), a.top(), std::max(a.top(), a.bottom() + 1 - r.height())));
    }
    return r.topLeft();
}

} // namespace TimesUi
