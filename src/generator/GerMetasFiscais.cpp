#include "generator/GerMetasFiscais.h"

#include <QFileInfo>
#include <array>
#include <optional>

#include "core/Caminhos.h"
#include "core/Funcoes.h"
#include "data/Pacote.h"
#include "generator/FrameworkLayouts.h"
#include "generator/GerComumSql.h"

namespace tceto {
namespace {

const QString kArquivo = QStringLiteral("MetaFiscalAnexoI.xml");
const QString kMetas = QStringLiteral("LDOMETAS.XML");

// The goals in the order of their codes "1" to "8".
constexpr std::array<const char*, 8> kCampos{
    "metaReceitaAnual",  "receitaPrimaria",  "metaDespesaAnual",         "despesaPrimaria",
    "resultadoPrimario", "resultadoNominal", "dividaPublicaConsolidada", "dividaConsolidadaLiquida",
};

// The value of the goal whose code is `codigo`, as text; empty (zero) when the file has none.
QString meta(const MemTable& metas, const QString& codigo) {
    const int cod = metas.fieldIndexOrThrow(QStringLiteral("COD"));
    const int valor = metas.fieldIndexOrThrow(QStringLiteral("VCRRA"));
    for (int r = 0; r < metas.rowCount(); ++r) {
        if (metas.valueAt(r, cod).toText() == codigo) {
            return metas.valueAt(r, valor).toText();
        }
    }
    return QString();
}

}  // namespace

GerMetasFiscais::GerMetasFiscais(std::function<QString()> pastaDados)
    : pastaDados_(std::move(pastaDados)) {}

const Layout& GerMetasFiscais::layout() {
    return *layoutDoDataset("MetasFiscaisAnexoI");
}

bool GerMetasFiscais::executa(FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const Layout& lay = layout();
    fw.CRIAR_ARQ(contexto.tipoArq, kArquivo);
    MemTable& registro = fw.layouts().tabela(lay);
    reiniciaTabelaLayout(registro, lay);

    std::optional<MemTable> metas;
    const QString arquivoMetas = caminhoNativo(pastaDados_() + kMetas);
    if (QFileInfo(arquivoMetas).isFile()) {
        metas = lePacote(arquivoMetas, {QStringLiteral("COD"), QStringLiteral("VCRRA")});
    }

    // The entity's row is read for its CNPJ alone; the file has its one record whether or not
    // the row exists. Its one row is the file's only step.
    fw.SQL(QStringLiteral("SELECT A.* FROM TABEMPRESA A WHERE A.EMPRESA = ?"),
           {valorEntidade(contexto)}, false);
    const MemTable& empresa = fw.CdsGeral();
    const QString cnpj = empresa.isEmpty() ? QString() : empresa.asText(QStringLiteral("CGC"));
    const QString ano = QString::number(contexto.periodo.ano);

    registro.append();
    registro.setValue(QStringLiteral("idUnidadeGestora"), FormataCampo(u'I', cnpj, 14));
    registro.setValue(QStringLiteral("bimestre"), FormataCampo(u'I', contexto.periodo.bim, 1));
    registro.setValue(QStringLiteral("exercicio"), FormataCampo(metas ? u'I' : u'S', ano, 4));
    for (size_t i = 0; i < kCampos.size(); ++i) {
        const QString valor = metas ? meta(*metas, QString::number(i + 1)) : QString();
        registro.setValue(QString::fromLatin1(kCampos[i]), FormataCampo(u'V', valor, 2));
    }
    registro.post();

    fw.avancaRegistro();
    if (fw.cancelado()) {
        return false;
    }
    fw.Fecha_arq(contexto.tipoArq, kArquivo, registro, registro.recordCount());
    return true;
}

void geraMetasFiscais(FrameworkGerador& fw, RecursosGerador&) {
    GerMetasFiscais([] { return PegaCaminho(QStringLiteral("D")); }).executa(fw);
}

}  // namespace tceto
