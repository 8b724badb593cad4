// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/commandbar/frmRes.h"

#include "widgets/commandbar/ResIcons.h"
#include "widgets/commandbar/ResPictures.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>

// Hands out the command bar's pictures by number, drawing each at its first request and keeping it
// for later ones. picRes and picIconos check the number, then Cached looks the picture up or has
// it drawn. One shared holder owns that cache; it is made on first use and dropped by Unload. The
// application icon is drawn without the holder or its cache.
std::unique_ptr<frmRes> frmRes::s_instance;

namespace {

enum Kind { kPicture, kIcon };

using ResPictures::Look;
using ResPictures::Piece;

QImage DrawPicture(int n, qreal dpr)
{
    if (n == 0)
        return ResIcons::Stopwatch(32, dpr);
    const bool newer = n < frmRes::kClassicSet;
    const Look look = newer ? Look::Newer : Look::Classic;
    const int offset = n - (newer ? frmRes::kNewerSet : frmRes::kClassicSet);
    if (offset < frmRes::kArrowOffset) {
        // The bar and the normal button: the same look.
        constexpr int k = frmRes::kPiecesPerStrip;
        // The quotient picks the button status and the remainder the piece. Number 26 is offset 8
        // of the classic set: (8 - 3) / 3 gives status 1 and 8 % 3 gives piece 2.
        const int status =
            offset < frmRes::kButtonOffset ? 0 : (offset - frmRes::kButtonOffset) / k;
        return ResPictures::Strip(look, status, Piece(offset % k), dpr);
    }
    return ResPictures::Arrow(look, offset == frmRes::kArrowMaskOffset, dpr);
}

} // namespace

void frmRes::Load()
{
    if (!s_instance)
        s_instance.reset(new frmRes());
}

// References taken from Instance() dangle after this; the next Instance() call starts with an
// empty cache.
void frmRes::Unload()
{
    s_instance.reset();
}

bool frmRes::IsLoaded()
{
    return s_instance != nullptr;
}

frmRes& frmRes::Instance()
{
    Load();
    return *s_instance;
}

QImage frmRes::picRes(int n, qreal devicePixelRatio) const
{
    if (n < 0 || n > kLastPicture)
        return QImage();
    return Cached(kPicture, n, devicePixelRatio);
}

QImage frmRes::picIconos(int n, qreal devicePixelRatio) const
{
    if (n < 1 || n > kLastIcon)
        return QImage(); // number 0 is the empty icon
    return Cached(kIcon, n, devicePixelRatio);
}

QImage frmRes::Cached(int kind, int n, qreal devicePixelRatio) const
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The classic look is drawn from the palette: a theme change draws anew.
    const qint64 paletteKey = QGuiApplication::palette().cacheKey();
    if (paletteKey != m_paletteKey) {
        // Icons go too, because the key does not record the palette.
        m_cache.clear();
        m_paletteKey = paletteKey;
    }
    // The ratio is part of the key, so screens of different density do not share a picture.
    const Key key{kind, n, dpr};
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return *it;
    const QImage image = kind == kIcon ? ResIcons::Icon(n, dpr) : DrawPicture(n, dpr);
    m_cache.insert(key, image);
    return image;
}

QIcon frmRes::AppIcon()
{
    return AppIconFrom(AppIconImages());
}

QList<QImage> frmRes::AppIconImages()
{
    QList<QImage> images;
    for (int size : {16, 32, 48, 256})
        images.append(ResIcons::Stopwatch(size, 1.0));
    return images;
}

QIcon frmRes::AppIconFrom(const QList<QImage>& images)
{
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}
