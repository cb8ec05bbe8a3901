// Every field that a cross-field rule of sheets 02 to 37 names is, in the shipped
// dictionary, the column the rule reads: the layout order of each issue against the
// table column that the field walk pairs with it, in every variant of the sheet that
// has the field. The table is written by hand from the rules.
#include "cruzadas_teste.h"

#include <QMap>

#include <algorithm>

namespace {

struct Nomeado {
    const char* ficha; // two digits: every variant of the sheet
    int ordem;
    const char* coluna;
};

// Line fields: lines primeira to ultima are layout orders line + deslocamento.
struct FaixaLinhas {
    const char* ficha;
    int primeira, ultima, deslocamento;
};

// Layout orders a field walk tests as amounts.
struct Quantias {
    const char* ficha;
    int primeira, ultima;
};

// clang-format off
const Nomeado Colunas[] = {
    {"02", 15, "Co_UF_Logradouro"}, {"02", 16, "Co_Municipio"},
    {"11", 8, "In_Forma_Calc"}, {"16", 8, "In_Forma_Calc"},
    {"19", 7, "Nu_CNPJ_Estabelecimento"}, {"19", 8, "Co_Tipo_Estabelecimento"},
    {"19", 12, "Da_Periodo_Inicial"}, {"19", 13, "Da_Periodo_Final"},
    {"20", 9, "In_Movimento"}, {"20", 10, "Linha_01"},
    {"28", 8, "Co_Projeto"}, {"28", 10, "Da_Inicio_Vigencia"}, {"28", 11, "Da_Fim_Vigencia"},
    {"31", 8, "Co_Pais"}, {"33", 8, "Co_Pais"},
    {"34", 9, "In_Empresa_Lider"}, {"34", 10, "Co_Pais"},
};

const char* const Operacao[] = {
    "No_Descricao", "Va_Total", "Co_Produto_NCM", "Qt_produto_NCM", "Co_Unidade_Medida",
    "In_Op_Sujeita_Ajuste", "In_Metodo_Ajuste", "Va_Preco_Medio_Praticado", "Va_Preco_Medio_Apurado",
    "Va_Ajuste", "Va_Juros", "Va_Taxa_Juros_Minimo", "Va_Taxa_Juros_Maximo", "Co_Natureza_CNC", "Co_Moeda",
}; // layout orders 8 to 22 of sheets 30 and 32

const FaixaLinhas LinhasNomeadas[] = {
    {"08", 12, 13, 7},
    {"09", 2, 3, 7}, {"09", 27, 28, 7}, {"09", 53, 54, 7}, {"09", 72, 72, 7},
    {"11", 6, 6, 8}, {"11", 11, 11, 8},
    {"12", 14, 15, 7}, {"12", 18, 19, 7},
    {"14", 12, 13, 7}, {"14", 16, 19, 7}, {"14", 29, 29, 7},
    {"16", 5, 5, 8},
    {"17", 2, 3, 7}, {"17", 27, 28, 7}, {"17", 30, 30, 7}, {"17", 46, 47, 7}, {"17", 51, 51, 7}, {"17", 74, 75, 7},
    {"18", 3, 5, 7}, {"18", 10, 11, 7}, {"18", 14, 17, 7}, {"18", 22, 24, 7}, {"18", 28, 29, 7},
    {"21", 9, 9, 8}, {"21", 13, 18, 8},
    {"22", 7, 11, 8}, {"22", 13, 19, 8},
    {"37", 92, 113, 7},
};

const Quantias Percorridas[] = {
    {"06", 10, 15}, {"06", 58, 63}, {"06", 72, 73},
    {"17", 63, 64}, {"17", 70, 86},
};
// clang-format on

// The column of the layout order, by variant, in every variant of the two-digit
// sheet that has the order.
QMap<QString, QString> ColunasNasVariantes(const QHash<QString, entrega::DicionarioFicha>& dicionarios,
                                           const QString& ficha, int ordem)
{
    QMap<QString, QString> r;
    for (auto it = dicionarios.cbegin(); it != dicionarios.cend(); ++it) {
        if (!it.key().startsWith(ficha))
            continue;
        const QHash<int, QString> colunas = ColunasDosCampos(it.value(), it.key());
        if (colunas.contains(ordem))
            r.insert(it.key(), colunas.value(ordem));
    }
    return r;
}

// The column of the layout order is the one named in every variant that has the
// order, and some variant has it.
void ConfereColuna(const QHash<QString, entrega::DicionarioFicha>& dicionarios, const QString& ficha, int ordem,
                   const QString& coluna)
{
    const QMap<QString, QString> colunas = ColunasNasVariantes(dicionarios, ficha, ordem);
    EXPECT_FALSE(colunas.isEmpty()) << "ficha " << ficha.toStdString() << ", campo " << ordem;
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
        EXPECT_EQ(it.value().toLower().toStdString(), coluna.toLower().toStdString())
            << "ficha " << it.key().toStdString() << ", campo " << ordem;
}

} // namespace

TEST_F(CruzadasTeste, CamposDasRegras02a37ConferemComODicionario)
{
    for (const Nomeado& n : Colunas)
        ConfereColuna(dicionarios, QLatin1String(n.ficha), n.ordem, QLatin1String(n.coluna));
    for (const char* ficha : {"30", "32"})
        for (int i = 0; i < int(std::size(Operacao)); ++i)
            ConfereColuna(dicionarios, QLatin1String(ficha), 8 + i, QLatin1String(Operacao[i]));
    for (const FaixaLinhas& l : LinhasNomeadas)
        for (int linha = l.primeira; linha <= l.ultima; ++linha)
            ConfereColuna(dicionarios, QLatin1String(l.ficha), linha + l.deslocamento,
                          QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')));
}

TEST_F(CruzadasTeste, CaminhadasDas06e17PassamPorValores)
{
    for (const Quantias& q : Percorridas) {
        for (int ordem = q.primeira; ordem <= q.ultima; ++ordem) {
            const QMap<QString, QString> colunas = ColunasNasVariantes(dicionarios, QLatin1String(q.ficha), ordem);
            EXPECT_FALSE(colunas.isEmpty()) << "ficha " << q.ficha << ", campo " << ordem;
            for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
                const QList<db::InfoCampo> campos = Banco_Dados.Campos(dicionarios.value(it.key()).tabela);
                const auto c = std::find_if(campos.cbegin(), campos.cend(),
                                            [&](const db::InfoCampo& i) { return i.nome == it.value(); });
                ASSERT_NE(c, campos.cend());
                EXPECT_EQ(c->tipo, db::dbDouble) << "ficha " << it.key().toStdString() << ", campo " << ordem;
            }
        }
    }
}

// Every code that the rules of sheets 02 to 37 record has one catalogue row, an error.
TEST_F(CruzadasTeste, CodigosDas02a37TemTextoNoCatalogo)
{
    const char* const codigos[] = {
        "900016", "900017", "900230", "900240", "900555", "900570", "900603", "900624", "900625", "900630",
        "900634", "900640", "900650", "900655", "900660", "900663", "900664", "900665", "900666", "900667",
        "900668", "900669", "900670", "900671", "900672", "900673", "900675", "900680", "900685", "900690",
        "900700", "900702", "900703", "900704", "900706", "900707", "900708", "900709", "900710", "900715",
        "900720", "900730", "900740", "900750", "900775", "900780", "900806", "900807", "900809", "900812",
        "900814", "900825", "900830", "900835", "900840", "900845", "900850", "900860", "900880", "900885",
        "901190", "901200", "901210", "901220", "901230", "901240", "901250", "901260",
    };
    for (const char* c : codigos) {
        const QVariantList codigo{QString::fromLatin1(c)};
        EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from CB_MENSAGENS Where CO_MENSAGEM = ? "
                                                   "And IN_MENSAGEM = '2' And trim(No_Mensagem) <> ''"),
                                    codigo).toInt(),
                  1)
            << c;
        EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from CB_MENSAGENS Where CO_MENSAGEM = ?"), codigo)
                      .toInt(),
                  1)
            << c;
    }
}
