/*
 * Builds the entry windows of the amounts by country from the grid description each family
 * carries, so one class serves several sheets. The constructor loads the country table, binds the
 * country combo, then makes and binds a number field for each amount column, and calls Inicia once
 * all are bound. The functions at the end pair a family with its window and grid names.
 */
#include "special_sheets/janelas/frmValoresPais.h"

#include "shell/consultas.h"
#include "shell/registros.h"
#include "special_sheets/janelas/campos_lista.h"
#include "special_sheets/valores_pais_rotinas.h"

#include <QKeyEvent>
#include <QLabel>

frmValoresPais::frmValoresPais(Familia familia, const QString& nomeJanela, const QString& nomeGrade, QWidget* pai)
    : frmListaRegistros(std::move(familia), nomeJanela, nomeGrade, pai) {
    // Every country, Brazil too.
    Carrega_Tabela_Codigos(daPais_, QStringLiteral("CB_PAIS"), QStringLiteral("1"));
    cmbPais = Campo_Combo("cmbPais", daPais_, QStringLiteral("No_Pais"), QStringLiteral("Co_Pais"), Picture3);
    Vincula(cmbPais, QStringLiteral("Co_Pais"), QStringLiteral("País"), 0, 0);
    const QList<ColunaGrade>& colunas = Lista().Descricao().colunas;
    // Counts the amount columns alone, so a skipped column leaves no gap in the panel.
    int i = 0;
    for (const ColunaGrade& c : colunas) {
        if (!Lista().Descricao().colunasValor.contains(c.campo))
            continue;
        // The field of the plant varieties' column keeps its own name.
        const QString nome = c.campo == QLatin1String("Va_Direitos_Cultivares")
                                 ? QStringLiteral("TDBNVa_Direitos_Rel_Cultivares")
                                 : QStringLiteral("TDBN") + c.campo;
        CampoNumero* campo = Campo_Valor(nome.toLatin1().constData(), Picture3);
        // Two fields to a row, below the country in row 0: i = 0 goes to row 1, column 0; i = 1 to
        // row 1, column 1; i = 2 to row 2, column 0.
        Vincula(campo, c.campo, c.titulo, 1 + i / 2, i % 2);
        // The long captions wrap over their field where the column is narrow.
        if (auto* rotulo = Picture3->findChild<QLabel*>(QStringLiteral("lbl") + nome))
            rotulo->setWordWrap(true);
        valores << campo;
        ++i;
    }
    Inicia();
}

// A new record starts with zero in each amount field; the country is not set here.
void frmValoresPais::Apos_Incluir() {
    for (CampoNumero* c : valores)
        c->SetValue(0);
}

// Returning true consumes the key press before the combo sees it; everything else goes on to the
// base class's filter.
bool frmValoresPais::eventFilter(QObject* objeto, QEvent* evento) {
    // F4 does not open the country list.
    if (objeto == cmbPais && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F4)
        return true;
    return frmListaRegistros::eventFilter(objeto, evento);
}

frmValoresPais* Nova_Rendimentos_Relativos() {
    return new frmValoresPais(Familia_PR(QStringLiteral("43")), QStringLiteral("frmRendimentosRelativos"),
                              QStringLiteral("TDBGServicos"));
}

frmValoresPais* Nova_Pagamentos_Remessas() {
    return new frmValoresPais(Familia_PR(QStringLiteral("45")), QStringLiteral("frmPagamentosRemessas"),
                              QStringLiteral("TDBGServicos"));
}

// The sheet is read from Ficha_Corrente at the moment of the call, so it must be set before the
// window is made.
frmValoresPais* Nova_Royalties() {
    return new frmValoresPais(Familia_RO(Ficha_Corrente), QStringLiteral("frmRoyaltiesRecebidosPagos"),
                              QStringLiteral("TDBGRO_Recebidos_Pagos"));
}
