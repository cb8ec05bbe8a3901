// The per-country sheets: electronic commerce (41), royalties received and paid (42,
// 44), income from services, interest and dividends received (43) and paid (45).

#include "printing/cabecalho.h"
#include "printing/impressoras.h"
#include "printing/lista_impressao.h"
#include "shell/impressao.h"

namespace {

using namespace lista;

// An amount line of a block: its field and its label.
struct LinhaQuantia {
    // A plain pointer that is not owned. The tables below fill it with string literals, which last
    // as long as the program; a temporary string's buffer would not do.
    const char* campo;
    // A label is a list of pieces, so that a long text can be continued in a second one.
    Rotulo rotulo;
};

// The order of the table is the order on paper. The same tables feed Totais, so a new entry shows
// up both in the countries' blocks and in the totals.
void Linhas_Quantia(db::Recordset& rs, const std::vector<LinhaQuantia>& linhas) {
    for (const LinhaQuantia& l : linhas)
        Linha_Valor(l.rotulo, Quantia(rs.Valor(QLatin1String(l.campo))));
}

// Fields and labels are paired by position, and the loop runs over linhas. rotulos needs at least
// as many entries in the same order; further ones would be ignored.
std::vector<Totalizada> Totais(const std::vector<LinhaQuantia>& linhas,
                               const std::vector<Rotulo>& rotulos) {
    std::vector<Totalizada> t;
    for (size_t i = 0; i < linhas.size(); ++i)
        t.push_back({QLatin1String(linhas[i].campo), rotulos[i]});
    return t;
}

// The separator comes from the caller because the sheets space it differently. It goes through
// fromUtf8 for the accent in "País".
QString Pais(db::Recordset& rs, const char* separador) {
    return Ordem(rs.Valor(QStringLiteral("N")), 3) + QString::fromUtf8(separador) +
           Texto(rs, QStringLiteral("No_Pais"));
}

void Imprime_Ficha_41(const ChamadaImpressora& c) {
    LeiauteLista l;
    // Each country counts as 5, so eleven of them bring the count to 55.
    l.limite = 55;
    l.passo = 5;
    l.bloco = [](db::Recordset& rs) {
        Fonte_Bloco();
        Linha(Pais(rs, ". País:  "));
        Linha(QStringLiteral("     Homepage Disponível:  ") +
              Sim_Nao(Texto(rs, QStringLiteral("In_Homepage"))));
        Linha(QStringLiteral("     Mantém Servidor à Disposição:  ") +
              Sim_Nao(Texto(rs, QStringLiteral("In_Servidor_Disposicao"))));
        Fecha_Bloco();
        return 0;
    };
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

// The table is built on the first call and kept, so the block can ask for it again at each country
// without building it anew. The reference stays valid while the program runs.
const std::vector<LinhaQuantia>& Linhas_42_44() {
    static const std::vector<LinhaQuantia> linhas = {
        {"Va_Direitos_Rel_Software",
         {{"    Exploração Econômica dos Direitos Patrimoniais do Autor Relativos a"},
          {"Software", 9}}},
        {"Va_Direitos_Exc_Software",
         {{"    Exploração Econômica dos Direitos Patrimoniais do Autor, Exceto Software"}}},
        {"Va_Direitos_Marcas", {{"    Exploração Econômica dos Direitos Patrimoniais de Marcas"}}},
        {"Va_Direitos_Patentes",
         {{"    Exploração Econômica dos Direitos"},
          {"Patrimoniais de Patentes e de Desenho Industrial", 9}}},
        {"Va_Know_How", {{"    Exploração de Know-How"}}},
        {"Va_Franquias", {{"    Exploração de Franquias"}}},
        {"Va_Direitos_Cultivares",
         {{"    Exploração dos Direitos Relativos à"},
          {"Propriedade Intelectual Referente a Cultivares", 9}}},
    };
    return linhas;
}

void Imprime_Ficha_42_44(const ChamadaImpressora& c) {
    // The whole name is used, without cutting it to two characters as the printers of the
    // operations do. It must be exactly "42" or "44" for the filter below to match.
    const QString ficha = c.ficha;
    LeiauteLista l;
    l.limite = 40;
    // Three countries make 33 and a fourth 44, above the limit of 40. A change to the table of
    // amounts calls for a new look at this number.
    l.passo = 11;
    l.retornaNoPrimeiro = false;
    l.retornaNoCabecalho = false;
    // Sheets 42 and 44 share a recordset layout, and In_Ficha tells their rows apart. Without this
    // filter, royalties received and paid could be printed in one list.
    l.imprime = [ficha](db::Recordset& rs) {
        return Texto(rs, QStringLiteral("In_Ficha")) == ficha;
    };
    l.bloco = [ficha](db::Recordset& rs) {
        Fonte_Bloco();
        AvancaLinha(0.25, Printer().CurrentX);
        Linha(Pais(rs, ficha == QLatin1String("42") ? ".País: " : ". País: "));
        Linhas_Quantia(rs, Linhas_42_44());
        Fecha_Bloco();
        return 0;
    };
    // The totals have labels of their own because they drop the indentation used under a country.
    // There are seven, in the order of Linhas_42_44; moving an entry in one list means moving it
    // in the other.
    l.totais = Totais(
        Linhas_42_44(),
        {{{"Exploração Econômica dos Direitos Patrimoniais do Autor Relativos a Software"}},
         {{"Exploração Econômica dos Direitos Patrimoniais do Autor, Exceto Software"}},
         {{"Exploração Econômica dos Direitos Patrimoniais de Marcas"}},
         {{"Exploração Econômica dos Direitos"},
          {"     Patrimoniais de Patentes e de Desenho Industrial", 0}},
         {{"Exploração de Know-How"}},
         {{"Exploração de Franquias"}},
         {{"Exploração dos Direitos Relativos à"},
          {"  Propriedade Intelectual Referente a Cultivares", 3}}});
    // The count starts at zero in a local variable, so these lists do not touch the LinhaPagina
    // that the operations share.
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

// Six amounts, three of them with a label in two pieces. The blanks that indent the second piece
// are part of the text itself.
const std::vector<LinhaQuantia>& Linhas_43() {
    static const std::vector<LinhaQuantia> linhas = {
        {"Va_Servicos_Com_Transferencia",
         {{"    Serviços de Assistência Técnica, Científica,"},
          {"         Administrativa e Assemelhados com Transferência de Tecnologia"}}},
        {"Va_Servicos_Sem_Transferencia_Brasil",
         {{"    Serviços Técnicos e de Assistência"},
          {"         sem Transferência de Tecnologia Prestados no Brasil"}}},
        {"Va_Servicos_Sem_Transferencia_Exterior",
         {{"    Serviços Técnicos e de Assistência"},
          {"         sem Transferência de Tecnologia Prestados no Exterior"}}},
        {"Va_Juros", {{"    Juros sobre o Capital Próprio"}}},
        {"Va_Demais_Juros", {{"    Demais Juros"}}},
        {"Va_Dividendos", {{"    Dividendos"}}},
    };
    return linhas;
}

void Imprime_Ficha_43(const ChamadaImpressora& c) {
    LeiauteLista l;
    l.limite = 41;
    l.atingir = true;
    // The height is that of the block: the country line, nine label pieces and the blank line at
    // the end make 11. Three countries come to 33 and a fourth to 44, past 41.
    l.passo = 11;
    l.retornaNoPrimeiro = false;
    l.bloco = [](db::Recordset& rs) {
        Fonte_Bloco();
        Linha(Pais(rs, ". País: "));
        Linhas_Quantia(rs, Linhas_43());
        Printer().Print(QString());
        return 0;
    };
    // Six labels without the country indentation, in the order of Linhas_43. Leaving one out would
    // make Totais read past the end of the list.
    l.totais = Totais(Linhas_43(),
                      {{{"Serviços de Assistência Técnica, Científica,"},
                        {"     Administrativa e Assemelhados com Transferência de Tecnologia"}},
                       {{"Serviços Técnicos e de Assistência"},
                        {"     sem Transferência de Tecnologia Prestados no Brasil"}},
                       {{"Serviços Técnicos e de Assistência"},
                        {"     sem Transferência de Tecnologia Prestados no Exterior"}},
                       {{"Juros sobre o Capital Próprio"}},
                       {{"Demais Juros"}},
                       {{"Dividendos"}}});
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

// Sheet 45 splits interest on own capital and dividends between natural and legal persons, which
// gives eight amounts where sheet 43 has six. That is why it has its own table and a larger passo.
const std::vector<LinhaQuantia>& Linhas_45() {
    static const std::vector<LinhaQuantia> linhas = {
        {"Va_Servicos_Com_Transferencia",
         {{"     Serviços de Assistência Técnica, Científica, Administrativa e"},
          {"           Assemelhados com Transferência de Tecnologia", 1, 0.15}}},
        {"Va_Servicos_Sem_Transferencia_Brasil",
         {{"     Serviços Técnicos e de Assistência sem Transferência"},
          {"            de Tecnologia, Prestados no Brasil"}}},
        {"Va_Servicos_Sem_Transferencia_Exterior",
         {{"     Serviços Técnicos e de Assistência sem Transferência"},
          {"            de Tecnologia, Prestados no Exterior"}}},
        {"Va_Juros_Pagos_Fisica", {{"     Juros sobre o Capital Próprio Pagos a Pessoa Física"}}},
        {"Va_Juros_Pagos_Juridica",
         {{"     Juros sobre o Capital Próprio Pagos a Pessoa Jurídica"}}},
        {"Va_Demais_Juros", {{"     Demais Juros"}}},
        {"Va_Dividendos_Fisica", {{"     Dividendos Pagos a Pessoa Física"}}},
        {"Va_Dividendos_Juridica", {{"     Dividendos Pagos a Pessoa Jurídica"}}},
    };
    return linhas;
}

void Imprime_Ficha_45(const ChamadaImpressora& c) {
    LeiauteLista l;
    l.limite = 36;
    l.atingir = true;
    // The country line, eleven label pieces and the closing of the block make 13. Two countries
    // come to 26 and a third to 39, past the limit of 36.
    l.passo = 13;
    l.retornaNoPrimeiro = false;
    l.bloco = [](db::Recordset& rs) {
        Fonte_Bloco();
        Linha(Pais(rs, ". País: "));
        Linhas_Quantia(rs, Linhas_45());
        Fecha_Bloco();
        return 0;
    };
    // The eight labels follow Linhas_45. The second piece of the first one repeats the 1 and 0.15
    // of the table, so the total is spaced like the country's line.
    l.totais = Totais(Linhas_45(),
                      {{{"Serviços de Assistência Técnica, Científica, Administrativa e"},
                        {"      Assemelhados com Transferência de Tecnologia", 1, 0.15}},
                       {{"Serviços Técnicos e de Assistência sem Transferência"},
                        {"       de Tecnologia, Prestados no Brasil"}},
                       {{"Serviços Técnicos e de Assistência sem Transferência"},
                        {"       de Tecnologia, Prestados no Exterior"}},
                       {{"Juros sobre o Capital Próprio Pagos a Pessoa Física"}},
                       {{"Juros sobre o Capital Próprio Pagos a Pessoa Jurídica"}},
                       {{"Demais Juros"}},
                       {{"Dividendos Pagos a Pessoa Física"}},
                       {{"Dividendos Pagos a Pessoa Jurídica"}}});
    int contador = 0;
    Imprime_Lista(c.ficha, *c.registros, l, contador);
}

} // namespace

// Both places of a pair hold the same printer, so folder printing and the screen give the same
// list. Sheets 42 and 44 also share one function, which tells them apart by c.ficha.
void Registra_Impressoras_Paises(std::map<QString, ImpressorasDaFicha>& t) {
    t[QStringLiteral("41")] = {Imprime_Ficha_41, Imprime_Ficha_41};
    t[QStringLiteral("42")] = {Imprime_Ficha_42_44, Imprime_Ficha_42_44};
    t[QStringLiteral("43")] = {Imprime_Ficha_43, Imprime_Ficha_43};
    t[QStringLiteral("44")] = {Imprime_Ficha_42_44, Imprime_Ficha_42_44};
    t[QStringLiteral("45")] = {Imprime_Ficha_45, Imprime_Ficha_45};
}
