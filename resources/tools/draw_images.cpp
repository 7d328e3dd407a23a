// draw_images: draws the program's pictures and window icons and writes them
// as PNG files under resources/.
//
// Building it is a manual step; it is not part of the main build:
//   cmake -S resources/tools -B /tmp/draw-images -G Ninja
//   cmake --build /tmp/draw-images
//   QT_QPA_PLATFORM=offscreen /tmp/draw-images/draw_images [OUTPUT_DIR]
// OUTPUT_DIR defaults to the resources/ folder this file lives in. The welcome
// text needs the AR PL UMing CN font (Debian package fonts-arphic-uming).
//
// The four road-marking symbols are pixel art, spelled out below pixel by
// pixel ('#' dark, '.' white), because they are shown unscaled at a dozen
// pixels and any smoothing would blur them. On a screen of two device pixels
// to the pixel the program shows name@2x.png instead: the same symbols drawn
// as shapes on the pixel art's grid and rendered at twice the size, and the
// welcome picture drawn at twice the size. The icons are drawn on a 32-unit
// grid and rendered at 32 and 64 pixels (name.png, name@2x.png), and the
// Windows icons of the program and of its job files at 16 to 256 pixels
// (windows/NAME-SIZE.png), with the installer's two pictures (windows/*.bmp).

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>

namespace {

const QColor ink(0x10, 0x10, 0x10);

// ---------------------------------------------------------------- pixel art

QImage pixelArt(int width, int height, std::initializer_list<const char *> rows)
{
    if (static_cast<int>(rows.size()) != height) {
        std::fprintf(stderr, "pixel art: %d rows, expected %d\n", static_cast<int>(rows.size()), height);
        std::exit(1);
    }
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    int y = 0;
    for (const char *row : rows) {
        if (static_cast<int>(std::char_traits<char>::length(row)) != width) {
            std::fprintf(stderr, "pixel art: row %d is not %d wide\n", y, width);
            std::exit(1);
        }
        for (int x = 0; x < width; ++x)
            if (row[x] == '#')
                image.setPixelColor(x, y, ink);
        ++y;
    }
    return image;
}

QImage straightArrow()
{
    // clang-format off
    return pixelArt(25, 13, {
        ".........................",
        "..............#..........",
        "..............###........",
        "..............#####......",
        "..............#######....",
        ".######################..",
        ".#######################.",
        ".######################..",
        "..............#######....",
        "..............#####......",
        "..............###........",
        "..............#..........",
        ".........................",
    });
    // clang-format on
}

QImage turnArrow()
{
    // clang-format off
    return pixelArt(13, 27, {
        ".............",
        ".....#######.",
        "......######.",
        ".......#####.",
        "......######.",
        ".....###.###.",
        "....###...##.",
        "...###.....#.",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        "..###........",
        ".............",
    });
    // clang-format on
}

QImage straightTurnArrow()
{
    // clang-format off
    return pixelArt(13, 29, {
        ".............",
        "....#........",
        "...###.......",
        "...###.......",
        "..#####......",
        "..#####......",
        ".#######.....",
        ".#######.....",
        "...###.......",
        "...###.......",
        "...###.......",
        "...###.......",
        "...###.......",
        "...###.......",
        "...###.......",
        "...###.#####.",
        "...###..####.",
        "...###...###.",
        "...###..####.",
        "...###.###.#.",
        "...######....",
        "...#####.....",
        "...####......",
        "...###.......",
        "...###.......",
        "...###.......",
        "...###.......",
        "...###.......",
        ".............",
    });
    // clang-format on
}

QImage diamond()
{
    // clang-format off
    return pixelArt(25, 11, {
        ".........................",
        "............#............",
        ".........###.###.........",
        "......###.......###......",
        "...###.............###...",
        ".##...................##.",
        "...###.............###...",
        "......###.......###......",
        ".........###.###.........",
        "............#............",
        ".........................",
    });
    // clang-format on
}

// ------------------------------------------------------- symbols at 2 times

// A symbol's shapes on its pixel art's grid (a pixel is one unit, its top-left
// corner at whole numbers), rendered at twice the size.
QImage symbolAt2x(int width, int height, const std::function<void(QPainter &)> &draw)
{
    QImage image(2 * width, 2 * height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    draw(p);
    return image;
}

// A 3-unit shaft along the points, with square ends and mitred bends.
void shaft(QPainter &p, std::initializer_list<QPointF> points)
{
    p.save();
    p.setPen(QPen(ink, 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF(QList<QPointF>(points)));
    p.restore();
}

QImage straightArrowAt2x()
{
    return symbolAt2x(25, 13, [](QPainter &p) {
        p.drawRect(QRectF(1, 5, 14, 3));
        p.drawPolygon(QPolygonF({QPointF(14, 1), QPointF(24, 6.5), QPointF(14, 12)}));
    });
}

QImage turnArrowAt2x()
{
    return symbolAt2x(13, 27, [](QPainter &p) {
        shaft(p, {QPointF(3.5, 26), QPointF(3.5, 9.5), QPointF(8.5, 4.5)});
        p.drawPolygon(QPolygonF({QPointF(5, 1), QPointF(12, 1), QPointF(12, 8)}));
    });
}

QImage straightTurnArrowAt2x()
{
    return symbolAt2x(13, 29, [](QPainter &p) {
        shaft(p, {QPointF(4.5, 28), QPointF(4.5, 7)});
        p.drawPolygon(QPolygonF({QPointF(4.5, 1), QPointF(8, 8), QPointF(1, 8)}));
        shaft(p, {QPointF(4.5, 23.5), QPointF(9.5, 18.5)});
        p.drawPolygon(QPolygonF({QPointF(7, 15), QPointF(12, 15), QPointF(12, 20)}));
    });
}

QImage diamondAt2x()
{
    return symbolAt2x(25, 11, [](QPainter &p) {
        p.setPen(QPen(ink, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({QPointF(12.5, 1.5), QPointF(23.5, 5.5), QPointF(12.5, 9.5), QPointF(1.5, 5.5)}));
    });
}

// ------------------------------------------------------------------ welcome

// At scale 1 the text is set from the font's built-in bitmap, which is crisp
// at 16 px; at scale 2 from its outlines, smoothed, as the desktop sets text.
QImage welcome(int scale)
{
    QImage image(118 * scale, 87 * scale, QImage::Format_RGB32);
    image.fill(QColor(0xfb, 0xf6, 0xfd));

    QPainterPath heart;
    heart.moveTo(59, 19);
    heart.cubicTo(53, 7, 42, 3.5, 31, 3.5);
    heart.cubicTo(15, 3.5, 3.5, 14, 3.5, 29);
    heart.cubicTo(3.5, 50, 30, 63, 59, 83.5);
    heart.cubicTo(88, 63, 114.5, 50, 114.5, 29);
    heart.cubicTo(114.5, 14, 103, 3.5, 87, 3.5);
    heart.cubicTo(76, 3.5, 65, 7, 59, 19);
    heart.closeSubpath();

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(QPen(QColor(0x7b, 0x2f, 0xa8), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(heart);

    QFont font(QStringLiteral("AR PL UMing CN"));
    font.setPixelSize(16);
    if (scale == 1)
        font.setStyleStrategy(QFont::NoAntialias);
    if (QFontInfo(font).family() != font.family())
        std::fprintf(stderr, "warning: font %s not found, using %s\n", qPrintable(font.family()),
                     qPrintable(QFontInfo(font).family()));
    p.setFont(font);
    p.setPen(Qt::black);
    const QString text = QStringLiteral("欢迎光临!");
    const QFontMetrics metrics(font);
    const int x = (118 - metrics.horizontalAdvance(text)) / 2;
    p.drawText(x, 44, text);
    return image;
}

// -------------------------------------------------------------------- icons

using Drawing = std::function<void(QPainter &)>;

// Renders a drawing made on a 32 × 32 unit grid at size × size pixels.
QImage icon(int size, const Drawing &draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    return image;
}

QPainterPath tile()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    return path;
}

QPen strokePen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The main window: the glyph 计 ("reckon") above a stretch of road.
void drawMain(QPainter &p)
{
    const QPainterPath shape = tile();
    p.fillPath(shape, QColor(0x1e, 0x63, 0xb6));
    p.setClipPath(shape);
    p.fillRect(QRectF(0, 23, 32, 9), QColor(0x3c, 0x42, 0x48));
    p.fillRect(QRectF(0, 23, 32, 1), QColor(0xd8, 0xdc, 0xe0));
    for (qreal x : {3.0, 11.0, 19.0, 27.0})
        p.fillRect(QRectF(x, 26.5, 4, 1.5), QColor(0xf5, 0xc2, 0x18));
    p.setClipping(false);

    p.setPen(strokePen(Qt::white, 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(7, 5), QPointF(9.5, 7.5));
    QPolygonF fold;
    fold << QPointF(5.5, 11) << QPointF(9.5, 11) << QPointF(9.5, 18.5) << QPointF(12, 16.5);
    p.drawPolyline(fold);
    p.drawLine(QPointF(13.5, 11), QPointF(26.5, 11));
    p.drawLine(QPointF(20, 4), QPointF(20, 20));
}

// Both road-works sheets: a road with kerbs and lanes running to the horizon.
void drawRoad(QPainter &p)
{
    const QPainterPath shape = tile();
    p.setClipPath(shape);
    p.fillRect(QRectF(0, 0, 32, 11), QColor(0xbf, 0xe3, 0xf7));
    p.fillRect(QRectF(0, 11, 32, 21), QColor(0x6d, 0xb8, 0x45));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0xc9, 0xa8)); // sidewalks
    p.drawPolygon(QPolygonF({QPointF(13, 11), QPointF(19, 11), QPointF(33, 32), QPointF(-1, 32)}));
    p.setBrush(QColor(0xf4, 0xf4, 0xf4)); // kerbs
    p.drawPolygon(QPolygonF({QPointF(14, 11), QPointF(18, 11), QPointF(29.5, 32), QPointF(2.5, 32)}));
    p.setBrush(QColor(0x4d, 0x53, 0x59)); // carriageway
    p.drawPolygon(QPolygonF({QPointF(14.4, 11), QPointF(17.6, 11), QPointF(28, 32), QPointF(4, 32)}));
    p.setBrush(Qt::white); // lane lines, narrowing with distance
    p.drawPolygon(QPolygonF({QPointF(15.2, 27), QPointF(16.8, 27), QPointF(17, 31.5), QPointF(15, 31.5)}));
    p.drawPolygon(QPolygonF({QPointF(15.5, 19), QPointF(16.5, 19), QPointF(16.65, 23), QPointF(15.35, 23)}));
    p.drawPolygon(QPolygonF({QPointF(15.7, 13.5), QPointF(16.3, 13.5), QPointF(16.4, 16.2), QPointF(15.6, 16.2)}));
    p.setClipping(false);
}

// The traffic-works sheet: an arrow and a crossing painted on asphalt.
void drawTraffic(QPainter &p)
{
    const QPainterPath shape = tile();
    p.fillPath(shape, QColor(0x45, 0x4b, 0x52));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(16, 3.5), QPointF(23.5, 12), QPointF(18.2, 12), QPointF(18.2, 21),
                             QPointF(13.8, 21), QPointF(13.8, 12), QPointF(8.5, 12)}));
    for (qreal x : {4.0, 9.0, 14.0, 19.0, 24.0})
        p.drawRect(QRectF(x, 24, 3.5, 5));
    p.setBrush(QColor(0xf5, 0xc2, 0x18)); // lane edges
    for (qreal y : {4.0, 11.0, 18.0}) {
        p.drawRect(QRectF(3.5, y, 1.5, 4));
        p.drawRect(QRectF(27, y, 1.5, 4));
    }
}

// The special-sections sheet: a pond cut into the ground, its bottom filled
// with rubble and lime soil, water still standing above.
void drawSpecial(QPainter &p)
{
    const QPainterPath shape = tile();
    p.setClipPath(shape);
    p.fillRect(QRectF(0, 0, 32, 11), QColor(0xd8, 0xee, 0xfa));
    p.fillRect(QRectF(0, 11, 32, 21), QColor(0x9c, 0x6b, 0x3e));
    p.fillRect(QRectF(0, 11, 32, 1.5), QColor(0x5f, 0xa8, 0x3c)); // grass

    QPainterPath pond;
    pond.addPolygon(QPolygonF({QPointF(3, 11), QPointF(29, 11), QPointF(22.5, 29), QPointF(9.5, 29)}));
    pond.closeSubpath();
    p.setClipPath(pond, Qt::IntersectClip);
    p.fillRect(QRectF(0, 11, 32, 5), QColor(0x3d, 0x9b, 0xe0));  // water
    p.fillRect(QRectF(0, 16, 32, 5), QColor(0xf3, 0xe7, 0xb5));  // lime soil
    p.fillRect(QRectF(0, 21, 32, 11), QColor(0x8c, 0x92, 0x98)); // rubble
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x5b, 0x61));
    for (const QPointF &c : {QPointF(10.5, 23), QPointF(14.5, 23.5), QPointF(18.5, 23), QPointF(22.5, 23.5),
                             QPointF(12.5, 26.8), QPointF(16.5, 27), QPointF(20.5, 26.8)})
        p.drawEllipse(c, 1.3, 1.1);
    p.setPen(strokePen(QColor(0xe4, 0xf3, 0xfd), 1.0));
    p.setBrush(Qt::NoBrush);
    QPainterPath wave;
    wave.moveTo(7, 13.5);
    for (qreal x = 7; x < 25; x += 6) {
        wave.cubicTo(x + 1, 12, x + 2, 12, x + 3, 13.5);
        wave.cubicTo(x + 4, 15, x + 5, 15, x + 6, 13.5);
    }
    p.drawPath(wave);
    p.setClipping(false);
}

// The reference sheets: a table on a sheet of paper.
void drawReference(QPainter &p)
{
    const QPainterPath shape = tile();
    p.fillPath(shape, QColor(0x2e, 0x8b, 0x6e));
    p.fillRect(QRectF(5, 4, 22, 24), Qt::white);
    p.fillRect(QRectF(5, 4, 22, 5), QColor(0xf0, 0x9a, 0x2a));
    const QColor rule(0x7a, 0x86, 0x90);
    for (qreal y : {13.0, 18.0, 23.0})
        p.fillRect(QRectF(6, y, 20, 1), rule);
    for (qreal x : {12.0, 19.0})
        p.fillRect(QRectF(x, 9, 1, 18), rule);
}

// A job file (.rwjob): a sheet of paper, its corner folded, with the main
// icon's road across its foot and three lines of figures above.
void drawJob(QPainter &p)
{
    QPainterPath sheet;
    sheet.moveTo(5, 1.5);
    sheet.lineTo(21, 1.5);
    sheet.lineTo(27, 7.5);
    sheet.lineTo(27, 30.5);
    sheet.lineTo(5, 30.5);
    sheet.closeSubpath();
    p.fillPath(sheet, Qt::white);
    p.setClipPath(sheet);
    p.fillRect(QRectF(0, 22, 32, 9), QColor(0x3c, 0x42, 0x48));
    for (qreal x : {7.0, 14.0, 21.0})
        p.fillRect(QRectF(x, 25.8, 4, 1.4), QColor(0xf5, 0xc2, 0x18));
    p.setClipping(false);
    const QColor blue(0x1e, 0x63, 0xb6);
    for (qreal y : {9.0, 13.5, 18.0})
        p.fillRect(QRectF(8.5, y, y == 9.0 ? 10 : 15, 2), blue);
    p.setPen(QPen(QColor(0x5a, 0x64, 0x6e), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sheet);
    p.setBrush(QColor(0xd8, 0xdc, 0xe0)); // the fold
    p.drawPolygon(QPolygonF({QPointF(21, 1.5), QPointF(21, 7.5), QPointF(27, 7.5)}));
}

// The installer's pictures: the main icon on a pale blue ground, with the
// road of the icon running across the foot of the welcome page's picture.
QImage installerPicture(int width, int height, int iconSize, QPointF iconAt, bool road)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xee, 0xf4, 0xfb));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (road) {
        p.fillRect(QRectF(0, height - 60, width, 60), QColor(0x3c, 0x42, 0x48));
        p.fillRect(QRectF(0, height - 60, width, 3), QColor(0xd8, 0xdc, 0xe0));
        for (int x = 8; x < width; x += 36)
            p.fillRect(QRectF(x, height - 32, 20, 5), QColor(0xf5, 0xc2, 0x18));
    }
    p.drawImage(iconAt, icon(iconSize, drawMain));
    return image;
}

// ------------------------------------------------------------------ writing

QString outputDir;

void save(const QImage &image, const QString &name)
{
    const QString path = outputDir + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
}

// The Windows icons, packed into .ico files by cmake/png-to-ico.py: the sizes
// Windows asks for, from the small one of a list to the large tiles.
void saveWindowsIcon(const QString &name, const Drawing &draw)
{
    for (int size : {16, 24, 32, 48, 256})
        save(icon(size, draw), QStringLiteral("windows/%1-%2.png").arg(name).arg(size));
}

// The installer's pictures as BMP, the only kind NSIS shows: the header
// (150 × 57) and the welcome and finish pages' (164 × 314).
void saveBitmap(const QImage &image, const QString &name)
{
    const QString path = outputDir + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).path());
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
}

void saveIcon(const QString &name, const Drawing &draw)
{
    save(icon(32, draw), QStringLiteral("icons/%1.png").arg(name));
    save(icon(64, draw), QStringLiteral("icons/%1@2x.png").arg(name));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    outputDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(RESOURCES_DIR);
    outputDir = QDir::cleanPath(outputDir);

    save(welcome(1), QStringLiteral("pictures/welcome.png"));
    save(welcome(2), QStringLiteral("pictures/welcome@2x.png"));
    save(straightArrow(), QStringLiteral("pictures/straight_arrow.png"));
    save(straightArrowAt2x(), QStringLiteral("pictures/straight_arrow@2x.png"));
    save(turnArrow(), QStringLiteral("pictures/turn_arrow.png"));
    save(turnArrowAt2x(), QStringLiteral("pictures/turn_arrow@2x.png"));
    save(straightTurnArrow(), QStringLiteral("pictures/straight_turn_arrow.png"));
    save(straightTurnArrowAt2x(), QStringLiteral("pictures/straight_turn_arrow@2x.png"));
    save(diamond(), QStringLiteral("pictures/diamond.png"));
    save(diamondAt2x(), QStringLiteral("pictures/diamond@2x.png"));

    saveIcon(QStringLiteral("main"), drawMain);
    saveIcon(QStringLiteral("road"), drawRoad);
    saveIcon(QStringLiteral("traffic"), drawTraffic);
    saveIcon(QStringLiteral("special"), drawSpecial);
    saveIcon(QStringLiteral("reference"), drawReference);

    saveWindowsIcon(QStringLiteral("roadworks"), drawMain);
    saveWindowsIcon(QStringLiteral("job"), drawJob);
    saveBitmap(installerPicture(150, 57, 48, QPointF(96, 4.5), false), QStringLiteral("windows/header.bmp"));
    saveBitmap(installerPicture(164, 314, 128, QPointF(18, 60), true), QStringLiteral("windows/welcome.bmp"));
    return 0;
}
