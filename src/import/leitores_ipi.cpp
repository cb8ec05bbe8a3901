// The reader of an IPI establishment: its record (sheet 19) and the records of its
// sheets 20 to 26 that follow it. The establishment's row gets its month flags and
// its six blank credit and debit rows; each following record is stored in the table
// of its sheet under the establishment's number. The run of the establishment's
// records ends at the first record of another sheet, which the driver then reads.
#include "import/leitores.h"

#include "data/banco_dados.h"
#include "declaration/criacao.h"
#include "import/leitura.h"
#include "import/leitura_filhos.h"
#include "shell/registros.h"
#include "special_sheets/ipi_rotinas.h"

#include <QStringView>

#include <array>

namespace importacao {

namespace {

const QStringList TiposIPI{QStringLiteral("R20"), QStringLiteral("R21"), QStringLiteral("R22"),
                           QStringLiteral("R23"), QStringLiteral("R24"), QStringLiteral("R25"),
                           QStringLiteral("R26")};

// The number the leading digits of a text read ("27" 27, "2 " 2, "OR" 0).
int Numero(QStringView texto) {
    int n = 0;
    for (QChar c : texto) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

QString DoisDigitos(const QString& texto) {
    return QStringLiteral("%1").arg(texto.trimmed().toInt(), 2, 10, QLatin1Char('0'));
}

// The establishment's row from its record; its number, or 0 when refused.
qint32 GravaEstabelecimento(Execucao& exec, const QString& ficha, const QString& registro) {
    qint32 seq = 0;
    db::Recordset linha = NovaLinha(exec, ficha);
    const auto preenche = [&](db::Recordset& l) {
        l.Fields(QStringLiteral("In_Declaracao")) = exec.Declaracao_Importada;
        seq = l.Valor(QStringLiteral("In_Seq_Estabelecimento")).toInt();
    };
    const auto completa = [&](db::Recordset& l) {
        l.Fields(QStringLiteral("In_Cria_IPI_Meses")) =
            Meses_Estabelecimento(l.Valor(QStringLiteral("Da_Periodo_Inicial")).toString(),
                                  l.Valor(QStringLiteral("Da_Periodo_Final")).toString());
        return true;
    };
    if (!GravaRegistro(exec, linha, ficha, registro, 1, preenche, completa).gravada)
        return 0;
    db::Recordset estabelecimento =
        exec.banco.OpenRecordset(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE "
                                                "In_Declaracao = ? AND In_Seq_Estabelecimento = ?"),
                                 db::dbOpenDynaset, {exec.Declaracao_Importada, seq});
    Carrega_Estabelecimento_Atual(estabelecimento);
    Insere_Creditos_Debitos_IPI(seq);
    return seq;
}

// A balance record (sheet 20) of the establishment, its assessed balance and code
// worked out from its amounts.
void GravaSaldo(Execucao& exec, const QString& ficha, const QString& registro,
                qint32 estabelecimento) {
    const QString periodo = DoisDigitos(registro.mid(6, 2));
    db::Recordset linha = NovaLinha(exec, ficha);
    SaldoApurado saldo;
    const auto preenche = [&](db::Recordset& l) {
        l.Fields(QStringLiteral("In_Seq_Estabelecimento")) = estabelecimento;
        l.Fields(QStringLiteral("In_Mes")) = DoisDigitos(registro.mid(4, 2));
        l.Fields(QStringLiteral("In_Periodo")) = periodo;
        saldo = Calcula_Saldo_Apurado(l.Valor(QStringLiteral("Linha_01")),
                                      l.Valor(QStringLiteral("Linha_02")),
                                      l.Valor(QStringLiteral("Linha_03")));
        // Stored as the sheet's window stores it, below 0 when in credit, so that the
        // record written again carries the sign the file had.
        l.Fields(QStringLiteral("In_Credor_Devedor")) = saldo.codigo;
        l.Fields(QStringLiteral("Linha_04")) = saldo.saldo.ParaDouble();
    };
    // Sheet 20 reads its formats from value column 1 whatever the column passed.
    const LinhaGravada r = GravaRegistro(exec, linha, ficha, registro, periodo.toInt(), preenche);
    // The rules of the establishment's next balance compare with this one, also
    // when the rules refused it.
    if (r.mapeada)
        exec.SaldoR20Anterior = saldo.saldo;
}

// A credit or debit record (sheets 21 and 22) into the establishment's blank row of
// its column.
void GravaCreditoDebito(Execucao& exec, const QString& ficha, const QString& registro,
                        qint32 estabelecimento) {
    const int coluna = registro.mid(6, 2).toInt();
    db::Recordset linha =
        exec.banco.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE In_Seq_Estabelecimento = ? "
                                                "AND In_Ficha = ? AND In_Trimestre = 4 "
                                                "AND In_Coluna = ?")
                                     .arg(TabelaFicha(exec, ficha)),
                                 db::dbOpenDynaset, {estabelecimento, ficha, coluna});
    // The key check admits only the columns that have a row ("01" to "03"); a
    // column without one draws the issue of that check, on the column's field.
    if (linha.Eof()) {
        exec.Erro(QStringLiteral("900240"), 4);
        exec.RegistroValido = false;
        return;
    }
    linha.Edit();
    GravaRegistro(exec, linha, ficha, registro, coluna,
                  [&](db::Recordset& l) { l.Fields(QStringLiteral("In_Ficha")) = ficha; });
}

// A list record (sheets 23 to 26), numbered in the order of the stored rows of its
// sheet.
void GravaItem(Execucao& exec, const QString& ficha, const QString& registro,
               qint32 estabelecimento, int& numero) {
    db::Recordset linha = NovaLinha(exec, ficha);
    const auto preenche = [&](db::Recordset& l) {
        l.Fields(QStringLiteral("In_Seq_Estabelecimento")) = estabelecimento;
        l.Fields(QStringLiteral("In_Ficha")) = ficha;
    };
    const auto completa = [&](db::Recordset& l) {
        l.Fields(QStringLiteral("N")) = numero + 1;
        return true;
    };
    if (GravaRegistro(exec, linha, ficha, registro, 1, preenche, completa).gravada)
        ++numero;
}

} // namespace

void LerFichaIPI(Execucao& exec, int& indice) {
    RotinaAtual = QStringLiteral("(LerFichaIPI)");
    // Every establishment's first balance is compared with none before it.
    exec.SaldoR20Anterior.reset();
    const QString ficha = QStringLiteral("19");
    QString registro;
    if (!LePai(exec, indice, ficha, registro))
        return;

    qint32 estabelecimento = 0;
    if (exec.RegistroValido) {
        exec.EstabelecimentoTXT = registro.mid(24, 6);
        estabelecimento = GravaEstabelecimento(exec, ficha, registro);
    }

    // The records of an establishment that was not stored are passed over, each
    // reported with its own line.
    if (estabelecimento == 0) {
        while (ProximoEh(exec, indice, TiposIPI)) {
            const QString tipo = exec.TipoRegistro;
            LerDummy(exec);
            exec.grava_erro(NivelErro, exec.SeqRegistro, tipo, 1, QStringLiteral("900795"));
        }
        return;
    }

    exec.MultiplosR20 = ContaR20Estabelecimento(exec);
    std::array<int, 4> numeros{}; // sheets 23 to 26
    while (ProximoEh(exec, indice, TiposIPI)) {
        const QString item = Obtem_Registro_TXT(exec);
        if (!exec.RegistroValido)
            continue;
        const QString f = CodigoFicha(indice);
        const int n = f.toInt();
        if (n == 20)
            GravaSaldo(exec, f, item, estabelecimento);
        else if (n == 21 || n == 22)
            GravaCreditoDebito(exec, f, item, estabelecimento);
        else if (n >= 23 && n <= 26)
            GravaItem(exec, f, item, estabelecimento, numeros[size_t(n - 23)]);
    }
}

bool ContaR20Estabelecimento(const Execucao& exec) {
    const QString& texto = exec.arquivo;
    const QString estabelecimento = exec.EstabelecimentoTXT;
    int conta = 0;
    for (qint64 pos = exec.PosArquivo; pos < texto.size();) {
        qint64 fim = texto.indexOf(QLatin1String("\r\n"), pos);
        if (fim < 0)
            fim = texto.size();
        const QStringView linha = QStringView(texto).mid(pos, fim - pos);
        pos = fim + 2;
        if (linha.startsWith(QLatin1String("T9")))
            break;
        const bool saldo =
            linha.startsWith(QLatin1String("R20")) && linha.mid(24, 6) == estabelecimento;
        if (conta == 0 && !saldo) {
            if (Numero(linha.mid(1, 2)) >= 27)
                return false;
            continue;
        }
        if (!saldo)
            break;
        if (linha.mid(6, 2) != QLatin1String("00"))
            return false;
        ++conta;
    }
    return conta >= 2;
}

} // namespace importacao
