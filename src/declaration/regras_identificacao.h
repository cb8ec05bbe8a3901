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
    QString situacao, evento, refis, forma, qualificacao, apuracao;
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

// A rule the identification breaks: its code and the layout order of the field it
// names; an empty code when none.
struct QuebraIdentificacao {
    QString codigo;
    int ordem = 0;
};
// The first rule the identification breaks, format rules first (the import checks
// the fields together only when each field passed by itself).
QuebraIdentificacao Primeira_Quebra(const IdentificacaoR01& r);

// A code among the listed ones.
bool Em(const QString& codigo, std::initializer_list<const char*> lista);

// The qualification and the entity type are held to the code tables that the
// new-declaration window's list offers (Codigos_Qualificacao), form by form, so that
// the window offers what the import takes back and nothing else passes.
// An event of CB_SITUACAO ("0" the normal year), the list of the window's events.
bool Evento_Aceito(db::Banco& banco, const QString& evento);
// A qualification of CB_QUALIFICACAO.
bool Qualificacao_Aceita(db::Banco& banco, const QString& qualificacao);
// "00" (none) or an entity type of CB_TIPO_ENTIDADE_IMUNES_ISENTAS, of either form.
bool Tipo_Entidade_Aceito(db::Banco& banco, const QString& tipo);
// The qualification against the form and Refis: "900350" for a qualification other
// than "0" that the list of the form and Refis does not offer (forms 6 and 7 have
// rules of their own), or "".
QString Critica_Qualificacao(db::Banco& banco, const QString& forma, const QString& refis, const QString& qualificacao);
// The entity type against the form of taxation and Refis: for forms 6 and 7 a type
// that the form's list with that Refis does not offer gives "900450"
// (form 6), "900460" or "900465" (form 7 without or with Refis); any type but "00"
// under another form gives "900470"; else "".
QString Critica_Tipo_Entidade(db::Banco& banco, const QString& forma, const QString& refis, const QString& tipo);
