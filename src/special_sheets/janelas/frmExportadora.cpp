/*
 * Serves two sheets with one class: the factories at the end supply the family, the names and the
 * list of amounts, and the constructor builds the panel from them. The row hooks set the
 * remembered CNPJ and NCM, which Critica_Saida hands to the check together with a message code for
 * the sheet.
 */
#include "special_sheets/janelas/frmExportadora.h"

#include "data/criticas.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "special_sheets/exportadora_rotinas.h"
#include "special_sheets/janelas/campos_lista.h"

frmExportadora::frmExportadora(Familia familia, const QString& nomeJanela, const QString& nomeGrade,
                               const char* nomeCNPJ, const QString& rotuloCNPJ, const QList<Valor>& campos,
                               QWidget* pai)
    : frmListaRegistros(std::move(familia), nomeJanela, nomeGrade, pai) {
    cnpj = Campo_Mascara(nomeCNPJ, QStringLiteral("99\\.999\\.999\\/9999\\-99"), Picture3);
    TDBMCo_NCM = Campo_Mascara("TDBMCo_NCM", QStringLiteral("9999\\.99\\.99"), Picture3);
    // The CNPJ's column name differs between the sheets, so it comes from the second entry (index
    // 1) of the family's columns; reordering those columns would bind the field elsewhere.
    Vincula(cnpj, Lista().Descricao().colunas.value(1).campo, rotuloCNPJ, 0, 0);
    Vincula(TDBMCo_NCM, QStringLiteral("Co_NCM"), QStringLiteral("Código NCM"), 0, 1);
    int i = 0;
    // The amounts share position 1 and take 0, 1 and so on beside it. They are also kept in
    // valores, so that Apos_Incluir can zero them whatever their number.
    for (const Valor& v : campos) {
        CampoNumero* c = Campo_Valor(v.nome, Picture3);
        Vincula(c, QLatin1String(v.campo), QString::fromUtf8(v.rotulo), 1, i++);
        valores << c;
    }
    Inicia();
}

void frmExportadora::Apos_Incluir() {
    for (CampoNumero* c : valores)
        c->SetValue(0);
    cnpjValido_.clear();
    ncmValido_.clear();
}

void frmExportadora::Apos_Alterar() {
    cnpjValido_ = cnpj->Value();
    ncmValido_ = TDBMCo_NCM->Value();
}

bool frmExportadora::Critica_Saida(QWidget* controle) {
    const QString& tag = Lista().Descricao().tag;
    // Tag COM01 gives codes 580020 for the CNPJ and 580050 for the NCM; another tag gives 590020
    // and 590050.
    const QString ficha = tag == QLatin1String("COM01") ? QStringLiteral("58") : QStringLiteral("59");
    const QString& modo = Lista().Modo();
    if (controle == cnpj)
        return Critica_Ao_Sair(cnpj, cnpjValido_, ValidaCNPJ, ficha + QStringLiteral("0020"), tag, modo);
    if (controle == TDBMCo_NCM)
        return Critica_Ao_Sair(TDBMCo_NCM, ncmValido_, NCM_Valido, ficha + QStringLiteral("0050"), tag, modo);
    return true;
}

// The window is created without a parent, so the caller must own it.
frmExportadora* Nova_PjComExportadora() {
    return new frmExportadora(Familia_COM_EXP(), QStringLiteral("frmPjComExportadora"),
                              QStringLiteral("TDBG_PJ_COM_EXPORTADORA"), "TDBMNu_CNPJ",
                              QStringLiteral("CNPJ do Produtor/Vendedor"),
                              {{"TDBNValor_Compra", "Valor_Compra", "Valor da Compra"},
                               {"TDBNValor_Exportado", "Valor_Exportado", "Valor da Exportação"}});
}

frmExportadora* Nova_EfetuouVendasExportadora() {
    return new frmExportadora(Familia_VC(), QStringLiteral("frmEfetuouVendasExportadora"),
                              QStringLiteral("TDBGVC_VendasExportadora"), "TDBMNu_CNPJ_CE",
                              QStringLiteral("CNPJ da Comercial Exportadora"),
                              {{"TDBNVa_Venda", "Va_Venda", "Valor da Venda"}});
}
