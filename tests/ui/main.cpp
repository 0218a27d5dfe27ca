#include <gtest/gtest.h>

#include <QApplication>

#include "principal/ExecutaTestes.h"
#include "ui/Traducoes.h"

int main(int argc, char* argv[]) {
    // Widgets need an application object; the offscreen platform lets the suite run headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The windows are tested with the texts the program shows.
    tceto::instalaTraducoes(app);
    ::testing::InitGoogleTest(&argc, argv);
    return tceto::test::executaTestes();
}
