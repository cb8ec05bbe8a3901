#pragma once
// The machine as start-up sees it: the user's regional settings, the installed
// fonts, the kind of file system of the program folder and the screen width. Start-up
// asks these through the Ambiente interface; AmbienteSistema answers from the real
// machine (the screen width comes from the window system, in the windows library),
// and tests answer with a double.

#include <QString>

// The ten regional items that the program depends on, as the user's locale gives
// them (the names are those of the items the program always read).
struct ConfiguracaoRegional {
    QString monDecimal;     // SMONDECIMALSEP: decimal symbol of amounts
    QString monMilhar;      // SMONTHOUSANDSEP: digit grouping symbol of amounts
    QString monAgrupamento; // SMONGROUPING: digits per group of amounts ("3;0")
    QString monDigitos;     // ICURRDIGITS: decimal digits of amounts
    QString decimal;        // SDECIMAL
    QString milhar;         // STHOUSAND
    QString agrupamento;    // SGROUPING
    QString digitos;        // IDIGITS
    QString separadorData;  // SDATE
    QString dataCurta;      // SSHORTDATE ("dd/MM/yyyy")
};

// The groups of regional items that are not as the program needs them.
struct GruposRegionais {
    bool moeda = true;
    bool numero = true;
    bool data = true;
};
GruposRegionais JulgaConfiguracaoRegional(const ConfiguracaoRegional& c);

class Ambiente {
  public:
    virtual ~Ambiente() = default;
    virtual ConfiguracaoRegional Regional() = 0;
    // Whether a font family is installed, under its own name or a name it is an
    // alias of; the comparison is exact and case-sensitive.
    virtual bool ExisteFonte(const QString& familia) = 0;
    // Whether the folder lies on a network file system.
    virtual bool PastaEmRede(const QString& pasta) = 0;
    // The width of the screen in pixels.
    virtual int LarguraTela() = 0;
};

// The real machine, screen apart.
class AmbienteSistema : public Ambiente {
  public:
    ConfiguracaoRegional Regional() override;
    bool ExisteFonte(const QString& familia) override;
    bool PastaEmRede(const QString& pasta) override;

  private:
    bool aliasesCarregados_ = false;
};

// The regional items of the user's locale as the environment names it: for each
// category the first set of LC_ALL, LC_MONETARY / LC_NUMERIC / LC_TIME and LANG,
// read through QLocale.
ConfiguracaoRegional RegionalDoAmbiente();

// The font aliases of the program folder (a fontconfig file), added to the
// configuration in use. Returns false when the file cannot be read.
bool CarregaAliasesFontes(const QString& arquivo);
inline constexpr const char* NomeArquivoAliasesFontes = "VORN2009V21-fontes.conf";

// Whether a family resolves to an installed font through fontconfig: the family
// itself or one of the families it is bound to as an alias (metric aliases such as
// "Arial" to "Liberation Sans"), never a mere generic fallback.
bool FonteInstalada(const QString& familia);

// Whether the file system that holds the path is a network one (NFS, SMB/CIFS, AFS,
// Coda, NCP, Ceph, 9P and the like), by its statfs type.
bool SistemaArquivosRede(const QString& caminho);
