#pragma once
// The cross-field rules over the shipped database: a declaration made by the
// program's creation code, and records put as pending rows (AddNew) into the real
// value tables, checked, and stored when accepted as the list readers store them.

#include "declaracao_teste.h"

#include "delivery/leiaute_zol.h"
#include "import/cruzadas.h"
#include "import/cruzadas_regras.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The fields of a record: column and value (numeric columns take numeric text).
using Campos = QList<QPair<QString, QVariant>>;
using Ajuste = std::function<void(RegDeclaracao&)>;

// One record of a case: its sheet code, its fields and the issues expected, written
// "code/field" in order ("900995/07 900998/08"); empty when the record is accepted.
struct PassoTeste {
    QString ficha;
    Campos campos;
    QString esperado;
};

// A case: the declaration's choices changed from the base declaration, then the
// records in turn; an accepted record is stored before the next one.
struct CasoTeste {
    const char* descricao;
    Ajuste ajuste;
    QList<PassoTeste> passos;
};

// The column the field mapping gives each layout field of a sheet variant: from the
// first mapped field on, one table position per dictionary row, past the positions
// that no field of sheets 19 and 51 fills.
QHash<int, QString> ColunasDosCampos(const entrega::DicionarioFicha& dic, const QString& ficha);

// A CNPJ / CPF with its check digits right, from its first 12 / 9 digits.
QString Cnpj(const QString& doze);
QString Cpf(const QString& nove);

class CruzadasTeste : public DeclaracaoTeste {
protected:
    void SetUp() override;

    // Runs the rules of the code's sheet on a new row of its table holding the fields;
    // the row is stored when accepted and guarda is true, else cancelled. Returns the
    // issues in the form of PassoTeste::esperado, each checked for its level, key and line.
    QString Importa(const QString& ficha, const Campos& campos, bool guarda = true);
    // Each case from the base declaration, on empty tables of its sheets.
    void Roda(const QList<CasoTeste>& casos);

    RegDeclaracao base; // the declaration as created: real profit, qualification "1", CNPJ_A
    QHash<QString, entrega::DicionarioFicha> dicionarios;
    std::unique_ptr<importacao::Execucao> exec;
    qint64 linhaArquivo = 0;
};
