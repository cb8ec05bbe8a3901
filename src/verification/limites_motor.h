#pragma once
// The legal-limit engine: the state of one pass of the legal limits over the open
// declaration, and the operations its sheet checks read values with.
//
// A pass reads each sheet's value table once (the rows of the open declaration, in
// stored order) and the declaration's TRANSPORTE rows once; every value read is a
// look-up in those rows, kept in the record set as read: only the fields the checks
// ask are converted. No value is kept from one pass to the next: each
// VerificaLimitesLegais builds its own MotorLimites. Only what a table's field names
// say (where its period, column and lines are) is kept, while the names stay the same.

#include "platform/db/banco.h"
#include "sheets/engine/valor.h"
#include "shell/registros.h"
#include "verification/limites_consultas.h"
#include "verification/pendencias.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class ProgressoVerificacao;

namespace limites {
inline const motor::Valor Zero;
inline const motor::Valor Um = motor::Valor::DeInteiro(1);
inline bool Sim(const Fixo<1>& resposta) { return resposta == "1"; }
inline bool Nao(const Fixo<1>& resposta) { return resposta == "0"; }
// The quarter's character (1 to 4) of a string of quarter flags is "1".
inline bool TrimestreMarcado(const QString& trimestres, int trimestre) {
    return trimestre >= 1 && trimestre <= trimestres.size() && trimestres[trimestre - 1] == QLatin1Char('1');
}
// The month the period starts (DDMM of Da_Periodo_Inicial); 0 when it holds none.
int MesInicioPeriodo();
// The first month flagged for the sheet (Meses_Ficha); 0 when none is.
int PrimeiroMesMarcado(const QString& ficha);
} // namespace limites

// The rows of the open declaration in one value table, read once.
class FichaLimites {
  public:
    FichaLimites() = default;
    // Reads the rows MontaSQLChave selects; a table it refuses gives no rows.
    explicit FichaLimites(const QString& tabela);

    bool TemLinhas() const { return !periodos_.empty(); }
    int QtdLinhas() const { return int(periodos_.size()); }
    // The table was read (a table MontaSQLChave refuses is not).
    bool Lida() const { return lida_; }
    // The first row of the period (a quarter or a month, by the table's key) and
    // column (-1: any column); -1 when none. A table without a period key or a
    // column key matches on the key it has.
    int Procura(int periodo, int coluna) const;
    // A field of a row as stored; Null when the row or the field is missing.
    QVariant Campo(int linha, const QString& nome) const;
    // Linha_NN of a row as stored; Null when the row or the field is missing.
    QVariant Linha(int linha, int numero) const;
    // The position of a field, without regard to case; -1 when the table has none.
    int IndiceCampo(const QString& nome) const;
    // The field at that position of a row as stored; Null when either is missing.
    QVariant Celula(int linha, int indice) const;
    // Whether the table's period key is In_Mes (false: In_Trimestre, or none).
    bool Mensal() const { return leiaute_ && leiaute_->mensal; }

    // The row PosicionaTrimestre or PosicionaMes found last (-1 before).
    int atual = -1;

  private:
    struct Leiaute {
        QStringList nomes;             // the fields as the record set names them
        QHash<QString, int> campos;    // field name in capitals -> position
        QHash<QString, int> exatos;    // field name as the record set gives it -> position
        std::vector<int> linhasCampo;  // line number -> position of Linha_NN; -1 without one
        int periodo = -1;              // position of In_Trimestre or In_Mes; -1 without one
        int coluna = -1;               // position of In_Coluna; -1 without one
        bool mensal = false;
    };
    static std::shared_ptr<const Leiaute> LeiauteDe(const QString& tabela, db::Recordset& rs);

    std::shared_ptr<const Leiaute> leiaute_;
    // The rows as read; the cursor moves to the row a field is asked of.
    mutable db::Recordset rs_;
    std::vector<int> periodos_; // each row's period (0 without a period key)
    QHash<qint64, int> chaves_; // (period, column) -> first row
    bool lida_ = false;
};

class MotorLimites {
  public:
    // A pass over Declaracao_Atual: the period state at 0, the year of the declaration
    // set from its situation.
    MotorLimites();

    // Reads the value tables of the sheets the pass checks (sheet 61 by the variant of
    // the declaration, 62 by its form of taxation).
    void AbreFichasLimites();
    FichaLimites& Ficha(int numero);

    // The first sheet of the declaration's list whose code begins with the number:
    // FichaSelecionada and VarianteSelecionada; both empty when there is none.
    void SelecionaFicha(const QString& numero);

    bool PosicionaTrimestre(FichaLimites& f);
    // An annual sheet: SelecionaFicha, then the fourth quarter's row of its record set;
    // false when the declaration has no such sheet or the sheet no such row.
    bool SelecionaAnual(int numero);
    bool PosicionaMes(FichaLimites& f);

    // "T": the quarter text by the form of assessment; "M": the month's name.
    QString TextoPeriodo(const QString& tipo) const;
    QString TextoPeriodoGeral() const;
    QString TextoPeriodoRural() const;

    // Linha_NN of the row of the period (the quarter given, else TrimestreAtual; for
    // a monthly table MesAtual) and column; 0 when absent, Null, empty or not a number.
    motor::Valor ValorLinha(const FichaLimites& f, int linha, int coluna, std::optional<int> trimestre = {}) const;
    motor::Valor ValorLinha(int ficha, int linha, int coluna, std::optional<int> trimestre = {}) {
        return ValorLinha(Ficha(ficha), linha, coluna, trimestre);
    }
    // A field of the row of the current period and column, as stored; "" when no row.
    QVariant ValorCampo(const FichaLimites& f, const QString& campo, int coluna) const;
    // The same read as a number (Null, "" or not a number: 0) and as a text (Null: "").
    motor::Valor NumeroCampo(const FichaLimites& f, const QString& campo, int coluna) const;
    QString TextoCampo(const FichaLimites& f, const QString& campo, int coluna) const;

    // The value transported into the line of FichaSelecionada in that period and
    // column; 0 when the line has no slot or the slot no value row.
    motor::Valor ValorTransporte(int linha, int coluna, int periodo);

    // One of Linha_01 to the last line, fourth quarter, column 1, is not 0.
    bool FichaPreenchida(int ficha, int ultimaLinha);
    // The sheet's table has a row of the declaration meeting the condition.
    bool ExisteRegistroFicha(int ficha, const QString& condicao, const QVariantList& parametros = {});
    // Sheet 44 (its rows of In_Ficha '44') or sheet 45 has a row whose country name is
    // (igual) or is not "Brasil", without regard to case.
    bool ExistePagamentoPais(bool igual);
    // Sum over the sheet's table, as SomaCamposCondicao gives it; a table the pass has
    // read is summed from its rows, exactly.
    motor::Valor Soma(int ficha, const QString& expressao, const QString& condicao = {},
                      const QVariantList& parametros = {});

    // "001430" in line form with the text when the line of the sheet, in the column and
    // the current period, differs from the value transported into it; then the value
    // flag abaixo when it is below it, acima when above (0: none).
    void Transportado(int ficha, int linha, int coluna, const QString& texto, int abaixo = 0, int acima = 0);
    void Transportado(int ficha, int linha, int abaixo = 0, int acima = 0) {
        Transportado(ficha, linha, 1, TextoPeriodoAtual, abaixo, acima);
    }

    // A withholding summed over the sheet's table for the year without a sheet-54 row
    // of that kind of payer (In_Orgao_Publico 1 public body, 2 other): the code on
    // sheet 54.
    void Retencao54(int ficha, const QString& expressao, int orgao, const QString& codigo);

    // GravaPendencia under FichaSelecionada in the three forms of the checks.
    void Periodo(const QString& codigo, const QString& texto);
    void Periodo(const QString& codigo) { Periodo(codigo, TextoPeriodoAtual); }
    void Linha(const QString& codigo, int linha) { Linha(codigo, linha, TextoPeriodoAtual); }
    void Linha(const QString& codigo, int linha, const QString& texto);
    void Simples(const QString& codigo);
    // Period form with the column given (the month of a monthly sheet).
    void PeriodoColuna(const QString& codigo, const QString& texto, int coluna);

    // The module state of the pass.
    QString FichaSelecionada;
    QString VarianteSelecionada;
    int TrimestreAtual = 0;
    int MesAtual = 0;
    QString TextoPeriodoAtual;
    QString TextoPeriodoGeralAtual;
    QString TextoPeriodoRuralAtual;
    QString AnoDeclaracaoVerificada;
    bool PeriodoInicial09Verificado = false;
    bool PeriodoInicial17Verificado = false;
    // 1 % of line 21 of sheet 18's presumed-profit quarters seen so far.
    motor::Valor Acumulado18;

    // The quarters of the sheet from the first given to 4, each that has a row of
    // the record set: TextoPeriodoAtual set, then the body. TrimestreAtual ends at 5.
    template <class Corpo> void LacoTrimestres(FichaLimites& f, Corpo corpo, int primeiro) {
        for (TrimestreAtual = primeiro; TrimestreAtual <= 4; ++TrimestreAtual) {
            if (!PosicionaTrimestre(f))
                continue;
            TextoPeriodoAtual = TextoPeriodo(QStringLiteral("T"));
            corpo();
        }
    }
    template <class Corpo> void LacoTrimestres(FichaLimites& f, Corpo corpo) {
        LacoTrimestres(f, corpo, PrimeiroTrimestre());
    }
    // Months 1 to 12 alike; issues of the period form then carry the month as column.
    template <class Corpo> void LacoMeses(FichaLimites& f, Corpo corpo) {
        mensal_ = true;
        for (MesAtual = 1; MesAtual <= 12; ++MesAtual) {
            if (!PosicionaMes(f))
                continue;
            TextoPeriodoAtual = TextoPeriodo(QStringLiteral("M"));
            corpo();
        }
    }

  private:
    static int PrimeiroTrimestre();
    int ColunaPeriodo() const { return mensal_ ? MesAtual : TrimestreAtual; }
    void CarregaTransportes();
    bool mensal_ = false;
    std::map<int, FichaLimites> fichas_;
    bool transportesLidos_ = false;
    // The TRANSPORTE rows of one sheet code: line -> slot; (slot, period, column) -> value.
    struct ValorDoSlot {
        int slot, periodo, coluna;
        bool operator==(const ValorDoSlot&) const = default;
        friend size_t qHash(const ValorDoSlot& k, size_t semente = 0) {
            return qHashMulti(semente, k.slot, k.periodo, k.coluna);
        }
    };
    struct TransportesFicha {
        QHash<int, int> slotDaLinha;
        QHash<ValorDoSlot, motor::Valor> valores;
    };
    QHash<QString, TransportesFicha> transportes_;
    // Whether sheet 54 has a row of each kind of payer (In_Orgao_Publico), asked once.
    std::map<int, bool> pagadores54_;
};

// Runs every legal-limit check of the open declaration; the window's bar moves
// with it. Records issues and flags; changes no stored value. Throws db::Erro.
void VerificaLimitesLegais(ProgressoVerificacao& janela);

// Puts VerificaLimitesLegais in its step of the verification run.
void Registra_Limites_Legais();
