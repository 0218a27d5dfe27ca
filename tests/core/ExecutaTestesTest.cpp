#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "principal/ExecutaTestes.h"

namespace {

// Skips only when the run below asks it to: that run needs one skipped test to end on.
TEST(ExecutaTestes, SkipsWhenAsked) {
    if (qEnvironmentVariableIsSet("TCETO_TESTE_PULA")) {
        GTEST_SKIP() << "asked to skip by the run of the suite's own program";
    }
}

// The tests' main, run in this suite's own program on that one test: a skip shows as skipped to
// ctest, except under CI, where every test must run, so the run fails and names the test and why.
TEST(ExecutaTestes, ASkipFailsTheRunUnderCIOnly) {
    const struct {
        const char* ci;  // nullptr: not set
        int codigo;
    } casos[] = {
        {nullptr, tceto::test::kCodigoPulado},
        {"false", tceto::test::kCodigoPulado},
        {"true", 1},
        {"1", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ci ? c.ci : "(unset)");
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("TCETO_TESTE_PULA"), QStringLiteral("1"));
        ambiente.remove(QStringLiteral("CI"));
        if (c.ci) {
            ambiente.insert(QStringLiteral("CI"), QString::fromLatin1(c.ci));
        }
        QProcess run;
        run.setProcessEnvironment(ambiente);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                  {QStringLiteral("--gtest_filter=ExecutaTestes.SkipsWhenAsked")});
        ASSERT_TRUE(run.waitForFinished(60000));
        const QString saida = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << saida.toStdString();
        EXPECT_EQ(run.exitCode(), c.codigo) << saida.toStdString();
        if (c.codigo == 1) {
            EXPECT_TRUE(saida.contains(
                QStringLiteral("  ExecutaTestes.SkipsWhenAsked: asked to skip by the run of the "
                               "suite's own program\n")))
                << saida.toStdString();
        }
    }
}

}  // namespace
