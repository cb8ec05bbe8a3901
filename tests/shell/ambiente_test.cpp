// The machine checks: regional settings from the user's locale, fonts through
// fontconfig, the file system of the program folder.

#include "shell/ambiente.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Sets the locale variables of the process for one test and puts them back after.
class Variaveis {
  public:
    // Clears all five variables before setting the given ones, so that a case sees nothing of the
    // machine's own locale: an LC_ALL left in place would override the LANG under test. Just these
    // five are saved, so a case that set another variable would leave it changed after the test.
    explicit Variaveis(const std::vector<std::pair<const char*, const char*>>& valores) {
        for (const char* nome : {"LC_ALL", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LANG"}) {
            // qgetenv gives an empty value both for an unset variable and for one set to nothing;
            // the flag keeps the two apart for the destructor.
            antigos_.append({nome, qgetenv(nome), qEnvironmentVariableIsSet(nome)});
            qunsetenv(nome);
        }
        for (const auto& [nome, valor] : valores)
            qputenv(nome, valor);
    }
    ~Variaveis() {
        for (const auto& a : antigos_) {
            if (a.definido)
                qputenv(a.nome, a.valor);
            else
                qunsetenv(a.nome);
        }
    }

  private:
    struct Antigo {
        // Holds the pointer without a copy; it points to a string literal of the constructor's
        // loop, which outlives the object.
        const char* nome;
        QByteArray valor;
        bool definido;
    };
    QList<Antigo> antigos_;
};

struct CasoLocale {
    std::vector<std::pair<const char*, const char*>> variaveis;
    // The verdict expected for amounts, numbers and dates, each judged apart from the others.
    bool moeda, numero, data;
};

// LC_ALL wins over LANG, and a single category wins over LANG for its own group: with LANG pt_BR
// and LC_NUMERIC en_US, numbers fail while amounts and dates still pass.
TEST(RegionalDoAmbiente, JulgaOLocaleDoUsuarioPorCategoria) {
    const CasoLocale casos[] = {
        {{{"LANG", "pt_BR.UTF-8"}}, true, true, true},
        {{{"LANG", "en_US.UTF-8"}}, false, false, false},
        {{}, false, false, false}, // nothing set: the C locale
        {{{"LANG", "C"}}, false, false, false},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "pt_BR.UTF-8"}}, true, true, true},
        {{{"LANG", "pt_BR.UTF-8"}, {"LC_NUMERIC", "en_US.UTF-8"}}, true, false, true},
        {{{"LANG", "pt_BR.UTF-8"}, {"LC_MONETARY", "en_US.UTF-8"}}, false, true, true},
        {{{"LANG", "pt_BR.UTF-8"}, {"LC_TIME", "en_US.UTF-8"}}, true, true, false},
        // Comma and point as in Brazil, but the date written with points.
        {{{"LANG", "de_DE.UTF-8"}}, true, true, false},
    };
    for (const CasoLocale& c : casos) {
        // Has to be a named object: a temporary would put the old variables back before the next
        // line reads them. Its destructor runs at the end of each turn, before the next case saves
        // and clears the variables again.
        Variaveis v(c.variaveis);
        const ConfiguracaoRegional r = RegionalDoAmbiente();
        const GruposRegionais g = JulgaConfiguracaoRegional(r);
        // The settings as read, joined with bars, so that a failed verdict shows the values it was
        // based on.
        const std::string mostra =
            QStringList({r.monDecimal, r.monMilhar, r.monAgrupamento, r.monDigitos, r.decimal,
                         r.milhar, r.agrupamento, r.digitos, r.separadorData, r.dataCurta})
                .join(QLatin1Char('|'))
                .toStdString();
        EXPECT_EQ(g.moeda, c.moeda) << mostra;
        EXPECT_EQ(g.numero, c.numero) << mostra;
        EXPECT_EQ(g.data, c.data) << mostra;
    }
}

TEST(JulgaConfiguracaoRegional, TestesDeCadaGrupo) {
    // Settings that pass in all three groups. A case changes one field at most, so a verdict that
    // turns false can be put down to that field.
    const ConfiguracaoRegional certo{",", ".", "3;0", "2", ",", ".", "3;0", "2", "/", "dd/MM/yyyy"};
    // The groups are not equally strict: amount digits "20" pass on their first character, while
    // number digits "2 " fail. The short date may be in upper case but needs the four-digit year.
    const struct {
        const char* mudanca;
        std::function<void(ConfiguracaoRegional&)> muda;
        bool moeda, numero, data;
    } casos[] = {
        {"nothing", [](ConfiguracaoRegional&) {}, true, true, true},
        {"number digits 3", [](ConfiguracaoRegional& c) { c.digitos = "3"; }, true, false, true},
        {"number digits \"2 \"", [](ConfiguracaoRegional& c) { c.digitos = "2 "; }, true, false,
         true},
        {"amount digits \"20\" (first character)",
         [](ConfiguracaoRegional& c) { c.monDigitos = "20"; }, true, true, true},
        {"amount grouping 3;2;0", [](ConfiguracaoRegional& c) { c.monAgrupamento = "3;2;0"; }, true,
         true, true},
        {"number grouping 0", [](ConfiguracaoRegional& c) { c.agrupamento = "0"; }, true, false,
         true},
        {"amount decimal point", [](ConfiguracaoRegional& c) { c.monDecimal = "."; }, false, true,
         true},
        {"short date upper case", [](ConfiguracaoRegional& c) { c.dataCurta = "DD/MM/YYYY"; }, true,
         true, true},
        {"short date dd/MM/yy", [](ConfiguracaoRegional& c) { c.dataCurta = "dd/MM/yy"; }, true,
         true, false},
        {"date separator -", [](ConfiguracaoRegional& c) { c.separadorData = "-"; }, true, true,
         false},
    };
    for (const auto& c : casos) {
        // A fresh copy for each case. With a shared one, the "2 " put in digitos would still be
        // there in the amount digits case, which expects the numbers to pass.
        ConfiguracaoRegional r = certo;
        c.muda(r);
        const GruposRegionais g = JulgaConfiguracaoRegional(r);
        EXPECT_EQ(g.moeda, c.moeda) << c.mudanca;
        EXPECT_EQ(g.numero, c.numero) << c.mudanca;
        EXPECT_EQ(g.data, c.data) << c.mudanca;
    }
}

TEST(FonteInstalada, ArialPorAliasEMSSansSerifPeloArquivoDoPrograma) {
    // Arial resolves to its metric-compatible family through the system's aliases.
    EXPECT_TRUE(FonteInstalada(QStringLiteral("Arial")));
    // Asks for the family by its own name: if this passes and Arial fails, the alias is at fault
    // and not a missing font.
    EXPECT_TRUE(FonteInstalada(QStringLiteral("Liberation Sans")));
    // A generic fallback does not count as the font.
    EXPECT_FALSE(FonteInstalada(QStringLiteral("Fonte Que Nao Existe")));
    // Must come before the alias file is loaded, since the same question is answered with true
    // afterwards.
    EXPECT_FALSE(FonteInstalada(QStringLiteral("MS Sans Serif")));
    // The alias file of the program folder makes it present.
    ASSERT_TRUE(CarregaAliasesFontes(QStringLiteral(VORN_ALIASES_FONTES)));
    EXPECT_TRUE(FonteInstalada(QStringLiteral("MS Sans Serif")));
    EXPECT_FALSE(CarregaAliasesFontes(QStringLiteral("/nao/existe.conf")));
}

TEST(SistemaArquivosRede, PastaLocalNaoEDeRede) {
    // Holds where the temporary folder is on a local disk; a machine that mounts it from the
    // network would fail here.
    EXPECT_FALSE(SistemaArquivosRede(QDir::tempPath()));
    // A path that does not exist counts as not being on the network.
    EXPECT_FALSE(SistemaArquivosRede(QStringLiteral("/nao/existe")));
}

} // namespace
