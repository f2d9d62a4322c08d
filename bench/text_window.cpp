// The same bare window with one line of Chinese text: the least that any window showing
// Chinese pays at start-up (reading the font configuration and loading a CJK font).
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(976, 603);
    QLabel label(QStringLiteral("结果范围"), &window);
    window.show();
    return QApplication::exec();
}
