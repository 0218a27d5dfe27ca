#include "generator/files/GerReceita.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumReceita.h"
#include "generator/files/GerContaReceita.h"

namespace tceto {
namespace {

const std::array<const char*, 12> kMeses = {
    "realizadaJaneiro",  "realizadaFevereiro", "realizadaMarco",    "realizadaAbril",
    "realizadaMaio",     "realizadaJunho",     "realizadaJulho",    "realizadaAgosto",
    "realizadaSetembro", "realizadaOutubro",   "realizadaNovembro", "realizadaDezembro",
};

// The months up to the end of the bimester.
int mesesDoPeriodo(const Periodo& periodo) {
    return std::clamp(2 * periodo.bim.toInt(), 0, 12);
}

SqlMontado noMes(const QString& coluna, int mes) {
    SqlMontado s;
    s << "(EXTRACT(MONTH FROM " << coluna << ") = ";
    s.valor(Value(qint32(mes))) << ")";
    return s;
}

SqlMontado doMes(const QString& coluna, int mes) {
    SqlMontado s;
    s << " AND " << noMes(coluna, mes);
    return s;
}

// The column of the `deducao`th deduction's month `mes` (both from 1) in a deductions' query.
QString colunaDoMes(size_t deducao, int mes) {
    return QStringLiteral("VALOR%1_%2").arg(deducao).arg(mes);
}

// Fields 1 to 8 and 21, set when an account's record is created; later months and levels only
// fill their own month.
void preencheIdentificacao(MemTable& registro, const ContextoGeracao& contexto,
                           const MemTable& linha, const QString& conta) {
    preencheContaReceita(registro, contexto, linha, conta);
    registro.setValue(QStringLiteral("idCredor"), FormataCampo(u'S', QString(), 14));
    registro.setValue(QStringLiteral("caracteristicaPeculiar"),
                      FormataCampo(u'I', textoColuna(linha, "CARACTERISTICA"), 3));
}

void preencheMes(MemTable& registro, int mes, const MemTable& linha, const QString& coluna) {
    registro.setValue(QString::fromLatin1(kMeses[static_cast<size_t>(mes - 1)]),
                      FormataCampo(u'V', linha.asText(coluna), 2));
}

}  // namespace

GerReceita::GerReceita(MemTable& contas, std::function<QString()> pastaTabelas)
    : contas_(contas), pastaTabelas_(std::move(pastaTabelas)) {}

const Layout& GerReceita::layout() const {
    return *layoutDoDataset("Receita");
}

SqlMontado GerReceita::consultaNivel(const ContextoGeracao& contexto, int mes, int nivel) {
    const Value entidade = valorEntidade(contexto);
    const int prefixo = prefixoNivelReceita(nivel);
    const SqlMontado limite = doMes(QStringLiteral("RECEIT.DTLAN"), mes);

    SqlMontado s;
    s << "SELECT DISTINCT " << colunasEntidade(entidade) << ", " << colunasContaECaracteristica()
      << ", " << codigoDoNivel(prefixo) << " AS CODCONTARECEITA, "
      << colunaDaReceitaInformada("TIPO") << ", "
      << porCombinacao(prefixo,
                       [&](const QString& c, bool) { return somaArrecadacao(c, entidade, limite); })
      << " AS VALOR" << origemReceitasDoNivel(nivel);
    return s;
}

SqlMontado GerReceita::consultaDeducao(const ContextoGeracao& contexto, int meses,
                                       const std::vector<QString>& prefixos) {
    const Value entidade = valorEntidade(contexto);
    SqlMontado s;
    s << "SELECT " << colunasEntidade(entidade)
      << ", '62131000000000000' AS BALCO_TCE, '105' AS CARACTERISTICA";
    std::vector<SqlMontado> somas;
    for (size_t d = 1; d <= prefixos.size(); ++d) {
        for (int mes = 1; mes <= meses; ++mes) {
            s << ", CAST(D.V" << QString::number(somas.size() + 1) << " AS NUMERIC(14,2)) AS "
              << colunaDoMes(d, mes);
            SqlMontado soma;
            soma << noMes(QStringLiteral("A.DTLAN"), mes) << " AND "
                 << codigoDeducao(prefixos[d - 1]);
            somas.push_back(soma);
        }
    }
    s << " FROM CADCLI CROSS JOIN " << deducoesArrecadadas(entidade, somas) << " D";
    return s;
}

SqlMontado GerReceita::consultaProblemas(const ContextoGeracao& contexto) {
    SqlMontado s;
    // The deduction items lead, their receipts read through the item index (the item is never
    // looked up from a receipt): without index statistics every receipt was read otherwise.
    s << "SELECT A.NLANC FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA + 0 = A.FICHA WHERE "
         "(B.CODRE LIKE '95%') AND (EXTRACT(MONTH FROM A.DTLAN) <= ";
    // No entity condition, on purpose: a receipt of any entity left without its deducted item is
    // reported in whichever entity's file is sent.
    s.valor(Value(qint32(contexto.periodo.mes2.toInt())))
        << ") AND (A.FICHADEDUZ IS NULL) ORDER BY A.NLANC";
    return s;
}

std::vector<GerReceita::MesNivel> GerReceita::etapas(const Periodo& periodo) {
    std::vector<MesNivel> e;
    for (int mes = 1; mes <= mesesDoPeriodo(periodo); ++mes) {
        for (int nivel = 1; nivel <= 10; ++nivel) {
            e.push_back({mes, nivel});
        }
    }
    return e;
}

void GerReceita::inicia(FrameworkGerador& fw) {
    indice_.emplace(fw.layouts().tabela(layout()));
}

std::vector<ConsultaGerador> GerReceita::consultas(const ContextoGeracao& contexto) const {
    std::vector<ConsultaGerador> c;
    for (const MesNivel& e : etapas(contexto.periodo)) {
        c.push_back(consultaNivel(contexto, e.mes, e.nivel).consulta(true));
    }
    return c;
}

MemTable& GerReceita::abre(size_t indice, const ConsultaGerador& consulta, FrameworkGerador& fw) {
    etapa_ = etapas(fw.contexto().periodo)[indice];
    return GeradorArquivo::abre(indice, consulta, fw);
}

bool GerReceita::registra(const MemTable& linha, FrameworkGerador& /*fw*/) {
    return textoColuna(linha, "TIPO").trimmed() != QLatin1String("S") ||
           PossuiContaAnalitica(contas_, textoColuna(linha, "CODCONTARECEITA"),
                                QStringLiteral("%1").arg(etapa_.nivel, 2, 10, QLatin1Char('0')));
}

void GerReceita::escreve(const MemTable& linha, MemTable& tabela, FrameworkGerador& fw) {
    if (!indice_->editaOuAcrescenta(
            FormataCampo(u'I', textoColuna(linha, "CODCONTARECEITA"), 16))) {
        preenche(linha, tabela, fw);
    }
    preencheMes(tabela, etapa_.mes, linha, QStringLiteral("VALOR"));
    tabela.post();
}

void GerReceita::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    preencheIdentificacao(registro, fw.contexto(), linha,
                          FormataCampo(u'I', textoColuna(linha, "CODCONTARECEITA"), 16));
}

void GerReceita::conclui(MemTable& tabela, FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const int meses = mesesDoPeriodo(contexto.periodo);
    // The months of the deduction accounts after the levels of every month: a deduction's row
    // sets only its own month, after that month's levels all the same, and the file is ordered
    // by account, so the file is the one a month-by-month walk would write. The deductions'
    // months come from one read of the receipts for several deductions, written in the list's
    // order, so that where two share an account the later one's month stays, as month by
    // month. The list is read once, and only when there is a month to fill.
    const std::vector<ContaDeducao> contasDeducao =
        meses > 0 ? deducoesDaEntidade(fw, pastaTabelas_) : std::vector<ContaDeducao>();
    MemTable& linha = fw.CdsGeral();
    for (size_t inicio = 0; inicio < contasDeducao.size(); inicio += kDeducoesPorLeitura) {
        const size_t fim = std::min(contasDeducao.size(), inicio + kDeducoesPorLeitura);
        std::vector<QString> prefixos;
        for (size_t i = inicio; i < fim; ++i) {
            prefixos.push_back(contasDeducao[i].prefixo);
        }
        const SqlMontado consulta = consultaDeducao(contexto, meses, prefixos);
        fw.dados().consultaGeral(consulta.texto(), consulta.parametros());
        for (linha.first(); !linha.eof(); linha.next()) {
            for (size_t i = inicio; i < fim; ++i) {
                const QString conta = FormataCampo(u'I', contasDeducao[i].codigo, 16);
                for (int mes = 1; mes <= meses; ++mes) {
                    if (!indice_->editaOuAcrescenta(conta)) {
                        preencheIdentificacao(tabela, contexto, linha, conta);
                    }
                    preencheMes(tabela, mes, linha, colunaDoMes(i - inicio + 1, mes));
                    tabela.post();
                }
            }
        }
    }

    // By account, one record each.
    tabela.setIndexFieldNames(QStringLiteral("idContaReceitaOrcamentaria"));
    const QString zero = FormataCampo(u'V', QStringLiteral("0"), 2);
    for (tabela.first(); !tabela.eof(); tabela.next()) {
        tabela.edit();
        for (const char* mes : kMeses) {
            const QString campo = QString::fromLatin1(mes);
            if (tabela.asText(campo).isEmpty()) {
                tabela.setValue(campo, zero);
            }
        }
        tabela.post();
    }

    const SqlMontado problemas = consultaProblemas(contexto);
    fw.dados().consultaGeral(problemas.texto(), problemas.parametros());
    for (linha.first(); !linha.eof(); linha.next()) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("Lançamento da Receita de Dedução com Problema, Nº Lanc. ") +
                   textoColuna(linha, "NLANC") +
                   QStringLiteral(", sem informação de Retenção da Ficha de Receita!!!"),
               QStringLiteral("Entre no Módulo Contas, clique no botão \"Receitas/Lançamento\" e "
                              "efetue o acerto."));
    }
    tabela.first();
}

void geraReceita(FrameworkGerador& fw, RecursosGerador& recursos) {
    GerReceita(contasReceita(recursos), pastaTabelasAuxiliares).executa(fw);
}

}  // namespace tceto
