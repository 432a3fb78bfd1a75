#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Tessaly"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_DISPLAY_VERSION));

    QApplication app(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tessaly Quorvane"));
    window.resize(1024, 720);
    window.show();

    return QApplication::exec();
}
