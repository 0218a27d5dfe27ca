/*
 * Writes the one fiscal-goals record for the chosen entity. inicia must run before preenche,
 * because it loads the goals table into metas_, and preenche reads from it. abre takes the company
 * row that the single query returns and passes its CGC to linhaDoCnpj. If no company row was
 * found, it passes an empty CNPJ instead. preenche writes the entity, bimester and year, then
 * looks up each of the eight goal fields by its code.
 */
#include "generator/files/GerMetasFiscais.h"

#include <QFileInfo>
#include <array>

#include "core/Caminhos.h"
#include "core/Funcoes.h"
#include "data/Pacote.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumSql.h"

namespace tceto {
namespace {

const QString kMetas = QStringLiteral("LDOMETAS.XML");

// The goals in the order of their codes "1" to "8".
constexpr std::array<const char*, 8> kCampos{
    "metaReceitaAnual",  "receitaPrimaria",  "metaDespesaAnual",         "despesaPrimaria",
    "resultadoPrimario", "resultadoNominal", "dividaPublicaConsolidada", "dividaConsolidadaLiquida",
};

// The value of the goal whose code is `codigo`, as text; empty (zero) when the file has none.
QString meta(const MemTable& metas, const QString& codigo) {
    // Both lookups throw if the table lacks the column, even when no row is ever matched.
    const int cod = metas.fieldIndexOrThrow(QStringLiteral("COD"));
    const int valor = metas.fieldIndexOrThrow(QStringLiteral("VCRRA"));
    // A linear scan where the first row with a matching COD wins, so later duplicates of a code
    // are ignored.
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

const Layout& GerMetasFiscais::layout() const {
    return *layoutDoDataset("MetasFiscaisAnexoI");
}

void GerMetasFiscais::inicia(FrameworkGerador& /*fw*/) {
    // Cleared first so that a later run whose folder no longer holds the file does not keep the
    // previous run's goals.
    metas_.reset();
    // The file name is appended directly, so the folder must already end in a separator.
    const QString arquivoMetas = caminhoNativo(pastaDados_() + kMetas);
    if (QFileInfo(arquivoMetas).isFile()) {
        metas_ = lePacote(arquivoMetas, {QStringLiteral("COD"), QStringLiteral("VCRRA")});
    }
}

std::vector<ConsultaGerador> GerMetasFiscais::consultas(const ContextoGeracao& contexto) const {
    return {{QStringLiteral("SELECT A.* FROM TABEMPRESA A WHERE A.EMPRESA = ?"),
             {valorEntidade(contexto)},
             false}};
}

MemTable& GerMetasFiscais::abre(size_t indice, const ConsultaGerador& consulta,
                                FrameworkGerador& fw) {
    const MemTable& empresa = GeradorArquivo::abre(indice, consulta, fw);
    return linhaDoCnpj(empresa_,
                       empresa.isEmpty() ? QString() : empresa.asText(QStringLiteral("CGC")));
}

void GerMetasFiscais::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const QString ano = QString::number(contexto.periodo.ano);
    registro.setValue(QStringLiteral("idUnidadeGestora"),
                      FormataCampo(u'I', linha.asText(QStringLiteral("CGC")), 14));
    registro.setValue(QStringLiteral("bimestre"), FormataCampo(u'I', contexto.periodo.bim, 1));
    registro.setValue(QStringLiteral("exercicio"), FormataCampo(metas_ ? u'I' : u'S', ano, 4));
    for (size_t i = 0; i < kCampos.size(); ++i) {
        // For example, i = 0 looks up code "1" for metaReceitaAnual and i = 7 looks up code "8"
        // for dividaConsolidadaLiquida.
        const QString valor = metas_ ? meta(*metas_, QString::number(i + 1)) : QString();
        registro.setValue(QString::fromLatin1(kCampos[i]), FormataCampo(u'V', valor, 2));
    }
}

void geraMetasFiscais(FrameworkGerador& fw, RecursosGerador&) {
    // The folder is read through PegaCaminho each time inicia calls pastaDados_, not when the
    // object is built.
    GerMetasFiscais([] { return PegaCaminho(QStringLiteral("D")); }).executa(fw);
}

}  // namespace tceto
