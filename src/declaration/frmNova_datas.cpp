// The new-declaration window: its date fields and the rectified receipt number. A date
// is checked as its fourth digit is typed and, when it passes, taken at once, so the
// completeness check sees it and Ok needs no other click; leaving the field checks
// again only a text that was not taken while typed. A refused text gives way to the
// last one taken, which keeps the focus.

#include "declaration/criticas_nova.h"
#include "declaration/frmNova.h"
#include "declaration/nova_declaracao.h"
#include "data/banco_dados.h"
#include "data/criticas.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"
#include "shell/protecao.h"

#include <QPushButton>

void frmNova::ligaCampos() {
    connect(TDBMNu_Retificada_, &QLineEdit::textChanged, this, Protegido(this, &frmNova::reciboDigitado));
    aoSair(TDBMNu_Retificada_, &frmNova::reciboDeixado);
    connect(TDBMDataEvento_, &QLineEdit::textEdited, this, Protegido(this, &frmNova::dataEventoDigitada));
    aoSair(TDBMDataEvento_, &frmNova::dataEventoDeixada);
    connect(TDBMPerInicial_, &QLineEdit::textEdited, this, Protegido(this, &frmNova::periodoInicialDigitado));
    aoSair(TDBMPerInicial_, &frmNova::periodoInicialDeixado);
    connect(TDBMDataDesenquadramento_, &QLineEdit::textEdited, this,
            Protegido(this, &frmNova::dataDesenquadramentoDigitada));
    aoSair(TDBMDataDesenquadramento_, &frmNova::dataDesenquadramentoDeixada);
    connect(TDBMDataInclusaoSimples_, &QLineEdit::textEdited, this, Protegido(this, &frmNova::dataInclusaoDigitada));
    aoSair(TDBMDataInclusaoSimples_, &frmNova::dataInclusaoDeixada);
}

// A field's check on leaving is skipped when the field is left for Cancelar, while a
// message box (which takes the focus) is up, and when the window closes.
bool frmNova::saidaIgnorada() const {
    return fechando_ || Exibindo_Mensagem || cmdCancelar_->hasFocus();
}

// The refused text gives way to the last one taken before the message shows, so the
// box taking the focus finds nothing left to check; the focus comes back afterwards.
void frmNova::recusa(CampoMascara* campo, const QString& guardado, const QString& codigo) {
    campo->SetValue(guardado);
    aviso(codigo.toLatin1().constData(), vbCritical);
    campo->setFocus();
    Habilita_Ok();
}

// A date typed to its fourth digit is checked and, when it passes, taken; a date typed
// over a selection is whole only once the blanks the selection left are filled.
void frmNova::dataDigitada(CampoMascara* campo, QString& guardado, CriticaData critica, AceitaData aceita) {
    const QString v = campo->Value().trimmed();
    if (campo->Preenchido() && v != guardado) {
        const QString erro = critica(DadosNovaDeclaracao, v);
        if (!erro.isEmpty())
            return recusa(campo, guardado, erro);
        (this->*aceita)(v);
    }
    Habilita_Ok();
}

// A date left with a text: checked and taken unless it was taken while typed.
void frmNova::dataDeixada(CampoMascara* campo, QString& guardado, CriticaData critica, AceitaData aceita) {
    const QString v = campo->Value().trimmed();
    if (v == guardado)
        return Habilita_Ok();
    const QString erro = critica(DadosNovaDeclaracao, v);
    if (!erro.isEmpty())
        return recusa(campo, guardado, erro);
    (this->*aceita)(v);
}

// ---- rectified receipt number

// The record holds the number only while the field holds a whole number that passes
// its check; a refusal waits until the field is left.
void frmNova::reciboDigitado() {
    const QString n = TDBMNu_Retificada_->Value().trimmed();
    const bool aceito = n.size() == 12 && Critica_Recibo(n).isEmpty();
    DadosNovaDeclaracao.Nu_RecDecRetificada = aceito ? n : QString();
    Habilita_Ok();
}

void frmNova::reciboDeixado() {
    if (saidaIgnorada())
        return;
    const QString n = TDBMNu_Retificada_->Value().trimmed();
    if (n.isEmpty()) {
        DadosNovaDeclaracao.Nu_RecDecRetificada = QString();
    } else if (!Critica_Recibo(n).isEmpty()) {
        DadosNovaDeclaracao.Nu_RecDecRetificada = QString();
        TDBMNu_Retificada_->clear();
        aviso("000055", vbCritical);
        TDBMNu_Retificada_->setFocus();
    } else {
        DadosNovaDeclaracao.Nu_RecDecRetificada = n;
    }
    Habilita_Ok();
}

// ---- event date

void frmNova::dataEventoDigitada() {
    dataDigitada(TDBMDataEvento_, guardadoEvento_, Critica_Data_Evento, &frmNova::aceitaDataEvento);
}

void frmNova::aceitaDataEvento(const QString& v) {
    DadosNovaDeclaracao.Da_Evento = v + AnoExercicioAtual;
    guardadoEvento_ = v;
    if (TDBMDataDesenquadramento_->Value().trimmed().isEmpty() &&
        TDBMDataInclusaoSimples_->Value().trimmed().isEmpty())
        defineFimPeriodo(v);
    carregaApuracaoTrimestral();
    Habilita_Ok();
}

void frmNova::dataEventoDeixada() {
    if (saidaIgnorada())
        return;
    if (!TDBMDataEvento_->Value().trimmed().isEmpty())
        return dataDeixada(TDBMDataEvento_, guardadoEvento_, Critica_Data_Evento, &frmNova::aceitaDataEvento);
    DadosNovaDeclaracao.Da_Evento = "00000000";
    if (TDBMDataDesenquadramento_->Value().trimmed().isEmpty() &&
        TDBMDataInclusaoSimples_->Value().trimmed().isEmpty())
        defineFimPeriodo(QStringLiteral("3112"));
    guardadoEvento_.clear();
    Habilita_Ok();
}

// ---- period start: checked while typed, taken on leaving (taking it lays the form of
// taxation out again, which resets every choice below it)

void frmNova::periodoInicialDigitado() {
    const QString v = TDBMPerInicial_->Value().trimmed();
    if (v.isEmpty() && !guardadoInicio_.isEmpty()) {
        if (Data_Valida(guardadoInicio_, ano()))
            TDBMPerInicial_->SetValue(guardadoInicio_);
        else
            Expande_Janela(false);
    } else if (TDBMPerInicial_->Preenchido()) {
        const QString erro = Critica_Periodo_Inicial(DadosNovaDeclaracao, v);
        if (!erro.isEmpty())
            return recusa(TDBMPerInicial_, guardadoInicio_, erro);
    }
    Habilita_Ok();
}

void frmNova::periodoInicialDeixado() {
    // Leaving for the help only shows the help.
    if (saidaIgnorada() || cmdAjuda_->hasFocus())
        return;
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    const QString v = TDBMPerInicial_->Value().trimmed();
    if (v == guardadoInicio_ && !v.isEmpty())
        return;
    if (v.isEmpty()) {
        if (Data_Valida(guardadoInicio_, ano())) {
            TDBMPerInicial_->SetValue(guardadoInicio_);
            return;
        }
        Expande_Janela(false);
    } else {
        const QString erro = Critica_Periodo_Inicial(d, v);
        if (!erro.isEmpty())
            return recusa(TDBMPerInicial_, guardadoInicio_, erro);
        // A start other than 01/01 is taken, and the focus stays in the field to be seen.
        const bool avisa = v != QLatin1String("0101") && v != d.Da_Periodo_Inicial.trimmed();
        d.Da_Periodo_Inicial = v;
        if (v != guardadoInicio_)
            Atualiza_Trimestres();
        guardadoInicio_ = v;
        if (avisa)
            aviso("000050", vbInformation);
        Expande_Janela(true);
        if (avisa)
            TDBMPerInicial_->setFocus();
    }
    Configura_FormaTributacao();
    Habilita_Ok();
}

// ---- desenquadramento date (forms 6 and 7) and Simples inclusion date (the other forms):
// both kept in Da_Desenquadramento, both moving the period's end

// Emptied: the period ends at the event, or on 31/12.
void frmNova::dataFimEsvaziada(QString& guardado) {
    const QString evento = TDBMDataEvento_->Value().trimmed();
    defineFimPeriodo(evento.size() == 4 ? evento : QStringLiteral("3112"));
    guardado.clear();
    DadosNovaDeclaracao.Da_Desenquadramento = "00000000";
    Habilita_Ok();
}

void frmNova::dataDesenquadramentoDigitada() {
    dataDigitada(TDBMDataDesenquadramento_, guardadoDesenquadramento_, Critica_Data_Desenquadramento,
                 &frmNova::aceitaDataDesenquadramento);
}

// The date becomes the period's end.
void frmNova::aceitaDataDesenquadramento(const QString& v) {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    d.Da_Desenquadramento = v + ano();
    guardadoDesenquadramento_ = v;
    if (d.Da_Periodo_Final.texto() != v)
        aviso("000095", vbInformation);
    defineFimPeriodo(v);
    Habilita_Ok();
}

void frmNova::dataDesenquadramentoDeixada() {
    if (saidaIgnorada())
        return;
    if (TDBMDataDesenquadramento_->Value().trimmed().isEmpty())
        return dataFimEsvaziada(guardadoDesenquadramento_);
    dataDeixada(TDBMDataDesenquadramento_, guardadoDesenquadramento_, Critica_Data_Desenquadramento,
                &frmNova::aceitaDataDesenquadramento);
}

void frmNova::dataInclusaoDigitada() {
    dataDigitada(TDBMDataInclusaoSimples_, guardadoInclusao_, Critica_Data_Inclusao, &frmNova::aceitaDataInclusao);
}

// The day before the inclusion becomes the period's end.
void frmNova::aceitaDataInclusao(const QString& v) {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    const QString anterior = Dia_Anterior(v.left(2), v.mid(2, 2), ano());
    d.Da_Desenquadramento = v + ano();
    guardadoInclusao_ = v;
    if (d.Da_Periodo_Final.texto() != anterior) {
        aviso("000230", vbInformation);
        defineFimPeriodo(anterior);
    }
    Habilita_Ok();
}

void frmNova::dataInclusaoDeixada() {
    if (saidaIgnorada())
        return;
    if (TDBMDataInclusaoSimples_->Value().trimmed().isEmpty())
        return dataFimEsvaziada(guardadoInclusao_);
    dataDeixada(TDBMDataInclusaoSimples_, guardadoInclusao_, Critica_Data_Inclusao, &frmNova::aceitaDataInclusao);
}
