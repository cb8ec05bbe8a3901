#include "special_sheets/janelas/frmLE_Resultado.h"

#include "sheets/grade/dimensiona_grid.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "special_sheets/le_rotinas.h"

#include "data/banco_dados.h"
#include "shell/controles.h"

#include <QLabel>
#include <QVBoxLayout>

frmLE_Resultado::frmLE_Resultado(QWidget* pai) : frmGenerico(1, pai) {
    setObjectName(QStringLiteral("frmLE_Resultado"));
    static const char* const legendas[] = {"Nome da Empresa:  ", "Tipo de Empresa:  ", "País:  "};
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select No_Empresa, In_Tipo_Empresa, No_Pais from LE_LUCROS_EXTERIOR "
                       "Where In_Declaracao = ? And In_Seq_Empresa = ?"),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao, Seq_Empresa_Atual});
    const QStringList valores =
        rs.Eof() ? QStringList{QString(), QString(), QString()}
                 : QStringList{rs.Valor(0).toString(), Nome_Classificacao(rs.Valor(1).toString()),
                               rs.Valor(2).toString()};
    auto* leiaute = static_cast<QVBoxLayout*>(layout());
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    for (int i = 0; i < 3; ++i) {
        // The company's name as typed, on the lines it needs.
        lblEmpresa[size_t(i)] = i == 0 ? new RotuloQuebrado(this) : new QLabel(this);
        lblEmpresa[size_t(i)]->setText(QString::fromUtf8(legendas[i]) + valores[i]);
        lblEmpresa[size_t(i)]->setObjectName(QStringLiteral("lblEmpresa_%1").arg(i));
        lblEmpresa[size_t(i)]->setFont(f);
        lblEmpresa[size_t(i)]->setStyleSheet(QStringLiteral("color: #000080"));
        leiaute->insertWidget(1 + i, lblEmpresa[size_t(i)]);
    }
}

// Up to 26 lines the grid fits them (290 twips a line, 180 more with fewer than three
// grid columns); beyond, it keeps 7250 twips and scrolls. The description column
// takes what the value column leaves.
DimensoesGrade frmLE_Resultado::Medidas(double hs, double vs) const {
    DimensoesGrade d = frmGenerico::Medidas(hs, vs);
    d.grade = linhas_ <= 26 ? 290.0 * linhas_ + (colunasMax_ < 3 ? 180.0 : 0.0) : 7250.0;
    return d;
}

void frmLE_Resultado::Grava_Junto() { Atualiza_Lucro_Liquido(); }
