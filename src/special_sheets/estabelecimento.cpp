/*
 * Builds and checks an establishment's CNPJ from its six stored digits and the root of the open
 * declaration, which is read anew on each call.
 */
#include "special_sheets/estabelecimento.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "data/criticas.h"
#include "shell/registros.h"

QString Raiz_CNPJ() { return Declaracao_Atual.Nu_CNPJ.trimmed().left(8); }

namespace {

QString Raiz_Pontuada() {
    // Padding with zeros on the right keeps the three slices full, so the result has 11 characters
    // even for a short root.
    const QString r = Raiz_CNPJ().leftJustified(8, QLatin1Char('0'));
    return r.left(2) + QLatin1Char('.') + r.mid(2, 3) + QLatin1Char('.') + r.mid(5, 3) + QLatin1Char('/');
}

} // namespace

QString Mascara_CNPJ_Estabelecimento() {
    QString mascara;
    // Each character is escaped, or a 9 in the root would act as an input place.
    for (const QChar c : Raiz_Pontuada())
        mascara += QLatin1Char('\\') + QString(c);
    return mascara + QStringLiteral("9999\\-99");
}

QString Texto_CNPJ_Estabelecimento(const QString& seis) {
    const QString s = seis.trimmed();
    if (s.isEmpty())
        return QString();
    // "000195" gives root plus "0001-95"; up to four digits take no dash.
    return Raiz_Pontuada() + s.left(4) + (s.size() > 4 ? QLatin1Char('-') + s.mid(4) : QString());
}

bool CNPJ_Estabelecimento_Valido(const QString& seis) { return ValidaCNPJ(Raiz_CNPJ() + seis.trimmed()); }

bool E_Declarante(const QString& seis) {
    // Without the first test, an empty entry would match a declaration with no CNPJ.
    return !seis.trimmed().isEmpty() && seis.trimmed() == Declaracao_Atual.Nu_CNPJ.trimmed().mid(8, 6);
}

QString Titulo_Ficha() { return Obtem_Dado_Ficha(Ficha_Corrente, 2).toString(); }
