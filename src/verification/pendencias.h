#pragma once
// Pending issues and fiscal-parameter flags.
//
// Every finding of a verification run, whichever check makes it, is recorded by
// GravaPendencia: it looks the code up in the message catalogue CB_MENSAGENS (read
// once per run), composes the text, maps the catalogue level to error ("2") or
// warning ("4"), adds one module-1 row to ERRO_PENDENCIA and raises the
// fiscal-parameter flag that the message carries.
//
// How a check routine records an issue (the only thing a check needs from here):
//
//     GravaPendencia(QStringLiteral("280120"), QStringLiteral("28"),
//                    {.linha = registro, .ordinal = QStringLiteral("2")});
//
// The first two arguments are the message code and the sheet code ("01", "04A",
// "51B", "19"); the rest are named in OpcoesPendencia and each may be left out. It
// may be called only while VerificaPendencias runs (it throws std::logic_error
// otherwise): the run opens the recording, and a database failure of the insert
// throws db::Erro, which the run turns into a failed run with nothing kept.
// Whether a code is an error or a warning is the catalogue's data alone.

#include <QString>

#include <optional>

// The optional arguments of an issue. An empty text counts as absent.
struct OpcoesPendencia {
    // Text put in front of the line in CO_SEQUENCIA: a period, a column heading, a
    // record number.
    QString sequencia;
    // The sheet line: written to Co_Linha and, when not 0, put in place of "#1".
    std::optional<int> linha;
    // A column or period number written to Co_Coluna.
    std::optional<int> coluna;
    // Text put in place of "#1" followed by "º" (2 gives "2º").
    QString ordinal;
    // The establishment text written to CO_ESTABELECIMENTO; the IPI checks pass
    // " / " and the branch number, which the readers append to the folder name.
    QString estabelecimento;
    // A number put in place of the first "#1".
    std::optional<int> numero;
};

// Records one issue of the running verification. Each call adds exactly one row.
void GravaPendencia(const QString& codigo, const QString& ficha, const OpcoesPendencia& opcoes = {});

// The two flag strings of the delivery file: 228 characters "0"/"1", position k for
// fiscal parameter k. Reset by each run, stored in PARAMETROS_FISCAIS at its end.
inline constexpr int QtdParametrosFiscais = 228;
extern QString FlagsParametroFiscal;
extern QString FlagsParametroValor;

// Sets position k (1 to 228) of the flag string to "1"; any other k is ignored.
void MarcaParametroFiscal(int k);
void MarcaParametroValor(int k);

// The number in the text of a message: two digits up to 99, three up to 999, four
// beyond (7 gives "07", 123 "123", 1500 "1500").
QString FormataNumeroLinha(int numero);

// The recording of a run: opened by VerificaPendencias for a declaration, it reads
// the catalogue once and keeps the insert prepared; closed when the run ends.
// Tests open one to call GravaPendencia outside a run. Throws db::Erro.
class GravacaoPendencias {
  public:
    explicit GravacaoPendencias(qint32 declaracao);
    ~GravacaoPendencias();
    GravacaoPendencias(const GravacaoPendencias&) = delete;
    GravacaoPendencias& operator=(const GravacaoPendencias&) = delete;
};
