// The checks of the foreign-trade operations (sheets 30 and 32) and of their
// contracting parties (sheets 31 and 33).

#include "verification/criticas_exterior.h"

#include "data/banco_dados.h"
#include "shell/registros.h"
#include "special_sheets/tc_rotinas.h"
#include "verification/auxiliares.h"
#include "verification/criticas_leitura.h"
#include "verification/pendencias.h"

#include <QHash>
#include <QSet>

namespace {

// Total and number of the party rows of one operation. The count tells an operation without
// parties from one whose parties add up to zero.
struct SomaPartes {
    motor::Valor soma;
    int quantas = 0;
};

// The nature codes of CB_CNC, read at the first look-up of a pass.
class CodigosCNC {
  public:
    // The table is read only when a code is first asked for, so a sheet without financial
    // operations never queries it. The flag, not an empty set, marks the reading as done, which
    // keeps an empty table from being queried again. Later changes to the table are not seen by
    // the same object.
    bool Existe(const QString& codigo) {
        if (!lidos_) {
            db::Recordset conjunto = Banco_Dados.OpenRecordset(QStringLiteral("Select Co_Natureza_CNC from CB_CNC"),
                                                         db::dbOpenSnapshot);
            CamposLidos rs(conjunto);
            for (; !rs.Eof(); rs.MoveNext())
                codigos_.insert(rs.Valor(0).toString());
            lidos_ = true;
        }
        return codigos_.contains(codigo);
    }

  private:
    QSet<QString> codigos_;
    bool lidos_ = false;
};

// The checks of one operation that run in every situation.
void CriticaOperacao(CamposLidos& rs, const QString& ficha, const QString& c, bool normal, CodigosCNC& cnc) {
    const OpcoesPendencia linha{.linha = rs.Valor("Nu_Ordem").toInt()};
    // The finding's code is the sheet variant followed by the suffix: with c equal to "32", the
    // suffix "0040" gives "320040". The operation's order number goes along as the line.
    const auto grava = [&](const char* sufixo) { GravaPendencia(c + QLatin1String(sufixo), c, linha); };
    const QString t = Texto(rs, "Co_Tipo_Operacao").trimmed();
    const motor::Valor total = Numero(rs, "Va_Total");
    const bool financeira = t == QLatin1String("4");
    // At most one code comes out of this chain: a type "2" operation with no total and no
    // description records only 0040. Type "4" is judged by its interest instead of its total and
    // description, and type "5" needs a total but no description.
    if (t.isEmpty())
        grava("0030");
    else if (!financeira && total == motor::Valor{})
        grava("0040");
    else if (!financeira && t != QLatin1String("5") && Texto(rs, "No_Descricao").trimmed().isEmpty())
        grava("0050");
    else if (financeira && Numero(rs, "Va_Juros") == motor::Valor{})
        grava("0060");
    // A code of zeros is the file's form of no code, as the import reads it back.
    if (t == QLatin1String("1")) {
        const QString ncm = Texto(rs, "Co_Produto_NCM").trimmed();
        if (Codigo_Nao_Informado(ncm))
            grava("0070");
        else if (ncm.size() < 8)
            grava("0180");
        // The quantity is judged apart from the product code, so both can be reported. The unit is
        // asked for only once there is a quantity to measure.
        if (Numero(rs, "Qt_produto_NCM") == motor::Valor{})
            grava("0080");
        else if (Texto(rs, "No_Unidade_Medida").trimmed().isEmpty())
            grava("0090");
    }
    if (financeira) {
        const QString natureza = Texto(rs, "Co_Natureza_CNC");
        // The look-up against CB_CNC is made only in the normal situation and only for a code that
        // was filled in; the short circuit keeps the table unread otherwise.
        if (Codigo_Nao_Informado(natureza))
            grava("0100");
        else if (normal && !cnc.Existe(natureza))
            grava("0190");
        if (Codigo_Nao_Informado(Texto(rs, "Co_Moeda")))
            grava("0110");
    }
    // Types "1", "2", "3" and a blank type, written out.
    const bool ajustavel = t.isEmpty() || t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("3");
    // On sheet 32 an operation counts as subject to adjustment without consulting the row; on the
    // other sheet the row's own flag decides.
    const bool sujeita = ficha == QLatin1String("32") || rs.Valor("In_Op_Sujeita_Ajuste").toBool();
    if (ajustavel && sujeita) {
        const motor::Valor apurado = Numero(rs, "Va_Preco_Medio_Apurado");
        // The chain goes from method to practised price to assessed price, so the final comparison
        // is reached only with a non-zero assessed value. A total of 900 against 1000 records
        // 0150; equal values pass.
        if (!CampoInformado(Texto(rs, "In_Metodo_Ajuste"), 1))
            grava("0120");
        else if (Numero(rs, "Va_Preco_Medio_Praticado") == motor::Valor{})
            grava("0130");
        else if (apurado == motor::Valor{})
            grava("0140");
        else if (total < apurado)
            grava("0150");
    }
}

} // namespace

// Checks the operations of one sheet in two readings: the first sums the parties by operation, the
// second walks the operations and compares them with those sums, which avoids a query per
// operation. Outside the normal situation only CriticaOperacao runs. An empty variant ends the
// check without findings.
void VerificaOperacoesExterior(const QString& ficha) {
    const QString c = VarianteFicha(ficha);
    if (c.isEmpty())
        return;
    const QVariantList chave{Declaracao_Atual.In_Declaracao, c};
    const bool normal = Declaracao_Atual.In_Situacao_Declaracao == "0";
    // The parties of every operation of the sheet, summed from one reading.
    QHash<qint64, SomaPartes> partes;
    if (normal) {
        db::Recordset conjunto = Banco_Dados.OpenRecordset(
            QStringLiteral("Select r.In_Seq_Ent_Sai, r.Va_Operacao from TC_REMETENTES_DESTINATARIO_DIVISAS r "
                           "Inner Join TC_ENTRADAS_SAIDAS_EXTERIOR o On o.In_Seq_Ent_Sai = r.In_Seq_Ent_Sai "
                           "Where o.In_Declaracao = ? And o.In_Ficha = ?"),
            db::dbOpenSnapshot, chave);
        CamposLidos rs(conjunto);
        for (; !rs.Eof(); rs.MoveNext()) {
            SomaPartes& s = partes[rs.Valor(0).toLongLong()];
            s.soma += ValorNumerico(rs.Valor(1));
            ++s.quantas;
        }
    }
    db::Recordset conjunto = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = ? And In_Ficha = ?"),
        db::dbOpenSnapshot, chave);
    CamposLidos rs(conjunto);
    CodigosCNC cnc;
    motor::Valor acumulado, ultimoNaoEspecificado;
    int operacoes = 0, naoEspecificadas = 0;
    bool semPartes = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++operacoes;
        // The continue skips the running totals as well, so the sheet-wide tests after the loop
        // must stay limited to the normal situation.
        if (!normal) {
            CriticaOperacao(rs, ficha, c, normal, cnc);
            continue;
        }
        const OpcoesPendencia linha{.linha = rs.Valor("Nu_Ordem").toInt()};
        const QString t = Texto(rs, "Co_Tipo_Operacao").trimmed();
        if (t == QLatin1String("4")) {
            if (Numero(rs, "Va_Taxa_Juros_Minimo") == motor::Valor{})
                GravaPendencia(c + QLatin1String("0200"), c, linha);
            if (Numero(rs, "Va_Taxa_Juros_Maximo") == motor::Valor{})
                GravaPendencia(c + QLatin1String("0210"), c, linha);
        }
        CriticaOperacao(rs, ficha, c, normal, cnc);
        const motor::Valor total = Numero(rs, "Va_Total");
        const motor::Valor operacao = total + Numero(rs, "Va_Juros");
        // An operation without party rows gets a default entry with a count of 0, so it is not
        // reported as a mismatch. With a total of 1000 and interest of 50, parties of 600 and 400
        // add up to 1000 instead of 1050 and give 0230.
        const SomaPartes s = partes.value(rs.Valor("In_Seq_Ent_Sai").toLongLong());
        // Capacity comes first, so a sum outside the range is reported as such and is not compared
        // with the operation.
        if (ForaDeCapacidade(s.soma))
            GravaPendencia(QStringLiteral("001450"), c, linha);
        else if (s.quantas > 0 && s.soma != operacao)
            GravaPendencia(c + QLatin1String("0230"), c, linha);
        acumulado += operacao;
        // The loop carries on after this finding, so later operations can record 001450 again
        // while the running total stays out of range.
        if (ForaDeCapacidade(acumulado))
            GravaPendencia(QStringLiteral("001450"), c, linha);
        // Presence of parties is taken from the count stored on the operation, not from the sums
        // read above, and gives a single finding for the whole sheet.
        semPartes = semPartes || rs.Valor("Qt_Remetentes_Destinatarios").toInt() == 0;
        if (t == QLatin1String("5")) {
            ++naoEspecificadas;
            ultimoNaoEspecificado = total;
        }
    }
    if (!normal || operacoes == 0)
        return;
    if (semPartes)
        GravaPendencia(c + QLatin1String("0220"), c);
    // A single type "5" operation may reach one fifth of the accumulated value; multiplying by 5
    // avoids a division. With 1000 accumulated, 200 passes and 201 gives 1005 and is reported. The
    // share is not tested with two or more such operations, which is why keeping only the last
    // value is enough, nor when the sheet has exactly 50 operations.
    if (naoEspecificadas >= 2)
        GravaPendencia(c + QLatin1String("0010"), c);
    else if (naoEspecificadas == 1 && operacoes != 50 &&
             ultimoNaoEspecificado * motor::Valor::DeInteiro(5) > acumulado)
        GravaPendencia(c + QLatin1String("0160"), c);
}

// Checks the parties one row at a time, across all the operations of the sheet. The join brings
// the order number and type of the operation, which the findings need to say where a party
// belongs.
void VerificaRemetentesDestinatarios(const QString& ficha) {
    if (Declaracao_Atual.In_Situacao_Declaracao == "1")
        return;
    const QString c = VarianteFicha(ficha);
    if (c.isEmpty())
        return;
    db::Recordset conjunto = Banco_Dados.OpenRecordset(
        QStringLiteral("Select r.N, r.No_Empresa, r.Co_Pais, r.In_Condicao_Pessoa, r.Va_Operacao, o.Nu_Ordem, "
                       "o.Co_Tipo_Operacao from TC_REMETENTES_DESTINATARIO_DIVISAS r Inner Join "
                       "TC_ENTRADAS_SAIDAS_EXTERIOR o On o.In_Seq_Ent_Sai = r.In_Seq_Ent_Sai "
                       "Where r.In_Ficha = ? And o.In_Declaracao = ?"),
        db::dbOpenSnapshot, {c, Declaracao_Atual.In_Declaracao});
    CamposLidos rs(conjunto);
    motor::Valor acumulado;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int n = rs.Valor("N").toInt();
        const OpcoesPendencia opcoes{
            .sequencia = QStringLiteral("Número de Ordem: ") + rs.Valor("Nu_Ordem").toString() +
                         QStringLiteral(" - ") + TextoTipoOperacao(Texto(rs, "Co_Tipo_Operacao")),
            .linha = n};
        // The texts as stored: a name of blanks counts by its length.
        const QString nome = Texto(rs, "No_Empresa");
        const QString pais = Texto(rs, "Co_Pais");
        const motor::Valor valor = Numero(rs, "Va_Operacao");
        // One code covers any missing field of the party, and country "000" counts as missing. The
        // name is then judged separately, so a party called "Ab" with no amount gets two findings.
        if (nome.isEmpty() || pais.isEmpty() || pais == QLatin1String("000") ||
            Texto(rs, "In_Condicao_Pessoa").isEmpty() || valor == motor::Valor{})
            GravaPendencia(c + QLatin1String("0020"), c, opcoes);
        if (!nome.isEmpty() && nome.size() <= 3)
            GravaPendencia(ficha + QLatin1String("0030"), c, opcoes);
        else if (nome.size() > 3 && SoDigitos(nome))
            GravaPendencia(ficha + QLatin1String("0040"), c, opcoes);
        acumulado += valor;
        // The total runs over the whole sheet, not per operation. Once it leaves the range the
        // check stops, and the remaining parties are not examined.
        if (ForaDeCapacidade(acumulado)) {
            GravaPendencia(QStringLiteral("001450"), c, {.linha = n});
            return;
        }
    }
}
