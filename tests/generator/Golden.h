#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "principal/ExecutaTestes.h"

namespace tceto::teste {

// Compares a file the generators wrote from the seed database, byte for byte, with its expected
// bytes under tests/generator/data/golden. The comparison always runs: with TCETO_GRAVA_GOLDEN
// set (by scripts/regenera-golden) a file that differs is also rewritten, and the test still
// fails for it, so that a run that rewrote something never passes. Under CI the variable itself
// is a failure: there the expected files are only read.
inline void confereArquivoGolden(const QString& relativo, const QByteArray& obtido) {
    const QString esperado = QStringLiteral(TCETO_TEST_DATA_DIR "/golden/") + relativo;
    const bool grava = qEnvironmentVariableIsSet("TCETO_GRAVA_GOLDEN");
    if (grava && test::emIntegracaoContinua()) {
        ADD_FAILURE() << "TCETO_GRAVA_GOLDEN is set under CI: golden files are never rewritten "
                         "there";
    }
    QFile f(esperado);
    const bool existe = f.open(QIODevice::ReadOnly);
    const QByteArray atual = existe ? f.readAll() : QByteArray();
    f.close();
    EXPECT_TRUE(existe) << "missing golden file " << esperado.toStdString();
    if (existe) {
        EXPECT_EQ(atual, obtido) << esperado.toStdString();
    }
    if (grava && !test::emIntegracaoContinua() && (!existe || atual != obtido)) {
        QDir().mkpath(QFileInfo(esperado).path());
        QFile novo(esperado);
        ASSERT_TRUE(novo.open(QIODevice::WriteOnly)) << esperado.toStdString();
        ASSERT_EQ(novo.write(obtido), obtido.size()) << esperado.toStdString();
    }
}

// Compares every file of `pasta` with the expected folder golden/<relativo> (sub-folders are
// other runs' and are left alone): the same names, each byte for byte. With TCETO_GRAVA_GOLDEN
// set an expected file the run no longer writes is also removed, so that the folder keeps exactly
// one run's set.
inline void conferePastaGolden(const QString& relativo, const QString& pasta) {
    const QDir esperada(QStringLiteral(TCETO_TEST_DATA_DIR "/golden/") + relativo);
    const QStringList obtidos = QDir(pasta).entryList(QDir::Files, QDir::Name);
    const QStringList esperados = esperada.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(esperados.join(u' ').toStdString(), obtidos.join(u' ').toStdString())
        << "files of golden/" << relativo.toStdString();
    for (const QString& nome : obtidos) {
        QFile f(QDir(pasta).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        confereArquivoGolden(relativo + u'/' + nome, f.readAll());
    }
    if (qEnvironmentVariableIsSet("TCETO_GRAVA_GOLDEN") && !test::emIntegracaoContinua()) {
        for (const QString& nome : esperados) {
            if (!obtidos.contains(nome)) {
                QFile::remove(esperada.filePath(nome));
            }
        }
    }
}

}  // namespace tceto::teste
