-- Pending issues and fiscal-parameter flags.

-- Issues of verification (In_Modulo 1) and of the import (In_Modulo 3). No unique
-- key: the same finding recorded twice gives two rows. The import records the issues
-- of a refused header under declaration 0 (no declaration exists yet), so the rows
-- go with their declaration through a trigger instead of a foreign key.
CREATE TABLE ERRO_PENDENCIA (
    In_Declaracao      INTEGER NOT NULL,
    In_Modulo          SMALLINT NOT NULL,
    Nu_Mensagem        TEXT(6),
    In_Mensagem        TEXT(1),
    No_Mensagem        TEXT,
    Co_Ficha           TEXT(3),
    No_Descricao       TEXT(150),
    No_Pasta           TEXT(50),
    CO_SEQUENCIA       TEXT(100),
    -- Whole numbers, so that the issue list sorts them numerically.
    Co_Linha           SMALLINT,
    Co_Coluna          SMALLINT,
    CO_ESTABELECIMENTO TEXT(30),
    Co_Chave           TEXT(30)
);
CREATE INDEX ERRO_PENDENCIA_Modulo ON ERRO_PENDENCIA (In_Declaracao, In_Modulo);

CREATE TRIGGER ERRO_PENDENCIA_Declaracao_Excluida AFTER DELETE ON DECLARACAO
BEGIN
    DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = OLD.In_Declaracao;
END;

-- The flag strings of the last verification of a declaration; inserted by position.
CREATE TABLE PARAMETROS_FISCAIS (
    In_Declaracao   INTEGER NOT NULL PRIMARY KEY
                    REFERENCES DECLARACAO (In_Declaracao) ON DELETE CASCADE,
    ParametroFiscal TEXT(228),
    ParametroValor  TEXT(228)
);
