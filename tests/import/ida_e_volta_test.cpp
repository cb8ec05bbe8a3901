// The oracle of the import: a declaration filled in every sheet and list, written by
// the program's own writer and imported into a fresh database, comes back row for
// row (ids aside, texts folded as the file holds them).
#include "declaracao_completa.h"
#include "importacao_teste.h"

#include "delivery/leiaute_zol.h"

#include "import/importacao.h"
#include "sheets/engine/motor.h"
#include "special_sheets/recb_rotinas.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

struct Perfil {
    const char* nome;
    RegNovaDeclaracao (*escolhas)();
    // The record types whose sheets the form does not import: each record draws a
    // warning and its sheet comes back blank.
    const char* avisadas = nullptr;
};

RegNovaDeclaracao PresumidoTrimestral() {
    return Escolhas(CNPJ_B, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"));
}
RegNovaDeclaracao Imune() {
    return Escolhas(CNPJ_A, QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("01"));
}
RegNovaDeclaracao EspecialRetificadora() {
    return Escolhas(CNPJ_B, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"),
                    QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0101"),
                    QStringLiteral("3006"));
}

// The last event of the new-declaration window's list, whose successors (sheet 53)
// carry it; a company that is neither of the two successors the filler lists.
RegNovaDeclaracao EspecialDesenquadramento() {
    RegNovaDeclaracao d = Escolhas(QStringLiteral("33445566000186"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4"),
                                   QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0101"),
                                   QStringLiteral("3009"));
    d.In_Evento = "7";
    return d;
}

// Form 9, a presumed, an arbitrated and a real quarter among them: the sheets of the
// period results and of the tax are typed in, never imported.
RegNovaDeclaracao Forma9() {
    return Escolhas(CNPJ_A, QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("1"),
                    QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0101"),
                    QStringLiteral("3112"), QStringLiteral("3242"));
}

const Perfil Perfis[] = {
    {"real profit, every optional sheet", Real},
    {"presumed profit, quarterly", PresumidoTrimestral},
    {"immune entity", Imune},
    {"special situation, rectifying", EspecialRetificadora},
    {"special situation of event 7, a cooperative", EspecialDesenquadramento},
    {"form nine", Forma9, "R04A R05A R06A R09A R12A R14A R15 R17 R18A"},
};

class IdaEVolta : public ImportacaoTeste, public ::testing::WithParamInterface<Perfil> {};

TEST_P(IdaEVolta, DeclaracaoVoltaIgual) {
    const qint32 id = Nova(Respondida(GetParam().escolhas()));
    Como_Janelas(id);
    Completa(id);
    const entrega::Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada)
        << tela.Textos().join(u'\n').toStdString();
    // A warned sheet: one warning per record (type, line), and its rows blank.
    QStringList avisos;
    if (GetParam().avisadas) {
        const QStringList tipos = QString::fromLatin1(GetParam().avisadas).split(u' ');
        const QList<QByteArray> l = ::Linhas(Le(g.caminho));
        QStringList tabelas;
        for (qsizetype i = 0; i < l.size(); ++i) {
            const QString tipo = QString::fromLatin1(l[i].left(4)).trimmed();
            if (!tipos.contains(tipo))
                continue;
            avisos
                << QStringLiteral("%1 %2 900025/01").arg(tipo).arg(i + 1, 5, 10, QLatin1Char('0'));
            const QString tabela = entrega::Carrega_Dicionario_Ficha(tipo.mid(1))->tabela;
            if (!tabelas.contains(tabela))
                tabelas << tabela;
        }
        for (const QString& t : tabelas) {
            QStringList zera;
            for (const QString& c : Nomes_Campos(t))
                if (c.startsWith(QLatin1String("Linha_")))
                    zera << c + QStringLiteral(" = Null");
            Banco_Dados.Execute(
                QStringLiteral("Update %1 Set %2 Where In_Declaracao = ?").arg(t, zera.join(u',')),
                {id});
        }
        Recalcula_Declaracao(false);
        Atualiza_Va_RBT();
    }
    const QStringList original = Linhas_Declaracao(id);

    Guarda_Semente(
        Le(g.caminho),
        QStringLiteral("ida-%1").arg(
            QString::fromLatin1(GetParam().nome).section(u',', 0, 0).left(16).replace(u' ', u'-')));

    // A fresh database, with the code of exchange contracts of the financial operations.
    Banco_Dados.Close();
    teste::PastaPrograma outra;
    Banco_Dados = outra.abre();
    Codigo_CNC();
    tela.caixas.clear();
    const importacao::ResultadoImportacao r = importacao::LerDisquete(g.caminho);
    const QStringList problemas = [&] {
        QStringList l;
        for (db::Recordset rs = Banco_Dados.OpenRecordset(
                 QStringLiteral("Select * from ERRO_PENDENCIA"), db::dbOpenSnapshot);
             !rs.Eof(); rs.MoveNext())
            l << rs.Valor(QStringLiteral("Co_Chave")).toString() + QLatin1Char(' ') +
                     rs.Valor(QStringLiteral("CO_SEQUENCIA")).toString() + QLatin1Char(' ') +
                     rs.Valor(QStringLiteral("Nu_Mensagem")).toString() + QLatin1Char('/') +
                     rs.Valor(QStringLiteral("No_Descricao")).toString() + QLatin1Char(' ') +
                     rs.Valor(QStringLiteral("No_Mensagem")).toString();
        return l;
    }();
    ASSERT_TRUE(r.armazenada) << tela.Textos().join(u'\n').toStdString() << "\n"
                              << problemas.join(u'\n').toStdString();
    EXPECT_EQ(tela.Textos(), QStringList{Obtem_Mensagem(QStringLiteral("900005"))});
    QStringList resumo;
    for (const QString& p : problemas)
        resumo << p.section(u' ', 0, 2);
    EXPECT_EQ(resumo, avisos) << problemas.join(u'\n').toStdString();

    const QStringList importada = Linhas_Declaracao(r.declaracao);
    Compara_Linhas(original, importada);
    EXPECT_EQ(original.size(), importada.size());
    EXPECT_EQ(
        Banco_Dados.Valor(QStringLiteral("Select No_Nome_Empresarial from DECLARACAO")).toString(),
        QStringLiteral("D'AVILA ACAO INDUSTRIA LTDA"));
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral(
                  "Select In_Operacao || In_Decla_Excluida || In_Importacao from DECLARACAO")),
              QStringLiteral("001"));
    // The receipt rectified: empty for an original, the twelve digits for a rectifying one.
    const RegNovaDeclaracao escolhas = GetParam().escolhas();
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Nu_RecDecRetificada from DECLARACAO")).toString(),
              escolhas.In_Retificadora == "1" ? escolhas.Nu_RecDecRetificada.texto() : QString());
    Banco_Dados.Close();
    Banco_Dados = pasta->abre();
}

INSTANTIATE_TEST_SUITE_P(Perfis, IdaEVolta, ::testing::ValuesIn(Perfis),
                         [](const ::testing::TestParamInfo<Perfil>& i) {
                             return QString::fromLatin1(i.param.nome)
                                 .replace(QRegularExpression(QStringLiteral("[^A-Za-z]")),
                                          QString())
                                 .toStdString();
                         });

// The real-profit file with one record changed so that it breaks one rule of its
// sheet, or with records added that the run must refuse, imported over the
// declaration it came from: the issue is listed with its line, key and field, that
// record is left out and every other row is stored.
class RegraQuebrada : public IdaEVolta {};

// The field of that layout order, replaced by the text (blank-padded to its width).
void Troca(QByteArray& registro, const char* ficha, int ordem, const QByteArray& texto) {
    const std::optional<entrega::DicionarioFicha> d =
        entrega::Carrega_Dicionario_Ficha(QLatin1String(ficha));
    ASSERT_TRUE(d.has_value());
    for (const entrega::CampoLeiaute& c : d->campos)
        if (c.ordem == ordem) {
            registro.replace(c.posInicial - 1, c.tamanho,
                             texto.leftJustified(c.tamanho, ' ', true));
            return;
        }
    ADD_FAILURE() << "no field " << ordem << " in " << ficha;
}

TEST_F(RegraQuebrada, RegistroFicaForaOsOutrosFicam) {
    const qint32 id = Nova(Respondida(Real()));
    Como_Janelas(id);
    Completa(id);
    const qsizetype linhasOriginais = Linhas_Declaracao(id).size();
    const entrega::Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada);
    const QList<QByteArray> l = ::Linhas(Le(g.caminho));
    const auto linha = [&](const char* tipo) {
        for (qsizetype i = 1; i < l.size(); ++i)
            if (l[i].startsWith(tipo))
                return i;
        ADD_FAILURE() << "no line " << tipo;
        return qsizetype(1);
    };
    const qsizetype r41 = linha("R41"), r50 = linha("R50"), r54 = linha("R54"), r61 = linha("R61A"),
                    r30 = linha("R30"), r32 = linha("R32");
    // An export of type 5 as its rules want it and the writer writes it: no
    // description, goods code, quantity, unit, parties or method.
    QByteArray tipo5 = l[r30];
    Troca(tipo5, "30", 7, "5");
    Troca(tipo5, "30", 8, "");
    Troca(tipo5, "30", 10, "00000000");
    Troca(tipo5, "30", 11, "00000000000000");
    Troca(tipo5, "30", 12, "");
    struct Caso {
        const char* nome;
        std::function<void(QList<QByteArray>&)> muda;
        qsizetype linha;       // 0-based index of the line at fault in the changed file
        QStringList problemas; // "code key order", in the order the rules give them
        const char* tabela;    // the table of the record and the rows it must keep
        const char* condicao;
        int linhas;
        qsizetype diferenca; // rows of the declaration against the written one
    };
    const Caso casos[] = {
        {"a resident partner with a company's qualification (sheet 50)",
         [&](QList<QByteArray>& c) { Troca(c[r50], "50", 11, "03"); },
         r50,
         {QStringLiteral("900965 R50 11")},
         "PJ_DIRIGENTES_SOCIOS_TITULAR",
         "In_Ficha = '50'",
         0,
         -1},
        // The blank code is told, not looked up; the tax withheld then has no code.
        {"a withholding without its revenue code (sheet 54)",
         [&](QList<QByteArray>& c) { Troca(c[r54], "54", 10, ""); },
         r54,
         {QStringLiteral("900240 R54 10"), QStringLiteral("900455 R54 12")},
         "PJ_IR_FONTE",
         "1 = 1",
         0,
         -1},
        {"a site neither kept nor hosted (sheet 41)",
         [&](QList<QByteArray>& c) {
             Troca(c[r41], "41", 8, "2");
             Troca(c[r41], "41", 9, "2");
         },
         r41,
         {QStringLiteral("900985 R41 08")},
         "PJ_COMERCIO_ELETRONICO",
         "1 = 1",
         0,
         -1},
        // The country of the first site is a code the table holds; the one of the
        // second, told apart by its order number, is not.
        {"a second site in a country the code table lacks (sheet 41)",
         [&](QList<QByteArray>& c) {
             QByteArray outro = l[r41];
             outro.replace(4, 4, "0002");
             Troca(outro, "41", 7, "998");
             c.insert(r41 + 1, outro);
         },
         r41 + 1,
         {QStringLiteral("900240 R41 07")},
         "PJ_COMERCIO_ELETRONICO",
         "1 = 1",
         1,
         0},
        {"a second R61A",
         [&](QList<QByteArray>& c) { c.insert(r61 + 1, l[r61]); },
         r61 + 1,
         {QStringLiteral("900015 R61A ")},
         "PJ_INFORMACOES_GERAIS_LUCRO_REAL",
         "1 = 1",
         1,
         0},
        // The sheet holds one of each type: the one more after them is refused.
        {"a second export of type 5",
         [&](QList<QByteArray>& c) {
             QByteArray segunda = tipo5;
             segunda.replace(4, 4, "0006");
             c.insert(r32, segunda);
         },
         r32,
         {QStringLiteral("900035 R30 07")},
         "TC_ENTRADAS_SAIDAS_EXTERIOR",
         "In_Ficha = '30'",
         5,
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QList<QByteArray> linhas = l;
        c.muda(linhas);
        const importacao::ResultadoImportacao r = Importa_Bytes(Sela(Junta(linhas)));
        ASSERT_TRUE(r.armazenada) << tela.Textos().join(u'|').toStdString();
        QStringList esperado;
        for (const QString& p : c.problemas)
            esperado << QStringLiteral("%1 %2 %3")
                            .arg(p.section(u' ', 0, 0))
                            .arg(c.linha + 1, 5, 10, QLatin1Char('0'))
                            .arg(p.section(u' ', 1));
        EXPECT_EQ(Problemas_Gravados(), esperado);
        EXPECT_EQ(
            Banco_Dados
                .Valor(QStringLiteral("Select Count(*) from %1 Where In_Declaracao = ? And %2")
                           .arg(QLatin1String(c.tabela), QLatin1String(c.condicao)),
                       {r.declaracao})
                .toInt(),
            c.linhas);
        EXPECT_EQ(Linhas_Declaracao(r.declaracao).size(), linhasOriginais + c.diferenca);
    }
}

} // namespace
