#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QProgressBar;

namespace tceto {

// The small borderless window shown during long work. In progress mode the caller advances a
// bar; the bar only appears when there is more than one step.
class TfrmAguardeVista : public QWidget {
    Q_OBJECT

  public:
    explicit TfrmAguardeVista(QWidget* dono = nullptr);
    ~TfrmAguardeVista() override;

    // Progress mode (the tag 99 of the callers): showing resets the caption to "Aguarde...".
    void setModoProgresso(bool ligado) { modoProgresso_ = ligado; }
    bool modoProgresso() const { return modoProgresso_; }

    void setLegenda(const QString& texto);
    QString legenda() const;
    QString mensagem() const;

    // Shows the window already drawn: the platform maps a new window before its first paint, and
    // a caller busy right after would leave an empty black box on the screen until it is done.
    void mostra();

    void setMaximo(int maximo);
    void setPosicao(int posicao);
    // One step done: the bar moves on and the window is repainted at once.
    void avanca();

    bool barraVisivel() const;
    QString textoBarra() const;

  protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

  private:
    void restauraCursor();

    QLabel* lblCaption_;
    QLabel* lmens1_;
    QProgressBar* progress_;
    bool modoProgresso_ = false;
    bool cursorTrocado_ = false;
};

// The one wait window alive, or null.
TfrmAguardeVista* frmAguardeVista();

// Owns the wait window for the span of one piece of work: the window is created on entry and
// freed on every way out, so a failure never leaves it (or its wait cursor) behind.
class AguardeVista {
  public:
    explicit AguardeVista(QWidget* dono = nullptr);
    // Shown as a run's waits are: the caption's line breaks kept, a bar of `passos` steps when
    // given, and the window already drawn when the work goes on.
    AguardeVista(QWidget* dono, const QString& legenda, std::optional<int> passos);
    ~AguardeVista();
    AguardeVista(const AguardeVista&) = delete;
    AguardeVista& operator=(const AguardeVista&) = delete;

    TfrmAguardeVista* operator->() const { return janela_; }
    TfrmAguardeVista& janela() const { return *janela_; }

  private:
    QPointer<TfrmAguardeVista> janela_;
};

}  // namespace tceto
