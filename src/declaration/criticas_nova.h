#pragma once
// The rules of the new-declaration window that need no window: the lists its combos
// offer, the completeness check that enables Ok, the checks of its date and receipt
// fields and the checks of Ok. Each check gives the message code of its failure, or an
// empty text when it passes.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {
class Banco;
}
struct RegNovaDeclaracao;

// What the completeness check reads of the window besides the record.
struct EstadoJanelaNova {
    QString cnpj;                 // the CNPJ field's text
    QString dataEvento;           // the event-date field's text (DDMM)
    bool desenquadramento = false;
    QString dataDesenquadramento;
    bool inclusaoSimples = false;
    QString dataInclusao;
    bool csll15Escolhida = false; // one of the two options selected
    bool rttEscolhida = false;
    int opcaoSituacao = 0;        // the year option selected (0 or 1)
};

// The period, form-dependent and receipt part of the check.
bool Dados_Completos(const RegNovaDeclaracao& d);
// The whole check, in its order; true when Ok may be enabled.
bool Ok_Habilitado(const RegNovaDeclaracao& d, const EstadoJanelaNova& e);

// Lists. The statement of the qualification (or entity-type) combo for the form and
// Refis, its values in parametros; an empty text keeps the previous list (form "0").
QString Fonte_Qualificacao(const QString& forma, const QString& refis, QVariantList& parametros);
// The codes that list offers, in its order ("0" among them for the qualifications);
// none for a form without a list. The import holds the identification record to them.
QStringList Codigos_Qualificacao(db::Banco& banco, const QString& forma, const QString& refis);
// The assessment list for the form.
QString Fonte_Periodicidade(const QString& forma);
// The regime codes that quarter q (1 to 4) offers for forms "8" and "9".
QStringList Codigos_ApuracaoTrimestral(const RegNovaDeclaracao& d, int q);

// Field checks. The dates are DDMM texts of the fields.
// The rectified receipt number (twelve digits with two modulo-11 check digits); ""
// for an accepted or empty number, "000055" otherwise.
QString Critica_Recibo(const QString& numero);
// While the field is typed, at four digits.
QString Critica_Data_Evento(const RegNovaDeclaracao& d, const QString& ddmm);
QString Critica_Periodo_Inicial(const RegNovaDeclaracao& d, const QString& ddmm);
QString Critica_Data_Desenquadramento(const RegNovaDeclaracao& d, const QString& ddmm);
QString Critica_Data_Inclusao(const RegNovaDeclaracao& d, const QString& ddmm);
// A DDMM with two-digit day and month that is a valid date of the year.
bool Data_Valida(const QString& ddmm, const QString& ano);

// The checks of Ok on the record as it will be stored (the normal situation's event
// cleared and the period part computed by Calcula_Periodos): the window's code of the
// first failure, or "". Last, the choices as the delivery file would carry them are
// held to the import's rules on the identification (regras_identificacao.h), so that
// the window makes no declaration that its own delivery file cannot bring back; a
// choice they refuse gives "000169", and controle the object name of the window's
// control whose choice to change.
QString Critica_Combinacao(const RegNovaDeclaracao& d, QString* controle = nullptr);

// The control of the new-declaration window that sets the field of a layout order of
// the identification record; an empty text for an order no control sets.
QString Controle_Da_Ordem(int ordem);
