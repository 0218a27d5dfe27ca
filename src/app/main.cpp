#include <QApplication>

#include "ui/ApresentadorCaixas.h"
#include "ui/Programa.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TCE-TO"));
    tceto::ApresentadorCaixas apresentador;
    tceto::Programa programa(QApplication::arguments(), apresentador);
    apresentador.setJanelaPrincipal(&programa.criaJanela());
    if (!programa.conecta()) {
        return 1;
    }
    return QApplication::exec();
}
