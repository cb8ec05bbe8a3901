/*
 * Checks the successor companies typed for a special situation and describes their grid. The event
 * of Declaracao_Atual steers it: Evento_Sucessora_Unica is asked again on each check, on each new
 * row's defaults and before an inclusion, so the rules follow the event as it stands at that
 * moment. Critica_Sucessora judges the whole entry, Critica_CNPJ_Sucessora only the CNPJ, and both
 * leave the repetition test to Repetida.
 */
#include "special_sheets/ds_rotinas.h"

#include "data/caches.h"
#include "data/criticas.h"
#include "shell/consultas.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"

namespace {

FalhaCritica F(const char* codigo, const char* campo) { return {QLatin1String(codigo), QLatin1String(campo), {}}; }

// The rule of step 9: another successor with the same root, or a second one where
// the event allows one.
bool Repetida(ListaRegistros& lista, const QString& cnpj) {
    // With a single-successor event the CNPJ is not looked at: a row already present blocks an
    // inclusion, while in other modes the existing row can still be saved.
    if (Evento_Sucessora_Unica())
        return lista.Modo() == ModoIncluir && Existe_Sucessora(lista);
    // Fewer than 8 characters hold no complete root to compare.
    if (cnpj.size() < 8)
        return false;
    // Only the root counts, so 12345678000195 clashes with another row whose CNPJ begins with
    // 12345678, whatever its branch.
    return lista.Existe_Outra(QStringLiteral("substr(Nu_CNPJ_Sucessora, 1, 8) = ?"), {cnpj.left(8)});
}

} // namespace

bool Evento_Sucessora_Unica() {
    const QString e = Declaracao_Atual.In_Evento.trimmed();
    return e == QLatin1String("2") || e == QLatin1String("3");
}

bool Existe_Sucessora(const ListaRegistros& lista) { return lista.Linhas() > 0; }

std::optional<FalhaCritica> Critica_Sucessora(ListaRegistros& lista, const QVariantMap& c) {
    const QString cnpj = c.value(QStringLiteral("Nu_CNPJ_Sucessora")).toString().trimmed();
    const QString nome = c.value(QStringLiteral("No_Empresarial")).toString().trimmed();
    if (cnpj.isEmpty())
        return F("530010", "Nu_CNPJ_Sucessora");
    if (!ValidaCNPJ(cnpj))
        return F("530020", "Nu_CNPJ_Sucessora");
    if (cnpj.left(8) == Declaracao_Atual.Nu_CNPJ.texto().left(8))
        return F("530030", "Nu_CNPJ_Sucessora");
    if (nome.isEmpty())
        return F("530050", "No_Empresarial");
    if (TamanhoSemBrancos(nome) < 4)
        return F("530060", "No_Empresarial");
    if (ClassificaCaracteres(nome) == 1)
        return F("530070", "No_Empresarial");
    // Events "2" and "3" take no percentage, so the 0 put in by the row defaults must not be
    // refused here.
    if (!Evento_Sucessora_Unica()) {
        const QVariant p = c.value(QStringLiteral("Va_Percentual_Patrimonio_Liquido"));
        motor::Valor v;
        // DeCampo throws when it cannot turn the field into a value; that gets the same code as a
        // percentage that is too high.
        try {
            v = motor::Valor::DeCampo(p);
        } catch (const motor::FalhaCalculo&) {
            return F("530090", "Va_Percentual_Patrimonio_Liquido");
        }
        if (v == motor::Valor())
            return F("530080", "Va_Percentual_Patrimonio_Liquido");
        // The bound itself is refused: 99.99 passes and 100 does not.
        if (v >= motor::Valor::DeInteiro(100))
            return F("530090", "Va_Percentual_Patrimonio_Liquido");
    }
    if (Repetida(lista, cnpj))
        return F("530040", "Nu_CNPJ_Sucessora");
    return std::nullopt;
}

std::optional<FalhaCritica> Critica_CNPJ_Sucessora(ListaRegistros& lista, const QString& cnpj) {
    const QString n = cnpj.trimmed();
    if (n.isEmpty())
        return std::nullopt;
    if (!ValidaCNPJ(n))
        return F("530020", "Nu_CNPJ_Sucessora");
    // The declarant's own root is not tested at this point; Critica_Sucessora refuses it with
    // "530030" when the whole entry is checked.
    if (Repetida(lista, n))
        return F("530040", "Nu_CNPJ_Sucessora");
    return std::nullopt;
}

QString Titulo_Evento() {
    return QStringLiteral("Evento: ") + Nome_Situacao(Declaracao_Atual.In_Evento.trimmed(), 1);
}

QString Titulo_Data_Evento() {
    return QStringLiteral("Data do Evento: ") +
           Formata_Arroba(Declaracao_Atual.Da_Evento.trimmed(), QLatin1String(MascaraData));
}

// Uses the same limit as Rolagem_Sucessoras, so the column loses 300 twips exactly when the list
// starts to scroll: 19 rows give 5300, 20 give 5000. Change both together.
double Largura_Nome_Sucessora(int linhas) { return linhas >= 20 ? 5000 : 5300; }

bool Rolagem_Sucessoras(int linhas) { return linhas >= 20; }

Familia Familia_DS() {
    Familia f;
    f.tag = QStringLiteral("DS01");
    f.modo = &Modo_DS;
    // The fixed name serves only while the table cache has no entry for the sheet.
    f.tabela = TabelasPorFicha[53].isEmpty() ? QStringLiteral("PJ_DADOS_SUCESSORAS") : TabelasPorFicha[53];
    f.campoOrdem = QStringLiteral("N");
    f.ordem = QStringLiteral("Va_Percentual_Patrimonio_Liquido Desc");
    f.limite = 999;
    using C = ColunaGrade;
    f.colunas = {{"N", "Ordem", 700, C::Texto},
                 {"Nu_CNPJ_Sucessora", "CNPJ da Sucessora", 2400, C::Evento},
                 {"No_Empresarial", "Nome Empresarial", Largura_Nome_Sucessora(0), C::Texto},
                 {"Va_Percentual_Patrimonio_Liquido", "Percentual do Patrimônio Líquido", 2200, C::Standard}};
    f.padroes = [](QVariantMap& l) {
        l.insert("In_Evento", Declaracao_Atual.In_Evento.trimmed());
        l.insert("Da_Evento", Declaracao_Atual.Da_Evento.trimmed());
        if (Evento_Sucessora_Unica())
            l.insert("Va_Percentual_Patrimonio_Liquido", 0.0);
    };
    f.critica = [](ListaRegistros& lista, const QVariantMap& campos) { return Critica_Sucessora(lista, campos); };
    // Same rule as in Repetida, applied before an inclusion begins rather than when the entry is
    // checked.
    f.podeIncluir = [](const ListaRegistros& lista) { return !Evento_Sucessora_Unica() || !Existe_Sucessora(lista); };
    return f;
}
