// The readers of the foreign-trade operations (sheet 30 exports, sheet 32 imports,
// each operation followed by its contracting parties, sheets 31 and 33) and of the
// companies abroad (sheet 34, each followed by its result of the period, sheet 35).
//
// A parent record and the child records right after it are read in one call. The
// children's run ends at the first record that is not a child, which the driver then
// reads itself: the records R80, R81 and R88, and the records of sheets the
// declaration lacks, are never taken for children.
#include "import/leitores.h"

#include "data/banco_dados.h"
#include "declaration/criacao.h"
#include "import/criticas.h"
#include "import/leitura.h"
#include "import/leitura_filhos.h"
#include "sheets/engine/valor.h"
#include "shell/consultas.h"

namespace importacao {

namespace {

// What tells the export reader from the import reader.
struct CodigosOperacao {
    QString operacao;         // the operation sheet, "30"
    QString parte;            // the party sheet, "31"
    QString segundoTipo5;     // a second operation of type "5"
    QString parteSemOperacao; // a party of an operation that was not stored
};

const CodigosOperacao Exportacoes{QStringLiteral("30"), QStringLiteral("31"),
                                  QStringLiteral("900035"), QStringLiteral("900705")};
const CodigosOperacao Importacoes{QStringLiteral("32"), QStringLiteral("33"),
                                  QStringLiteral("900045"), QStringLiteral("900745")};

// The name of a code in a code table; empty when the table has no such code.
QString Nome(const QString& tabela, const QString& campoCodigo, const QString& campoNome,
             const QVariant& codigo) {
    return Retorna_Campo(campoCodigo + QStringLiteral(" = ?"), campoNome, tabela, campoNome,
                         {codigo.toString()});
}

// The operation's row: mapped, completed and stored; its key, or 0 when refused.
qint32 GravaOperacao(Execucao& exec, const QString& ficha, const QString& registro) {
    qint32 operacao = 0;
    db::Recordset linha = NovaLinha(exec, ficha);
    const auto preenche = [&](db::Recordset& l) {
        l.Fields(QStringLiteral("In_Declaracao")) = exec.Declaracao_Importada;
        l.Fields(QStringLiteral("In_Ficha")) = ficha;
        operacao = l.Valor(QStringLiteral("In_Seq_Ent_Sai")).toInt();
        l.Fields(QStringLiteral("Qt_Remetentes_Destinatarios")) = 0;
    };
    const auto completa = [&](db::Recordset& l) {
        if (l.Valor(QStringLiteral("Co_Produto_NCM")).toString() == QLatin1String("00000000"))
            l.Fields(QStringLiteral("Co_Produto_NCM")) = QString();
        if (l.Valor(QStringLiteral("Co_Natureza_CNC")).toString() == QLatin1String("00000"))
            l.Fields(QStringLiteral("Co_Natureza_CNC")) = QString();
        l.Fields(QStringLiteral("Nu_Ordem")) = registro.mid(4, 4).toInt();
        l.Fields(QStringLiteral("No_Unidade_Medida")) =
            Nome(QStringLiteral("CB_UNIDADE_MEDIDA"), QStringLiteral("Co_Unidade_Medida"),
                 QStringLiteral("No_Unidade_Medida"), l.Valor(QStringLiteral("Co_Unidade_Medida")));
        l.Fields(QStringLiteral("No_Moeda")) =
            Nome(QStringLiteral("CB_MOEDA"), QStringLiteral("Co_Moeda"), QStringLiteral("No_Moeda"),
                 l.Valor(QStringLiteral("Co_Moeda")));
        l.Fields(QStringLiteral("No_Tipo_Operacao")) =
            Nome(QStringLiteral("CB_TIPO_OPERACAO"), QStringLiteral("Co_Tipo_Operacao"),
                 QStringLiteral("No_Tipo_Operacao"), l.Valor(QStringLiteral("Co_Tipo_Operacao")));
        return true;
    };
    return GravaRegistro(exec, linha, ficha, registro, 1, preenche, completa).gravada ? operacao
                                                                                      : 0;
}

// One party of a stored operation; true when its row was stored as number n.
bool GravaParte(Execucao& exec, const QString& ficha, const QString& registro, qint32 operacao,
                int n) {
    db::Recordset linha = NovaLinha(exec, ficha);
    const auto preenche = [&](db::Recordset& l) {
        l.Fields(QStringLiteral("In_Ficha")) = ficha;
        l.Fields(QStringLiteral("In_Seq_Ent_Sai")) = operacao;
    };
    // The country's number; a code the country table lacks refuses the party.
    const auto completa = [&](db::Recordset& l) {
        const QVariant pais =
            exec.banco.Valor(QStringLiteral("SELECT Co_Pais_N FROM CB_PAIS WHERE Co_Pais = ?"),
                             {l.Valor(QStringLiteral("Co_Pais")).toString()});
        if (pais.isNull()) {
            exec.Erro(QStringLiteral("900240"), OrdemDoCampo(exec, l, QStringLiteral("Co_Pais")));
            return false;
        }
        l.Fields(QStringLiteral("Co_Pais_N")) = pais.toLongLong();
        l.Fields(QStringLiteral("N")) = n;
        return true;
    };
    return GravaRegistro(exec, linha, ficha, registro, 1, preenche, completa).gravada;
}

void LerOperacao(Execucao& exec, int& indice, const CodigosOperacao& c) {
    RotinaAtual = QStringLiteral("(LerFicha") + c.operacao + QLatin1Char(')');
    QString registro;
    if (!LePai(exec, indice, c.operacao, registro))
        return;
    // A refused operation leaves its parties to the driver, which reports them.
    if (!exec.RegistroValido)
        return;
    if (!Critica_Operacao5(exec, registro.mid(24, 1), c.operacao)) {
        exec.grava_erro(NivelErro, exec.SeqRegistro, QLatin1Char('R') + c.operacao, 1,
                        c.segundoTipo5);
        return;
    }
    const qint32 operacao = GravaOperacao(exec, c.operacao, registro);

    const QString tipoParte = QLatin1Char('R') + c.parte;
    int partes = 0;
    while (ProximoEh(exec, indice, {tipoParte})) {
        const QString parte = Obtem_Registro_TXT(exec);
        if (!Critica_Perfil(exec, exec.IdRegistro.trimmed()))
            break;
        if (operacao == 0)
            exec.grava_erro(NivelErro, exec.SeqRegistro, tipoParte, 1, c.parteSemOperacao);
        else if (exec.RegistroValido &&
                 GravaParte(exec, CodigoFicha(indice), parte, operacao, partes + 1))
            ++partes;
    }
    // The count is the number of party rows stored, however the run of parties ended.
    if (partes > 0)
        exec.banco.Execute(
            QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Qt_Remetentes_Destinatarios = ? "
                           "WHERE In_Declaracao = ? AND In_Ficha = ? AND In_Seq_Ent_Sai = ?"),
            {partes, exec.Declaracao_Importada, c.operacao, operacao});
}

// The company's result row, edited by one result record. False once the record was
// refused by the cross-field rules: the company's later results are passed over.
bool GravaResultado(Execucao& exec, const QString& ficha, const QString& registro, qint32 empresa) {
    db::Recordset linha = exec.banco.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE In_Seq_Empresa = ?").arg(TabelaFicha(exec, ficha)),
        db::dbOpenDynaset, {empresa});
    linha.Edit();
    const auto preenche = [&](db::Recordset& l) {
        l.Fields(QStringLiteral("In_Seq_Empresa")) = empresa;
    };
    motor::Valor lucro;
    const auto completa = [&](db::Recordset& l) {
        lucro = motor::Valor::DeCampo(l.Valor(QStringLiteral("Linha_11"))) +
                motor::Valor::DeCampo(l.Valor(QStringLiteral("Linha_14")));
        return true;
    };
    const LinhaGravada r = GravaRegistro(exec, linha, ficha, registro, 1, preenche, completa);
    if (!r.gravada)
        return !r.mapeada;
    exec.banco.Execute(QStringLiteral("UPDATE LE_LUCROS_EXTERIOR SET Va_Lucro_Liquido_Per_Base = ? "
                                      "WHERE In_Declaracao = ? AND In_Seq_Empresa = ?"),
                       {lucro.ParaDouble(), exec.Declaracao_Importada, empresa});
    return true;
}

} // namespace

void LerFicha30(Execucao& exec, int& indice) {
    LerOperacao(exec, indice, Exportacoes);
}

void LerFicha32(Execucao& exec, int& indice) {
    LerOperacao(exec, indice, Importacoes);
}

void LerFicha34(Execucao& exec, int& indice) {
    RotinaAtual = QStringLiteral("(LerFicha34)");
    const QString ficha = QStringLiteral("34");
    QString registro;
    if (!LePai(exec, indice, ficha, registro))
        return;

    qint32 empresa = 0;
    if (exec.RegistroValido) {
        qint32 seq = 0;
        db::Recordset linha = NovaLinha(exec, ficha);
        const auto preenche = [&](db::Recordset& l) {
            l.Fields(QStringLiteral("In_Declaracao")) = exec.Declaracao_Importada;
            seq = l.Valor(QStringLiteral("In_Seq_Empresa")).toInt();
            l.Fields(QStringLiteral("Va_Lucro_Liquido_Per_Base")) = 0.0;
        };
        const auto completa = [&](db::Recordset& l) {
            l.Fields(QStringLiteral("No_Pais")) =
                Nome_Pais(l.Valor(QStringLiteral("Co_Pais")).toString());
            l.Fields(QStringLiteral("No_Tipo_Empresa")) =
                Nome(QStringLiteral("CB_CLASSIFICACAO_FISCAL"),
                     QStringLiteral("Co_Classificacao_Fiscal"),
                     QStringLiteral("No_Classificacao_Fiscal"),
                     l.Valor(QStringLiteral("In_Tipo_Empresa")));
            return true;
        };
        if (GravaRegistro(exec, linha, ficha, registro, 1, preenche, completa).gravada) {
            Insere_Resultado_Exercicio(seq);
            empresa = seq;
        }
    }

    // The result records of the company.
    while (ProximoEh(exec, indice, {QStringLiteral("R35")})) {
        const QString resultado = Obtem_Registro_TXT(exec);
        if (!Critica_Perfil(exec, exec.IdRegistro.trimmed()))
            return;
        if (exec.RegistroValido && empresa != 0 &&
            !GravaResultado(exec, CodigoFicha(indice), resultado, empresa))
            empresa = 0;
    }
}

void AtualizaLucroLiquidoPerBase(db::Banco& banco, qint64 declaracao) {
    db::Recordset resultados = banco.OpenRecordset(
        QStringLiteral(
            "SELECT e.In_Seq_Empresa, r.Linha_11, r.Linha_14 FROM LE_LUCROS_EXTERIOR e "
            "JOIN LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO r ON r.In_Seq_Empresa = e.In_Seq_Empresa "
            "WHERE e.In_Declaracao = ? ORDER BY e.In_Seq_Empresa"),
        db::dbOpenSnapshot, {declaracao});
    for (; !resultados.Eof(); resultados.MoveNext()) {
        const motor::Valor lucro =
            motor::Valor::DeCampo(resultados.Valor(1)) + motor::Valor::DeCampo(resultados.Valor(2));
        banco.Execute(QStringLiteral("UPDATE LE_LUCROS_EXTERIOR SET Va_Lucro_Liquido_Per_Base = ? "
                                     "WHERE In_Seq_Empresa = ?"),
                      {lucro.ParaDouble(), resultados.Valor(0)});
    }
}

} // namespace importacao
