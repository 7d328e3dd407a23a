#pragma once

#include "sheets/design.h"

#include <QColor>
#include <QRect>

namespace roadworks {

// Twips become logical pixels at 15 to the pixel; Qt's own scaling does the rest.
inline int pixels(int twips) { return (twips + 7) / 15; }

inline QRect pixels(const Twips &at) { return {pixels(at.left), pixels(at.top), pixels(at.width), pixels(at.height)}; }

// 0x00BBGGRR, as the designs write colours.
inline QColor fromBgr(Bgr bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

inline Bgr toBgr(const QColor &color)
{
    return Bgr(color.red()) | (Bgr(color.green()) << 8) | (Bgr(color.blue()) << 16);
}

} // namespace roadworks
