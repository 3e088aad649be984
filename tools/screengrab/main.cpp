// Saves what an X display shows as a PNG: the headless demo runs the station on a virtual
// display and grabs it with this at a few moments of the evening.
//   qv_screengrab <file.png>        (the display is $DISPLAY)
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
        return 2;
    }
    // The grab needs the real window system, whatever the caller's platform setting is.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "qv_screengrab: no screen\n");
        return 1;
    }
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "qv_screengrab: could not grab or save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
