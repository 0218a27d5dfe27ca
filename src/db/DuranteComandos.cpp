#include "db/DuranteComandos.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>

#include "db/Cursor.h"
#include "db/ErroBanco.h"

namespace tceto {

namespace {

using detalhe::Relogio;

ObservadorComandos& observador() {
    static ObservadorComandos o;
    return o;
}
std::function<void()>& funcaoEntreComandos() {
    static std::function<void()> f;
    return f;
}
std::function<void()>& funcaoDuranteComandos() {
    static std::function<void()> f;
    return f;
}
// Set while the window handles events for the statements, between or during them: statements run
// from an event run on the calling thread and handle no events again, in the middle of the event
// the window is handling.
bool emEventos = false;
int semInterrupcao = 0;
// A Cancel handled while no call was in the engine to stop, most often in the pass of events
// that precedes each statement: the next read that may be interrupted is stopped before it runs,
// or a long read begun right after the click would go on to its end. The span's end forgets it.
bool cancelamentoPendente = false;
// Whether a Cancel was handled since the span began, and how many times.
bool cancelado = false;
std::uint64_t cancelamentos = 0;
Relogio::time_point ultimosEventos;
// Statements run that may change what a read sees (anything but a plain read), on any connection.
std::uint64_t escritas = 0;
// Cursors holding rows fetched ahead that they have not handed out, or a batch being fetched.
int leiturasComLinhasAdiante = 0;

std::function<void()>& funcaoAoFimDaChamada() {
    static std::function<void()> f;
    return f;
}

// The engine call now running on its connection's thread while the caller handles events.
struct ChamadaEmCurso {
    detalhe::EstadoConexao& conexao;
    // nullptr for a call of the connection's own (a transaction's start or end).
    detalhe::EstadoComando* comando;
    bool interrompivel;
    bool interrompida = false;
};
ChamadaEmCurso* chamadaEmCurso = nullptr;

void comoEventos(const std::function<void()>& funcao) {
    emEventos = true;
    const auto fim = qScopeGuard([] { emEventos = false; });
    // A copy: an event may end the function's span.
    const std::function<void()> copia = funcao;
    copia();
}

// A cancel sent as the call was ending stays with the attachment and would fail its next call.
void descartaCancelamento(detalhe::EstadoConexao& conexao) noexcept {
    if (!conexao.anexo) {
        return;
    }
    try {
        StatusFb status(*conexao.cliente);
        conexao.anexo->cancelOperation(&status, fb_cancel_disable);
        conexao.anexo->cancelOperation(&status, fb_cancel_enable);
    } catch (...) {
    }
}

}  // namespace

namespace detalhe {

void anunciaComando(EstadoComando& e, const std::vector<Value>& parametros) {
    if (funcaoEntreComandos() && !emEventos) {
        comoEventos(funcaoEntreComandos());
    }
    const ObservadorComandos& o = observador();
    if (!o) {
        return;
    }
    o(ExecucaoComando{e.sql, parametros, eLeitura(e)});
}

// The plain reads need no pattern search outside a span of statements, where nothing is fetched
// ahead.
void contaEscrita(EstadoComando& e) {
    const bool escrita = !e.select || (funcaoDuranteComandos() && !eLeitura(e));
    if (!escrita) {
        return;
    }
    // A write from the window's events belongs to other work, which the read does not follow.
    if (leiturasComLinhasAdiante > 0 && !emEventos) {
        throw ErroBanco(
            QStringLiteral("Escrita durante uma leitura com registros lidos adiante, que não a "
                           "mostrariam: leia-a até o fim ou feche-a antes de escrever. Comando: %1")
                .arg(e.sql));
    }
    ++escritas;
}

void retemLinhasAdiante(bool retem) {
    leiturasComLinhasAdiante += retem ? 1 : -1;
}

std::uint64_t escritasDoProcesso() {
    return escritas;
}

bool naThreadDaConexao() {
    return funcaoDuranteComandos() && !emEventos;
}

void atendeCancelamentoPendente(EstadoComando& e) {
    if (cancelamentoPendente && semInterrupcao == 0 && e.conexao->anexo && eLeitura(e)) {
        cancelamentoPendente = false;
        throw leituraCancelada();
    }
}

std::shared_ptr<TrabalhadorConexao> trabalhadorLivre(EstadoConexao& conexao) {
    if (!conexao.trabalhador) {
        conexao.trabalhador = std::make_shared<TrabalhadorConexao>();
    }
    recolheLote(conexao);
    return conexao.trabalhador;
}

void aguardaChamada(EstadoConexao& conexao, EstadoComando* e, Relogio::time_point inicio,
                    const std::shared_ptr<TrabalhadorConexao>& trabalhador) {
    const std::function<void()>& durante = funcaoDuranteComandos();
    ChamadaEmCurso atual{conexao, e, e && semInterrupcao == 0};
    ChamadaEmCurso* const anterior = std::exchange(chamadaEmCurso, &atual);
    std::exception_ptr falhaEventos;
    for (;;) {
        if (durante && !emEventos && !falhaEventos &&
            Relogio::now() - std::max(inicio, ultimosEventos) >= kIntervaloEventos) {
            try {
                comoEventos(durante);
            } catch (...) {
                // The call still uses this frame: the failure waits for its end.
                falhaEventos = std::current_exception();
            }
            ultimosEventos = Relogio::now();
        }
        if (trabalhador->aguarda(kPassoEspera)) {
            break;
        }
    }
    if (funcaoAoFimDaChamada() && !falhaEventos) {
        try {
            comoEventos(funcaoAoFimDaChamada());
        } catch (...) {
            falhaEventos = std::current_exception();
        }
    }
    chamadaEmCurso = anterior;
    if (atual.interrompida) {
        descartaCancelamento(conexao);
    }
    if (falhaEventos) {
        try {
            trabalhador->conclui();
        } catch (...) {
        }
        std::rethrow_exception(falhaEventos);
    }
    try {
        trabalhador->conclui();
    } catch (const ErroBanco& erro) {
        // A cancellation that follows a Cancel is the Cancel's, even when it comes with a later
        // call than the one the Cancel met.
        if ((atual.interrompida || cancelado) && erro.temCodigo(isc_cancelled)) {
            throw ComandoInterrompido(erro.texto(), erro.codigos());
        }
        throw;
    }
}

bool canceladoNoPeriodo() {
    return cancelado;
}

std::uint64_t cancelamentosNoPeriodo() {
    return cancelamentos;
}

ComandoInterrompido leituraCancelada() {
    return ComandoInterrompido(QStringLiteral("Leitura interrompida pelo cancelamento."),
                               {isc_cancelled});
}

void aoFimDaChamada(std::function<void()> funcao) {
    funcaoAoFimDaChamada() = std::move(funcao);
}

void chamaConexao(EstadoConexao& conexao, std::function<void()> chamada) {
    if (!naThreadDaConexao() || !conexao.anexo) {
        chamada();
        return;
    }
    const Relogio::time_point inicio = Relogio::now();
    const std::shared_ptr<TrabalhadorConexao> trabalhador = trabalhadorLivre(conexao);
    trabalhador->inicia(chamada);
    aguardaChamada(conexao, nullptr, inicio, trabalhador);
}

}  // namespace detalhe

void observaComandos(ObservadorComandos o) {
    observador() = std::move(o);
}

void entreComandos(std::function<void()> funcao) {
    funcaoEntreComandos() = std::move(funcao);
}

void duranteComandos(std::function<void()> funcao) {
    funcaoDuranteComandos() = std::move(funcao);
    cancelamentoPendente = false;
    cancelado = false;
}

void interrompeLeitura() {
    cancelado = cancelado || funcaoDuranteComandos();
    if (funcaoDuranteComandos()) {
        ++cancelamentos;
    }
    ChamadaEmCurso* const c = chamadaEmCurso;
    if (!c || !c->interrompivel || !detalhe::eLeitura(*c->comando)) {
        // Nothing in the engine that may be stopped: the next read that may is.
        cancelamentoPendente = bool(funcaoDuranteComandos());
        return;
    }
    if (c->interrompida || !c->conexao.anexo) {
        return;
    }
    try {
        // From this thread while the connection's own is in the call, as the engine allows.
        StatusFb status(*c->conexao.cliente);
        c->conexao.anexo->cancelOperation(&status, fb_cancel_raise);
        c->interrompida = true;
    } catch (const ErroBanco&) {
        // Nothing in the engine to interrupt: the call has not reached it yet (the pass of events
        // that comes at once as a call is handed over), or has just left it. The run's next pass
        // sends it again; a call that has ended has no next pass.
    }
}

bool leiturasInterrompiveis() {
    return semInterrupcao == 0;
}

SemInterrupcao::SemInterrupcao() {
    ++semInterrupcao;
}

SemInterrupcao::~SemInterrupcao() {
    --semInterrupcao;
}

}  // namespace tceto
