#include "ui_font.h"

#include <QStringList>

namespace valdeen {

QFont UiFont(const QFont& desktop) {
    QFont font = desktop;
    QStringList families = desktop.families();
    if (families.isEmpty()) families << desktop.family();
    const QString chinese = QString::fromLatin1(kChineseFace);
    if (!families.contains(chinese)) families << chinese;
    font.setFamilies(families);
    return font;
}

}  // namespace valdeen
