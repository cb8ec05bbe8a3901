#pragma once
// The fixture of the odd-text sweep of the import: the fields it sweeps, read from the
// field dictionary; the declarations whose written files hold a record of each sheet,
// written once per run; and a small file of one sheet's records cut from them, with
// its target records, imported into the test's database.

#include "declaracao_completa.h"
#include "importacao_teste.h"

#include "delivery/leiaute_zol.h"

#include <sqlite3.h>

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

// The field dictionary's formats whose fields the import takes with any character,
// checking them against the reading rule alone: texts, and the amounts of a column
// where the line does not apply, which it takes as read.
inline constexpr int FormatoTexto = 2;
inline constexpr int FormatoComoLido = 20;

inline bool Varrido(int formato) {
    return formato == FormatoTexto || formato == FormatoComoLido;
}

// The record types whose layout holds such a field (R88's the import passes over),
// and R01, whose own reader takes every column as a text: read from the built
// database's dictionary before any test runs, so that a field added there is swept too.
inline std::vector<std::string> Fichas_Com_Texto() {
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
inline bool Recusado_Na_Leitura(unsigned char c) {
    static const QByteArray avulsos("\x22\x23\x24\x25\x3B\x3D\x5B\x5C\x5D\xC5\xC6\xD0\xD7\xD8\xDE"
                                    "\xDF\xE5\xE6\xF0\xF7\xF8\xFE");
    return c < 32 || (c >= 123 && c <= 191) || avulsos.contains(char(c));
}

// Whether the bytes a field holds have one the reading rule refuses.
inline bool Recusada(const QByteArray& janela) {
    return std::any_of(janela.cbegin(), janela.cend(),
                       [](char c) { return Recusado_Na_Leitura(static_cast<unsigned char>(c)); });
}

// A declaration whose written file holds records of the sheets it has.
struct Perfil {
    const char* nome;
    RegNovaDeclaracao (*escolhas)();
    void (*completa)(qint32 id);
};

// The IPI recipients and exits besides the senders and entries the filler puts in.
inline void Com_Destinatarios(qint32 id) {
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
inline void Com_Sucessoras(qint32 id) {
    Banco_Dados.Execute(
        QStringLiteral("Update PJ_DADOS_SUCESSORAS Set In_Evento = '2', Da_Evento = '30062009', "
                       "Nu_CNPJ_Sucessora = '77788899000183', No_Empresarial = 'Sucessora Ltda', "
                       "Va_Percentual_Patrimonio_Liquido = 0 Where In_Declaracao = ?"),
        {id});
    Completa(id);
}

inline RegNovaDeclaracao Imune_Sucedida() {
    RegNovaDeclaracao d = Escolhas(CNPJ_B, QStringLiteral("6"), QStringLiteral("1"),
                                   QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("0"),
                                   QStringLiteral("0101"), QStringLiteral("3006"));
    d.In_Evento = "2";
    DadosNovaDeclaracao = d;
    return d;
}

// Real profit without the rural activity, whose sheets have variants of their own.
inline RegNovaDeclaracao Real_Sem_Rural() {
    RegNovaDeclaracao d = Real();
    d.In_AtivRural = "0";
    DadosNovaDeclaracao = d;
    return d;
}

inline RegNovaDeclaracao Presumido() {
    return Escolhas(CNPJ_B, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"));
}

inline const Perfil Perfis[] = {
    {"real", Real, Com_Destinatarios},
    {"imune_sucedida", Imune_Sucedida, Com_Sucessoras},
    {"real_sem_rural", Real_Sem_Rural, Completa},
    {"presumido", Presumido, Completa},
};

// The files of the profiles, written once per run of the executable.
inline std::map<std::string, QByteArray>& Arquivos() {
    static std::map<std::string, QByteArray> a;
    return a;
}

// The window of the value a field of that width holds: the value itself when it fits,
// else the width's worth from its first byte that is no letter, digit or blank, so
// that the odd part stays.
inline QByteArray Janela(const QByteArray& valor, int largura) {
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
inline QStringList Menos(QStringList a, QStringList b) {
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
