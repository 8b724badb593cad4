// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QIcon>
#include <QImage>

#include <memory>

// The hidden holder of the command bar's pictures: picRes 0..34 (image sets
// kNewerSet and kClassicSet) and picIconos 0..3 (ResIcons::BarIcon).
// Pictures are drawn in code at the device pixel ratio asked for, so they are
// sharp on every screen; they follow the desktop palette where the look does.
class frmRes {
public:
    static void Load();
    static void Unload();
    static bool IsLoaded();
    static frmRes& Instance(); // loads on first use

    // A number outside the holder's range gives a null image.
    QImage picRes(int n, qreal devicePixelRatio = 1.0) const;
    QImage picIconos(int n, qreal devicePixelRatio = 1.0) const;

    // The application icon: a stopwatch face at 16, 32, 48 and 256 pixels.
    static QIcon AppIcon();
    // The same in two steps: its pictures, which any thread may draw, and the
    // icon made of them on the user-interface thread.
    static QList<QImage> AppIconImages();
    static QIcon AppIconFrom(const QList<QImage>& images);

    // The picture sets, one per look, for cVistaBar::InitImages.
    enum PictureSet : int32_t { kNewerSet = 1, kClassicSet = 18 };
    // Within a set, the pictures follow one another: the bar's strip (left,
    // middle, right), one strip for each button status, the arrow and its mask.
    static constexpr int kPiecesPerStrip = 3;
    static constexpr int kButtonOffset = kPiecesPerStrip;
    static constexpr int kArrowOffset = kButtonOffset + 4 * kPiecesPerStrip;
    static constexpr int kArrowMaskOffset = kArrowOffset + 1;
    static constexpr int kLastPicture = kClassicSet + kArrowMaskOffset;
    static constexpr int kLastIcon = 3;

private:
    frmRes() = default;
    QImage Cached(int kind, int n, qreal devicePixelRatio) const;

    struct Key {
        int kind;
        int n;
        qreal dpr;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept
    {
        return qHashMulti(seed, key.kind, key.n, key.dpr);
    }
    mutable QHash<Key, QImage> m_cache;
    mutable qint64 m_paletteKey = 0; // palette the cached pictures were drawn with

    static std::unique_ptr<frmRes> s_instance;
};
