#pragma once
// Reading and checking a receipt: the delivery folder (a delivery file, its receipt
// and nothing else), every code of the delivery file, the receipt file (".REC", or
// ".bin" when no ".REC" is there) line by line and its receipt number, then the
// receipt print job. The records below are what the printed receipt and the penalty
// notice show; every call empties them first, so a failed call leaves nothing of an
// earlier one.

#include <QString>

#include <functional>

namespace entrega {

// A fixed-width line read field by field, by the field names of its layout.
class RegistroLido {
  public:
    struct Campo {
        const char* nome;
        int coluna; // 1-based
        int largura;
    };
    RegistroLido(std::initializer_list<Campo> campos) : campos_(campos) {}
    void Preenche(const QString& linha) { linha_ = linha; }
    void Limpa() { linha_.clear(); }
    bool Vazio() const { return linha_.isEmpty(); }
    // The field's text as stored (blanks kept); "" for an unknown name.
    QString operator[](const char* nome) const;

  private:
    std::vector<Campo> campos_;
    QString linha_;
};

// The VOR line of the delivery file and the representative's REC003 line.
extern RegistroLido Recibo_VOR;
extern RegistroLido Recibo_Representante;

// The penalty-notice line of a ".REC" receipt.
struct RegNotificacao {
    QString modelo = QStringLiteral("0"); // "1" to "3"; "0" none
    QString mesesAtraso;
    qint64 multa = 0;        // ten-thousandths
    QString indicadorMinimo; // "0": the computed penalty applies
    QString vencimento;      // YYYYMMDD
    qint64 multaReduzida = 0;
    QString apuracao;  // YYYYMMDD
    QString prazo;     // YYYYMMDD
    QString matricula, localAuditor, nomeAuditor, cargoAuditor;
    QString codigoUnidade, codigoMunicipio;
};
extern RegNotificacao DadosNotificacao;

// Fills the notice record from its line, or clears it (model "0") for an empty line.
void LerNotificacao(const QString& linha);

// The reception data (NumeroControle, columns 102-111 of the header, is the
// writer's global of cabecalho_zol.h, filled here by the reader).
extern QString NumeroRecibo;        // ten digits and "REC" or "BIN"; empty without receipt
extern QString AgenteRecepcao;      // "MOVARI" for ".REC"
extern QString LoteRecepcao;        // 28 characters of a ".bin" receipt
extern QString DataRecepcao;        // DDMMYYYY
extern QString HoraRecepcao;        // HHMMSS
extern QString NICertificado;       // ".REC" only
extern QString QualificadorRecepcao;

// The receipt file's codes: the code of the text from 0; the running value continues
// over the text (without code) and comes back in ten digits.
QString CalcHash10Recibo(const QString& texto, std::int32_t& corrente, QString& correnteTexto);

// Reads and checks the folder and runs the receipt print job. raizMidia: the folder is
// the root of a removable medium, which need not bear the delivery file's name.
void LerRecibo(const QString& pasta, bool raizMidia = false);

// The print-job window for the receipt (TipoImpressao 2). The windows install one that
// shows frmImprimir modally; without it the job runs directly.
extern std::function<void()> Mostra_Impressao_Recibo;

// The receipt file beside a delivery file: the delivery file's name with "REC" or
// "BIN" in place of its last three characters, or its first 8 characters with ".REC"
// or ".BIN"; names compared in any case. Empty when none.
QString Arquivo_Recibo(const QString& pasta, const QString& nomeDeclaracao);

// The caption of the receipt's boxes.
inline const QString TituloRecibo = QStringLiteral("Imprimir Recibo");

} // namespace entrega
