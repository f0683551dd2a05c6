// tavrel: the desktop application.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("tavrel");
    QMainWindow window;
    window.setObjectName("frmMain");
    window.setWindowTitle("Tavrel");
    window.resize(1024, 720);
    window.show();
    return QApplication::exec();
}
