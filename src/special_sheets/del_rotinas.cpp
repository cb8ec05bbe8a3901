/*
 * Describes the list of electoral donations to the shared list code, with an entry check that also
 * compares the entry with the other rows. The check validates the beneficiary's CNPJ, then its
 * kind, then the form of donation and last the amount, and stops at the first failure. A
 * beneficiary may appear in several rows, provided its kind stays the same and each form is used
 * once.
 */
#include "special_sheets/del_rotinas.h"

#include "data/criticas.h"
#include "shell/registros.h"
#include "special_sheets/criticas_lista.h"

namespace {

const QString CNPJ = QStringLiteral("Nu_CNPJ_Beneficiario");
const QString Tipo = QStringLiteral("Co_Tipo_Beneficiario");
const QString Forma = QStringLiteral("Co_Forma_Doacao");
const QString Valor = QStringLiteral("Valor");

std::optional<FalhaCritica> Critica_DEL(ListaRegistros& lista, const QVariantMap& c) {
    const QString cnpj = Texto(c, CNPJ);
    if (cnpj.isEmpty())
        return Falha("570010", CNPJ);
    if (!ValidaCNPJ(cnpj))
        return Falha("570020", CNPJ);
    // The first eight digits identify the company and the rest its branch, so a donation to any
    // establishment of the declaring company is refused.
    if (cnpj.left(8) == QString(Declaracao_Atual.Nu_CNPJ).trimmed().left(8))
        return Falha("570030", CNPJ);
    const QString tipo = Texto(c, Tipo);
    if (tipo.toLongLong() == 0)
        return Falha("570040", Tipo);
    const QString forma = Texto(c, Forma);
    // Three levels: the CNPJ listed elsewhere must keep its kind; then the form; then
    // the CNPJ, kind and form together are unique. The item being changed is left out
    // of the search itself, so that every other row counts wherever it stands.
    const QVariant ordem = lista.Ordem_Em_Edicao();
    // With no row being edited the excluded number is -1, meant to match no row, so that a new
    // entry is compared with the whole list.
    const qint64 esta = ordem.isNull() ? -1 : ordem.toLongLong();
    const auto Outra = [&lista, esta](const QString& criterio, QVariantList parametros) {
        parametros << esta;
        return lista.Existe_Outra(criterio + QStringLiteral(" And N <> ?"), parametros);
    };
    if (Outra(QStringLiteral("Nu_CNPJ_Beneficiario = ?"), {cnpj})) {
        // Say another row holds this CNPJ with kind 1 and form 1. Kind 2 fails here, kind 1 with
        // form 1 fails as a duplicate below, and kind 1 with form 2 goes on to the amount. Where
        // the edited row is the only one with its CNPJ, this branch is not entered and its kind
        // can change freely.
        if (!Outra(QStringLiteral("Nu_CNPJ_Beneficiario = ? And Co_Tipo_Beneficiario = ?"), {cnpj, tipo}))
            return Falha("570070", Tipo);
        if (forma.toLongLong() == 0)
            return Falha("570050", Forma);
        if (Outra(QStringLiteral("Nu_CNPJ_Beneficiario = ? And Co_Tipo_Beneficiario = ? And Co_Forma_Doacao = ?"),
                  {cnpj, tipo, forma}))
            return Falha("570080", Forma);
    } else if (forma.toLongLong() == 0) {
        return Falha("570050", Forma);
    }
    if (Zero(c, Valor))
        return Falha("570060", Valor);
    return std::nullopt;
}

} // namespace

Familia Familia_DEL() {
    Familia f;
    f.tag = QStringLiteral("DEL01");
    f.modo = &Modo_DEL;
    f.tabela = QStringLiteral("PJ_DOACOES_ELEITORAIS");
    f.ordem = QStringLiteral("Co_Tipo_Beneficiario, Nu_CNPJ_Beneficiario");
    f.limite = 999;
    f.colunas = {{"N", "Ordem", 600},
                 {CNPJ, "CNPJ do Beneficiário", 2200, ColunaGrade::Evento},
                 {Tipo, "Tipo de Beneficiário", 2200, ColunaGrade::Evento},
                 {Forma, "Forma de Doação", 2400, ColunaGrade::Evento},
                 {Valor, "Valor", 2000, ColunaGrade::Evento}};
    f.critica = Critica_DEL;
    return f;
}
