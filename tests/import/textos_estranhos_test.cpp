// Odd texts in every text field the import reads: each odd value put in its field of
// an otherwise valid file, the check codes made again, and the file imported over the
// declaration it came from. Each value is stored exactly as the file's code page gives
// it, or its record is refused with an issue on its line and nothing of it stored, or
// the whole file is refused with a message and nothing changes. No value reaches a
// query: the other rows, the declaration and the tables outside it stay as they were.
#include "declaracao_completa.h"
#include "importacao_teste.h"

#include "delivery/leiaute_zol.h"
#include "delivery/regras_arquivo.h"
#include "import/importacao.h"
#include "platform/texto/pagina_windows.h"
#include "support/textos_estranhos.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace {

// The field dictionary's format of text fields: the one the import takes with any
// character, checking them against the reading rule.
constexpr int FormatoTexto = 2;

// The sheets the import reads whose records hold a text field, and R01, whose own
// reader takes every column as a text: read from the built database's dictionary
// before any test runs, so that a sheet or field added there is swept too.
std::vector<std::string> Fichas_Com_Texto() {
    std::vector<std::string> fichas{"01"};
    sqlite3* db = nullptr;
    const QByteArray caminho =
        (teste::PastaConstruida() + QStringLiteral("/VORN2009V21.MDB")).toUtf8();
    if (sqlite3_open_v2(caminho.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const char* sql =
            "Select Distinct f.Nu_Ficha from DIC_FICHAS f Join DIC_LINHAS l On l.Nu_Ficha = "
            "f.Nu_Ficha Where Coalesce(f.No_Tabela, '') <> '' And l.In_Tipo_Apresentacao In "
            "(0, 1, 3) And l.Nu_Ordem_Layout Between f.Nu_Pri_Cpo_Layout And f.Nu_Ult_Cpo_Layout "
            "And ?1 In (l.Co_FormatoCol1, l.Co_FormatoCol2, l.Co_FormatoCol3) Order By 1";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int(st, 1, FormatoTexto);
            while (sqlite3_step(st) == SQLITE_ROW)
                fichas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return fichas;
}

// Bytes a reader refuses in a record, by their code in the Windows code page.
bool Recusado_Na_Leitura(unsigned char c) {
    static const QByteArray avulsos("\x22\x23\x24\x25\x3B\x3D\x5B\x5C\x5D\xC5\xC6\xD0\xD7\xD8\xDE"
                                    "\xDF\xE5\xE6\xF0\xF7\xF8\xFE");
    return c < 32 || (c >= 123 && c <= 191) || avulsos.contains(char(c));
}

// A declaration whose written file holds records of the sheets it has.
struct Perfil {
    const char* nome;
    RegNovaDeclaracao (*escolhas)();
    void (*completa)(qint32 id);
};

// The IPI recipients and exits besides the senders and entries the filler puts in.
void Com_Destinatarios(qint32 id) {
    for (const char* t : {"IPI_REMETENTE_DESTINATARIO_MERC_INS", "IPI_ENTRADAS_SAIDAS_MERC_INS"}) {
        const QString tabela = QLatin1String(t);
        // Every column but the row's own number.
        QStringList campos = Nomes_Campos(tabela);
        campos.removeAll(QStringLiteral("In_Seq_Remetente"));
        campos.removeAll(QStringLiteral("In_Seq_Mercadoria"));
        QStringList origem = campos;
        origem.replaceInStrings(QRegularExpression(QStringLiteral("^In_Ficha$")),
                                QStringLiteral("Case In_Ficha When '23' Then '25' Else '26' End"));
        Banco_Dados.Execute(
            QStringLiteral("Insert into %1 (%2) Select %3 from %1 Where In_Seq_Estabelecimento In "
                           "(Select In_Seq_Estabelecimento from IPI_ESTABELECIMENTOS Where "
                           "In_Declaracao = ?)")
                .arg(tabela, campos.join(u','), origem.join(u',')),
            {id});
    }
    Completa(id);
}

// The successors as their window leaves them: the event (a total split, so no share
// of the equity), its date and the company.
void Com_Sucessoras(qint32 id) {
    Banco_Dados.Execute(
        QStringLiteral("Update PJ_DADOS_SUCESSORAS Set In_Evento = '2', Da_Evento = '30062009', "
                       "Nu_CNPJ_Sucessora = '77788899000183', No_Empresarial = 'Sucessora Ltda', "
                       "Va_Percentual_Patrimonio_Liquido = 0 Where In_Declaracao = ?"),
        {id});
    Completa(id);
}

RegNovaDeclaracao Imune_Sucedida() {
    RegNovaDeclaracao d =
        Escolhas(CNPJ_B, QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("01"),
                 QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0101"),
                 QStringLiteral("3006"));
    d.In_Evento = "2";
    DadosNovaDeclaracao = d;
    return d;
}

const Perfil Perfis[] = {
    {"real", Real, Com_Destinatarios},
    {"imune_sucedida", Imune_Sucedida, Com_Sucessoras},
};

// The files of the profiles, written once per run of the executable.
std::map<std::string, QByteArray>& Arquivos() {
    static std::map<std::string, QByteArray> a;
    return a;
}

// The window of the value a field of that width holds: the value itself when it fits,
// else the width's worth from its first byte that is no letter, digit or blank, so
// that the odd part stays.
QByteArray Janela(const QByteArray& valor, int largura) {
    if (valor.size() <= largura)
        return valor.leftJustified(largura, ' ');
    qsizetype inicio = 0;
    while (inicio < valor.size() && (std::isalnum(static_cast<unsigned char>(valor[inicio])) ||
                                     valor[inicio] == ' '))
        ++inicio;
    inicio = std::min(inicio, valor.size() - largura);
    return valor.mid(inicio, largura);
}

// Lines of the picture present in a and not in b, each as often as it is more in a.
QStringList Menos(QStringList a, QStringList b) {
    a.sort();
    b.sort();
    QStringList r;
    std::set_difference(a.cbegin(), a.cend(), b.cbegin(), b.cend(), std::back_inserter(r));
    return r;
}

class TextosEstranhos : public ImportacaoTeste, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        ImportacaoTeste::SetUp();
        // Durability is not under test here, and each case syncs the file otherwise.
        Banco_Dados.Execute(QStringLiteral("PRAGMA synchronous=OFF"));
        ficha = QString::fromStdString(GetParam());
        dic = entrega::Carrega_Dicionario_Ficha(ficha);
        ASSERT_TRUE(dic.has_value());
        // The record type of the sheet: "R", its number and its letter A to D (04AR
        // writes "R04A", 17R "R17 "); its length tells the variants apart.
        tipo = QLatin1Char('R') + ficha.left(2) +
               (ficha.size() > 2 && QStringLiteral("ABCD").contains(ficha[2]) ? ficha[2]
                                                                              : QChar(u' '));
    }

    // The written file of the first profile whose declaration has the sheet.
    bool Acha_Perfil() {
        for (const Perfil& p : Perfis) {
            QByteArray& a = Arquivos()[p.nome];
            if (a.isEmpty()) {
                const qint32 id = Nova(Respondida(p.escolhas()));
                Como_Janelas(id);
                p.completa(id);
                const entrega::Gravacao g = Grava(id);
                EXPECT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada)
                    << p.nome << ": " << tela.Textos().join(u'|').toStdString();
                a = Le(g.caminho);
                Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
            }
            for (const QByteArray& l : ::Linhas(a))
                if (Do_Tipo(l)) {
                    base = a;
                    return true;
                }
        }
        return false;
    }

    bool Do_Tipo(const QByteArray& linha) const {
        return linha.startsWith(tipo.toLatin1()) && linha.size() == dic->tamanhoRegistro - 2;
    }

    // The sheet number of a record line, 0 for the header and the trailer.
    static int Numero(const QByteArray& linha) {
        if (!linha.startsWith('R'))
            return 0;
        return linha.mid(1, 2).toInt();
    }

    // The header, R01 to R03, the records of the sheet's family (a parent with its
    // children) and the trailer: a small file that still passes every check.
    void Monta_Arquivo() {
        const int n = ficha.left(2).toInt();
        auto familia = [n](int m) {
            if (n >= 19 && n <= 26)
                return m >= 19 && m <= 26;
            if (n == 30 || n == 31 || n == 32 || n == 33)
                return m == (n % 2 == 0 ? n : n - 1) || m == (n % 2 == 0 ? n + 1 : n);
            if (n == 34 || n == 35)
                return m == 34 || m == 35;
            return m == n;
        };
        for (const QByteArray& l : ::Linhas(base)) {
            const int m = Numero(l);
            if (l.startsWith("VOR") || l.startsWith("T9") || (m >= 1 && m <= 3) ||
                (m > 3 && familia(m)))
                linhas << l;
            if (l.startsWith("T9"))
                break;
        }
        alvo = -1;
        for (qsizetype i = 0; i < linhas.size() && alvo < 0; ++i)
            if (Do_Tipo(linhas[i]))
                alvo = i;
        ASSERT_GE(alvo, 0);
    }

    struct Estado {
        bool armazenada = false;
        QStringList linhas;    // the declaration's rows as stored
        QStringList problemas; // the import's issues
    };

    Estado Importa_Linhas(const QList<QByteArray>& l) {
        Estado e;
        const importacao::ResultadoImportacao r = Importa_Bytes(Sela(Junta(l)));
        e.armazenada = r.armazenada;
        if (r.armazenada)
            e.linhas = Linhas_Declaracao(r.declaracao, false);
        e.problemas = Problemas_Gravados();
        return e;
    }

    // The rows outside any declaration, and the tables there are.
    QString Fora_Da_Declaracao() {
        QString r = Banco_Dados.Tabelas().join(u' ');
        for (const QString& t : Banco_Dados.Tabelas()) {
            const QStringList campos = Nomes_Campos(t);
            if (t.startsWith(QLatin1String("DIC_")) || t.startsWith(QLatin1String("CB_")) ||
                t == QLatin1String("ERRO_PENDENCIA") || t == QLatin1String("Chaves_TXT") ||
                std::any_of(campos.cbegin(), campos.cend(),
                            [](const QString& c) { return c.startsWith(QLatin1String("In_Seq_")) ||
                                                          c == QLatin1String("In_Declaracao"); }))
                continue;
            r += QLatin1Char('\n') + t + QLatin1Char(':') +
                 Banco_Dados.Valor(QStringLiteral("Select Count(*) from %1").arg(t)).toString();
        }
        return r;
    }

    // The issues of the line of the target record, and those of the others.
    QStringList Do_Alvo(const QStringList& problemas, bool doAlvo) const {
        const QString seq = QStringLiteral(" %1 ").arg(alvo + 1, 5, 10, QLatin1Char('0'));
        QStringList r;
        for (const QString& p : problemas)
            if (p.contains(seq) == doAlvo)
                r << p;
        return r;
    }

    QString ficha;
    QString tipo;
    std::optional<entrega::DicionarioFicha> dic;
    QByteArray base;
    QList<QByteArray> linhas;
    qsizetype alvo = -1;
};

TEST_P(TextosEstranhos, GuardaExatoOuRecusaSemMudarConsulta) {
    ASSERT_TRUE(Acha_Perfil()) << "no profile's file holds a record of sheet "
                               << ficha.toStdString();
    Monta_Arquivo();
    const bool r01 = ficha == QLatin1String("01");

    // The file as written, and with the target record refused for a "%" at its end.
    const Estado limpo = Importa_Linhas(linhas);
    ASSERT_TRUE(limpo.armazenada) << tela.Textos().join(u'|').toStdString();
    EXPECT_EQ(Do_Alvo(limpo.problemas, true), QStringList());
    QList<QByteArray> comRecusa = linhas;
    comRecusa[alvo][comRecusa[alvo].size() - 11] = '%';
    const Estado recusado = r01 ? Estado{} : Importa_Linhas(comRecusa);
    if (!r01) {
        ASSERT_TRUE(recusado.armazenada);
        EXPECT_TRUE(recusado.linhas != limpo.linhas);
    }
    Importa_Linhas(linhas);
    const QString fora = Fora_Da_Declaracao();

    struct Caso {
        QString nome;
        QList<QByteArray> linhas;
        int ordem = 0;      // the field's order in the record, 0 for a change of length
        QByteArray janela;  // the bytes in the field
    };
    std::vector<Caso> casos;
    for (const entrega::CampoLeiaute& c : dic->campos) {
        if (c.ordem < dic->priCpoLayout || c.ordem > dic->ultCpoLayout ||
            (!r01 && c.FormatoDa(1) != FormatoTexto))
            continue;
        for (const teste::BytesEstranhos& b : teste::Bytes_Estranhos()) {
            Caso k{QStringLiteral("%1 field %2 %3").arg(tipo).arg(c.ordem).arg(QLatin1String(b.nome)),
                   linhas, c.ordem, Janela(b.bytes, c.tamanho)};
            k.linhas[alvo].replace(c.posInicial - 1, c.tamanho, k.janela);
            casos.push_back(k);
        }
    }
    ASSERT_FALSE(casos.empty());
    {
        // The record one character longer or shorter, or ten kilobytes long.
        const QByteArray& l = linhas[alvo];
        const QByteArray corpo = l.chopped(10);
        casos.push_back({QStringLiteral("%1 one character longer").arg(tipo), linhas});
        casos.back().linhas[alvo] = corpo + ' ' + l.right(10);
        casos.push_back({QStringLiteral("%1 one character shorter").arg(tipo), linhas});
        casos.back().linhas[alvo] = corpo.chopped(1) + l.right(10);
        casos.push_back({QStringLiteral("%1 ten kilobytes").arg(tipo), linhas});
        casos.back().linhas[alvo] = corpo.leftJustified(10 * 1024, 'B') + l.right(10);
    }

    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome.toStdString());
        const QString antes = Retrato();
        const Estado e = Importa_Linhas(k.linhas);
        if (qEnvironmentVariableIsSet("VORN_DEPURA"))
            std::printf("%s: %s %s\n", qPrintable(k.nome), e.armazenada ? "stored" : "file-refused",
                        qPrintable(Do_Alvo(e.problemas, true).join(u',')));
        const bool recusaCaractere = std::any_of(k.janela.cbegin(), k.janela.cend(),
                                                 [](char c) { return Recusado_Na_Leitura(c); });
        if (!e.armazenada) {
            // The whole file refused: a message, and nothing changed.
            ASSERT_FALSE(tela.caixas.isEmpty());
            EXPECT_EQ(tela.caixas.last().estilo & 0x70, vbCritical);
            Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA Where In_Declaracao = 0"));
            EXPECT_EQ(Retrato(), antes);
            EXPECT_TRUE(r01 || k.ordem == 0) << "a text field refused the whole file";
            continue;
        }
        EXPECT_EQ(Fora_Da_Declaracao(), fora);
        EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) || '/' || Min(In_Operacao || "
                                                   "In_Decla_Excluida) from DECLARACAO")),
                  QStringLiteral("1/00"));
        const QStringList doAlvo = Do_Alvo(e.problemas, true);
        if (!doAlvo.isEmpty()) {
            // The record refused with its issue, and nothing of it stored.
            ASSERT_FALSE(r01) << doAlvo.join(u'|').toStdString();
            EXPECT_EQ(e.linhas, recusado.linhas);
            EXPECT_EQ(Do_Alvo(e.problemas, false), Do_Alvo(recusado.problemas, false));
            const QString esperado =
                k.ordem == 0       ? QStringLiteral("900030")
                : recusaCaractere ? QStringLiteral("900007")
                                  : QStringLiteral("900240");
            const QString ordem = k.ordem == 0 || recusaCaractere
                                      ? QString()
                                      : QStringLiteral("%1").arg(k.ordem, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(doAlvo, QStringList{QStringLiteral("%1 %2 %3 %4")
                                              .arg(esperado)
                                              .arg(alvo + 1, 5, 10, QLatin1Char('0'))
                                              .arg(tipo.trimmed(), ordem)});
            continue;
        }
        // Stored: the issues of the file as written, and the one value in its column.
        EXPECT_FALSE(recusaCaractere);
        EXPECT_NE(k.ordem, 0);
        EXPECT_EQ(e.problemas, limpo.problemas);
        const QStringList novas = Menos(e.linhas, limpo.linhas);
        const QStringList velhas = Menos(limpo.linhas, e.linhas);
        if (r01) {
            EXPECT_EQ(novas, QStringList());
            continue;
        }
        ASSERT_EQ(novas.size(), 1) << novas.join(u'\n').toStdString();
        ASSERT_EQ(velhas.size(), 1);
        const QStringList a = novas[0].split(u'|'), b = velhas[0].split(u'|');
        ASSERT_EQ(a.size(), b.size());
        QStringList mudadas;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                mudadas << a[i];
        const QString texto = plataforma::De_Pagina_Windows(k.janela).trimmed().toUpper();
        ASSERT_EQ(mudadas.size(), 1) << mudadas.join(u'|').toStdString();
        EXPECT_TRUE(mudadas[0].endsWith(QLatin1Char('=') + texto))
            << mudadas[0].toStdString() << " / " << texto.toStdString();
        QString gravavel = texto;
        EXPECT_TRUE(entrega::TestaCaracterValido(gravavel, entrega::ModoGravacao));
    }
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("PRAGMA integrity_check")),
              QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Fichas, TextosEstranhos, ::testing::ValuesIn(Fichas_Com_Texto()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             return "R" + i.param;
                         });

} // namespace
