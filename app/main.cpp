#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Mivora生成器"));
    window.setFixedSize(976, 603);
    window.show();
    return QApplication::exec();
}
