#pragma once
// "Nova Declaração": the identification choices of a declaration to be created. Each
// choice is written at once into DadosNovaDeclaracao and enables, hides, clears or
// refills the choices below it; Ok runs the checks and hands the record over to the
// actions of Grava_NovaDeclaracao.

#include <QDialog>

#include <array>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CampoMascara;
struct RegNovaDeclaracao;

class frmNova : public QDialog {
    Q_OBJECT
  public:
    explicit frmNova(QWidget* parent = nullptr);
    ~frmNova() override;

    // Resets one group of choices and its controls.
    void Limpa_Grupo(int grupo);
    void Configura_FormaTributacao();
    void Atualiza_Trimestres();
    void Expande_Janela(bool visivel);
    void Exibe_SituacaoEspecial();
    void Habilita_Ok();

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;
    void done(int resultado) override;

  private:
    void monta();
    void liga();
    // Runs the field's check when the focus leaves it for another control of the
    // window, whatever the field holds: a masked field that is not full is checked too
    // (its editingFinished is only sent once the mask is full).
    void aoSair(QLineEdit* campo, void (frmNova::*deixado)());
    QString ano() const;
    QString textoForma() const;
    void carregaFormas();
    void carregaQualificacao();
    void carregaPeriodicidade();
    void carregaApuracaoTrimestral();
    void defineFimPeriodo(const QString& ddmm);
    int aviso(const char* codigo, int estilo, const QVariantList& parametros = {});

    // Event handlers, one per choice (Algorithms of the window).
    void situacaoClicada(int indice);
    void eventoEscolhido();
    void retificadoraClicada();
    void cnpjDeixado();
    void refisClicado();
    void formaEscolhida();
    void qualificacaoEscolhida();
    void apuracaoEscolhida();
    void regimeEscolhido(int trimestre);
    void arbitramentoClicado(int trimestre);
    void fichaClicada(int indice);
    void desenquadramentoClicado();
    void inclusaoClicada();
    // Shows or hides the date of the desenquadramento (group 10) or of the Simples
    // inclusion (group 30), with its caption and year: it shows while its box is ticked.
    void Mostra_Data(int grupo, bool mostra);
    void okClicado();
    void recusaOk(const QString& codigo, const QString& controle);
    void cancelarClicado();

    // The date fields and the rectified receipt number: checked while typed and again
    // when left (frmNova_datas.cpp).
    using CriticaData = QString (*)(const RegNovaDeclaracao&, const QString&);
    using AceitaData = void (frmNova::*)(const QString&);
    void ligaCampos();
    bool saidaIgnorada() const;
    void recusa(CampoMascara* campo, const QString& guardado, const QString& codigo);
    void dataDigitada(CampoMascara* campo, QString& guardado, CriticaData critica, AceitaData aceita);
    void dataDeixada(CampoMascara* campo, QString& guardado, CriticaData critica, AceitaData aceita);
    void dataFimEsvaziada(QString& guardado);
    void reciboDigitado();
    void reciboDeixado();
    void dataEventoDigitada();
    void dataEventoDeixada();
    void aceitaDataEvento(const QString& ddmm);
    void periodoInicialDigitado();
    void periodoInicialDeixado();
    void dataDesenquadramentoDigitada();
    void dataDesenquadramentoDeixada();
    void aceitaDataDesenquadramento(const QString& ddmm);
    void dataInclusaoDigitada();
    void dataInclusaoDeixada();
    void aceitaDataInclusao(const QString& ddmm);

    CampoMascara* mskCNPJ_;
    std::array<QRadioButton*, 2> optSituacao_{};
    QFrame* picSitEsp_;
    QComboBox* cboSitEsp_;
    QLabel* lblDataEvento_;
    CampoMascara* TDBMDataEvento_;
    QLabel* lblAnoEvento_;
    QCheckBox* chkRetificadora_;
    QGroupBox* fraRetificadora_;
    CampoMascara* TDBMNu_Retificada_;
    CampoMascara* TDBMPerInicial_;
    QLabel* lblA_;
    QLabel* lblPerFinal_;
    QCheckBox* chkRefis_;
    QCheckBox* chkPaes_;
    QFrame* picDados_;
    QComboBox* cboFormaTributacao_;
    QFrame* picQualificacao_;
    QLabel* lblQualificacao_;
    QComboBox* cboQualificacao_;
    QFrame* picApuracao_;
    QLabel* lblApuracao_;
    QComboBox* cboApuracao_;
    QGroupBox* fraApuraIR_CSLL_;
    std::array<QLabel*, 5> lblTrimestre_{};
    std::array<QComboBox*, 5> cboApuraIR_CSLL_{};
    QGroupBox* fraArbitramento_;
    std::array<QCheckBox*, 5> chkTrimArbitramento_{};
    QFrame* picDesenquadramento_;
    QCheckBox* chkDesenquadramento_;
    CampoMascara* TDBMDataDesenquadramento_;
    QLabel* lblAnoDesenquadramento_;
    QGroupBox* fraInclusaoSimples_;
    QCheckBox* chkInclusaoSimples_;
    CampoMascara* TDBMDataInclusaoSimples_;
    QLabel* lblAnoInclusaoSimples_;
    QGroupBox* FraPJSujeitaAliquota15_;
    std::array<QRadioButton*, 3> optPJSujeitaAliquota15_{};
    QGroupBox* FraOptRTT_;
    std::array<QRadioButton*, 3> optRTT_{};
    std::array<QCheckBox*, 9> chkFichas_{};
    QGroupBox* fraInformacoesEconomicas_;
    std::array<QCheckBox*, 10> chkInformacoesEconomicas_{};
    QCheckBox* chkIsencaoReducao_;
    QCheckBox* chkAtividadeRural_;
    QCheckBox* chkIPI_;
    QCheckBox* chkParticipacaoColigadas_;
    QCheckBox* chkPjComExportadora_;
    QCheckBox* chkEFetuouVendasExportadora_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancelar_;
    QPushButton* cmdAjuda_;

    // The last text of each date field that passed its checks.
    QString guardadoInicio_, guardadoEvento_, guardadoDesenquadramento_, guardadoInclusao_;
    bool carregando_ = false;
    bool fechando_ = false; // the window is closing: its fields' checks on leaving no longer run
    std::vector<std::pair<QObject*, void (frmNova::*)()>> saidas_;
};
