#pragma once
// The open-declaration records: the in-memory copy of the open declaration's
// DECLARACAO row, the IPI establishment being processed, their saved copies, and the
// rules that pick from them the period flags of a sheet.

#include <QString>

namespace db {
class Recordset;
}

// A text field of fixed width: whatever is put in is cut at the width or padded with
// blanks on the right, so the field always holds exactly N characters.
template <int N> class Fixo {
  public:
    Fixo() : t_(N, QLatin1Char(' ')) {}
    Fixo(const QString& s) { Define(s); }
    Fixo(const char* s) { Define(QString::fromUtf8(s)); }
    Fixo& operator=(const QString& s) {
        Define(s);
        return *this;
    }
    Fixo& operator=(const char* s) {
        Define(QString::fromUtf8(s));
        return *this;
    }

    const QString& texto() const { return t_; }
    operator const QString&() const { return t_; }
    QChar operator[](int i) const { return t_[i]; } // 0-based
    QString mid(int posicao, int tamanho = -1) const { return t_.mid(posicao, tamanho); }
    QString trimmed() const { return t_.trimmed(); }
    static constexpr int largura = N;

    friend bool operator==(const Fixo& a, const Fixo& b) { return a.t_ == b.t_; }
    friend bool operator==(const Fixo& a, const QString& b) { return a.t_ == b; }
    friend bool operator==(const Fixo& a, const char* b) { return a.t_ == QString::fromUtf8(b); }

  private:
    void Define(const QString& s) { t_ = s.left(N).leftJustified(N, QLatin1Char(' ')); }
    QString t_;
};

// The open declaration, field by field in the order of its record. In_Declaracao 0
// means that no declaration is open. A default-built record holds the cleared values.
struct RegDeclaracao {
    qint32 In_Declaracao = 0;
    Fixo<14> Nu_CNPJ;
    Fixo<1> In_Situacao_Declaracao;
    Fixo<1> In_Evento;
    Fixo<8> Da_Evento;
    Fixo<1> In_Desenquadramento{"0"};
    Fixo<8> Da_Desenquadramento;
    Fixo<1> In_Retificadora{"0"};
    Fixo<12> Nu_RecDecRetificada;
    Fixo<4> Da_Periodo_Inicial; // DDMM
    Fixo<4> Da_Periodo_Final;   // DDMM
    Fixo<1> In_Forma_Tributacao;
    Fixo<1> In_Forma_Apuracao;
    Fixo<1> In_Qualificacao_PJ;
    Fixo<2> In_Tipo_Entidade_Imunes_Isentas;
    Fixo<1> In_PJ_Sujeita_Aliquota_CSLL_15{"0"};
    Fixo<1> In_Optante_RTT{"0"};
    Fixo<1> In_Oper_Exterior{"0"};
    Fixo<1> In_Oper_Exterior_Pessoa{"0"};
    Fixo<1> In_Doacoes_Eleitorais{"0"};
    Fixo<1> In_Lucro_Exploracao{"0"};
    Fixo<1> In_Lucro_Exterior{"0"};
    Fixo<1> In_Fundos_Clubes{"0"};
    Fixo<1> In_AtivRural{"0"};
    Fixo<1> In_Refis{"0"};
    Fixo<1> In_Paes{"0"};
    Fixo<1> In_Ativo_Exterior{"0"};
    Fixo<1> In_Participacao_Coligadas{"0"};
    Fixo<1> In_Pj_Com_Exportadora{"0"};
    Fixo<1> In_Efetuou_Vendas_Exportadora{"0"};
    Fixo<1> In_Comercio_Eletronico{"0"};
    Fixo<1> In_Royalties_Recebidos{"0"};
    Fixo<1> In_Royalties_Pagos{"0"};
    Fixo<1> In_Rendimentos_Brasil_Exterior{"0"};
    Fixo<1> In_Pagamentos_Brasil_Exterior{"0"};
    Fixo<1> In_Inovacao_Tecnologica{"0"};
    Fixo<1> In_Capacitacao_Informatica{"0"};
    Fixo<1> In_Repes_Recap{"0"};
    Fixo<1> In_Polo_Manaus{"0"};
    Fixo<1> In_Isencao_Reducao{"0"};
    Fixo<1> In_FinorFinamFunres{"0"};
    Fixo<1> In_IPI{"0"};
    Fixo<4> In_Trimestres_Real;
    Fixo<4> In_Trimestres_Presumido;
    Fixo<4> In_Trimestres_Arbitramento;
    Fixo<4> In_Trimestres_Periodo;
    Fixo<4> In_Periodos_Estimativa;
    Fixo<12> In_Meses_Real;
    Fixo<12> In_Meses_Presumido;
    Fixo<12> In_Meses_Arbitramento;
    Fixo<12> In_Meses_Periodo;
    Fixo<4> In_Trimestres_Apuracao_IR_CSLL;
    Fixo<12> In_Meses_Apuracao_IR_CSLL;
    Fixo<150> No_Nome_Empresarial;
    Fixo<4> Co_Natureza_Juridica;
    Fixo<70> No_Natureza_Juridica;
    Fixo<7> Co_Atividade_Economica;
    Fixo<195> No_Atividade;
    Fixo<2> Co_UF_Logradouro;
    qint16 Pri_Trimestre_Periodo = 0;
    qint16 Ult_Trimestre_Periodo = 0;
    qint16 Pri_Mes_Periodo = 0;
    qint16 Ult_Mes_Periodo = 0;
    qint16 Pri_Trimestre_Arbitramento = 0;
    qint16 In_Qtd_Trimestres_Periodo = 0;
    qint16 In_Qtd_Meses_Periodo = 0;
    // The amount as text with the decimal comma, wide enough for the whole range and
    // its four decimals ("-99999999999,9999", "999999999999,99").
    Fixo<18> Va_RBT{"0"};
};

// The IPI establishment whose sheets are being processed. A default-built record
// holds the cleared values.
struct RegEstabelecimento {
    qint32 In_Declaracao = 0;
    qint32 In_Seq_Estabelecimento = 0;
    Fixo<14> Nu_CNPJ_Estabelecimento;
    Fixo<2> Co_Tipo_Estabelecimento;
    QString No_Tipo_Estabelecimento{""}; // "Industrial / ..." or "Equiparados a Industrial / ..."
    Fixo<7> Co_Atividade_Economica{"0000000"};
    Fixo<195> No_Atividade;
    bool In_Substituto = false;
    bool In_Substituido = false;
    bool In_Escrit_Eletronico = false;
    Fixo<4> Da_Periodo_Inicial;
    Fixo<4> Da_Periodo_Final;
    Fixo<12> In_Cria_IPI_Meses; // months of the establishment
};

extern RegDeclaracao Declaracao_Atual;
extern RegEstabelecimento Estabelecimento_Atual;
extern qint32 Seq_Empresa_Atual; // the current foreign company of sheets 34 and 35

// Copies kept across a modal command that loads other declarations.
extern RegDeclaracao Declaracao_Salva;
extern RegEstabelecimento Estabelecimento_Salvo;
extern qint32 Seq_Empresa_Salva;

// The code of the sheet now open ("04A", "27", ...).
extern QString Ficha_Corrente;

// The edit modes of the record-list windows, one per family and two for the IPI
// windows: "GRID" while the list is browsed, "INCLUIR" or "ALTERAR" while a row is
// being entered or changed, empty before the window was first shown. The windows
// write them; the main window's closing rule reads them.
extern QString Modo_AIN, Modo_BE, Modo_CE, Modo_COM_EXP, Modo_DEL, Modo_DEM, Modo_DS, Modo_FCI,
    Modo_IPI_Estabelecimento, Modo_IPI_Apuracao, Modo_LE, Modo_PP, Modo_PR, Modo_RO, Modo_SO,
    Modo_TC, Modo_VC, Modo_RECB;

// Fills Declaracao_Atual from the DECLARACAO row the record set stands on; the name
// of the legal nature comes from CB_NATUREZA_JURIDICA. Throws db::Erro.
void Carrega_Declaracao_Atual(db::Recordset& rs);
void Limpa_Declaracao_Atual();

// Fills Estabelecimento_Atual from the IPI_ESTABELECIMENTOS row the record set stands
// on, with the type's name from CB_TIPO_ESTABELECIMENTO; an empty record set, or a
// row without a declaration, changes nothing. Throws db::Erro.
void Carrega_Estabelecimento_Atual(db::Recordset& rs);
void Limpa_Estabelecimento_Atual();

void Limpa_Registros_Atuais();
void Salva_Registros_Atuais();
void Restaura_Registros_Atuais();

// Whether a one-character option code is one of the codes of a list separated by
// blanks ("4 8 9"); as everywhere in the program, a blank code also passes.
bool UmDe(const QString& codigo, const QString& lista);

// Whether a qualification declares on the general company's sheets and lines (the A
// variants): the general company "1" and the cooperative "4", which computes, checks
// and writes its result as the general company does.
bool Qualificacao_Geral(const QString& qualificacao);

// The 12 month flags that apply to a sheet.
QString Meses_Ficha(const QString& ficha);
// The 4 quarter flags that apply to a sheet.
QString Trimestres_Ficha(const QString& ficha);
// The heading of a quarter (1 to 4) in the estimate layouts.
QString Titulo_Periodo_Estimativa(int trimestre);
// Whether the first estimate period begins at or after the position (1 to 4).
bool Testa_Periodo_Estimativa(int posicao);
