#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QMdiArea(&window));
    window.setWindowTitle(QStringLiteral("ZORV 8.0 - MÓDULO TCE-TO"));
    window.showMaximized();
    return app.exec();
}
