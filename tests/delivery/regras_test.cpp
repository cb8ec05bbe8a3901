// The rules every line of the delivery file follows: character rules, check codes,
// the small formatting routines, the format codes and the key forms.

#include "entrega_teste.h"

#include "data/criticas.h"
#include "delivery/fichas_zol.h"
#include "delivery/leiaute_zol.h"
#include "delivery/regras_arquivo.h"
#include "platform/texto/pagina_windows.h"

#include <zlib.h>

#include <array>

using namespace entrega;

namespace {

struct CasoCaracter {
    const char* texto;
    int modo;
    bool passa;
    const char* depois; // the text after the call
};

TEST(RegrasArquivo, CaracteresPorModo) {
    const CasoCaracter casos[] = {
        {"Ação Ltda", 1, true, "ACAO LTDA"},
        {"Ação Ltda", 2, true, "Ação Ltda"},
        {"ÿ é Ç", 1, true, "Y E C"},
        {"Nº 5", 1, false, "Nº 5"},       // the ordinal sign (186), upper-cased anyway
        {"Nº 5", 2, false, "Nº 5"},
        {"a;b", 1, false, "A;B"},        // a reader refuses ";" and "=": so does the writer
        {"a;b", 2, false, "a;b"},
        {"x=y", 1, false, "X=Y"},
        {"x=y", 2, false, "x=y"},
        {"10%", 1, false, "10%"},
        {"10%", 2, false, "10%"},
        {"[x]", 1, false, "[X]"},
        {"^_`", 1, true, "^_`"},
        {"{", 1, false, "{"},
        {"{", 2, false, "{"},
        {"Å", 2, false, "Å"},            // 197, refused by the reading rule
        {"€", 1, false, "€"},            // 128 in the code page
        {"Ł", 2, false, "Ł"},            // no byte in the code page
        {"abc", 3, false, "abc"},
        {"rua sem acento até o fim", 1, true, "RUA SEM ACENTO ATE O FIM"},
    };
    for (const CasoCaracter& c : casos) {
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(TestaCaracterValido(t, c.modo), c.passa) << c.texto << " modo " << c.modo;
        EXPECT_EQ(t, QString::fromUtf8(c.depois)) << c.texto << " modo " << c.modo;
        if (c.modo != ModoGravacao)
            continue;
        // The writer's form of the rule: the same verdict and text, and the text's bytes.
        QString w = QString::fromUtf8(c.texto);
        QByteArray bytes(w.size(), '?');
        EXPECT_EQ(Regra_Gravacao(w, bytes.data()), c.passa) << c.texto;
        EXPECT_EQ(w, QString::fromUtf8(c.depois)) << c.texto;
        if (c.passa) {
            EXPECT_EQ(bytes, QByteArray(c.depois)) << c.texto;
        }
    }
}

// Four bytes whose CRC is the wanted value: the CRC of four bytes is affine in their
// 32 bits, so the bits solve a linear system over GF(2).
QByteArray BytesComCrc(std::uint32_t desejado) {
    auto crc = [](std::uint32_t x) {
        const unsigned char b[4] = {static_cast<unsigned char>(x), static_cast<unsigned char>(x >> 8),
                                    static_cast<unsigned char>(x >> 16), static_cast<unsigned char>(x >> 24)};
        return static_cast<std::uint32_t>(crc32(0, b, 4));
    };
    const std::uint32_t base = crc(0);
    std::array<std::uint32_t, 32> coluna{}; // effect of each input bit
    for (int i = 0; i < 32; ++i)
        coluna[i] = crc(1u << i) ^ base;
    // Gaussian elimination: rows are output bits, 32 unknowns plus the right side.
    std::array<std::uint64_t, 32> linha{};
    const std::uint32_t alvo = desejado ^ base;
    for (int r = 0; r < 32; ++r) {
        std::uint64_t l = 0;
        for (int i = 0; i < 32; ++i)
            if (coluna[i] >> r & 1u)
                l |= std::uint64_t(1) << i;
        linha[r] = l | (std::uint64_t(alvo >> r & 1u) << 32);
    }
    int r = 0;
    std::array<int, 32> pivo{};
    pivo.fill(-1);
    for (int i = 0; i < 32 && r < 32; ++i) {
        int p = r;
        while (p < 32 && !(linha[p] >> i & 1))
            ++p;
        if (p == 32)
            continue;
        std::swap(linha[p], linha[r]);
        for (int k = 0; k < 32; ++k)
            if (k != r && (linha[k] >> i & 1))
                linha[k] ^= linha[r];
        pivo[r++] = i;
    }
    std::uint32_t x = 0;
    for (int k = 0; k < r; ++k)
        if (linha[k] >> 32 & 1)
            x |= 1u << pivo[k];
    return QByteArray(reinterpret_cast<const char*>(&x), 4);
}

TEST(RegrasArquivo, CodigoDaLinhaECadeia) {
    struct Caso {
        std::uint32_t crc;
        const char* codigo;
    };
    for (const Caso& c : {Caso{0xFFFFFFFFu, "4294967295"}, Caso{5u, "0000000005"}}) {
        const QByteArray bytes = BytesComCrc(c.crc);
        ASSERT_EQ(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), 4), c.crc);
        const QString texto = plataforma::De_Pagina_Windows(bytes);
        std::int32_t acumulado = 12345;
        QString acumuladoTexto;
        EXPECT_EQ(CalcHash10(texto, acumulado, acumuladoTexto), QLatin1String(c.codigo));
        // The running value continues over the text followed by its code.
        const QByteArray linha = bytes + QByteArray(c.codigo);
        const auto esperado = static_cast<std::uint32_t>(
            crc32(12345, reinterpret_cast<const Bytef*>(linha.constData()), linha.size()));
        EXPECT_EQ(static_cast<std::uint32_t>(acumulado), esperado);
        EXPECT_EQ(acumuladoTexto, QStringLiteral("%1").arg(esperado, 10, 10, QLatin1Char('0')));
    }
}

TEST(RegrasArquivo, FormataN) {
    const std::pair<const char*, const char*> casos[] = {
        {"", "0"}, {"   ", "0"}, {"11222333000181", "11222333000181"}, {"-12", "12"}, {"0012", "0012"}};
    for (const auto& [entrada, saida] : casos)
        EXPECT_EQ(FormataN(QLatin1String(entrada)), QLatin1String(saida)) << entrada;
}

TEST(RegrasArquivo, ZerosComSinal) {
    struct Caso {
        qint64 inteiro;
        int largura;
        const char* texto;
    };
    const Caso casos[] = {
        {0, 3, "000"},
        {42, 0, "42"},
        {123, 2, "123"},         // never cut
        {-5, 1, "-5"},           // the sign takes no place of its own
        {-12, 5, "-0012"},
        {-1234, 3, "-1234"},
        {9'000'000'000'000'000'000, 20, "09000000000000000000"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Zeros_Com_Sinal(c.inteiro, c.largura), QLatin1String(c.texto)) << c.inteiro << " " << c.largura;
}

TEST(RegrasArquivo, ValoresDoRecibo) {
    const std::pair<QVariant, const char*> casos[] = {
        {1234.5, "1234,50"},
        {-3.0, "000000000000000"},
        {QVariant(), "000000000000000"},
        {0.0, "0,00"},
        {0.005, "0,01"}, // halves away from zero
        {999999999999.99, "999999999999,99"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(Formata_Double_Rec(valor), QLatin1String(texto)) << valor.toString().toStdString();
}

TEST(RegrasArquivo, CodigosDeFormato) {
    const auto L = CampoFormatado::Largo;
    struct Caso {
        int codigo;
        int largura;
        QVariant valor;
        const char* texto; // nullptr: not a field (see the state)
        CampoFormatado::Estado estado;
    };
    const Caso casos[] = {
        {1, 3, "x", "   ", {}},
        {2, 5, " ab ", "ab   ", {}},
        {2, 3, QVariant(), "   ", {}},
        {2, 3, "abcd", nullptr, L},            // a text wider than its field is refused
        {3, 5, "ab", "   ab", {}},
        {4, 6, "181", "000181", {}},
        {4, 3, 7.0, "007", {}},
        {4, 3, " ", "000", {}},
        {4, 3, -2, nullptr, L},                // unsigned
        {10, 6, 12.345, "001235", {}},         // halves away from zero
        {10, 6, -1.0, nullptr, L},
        {11, 6, -12.34, "-01234", {}},
        {11, 6, QVariant(), "000000", {}},
        {11, 4, 123.45, nullptr, L},           // more digits than the width
        {16, 8, 1.5, "00015000", {}},
        {34, 5, 1.2345, "01235", {}},
        {34, 5, -1.0, nullptr, L},
        {12, 3, "", "000", {}},                // a blank text is empty
        {31, 9, -2.5, "-00025000", {}},
        {20, 3, 5, "000", {}},
        {21, 4, "0", "0000", {}},
        {21, 4, "12", "  12", {}},
        {21, 2, "123", nullptr, L},
        {22, 1, 1, "1", {}},
        {22, 1, 0, "0", {}},
        {23, 2, "abc", "abc", {}},             // as stored: the record's length judges it
        {99, 3, 1, nullptr, CampoFormatado::SemTratamento},
    };
    for (const Caso& c : casos) {
        const CampoFormatado f = Formata_Campo(c.codigo, c.largura, c.valor);
        EXPECT_EQ(f.estado, c.estado) << "código " << c.codigo << " " << c.valor.toString().toStdString();
        if (c.texto) {
            EXPECT_EQ(f.texto, QLatin1String(c.texto)) << "código " << c.codigo;
        }
        // The amounts put straight into a record: the same text after what the record
        // holds, nothing put when the value does not fit; other codes are left alone.
        QString registro = QStringLiteral("R01 ");
        const std::optional<CampoFormatado::Estado> posto = Formata_Valor_Em(registro, c.codigo, c.largura, c.valor);
        const bool valor = (c.codigo >= 10 && c.codigo <= 17 && c.codigo != 14) || (c.codigo >= 31 && c.codigo <= 34);
        ASSERT_EQ(posto.has_value(), valor) << "código " << c.codigo;
        if (!posto) {
            EXPECT_EQ(registro, QLatin1String("R01 ")) << "código " << c.codigo;
            continue;
        }
        EXPECT_EQ(*posto, f.estado) << "código " << c.codigo << " " << c.valor.toString().toStdString();
        EXPECT_EQ(registro, QLatin1String("R01 ") + (f.estado == CampoFormatado::Pronto ? f.texto : QString()))
            << "código " << c.codigo;
    }
}

TEST(RegrasArquivo, CodigoDeControle) {
    const QString c = Monta_Codigo_Controle(QStringLiteral("0123456789"), QStringLiteral("11222333000181"));
    ASSERT_EQ(c.size(), 14);
    EXPECT_EQ(c.left(12), QStringLiteral("790817263543"));
    EXPECT_TRUE(ConfereDigitoMod11(c, 13, PesoMaximoControle));
    EXPECT_TRUE(ConfereDigitoMod11(c, 14, PesoMaximoControle));
}

} // namespace

TEST_F(EntregaTeste, FormasDaChave) {
    Declaracao_Atual.Nu_CNPJ = CNPJ_A;
    Declaracao_Atual.In_Situacao_Declaracao = "0";
    Declaracao_Atual.In_Retificadora = "1";
    db::Recordset linha = Banco_Dados.OpenRecordset(
        QStringLiteral("Select 2 As In_Trimestre, 1 As In_Coluna, 3 As In_Mes, 1 As In_Periodo"), db::dbOpenSnapshot);
    struct Caso {
        const char* ficha;
        bool anual;
        int sequencia;
        const char* chave;
    };
    const Caso casos[] = {
        {"01", false, 0, "R01 0000"},  {"03", false, 0, "R03 0000"},  {"04A", true, 0, "R04A0001"},
        {"04AR", false, 0, "R04A0201"}, {"08", true, 0, "R08 0001"},  {"08", false, 0, "R08 0201"},
        {"18A", true, 0, "R18A0201"},  {"18B", true, 0, "R18B0001"},  {"14A", true, 0, "R14A0201"},
        {"15", true, 0, "R15 0201"},   {"11", false, 0, "R11 0301"},  {"62A", false, 0, "R62A0301"},
        {"62B", false, 0, "R62B0001"}, {"30", false, 12, "R30 0012"}, {"51B", false, 3, "R51B0003"},
        {"20", false, 0, "R20 0301"},  {"21", false, 0, "R21 0001"},  {"36B", false, 0, "R36B0001"},
        {"35", false, 7, "R35 0001"},  {"29B", false, 0, "R29B0001"}, {"07", false, 0, ""},
    };
    for (const Caso& c : casos) {
        Declaracao_Atual.In_Forma_Apuracao = c.anual ? "1" : "2";
        const QString ficha = QLatin1String(c.ficha);
        const QString estabelecimento = ficha == QLatin1String("21") ? QStringLiteral("000181        ") : QString();
        const QString chave = Monta_CHAVE_ZOL(ficha, linha, estabelecimento, c.sequencia);
        if (!*c.chave) {
            EXPECT_TRUE(chave.isEmpty()) << c.ficha;
            continue;
        }
        EXPECT_EQ(chave, QLatin1String(c.chave) + CNPJ_A + QStringLiteral("01") + estabelecimento) << c.ficha;
    }
}
