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

// The field dictionary's formats whose fields the import takes with any character,
// checking them against the reading rule alone: texts, and the amounts of a column
// where the line does not apply, which it takes as read.
constexpr int FormatoTexto = 2;
constexpr int FormatoComoLido = 20;

bool Varrido(int formato) {
    return formato == FormatoTexto || formato == FormatoComoLido;
}

// The record types whose layout holds such a field (R88's the import passes over),
// and R01, whose own reader takes every column as a text: read from the built
// database's dictionary before any test runs, so that a field added there is swept too.
std::vector<std::string> Fichas_Com_Texto() {
    std::vector<std::string> fichas{"01"};
    sqlite3* db = nullptr;
    const QByteArray caminho =
        (teste::PastaConstruida() + QStringLiteral("/VORN2009V21.MDB")).toUtf8();
    if (sqlite3_open_v2(caminho.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const char* sql =
            "Select Distinct f.Nu_Ficha from DIC_FICHAS f Join DIC_LINHAS l On l.Nu_Ficha = "
            "f.Nu_Ficha Where l.In_Tipo_Apresentacao In "
            "(0, 1, 3) And l.Nu_Ordem_Layout Between f.Nu_Pri_Cpo_Layout And f.Nu_Ult_Cpo_Layout "
            "And (?1 In (l.Co_FormatoCol1, l.Co_FormatoCol2, l.Co_FormatoCol3) Or ?2 In "
            "(l.Co_FormatoCol1, l.Co_FormatoCol2, l.Co_FormatoCol3)) Order By 1";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int(st, 1, FormatoTexto);
            sqlite3_bind_int(st, 2, FormatoComoLido);
            while (sqlite3_step(st) == SQLITE_ROW)
                fichas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    // A dictionary that could not be read fails, rather than sweeping nothing.
    if (fichas.size() == 1)
        fichas.emplace_back("sem_dicionario");
    return fichas;
}

// The bytes a reader refuses in a record (its reading rule), by their code in the
// Windows code page.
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
    RegNovaDeclaracao d = Escolhas(CNPJ_B, QStringLiteral("6"), QStringLiteral("1"),
                                   QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("0"),
                                   QStringLiteral("0101"), QStringLiteral("3006"));
    d.In_Evento = "2";
    DadosNovaDeclaracao = d;
    return d;
}

// Real profit without the rural activity, whose sheets have variants of their own.
RegNovaDeclaracao Real_Sem_Rural() {
    RegNovaDeclaracao d = Real();
    d.In_AtivRural = "0";
    DadosNovaDeclaracao = d;
    return d;
}

RegNovaDeclaracao Presumido() {
    return Escolhas(CNPJ_B, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"));
}

const Perfil Perfis[] = {
    {"real", Real, Com_Destinatarios},
    {"imune_sucedida", Imune_Sucedida, Com_Sucessoras},
    {"real_sem_rural", Real_Sem_Rural, Completa},
    {"presumido", Presumido, Completa},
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
    while (inicio < valor.size() &&
           (std::isalnum(static_cast<unsigned char>(valor[inicio])) || valor[inicio] == ' '))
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
        if (ficha.startsWith(QLatin1Char('R')))
            tipo = ficha.leftJustified(4, u' ');
        else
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

    // The header, R01 to R03, the records of the sheet's group and the trailer: a small
    // file that still passes every check. The IPI sheets go together, and a foreign
    // operation or company (30, 32, 34) with its parties or results (31, 33, 35).
    void Monta_Arquivo() {
        const auto grupo = [](int m) {
            if (m >= 19 && m <= 26)
                return 19;
            return m >= 30 && m <= 35 ? m - m % 2 : m;
        };
        const int n = grupo(Numero(tipo.toLatin1()));
        for (const QByteArray& l : ::Linhas(base)) {
            const int m = Numero(l);
            if (l.startsWith("VOR") || l.startsWith("T9") || (m >= 1 && m <= 3) ||
                (m > 3 && grupo(m) == n))
                linhas << l;
            if (l.startsWith("T9"))
                break;
        }
        // The first record of each value column whose fields are swept.
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (!Do_Tipo(linhas[i]))
                continue;
            const int coluna = dic->qtdColunas > 1 ? std::max(1, linhas[i].mid(6, 2).toInt()) : 1;
            if (!alvos.contains(coluna) && !Campos(coluna).empty())
                alvos.insert(coluna, i);
        }
        ASSERT_FALSE(alvos.isEmpty())
            << "no record of " << tipo.toStdString() << " holds a swept field";
    }

    // The swept fields of the value column; every field of R01, which its reader
    // takes as texts.
    std::vector<entrega::CampoLeiaute> Campos(int coluna) const {
        std::vector<entrega::CampoLeiaute> r;
        for (const entrega::CampoLeiaute& c : dic->campos)
            if (c.ordem >= dic->priCpoLayout && c.ordem <= dic->ultCpoLayout &&
                (ficha == QLatin1String("01") ||
                 Varrido(ficha == QLatin1String("20") ? c.formato[0] : c.FormatoDa(coluna))))
                r.push_back(c);
        return r;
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
                std::any_of(campos.cbegin(), campos.cend(), [](const QString& c) {
                    return c.startsWith(QLatin1String("In_Seq_")) ||
                           c == QLatin1String("In_Declaracao");
                }))
                continue;
            r += QLatin1Char('\n') + t + QLatin1Char(':') +
                 Banco_Dados.Valor(QStringLiteral("Select Count(*) from %1").arg(t)).toString();
        }
        return r;
    }

    // The issues of the lines, or those of the others.
    static QStringList Das_Linhas(const QStringList& problemas, const QList<qsizetype>& alvos,
                                  bool dosAlvos) {
        QStringList r;
        for (const QString& p : problemas)
            if (alvos.contains(p.section(u' ', 1, 1).toLongLong() - 1) == dosAlvos)
                r << p;
        return r;
    }

    QString ficha;
    QString tipo;
    std::optional<entrega::DicionarioFicha> dic;
    QByteArray base;
    QList<QByteArray> linhas;
    QMap<int, qsizetype> alvos; // the target line of each value column
};

// An odd value as the fields of a record hold it.
struct CampoCaso {
    entrega::CampoLeiaute campo;
    QByteArray janela;
};

bool Recusada(const QByteArray& janela) {
    return std::any_of(janela.cbegin(), janela.cend(),
                       [](char c) { return Recusado_Na_Leitura(static_cast<unsigned char>(c)); });
}

// A target record changed: its new line and the fields that hold the odd value (none
// when its length changed).
struct Mudanca {
    qsizetype alvo;
    QByteArray linha;
    std::vector<CampoCaso> campos;
};

// What became of the changed records: stored, or refused (the records or the whole
// file) with the layout orders of the fields the issues name.
struct Desfecho {
    bool guardado = false;
    QList<int> ordens;
};

TEST_P(TextosEstranhos, GuardaExatoOuRecusaSemMudarConsulta) {
    ASSERT_TRUE(Acha_Perfil()) << "no profile's file holds a record of sheet "
                               << ficha.toStdString();
    Monta_Arquivo();
    const bool r01 = ficha == QLatin1String("01");
    // A record of no table (R88) is passed over whatever it holds.
    const bool passado = dic->tabela.isEmpty();

    const Estado limpo = Importa_Linhas(linhas);
    ASSERT_TRUE(limpo.armazenada) << tela.Textos().join(u'|').toStdString();
    ASSERT_EQ(Das_Linhas(limpo.problemas, alvos.values(), true), QStringList());
    const QString fora = Fora_Da_Declaracao();

    const auto problema = [&](qsizetype alvo, const char* codigo, int ordem) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(QLatin1String(codigo))
            .arg(alvo + 1, 5, 10, QLatin1Char('0'))
            .arg(tipo.trimmed(),
                 ordem == 0 ? QString() : QStringLiteral("%1").arg(ordem, 2, 10, QLatin1Char('0')));
    };
    // The file with its changed records refused for a "%" at their end: what every
    // refusal of them leaves. Made once for each shape of file.
    std::map<std::pair<qsizetype, QList<qsizetype>>, Estado> recusados;
    const auto recusado = [&](QList<QByteArray> l, const QList<qsizetype>& quais) -> const Estado& {
        const auto chave = std::make_pair(l.size(), quais);
        auto it = recusados.find(chave);
        if (it != recusados.end())
            return it->second;
        for (qsizetype alvo : quais)
            l[alvo][l[alvo].size() - 11] = '%';
        const Estado e = Importa_Linhas(l);
        EXPECT_TRUE(e.armazenada);
        QStringList esperado;
        for (qsizetype alvo : quais)
            esperado << problema(alvo, "900007", 0);
        EXPECT_EQ(Das_Linhas(e.problemas, quais, true), esperado);
        return recusados.emplace(chave, e).first->second;
    };

    // Imports the file with the records changed and checks what became of them.
    const auto confere = [&](const QString& nome, const QList<QByteArray>& l,
                             const std::vector<Mudanca>& mudancas) {
        SCOPED_TRACE(nome.toStdString());
        Desfecho d;
        QList<qsizetype> quais;
        QList<int> ordensDoCaso;
        bool recusaCaractere = false, comprimento = false;
        for (const Mudanca& m : mudancas) {
            quais << m.alvo;
            comprimento = comprimento || m.campos.empty();
            for (const CampoCaso& c : m.campos) {
                ordensDoCaso << c.campo.ordem;
                recusaCaractere = recusaCaractere || Recusada(c.janela);
            }
        }
        const QString antes = Retrato();
        const Estado e = Importa_Linhas(l);
        const QStringList dosAlvos = Das_Linhas(e.problemas, quais, true);
        for (const QString& p : dosAlvos)
            if (!p.section(u' ', 3).isEmpty())
                d.ordens << p.section(u' ', 3).toInt();
        if (!e.armazenada) {
            // The whole file refused with a message, and nothing changed. A field's text
            // refuses R01 and with it the file, never the file by itself.
            EXPECT_TRUE(r01 || comprimento) << tela.Textos().join(u'|').toStdString();
            EXPECT_TRUE(!tela.caixas.isEmpty() && (tela.caixas.last().estilo & 0x70) == vbCritical);
            if (r01 && recusaCaractere) {
                EXPECT_TRUE(tela.Textos().contains(QStringLiteral("R01 - ") +
                                                   Obtem_Mensagem(QStringLiteral("900007"))));
            }
            Banco_Dados.Execute(
                QStringLiteral("Delete from ERRO_PENDENCIA Where In_Declaracao = 0"));
            EXPECT_EQ(Retrato(), antes);
            return d;
        }
        EXPECT_EQ(Fora_Da_Declaracao(), fora);
        EXPECT_EQ(Banco_Dados.Valor(QStringLiteral(
                      "Select Count(*) || '/' || Min(In_Operacao || In_Decla_Excluida) "
                      "from DECLARACAO")),
                  QStringLiteral("1/00"));
        if (passado) {
            // A record the import passes over: nothing of it is read.
            EXPECT_EQ(e.linhas, limpo.linhas);
            EXPECT_EQ(e.problemas, limpo.problemas);
            d.guardado = true;
            return d;
        }
        if (!dosAlvos.isEmpty()) {
            // The records refused with their issues, and nothing of them stored.
            EXPECT_FALSE(r01) << dosAlvos.join(u'|').toStdString();
            const Estado& ref = recusado(l, quais);
            EXPECT_EQ(e.linhas, ref.linhas);
            EXPECT_EQ(Das_Linhas(e.problemas, quais, false),
                      Das_Linhas(ref.problemas, quais, false));
            if (comprimento || recusaCaractere) {
                QStringList esperado;
                for (qsizetype alvo : quais)
                    esperado << problema(alvo, comprimento ? "900030" : "900007", 0);
                EXPECT_EQ(dosAlvos, esperado);
                return d;
            }
            // Each refused field has its own issue: the text is outside the field's
            // domain (a not-applicable amount of R09A holds zeros).
            for (const QString& p : dosAlvos) {
                const int ordem = p.section(u' ', 3).toInt();
                EXPECT_TRUE(ordensDoCaso.contains(ordem)) << p.toStdString();
                EXPECT_TRUE(p == problema(quais[0], "900240", ordem) ||
                            p == problema(quais[0], "900230", ordem))
                    << p.toStdString();
            }
            return d;
        }
        // Stored: the issues of the file as written, and each value in its column as
        // the code page gives it, in capitals, as the writer can write it.
        d.guardado = true;
        EXPECT_FALSE(recusaCaractere);
        EXPECT_FALSE(comprimento);
        EXPECT_EQ(e.problemas, limpo.problemas);
        const QStringList novas = Menos(e.linhas, limpo.linhas);
        const QStringList velhas = Menos(limpo.linhas, e.linhas);
        if (r01) {
            // R01's gross revenue may hold any text: it is no value of the declaration,
            // which computes its own.
            EXPECT_EQ(novas, QStringList());
            return d;
        }
        QStringList esperados;
        for (const Mudanca& m : mudancas)
            for (const CampoCaso& c : m.campos)
                esperados << QLatin1Char('=') +
                                 plataforma::De_Pagina_Windows(c.janela).trimmed().toUpper();
        // One row changed, unless it held the values already; each value is a column
        // of it.
        EXPECT_LE(novas.size(), 1) << novas.join(u'\n').toStdString();
        EXPECT_EQ(velhas.size(), novas.size());
        if (novas.size() > 1 || velhas.size() != novas.size())
            return d;
        const QStringList n = (novas.isEmpty() ? velhas : novas).join(u'|').split(u'|');
        const QStringList v = velhas.join(u'|').split(u'|');
        const QStringList celulas = limpo.linhas.join(u'|').split(u'|');
        for (const QString& x : esperados)
            EXPECT_TRUE(
                std::any_of(n.cbegin(), n.cend(),
                            [&](const QString& c) { return c.endsWith(x); }) ||
                (novas.isEmpty() && std::any_of(celulas.cbegin(), celulas.cend(),
                                                [&](const QString& c) { return c.endsWith(x); })))
                << x.toStdString() << " in " << n.join(u'|').toStdString();
        qsizetype mudadas = 0;
        for (qsizetype i = 0; i < std::min(n.size(), v.size()); ++i) {
            if (n[i] == v[i])
                continue;
            ++mudadas;
            EXPECT_TRUE(std::any_of(esperados.cbegin(), esperados.cend(), [&](const QString& x) {
                return n[i].endsWith(x);
            })) << n[i].toStdString();
            QString gravavel = n[i].section(u'=', 1);
            EXPECT_TRUE(entrega::TestaCaracterValido(gravavel, entrega::ModoGravacao))
                << n[i].toStdString();
        }
        EXPECT_LE(mudadas, esperados.size());
        return d;
    };

    const auto com = [&](qsizetype alvo, const std::vector<CampoCaso>& cs) {
        QByteArray l = linhas[alvo];
        for (const CampoCaso& c : cs)
            l.replace(c.campo.posInicial - 1, c.campo.tamanho, c.janela);
        return Mudanca{alvo, l, cs};
    };
    // The file with the records changed in place.
    const auto arquivo = [&](const std::vector<Mudanca>& ms) {
        QList<QByteArray> l = linhas;
        for (const Mudanca& m : ms)
            l[m.alvo] = m.linha;
        return l;
    };

    // Where a value holds a byte the reading rule refuses, its record is refused
    // whatever else it holds: each such value in every field where it holds one, in a
    // copy of each target put right after it, all in one file. A file has one R01: its
    // values go one file each.
    QList<QByteArray> copias;
    std::vector<Mudanca> comRecusa;
    // After every line of the file, the copies of it that carry the values.
    std::map<qsizetype, std::vector<Mudanca>> depois;
    for (const teste::BytesEstranhos& b : teste::Bytes_Estranhos())
        for (auto a = alvos.cbegin(); a != alvos.cend(); ++a) {
            std::vector<CampoCaso> campos;
            for (const entrega::CampoLeiaute& c : Campos(a.key())) {
                const QByteArray j = Janela(b.bytes, c.tamanho);
                if (Recusada(j))
                    campos.push_back({c, j});
            }
            if (campos.empty())
                continue;
            const Mudanca m = com(a.value(), campos);
            if (r01)
                confere(tipo + QLatin1Char(' ') + QLatin1String(b.nome), arquivo({m}), {m});
            else
                depois[a.value()].push_back(m);
        }
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        copias << linhas[i];
        for (Mudanca m : depois[i]) {
            m.alvo = copias.size();
            copias << m.linha;
            comRecusa.push_back(m);
        }
    }
    if (!comRecusa.empty())
        confere(tipo + QStringLiteral(" every value with a refused byte"), copias, comRecusa);

    // Every other value target by target: in all the fields at once, then one by one
    // in those a refusal leaves unnamed.
    for (const teste::BytesEstranhos& b : teste::Bytes_Estranhos())
        for (auto a = alvos.cbegin(); a != alvos.cend(); ++a) {
            std::vector<CampoCaso> campos;
            for (const entrega::CampoLeiaute& c : Campos(a.key())) {
                const QByteArray j = Janela(b.bytes, c.tamanho);
                if (!Recusada(j))
                    campos.push_back({c, j});
            }
            if (campos.empty())
                continue;
            const QString nome = QStringLiteral("%1 %2 at line %3")
                                     .arg(tipo, QLatin1String(b.nome))
                                     .arg(a.value() + 1);
            const Mudanca todos = com(a.value(), campos);
            const Desfecho d = confere(nome, arquivo({todos}), {todos});
            if (d.guardado)
                continue;
            for (const CampoCaso& c : campos)
                if (!d.ordens.contains(c.campo.ordem)) {
                    const Mudanca um = com(a.value(), {c});
                    confere(nome + QStringLiteral(", field %1").arg(c.campo.ordem), arquivo({um}),
                            {um});
                }
        }

    // The first target one character longer or shorter, or ten kilobytes long.
    const qsizetype alvo = alvos.first();
    const QByteArray& l = linhas[alvo];
    const QByteArray corpo = l.chopped(10);
    const std::pair<const char*, QByteArray> tamanhos[] = {
        {" one character longer", corpo + ' '},
        {" one character shorter", corpo.chopped(1)},
        {" ten kilobytes", corpo.leftJustified(10 * 1024, 'B')},
    };
    for (const auto& [nome, novo] : tamanhos) {
        const Mudanca m{alvo, novo + l.right(10), {}};
        confere(tipo + QLatin1String(nome), arquivo({m}), {m});
    }
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Fichas, TextosEstranhos, ::testing::ValuesIn(Fichas_Com_Texto()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             return i.param[0] == 'R' ? i.param : "R" + i.param;
                         });

} // namespace
