#include "ui/run/RelLog.h"

namespace tceto {

DefinicaoRelatorio definicaoRelLog() {
    using E = ElementoBanda;
    DefinicaoRelatorio def;
    def.titulo = QStringLiteral("Log de Erros da Geração de Arquivos do TCE/TO");
    def.tamanho = QPageSize::A4;
    def.orientacao = QPageLayout::Portrait;
    def.margem = 6.35;
    // The log was laid out for a narrow 20 cpi printer font that no machine here has. DejaVu Sans
    // (fonts-dejavu-core) is always installed; narrowed to 90 % its labels end before the values
    // placed beside them, as they did in the printer font.
    def.familiaFonte = QStringLiteral("DejaVu Sans");
    def.larguraFonte = 90;

    E titulo = E::rotulo(def.titulo, 1.323, 9.79, 20, true);
    titulo.largura = 174.096;
    titulo.altura = 8.255;
    def.cabecalho = Banda{19.315, {titulo}};

    GrupoRelatorio arquivo;
    arquivo.campo = QStringLiteral("ARQUIVO");
    arquivo.novaPagina = true;
    arquivo.cabecalho = Banda{6.085,
                              {E::linha(1.323, 0.794, 194.734),
                               E::rotulo(QStringLiteral("Arquivo:"), 1.323, 1.852, 8, true),
                               E::campo(QStringLiteral("ARQUIVO"), 14.288, 1.852, 114.3, 8, true)}};

    GrupoRelatorio tipo;
    tipo.campo = QStringLiteral("TIPOERRO");
    tipo.manterJunto = true;
    tipo.cabecalho = Banda{4.763,
                           {E::rotulo(QStringLiteral("Tipo de Erro:"), 1.323, 0),
                            E::campo(QStringLiteral("TIPOERRO"), 19.579, 0, 57.15)}};
    def.grupos = {arquivo, tipo};

    E problema = E::campo(QStringLiteral("PROBLEMA"), 16.669, 1.058, 177.007);
    problema.altura = 3.969;
    problema.estica = true;
    E correcao = E::campo(QStringLiteral("CORRECAO"), 16.669, 5.027, 177.007);
    correcao.altura = 3.969;
    correcao.estica = true;
    def.detalhe = Banda{10.319,
                        {E::linha(1.323, 0.529, 194.734, Qt::DotLine),
                         E::rotulo(QStringLiteral("Problema"), 1.323, 1.588), problema,
                         E::rotulo(QStringLiteral("Solução"), 1.323, 5.556), correcao}};

    def.sumario = Banda{7.673, {E::linha(2.381, 0.265, 194.734)}};
    def.rodape = Banda{0.265, {}};
    return def;
}

void imprimeRelLog(const FonteRelatorio& log, QWidget* dono) {
    visualizaRelatorio(definicaoRelLog(), log, dono);
}

}  // namespace tceto
