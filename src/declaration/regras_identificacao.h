#pragma once
// The rules that tie a declaration's identification choices to each other, as the
// delivery file's identification record (R01) carries them. The import holds every
// file to them, and the checks of the new-declaration window's Ok hold the choices to
// the same rows, so that the window makes no declaration that its own delivery file
// cannot bring back. Each rule gives the import's message code of its failure.

#include "shell/registros.h"

#include <QString>

#include <initializer_list>
#include <span>

namespace db {
class Banco;
}
struct RegNovaDeclaracao;

// The identification as R01 holds it. The texts are the record's columns: one
// character per flag, the dates DDMM, the quarter fields one digit per quarter.
struct IdentificacaoR01 {
    QString situacao, refis, forma, qualificacao, apuracao;
    QString inicio, fim;
    QString arbitrados, regimes;
    QString opcoes;   // the answers of layout orders 19 to 41, in that order
    QString entidade; // the entity type without blanks
    QString desenquadramento;
    QString csll15, rtt;
    db::Banco* banco = nullptr; // where the per-quarter combinations are looked up

    // The answer of a layout order 19 to 41.
    QString Opcao(int ordem) const { return opcoes.mid(ordem - 19, 1); }
    bool Forma(std::initializer_list<const char*> formas) const;
};

// The option flags of R01 (layout orders 19 to 41, columns 63 to 85) in their order.
extern Fixo<1> RegNovaDeclaracao::*const Opcoes_R01[23];

// The identification that the delivery writer makes of the choices: forms 8 and 9
// carry assessment "0" and no arbitrated quarters, the other forms no regimes.
IdentificacaoR01 Identificacao_Gravada(const RegNovaDeclaracao& d, db::Banco& banco);

// The import's two passes over R01: each field by itself, then the fields together.
enum class PassoR01 { Formato, Consistencia };

struct RegraIdentificacao {
    PassoR01 passo;
    int checagem; // the consistency check's number (0 in the format pass)
    int ordem;    // the layout order of the field the issue names
    // The message code of the failure, or "".
    QString (*critica)(const IdentificacaoR01& r, int ordem);
};

// Every rule, in the order the import runs them.
std::span<const RegraIdentificacao> Regras_Identificacao();

// The first rule the identification breaks, format rules first (the import checks
// the fields together only when each field passed by itself): its code, or "".
QString Primeira_Quebra(const IdentificacaoR01& r);

// A code among the listed ones.
bool Em(const QString& codigo, std::initializer_list<const char*> lista);

// Membership of the delivery layout's lists, shared with the import's format pass.
// A qualification the layout takes ("0" to "3").
bool Qualificacao_Aceita(const QString& qualificacao);
// An entity type the layout takes ("00" to "12", "99").
bool Tipo_Entidade_Aceito(const QString& tipo);
// The entity type against the form of taxation and Refis: "900450" (form 6),
// "900460" or "900465" (form 7 without or with Refis), "900470" (any other form), or "".
QString Critica_Tipo_Entidade(const QString& forma, const QString& refis, const QString& tipo);
