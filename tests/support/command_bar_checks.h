#pragma once
// What a user sees of a window's command bar: the items it shows, each with its picture and its
// caption as drawn. The windows' tests check with it that no item they show lacks its picture or
// loses the end of its caption, and keep a screenshot of the bar to look at. (Header only: the
// test programs that include it link the command bar through their window's library.)

#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include "commandbar/command_bar.h"

namespace testing_support {

// The keys of the items the bar shows, in their order.
inline QStringList ShownKeys(const commandbar::CommandBar& bar)
{
    QStringList keys;
    for (const auto& placed : bar.lastLayout().placed) keys << bar.slot(placed.slot).mKey;
    return keys;
}

// One line per fault of a shown item: no picture, a picture that is not one of the repository's
// (data/img_menu) or does not load, or a caption drawn shorter than the window gave it.
inline QStringList BarFaults(const commandbar::CommandBar& bar)
{
    QStringList faults;
    for (const auto& placed : bar.lastLayout().placed) {
        const commandbar::ItemSlot& s = bar.slot(placed.slot);
        const QString file = QFileInfo(s.mImgNormal).fileName();
        if (!s.mHasImage)
            faults << s.mKey + QStringLiteral(": no picture");
        else if (!QFileInfo(QStringLiteral(SALDOS_SOURCE_DIR "/data/img_menu/") + file).isFile())
            faults << s.mKey + QStringLiteral(": picture not in data/img_menu: ") + file;
        else if (QImage(s.mImgNormal).isNull())
            faults << s.mKey + QStringLiteral(": picture does not load: ") + s.mImgNormal;
        QString shown = s.geo.captionText;
        shown.replace(QChar(160), QLatin1Char(' '));
        if (shown != commandbar::CleanCaption(s.mCaption))
            faults << s.mKey + QStringLiteral(": caption \"") + shown + QStringLiteral("\" in ") +
                          bar.CaptionFace();
    }
    return faults;
}

}  // namespace testing_support
