#include "delivery/janelas/frmConfirmaGerar.h"

#include "data/banco_dados.h"
#include "delivery/gravacao.h"
#include "delivery/unidades.h"
#include "platform/db/banco.h"
#include "shell/consultas.h"
#include "shell/controles.h"
#include "shell/fichas_declaracao.h"
#include "shell/formularios.h"
#include "shell/mensagens.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

QLabel* Rotulo(const char* nome, QWidget* pai) {
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

const QString TextoUnidade =
    QStringLiteral("Selecione a letra correspondente à unidade desejada para gravação da declaração.");

} // namespace

frmConfirmaGerar::frmConfirmaGerar(QList<qint32> declaracoes, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), declaracoes_(std::move(declaracoes)),
      Timer1_(new QTimer(this)) {
    setObjectName(QStringLiteral("frmConfirmaGerar"));
    // Under a window manager every window has a title bar: this one shows the
    // program's title there.
    setWindowTitle(Titulo_Aplicativo);
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    FraPendencias_ = new QGroupBox(QStringLiteral("Verificando pendências da declaração"));
    FraPendencias_->setObjectName(QStringLiteral("FraPendencias"));
    auto* fra = new QVBoxLayout(FraPendencias_);
    ProEscala_ = new QProgressBar;
    ProEscala_->setObjectName(QStringLiteral("ProEscala"));
    ProEscala_->setRange(0, 100);
    ProEscala_->setTextVisible(false);
    fra->addWidget(ProEscala_);
    // A long company name takes the lines it needs. The rows are a grid: a form layout
    // lays a row that wraps out by the height it measured at another width when it
    // stands at its preferred width, and cuts the name.
    auto* dados = new QGridLayout;
    auto* nome = new RotuloQuebrado(FraPendencias_);
    nome->setObjectName(QStringLiteral("lblNome"));
    const std::pair<const char*, QLabel*> linhas[] = {
        {"Nome Empresarial", nome},
        {"CNPJ", Rotulo("lblCGC", FraPendencias_)},
        {"Ano-calendário", Rotulo("lblAnoCalendario", FraPendencias_)},
        {"Tipo", Rotulo("lblTipo", FraPendencias_)},
    };
    for (int l = 0; l < int(std::size(linhas)); ++l) {
        dados->addWidget(new QLabel(QString::fromUtf8(linhas[l].first), FraPendencias_), l, 0, Qt::AlignLeft | Qt::AlignTop);
        dados->addWidget(linhas[l].second, l, 1);
    }
    dados->setColumnStretch(1, 1);
    fra->addLayout(dados);
    raiz->addWidget(FraPendencias_);
    // Where the declaration goes, a long program folder elided.
    Label1_ = new RotuloCaminho(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    raiz->addWidget(Label1_);
    lblmensagem_ = Rotulo("lblmensagem", this);
    lblmensagem_->setWordWrap(true);
    raiz->addWidget(lblmensagem_);
    fraDrive_ = new QGroupBox(QStringLiteral(" Unidade "));
    fraDrive_->setObjectName(QStringLiteral("fraDrive"));
    auto* drive = new QHBoxLayout(fraDrive_);
    cboUnidade_ = new ListaCaminhos;
    cboUnidade_->setObjectName(QStringLiteral("cboUnidade"));
    drive->addWidget(cboUnidade_);
    raiz->addWidget(fraDrive_);
    panBotoes_ = new QWidget;
    panBotoes_->setObjectName(QStringLiteral("panBotoes"));
    auto* botoes = new QHBoxLayout(panBotoes_);
    botoes->setContentsMargins(0, 0, 0, 0);
    cmdGravar_ = new QPushButton(QStringLiteral("&Gravar"));
    cmdGravar_->setObjectName(QStringLiteral("cmdGravar"));
    cmdExibirpendencias_ = new QPushButton(QStringLiteral("&Pendências"));
    cmdExibirpendencias_->setObjectName(QStringLiteral("cmdExibirpendencias"));
    cmdCancelar_ = new QPushButton(QStringLiteral("&Cancelar"));
    cmdCancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    cmdEncerrar_ = new QPushButton(QStringLiteral("&Encerrar"));
    cmdEncerrar_->setObjectName(QStringLiteral("cmdEncerrar"));
    for (QPushButton* b : {cmdGravar_, cmdExibirpendencias_, cmdCancelar_, cmdEncerrar_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(89); // 1335 twips
        botoes->addWidget(b);
    }
    raiz->addWidget(panBotoes_, 0, Qt::AlignHCenter);
    // With one declaration only the first three buttons show.
    if (declaracoes_.size() == 1) {
        cmdEncerrar_->setEnabled(false);
        cmdEncerrar_->hide();
    }
    connect(cmdGravar_, &QPushButton::clicked, this, Protegido(this, &frmConfirmaGerar::Gravar));
    connect(cmdCancelar_, &QPushButton::clicked, this, Protegido(this, &frmConfirmaGerar::Proxima_Declaracao_Gravar));
    connect(cmdEncerrar_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdExibirpendencias_, &QPushButton::clicked, this, Protegido(this, &frmConfirmaGerar::Pendencias));
    // The unit and the buttons appear once the verification has judged the declaration.
    cmdGravar_->setEnabled(false);
    fraDrive_->hide();
    panBotoes_->hide();
    lblmensagem_->hide();
    // Each declaration is what remains of the command until it is written (Cancelar and
    // Encerrar leave it not written: it may be one the window could not judge).
    for (qint32 id : declaracoes_) {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora from DECLARACAO "
                           "Where In_Declaracao = ?"),
            db::dbOpenSnapshot, {id});
        nomes_ << (rs.Eof() ? QString()
                            : Nome_Da_Declaracao(rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2).toString()));
        A_Fazer(nomes_.last(), {QStringLiteral("a declaração de %1 não foi gravada para entrega"),
                                QStringLiteral("as declarações de %1 não foram gravadas para entrega")});
    }
    Mostra_Declaracao();
    Dimensiona_Externo(this, 6300, 5400);
    Ao_Mudar_Moldura(this, [this] { Dimensiona_Externo(this, 6300, 5400); });
    Centraliza_Form(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setSingleShot(true);
    connect(Timer1_, &QTimer::timeout, this, [this] {
        // A failure that cuts the verification short is shown and the window closes.
        if (!Executa_Operacao([this] {
                CarregaUnidades();
                VerificaDeclaracaoGravar();
            }))
            done(QDialog::Rejected);
    });
    Timer1_->start(200);
}

void frmConfirmaGerar::Progresso(int valor) { ProEscala_->setValue(valor); }
void frmConfirmaGerar::Legenda(const QString& texto) { FraPendencias_->setTitle(texto); }
void frmConfirmaGerar::Cede() { Cede_Eventos(false); }

void frmConfirmaGerar::reject() {
    Executa_Operacao([&] {
        // Esc acts as Cancel while it is enabled.
        if (cmdCancelar_->isEnabled() && panBotoes_->isVisible())
            Proxima_Declaracao_Gravar();
    });
}

void frmConfirmaGerar::Mostra_Declaracao() {
    if (atual_ >= declaracoes_.size())
        return;
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {declaracoes_[atual_]});
    if (!rs.Eof())
        Exibe_Dados_Declaracao(this, rs);
}

void frmConfirmaGerar::CarregaUnidades() {
    cboUnidade_->clear();
    const QList<entrega::Unidade> unidades = entrega::Unidades_Entrega();
    for (const entrega::Unidade& u : unidades)
        cboUnidade_->addItem(u.texto, u.caminho);
    cboUnidade_->setCurrentIndex(entrega::Unidade_Proposta(unidades));
    cmdGravar_->setEnabled(false);
}

// The declaration made the open one, with its sheet list; false (the reason shown, the
// open declaration as it was) when it could not be read whole. A verification of a
// declaration not loaded would check another one, or none of its sheets.
bool frmConfirmaGerar::CarregaDeclaracao(qint32 id) {
    const RegDeclaracao antes = Declaracao_Atual;
    try {
        return Etapa(QStringLiteral("ler a declaração de %1").arg(nomes_.value(atual_)), [&] {
            Mostra_Declaracao();
            db::Recordset rs = Banco_Dados.OpenRecordset(
                QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"), db::dbOpenSnapshot, {id});
            if (rs.Eof())
                return false;
            Carrega_Declaracao_Atual(rs);
            Monta_Fichas_Declaracao();
            return true;
        });
    } catch (const db::Erro&) {
        Declaracao_Atual = antes;
        Avisa_Falha(Texto_Da_Falha(std::current_exception()), Titulo_Aplicativo);
        return false;
    }
}

void frmConfirmaGerar::VerificaDeclaracaoGravar() {
    // Until the user writes it, the declaration is one the command has not written
    // (A_Fazer): a verification stored and a later step failing leave it to be written.
    Verifica_E_Mostra();
}

void frmConfirmaGerar::Verifica_E_Mostra() {
    // Nothing of the last declaration's verdict stays while this one is judged.
    cmdGravar_->setEnabled(false);
    fraDrive_->setEnabled(false);
    FraPendencias_->setVisible(true);
    TelaAtual().Ampulheta(true);
    const qint32 id = declaracoes_[atual_];
    const bool carregada = CarregaDeclaracao(id);
    cmdCancelar_->setEnabled(true);
    fraDrive_->hide();
    panBotoes_->hide();
    lblmensagem_->hide();
    Cede();
    TotalErros = 0;
    TotalAvisos = 0;
    ProEscala_->setValue(0);
    // The run replaces the earlier issue list inside its own transaction: a run cut
    // short keeps it. A declaration not loaded is not verified, and not written.
    if (carregada)
        VerificaPendencias(*this);
    const VereditoVerificacao v = Veredito_Verificacao();
    const bool concluida = carregada && v.concluida && v.declaracao == id;
    const bool grava = concluida && v.PermiteGravar(id);
    // The unit is asked for only where there is a choice.
    const QString pedeUnidade = cboUnidade_->count() > 1 ? QLatin1Char(' ') + TextoUnidade : QString();
    cmdGravar_->setEnabled(grava);
    fraDrive_->setEnabled(grava);
    cmdExibirpendencias_->setEnabled(concluida && TotalErros + TotalAvisos > 0);
    if (!concluida)
        lblmensagem_->setText(QString());
    else if (TotalErros > 0)
        lblmensagem_->setText(
            QStringLiteral("A declaração examinada apresenta erros que impedem a sua gravação para entrega à ZOL."));
    else if (TotalAvisos > 0)
        lblmensagem_->setText(QStringLiteral("A declaração examinada apresenta pendências que não impedem sua entrega "
                                             "à ZOL. Verificar se tais pendências se aplicam à situação específica do "
                                             "declarante.") +
                              pedeUnidade);
    else
        lblmensagem_->setText(pedeUnidade.trimmed());
    FraPendencias_->setTitle(QStringLiteral("Verificando pendências da declaração"));
    fraDrive_->show();
    panBotoes_->show();
    lblmensagem_->show();
    Botao_Pronto();
    TelaAtual().Ampulheta(false);
    // A run cut short was told: the window shows the declaration as it had it, and does
    // not read it again to tell the same failure twice.
    if (concluida)
        Etapa(QStringLiteral("mostrar a declaração verificada"), [this] { Mostra_Declaracao(); });
    // The message and the unit take their room: the window grows where it must.
    Dimensiona_Externo(this, 6300, 5400);
}

void frmConfirmaGerar::Gravar() {
    panBotoes_->hide();
    panBotoes_->setEnabled(false);
    Cede();
    entrega::ProgressoGravacao progresso;
    progresso.fase = [this](const QString& t) { FraPendencias_->setTitle(t); };
    progresso.alvo = [this](const QString& t) { Label1_->setText(t); };
    progresso.barra = [this](double v) {
        ProEscala_->setValue(int(v));
        Cede();
    };
    const qint32 id = declaracoes_[atual_];
    // The declaration is done once its file is in place (the writer says so as it is).
    Etapa(QStringLiteral("gravar a declaração para entrega"), [&] {
        entrega::GravarDisqueteZOL(id, cboUnidade_->currentData().toString(), Veredito_Verificacao(), progresso);
    });
    panBotoes_->setEnabled(true);
    panBotoes_->show();
    if (entrega::Gravacao_Cancelada != 0) {
        entrega::Gravacao_Cancelada = 0;
        Botao_Pronto();
        return; // another unit may be chosen
    }
    Proxima_Declaracao_Gravar();
}

// The verdict on each declaration comes ready for the keyboard, the next one's as the
// first: the panel's buttons were hidden while the declaration was judged, which left
// the window with no control focused, so Enter, Space and the access keys would do
// nothing until a Tab or a click. The first button that acts on the verdict takes the
// focus inside the window (the window itself is not brought forward): Gravar where the
// declaration may be written, else Pendências, else Cancelar.
void frmConfirmaGerar::Botao_Pronto() {
    for (QPushButton* b : {cmdGravar_, cmdExibirpendencias_, cmdCancelar_})
        if (b->isEnabled() && b->isVisibleTo(this)) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void frmConfirmaGerar::Proxima_Declaracao_Gravar() {
    ++atual_;
    Label1_->clear();
    if (atual_ < declaracoes_.size())
        VerificaDeclaracaoGravar();
    else
        accept();
}

void frmConfirmaGerar::Pendencias() {
    const auto& janelas = Registro().janelas;
    if (auto it = janelas.find(QStringLiteral("frmVerifica")); it != janelas.end()) {
        std::unique_ptr<QDialog> lista(it->second(this));
        lista->setWindowModality(Qt::ApplicationModal);
        lista->exec();
    }
}
