/*
 * Creates and checks the entry fields used by the record-list windows, and fits a grid's columns
 * to its width. The Campo_ functions return named fields owned by the given parent widget, and
 * amounts also get a LimiteValor. When a masked field is left, Critica_Ao_Sair decides between
 * keeping the value and showing the message through Mostra_Critica.
 */
#include "special_sheets/janelas/campos_lista.h"

#include "shell/cabecalho_grade.h"
#include "shell/controle_dados.h"
#include "shell/mensagens.h"
#include "shell/tela.h"

#include <QTableView>

// Only lengths are judged. "-1.234,56" loses its minus and dot, leaving four characters before the
// comma and two after, and passes. Empty text passes too.
QValidator::State LimiteValor::validate(QString& texto, int&) const {
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    if (t.startsWith(QLatin1Char('-')))
        t.remove(0, 1);
    const qsizetype virgula = t.indexOf(QLatin1Char(','));
    const QString inteira = virgula < 0 ? t : t.left(virgula);
    const QString decimal = virgula < 0 ? QString() : t.mid(virgula + 1);
    // With no decimals the comma itself must be refused, because "12," has an empty decimal part
    // that the length test would accept.
    if (inteira.size() > 12 || decimal.size() > decimais_ || (decimais_ == 0 && virgula >= 0))
        return Invalid;
    return Acceptable;
}

CampoNumero* Campo_Valor(const char* nome, QWidget* pai, int decimais, bool aceitaMenos) {
    auto* c = new CampoNumero(decimais, aceitaMenos, pai);
    c->setObjectName(QLatin1String(nome));
    // The field is the validator's parent, so the two are destroyed together.
    c->setValidator(new LimiteValor(decimais, c));
    return c;
}

CampoMascara* Campo_Mascara(const char* nome, const QString& mascara, QWidget* pai) {
    auto* c = new CampoMascara(pai);
    c->setObjectName(QLatin1String(nome));
    c->SetFormat(mascara);
    // Wide enough for the whole mask.
    const QString cheio = QString(mascara).remove(QLatin1Char('\\')).replace(QLatin1Char('9'), QLatin1Char('0'));
    // The backslashes of the mask take no room on screen and each 9 is measured as a 0, the digit
    // that will stand there.
    c->setMinimumWidth(c->fontMetrics().horizontalAdvance(cheio) + 16);
    return c;
}

CampoTexto* Campo_Texto(const char* nome, int tamanho, QWidget* pai, const QString& classe) {
    auto* c = new CampoTexto(classe, tamanho, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

ComboDados* Campo_Combo(const char* nome, ControleDados& fonte, const QString& lista, const QString& codigo,
                        QWidget* pai) {
    auto* c = new ComboDados(pai);
    c->setObjectName(QLatin1String(nome));
    c->DefineFonte(fonte, lista, codigo);
    c->AceitaNomeDigitado();
    // Long names do not widen the window: the list shows them whole when it opens.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

void Mostra_Critica(const QString& codigo, const QString& tag, const QString& modo) {
    Mensagem_Habilitada = true;
    Mensagem(codigo, vbOKOnly + vbCritical, tag, std::nullopt, std::nullopt, std::nullopt, std::nullopt, modo);
}

// The caller keeps ultimoAceito between calls, one per field. An empty field also replaces it, so
// a value refused after that is put back to empty.
bool Critica_Ao_Sair(CampoMascara* campo, QString& ultimoAceito, const std::function<bool(const QString&)>& aceita,
                     const QString& codigo, const QString& tag, const QString& modo) {
    Mensagem_Habilitada = true;
    const QString valor = campo->Value();
    if (valor.isEmpty() || aceita(valor)) {
        ultimoAceito = valor;
        return true;
    }
    Mostra_Critica(codigo, tag, modo);
    campo->SetValue(ultimoAceito);
    return false;
}

void Reparte_Colunas(QTableView* grade, int primeira, int ultima, int linhas) {
    // The scroll bar is decided before the width is read, since it takes room from the viewport.
    grade->setVerticalScrollBarPolicy(linhas > 17 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    int fixas = 0;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        if (c < primeira || c > ultima)
            fixas += grade->columnWidth(c);
    const int partes = ultima - primeira + 1;
    // A viewport of 900 with 300 in other columns leaves 200 for each of three. ultima must not be
    // below primeira, or the divisor can be zero.
    const int largura = (grade->viewport()->width() - fixas) / partes;
    // Before the grid has a usable width, the columns stay as they are.
    if (largura <= 0)
        return;
    auto* cabecalho = static_cast<CabecalhoGrade*>(grade->horizontalHeader());
    // A column never gets narrower than its heading needs, so the total may exceed the viewport.
    for (int c = primeira; c <= ultima; ++c)
        grade->setColumnWidth(c, qMax(largura, cabecalho->LarguraMinima(c)));
    // The height is asked last, when the new column widths are in place.
    cabecalho->setFixedHeight(cabecalho->AlturaNecessaria());
}
