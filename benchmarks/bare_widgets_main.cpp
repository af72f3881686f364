// The yardstick of the start-up benchmark: a Qt Widgets program that shows one window and ends,
// the least any windowed program of ours pays to start.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
