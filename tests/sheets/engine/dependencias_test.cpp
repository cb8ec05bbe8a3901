// The dependency tables of the engine against the transports of the dictionary:
// every sheet a transport reads must be refreshed before its target is shown, and
// a save of it must mark the target.

#include "fichas_teste.h"

#include "data/banco_dados.h"
#include "shell/registros.h"

#include <QSet>

namespace {

int Numero(const QString& ficha) { return ficha.left(2).toInt(); }

// The sheets that opening the target refreshes under any declaration's choices.
QSet<QString> Atualizadas(const QString& alvo) {
    QSet<QString> todas;
    const RegDeclaracao salva = Declaracao_Atual;
    for (const char* q : {"1", "2", "3"})
        for (const char* r : {"0", "1"})
            for (const char* f : {"1", "2", "3", "4", "5", "8", "9"}) {
                Declaracao_Atual.In_Qualificacao_PJ = q;
                Declaracao_Atual.In_AtivRural = r;
                Declaracao_Atual.In_Forma_Tributacao = f;
                for (const AtualizacaoPrevia& a : Fichas_A_Atualizar(alvo))
                    todas.insert(a.ficha);
            }
    Declaracao_Atual = salva;
    return todas;
}

// Whether any other sheet's save marks the number: a sheet without upstream sheets
// is never stale, and no refresh needs to name it.
bool TemOrigem(int numero) {
    for (int n = 0; n < 100; ++n)
        if (n != numero && Fichas_Dependentes(n).contains(numero))
            return true;
    return false;
}

// Faults: "target <- source" pairs the tables miss.
QStringList Confere() {
    QStringList faltas;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select Nu_Ficha, Ds_Transp_Col1, Ds_Transp_Col2, Ds_Transp_Col3 from DIC_LINHAS"),
        db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString alvo = rs.Valor(0).toString();
        for (int k = 1; k <= 3; ++k) {
            const QString t = rs.Valor(k).toString();
            if (t.trimmed().isEmpty())
                continue;
            const QStringList origens = t.startsWith(QLatin1Char('#'))
                                            ? Fichas_Origem_Transporte_Codificado(t.mid(1, 6).trimmed())
                                            : QStringList{t.mid(1, 5).trimmed()};
            for (const QString& origem : origens) {
                if (Numero(origem) == Numero(alvo))
                    continue;
                const QString par = alvo + QStringLiteral(" <- ") + origem;
                if (!Fichas_Dependentes(Numero(origem)).contains(Numero(alvo)))
                    faltas << par + QStringLiteral(" (marcação)");
                if (TemOrigem(Numero(origem)) && !Atualizadas(alvo).contains(origem))
                    faltas << par + QStringLiteral(" (atualização)");
            }
        }
    }
    faltas.removeDuplicates();
    return faltas;
}

class Dependencias : public MotorTeste {};

} // namespace

TEST_F(Dependencias, DicionarioDistribuido) {
    EXPECT_EQ(Confere(), QStringList());
}

TEST_F(Dependencias, FichasDeTesteEUmaFalhaConhecida) {
    Define(FichasLucroReal());
    Define(FichasLucroPresumido());
    EXPECT_EQ(Confere(), QStringList());
    // A transport from a sheet the tables do not link is found.
    Define({{"10", "PJ_T10", ChavesPeriodo(), {{1, {"T F17   I61C1"}}}}});
    EXPECT_EQ(Confere(), (QStringList{"10 <- 17 (marcação)", "10 <- 17 (atualização)"}));
}
