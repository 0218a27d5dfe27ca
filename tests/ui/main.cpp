#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryFile>

#include "principal/ExecutaTestes.h"
#include "ui/LimiteTela.h"
#include "ui/Traducoes.h"

int main(int argc, char* argv[]) {
    // Widgets need an application object; the offscreen platform lets the suite run headless,
    // on a screen of 800 x 600, the smallest the program is used on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryFile tela;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && tela.open()) {
        tela.write(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 800,
                       "height": 600, "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})");
        tela.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + tela.fileName().toLocal8Bit());
    }
    tceto::usaDatasEmPortugues();
    QApplication app(argc, argv);
    // The windows are tested with the texts the program shows, kept on the screen as the
    // program keeps them.
    tceto::instalaTraducoes(app);
    tceto::mantemJanelasNaTela(app);
    ::testing::InitGoogleTest(&argc, argv);
    return tceto::test::executaTestes();
}
