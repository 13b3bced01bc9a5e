// The baseline of the start-up benchmark: an application object showing an
// empty main window maximised, nothing else.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
