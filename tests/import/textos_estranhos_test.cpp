// Odd texts in every text field the import reads: each odd value put in its field of
// an otherwise valid file, the check codes made again, and the file imported over the
// declaration it came from. Each value is stored exactly as the file's code page gives
// it, or its record is refused with an issue on its line and nothing of it stored, or
// the whole file is refused with a message and nothing changes. No value reaches a
// query: the other rows, the declaration and the tables outside it stay as they were.
#include "varredura_teste.h"

#include "delivery/regras_arquivo.h"
#include "import/importacao.h"
#include "platform/texto/pagina_windows.h"
#include "support/textos_estranhos.h"

#include <algorithm>
#include <map>

namespace {

// An odd value as the fields of a record hold it.
struct CampoCaso {
    entrega::CampoLeiaute campo;
    QByteArray janela;
};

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
                             const std::vector<Mudanca>& mudancas, bool linhaLonga = false) {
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
            // refuses R01 and with it the file, never the file by itself; a line longer
            // than any record does.
            EXPECT_TRUE(r01 || linhaLonga) << tela.Textos().join(u'|').toStdString();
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
                // A record of another length, or holding a refused byte.
                QStringList esperado;
                for (const Mudanca& m : mudancas)
                    esperado << problema(m.alvo, m.campos.empty() ? "900030" : "900007", 0);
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
    // And copies of the first target one character longer and shorter.
    const qsizetype primeiro = alvos.first();
    const QByteArray corpo = linhas[primeiro].chopped(10), codigo = linhas[primeiro].right(10);
    for (const QByteArray& outro : {corpo + ' ', corpo.chopped(1)}) {
        const Mudanca m{primeiro, outro + codigo, {}};
        if (r01)
            confere(tipo + QStringLiteral(" of %1 characters").arg(outro.size()), arquivo({m}),
                    {m});
        else
            depois[primeiro].push_back(m);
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
        confere(tipo + QStringLiteral(" every value with a refused byte, and lengths"), copias,
                comRecusa);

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

    // A line of ten kilobytes, longer than any record.
    const Mudanca longa{primeiro, corpo.leftJustified(10 * 1024, 'B') + codigo, {}};
    confere(tipo + QStringLiteral(" ten kilobytes"), arquivo({longa}), {longa}, true);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Fichas, TextosEstranhos, ::testing::ValuesIn(Fichas_Com_Texto()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             return i.param[0] == 'R' ? i.param : "R" + i.param;
                         });

} // namespace
