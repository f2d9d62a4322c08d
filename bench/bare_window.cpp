// The smallest Qt program with a window of the same size, as the yardstick for start-up time.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(976, 603);
    window.show();
    return QApplication::exec();
}
