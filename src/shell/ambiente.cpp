/*
 * Answers questions about the machine that start-up depends on: regional formats, installed fonts
 * and network folders. Regional settings are measured rather than looked up: environment variables
 * pick a QLocale for each category, sample values are formatted with it, and the resulting strings
 * are what JulgaConfiguracaoRegional compares. Fonts are looked up through fontconfig's current
 * configuration, so the program's alias file has to be loaded into it before a family is asked
 * for; ExisteFonte keeps that order.
 */
#include "shell/ambiente.h"

#include "data/banco_dados.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <fontconfig/fontconfig.h>
#include <sys/vfs.h>

GruposRegionais JulgaConfiguracaoRegional(const ConfiguracaoRegional& c) {
    GruposRegionais g;
    // Only the first character of the grouping counts: "3;0" passes, while the "0" of a locale
    // that does not group fails.
    g.moeda = c.monDecimal == QLatin1String(",") && c.monMilhar == QLatin1String(".") &&
              c.monAgrupamento.startsWith(QLatin1Char('3')) &&
              c.monDigitos.startsWith(QLatin1Char('2'));
    g.numero = c.decimal == QLatin1String(",") && c.milhar == QLatin1String(".") &&
               c.agrupamento.startsWith(QLatin1Char('3')) && c.digitos == QLatin1String("2");
    // Upper-casing lets "dd/MM/yyyy" pass; "dd/MM/yy" and "d/M/yyyy" still fail, since the whole
    // pattern is compared.
    g.data = c.separadorData == QLatin1String("/") &&
             c.dataCurta.toUpper() == QLatin1String("DD/MM/YYYY");
    return g;
}

namespace {

// The first variable that is not empty decides, so LC_ALL overrides the category and LANG comes
// last; one set to an empty string counts as unset.
QLocale LocaleDaCategoria(const char* categoria) {
    for (const char* variavel : {"LC_ALL", categoria, "LANG"}) {
        const QString nome = qEnvironmentVariable(variavel);
        if (!nome.isEmpty())
            return (nome == QLatin1String("C") || nome == QLatin1String("POSIX")) ? QLocale::c()
                                                                                  : QLocale(nome);
    }
    return QLocale::c();
}

// The size of the last group of digits the locale writes in a large number, as the
// grouping item gives it ("3;0"), or "0" when it does not group.
QString Agrupamento(const QLocale& l) {
    const QString s = l.toString(1234567890LL);
    const QString separador = l.groupSeparator();
    // An empty separator would match without marking any group, so it is taken as not found.
    const qsizetype pos = separador.isEmpty() ? -1 : s.lastIndexOf(separador);
    if (pos < 0)
        return QStringLiteral("0");
    return QString::number(s.size() - pos - separador.size()) + QStringLiteral(";0");
}

// The number of decimal digits the locale writes for an amount.
QString DigitosMoeda(const QLocale& l) {
    const QString s = l.toCurrencyString(1.0);
    // Searched from the end, so that a currency symbol ahead of the amount cannot supply the
    // decimal point.
    const qsizetype pos = s.lastIndexOf(l.decimalPoint());
    if (pos < 0)
        return QStringLiteral("0");
    int n = 0;
    // Stops at the first character that is not a digit, so a symbol after the amount is not
    // counted: "1,00 €" gives 2.
    for (qsizetype i = pos + l.decimalPoint().size(); i < s.size() && s[i].isDigit(); ++i)
        ++n;
    return QString::number(n);
}

} // namespace

ConfiguracaoRegional RegionalDoAmbiente() {
    ConfiguracaoRegional c;
    const QLocale moeda = LocaleDaCategoria("LC_MONETARY");
    c.monDecimal = moeda.decimalPoint();
    c.monMilhar = moeda.groupSeparator();
    c.monAgrupamento = Agrupamento(moeda);
    c.monDigitos = DigitosMoeda(moeda);

    // POSIX locales keep no count of decimal digits for plain numbers; the count the
    // locale uses for amounts stands for it.
    const QLocale numero = LocaleDaCategoria("LC_NUMERIC");
    c.decimal = numero.decimalPoint();
    c.milhar = numero.groupSeparator();
    c.agrupamento = Agrupamento(numero);
    c.digitos = DigitosMoeda(numero);

    const QLocale data = LocaleDaCategoria("LC_TIME");
    c.dataCurta = data.dateFormat(QLocale::ShortFormat);
    // The first character that is not a letter stands for the separator: "/" in "dd/MM/yyyy". A
    // pattern with none leaves it empty, which fails the date group.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("[^A-Za-z]")).match(c.dataCurta);
    c.separadorData = m.hasMatch() ? m.captured() : QString();
    return c;
}

bool CarregaAliasesFontes(const QString& arquivo) {
    if (!QFile::exists(arquivo))
        return false;
    FcConfig* config = FcConfigGetCurrent();
    const QByteArray nome = QFile::encodeName(arquivo);
    // FcFalse keeps fontconfig from complaining about a file it cannot load; the result alone
    // tells.
    return FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(nome.constData()),
                                FcFalse) == FcTrue;
}

namespace {

// Whether fontconfig lists a font whose family is exactly the name.
bool FamiliaListada(const QByteArray& familia) {
    FcPattern* padrao = FcPatternCreate();
    FcPatternAddString(padrao, FC_FAMILY, reinterpret_cast<const FcChar8*>(familia.constData()));
    FcObjectSet* objetos = FcObjectSetBuild(FC_FAMILY, nullptr);
    // Fontconfig ignores case when it matches families, hence the byte comparison of each name
    // below.
    FcFontSet* fontes = FcFontList(nullptr, padrao, objetos);
    bool achou = false;
    for (int i = 0; fontes && i < fontes->nfont && !achou; ++i) {
        FcChar8* nome = nullptr;
        // A font may carry several family names, so each index is tried until none is left. The
        // names belong to the font set and are not freed here.
        for (int j = 0; FcPatternGetString(fontes->fonts[i], FC_FAMILY, j, &nome) == FcResultMatch;
             ++j)
            if (familia == reinterpret_cast<const char*>(nome))
                achou = true;
    }
    if (fontes)
        FcFontSetDestroy(fontes);
    FcObjectSetDestroy(objetos);
    FcPatternDestroy(padrao);
    return achou;
}

} // namespace

bool FonteInstalada(const QString& familia) {
    if (!FcInit())
        return false;
    const QByteArray nome = familia.toUtf8();
    if (FamiliaListada(nome))
        return true;
    // The families the configuration binds to the name as strongly as the name itself.
    FcPattern* padrao = FcPatternCreate();
    FcPatternAddString(padrao, FC_FAMILY, reinterpret_cast<const FcChar8*>(nome.constData()));
    // Substitution adds to the pattern the families that the configuration's rules tie to the
    // name, including those from CarregaAliasesFontes.
    FcConfigSubstitute(nullptr, padrao, FcMatchPattern);
    bool achou = false;
    FcValue valor;
    FcValueBinding ligacao;
    for (int i = 0;
         !achou && FcPatternGetWithBinding(padrao, FC_FAMILY, i, &valor, &ligacao) == FcResultMatch;
         ++i) {
        // Weakly bound families are mere fallbacks; accepting them would make almost any name seem
        // installed.
        if (ligacao == FcValueBindingWeak || valor.type != FcTypeString)
            continue;
        const QByteArray alvo(reinterpret_cast<const char*>(valor.u.s));
        if (alvo != nome && FamiliaListada(alvo))
            achou = true;
    }
    FcPatternDestroy(padrao);
    return achou;
}

bool SistemaArquivosRede(const QString& caminho) {
    struct statfs info;
    // A path that cannot be queried, such as one that does not exist, is reported as not on a
    // network.
    if (::statfs(QFile::encodeName(caminho).constData(), &info) != 0)
        return false;
    // Where f_type is a signed 32-bit word, values such as CIFS's come out negative; the unsigned
    // cast lets them match their constants.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x5346414FUL: // AFS
    case 0x73757245UL: // Coda
    case 0x564CUL:     // NCP
    case 0x00C36400UL: // Ceph
    case 0x01021997UL: // 9P
    case 0x47504653UL: // GPFS
    case 0x0BD00BD0UL: // Lustre
        return true;
    default:
        return false;
    }
}

ConfiguracaoRegional AmbienteSistema::Regional() {
    return RegionalDoAmbiente();
}

bool AmbienteSistema::ExisteFonte(const QString& familia) {
    // The aliases that the program folder ships ("MS Sans Serif") count as fonts.
    if (!aliasesCarregados_) {
        CarregaAliasesFontes(Inclui_Barra(PastaPrograma) + QLatin1String(NomeArquivoAliasesFontes));
        // Set whatever the load returned, so this object tries the file only once.
        aliasesCarregados_ = true;
    }
    return FonteInstalada(familia);
}

bool AmbienteSistema::PastaEmRede(const QString& pasta) {
    return SistemaArquivosRede(pasta);
}
